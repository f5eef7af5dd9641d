// The object-with-body list and the procedure and function lists on the
// scripted driver API, for the DBMSs without a server here: bound lines and
// pieces, per-DBMS line repairs, objects without a body, wrapped sources,
// numbered procedure groups, rebuilt headers and overloads.
#include "lists/routines/FunctionList.h"
#include "lists/routines/StoredProcedureList.h"
#include "lists/testing/ScriptedSession.h"
#include "lists/testing/TestLists.h"
#include "support/RecordingLog.h"

#include "queries/VQDBQueries.h"

#include "lists/testing/PresetBuilder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace VQDBTesting;
using Row = ScriptedDatabaseApi::Row;

using VQDBTesting::PresetBuilder;

// Procedures and functions have two queries each, one marked withbody and one without, so a test
// sees from the statement text which one a Load chose. The bodies are no real SQL: they are the
// keys under which the tests script their answers with AddResult.
const char* const kRoutineSet =
    "<QuerySet>"
    "<Queries name=\"VQDB_QUERY_STOREDPROCEDURELIST\"><Query withbody=\"true\"><body>PROCS BODY</body></Query>"
    "<Query><body>PROCS</body></Query></Queries>"
    "<Queries name=\"VQDB_QUERY_FUNCTIONLIST\"><Query withbody=\"true\"><body>FUNCS BODY</body></Query>"
    "<Query><body>FUNCS</body></Query></Queries>"
    "<Queries name=\"VQDB_QUERY_STOREDPROCEDUREPARAMSLIST\"><Query><body>PROC PARAMS</body></Query></Queries>"
    "<Queries name=\"VQDB_QUERY_FUNCTIONPARAMSLIST\"><Query><body>FUNC PARAMS</body></Query></Queries>"
    "<Queries name=\"VQDB_QUERY_STOREDPROCEDUREHEADER\"><Query><body>PROC HEADER</body></Query></Queries>"
    "</QuerySet>";

// A scripted session of the given DBMS version whose queries come from kRoutineSet. The version
// decides which line repairs and header rebuilding the lists apply, so each test picks its
// behaviour here.
struct Routines : ScriptedSession {
    explicit Routines(DB_VERSION_INFO version) : ScriptedSession(version)
    {
        session->SetQueryBuilder(std::make_unique<PresetBuilder>(kRoutineSet));
    }
};

// Decodes in one pass from left to right and never looks again at what it has written. "&amp;lt;"
// therefore becomes the text "&lt;" and not "<", which repeated replacing over the whole text
// would give.
std::string Unescape(std::string text)
{
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"},
        // A carriage return crosses the body as its reference.
        {"&#xD;", "\r"}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, character] : entities)
            if (text.compare(i, std::string(entity).size(), entity) == 0) {
                out += character;
                i += std::string(entity).size();
                replaced = true;
                break;
            }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

// What the tests compare of one listed item, copied out so that it outlives the item and the list.
struct Routine {
    std::string name;
    std::string body;
    bool encrypted = false;
    std::vector<std::string> errors;
    bool triggerFunction = false;
};

// Cuts the text between the opening Body tag and "</Body>" out of the item's BodyXML and decodes
// it. An item without the element gives "<no body>", so that a missing body and an empty one stay
// apart; in that case *encrypted is left as it was.
std::string BodyOf(const std::shared_ptr<IVQDBObjectInfo>& item, bool* encrypted = nullptr)
{
    Vqe::U8CString xml;
    CVQDBOptionWrapper::GetParam(item, "BodyXML", xml);
    const std::string text = xml.str();
    const std::size_t open = text.find("<Body");
    if (open == std::string::npos)
        return "<no body>";
    const std::size_t start = text.find('>', open) + 1;
    // Only the opening tag is searched, so the text of a body cannot pass for the mark.
    if (encrypted)
        *encrypted = text.substr(open, start - open).find("encrypted=\"Yes\"") != std::string::npos;
    return Unescape(text.substr(start, text.find("</Body>") - start));
}

