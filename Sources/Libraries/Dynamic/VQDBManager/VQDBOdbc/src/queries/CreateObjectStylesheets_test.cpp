// The object-creation stylesheets over rows that a real driver reports: the
// SQLite ODBC driver's primary-key, foreign-key and index rows become the
// table's script objects.
#include "queries/testing/OdbcClient.h"
#include "queries/testing/StylesheetHarness.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

using morvane::testing::OdbcClient;
using morvane::testing::ScriptObject;
using morvane::testing::StylesheetHarness;

namespace {

// Each table sets up one case: customer has a two-column key, so the key from orders is composite;
// links holds four foreign keys to the same parent l with differing rules. UNIQUE (id, k) in l
// gives the composite reference from (x, y) a unique target.
const char* kFixture = R"sql(
CREATE TABLE customer (id INTEGER, region TEXT, name TEXT, PRIMARY KEY (id, region));
CREATE TABLE orders (
  no INTEGER PRIMARY KEY,
  customer_id INTEGER,
  customer_region TEXT,
  note TEXT,
  FOREIGN KEY (customer_id, customer_region) REFERENCES customer (id, region) ON DELETE CASCADE);
CREATE TABLE l (id INTEGER PRIMARY KEY, k INTEGER, UNIQUE (id, k));
CREATE TABLE links (
  a int references l(id),
  b int references l(id) ON DELETE CASCADE,
  c int REFERENCES l (id) ON UPDATE SET NULL,
  x int, y int,
  FOREIGN KEY (x, y) REFERENCES l (id, k));
CREATE INDEX orders_note ON orders (note DESC, customer_id);
CREATE UNIQUE INDEX orders_customer ON orders (customer_id, no);
)sql";

// Each test gets a new database file and a new harness. Within one test h_.created keeps growing
// from one Apply to the next, so later counts and positions include the objects made by earlier
// sheets.
class CreateObjectSheets : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto db = dir_ / "fixture.db";
        const auto r = morvane::testing::runProcess({"sqlite3", db.string()}, kFixture);
        // A fatal failure here makes gtest skip the test body, so no test goes on to use client_
        // while it is still null.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        client_ = std::make_unique<OdbcClient>(OdbcClient::SqliteDriver(), "Database = " + db.string() + "\n");
        h_.sourceDB = "";  // SQLite is no DBMS of the catalogue
    }

    // The objects attached to the table, in creation order.
    std::vector<const ScriptObject*> Attached(const std::string& kind)
    {
        std::vector<const ScriptObject*> out;
        // The 7 is the "object" parameter that Apply passes, so the two must change together. The
        // returned pointers refer to the elements of h_.created, not to copies.
        for (const auto& [id, o] : h_.created)
            if (o.kind == kind && o.table == 7)
                out.push_back(&o);
        return out;
    }
    std::vector<std::string> Children(const ScriptObject& o, const char* attribute)
    {
        std::vector<std::string> out;
        for (int child : o.children)
            out.push_back(h_.created[child].attributes[attribute]);
        return out;
    }
    std::string Rows(OdbcClient::CatalogFunction f, const char* table)
    {
        return OdbcClient::ResultXml(client_->Catalog(f, table));
    }
    // The sheets used here are 12 for indexes, 13 for foreign keys, 14 for primary keys, 15 for
    // unique constraints, 16 for checks, 17 for comments, 18 for column rules and 19 for defaults.
    // A test that depends on the source DBMS has to set h_.sourceDB before the call.
    void Apply(unsigned int sheet, const std::string& rows, const char* table)
    {
        h_.Run(sheet, rows, {{"object", "7"}, {"tr_schema", ""}, {"tr_object", table}});
    }

    // Declared before client_ and therefore destroyed after it, so the directory of the database
    // file outlives the connection.
    morvane::testing::TempDir dir_;
    std::unique_ptr<OdbcClient> client_;
    StylesheetHarness h_;
};

} // namespace

