// The cache programs of the DB2 and SQL Server sets, as the builder fills
// them with hostile names, prepare and run in the cache-query interpreter
// over tables shaped exactly as the sets' own system-table queries select
// them, and give at least the columns their lists bind. No server of either
// DBMS runs here, so the tables are the set's own description of them: a
// program that names a table or column the system-table queries do not read
// fails here as it would on a real cache.
#include "cache/ScriptParser.h"
#include "queries/VQDBQueries.h"
#include "queries/testing/QuerySetChecker.h"
#include "queries/testing/QuerySetVariants.h"
#include "resources/VQDBOdbcRc/ResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using morvane::testing::BuildVariant;
using morvane::testing::ContractWidth;
using morvane::testing::SetBuilder;
using morvane::testing::VariantsOf;

namespace {

const char* const kNoAll = "<?xml version=\"1.0\" encoding=\"utf-8\"?><QuerySet></QuerySet>";
// Quotes of every kind and a backslash, but no '%': a pattern is no exact
// name, and the programs are chosen for exact names only.
const std::string kHostile = "it's \"odd\" `x` \\ _";

std::string SetText(const char* name)
{
    return VQDBOdbcRc::ResourceManager::getInstance().getResource(std::string("res/queries/") + name + ".xml");
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    const auto e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The column names a plain "SELECT a, t.b, f(x) AS c FROM ..." reads, upper
// case as the cache keeps them.
std::vector<std::string> SelectedNames(const std::string& sql)
{
    const std::string upper = Upper(sql);
    const std::size_t start = upper.find("SELECT ") + 7;
    std::vector<std::string> items;
    std::string item;
    int depth = 0;
    for (std::size_t i = start; i < sql.size(); ++i) {
        const char c = sql[i];
        if (depth == 0 && upper.compare(i, 6, " FROM ") == 0)
            break;
        if (c == '(')
            ++depth;
        if (c == ')')
            --depth;
        if (c == ',' && depth == 0) {
            items.push_back(Trim(item));
            item.clear();
        } else {
            item += c;
        }
    }
    items.push_back(Trim(item));
    std::vector<std::string> names;
    for (const std::string& it : items) {
        const std::string u = Upper(it);
        const std::size_t as = u.rfind(" AS ");
        std::string name = as != std::string::npos && u.find(')', as) == std::string::npos ? it.substr(as + 4) : it;
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name = name.substr(dot + 1);
        names.push_back(Upper(Trim(name)));
    }
    return names;
}

DB_VERSION_INFO Version(std::int64_t type, std::int64_t major, std::int64_t subtype = VQDB_DB_SUB_TYPE_UNKNOWN)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.majorVersion = major;
    v.minorVersion = 0;
    v.dbmsSubType = subtype;
    return v;
}

// The empty tables the set's system-table queries would cache for the
// version, with their key indexes; a key that names no selected column is a
// fault of the set.
OptTableMap TablesOf(const std::string& set, DB_VERSION_INFO version)
{
    SetBuilder builder(version, set, kNoAll);
    OptTableMap tables;
    for (const QBQuery& q : builder.GetQueries(VQDB_QUERY_SELECT_SYSTEMTABLE)) {
        OptTable t;
        t.name = q.name.str();
        t.columns = SelectedNames(q.text.str());
        for (const std::string& key : q.keys) {
            EXPECT_NE(std::find(t.columns.begin(), t.columns.end(), Upper(Trim(key))), t.columns.end())
                << t.name << " key " << key << " is not selected: " << q.text.str();
            t.keys[Upper(Trim(key))];
        }
        tables[t.name] = t;
    }
    return tables;
}

CQueryBuilder::Params HostileParams()
{
    return {{"SchemaPattern", kHostile}, {"ObjectPattern", kHostile}, {"ColumnPattern", kHostile}};
}

struct CacheCase {
    const char* set;
    std::int64_t dbms;
    std::vector<DB_VERSION_INFO> versions;
    std::vector<std::string> tables;  // what the versions' system-table queries must cache between them
};

std::vector<CacheCase> Cases()
{
    return {
        {"MSSQL", VQDB_DB_MSSQL,
         {Version(VQDB_DB_MSSQL, 8), Version(VQDB_DB_MSSQL, 9), Version(VQDB_DB_MSSQL, 10), Version(VQDB_DB_MSSQL, 13)},
         {"sysusers", "sysobjects", "syscolumns", "systypes", "syscomments", "sysconstraints", "sysindexes",
          "sysindexkeys", "sys_indexes", "sys_index_columns", "sys_xml_indexes"}},
        {"DB2", VQDB_DB_DB2,
         {Version(VQDB_DB_DB2, 7, VQDB_DB2_UDB_FOR_AS400_AND_iSERIES)},
         {"syscst", "syskeycst", "sysrefcst", "syskeys", "sysindexes", "systables", "syscolumns"}},
    };
}

} // namespace

