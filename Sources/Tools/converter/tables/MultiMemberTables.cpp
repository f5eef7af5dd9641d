// DB2 for i files with several members: each member becomes a table of its
// own, referring to its base table, while the base table keeps its DDL and
// exports no rows.
#include "tables/TablesExporter.h"

#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "cache/CachedLists.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/PcreRegex.h"
#include "session/DatabaseApi.h"
#include "texthelpers/StringHelpers.h"

#include <sql.h>
#include <sqlext.h>
#include <utf8.h>

#include <strings.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Every character but letters and digits stands for itself in the pattern.
std::string RegexEscaped(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        // Bytes from 0x80 up are left alone, because a backslash between them would split a UTF-8
        // character. MY_TAB becomes MY\_TAB, which matches the same text.
        if (!std::isalnum(c) && c < 0x80)
            out += '\\';
        out += static_cast<char>(c);
    }
    return out;
}

// Converts a fetched column to UTF-8. The text ends at the first zero or at the driver's length,
// whichever comes first, and an empty or zeroed buffer gives an empty string.
std::string Utf8(const std::vector<SQLWCHAR>& wide, SQLLEN indicator)
{
    std::size_t n = 0;
    while (n < wide.size() && wide[n] != 0)
        ++n;
    // The indicator counts bytes: 6 means three two-byte characters. A negative one, such as
    // SQL_NULL_DATA, is no length, and then the first zero alone decides.
    if (indicator >= 0 && static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR) < n)
        n = static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
    std::u16string text(reinterpret_cast<const char16_t*>(wide.data()), n);
    std::string out;
    try {
        // A broken surrogate pair makes the conversion throw; the text converted up to that point
        // is returned.
        utf8::utf16to8(text.begin(), text.end(), std::back_inserter(out));
    } catch (const std::exception&) {
    }
    return out;
}

} // namespace

// Renames the table only where it directly follows CREATE TABLE, CREATE OR REPLACE TABLE or DROP
// TABLE, in any letter case, so the same word elsewhere in the script stays. Quotes lie outside
// the captured groups and survive: with member ORD_M2 in the same schema, DROP TABLE "LIB"."ORD"
// becomes DROP TABLE "LIB"."ORD_M2".
std::string CTablesExporter::RewriteMemberScript(const std::string& script, const std::string& baseSchema,
                                                 const std::string& baseName, const std::string& memberSchema,
                                                 const std::string& memberName)
{
    const std::string pattern = R"((?i)(?:create(?:(?:\s|\n)or(?:\s|\n)replace)?|drop)(?:\s|\n)+table(?:\s|\n)+)"
                                R"((?:(?:\b|")()" + RegexEscaped(baseSchema) + R"()(?:"|\b)(?:\s|\n)*\.(?:\s|\n)*)?)"
                                R"((?:(?:\b|")()" + RegexEscaped(baseName) + R"()(?:"|\b)))";
    const Vqe::Rules::PcreRegex regex(pattern.c_str());
    std::string out;
    std::size_t position = 0;
    Vqe::Rules::PcreMatch match;
    while (position <= script.size() && regex.Search(script, position, match)) {
        const std::size_t end = match.end(0);
        out.append(script, position, match.begin(0) - position);
        std::string piece = script.substr(match.begin(0), end - match.begin(0));
        // Replace the name group first, then the schema group, from the
        // back so that the earlier offsets stay right.
        const std::size_t base = match.begin(0);
        // The match gives offsets into the script while the piece starts at `base`, hence the
        // subtraction. In DROP TABLE LIB.ORD the schema starts at 11 and the name at 15; a longer
        // schema put in first would move the name away from 15.
        piece.replace(match.begin(2) - base, match.end(2) - match.begin(2), memberName);
        // The schema is optional in the pattern. An unqualified name gets the member's name but no
        // schema is added.
        if (match.matched(1))
            piece.replace(match.begin(1) - base, match.end(1) - match.begin(1), memberSchema);
        out += piece;
        position = end == match.begin(0) ? end + 1 : end;
    }
    // Keeps the text after the last match; a script without a match comes back unchanged.
    if (position < script.size())
        out.append(script, position, std::string::npos);
    return out;
}

