// The MariaDB and MySQL query sets against a throwaway MariaDB through the
// MariaDB ODBC driver: every variant runs over a fixture database and
// returns the columns of its kind's contract in order. The MySQL set uses
// only what MariaDB shares with MySQL (information_schema, mysql.user and
// mysql.procs_priv), so it runs here whole.
#include "queries/VQDBQueries.h"
#include "queries/testing/OdbcClient.h"
#include "queries/testing/QuerySetVariants.h"
#include "resources/VQDBOdbcRc/ResourceManager.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

using morvane::testing::MariaDbServer;
using morvane::testing::OdbcClient;
using morvane::testing::OdbcResult;

namespace {

const char* kFixture = R"sql(
CREATE DATABASE shop;
USE shop;
CREATE TABLE customer (
  id INT AUTO_INCREMENT PRIMARY KEY,
  name VARCHAR(40) NOT NULL COMMENT 'Full name',
  email VARCHAR(100) UNIQUE,
  created DATETIME DEFAULT CURRENT_TIMESTAMP,
  status CHAR(1) DEFAULT 'A',
  CONSTRAINT status_known CHECK (status IN ('A', 'B'))) COMMENT = 'People who buy' ENGINE = InnoDB;
CREATE TABLE orders (
  no INT PRIMARY KEY,
  customer_id INT NOT NULL,
  total DECIMAL(10,2) DEFAULT 0,
  note VARCHAR(200) DEFAULT '',
  CONSTRAINT fk_customer FOREIGN KEY (customer_id) REFERENCES customer (id) ON DELETE CASCADE,
  CONSTRAINT orders_customer_no UNIQUE (customer_id, no),
  INDEX orders_note_idx (note DESC, total)) ENGINE = InnoDB;
CREATE TABLE `unsigned ``max` (k BIGINT UNSIGNED AUTO_INCREMENT PRIMARY KEY);
INSERT INTO `unsigned ``max` VALUES (18446744073709551615);
CREATE TABLE signed_max (k BIGINT AUTO_INCREMENT PRIMARY KEY);
INSERT INTO signed_max VALUES (-5), (9223372036854775807);
CREATE TABLE float_max (k FLOAT AUTO_INCREMENT PRIMARY KEY);
INSERT INTO float_max VALUES (1.5), (2.5);
CREATE TABLE no_keys_yet (k INT AUTO_INCREMENT PRIMARY KEY);
CREATE SEQUENCE order_no START WITH 1000 INCREMENT BY 10;
CREATE TABLE parts (id INT PRIMARY KEY, w INT DEFAULT 1, w2 INT AS (w * 2) VIRTUAL, w3 INT AS (w + 1) STORED);
CREATE VIEW big_orders AS SELECT no, total FROM orders WHERE total > 100;
CREATE FUNCTION order_count(c INT) RETURNS BIGINT READS SQL DATA RETURN (SELECT COUNT(*) FROM orders WHERE customer_id = c);
CREATE PROCEDURE reset_note(n INT) UPDATE orders SET note = NULL WHERE no = n;
CREATE TRIGGER customer_touch BEFORE UPDATE ON customer FOR EACH ROW SET NEW.created = NOW();
CREATE USER 'bob'@'%';
GRANT SELECT ON *.* TO 'bob'@'%';
GRANT INSERT ON shop.orders TO 'bob'@'%';
GRANT EXECUTE ON PROCEDURE shop.reset_note TO 'bob'@'%';
)sql";

using Columns = std::vector<std::string>;