TEST(CacheQuerySets, SelectedNamesReadTheCacheColumns)
{
    EXPECT_EQ(SelectedNames("SELECT id, o.name, RTRIM(xtype) AS xtype, CAST(x AS INT) AS is_unique, "
                            "CAST(NULL AS NVARCHAR(4000)) AS filter_definition FROM sys.indexes WHERE a = 1"),
              (std::vector<std::string>{"ID", "NAME", "XTYPE", "IS_UNIQUE", "FILTER_DEFINITION"}));
}

// Every cache variant is reached by the builder in cache mode for one of the
// versions, prepares over that version's tables with hostile names in its
// literals, runs, and writes at least its kind's contract columns.
TEST(CacheQuerySets, EveryCacheVariantPreparesAndRunsOverItsSystemTables)
{
    for (const CacheCase& c : Cases()) {
        const std::string set = SetText(c.set);
        std::set<std::string> cached;
        std::set<std::string> reached;
        for (const DB_VERSION_INFO& version : c.versions) {
            OptTableMap tables = TablesOf(set, version);
            for (const auto& [name, table] : tables)
                cached.insert(name);
            std::set<std::string> kinds;
            for (const auto& v : VariantsOf(set))
                if (v.conditions.count("cache"))
                    kinds.insert(v.kind);
            for (const std::string& kind : kinds) {
                SetBuilder builder(version, set, kNoAll);
                builder.SetCacheMode(true);
                CQueryBuilder::Params params = HostileParams();
                const std::string text = builder.GetQuery(getVqdbQueryEnum(kind), params, true, false).str();
                const std::string where = std::string(c.set) + " " + kind + " major " +
                                          std::to_string(version.majorVersion);
                ASSERT_FALSE(text.empty()) << where;
                reached.insert(kind + "\n" + text);
                CScriptParser parser;
                ASSERT_EQ(parser.Prepare(text, &tables), 1) << where << ": " << text;
                const std::size_t outputs = parser.OutputNames().size();
                EXPECT_GE(outputs, static_cast<std::size_t>(ContractWidth(c.set, kind, true))) << where;
                OptTable result;
                EXPECT_TRUE(parser.Execute(&result)) << where;
                EXPECT_EQ(result.columns.size(), outputs) << where;
                EXPECT_TRUE(result.rows.empty()) << where;

                // A pattern is left to the SQL variants: no cache program
                // matches names by a pattern built from a name.
                SetBuilder patterns(version, set, kNoAll);
                patterns.SetCacheMode(true);
                CQueryBuilder::Params like = {{"SchemaPattern", "dbo"}, {"ObjectPattern", "T%"}};
                EXPECT_EQ(patterns.GetQuery(getVqdbQueryEnum(kind), like, true, false).str(), "") << where;
            }
        }
        for (const std::string& name : c.tables)
            EXPECT_EQ(cached.count(name), 1u) << c.set << " caches no " << name;
        for (const auto& v : VariantsOf(set)) {
            if (!v.conditions.count("cache"))
                continue;
            const std::string text = BuildVariant(v, c.versions.front(), HostileParams());
            EXPECT_EQ(reached.count(v.kind + "\n" + text), 1u)
                << c.set << " " << v.kind << " cache variant " << v.index << " is never chosen";
        }
    }
}