// Reads the list to its end. The last return value goes to `end`, and the tests check it for 100
// to tell a list read to its end from one stopped by an error.
template <class List>
std::vector<Routine> ReadRoutines(List& list, int& end)
{
    std::vector<Routine> routines;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        end = list.get_Next(item);
        if (end != 0)
            return routines;
        // A zero return without an item does not end the list; the reading goes on with the next
        // call.
        if (!item)
            continue;
        Routine r;
        r.name = item->get_ObjectName().str();
        r.body = BodyOf(item, &r.encrypted);
        // The item may have no error list at all, which reads here as no errors.
        if (VQDBMessageList* errors = item->get_ConvErrors())
            for (const auto& e : *errors)
                r.errors.push_back(Vqe::U8CString(e).str());
        CVQDBOptionWrapper::GetParam<bool>(item, "TRIGGER_FUNCTION", r.triggerFunction);
        routines.push_back(r);
    }
}

// Loads the procedures of one schema, all names. A failed Load marks the test as failed with the
// session's last error, but the list is still returned and the test goes on.
std::shared_ptr<CODBCStoredProcedureList> Procedures(ScriptedSession& s, bool bodies = true, const char* schema = "app")
{
    auto list = std::make_shared<CODBCStoredProcedureList>(s.session->WeakSelf());
    EXPECT_EQ(list->Load("", schema, "%", "", bodies), 0) << s.LastError();
    return list;
}

TEST(BodyLists, BoundLinesJoinPerObjectAndEachObjectIsEmittedByTheNext)
{
    Routines s(Version(VQDB_DB_MySQL, -1, 8));
    // The list learns that an object is complete only from a row with another name, so the rows of
    // one object have to follow each other. The line texts are joined as they are, with nothing
    // put between them.
    s.api->AddResult("PROCS BODY", {"s", "n", "text", "line"},
                     {{"app", "x", "L1", "1"}, {"app", "x", "L2", "2"}, {"app", "x", "L3", "3"},
                      {"app", "y", "only", "1"}});
    auto list = Procedures(s);
    std::shared_ptr<IVQDBObjectInfo> item;
    EXPECT_EQ(list->get_Next(item), 0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->get_ObjectName().str(), "x");
    EXPECT_EQ(BodyOf(item), "L1L2L3");
    EXPECT_EQ(s.api->CountCalls("SQLFetch"), 4u);  // y's first row emitted x
    EXPECT_EQ(list->get_Next(item), 0);
    // No row follows y, so here the end of the result hands the object out; only the call after
    // that reports 100.
    EXPECT_EQ(item->get_ObjectName().str(), "y");
    EXPECT_EQ(BodyOf(item), "only");
    EXPECT_EQ(list->get_Next(item), 100);
}

TEST(BodyLists, AnObjectWithoutBodyIsHandedOutMarkedAndTheListGoesOn)
{
    Routines s(Version(VQDB_DB_MySQL, -1, 8));
    // The object "empty" has one NULL line and one empty line. Together they still make no body,
    // so the item comes with an empty text and an error of its own, while its neighbours stay free
    // of errors.
    s.api->AddResult("PROCS BODY", {"s", "n", "text", "line"},
                     {{"app", "a", "body a", "1"}, {"app", "empty", std::nullopt, "1"}, {"app", "empty", "", "2"},
                      {"app", "z", "body z", "1"}});
    auto list = Procedures(s);
    int end = 0;
    const std::vector<Routine> read = ReadRoutines(*list, end);
    EXPECT_EQ(end, 100);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].body, "body a");
    EXPECT_TRUE(read[0].errors.empty());
    EXPECT_EQ(read[1].name, "empty");
    EXPECT_EQ(read[1].body, "");
    EXPECT_EQ(read[1].errors, std::vector<std::string>{"Body is not available."});
    EXPECT_EQ(read[2].body, "body z");
    EXPECT_TRUE(read[2].errors.empty());
    // Reading z afterwards succeeds and does not clear the session's last error.
    EXPECT_EQ(s.LastError(), "Body is not available.");
}

TEST(BodyLists, ALoadWithoutBodiesGivesNamesOnly)
{
    Routines s(Version(VQDB_DB_MySQL, -1, 8));
    s.api->AddResult("PROCS", {"s", "n"}, {{"app", "a"}, {"app", "b"}});
    auto list = Procedures(s, false);
    int end = 0;
    const std::vector<Routine> read = ReadRoutines(*list, end);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].body, "<no body>");
    EXPECT_TRUE(read[0].errors.empty());
    // The third column would be the body text. The query for names has only two columns, so
    // nothing may be bound to a third.
    EXPECT_FALSE(s.api->Called("SQLBindCol 3"));
}

