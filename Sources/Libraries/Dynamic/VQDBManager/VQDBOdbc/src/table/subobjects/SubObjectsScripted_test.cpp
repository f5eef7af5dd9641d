// The sub-object lists and the table reader's routes on the scripted driver:
// the layouts of the DBMSs that have no server here (SQL Server, Sybase ASE
// and ASA, DB2, Oracle, Firebird), precache grouping, and the dispatch.
#include "table/TableInfo.h"
#include "table/columns/ColumnInfo.h"
#include "table/queries/SubObjectQueries.h"
#include "table/subobjects/PartitionList.h"
#include "table/subobjects/SubObjectLists.h"

#include "lists/testing/ScriptedSession.h"
#include "support/RecordingLog.h"

#include "access/CVQDBOptionWrapper.h"
#include "lists/VQDBList.h"
#include "optionhost/ModelOptions.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using VQDBTesting::ScriptedDatabaseApi;
using VQDBTesting::ScriptedSession;
using VQDBTesting::Version;
using Row = ScriptedDatabaseApi::Row;
using Pairs = std::vector<std::pair<std::string, std::string> >;

// This text is the key shared by the lists under test and the scripted driver: Fixed returns it as
// the query, and AddResult files the rows under the same text. If the two differed, a list's
// statement would find none of the rows scripted for it, so tests that need another query pass
// that query's own text to AddResult.
constexpr const char* kRows = "select rows";

// A list whose query is the scripted one, whatever its DBMS's set holds.
template <class L>
class Fixed : public L {
public:
    // The extra arguments go to the list's constructor after the session and a null second
    // argument. Fixed<CODBCIndexesList> list(s, true), for example, ends up as
    // CODBCIndexesList(weak session, nullptr, true), while the other lists in these tests take no
    // extra argument.
    template <class... A>
    explicit Fixed(ScriptedSession& s, A... more) : L(s.session->WeakSelf(), nullptr, more...)
    {
    }
    // The three names are ignored, so Drain can load with empty strings. Nothing else of the list
    // is replaced: naming the columns, finding the table of a row and filing it in the cache are
    // still the list's own work, which is what these tests look at.
    Vqe::U8CString GetQuery(const char*, const char*, const char*) override { return kRows; }
};

// Makes a table known to the session by filing an empty list for it under kind 0, the kind
// MakeTable also creates its objects with. Call it before a list is drained: in precache mode,
// rows of a table that was not registered are dropped, as the "unknown" table in the precache test
// shows.
void CacheTable(ScriptedSession& s, const char* schema, const char* name)
{
    s.session->AddObjectsToCache(0, "", schema, name, std::make_shared<CVQDBUnknownList>());
}

Pairs RowOf(IVQDBExecuteDatabaseInfo& item)
{
    std::list<Vqe::U8CString> names;
    std::deque<Vqe::U8CString> values;
    item.get_ColumnNames(names);
    item.get_ColumnList(values);
    Pairs row;
    auto value = values.begin();
    for (const auto& name : names)
        row.emplace_back(name.str(), value == values.end() ? "<none>" : (value++)->str());
    return row;
}

// Loads the list with empty names and reads it to its end, filing its items in the session's cache
// on the way, so tests call it before they look with Cached. It uses EXPECT rather than ASSERT
// because GoogleTest's ASSERT macros return without a value and do not compile in a function that
// returns one.
template <class L>
std::vector<std::shared_ptr<IVQDBExecuteDatabaseInfo> > Drain(L& list, int* last = nullptr)
{
    std::vector<std::shared_ptr<IVQDBExecuteDatabaseInfo> > items;
    EXPECT_EQ(list.Load("", "", ""), 0);
    std::shared_ptr<IVQDBExecuteDatabaseInfo> item;
    int rc = 0;
    // The loop ends on a code other than 0 or on a null item. The list must announce its end with
    // 100: a list that stopped with 0 and a null item would leave rc at 0 and fail the check
    // below.
    while ((rc = list.get_Next(item)) == 0 && item)
        items.push_back(item);
    if (last)
        *last = rc;
    EXPECT_EQ(rc, 100);
    return items;
}

// Reads back what the cache holds for one table and kind, one string per item. With a value name
// the string is that column's value, without one it is the item's values joined by commas. An
// absent group gives the single entry "<not cached>", which keeps it apart from a cached group
// without items, an empty vector.
std::vector<std::string> Cached(ScriptedSession& s, long kind, const char* schema, const char* table,
                                const char* value = nullptr)
{
    VQDBObjectListPtr list;
    std::vector<std::string> out;
    if (s.session->GetObjectsFromCache(kind, "", schema, table, list, 0) != 0 || !list) {
        out.push_back("<not cached>");
        return out;
    }
    std::shared_ptr<IVQDBObject> item;
    while (list->get_Next(item) == 0 && item) {
        auto row = item->cast<IVQDBExecuteDatabaseInfo>();
        std::string text;
        // The comma is put in only when some text is already there, so empty leading values leave
        // no trace: the values "", "y" give "y", not ",y". Compare a single named column where an
        // empty value matters.
        for (const auto& [n, v] : RowOf(*row))
            if (!value || n == value)
                text += (text.empty() ? "" : ",") + v;
        out.push_back(text);
    }
    return out;
}

std::string Names(const std::list<Vqe::U8CString>& names)
{
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ",") + n.str();
    return out;
}

// The result names label positions; they are the attribute names the rules
// read, per DBMS and version.
TEST(SubObjectLayouts, ResultNamesFollowTheDbmsAndItsVersion)
{
    using namespace VQDBTable;
    // A case pairs a server version with the layout function to ask and the two names that tell
    // its variants apart: the last one, which shows where the layout ends, and the fourth. The
    // function pointer takes just the version, so IndexLayout with its second argument does not
    // fit here and gets a table of its own below.
    struct Case {
        DB_VERSION_INFO version;
        SubObjectLayout (*layout)(const DB_VERSION_INFO&);
        std::string last;  // the last result name
        std::string fourth;
    };
    auto index = [](const DB_VERSION_INFO& v) { return IndexLayout(v, false); };
    (void)index;
    // The three SQL Server rows fix a version boundary: major 7 ends at deferrability, major 8
    // adds no_check_option, and an unknown version (-1) must get the later layout. DB2 and Sybase
    // depend on the subtype as well as on the type, so DB2 for LUW ends at enforced where DB2 for
    // z/OS ends at deferrability.
    const std::vector<Case> cases = {
        {Version(VQDB_DB_MSSQL, -1, 7), ForeignKeyLayout, "deferrability", "pkcolumn_name"},
        {Version(VQDB_DB_MSSQL, -1, 8), ForeignKeyLayout, "no_check_option", "pkcolumn_name"},
        {Version(VQDB_DB_MSSQL, -1, -1), ForeignKeyLayout, "no_check_option", "pkcolumn_name"},
        {Version(VQDB_DB_DB2, VQDB_DB2_UDB_FOR_LUW, 11), ForeignKeyLayout, "enforced", "multi_pkcolumn_name"},
        {Version(VQDB_DB_DB2, VQDB_DB2_UDB_FOR_zOS_AND_OS390, 12), ForeignKeyLayout, "deferrability", "pkcolumn_name"},
        {Version(VQDB_DB_HIRDB, -1, 9), ForeignKeyLayout, "enforced", "multi_pkcolumn_name"},
        {Version(VQDB_DB_ORA, -1, 19), UniqueConstraintLayout, "table", "is_nested"},
        // PostgreSQL's unique keys name their deferrability after the column's place.
        {Version(VQDB_DB_POSTGRESQL, -1, 15), UniqueConstraintLayout, "table", "deferrability"},
        {Version(VQDB_DB_MSSQL, -1, 15), UniqueConstraintLayout, "table", "schema"},
        {Version(VQDB_DB_TERADATA, -1, 16), CheckConstraintLayout, "table", "schema"},
        {Version(VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE, 12), CheckConstraintLayout, "column_name",
         "table_name"},
        {Version(VQDB_DB_ORA, -1, 19), CommentLayout, "table", "table"},
        {Version(VQDB_DB_MSSQL, -1, 15), DefaultBindingLayout, "is_udtdefault", "constraint_name"},
    };
    for (const Case& c : cases) {
        const SubObjectLayout l = c.layout(c.version);
        SCOPED_TRACE(std::string(l.typeText) + " on " + std::to_string(c.version.dbmsType) + "/" +
                     std::to_string(c.version.majorVersion));
        // Needs to stop the test, not just report: the fourth name is reached by stepping three
        // places from begin(), which is undefined on a list with fewer than four names.
        ASSERT_GE(l.names.size(), 4u);
        EXPECT_EQ(l.names.back().str(), c.last);
        EXPECT_EQ(std::next(l.names.begin(), 3)->str(), c.fourth);
    }

    // Index layouts differ between servers at places 11, 13 and 14, counted from one. An empty
    // fourteenth means that the layout ends at thirteen names.
    struct IndexCase {
        DB_VERSION_INFO version;
        std::string eleventh, thirteenth, fourteenth;
    };
    // The eleventh name carries the version rules: Adaptive Server Enterprise calls it cardinality
    // at 11 and is_clustered from 12 on or when the version is unknown, and Adaptive Server
    // Anywhere changes to IS_NULLS_DISTINCT at 12. In these cases just SQL Server and PostgreSQL
    // have a fourteenth name, included_col and index_text.
    const std::vector<IndexCase> indexes = {
        {Version(VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE, 11), "cardinality", "filter_condition", ""},
        {Version(VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE, 12), "is_clustered", "filter_condition", ""},
        {Version(VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE, -1), "is_clustered", "filter_condition", ""},
        {Version(VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE, 12), "IS_NULLS_DISTINCT", "filter_condition", ""},
        {Version(VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE, 11), "cardinality", "filter_condition", ""},
        {Version(VQDB_DB_SYBASE, VQDB_SYBASE_IQ, 16), "cardinality", "filter_condition", ""},
        {Version(VQDB_DB_DB2, VQDB_DB2_UDB_FOR_LUW, 11), "user_defined", "extra_ind", ""},
        {Version(VQDB_DB_MSSQL, -1, 10), "cardinality", "filter_condition", "included_col"},
        {Version(VQDB_DB_POSTGRESQL, -1, 15), "cardinality", "filter_condition", "index_text"},
        {Version(VQDB_DB_ORA, -1, 19), "cardinality", "filter_condition", ""},
    };
    for (const IndexCase& c : indexes) {
        const SubObjectLayout l = IndexLayout(c.version, false);
        SCOPED_TRACE(std::to_string(c.version.dbmsType) + "/" + std::to_string(c.version.dbmsSubType) + "/" +
                     std::to_string(c.version.majorVersion));
        // The names come as a list, so they are copied into a vector to be read by place. Index 10
        // is the eleventh name and index 12 the thirteenth, which is why at least 13 are demanded
        // before the reads, while the fourteenth is read only if it is there.
        std::vector<std::string> names;
        for (const auto& n : l.names)
            names.push_back(n.str());
        ASSERT_GE(names.size(), 13u);
        EXPECT_EQ(names[10], c.eleventh);
        EXPECT_EQ(names[12], c.thirteenth);
        EXPECT_EQ(names.size() > 13 ? names[13] : std::string(), c.fourteenth);
    }
    // An empty name list is a valid answer and means that the layout has no names of its own. The
    // physical file test below shows the effect: the item then takes its names from the driver's
    // labels.
    EXPECT_TRUE(PrimaryKeyLayout(Version(VQDB_DB_ACCESS)).names.empty());
    EXPECT_TRUE(IndexLayout(Version(VQDB_DB_DB2, VQDB_DB2_UDB_FOR_AS400_AND_iSERIES), true).names.empty());
}

