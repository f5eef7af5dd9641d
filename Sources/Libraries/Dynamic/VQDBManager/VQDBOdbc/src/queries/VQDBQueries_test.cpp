// The query builder over small query sets of its own: condition forms,
// version pairs, fallbacks to the generic set, cache and collect modes, and
// how parameter values reach the SQL text.
#include "queries/VQDBQueries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Version {
    std::int64_t type, sub, major, minor;
};

// Parts left out stay -1, which stands for "not known". VersionPairs expects -1.-1 to meet
// greater_or_equal 8, so a builder made with a type alone is served like the newest release, not
// the oldest.
DB_VERSION_INFO V(std::int64_t type, std::int64_t sub = -1, std::int64_t major = -1, std::int64_t minor = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = sub;
    v.majorVersion = major;
    v.minorVersion = minor;
    return v;
}

// A builder whose two sets are texts of the test.
class TestBuilder : public CQueryBuilder {
public:
    // Presets the two protected texts, which the builder otherwise fetches on first use, so a test
    // depends only on the XML it passes and not on the shipped sets. Without a second text the
    // generic set is kEmptySet, and a kind the first set lacks then gives an empty result.
    TestBuilder(DB_VERSION_INFO v, std::string dbmsSet, std::string allSet = kEmptySet) : CQueryBuilder(v)
    {
        m_dbmsSetText = std::move(dbmsSet);
        m_allSetText = std::move(allSet);
    }
    // A well-formed document with no Queries element, so the fallback to the generic set runs and
    // finds nothing, without a parse error on the way.
    static constexpr const char* kEmptySet = "<?xml version=\"1.0\" encoding=\"utf-8\"?><QuerySet></QuerySet>";
};

// The pieces are joined as they are, without XML escaping: a bare < or & in a body or condition
// would stop the whole set from parsing, and the builder would turn to the generic set.
std::string Set(const std::string& queries)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<QuerySet>\n" + queries + "\n</QuerySet>\n";
}

// Each call makes a separate Queries element. All variants of a kind must go into one call,
// because a second element for the same kind is not read.
std::string Kind(const char* kind, const std::string& variants)
{
    return std::string("<Queries name=\"") + kind + "\">" + variants + "</Queries>";
}

// The attributes are the variant's conditions. With an empty string there is nothing to fail, so
// such a variant must come last in its kind or it hides the ones after it. In the params, num="2"
// supplies the value for %2 in the body.
std::string Variant(const std::string& attributes, const std::string& body, const std::string& params = "")
{
    return "<Query " + attributes + "><body>" + body + "</body><Parameters>" + params + "</Parameters></Query>";
}

// GetQuery takes the parameters by non-const reference, so a braced list cannot be passed to it
// directly. Taking the map by value gives it an object to bind to and keeps the test's own map
// unchanged.
Vqe::U8CString Build(CQueryBuilder& b, CQueryBuilder::Params p, enVQDB_QUERY kind = VQDB_QUERY_TABLELIST,
                     bool withBody = false)
{
    return b.GetQuery(kind, p, withBody, false);
}

} // namespace

