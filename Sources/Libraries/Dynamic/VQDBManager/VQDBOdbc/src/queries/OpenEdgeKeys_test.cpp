// The OpenEdge key queries pair the constraint tables of the SQL catalogue:
// a primary, unique or foreign key's columns come from SYS_KEYCOL_USAGE in
// key order, and a foreign key's columns meet the referenced key's columns
// at the same position. No OpenEdge server runs here: the three tables are
// laid out with their documented columns in a schema of the throwaway
// PostgreSQL, which evaluates the queries as the builder writes them.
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
CREATE TABLE sysprogress.sys_tbl_constrs (cnstrname varchar(32), cnstrtype varchar(1), idxname varchar(32),
                                          owner varchar(32), tblname varchar(32));
CREATE TABLE sysprogress.sys_keycol_usage (cnstrname varchar(32), colname varchar(32), colposition integer,
                                           owner varchar(32), tblname varchar(32));
CREATE TABLE sysprogress.sys_ref_constrs (cnstrname varchar(32), deleterule varchar(1), owner varchar(32),
                                          refcnstrname varchar(32), refowner varchar(32), reftblname varchar(32),
                                          tblname varchar(32));
INSERT INTO sysprogress.sys_tbl_constrs VALUES
  ('pk_cust', 'P', 'i1', 'pub', 'customer'), ('uq_cust', 'U', 'i2', 'pub', 'customer'),
  ('fk_order_cust', 'F', 'i3', 'pub', 'orders'), ('pk_order', 'P', 'i4', 'pub', 'orders');
INSERT INTO sysprogress.sys_keycol_usage VALUES
  ('pk_cust', 'region', 1, 'pub', 'customer'), ('pk_cust', 'custnum', 2, 'pub', 'customer'),
  ('uq_cust', 'email', 1, 'pub', 'customer'),
  ('fk_order_cust', 'cust_no', 2, 'pub', 'orders'), ('fk_order_cust', 'cust_region', 1, 'pub', 'orders'),
  ('pk_order', 'ordernum', 1, 'pub', 'orders');
INSERT INTO sysprogress.sys_ref_constrs VALUES ('fk_order_cust', 'N', 'pub', 'pk_cust', 'pub', 'customer', 'orders');
)sql";

} // namespace

TEST(OpenEdgeKeys, KeyColumnsPairInKeyOrder)
{
    const auto client = OdbcClient::OnNewPostgresDatabase("oecat", kCatalogue);
    DB_VERSION_INFO v;
    v.dbmsType = VQDB_DB_PROGRESS;
    v.dbmsSubType = VQDB_DB_SUB_TYPE_UNKNOWN;
    v.majorVersion = 11;
    v.minorVersion = 7;
    CQueryBuilder builder(v);

    OdbcResult r;
    const std::string fk = builder.GetQuery(VQDB_QUERY_FOREIGNKEYLIST, "pub", "orders", false, false).str();
    ASSERT_NO_THROW(r = client->Run(fk)) << fk;
    ASSERT_EQ(r.columns.size(), 14u);
    ASSERT_EQ(r.rows.size(), 2u) << fk;
    const std::vector<std::vector<std::string> > fkRows = {{"pub", "customer", "region", "pub", "orders", "cust_region", "1"},
                                                           {"pub", "customer", "custnum", "pub", "orders", "cust_no", "2"}};
    for (std::size_t i = 0; i < fkRows.size(); ++i) {
        const auto& row = r.rows[i];
        EXPECT_EQ(OdbcClient::Cell(row, 1), fkRows[i][0]);
        EXPECT_EQ(OdbcClient::Cell(row, 2), fkRows[i][1]);
        EXPECT_EQ(OdbcClient::Cell(row, 3), fkRows[i][2]);
        EXPECT_EQ(OdbcClient::Cell(row, 5), fkRows[i][3]);
        EXPECT_EQ(OdbcClient::Cell(row, 6), fkRows[i][4]);
        EXPECT_EQ(OdbcClient::Cell(row, 7), fkRows[i][5]);
        EXPECT_EQ(OdbcClient::Cell(row, 8), fkRows[i][6]);
        EXPECT_EQ(OdbcClient::Cell(row, 10), "3");
        EXPECT_EQ(OdbcClient::Cell(row, 11), "fk_order_cust");
        EXPECT_EQ(OdbcClient::Cell(row, 12), "pk_cust");
    }

    const std::string uq = builder.GetQuery(VQDB_QUERY_UNIQUECONSTRAINTLIST, "pub", "customer", false, false).str();
    ASSERT_NO_THROW(r = client->Run(uq)) << uq;
    ASSERT_EQ(r.rows.size(), 1u) << uq;
    EXPECT_EQ(OdbcClient::Cell(r.rows[0], 0), "uq_cust");
    EXPECT_EQ(OdbcClient::Cell(r.rows[0], 1), "email");
    EXPECT_EQ(OdbcClient::Cell(r.rows[0], 3), "pub");
    EXPECT_EQ(OdbcClient::Cell(r.rows[0], 4), "customer");

    const std::string pk = builder.GetQuery(VQDB_QUERY_PRIMARYKEYLIST, "pub", "customer", false, false).str();
    ASSERT_NO_THROW(r = client->Run(pk)) << pk;
    ASSERT_EQ(r.rows.size(), 2u) << pk;
    EXPECT_EQ(OdbcClient::Cell(r.rows[0], 3), "region");
    EXPECT_EQ(OdbcClient::Cell(r.rows[1], 3), "custnum");

    // A table of another owner, and a name that would close the literal, find nothing.
    const std::string other = builder.GetQuery(VQDB_QUERY_FOREIGNKEYLIST, "pub", "orders' OR '1' = '1", false, false).str();
    ASSERT_NO_THROW(r = client->Run(other)) << other;
    EXPECT_TRUE(r.rows.empty());
}
