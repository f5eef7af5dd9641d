// The generic query set through the SQLite ODBC driver: SQLite is a DBMS
// without a set of its own, served by the generic set alone; its view texts
// come from sqlite_master.
#include "queries/VQDBQueries.h"
#include "queries/testing/OdbcClient.h"
#include "queries/testing/QuerySetVariants.h"
#include "resources/VQDBOdbcRc/ResourceManager.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>

using morvane::testing::OdbcClient;
using morvane::testing::OdbcResult;

namespace {

const char* kFixture = R"sql(
CREATE TABLE customer (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL);
INSERT INTO customer (name) VALUES ('a'), ('b'), ('c');
CREATE TABLE "q'uo""te;x" (id INTEGER PRIMARY KEY);
INSERT INTO "q'uo""te;x" VALUES (7);
CREATE TABLE "back\sl`ash" (id INTEGER PRIMARY KEY);
INSERT INTO "back\sl`ash" VALUES (1), (2);
CREATE TABLE "grüße" (id INTEGER PRIMARY KEY);
CREATE TABLE "per%cent_x" (id INTEGER PRIMARY KEY);
INSERT INTO "per%cent_x" VALUES (5);
CREATE VIEW named_customers AS SELECT name FROM customer WHERE name <> '';
CREATE VIEW "v'2" AS SELECT 1 AS one;
CREATE TABLE line (a INTEGER, b INTEGER, note TEXT UNIQUE, PRIMARY KEY (a, b));
CREATE INDEX line_b_desc ON line (b DESC, a);
CREATE TABLE coded (code TEXT COLLATE NOCASE, part TEXT, n INTEGER, PRIMARY KEY (code, part COLLATE RTRIM, n)) WITHOUT ROWID;
CREATE TRIGGER "touch'd" AFTER INSERT ON customer BEGIN UPDATE customer SET name = name || ';' WHERE id = NEW.id; END;
)sql";

class SqliteAllSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The SQLite driver converts wide text through the C library's
        // character locale: a program that runs it has a UTF-8 one, or
        // non-ASCII names are lost on the way.
        ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
        const auto db = dir_ / "fixture.db";
        const auto r = morvane::testing::runProcess({"sqlite3", db.string()}, kFixture);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        client_ = std::make_unique<OdbcClient>(OdbcClient::SqliteDriver(), "Database = " + db.string() + "\n");
        // What the session takes as the driver description: the data
        // source's entry in the driver manager's list.
        builder_.SetDriverDescription(client_->DataSourceDescription().c_str());
        ASSERT_NE(client_->DataSourceDescription().find("sqlite"), std::string::npos);
    }

    void TearDown() override { setlocale(LC_CTYPE, "C"); }

    morvane::testing::TempDir dir_;
    std::unique_ptr<OdbcClient> client_;
    CQueryBuilder builder_;  // the unknown DBMS, as SQLite is identified
};

} // namespace

TEST_F(SqliteAllSet, EveryVariantRunsWithItsContractColumnCount)
{
    DB_VERSION_INFO unknown;
    const std::string set = VQDBOdbcRc::ResourceManager::getInstance().getResource(22u);
    struct Sample {
        std::string schema, object, column;
        std::size_t columns;
    };
    int ran = 0;
    for (const auto& v : morvane::testing::VariantsOf(set)) {
        if (v.emptyBody)
            continue;
        SCOPED_TRACE(v.kind + " variant " + std::to_string(v.index));
        Sample s{"main", "customer", "id", 1};
        if (v.kind == "VQDB_QUERY_IDENTITYCOLUMNMAX")
            s = {"main.customer", "id", "", 1};  // the table as one name, then the column
        if (v.kind == "VQDB_QUERY_VIEWLIST")
            s = {"", "named_customers", "", v.conditions.count("withbody") ? 4u : 2u};
        if (v.kind == "VQDB_QUERY_INDEXLIST")
            s = {"", "line", "", 14};  // each key's collation last
        if (v.kind == "VQDB_QUERY_PRIMARYKEYLIST")
            s = {"", "line", "", 7};  // each key's collation last
        if (v.kind == "VQDB_QUERY_CHECKCONSTRAINTLIST")
            s = {"", "customer", "", 4};  // the table's CREATE TABLE in the clause's place
        if (v.kind == "VQDB_QUERY_TRIGGERLIST")
            s = {"", "touch'd", "", v.conditions.count("withbody") ? 4u : 2u};
        const std::string sql = morvane::testing::BuildVariant(
            v, unknown, {{"SchemaPattern", s.schema}, {"ObjectPattern", s.object}, {"ColumnPattern", s.column}});
        OdbcResult r;
        ASSERT_NO_THROW(r = client_->Run(sql)) << sql;
        EXPECT_EQ(r.columns.size(), s.columns) << sql;
        ASSERT_FALSE(r.rows.empty()) << sql;
        ++ran;
    }
    EXPECT_EQ(ran, 16);
}

