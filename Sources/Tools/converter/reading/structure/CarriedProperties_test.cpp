// The statements that set again a PostgreSQL source's table, view and
// trigger properties, from catalogue answers whose names and values are
// hostile: every name a quoted identifier, every option value a literal,
// and a row whose option name, definition or state is not of the forms the
// server gives is not carried (it stays named). The real server's answers
// are carried in Testing/e2e/SameFamilySchemas_test.cpp.
#include "reading/structure/CarriedProperties.h"

#include "support/DbServers.h"

#include <gtest/gtest.h>

namespace {

using morvane::testing::PgServer;
using reading::CarryPostgresProperties;

// The members stand in the order of the query's columns, so a row can be written as a plain braced
// list. Members left off the end become empty strings: the four values of the unlogged case leave
// part, option, definition and target empty, as the server's answer has them for that kind.
struct Row {
    std::string kind, schema, object, table, part, optionName, optionValue, partSchema, definition, statTarget;
};

// Makes a text fit for an XML attribute in double quotes. It goes once over the characters, so the
// ampersand of an entity it has just written is not escaped again: a"b&c becomes a&quot;b&amp;c.
// The line break needs its character reference, because an XML parser turns a raw one in an
// attribute into a blank.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '"' ? std::string("&quot;") : c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;")
               : c == '\n' ? std::string("&#xA;") : std::string(1, c);
    return out;
}

// Writes the rows as the query result document that CarryPostgresProperties reads, one Row element
// each. The attribute names must stay those of the query's columns, since they are what ties a
// value to its meaning.
std::string Document(const std::vector<Row>& rows)
{
    std::string out = "<Result>";
    for (const Row& r : rows)
        out += "<Row kind=\"" + Escaped(r.kind) + "\" schema_name=\"" + Escaped(r.schema) + "\" object_name=\"" +
               Escaped(r.object) + "\" table_name=\"" + Escaped(r.table) + "\" part_name=\"" + Escaped(r.part) +
               "\" option_name=\"" + Escaped(r.optionName) + "\" option_value=\"" + Escaped(r.optionValue) +
               "\" part_schema=\"" + Escaped(r.partSchema) + "\" definition=\"" + Escaped(r.definition) +
               "\" stat_target=\"" + Escaped(r.statTarget) + "\"/>";
    return out + "</Result>";
}

// The quote in this name would end an identifier that was quoted without doubling, and the rest
// would then run as a statement. In the expected texts it stands as t"" inside one identifier, so
// a missing doubling anywhere shows as a difference.
const std::string kTable = "t\"; DROP TABLE x; --";
const std::string kQuotedTable = "\"s\".\"t\"\"; DROP TABLE x; --\"";

// The expected text serves twice: it is compared as it stands, and whether it is empty tells the
// test if the property is to be counted as carried.
struct Case {
    const char* what;
    Row row;
    const char* statements;  // empty: not carried
};

