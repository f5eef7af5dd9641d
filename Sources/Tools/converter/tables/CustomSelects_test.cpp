// Tables made from custom SELECT statements, without a server: the
// statement as the parser takes it for each source, the names given over
// the whole process, the default schema, and the list made from the
// delimited statements of the converter's parse tree.
#include "tables/testing/ExportWorld.h"

#include "testing/TranslatorFakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tablestest::ExportDriver;

// A session that makes model tables and has the default schema a test
// gives it; the cache entries it is handed are kept.
class SelectSession : public VQDBTesting::FakeSession {
public:
    int create_new_object(std::shared_ptr<IVQDBObjectInfo>& object, int kind) override
    {
        if (kind != 0)
            return -3;
        object = std::make_shared<tablestest::Table>();
        return 0;
    }
    int get_DefaultSchema(char* buffer, std::size_t length, std::size_t* needed) override
    {
        if (needed)
            *needed = defaultSchema.size() + 1;
        if (defaultSchema.empty() || !buffer || length <= defaultSchema.size())
            return -3;
        std::memcpy(buffer, defaultSchema.c_str(), defaultSchema.size() + 1);
        return 0;
    }
    int AddObjectsToCache(long kind, const char*, const char* schema, const char* name, VQDBObjectListPtr) override
    {
        cached.push_back(std::to_string(kind) + " " + schema + "." + name);
        return 0;
    }

    std::string defaultSchema;
    std::vector<std::string> cached;
};

// The converter's parse tree is the one the test gives; the texts it is
// handed are kept.
class TreeConverter : public morvane::testing::TranslatorOnlyConverter {
public:
    int set_SourceQuery(const Vqe::U8CString& text) override
    {
        queries.push_back(text.str());
        return 0;
    }
    int get_SourceXML(Vqe::U8CString& out) override
    {
        out = tree.c_str();
        return 0;
    }

    std::string tree;
    std::vector<std::string> queries;
};

class SelectDriver : public ExportDriver {
public:
    SelectDriver()
    {
        m_spDatabaseSession = selectSession;
        selectSession->version = m_inSourceDB;
        m_spSQLConverter = converter;
        // The statements' tables are not looked up in the source here.
        m_exportConstraintsForQueries = false;
    }
    using Morvane::m_exportConstraintsForQueries;

    std::shared_ptr<SelectSession> selectSession = std::make_shared<SelectSession>();
    std::shared_ptr<TreeConverter> converter = std::make_shared<TreeConverter>();
};

TEST(CustomSelects, TheStatementAsTheParserTakesItForEachSource)
{
    struct Case {
        DB_VERSION_INFO source;
        const char* text;
        const char* prepared;
    };
    const DB_VERSION_INFO pg{VQDB_DB_POSTGRESQL, -1, 15};
    const DB_VERSION_INFO oracle{VQDB_DB_ORA, -1, 19};
    const DB_VERSION_INFO db2{VQDB_DB_DB2, -1, 11};
    const DB_VERSION_INFO mssql{VQDB_DB_MSSQL, -1, 15};
    const DB_VERSION_INFO ase{VQDB_DB_SYBASE, 1, 16};
    const Case cases[] = {
        {pg, "select 1", "select 1;"},
        {pg, "select 1 ;  \n", "select 1 ;"},
        {pg, "select ';' from t", "select ';' from t;"},
        {oracle, "select * from t", "select * from t;"},
        {oracle, "select * from t; ", "select * from t;"},
        // A source without a delimiter loses the final ";" only.
        {db2, "select * from t; ", "select * from t"},
        {db2, "select * from t;\n\t", "select * from t"},
        {db2, "select ';' from t", "select ';' from t"},
        {db2, "select 1; select 2;", "select 1; select 2"},
        // SQL Server and Sybase ASE texts go as they stand.
        {mssql, "select 1 ", "select 1 "},
        {ase, "select 1;  ", "select 1;  "},
    };
    ExportDriver driver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(driver.UpdateSelect(c.text, c.source), c.prepared);
    }
}

