// Every built-in query set passes the static checker, including the sets of
// DBMSs that have no server here; each variant builds with hostile names
// into balanced SQL; and each kind of fault the checker is for is caught
// and named with its set, kind and variant.
#include "queries/testing/QuerySetChecker.h"
#include "queries/testing/QuerySetVariants.h"
#include "resources/VQDBOdbcRc/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using morvane::testing::CheckQuerySet;
using morvane::testing::Describe;
using morvane::testing::NarrowestSelectList;

namespace {

struct SetRow {
    const char* name;
    std::int64_t dbms;
};

const std::vector<SetRow>& Sets()
{
    static const std::vector<SetRow> s = {
        {"Teradata", VQDB_DB_TERADATA},   {"Access", VQDB_DB_ACCESS},         {"All", VQDB_DB_ANSI},
        {"DB2", VQDB_DB_DB2},             {"HIRDB", VQDB_DB_HIRDB},           {"Informix", VQDB_DB_INFORMIX},
        {"Ingres", VQDB_DB_INGRES},       {"InterBase", VQDB_DB_INTERBASE},   {"MariaDB", VQDB_DB_MySQL},
        {"MSSQL", VQDB_DB_MSSQL},         {"MySQL", VQDB_DB_MySQL},           {"Oracle", VQDB_DB_ORA},
        {"PostgreSQL", VQDB_DB_POSTGRESQL}, {"vPostgres", VQDB_DB_VPOSTGRES}, {"Progress", VQDB_DB_PROGRESS},
        {"SQLBase", VQDB_DB_SQLBase},     {"Sybase", VQDB_DB_SYBASE},         {"EnterpriseDb", VQDB_DB_ENTERPRISEDB},
        {"Greenplum", VQDB_DB_GREENPLUM}, {"SAPHANA", VQDB_DB_SAP_HANA},      {"Firebird", VQDB_DB_FIREBIRD},
    };
    return s;
}

std::string SetText(const char* name)
{
    return VQDBOdbcRc::ResourceManager::getInstance().getResource(std::string("res/queries/") + name + ".xml");
}

// True when the text ends outside every literal and quoted identifier.
bool QuotesClosed(const std::string& sql)
{
    char open = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (open) {
            if (c == open) {
                if (open == '\'' && i + 1 < sql.size() && sql[i + 1] == '\'')
                    ++i;
                else
                    open = 0;
            }
        } else if (c == '\'' || c == '"' || c == '`') {
            open = c;
        }
    }
    return open == 0;
}

std::string Joined(const std::vector<morvane::testing::SetFault>& faults)
{
    std::string s;
    for (const auto& f : faults)
        s += Describe(f) + "\n";
    return s;
}

} // namespace

TEST(QuerySetChecker, EveryBuiltInSetPasses)
{
    ASSERT_EQ(Sets().size(), 21u);
    char dir[] = "/tmp/qsetcheckXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    for (const auto& row : Sets()) {
        const std::string text = SetText(row.name);
        EXPECT_EQ(Joined(CheckQuerySet(row.name, text)), "") << row.name;
        const std::string path = std::string(dir) + "/" + row.name + ".xml";
        std::ofstream(path, std::ios::binary) << text;
        EXPECT_EQ(std::system(("xmllint --noout --nonet '" + path + "' 2>/dev/null").c_str()), 0) << row.name;
        std::remove(path.c_str());
    }
    rmdir(dir);
    EXPECT_EQ(SetText("vPostgres"), SetText("Greenplum"));
    EXPECT_EQ(SetText("SAPHANA").size(), 61u);
}

// Each variant of each set, built on its own with names that carry quotes of
// every kind, a backslash and LIKE wildcards: the text comes out with every
// literal and quoted identifier closed, so no name changed the statement.
TEST(QuerySetChecker, EveryVariantBuildsWithHostileNamesIntoClosedSql)
{
    const std::string hostile = "it's \"odd\" `x` \\ %_";
    for (const auto& row : Sets()) {
        DB_VERSION_INFO version;
        version.dbmsType = row.dbms;
        version.majorVersion = 12;
        version.minorVersion = 0;
        for (const auto& v : morvane::testing::VariantsOf(SetText(row.name))) {
            if (v.emptyBody)
                continue;
            CQueryBuilder::Params params{{"SchemaPattern", hostile}, {"ObjectPattern", hostile},
                                         {"ColumnPattern", hostile}, {"TablePattern", hostile},
                                         {"Type", "TABLE"},          {"TableName", hostile}};
            const std::string sql = morvane::testing::BuildVariant(v, version, params);
            EXPECT_FALSE(sql.empty()) << row.name << " " << v.kind << " variant " << v.index;
            // A cache program has its own lexis; its literals are checked by the interpreter tests.
            if (v.conditions.count("cache"))
                continue;
            EXPECT_TRUE(QuotesClosed(sql)) << row.name << " " << v.kind << " variant " << v.index << ": " << sql;
        }
    }
}

