// The Ingres column query turns what iicolumns holds into the SQLColumns
// layout the column list reads: the type named as users write it (padded
// to char(32)), INTEGER and FLOAT widths in bytes, decimal precision and
// scale, the Y/N nullability and the DDL position. No Ingres server runs
// here: iicolumns is laid out with its documented columns in a database of
// the throwaway PostgreSQL, which evaluates the query as the builder writes
// it (its only stand-in is UPPERCASE, which PostgreSQL calls upper).
#include "queries/VQDBQueries.h"
#include "queries/testing/OdbcClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using morvane::testing::OdbcClient;
using morvane::testing::OdbcResult;

namespace {

const char* kCatalogue = R"sql(
CREATE TABLE iicolumns (table_name char(256), table_owner char(32), column_name char(256), column_datatype char(32),
                        column_length integer, column_scale integer, column_nulls char(1), column_defaults char(1),
                        column_sequence integer, key_sequence integer);
CREATE FUNCTION uppercase(text) RETURNS text LANGUAGE sql AS 'SELECT upper($1)';
INSERT INTO iicolumns VALUES
  ('orders', 'shop', 'id', 'INTEGER', 4, 0, 'N', 'N', 1, 1),
  ('orders', 'shop', 'big', 'integer', 8, 0, 'Y', 'N', 2, 0),
  ('orders', 'shop', 'tiny', 'INTEGER', 1, 0, 'Y', 'N', 3, 0),
  ('orders', 'shop', 'price', 'DECIMAL', 12, 2, 'Y', 'N', 4, 0),
  ('orders', 'shop', 'ratio', 'FLOAT', 4, 0, 'Y', 'N', 5, 0),
  ('orders', 'shop', 'note', 'VARCHAR', 200, 0, 'Y', 'Y', 6, 0),
  ('orders', 'shop', 'code', 'NCHAR', 10, 0, 'N', 'N', 7, 0),
  ('orders', 'shop', 'fee', 'MONEY', 0, 0, 'Y', 'N', 8, 0),
  ('orders', 'shop', 'day', 'ANSIDATE', 0, 0, 'Y', 'N', 9, 0),
  ('orders', 'shop', 'stamp', 'TIMESTAMP WITHOUT TIME ZONE', 6, 0, 'Y', 'N', 10, 0),
  ('orders', 'shop', 'old', 'INGRESDATE', 0, 0, 'Y', 'N', 11, 0),
  ('orders', 'shop', 'doc', 'LONG VARCHAR', 0, 0, 'Y', 'N', 12, 0),
  ('orders', 'shop', 'span', 'INTERVAL DAY TO SECOND', 0, 0, 'Y', 'N', 13, 0),
  ('orders', 'other', 'id', 'INTEGER', 4, 0, 'N', 'N', 1, 0),
  ('lines', 'shop', 'id', 'INTEGER', 4, 0, 'N', 'N', 1, 0);
)sql";

struct Expected {
    std::string name, type, code, size, octets, digits, nullable;
};

} // namespace

TEST(IngresColumnDecoding, TheCatalogueColumnsComeOutAsTheColumnListReadsThem)
{
    const auto client = OdbcClient::OnNewPostgresDatabase("ingcat", kCatalogue);
    DB_VERSION_INFO v;
    v.dbmsType = VQDB_DB_INGRES;
    v.dbmsSubType = VQDB_DB_SUB_TYPE_UNKNOWN;
    v.majorVersion = 11;
    v.minorVersion = 0;
    CQueryBuilder builder(v);
    const std::string sql = builder.GetQuery(VQDB_QUERY_COLUMNLIST, "shop", "orders", "", true).str();
    ASSERT_FALSE(sql.empty());
    OdbcResult r;
    ASSERT_NO_THROW(r = client->Run(sql)) << sql;
    ASSERT_EQ(r.columns.size(), 18u);

    const std::vector<Expected> expected = {
        {"id", "INTEGER", "4", "10", "<null>", "0", "0"},
        {"big", "integer", "-5", "19", "<null>", "0", "1"},
        {"tiny", "INTEGER", "-6", "3", "<null>", "0", "1"},
        {"price", "DECIMAL", "3", "12", "<null>", "2", "1"},
        {"ratio", "FLOAT", "7", "7", "<null>", "<null>", "1"},
        {"note", "VARCHAR", "12", "200", "200", "<null>", "1"},
        {"code", "NCHAR", "-8", "10", "20", "<null>", "0"},
        {"fee", "MONEY", "3", "14", "<null>", "2", "1"},
        {"day", "ANSIDATE", "91", "0", "<null>", "<null>", "1"},
        {"stamp", "TIMESTAMP WITHOUT TIME ZONE", "93", "6", "<null>", "<null>", "1"},
        {"old", "INGRESDATE", "93", "0", "<null>", "<null>", "1"},
        {"doc", "LONG VARCHAR", "-1", "0", "<null>", "<null>", "1"},
        {"span", "INTERVAL DAY TO SECOND", "110", "0", "<null>", "<null>", "1"},
    };
    ASSERT_EQ(r.rows.size(), expected.size()) << sql;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& row = r.rows[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(OdbcClient::Cell(row, 0), "<null>");
        EXPECT_EQ(OdbcClient::Cell(row, 1), "shop");
        EXPECT_EQ(OdbcClient::Cell(row, 2), "orders");
        EXPECT_EQ(OdbcClient::Cell(row, 3), e.name);
        EXPECT_EQ(OdbcClient::Cell(row, 4), e.code);
        EXPECT_EQ(OdbcClient::Cell(row, 5), e.type);
        EXPECT_EQ(OdbcClient::Cell(row, 6), e.size);
        EXPECT_EQ(OdbcClient::Cell(row, 8), e.digits);
        EXPECT_EQ(OdbcClient::Cell(row, 10), e.nullable);
        EXPECT_EQ(OdbcClient::Cell(row, 15), e.octets);
        EXPECT_EQ(OdbcClient::Cell(row, 16), std::to_string(i + 1));
        EXPECT_EQ(OdbcClient::Cell(row, 17), e.nullable == "0" ? "NO" : "YES");
    }

    // One column by name, the pattern as a literal.
    const std::string one = builder.GetQuery(VQDB_QUERY_COLUMNLIST, "shop", "orders", "no'te", true).str();
    EXPECT_NE(one.find("TRIM(c.column_name) = 'no''te'"), std::string::npos) << one;
    ASSERT_NO_THROW(r = client->Run(one)) << one;
    EXPECT_TRUE(r.rows.empty());
}
