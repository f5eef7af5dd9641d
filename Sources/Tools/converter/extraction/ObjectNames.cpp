// Names of objects as the target scripts and the log show them, the Java
// class-file form of a file name, the object-name list file, and filters
// over objects by type name and exclusion flag.
#include "extraction/ObjectNames.h"

#include "ddl/generator/CTableDDLGenerator.h"
#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DbInfoAccessors.h"
#include "dbms/NameSplitting.h"
#include "dbms/VQDBObjectTypes.h"
#include "files/Path.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "names/converter/NormalizeName.h"
#include "output/OutputPaths.h"
#include "parserglue/VQDBConverterHelpers.h"
#include "runtime/logging/LogWrapper.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

bool StartsWithDigit(const std::string& text)
{
    return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// The name's parts between separators; runs of separators and separators at
// either end give no empty part.
std::vector<std::string> SplitDropEmpty(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t at = text.find(separator, start);
        const std::string part = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (!part.empty())
            parts.push_back(part);
        if (at == std::string::npos)
            break;
        start = at + separator.size();
    }
    return parts;
}

// The first character in upper case (an ASCII letter only: a multi-byte
// character stays as it is).
std::string UpperFirst(const std::string& part)
{
    std::string out = part;
    if (!out.empty() && static_cast<unsigned char>(out[0]) < 0x80)
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

} // namespace

Vqe::U8CString GetTargetInternalDelimeter(DB_VERSION_INFO target)
{
    const bool withoutSemicolon = target.dbmsType == VQDB_DB_DB2 || target.dbmsType == VQDB_DB_MSSQL ||
                                  target.dbmsType == VQDB_DB_PERVASIVE ||
                                  (target.dbmsType == VQDB_DB_SYBASE && target.dbmsSubType == 1);
    return withoutSemicolon ? MORVANE_SD2 : MORVANE_SD;
}

std::string WithInternalDelimitersUnspaced(std::string text)
{
    static const std::string spaced = "-- MorvaneSD";
    for (std::size_t at = text.find(spaced); at != std::string::npos; at = text.find(spaced, at)) {
        const std::size_t after = at + spaced.size();
        if (after == text.size() || text[after] == '\n' || text.compare(after, 2, "\r\n") == 0)
            text.erase(at + 2, 1);
        at += 2;
    }
    return text;
}

Vqe::U8CString Morvane::GetObjectFullName(int kind, const char* schema, const char* name)
{
    CNormalizeName* names = m_spDatabaseSession ? m_spDatabaseSession->GetIdentifierConverter() : nullptr;
    const std::shared_ptr<IVQDBDatabaseInfo2> database = m_spDatabaseSession;
    auto prepare = [&](const char* text, std::uint64_t nameKind) {
        const Vqe::U8CString given(text ? text : "");
        if (given.IsEmpty() || !names)
            return given;
        return names->PrepareSingleObjectName(given, nameKind, database, 1);
    };
    const Vqe::U8CString schemaPart = (schema && *schema) ? prepare(schema, 36) : Vqe::U8CString();
    const Vqe::U8CString namePart = prepare(name, static_cast<std::uint64_t>(kind));
    if (schemaPart.IsEmpty())
        return namePart;
    return Vqe::U8CString(schemaPart.str() + "." + namePart.str());
}

Vqe::U8CString Morvane::GetObjectFullName(int kind, std::shared_ptr<IVQDBObjectInfo> object)
{
    if (!object)
        return {};
    const Vqe::U8CString schema = object->get_SchemaName();
    const Vqe::U8CString name = object->get_ObjectName();
    return GetObjectFullName(kind, schema.c_str(), name.c_str());
}

Vqe::U8CString Morvane::GetObjectLogName(std::shared_ptr<IVQDBObjectInfo> object)
{
    if (!object)
        return {};
    return ConversionObjectLogName(object->get_SchemaName(), object->get_ObjectName());
}

Vqe::U8CString Morvane::GetTranslatedObjectName(const char* name, unsigned long kind) const
{
    Vqe::U8CString owner;
    Vqe::U8CString table;
    SplitTableName(Vqe::U8CString(name ? name : ""), owner, table, m_inSourceDB);
    return CNormalizeName::BuildXMLQualifiedIdentifier(owner, 36, table, kind, Vqe::U8CString(), 0);
}