const std::map<std::string, std::pair<Columns, Columns> >& Contracts()
{
    static const std::map<std::string, std::pair<Columns, Columns> > c = {
        {"VQDB_QUERY_VIEWLIST", {{"table_schem", "table_name", "view_definition", "piece"}, {"table_schem", "table_name"}}},
        {"VQDB_QUERY_STOREDPROCEDURELIST",
         {{"procedure_schem", "procedure_name", "procedure_text", "piece"}, {"procedure_schem", "procedure_name"}}},
        {"VQDB_QUERY_FUNCTIONLIST",
         {{"function_schem", "function_name", "function_text", "piece", "specific_name", "language", "return_type"},
          {"function_schem", "function_name"}}},
        {"VQDB_QUERY_TRIGGERLIST", {{"trigger_schem", "trigger_name", "trigger_text", "piece"}, {"trigger_schem", "trigger_name"}}},
        {"VQDB_QUERY_USERACCOUNTLIST", {{"account", "host", "privileges"}, {}}},
        {"VQDB_QUERY_TABLE_PRIVILEGES", {{"grantee", "table_schem", "table_name", "privilege", "is_grantable"}, {}}},
        {"VQDB_QUERY_PROCEDURE_PRIVILEGES",
         {{"grantee", "routine_schem", "routine_name", "routine_type", "privilege"}, {}}},
        {"VQDB_QUERY_TABLELIST", {{"table_cat", "table_schem", "table_name", "table_type", "remarks"}, {}}},
        {"VQDB_QUERY_COLUMNDEFAULTVALUELIST",
         {{"table_schem", "table_name", "column_name", "column_type", "is_nullable", "column_key", "column_def", "extra"}, {}}},
        {"VQDB_QUERY_COLUMNIDENTITYLIST",
         {{"table_schem", "table_name", "column_name", "start_value", "increment", "generation"}, {}}},
        {"VQDB_QUERY_COLUMNLIST",
         {{"table_cat", "table_schem", "table_name", "column_name", "data_type", "type_name", "column_size",
           "buffer_length", "decimal_digits", "num_prec_radix", "nullable", "remarks", "column_def", "sql_data_type",
           "sql_datetime_sub", "char_octet_length", "ordinal_position", "is_nullable", "character_set_name",
           "collation_name"},
          {}}},
        {"VQDB_QUERY_INDEXLIST",
         {{"table_cat", "table_schem", "table_name", "non_unique", "index_qualifier", "index_name", "type",
           "ordinal_position", "column_name", "asc_or_desc", "cardinality", "pages", "filter_condition", "sub_part",
           "index_kind"},
          {}}},
        {"VQDB_QUERY_FOREIGNKEYLIST",
         {{"pktable_cat", "pktable_schem", "pktable_name", "pkcolumn_name", "fktable_cat", "fktable_schem",
           "fktable_name", "fkcolumn_name", "key_seq", "update_rule", "delete_rule", "fk_name", "pk_name",
           "deferrability"},
          {}}},
        {"VQDB_QUERY_PRIMARYKEYLIST",
         {{"table_cat", "table_schem", "table_name", "column_name", "key_seq", "pk_name", "sub_part"}, {}}},
        {"VQDB_QUERY_UNIQUECONSTRAINTLIST",
         {{"constraint_name", "column_name", "position", "table_schem", "table_name"}, {}}},
        {"VQDB_QUERY_CHECKCONSTRAINTLIST", {{"constraint_name", "check_clause", "table_schem", "table_name"}, {}}},
        {"VQDB_QUERY_COMMENTLIST", {{"column_name", "comments", "table_schem", "table_name"}, {}}},
        {"VQDB_QUERY_COLUMNIDENTITYMAXLIST", {{"identity_max"}, {}}},
        {"VQDB_QUERY_SEQUENCELIST",
         {{"sequence_owner", "sequence_name", "min_value", "max_value", "increment_by", "cycle_flag", "order_flag",
           "cache_size", "last_number"},
          {}}},
    };
    return c;
}

std::pair<std::string, std::string> Sample(const std::string& kind)
{
    static const std::map<std::string, std::string> o = {
        {"VQDB_QUERY_VIEWLIST", "big_orders"},           {"VQDB_QUERY_STOREDPROCEDURELIST", "reset_note"},
        {"VQDB_QUERY_FUNCTIONLIST", "order_count"},      {"VQDB_QUERY_TRIGGERLIST", "customer_touch"},
        {"VQDB_QUERY_USERACCOUNTLIST", "bob@%"},         {"VQDB_QUERY_TABLE_PRIVILEGES", "bob@%"},
        {"VQDB_QUERY_PROCEDURE_PRIVILEGES", "bob@%"},    {"VQDB_QUERY_TABLELIST", "customer"},
        {"VQDB_QUERY_CHECKCONSTRAINTLIST", "customer"},  {"VQDB_QUERY_COMMENTLIST", "customer"},
        {"VQDB_QUERY_COLUMNDEFAULTVALUELIST", "orders"}, {"VQDB_QUERY_COLUMNLIST", "customer"},
        {"VQDB_QUERY_COLUMNIDENTITYLIST", "customer"},
        {"VQDB_QUERY_INDEXLIST", "orders"},              {"VQDB_QUERY_FOREIGNKEYLIST", "orders"},
        {"VQDB_QUERY_PRIMARYKEYLIST", "orders"},         {"VQDB_QUERY_UNIQUECONSTRAINTLIST", "orders"},
        {"VQDB_QUERY_SEQUENCELIST", "order_no"},
    };
    const auto it = o.find(kind);
    return {"shop", it == o.end() ? std::string() : it->second};
}