// A part's object name is the table's name, a dot and the part's name, while part_name has the
// part alone. For statistics the option value holds kind letters: dfme gives dependencies,
// ndistinct and mcv, and e gives no word, so a row of e alone has no list. A target of 100 adds an
// ALTER STATISTICS, -1 (the server's default) adds none. A unique constraint without a definition
// takes over the index of its own name; with one, the index is dropped and the constraint added
// inside one transaction, so a failure leaves the index in place.
const Case kCases[] = {
    {"unlogged", {"unlogged table", "s", kTable, kTable}, "ALTER TABLE \"s\".\"t\"\"; DROP TABLE x; --\" SET UNLOGGED;\n"},
    {"an option value is a literal",
     {"storage parameter", "s", kTable, kTable, "", "fillfactor", "70'); DROP TABLE x; --"},
     "ALTER TABLE \"s\".\"t\"\"; DROP TABLE x; --\" SET (fillfactor = '70''); DROP TABLE x; --');\n"},
    {"a toast option", {"storage parameter", "s", kTable, kTable, "", "toast.autovacuum_enabled", "false"},
     "ALTER TABLE \"s\".\"t\"\"; DROP TABLE x; --\" SET (toast.autovacuum_enabled = 'false');\n"},
    {"an option name that is no word", {"view option", "s", kTable, kTable, "", "check_option=x) ; DROP TABLE y; --", "a"},
     ""},
    {"an option name of capitals", {"view option", "s", kTable, kTable, "", "Check_Option", "local"}, ""},
    {"a check of the server's form",
     {"check constraint", "s", kTable + ".c\"k", kTable, "c\"k", "", "", "", "CHECK ((id > 0)) NO INHERIT"},
     "ALTER TABLE \"s\".\"t\"\"; DROP TABLE x; --\" DROP CONSTRAINT \"c\"\"k\", ADD CONSTRAINT \"c\"\"k\" CHECK ((id > "
     "0)) NO INHERIT;\n"},
    {"a check not valid", {"check constraint", "s", kTable + ".c", kTable, "c", "", "", "", "CHECK ((id > 0)) NO INHERIT NOT VALID"},
     "ALTER TABLE \"s\".\"t\"\"; DROP TABLE x; --\" DROP CONSTRAINT \"c\", ADD CONSTRAINT \"c\" CHECK ((id > 0)) NO "
     "INHERIT NOT VALID;\n"},
    {"a check valid after NOT VALID", {"check constraint", "s", kTable + ".c", kTable, "c", "", "", "", "CHECK ((id > 0)) NOT VALID NO INHERIT"},
     ""},
    {"a check of another form", {"check constraint", "s", kTable + ".c", kTable, "c", "", "", "", "DROP TABLE x; NO INHERIT"},
     ""},
    {"a unique constraint from its index", {"unique constraint", "s", kTable + ".u", kTable, "u\"", "", "", "", "u\""},
     "ALTER TABLE \"s\".\"t\"\"; DROP TABLE x; --\" ADD CONSTRAINT \"u\"\"\" UNIQUE USING INDEX \"u\"\"\";\n"},
    {"a deferrable unique constraint",
     {"unique constraint", "s", kTable + ".u", kTable, "u\";", "", "UNIQUE NULLS NOT DISTINCT (\"a;\"\"b\", c) DEFERRABLE", "",
      "u\";"},
     "BEGIN;\nDROP INDEX \"s\".\"u\"\";\";\nALTER TABLE \"s\".\"t\"\"; DROP TABLE x; --\" ADD CONSTRAINT \"u\"\";\" UNIQUE NULLS NOT "
     "DISTINCT (\"a;\"\"b\", c) DEFERRABLE;\nCOMMIT;\n"},
    {"a deferrable unique constraint deferred",
     {"unique constraint", "s", kTable + ".u", kTable, "u", "", "UNIQUE NULLS NOT DISTINCT (c) DEFERRABLE INITIALLY DEFERRED",
      "", "u"},
     "BEGIN;\nDROP INDEX \"s\".\"u\";\nALTER TABLE \"s\".\"t\"\"; DROP TABLE x; --\" ADD CONSTRAINT \"u\" UNIQUE NULLS NOT "
     "DISTINCT (c) DEFERRABLE INITIALLY DEFERRED;\nCOMMIT;\n"},
    {"a deferrable constraint of another form",
     {"unique constraint", "s", kTable + ".u", kTable, "u", "", "deferrable", "", "u"}, ""},
    {"a deferrable constraint whose end is not the server's",
     {"unique constraint", "s", kTable + ".u", kTable, "u", "", "UNIQUE NULLS NOT DISTINCT (c); DROP TABLE x", "", "u"}, ""},
    {"an index of another name", {"unique constraint", "s", kTable + ".u", kTable, "u", "", "", "", "v"}, ""},
    {"statistics in their own schema",
     {"extended statistics", "s", kTable + ".st", kTable, "st\"", "", "dfme", "o\"s", "a, \"b c\"", "100"},
     "CREATE STATISTICS \"o\"\"s\".\"st\"\"\" (dependencies, ndistinct, mcv) ON a, \"b c\" FROM \"s\".\"t\"\"; DROP "
     "TABLE x; --\";\nALTER STATISTICS \"o\"\"s\".\"st\"\"\" SET STATISTICS 100;\n"},
    {"statistics of one expression", {"extended statistics", "s", kTable + ".st", kTable, "st", "", "e", "s", "(a + 1)", "-1"},
     "CREATE STATISTICS \"s\".\"st\" ON (a + 1) FROM \"s\".\"t\"\"; DROP TABLE x; --\";\n"},
    {"a statistics target that is no number",
     {"extended statistics", "s", kTable + ".st", kTable, "st", "", "d", "s", "a, b", "1; DROP TABLE x"}, ""},
    {"a disabled trigger", {"trigger state", "s", kTable + ".tr", kTable, "tr\";", "", "D"},
     "ALTER TABLE \"s\".\"t\"\"; DROP TABLE x; --\" DISABLE TRIGGER \"tr\"\";\";\n"},
    {"a replica trigger", {"trigger state", "s", kTable + ".tr", kTable, "tr\";", "", "R"},
     "ALTER TABLE \"s\".\"t\"\"; DROP TABLE x; --\" ENABLE REPLICA TRIGGER \"tr\"\";\";\n"},
    {"a trigger of an unknown state", {"trigger state", "s", kTable + ".tr", kTable, "tr\";", "", "D; DROP"}, ""},
    {"a trigger the run does not make", {"trigger state", "s", kTable + ".other", kTable, "other", "", "D"}, ""},
    {"a table the run does not read", {"unlogged table", "s", "elsewhere", "elsewhere"}, ""},
};

