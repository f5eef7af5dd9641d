// The run's placement in the shipped rule set: the options document's
// OUTSCHEMA puts every name of the DDL in that schema, bare names, view
// bodies and a DELETE's table included, and EMPTY_SCHEMA (-1 as the converter stores it, 1 or
// Yes as a hand-written file says it) writes them without one. A schema the
// project records for a table stays first.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "dbms/DBMSTypes.h"
#include "support/ConverterTesting.h"
#include "testing/TestDatabaseInfo.h"

namespace {

class RecordedTargets : public morvane::testing::TestDatabaseInfo {
public:
    std::map<std::tuple<long, std::string, std::string>, std::string> targets;

    int GetIdentifierTarget(long kind, const char*, const char* schema, const char* object, const char* name,
                            Vqe::U8CString& target) override
    {
        const auto found = targets.find({kind, std::string(schema ? schema : "") + "." + (object ? object : ""),
                                         name ? name : ""});
        if (found == targets.end())
            return -1;
        target = found->second.c_str();
        return 0;
    }
};

std::string Settings(const std::string& outSchema, const std::string& emptySchema)
{
    auto escaped = [](const std::string& text) {
        std::string out;
        for (char c : text)
            out += c == '"' ? std::string("&quot;") : c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;")
                                                                                               : std::string(1, c);
        return out;
    };
    return "<Settings><Options><Option id=\"141\" section=\"DDL\" name=\"OUTSCHEMA\" value=\"" + escaped(outSchema) +
           "\"/><Option id=\"142\" section=\"DDL\" name=\"EMPTY_SCHEMA\" value=\"" + escaped(emptySchema) +
           "\"/></Options></Settings>";
}

const std::string kScript = "DROP TABLE IF EXISTS shop.orders;\n"
                            "CREATE TABLE shop.orders\n(\n  id INT4 NOT NULL,\n  note VARCHAR(40)\n)\n;\n"
                            "ALTER TABLE shop.orders ADD CONSTRAINT orders_pkey PRIMARY KEY (id);\n"
                            "CREATE INDEX orders_note_idx ON shop.orders (note);\n"
                            "CREATE TABLE shop.lines\n(\n  order_id INT4 NOT NULL\n)\n;\n"
                            "ALTER TABLE shop.lines ADD CONSTRAINT lines_fk FOREIGN KEY (order_id) "
                            "REFERENCES shop.orders (id);\n"
                            "COMMENT ON TABLE shop.lines IS 'x';\n"
                            "CREATE TABLE bare (id INT4);\n"
                            "INSERT INTO bare VALUES (1);\n"
                            "DROP VIEW IF EXISTS shop.big;\n"
                            "CREATE VIEW shop.big AS SELECT o.id, shop.orders.note, l.order_id FROM shop.orders o "
                            "JOIN lines l ON l.order_id = o.id;\n"
                            "DELETE FROM shop.orders WHERE id = 1;\n";

struct Case {
    const char* name;
    std::int64_t target;
    std::string outSchema;
    std::string emptySchema;
    bool recorded;  // the project records shop.orders as sales.purchases
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

} // namespace

TEST(Placement, TargetSchemaAndOmittedSchemaReachEveryNameOfTheDdl)
{
    const Case cases[] = {
        {"a target database for MariaDB", VQDB_DB_MARIADB, "copy", "0", false,
         {"DROP TABLE IF EXISTS `copy`.`orders`", "CREATE TABLE `copy`.`orders`", "ALTER TABLE `copy`.`orders` ADD",
          "ON `copy`.`orders`(`note`)", "CREATE TABLE `copy`.`lines`", "REFERENCES `copy`.`orders` (`id`)",
          "CREATE TABLE `copy`.`bare`", "INSERT INTO `copy`.`bare`", "DROP VIEW IF EXISTS `copy`.`big`", "CREATE VIEW `copy`.`big`",
          "`copy`.`orders`.`note`", "FROM `copy`.`orders` `o` JOIN `copy`.`lines` `l`", "DELETE FROM `copy`.`orders` WHERE"},
         {"`shop`"}},
        // PostgreSQL into PostgreSQL writes the names it does not rename as
        // the source spelt them.
        {"a target schema that needs quoting for PostgreSQL", VQDB_DB_POSTGRESQL, "Re \"st\"; x", "0", false,
         {"DROP TABLE IF EXISTS \"Re \"\"st\"\"; x\".orders", "CREATE TABLE \"Re \"\"st\"\"; x\".orders",
          "REFERENCES \"Re \"\"st\"\"; x\".orders", "CREATE TABLE \"Re \"\"st\"\"; x\".bare",
          "INSERT INTO \"Re \"\"st\"\"; x\".bare", "COMMENT ON TABLE \"Re \"\"st\"\"; x\".lines",
          "FROM \"Re \"\"st\"\"; x\".orders o JOIN \"Re \"\"st\"\"; x\".lines l", "DELETE FROM \"Re \"\"st\"\"; x\".orders WHERE"},
         {"shop."}},
        {"omitted as the converter stores it", VQDB_DB_MARIADB, "", "-1", false,
         {"DROP TABLE IF EXISTS `orders`", "CREATE TABLE `orders`", "REFERENCES `orders` (`id`)",
          "CREATE TABLE `bare`", "DROP VIEW IF EXISTS `big`", "CREATE VIEW `big`", "`orders`.`note`", "FROM `orders` `o` JOIN `lines` `l`",
          "DELETE FROM `orders` WHERE"},
         {"`shop`", "`.`orders`"}},
        {"omitted as a hand-written file says it", VQDB_DB_POSTGRESQL, "", "Yes", false,
         {"CREATE TABLE orders", "CREATE TABLE lines", "REFERENCES orders (id)", "CREATE VIEW big AS",
          "FROM orders o JOIN lines l", "DELETE FROM orders WHERE"},
         {"shop"}},
        {"neither: the source's schema", VQDB_DB_MARIADB, "", "0", false,
         {"CREATE TABLE `shop`.`orders`", "CREATE TABLE `bare`", "VIEW `shop`.`big`", "DELETE FROM `shop`.`orders` WHERE"}, {}},
        {"the project's schema first", VQDB_DB_MARIADB, "copy", "-1", true,
         {"CREATE TABLE `sales`.`purchases`", "REFERENCES `sales`.`purchases` (`id`)", "CREATE TABLE `copy`.`lines`",
          "FROM `sales`.`purchases` `o` JOIN `copy`.`lines` `l`", "DELETE FROM `sales`.`purchases` WHERE"},
         {"`shop`"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<RecordedTargets>();
        source->version.dbmsType = VQDB_DB_POSTGRESQL;
        source->version.dbmsSubType = -1;
        source->version.majorVersion = 15;
        if (c.recorded) {
            source->targets[{0, "shop.orders", ""}] = "sales.purchases";
            source->targets[{0, ".orders", ""}] = "sales.purchases";
        }
        converter::testing::ConverterRun run(c.target, source, Settings(c.outSchema, c.emptySchema));
        ASSERT_EQ(run.setUpResult, 0);
        ASSERT_EQ(run.Convert(kScript, true), 0) << converter::testing::LastError(*run.converter).description;
        const std::string text = run.Target();
        for (const std::string& part : c.present)
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        for (const std::string& part : c.absent)
            EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

// The COMMENT ON statements that the comments of a MariaDB table and its
// columns become go where the table goes: into the target schema, without
// one, or into the source's, as the CREATE TABLE does; a file of SQL's own
// table named with a database the run does not place lands without one.
TEST(Placement, CommentsOfAMariaDbTableGoWhereTheTableGoes)
{
    const std::string script = "CREATE TABLE shop.notes (id INT COMMENT 'the key', body TEXT COMMENT 'it''s') COMMENT='all';\n";
    const struct {
        const char* name;
        std::string outSchema;
        std::string emptySchema;
        std::string table;  // as the statements name it
        bool file = false;  // read from a file of SQL, not from a database
    } cases[] = {
        {"a target schema", "copy", "0", "\"copy\".\"notes\""},
        {"a target schema that needs quoting", "Re \"st\"; x", "0", "\"Re \"\"st\"\"; x\".\"notes\""},
        {"omitted", "", "-1", "\"notes\""},
        {"neither: the source's", "", "0", "\"shop\".\"notes\""},
        {"neither, a file: where the import's connection puts it", "", "0", "\"notes\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<RecordedTargets>();
        source->version.dbmsType = VQDB_DB_MARIADB;
        source->version.dbmsSubType = -1;
        source->version.majorVersion = 10;
        converter::testing::ConverterRun run(VQDB_DB_POSTGRESQL, source, Settings(c.outSchema, c.emptySchema));
        ASSERT_EQ(run.setUpResult, 0);
        ASSERT_EQ(c.file ? run.ConvertFile(script) : run.Convert(script, true), 0)
            << converter::testing::LastError(*run.converter).description;
        const std::string text = run.Target();
        for (const std::string& part : {"CREATE TABLE " + c.table + " ", "COMMENT ON TABLE " + c.table + " IS 'all'",
                                        "COMMENT ON COLUMN " + c.table + ".\"id\" IS 'the key'",
                                        "COMMENT ON COLUMN " + c.table + ".\"body\" IS 'it''s'"})
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

// A MySQL script's names of its own tables with a database land where the
// run places them, with /OSN or without, into either family; a statement
// that names another database's table (a DELETE, a view over it, an INSERT
// into victim.orders beside the script's own shop.orders) or a GRANT
// on another database is written as a comment and flagged by its line, and
// the database /OSN names is the run's own. The same statements read as a
// database's objects, whose names carry their database, are none of that:
// nothing is flagged.
TEST(Placement, AMySqlScriptsNamesOfAnotherDatabaseArePlacedOrFlagged)
{
    const std::string script = "CREATE TABLE shop.orders (id INT PRIMARY KEY);\n"
                               "INSERT INTO shop.orders VALUES (1);\n"
                               "DELETE FROM victim.marker;\n"
                               "INSERT INTO `victim`.orders VALUES (2);\n"
                               "CREATE VIEW big AS SELECT id FROM victim.marker;\n"
                               "DROP TABLE copy.lookup;\n"
                               "CREATE VIEW mine AS SELECT id FROM Victim.ORDERS;\n"
                               "GRANT SELECT ON victim.* TO 'u'@'h';\n";
    const std::string flagged = "-- Unconverted statement (line ";
    const std::string other = "), needs manual work: it names a table of another database (";
    const struct {
        const char* name;
        std::int64_t target;
        std::string outSchema;
        std::vector<std::string> present;
        std::vector<std::string> absent;
        bool file = true;
    } cases[] = {
        {"MariaDB with a target database", VQDB_DB_MARIADB, "copy",
         {"CREATE TABLE `copy`.orders", "INSERT INTO `copy`.orders VALUES (1)", flagged + "4" + other,
          flagged + "3" + other + "victim.marker): DELETE", flagged + "5" + other + "victim.marker): CREATE VIEW big",
          "DROP TABLE `copy`.lookup", flagged + "7" + other,
          flagged + "8), needs manual work: a privilege statement on another database (victim.*)"},
         {"\nDELETE", "\nGRANT", "shop", "line 6"}},
        {"MariaDB without", VQDB_DB_MARIADB, "",
         {"CREATE TABLE orders", flagged + "4" + other, flagged + "3" + other, flagged + "5" + other,
          flagged + "6" + other + "copy.lookup)", flagged + "7" + other, flagged + "8"},
         {"\nDELETE", "\nGRANT", "shop", "\nINSERT INTO `victim`"}},
        {"PostgreSQL with a target schema", VQDB_DB_POSTGRESQL, "copy",
         {"CREATE TABLE \"copy\".\"orders\"", flagged + "4" + other,
          flagged + "3" + other + "victim.marker): DELETE", flagged + "5" + other, "DROP TABLE IF EXISTS \"copy\".\"lookup\"",
          flagged + "7" + other},
         {"\nDELETE", "\"victim\"", "shop", "line 6"}},
        {"PostgreSQL without", VQDB_DB_POSTGRESQL, "",
         {"CREATE TABLE \"orders\"", flagged + "4" + other, flagged + "3" + other, flagged + "5" + other,
          flagged + "6" + other + "copy.lookup)", flagged + "7" + other},
         {"\nDELETE", "\"victim\"", "shop"}},
        {"PostgreSQL, a database's objects", VQDB_DB_POSTGRESQL, "",
         {"DELETE FROM \"victim\".\"marker\"", "FROM \"victim\".\"marker\"", "INSERT INTO \"victim\".\"orders\" VALUES (2)",
          "CREATE TABLE \"shop\".\"orders\""},
         {flagged},
         false},
        {"MariaDB, a database's objects", VQDB_DB_MARIADB, "", {"CREATE VIEW big AS SELECT id FROM victim.marker", "\nGRANT"}, {flagged}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<RecordedTargets>();
        source->version.dbmsType = VQDB_DB_MySQL;
        source->version.dbmsSubType = -1;
        source->version.majorVersion = 8;
        converter::testing::ConverterRun run(c.target, source, Settings(c.outSchema, "0"));
        ASSERT_EQ(run.setUpResult, 0);
        if (c.file)
            run.ConvertFile(script);
        else
            run.Convert(script, true);
        const std::string text = run.Target();
        for (const std::string& part : c.present)
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        for (const std::string& part : c.absent)
            EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

// A PostgreSQL file into the MySQL family: a statement on a table of a
// schema that the run does not place and that the script does not create
// (a DELETE, INSERT, COPY, DROP or ALTER of it, an index, a key or a
// comment on it, a view over it) is written as a comment and flagged by its line, with
// /OSN too, where it would reach a table of the run's database that is not
// the script's; a table the script creates, named with any schema, lands
// where the run places it (the run puts every schema's tables into one
// database). Read as a database's objects, nothing is flagged.
TEST(Placement, APostgreSqlScriptsTablesOfAnotherSchemaArePlacedOrFlagged)
{
    const std::string script = "CREATE TABLE public.t (id integer);\n"
                               "CREATE TABLE vs2.own (id integer);\n"
                               "INSERT INTO vs2.own VALUES (1);\n"
                               "DELETE FROM vs.marker;\n"
                               "INSERT INTO \"vs\".marker VALUES (2);\n"
                               "DROP TABLE vs.marker;\n"
                               "ALTER TABLE ONLY vs.marker ADD CONSTRAINT k PRIMARY KEY (id);\n"
                               "CREATE INDEX i ON vs.marker (id);\n"
                               "CREATE VIEW v AS SELECT id FROM vs.marker;\n"
                               "ALTER TABLE ONLY public.t ADD CONSTRAINT f FOREIGN KEY (id) REFERENCES vs.marker (id);\n"
                               "COMMENT ON TABLE vs.marker IS 'x';\n"
                               "DELETE FROM public.t;\n"
                               "DELETE FROM vs2.OWN;\n"
                               "INSERT INTO vs.t VALUES (3);\n"
                               "COPY vs.marker (id) FROM stdin;\n"
                               "4\n"
                               "\\.\n"
                               "COPY vs.t (id) FROM stdin;\n"
                               "5\n"
                               "\\.\n";
    const std::string flagged = "-- Unconverted statement (line ";
    const std::string other = "), needs manual work: it names a table of a schema that the run does not place (";
    std::vector<std::string> lines;
    for (const char* line : {"4", "5", "6", "7", "8", "9", "10", "11", "15"})
        lines.push_back(flagged + line + other);
    const struct {
        const char* name;
        std::string outSchema, emptySchema;
        std::vector<std::string> present;
        std::vector<std::string> absent;
        bool file = true;
    } cases[] = {
        {"without a target database", "", "-1",
         {"CREATE TABLE `own`", "INSERT INTO `own` VALUES (1)", "DELETE FROM `t`", flagged + "4" + other + "vs.marker): DELETE",
          "DELETE FROM `own`",
          flagged + "15" + other + "vs.marker): COPY vs.marker (id) FROM stdin; (1 row)\n",
          // vs.t is another schema's table though the script makes a t of
          // its own: flagged, never the run's t.
          flagged + "14" + other + "vs.t): INSERT INTO vs.t VALUES (3);", flagged + "18" + other + "vs.t): COPY vs.t"},
         {"\nDELETE FROM `marker`", "`vs`", "`marker`", "INSERT INTO `t` VALUES (3)", "line 12", "line 13"}},
        {"with a target database", "copy", "0",
         {"CREATE TABLE `copy`.`own`", "INSERT INTO `copy`.`own` VALUES (1)", "DELETE FROM `copy`.`t`"},
         {"`copy`.`marker`", "`vs`", "line 12", "line 13"}},
        {"a database's objects", "", "-1", {"DELETE FROM `marker`", "DROP TABLE IF EXISTS `marker`"}, {flagged}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::int64_t target : {VQDB_DB_MARIADB, VQDB_DB_MySQL}) {
            SCOPED_TRACE(target);
            auto source = std::make_shared<RecordedTargets>();
            source->version.dbmsType = VQDB_DB_POSTGRESQL;
            source->version.dbmsSubType = -1;
            source->version.majorVersion = 15;
            converter::testing::ConverterRun run(target, source, Settings(c.outSchema, c.emptySchema));
            ASSERT_EQ(run.setUpResult, 0);
            if (c.file)
                run.ConvertFile(script);
            else
                run.Convert(script, true);
            const std::string text = run.Target();
            for (const std::string& part : c.present)
                EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
            for (const std::string& part : c.absent)
                EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
            if (c.file) {
                for (const std::string& part : lines)
                    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
            }
        }
    }
}

// The last statement of a script may stand without its ";", and the client
// runs it all the same: one on a table of another database or schema that
// the script does not create is flagged as any other, into each direction,
// and the script's own table named so lands where the run places it.
TEST(Placement, AScriptsLastStatementWithoutItsDelimiterIsPlacedOrFlaggedAsAnyOther)
{
    const struct {
        const char* name;
        std::int64_t source, target;
        std::string last;
        std::string written;  // a part of the text; empty where it is flagged
    } cases[] = {
        {"MySQL into MariaDB", VQDB_DB_MySQL, VQDB_DB_MARIADB, "DELETE FROM victim.marker", ""},
        {"MySQL into MariaDB, a GRANT", VQDB_DB_MySQL, VQDB_DB_MARIADB, "GRANT ALL ON *.* TO 'u'@'h'", ""},
        // The script creates a table t, but names no database shop as its
        // own (no USE, CREATE DATABASE or dump header): shop.t is flagged.
        {"MySQL into MariaDB, a table of the script's name in a database it does not name", VQDB_DB_MySQL, VQDB_DB_MARIADB,
         "INSERT INTO shop.t VALUES (1)", ""},
        {"MySQL into PostgreSQL", VQDB_DB_MySQL, VQDB_DB_POSTGRESQL, "DELETE FROM victim.marker", ""},
        {"MySQL into PostgreSQL, a table of the script's name in a database it does not name", VQDB_DB_MySQL,
         VQDB_DB_POSTGRESQL, "INSERT INTO shop.t VALUES (1)", ""},
        {"PostgreSQL into MariaDB", VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, "INSERT INTO vs.marker VALUES (1)", ""},
        {"PostgreSQL into PostgreSQL", VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, "DELETE FROM vs.marker", ""},
        {"PostgreSQL into PostgreSQL, a GRANT", VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, "GRANT SELECT ON vs.marker TO PUBLIC", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<RecordedTargets>();
        source->version.dbmsType = c.source;
        source->version.dbmsSubType = -1;
        source->version.majorVersion = c.source == VQDB_DB_POSTGRESQL ? 15 : 8;
        converter::testing::ConverterRun run(c.target, source, Settings("", c.target == VQDB_DB_POSTGRESQL ? "0" : "-1"));
        ASSERT_EQ(run.setUpResult, 0);
        run.ConvertFile("CREATE TABLE t (id int);\n" + c.last);
        const std::string text = run.Target();
        if (c.written.empty()) {
            EXPECT_NE(text.find("-- Unconverted statement (line 2), needs manual work: "), std::string::npos) << text;
        } else {
            EXPECT_NE(text.find(c.written), std::string::npos) << text;
            EXPECT_EQ(text.find("-- Unconverted"), std::string::npos) << text;
        }
    }
}

// A PostgreSQL file into PostgreSQL: COMMENT ON COLUMN names a column, its
// schema (where it has one) the first of three parts and its table the part
// before the last, as pg_dump writes every column comment (public.t.c, a
// table's name in quotes too); such a comment on a column of the run's
// schemas, or of one the script creates, is written as it stands, and one on
// a column of another schema is flagged by its line as before.
TEST(Placement, APostgreSqlColumnCommentIsPlacedByTheSchemaBeforeItsTable)
{
    const struct {
        const char* comment;
        bool written;
    } cases[] = {
        {"COMMENT ON COLUMN public.t.id IS 'c';", true},
        {"COMMENT ON COLUMN t.id IS 'c';", true},
        {"COMMENT ON COLUMN public.\"every type\".t IS 'a column''s';", true},
        {"COMMENT ON COLUMN \"every type\".t IS 'c';", true},
        {"COMMENT ON COLUMN \"Own\".u.id IS 'c';", true},
        {"COMMENT ON COLUMN vs.marker.id IS 'c';", false},
        {"COMMENT ON COLUMN \"VS\".t.id IS 'c';", false},
        {"COMMENT ON COLUMN \"public\".\"every type\".\"t\" IS 'c';", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        auto source = std::make_shared<RecordedTargets>();
        source->version.dbmsType = VQDB_DB_POSTGRESQL;
        source->version.dbmsSubType = -1;
        source->version.majorVersion = 15;
        converter::testing::ConverterRun run(VQDB_DB_POSTGRESQL, source, Settings("", "0"));
        ASSERT_EQ(run.setUpResult, 0);
        run.ConvertFile("CREATE TABLE t (id int);\nCREATE TABLE public.\"every type\" (t text);\nCREATE SCHEMA \"Own\";\n"
                        "CREATE TABLE \"Own\".u (id int);\n" +
                        std::string(c.comment) + "\n");
        const std::string text = run.Target();
        if (c.written) {
            EXPECT_NE(text.find(c.comment), std::string::npos) << text;
            EXPECT_EQ(text.find("-- Unconverted"), std::string::npos) << text;
        } else {
            EXPECT_NE(text.find("-- Unconverted statement (line 5), needs manual work: it names a schema that the run "
                                "does not place objects in"),
                      std::string::npos)
                << text;
        }
    }
}