// A body of 300,000 UTF-16 units read in pieces of at most 131,071 units,
// with a character outside the BMP cut between the first two pieces.
TEST(BodyLists, PiecesOfALongBodyArriveWholeAcrossSurrogatePairs)
{
    Routines s(Version(VQDB_DB_HIRDB, -1, 9));
    // The first piece holds the units 0 to 131,070, so it ends with the high surrogate of the pair
    // and the second piece begins with the low one. Converting each piece on its own would lose
    // the character.
    std::string body(131070, 'a');
    body += "\xF0\x9D\x84\x9E";  // U+1D11E: units 131,070 and 131,071
    // The count makes the whole come out at 300,000 units: 131,070 + 2 for the pair + 168,927 of
    // "b" + 1 for the "é" that follows.
    body += std::string(300000 - 131072 - 1, 'b');
    body += "\xC3\xA9";
    s.api->AddResult("PROCS BODY", {"s", "n", "text", "line"},
                     {{"app", "long", body, "1"}, {"app", "after", "short", "1"}});
    auto list = Procedures(s);
    int end = 0;
    const std::vector<Routine> read = ReadRoutines(*list, end);
    EXPECT_EQ(end, 100);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].body.size(), body.size());
    // Compared as a bool, so that a difference does not print two texts of 300,000 characters.
    EXPECT_TRUE(read[0].body == body);
    EXPECT_EQ(read[1].body, "short");
}

TEST(BodyLists, AseLinesGetTheirLostBlanksBackAndSubBecomesABlank)
{
    Routines s(Version(VQDB_DB_SYBASE, 1, 16));
    // A line shorter than 255 characters that is not the last is filled up with blanks: the first
    // gets 255 - 200 = 55. The second is full already, and the third, being the last, stays at its
    // own length, with only its final 0x1A turned into a blank.
    const std::string first(200, 'f'), second(255, 's'), third(10, 't');
    s.api->AddResult("PROCS BODY", {"s", "n", "text", "line"},
                     {{"dbo", "p", first, "1"}, {"dbo", "p", second, "2"}, {"dbo", "p", third + "\x1A", "3"}});
    auto list = Procedures(s, true, "dbo");
    int end = 0;
    const std::vector<Routine> read = ReadRoutines(*list, end);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].body, first + std::string(55, ' ') + second + third + " ");
}

TEST(BodyLists, InformixKeepsOneTrailingBlank)
{
    Routines s(Version(VQDB_DB_INFORMIX, -1, 14));
    // The three blanks after "end" shrink to one, and the leading blank of the next line stays,
    // which gives the two blanks of "end  procedure;". The first line has no trailing blank and
    // gets none, hence "p()end".
    s.api->AddResult("PROCS BODY", {"s", "n", "text", "line"},
                     {{"informix", "p", "create procedure p()", "1"}, {"informix", "p", "end   ", "2"},
                      {"informix", "p", " procedure;", "3"}});
    auto list = Procedures(s, true, "informix");
    int end = 0;
    const std::vector<Routine> read = ReadRoutines(*list, end);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].body, "create procedure p()end  procedure;");
}

TEST(BodyLists, SqlServerProcedureGroupMembersAreSeparatedByGo)
{
    Routines s(Version(VQDB_DB_MSSQL, -1, 15));
    // A separator goes before a row that starts with CREATE PROCEDURE, whatever its case and the
    // white space before or between the words. The first row opens the object and gets none, and
    // the third only mentions the words further on, so it is joined as a plain continuation.
    s.api->AddResult("PROCS BODY", {"s", "n", "text", "line"},
                     {{"dbo", "grp", "CREATE PROCEDURE grp;1 AS SELECT 1 -- create procedure", "1"},
                      {"dbo", "grp", "\r\n\tCreate\tProcedure grp;2 AS SELECT 2", "2"},
                      {"dbo", "grp", " -- not a create procedure start", "3"}});
    auto list = Procedures(s, true, "dbo");
    int end = 0;
    const std::vector<Routine> read = ReadRoutines(*list, end);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].body, "CREATE PROCEDURE grp;1 AS SELECT 1 -- create procedure\nGO\n\r\n\tCreate\tProcedure grp;2 "
                            "AS SELECT 2 -- not a create procedure start");
}

