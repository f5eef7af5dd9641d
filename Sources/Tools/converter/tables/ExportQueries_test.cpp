// The column list and the data query of a table by source DBMS, one row per
// rule; names that hold the delimiter stay one identifier.
#include "tables/TablesExporter.h"
#include "tables/testing/ExportWorld.h"

#include "database/VQDBDatabaseInfo.h"
#include "dbinfoxml/testing/FakeCatalogue.h"
#include "objects/ColumnInfo.h"
#include "objects/DataTypeInfo.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

namespace {

using tablestest::ExportDriver;

// Rows of the case tables fill these fields by position and leave the rest at their defaults.
// {"C", "INTEGER", "", 0, "A * 2"} is a computed column C with no declared type of its own, while
// {"A", "NUMBER"} gives only a name and a type.
struct ColumnSpec {
    std::string name;
    std::string type;      // the model's type name
    // Empty means that the source declared the type under its model name; Column then copies
    // `type` here.
    std::string declared;  // as the source declared it
    long extent = 0;
    std::string computed;
    long precision = 0;
};

// A column holding just the properties that the column list is built from, so that a case can
// reach one branch of GetQueryWithColumnNames without a catalogue.
class Column : public CColumnInfoBase {
public:
    explicit Column(const ColumnSpec& spec)
    {
        // The spec is const and the setter is given a writable buffer, hence the local copy.
        std::string name = spec.name;
        set_ColumnName(name.data());
        auto type = std::make_shared<CDataTypeInfo>();
        type->set_TypeName(spec.type.c_str());
        // Some rules look at the model's name and others at the declared one, so both have to be
        // filled. The Oracle interval row keeps "INTERVAL DAY(2) TO SECOND(6)" here, and a BIT
        // without a declared type reads BIT from both.
        type->m_OriginalTypeName = spec.declared.empty() ? spec.type : spec.declared;
        set_DataTypeInfo(type);
        // Only an extent above 1 spreads a Progress column over its elements: 3 gives ARR[1],
        // ARR[2] and ARR[3], each with an alias.
        m_ArrayExtent = spec.extent;
        // Any text here, whatever it says, makes the Firebird rule leave the column out.
        m_ComputedColumn = spec.computed;
    }
};

// The names S and T are upper case on purpose: Oracle reads them back bare as S.T, whereas a
// PostgreSQL source has to quote them.
std::shared_ptr<tablestest::Table> TableWith(const std::vector<ColumnSpec>& columns)
{
    auto table = tablestest::MakeTable("S", "T");
    auto list = std::make_shared<XmlBuilderTesting::VectorList<std::shared_ptr<IVQDBObject>>>();
    for (const auto& spec : columns)
        list->items.push_back(std::make_shared<Column>(spec));
    // The list must stand under 17, the number GetQueryWithColumnNames passes to get_Objects;
    // under another one the query would fall back to "select *".
    table->members[17] = list;
    return table;
}

struct Case {
    const char* label;
    DB_VERSION_INFO source;
    DB_VERSION_INFO target;
    std::vector<ColumnSpec> columns;
    // Compared as a whole, so the spacing, the aliases and the spelling of S.T count as well as
    // the column list.
    std::string expected;  // the whole data query
};

TEST(ExportQueries, ColumnListsBySource)
{
    // Two targets are needed because some rules depend on the pair: an Informix column gets its
    // expression only on the way to PostgreSQL, so the same source with MySQL as target must give
    // "select *".
    const DB_VERSION_INFO pg{VQDB_DB_POSTGRESQL, -1, 15};
    const DB_VERSION_INFO my{VQDB_DB_MySQL, -1, 8};
    // For most sources one special column brings in the whole list. SQL Server with INT and
    // VARCHAR stays at "select *", but a HIERARCHYID next to the INT makes the query name both,
    // the plain one bare as a.
    const std::vector<Case> cases = {
        {"Oracle plain columns", {VQDB_DB_ORA, -1, 19}, pg, {{"A", "NUMBER"}, {"B", "VARCHAR2"}},
         "select \"A\", \"B\" from S.T"},
        {"Oracle name with a quote", {VQDB_DB_ORA, -1, 19}, pg, {{"B\"q", "VARCHAR2"}}, "select \"B\"\"q\" from S.T"},
        {"Oracle interval", {VQDB_DB_ORA, -1, 19}, pg, {{"I", "INTERVAL", "INTERVAL DAY(2) TO SECOND(6)"}},
         "select TO_CHAR(\"I\") from S.T"},
        {"Oracle 9 XMLTYPE", {VQDB_DB_ORA, -1, 9}, pg, {{"X", "XMLTYPE", "XMLTYPE"}},
         "select TO_CLOB(\"X\")\"X\" from S.T"},
        {"Oracle 12 XMLTYPE", {VQDB_DB_ORA, -1, 12}, pg, {{"X", "XMLTYPE", "XMLTYPE"}},
         "select XMLSerialize(Document \"X\" AS CLOB)\"X\" from S.T"},
        {"SQL Server plain columns need no list", {VQDB_DB_MSSQL, -1, 15}, pg, {{"a", "INT"}, {"b", "VARCHAR"}},
         "select * from S.T"},
        {"SQL Server hierarchyid", {VQDB_DB_MSSQL, -1, 15}, pg, {{"a", "INT"}, {"h", "HIERARCHYID"}},
         "select a, [h].ToString() as [h] from S.T"},
        {"DB2 always lists every column", {VQDB_DB_DB2, 0, 11}, pg, {{"A", "INTEGER"}, {"b c", "CHAR"}},
         "select \"A\", \"b c\" from S.T"},
        {"Firebird computed column left out", {VQDB_DB_FIREBIRD, -1, 3}, pg,
         {{"A", "INTEGER"}, {"C", "INTEGER", "", 0, "A * 2"}}, "select A from S.T"},
        {"Firebird only a computed column", {VQDB_DB_FIREBIRD, -1, 3}, pg, {{"C", "INTEGER", "", 0, "1"}},
         "select from S.T"},
        {"Informix to MySQL has no list", {VQDB_DB_INFORMIX, -1, 12}, my, {{"d", "DATETIME", "DATETIME YEAR TO HOUR"}},
         "select * from S.T"},
        // Unquoted, PostgreSQL would read the names s and t.
        {"PostgreSQL source has no list", pg, my, {{"a", "INT"}}, "select * from \"S\".\"T\""},
        {"Progress array without OpenLink", {VQDB_DB_PROGRESS, -1, 11}, pg, {{"ARR", "INTEGER", "", 3}},
         "select ARR[1] \"ARR_1\", ARR[2] \"ARR_2\", ARR[3] \"ARR_3\" from S.T"},
        {"MySQL bit", {VQDB_DB_MySQL, -1, 8}, pg, {{"flags", "BIT"}, {"n", "INT"}},
         "select BIN(`flags`) as `flags`, n from S.T"},
    };
    // Building a query can set options on the session, as the interval rule does with
    // ORACLE_INTERVAL, so each case makes its own driver and exporter.
    for (const Case& c : cases) {
        ExportDriver driver;
        // The session and the driver are told the same source, so that the answer does not depend
        // on which of them is asked.
        driver.session->version = c.source;
        driver.m_inSourceDB = c.source;
        driver.m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(c.target);
        CTablesExporter tables(&driver, nullptr);
        // The label tells which row failed, and EXPECT lets the remaining rows run.
        EXPECT_EQ(tables.GetTableDataQuery(TableWith(c.columns)), c.expected) << c.label;
    }
}

// The table the query reads is the catalogue's, named as the source reads
// it back: a quote of any dialect, a statement end, the name's own quotes
// and the characters a file name could not hold all stay in one identifier.
TEST(ExportQueries, TableNamesStayOneIdentifierOfTheSource)
{
    // No columns are added to these tables, so no expression is called for and each query starts
    // with "select * from"; the rows differ in the spelling of the names alone.
    struct NameCase {
        const char* label;
        DB_VERSION_INFO source;
        // An empty schema drops the dot too: "" with x gives "x" and not ."x".
        const char* schema;
        const char* table;
        const char* expected;
    };
    // The closing delimiter is doubled inside the name and other characters stay as they are. The
    // three characters "x" with their own quotes become seven, """x""", and a] becomes [a]]],
    // while MariaDB keeps a double quote single because its delimiter is the back quote.
    const NameCase cases[] = {
        {"PostgreSQL statement after a quote", {VQDB_DB_POSTGRESQL, -1, 15}, "inj",
         "x\";CREATE TABLE public.pwned AS SELECT 1 i;--",
         "select * from inj.\"x\"\";CREATE TABLE public.pwned AS SELECT 1 i;--\""},
        {"PostgreSQL name with its own quotes", {VQDB_DB_POSTGRESQL, -1, 15}, "public", "\"x\"",
         "select * from public.\"\"\"x\"\"\""},
        {"PostgreSQL plain name", {VQDB_DB_POSTGRESQL, -1, 15}, "public", "x", "select * from public.x"},
        {"PostgreSQL upper case and reserved word", {VQDB_DB_POSTGRESQL, -1, 15}, "Sales", "order",
         "select * from \"Sales\".\"order\""},
        {"MariaDB double quote kept", {VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 10}, "msrc", "m\"dq",
         "select * from msrc.`m\"dq`"},
        {"MariaDB back quote doubled", {VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 10}, "msrc", "m`;DROP TABLE t;--",
         "select * from msrc.`m``;DROP TABLE t;--`"},
        {"SQL Server bracket doubled", {VQDB_DB_MSSQL, -1, 15}, "dbo", "a];DROP TABLE t;--",
         "select * from dbo.[a]];DROP TABLE t;--]"},
        {"Oracle mixed case", {VQDB_DB_ORA, -1, 19}, "HR", "Emp", "select * from HR.\"Emp\""},
        {"generic source quotes every name", {}, "", "x", "select * from \"x\""},
        {"generic source, line break", {}, "", "c\n\\! touch pwned\nx", "select * from \"c\n\\! touch pwned\nx\""},
    };
    for (const NameCase& c : cases) {
        ExportDriver driver;
        driver.session->version = c.source;
        driver.m_inSourceDB = c.source;
        // One target serves all rows, since names are spelled by the rules of the source.
        driver.m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15});
        CTablesExporter tables(&driver, nullptr);
        EXPECT_EQ(tables.GetTableDataQuery(tablestest::MakeTable(c.schema, c.table)), c.expected) << c.label;
    }
}

// Calls GetTableObjectSchemaName directly, which asks the host for the source only; that is why no
// target is set here.
TEST(ExportQueries, InterbaseQuotesMixedCaseNamesOnly)
{
    ExportDriver driver;
    driver.session->version = DB_VERSION_INFO{VQDB_DB_INTERBASE, -1, 7};
    driver.m_inSourceDB = driver.session->version;
    CTablesExporter tables(&driver, nullptr);
    Vqe::U8CString schema, table;
    auto mixed = tablestest::MakeTable("", "Orders");
    tables.GetTableObjectSchemaName(mixed, schema, table);
    EXPECT_EQ(table, "\"Orders\"");
    auto upper = tablestest::MakeTable("", "ORDERS");
    tables.GetTableObjectSchemaName(upper, schema, table);
    EXPECT_EQ(table, "ORDERS");
    // The table variable still holds ORDERS from the call before, so this also checks that both
    // results are cleared before the null object is noticed.
    tables.GetTableObjectSchemaName(nullptr, schema, table);
    EXPECT_TRUE(schema.IsEmpty() && table.IsEmpty());
}

} // namespace