TEST_F(CreateObjectSheets, PrimaryKeyOfTwoColumns)
{
    // The driver reports one row per key column; both rows must end up as children of a single
    // PrimaryKey, in key order.
    Apply(14, Rows(OdbcClient::CatalogFunction::PrimaryKeys, "customer"), "customer");
    const auto keys = Attached("PrimaryKey");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0]->attributes.at("object"), "customer");
    EXPECT_EQ(Children(*keys[0], "column"), (std::vector<std::string>{"id", "region"}));
}

TEST_F(CreateObjectSheets, ForeignKeyPairsColumnsByRow)
{
    Apply(13, Rows(OdbcClient::CatalogFunction::ForeignKeys, "orders"), "orders");
    const auto keys = Attached("ForeignKey");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0]->attributes.at("fk_table"), "orders");
    EXPECT_EQ(keys[0]->attributes.at("ref_table"), "customer");
    EXPECT_EQ(keys[0]->attributes.at("delete"), "CASCADE");
    // The fixture gives no ON UPDATE rule, and the sheet must still write the driver's default by
    // name.
    EXPECT_EQ(keys[0]->attributes.at("update"), "NO ACTION");
    // The same children carry both attributes, so equal positions in the two lists form a pair:
    // customer_id with id, customer_region with region.
    EXPECT_EQ(Children(*keys[0], "column"), (std::vector<std::string>{"customer_id", "customer_region"}));
    EXPECT_EQ(Children(*keys[0], "ref_column"), (std::vector<std::string>{"id", "region"}));
}

// SQLite's driver names no key and starts key_seq again at 1 for each: keys
// to one parent table stay apart, each with its own columns in key order
// and its own rules, three single ones beside a composite one.
TEST_F(CreateObjectSheets, UnnamedForeignKeysToOneParentStayApart)
{
    Apply(13, Rows(OdbcClient::CatalogFunction::ForeignKeys, "links"), "links");
    // With no key names to go by, each key is found by its joined child columns, such as "a" or
    // "x,y". This also keeps the test independent of the order in which the driver lists the keys.
    std::map<std::string, const ScriptObject*> byColumns;
    for (const auto* key : Attached("ForeignKey")) {
        std::string columns;
        for (const auto& c : Children(*key, "column"))
            columns += (columns.empty() ? "" : ",") + c;
        EXPECT_EQ(key->attributes.at("ref_table"), "l") << columns;
        EXPECT_EQ(key->attributes.at("fk_name"), "") << columns;
        // emplace reports false when two keys have the same columns, so a key made twice fails
        // here. Keys wrongly merged would give a joined list such as "a,b" and fail the count or
        // the lookups below.
        EXPECT_TRUE(byColumns.emplace(columns, key).second) << columns;
    }
    ASSERT_EQ(byColumns.size(), 4u);
    struct Expected {
        const char* columns;
        std::vector<std::string> refColumns;
        const char* onDelete;
        const char* onUpdate;
    };
    for (const Expected& e : {Expected{"a", {"id"}, "NO ACTION", "NO ACTION"},
                              Expected{"b", {"id"}, "CASCADE", "NO ACTION"},
                              Expected{"c", {"id"}, "NO ACTION", "SET NULL"},
                              Expected{"x,y", {"id", "k"}, "NO ACTION", "NO ACTION"}}) {
        SCOPED_TRACE(e.columns);
        // Must come before the [] below, which would insert a null pointer for a missing key and
        // then dereference it.
        ASSERT_EQ(byColumns.count(e.columns), 1u);
        const ScriptObject& key = *byColumns[e.columns];
        EXPECT_EQ(Children(key, "ref_column"), e.refColumns);
        EXPECT_EQ(key.attributes.at("delete"), e.onDelete);
        EXPECT_EQ(key.attributes.at("update"), e.onUpdate);
    }
}