TEST_F(SqliteAllSet, AnswersOfTheBuilder)
{
    auto one = [&](const Vqe::U8CString& sql) {
        OdbcResult r = client_->Run(sql.str());
        EXPECT_EQ(r.rows.size(), 1u) << sql.c_str();
        return r.rows.empty() || !r.rows[0][0] ? std::string("<none>") : *r.rows[0][0];
    };
    EXPECT_EQ(one(builder_.GetQuery(VQDB_QUERY_TABLEROWCOUNT, "", "customer", true, false)), "3");
    EXPECT_EQ(one(builder_.GetQuery(VQDB_QUERY_TABLEROWCOUNT, "main", "q'uo\"te;x", true, false)), "1");
    EXPECT_EQ(one(builder_.GetQuery(VQDB_QUERY_TABLEROWCOUNT, "", "back\\sl`ash", true, false)), "2");
    EXPECT_EQ(one(builder_.GetQuery(VQDB_QUERY_TABLEROWCOUNT, "", "grüße", true, false)), "0");
    EXPECT_EQ(one(builder_.GetQuery(VQDB_QUERY_COLUMNIDENTITYMAXLIST, "", "per%cent_x", "id", true)), "5");
    EXPECT_EQ(one(builder_.GetQuery(VQDB_QUERY_COLUMNIDENTITYMAXLIST, "", "customer", "id", true)), "3");
    EXPECT_EQ(one(builder_.GetQuery(VQDB_QUERY_COLUMNIDENTITYMAXLIST, "main", "q'uo\"te;x", "id", true)), "7");
    CQueryBuilder::Params p{{"SchemaPattern", "main.customer"}, {"ObjectPattern", "id"}};
    OdbcResult ident = client_->Run(builder_.GetQuery(VQDB_QUERY_IDENTITYCOLUMNMAX, p, true, false).str());
    ASSERT_EQ(ident.columns, (std::vector<std::string>{"ident"}));
    EXPECT_EQ(*ident.rows[0][0], "3");

    OdbcResult views = client_->Run(builder_.GetQuery(VQDB_QUERY_VIEWLIST, "", "", true, false).str());
    ASSERT_EQ(views.rows.size(), 2u);
    EXPECT_FALSE(views.rows[0][0].has_value());  // SQLite has no schemas
    EXPECT_EQ(*views.rows[0][1], "named_customers");
    EXPECT_NE(views.rows[0][2]->find("WHERE name <> ''"), std::string::npos);
    OdbcResult quoted = client_->Run(builder_.GetQuery(VQDB_QUERY_VIEWLIST, "", "v'2", false, false).str());
    ASSERT_EQ(quoted.rows.size(), 1u);
    EXPECT_EQ(*quoted.rows[0][1], "v'2");
    // The indexes that CREATE INDEX and UNIQUE made, column by column in key
    // order with their direction; not the one SQLite made for the composite
    // primary key, nor the driver's own index of a rowid key.
    CQueryBuilder::Params all{{"ObjectPattern", "%"}, {"ObjectPatternOperator", "LIKE"}};
    OdbcResult indexes = client_->Run(builder_.GetQuery(VQDB_QUERY_INDEXLIST, all, true, false).str());
    std::string listed;
    for (const auto& row : indexes.rows)
        listed += *row[2] + "|" + *row[3] + "|" + *row[5] + "|" + *row[7] + "|" + *row[8] + "|" + *row[9] + "\n";
    EXPECT_EQ(listed, "line|1|line_b_desc|1|b|D\nline|1|line_b_desc|2|a|A\nline|0|sqlite_autoindex_line_1|1|note|A\n");
    // A primary key column by column in key order, each with the collation
    // it compares by: its column's unless the key names another; none for
    // a rowid key, which compares numbers.
    OdbcResult keys = client_->Run(builder_.GetQuery(VQDB_QUERY_PRIMARYKEYLIST, all, true, false).str());
    std::string keyed;
    for (const auto& row : keys.rows)
        keyed += *row[2] + "|" + *row[3] + "|" + *row[4] + "|" + row[6].value_or("<none>") + "\n";
    EXPECT_EQ(keyed, "back\\sl`ash|id|1|<none>\ncoded|code|1|NOCASE\ncoded|part|2|RTRIM\ncoded|n|3|BINARY\ncustomer|id|1|<none>\n"
                     "grüße|id|1|<none>\nline|a|1|BINARY\nline|b|2|BINARY\nper%cent_x|id|1|<none>\n"
                     "q'uo\"te;x|id|1|<none>\n");
    CQueryBuilder::Params customerOnly{{"ObjectPattern", "customer"}, {"ObjectPatternOperator", "="}};
    EXPECT_TRUE(client_->Run(builder_.GetQuery(VQDB_QUERY_INDEXLIST, customerOnly, true, false).str()).rows.empty());
    // A trigger's whole CREATE TRIGGER as SQLite keeps it, its name a
    // literal of the query.
    OdbcResult triggers = client_->Run(builder_.GetQuery(VQDB_QUERY_TRIGGERLIST, "", "touch'd", true, false).str());
    ASSERT_EQ(triggers.rows.size(), 1u);
    EXPECT_FALSE(triggers.rows[0][0].has_value());
    EXPECT_EQ(*triggers.rows[0][1], "touch'd");
    EXPECT_EQ(*triggers.rows[0][2], "CREATE TRIGGER \"touch'd\" AFTER INSERT ON customer BEGIN UPDATE customer SET name = name"
                                    " || ';' WHERE id = NEW.id; END");
    EXPECT_EQ(client_->Run(builder_.GetQuery(VQDB_QUERY_TRIGGERLIST, "", "", false, false).str()).rows.size(), 1u);
    // Kinds the generic set does not hold fall to the ODBC catalogue functions.
    EXPECT_EQ(builder_.GetQuery(VQDB_QUERY_TABLELIST, "", "customer", false, false), "");
}

TEST_F(SqliteAllSet, ANameKeepsItsLineBreaksAndTabsInTheQuery)
{
    // The query set's own layout is flattened to one line; a name given to
    // it is not, or the queries would ask for another table.
    const std::string name = "two\nlines\tand a tab";
    client_->Run("CREATE TABLE \"" + name + "\" (id INTEGER PRIMARY KEY, code TEXT UNIQUE)");
    client_->Run("INSERT INTO \"" + name + "\" VALUES (1, 'a'), (2, 'b')");
    OdbcResult count = client_->Run(builder_.GetQuery(VQDB_QUERY_TABLEROWCOUNT, "", name.c_str(), true, false).str());
    ASSERT_EQ(count.rows.size(), 1u);
    EXPECT_EQ(*count.rows[0][0], "2");
    CQueryBuilder::Params one{{"ObjectPattern", name}, {"ObjectPatternOperator", "="}};
    OdbcResult indexes = client_->Run(builder_.GetQuery(VQDB_QUERY_INDEXLIST, one, true, false).str());
    ASSERT_EQ(indexes.rows.size(), 1u);
    EXPECT_EQ(*indexes.rows[0][2], name);
    EXPECT_EQ(*indexes.rows[0][8], "code");
}