DB_VERSION_INFO MySqlFamily(bool maria)
{
    DB_VERSION_INFO v;
    v.dbmsType = VQDB_DB_MySQL;
    v.dbmsSubType = maria ? VQDB_MySQL_FOR_MariaDB : 0;
    v.majorVersion = 10;
    v.minorVersion = 11;
    return v;
}

std::vector<std::string> Column(const OdbcResult& r, std::size_t i)
{
    std::vector<std::string> out;
    for (const auto& row : r.rows)
        out.push_back(i < row.size() && row[i] ? *row[i] : "<null>");
    return out;
}

class MariaDbQuerySets : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite()
    {
        auto& db = MariaDbServer::instance();
        db.query(kFixture);
        client_ = std::make_unique<OdbcClient>(
            OdbcClient::MariaDbDriver(), "Server = " + std::string(MariaDbServer::host()) +
                                             "\nPort = " + std::to_string(db.port()) + "\nUser = root\nPassword =\n");
    }
    static void TearDownTestSuite() { client_.reset(); }
    static std::unique_ptr<OdbcClient> client_;
};

std::unique_ptr<OdbcClient> MariaDbQuerySets::client_;

} // namespace

TEST_P(MariaDbQuerySets, EveryVariantReturnsItsContractColumns)
{
    const bool maria = GetParam();
    const std::string set = VQDBOdbcRc::ResourceManager::getInstance().getResource(maria ? 28u : 30u);
    int ran = 0;
    for (const auto& v : morvane::testing::VariantsOf(set)) {
        if (v.emptyBody)
            continue;
        SCOPED_TRACE(v.kind + " variant " + std::to_string(v.index));
        const auto contract = Contracts().find(v.kind);
        ASSERT_NE(contract, Contracts().end()) << "no contract for the kind";
        const bool withBody = v.conditions.count("withbody") != 0 || contract->second.second.empty();
        Columns expected = withBody ? contract->second.first : contract->second.second;
        // MariaDB's defaults carry a generated column's kind last.
        if (maria && v.kind == "VQDB_QUERY_COLUMNDEFAULTVALUELIST")
            expected.push_back("generated");
        // The largest key of one table: its quoted names, not patterns, and a
        // BIGINT UNSIGNED key at its maximum, which the driver gives a
        // double of only when the server made it (and the server's MAX of
        // such a column in a sum is -1). The variant without a schema reads
        // the session's database. The maximum is read from the key's index,
        // never by a scan of the table: on a large table a scan held up the
        // whole structure reading.
        if (v.kind == "VQDB_QUERY_COLUMNIDENTITYMAXLIST") {
            client_->Run("USE shop");
            const struct {
                const char* table;
                std::optional<double> largest;
            } cases[] = {
                {"`unsigned ``max`", 18446744073709551615.0},
                {"`signed_max`", 9223372036854775807.0},
                {"`float_max`", 2.5},
                {"`no_keys_yet`", std::nullopt},
            };
            for (const auto& c : cases) {
                const std::string sql = morvane::testing::BuildVariant(
                    v, MySqlFamily(maria), {{"SchemaPattern", "`shop`"}, {"ObjectPattern", c.table}, {"ColumnPattern", "`k`"}});
                OdbcResult r;
                ASSERT_NO_THROW(r = client_->Run(sql)) << sql;
                EXPECT_EQ(r.columns, expected) << sql;
                ASSERT_EQ(r.rows.size(), 1u) << sql;
                ASSERT_EQ(r.rows[0][0].has_value(), c.largest.has_value()) << sql;
                if (c.largest) {
                    EXPECT_DOUBLE_EQ(std::stod(*r.rows[0][0]), *c.largest) << sql;
                }
                OdbcResult plan;
                ASSERT_NO_THROW(plan = client_->Run("EXPLAIN " + sql)) << sql;
                const auto extra = std::find(plan.columns.begin(), plan.columns.end(), "extra");
                ASSERT_NE(extra, plan.columns.end());
                ASSERT_EQ(plan.rows.size(), 1u) << sql;
                const auto& said = plan.rows[0][static_cast<std::size_t>(extra - plan.columns.begin())];
                EXPECT_TRUE(said && (*said == "Select tables optimized away" || *said == "No matching min/max row"))
                    << sql << ": " << said.value_or("<null>");
            }
            ++ran;
            continue;
        }
        const auto [schema, object] = Sample(v.kind);
        for (const auto& [s, o] : std::vector<std::pair<std::string, std::string> >{{schema, object}, {"%", "%"}, {"", ""}}) {
            const std::string sql = morvane::testing::BuildVariant(v, MySqlFamily(maria), {{"SchemaPattern", s}, {"ObjectPattern", o}});
            OdbcResult r;
            ASSERT_NO_THROW(r = client_->Run(sql)) << sql;
            EXPECT_EQ(r.columns, expected) << sql;
            EXPECT_FALSE(r.rows.empty()) << "nothing found for " << s << "." << o << ": " << sql;
        }
        ++ran;
    }
    EXPECT_GE(ran, maria ? 19 : 18);
}

