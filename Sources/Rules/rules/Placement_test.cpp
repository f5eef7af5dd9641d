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
// one, or into the source's, as the CREATE TABLE does.
TEST(Placement, CommentsOfAMariaDbTableGoWhereTheTableGoes)
{
    const std::string script = "CREATE TABLE shop.notes (id INT COMMENT 'the key', body TEXT COMMENT 'it''s') COMMENT='all';\n";
    const struct {
        const char* name;
        std::string outSchema;
        std::string emptySchema;
        std::string table;  // as the statements name it
    } cases[] = {
        {"a target schema", "copy", "0", "\"copy\".\"notes\""},
        {"a target schema that needs quoting", "Re \"st\"; x", "0", "\"Re \"\"st\"\"; x\".\"notes\""},
        {"omitted", "", "-1", "\"notes\""},
        {"neither: the source's", "", "0", "\"shop\".\"notes\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<RecordedTargets>();
        source->version.dbmsType = VQDB_DB_MARIADB;
        source->version.dbmsSubType = -1;
        source->version.majorVersion = 10;
        converter::testing::ConverterRun run(VQDB_DB_POSTGRESQL, source, Settings(c.outSchema, c.emptySchema));
        ASSERT_EQ(run.setUpResult, 0);
        ASSERT_EQ(run.Convert(script, true), 0) << converter::testing::LastError(*run.converter).description;
        const std::string text = run.Target();
        for (const std::string& part : {"CREATE TABLE " + c.table + " ", "COMMENT ON TABLE " + c.table + " IS 'all'",
                                        "COMMENT ON COLUMN " + c.table + ".\"id\" IS 'the key'",
                                        "COMMENT ON COLUMN " + c.table + ".\"body\" IS 'it''s'"})
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
}