// Returns 0 when there is nothing to do, -1 without a database API or a new object, and otherwise
// the code of the ODBC call that ended the work. The base table's own flags are written only after
// the loop, so an early return leaves them as they were.
int CTablesExporter::ConvertMultiMemberedTable(std::shared_ptr<IVQDBTableInfo> object)
{
    if (!object || !m_spSession)
        return 0;
    const std::shared_ptr<IVQDBObjectInfo> base = object;
    // Either flag means that the table has already been decided on. Since the end of this method
    // sets NeedCreateDDL to "1", a second call for the same table stops here and registers no
    // member twice.
    bool needConvert = false;
    CVQDBOptionWrapper::GetParam(base, "NeedConvert", needConvert);
    if (needConvert)
        return 0;
    Vqe::U8CString ddlFlag;
    CVQDBOptionWrapper::GetParam(base, "NeedCreateDDL", ddlFlag);
    if (ddlFlag == "1" || strcasecmp(ddlFlag.c_str(), "yes") == 0)
        return 0;

    CDatabaseApi* api = m_spSession->GetDatabaseApi();
    if (!api)
        return -1;
    CDatabaseApi::Handle statement = nullptr;
    int rc = api->SQLAllocStmt(m_spSession->GetHDBC(), &statement);
    if (rc != 0)
        return rc;
    const std::string baseSchema = object->get_SchemaName().str();
    const std::string baseName = object->get_ObjectName().str();
    // Members are the files whose base is exactly this table: the names go
    // in as literals and are compared with "=", so "_" and "%" in a name
    // match only themselves.
    const std::string query =
        "select TABLE_SCHEMA, TABLE_NAME from QSYS2.SYSTABLES \t\t\t\t\t\t  where TABLE_SCHEMA not in ('QSYS2', "
        "'SYSIBM', 'SYSCAT', 'SYSSTAT') \t\t\t\t\t\t  AND TABLE_TYPE IN ('A') \t\t\t\t\t\t  AND BASE_TABLE_NAME = '" +
        DDL::SqlLiteral(baseName) + "' \t\t\t\t\t\t  AND BASE_TABLE_SCHEMA = '" + DDL::SqlLiteral(baseSchema) +
        "' \t\t\t\t\t\t  AND BASE_TABLE_MEMBER <> '*FIRST'";
    // The rows are aliases (TABLE_TYPE 'A') that point at a named member, so the schema and name
    // fetched are those of the alias, and these become the member table's.
    rc = api->SQLExecDirectW(statement, query);
    if (rc != 0) {
        // From the allocation on, each return has to drop the statement, which releases its column
        // bindings too.
        api->SQLFreeStmt(statement, SQL_DROP);
        return rc;
    }
    // The driver writes each fetched row into these same buffers, so they must not be resized
    // while the statement lives. Each holds 1024 characters and a closing zero, and the binding
    // states the size in bytes.
    std::vector<SQLWCHAR> schemaBuffer(1025, 0), nameBuffer(1025, 0);
    SQLLEN schemaLength = 0, nameLength = 0;
    rc = api->SQLBindCol(statement, 1, SQL_C_WCHAR, schemaBuffer.data(),
                         static_cast<SQLLEN>(schemaBuffer.size() * sizeof(SQLWCHAR)), &schemaLength);
    if (rc == 0)
        rc = api->SQLBindCol(statement, 2, SQL_C_WCHAR, nameBuffer.data(),
                             static_cast<SQLLEN>(nameBuffer.size() * sizeof(SQLWCHAR)), &nameLength);
    if (rc != 0) {
        api->SQLFreeStmt(statement, SQL_DROP);
        return rc;
    }
    // With 1 a member gets a rewritten script and its own DDL; with other values it is still
    // registered for its rows, but with NeedCreateDDL "0".
    int convertMembers = 0;
    CVQDBOptionWrapper::GetParam(m_spSession, "CONVERT_MM_TAB", convertMembers);
    bool found = false;
    for (;;) {
        // A NULL column leaves its buffer untouched, and Utf8 reads up to the first zero, so
        // without clearing, the name of the previous row would be taken again.
        std::fill(schemaBuffer.begin(), schemaBuffer.end(), SQLWCHAR(0));
        std::fill(nameBuffer.begin(), nameBuffer.end(), SQLWCHAR(0));
        const int fetched = api->SQLFetch(statement);
        if (fetched < 0 || fetched == SQL_NO_DATA)
            break;
        std::shared_ptr<IVQDBObjectInfo> member;
        if (m_spSession->create_new_object(member, 0) != 0 || !member) {
            api->SQLFreeStmt(statement, SQL_DROP);
            return -1;
        }
        const std::string memberSchema = Utf8(schemaBuffer, schemaLength);
        const std::string memberName = Utf8(nameBuffer, nameLength);
        Vqe::U8CString memberFlag = "0";
        if (convertMembers == 1) {
            Vqe::U8CString script;
            Vqe::U8CString body;
            CVQDBOptionWrapper::GetParam(base, "SourceScript", script);
            CVQDBOptionWrapper::GetParam(base, "BodyXML", body);
            CVQDBOptionWrapper::SetParam(
                member, "SourceScript",
                Vqe::U8CString(RewriteMemberScript(script.str(), baseSchema, baseName, memberSchema, memberName)));
            std::string text = body.str();
            const std::size_t open = text.find("<Table");
            // The names are replaced inside the opening table tag only, and the changed tag is
            // then put back into the text. When ORD becomes ORD_M2, a column ORD_ID further down
            // keeps its name. A body without the tag is copied as it is.
            if (open != std::string::npos) {
                const std::size_t close = text.find('>', open);
                const std::string tag = text.substr(open, close == std::string::npos ? std::string::npos : close - open + 1);
                std::string renamed = ReplaceAll(tag, baseSchema, memberSchema);
                renamed = ReplaceAll(renamed, baseName, memberName);
                text = ReplaceAll(text, tag, renamed);
            }
            CVQDBOptionWrapper::SetParam(member, "BodyXML", Vqe::U8CString(text));
            memberFlag = "1";
        }
        member->set_SchemaName(memberSchema.c_str());
        member->set_ObjectName(memberName.c_str());
        CVQDBOptionWrapper::SetParam(member, "MEMBER_TABLE", true);
        // Marks the member for export and also makes this method return at once if it is later
        // called with the member itself.
        CVQDBOptionWrapper::SetParam(member, "NeedConvert", true);
        CVQDBOptionWrapper::SetParam(member, "NeedCreateDDL", memberFlag);
        m_spSession->AddObjectsToCache(0, "", memberSchema.c_str(), memberName.c_str(),
                                       CVQDBObjectVectorList::Fixed({member}));
        member->RefObjects_insert(base, 1);
        if (VQDBObjectInfoSet* referring = base->get_BackRefObjects()) {
            // Whatever referred to the base table now refers to the member as well. The loop runs
            // over a copy, so inserts that alter the set cannot disturb it, and the member is
            // skipped because it must not refer to itself.
            const VQDBObjectInfoSet copy = *referring;
            for (const auto& other : copy)
                if (other && other != member)
                    other->RefObjects_insert(member, 0);
        }
        found = true;
        if (fetched != 0)
            break;
    }
    CVQDBOptionWrapper::SetParam(base, "NeedCreateDDL", Vqe::U8CString("1"));
    // With at least one member the base table exports no rows, as they come through the members;
    // with none it is converted like an ordinary table. Its DDL is wanted in both cases.
    CVQDBOptionWrapper::SetParam(base, "NeedConvert", !found);
    return api->SQLFreeStmt(statement, SQL_DROP);
}