TEST(CustomSelects, NamesAreUniqueOverTheProcessWhateverTheSchema)
{
    ExportDriver driver;
    using Name = std::pair<Vqe::U8CString, Vqe::U8CString>;
    EXPECT_EQ(driver.MakeUniqueSourceTableName(Name("s", "uniq_t")), Name("s", "uniq_t"));
    EXPECT_EQ(driver.MakeUniqueSourceTableName(Name("s", "uniq_t")), Name("s", "uniq_t2"));
    EXPECT_EQ(driver.MakeUniqueSourceTableName(Name("other", "uniq_t")), Name("other", "uniq_t3"));
    EXPECT_EQ(driver.MakeUniqueSourceTableName(Name("s", "uniq_u")), Name("s", "uniq_u"));
    // Another driver of the same process does not start again.
    ExportDriver second;
    EXPECT_EQ(second.MakeUniqueSourceTableName(Name("", "uniq_t")), Name("", "uniq_t4"));
    // A name that a suffix made is taken as well.
    EXPECT_EQ(second.MakeUniqueSourceTableName(Name("", "uniq_t2")), Name("", "uniq_t22"));
}

TEST(CustomSelects, TheMainTableGetsTheDefaultSchemaOrIsUnknown)
{
    SelectDriver driver;
    EXPECT_EQ(driver.UpdateQueryTableName(""), "unknown");
    EXPECT_EQ(driver.UpdateQueryTableName("t"), "t");
    EXPECT_EQ(driver.UpdateQueryTableName("s.t"), "s.t");
    driver.selectSession->defaultSchema = "public";
    EXPECT_EQ(driver.UpdateQueryTableName("t"), "public.t");
    EXPECT_EQ(driver.UpdateQueryTableName(""), "public.unknown");
    EXPECT_EQ(driver.UpdateQueryTableName("s.t"), "s.t");
}

TEST(CustomSelects, ATreeWithoutStatementsEndsTheRunWithThePreparedText)
{
    for (const char* tree : {"<SQL><script_statement>select 1;</script_statement></SQL>", "not a document <", ""}) {
        SCOPED_TRACE(tree);
        SelectDriver driver;
        driver.converter->tree = tree;
        try {
            driver.CreateTableListFromSelects("select 1");
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Unable to parse query: select 1;");
        }
    }
}

// Each delimited statement gives a table named after its main table (here
// none is found: "unknown", then "unknown2"), whose SELECT clause is the
// statement as written; "\n" in the switch's text is a line break.
TEST(CustomSelects, EveryStatementOfTheTreeBecomesATableOfItsOwn)
{
    SelectDriver driver;
    driver.selectSession->defaultSchema = "sales";
    driver.converter->tree =
        "<SQL><script_statements><delimited_global_sql_statement>select a from t where b = 'x;\n"
        "y';</delimited_global_sql_statement><T__SPACE> </T__SPACE><delimited_global_sql_statement>select "
        "\"it's\" from \"odd'; drop table t; --\";</delimited_global_sql_statement></script_statements></SQL>";
    const VQDBObjectInfoListPtr list =
        driver.CreateTableListFromSelects("select a from t where b = 'x;\\ny'; select \"it's\" from \"odd'; drop table t; --\"");
    ASSERT_FALSE(driver.converter->queries.empty());
    EXPECT_EQ(driver.converter->queries.front(),
              "select a from t where b = 'x;\ny'; select \"it's\" from \"odd'; drop table t; --\";");
    ASSERT_TRUE(list);
    std::vector<std::string> names;
    std::vector<std::string> clauses;
    std::shared_ptr<IVQDBObjectInfo> object;
    while (list->get_Next(object) == 0) {
        names.push_back(object->get_SchemaName().str() + "." + object->get_ObjectName().str());
        Vqe::U8CString clause;
        CVQDBOptionWrapper::GetParam(object, "SelectClause", clause);
        clauses.push_back(clause.str());
    }
    const std::vector<std::string> expectedNames{"sales.unknown", "sales.unknown2"};
    const std::vector<std::string> expectedClauses{"select a from t where b = 'x;\ny';",
                                                   "select \"it's\" from \"odd'; drop table t; --\";"};
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(clauses, expectedClauses);
    // A table the source does not hold starts with no columns of its own:
    // the statement's come when its rows are described.
    const std::vector<std::string> cached{"17 sales.unknown", "17 sales.unknown2"};
    EXPECT_EQ(driver.selectSession->cached, cached);
}

} // namespace