// ASE keeps a numbered group's members as 255-character text rows under the
// group's name, ordered by member.
TEST(BodyLists, AseNumberedGroupMembersAreSeparatedByGo)
{
    Routines s(Version(VQDB_DB_SYBASE, 1, 16));
    std::string first = "create procedure grp;1 as select 1";
    // Filled to 255 characters, the length of a full row, so the blanks in the expected text are
    // the row's own and the separator follows them directly.
    first.resize(255, ' ');
    s.api->AddResult("PROCS BODY", {"s", "n", "text", "line"},
                     {{"dbo", "grp", first, "1"}, {"dbo", "grp", "create procedure grp;2 as select 2", "2"}});
    auto list = Procedures(s, true, "dbo");
    int end = 0;
    const std::vector<Routine> read = ReadRoutines(*list, end);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].body, first + "\nGO\ncreate procedure grp;2 as select 2");
}

TEST(BodyLists, OracleSourcesGetCreateAndWrappedOnesAreMarked)
{
    Routines s(Version(VQDB_DB_ORA, -1, 19));
    // P1 checks the added CREATE. P2 has "wrapped" right after its own name, here in quotes, and
    // is marked encrypted. P3 has the same word after a name that is not the object's, and must
    // not be marked.
    s.api->AddResult("PROCS BODY", {"owner", "name", "status", "text", "line"},
                     {{"HR", "P1", "VALID", "PROCEDURE p1 IS BEGIN NULL; END;", "1"},
                      {"HR", "P2", "INVALID", "procedure \"P2\" wrapped\na000000\n", "1"},
                      {"HR", "P3", "VALID", "PROCEDURE other wrapped", "1"}});
    morvane::testing::RecordingLog capture{255};
    auto list = Procedures(s, true, "HR");
    int end = 0;
    const std::vector<Routine> read = ReadRoutines(*list, end);
    EXPECT_EQ(end, 100);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].body, "CREATE PROCEDURE p1 IS BEGIN NULL; END;");
    EXPECT_FALSE(read[0].encrypted);
    EXPECT_TRUE(read[1].encrypted);
    EXPECT_EQ(read[1].body, "CREATE procedure \"P2\" wrapped\na000000\n");
    EXPECT_FALSE(read[2].encrypted);
    // P2 is the one row with the status INVALID. The status does not keep the item from being
    // listed; it only leaves a note in the log.
    EXPECT_NE(capture.sink().log.find("MV_NOTE: The procedure HR.P2 is defined as Not Valid"), std::string::npos);

    // Without bodies the third column is the wrap mark.
    s.api->AddResult("PROCS", {"owner", "name", "wrapped"}, {{"HR", "P2", "Wrapped"}, {"HR", "P1", "NOT WRAPPED"}});
    auto names = Procedures(s, false, "HR");
    std::shared_ptr<IVQDBObjectInfo> item;
    bool encrypted = false;
    ASSERT_EQ(names->get_Next(item), 0);
    // GetParam has to find the option as well as give its value. For P1 below this matters more:
    // the option must be there and say false, so a missing option fails the test too.
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam<bool>(item, "BodyEncrypted", encrypted) && encrypted);
    ASSERT_EQ(names->get_Next(item), 0);
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam<bool>(item, "BodyEncrypted", encrypted) && !encrypted);
}

TEST(BodyLists, FirebirdProcedureHeadersAreRebuiltFromTheParameters)
{
    Routines s(Version(VQDB_DB_FIREBIRD, -1, 3));
    // The first name comes filled up with blanks, as from a fixed-length column, and has to lose
    // them before it is used as a name. The second has a blank inside, which must stay and makes
    // the name need quotes.
    s.api->AddResult("PROCS BODY", {"s", "n", "text", "line"},
                     {{"", "ADD_ONE                        ", "begin r = a + 1; suspend; end", "1"},
                      {"", "my proc", "begin end", "1"}});
    // type, name, code, length, precision, scale, charset, column, table, default
    s.api->AddResult("PROC PARAMS", {"t", "n", "c", "l", "p", "s", "cs", "col", "tab", "def"},
                     {{"0", "A", "8", "4", "0", "0", "0", std::nullopt, std::nullopt, "= 5"},
                      {"0", "N", "37", "20", "0", "0", "4", std::nullopt, std::nullopt, std::nullopt},
                      {"0", "D", "3", "8", "10", "2", "0", std::nullopt, std::nullopt, "default 1"},
                      {"0", "null", "8", "4", "0", "0", "0", std::nullopt, std::nullopt, std::nullopt},
                      {"0", "K", "8", "4", "0", "0", "0", "ID", "T1", std::nullopt},
                      {"1", "R", "27", "8", "0", "0", "0", std::nullopt, std::nullopt, std::nullopt}});
    auto list = Procedures(s, true, "");
    int end = 0;
    const std::vector<Routine> read = ReadRoutines(*list, end);
    EXPECT_EQ(end, 100);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "ADD_ONE");
    // Each parameter covers one rule. The default "= 5" becomes DEFAULT 5, while "default 1" is
    // kept as written. D takes its precision 10 and scale 2, N its length 20 and a character set.
    // The name null is quoted because it is a keyword, K refers to its column T1.ID instead of a
    // type, and R, with 1 in the first column, goes to RETURNS.
    EXPECT_EQ(read[0].body, "CREATE PROCEDURE ADD_ONE\n(A INTEGER DEFAULT 5, N VARCHAR(20) CHARACTER SET UTF8, "
                            "D DECIMAL (10,2) default 1, \"null\" INTEGER, K type of column T1.ID) "
                            "\nRETURNS (R DOUBLE PRECISION) \nAS\nbegin r = a + 1; suspend; end");
    // Same parameters served again: the quoted name, never a bare blank.
    EXPECT_EQ(read[1].body.rfind("CREATE PROCEDURE \"my proc\"\n(", 0), 0u) << read[1].body;
}

