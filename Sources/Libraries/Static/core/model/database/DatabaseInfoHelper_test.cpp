/*
 * Checks CDatabaseInfoHelper through a fake session whose catalogue rows come either from a real
 * PostgreSQL server or from the test itself. The server's rows are read once per process and
 * copied into a new session for each fixture test, so cached objects and read counters do not
 * carry over. The helper finds names, types and routine bodies by way of that session, and the
 * tests look both at the answers and at what the session recorded, such as catalogue reads and
 * executed queries. The plain tests at the end need no server.
 */
#include "database/DatabaseInfoHelper.h"
#include "bodies/ObjectBody.h"
#include "texthelpers/TextFileHelpers.h"
#include "database/VQDBDatabaseInfo.h"
#include "database/testing/XmlCheck.h"
#include "session/testing/FakeCatalogueSession.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using VQDBTesting::CatalogueColumn;
using VQDBTesting::FakeCatalogueSession;

DB_VERSION_INFO Version(std::int64_t type, std::int64_t subType = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subType;
    return v;
}

// The catalogue rows of a schema made on a real server (once per process).
std::vector<CatalogueColumn> ReadPostgresCatalogue()
{
    const auto& pg = morvane::testing::PgServer::instance();
    // CREATE SCHEMA fails when the schema exists, so this may run only once per server. The
    // unquoted names are stored in lower case, while "Lines" and "Qty" keep their capitals. The
    // function holds < and & so that its source has to be escaped in XML.
    pg.query("CREATE SCHEMA shop; "
             "CREATE TABLE shop.orders (id integer, amount numeric(12,2), note varchar(40), placed timestamp); "
             "CREATE TABLE shop.\"Lines\" (\"Qty\" smallint); "
             "CREATE FUNCTION shop.total(a integer) RETURNS integer LANGUAGE sql AS "
             "$$ SELECT CASE WHEN a < 10 AND a > 0 THEN a & 3 ELSE 0 END $$");
    // The coalesce calls turn a missing size into -1, so that std::stol finds a number in each
    // size cell. The amount column arrives as shop|orders|amount|NUMERIC|-1|12|2.
    const std::string rows = pg.query(
        "SELECT table_schema, table_name, column_name, upper(data_type), coalesce(character_maximum_length, -1), "
        "coalesce(numeric_precision, -1), coalesce(numeric_scale, -1) FROM information_schema.columns "
        "WHERE table_schema = 'shop' ORDER BY table_name, ordinal_position");
    std::vector<CatalogueColumn> catalogue;
    std::istringstream lines(rows);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> field;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '|');)
            field.push_back(cell);
        // A line that does not split into seven cells, such as an empty one, is no catalogue row
        // and would make the indexing below run past the vector.
        if (field.size() != 7)
            continue;
        catalogue.push_back({field[0], field[1], field[2], field[3], std::stol(field[4]), std::stol(field[5]),
                             std::stol(field[6])});
    }
    return catalogue;
}

const std::vector<CatalogueColumn>& PostgresCatalogue()
{
    // The static is initialised by whichever test asks first, which keeps the CREATE statements to
    // a single run.
    static const std::vector<CatalogueColumn> catalogue = ReadPostgresCatalogue();
    return catalogue;
}

// The source text of the schema's function, as the server keeps it.
std::string PostgresFunctionSource()
{
    // Called for its side effect: the schema must exist before pg_proc is asked about its
    // function.
    PostgresCatalogue();
    return morvane::testing::PgServer::instance().query(
        "SELECT prosrc FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
        "WHERE n.nspname = 'shop' AND p.proname = 'total'");
}

class HelperOnPostgres : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = std::make_shared<FakeCatalogueSession>();
        session->Connected(Version(VQDB_DB_POSTGRESQL), "postgres");
        session->catalogue = PostgresCatalogue();
        // Four columns of orders and one of "Lines". A fatal failure here keeps the test body from
        // running on an incomplete catalogue.
        ASSERT_EQ(session->catalogue.size(), 5u);
        // One session serves as source description and as connection, so names follow PostgreSQL's
        // rules; the target is an offline description of another DBMS.
        helper.set_SourceDatabaseInfo(session);
        helper.set_TargetDatabaseInfo(std::make_shared<CVQDBDatabaseInfo>(Version(VQDB_DB_ORA)));
        helper.set_DatabaseSession(session);
    }

    std::shared_ptr<FakeCatalogueSession> session;
    CDatabaseInfoHelper helper;
};