TEST_P(MariaDbQuerySets, RowsDescribeTheFixture)
{
    CQueryBuilder b(MySqlFamily(GetParam()));
    auto run = [&](enVQDB_QUERY kind, const char* object, bool body = false) {
        return client_->Run(b.GetQuery(kind, "shop", object, body, false).str());
    };
    OdbcResult fk = run(VQDB_QUERY_FOREIGNKEYLIST, "orders");
    ASSERT_EQ(fk.rows.size(), 1u);
    EXPECT_EQ(*fk.rows[0][2], "customer");
    EXPECT_EQ(*fk.rows[0][10], "0");
    EXPECT_EQ(*fk.rows[0][11], "fk_customer");
    EXPECT_EQ(Column(run(VQDB_QUERY_UNIQUECONSTRAINTLIST, "orders"), 1), (std::vector<std::string>{"customer_id", "no"}));
    OdbcResult ix = run(VQDB_QUERY_INDEXLIST, "orders");
    // The foreign key's own index, then the declared one; constraint indexes are left out.
    EXPECT_EQ(Column(ix, 5), (std::vector<std::string>{"orders_note_idx", "orders_note_idx"}));
    EXPECT_EQ(Column(ix, 9), (std::vector<std::string>{"D", "A"}));
    OdbcResult defaults = run(VQDB_QUERY_COLUMNDEFAULTVALUELIST, "orders");
    EXPECT_EQ(Column(defaults, 2), (std::vector<std::string>{"no", "customer_id", "total", "note"}));
    EXPECT_EQ(Column(defaults, 3)[2], "decimal(10,2)");
    if (GetParam()) {
        // A generated column gives its expression as its default and its
        // kind last; a sequence is listed by name, its values read apart.
        OdbcResult generated = run(VQDB_QUERY_COLUMNDEFAULTVALUELIST, "parts");
        EXPECT_EQ(Column(generated, 6), (std::vector<std::string>{"<null>", "1", "`w` * 2", "`w` + 1"}));
        EXPECT_EQ(Column(generated, 8), (std::vector<std::string>{"<null>", "<null>", "VIRTUAL", "STORED"}));
        OdbcResult sequences = run(VQDB_QUERY_SEQUENCELIST, "order_no");
        EXPECT_EQ(Column(sequences, 1), (std::vector<std::string>{"order_no"}));
    }
    OdbcResult comments = run(VQDB_QUERY_COMMENTLIST, "customer");
    EXPECT_EQ(Column(comments, 1), (std::vector<std::string>{"People who buy", "Full name"}));
    OdbcResult accounts = client_->Run(b.GetQuery(VQDB_QUERY_USERACCOUNTLIST, "", "bob@%", false, false).str());
    ASSERT_EQ(accounts.rows.size(), 1u);
    EXPECT_EQ(*accounts.rows[0][2], "SELECT");  // global privileges only
    OdbcResult cols = run(VQDB_QUERY_COLUMNLIST, "customer");
    EXPECT_EQ(Column(cols, 4), (std::vector<std::string>{"4", "12", "12", "93", "1"}));
}