// A foreign key row names two tables, here orders in the third column and lines in the seventh.
// The item's schema and name, and with them its place in the cache, must come from the second
// group of columns. Taking the first would file the key under orders.
TEST(SubObjectLists, SqlServerForeignKeysAreFiledUnderTheReferencingTable)
{
    ScriptedSession s(Version(VQDB_DB_MSSQL, -1, 8));
    CacheTable(s, "dbo", "lines");
    // The labels a to n are meaningless on purpose: the names checked below can then come only
    // from the layout. The layout for major 8 has 14 names and the row 15 values, so the last
    // value has no layout name and keeps the driver's label "extra".
    s.api->AddResult(kRows, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "extra"},
                     {{"db", "dbo", "orders", "id", "db", "dbo", "lines", "order_id", "1", "0", "1", "fk_lines",
                       "pk_orders", "0", "x"}});
    Fixed<CODBCForeignKeyList> list(s);
    const auto items = Drain(list);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->get_SchemaName().str(), "dbo");
    EXPECT_EQ(items[0]->get_ObjectName().str(), "lines");
    const Pairs row = RowOf(*items[0]);
    // The size is asserted first because the checks below index up to row[14], which would read
    // past the end of a shorter row.
    ASSERT_EQ(row.size(), 15u);
    EXPECT_EQ(row[3], (std::pair<std::string, std::string>("pkcolumn_name", "id")));
    EXPECT_EQ(row[13], (std::pair<std::string, std::string>("no_check_option", "0")));
    EXPECT_EQ(row[14].first, "extra");  // past the names: the driver's label
    EXPECT_EQ(Cached(s, 22, "dbo", "lines", "fk_name"), std::vector<std::string>{"fk_lines"});
}

// The query gives six columns but the item keeps four. The last two, schema and table, are taken
// out of the row and become the item's own names, so HR and EMP show up in get_ObjectName and not
// among the pairs.
TEST(SubObjectLists, OracleUniqueConstraintsKeepTheirNestedFlagAndLeaveTheTableOut)
{
    ScriptedSession s(Version(VQDB_DB_ORA, -1, 19));
    CacheTable(s, "HR", "EMP");
    s.api->AddResult(kRows, {"a", "b", "c", "d", "e", "f"},
                     {{"UQ_EMP", "EMAIL", "1", "NO", "HR", "EMP"}, {"UQ_EMP", "PHONE", "2", "NO", "HR", "EMP"}});
    Fixed<CODBCUniqueConstraintsList> list(s);
    const auto items = Drain(list);
    ASSERT_EQ(items.size(), 2u);  // one item per key column
    EXPECT_EQ(RowOf(*items[1]), (Pairs{{"constraint_name", "UQ_EMP"},
                                       {"column_name", "PHONE"},
                                       {"position", "2"},
                                       {"is_nested", "NO"}}));
    EXPECT_EQ(items[1]->get_ObjectName().str(), "EMP");
    // A query with a further column (PostgreSQL's deferrability): the table
    // still comes from the last two.
    ScriptedSession p(Version(VQDB_DB_POSTGRESQL, -1, 15));
    // The second half runs the same steps in a PostgreSQL session with a cache of its own. The
    // fourth value, 7, arrives under the name deferrability where Oracle's row has is_nested: the
    // place is the same and the layout decides the name.
    CacheTable(p, "public", "t");
    p.api->AddResult(kRows, {"a", "b", "c", "piece", "e", "f"}, {{"uq", "x", "1", "7", "public", "t"}});
    Fixed<CODBCUniqueConstraintsList> generic(p);
    const auto more = Drain(generic);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(RowOf(*more[0]), (Pairs{{"constraint_name", "uq"}, {"column_name", "x"}, {"position", "1"}, {"deferrability", "7"}}));
    EXPECT_EQ(more[0]->get_SchemaName().str(), "public");
}

// Adaptive Server Anywhere writes a column check with a placeholder and gives the column in a
// fifth field. The list puts the column's name in for it, at both places in the text: "check(@x >
// 0 and @x < 100)" with price becomes "check(price > 0 and price < 100)". The second row has NULL
// there, being a table check, and its text stays as it is.
TEST(SubObjectLists, AnywhereColumnChecksNameTheirColumn)
{
    ScriptedSession s(Version(VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE, 12));
    CacheTable(s, "DBA", "items");
    s.api->AddResult(kRows, {"a", "b", "c", "d", "e"},
                     {{"ck_price", "check(@x > 0 and @x < 100)", "DBA", "items", "price"},
                      {"ck_table", "check(qty >= 0)", "DBA", "items", std::nullopt}});
    Fixed<CODBCCheckConstraintsList> list(s);
    const auto items = Drain(list);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(RowOf(*items[0]), (Pairs{{"constraint_name", "ck_price"}, {"check_clause", "check(price > 0 and price < 100)"}}));
    EXPECT_EQ(RowOf(*items[1]), (Pairs{{"constraint_name", "ck_table"}, {"check_clause", "check(qty >= 0)"}}));
}

// Informix keeps a check's text in CHAR(32) pieces: the set's query gives
// one row per piece, in order and whole (blanks at a piece's edge kept),
// each table's pieces filed under it for the stylesheet to join.
TEST(SubObjectLists, InformixCheckPiecesComeInOrderAndWhole)
{
    ScriptedSession s(Version(VQDB_DB_INFORMIX, -1, 14));
    CacheTable(s, "informix", "orders");
    CacheTable(s, "informix", "items");
    // The whole-database form of the query, with LIKE and % for both names. The list below is not
    // a Fixed one and builds its own query, so these parameters must produce exactly the text the
    // list runs; otherwise the rows would be scripted under a key that is not asked for.
    std::map<Vqe::U8CString, Vqe::U8CString> params = {{"ObjectPatternOperator", "LIKE"},
                                                       {"SchemaPatternOperator", "LIKE"},
                                                       {"ObjectPattern", "%"},
                                                       {"SchemaPattern", "%"}};
    const std::string query = s.session->GetQuery(VQDB_QUERY_CHECKCONSTRAINTLIST, params).str();
    // The scripted rows come back in the order they are written here, so the test cannot show that
    // a server would sort them. The order of the pieces rests on the ORDER BY, which is therefore
    // checked in the query's text: table and constraint first, then the piece number seqno.
    ASSERT_NE(query.find("FROM sysconstraints c, systables t, syschecks k"), std::string::npos) << query;
    ASSERT_NE(query.find("ORDER BY 3, 4, 1, k.seqno"), std::string::npos) << query;
    // The owner is padded as Informix stores it; the list trims it.
    s.api->AddResult(query, {"constraint_name", "check_clause", "table_schem", "table_name"},
                     {{"ck_qty", "(qty >= 0)", "informix        ", "items"},
                      {"ck_amount", "(amount > 0 AND amount < 1000 AN", "informix", "orders"},
                      {"ck_amount", "D amount <> 13 AND note <> 'a ", "informix", "orders"},
                      {"ck_amount", " b')", "informix", "orders"}});
    CODBCCheckConstraintsList list(s.session->WeakSelf(), nullptr);
    Drain(list);
    // The pieces are cut without regard to words: the first ends inside AND, and the second ends
    // and the third begins with a blank of the literal. Joined they read 'a  b' with two blanks,
    // so trimming a piece at either edge would change the constraint.
    EXPECT_EQ(Cached(s, VQDB_DBO_CHECKCONSTRAINT, "informix", "orders", "check_clause"),
              (std::vector<std::string>{"(amount > 0 AND amount < 1000 AN", "D amount <> 13 AND note <> 'a ", " b')"}));
    // This row came with its owner padded to the column's width. It is found under the plain
    // "informix" that CacheTable used, so the trimming has to happen before the list looks the
    // table up.
    EXPECT_EQ(Cached(s, VQDB_DBO_CHECKCONSTRAINT, "informix", "items"), (std::vector<std::string>{"ck_qty,(qty >= 0)"}));
}