TEST_F(HelperOnPostgres, TablesAndColumnsAreFoundByTheirStoredNames)
{
    // Unquoted names are found in the form PostgreSQL stores them.
    const auto table = helper.GetTable("SHOP", "ORDERS", false);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->get_ObjectName(), "orders");
    EXPECT_EQ(session->catalogueReads, 2);  // the read, then the re-read past the cache
    EXPECT_TRUE(helper.GetTable("shop", "orders", true));
    // The count has not moved, so the second lookup was answered without reading the catalogue
    // again.
    EXPECT_EQ(session->catalogueReads, 2);
    EXPECT_TRUE(helper.GetTable("shop", "\"Lines\"", true));
    // Without quotes the name folds to lines, which no table is called; only the quoted spelling
    // above keeps the capital.
    EXPECT_FALSE(helper.GetTable("shop", "Lines", true));
    EXPECT_FALSE(helper.GetTable("shop", "", false));
    EXPECT_FALSE(helper.GetTable("shop", "missing", true));

    EXPECT_EQ(helper.GetColumnsNumber("shop", "orders"), 4);
    EXPECT_EQ(helper.GetColumnsNumber("shop", "missing"), 0);
    // Column positions count from zero: 3 is the last of the four, and 4 gives an empty name.
    EXPECT_EQ(helper.GetColumnName("shop", "orders", 0), "id");
    EXPECT_EQ(helper.GetColumnName("shop", "orders", 3), "placed");
    EXPECT_EQ(helper.GetColumnName("shop", "orders", 4), "");
    const auto column = helper.GetColumn("SHOP", "ORDERS", "AMOUNT");
    ASSERT_TRUE(column);
    EXPECT_EQ(CDatabaseInfoHelper::GetTableCachedColumnVector(table).size(), 4u);
    EXPECT_TRUE(helper.GetCachedObject(VQDB_DBO_TABLE, "shop", "orders"));
    // Unlike GetTable, the cache lookup does not fold its names, so they must be given as stored.
    EXPECT_FALSE(helper.GetCachedObject(VQDB_DBO_TABLE, "shop", "ORDERS"));
}