TEST(BodyLists, Db2ForIProcedureHeadersComeFromTheHeaderAndParameterCatalogues)
{
    Routines s(Version(VQDB_DB_DB2, 2, 7));
    // This body query has six columns, the last being the specific name, and its text holds only
    // the body. Everything before BEGIN in the expected text has to come from the two other
    // queries.
    s.api->AddResult("PROCS BODY", {"s", "n", "text", "line", "x", "specific"},
                     {{"LIB", "P", "BEGIN END", "1", "", "P_SPEC"}});
    s.api->AddResult("PROC PARAMS", {"mode", "name", "type", "len", "prec", "scale"},
                     {{"IN", "C", "CHARACTER", "10", "0", "0"},
                      {"INOUT", "D", "DECIMAL", "0", "9", "2"},
                      {"OUT", "I", "INTEGER", "0", "0", "0"}});
    s.api->AddResult("PROC HEADER", {"det", "access", "sets"}, {{"YES", "MODIFIES", "1"}});
    auto list = Procedures(s, true, "LIB");
    int end = 0;
    const std::vector<Routine> read = ReadRoutines(*list, end);
    ASSERT_EQ(read.size(), 1u);
    // Of the numbers in a parameter row only those that suit the type are written: the length 10
    // for CHARACTER, precision 9 and scale 2 for DECIMAL, none for INTEGER. The header row gives
    // the three clauses after the list: YES becomes DETERMINISTIC, MODIFIES becomes MODIFIES SQL
    // DATA, and 1 the number of result sets.
    EXPECT_EQ(read[0].body, "CREATE PROCEDURE LIB.P\n(\nIN C CHARACTER(10),\nINOUT D DECIMAL(9,2),\nOUT I INTEGER\n)\n"
                            "DETERMINISTIC \nMODIFIES SQL DATA\nDYNAMIC RESULT SETS 1\nLANGUAGE SQL\nBEGIN END");
}

TEST(BodyLists, PostgresOverloadsAreItemsOfTheirOwn)
{
    Routines s(Version(VQDB_DB_POSTGRESQL, -1, 15));
    const std::string f1 = "CREATE OR REPLACE FUNCTION app.f(integer)\n RETURNS integer\n LANGUAGE sql\nAS $function$select $1$function$\n";
    const std::string f2 = "CREATE OR REPLACE FUNCTION app.f(text)\n RETURNS text\n LANGUAGE sql\nAS $function$select $1$function$\n";
    // The first two rows agree in schema, name and piece number and differ in the specific name,
    // f_1 and f_2. That column has to take part in telling objects apart, or the two definitions
    // would be joined into one body.
    s.api->AddResult("FUNCS BODY", {"s", "n", "text", "piece", "specific", "lang", "ret"},
                     {{"app", "f", f1, "1", "f_1", "sql", "integer"},
                      {"app", "f", f2, "1", "f_2", "sql", "text"},
                      {"app", "trg", "CREATE FUNCTION app.trg() RETURNS trigger ...", "1", "trg_3", "plpgsql", "trigger"},
                      {"app", "z", "CREATE FUNCTION app.z() ...", "1", "z_4", "sql", "integer"}});
    auto list = std::make_shared<CODBCFunctionList>(s.session->WeakSelf());
    ASSERT_EQ(list->Load("", "app", "%", true), 0);
    int end = 0;
    const std::vector<Routine> read = ReadRoutines(*list, end);
    EXPECT_EQ(end, 100);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].body, f1);
    EXPECT_EQ(read[1].body, f2);
    EXPECT_EQ(read[0].name, "f");
    EXPECT_EQ(read[1].name, "f");
    // Each function is judged by its own return type.
    EXPECT_FALSE(read[0].triggerFunction);
    EXPECT_FALSE(read[1].triggerFunction);
    EXPECT_TRUE(read[2].triggerFunction);
    EXPECT_FALSE(read[3].triggerFunction);
}