TEST(SubObjectLists, PostgresCheckTextsAreCleanedOnlyOfPairsThatBelongTogether)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // An outer pair goes only if its two ends match each other. In "((a > 0) AND (b > 0))" they
    // do, and one layer is removed; in "(a > 0) AND (b > 0)" the first bracket closes before AND,
    // so nothing is. Brackets inside a literal do not count, as "(f(a) = ')(')" shows, and
    // "(status)::text" loses its brackets together with the cast while the literal keeps its own.
    for (const Case& c : std::vector<Case>{{"((status)::text = 'A'::text)", "status = 'A'::text"},
                                           {"((a > 0) AND (b > 0))", "(a > 0) AND (b > 0)"},
                                           {"(a > 0) AND (b > 0)", "(a > 0) AND (b > 0)"},
                                           {"(((n > 1)))", "n > 1"},
                                           {"(f(a) = ')(')", "f(a) = ')('"},
                                           {"price > 0", "price > 0"}})
        EXPECT_EQ(VQDBTable::CleanPostgresCheck(c.in).str(), c.out) << c.in;
}

// A name in the server's texts that the converter's grammar reads as a
// keyword (join, primary, values) is quoted where it names a column of the
// table, or stands beside a dot or after AS; words of literals, quoted
// names, casts' types, function names and the server's own keywords stay.
// The words the grammar takes as names (if, set, update, view, key, index,
// alter, unsigned, auto_increment, unlock), which the server writes bare,
// stay bare.
TEST(SubObjectLists, PostgresTextsQuoteTheNamesTheGrammarReadsAsKeywords)
{
    // The set mixes three sorts of names: words to be quoted (primary, join), plain ones (keys,
    // price), and words that look like keywords but are written bare. Being in this set is not
    // enough to be quoted, since the word must also be one the grammar reads as a keyword.
    const std::set<std::string> columns = {"primary", "join", "keys", "price", "if", "set", "update", "view", "key", "index", "alter", "unsigned", "auto_increment", "unlock"};
    struct Case {
        const char* in;
        std::set<std::string> names;
        const char* out;
    };
    // The literal cases cover three ways of quoting: '...', $$...$$ and E'...' with an escaped
    // quote that does not end it, so the join after E'\' stays while the one after <> is quoted.
    // The last two cases pass no column names: there a bare primary after SELECT stays, but the
    // words beside a dot, after AS and in the USING list are quoted. The word in the trailing
    // comment stays as well.
    for (const Case& c : std::vector<Case>{
             {"CREATE INDEX t_i ON kw.t USING btree (primary)", columns, "CREATE INDEX t_i ON kw.t USING btree (\"primary\")"},
             {"CREATE UNIQUE INDEX t_k ON kw.t USING btree (join, primary DESC NULLS LAST, keys)", columns,
              "CREATE UNIQUE INDEX t_k ON kw.t USING btree (\"join\", \"primary\" DESC NULLS LAST, keys)"},
             {"CREATE INDEX t_s ON kw.t USING btree (if, set DESC, update, view, key, index, alter, unsigned, auto_increment, unlock)", columns,
              "CREATE INDEX t_s ON kw.t USING btree (if, set DESC, update, view, key, index, alter, unsigned, auto_increment, unlock)"},
             {"primary >= 0 AND price > 1.5e+10", columns, "\"primary\" >= 0 AND price > 1.5e+10"},
             {"(join)::text = 'join primary'::text AND \"primary\" > 0 AND primary(join) = $$primary$$ AND E'\\'join' <> join", columns,
              "(\"join\")::text = 'join primary'::text AND \"primary\" > 0 AND primary(\"join\") = $$primary$$ AND E'\\'join' <> \"join\""},
             // A view's text: its names qualified or after AS.
             {" SELECT t.k,\n    t.primary,\n    t.keys,\n    t.k AS values\n   FROM join.t\n  WHERE (t.primary > 0);", {},
              " SELECT t.k,\n    t.\"primary\",\n    t.keys,\n    t.k AS \"values\"\n   FROM \"join\".t\n  WHERE (t.\"primary\" > 0);"},
             {"SELECT primary FROM (join.t a JOIN join.u b USING (join, primary)) -- primary", {},
              "SELECT primary FROM (\"join\".t a JOIN \"join\".u b USING (\"join\", \"primary\")) -- primary"}})
        EXPECT_EQ(VQDBTable::QuotePostgresKeywordNames(c.in, c.names).str(), c.out) << c.in;
}

// Precache mode: one query for every table. Each table's items reach the
// cache when the next table's rows begin; a table whose rows come back in
// a later run keeps its earlier items; rows of unknown tables are dropped.
TEST(SubObjectLists, PrecacheGroupsMergeTheRunsOfOneTable)
{
    // The recording log is set up before the session so that it catches the list's trace lines,
    // which are checked further down to show when a group reached the cache.
    morvane::testing::RecordingLog capture{255};
    ScriptedSession s(Version(VQDB_DB_POSTGRESQL, -1, 15));
    CacheTable(s, "public", "t1");
    CacheTable(s, "public", "t2");
    CacheTable(s, "other", "t1");
    // The rows come in five runs. The run for t1 is filed when t2 begins, the unknown table's row
    // is skipped, t1 comes back and must join its first item, and other.t1 must not be mixed up
    // with public.t1. That makes five rows read and four items taken.
    s.api->AddResult(kRows, {"a", "b", "c", "d"},
                     {{"c1", "a > 0", "public", "t1"},
                      {"c2", "b > 0", "public", "t2"},
                      {"c9", "z > 0", "public", "unknown"},
                      {"c3", "(c > 0)", "public", "t1"},
                      {"c4", "d > 0", "other", "t1"}});
    // What an earlier read left in the cache is replaced, not extended.
    auto stale = std::make_shared<CODBCCheckConstraintsInfo>(s.session->WeakSelf());
    // One column is enough for the stale item, because the check on t2 below reads just
    // constraint_name. If the list extended the old group instead of replacing it, that check
    // would find "stale" beside c2.
    stale->set_ColumnNames({Vqe::U8CString("constraint_name")});
    stale->set_ColumnList({Vqe::U8CString("stale")});
    auto staleGroup = std::make_shared<CVQDBUnknownList>();
    staleGroup->Add(stale);
    s.session->AddObjectsToCache(25, "", "public", "t2", staleGroup);
    Fixed<CODBCCheckConstraintsList> list(s);
    // No option is set in this session, so this shows precaching to be on by default here. Tests
    // that want the table-by-table mode set PRECACHE_OBJECTS to 0 before they read.
    EXPECT_TRUE(list.PrecacheMode());
    const auto items = Drain(list);
    EXPECT_EQ(items.size(), 4u);
    unsigned long read = 0, taken = 0;
    // The first count includes the row of the unknown table, the second does not, so the gap of
    // one is the dropped c9.
    list.get_Count(read, taken);
    EXPECT_EQ(read, 5u);
    EXPECT_EQ(taken, 4u);
    EXPECT_EQ(Cached(s, 25, "public", "t1", "constraint_name"), (std::vector<std::string>{"c1", "c3"}));
    EXPECT_EQ(Cached(s, 25, "public", "t2", "constraint_name"), std::vector<std::string>{"c2"});
    // The same name in another schema is a group of its own.
    EXPECT_EQ(Cached(s, 25, "other", "t1", "constraint_name"), std::vector<std::string>{"c4"});
    // The text of c3 came in as "(c > 0)" and is cached as "c > 0": the clean-up of PostgreSQL
    // check texts runs before an item is filed.
    EXPECT_EQ(Cached(s, 25, "public", "t1", "check_clause"), (std::vector<std::string>{"a > 0", "c > 0"}));
    // Two trace lines for the same table, with lengths 1 and 2, show that the group was filed
    // twice: first with c1 alone, then again with c1 and c3 after the second run. A list that
    // gathered everything until the end would not write the first line.
    EXPECT_NE(capture.sink().trace.find("Adding CheckConstraintList (public, t1) length = 1 to cache"),
              std::string::npos);
    EXPECT_NE(capture.sink().trace.find("Adding CheckConstraintList (public, t1) length = 2 to cache"),
              std::string::npos);

    // The kind was read for the whole database: a known table without rows
    // answers from the cache or with an empty list, without a query.
    std::shared_ptr<IVQDBObjectInfo> object;
    // The table t3 has no rows in the scripted result and was not registered with CacheTable; it
    // is known to the session through this object alone.
    ASSERT_EQ(s.session->create_new_object(object, 0), 0);
    auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(object);
    table->set_SchemaName("public");
    table->set_ObjectName("t3");
    // The count is taken after the list was drained, so its own statement is already in it. An
    // unchanged count after get_Objects means that nothing was prepared for t3.
    const std::size_t before = s.api->CountCalls("SQLPrepareW");
    std::shared_ptr<VQDBObjectList> got;
    EXPECT_EQ(table->get_Objects(25, got, nullptr), 0);
    ASSERT_TRUE(got);
    // Starts at -1 so that the 0 checked below must have been written by get_Length.
    long length = -1;
    got->get_Length(&length);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(s.api->CountCalls("SQLPrepareW"), before);
}