TEST_F(HelperOnPostgres, ColumnTypesAsParseTreeFragments)
{
    // The blanks around the schema name must not hinder the lookup.
    const Vqe::U8CString amount = helper.GetTableColumnType(" shop ", "orders", "amount");
    const std::string text = amount.c_str();
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. For
    // numeric(12,2) the fragment carries 12 as both length and precision, and 2 as scale.
    EXPECT_EQ(text.rfind("<data_type><dt_unknown><T__UNKNOWN>NUMERIC</T__UNKNOWN><length>12</length>"
                         "<precision>12</precision><scale>2</scale><VQDBType>",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("</VQDBType><origin_name>NUMERIC</origin_name><origin_schema>shop</origin_schema>"
                        "</dt_unknown></data_type>"),
              std::string::npos)
        << text;
    EXPECT_EQ(VQDBTesting::XmlLintErrors(text), "");

    const std::string note = helper.GetTableColumnType("shop", "orders", "note").c_str();
    EXPECT_NE(note.find("<T__UNKNOWN>CHARACTER VARYING</T__UNKNOWN><length>40</length>"), std::string::npos) << note;
    EXPECT_EQ(VQDBTesting::XmlLintErrors(note), "");
    // An unknown column gives an empty text, not a fragment without a type.
    EXPECT_EQ(helper.GetTableColumnType("shop", "orders", "nothing"), "");
}

TEST_F(HelperOnPostgres, DataTypesOfTheSessionByName)
{
    // The value -5 is a marker: finding it afterwards shows that the call left the output alone.
    long length = -5;
    long scale = -5;
    EXPECT_EQ(helper.DefineMoreOfDataType("no such type", length, scale), 0);
    EXPECT_EQ(length, -5);
    CDatabaseInfoHelper offline(std::make_shared<CVQDBDatabaseInfo>(Version(VQDB_DB_ORA)), nullptr);
    // With no session to ask, the answer is -4, distinct from the 0 for a name the session does
    // not know.
    EXPECT_EQ(offline.DefineMoreOfDataType("NUMBER", length, scale), -4);
    EXPECT_EQ(length, -5);
}

TEST_F(HelperOnPostgres, RoutineBodiesComeFromTheCache)
{
    const std::string source = PostgresFunctionSource();
    // Makes sure the source really contains a character that needs escaping; otherwise the
    // comparison below would not cover it.
    ASSERT_NE(source.find("a & 3"), std::string::npos);
    // The routine as the catalogue reader describes it: its source in a Body
    // element, escaped.
    auto routine = std::make_shared<CPlainObjectInfo>();
    routine->set_SchemaName("shop");
    routine->set_ObjectName("total");
    VQDBModelOptions::SetText(routine.get(), "BodyXML",
                              Vqe::U8CString(("<Function schema=\"shop\" name=\"total\"><Body>" +
                                              std::string(VQDBEscapeXML(source.c_str()).c_str()) + "</Body></Function>")
                                                 .c_str()));
    auto list = std::make_shared<CVQDBUnknownList>();
    list->Add(routine);
    // Stored under the lower-case names, where the lookup with SHOP and TOTAL has to arrive after
    // folding.
    session->AddObjectsToCache(VQDB_DBO_FUNCTION, "", "shop", "total", list);

    Vqe::U8CString expected(source.c_str());
    // The text between the $$ marks begins and ends with a blank, which the returned body does not
    // have.
    expected.Trim();
    EXPECT_EQ(VQDBGetObjectBody(Vqe::U8CString("Function"), Vqe::U8CString("SHOP"), Vqe::U8CString("TOTAL"), session),
              expected);
    EXPECT_EQ(helper.GetCachedObject(VQDB_DBO_FUNCTION, "shop", "total"), routine);
}

TEST(DatabaseInfoHelper, FirebirdDomainSizesComeFromTheDomainQuery)
{
    auto session = std::make_shared<FakeCatalogueSession>();
    session->Connected(Version(VQDB_DB_FIREBIRD));
    // The domain name contains a quote on purpose. It must be doubled before it replaces %1,
    // giving 'D''OM'; the answer below is registered under exactly that query text.
    session->catalogue = {{"", "T", "C", "D'OM", -1, -1, -1}};
    session->queryTemplates[VQDB_QUERY_UDT] = "SELECT * FROM RDB$FIELDS WHERE RDB$FIELD_NAME = '%1'";
    session->answers["SELECT * FROM RDB$FIELDS WHERE RDB$FIELD_NAME = 'D''OM'"] =
        "<row col_type=\"VARCHAR\" col_width=\"25\" col_scale=\"3\"/>";
    CDatabaseInfoHelper helper(session, nullptr);
    helper.set_DatabaseSession(session);
    helper.SetUDTColumnType("", "T", "C");
    ASSERT_EQ(session->queryArguments.size(), 2u);
    EXPECT_EQ(session->queryArguments[0], "D''OM");
    std::shared_ptr<IVQDBDataTypeInfo> type;
    helper.GetColumn("", "T", "C")->get_DataType(type);
    long value = 0;
    // With a scale the size is a precision.
    ASSERT_EQ(type->get_Precision(&value), 0);
    EXPECT_EQ(value, 25);
    ASSERT_EQ(type->get_MaxScale(&value), 0);
    EXPECT_EQ(value, 3);

    // The same call on another DBMS must not send a query at all.
    auto other = std::make_shared<FakeCatalogueSession>();
    other->Connected(Version(VQDB_DB_ORA));
    CDatabaseInfoHelper oracle(other, nullptr);
    oracle.set_DatabaseSession(other);
    oracle.SetUDTColumnType("", "T", "C");
    EXPECT_TRUE(other->executed.empty());
}

TEST(DatabaseInfoHelper, SystemSchemas)
{
    auto as400 = CDatabaseInfoHelper::GetDefaultSystemSchemas(Version(VQDB_DB_DB2, 2), false);
    // The counts are exact, so a schema added to or taken from a list has to be counted here as
    // well. Passing true selects a shorter list: 3 instead of 11, and 1 instead of 57.
    ASSERT_EQ(as400.size(), 11u);
    EXPECT_EQ(as400.front(), "QSYS");
    EXPECT_EQ(CDatabaseInfoHelper::GetDefaultSystemSchemas(Version(VQDB_DB_DB2, 2), true).size(), 3u);
    EXPECT_EQ(CDatabaseInfoHelper::GetDefaultSystemSchemas(Version(VQDB_DB_ORA), false).size(), 57u);
    EXPECT_EQ(CDatabaseInfoHelper::GetDefaultSystemSchemas(Version(VQDB_DB_ORA), true).size(), 1u);
    // A sub type without a list of its own gives an empty result, as does a DBMS that has none.
    EXPECT_TRUE(CDatabaseInfoHelper::GetDefaultSystemSchemas(Version(VQDB_DB_DB2, 7), false).empty());
    EXPECT_TRUE(CDatabaseInfoHelper::GetDefaultSystemSchemas(Version(VQDB_DB_POSTGRESQL), false).empty());
}

} // namespace