// A unique key on the first characters of a column comes with the indexes,
// which keep its prefix, and not with the unique constraints; each
// character column gives its own character set and collation.
TEST_P(MariaDbQuerySets, PrefixUniqueKeysAndCollationsComeWhole)
{
    MariaDbServer::instance().query(
        "DROP DATABASE IF EXISTS strong; CREATE DATABASE strong CHARACTER SET utf8mb4;"
        "CREATE TABLE strong.t (id INT PRIMARY KEY, name VARCHAR(20) COLLATE utf8mb4_bin, l1 VARCHAR(5) CHARACTER SET latin1,"
        " n INT, UNIQUE KEY u_pref (name(5)), UNIQUE KEY u_whole (l1));"
        "CREATE TABLE strong.p (a INT, name VARCHAR(20), body BLOB, PRIMARY KEY (a, name(5), body(3)));");
    CQueryBuilder b(MySqlFamily(GetParam()));
    auto run = [&](enVQDB_QUERY kind) { return client_->Run(b.GetQuery(kind, "strong", "t", false, false).str()); };
    EXPECT_EQ(Column(run(VQDB_QUERY_UNIQUECONSTRAINTLIST), 0), (std::vector<std::string>{"u_whole"}));
    const OdbcResult ix = run(VQDB_QUERY_INDEXLIST);
    EXPECT_EQ(Column(ix, 5), (std::vector<std::string>{"u_pref"}));
    EXPECT_EQ(Column(ix, 3), (std::vector<std::string>{"0"}));
    EXPECT_EQ(Column(ix, 13), (std::vector<std::string>{"5"}));
    const OdbcResult cols = run(VQDB_QUERY_COLUMNLIST);
    std::vector<std::string> sets;
    for (std::size_t i = 0; i < cols.rows.size(); ++i)
        sets.push_back(Column(cols, 18)[i] + ":" + Column(cols, 19)[i]);
    EXPECT_EQ(sets, (std::vector<std::string>{"<null>:<null>", "utf8mb4:utf8mb4_bin", "latin1:latin1_swedish_ci",
                                              "<null>:<null>"}));
    // A primary key's columns, each with the prefix it keys.
    const OdbcResult pk = client_->Run(b.GetQuery(VQDB_QUERY_PRIMARYKEYLIST, "strong", "p", false, false).str());
    EXPECT_EQ(Column(pk, 3), (std::vector<std::string>{"a", "name", "body"}));
    EXPECT_EQ(Column(pk, 6), (std::vector<std::string>{"<null>", "5", "3"}));
    MariaDbServer::instance().query("DROP DATABASE strong");
}

TEST_P(MariaDbQuerySets, HostileNamesAreData)
{
    static bool created = false;
    const std::vector<std::string> names = {"q'uote", "back\\slash", "dq\"uote", "bq`tick", "semi;colon",
                                            "under_score", "grüße", "x' OR '1'='1", "per%cent"};
    if (!created) {
        std::string ddl = "CREATE DATABASE `in'j\\ect`;\n";
        for (const auto& n : names) {
            std::string quoted;
            for (char c : n)
                quoted += c == '`' ? std::string("``") : std::string(1, c);
            ddl += "CREATE TABLE `in'j\\ect`.`" + quoted + "` (id INT PRIMARY KEY);\n";
        }
        ddl += "CREATE TABLE `in'j\\ect`.`underXscore` (id INT PRIMARY KEY);\n";
        MariaDbServer::instance().query(ddl);
        created = true;
    }
    CQueryBuilder b(MySqlFamily(GetParam()));
    for (const auto& n : names) {
        SCOPED_TRACE(n);
        OdbcResult t = client_->Run(b.GetQuery(VQDB_QUERY_TABLELIST, "in'j\\ect", n.c_str(), false, false).str());
        EXPECT_EQ(Column(t, 2), (std::vector<std::string>{n}));
        OdbcResult pk = client_->Run(b.GetQuery(VQDB_QUERY_PRIMARYKEYLIST, "in'j\\ect", n.c_str(), false, false).str());
        EXPECT_EQ(Column(pk, 3), (std::vector<std::string>{"id"}));
        OdbcResult count = client_->Run(b.GetQuery(VQDB_QUERY_TABLEROWCOUNT, "in'j\\ect", n.c_str(), true, false).str());
        EXPECT_EQ(Column(count, 0), (std::vector<std::string>{"0"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, MariaDbQuerySets, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "MariaDB" : "MySQL"; });