// The rows alternate between the tables: the table comments of a and b come first, then their
// column comments. When the second run of a begins, its first item is already in the cache, and
// the result must hold both in reading order. A NULL column name, which marks the comment on the
// table itself, reads back as an empty string.
TEST(SubObjectLists, CommentsOfOneTableInTwoRunsStayTogether)
{
    ScriptedSession s(Version(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 10));
    CacheTable(s, "shop", "a");
    CacheTable(s, "shop", "b");
    s.api->AddResult(kRows, {"column_name", "comments", "table_schem", "table_name"},
                     {{std::nullopt, "table a", "shop", "a"},
                      {std::nullopt, "table b", "shop", "b"},
                      {"x", "column a.x", "shop", "a"},
                      {"y", "column b.y", "shop", "b"}});
    Fixed<CODBCCommentsList> list(s);
    Drain(list);
    EXPECT_EQ(Cached(s, 27, "shop", "a", "comments"), (std::vector<std::string>{"table a", "column a.x"}));
    EXPECT_EQ(Cached(s, 27, "shop", "b", "column"), (std::vector<std::string>{"", "y"}));
}

// SQL Server comment rows name the extended property after the table: the
// table is still columns 3 and 4.
TEST(SubObjectLists, SqlServerCommentsKeepTheirTableWhateverFollows)
{
    ScriptedSession s(Version(VQDB_DB_MSSQL, -1, 15));
    CacheTable(s, "dbo", "orders");
    // Switches the session to reading table by table, so the items are filed without the grouping
    // over all tables that the precache test covers.
    VQDBModelOptions::SetText(s.session.get(), "PRECACHE_OBJECTS", "0");
    // Five columns against a layout of four names: the fifth keeps the driver's label "property".
    // The unique constraint lists take their table from the last two columns, which would give the
    // wrong table here, so the comment list has to go by fixed places.
    s.api->AddResult(kRows, {"column_name", "comments", "table_schem", "table_name", "property"},
                     {{std::nullopt, "All orders", "dbo", "orders", "MS_Description"},
                      {"total", "Sum & tax", "dbo", "orders", std::nullopt}});
    Fixed<CODBCCommentsList> list(s);
    const auto items = Drain(list);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->get_ObjectName().str(), "orders");
    EXPECT_EQ(RowOf(*items[0]), (Pairs{{"column", ""},
                                       {"comments", "All orders"},
                                       {"schema", "dbo"},
                                       {"table", "orders"},
                                       {"property", "MS_Description"}}));
    EXPECT_EQ(Cached(s, 27, "dbo", "orders", "comments"), (std::vector<std::string>{"All orders", "Sum & tax"}));
}

// Firebird has no schemas: its rule-binding rows carry NULL in column 1 and
// end on the driver's end of data.
TEST(SubObjectLists, FirebirdRuleBindingsComeOutAsTheirRows)
{
    ScriptedSession s(Version(VQDB_DB_FIREBIRD, -1, 3));
    CacheTable(s, "", "ORDERS");
    VQDBModelOptions::SetText(s.session.get(), "PRECACHE_OBJECTS", "0");
    // The driver's labels here differ from the names the items must carry: rule_schem becomes
    // constraint_schema and rule_text becomes rule_clause. The layout's names win wherever it has
    // one for the place, and the NULL schemas turn into empty strings.
    s.api->AddResult(kRows, {"table_schem", "table_name", "rule_schem", "rule_name", "column_name", "rule_text"},
                     {{std::nullopt, "ORDERS", std::nullopt, "D_QTY", "QTY", "CHECK (VALUE > 0)"},
                      {std::nullopt, "ORDERS", std::nullopt, "D_CODE", "CODE", "CHECK (VALUE <> '')"}});
    Fixed<CODBCRuleBindingList> list(s);
    const auto items = Drain(list);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(RowOf(*items[0]), (Pairs{{"schema", ""},
                                       {"table", "ORDERS"},
                                       {"constraint_schema", ""},
                                       {"constraint_name", "D_QTY"},
                                       {"column", "QTY"},
                                       {"rule_clause", "CHECK (VALUE > 0)"}}));
    EXPECT_EQ(Cached(s, 30, "", "ORDERS", "constraint_name"), (std::vector<std::string>{"D_QTY", "D_CODE"}));
    // A SQL Server binding list ends at a NULL first column.
    ScriptedSession m(Version(VQDB_DB_MSSQL, -1, 15));
    CacheTable(m, "dbo", "t");
    // Two rows go in and one item comes out, because the NULL schema of the second row is taken as
    // the end. The Firebird rows above start with NULL too and are read in full, so the rule must
    // depend on the DBMS. Drain also checks that this early end is reported with 100.
    m.api->AddResult(kRows, {"a", "b", "c", "d", "e", "f"},
                     {{"dbo", "t", "dbo", "r1", "x", "@x > 0"}, {std::nullopt, "t", "dbo", "r2", "y", "@y > 0"}});
    Fixed<CODBCRuleBindingList> sqlServer(m);
    EXPECT_EQ(Drain(sqlServer).size(), 1u);
}

TEST(SubObjectLists, FirebirdPaddedNamesAreTrimmedForTheCacheAndTheBody)
{
    ScriptedSession s(Version(VQDB_DB_FIREBIRD, -1, 3));
    CacheTable(s, "", "ORDERS");
    // Three values are padded with blanks: the table, the column and the key's name. The table was
    // registered as plain "ORDERS", so the list must trim before it looks in the cache, or the row
    // would belong to no known table.
    s.api->AddResult(kRows, {"a", "b", "c", "d", "e", "f"},
                     {{std::nullopt, std::nullopt, "ORDERS    ", "ID   ", "1", "PK_ORDERS  "}});
    Fixed<CODBCPrimaryKeyList> list(s);
    const auto items = Drain(list);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->get_ObjectName().str(), "ORDERS");
    Vqe::U8CString body;
    // The trimming happens when the body is built and not in the stored values, which is why the
    // same item gives ORDERS here and the padded text through get_ColumnList. Code that compares
    // names must know which of the two it reads.
    items[0]->get_XmlBody(body);
    EXPECT_EQ(body.str(), "<Row table_cat=\"\" table_schem=\"\" table_name=\"ORDERS\" column_name=\"ID\" key_seq=\"1\" "
                          "pk_name=\"PK_ORDERS\" />");
    // The values themselves stay as the catalogue gave them.
    EXPECT_EQ(RowOf(*items[0])[2].second, "ORDERS    ");

    // An Oracle session keeps trailing blanks, never leading ones.
    ScriptedSession o(Version(VQDB_DB_ORA, -1, 19));
    CacheTable(o, "HR", "T");
    // The column name goes in with one blank before it and two after it, and the expected body
    // shows it with the same blanks. The trimming seen above for Firebird is therefore not applied
    // to every session.
    o.api->AddResult(kRows, {"a", "b", "c", "d", "e", "f"}, {{"X", "HR", "T", " ID  ", "1", "PK"}});
    Fixed<CODBCPrimaryKeyList> oracle(o);
    const auto kept = Drain(oracle);
    ASSERT_EQ(kept.size(), 1u);
    kept[0]->get_XmlBody(body);
    EXPECT_NE(body.str().find("column_name=\" ID  \""), std::string::npos) << body.str();
}

TEST(SubObjectLists, PhysicalFileKeysUseTheDriversLabelsUnderTheirOwnKind)
{
    morvane::testing::RecordingLog capture{255};
    ScriptedSession s(Version(VQDB_DB_DB2, VQDB_DB2_UDB_FOR_AS400_AND_iSERIES, 7));
    CacheTable(s, "LIB", "CUST");
    s.api->AddResult(kRows, {"KEY_NAME", "SCHEMA", "FILE", "KEY_FIELD"}, {{"CUSTK", "LIB", "CUST", "CUSNO"}});
    // The extra argument turns the index list into the one for physical file keys. It has another
    // type text and its own kind, 34, and is not precached although no option is set here.
    Fixed<CODBCIndexesList> list(s, true);
    EXPECT_EQ(list.GetTypeStr().str(), "PhysicalFilesKeysList");
    EXPECT_FALSE(list.PrecacheMode());
    const auto items = Drain(list);
    ASSERT_EQ(items.size(), 1u);
    // The layout for this case has no names, so the driver's labels are used, turned to lower
    // case: KEY_NAME becomes key_name. Schema and table are still found in the rows, since Drain
    // passes empty names and the group is nevertheless filed under LIB and CUST.
    EXPECT_EQ(RowOf(*items[0]),
              (Pairs{{"key_name", "CUSTK"}, {"schema", "LIB"}, {"file", "CUST"}, {"key_field", "CUSNO"}}));
    EXPECT_EQ(Cached(s, 34, "LIB", "CUST", "key_field"), std::vector<std::string>{"CUSNO"});
    EXPECT_NE(capture.sink().trace.find("Adding IndexesList (LIB, CUST) length = 1 to cache"), std::string::npos);
}

