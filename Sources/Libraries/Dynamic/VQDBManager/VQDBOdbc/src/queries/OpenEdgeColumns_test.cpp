// The OpenEdge column query reads SYSCOLUMNS_FULL into the SQLColumns
// layout and the ABL columns after it that the column list binds: array
// extent, element type, description, display format and display order. No
// OpenEdge server runs here: the table is laid out with its documented
// columns in a schema of the throwaway PostgreSQL, which evaluates the
// query as the builder writes it.
#include "queries/VQDBQueries.h"
#include "queries/testing/OdbcClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using morvane::testing::OdbcClient;
using morvane::testing::OdbcResult;

namespace {

const char* kCatalogue = R"sql(
CREATE SCHEMA sysprogress;
CREATE TABLE sysprogress.syscolumns_full (array_extent integer, charset varchar(32), col varchar(32),
                                          "collation" varchar(32), coltype varchar(20), description varchar(144),
                                          dflt_value varchar(250), display_order integer, format varchar(60),
                                          id integer, nullflag char(2), owner varchar(32), scale integer,
                                          tbl varchar(32), width integer);
INSERT INTO sysprogress.syscolumns_full VALUES
  (0, 'iso8859-1', 'custnum', '', 'integer', 'Customer number', '0', 10, '>>>>9', 1, 'N', 'pub', 0, 'customer', 4),
  (0, 'iso8859-1', 'name', '', 'varchar', NULL, '', 20, 'x(30)', 2, 'Y', 'pub', 0, 'customer', 60),
  (3, 'iso8859-1', 'phones', '', 'varchar', 'Phones', NULL, 30, 'x(12)', 3, 'Y', 'pub', 0, 'customer', 40),
  (0, 'iso8859-1', 'balance', '', 'decimal', NULL, '0', 40, '->,>>>,>>9.99', 4, 'Y', 'pub', 2, 'customer', 17),
  (0, 'iso8859-1', 'since', '', 'date', NULL, 'today', 50, '99/99/9999', 5, 'Y', 'pub', 0, 'customer', 4),
  (0, 'iso8859-1', 'id', '', 'integer', NULL, NULL, 10, '>>9', 1, 'N', 'pub', 0, 'other', 4);
)sql";

} // namespace

TEST(OpenEdgeColumns, SqlAndAblColumnsComeOutWhereTheColumnListBindsThem)
{
    const auto client = OdbcClient::OnNewPostgresDatabase("oecols", kCatalogue);
    DB_VERSION_INFO v;
    v.dbmsType = VQDB_DB_PROGRESS;
    v.dbmsSubType = VQDB_DB_SUB_TYPE_UNKNOWN;
    v.majorVersion = 11;
    v.minorVersion = 7;
    CQueryBuilder builder(v);
    const std::string sql = builder.GetQuery(VQDB_QUERY_COLUMNLIST, "pub", "customer", "", true).str();
    OdbcResult r;
    ASSERT_NO_THROW(r = client->Run(sql)) << sql;
    ASSERT_EQ(r.columns.size(), 24u);
    struct Expected {
        std::string name, code, size, digits, nullable, def, extent, description, format, order;
    };
    const std::vector<Expected> expected = {
        {"custnum", "4", "4", "0", "0", "0", "0", "Customer number", ">>>>9", "10"},
        {"name", "12", "60", "0", "1", "", "0", "<null>", "x(30)", "20"},
        {"phones", "12", "40", "0", "1", "<null>", "3", "Phones", "x(12)", "30"},
        {"balance", "3", "17", "2", "1", "0", "0", "<null>", "->,>>>,>>9.99", "40"},
        {"since", "91", "4", "0", "1", "today", "0", "<null>", "99/99/9999", "50"},
    };
    ASSERT_EQ(r.rows.size(), expected.size()) << sql;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& row = r.rows[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(OdbcClient::Cell(row, 1), "pub");
        EXPECT_EQ(OdbcClient::Cell(row, 2), "customer");
        EXPECT_EQ(OdbcClient::Cell(row, 3), e.name);
        EXPECT_EQ(OdbcClient::Cell(row, 4), e.code);
        EXPECT_EQ(OdbcClient::Cell(row, 6), e.size);
        EXPECT_EQ(OdbcClient::Cell(row, 8), e.digits);
        EXPECT_EQ(OdbcClient::Cell(row, 10), e.nullable);
        EXPECT_EQ(OdbcClient::Cell(row, 12), e.def);
        EXPECT_EQ(OdbcClient::Cell(row, 16), std::to_string(i + 1));
        EXPECT_EQ(OdbcClient::Cell(row, 17), e.nullable == "0" ? "NO" : "YES");
        EXPECT_EQ(OdbcClient::Cell(row, 19), e.extent);
        EXPECT_EQ(OdbcClient::Cell(row, 21), e.description);
        EXPECT_EQ(OdbcClient::Cell(row, 22), e.format);
        EXPECT_EQ(OdbcClient::Cell(row, 23), e.order);
    }
}
