// Firebird procedure and function headers rebuilt from real catalogue rows:
// the RDB$ rows of fixture routines are read from a throwaway Firebird 3
// with isql-fb (Debian has no Firebird ODBC driver), served to the lists
// through the scripted driver API, and the rebuilt CREATE statements are
// run back in isql-fb, which must recreate the same routines. The type
// codes of the parameter catalogue are checked against the server's own
// RDB$TYPES.
#include "lists/routines/FunctionList.h"
#include "lists/routines/ProcedureParams.h"
#include "lists/routines/StoredProcedureList.h"
#include "lists/testing/ScriptedSession.h"

#include "queries/VQDBQueries.h"
#include "support/FirebirdServer.h"

#include "lists/testing/FirebirdRows.h"
#include "lists/testing/PresetBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace VQDBTesting;
using morvane::testing::FirebirdServer;
using Row = ScriptedDatabaseApi::Row;

using VQDBTesting::PresetBuilder;
using VQDBTesting::FirebirdRows;

Row AsRow(const std::vector<std::string>& fields, std::size_t from)
{
    Row row;
    for (std::size_t i = from; i < fields.size(); ++i)
        row.push_back(fields[i].empty() ? std::nullopt : std::optional<std::string>(fields[i]));
    return row;
}

const char* const kSource = "REPLACE(CAST(%s AS VARCHAR(8000)), ASCII_CHAR(10), '~n~')";

std::string Source(const char* column)
{
    std::string text = kSource;
    text.replace(text.find("%s"), 2, column);
    return text;
}

// The parameter catalogue in the list's layout: type, name, type code with
// the numeric and text subtypes folded in, length, precision, scale,
// character set, column, table, default.
std::string ParameterQuery(const char* table, const char* owner, const char* name, const char* kind,
                           const char* order)
{
    return std::string("SELECT TRIM(p.") + owner + ") || '~|~' || " + kind + " || '~|~' || COALESCE(TRIM(p." + name +
           "), '') || '~|~' || CASE WHEN f.RDB$FIELD_TYPE IN (7, 8, 16) AND f.RDB$FIELD_SUB_TYPE = 1 THEN 2 "
           "WHEN f.RDB$FIELD_TYPE IN (7, 8, 16) AND f.RDB$FIELD_SUB_TYPE = 2 THEN 3 WHEN f.RDB$FIELD_TYPE = 261 AND "
           "f.RDB$FIELD_SUB_TYPE = 1 THEN 262 ELSE f.RDB$FIELD_TYPE END || '~|~' || COALESCE(f.RDB$CHARACTER_LENGTH, "
           "f.RDB$FIELD_LENGTH) || '~|~' || COALESCE(f.RDB$FIELD_PRECISION, 0) || '~|~' || (0 - "
           "COALESCE(f.RDB$FIELD_SCALE, 0)) || '~|~' || COALESCE(f.RDB$CHARACTER_SET_ID, 0) || '~|~' || "
           "COALESCE(TRIM(p.RDB$FIELD_NAME), '') || '~|~' || COALESCE(TRIM(p.RDB$RELATION_NAME), '') || '~|~' || "
           "COALESCE(" +
           Source("p.RDB$DEFAULT_SOURCE") + ", '') AS R FROM " + table +
           " p JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = p.RDB$FIELD_SOURCE WHERE COALESCE(p.RDB$SYSTEM_FLAG, 0) = 0 "
           "ORDER BY " +
           order;
}

const char* const kFixture =
    "CREATE TABLE FB_T1 (ID INTEGER, NAME VARCHAR(12));\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE ADD_ONE (N VARCHAR(20) CHARACTER SET UTF8, A INTEGER = 5, D DECIMAL(10,2) DEFAULT 1.5)\n"
    "  RETURNS (R INTEGER, S VARCHAR(30)) AS BEGIN R = A + 1; S = N || 'x'; SUSPEND; END^\n"
    "CREATE PROCEDURE \"my proc\" (\"lower\" SMALLINT) AS BEGIN END^\n"
    "CREATE PROCEDURE TYPED (K TYPE OF COLUMN FB_T1.ID) RETURNS (Q DOUBLE PRECISION, B BLOB SUB_TYPE TEXT) AS\n"
    "  DECLARE VARIABLE V INTEGER; BEGIN V = K; Q = V; SUSPEND; END^\n"
    "CREATE FUNCTION TWICE (A INTEGER, S VARCHAR(10) = 'x') RETURNS VARCHAR(20) AS BEGIN RETURN S || (A * 2); END^\n"
    "SET TERM ; ^\n"
    "COMMIT;\n";

