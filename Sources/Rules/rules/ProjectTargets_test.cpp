// The project's target names in the shipped rule set: a source whose
// session holds recorded targets (as the converter records them from a
// project's selection) gets its table, schema and column renamed wherever
// the DDL names them, into MariaDB and into PostgreSQL, and the marked names
// of generated scripts get the same targets. Names without a target keep
// their spelling.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "dbms/DBMSTypes.h"
#include "interfaces/IVQDBSQLTranslator.h"
#include "support/DbServers.h"
#include "support/ConverterTesting.h"
#include "testing/TestDatabaseInfo.h"

using morvane::testing::PgServer;

namespace {

// A source whose registry answers the targets a project recorded; the key
// is (kind, schema "." object, sub-name), as the session keys them. Each
// target is recorded with and without the schema, as the selection's
// reader records them.
class RecordedTargets : public morvane::testing::TestDatabaseInfo {
public:
    // A table is keyed under kind 0 with an empty sub-name, and a column under kind 17 with the
    // column as sub-name. A table's value may carry a new schema before a dot, as in
    // "sales.purchases"; a column's value is the bare new name.
    std::map<std::tuple<long, std::string, std::string>, std::string> targets;

    // Answers 0 and fills target on an exact, case-sensitive match; otherwise it answers -1 and
    // leaves target untouched. The unnamed second parameter takes no part in the lookup. Null
    // pointers count as empty strings, because building a std::string from null is undefined.
    int GetIdentifierTarget(long kind, const char*, const char* schema, const char* object, const char* name,
                            Vqe::U8CString& target) override
    {
        // The dot is written even when there is no schema: null and "orders" give ".orders", while
        // "shop" and "orders" give "shop.orders". Keys put into the map must follow the same form
        // or they are never found.
        const std::string joined = std::string(schema ? schema : "") + "." + (object ? object : "");
        const auto found = targets.find({kind, joined, name ? name : ""});
        if (found == targets.end())
            return -1;
        target = found->second.c_str();
        return 0;
    }
};

// Builds a fresh source for each call, so a test may add targets of its own without touching
// another test. With withTargets false the map stays empty and each lookup answers -1. The major
// version is 15 whatever the type.
std::shared_ptr<RecordedTargets> Source(std::int64_t type, bool withTargets = true)
{
    auto source = std::make_shared<RecordedTargets>();
    source->version.dbmsType = type;
    source->version.dbmsSubType = -1;
    source->version.majorVersion = 15;
    if (withTargets) {
        // The pairs of entries differ only in the schema part of the key. With just the first of a
        // pair, a lookup that passes no schema would miss and the name would keep its source
        // spelling.
        source->targets[{0, "shop.orders", ""}] = "sales.purchases";
        source->targets[{0, ".orders", ""}] = "sales.purchases";
        source->targets[{17, "shop.orders", "note"}] = "remark";
        source->targets[{17, ".orders", "note"}] = "remark";
        // The blank and the capitals make this a name that has to be quoted on either target,
        // whereas "remark" could also stand bare.
        source->targets[{17, "shop.orders", "amount"}] = "Total Amount";
        source->targets[{17, ".orders", "amount"}] = "Total Amount";
    }
    return source;
}

struct Result {
    // Stays -99 when set-up fails, so a test that compares it with 0 fails instead of taking an
    // empty text for a conversion that ran.
    int result = -99;
    std::string text;
    std::string error;
};

// Takes SQL text through the whole conversion. The text and the error description are copied into
// the result, since the run that produced them ends with this function.
Result Convert(std::int64_t targetType, const std::shared_ptr<RecordedTargets>& source, const std::string& text)
{
    converter::testing::ConverterRun run(targetType, source);
    Result out;
    if (run.setUpResult != 0)
        return out;
    // The conversion has to come first: the target text and the last error are read from the same
    // run afterwards.
    out.result = run.Convert(text, true);
    out.text = run.Target();
    out.error = converter::testing::LastError(*run.converter).description;
    return out;
}

// A generated script with marked names, through the identifier stage only,
// as the converter translates the names of its headers and load commands.
Result TranslateMarked(std::int64_t targetType, const std::shared_ptr<RecordedTargets>& source,
                       const std::string& document)
{
    converter::testing::ConverterRun run(targetType, source);
    Result out;
    if (run.setUpResult != 0)
        return out;
    auto translator = run.converter->get_Translator();
    // The document goes in as an already marked tree, not as SQL text to be parsed, so the
    // converter is called directly below instead of through run.Convert, which takes text. A
    // missing translator or a negative answer here leaves the result at -99.
    if (!translator || run.converter->set_SourceQueryXML(Vqe::U8CString(document.c_str())) < 0)
        return out;
    // Set before the conversion, which it restricts, and taken back right after it. The error
    // field is not filled on this path, so a failing test has only the result and the text to
    // show.
    translator->set_UsingXSLT(192);
    out.result = run.converter->Convert(true);
    translator->reset_UsingXSLT();
    out.text = run.Target();
    return out;
}

// Only shop.orders has recorded targets. shop.lines shares the column name note, with width 10
// instead of 40, so the checks can tell the two columns apart. The leading DROP names a table that
// an empty target does not hold yet, so the converted script runs there only if the drop tolerates
// that.
const std::string kScript = "DROP TABLE shop.orders;\n"
                            "CREATE TABLE shop.orders\n(\n  id INT4 NOT NULL,\n  amount INT4 NOT NULL,\n"
                            "  note VARCHAR(40)\n)\n;\n"
                            "ALTER TABLE shop.orders ADD  CONSTRAINT orders_pkey\n PRIMARY KEY (id);\n"
                            "CREATE INDEX orders_note_idx ON shop.orders (note, id);\n"
                            "CREATE TABLE shop.lines\n(\n  order_id INT4 NOT NULL,\n  note VARCHAR(10)\n)\n;\n"
                            "ALTER TABLE shop.lines ADD CONSTRAINT lines_fk FOREIGN KEY (order_id) "
                            "REFERENCES shop.orders (id);\n"
                            "CREATE VIEW shop.big_orders AS SELECT o.id, amount, o.note, l.order_id "
                            "FROM shop.orders o JOIN shop.lines l ON l.order_id = o.id WHERE o.amount > 1;\n"
                            "CREATE VIEW shop.noted AS SELECT orders.note, shop.orders.amount FROM shop.orders "
                            "WHERE orders.id > 1;\n";

// A plain case-sensitive search: "amount" is not found in "Total Amount". It says nothing about
// where in the text the part stands or how often.
bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(ProjectTargets, TablesSchemasAndColumnsAreRenamedInMariaDbDdl)
{
    const Result r = Convert(VQDB_DB_MySQL, Source(VQDB_DB_POSTGRESQL), kScript);
    ASSERT_EQ(r.result, 0) << r.error;
    // Neighbouring literals without a comma between them join into one expected part, as in the
    // two view queries. A comma added or lost there changes what is looked for.
    for (const char* part : {"DROP TABLE IF EXISTS `sales`.`purchases`", "CREATE TABLE `sales`.`purchases`",
                             "`remark` VARCHAR(40)", "`Total Amount` INT NOT NULL",
                             "ALTER TABLE `sales`.`purchases` ADD  CONSTRAINT `orders_pkey`", "PRIMARY KEY (`id`)",
                             "ON `sales`.`purchases`(`remark`, `id`)", "REFERENCES `sales`.`purchases` (`id`)",
                             // Another table's column of the same name is not the renamed one.
                             "CREATE TABLE `shop`.`lines`", "`note` VARCHAR(10)", "FOREIGN KEY (`order_id`)",
                             // View bodies follow: by alias, by schema and table, bare, and by the table's name.
                             "SELECT `o`.`id`, `Total Amount`, `o`.`remark`, `l`.`order_id` "
                             "FROM `sales`.`purchases` `o` JOIN `shop`.`lines` `l`",
                             "WHERE `o`.`Total Amount` > 1",
                             "SELECT `purchases`.`remark`, `sales`.`purchases`.`Total Amount` FROM `sales`.`purchases` "
                             "WHERE `purchases`.`id` > 1"})
        EXPECT_TRUE(Has(r.text, part)) << part << "\n" << r.text;
    // Both back quotes belong to the search, so `orders_pkey` and `orders_note_idx` do not match:
    // constraint and index names keep the old word, and only a leftover table name fails here.
    EXPECT_FALSE(Has(r.text, "`orders`")) << r.text;
}

TEST(ProjectTargets, PostgreSqlIntoPostgreSqlRenamesAndRunsOnTheServer)
{
    const Result r = Convert(VQDB_DB_POSTGRESQL, Source(VQDB_DB_POSTGRESQL), kScript);
    ASSERT_EQ(r.result, 0) << r.error;
    // Renamed names are quoted; the others keep the source's spelling.
    for (const char* part : {"DROP TABLE IF EXISTS \"sales\".\"purchases\";", "CREATE TABLE \"sales\".\"purchases\"",
                             "  id INT4 NOT NULL,", "  \"Total Amount\" INT4 NOT NULL,", "  \"remark\" VARCHAR(40)",
                             "ON \"sales\".\"purchases\" (\"remark\", id)", "CREATE TABLE shop.lines",
                             "REFERENCES \"sales\".\"purchases\" (id)"})
        EXPECT_TRUE(Has(r.text, part)) << part << "\n" << r.text;

    auto& pg = PgServer::instance();
    pg.query("CREATE DATABASE project_targets;");
    // The script creates no schemas, so both must exist before it runs: sales for the renamed
    // table, shop for lines and the two views, which have no target.
    pg.query("CREATE SCHEMA shop; CREATE SCHEMA sales;", "project_targets");
    ASSERT_NO_THROW(pg.query(r.text, "project_targets")) << r.text;
    EXPECT_EQ(pg.query("SELECT string_agg(column_name || ' ' || data_type, ', ' ORDER BY ordinal_position) "
                       "FROM information_schema.columns WHERE table_schema = 'sales' AND table_name = 'purchases'",
                       "project_targets"),
              "id integer, Total Amount integer, remark character varying");
    // The name is compared whole and in all schemas, so orders_note_idx does not count, but a
    // table left under its old name anywhere would.
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_class WHERE relname = 'orders'", "project_targets"), "0");
    // The purchases go in first because the row of shop.lines refers to purchase 1 through its
    // foreign key.
    pg.query("INSERT INTO sales.purchases VALUES (1, 5, 'five'), (2, 1, 'one'); INSERT INTO shop.lines VALUES (1, 'x');",
             "project_targets");
    // Purchase 1 has amount 5, which is above 1, and a matching line; purchase 2 has amount 1 and
    // no line. One row is left: id 1, amount 5, note five, order_id 1.
    EXPECT_EQ(pg.query("SELECT * FROM shop.big_orders", "project_targets"), "1|5|five|1");
    // The condition id > 1 leaves purchase 2 alone, with its note "one" and amount 1.
    EXPECT_EQ(pg.query("SELECT * FROM shop.noted", "project_targets"), "one|1");
}

// A renamed column is renamed where a generated column's expression or a
// check of its table reads it, both ways: the table is made and computes
// with the renamed column (it failed on the source's name).
TEST(ProjectTargets, GeneratedColumnsAndChecksReadTheRenamedColumn)
{
    const Result toPg = Convert(VQDB_DB_POSTGRESQL, Source(VQDB_DB_MARIADB),
                                "CREATE TABLE `shop`.`orders` (\n  id INT NOT NULL,\n  amount INT NOT NULL CHECK (amount >= 0),\n"
                                "  note VARCHAR(40),\n  doubled INT AS (amount * 2) STORED,\n"
                                "  label VARCHAR(60) AS (CONCAT(note, '/', amount)) VIRTUAL,\n"
                                "  CONSTRAINT noted CHECK (note <> '' OR amount > 0)\n);\n");
    ASSERT_EQ(toPg.result, 0) << toPg.error << toPg.text;
    // One lower-case "amount" left in an expression or a check is enough to fail. The new name
    // does not match because of its capital A.
    EXPECT_FALSE(Has(toPg.text, "amount")) << toPg.text;
    auto& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS project_generated;");
    pg.query("CREATE DATABASE project_generated;");
    // Only sales is created, so a statement that still named the schema shop would fail on the
    // server.
    pg.query("CREATE SCHEMA sales;", "project_generated");
    ASSERT_NO_THROW(pg.query(toPg.text, "project_generated")) << toPg.text;
    // The generated columns are computed from the renamed ones: 21 * 2 gives 42, and 'x', '/' and
    // 21 join to x/21.
    EXPECT_EQ(pg.query("INSERT INTO sales.purchases (id, \"Total Amount\", remark) VALUES (1, 21, 'x')"
                       " RETURNING doubled || '|' || label",
                       "project_generated"),
              "42|x/21")
        << toPg.text;
    // The refusal is expected, so this goes through psql and reads the exit code. The note 'y'
    // satisfies the table's other check, which leaves the amount of -1 as the reason for the
    // failure.
    EXPECT_NE(pg.psql("INSERT INTO sales.purchases (id, \"Total Amount\", remark) VALUES (2, -1, 'y');", "project_generated").exitCode,
              0);
    pg.query("DROP DATABASE project_generated;");

    const Result toMy = Convert(VQDB_DB_MySQL, Source(VQDB_DB_POSTGRESQL),
                                "CREATE TABLE shop.orders\n(\n  id INT4 NOT NULL,\n  amount INT4 NOT NULL CHECK (amount >= 0),\n"
                                "  note VARCHAR(40),\n  doubled INT4 GENERATED ALWAYS AS ((amount * 2)) STORED\n)\n;\n");
    ASSERT_EQ(toMy.result, 0) << toMy.error << toMy.text;
    EXPECT_FALSE(Has(toMy.text, "amount")) << toMy.text;
    auto& my = morvane::testing::MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS sales; CREATE DATABASE sales; DROP DATABASE IF EXISTS shop; CREATE DATABASE shop;");
    // The INSERT and SELECT are appended to the converted script and run in one call, which relies
    // on that script ending its last statement. No database is passed, as the names carry theirs.
    EXPECT_EQ(my.query(toMy.text + "INSERT INTO sales.purchases (id, `Total Amount`, remark) VALUES (1, 21, 'x');"
                                   " SELECT doubled FROM sales.purchases;"),
              "42")
        << toMy.text;
    // While these databases stand, a later plain CREATE DATABASE of either name on this server
    // would fail.
    my.query("DROP DATABASE sales; DROP DATABASE shop;");
}

TEST(ProjectTargets, AColumnsOwnTargetTypeFromTheProjectReplacesItsType)
{
    // The project as the options document carries it; only note has a
    // type of its own, and amount's entry has none.
    const std::string settings =
        "<Settings><Options><Option id=\"1\" section=\"\" name=\"PROJECTFILE\"><DatabaseInfo><SelectedObjects>"
        "<Tables><Table schema=\"shop\" name=\"orders\"><Columns>"
        "<Column name=\"note\"><DataType name=\"VARCHAR\" type=\"VARCHAR\" target=\"TEXT\"/></Column>"
        "<Column name=\"amount\" target=\"total\"/>"
        "</Columns></Table></Tables></SelectedObjects></DatabaseInfo></Option></Options></Settings>";
    for (const std::int64_t target : {VQDB_DB_POSTGRESQL, VQDB_DB_MySQL}) {
        // The source has no recorded targets, so whatever changes in the output comes from the
        // settings given to Init, which must be read before the conversion.
        converter::testing::ConverterRun run(target, Source(VQDB_DB_POSTGRESQL, false));
        ASSERT_EQ(run.setUpResult, 0);
        ASSERT_EQ(run.converter->Init(settings.c_str()), 0);
        ASSERT_EQ(run.Convert("CREATE TABLE shop.orders (id INT4 NOT NULL, amount INT4, note VARCHAR(40));", true), 0);
        const std::string text = run.Target();
        EXPECT_TRUE(Has(text, target == VQDB_DB_MySQL ? "`note` TEXT" : "note TEXT")) << text;
        // The entry's target="total" does not rename the column here: names are taken from the
        // source's recorded targets, and this source has none. With no DataType entry the column
        // also keeps its usual type.
        EXPECT_TRUE(Has(text, target == VQDB_DB_MySQL ? "`amount` INT," : "amount INT4,")) << text;
    }
}

// A SQLite table (the unknown DBMS) is written into the project without a
// schema attribute: its column's own type applies all the same.
TEST(ProjectTargets, AColumnsOwnTargetTypeAppliesToATableWithoutSchema)
{
    const std::string settings =
        "<Settings><Options><Option id=\"1\" section=\"\" name=\"PROJECTFILE\"><DatabaseInfo><SelectedObjects>"
        "<Tables><Table name=\"items\"><Columns>"
        "<Column name=\"name\"><DataType name=\"VARCHAR()\" type=\"VARCHAR\" target=\"VARCHAR(99)\"/></Column>"
        "</Columns></Table></Tables></SelectedObjects></DatabaseInfo></Option></Options></Settings>";
    for (const std::int64_t target : {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB}) {
        converter::testing::ConverterRun run(target, Source(60, false));
        ASSERT_EQ(run.setUpResult, 0);
        ASSERT_EQ(run.converter->Init(settings.c_str()), 0);
        ASSERT_EQ(run.Convert("CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(20), note VARCHAR(20));", true), 0);
        const std::string text = run.Target();
        EXPECT_TRUE(Has(text, "VARCHAR(99)")) << text;
        // The 20 can only come from note, since name had its VARCHAR(20) replaced by VARCHAR(99).
        // If the project's type spread to the other columns, this text would be gone.
        EXPECT_TRUE(Has(text, "VARCHAR(20)")) << text << "\nanother column keeps its type";
    }
}

TEST(ProjectTargets, ASchemalessSourceTakesItsBareTargetNames)
{
    // SQLite (the unknown DBMS) has no schemas: the targets are bare names.
    auto source = Source(60, false);
    // The key starts with the dot that a lookup without a schema produces. The value has no dot,
    // so the table gets a new name and no schema.
    source->targets[{0, ".items", ""}] = "stock";
    source->targets[{17, ".items", "qty"}] = "quantity";
    const Result r = Convert(VQDB_DB_POSTGRESQL, source,
                             "CREATE TABLE items (id INTEGER PRIMARY KEY, qty INTEGER, label TEXT);\n"
                             "CREATE INDEX items_qty ON items (qty);\n");
    ASSERT_EQ(r.result, 0) << r.error;
    for (const char* part : {"CREATE TABLE \"stock\"", "\"quantity\" BIGINT", "\"label\" TEXT",
                             "ON \"stock\" (\"quantity\")"})
        EXPECT_TRUE(Has(r.text, part)) << part << "\n" << r.text;
    // The closing quote is part of the search: it catches a remaining "items" but lets the index
    // name items_qty pass.
    EXPECT_FALSE(Has(r.text, "items\"")) << r.text;
}

TEST(ProjectTargets, WithoutRecordedTargetsPostgreSqlKeepsItsSpelling)
{
    // Mixes an unquoted name with a capital, quoted names and a lower-case type, and the result is
    // compared whole, so a change of case, quoting or white space shows up.
    const std::string script = "CREATE TABLE Shop.\"Orders\"\n(\n  \"Id\" INT4 NOT NULL,\n  note text\n)\n;\n";
    const Result r = Convert(VQDB_DB_POSTGRESQL, Source(VQDB_DB_POSTGRESQL, false), script);
    ASSERT_EQ(r.result, 0) << r.text;
    EXPECT_EQ(r.text, script);
    const Result drop = Convert(VQDB_DB_POSTGRESQL, Source(VQDB_DB_POSTGRESQL, false), "DROP INDEX shop.ix;\n");
    // Keeping the spelling does not mean that the text is untouched: a DROP still gains IF EXISTS,
    // with no targets recorded.
    EXPECT_EQ(drop.text, "DROP INDEX IF EXISTS shop.ix;\n");
}

TEST(ProjectTargets, MarkedNamesOfGeneratedScriptsTakeTheirTargets)
{
    // Marks a name in two parts, schema and table, each in its own identifier element with the dot
    // as a token between them.
    auto table = [](const std::string& schema, const std::string& name) {
        return "<qualified_sql_identifier><sql_identifier identifier_type=\"schema\"><T__REGULAR_SQL_IDENTIFIER "
               "type=\"TOKEN\">" +
               schema + "</T__REGULAR_SQL_IDENTIFIER></sql_identifier><T__DOT type=\"TOKEN\">.</T__DOT>"
                        "<sql_identifier identifier_type=\"Table\"><T__REGULAR_SQL_IDENTIFIER type=\"TOKEN\">" +
               name + "</T__REGULAR_SQL_IDENTIFIER></sql_identifier></qualified_sql_identifier>";
    };
    // A column's mark names its table in an attribute, fixed to "orders" here, and gives no
    // schema. The helper therefore suits columns of that table only.
    auto column = [](const std::string& name) {
        return "<qualified_sql_identifier><sql_identifier identifier_type=\"Column\" table=\"orders\">"
               "<T__REGULAR_SQL_IDENTIFIER type=\"TOKEN\">" +
               name + "</T__REGULAR_SQL_IDENTIFIER></sql_identifier></qualified_sql_identifier>";
    };
    // The text between the marks, such as \COPY, the parentheses and FROM 'x', is expected back
    // unchanged. shop.lines is included as a marked name without a target.
    const std::string document = "<SQL>\\COPY " + table("shop", "orders") + " (" + column("id") + ", " +
                                 column("note") + ", " + column("amount") + ") FROM 'x'; " + table("shop", "lines") +
                                 "</SQL>";
    const struct {
        std::int64_t target;
        const char* expected;
    } cases[] = {
        {VQDB_DB_POSTGRESQL, "\\COPY sales.purchases (id, remark, \"Total Amount\") FROM 'x'; shop.lines"},
        {VQDB_DB_MySQL, "\\COPY sales.purchases (id, remark, `Total Amount`) FROM 'x'; shop.lines"},
    };
    // Names are quoted here only where they need it: remark and sales.purchases stay bare, while
    // Total Amount gets the quotes of its target, double for PostgreSQL and back quotes for MySQL.
    for (const auto& c : cases) {
        const Result r = TranslateMarked(c.target, Source(VQDB_DB_POSTGRESQL), document);
        EXPECT_EQ(r.result, 0) << c.target;
        EXPECT_EQ(r.text, c.expected) << c.target;
    }
    // No recorded target: the names pass as they were marked.
    const Result plain = TranslateMarked(VQDB_DB_POSTGRESQL, Source(VQDB_DB_POSTGRESQL, false), document);
    EXPECT_EQ(plain.text, "\\COPY shop.orders (id, note, amount) FROM 'x'; shop.lines");
}

} // namespace