// Each case is a document of a single row, so what comes back can only stem from that row, and
// statements, carried names and parts are checked against the same expectation.
TEST(CarriedProperties, EachRowIsSetWithItsNamesQuotedOrNotCarried)
{
    // Triggers are looked up in the same set as tables, by schema and name. That is why the
    // trigger tr"; is listed here, and why the row of the trigger named other is refused although
    // its table is known.
    const std::set<std::pair<std::string, std::string>> relations = {{"s", kTable}, {"s", "tr\";"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The empty placement function leaves each object in the schema of its row, here s.
        const reading::CarriedProperties carried = CarryPostgresProperties(Document({c.row}), relations, {});
        EXPECT_EQ(carried.statements, c.statements);
        // The key is the row's own kind, schema and object name, not the quoted names of the
        // statement. A refused row must be absent from the set, or it would no longer be named for
        // manual work.
        EXPECT_EQ(carried.carried.count({c.row.kind, c.row.schema, c.row.object}), *c.statements ? 1u : 0u);
        // Each statement in the part of the kind of object it alters, which
        // a run of the import for that kind sets.
        const std::string kind = c.row.kind == "trigger state" ? "trigger" : c.row.kind == "view option" ? "view" : "table";
        // The whole map is compared, so a statement filed under a second kind as well would fail
        // too.
        if (*c.statements)
            EXPECT_EQ(carried.parts, (std::map<std::string, std::string>{{kind, c.statements}}));
        else
            EXPECT_TRUE(carried.parts.empty());
    }
}

// A relation's options are set together or not at all, and in the schema
// the run places the relation in (none: unqualified).
TEST(CarriedProperties, ARelationsOptionsAreOneStatementInTheSchemaTheRunGives)
{
    const std::set<std::pair<std::string, std::string>> relations = {{"s", "v"}};
    const Row first{"view option", "s", "v", "v", "", "check_option", "cascaded"};
    const Row second{"view option", "s", "v", "v", "", "security_barrier", "true"};
    // Only the option's name differs from the good row: the closing parenthesis makes it no word
    // of the option list.
    Row bad = second;
    bad.optionName = "security_barrier)";
    EXPECT_EQ(CarryPostgresProperties(Document({first, second}), relations,
                                      [](const std::string&, const std::string&) { return std::string("moved"); })
                  .statements,
              "ALTER VIEW \"moved\".\"v\" SET (check_option = 'cascaded', security_barrier = 'true');\n");
    // A placement that answers with an empty schema is not the same as no placement function: here
    // the view is named without a schema, where an empty function would keep s.
    EXPECT_EQ(CarryPostgresProperties(Document({first, second}), relations,
                                      [](const std::string&, const std::string&) { return std::string(); })
                  .statements,
              "ALTER VIEW \"v\" SET (check_option = 'cascaded', security_barrier = 'true');\n");
    // The first row would be carried alone. Next to a refused option of the same view it must go
    // too, since a view with half its options set would look finished.
    const reading::CarriedProperties refused = CarryPostgresProperties(Document({first, bad}), relations, {});
    EXPECT_EQ(refused.statements, "");
    EXPECT_TRUE(refused.carried.empty());
}

// A NO INHERIT check's server text calls its own schema's function by the
// source's schema: placed elsewhere, the call names the run's schema, and
// a call of another schema stays as the server wrote it.
TEST(CarriedProperties, APlacedChecksCallsOfItsOwnSchemaNameTheRunsSchema)
{
    const std::set<std::pair<std::string, std::string>> relations = {{"s", "t"}};
    // The check calls one function of the table's schema and one of another, so a replacement that
    // is too wide or too narrow shows in the same text.
    const Row check{"check constraint", "s", "t.c", "t", "c", "", "", "",
                    "CHECK ((s.f(id) > other.g(0))) NO INHERIT"};
    // The new schema's name has a blank and quotes, so it must be quoted both before the table and
    // inside the check: s.f(id) becomes "pl ""x""".f(id), and other.g(0) stays.
    EXPECT_EQ(CarryPostgresProperties(Document({check}), relations,
                                      [](const std::string&, const std::string&) { return std::string("pl \"x\""); })
                  .statements,
              "ALTER TABLE \"pl \"\"x\"\"\".\"t\" DROP CONSTRAINT \"c\", ADD CONSTRAINT \"c\" CHECK ((\"pl \"\"x\"\"\".f(id) > "
              "other.g(0))) NO INHERIT;\n");
}

// The query on a real PostgreSQL 15: one row per property, a relation's
// options one row each (its TOAST table's as toast.), the names as the
// named rows give them; without the statistics, whose columns' text a
// server before 14 has not, the rest the same.
TEST(CarriedProperties, TheQueryGivesEachPropertyWithTheValuesThatSetIt)
{
    auto& pg = PgServer::instance();
    // Removes what an interrupted run may have left; FORCE ends sessions still connected to it.
    // Dropping and creating go in separate calls because PostgreSQL refuses both inside a
    // transaction block, which several statements sent together form.
    pg.query("DROP DATABASE IF EXISTS carried_properties WITH (FORCE)");
    pg.query("CREATE DATABASE carried_properties");
    // The quote in the schema's name checks that the query copes with names that would need
    // escaping in a literal. The view's check option is written without LOCAL, which the server
    // stores as cascaded.
    pg.query("CREATE SCHEMA \"s'q\";"
             "CREATE UNLOGGED TABLE \"s'q\".t (id int PRIMARY KEY, v text, CONSTRAINT c CHECK (id > 0) NO INHERIT)"
             " WITH (fillfactor = 70, toast.autovacuum_enabled = false);"
             "CREATE STATISTICS \"s'q\".st (mcv) ON id, v FROM \"s'q\".t;"
             "CREATE FUNCTION \"s'q\".f() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NEW; END$$;"
             "CREATE TRIGGER tr BEFORE INSERT ON \"s'q\".t FOR EACH ROW EXECUTE FUNCTION \"s'q\".f();"
             "ALTER TABLE \"s'q\".t DISABLE TRIGGER tr;"
             "CREATE VIEW \"s'q\".v WITH (security_invoker = true) AS SELECT id FROM \"s'q\".t WITH CHECK OPTION;",
             "carried_properties");
    // Ten columns a row, parted by bars, so empty ones show as bars side by side. Rows come sorted
    // by kind, and a relation's options keep the server's order: security_invoker stands before
    // check_option.
    const std::string rest = "storage parameter|s'q|t|t||fillfactor|70|||\n"
                             "storage parameter|s'q|t|t||toast.autovacuum_enabled|false|||\n"
                             "trigger state|s'q|t.tr|t|tr||D|||\n"
                             "unlogged table|s'q|t|t||||||\n"
                             "view option|s'q|v|v||security_invoker|true|||\n"
                             "view option|s'q|v|v||check_option|cascaded|||";
    EXPECT_EQ(pg.query(reading::PostgresCarriedPropertiesQuery(false), "carried_properties"),
              "check constraint|s'q|t.c|t|c||||CHECK ((id > 0)) NO INHERIT|\n" + rest);
    // The statistics row sorts between the check and the rest. It has the kind letter m as its
    // option value, its own schema, its columns as the definition, and -1 for a target never set.
    EXPECT_EQ(pg.query(reading::PostgresCarriedPropertiesQuery(true), "carried_properties"),
              "check constraint|s'q|t.c|t|c||||CHECK ((id > 0)) NO INHERIT|\n"
              "extended statistics|s'q|t.st|t|st||m|s'q|id, v|-1\n" + rest);
    // Reached after a failed expectation too, since EXPECT does not end the test.
    pg.query("DROP DATABASE carried_properties WITH (FORCE)");
}

} // namespace