void Morvane::NormalizeJavaFileName(Vqe::U8CString& path)
{
    const std::string whole = path.str();
    const std::size_t slash = whole.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : whole.substr(0, slash);
    std::string name = slash == std::string::npos ? whole : whole.substr(slash + 1);
    if (name.empty())
        return;
    if (StartsWithDigit(name))
        name = "Class" + name;
    static const std::pair<const char*, const char*> kJoins[] = {{"_", ""}, {"&", "And"}, {"%", "Pct"}};
    for (const auto& [separator, replacement] : kJoins) {
        if (name.find(separator) == std::string::npos)
            continue;
        const std::vector<std::string> parts = SplitDropEmpty(name, separator);
        if (parts.empty()) {
            name.clear();
            continue;
        }
        std::string joined = parts.front();
        if (parts.size() == 1)
            joined += replacement;
        for (std::size_t i = 1; i < parts.size(); ++i)
            joined += replacement + UpperFirst(parts[i]);
        name = joined;
    }
    if (name.find('-') != std::string::npos) {
        std::string joined;
        bool wordSeen = false;
        for (const std::string& part : SplitDropEmpty(name, "-")) {
            if (StartsWithDigit(part)) {
                joined += "_" + part;
            } else if (!wordSeen) {
                joined += part;
                wordSeen = true;
            } else {
                joined += UpperFirst(part);
            }
        }
        name = joined;
    }
    path = Vqe::PathCombine(Vqe::U8CString(folder), Vqe::U8CString(name));
}

int Morvane::GetObjectsFromFile(Vqe::U8CString& list, Vqe::U8CString fileName, Vqe::U8CString typeWord)
{
    Vqe::U8CString path = fileName.IsEmpty() ? Vqe::U8CString("morvane.lst") : fileName;
    if (!Vqe::Path::IsAbsolute(path)) {
        Vqe::U8CString folder = GetDir() ? GetDir() : "";
        Vqe::PathAppendEx(folder, path);
        path = folder;
    }
    CLogWrapper::WriteLogFile(
        (std::string("\nReading list of ") + typeWord.str() + "s (" + path.str() + ")...").c_str());
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        CLogWrapper::WriteLog("Failed");
        CLogWrapper::WriteLog(m_sysError.GetErrorMessage("Reading the table list file"));
        return -1;
    }
    std::string text;
    int count = 0;
    bool all = false;
    char buffer[16383];
    while (std::fgets(buffer, sizeof buffer, file)) {
        std::string line = buffer;
        line.erase(0, line.find_first_not_of(' '));
        if (line.empty() || line[0] == ';')
            continue;
        const std::size_t end = line.find_first_of("\r\n");
        if (end != std::string::npos)
            line.erase(end);
        if (line.empty())
            continue;
        if (line == "*.*") {
            text = "*.*";
            all = true;
            break;
        }
        if (!text.empty())
            text += ", ";
        text += line;
        ++count;
    }
    std::fclose(file);
    list = Vqe::U8CString(text);
    std::string summary;
    if (all)
        summary = "(All " + typeWord.str() + "s)";
    else
        summary = "(" + std::to_string(count) + " " + typeWord.str() + (count == 1 ? "" : "s") + ")";
    CLogWrapper::WriteLogFile(summary.c_str());
    return 0;
}

bool Morvane::GetExcludedObjectOption(std::shared_ptr<IVQDBObjectInfo> object)
{
    Vqe::U8CString xmlName;
    CVQDBOptionWrapper::GetParam(object, "XMLName", xmlName);
    if (VQDBIdentifierStringToType(xmlName) == 12) {
        // These targets create user-defined types of their own, so a type
        // the source marks excluded is still written.
        const std::int64_t target = GetOutTargetDB().dbmsType;
        for (std::int64_t kept : {VQDB_DB_DB2, VQDB_DB_ORA, VQDB_DB_MySQL, VQDB_DB_MARIADB, VQDB_DB_MySQL_AMAZON_AURORA,
                                  VQDB_DB_MySQL_GOOGLE_CLOUD_SQL, VQDB_DB_SingleStoreDB})
            if (target == kept)
                return false;
    }
    bool excluded = false;
    CVQDBOptionWrapper::GetStrParam(object, "Exclude", excluded);
    return excluded;
}

VQDBObjectInfoList Morvane::GetObjectList(VQDBObjectInfoList& list, const Vqe::U8CString& typeName)
{
    VQDBObjectInfoList matching;
    for (const auto& object : list) {
        if (!object)
            continue;
        Vqe::U8CString name;
        const bool has = object->IsOptionValid("XMLName") && CVQDBOptionWrapper::GetParam(object, "XMLName", name);
        if (has ? name == typeName : typeName.IsEmpty())
            matching.push_back(object);
    }
    return matching;
}