TEST(SubObjectLists, AseLogicalPrimaryKeyRowsAreMarked)
{
    // Does for a single query what Fixed does for a list. The text is also stored in m_query, so
    // that the member and the returned text agree wherever the base class reads one or the other.
    class Query : public CODBCSPPrimaryKeyQuery {
    public:
        using CODBCSPPrimaryKeyQuery::CODBCSPPrimaryKeyQuery;
        Vqe::U8CString GetQuery() override { return m_query = kRows; }
    };
    ScriptedSession s(Version(VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE, 15));
    s.api->AddResult(kRows, {"a", "b", "c", "d", "e", "f"},
                     {{std::nullopt, "dbo", "t", "id", "1", std::nullopt}, {std::nullopt, "dbo", "t", "k", "2", std::nullopt}});
    Query query(s.session->WeakSelf());
    // No layout stands behind this query, so the attribute names are handed over before Load
    // builds the result. The labels a to f would show in the text below if the driver's names were
    // used instead.
    query.SetColumnNames({Vqe::U8CString("table_cat"), Vqe::U8CString("table_schem"), Vqe::U8CString("table_name"),
                          Vqe::U8CString("column_name"), Vqe::U8CString("key_seq"), Vqe::U8CString("pk_name")});
    ASSERT_EQ(query.Load("dbo", "t"), 0);
    // The whole text is compared, blanks included: the mark follows two blanks after pk_name. The
    // test further down that searches LastResult relies on the same spacing, so a change in how a
    // row is written touches both.
    EXPECT_EQ(query.GetResult().str(),
              "<Result><Row table_cat=\"\" table_schem=\"dbo\" table_name=\"t\" column_name=\"id\" key_seq=\"1\" "
              "pk_name=\"\"  logical=\"1\" /><Row table_cat=\"\" table_schem=\"dbo\" table_name=\"t\" "
              "column_name=\"k\" key_seq=\"2\" pk_name=\"\"  logical=\"1\" /></Result>");
}

TEST(SubObjectLists, AsePartitionsComeInNameOrderWithTheirTextTrimmed)
{
    ScriptedSession s(Version(VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE, 15));
    CacheTable(s, "dbo", "sales");
    // This list is built from the session alone, without the null argument that Fixed passes on,
    // so it needs a small class of its own with the same fixed query.
    class List : public CODBCPartitionList {
    public:
        using CODBCPartitionList::CODBCPartitionList;
        Vqe::U8CString GetQuery(const char*, const char*, const char*) override { return kRows; }
    };
    s.api->AddResult(kRows, {"type", "column", "name", "text"},
                     {{"range", "id", "p1", "  VALUES <= (100)\n"},
                      {"range", "id", "p2", "VALUES <= (200) "},
                      {"range", std::nullopt, "p3", "VALUES <= (MAX)"}});
    List list(s.session->WeakSelf());
    // The rows hold type, column, name and text but neither schema nor table. The names given to
    // Load are the only source for the cache's key, so unlike in Drain they cannot be empty.
    ASSERT_EQ(list.Load("", "dbo", "sales"), 0);
    std::vector<std::string> got;
    std::shared_ptr<IVQDBPartitionInfo> item;
    while (list.get_Next(item) == 0 && item) {
        // Calls one of the four text getters through a member pointer, which saves repeating the
        // buffer handling. The buffer starts zeroed, so a getter that writes nothing, as for the
        // NULL column of p3, still gives an empty string.
        auto text = [&](int (IVQDBPartitionInfo::*getter)(char*, unsigned long, unsigned long*)) {
            char buffer[256] = {};
            unsigned long length = 0;
            (item.get()->*getter)(buffer, sizeof buffer, &length);
            return std::string(buffer);
        };
        got.push_back(text(&IVQDBPartitionInfo::get_PartitionType) + "|" +
                      text(&IVQDBPartitionInfo::get_PartitionColumn) + "|" +
                      text(&IVQDBPartitionInfo::get_PartitionName) + "|" + text(&IVQDBPartitionInfo::get_PartitionText));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"range|id|p1|VALUES <= (100)", "range|id|p2|VALUES <= (200)",
                                             "range||p3|VALUES <= (MAX)"}));
    VQDBObjectListPtr cached;
    EXPECT_EQ(s.session->GetObjectsFromCache(26, "", "dbo", "sales", cached, 0), 0);
}

// The query a table reader's column-kind list runs for one table (table mode,
// names compared as they are); empty where the DBMS's set has none.
std::string ColumnKindQuery(ScriptedSession& s, enVQDB_QUERY kind, const std::string& schema, const std::string& table)
{
    // With "=" for both operators the query asks for one table, where the Informix test uses LIKE
    // and % for the whole database. The result serves as the key for the scripted rows, so it must
    // match the reader's own query to the letter.
    std::map<Vqe::U8CString, Vqe::U8CString> params = {{"ObjectPatternOperator", "="},
                                                       {"SchemaPatternOperator", "="},
                                                       {"ObjectPattern", table.c_str()},
                                                       {"SchemaPattern", schema.c_str()}};
    return s.session->GetQuery(kind, params).str();
}

// The eighteen columns of the ODBC function SQLColumns in their order. The rows in the tests are
// bare value lists matched to these by place: the fifth is the type's code, the sixth its name and
// the seventh its size. What a DBMS adds comes after them and so starts at 19.
const std::vector<std::string> kSqlColumns = {
    "TABLE_CAT",   "TABLE_SCHEM",   "TABLE_NAME",     "COLUMN_NAME",      "DATA_TYPE",        "TYPE_NAME",
    "COLUMN_SIZE", "BUFFER_LENGTH", "DECIMAL_DIGITS", "NUM_PREC_RADIX",   "NULLABLE",         "REMARKS",
    "COLUMN_DEF",  "SQL_DATA_TYPE", "SQL_DATETIME_SUB", "CHAR_OCTET_LENGTH", "ORDINAL_POSITION", "IS_NULLABLE"};

// Scripts the rows of a table's columns on the route the reader takes: the
// set's column query where it has one, else SQLColumns; the default and
// identity queries the reader runs first get the rows given (none by
// default). True when the column query route is scripted.
bool ScriptColumns(ScriptedSession& s, const std::string& schema, const std::string& table,
                   std::vector<std::string> columns, const std::vector<Row>& rows,
                   const std::vector<Row>& defaults = {}, const std::vector<Row>& identities = {})
{
    // An empty text means that the DBMS's set has no such query, and then nothing is scripted and
    // the rows passed in go unused. A caller can therefore give defaults or identities for every
    // version of a server, as the Oracle test does.
    const std::string defaultQuery = ColumnKindQuery(s, VQDB_QUERY_COLUMNDEFAULTVALUELIST, schema, table);
    if (!defaultQuery.empty())
        s.api->AddResult(defaultQuery, {"table_schem", "table_name", "column_name", "column_def", "virtual_column"},
                         defaults);
    const std::string identityQuery = ColumnKindQuery(s, VQDB_QUERY_COLUMNIDENTITYLIST, schema, table);
    if (!identityQuery.empty())
        s.api->AddResult(identityQuery,
                         {"table_schem", "table_name", "column_name", "start_value", "increment_by", "generation_type"},
                         identities);
    const std::string columnQuery = ColumnKindQuery(s, VQDB_QUERY_COLUMNLIST, schema, table);
    if (!columnQuery.empty()) {
        // Moving the columns is fine here although they are named again below, because this branch
        // returns.
        s.api->AddResult(columnQuery, std::move(columns), rows);
        return true;
    }
    // This key is the call as the scripted driver writes it down: function name, blank, then
    // catalogue, schema, table and column pattern divided by bars. The catalogue is empty, and %
    // asks for every column. For HR and T it reads "SQLColumnsW |HR|T|%".
    s.api->AddResult("SQLColumnsW |" + schema + "|" + table + "|%", std::move(columns), rows);
    return false;
}

// Creates the table through the session, not with make_shared, so that the session's registry
// knows it; the test on ownership counts that reference. The names are set before any read because
// the queries and the cache go by them.
std::shared_ptr<IVQDBTableInfo> MakeTable(ScriptedSession& s, const char* schema, const char* name)
{
    std::shared_ptr<IVQDBObjectInfo> object;
    EXPECT_EQ(s.session->create_new_object(object, 0), 0);
    auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(object);
    table->set_SchemaName(schema);
    table->set_ObjectName(name);
    return table;
}

