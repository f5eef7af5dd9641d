// The Informix column query decodes what syscolumns packs: the type in the
// low byte of coltype with its NOT NULL bit, precision and scale, the
// VARCHAR maximum (a negative collength included), DATETIME and INTERVAL
// qualifiers, opaque types named by sysxtdtypes, and literal defaults. No
// Informix server runs here: the catalogue tables are laid out with the
// documented columns and encodings in a database of the throwaway
// PostgreSQL, which evaluates the query as the builder writes it (its only
// stand-in is INSTR, which PostgreSQL calls strpos).
#include "queries/VQDBQueries.h"
#include "queries/testing/OdbcClient.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using morvane::testing::OdbcClient;
using morvane::testing::OdbcResult;

namespace {

const char* kCatalogue = R"sql(
CREATE TABLE systables (tabid integer, tabname varchar(128), owner char(32), tabtype char(1));
CREATE TABLE syscolumns (tabid integer, colno smallint, colname varchar(128), coltype smallint, collength smallint,
                         extended_id integer);
CREATE TABLE sysdefaults (tabid integer, colno smallint, type char(1), "default" char(256), class char(1));
CREATE TABLE sysxtdtypes (extended_id integer, name varchar(128));
CREATE FUNCTION instr(text, text) RETURNS integer LANGUAGE sql AS 'SELECT strpos($1, $2)';
INSERT INTO systables VALUES (99, 'syscolumns', 'informix', 'T'), (100, 'orders', 'shop', 'T'),
                             (101, 'other', 'shop', 'T');
INSERT INTO sysxtdtypes VALUES (1, 'lvarchar'), (5, 'boolean'), (10, 'blob'), (11, 'clob');
INSERT INTO syscolumns VALUES
  (99, 1, 'colname', 13, 128, 0),
  (100, 1, 'id', 262, 4, 0),
  (100, 2, 'price', 5, 2562, 0),
  (100, 3, 'note', 13, 2760, 0),
  (100, 4, 'wide', 13, -1, 0),
  (100, 5, 'stamp', 266, 4365, 0),
  (100, 6, 'span', 14, 2378, 0),
  (100, 7, 'flag', 45, 1, 0),
  (100, 8, 'doc', 41, 2048, 11),
  (100, 9, 'qty', 2, 4, 0),
  (100, 10, 'status', 0, 3, 0),
  (100, 11, 'created', 7, 4, 0),
  (100, 12, 'fee', 8, 4098, 0),
  (100, 13, 'ratio', 5, 4351, 0),
  (100, 14, 'body', 40, 2048, 1),
  (100, 15, 'day', 10, 2052, 0),
  (100, 16, 'years', 14, 1794, 0),
  (101, 1, 'x', 2, 4, 0);
INSERT INTO sysdefaults VALUES
  (100, 9, 'L', 'AAAAAAAAqA 42', 'T'),
  (100, 10, 'L', 'O''B', 'T'),
  (100, 11, 'T', NULL, 'T'),
  (100, 5, 'C', NULL, 'T'),
  (100, 2, 'L', 'AAAABA 9.5', 'P');
)sql";

struct Expected {
    std::string name, type, code, size, digits, nullable, def;
};

// A number as the driver writes it: PostgreSQL's division keeps a float
// where Informix keeps a decimal; both are whole here.
std::string Whole(const std::string& text)
{
    const auto dot = text.find('.');
    return dot != std::string::npos && text.find_first_not_of('0', dot + 1) == std::string::npos ? text.substr(0, dot)
                                                                                                  : text;
}

} // namespace

TEST(InformixColumnDecoding, TheCatalogueEncodingsComeOutAsTheColumnListReadsThem)
{
    const auto client = OdbcClient::OnNewPostgresDatabase("ifxcat", kCatalogue);
    DB_VERSION_INFO v;
    v.dbmsType = VQDB_DB_INFORMIX;
    v.dbmsSubType = VQDB_DB_SUB_TYPE_UNKNOWN;
    v.majorVersion = 14;
    v.minorVersion = 0;
    CQueryBuilder builder(v);
    const std::string sql = builder.GetQuery(VQDB_QUERY_COLUMNLIST, "shop", "orders", "", true).str();
    ASSERT_FALSE(sql.empty());
    OdbcResult r;
    ASSERT_NO_THROW(r = client->Run(sql)) << sql;
    ASSERT_EQ(r.columns.size(), 18u);
    EXPECT_EQ(r.columns[5], "type_name");

    const std::vector<Expected> expected = {
        {"id", "SERIAL", "4", "10", "0", "0", "<null>"},
        {"price", "DECIMAL", "3", "10", "2", "1", "<null>"},  // a procedure's default is not the column's
        {"note", "VARCHAR", "12", "200", "<null>", "1", "<null>"},
        {"wide", "VARCHAR", "12", "255", "<null>", "1", "<null>"},
        {"stamp", "DATETIME YEAR TO FRACTION(3)", "93", "17", "3", "0", "CURRENT"},
        {"span", "INTERVAL DAY(3) TO SECOND", "110", "9", "<null>", "1", "<null>"},
        {"flag", "BOOLEAN", "-7", "1", "<null>", "1", "<null>"},
        {"doc", "CLOB", "-1", "2048", "<null>", "1", "<null>"},
        {"qty", "INTEGER", "4", "10", "0", "1", "42"},
        {"status", "CHAR", "1", "3", "<null>", "1", "'O''B'"},
        {"created", "DATE", "91", "10", "<null>", "1", "TODAY"},
        {"fee", "MONEY", "3", "16", "2", "1", "<null>"},
        {"ratio", "DECIMAL", "3", "16", "255", "1", "<null>"},
        {"body", "LVARCHAR", "-1", "2048", "<null>", "1", "<null>"},
        {"day", "DATETIME YEAR TO DAY", "91", "8", "<null>", "1", "<null>"},
        {"years", "INTERVAL YEAR(5) TO MONTH", "107", "7", "<null>", "1", "<null>"},
    };
    ASSERT_EQ(r.rows.size(), expected.size()) << sql;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& row = r.rows[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(OdbcClient::Cell(row, 1), "shop");
        EXPECT_EQ(OdbcClient::Cell(row, 2), "orders");
        EXPECT_EQ(OdbcClient::Cell(row, 3), e.name);
        EXPECT_EQ(OdbcClient::Cell(row, 5), e.type);
        EXPECT_EQ(Whole(OdbcClient::Cell(row, 4)), e.code);
        EXPECT_EQ(Whole(OdbcClient::Cell(row, 6)), e.size);
        EXPECT_EQ(Whole(OdbcClient::Cell(row, 8)), e.digits);
        EXPECT_EQ(OdbcClient::Cell(row, 10), e.nullable);
        EXPECT_EQ(OdbcClient::Cell(row, 12), e.def);
        EXPECT_EQ(OdbcClient::Cell(row, 17), e.nullable == "0" ? "NO" : "YES");
        EXPECT_EQ(Whole(OdbcClient::Cell(row, 16)), std::to_string(i + 1));
    }
}