namespace {

// A row given by column name; the columns not named are null, as the
// cache keeps a database NULL.
void AddRow(OptTable& t, const std::map<std::string, std::string>& cells)
{
    std::vector<std::string> row(t.columns.size());
    for (const auto& [name, value] : cells) {
        const auto it = std::find(t.columns.begin(), t.columns.end(), name);
        ASSERT_NE(it, t.columns.end()) << t.name << " has no " << name;
        row[static_cast<std::size_t>(it - t.columns.begin())] = value;
    }
    for (auto& [key, index] : t.keys) {
        const auto col = static_cast<std::size_t>(std::find(t.columns.begin(), t.columns.end(), key) - t.columns.begin());
        index.emplace(row[col], t.rows.size());
    }
    t.rows.push_back(row);
}

std::vector<std::string> Column(const OptTable& result, const std::string& name)
{
    std::vector<std::string> out;
    const auto it = std::find(result.columns.begin(), result.columns.end(), name);
    if (it == result.columns.end())
        return out;
    for (const auto& row : result.rows)
        out.push_back(row[static_cast<std::size_t>(it - result.columns.begin())]);
    return out;
}

OptTable RunScript(const std::string& text, OptTableMap& tables)
{
    CScriptParser parser;
    OptTable result;
    EXPECT_EQ(parser.Prepare(text, &tables), 1) << text;
    EXPECT_TRUE(parser.Execute(&result)) << text;
    return result;
}

std::string CacheQuery(const std::string& set, DB_VERSION_INFO version, enVQDB_QUERY kind, CQueryBuilder::Params params)
{
    SetBuilder builder(version, set, kNoAll);
    builder.SetCacheMode(true);
    return builder.GetQuery(kind, params, true, false).str();
}

} // namespace