struct Catalogue {
    std::vector<std::vector<std::string> > procedures, procedureParams, functions, functionParams;
};

Catalogue ReadCatalogue()
{
    Catalogue c;
    c.procedures = FirebirdRows("SELECT TRIM(RDB$PROCEDURE_NAME) || '~|~' || " + Source("RDB$PROCEDURE_SOURCE") +
                        " AS R FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    c.procedureParams = FirebirdRows(ParameterQuery("RDB$PROCEDURE_PARAMETERS", "RDB$PROCEDURE_NAME", "RDB$PARAMETER_NAME",
                                            "p.RDB$PARAMETER_TYPE",
                                            "p.RDB$PROCEDURE_NAME, p.RDB$PARAMETER_TYPE, p.RDB$PARAMETER_NUMBER"));
    c.functions = FirebirdRows("SELECT TRIM(RDB$FUNCTION_NAME) || '~|~' || " + Source("RDB$FUNCTION_SOURCE") +
                       " AS R FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    c.functionParams = FirebirdRows(ParameterQuery("RDB$FUNCTION_ARGUMENTS", "RDB$FUNCTION_NAME", "RDB$ARGUMENT_NAME",
                                           "CASE WHEN p.RDB$ARGUMENT_POSITION = 0 THEN 1 ELSE 0 END",
                                           "p.RDB$FUNCTION_NAME, p.RDB$ARGUMENT_POSITION"));
    return c;
}