TEST(TableReader, KindsOutsideTheirDbmsAndTheUnknownList)
{
    ScriptedSession db2(Version(VQDB_DB_DB2, VQDB_DB2_UDB_FOR_LUW, 11));
    std::shared_ptr<VQDBObjectList> list;
    // A kind that this DBMS does not have is refused with -4, and the list pointer stays null.
    // Callers must look at the code before they touch the list.
    EXPECT_EQ(MakeTable(db2, "S", "T")->get_Objects(34, list, nullptr), -4);
    EXPECT_FALSE(list);
    // The version matters as well as the server: partitions (kind 26) are read from Adaptive
    // Server Enterprise 15 in the test above, but refused here at 12.
    ScriptedSession ase(Version(VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE, 12));
    EXPECT_EQ(MakeTable(ase, "dbo", "t")->get_Objects(26, list, nullptr), -4);
    EXPECT_EQ(MakeTable(ase, "dbo", "t")->get_Objects(23, list, nullptr), -4);

    // Informix 4GL has no sub-objects to read.
    ScriptedSession fourGl(Version(VQDB_DB_4GL_INFORMIX));
    EXPECT_EQ(MakeTable(fourGl, "", "t")->get_Objects(33, list, nullptr), 100);
    EXPECT_FALSE(list);

    // The unknown list is an empty list the cache then holds.
    auto table = MakeTable(db2, "S", "U");
    // The first call names the list type and gets an empty list, not an error. The later call for
    // the same kind passes no type and still succeeds, because the empty list is now in the cache.
    // An empty cached group thus counts as an answer.
    EXPECT_EQ(table->get_Objects(33, list, "UnknownList"), 0);
    ASSERT_TRUE(list);
    VQDBObjectListPtr cached;
    EXPECT_EQ(db2.session->GetObjectsFromCache(33, "", "S", "U", cached, 0), 0);
    EXPECT_EQ(table->get_Objects(33, list, nullptr), 0);
    EXPECT_EQ(table->get_Objects(29, list, nullptr), 0);
}

TEST(TableReader, NotSupportedKindsStayWithTheirSession)
{
    // Two sessions of the same DBMS and version, so a status kept per server type, or in a static,
    // would leak from one to the other and show up in table c.
    ScriptedSession one(Version(VQDB_DB_ORA, -1, 19)), two(Version(VQDB_DB_ORA, -1, 19));
    auto a = std::dynamic_pointer_cast<CODBCTableInfo>(MakeTable(one, "HR", "A"));
    auto b = std::dynamic_pointer_cast<CODBCTableInfo>(MakeTable(one, "HR", "B"));
    auto c = std::dynamic_pointer_cast<CODBCTableInfo>(MakeTable(two, "HR", "C"));
    // 7 is a marker value. While nothing is recorded, GetReadStructureStatus must return false and
    // leave the argument alone, which is checked with table c below; b reads 300 once a has set
    // it, since the two share a session.
    int status = 7;
    EXPECT_FALSE(b->GetReadStructureStatus(30, status));
    a->SetReadStructureStatus(30, 300);
    EXPECT_TRUE(b->GetReadStructureStatus(30, status));
    EXPECT_EQ(status, 300);
    status = 7;
    EXPECT_FALSE(c->GetReadStructureStatus(30, status));
    EXPECT_EQ(status, 7);
    std::shared_ptr<VQDBObjectList> list;
    // The recorded code is handed back as the result of get_Objects, so once one table has found a
    // kind unsupported, its neighbours in the session answer from that record.
    EXPECT_EQ(b->get_Objects(30, list, nullptr), 300);
}

TEST(TableReader, TheTablesDataIsItsFirstChildAndNamesItWithoutOwningIt)
{
    ScriptedSession s(Version(VQDB_DB_ORA, -1, 19));
    {
        auto table = MakeTable(s, "HR", "EMP");
        VQDBObjectInfoList* children = table->get_ChildObjects();
        ASSERT_TRUE(children);
        ASSERT_EQ(children->size(), 1u);
        std::shared_ptr<IVQDBObjectInfo> data = children->front();
        Vqe::U8CString name;
        EXPECT_TRUE(VQDBModelOptions::GetText(data.get(), "XMLName", name));
        EXPECT_EQ(name.str(), "TableData");
        std::shared_ptr<IVQDBObjectInfo> parent;
        EXPECT_TRUE(CVQDBOptionWrapper::GetParam(data, "Parent", parent));
        // The cast brings both sides to the same base class before the addresses are compared,
        // since pointers to different bases of one object need not be equal.
        EXPECT_EQ(parent.get(), static_cast<IVQDBObjectInfo*>(table.get()));
        // The variable parent is still alive at this point, so a count of 2 also proves that the
        // pointer taken from the option shares no ownership. If the child held its table, the two
        // would keep each other alive in a cycle.
        EXPECT_EQ(table.use_count(), 2);  // the test and the session's registry
    }
}

TEST(TableReader, CreateObjectsTakesOnlyThisTablesRows)
{
    ScriptedSession s(Version(VQDB_DB_ORA, -1, 19));
    auto table = MakeTable(s, "HR", "EMP");
    EXPECT_EQ(table->CreateObjects(23, Vqe::U8CString("<Result></Result>")), -1);
    // A null list is refused with -1, while a list whose items do not belong to the table, as
    // below, gives 100. The two outcomes must stay apart: the first is an error, the second means
    // that there was nothing to take.
    EXPECT_EQ(table->CreateObjects(21, std::shared_ptr<VQDBObjectList>()), -1);
    auto items = std::make_shared<CVQDBUnknownList>();
    // The item is a proper primary key row, but its table is DEPT and not EMP. CreateObjects has
    // to compare names and not just kinds; the cache is checked afterwards to show that no empty
    // group was filed for EMP either.
    auto other = std::make_shared<CODBCPrimaryKeyInfo>(s.session->WeakSelf());
    other->SetTableNames("", "HR", "DEPT");
    other->set_ColumnNames({Vqe::U8CString("column_name")});
    other->set_ColumnList({Vqe::U8CString("ID")});
    items->Add(other);
    EXPECT_EQ(table->CreateObjects(21, items), 100);
    VQDBObjectListPtr cached;
    EXPECT_EQ(s.session->GetObjectsFromCache(21, "", "HR", "EMP", cached, 0), 100);
}