// SQL Server: a table whose schema and name carry quotes is found by its
// exact names through the cached tables; its columns come in order with
// their ODBC types, default text and nullability; a table of another
// schema, a stored procedure and a name differing only in case stay out.
TEST(CacheQuerySets, SqlServerColumnsDefaultsAndChecksOverCachedRows)
{
    const std::string set = SetText("MSSQL");
    const DB_VERSION_INFO version = Version(VQDB_DB_MSSQL, 13);
    OptTableMap tables = TablesOf(set, version);
    AddRow(tables["sysusers"], {{"UID", "5"}, {"NAME", kHostile}});
    AddRow(tables["sysusers"], {{"UID", "1"}, {"NAME", "dbo"}});
    AddRow(tables["sysobjects"], {{"ID", "100"}, {"NAME", kHostile}, {"UID", "5"}, {"XTYPE", "U"}, {"PARENT_OBJ", "0"}});
    AddRow(tables["sysobjects"], {{"ID", "101"}, {"NAME", "DF_q"}, {"UID", "5"}, {"XTYPE", "D"}, {"PARENT_OBJ", "100"}});
    AddRow(tables["sysobjects"], {{"ID", "102"}, {"NAME", "CK_q"}, {"UID", "5"}, {"XTYPE", "C"}, {"PARENT_OBJ", "100"}});
    AddRow(tables["sysobjects"], {{"ID", "200"}, {"NAME", kHostile}, {"UID", "1"}, {"XTYPE", "U"}, {"PARENT_OBJ", "0"}});
    AddRow(tables["sysobjects"], {{"ID", "300"}, {"NAME", kHostile}, {"UID", "5"}, {"XTYPE", "P"}, {"PARENT_OBJ", "0"}});
    AddRow(tables["sysobjects"], {{"ID", "400"}, {"NAME", Upper(kHostile)}, {"UID", "5"}, {"XTYPE", "U"}, {"PARENT_OBJ", "0"}});
    AddRow(tables["syscolumns"], {{"ID", "100"}, {"COLID", "2"}, {"NAME", "it's"}, {"XTYPE", "231"}, {"LENGTH", "40"},
                                  {"PREC", "20"}, {"SCALE", ""}, {"ISNULLABLE", "1"}, {"CDEFAULT", "101"}, {"ISCOMPUTED", "0"}});
    AddRow(tables["syscolumns"], {{"ID", "100"}, {"COLID", "1"}, {"NAME", "id"}, {"XTYPE", "56"}, {"LENGTH", "4"},
                                  {"PREC", "10"}, {"SCALE", "0"}, {"ISNULLABLE", "0"}, {"CDEFAULT", "0"}, {"ISCOMPUTED", "0"}});
    AddRow(tables["syscolumns"], {{"ID", "200"}, {"COLID", "1"}, {"NAME", "other"}, {"XTYPE", "56"}, {"CDEFAULT", "0"}});
    AddRow(tables["syscolumns"], {{"ID", "400"}, {"COLID", "1"}, {"NAME", "upper"}, {"XTYPE", "56"}, {"CDEFAULT", "0"}});
    AddRow(tables["systypes"], {{"XUSERTYPE", "56"}, {"XTYPE", "56"}, {"NAME", "int"}});
    AddRow(tables["systypes"], {{"XUSERTYPE", "231"}, {"XTYPE", "231"}, {"NAME", "nvarchar"}});
    AddRow(tables["syscomments"], {{"ID", "101"}, {"COLID", "1"}, {"TEXT", "(N'it''s')"}});
    AddRow(tables["syscomments"], {{"ID", "102"}, {"COLID", "1"}, {"TEXT", "([id]>(0))"}});

    const CQueryBuilder::Params names = {{"SchemaPattern", kHostile}, {"ObjectPattern", kHostile}, {"ColumnPattern", ""}};
    const OptTable columns = RunScript(CacheQuery(set, version, VQDB_QUERY_COLUMNLIST, names), tables);
    ASSERT_GE(columns.columns.size(), 20u);
    EXPECT_EQ(columns.columns[3], "COLUMN_NAME");
    EXPECT_EQ(columns.columns[16], "ORDINAL_POSITION");
    EXPECT_EQ(Column(columns, "TABLE_SCHEM"), (std::vector<std::string>{kHostile, kHostile}));
    EXPECT_EQ(Column(columns, "TABLE_NAME"), (std::vector<std::string>{kHostile, kHostile}));
    EXPECT_EQ(Column(columns, "COLUMN_NAME"), (std::vector<std::string>{"id", "it's"}));
    EXPECT_EQ(Column(columns, "DATA_TYPE"), (std::vector<std::string>{"4", "-9"}));
    EXPECT_EQ(Column(columns, "TYPE_NAME"), (std::vector<std::string>{"int", "nvarchar"}));
    EXPECT_EQ(Column(columns, "COLUMN_SIZE"), (std::vector<std::string>{"10", "20"}));
    EXPECT_EQ(Column(columns, "COLUMN_DEF"), (std::vector<std::string>{"NULL", "(N'it''s')"}));
    EXPECT_EQ(Column(columns, "IS_NULLABLE"), (std::vector<std::string>{"NO", "YES"}));
    EXPECT_EQ(Column(columns, "CHAR_OCTET_LENGTH"), (std::vector<std::string>{"NULL", "40"}));

    // One column by its exact name.
    CQueryBuilder::Params one = names;
    one["ColumnPattern"] = "it's";
    EXPECT_EQ(Column(RunScript(CacheQuery(set, version, VQDB_QUERY_COLUMNLIST, one), tables), "COLUMN_NAME"),
              (std::vector<std::string>{"it's"}));

    const OptTable defaults = RunScript(CacheQuery(set, version, VQDB_QUERY_COLUMNDEFAULTVALUELIST, names), tables);
    ASSERT_EQ(defaults.rows.size(), 1u);
    EXPECT_EQ(defaults.rows[0][2], "it's");
    EXPECT_EQ(defaults.rows[0][3], "(N'it''s')");

    const OptTable checks = RunScript(CacheQuery(set, version, VQDB_QUERY_CHECKCONSTRAINTLIST, names), tables);
    ASSERT_EQ(checks.rows.size(), 1u);
    EXPECT_EQ(checks.rows[0], (std::vector<std::string>{"CK_q", "([id]>(0))", kHostile, kHostile}));

    // Without a schema every schema's table of that name is read, ordered
    // by schema first.
    const CQueryBuilder::Params anySchema = {{"SchemaPattern", ""}, {"ObjectPattern", kHostile}};
    EXPECT_EQ(Column(RunScript(CacheQuery(set, version, VQDB_QUERY_COLUMNLIST, anySchema), tables), "TABLE_SCHEM"),
              (std::vector<std::string>{"dbo", kHostile, kHostile}));
}