TEST_F(CreateObjectSheets, ForeignKeyFromColumnLists)
{
    // DB2's form: one row per key with both column lists in it.
    const std::string rows = "<Result><Row pktable_schem=\"S\" pktable_name=\"P\" multi_pkcolumn_name=\"A, B_2\" fktable_schem=\"S\""
                             " fktable_name=\"orders\" multi_fkcolumn_name=\"X,Y1\" fk_name=\"FK1\" delete_rule=\"9\" update_rule=\"1\"/></Result>";
    // The lists are split at the commas and paired by position, X with A and Y1 with B_2. One list
    // has a blank after its comma and the other has none; the blank must not become part of the
    // name B_2.
    Apply(13, rows, "orders");
    const auto keys = Attached("ForeignKey");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(Children(*keys[0], "column"), (std::vector<std::string>{"X", "Y1"}));
    EXPECT_EQ(Children(*keys[0], "ref_column"), (std::vector<std::string>{"A", "B_2"}));
    // Rule 9 comes out as an empty string, not as some default action, while rule 1 becomes
    // RESTRICT.
    EXPECT_EQ(keys[0]->attributes.at("delete"), "");
    EXPECT_EQ(keys[0]->attributes.at("update"), "RESTRICT");
}

TEST_F(CreateObjectSheets, IndexesWithTheirColumnsAndOrder)
{
    Apply(12, Rows(OdbcClient::CatalogFunction::Statistics, "orders"), "orders");
    std::map<std::string, const ScriptObject*> byName;
    for (const auto* o : Attached("Index"))
        byName[o->attributes.at("name")] = o;
    // These two checks are fatal because the [] lookups that follow would otherwise yield null
    // pointers.
    ASSERT_EQ(byName.count("orders_note"), 1u);
    ASSERT_EQ(byName.count("orders_customer"), 1u);
    EXPECT_EQ(byName["orders_note"]->attributes.at("unique"), "no");
    EXPECT_EQ(byName["orders_customer"]->attributes.at("unique"), "yes");
    EXPECT_EQ(Children(*byName["orders_note"], "name"), (std::vector<std::string>{"note", "customer_id"}));
    EXPECT_EQ(Children(*byName["orders_customer"], "name"), (std::vector<std::string>{"customer_id", "no"}));
    // The statistics row of the table itself carries no index name and makes no index.
    for (const auto* o : Attached("Index"))
        EXPECT_FALSE(o->attributes.at("name").empty());
}

TEST_F(CreateObjectSheets, UniqueCheckCommentRuleAndDefault)
{
    // Rows with the same constraint_name make one constraint, with one child per row.
    Apply(15, "<Result><Row constraint_name=\"u1\" column_name=\"a\"/><Row constraint_name=\"u1\" column_name=\"b\"/></Result>", "t");
    ASSERT_EQ(Attached("UniqueConstraint").size(), 1u);
    EXPECT_EQ(Children(*Attached("UniqueConstraint")[0], "column"), (std::vector<std::string>{"a", "b"}));

    // Here the rows of one name are pieces of a text, not columns: "a > " and "0" join to "a > 0",
    // with the trailing blank of the first piece kept.
    Apply(16, "<Result><Row constraint_name=\"c1\" check_clause=\"a &gt; \"/><Row constraint_name=\"c1\" check_clause=\"0\"/></Result>", "t");
    ASSERT_EQ(Attached("CheckConstraint").size(), 1u);
    EXPECT_EQ(Attached("CheckConstraint")[0]->attributes.at("clause"), "a > 0");

    Apply(17, "<Result><Row column=\"\" comments=\"It's O'Brien's\"/><Row column=\"a\" comments=\"back\\slash\"/></Result>", "t");
    const auto comments = Attached("Comment");
    ASSERT_EQ(comments.size(), 2u);
    // Every single quote is doubled, so that the text can stand inside an SQL string literal.
    EXPECT_EQ(comments[0]->attributes.at("clause"), "It''s O''Brien''s");
    EXPECT_EQ(comments[1]->attributes.at("column"), "a");

    h_.sourceDB = "INTERBASE";
    // The table is "T" this time, which lets the loop below leave out the check c1 that sheet 16
    // made for "t". The rules have no names of their own, so the sheet builds them from the table
    // name and numbers them from the second on.
    Apply(18, "<Result><Row column=\"qty\" rule_clause=\"value &gt; 0\"/><Row column=\"qty\" rule_clause=\"VALUE &lt; 9\"/>"
              "<Row column=\"qty\" rule_clause=\"Value &lt;&gt; 5\"/></Result>", "T");
    std::vector<std::string> names, clauses;
    for (const auto* o : Attached("CheckConstraint"))
        if (o->attributes.at("object") == "T") {
            names.push_back(o->attributes.at("name"));
            clauses.push_back(o->attributes.at("clause"));
        }
    EXPECT_EQ(names, (std::vector<std::string>{"T_Chk", "T_Chk2", "T_Chk3"}));
    // The word VALUE, in whatever case the rows write it, stands for the column. It is replaced by
    // the name with a blank on either side, so "VALUE < 9" becomes " qty  < 9" with two blanks
    // before the sign.
    EXPECT_EQ(clauses[1], " qty  < 9");

    h_.sourceDB = "MSSQL";
    const std::string defaults = "<Result><Row column=\"a\" constraint_schema=\"dbo\" constraint_name=\"d1\" default_clause=\"create default d1 as \"/>"
                                 "<Row column=\"a\" constraint_schema=\"dbo\" constraint_name=\"d1\" default_clause=\"0\"/></Result>";
    Apply(19, defaults, "t");
    Apply(19, defaults, "t2");  // the default object is made once
    // Both runs pass object 7, so the bindings of t and t2 are counted together.
    EXPECT_EQ(Attached("DefaultBinding").size(), 2u);
    int made = 0;
    // Goes through all created objects, since Attached would pass over a Default, whose table is
    // -1.
    for (const auto& [id, o] : h_.created)
        if (o.kind == "Default") {
            ++made;
            EXPECT_EQ(o.attributes.at("clause"), "create default d1 as 0");
            EXPECT_EQ(o.table, -1);  // not attached to the table
        }
    EXPECT_EQ(made, 1);
}