// Sybase ASE keeps a logical primary key of its own: its rows go to the
// stylesheet marked logical="1" before the key list reads the declared key.
TEST(TableReader, AsePrimaryKeysReadTheLogicalKeyFirst)
{
    ScriptedSession s(Version(VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE, 15));
    CacheTable(s, "dbo", "t");
    // Keeps the primary key read to this one table, so that the calls counted below belong to it.
    VQDBModelOptions::SetText(s.session.get(), "PRECACHE_OBJECTS", "0");
    // No query in the set here: both fall back on SQLPrimaryKeys.
    s.api->AddResult("SQLPrimaryKeysW |dbo|t", {"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "COLUMN_NAME", "KEY_SEQ", "PK_NAME"},
                     {{std::nullopt, "dbo", "t", "a", "1", "pk_t"}, {std::nullopt, "dbo", "t", "b", "2", "pk_t"}});
    auto table = MakeTable(s, "dbo", "t");
    std::shared_ptr<VQDBObjectList> list;
    ASSERT_EQ(table->get_Objects(21, list, nullptr), 0) << s.LastError();
    // The logical key's rows are kept as text in the reader's last result and not in the list.
    // That is why the test goes through the concrete class to see them.
    const std::string logical = dynamic_cast<CODBCTableInfo&>(*table).LastResult().str();
    EXPECT_NE(logical.find("column_name=\"b\" key_seq=\"2\" pk_name=\"pk_t\"  logical=\"1\" />"), std::string::npos)
        << logical;
    // The one scripted result answers two calls, the first for the logical key and the second for
    // the declared one. The list still has length 2 and not 4, so the logical rows do not get into
    // it.
    EXPECT_EQ(s.api->CountCalls("SQLPrimaryKeysW"), 2u);
    ASSERT_TRUE(list);
    long length = 0;
    list->get_Length(&length);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(Cached(s, 21, "dbo", "t", "column_name"), (std::vector<std::string>{"a", "b"}));
}

// Column branches of DBMSs without a server here, on the route each reader
// takes (Oracle's column query, SQLColumns for the others): the Oracle
// character length, Teradata's Unicode columns, InterBase domains
// and padded names.
TEST(TableReader, ColumnsOfOracleTeradataAndInterBase)
{
    struct Case {
        DB_VERSION_INFO version;
        const char* schema;
        const char* sizeOption;  // ORACLE_GET_CHAR_COLUMN_SIZE
        ScriptedDatabaseApi::Row extra;  // columns 19 and 20
        const char* typeName;
        const char* columnName;
        std::string expected;  // name|type|length
        bool byQuery;          // the set's column query, not SQLColumns
    };
    // In the Oracle cases the type's size is 40 and the character length in column 20 is 10: by
    // default the length is 10, and with the option set to "byte" it is 40. For Teradata a 2 in
    // column 20 halves 40 to 20 and adds the character set to the type. For InterBase column 20
    // holds a domain, D_NOTE, which takes the place of VARCHAR after its padding is cut.
    const std::vector<Case> cases = {
        {Version(VQDB_DB_ORA, -1, 19), "HR", nullptr, {std::nullopt, "10"}, "VARCHAR2", "NOTE", "NOTE|VARCHAR2|10", true},
        {Version(VQDB_DB_ORA, -1, 19), "HR", "byte", {std::nullopt, "10"}, "VARCHAR2", "NOTE", "NOTE|VARCHAR2|40", true},
        {Version(VQDB_DB_ORA, -1, 10), "HR", nullptr, {std::nullopt, "10"}, "VARCHAR2", "NOTE", "NOTE|VARCHAR2|10", true},
        {Version(VQDB_DB_TERADATA, -1, 16), "HR", nullptr, {std::nullopt, "2"}, "VARCHAR", "NOTE",
         "NOTE|VARCHAR() CHARACTER SET UNICODE|20", false},
        {Version(VQDB_DB_INTERBASE, -1, 7), "", nullptr, {"1", "D_NOTE   "}, "VARCHAR", "NOTE    ", "NOTE|D_NOTE|40", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ScriptedSession s(c.version);
        VQDBModelOptions::SetText(s.session.get(), "PRECACHE_OBJECTS", "0");
        if (c.sizeOption)
            VQDBModelOptions::SetText(s.session.get(), "ORACLE_GET_CHAR_COLUMN_SIZE", c.sizeOption);
        CacheTable(s, c.schema, "T");
        std::vector<std::string> columns = kSqlColumns;
        // The labels X19 and X20 say nothing about the content, because what the two extra columns
        // mean depends on the DBMS. The reader must find them by place.
        columns.insert(columns.end(), {"X19", "X20"});
        ScriptedDatabaseApi::Row row = {std::nullopt, std::string(c.schema), "T", std::string(c.columnName), "12",
                                        std::string(c.typeName), "40", "40", std::nullopt, std::nullopt, "1",
                                        std::nullopt, std::nullopt, "12", std::nullopt, "40", "1", "YES"};
        row.insert(row.end(), c.extra.begin(), c.extra.end());
        // Checks the route before the read: the helper returns true if the set has a column query.
        // The call count after the read then confirms that the reader went the same way, with one
        // SQLColumns call or none.
        EXPECT_EQ(ScriptColumns(s, c.schema, "T", columns, {row}), c.byQuery);
        auto table = MakeTable(s, c.schema, "T");
        std::shared_ptr<VQDBObjectList> list;
        ASSERT_EQ(table->get_Objects(17, list, nullptr), 0) << s.LastError();
        EXPECT_EQ(s.api->CountCalls("SQLColumnsW"), c.byQuery ? 0u : 1u);
        ASSERT_TRUE(list);
        std::vector<std::string> got;
        std::shared_ptr<IVQDBObject> item;
        // Reading starts from the beginning whatever the reader did with the list's position while
        // it filled it.
        list->Reset();
        while (list->get_Next(item) == 0 && item) {
            auto column = std::dynamic_pointer_cast<IVQDBColumnInfo>(item);
            std::shared_ptr<IVQDBDataTypeInfo> type;
            column->get_DataTypeInfo(type);
            // The name and size are read from the concrete type model. If the column had another
            // sort of type object, the result would say "?" and -1, and an unknown size is also
            // shown as -1, so a failure tells these cases apart from a wrong length.
            auto model = std::dynamic_pointer_cast<CDataTypeInfo>(type);
            char name[64] = {};
            unsigned long length = 0;
            column->get_ColumnName(name, sizeof name, &length);
            got.push_back(std::string(name) + "|" + (model ? model->m_TypeName.str() : "?") + "|" +
                          std::to_string(model && model->m_SizeKnown ? static_cast<long>(model->m_Size) : -1));
        }
        EXPECT_EQ(got, std::vector<std::string>{c.expected});
    }
}

// Ingres and OpenEdge columns come from their sets' column queries, not from
// SQLColumns; OpenEdge's ABL columns after the eighteen land on the column.
TEST(TableReader, IngresAndOpenEdgeColumnsByTheirCatalogueQueries)
{
    {
        ScriptedSession s(Version(VQDB_DB_INGRES, -1, 11));
        VQDBModelOptions::SetText(s.session.get(), "PRECACHE_OBJECTS", "0");
        CacheTable(s, "shop", "orders");
        const Row row = {std::nullopt, "shop", "orders", "note", "12", "VARCHAR", "200", "200", std::nullopt,
                         std::nullopt, "1", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "200", "1", "YES"};
        // True here means that the rows went in under the set's own query. With no result scripted
        // for SQLColumns, a reader that fell back on it would have no rows for this table, and the
        // call count below names the cause.
        EXPECT_TRUE(ScriptColumns(s, "shop", "orders", kSqlColumns, {row}));
        std::shared_ptr<VQDBObjectList> list;
        ASSERT_EQ(MakeTable(s, "shop", "orders")->get_Objects(17, list, nullptr), 0) << s.LastError();
        EXPECT_EQ(s.api->CountCalls("SQLColumnsW"), 0u);
        ASSERT_TRUE(list);
        std::shared_ptr<IVQDBObject> item;
        list->Reset();
        ASSERT_EQ(list->get_Next(item), 0);
        auto column = std::dynamic_pointer_cast<CODBCColumnInfo>(item);
        ASSERT_TRUE(column);
        EXPECT_EQ(column->m_ColumnName.str(), "note");
    }
    {
        ScriptedSession s(Version(VQDB_DB_PROGRESS, -1, 11));
        VQDBModelOptions::SetText(s.session.get(), "PRECACHE_OBJECTS", "0");
        CacheTable(s, "pub", "customer");
        std::vector<std::string> columns = kSqlColumns;
        // Six columns follow the eighteen, at places 19 to 24. In the row below user_type is NULL,
        // and the others must land on the array extent (3), the array type, the description, the
        // format and the display order.
        columns.insert(columns.end(), {"user_type", "array_extent", "array_type", "description", "display_format",
                                       "display_order"});
        const Row row = {std::nullopt, "pub", "customer", "phones", "12", "varchar", "40", "40", "0", std::nullopt, "1",
                         "Phones", std::nullopt, std::nullopt, std::nullopt, "40", "3", "YES", std::nullopt, "3",
                         "varchar", "Phones", "x(12)", "30"};
        EXPECT_TRUE(ScriptColumns(s, "pub", "customer", columns, {row}));
        std::shared_ptr<VQDBObjectList> list;
        ASSERT_EQ(MakeTable(s, "pub", "customer")->get_Objects(17, list, nullptr), 0) << s.LastError();
        EXPECT_EQ(s.api->CountCalls("SQLColumnsW"), 0u);
        ASSERT_TRUE(list);
        std::shared_ptr<IVQDBObject> item;
        list->Reset();
        ASSERT_EQ(list->get_Next(item), 0);
        auto column = std::dynamic_pointer_cast<CODBCColumnInfo>(item);
        ASSERT_TRUE(column);
        EXPECT_EQ(column->m_ColumnName.str(), "phones");
        EXPECT_EQ(column->m_ArrayExtent, 3);
        EXPECT_EQ(column->m_Description.str(), "Phones");
        EXPECT_EQ(column->m_Format.str(), "x(12)");
        EXPECT_EQ(column->m_DisplayOrder.str(), "30");
        auto type = std::dynamic_pointer_cast<CDataTypeInfo>(column->m_DataTypeInfo);
        ASSERT_TRUE(type);
        // The catalogue gave "varchar" in lower case; the array type is stored in capitals.
        EXPECT_EQ(type->m_ArrayType.str(), "VARCHAR");
    }
}

// Oracle columns from the dictionary: the default list (with its virtual
// flag from 11 on) and the identity list (12 on) are read first and land on
// their columns; the storage table of a nested-table column is kept.
TEST(TableReader, OracleColumnsTakeTheirDefaultsIdentitiesAndNestedTables)
{
    // One case is a version of Oracle with what its catalogue can tell. The two result texts join
    // several fields with bars so that a single comparison covers them; a "-" stands for an option
    // that is not set at all.
    struct Case {
        long major, minor;
        Row totalDefault;  // the default list's row of TOTAL
        bool identities;   // the set has an identity query
        std::string total; // TOTAL: default|virtual
        std::string id;    // ID: IsIdentity|start|increment|generation|maximum reached
    };
    // From 11 on the default "(PRICE * 2)" loses its outer brackets and the column is marked
    // virtual with YES. The identity text for 19 reads: is identity, starts at 100, steps by 5, BY
    // DEFAULT, and 41 reached. At 11 and 10 the options are absent and the generation type, a
    // plain member, is empty, which gives "-|-|-||-".
    const std::vector<Case> cases = {
        {19, 0, {"HR", "T", "TOTAL", "(PRICE * 2)", "YES"}, true, "PRICE * 2|YES", "1|100|5|BY DEFAULT|41"},
        {11, 2, {"HR", "T", "TOTAL", "(PRICE * 2)", "YES"}, false, "PRICE * 2|YES", "-|-|-||-"},
        // Before 11 there are no virtual columns: the flag is not read.
        {10, 2, {"HR", "T", "TOTAL", "0", "NO"}, false, "0|", "-|-|-||-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.major);
        DB_VERSION_INFO version = Version(VQDB_DB_ORA, -1, c.major);
        // Version takes no minor number, so it is set here, before the session is built from the
        // structure.
        version.minorVersion = c.minor;
        ScriptedSession s(version);
        VQDBModelOptions::SetText(s.session.get(), "PRECACHE_OBJECTS", "0");
        CacheTable(s, "HR", "T");
        std::vector<std::string> columns = kSqlColumns;
        columns.insert(columns.end(), {"NESTED_TABLE", "CHAR_LENGTH"});
        // Builds one row of the column query. The size goes in twice, as column size and as buffer
        // length, and the two optional values fill places 19 and 20, the nested storage table and
        // the length in characters.
        auto row = [](const char* name, const char* code, const char* type, const char* size, const char* position,
                      std::optional<std::string> nested, std::optional<std::string> characters) {
            return Row{std::nullopt, "HR", "T", name, code, type, size, size, std::nullopt, std::nullopt, "1",
                       std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, position, "YES",
                       nested, characters};
        };
        const std::vector<Row> rows = {row("ID", "3", "NUMBER", "10", "1", std::nullopt, std::nullopt),
                                       row("NOTE", "12", "VARCHAR2", "40", "2", std::nullopt, "10"),
                                       row("TOTAL", "3", "NUMBER", "12", "3", std::nullopt, std::nullopt),
                                       row("ITEMS", "12", "ITEM_LIST", "16", "4", "ITEMS_NT", std::nullopt)};
        // The default of NOTE ends in a blank and a line break, which must be cut to give 'n/a'
        // with its quotes kept. The row also says NO for virtual, which is checked below: from 11
        // on the column shows NO, before that nothing.
        const std::vector<Row> defaults = {{"HR", "T", "NOTE", "'n/a' \n", "NO"}, c.totalDefault};
        // The identity row is passed for all three versions, but it is scripted just where the set
        // has an identity query. The next check makes sure that this matches the version, so that
        // the missing identity at 10 and 11 comes from the set and not from a slip in the test.
        EXPECT_TRUE(ScriptColumns(s, "HR", "T", columns, rows, defaults, {{"HR", "T", "ID", "100", "5", "BY DEFAULT"}}));
        EXPECT_EQ(!ColumnKindQuery(s, VQDB_QUERY_COLUMNIDENTITYLIST, "HR", "T").empty(), c.identities);
        // The largest value reached, read from the identity column itself.
        const std::string maximum =
            s.session->GetQuery(VQDB_QUERY_COLUMNIDENTITYMAXLIST, "\"HR\"", "\"T\"", "\"ID\"", true).str();
        ASSERT_EQ(maximum, "SELECT MAX(\"ID\") FROM \"HR\".\"T\"");
        s.api->AddResult(maximum, {"max"}, {{"41"}});
        auto table = MakeTable(s, "HR", "T");
        std::shared_ptr<VQDBObjectList> list;
        // The result is kept before it is asserted so that the driver's calls can be gathered
        // first; the failure message then lists the statements that ran.
        const int read = table->get_Objects(17, list, nullptr);
        std::string calls;
        for (const auto& call : s.api->calls)
            calls += "\n" + call;
        ASSERT_EQ(read, 0) << s.LastError() << calls;
        EXPECT_EQ(s.api->CountCalls("SQLColumnsW"), 0u);
        ASSERT_TRUE(list);
        std::map<std::string, std::shared_ptr<CODBCColumnInfo> > byName;
        std::shared_ptr<IVQDBObject> item;
        list->Reset();
        while (list->get_Next(item) == 0 && item)
            if (auto column = std::dynamic_pointer_cast<CODBCColumnInfo>(item))
                byName[column->m_ColumnName.str()] = column;
        // Must be an ASSERT: the lookups below use operator[], which would add a null pointer for
        // a missing name, and the test would then read through it.
        ASSERT_EQ(byName.size(), 4u);
        EXPECT_EQ(byName["NOTE"]->m_DefaultValue.str(), "'n/a'");
        EXPECT_EQ(byName["NOTE"]->m_Virtual.str(), c.major >= 11 ? "NO" : "");
        EXPECT_EQ(byName["TOTAL"]->m_DefaultValue.str() + "|" + byName["TOTAL"]->m_Virtual.str(), c.total);
        EXPECT_EQ(byName["ITEMS"]->m_NestedName.str(), "ITEMS_NT");
        EXPECT_EQ(byName["NOTE"]->m_NestedName.str(), "");
        // Returns "-" for an option that is not set, so that it cannot be taken for one set to an
        // empty text. A column without identity must have no IsIdentity option at all, as NOTE
        // shows.
        auto option = [](CODBCColumnInfo& column, const char* name) {
            Vqe::U8CString value;
            return VQDBModelOptions::GetText(&column, name, value) ? value.str() : std::string("-");
        };
        CODBCColumnInfo& id = *byName["ID"];
        EXPECT_EQ(option(id, "IsIdentity") + "|" + option(id, "IdentityStart") + "|" + option(id, "IdentityInc") + "|" +
                      id.m_IdentityGenerated.str() + "|" + option(id, "IdentityMax"),
                  c.id);
        EXPECT_EQ(option(*byName["NOTE"], "IsIdentity"), "-");
        // The identity column has no row in the default list, so its default stays empty even
        // though the other lists have been applied to it.
        EXPECT_EQ(id.m_DefaultValue.str(), "");
    }
}

// An Informix SERIAL column is as long as its largest value plus one; an
// empty table gives 1; a failed maximum keeps the driver's length.
TEST(TableReader, InformixSerialColumnsTakeTheirLengthFromTheirMaximum)
{
    struct Case {
        std::optional<std::string> maximum;
        bool scripted;
        long length;
    };
    // The maximum 41 gives length 42, and NULL, the answer of MAX on an empty table, gives 1. In
    // the third case no result is scripted, so the statement fails and the 10 from the column
    // query stays; its "0" serves just to label the case in a failure message.
    for (const Case& c : std::vector<Case>{{"41", true, 42}, {std::nullopt, true, 1}, {"0", false, 10}}) {
        ScriptedSession s(Version(VQDB_DB_INFORMIX, -1, 14));
        VQDBModelOptions::SetText(s.session.get(), "PRECACHE_OBJECTS", "0");
        CacheTable(s, "informix", "orders");
        // The set's column query gives the rows (with the default text of
        // a literal, quoted, at 13).
        EXPECT_TRUE(ScriptColumns(s, "informix", "orders", kSqlColumns,
                                  {{std::nullopt, "informix", "orders", "id", "4", "SERIAL", "10", "4", "0", "10", "0",
                                    std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "1", "NO"},
                                   {std::nullopt, "informix", "orders", "note", "12", "VARCHAR", "20", "20",
                                    std::nullopt, std::nullopt, "1", std::nullopt, "'n/a'", std::nullopt,
                                    std::nullopt, "20", "2", "YES"}}));
        // The names are passed already quoted, because this form of GetQuery puts them into the
        // text as they are. The expected statement on the next line confirms it and is at the same
        // time the key for the scripted maximum.
        const std::string serial =
            s.session
                ->GetQuery(VQDB_QUERY_SERIALCOLUMNMAX, "\"informix\"", "\"orders\"", "\"id\"", true)
                .str();
        ASSERT_EQ(serial, "SELECT MAX(\"id\") FROM \"informix\".\"orders\"");
        if (c.scripted)
            s.api->AddResult(serial, {"max"}, {{c.maximum}});
        auto table = MakeTable(s, "informix", "orders");
        std::shared_ptr<VQDBObjectList> list;
        const int read = table->get_Objects(17, list, nullptr);
        std::string calls;
        for (const auto& call : s.api->calls)
            calls += "\n" + call;
        ASSERT_EQ(read, 0) << s.LastError() << calls;
        ASSERT_TRUE(list);
        std::vector<long> lengths;
        std::shared_ptr<IVQDBObject> item;
        list->Reset();
        while (list->get_Next(item) == 0 && item) {
            auto column = std::dynamic_pointer_cast<IVQDBColumnInfo>(item);
            std::shared_ptr<IVQDBDataTypeInfo> type;
            column->get_DataTypeInfo(type);
            auto model = std::dynamic_pointer_cast<CDataTypeInfo>(type);
            // An unknown size is written as -1 so that it cannot be mistaken for a length.
            lengths.push_back(model && model->m_SizeKnown ? static_cast<long>(model->m_Size) : -1);
        }
        // The second column is a plain VARCHAR and must show 20 in each case: only the SERIAL
        // column takes its length from a maximum.
        EXPECT_EQ(lengths, (std::vector<long>{c.length, 20})) << (c.maximum ? *c.maximum : "NULL");
        EXPECT_EQ(s.api->CountCalls("SQLColumnsW"), 0u);
        std::vector<std::string> defaults;
        // The first pass ran to the end of the list, so a second pass without Reset would find no
        // items. The default text of a literal arrives with its quotes, and the SERIAL column has
        // none.
        list->Reset();
        while (list->get_Next(item) == 0 && item)
            defaults.push_back(std::dynamic_pointer_cast<CODBCColumnInfo>(item)->m_DefaultValue.str());
        EXPECT_EQ(defaults, (std::vector<std::string>{"", "'n/a'"}));
        // Every statement allocated was dropped again, the serial one included.
        EXPECT_EQ(s.api->CountCalls("SQLAllocStmt"), s.api->CountCalls("SQLFreeStmt drop"));
    }
}

} // namespace
