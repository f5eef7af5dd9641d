// Code kept visible as a comment block of the target, the list of extracted
// objects that depend on an object (written behind its import call), and a
// catalogue list flattened with its children and table members.
#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IVQDBList.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "output/OutputOptions.h"
#include "xml/ObjectLists.h"
#include "texthelpers/StringHelpers.h"

#include <string>
#include <vector>
#include <utility>

namespace {

// Oracle takes lines of at most 2494 characters in a comment; blank lines
// are dropped and longer lines cut into pieces of their own.
std::string OracleLines(std::string text)
{
    text = ReplaceAll(std::move(text), "\r", "");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty()) {
            const Vqe::U8CString wide(line);
            const int length = wide.GetLength();
            for (int at = 0; at < length; at += 2494)
                lines.push_back(wide.Mid(at, 2494).str());
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (lines.empty())
        return "\n";
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            joined += "\n";
        joined += lines[i];
    }
    return joined;
}

} // namespace

void Morvane::CommentSQLCode(Vqe::U8CString& code, int objectType, bool java, Vqe::U8CString header)
{
    const std::int64_t target = GetOutTargetDB().dbmsType;
    std::string text = code.str();
    if (target == VQDB_DB_ORA)
        text = OracleLines(text);

    const bool mysqlFamily = output::OneOf(target, {VQDB_DB_MySQL, VQDB_DB_SingleStoreDB, VQDB_DB_INGRES});
    if (mysqlFamily) {
        text.insert(0, "-- --");
        text = ReplaceAll(std::move(text), "\r", "");
        text = ReplaceAll(std::move(text), "\n", "\n-- --");
    } else if (target == VQDB_DB_HIRDB) {
        text = ReplaceAll(std::move(text), "\r", "");
    } else {
        text.insert(0, "----");
        text = ReplaceAll(std::move(text), "\r", "");
        text = ReplaceAll(std::move(text), "\n", "\n----");
    }

    const bool slashes =
        java ||
        output::OneOf(target, {VQDB_DB_CPP, VQDB_DB_C, VQDB_DB_OBJECTIVEC, VQDB_DB_IPHONE, VQDB_DB_JAVA, VQDB_DB_ANDROID,
                         VQDB_DB_JPL, VQDB_DB_CS, VQDB_DB_WINDOWS_PHONE_XNA, VQDB_DB_WINDOWS_PHONE_SILVERLIGHT}) ||
        (output::OneOf(target, {VQDB_DB_HPNonStop, VQDB_DB_VERTICA_ANALYTIC_DATABASE}) && objectType >= 6 &&
         objectType <= 9);
    const std::string head = header.str();
    if (slashes) {
        text = "//" + head + "\n" + text;
        text = ReplaceAll(std::move(text), "\n--", "\n//");
    } else if (target == VQDB_DB_HIRDB) {
        text = ReplaceAll(std::move(text), "\n--", "\n");
        text = ReplaceAll(std::move(text), "/*", "**");
        text = ReplaceAll(std::move(text), "*/", "**");
        text = "/*" + head + "*/\n/*" + text + "*/";
    } else if (target == VQDB_DB_SAP_HANA) {
        text = "/*" + head + "*/\n" + text;
    } else if (mysqlFamily) {
        text = "-- " + head + "\n" + text;
    } else {
        text = "--" + head + "\n" + text;
    }
    code = Vqe::U8CString(text);
}

Vqe::U8CString Morvane::GetReferenceString(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString prefix)
{
    // The extracted objects that depend on the object: those that refer to
    // it with a weight that can be read. This is what ordering each of them
    // in a pair with the object finds (the pair's sort places the object
    // first exactly then), taken from the object's back references instead
    // of one dependency sort per extracted object.
    std::vector<std::shared_ptr<IVQDBObjectInfo>> referencing;
    if (object)
        if (const VQDBObjectInfoSet* referrers = object->get_BackRefObjects())
            for (const auto& candidate : m_outObjects) {
                if (!candidate || candidate == object || !referrers->count(candidate))
                    continue;
                int weight = 0;
                if (candidate->RefObjects_GetWeight(object, &weight) == 0)
                    referencing.push_back(candidate);
            }

    std::string text;
    int written = 0;
    for (std::size_t i = 0; i < referencing.size(); ++i) {
        const auto& other = referencing[i];
        const Vqe::U8CString table = GetOutTableName(other, false, true);
        Vqe::U8CString name;
        bool fromPackage = false;
        CVQDBOptionWrapper::GetStrParam(other, "CREATED_FROM_PACKAGE", fromPackage);
        if (fromPackage) {
            name = table;
        } else {
            Vqe::U8CString xmlName;
            CVQDBOptionWrapper::GetParam(other, "XMLName", xmlName);
            const auto kind = static_cast<unsigned long>(VQDBIdentifierStringToType(xmlName));
            name = TranslateScript(GetTranslatedObjectName(table.c_str(), kind));
        }
        // The list is written behind a comment mark of a generated script: a
        // line break inside a name from the source would start a command.
        std::string shown = name.str();
        for (char& c : shown)
            if (c == '\n' || c == '\r')
                c = ' ';
        text += shown;
        ++written;
        if (i + 1 < referencing.size()) {
            text += ", ";
            if (written % 10 == 0)
                text += "\n" + prefix.str() + "\t";
        }
    }
    return Vqe::U8CString(text);
}

VQDBObjectInfoList Morvane::CreateFlatObjectList(VQDBObjectInfoListPtr list)
{
    VQDBObjectInfoList flat;
    if (!list)
        return flat;
    list->Reset();
    std::shared_ptr<IVQDBObjectInfo> object;
    while (list->get_Next(object) == 0) {
        if (!object)
            continue;
        flat.push_back(object);
        flat.splice(flat.end(), VQDBGetChildObjectsList(object));
        if (auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(object))
            flat.splice(flat.end(), CreateTableObjectList(table));
    }
    return flat;
}
