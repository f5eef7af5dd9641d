#include "xml/ObjectLists.h"

#include "bodies/ObjectBody.h"
#include "database/NormalizeIdentifier.h"
#include "database/SqlLiteral.h"
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "dbms/VQDBObjectTypes.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/StylesheetLoader.h"
#include "texthelpers/TextFileHelpers.h"

#include <pcre.h>

#include <string>

namespace {

Vqe::U8CString TextOption(IVQDBObjectInfo* object, const char* name)
{
    Vqe::U8CString text;
    CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(static_cast<IVQDBOptionSet*>(object), name, text);
    return text;
}

// The text after the first marker up to the next quotation mark.
std::string Between(const std::string& piece, const std::string& marker)
{
    const auto at = piece.find(marker);
    if (at == std::string::npos)
        return {};
    const auto start = at + marker.size();
    const auto end = piece.find('"', start);
    return piece.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

bool VQDBObjectListsDetail::Selected(const std::shared_ptr<IVQDBObjectInfo>& object, const Vqe::U8CString& kindName)
{
    if (!object)
        return false;
    const Vqe::U8CString xmlName = TextOption(object.get(), "XMLName");
    const bool flaggedView = TextOption(object.get(), "IsObjectView").CollateNoCase("1") == 0;
    if (flaggedView && kindName.CollateNoCase("View") == 0)
        return true;
    if (flaggedView && kindName.CollateNoCase("Synonym") == 0)
        return false;
    return kindName == xmlName;
}

std::list<std::shared_ptr<IVQDBObjectInfo> > VQDBGetObjectList(std::list<std::shared_ptr<IVQDBObjectInfo> >& objects,
                                                             const Vqe::U8CString& kindName)
{
    return VQDBGetObjectList(objects.begin(), objects.end(), kindName);
}

std::list<std::shared_ptr<IVQDBObjectInfo> > VQDBGetChildObjectsList(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    std::list<std::shared_ptr<IVQDBObjectInfo> > descendants;
    if (!object)
        return descendants;
    for (const auto& child : *object->get_ChildObjects()) {
        if (!child)
            continue;
        const Vqe::U8CString name = TextOption(child.get(), "XMLName");
        if (VQDBIdentifierStringToType(name) != -1 || name == "DropTable" || name == "DropIndex" || name == "TableData")
            descendants.push_back(child);
        descendants.splice(descendants.end(), VQDBGetChildObjectsList(child));
    }
    return descendants;
}

Vqe::U8CString GetObjectsList(Vqe::U8CString kindName, Vqe::U8CString schema, Vqe::U8CString name,
                              std::shared_ptr<IVQDBDatabaseInfo2> database)
{
    CXMLDatabaseInfoBuilder builder;
    const ObjectsDescription described =
        DescribeObjects(builder, VQDBIdentifierStringToType(kindName), schema, name, database, true);
    if (described.failedStep)
        return Vqe::U8CString((std::string("<Error>") + described.failedStep + "</Error>").c_str());
    if (std::string(described.text.c_str()).find(std::string("<") + kindName.c_str()) == std::string::npos) {
        CLogWrapper::WriteTrace("<Error>GetBody</Error>");
        return Vqe::U8CString("<Error>GetBody</Error>");
    }
    return described.text;
}

Vqe::U8CString GetExtendedObjectsInfo(Vqe::U8CString kindName, Vqe::U8CString name,
                                      std::shared_ptr<IVQDBDatabaseInfo2> database)
{
    const Vqe::U8CString list = GetObjectsList(kindName, Vqe::U8CString("%"), name, database);
    if (std::string(list.c_str()).rfind("<Error>", 0) == 0)
        return list;
    const auto session = database->get_DatabaseSession();
    const DB_VERSION_INFO version = GetDbInfo(database);

    std::string out = "<Objects>";
    const std::string text = list.c_str();
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('>', start);
        const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (piece.empty())
            continue;
        const auto lt = piece.find('<');
        const auto blank = lt == std::string::npos ? std::string::npos : piece.find(' ', lt + 1);
        const std::string kind =
            lt == std::string::npos ? std::string() : piece.substr(lt + 1, blank == std::string::npos ? std::string::npos : blank - lt - 1);
        // The list holds the names as XML attribute text.
        const std::string schemaAttr = Between(piece, "schema=\"");
        const std::string nameAttr = Between(piece, "name=\"");
        if (schemaAttr.empty() || nameAttr.empty())
            break;
        out += "<Object type=\"" + kind + "\" database=\"\" schema=\"" + schemaAttr + "\" name=\"" + nameAttr + "\">";
        if ((kind == "Function" || kind == "StoredProcedure") && session) {
            // Names go into the query as literals of the source's dialect.
            const Vqe::U8CString schemaName = VQDBEscapeSqlLiteral(VQDBUnescapeXML(Vqe::U8CString(schemaAttr.c_str())), version);
            const Vqe::U8CString objectName = VQDBEscapeSqlLiteral(VQDBUnescapeXML(Vqe::U8CString(nameAttr.c_str())), version);
            const Vqe::U8CString query =
                session->GetQuery(VQDB_QUERY_FUNCTIONPARAMSLIST, schemaName.c_str(), objectName.c_str(), true, false);
            Vqe::U8CString rows;
            if (!query.IsEmpty())
                database->ExecuteQuery(query.c_str(), rows, true);
            if (!rows.IsEmpty())
                out += rows.c_str();
        }
        out += "</Object>";
    }
    out += "</Objects>";
    return Vqe::U8CString(out.c_str());
}

Vqe::U8CString VQDBBuildDependXML(const Vqe::U8CString& project, Vqe::U8CString& second)
{
    const std::string out = "<ROOT><ProjectFile>" + remove_xml_header(project.c_str()) + "</ProjectFile>" +
                            remove_xml_header(second.c_str()) + "</ROOT>";
    return Vqe::U8CString(out.c_str());
}

void ResetDatatypeInfo(std::shared_ptr<IVQDBObjectInfo> source, std::shared_ptr<IVQDBObjectInfo> target)
{
    if (!source || !target)
        return;
    const auto from = source->cast<IVQDBColumnInfo>();
    const auto to = target->cast<IVQDBColumnInfo>();
    if (!from || !to)
        return;
    std::shared_ptr<IVQDBDataTypeInfo> type;
    if (from->get_DataTypeInfo(type) >= 0 && type)
        to->set_DataTypeInfo(type);
}

Vqe::U8CString VQDBRegExp2Nodeset(const Vqe::U8CString& text, const Vqe::U8CString& pattern,
                                  const Vqe::U8CString& options)
{
    const std::string flags = options.c_str();
    int compileOptions = PCRE_MULTILINE;
    if (flags.find('i') != std::string::npos)
        compileOptions |= PCRE_CASELESS;
    if (flags.find('s') != std::string::npos)
        compileOptions |= PCRE_DOTALL;
    const char* error = nullptr;
    int errorOffset = 0;
    pcre* compiled = pcre_compile(pattern.c_str(), compileOptions, &error, &errorOffset, nullptr);

    std::string out = "<Items>";
    const std::string subject = text.c_str();
    const int length = static_cast<int>(subject.size());
    int offset = 0;
    int vector[30];
    while (compiled && offset <= length) {
        const int rc = pcre_exec(compiled, nullptr, subject.data(), length, offset, 0, vector, 30);
        if (rc < 0)
            break;
        const int count = rc == 0 ? 10 : rc;
        out += "<Item ";
        int next = offset;
        for (int i = 0; i < count; ++i) {
            const int from = vector[2 * i];
            const int to = vector[2 * i + 1];
            const std::string part = from < 0 ? std::string() : subject.substr(from, to - from);
            out += "res" + std::to_string(i) + "='" + VQDBEscapeXML(part.c_str()).c_str() + "' ";
            if (from >= 0)
                next = to;
        }
        out += "></Item>";
        // A search that would not move on (an empty match, or a last group
        // ending where the search began) steps past the match, at least one
        // whole character, so that the scan always ends.
        if (next <= offset) {
            next = vector[1] > offset ? vector[1] : offset + 1;
            while (next < length && (static_cast<unsigned char>(subject[next]) & 0xC0) == 0x80)
                ++next;
        }
        offset = next;
    }
    if (compiled)
        pcre_free(compiled);
    out += "</Items>";
    return Vqe::U8CString(out.c_str());
}