TEST_F(CreateObjectSheets, MySqlCommentsDoubleBackslashesToo)
{
    h_.sourceDB = "MySQL";
    Apply(17, "<Result><Row column=\"a\" comments=\"a\\b'c\"/></Result>", "t");
    ASSERT_EQ(Attached("Comment").size(), 1u);
    // Without the C++ escapes, a\b'c becomes a\\b''c: the backslash is doubled as well as the
    // quote.
    EXPECT_EQ(Attached("Comment")[0]->attributes.at("clause"), "a\\\\b''c");
    h_.sourceDB = "ORA";
    Apply(17, "<Result><Row column=\"a\" comments=\"it's\"/></Result>", "u");
    // For ORA the single quote turns into a double quote instead of being doubled. Position 1 is
    // the new comment, as the MySQL one is still at 0.
    EXPECT_EQ(Attached("Comment")[1]->attributes.at("clause"), "it\"s");
}

// Informix check texts come in pieces of 32 characters: the pieces of one
// constraint join in their order, a blank at a piece's edge kept, and two
// constraints do not mix.
TEST_F(CreateObjectSheets, InformixCheckPiecesJoinInOrder)
{
    h_.sourceDB = "INFORMIX";
    // The first cut falls inside a word, "AN" and "D", so nothing may be put between the pieces.
    // The second falls inside a literal with a blank on both sides, so 'a  b' must keep its two
    // blanks; trimming either piece would change the condition.
    Apply(16,
          "<Result><Row constraint_name=\"ck_amount\" check_clause=\"(amount &gt; 0 AND amount &lt; 1000 AN\"/>"
          "<Row constraint_name=\"ck_amount\" check_clause=\"D amount &lt;&gt; 13 AND note &lt;&gt; 'a \"/>"
          "<Row constraint_name=\"ck_amount\" check_clause=\" b')\"/>"
          "<Row constraint_name=\"ck_qty\" check_clause=\"(qty &gt;= 0)\"/></Result>",
          "orders");
    std::map<std::string, std::string> clauses;
    for (const auto* o : Attached("CheckConstraint"))
        clauses[o->attributes.at("name")] = o->attributes.at("clause");
    // Comparing the whole map also catches a surplus constraint, such as a piece that became a
    // check under another name.
    EXPECT_EQ(clauses, (std::map<std::string, std::string>{
                           {"ck_amount", "(amount > 0 AND amount < 1000 AND amount <> 13 AND note <> 'a  b')"},
                           {"ck_qty", "(qty >= 0)"}}));
}