// DB2 for i: foreign-key columns pair by position across the referencing
// and the referenced constraint, with the ODBC rule codes; indexes give
// their uniqueness and order.
TEST(CacheQuerySets, Db2ForIForeignKeysAndIndexesOverCachedRows)
{
    const std::string set = SetText("DB2");
    const DB_VERSION_INFO version = Version(VQDB_DB_DB2, 7, VQDB_DB2_UDB_FOR_AS400_AND_iSERIES);
    OptTableMap tables = TablesOf(set, version);
    AddRow(tables["systables"], {{"TABLE_SCHEMA", "APP"}, {"TABLE_NAME", "ORDERS"}, {"TABLE_TYPE", "T"}});
    AddRow(tables["systables"], {{"TABLE_SCHEMA", "APP"}, {"TABLE_NAME", "PARTS"}, {"TABLE_TYPE", "P"}});
    AddRow(tables["systables"], {{"TABLE_SCHEMA", "QSYS2"}, {"TABLE_NAME", "ORDERS"}, {"TABLE_TYPE", "T"}});
    AddRow(tables["syscst"], {{"CONSTRAINT_SCHEMA", "APP"}, {"CONSTRAINT_NAME", "PK_P"}, {"CONSTRAINT_TYPE", "PRIMARY KEY"},
                              {"TABLE_SCHEMA", "APP"}, {"TABLE_NAME", "PARTS"}});
    AddRow(tables["syscst"], {{"CONSTRAINT_SCHEMA", "APP"}, {"CONSTRAINT_NAME", "FK_O"}, {"CONSTRAINT_TYPE", "FOREIGN KEY"},
                              {"TABLE_SCHEMA", "APP"}, {"TABLE_NAME", "ORDERS"}});
    AddRow(tables["sysrefcst"], {{"CONSTRAINT_SCHEMA", "APP"}, {"CONSTRAINT_NAME", "FK_O"}, {"UNIQUE_CONSTRAINT_SCHEMA", "APP"},
                                 {"UNIQUE_CONSTRAINT_NAME", "PK_P"}, {"UPDATE_RULE", "RESTRICT"}, {"DELETE_RULE", "CASCADE"}});
    for (const auto& [cst, table, col, pos] : std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
             {"PK_P", "PARTS", "P2", "2"}, {"PK_P", "PARTS", "P1", "1"}, {"FK_O", "ORDERS", "F1", "1"}, {"FK_O", "ORDERS", "F2", "2"}})
        AddRow(tables["syskeycst"], {{"CONSTRAINT_SCHEMA", "APP"}, {"CONSTRAINT_NAME", cst}, {"TABLE_SCHEMA", "APP"},
                                     {"TABLE_NAME", table}, {"COLUMN_NAME", col}, {"ORDINAL_POSITION", pos}});
    AddRow(tables["sysindexes"], {{"INDEX_SCHEMA", "APP"}, {"INDEX_NAME", "IX_O"}, {"TABLE_SCHEMA", "APP"},
                                  {"TABLE_NAME", "ORDERS"}, {"IS_UNIQUE", "U"}});
    AddRow(tables["syskeys"], {{"INDEX_SCHEMA", "APP"}, {"INDEX_NAME", "IX_O"}, {"COLUMN_NAME", "F2"},
                               {"ORDINAL_POSITION", "1"}, {"ORDERING", "D"}});

    const CQueryBuilder::Params orders = {{"SchemaPattern", "APP"}, {"ObjectPattern", "ORDERS"}};
    const OptTable keys = RunScript(CacheQuery(set, version, VQDB_QUERY_FOREIGNKEYLIST, orders), tables);
    ASSERT_EQ(keys.rows.size(), 2u);
    EXPECT_EQ(Column(keys, "PKCOLUMN_NAME"), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(Column(keys, "FKCOLUMN_NAME"), (std::vector<std::string>{"F1", "F2"}));
    EXPECT_EQ(Column(keys, "PKTABLE_NAME"), (std::vector<std::string>{"PARTS", "PARTS"}));
    EXPECT_EQ(Column(keys, "UPDATE_RULE"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(Column(keys, "DELETE_RULE"), (std::vector<std::string>{"0", "0"}));

    const OptTable index = RunScript(CacheQuery(set, version, VQDB_QUERY_INDEXLIST, orders), tables);
    ASSERT_EQ(index.rows.size(), 1u);
    EXPECT_EQ(Column(index, "NON_UNIQUE"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(Column(index, "ASC_OR_DESC"), (std::vector<std::string>{"D"}));

    // The tables of every schema but the system ones.
    const CQueryBuilder::Params all = {{"SchemaPattern", ""}, {"ObjectPattern", ""}};
    EXPECT_EQ(Column(RunScript(CacheQuery(set, version, VQDB_QUERY_TABLELIST, all), tables), "TABLE_NAME"),
              (std::vector<std::string>{"ORDERS", "PARTS"}));
}