// Serves the catalogue rows: one query text per routine's parameters.
std::vector<std::string> Rebuilt(const Catalogue& c, bool functions)
{
    std::string set = "<QuerySet>";
    set += functions ? "<Queries name=\"VQDB_QUERY_FUNCTIONLIST\">" : "<Queries name=\"VQDB_QUERY_STOREDPROCEDURELIST\">";
    set += "<Query withbody=\"true\"><body>ROUTINES</body></Query></Queries>";
    set += functions ? "<Queries name=\"VQDB_QUERY_FUNCTIONPARAMSLIST\">" : "<Queries name=\"VQDB_QUERY_STOREDPROCEDUREPARAMSLIST\">";
    set += "<Query><body>PARAMS %3</body><Parameters><param num=\"3\" name=\"ObjectPattern\"/></Parameters></Query>"
           "</Queries></QuerySet>";
    ScriptedSession s(Version(VQDB_DB_FIREBIRD, -1, 3));
    s.session->SetQueryBuilder(std::make_unique<PresetBuilder>(set));
    std::vector<Row> routines;
    for (const auto& r : functions ? c.functions : c.procedures)
        routines.push_back({std::nullopt, r[0], r[1], "1"});
    s.api->AddResult("ROUTINES", {"s", "n", "text", "line"}, routines);
    std::map<std::string, std::vector<Row> > params;
    for (const auto& r : c.procedures)
        params[r[0]];
    for (const auto& r : c.functions)
        params[r[0]];
    for (const auto& p : functions ? c.functionParams : c.procedureParams)
        params[p[0]].push_back(AsRow(p, 1));
    // The builder writes a name that is no plain identifier as a quoted one.
    for (const auto& [name, rows] : params)
        for (const std::string& text : {name, "\"" + name + "\""})
            s.api->AddResult("PARAMS " + text, {"t", "n", "c", "l", "p", "s", "cs", "col", "tab", "def"}, rows);

    std::shared_ptr<CODBCObjectWithBodyList> list;
    if (functions) {
        auto f = std::make_shared<CODBCFunctionList>(s.session->WeakSelf());
        EXPECT_EQ(f->Load("", "", "", true), 0);
        list = f;
    } else {
        auto p = std::make_shared<CODBCStoredProcedureList>(s.session->WeakSelf());
        EXPECT_EQ(p->Load("", "", "", "", true), 0);
        list = p;
    }
    std::vector<std::string> bodies;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        if (list->get_Next(item) != 0 || !item)
            break;
        Vqe::U8CString xml;
        CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
        std::string text = xml.str();
        const std::size_t start = text.find('>', text.find("<Body")) + 1;
        text = text.substr(start, text.find("</Body>") - start);
        for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string> >{
                 {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
            for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
                text.replace(at, entity.size(), c);
        bodies.push_back(text);
    }
    return bodies;
}

TEST(FirebirdRoutines, RebuiltHeadersRecreateTheSameRoutinesInFirebird)
{
    FirebirdServer& fb = FirebirdServer::instance();
    const auto made = fb.isql(kFixture);
    ASSERT_EQ(made.exitCode, 0) << made.err << made.out;
    const Catalogue before = ReadCatalogue();
    ASSERT_EQ(before.procedures.size(), 3u);
    ASSERT_EQ(before.functions.size(), 1u);

    const std::vector<std::string> procedures = Rebuilt(before, false);
    const std::vector<std::string> functions = Rebuilt(before, true);
    ASSERT_EQ(procedures.size(), 3u);
    ASSERT_EQ(functions.size(), 1u);
    EXPECT_NE(procedures[2].find("CREATE PROCEDURE \"my proc\"\n(\"lower\" SMALLINT)"), std::string::npos)
        << procedures[2];

    std::string script = "DROP PROCEDURE ADD_ONE;\nDROP PROCEDURE \"my proc\";\nDROP PROCEDURE TYPED;\n"
                         "DROP FUNCTION TWICE;\nCOMMIT;\nSET TERM ^ ;\n";
    for (const std::vector<std::string>* bodies : {&procedures, &functions})
        for (const std::string& body : *bodies)
            script += body + "^\n";
    script += "SET TERM ; ^\nCOMMIT;\n";
    const auto rerun = fb.isql(script);
    ASSERT_EQ(rerun.exitCode, 0) << script << "\n" << rerun.err << rerun.out;
    Catalogue after = ReadCatalogue();
    // A default is kept as "DEFAULT x" whether it was written "= x" or not.
    Catalogue expected = before;
    for (auto* rows : {&expected.procedureParams, &expected.functionParams})
        for (auto& row : *rows)
            if (row.back().rfind("= ", 0) == 0)
                row.back() = "DEFAULT " + row.back().substr(2);
    EXPECT_EQ(after.procedures, expected.procedures);
    EXPECT_EQ(after.procedureParams, expected.procedureParams);
    EXPECT_EQ(after.functions, expected.functions);
    EXPECT_EQ(after.functionParams, expected.functionParams);
}

TEST(FirebirdRoutines, TypeCodesNameTheServersFieldTypes)
{
    const auto types = FirebirdRows("SELECT RDB$TYPE || '~|~' || TRIM(RDB$TYPE_NAME) AS R FROM RDB$TYPES WHERE "
                            "RDB$FIELD_NAME = 'RDB$FIELD_TYPE' ORDER BY RDB$TYPE");
    ASSERT_FALSE(types.empty());
    // The server's internal names against the SQL names of the table.
    const std::map<std::string, std::string> sqlName = {
        {"SHORT", "SMALLINT"}, {"LONG", "INTEGER"}, {"TEXT", "CHAR"}, {"VARYING", "VARCHAR"}};
    for (const auto& row : types) {
        ASSERT_EQ(row.size(), 2u);
        const int code = std::stoi(row[0]);
        const char* name = VQDBLists::FirebirdTypeName(code);
        ASSERT_NE(name, nullptr) << "code " << code << " (" << row[1] << ")";
        const auto mapped = sqlName.find(row[1]);
        EXPECT_EQ(name, mapped == sqlName.end() ? row[1] : mapped->second) << "code " << code;
    }
    // The folded codes: numeric and decimal subtypes, text blobs.
    EXPECT_STREQ(VQDBLists::FirebirdTypeName(2), "NUMERIC");
    EXPECT_STREQ(VQDBLists::FirebirdTypeName(3), "DECIMAL");
    EXPECT_STREQ(VQDBLists::FirebirdTypeName(262), "BLOB SUB_TYPE TEXT");
    EXPECT_EQ(VQDBLists::FirebirdTypeName(1), nullptr);
}

} // namespace