TEST(BodyLists, OldPostgresDefinitionsAreRebuiltWithSafeQuotingAndDollarTags)
{
    DB_VERSION_INFO version = Version(VQDB_DB_POSTGRESQL, -1, 8);
    // With version 8.3 the text column holds only the function's source, and the CREATE statement
    // is built around it from the other columns and the parameter query.
    version.minorVersion = 3;
    Routines s(version);
    s.api->AddResult("FUNCS BODY", {"s", "n", "text", "piece", "specific", "lang", "ret"},
                     {{"app", "Odd name", "select '$$'", "1", "odd*/x", "sql", "integer"},
                      {"app", "Odd name", " begin return 1; end ", "1", "odd_2", "plpgsql", "\"trigger\""}});
    // A parameter without a name is written as its type alone. The blank that parts name and type
    // stays, hence the two blanks before "text".
    s.api->AddResult("FUNC PARAMS", {"name", "type"}, {{"a", "integer"}, {std::nullopt, "text"}});
    auto list = std::make_shared<CODBCFunctionList>(s.session->WeakSelf());
    ASSERT_EQ(list->Load("", "app", "%", true), 0);
    int end = 0;
    const std::vector<Routine> read = ReadRoutines(*list, end);
    // The overloads are items of their own, each rebuilt by its own row.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].body,
              "CREATE OR REPLACE  FUNCTION app.\"Odd name\" /*odd* /x*/ (a integer,  text)\nRETURNS integer\n\n"
              "AS $morvane$select '$$'$morvane$ LANGUAGE sql\n\n\n");
    EXPECT_EQ(read[1].body,
              "CREATE OR REPLACE  FUNCTION app.\"Odd name\" /*odd_2*/ (a integer,  text)\nRETURNS \"trigger\"\n\n"
              "AS $$ begin return 1; end $$ LANGUAGE plpgsql\n\n\n");
    EXPECT_FALSE(read[0].triggerFunction);  // each overload's own return type
    // The return type arrives in quotes, as "trigger" with its quotation marks, and still counts
    // as a trigger function.
    EXPECT_TRUE(read[1].triggerFunction);
}

TEST(BodyLists, RecordedProcedureListReplaysWithoutTheDriver)
{
    Routines s(Version(VQDB_DB_MySQL, -1, 8));
    s.api->AddResult("PROCS BODY", {"s", "n", "text", "line"},
                     {{"app", "a", "one", "1"}, {"app", "a", "two", "2"}, {"app", "b", "three", "1"}});
    Recording recording;
    auto writer = recording.Writer();
    // The stream is set before the list is loaded, so the recording covers the load as well as the
    // rows read.
    s.session->SetOutputStream(writer.get());
    int end = 0;
    const std::vector<Routine> live = ReadRoutines(*Procedures(s), end);
    s.session->SetOutputStream(nullptr);
    ASSERT_EQ(live.size(), 2u);

    // A second session with no scripted answer at all: what its list returns can only come from
    // the recording.
    Routines offline(Version(VQDB_DB_MySQL, -1, 8));
    auto reader = recording.Reader();
    offline.session->SetInputStream(reader.get());
    auto list = std::make_shared<CODBCStoredProcedureList>(offline.session->WeakSelf());
    ASSERT_EQ(list->Load("", "app", "%", "", true), 0);
    const std::vector<Routine> replayed = ReadRoutines(*list, end);
    EXPECT_EQ(end, 100);
    ASSERT_EQ(replayed.size(), 2u);
    EXPECT_EQ(replayed[0].body, "onetwo");
    EXPECT_EQ(replayed[1].body, "three");
    // The replay goes through the same joining of lines, "one" and "two" into "onetwo", without
    // one fetch from the driver.
    EXPECT_FALSE(offline.api->Called("SQLFetch"));
}

} // namespace