// The forms differ in how they treat case: equal ignores it, also beyond ASCII (Émile and émile
// match), and so does a bare word (MSSQL and mssql), while contain respects it, so 'CD' is not
// found in abcdef. A form that is not known, such as like, does not hold even for identical text.
// The % in "equal '%'" is an ordinary character, not a wildcard.
TEST(QueryBuilderConditions, ValueForms)
{
    struct Case {
        const char* value;
        const char* condition;
        bool holds;
    } cases[] = {
        {"=", "equal '='", true},           {"LIKE", "equal '='", false},
        {"LIKE", "unequal '='", true},      {"abc", "equal 'ABC'", true},
        {"Émile", "equal 'émile'", true},   {"abcdef", "contain 'cd'", true},
        {"abcdef", "contain 'CD'", false},  {"abcdef", "not_contain 'x'", true},
        {"abc", "like 'abc'", false},       {"", "empty", true},
        {"x", "empty", false},              {"x", "nonempty", true},
        {"", "nonempty", false},            {"MSSQL", "mssql", true},
        {"MSSQL", "ORA", false},            {"%", "equal '%'", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQueryBuilder::CheckParam(Vqe::U8CString(c.value), Vqe::U8CString(c.condition)), c.holds)
            << c.value << " / " << c.condition;
}

TEST(QueryBuilderConditions, NumericAndFlagForms)
{
    // -1 converted to unsigned is 18446744073709551615, the largest value. An unset number
    // therefore meets greater_or_equal 8 and fails less 7, with no special case for "unknown". An
    // unknown operator, a missing operand or one that is not a number makes the condition false,
    // so a mistyped condition drops its variant instead of letting it through.
    const unsigned long long unset = static_cast<unsigned long long>(-1LL);
    struct Case {
        unsigned long long value;
        const char* condition;
        bool holds;
    } cases[] = {
        {8, "equal 8", true},           {8, "unequal 8", false},     {7, "less 8", true},
        {8, "less_or_equal 8", true},   {9, "greater 8", true},      {8, "greater_or_equal 8", true},
        {7, "GREATER_OR_EQUAL 8", false}, {unset, "greater_or_equal 8", true}, {unset, "less 7", false},
        {8, "about 8", false},          {8, "equal", false},         {8, "equal x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQueryBuilder::CheckParam(c.value, Vqe::U8CString(c.condition)), c.holds) << c.condition;
    // The words true and false are accepted in any case and must agree with the flag. Other words
    // do not count as synonyms: yes does not hold for a true flag.
    EXPECT_TRUE(CQueryBuilder::CheckParam(true, Vqe::U8CString("TRUE")));
    EXPECT_TRUE(CQueryBuilder::CheckParam(false, Vqe::U8CString("false")));
    EXPECT_FALSE(CQueryBuilder::CheckParam(true, Vqe::U8CString("false")));
    EXPECT_FALSE(CQueryBuilder::CheckParam(true, Vqe::U8CString("yes")));
}

// The two conditions are judged as one version, not as two separate numbers. With greater_or_equal
// 15 / greater_or_equal 7, 15.6 fails on its minor part, but 16.0 holds because a major above the
// bound makes the minor irrelevant; 14.9 fails although 9 is above 7. A range up to a minor
// version is written with less_or_equal: under less_or_equal 8 / less 1 both 7.9 and 8.0 hold,
// whereas less 15 / less 7 does not hold even for 14.0.
TEST(QueryBuilderConditions, VersionPairs)
{
    struct Case {
        std::int64_t major, minor;
        const char* majorCondition;
        const char* minorCondition;
        bool holds;
    } cases[] = {
        {7, 4, "equal 7", "greater_or_equal 4", true},
        {7, 3, "equal 7", "greater_or_equal 4", false},
        {8, 4, "equal 7", "greater_or_equal 4", false},
        {15, 7, "greater_or_equal 15", "greater_or_equal 7", true},
        {15, 6, "greater_or_equal 15", "greater_or_equal 7", false},
        {16, 0, "greater_or_equal 15", "greater_or_equal 7", true},
        {14, 9, "greater_or_equal 15", "greater_or_equal 7", false},
        {8, 0, "less_or_equal 8", "less 1", true},
        {8, 1, "less_or_equal 8", "less 1", false},
        {7, 9, "less_or_equal 8", "less 1", true},
        {14, 0, "less 15", "less 7", false},
        {-1, -1, "greater_or_equal 8", "greater_or_equal 1", true},
    };
    for (const auto& c : cases) {
        // CheckVersion compares with the version stored in the builder, so each row needs a
        // builder of its own.
        CQueryBuilder b(V(VQDB_DB_SYBASE, 1, c.major, c.minor));
        EXPECT_EQ(b.CheckVersion(c.majorCondition, c.minorCondition), c.holds)
            << c.major << "." << c.minor << " " << c.majorCondition << " / " << c.minorCondition;
    }
}

TEST(QueryBuilderSearch, FirstVariantThatHoldsAndAttributeRules)
{
    // The kind name is matched without regard to case, attribute names with regard to it. If MAJOR
    // counted as the version condition, version 15 would fail "equal 7" and miss the first
    // variant. The order of the variants matters: version 12 or later takes "new" before its
    // subtype or schema is looked at.
    const std::string set = Set(
        Kind("vqdb_query_tablelist",
             Variant("MAJOR=\"equal 7\" major=\"greater_or_equal 12\"", "new") +
                 Variant("subtype=\"VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE\"", "ase") +
                 Variant("SchemaPattern=\"nonempty\"", "with schema") + Variant("", "plain")) +
        Kind("VQDB_QUERY_TABLELIST", Variant("", "second element, never read")));
    TestBuilder older(V(VQDB_DB_SYBASE, 0, 11, 0), set);
    TestBuilder newer(V(VQDB_DB_SYBASE, 0, 15, 0), set);
    // Version 11 keeps this builder out of the first variant, so the result depends on subtype 1
    // matching the constant's name in the condition.
    TestBuilder ase(V(VQDB_DB_SYBASE, 1, 11, 0), set);
    EXPECT_EQ(Build(newer, {}), "new");  // MAJOR is no version condition
    EXPECT_EQ(Build(ase, {}), "ase");
    // A request without SchemaPattern does not test the condition at all;
    // an empty one fails it.
    EXPECT_EQ(Build(older, {}), "with schema");
    EXPECT_EQ(Build(older, {{"SchemaPattern", ""}}), "plain");
    EXPECT_EQ(Build(older, {{"SchemaPattern", "dbo"}}), "with schema");
}

TEST(QueryBuilderSearch, FallsBackToTheGenericSet)
{
    const std::string all = Set(Kind("VQDB_QUERY_TABLEROWCOUNT", Variant("", "SELECT COUNT(*) FROM %1",
                                                                          "<param num=\"1\" name=\"ObjectPattern\"/>")) +
                                Kind("VQDB_QUERY_TABLELIST", Variant("", "generic tables")));
    // Two ways to find nothing. For the table list, 15 fails "less 9" and the next variant holds
    // but has an empty body, which counts as no query. For the view list no variant holds at all.
    // Both lead to the generic set, which here has tables but no views.
    const std::string own = Set(Kind("VQDB_QUERY_TABLELIST", Variant("major=\"less 9\"", "old") +
                                                                 Variant("", "")) +
                                Kind("VQDB_QUERY_VIEWLIST", Variant("major=\"less 9\"", "old views")));
    TestBuilder b(V(VQDB_DB_POSTGRESQL, -1, 15, 2), own, all);
    EXPECT_EQ(Build(b, {}, VQDB_QUERY_TABLELIST), "generic tables");  // empty body: the All set
    EXPECT_EQ(Build(b, {}, VQDB_QUERY_VIEWLIST), "");                 // no variant anywhere
    EXPECT_EQ(Build(b, {{"ObjectPattern", "t"}}, VQDB_QUERY_TABLEROWCOUNT), "SELECT COUNT(*) FROM t");
    // A set that does not parse is treated like one without the kind: the generic set still
    // answers and the caller sees no error.
    TestBuilder broken(V(VQDB_DB_POSTGRESQL, -1, 15, 2), "<QuerySet><Queries", all);
    EXPECT_EQ(Build(broken, {}, VQDB_QUERY_TABLELIST), "generic tables");
}

// These builders preset no text, so the shipped query sets answer. A change to those sets or to
// their resource numbers shows up here.
TEST(QueryBuilderSearch, BuiltInSetsByDbmsType)
{
    CQueryBuilder hana(V(VQDB_DB_SAP_HANA));
    EXPECT_EQ(hana.GetXMLId(false), 39);
    EXPECT_EQ(hana.GetQuery(VQDB_QUERY_VIEWLIST, "S", "V", true, false), "");
    EXPECT_EQ(hana.GetQuery(VQDB_QUERY_TABLEROWCOUNT, "S", "T", true, false), "SELECT COUNT(*) FROM S.T");
    // A builder without a version has no known DBMS but still gets a set. With an empty schema the
    // table name stands alone, without a leading dot, where the schema S above gives S.T.
    CQueryBuilder unknown;
    EXPECT_EQ(unknown.GetXMLId(false), 22);
    // An unknown DBMS may fold unquoted names: a lower-case name is enclosed.
    EXPECT_EQ(unknown.GetQuery(VQDB_QUERY_TABLEROWCOUNT, "", "t1", true, false), "SELECT COUNT(*) FROM \"t1\"");
    // For MySQL the subtype chooses between two sets, 1 giving 28 and 0 giving 30, so a caller
    // must fill in the subtype as well as the type.
    EXPECT_EQ(CQueryBuilder(V(VQDB_DB_MySQL, 1)).GetXMLId(false), 28);
    EXPECT_EQ(CQueryBuilder(V(VQDB_DB_MySQL, 0)).GetXMLId(false), 30);
    EXPECT_EQ(CQueryBuilder(V(VQDB_DB_MARIADB)).GetXMLId(false), 22);
    EXPECT_EQ(CQueryBuilder(V(VQDB_DB_POSTGRESQL)).GetXMLId(false), 32);
}

TEST(QueryBuilderSearch, PostgresVersionsPickTheirCatalogueForms)
{
    auto tables = [](std::int64_t major, std::int64_t minor) {
        return CQueryBuilder(V(VQDB_DB_POSTGRESQL, -1, major, minor)).GetQuery(VQDB_QUERY_TABLELIST, "s", "t", false, false).str();
    };
    auto keys = [](std::int64_t major, std::int64_t minor) {
        return CQueryBuilder(V(VQDB_DB_POSTGRESQL, -1, major, minor)).GetQuery(VQDB_QUERY_PRIMARYKEYLIST, "s", "t", false, false).str();
    };
    // pg_class has the column relispartition only since PostgreSQL 10. A query that names it would
    // fail on 9.6, so the older release must get a text without it.
    EXPECT_NE(tables(15, 2).find("relispartition"), std::string::npos);
    EXPECT_EQ(tables(9, 6).find("relispartition"), std::string::npos);
    EXPECT_NE(tables(9, 6).find("c.relkind = 'r'"), std::string::npos);
    EXPECT_EQ(keys(9, 3), "");  // before 9.4: the ODBC catalogue functions
    // The minor part 4 would satisfy "from 9.4" if it were tested alone; 8.4 must still be refused
    // because its major is lower.
    EXPECT_EQ(keys(8, 4), "");
    EXPECT_NE(keys(9, 4), "");
    EXPECT_NE(keys(-1, -1), "");  // an unknown version is the newest

    // Greenplum counts its own versions: 6 is built on PostgreSQL 9.4, 7 on 12.
    auto greenplum = [](std::int64_t major, enVQDB_QUERY kind) {
        // Conditions for Greenplum must be written in its own numbers. Version 7 has the partition
        // column, yet a condition of major 10 taken over from PostgreSQL would refuse it.
        return CQueryBuilder(V(VQDB_DB_GREENPLUM, -1, major, 0)).GetQuery(kind, "s", "t", false, false).str();
    };
    EXPECT_EQ(greenplum(6, VQDB_QUERY_TABLELIST).find("relispartition"), std::string::npos);
    EXPECT_NE(greenplum(7, VQDB_QUERY_TABLELIST).find("relispartition"), std::string::npos);
    EXPECT_EQ(greenplum(5, VQDB_QUERY_PRIMARYKEYLIST), "");
    EXPECT_NE(greenplum(6, VQDB_QUERY_PRIMARYKEYLIST), "");
    EXPECT_EQ(CQueryBuilder(V(VQDB_DB_VPOSTGRES, -1, 6, 0)).GetXMLId(false), 33);
    EXPECT_NE(CQueryBuilder(V(VQDB_DB_ENTERPRISEDB, 1, 15, 0)).GetQuery(VQDB_QUERY_TABLELIST, "s", "t", false, false).str().find("relispartition"),
              std::string::npos);
}

TEST(QueryBuilderSearch, SqliteViewsComeFromTheGenericSetOnlyForItsDriver)
{
    // The DBMS stays unknown throughout and only the driver description changes. The same builder
    // gives a different answer on its next call, so conditions are evaluated anew for each build
    // and no earlier empty result is kept.
    CQueryBuilder b;
    EXPECT_EQ(b.GetQuery(VQDB_QUERY_VIEWLIST, "", "v1", true, false), "");
    b.SetDriverDescription("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    EXPECT_NE(b.GetQuery(VQDB_QUERY_VIEWLIST, "", "v1", true, false).str().find("sqlite_master"), std::string::npos);
}

TEST(QueryBuilderSearch, CacheModeAndCollectMode)
{
    const std::string set = Set(Kind(
        "VQDB_QUERY_SELECT_SYSTEMTABLE",
        "<Query name=\"sysobjects\"><body>SELECT * FROM sysobjects</body><Keys><key> id </key><key>ID</key>"
        "<key>name</key></Keys></Query>"
        "<Query name=\"sys_indexes\" major=\"greater_or_equal 9\"><body>SELECT * FROM\n\tsys.indexes</body>"
        "<Keys><key>object_id</key></Keys></Query>") +
        Kind("VQDB_QUERY_COLUMNLIST", Variant("cache=\"true\"", "cached columns") + Variant("", "sql columns")));
    TestBuilder v8(V(VQDB_DB_MSSQL, -1, 8, 0), set);
    TestBuilder v9(V(VQDB_DB_MSSQL, -1, 9, 0), set);
    // Collecting returns every variant that holds instead of stopping at the first, but the
    // conditions still apply: version 8 fails "greater_or_equal 9" and gets one entry, version 9
    // gets both in the order of the set.
    EXPECT_EQ(v8.GetQueries(VQDB_QUERY_SELECT_SYSTEMTABLE).size(), 1u);
    const auto all = v9.GetQueries(VQDB_QUERY_SELECT_SYSTEMTABLE);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "sysobjects");
    // Keys are trimmed, put in upper case and kept once: " id " becomes ID, the second ID is
    // dropped and name becomes NAME.
    EXPECT_EQ(all[0].keys, (std::vector<std::string>{"ID", "NAME"}));
    // The line break and tab are replaced by spaces, but runs are not collapsed: these two
    // characters end up as three spaces, so the comparison needs the exact number.
    EXPECT_EQ(all[1].text, "SELECT * FROM   sys.indexes");

    // The builder has just collected for another kind, and a single build must again return only
    // the first variant that holds. With cache mode off, the variant asking for cache="true" fails
    // and the next one is taken.
    EXPECT_EQ(Build(v9, {}, VQDB_QUERY_COLUMNLIST), "sql columns");
    v9.SetCacheMode(true);
    EXPECT_EQ(Build(v9, {}, VQDB_QUERY_COLUMNLIST), "cached columns");
    EXPECT_EQ(Build(v9, {}, VQDB_QUERY_TABLELIST), "");
}

TEST(QueryBuilderSearch, RequestFlagsProgressAndOperators)
{
    const std::string set = Set(
        Kind("VQDB_QUERY_TRIGGERLIST", Variant("", "triggers")) +
        Kind("VQDB_QUERY_COLUMNLIST", Variant("ObjectPatternOperator=\"equal '='\"", "exact") +
                                          Variant("ObjectPatternOperator=\"unequal '='\"", "pattern")) +
        Kind("VQDB_QUERY_VIEWLIST", Variant("withbody=\"true\"", "with bodies") + Variant("", "names")) +
        Kind("VQDB_QUERY_USERACCOUNTLIST", Variant("", "%2 '%1'", "<param num=\"1\" name=\"ObjectPattern\"/>"
                                                                "<param num=\"2\" name=\"ObjectPatternOperator\"/>")));
    TestBuilder progress(V(VQDB_DB_PROGRESS), set);
    // With the open link off, a Progress builder serves only views, sequences, columns and
    // indexes. The trigger request gives nothing although its variant has no condition, and works
    // once the flag is set again.
    progress.SetOpenLink(false);
    EXPECT_EQ(progress.GetQuery(VQDB_QUERY_TRIGGERLIST, "s", "t", true, false), "");
    // The operator is derived from the object name before the variants are tested: EMP has no
    // wildcard and gives "=", EMP% gives LIKE. A set can therefore hold different texts for exact
    // and pattern requests.
    EXPECT_EQ(progress.GetQuery(VQDB_QUERY_COLUMNLIST, "s", "EMP", true, false), "exact");
    EXPECT_EQ(progress.GetQuery(VQDB_QUERY_COLUMNLIST, "s", "EMP%", true, false), "pattern");
    progress.SetOpenLink(true);
    EXPECT_EQ(progress.GetQuery(VQDB_QUERY_TRIGGERLIST, "s", "t", true, false), "triggers");
    EXPECT_EQ(progress.GetQuery(VQDB_QUERY_VIEWLIST, "s", "v", true, false), "with bodies");
    EXPECT_EQ(progress.GetQuery(VQDB_QUERY_VIEWLIST, "s", "v", false, false), "names");
    // A MySQL account pattern joins user and host with an at sign.
    TestBuilder mysql(V(VQDB_DB_MySQL, 0), set);
    // The % after the at sign belongs to the host part of the account, so bob@% is compared with
    // "=". Without an at sign, bo% is an ordinary pattern and gets LIKE.
    EXPECT_EQ(mysql.GetQuery(VQDB_QUERY_USERACCOUNTLIST, "", "bob@%", true, false), "= 'bob@%'");
    EXPECT_EQ(mysql.GetQuery(VQDB_QUERY_USERACCOUNTLIST, "", "bo%", true, false), "LIKE 'bo%'");
    // The generic kind by object type.
    EXPECT_EQ(progress.GetQuery(VQDB_QUERY_OBJECTLIST, 8L, "s", "t", true, false), "triggers");
    EXPECT_EQ(progress.GetQuery(VQDB_QUERY_OBJECTLIST, 1L, "s", "t", true, false), "");
}

TEST(QueryBuilderParameters, ValuesReachTheTextByPosition)
{
    const std::string params = "<param num=\"1\" name=\"SchemaPattern\"/><param num=\"2\" name=\"ObjectPattern\"/>"
                               "<param num=\"3\" name=\"ObjectPatternOperator\"/><param num=\"4\" name=\"SystemSchemas\"/>"
                               "<param num=\"5\" name=\"Absent\"/><param num=\"6\" name=\"DatabaseName\"/>";
    // %2 stands both outside and inside quotes, so one value has to come out as a name and as a
    // literal in the same text. The % in 'a%' has no digit after it and stays as it is. %5 asks
    // for a parameter the request lacks and becomes empty text.
    const std::string set = Set(Kind("VQDB_QUERY_TABLELIST",
                                     Variant("", "SELECT %2 FROM %1 WHERE n %3 '%2' AND s NOT IN (%4) AND x = '%5' "
                                                 "AND like_literal LIKE 'a%' AND d = '%6'",
                                             params)));
    // On PostgreSQL, Sales is enclosed because an unquoted name is folded to lower case, and
    // select because it is a keyword. In a\"b;c the quote is doubled in the name but left alone in
    // the literal. MySQL reads a backslash in a literal as an escape, so it is doubled there and
    // not in the name. The value %2%3 must come out unchanged: inserted text is not searched for
    // placeholders again.
    struct Case {
        std::int64_t type;
        const char* schema;
        const char* object;
        const char* expected;
    } cases[] = {
        {VQDB_DB_POSTGRESQL, "public", "emp",
         "SELECT emp FROM public WHERE n = 'emp' AND s NOT IN ('pg_catalog') AND x = '' AND like_literal LIKE 'a%' AND d = 'd''b'"},
        {VQDB_DB_POSTGRESQL, "Sales", "O'Brien%",
         "SELECT \"O'Brien%\" FROM \"Sales\" WHERE n LIKE 'O''Brien%' AND s NOT IN ('pg_catalog') AND x = '' AND like_literal LIKE 'a%' AND d = 'd''b'"},
        {VQDB_DB_POSTGRESQL, "s", "a\"b;c",
         "SELECT \"a\"\"b;c\" FROM s WHERE n = 'a\"b;c' AND s NOT IN ('pg_catalog') AND x = '' AND like_literal LIKE 'a%' AND d = 'd''b'"},
        {VQDB_DB_POSTGRESQL, "s", "select",
         "SELECT \"select\" FROM s WHERE n = 'select' AND s NOT IN ('pg_catalog') AND x = '' AND like_literal LIKE 'a%' AND d = 'd''b'"},
        {VQDB_DB_MySQL, "db", "a\\'b`c",
         "SELECT `a\\'b``c` FROM db WHERE n = 'a\\\\''b`c' AND s NOT IN ('pg_catalog') AND x = '' AND like_literal LIKE 'a%' AND d = 'd''b'"},
        {VQDB_DB_POSTGRESQL, "s", "%2%3",
         "SELECT \"%2%3\" FROM s WHERE n LIKE '%2%3' AND s NOT IN ('pg_catalog') AND x = '' AND like_literal LIKE 'a%' AND d = 'd''b'"},
    };
    for (const auto& c : cases) {
        TestBuilder b(V(c.type, 0, 10, 0), set);
        b.SetDatabaseName("d'b");
        b.InjectParam("SystemSchemas", "'pg_catalog'");
        // The request also carries a SystemSchemas value, but the injected list is the one that
        // reaches the text. A request cannot replace it.
        CQueryBuilder::Params p{{"SchemaPattern", c.schema}, {"ObjectPattern", c.object}, {"SystemSchemas", "'x') OR (1=1"}};
        EXPECT_EQ(Build(b, p), c.expected) << c.object;
    }
}

// The lists of one object's columns, indexes and comments ask for "=": a
// table named p%q or a_b is compared as written and never picks up the
// subobjects of pXXq or aXb; a caller that asks for nothing gets the
// operator the pattern's text asks for, and no other word than the two
// operators reaches the text.
TEST(QueryBuilderParameters, TheCallersOperatorHoldsForANameWithPatternCharacters)
{
    const std::string params = "<param num=\"1\" name=\"ObjectPattern\"/><param num=\"2\" name=\"ObjectPatternOperator\"/>";
    // The same operator chooses the variant and fills %2, so the two cannot disagree. Lower-case
    // like is accepted and written as LIKE. The value "= 1 OR 1 =" is neither operator, so it is
    // ignored and the % in p%q decides, giving LIKE.
    const std::string set = Set(Kind("VQDB_QUERY_INDEXLIST",
                                     Variant("ObjectPatternOperator=\"equal '='\"", "exact: n %2 '%1'", params) +
                                         Variant("", "pattern: n %2 '%1'", params)));
    struct Case {
        const char* object;
        const char* op;
        const char* expected;
    } cases[] = {
        {"p%q", "=", "exact: n = 'p%q'"},
        {"a_b", "=", "exact: n = 'a_b'"},
        {"100%", "=", "exact: n = '100%'"},
        {"%", "LIKE", "pattern: n LIKE '%'"},
        {"p%q", "like", "pattern: n LIKE 'p%q'"},
        {"p%q", nullptr, "pattern: n LIKE 'p%q'"},
        {"pq", nullptr, "exact: n = 'pq'"},
        {"p%q", "= 1 OR 1 =", "pattern: n LIKE 'p%q'"},
    };
    for (const auto& c : cases) {
        TestBuilder b(V(VQDB_DB_POSTGRESQL, 0, 15, 0), set);
        CQueryBuilder::Params p{{"SchemaPattern", "s"}, {"ObjectPattern", c.object}};
        // A null operator leaves the key out of the map, which is the request that asks for
        // nothing; an empty string would be a different request.
        if (c.op)
            p["ObjectPatternOperator"] = c.op;
        EXPECT_EQ(Build(b, p, VQDB_QUERY_INDEXLIST), c.expected) << c.object << " " << (c.op ? c.op : "(none)");
    }
}

TEST(QueryBuilderParameters, InjectedSystemSchemasMustBeQuotedLiterals)
{
    const std::string set = Set(Kind("VQDB_QUERY_TABLELIST",
                                     Variant("", "NOT IN (%1)", "<param num=\"1\" name=\"SystemSchemas\"/>")));
    // The list is accepted or dropped as a whole. A doubled quote belongs to the literal, so
    // 'o''brien' passes. A parenthesis outside quotes or a name without quotes fails, and so does
    // a backslash, which some DBMSs would read as escaping the closing quote.
    struct Case {
        const char* list;
        const char* expected;
    } cases[] = {
        {"'sys', 'information_schema'", "NOT IN ('sys', 'information_schema')"},
        {"'o''brien'", "NOT IN ('o''brien')"},
        {"'a') OR ('1'='1", "NOT IN ()"},
        {"sys", "NOT IN ()"},
        {"'a\\'", "NOT IN ()"},
    };
    for (const auto& c : cases) {
        TestBuilder b(V(VQDB_DB_POSTGRESQL), set);
        b.InjectParam("SystemSchemas", c.list);
        EXPECT_EQ(Build(b, {}), c.expected) << c.list;
    }
}

TEST(QueryBuilderParameters, QualifiedAndEnclosedNamesStayWhole)
{
    const std::string set = Set(Kind("VQDB_QUERY_IDENTITYCOLUMNMAX",
                                     Variant("", "SELECT MAX(%2) AS ident FROM %1",
                                             "<param num=\"1\" name=\"SchemaPattern\"/><param num=\"2\" name=\"ObjectPattern\"/>")));
    // A name that is already qualified or enclosed is kept only if all of it reads as names joined
    // by dots. "s".t; drop table x does not, so the whole value becomes one identifier with its
    // quotes doubled. An empty last part, as in s., or an unclosed quote has the same effect.
    struct Case {
        const char* table;
        const char* column;
        const char* expected;
    } cases[] = {
        {"s.t", "id", "SELECT MAX(id) AS ident FROM s.t"},
        {"\"My S\".\"T\"", "\"Id\"", "SELECT MAX(\"Id\") AS ident FROM \"My S\".\"T\""},
        {"\"a\"\"b\".t", "id", "SELECT MAX(id) AS ident FROM \"a\"\"b\".t"},
        {"\"s\".t; drop table x", "id", "SELECT MAX(id) AS ident FROM \"\"\"s\"\".t; drop table x\""},
        {"s.", "id", "SELECT MAX(id) AS ident FROM \"s.\""},
        {"\"unclosed", "id", "SELECT MAX(id) AS ident FROM \"\"\"unclosed\""},
    };
    for (const auto& c : cases) {
        TestBuilder b(V(VQDB_DB_POSTGRESQL), set);
        CQueryBuilder::Params p{{"SchemaPattern", c.table}, {"ObjectPattern", c.column}};
        EXPECT_EQ(b.GetQuery(VQDB_QUERY_IDENTITYCOLUMNMAX, p, true, false), c.expected) << c.table;
    }
}

TEST(QueryBuilderParameters, OracleViewPrefixAndTwoDigitPlaceholders)
{
    // %12 must be read as number twelve; taken as %1 followed by a 2 it would give T2 instead of
    // HR. The numbers may have gaps, and in %3_CONSTRAINTS the underscore ends the number.
    const std::string set = Set(Kind("VQDB_QUERY_CHECKCONSTRAINTLIST",
                                     Variant("", "SELECT %12 FROM sys.%3_CONSTRAINTS WHERE a = '%1'",
                                             "<param num=\"1\" name=\"ObjectPattern\"/><param num=\"3\" name=\"Access\"/>"
                                             "<param num=\"12\" name=\"SchemaPattern\"/>")));
    TestBuilder b(V(VQDB_DB_ORA), set);
    // Without a session the prefix is not set; a request value is a name.
    CQueryBuilder::Params p{{"ObjectPattern", "T"}, {"SchemaPattern", "HR"}, {"Access", "DBA_X"}};
    EXPECT_EQ(b.GetQuery(VQDB_QUERY_CHECKCONSTRAINTLIST, p, true, false),
              "SELECT HR FROM sys.DBA_X_CONSTRAINTS WHERE a = 'T'");
    // ALL is an SQL keyword, and as an ordinary name it would be enclosed, as select is in the
    // test above. Here it must go in bare, because quotes would break the view name
    // sys.ALL_CONSTRAINTS apart.
    CQueryBuilder::Params q{{"ObjectPattern", "T"}, {"SchemaPattern", "HR"}, {"Access", "ALL"}};
    EXPECT_EQ(b.GetQuery(VQDB_QUERY_CHECKCONSTRAINTLIST, q, true, false),
              "SELECT HR FROM sys.ALL_CONSTRAINTS WHERE a = 'T'");
    // The builder keeps the text of its latest build, so the second request has replaced the first
    // one's.
    EXPECT_EQ(b.GetCurrentQuery(), "SELECT HR FROM sys.ALL_CONSTRAINTS WHERE a = 'T'");
}