TEST(QuerySetChecker, SelectListWidths)
{
    const std::vector<std::pair<std::string, int> > cases = {
        {"SELECT a, b, c FROM t", 3},
        {"select f(a, b), 'x,y', \"c,d\" from t", 3},
        {"SELECT a, (SELECT x, y FROM u) FROM t", 2},
        {"SELECT a, b FROM t UNION ALL SELECT c FROM u", 1},
        {"WITH w AS (SELECT p, q, r FROM t) SELECT p, q FROM w ORDER BY 1, 2", 2},
        {"SELECT a, b -- , c, d\nFROM t", 2},
        {"SELECT a /* , b */ FROM t", 1},
        {"SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END, b FROM t WHERE c IN (1, 2)", 2},
        {"SELECT s.min_val, s.order, s.cache FROM syssequences s ORDER BY 1", 3},
        {"EXEC sp_help", -1},
    };
    for (const auto& [sql, width] : cases)
        EXPECT_EQ(NarrowestSelectList(sql), width) << sql;
}

// A small sound set, and a table of faults seeded into it: each is found,
// named with the set, kind and variant it sits in.
TEST(QuerySetChecker, SeededFaultsAreNamed)
{
    const std::string head = R"(<?xml version="1.0" encoding="utf-8"?><QuerySet>)";
    const std::string good = R"(<Queries name="VQDB_QUERY_TABLELIST"><Query major="greater_or_equal 9" minor="greater_or_equal 0" withbody="true"><body>SELECT NULL, s.name, t.name, 'TABLE', NULL FROM sys.tables t JOIN sys.schemas s ON s.schema_id = t.schema_id WHERE s.name = '%1' AND t.name %4 '%3'</body><Parameters><param num="1" name="SchemaPattern"/><param num="3" name="ObjectPattern"/><param num="4" name="ObjectPatternOperator"/></Parameters></Query></Queries>)";
    ASSERT_EQ(Joined(CheckQuerySet("MSSQL", head + good + "</QuerySet>")), "");

    struct Row {
        const char* what;
        std::string from, to;  // replaced in the good set
        std::string kind;
        int variant;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {"unknown kind", "VQDB_QUERY_TABLELIST", "VQDB_QUERY_TABLES", "VQDB_QUERY_TABLES", -1, "unknown query kind"},
        {"java outside DB2 and Oracle", "VQDB_QUERY_TABLELIST", "VQDB_QUERY_JAVALIST", "VQDB_QUERY_JAVALIST", -1,
         "unknown query kind"},
        {"bad numeric condition", "major=\"greater_or_equal 9\"", "major=\"atleast 9\"", "VQDB_QUERY_TABLELIST", 0,
         "major=\"atleast 9\" is not numeric"},
        {"version pair that cannot hold", "greater_or_equal 9\" minor", "greater 9\" minor", "VQDB_QUERY_TABLELIST", 0,
         "version pair with major operator greater never holds"},
        {"bad flag", "withbody=\"true\"", "withbody=\"yes\"", "VQDB_QUERY_TABLELIST", 0, "withbody=\"yes\" has no form"},
        {"bad value operator", "withbody=\"true\"", "ObjectPattern=\"like 'a'\"", "VQDB_QUERY_TABLELIST", 0,
         "ObjectPattern=\"like 'a'\" has no form"},
        {"missing param", "<param num=\"1\" name=\"SchemaPattern\"/>", "", "VQDB_QUERY_TABLELIST", 0,
         "placeholder %1 inside a literal has no param"},
        {"short select list", "SELECT NULL, s.name,", "SELECT s.name,", "VQDB_QUERY_TABLELIST", 0,
         "select list of 4 columns, the list binds 5"},
        {"name inside an identifier", "FROM sys.tables t", "FROM sys.tab_%3 t", "VQDB_QUERY_TABLELIST", 0,
         "name placeholder %3 inside part of an identifier"},
        {"name inside a bracketed identifier", "FROM sys.tables t", "FROM [%3] t", "VQDB_QUERY_TABLELIST", 0,
         "name placeholder %3 inside part of an identifier"},
        {"name inside part of a quoted identifier", "FROM sys.tables t", "FROM \"x%3\" t", "VQDB_QUERY_TABLELIST", 0,
         "name placeholder %3 inside part of an identifier"},
        {"dynamic SQL", "SELECT NULL,", "EXEC sp_executesql N'x'; SELECT NULL,", "VQDB_QUERY_TABLELIST", 0,
         "dynamic SQL (sp_executesql)"},
        {"built statement", "SELECT NULL,", "EXECUTE ('SELECT 1'); SELECT NULL,", "VQDB_QUERY_TABLELIST", 0,
         "dynamic SQL (execute of a built text)"},
        {"markup in a body", "FROM sys.tables t", "FROM <b>sys.tables</b> t", "VQDB_QUERY_TABLELIST", 0,
         "body holds markup"},
    };
    for (const auto& r : rows) {
        std::string set = good;
        const std::size_t at = set.find(r.from);
        ASSERT_NE(at, std::string::npos) << r.what;
        set.replace(at, r.from.size(), r.to);
        const auto faults = CheckQuerySet("MSSQL", head + set + "</QuerySet>");
        const std::string prefix =
            "MSSQL " + r.kind + (r.variant >= 0 ? " variant " + std::to_string(r.variant) : std::string()) + ": ";
        bool found = false;
        for (const auto& f : faults)
            found = found || (Describe(f).rfind(prefix, 0) == 0 && Describe(f).find(r.expected) != std::string::npos);
        EXPECT_TRUE(found) << r.what << "\n" << Joined(faults);
    }

    // DB2 for i binds twelve trigger parameters, the other DB2 forms fewer.
    const std::string params = R"(<Queries name="VQDB_QUERY_TRIGGERPARAMSLIST"><Query subtype="SUB"><body>SELECT a, b, c, d, e FROM QSYS2.SYSTRIGGERS</body></Query></Queries>)";
    auto withSubtype = [&](const char* subtype) {
        std::string set = params;
        set.replace(set.find("SUB"), 3, subtype);
        return Joined(CheckQuerySet("DB2", head + set + "</QuerySet>"));
    };
    EXPECT_EQ(withSubtype("VQDB_DB2_UDB_FOR_LUW"), "");
    EXPECT_NE(withSubtype("VQDB_DB2_UDB_FOR_AS400_AND_iSERIES")
                  .find("DB2 VQDB_QUERY_TRIGGERPARAMSLIST variant 0: select list of 5 columns, the list binds 12"),
              std::string::npos);

    // Duplicate kinds, a second variant's fault, and sets that are no sets.
    const auto dup = CheckQuerySet("MSSQL", head + good + good + "</QuerySet>");
    EXPECT_NE(Joined(dup).find("MSSQL VQDB_QUERY_TABLELIST: kind given more than once"), std::string::npos);
    std::string two = good;
    two.insert(two.find("</Queries>"), "<Query><body>SELECT a FROM t</body></Query>");
    EXPECT_NE(Joined(CheckQuerySet("MSSQL", head + two + "</QuerySet>"))
                  .find("MSSQL VQDB_QUERY_TABLELIST variant 1: select list of 1 columns"),
              std::string::npos);
    EXPECT_NE(Joined(CheckQuerySet("Oracle", "<QuerySet><Queries>")).find("Oracle: not well-formed XML"),
              std::string::npos);
    EXPECT_NE(Joined(CheckQuerySet("Oracle", "<Sets/>")).find("Oracle: root is not QuerySet"), std::string::npos);
    // JAVALIST is a kind of the DB2 and Oracle sets.
    EXPECT_EQ(Joined(CheckQuerySet("Oracle", head +
                                                 "<Queries name=\"VQDB_QUERY_JAVALIST\"><Query><body>SELECT owner, "
                                                 "name FROM all_java_classes</body></Query></Queries></QuerySet>")),
              "");
}
