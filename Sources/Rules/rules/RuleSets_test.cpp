// The shipped grammars and rule sets on the main road: the fixture DDL of
// each source (first run on its own server, or by sqlite3, to show that it
// is the source's own text) is converted through the converter plug-in from
// bin/ and run on the real target server, which must then hold the tables
// with their columns in order and the expected types, their keys and
// indexes, and a view that returns the source view's rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dbms/DBMSTypes.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"
#include "testing/RulesTesting.h"

using morvane::rules::testing::Convert;
using morvane::rules::testing::Converted;
using morvane::rules::testing::ReadText;
using morvane::rules::testing::Statements;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;

namespace {

std::string Fixture(const std::string& name)
{
    return ReadText((std::filesystem::path(MORVANE_FIXTURES_DIR) / "corpus" / name).string());
}

std::string Describe(const Converted& c)
{
    std::string tokens;
    for (const auto& t : c.unexpectedTokens)
        tokens += " [" + t + "]";
    return "result " + std::to_string(c.result) + ": " + c.error + tokens + "\n" + c.text;
}

// The mariadb client's rows in psql's unaligned form.
std::string AsPsql(std::string rows)
{
    std::string out;
    std::string field;
    auto flush = [&] {
        out += field == "NULL" ? "" : field;
        field.clear();
    };
    for (char c : rows) {
        if (c == '\t') {
            flush();
            out += '|';
        } else if (c == '\n') {
            flush();
            out += '\n';
        } else {
            field += c;
        }
    }
    flush();
    return out;
}

// Every statement of a script converts on its own as well, as the driver
// hands the converter one object at a time: no parse error, no unexpected
// token, some text.
void ExpectEachStatementConverts(std::int64_t from, std::int64_t to, const std::string& script)
{
    for (const std::string& statement : Statements(script)) {
        const Converted c = Convert(from, to, statement);
        EXPECT_EQ(c.result, 0) << statement << "\n" << Describe(c);
        EXPECT_TRUE(c.unexpectedTokens.empty()) << statement << "\n" << Describe(c);
        EXPECT_NE(c.text.find_first_not_of(" \t\r\n"), std::string::npos) << statement;
    }
}

TEST(RuleSets, PostgreSqlSchemaIntoMariaDb)
{
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    const std::string ddl = Fixture("pg_schema.sql");
    pg.query("CREATE DATABASE pg_to_my;");
    pg.query("CREATE SEQUENCE public.order_lines_serial_seq;" + ddl, "pg_to_my");

    for (const std::int64_t target : {static_cast<std::int64_t>(VQDB_DB_MARIADB), static_cast<std::int64_t>(VQDB_DB_MySQL)}) {
        const Converted c = Convert(VQDB_DB_POSTGRESQL, target, ddl);
        ASSERT_EQ(c.result, 0) << Describe(c);
        ASSERT_TRUE(c.unexpectedTokens.empty()) << Describe(c);
        // The family keeps no comment on a view: it goes with a note.
        EXPECT_NE(c.text.find("-- Statement of the source dropped (the MySQL family keeps no comment on a view): "
                              "COMMENT ON VIEW public.customer_lines IS"),
                  std::string::npos)
            << c.text;
        const std::string database = target == VQDB_DB_MARIADB ? "public" : "public_my";
        std::string text = c.text;
        if (database != "public") {
            for (size_t at = text.find("`public`."); at != std::string::npos; at = text.find("`public`.", at))
                text.replace(at, 8, "`" + database + "`");
        }
        my.query("CREATE DATABASE `" + database + "`;");
        ASSERT_NO_THROW(my.query(text, database)) << text;

        // Columns in order with the types of the type map.
        EXPECT_EQ(my.query("SELECT c.TABLE_NAME, c.COLUMN_NAME, c.COLUMN_TYPE, c.IS_NULLABLE, c.EXTRA FROM information_schema.COLUMNS c "
                           "JOIN information_schema.TABLES t ON t.TABLE_SCHEMA = c.TABLE_SCHEMA AND t.TABLE_NAME = c.TABLE_NAME "
                           "WHERE c.TABLE_SCHEMA = '" + database + "' AND t.TABLE_TYPE = 'BASE TABLE' ORDER BY 1, c.ORDINAL_POSITION"),
                  "customers\tid\tint(11)\tNO\tauto_increment\n"
                  "customers\tname\tvarchar(60)\tNO\t\n"
                  "customers\temail\tvarchar(120)\tYES\t\n"
                  "customers\tSign-up Date\tdate\tYES\t\n"
                  "customers\tstatus\tchar(1)\tNO\t\n"
                  "customers\tvip\ttinyint(1)\tNO\t\n"
                  "customers\tscore\tdecimal(8,2)\tYES\t\n"
                  "customers\tnote\tlongtext\tYES\t\n"
                  "customers\tcreated\tdatetime(6)\tYES\t\n"
                  "Order Lines\torder_id\tbigint(20)\tNO\t\n"
                  "Order Lines\tline_no\tint(11)\tNO\t\n"
                  "Order Lines\tproduct_no\tint(11)\tNO\t\n"
                  "Order Lines\tqty\tint(11)\tNO\t\n"
                  "Order Lines\tserial_id\tint(11)\tNO\tauto_increment\n"
                  "products\tproduct_no\tint(11)\tNO\t\n"
                  "products\ttitle\tvarchar(200)\tNO\t\n"
                  "products\tprice\tdecimal(10,2)\tNO\t\n"
                  "products\tweight\tdouble\tYES\t\n"
                  "products\tstock\tsmallint(6)\tYES\t\n"
                  "products\tbig_count\tbigint(20)\tYES\t\n"
                  "products\tpicture\tlongblob\tYES\t\n"
                  "products\tupdated\tdatetime(3)\tYES\t");
        // Keys and indexes.
        EXPECT_EQ(my.query("SELECT TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME, NON_UNIQUE, COLLATION FROM information_schema.STATISTICS "
                           "WHERE TABLE_SCHEMA = '" + database + "' ORDER BY 1, 2, 3"),
                  "customers\tcustomers_email_key\t1\temail\t0\tA\n"
                  "customers\tcustomers_name_email_idx\t1\tname\t0\tA\n"
                  "customers\tcustomers_name_email_idx\t2\temail\t0\tD\n"
                  "customers\tPRIMARY\t1\tid\t0\tA\n"
                  "Order Lines\torder_lines_product_fk\t1\tproduct_no\t1\tA\n"
                  "Order Lines\tPRIMARY\t1\torder_id\t0\tA\n"
                  "Order Lines\tPRIMARY\t2\tline_no\t0\tA\n"
                  "Order Lines\tserial_id\t1\tserial_id\t0\tA\n"
                  "products\tPRIMARY\t1\tproduct_no\t0\tA\n"
                  "products\tproducts_title_idx\t1\ttitle\t1\tA");
        EXPECT_EQ(my.query("SELECT CONSTRAINT_NAME, UPDATE_RULE, DELETE_RULE, REFERENCED_TABLE_NAME FROM information_schema.REFERENTIAL_CONSTRAINTS "
                           "WHERE CONSTRAINT_SCHEMA = '" + database + "'"),
                  "order_lines_product_fk\tNO ACTION\tCASCADE\tproducts");
        EXPECT_EQ(my.query("SELECT CONSTRAINT_NAME FROM information_schema.CHECK_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = '" + database + "' ORDER BY 1"),
                  "customers_status_check\nproducts_price_check");
        EXPECT_EQ(my.query("SELECT TABLE_COMMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" + database + "' AND TABLE_NAME = 'customers';"
                           "SELECT COLUMN_COMMENT FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '" + database + "' AND TABLE_NAME = 'customers' AND COLUMN_NAME = 'name'"),
                  "People who buy\nFull name, as written");
    }

    // The same rows give the same view on both sides, and the defaults
    // (a quote and a backslash among them) arrive as they were.
    const std::string rows =
        "INSERT INTO customers (name, email, status, vip, score) VALUES ('Ann', 'ann@x.org', 'A', true, 1.5), ('Bob', 'bob@x.org', 'B', true, 2), "
        "('Cy', NULL, 'A', true, 0), ('Dee', 'dee@x.org', 'A', false, 3);"
        "INSERT INTO products (product_no, title, price) VALUES (1, 'Widget', 2.50), (2, 'Gadget', 10);"
        "INSERT INTO %Q (order_id, line_no, product_no, qty) VALUES (1, 1, 1, 4), (1, 2, 2, 1), (2, 1, 2, 3), (3, 1, 1, 1), (2, 2, 2, 2);";
    auto with = [&](std::string text, const std::string& quoted) {
        text.replace(text.find("%Q"), 2, quoted);
        return text;
    };
    pg.query(with(rows, "\"Order Lines\""), "pg_to_my");
    my.query("SET FOREIGN_KEY_CHECKS = 0;" + with(rows, "`Order Lines`"), "public");
    const std::string view = "SELECT id, label, amount, vip_text, title FROM customer_lines ORDER BY id, amount, title";
    const std::string expected = pg.query(view, "pg_to_my");
    EXPECT_EQ(AsPsql(my.query(view, "public")), expected);
    EXPECT_NE(expected.find("Ann <ann@x.org|10.00|yes|WIDGET"), std::string::npos) << expected;
    EXPECT_EQ(AsPsql(my.query("SELECT note, status FROM customers ORDER BY id", "public")),
              pg.query("SELECT note, status FROM customers ORDER BY id", "pg_to_my"));

    ExpectEachStatementConverts(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, ddl);
}

// The PostgreSQL catalogue of a converted schema: columns in order with
// their types, keys and indexes.
std::string PgColumns(PgServer& pg, const std::string& database, const std::string& schema)
{
    return pg.query("SELECT c.table_name, c.column_name, format_type(a.atttypid, a.atttypmod), c.is_nullable, c.is_identity, "
                    "coalesce(c.column_default, '') FROM information_schema.columns c "
                    "JOIN pg_attribute a ON a.attrelid = format('%I.%I', c.table_schema, c.table_name)::regclass AND a.attname = c.column_name "
                    "JOIN information_schema.tables t ON t.table_schema = c.table_schema AND t.table_name = c.table_name "
                    "WHERE c.table_schema = '" + schema + "' AND t.table_type = 'BASE TABLE' ORDER BY 1, c.ordinal_position",
                    database);
}

std::string PgKeysAndIndexes(PgServer& pg, const std::string& database, const std::string& schema)
{
    return pg.query("SELECT conrelid::regclass::text, conname, contype, pg_get_constraintdef(oid) FROM pg_constraint "
                    "WHERE connamespace = '" + schema + "'::regnamespace ORDER BY 1, 2;"
                    "SELECT tablename, indexname, indexdef FROM pg_indexes WHERE schemaname = '" + schema + "' ORDER BY 1, 2;"
                    "SELECT c.relname, coalesce(obj_description(c.oid, 'pg_class'), '') FROM pg_class c "
                    "WHERE c.relnamespace = '" + schema + "'::regnamespace AND c.relkind = 'r' ORDER BY 1;"
                    "SELECT coalesce(col_description(format('%I.%I', '" + schema + "', 'customers')::regclass, 2), '')",
                    database);
}

TEST(RuleSets, MariaDbSchemaIntoPostgreSql)
{
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    const std::string ddl = Fixture("mariadb_schema.sql");
    my.query("CREATE DATABASE shop;");
    my.query(ddl, "shop");

    for (const auto& [source, sub] : {std::pair<std::int64_t, std::int64_t>{VQDB_DB_MARIADB, -1},
                                      std::pair<std::int64_t, std::int64_t>{VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB}}) {
        const Converted c = Convert(source, VQDB_DB_POSTGRESQL, ddl, sub);
        ASSERT_EQ(c.result, 0) << Describe(c);
        ASSERT_TRUE(c.unexpectedTokens.empty()) << Describe(c);
        const std::string database = source == VQDB_DB_MARIADB ? "my_to_pg" : "my_to_pg_2";
        pg.query("CREATE DATABASE " + database + ";");
        ASSERT_NO_THROW(pg.query("CREATE SCHEMA shop;" + c.text, database)) << c.text;

        EXPECT_EQ(PgColumns(pg, database, "shop"),
                  "Order Lines|order_id|bigint|NO|NO|\n"
                  "Order Lines|line_no|integer|NO|NO|\n"
                  "Order Lines|product_no|integer|NO|NO|\n"
                  "Order Lines|qty|integer|NO|NO|1\n"
                  "customers|id|integer|NO|YES|\n"
                  "customers|name|character varying(60)|NO|NO|\n"
                  "customers|email|character varying(120)|YES|NO|NULL::character varying\n"
                  "customers|status|character(1)|NO|NO|'A'::bpchar\n"
                  "customers|vip|boolean|NO|NO|false\n"
                  "customers|score|numeric(8,2)|YES|NO|0.00\n"
                  "customers|note|text|YES|NO|'it''s a \\ backslash, a ''quote'' and a\n"
                  "line break'::text\n"
                  "customers|created|timestamp(0) without time zone|YES|NO|CURRENT_TIMESTAMP\n"
                  "customers|visits|bigint|YES|NO|0\n"
                  "customers|born|date|YES|NO|\n"
                  "products|product_no|integer|NO|NO|\n"
                  "products|title|character varying(200)|NO|NO|\n"
                  "products|price|numeric(10,2)|NO|NO|\n"
                  "products|weight|double precision|YES|NO|\n"
                  "products|stock|smallint|YES|NO|0\n"
                  "products|big_count|bigint|YES|NO|\n"
                  "products|picture|bytea|YES|NO|\n"
                  "products|updated|timestamp(3) without time zone|YES|NO|NULL::timestamp without time zone\n"
                  "products|size|character varying(2)|YES|NO|'M'::character varying");
        EXPECT_EQ(PgKeysAndIndexes(pg, database, "shop"),
                  "shop.\"Order Lines\"|Order Lines_pkey|p|PRIMARY KEY (order_id, line_no)\n"
                  "shop.\"Order Lines\"|order_lines_product_fk|f|FOREIGN KEY (product_no) REFERENCES shop.products(product_no) ON DELETE CASCADE\n"
                  "shop.customers|customers_email_key|u|UNIQUE (email)\n"
                  "shop.customers|customers_pkey|p|PRIMARY KEY (id)\n"
                  "shop.customers|customers_status_check|c|CHECK ((status = ANY (ARRAY['A'::bpchar, 'B'::bpchar])))\n"
                  "shop.products|products_pkey|p|PRIMARY KEY (product_no)\n"
                  "shop.products|products_price_check|c|CHECK ((price >= (0)::numeric))\n"
                  "shop.products|products_size_check|c|CHECK (((size)::text = ANY ((ARRAY['S'::character varying, "
                  "'M'::character varying, 'XL'::character varying])::text[])))\n"
                  "Order Lines|Order Lines_pkey|CREATE UNIQUE INDEX \"Order Lines_pkey\" ON shop.\"Order Lines\" USING btree (order_id, line_no)\n"
                  "Order Lines|order_lines_product_fk|CREATE INDEX order_lines_product_fk ON shop.\"Order Lines\" USING btree (product_no)\n"
                  "customers|customers_email_key|CREATE UNIQUE INDEX customers_email_key ON shop.customers USING btree (email)\n"
                  "customers|customers_name_email_idx|CREATE UNIQUE INDEX customers_name_email_idx ON shop.customers USING btree (name, email DESC)\n"
                  "customers|customers_name_idx|CREATE INDEX customers_name_idx ON shop.customers USING btree (name)\n"
                  "customers|customers_pkey|CREATE UNIQUE INDEX customers_pkey ON shop.customers USING btree (id)\n"
                  "products|products_pkey|CREATE UNIQUE INDEX products_pkey ON shop.products USING btree (product_no)\n"
                  "Order Lines|\n"
                  "customers|People who buy\n"
                  "products|\n"
                  "Full name, as written");
    }

    const std::string rows =
        "INSERT INTO customers (id, name, email, status, vip, score) VALUES (1, 'Ann', 'ann@x.org', 'A', true, 1.5), (2, 'Bob', 'bob@x.org', 'B', true, 2), "
        "(3, 'Cy', NULL, 'A', true, 0), (4, 'Dee', 'dee@x.org', 'A', false, 3);"
        "INSERT INTO products (product_no, title, price) VALUES (1, 'Widget', 2.50), (2, 'Gadget', 10);"
        "INSERT INTO %Q (order_id, line_no, product_no, qty) VALUES (1, 1, 1, 4), (1, 2, 2, 1), (2, 1, 2, 3), (3, 1, 1, 1), (2, 2, 2, 2);";
    auto with = [&](std::string text, const std::string& quoted) {
        text.replace(text.find("%Q"), 2, quoted);
        return text;
    };
    my.query(with(rows, "`Order Lines`"), "shop");
    pg.query("SET search_path = shop;" + with(rows, "\"Order Lines\""), "my_to_pg");
    const std::string view = "SELECT id, label, amount, vip_text, title, contact, line_word FROM customer_lines ORDER BY id, amount, title";
    const std::string expected = AsPsql(my.query(view, "shop"));
    EXPECT_EQ(pg.query("SET search_path = shop;" + view, "my_to_pg"), expected);
    EXPECT_NE(expected.find("Ann <ann@x.org>|10.00|yes|WIDGET|ann@x.org|many"), std::string::npos) << expected;
    // Defaults, with a quote, a backslash and a line break, arrive as they were.
    const std::string defaults = "SELECT note, status, vip, visits FROM customers ORDER BY id";
    EXPECT_EQ(pg.query("SET search_path = shop;" + defaults, "my_to_pg"),
              AsPsql(my.query("SELECT note, status, if(vip, 't', 'f'), visits FROM customers ORDER BY id", "shop")));

    // The ENUM column takes the values of its list and refuses others, as
    // the source (in its default strict mode) does.
    pg.query("SET search_path = shop; UPDATE products SET size = 'XL' WHERE product_no = 1;", "my_to_pg");
    EXPECT_THROW(pg.query("SET search_path = shop; UPDATE products SET size = 'L' WHERE product_no = 1;", "my_to_pg"),
                 std::exception);
    EXPECT_THROW(my.query("UPDATE products SET size = 'L' WHERE product_no = 1;", "shop"), std::exception);

    ExpectEachStatementConverts(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, ddl);

    // Formatted PostgreSQL code (the formatter parses the converted text
    // with the shipped PostgreSQL grammar) creates the same catalogue.
    const Converted formatted = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, ddl, -1, -1, {{"FORMATTING_SQL_CODE", "1"}});
    ASSERT_EQ(formatted.result, 0) << Describe(formatted);
    EXPECT_EQ(formatted.traces.find("ERROR"), std::string::npos) << formatted.traces;
    EXPECT_NE(formatted.text, Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, ddl).text);
    pg.query("CREATE DATABASE my_to_pg_formatted;");
    ASSERT_NO_THROW(pg.query("CREATE SCHEMA shop;" + formatted.text, "my_to_pg_formatted")) << formatted.text;
    EXPECT_EQ(PgColumns(pg, "my_to_pg_formatted", "shop"), PgColumns(pg, "my_to_pg", "shop"));
    EXPECT_EQ(PgKeysAndIndexes(pg, "my_to_pg_formatted", "shop"), PgKeysAndIndexes(pg, "my_to_pg", "shop"));
}

TEST(RuleSets, SqliteExampleIntoPostgreSql)
{
    auto& pg = PgServer::instance();
    morvane::testing::TempDir dir;
    const std::string ddl = Fixture("sqlite_shop.sql");
    const std::string rows =
        "INSERT INTO customers (id, name, email, status, vip, score) VALUES (1, 'Ann', 'ann@x.org', 'A', '1', 1.5), (2, 'Bob', 'bob@x.org', 'B', '1', 2), "
        "(3, 'Cy', NULL, 'A', '1', 0), (4, 'Dee', 'dee@x.org', 'A', '0', 3);"
        "INSERT INTO products (product_no, title, price) VALUES (1, 'Widget', 2.5), (2, 'Gadget', 10);"
        "INSERT INTO \"Order Lines\" (order_id, line_no, product_no, qty) VALUES (1, 1, 1, 4), (1, 2, 2, 1), (2, 1, 2, 3), (3, 1, 1, 1), (2, 2, 2, 2);";
    const std::filesystem::path script = dir.write("shop.sql", ddl + rows);
    const std::filesystem::path out = dir.path() / "view.txt";
    const std::string view = "SELECT id, label, printf('%.2f', amount), vip_text, title FROM customer_lines ORDER BY id, amount, title;";
    const std::filesystem::path query = dir.write("view.sql", view);
    const std::string command = "sqlite3 -bail '" + (dir.path() / "shop.db").string() + "' < '" + script.string() + "' && sqlite3 '" +
                                (dir.path() / "shop.db").string() + "' < '" + query.string() + "' > '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const Converted c = Convert(60, VQDB_DB_POSTGRESQL, ddl);
    ASSERT_EQ(c.result, 0) << Describe(c);
    ASSERT_TRUE(c.unexpectedTokens.empty()) << Describe(c);
    pg.query("CREATE DATABASE lite_to_pg;");
    ASSERT_NO_THROW(pg.query(c.text, "lite_to_pg")) << c.text;
    EXPECT_EQ(PgColumns(pg, "lite_to_pg", "public"),
                  "Order Lines|order_id|bigint|NO|NO|\n"
                  "Order Lines|line_no|bigint|NO|NO|\n"
                  "Order Lines|product_no|bigint|NO|NO|\n"
                  "Order Lines|qty|bigint|NO|NO|1\n"
                  "customers|id|bigint|NO|YES|\n"
                  "customers|name|character varying(60)|NO|NO|\n"
                  "customers|email|text|YES|NO|\n"
                  "customers|status|character varying(1)|NO|NO|'A'::character varying\n"
                  "customers|vip|boolean|NO|NO|false\n"
                  "customers|score|numeric(8,2)|YES|NO|0\n"
                  "customers|note|text|YES|NO|'it''s a \\ backslash'::text\n"
                  "customers|created|timestamp without time zone|YES|NO|CURRENT_TIMESTAMP\n"
                  "customers|born|date|YES|NO|\n"
                  "products|product_no|bigint|NO|YES|\n"
                  "products|title|text|NO|NO|\n"
                  "products|price|double precision|NO|NO|\n"
                  "products|picture|bytea|YES|NO|\n"
                  "products|stock|bigint|YES|NO|0\n"
                  "products|updated|timestamp without time zone|YES|NO|CURRENT_TIMESTAMP");
    EXPECT_EQ(PgKeysAndIndexes(pg, "lite_to_pg", "public"),
                  "\"Order Lines\"|Order Lines_order_id_fkey|f|FOREIGN KEY (order_id) REFERENCES customers(id) ON DELETE CASCADE\n"
                  "\"Order Lines\"|Order Lines_pkey|p|PRIMARY KEY (order_id, line_no)\n"
                  "\"Order Lines\"|Order Lines_product_no_fkey|f|FOREIGN KEY (product_no) REFERENCES products(product_no)\n"
                  "customers|customers_email_key|u|UNIQUE (email)\n"
                  "customers|customers_pkey|p|PRIMARY KEY (id)\n"
                  "customers|customers_status_check|c|CHECK (((status)::text = ANY ((ARRAY['A'::character varying,"
                  " 'B'::character varying])::text[])))\n"
                  "products|products_pkey|p|PRIMARY KEY (product_no)\n"
                  "products|products_price_check|c|CHECK ((price >= (0)::double precision))\n"
                  "Order Lines|Order Lines_pkey|CREATE UNIQUE INDEX \"Order Lines_pkey\" ON public.\"Order Lines\" USING btree (order_id, line_no)\n"
                  "customers|customers_email_key|CREATE UNIQUE INDEX customers_email_key ON public.customers USING btree (email)\n"
                  "customers|customers_name_email_idx|CREATE UNIQUE INDEX customers_name_email_idx ON public.customers USING btree (name, email DESC)\n"
                  "customers|customers_pkey|CREATE UNIQUE INDEX customers_pkey ON public.customers USING btree (id)\n"
                  "products|products_pkey|CREATE UNIQUE INDEX products_pkey ON public.products USING btree (product_no)\n"
                  "products|products_title_idx|CREATE INDEX products_title_idx ON public.products USING btree (title)\n"
                  "Order Lines|\n"
                  "customers|\n"
                  "products|");

    pg.query(rows, "lite_to_pg");
    std::string expected = ReadText(out.string());
    if (!expected.empty() && expected.back() == '\n')
        expected.pop_back();
    EXPECT_EQ(pg.query("SELECT id, label, to_char(amount, 'FM999990.00'), vip_text, title FROM customer_lines ORDER BY id, amount, title",
                       "lite_to_pg"),
              expected);
    ExpectEachStatementConverts(60, VQDB_DB_POSTGRESQL, ddl);
}

// The SQLite example into MariaDB and MySQL: every table, key, index and
// the view run on the real server, the rows give the view that SQLite
// gives, and the catalogue's own DDL of a table (the row id as an identity,
// keys added after CREATE TABLE) loads with its ids kept.
TEST(RuleSets, SqliteExampleIntoMariaDb)
{
    auto& my = MariaDbServer::instance();
    morvane::testing::TempDir dir;
    const std::string ddl = Fixture("sqlite_shop.sql");
    const std::string rows =
        "INSERT INTO customers (id, name, email, status, vip, score) VALUES (1, 'Ann', 'ann@x.org', 'A', '1', 1.5), (2, 'Bob', 'bob@x.org', 'B', '1', 2), "
        "(3, 'Cy', NULL, 'A', '1', 0), (4, 'Dee', 'dee@x.org', 'A', '0', 3);"
        "INSERT INTO products (product_no, title, price) VALUES (1, 'Widget', 2.5), (2, 'Gadget', 10);"
        "INSERT INTO %Q (order_id, line_no, product_no, qty) VALUES (1, 1, 1, 4), (1, 2, 2, 1), (2, 1, 2, 3), (3, 1, 1, 1), (2, 2, 2, 2);";
    auto with = [&](std::string text, const std::string& quoted) {
        text.replace(text.find("%Q"), 2, quoted);
        return text;
    };
    const std::filesystem::path script = dir.write("shop.sql", ddl + with(rows, "\"Order Lines\""));
    const std::filesystem::path out = dir.path() / "view.txt";
    const std::string view = "SELECT id, label, printf('%.2f', amount), vip_text, title FROM customer_lines ORDER BY id, amount, title;";
    const std::filesystem::path query = dir.write("view.sql", view);
    const std::string command = "sqlite3 -bail '" + (dir.path() / "shop.db").string() + "' < '" + script.string() + "' && sqlite3 '" +
                                (dir.path() / "shop.db").string() + "' < '" + query.string() + "' > '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (const std::int64_t target : {static_cast<std::int64_t>(VQDB_DB_MARIADB), static_cast<std::int64_t>(VQDB_DB_MySQL)}) {
        SCOPED_TRACE(target);
        const Converted c = Convert(60, target, ddl);
        ASSERT_EQ(c.result, 0) << Describe(c);
        ASSERT_TRUE(c.unexpectedTokens.empty()) << Describe(c);
        const std::string database = target == VQDB_DB_MARIADB ? "lite_to_my" : "lite_to_mysql";
        my.query("CREATE DATABASE `" + database + "`;");
        ASSERT_NO_THROW(my.query(c.text, database)) << c.text;
        EXPECT_EQ(my.query("SELECT c.TABLE_NAME, c.COLUMN_NAME, c.COLUMN_TYPE, c.IS_NULLABLE, c.EXTRA, COALESCE(c.COLUMN_DEFAULT, '-') "
                           "FROM information_schema.COLUMNS c JOIN information_schema.TABLES t ON t.TABLE_SCHEMA = c.TABLE_SCHEMA "
                           "AND t.TABLE_NAME = c.TABLE_NAME WHERE c.TABLE_SCHEMA = '" + database + "' AND t.TABLE_TYPE = 'BASE TABLE' "
                           "ORDER BY 1, c.ORDINAL_POSITION"),
                  "customers\tid\tbigint(20)\tNO\tauto_increment\t-\n"
                  "customers\tname\tvarchar(60)\tNO\t\t-\n"
                  "customers\temail\tlongtext\tYES\t\tNULL\n"
                  "customers\tstatus\tvarchar(1)\tNO\t\t'A'\n"
                  "customers\tvip\ttinyint(1)\tNO\t\t0\n"
                  "customers\tscore\tdecimal(8,2)\tYES\t\t0.00\n"
                  "customers\tnote\tlongtext\tYES\t\t'it\\'s a \\\\ backslash'\n"
                  "customers\tcreated\tdatetime(6)\tYES\t\tcurrent_timestamp(6)\n"
                  "customers\tborn\tdate\tYES\t\tNULL\n"
                  "Order Lines\torder_id\tbigint(20)\tNO\t\t-\n"
                  "Order Lines\tline_no\tbigint(20)\tNO\t\t-\n"
                  "Order Lines\tproduct_no\tbigint(20)\tNO\t\t-\n"
                  "Order Lines\tqty\tbigint(20)\tNO\t\t1\n"
                  "products\tproduct_no\tbigint(20)\tNO\tauto_increment\t-\n"
                  "products\ttitle\tlongtext\tNO\t\t-\n"
                  "products\tprice\tdouble\tNO\t\t-\n"
                  "products\tpicture\tlongblob\tYES\t\tNULL\n"
                  "products\tstock\tbigint(20)\tYES\t\t0\n"
                  "products\tupdated\tdatetime(6)\tYES\t\tcurrent_timestamp(6)");
        EXPECT_EQ(my.query("SELECT TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME, NON_UNIQUE, COALESCE(SUB_PART, '-') "
                           "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = '" + database + "' ORDER BY 1, 2, 3"),
                  "customers\tcustomers_name_email_idx\t1\tname\t0\t-\n"
                  "customers\tcustomers_name_email_idx\t2\temail\t0\t-\n"
                  "customers\temail\t1\temail\t0\t-\n"
                  "customers\tPRIMARY\t1\tid\t0\t-\n"
                  "Order Lines\tPRIMARY\t1\torder_id\t0\t-\n"
                  "Order Lines\tPRIMARY\t2\tline_no\t0\t-\n"
                  "Order Lines\tproduct_no\t1\tproduct_no\t1\t-\n"
                  "products\tPRIMARY\t1\tproduct_no\t0\t-\n"
                  "products\tproducts_title_idx\t1\ttitle\t1\t255");
        my.query("SET FOREIGN_KEY_CHECKS = 0;" + with(rows, "`Order Lines`"), database);
        std::string expected = ReadText(out.string());
        if (!expected.empty() && expected.back() == '\n')
            expected.pop_back();
        EXPECT_EQ(AsPsql(my.query("SELECT id, label, FORMAT(amount, 2), vip_text, title FROM customer_lines ORDER BY id, amount, title",
                                  database)),
                  expected);
        ExpectEachStatementConverts(60, target, ddl);

        const Converted catalogue = Convert(60, target, Fixture("sqlite_catalogue.sql"));
        ASSERT_EQ(catalogue.result, 0) << Describe(catalogue);
        ASSERT_NO_THROW(my.query(catalogue.text, database)) << catalogue.text;
        my.query("INSERT INTO tags (tag_id, label) VALUES (7, 'seven'); INSERT INTO tags (label) VALUES ('next');", database);
        EXPECT_EQ(my.query("SELECT tag_id, label FROM tags ORDER BY 1", database), "7\tseven\n8\tnext");
        EXPECT_EQ(my.query("SELECT CONSTRAINT_NAME, CONSTRAINT_TYPE FROM information_schema.TABLE_CONSTRAINTS WHERE TABLE_SCHEMA = '" +
                           database + "' AND TABLE_NAME = 'tags' ORDER BY 1"),
                  "PRIMARY\tPRIMARY KEY\ntags_label_uk\tUNIQUE\ntags_parent_fk\tFOREIGN KEY\ntags_weight_ck\tCHECK");
    }
}

// Names and literals from the source reach the target only through the
// rules' quoting: a table named with a quote, a back quote, a blank and a
// keyword, a column named with a quote, and a default holding quotes, a
// backslash and SQL of its own arrive as they were, and nothing else runs.
TEST(RuleSets, HostileNamesAndLiteralsArriveAsTheyWere)
{
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    const std::string table = "we\"ird ta`ble select";
    const std::string value = "a'b\\c'); DROP TABLE victim; --";

    // PostgreSQL into MariaDB.
    {
        const std::string ddl = "CREATE TABLE public.\"we\"\"ird ta`ble select\" (\n  \"it's\" text DEFAULT 'a''b\\c''); DROP TABLE victim; --'::text,\n"
                                "  \"select\" integer NOT NULL\n);\n";
        pg.query("CREATE DATABASE hostile_pg;");
        pg.query(ddl, "hostile_pg");
        const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, ddl);
        ASSERT_EQ(c.result, 0) << Describe(c);
        my.query("CREATE DATABASE public_hostile; CREATE TABLE public_hostile.victim (a int);");
        std::string text = c.text;
        text.replace(text.find("`public`."), 8, "`public_hostile`");
        ASSERT_NO_THROW(my.query(text, "public_hostile")) << text;
        EXPECT_EQ(my.query("SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'public_hostile' "
                           "ORDER BY TABLE_NAME, ORDINAL_POSITION"),
                  "victim\ta\n" + table + "\tit's\n" + table + "\tselect");
        my.query("INSERT INTO `we\"ird ta``ble select` (`select`) VALUES (1)", "public_hostile");
        EXPECT_EQ(my.query("SELECT `it's` FROM `we\"ird ta``ble select`", "public_hostile"), value);
    }
    // MariaDB into PostgreSQL.
    {
        const std::string ddl = "CREATE TABLE `shop_hostile`.`we\"ird ta``ble select` (\n  `it's` text DEFAULT 'a''b\\\\c\\'); DROP TABLE victim; --',\n"
                                "  `select` int(11) NOT NULL\n) ENGINE=InnoDB;\n";
        my.query("CREATE DATABASE shop_hostile;");
        my.query(ddl, "shop_hostile");
        const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, ddl);
        ASSERT_EQ(c.result, 0) << Describe(c);
        pg.query("CREATE DATABASE hostile_my;");
        ASSERT_NO_THROW(pg.query("CREATE SCHEMA shop_hostile; CREATE TABLE shop_hostile.victim (a int);" + c.text, "hostile_my")) << c.text;
        EXPECT_EQ(pg.query("SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = 'shop_hostile' "
                           "ORDER BY table_name COLLATE \"C\" DESC, ordinal_position", "hostile_my"),
                  table + "|it's\n" + table + "|select\nvictim|a");
        pg.query("INSERT INTO shop_hostile.\"we\"\"ird ta`ble select\" (\"select\") VALUES (1)", "hostile_my");
        EXPECT_EQ(pg.query("SELECT \"it's\" FROM shop_hostile.\"we\"\"ird ta`ble select\"", "hostile_my"), value);
    }
    // SQLite into PostgreSQL.
    {
        const std::string ddl = "CREATE TABLE \"we\"\"ird ta`ble select\" (\"it's\" TEXT DEFAULT 'a''b\\c''); DROP TABLE victim; --', \"select\" INTEGER NOT NULL);";
        const Converted c = Convert(60, VQDB_DB_POSTGRESQL, ddl);
        ASSERT_EQ(c.result, 0) << Describe(c);
        pg.query("CREATE DATABASE hostile_lite;");
        ASSERT_NO_THROW(pg.query("CREATE TABLE victim (a int);" + c.text, "hostile_lite")) << c.text;
        pg.query("INSERT INTO \"we\"\"ird ta`ble select\" (\"select\") VALUES (1)", "hostile_lite");
        EXPECT_EQ(pg.query("SELECT \"it's\" FROM \"we\"\"ird ta`ble select\"", "hostile_lite"), value);
        EXPECT_EQ(pg.query("SELECT count(*) FROM victim", "hostile_lite"), "0");
    }
}

// "comment" is a keyword of the DDL the grammar reads (column and table
// comments) but reserved in no dialect: the catalogue writes a column of that
// name bare, and it must convert as a name like any other.
TEST(RuleSets, ColumnNamedCommentConverts)
{
    const struct {
        std::int64_t from, to;
        const char* ddl;
        const char* expected;
    } cases[] = {
        {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, "CREATE TABLE public.orders\n(\n  id INT4 NOT NULL,\n  comment VARCHAR(200)\n);",
         "`comment` VARCHAR(200)"},
        {VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, "CREATE TABLE `orders` (\n  `id` int(11) NOT NULL,\n  comment varchar(200) COMMENT 'c'\n);",
         "\"comment\" VARCHAR(200)"},
        {60, VQDB_DB_POSTGRESQL, "CREATE TABLE orders (id INTEGER NOT NULL, comment TEXT);", "\"comment\" TEXT"},
    };
    for (const auto& c : cases) {
        const Converted converted = Convert(c.from, c.to, c.ddl);
        EXPECT_EQ(converted.result, 0) << c.ddl << "\n" << Describe(converted);
        EXPECT_TRUE(converted.unexpectedTokens.empty()) << c.ddl << "\n" << Describe(converted);
        EXPECT_NE(converted.text.find(c.expected), std::string::npos) << c.ddl << "\n" << converted.text;
    }
}

// The index a foreign key needs in MySQL comes from the catalogue pass with
// the table's schema before its name, which MySQL does not take.
// "||" is OR in MySQL: a chain of it becomes one CONCAT of every operand,
// in either source's dialect, and the view gives the joined text.
TEST(RuleSets, ConcatenationChainsKeepEveryOperandForMariaDb)
{
    auto& my = MariaDbServer::instance();
    my.query("CREATE DATABASE concat_chain;");
    my.query("CREATE TABLE t (a VARCHAR(5), b VARCHAR(5), c VARCHAR(5)); INSERT INTO t VALUES ('x', 'y', 'z');", "concat_chain");
    for (const std::int64_t source : {static_cast<std::int64_t>(VQDB_DB_POSTGRESQL), static_cast<std::int64_t>(60)}) {
        SCOPED_TRACE(source);
        const Converted c = Convert(source, VQDB_DB_MARIADB, "CREATE VIEW v" + std::to_string(source) +
                                                                 " AS SELECT a || '-' || b || c AS joined FROM t;");
        ASSERT_EQ(c.result, 0) << Describe(c);
        EXPECT_NE(c.text.find("CONCAT(`a`, '-', `b`, `c`)"), std::string::npos) << c.text;
        ASSERT_NO_THROW(my.query(c.text, "concat_chain")) << c.text;
        EXPECT_EQ(my.query("SELECT joined FROM v" + std::to_string(source), "concat_chain"), "x-yz");
    }
}

// SQLite keeps a time of day as written: it arrives as a MySQL TIME with
// its fraction, not as a number that refuses it.
TEST(RuleSets, SqliteTimesIntoMariaDb)
{
    auto& my = MariaDbServer::instance();
    const Converted c = Convert(60, VQDB_DB_MARIADB, "CREATE TABLE \"times\" (\"a\" TIME, \"b\" TIME(3));");
    ASSERT_EQ(c.result, 0) << Describe(c);
    my.query("CREATE DATABASE lite_times;");
    ASSERT_NO_THROW(my.query(c.text + "INSERT INTO times VALUES ('10:11:12.123456', '23:59:59.5');", "lite_times")) << c.text;
    EXPECT_EQ(my.query("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'lite_times' ORDER BY ORDINAL_POSITION;"
                       "SELECT a, b FROM times",
                       "lite_times"),
              "time(6)\ntime(3)\n10:11:12.123456\t23:59:59.500");
}

TEST(RuleSets, IndexNamesLoseTheirSchemaForMariaDb)
{
    const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB,
                                "CREATE  INDEX public.\"orders_fkIdx\" ON public.orders(customer_id);");
    ASSERT_EQ(c.result, 0) << Describe(c);
    EXPECT_NE(c.text.find("INDEX `orders_fkIdx` ON `public`.`orders`"), std::string::npos) << c.text;
}

// A MySQL table's AUTO_INCREMENT is where its identity goes on: the rows
// copied over keep their keys, and the next new row must not take one.
TEST(RuleSets, AutoIncrementStartCarriesOverToPostgreSql)
{
    const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL,
                                "CREATE TABLE `shop`.`t`\n(\n  `id` INT NOT NULL AUTO_INCREMENT,\n  `v` TEXT,\n"
                                "  PRIMARY KEY (`id`)\n) AUTO_INCREMENT = 8\n;");
    ASSERT_EQ(c.result, 0) << Describe(c);
    EXPECT_NE(c.text.find("GENERATED BY DEFAULT AS IDENTITY (START WITH 8)"), std::string::npos) << c.text;
    auto& pg = PgServer::instance();
    pg.query("CREATE DATABASE auto_start; ");
    ASSERT_NO_THROW(pg.query("CREATE SCHEMA shop;" + c.text + "; INSERT INTO shop.t (id, v) VALUES (7, 'copied');",
                             "auto_start"))
        << c.text;
    EXPECT_EQ(pg.query("INSERT INTO shop.t (v) VALUES ('new') RETURNING id", "auto_start"), "8");
    // Without the option the identity starts where PostgreSQL starts.
    const Converted plain = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL,
                                    "CREATE TABLE `t` (`id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY);");
    EXPECT_EQ(plain.text.find("START WITH"), std::string::npos) << plain.text;
}

// A BIGINT UNSIGNED key is NUMERIC(20) in PostgreSQL, the one type its
// upper half fits, and PostgreSQL's identity is of integer types only: the
// key keeps every value, its largest included, and its AUTO_INCREMENT is
// dropped with a note (a NUMERIC identity failed the whole CREATE TABLE).
TEST(RuleSets, AnUnsignedBigintKeyKeepsEveryValueWithoutIdentityInPostgreSql)
{
    const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL,
                                "CREATE TABLE `big` (`id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT, `v` INT UNSIGNED,\n"
                                "  PRIMARY KEY (`id`)) AUTO_INCREMENT = 18446744073709551615;\n"
                                "INSERT INTO `big` VALUES (1, 0), (9223372036854775808, 4294967295), (18446744073709551615, 7);\n");
    ASSERT_EQ(c.result, 0) << Describe(c);
    EXPECT_NE(c.text.find("AUTO_INCREMENT dropped"), std::string::npos) << c.text;
    auto& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS unsigned_key; CREATE DATABASE unsigned_key;");
    ASSERT_NO_THROW(pg.query(c.text, "unsigned_key")) << c.text;
    EXPECT_EQ(pg.query("SELECT string_agg(id || ':' || v, ',' ORDER BY id) FROM big", "unsigned_key"),
              "1:0,9223372036854775808:4294967295,18446744073709551615:7");
    EXPECT_EQ(pg.query("SELECT string_agg(format_type(atttypid, atttypmod), ',' ORDER BY attnum) FROM pg_attribute"
                       " WHERE attrelid = 'big'::regclass AND attnum > 0",
                       "unsigned_key"),
              "numeric(20,0),bigint");
    EXPECT_ANY_THROW(pg.query("INSERT INTO big (id, v) VALUES (18446744073709551615, 1)", "unsigned_key"));
    pg.query("DROP DATABASE unsigned_key");
}

// MariaDB's own forms of the types PostgreSQL makes otherwise, as SHOW
// CREATE TABLE and mariadb-dump write them, each run on the real server: a
// BIT column's b'...' defaults and values (once a parser error) are
// booleans and bit strings of the column's width; a JSON column (LONGTEXT
// with its check json_valid) is jsonb without the check; POINT is point and
// the other spatial types text; a zero date default goes with a warning;
// a BIGINT UNSIGNED AUTO_INCREMENT key whose AUTO_INCREMENT stays below
// 2^63 is a BIGINT identity, warned of.
TEST(RuleSets, MariaDbBitJsonSpatialZeroDefaultsAndBigIdentitiesLoadIntoPostgreSql)
{
    const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, R"SQL(CREATE TABLE `t` (
  `k` bigint(20) unsigned NOT NULL AUTO_INCREMENT,
  `b1` bit(1) DEFAULT b'1',
  `b0` bit(1) NOT NULL DEFAULT b'0',
  `b16` bit(16) NOT NULL DEFAULT b'101',
  `bx` bit(8) DEFAULT 0x0f,
  `bn` bit(8) DEFAULT 5,
  `j` longtext CHARACTER SET utf8mb4 COLLATE utf8mb4_bin DEFAULT NULL CHECK (json_valid(`j`)),
  `t` longtext DEFAULT NULL CHECK (`t` <> ''),
  `p` point DEFAULT NULL,
  `g` geometry DEFAULT NULL,
  `d` date DEFAULT '0000-00-00',
  `dt` datetime(3) NOT NULL DEFAULT '2020-00-00 00:00:00.000',
  `ok` datetime DEFAULT '2020-01-02 03:04:05',
  PRIMARY KEY (`k`)
) ENGINE=InnoDB AUTO_INCREMENT=9223372036854775001 DEFAULT CHARSET=utf8mb4;
INSERT INTO `t` (`k`, `b1`, `b0`, `b16`, `bx`, `bn`, `j`, `t`, `d`, `dt`) VALUES
  (9223372036854775000, b'0', 1, b'1010010111110000', 0xA5, 0b11, '{"a": [1, "\\u00e9"]}', 'x', NULL, '2020-01-01');
)SQL");
    ASSERT_EQ(c.result, 0) << Describe(c);
    EXPECT_TRUE(c.unexpectedTokens.empty()) << Describe(c);
    for (const char* expected : {"BIGINT UNSIGNED AUTO_INCREMENT: keys above 9223372036854775807",
                                 "dropped: a zero date", "GEOMETRY becomes the text of its values in WKT"})
        EXPECT_NE(c.text.find(expected), std::string::npos) << expected << "\n" << c.text;
    EXPECT_EQ(c.text.find("json_valid"), std::string::npos) << c.text;
    auto& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS mariadb_types; CREATE DATABASE mariadb_types;");
    ASSERT_NO_THROW(pg.query(c.text, "mariadb_types")) << c.text;
    EXPECT_EQ(pg.query("SELECT string_agg(attname || ' ' || format_type(atttypid, atttypmod) || ' ' ||"
                       " coalesce(pg_get_expr(adbin, adrelid), '-') || ' ' || attidentity::text, ',' ORDER BY attnum)"
                       " FROM pg_attribute LEFT JOIN pg_attrdef ON adrelid = attrelid AND adnum = attnum"
                       " WHERE attrelid = 't'::regclass AND attnum > 0",
                       "mariadb_types"),
              "k bigint - d,b1 boolean true ,b0 boolean false ,b16 bit(16) '0000000000000101'::\"bit\" ,"
              "bx bit(8) '00001111'::\"bit\" ,bn bit(8) '00000101'::\"bit\" ,j jsonb - ,t text - ,p point - ,"
              "g text - ,d date - ,dt timestamp(3) without time zone - ,ok timestamp(0) without time zone "
              "'2020-01-02 03:04:05'::timestamp without time zone ");
    EXPECT_EQ(pg.query("SELECT k || '|' || b1 || '|' || b0 || '|' || b16 || '|' || bx || '|' || bn || '|' || (j -> 'a' ->> 1)"
                       " FROM t", "mariadb_types"),
              "9223372036854775000|false|true|1010010111110000|10100101|00000011|\u00e9");
    // The identity goes on after the key; the text column keeps its own
    // check.
    EXPECT_EQ(pg.query("INSERT INTO t (dt) VALUES (now()) RETURNING k", "mariadb_types"), "9223372036854775001");
    EXPECT_ANY_THROW(pg.query("INSERT INTO t (t, dt) VALUES ('', now())", "mariadb_types"));
    pg.query("DROP DATABASE mariadb_types");
}

// A SQLite row id written as an identity keeps where its numbering stands,
// and TIME columns stay times (with their fraction digits) instead of
// falling to NUMERIC, which refuses every time of day.
TEST(RuleSets, SqliteIdentityStartAndTimesIntoPostgreSql)
{
    const Converted c = Convert(60, VQDB_DB_POSTGRESQL,
                                "CREATE TABLE \"t\"\n(\n  \"id\" INTEGER GENERATED ALWAYS AS IDENTITY (START WITH 6) NOT NULL,\n"
                                "  \"at\" TIME,\n  \"at3\" TIME(3)\n)\n;");
    ASSERT_EQ(c.result, 0) << Describe(c);
    for (const char* expected : {"GENERATED BY DEFAULT AS IDENTITY (START WITH 6)", "\"at\" TIME,", "\"at3\" TIME(3)"})
        EXPECT_NE(c.text.find(expected), std::string::npos) << expected << "\n" << c.text;
    auto& pg = PgServer::instance();
    pg.query("CREATE DATABASE lite_start;");
    ASSERT_NO_THROW(pg.query(c.text + "; INSERT INTO t (id, at, at3) VALUES (5, '23:59:59.999999', '01:02:03.456');",
                             "lite_start"))
        << c.text;
    EXPECT_EQ(pg.query("INSERT INTO t (at) VALUES ('12:00') RETURNING id", "lite_start"), "6");
    EXPECT_EQ(pg.query("SELECT at || ' ' || at3 FROM t WHERE id = 5", "lite_start"), "23:59:59.999999 01:02:03.456");
}

TEST(RuleSets, SqliteCatalogueDdlIntoPostgreSql)
{
    // The DDL script the stylesheets write for a SQLite table: the identity
    // becomes BY DEFAULT, so that the loaded rows keep their ids.
    auto& pg = PgServer::instance();
    const std::string ddl = Fixture("sqlite_catalogue.sql");
    const Converted c = Convert(60, VQDB_DB_POSTGRESQL, ddl);
    ASSERT_EQ(c.result, 0) << Describe(c);
    pg.query("CREATE DATABASE lite_catalogue;");
    ASSERT_NO_THROW(pg.query(c.text, "lite_catalogue")) << c.text;
    EXPECT_EQ(PgColumns(pg, "lite_catalogue", "public"),
              "tags|tag_id|bigint|NO|YES|\n"
              "tags|label|character varying(40)|NO|NO|\n"
              "tags|weight|double precision|YES|NO|1.0\n"
              "tags|parent_id|bigint|YES|NO|");
    EXPECT_EQ(pg.query("SELECT conname, pg_get_constraintdef(oid) FROM pg_constraint WHERE conrelid = 'tags'::regclass ORDER BY 1;"
                       "SELECT attidentity FROM pg_attribute WHERE attrelid = 'tags'::regclass AND attname = 'tag_id';"
                       "SELECT indexname FROM pg_indexes WHERE tablename = 'tags' ORDER BY 1",
                       "lite_catalogue"),
              "tags_label_uk|UNIQUE (label)\n"
              "tags_parent_fk|FOREIGN KEY (parent_id) REFERENCES tags(tag_id) ON DELETE SET NULL\n"
              "tags_pk|PRIMARY KEY (tag_id)\n"
              "tags_weight_ck|CHECK ((weight > (0)::double precision))\n"
              "d\n"
              "tags_label_uk\ntags_parent_idx\ntags_pk");
    pg.query("INSERT INTO tags (tag_id, label) VALUES (7, 'seven'); INSERT INTO tags (label) VALUES ('next');", "lite_catalogue");
    EXPECT_EQ(pg.query("SELECT tag_id, label FROM tags ORDER BY 1", "lite_catalogue"), "1|next\n7|seven");
    ExpectEachStatementConverts(60, VQDB_DB_POSTGRESQL, ddl);
}

// A table's script for a clean import order drops the table before it
// creates it: on a target that does not hold the table yet the drop must
// not fail, and the statements run in their order.
TEST(RuleSets, DropStatementsOfATableScriptConvert)
{
    auto& pg = PgServer::instance();
    const std::string ddl = "DROP TABLE \"gone\";\n"
                            "CREATE TABLE \"gone\"\n(\n  \"a\" INTEGER NOT NULL\n)\n;\n"
                            "CREATE  INDEX \"gone_a_idx\" ON \"gone\"\n(\"a\" ASC);\n"
                            "DROP INDEX \"gone_a_idx\";\nDROP TABLE IF EXISTS \"gone\";\n";
    const Converted c = Convert(60, VQDB_DB_POSTGRESQL, ddl);
    ASSERT_EQ(c.result, 0) << Describe(c);
    EXPECT_NE(c.text.find("DROP TABLE IF EXISTS"), std::string::npos) << c.text;
    EXPECT_EQ(c.text.find("IF EXISTS IF EXISTS"), std::string::npos) << c.text;
    pg.query("CREATE DATABASE lite_drop;");
    ASSERT_NO_THROW(pg.query(c.text, "lite_drop")) << c.text;
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_class WHERE relname IN ('gone', 'gone_a_idx')", "lite_drop"), "0");
    // Into MariaDB the drop of a table is made harmless the same way.
    const Converted m = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MySQL, "DROP TABLE public.gone;\n");
    ASSERT_EQ(m.result, 0) << Describe(m);
    EXPECT_NE(m.text.find("DROP TABLE IF EXISTS"), std::string::npos) << m.text;
}

// A script with statements the grammar does not know, per source dialect:
// each unknown one comes back as comments under a flag line naming its
// first line, the statements around it convert, and the whole text runs on
// the target, where the known tables stand.
TEST(RuleSets, UnknownStatementsComeBackFlaggedAndTheirNeighboursRun)
{
    struct Case {
        std::int64_t from;
        std::int64_t to;
        const char* script;
        std::vector<int> flagged;
        const char* tables;  // the tables the target then holds, in order
    };
    const std::vector<Case> cases = {
        {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB,
         "CREATE TABLE first_t (id integer NOT NULL, PRIMARY KEY (id));\n"
         "CLUSTER first_t;\n"
         "CREATE FUNCTION f() RETURNS integer AS $$ SELECT 1; $$ LANGUAGE sql;\n"
         "CREATE TABLE second_t (id integer, first_id integer REFERENCES first_t (id));\n"
         "VACUUM ANALYZE\n    first_t;\n"
         "CREATE TABLE third_t (note text);\n",
         {2, 3, 5}, "first_t\nsecond_t\nthird_t"},
        {VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL,
         "/* a dump's header */\nFLUSH TABLES;\n"
         "CREATE TABLE `first_t` (`id` int NOT NULL AUTO_INCREMENT, PRIMARY KEY (`id`)) ENGINE=InnoDB;\n"
         "CREATE PROCEDURE p() SELECT 1;\n"
         "CREATE TABLE `second_t` (`id` int, `first_id` int, CONSTRAINT `fk` FOREIGN KEY (`first_id`) REFERENCES `first_t` (`id`));\n",
         {2, 4}, "first_t\nsecond_t"},
        // pg_dump's rows in COPY form: the COPY and its rows are one
        // statement (a ";" in a row ends nothing), written as INSERTs for
        // MariaDB; the index after them converts.
        {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB,
         "CREATE TABLE copied (id integer NOT NULL, note text);\n"
         "COPY copied (id, note) FROM stdin;\n1\tsemi; colon\n2\t\\N\n\\.\n\n"
         "CREATE INDEX copied_note ON copied USING btree (note);\n"
         "CREATE TABLE after_copy (id integer);\n",
         {}, "after_copy\ncopied"},
        {60, VQDB_DB_POSTGRESQL,
         "VACUUM;\n"
         "CREATE TABLE first_t (id INTEGER PRIMARY KEY, name TEXT);\n"
         "REINDEX first_t; CREATE TABLE second_t (id INTEGER, first_id INTEGER REFERENCES first_t (id));\n",
         {1, 3}, "first_t\nsecond_t"},
    };
    int n = 0;
    for (const Case& k : cases) {
        ++n;
        const Converted c = Convert(k.from, k.to, k.script);
        ASSERT_EQ(c.result, 0) << Describe(c);
        std::vector<int> flagged;
        static const std::string kFlag = "-- Unconverted statement (line ";
        for (size_t at = c.text.find(kFlag); at != std::string::npos; at = c.text.find(kFlag, at + 1))
            flagged.push_back(std::atoi(c.text.c_str() + at + kFlag.size()));
        EXPECT_EQ(flagged, k.flagged) << c.text;
        const std::string database = "unknown_statements_" + std::to_string(n);
        if (k.to == VQDB_DB_POSTGRESQL) {
            auto& pg = PgServer::instance();
            pg.query("CREATE DATABASE " + database + ";");
            ASSERT_NO_THROW(pg.query(c.text, database)) << c.text;
            EXPECT_EQ(pg.query("SELECT string_agg(tablename, E'\\n' ORDER BY tablename) FROM pg_tables WHERE schemaname = 'public'", database),
                      k.tables);
        } else {
            auto& my = MariaDbServer::instance();
            my.query("CREATE DATABASE " + database + ";");
            ASSERT_NO_THROW(my.query(c.text, database)) << c.text;
            EXPECT_EQ(my.query("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" + database + "' ORDER BY 1"),
                      k.tables);
        }
    }
}

// Mappings that used to go silently wrong, run on the target with rows:
// a serial column numbers its rows, 'now' cast to a date or a timestamp is
// the current one, the national character types and MySQL's SERIAL and
// integer aliases arrive as their PostgreSQL types, ON UPDATE
// CURRENT_TIMESTAMP becomes a trigger. A type no table maps is kept as
// written and flagged on its column.
TEST(RuleSets, SerialsValueCastsAndNationalTypesMapAndAnUnknownTypeIsFlagged)
{
    auto& my = MariaDbServer::instance();
    const Converted serial = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB,
                                     "CREATE TABLE counted (id serial PRIMARY KEY, note text,\n"
                                     "    born date DEFAULT ('now'::text)::date, seen timestamp DEFAULT 'now'::timestamp without time zone,\n"
                                     "    fixed date DEFAULT '2020-02-29'::date, addr inet);\n"
                                     "CREATE TABLE keyed (id bigserial NOT NULL, note text);\n"
                                     "ALTER TABLE ONLY keyed ADD CONSTRAINT keyed_pkey PRIMARY KEY (id);\n"
                                     // Quoted, the names are serial all the same.
                                     "CREATE TABLE \"quoted\" (id \"serial\" PRIMARY KEY, note text);\n"
                                     "CREATE TABLE quoted_big (id \"bigserial\" NOT NULL, note text);\n"
                                     "ALTER TABLE ONLY quoted_big ADD CONSTRAINT quoted_big_pkey PRIMARY KEY (id);\n");
    ASSERT_EQ(serial.result, 0) << Describe(serial);
    my.query("CREATE DATABASE mapped_serials;");
    ASSERT_NO_THROW(my.query(serial.text, "mapped_serials")) << serial.text;
    my.query("INSERT INTO counted (note) VALUES ('a'), ('b'); INSERT INTO keyed (note) VALUES ('c'), ('d');", "mapped_serials");
    EXPECT_EQ(my.query("SELECT id, note, born = CURRENT_DATE, seen > NOW() - INTERVAL 1 DAY, fixed FROM counted ORDER BY id",
                       "mapped_serials"),
              "1\ta\t1\t1\t2020-02-29\n2\tb\t1\t1\t2020-02-29");
    EXPECT_EQ(my.query("SELECT group_concat(id ORDER BY id) FROM keyed", "mapped_serials"), "1,2");
    my.query("INSERT INTO quoted (note) VALUES ('e'), ('f'); INSERT INTO quoted_big (note) VALUES ('g'), ('h');", "mapped_serials");
    EXPECT_EQ(my.query("SELECT (SELECT group_concat(id ORDER BY id) FROM quoted), (SELECT group_concat(id ORDER BY id) FROM quoted_big)",
                       "mapped_serials"),
              "1,2\t1,2");
    EXPECT_EQ(serial.text.find("/* the type"), std::string::npos) << serial.text;

    auto& pg = PgServer::instance();
    const Converted national = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL,
                                       "CREATE TABLE `national` (`id` serial, `a` nvarchar(10), `b` national char(3), `c` nchar(2),\n"
                                       "  `d` national varchar(5), `e` int4 unsigned, `f` int8, `g` middleint, `h` float8, `i` bit(4),\n"
                                       "  `k` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP);\n");
    ASSERT_EQ(national.result, 0) << Describe(national);
    pg.query("CREATE DATABASE mapped_national;");
    ASSERT_NO_THROW(pg.query(national.text, "mapped_national")) << national.text;
    pg.query("INSERT INTO \"national\" (a, b, c, d, e) VALUES ('x', 'y', 'z', 'w', 4000000000), ('p', 'q', 'r', 's', 1)", "mapped_national");
    EXPECT_EQ(pg.query("SELECT string_agg(column_name || ':' || data_type || ':' || coalesce(character_maximum_length::text, ''), ',' "
                       "ORDER BY ordinal_position) FROM information_schema.columns WHERE table_name = 'national'", "mapped_national"),
              "id:bigint:,a:character varying:10,b:character:3,c:character:2,d:character varying:5,e:bigint:,f:bigint:,"
              "g:integer:,h:double precision:,i:bit:4,k:timestamp without time zone:");
    // ON UPDATE CURRENT_TIMESTAMP is a trigger there, which stamps k when
    // the row changes.
    pg.query("UPDATE \"national\" SET k = '2001-01-01' WHERE a = 'x'; UPDATE \"national\" SET b = 'v' WHERE a = 'x';", "mapped_national");
    EXPECT_EQ(pg.query("SELECT k > '2020-01-01' FROM \"national\" WHERE a = 'x'", "mapped_national"), "t")
        << national.text;
    EXPECT_EQ(pg.query("SELECT string_agg(id::text, ',' ORDER BY id) FROM \"national\"", "mapped_national"), "1,2");

    // Arrays (as the catalogue names them and as a script writes them, of
    // any element type), the full-text types, intervals, bit strings,
    // geometric values, ranges and amounts of money have no MySQL
    // counterpart that takes their text: text columns that take their
    // text form, flagged.
    const Converted pgText = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB,
                                     "CREATE TABLE docs (id integer,\n    body tsvector, tags _text, q tsquery, n _int4,\n"
                                     "    ni integer[], tt text[][], bb boolean[], vv varchar(3)[],\n"
                                     "    iv interval, ds interval, b bit(3), vb varbit, p point,\n"
                                     "    c circle, r int4range, tr tstzrange, m money);\n");
    ASSERT_EQ(pgText.result, 0) << Describe(pgText);
    for (const char* type : {"tsvector", "_text", "tsquery", "_int4", "integer[]", "text[][]", "boolean[]", "varchar(3)[]",
                             "interval", "bit(3)", "varbit", "point", "circle",
                             "int4range", "tstzrange", "money"})
        EXPECT_NE(pgText.text.find(std::string("LONGTEXT /* the type ") + type +
                                   " has no counterpart in MySQL: its values arrive as text */"),
                  std::string::npos)
            << type << "\n" << pgText.text;
    my.query("CREATE DATABASE mapped_text;");
    ASSERT_NO_THROW(my.query(pgText.text, "mapped_text")) << pgText.text;
    my.query("INSERT INTO docs VALUES (1, '''a'':1 ''b'':2', '{x,\"y z\"}', 'a & b', '{1,2}', '{3,4}', '{{a}}', '{t,f}', '{abcd}',"
             " '1 year 2 mons 3 days 04:05:06.5', '-1 days +23:00:00', '101', '1101', '(1,2)', '<(1,2),3>', '[1,5)',"
             " '[\"2020-01-01 00:00:00+00\",)', '$1,234.50')",
             "mapped_text");
    EXPECT_EQ(my.query("SELECT CONCAT_WS('|', body, tags, q, n, ni, tt, bb, vv, iv, ds, b, vb, p, c, r, tr, m) FROM docs",
                       "mapped_text"),
              "'a':1 'b':2|{x,\"y z\"}|a & b|{1,2}|{3,4}|{{a}}|{t,f}|{abcd}|1 year 2 mons 3 days 04:05:06.5|"
              "-1 days +23:00:00|101|1101|(1,2)|<(1,2),3>|[1,5)|[\"2020-01-01 00:00:00+00\",)|$1,234.50");

    // The types no row maps (an extension's): kept, and flagged with their
    // lines.
    const Converted pgUnknown = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, "CREATE TABLE shapes (id integer,\n    body geometry);\n");
    ASSERT_EQ(pgUnknown.result, 0) << Describe(pgUnknown);
    EXPECT_NE(pgUnknown.text.find("`body` geometry /* the type geometry has no mapping for MySQL: kept as written */"), std::string::npos)
        << pgUnknown.text;
    const Converted myUnknown = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, "CREATE TABLE `places` (`id` int,\n  `at` xmltype);\n");
    ASSERT_EQ(myUnknown.result, 0) << Describe(myUnknown);
    EXPECT_NE(myUnknown.text.find("\"at\" XMLTYPE /* the type XMLTYPE has no mapping for PostgreSQL: kept as written */"), std::string::npos)
        << myUnknown.text;
}

// A MySQL dump names its indexes per table and creates a table before the
// ones its foreign keys refer to: in PostgreSQL the repeated index name
// takes its table's name in front, and the foreign keys come after every
// table of the script, where they hold.
TEST(RuleSets, RepeatedIndexNamesAndForeignKeysToLaterTablesLoadIntoPostgreSql)
{
    auto& pg = PgServer::instance();
    const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL,
                                "CREATE TABLE `orders` (`id` int NOT NULL, `customer_id` int NOT NULL, `note` varchar(20),\n"
                                "  PRIMARY KEY (`id`), KEY `idx_note` (`note`),\n"
                                "  CONSTRAINT `orders_customer` FOREIGN KEY (`customer_id`) REFERENCES `customers` (`id`) ON DELETE CASCADE\n"
                                ") ENGINE=InnoDB;\n"
                                "CREATE TABLE `customers` (`id` int NOT NULL, `note` varchar(20), PRIMARY KEY (`id`), KEY `idx_note` (`note`)) ENGINE=InnoDB;\n"
                                "CREATE INDEX `idx_note` ON `orders` (`customer_id`, `note`);\n");
    ASSERT_EQ(c.result, 0) << Describe(c);
    pg.query("CREATE DATABASE moved_keys;");
    ASSERT_NO_THROW(pg.query(c.text, "moved_keys")) << c.text;
    EXPECT_EQ(pg.query("SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes WHERE indexname LIKE '%idx_note'", "moved_keys"),
              "customers_idx_note,idx_note,orders_idx_note");
    pg.query("INSERT INTO customers VALUES (1, 'a'); INSERT INTO orders VALUES (10, 1, 'x');", "moved_keys");
    EXPECT_THROW(pg.query("INSERT INTO orders VALUES (11, 2, 'y');", "moved_keys"), std::exception);
    pg.query("DELETE FROM customers;", "moved_keys");
    EXPECT_EQ(pg.query("SELECT count(*) FROM orders", "moved_keys"), "0");
}

// The session settings that open a dump (pg_dump's SETs and psql's
// \connect, mysqldump's versioned SETs and USE) are dropped with a note
// for the other dialect, not flagged as unknown; the script runs there.
// PostgreSQL into PostgreSQL keeps them, but for a search path to a schema
// the run does not place its objects in.
TEST(RuleSets, SessionStatementsOfADumpAreDroppedWithANote)
{
    struct Case {
        std::int64_t from;
        std::int64_t to;
        const char* script;
        int notes;
    };
    const std::vector<Case> cases = {
        {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB,
         "SET statement_timeout = 0;\nSET client_encoding = 'UTF8';\nSET standard_conforming_strings = on;\n"
         "SET search_path = public, pg_catalog;\nSET check_function_bodies = false;\n\\connect shop\n"
         "SET default_tablespace = '';\nCREATE TABLE kept (id integer);\n",
         7},
        {VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL,
         "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n/*!40101 SET NAMES utf8mb4 */;\n"
         "/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;\n"
         "/*!40101 SET SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\nUSE `shop`;\nCREATE TABLE `kept` (`id` int);\n",
         5},
    };
    int n = 0;
    for (const Case& k : cases) {
        ++n;
        const Converted c = Convert(k.from, k.to, k.script);
        ASSERT_EQ(c.result, 0) << Describe(c);
        EXPECT_EQ(c.text.find("Unconverted statement"), std::string::npos) << c.text;
        int notes = 0;
        for (size_t at = c.text.find("-- Session statement of the source dropped: "); at != std::string::npos;
             at = c.text.find("-- Session statement of the source dropped: ", at + 1))
            ++notes;
        EXPECT_EQ(notes, k.notes) << c.text;
        const std::string database = "session_statements_" + std::to_string(n);
        if (k.to == VQDB_DB_POSTGRESQL) {
            auto& pg = PgServer::instance();
            pg.query("CREATE DATABASE " + database + ";");
            ASSERT_NO_THROW(pg.query(c.text, database)) << c.text;
            EXPECT_EQ(pg.query("SELECT count(*) FROM pg_tables WHERE tablename = 'kept'", database), "1");
        } else {
            auto& my = MariaDbServer::instance();
            my.query("CREATE DATABASE " + database + ";");
            ASSERT_NO_THROW(my.query(c.text, database)) << c.text;
            EXPECT_EQ(my.query("SELECT count(*) FROM information_schema.TABLES WHERE TABLE_NAME = 'kept'"), "1");
        }
    }
    const std::string pgScript = "SET search_path = public;\nCREATE TABLE kept (id integer);\n";
    const Converted same = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, pgScript);
    ASSERT_EQ(same.result, 0) << Describe(same);
    EXPECT_EQ(same.text, pgScript);
    // One that would take the script's tables into another schema goes.
    const Converted elsewhere =
        Convert(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, "SET search_path TO sales, public;\nCREATE TABLE kept (id integer);\n");
    ASSERT_EQ(elsewhere.result, 0) << Describe(elsewhere);
    EXPECT_EQ(elsewhere.text, "-- Session statement of the source dropped: SET search_path TO sales, public;\n\n"
                              "CREATE TABLE kept (id integer);\n");
}

// A small dump of each dialect, schema and rows (its session header, LOCK
// TABLES around the rows, multi-row INSERTs with quotes, backslashes,
// NULLs, negative and fractional numbers, the MySQL family's 0 and 1 of a
// TINYINT(1)), loaded whole into the other dialect: every row arrives as
// it was.
TEST(RuleSets, DumpsWithRowsLoadIntoTheOtherDialect)
{
    const Converted fromMy = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL,
        "/*!40101 SET NAMES utf8mb4 */;\n/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;\n"
        "CREATE TABLE `items` (`id` int NOT NULL AUTO_INCREMENT, `shop_id` int NOT NULL, `label` varchar(40) DEFAULT NULL,\n"
        "  `active` tinyint(1) NOT NULL DEFAULT 1, `price` decimal(8,2), PRIMARY KEY (`id`), KEY `idx_shop` (`shop_id`),\n"
        "  CONSTRAINT `items_shop` FOREIGN KEY (`shop_id`) REFERENCES `shops` (`id`)) ENGINE=InnoDB AUTO_INCREMENT=4;\n"
        "CREATE TABLE `shops` (`id` int NOT NULL, `name` varchar(40), PRIMARY KEY (`id`), KEY `idx_shop` (`name`)) ENGINE=InnoDB;\n"
        "LOCK TABLES `shops` WRITE;\nINSERT INTO `shops` VALUES (1,'O\\'Brien\\\\s'),(2,NULL);\nUNLOCK TABLES;\n"
        "LOCK TABLES `items` WRITE;\n"
        "INSERT INTO `items` VALUES (1,1,'a \\\\ b',1,-1.50),(2,1,'it''s',0,NULL),(3,2,NULL,1,12345.67);\n"
        "INSERT INTO `items` (`shop_id`, `active`, `label`) VALUES (2,0,'listed');\nUNLOCK TABLES;\n");
    ASSERT_EQ(fromMy.result, 0) << Describe(fromMy);
    EXPECT_EQ(fromMy.text.find("Unconverted statement"), std::string::npos) << fromMy.text;
    auto& pg = PgServer::instance();
    pg.query("CREATE DATABASE dump_from_my;");
    ASSERT_NO_THROW(pg.query(fromMy.text, "dump_from_my")) << fromMy.text;
    EXPECT_EQ(pg.query("SELECT id, shop_id, coalesce(label, '<null>'), active, coalesce(price::text, '<null>') FROM items ORDER BY id",
                       "dump_from_my"),
              "1|1|a \\ b|t|-1.50\n2|1|it's|f|<null>\n3|2|<null>|t|12345.67\n4|2|listed|f|<null>");
    EXPECT_EQ(pg.query("SELECT id, coalesce(name, '<null>') FROM shops ORDER BY id", "dump_from_my"), "1|O'Brien\\s\n2|<null>");

    const Converted fromPg = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB,
        "SET client_encoding = 'UTF8';\nSET standard_conforming_strings = on;\n"
        "CREATE TABLE public.notes (id serial NOT NULL, body text, done boolean DEFAULT false, score numeric(6,2));\n"
        "ALTER TABLE ONLY public.notes ADD CONSTRAINT notes_pkey PRIMARY KEY (id);\n"
        "INSERT INTO public.notes VALUES (1, 'back\\slash ''quoted''', true, -0.5), (2, NULL, false, 10);\n"
        "INSERT INTO public.notes (body) VALUES ('next');\n");
    ASSERT_EQ(fromPg.result, 0) << Describe(fromPg);
    EXPECT_EQ(fromPg.text.find("Unconverted statement"), std::string::npos) << fromPg.text;
    auto& my = MariaDbServer::instance();
    my.query("CREATE DATABASE `dump_public`;");
    std::string text = fromPg.text;
    for (size_t at = text.find("`public`."); at != std::string::npos; at = text.find("`public`.", at))
        text.replace(at, 8, "`dump_public`");
    ASSERT_NO_THROW(my.query(text, "dump_public")) << text;
    EXPECT_EQ(my.query("SELECT id, body, done, score FROM notes ORDER BY id", "dump_public"),
              "1\tback\\slash 'quoted'\t1\t-0.50\n2\tNULL\t0\t10.00\n3\tnext\t0\tNULL");
}

} // namespace

namespace {

int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// The database, schema, owner and privilege statements of a dump, beside
// columns named by keywords of the scripts that no source reserves: a
// PostgreSQL schema becomes a MySQL-family database (the tables the script
// names in it land there); every other such statement is dropped with a
// note that names it, a privilege one also with its flag for the warning;
// the script then runs whole on the target and its rows arrive.
TEST(RuleSets, DatabaseOwnerAndPrivilegeStatementsOfADumpLeaveTheScriptRunnable)
{
    struct Case {
        std::int64_t from;
        std::int64_t to;
        const char* fixture;
        int dropped;
        int privileges;
        const char* rows;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, "pg_owners.sql", 15, 8,
         "SELECT id, owner, `schema`, `database`, `revoke`, `type`, feeling, since FROM owned_sales.accounts ORDER BY id",
         "1\tann\ts1\td1\t0\tt1\tit's happy\t2026-01-02\n2\tNULL\ts2\td2\t1\tNULL\tsad\tNULL\n"
         "3\tNULL\tNULL\tNULL\tNULL\tNULL\tok\tNULL"},
        {VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, "mysql_databases.sql", 4, 3,
         "SELECT id, coalesce(owner, '<null>'), schema FROM accounts UNION ALL "
         "SELECT id, coalesce(encode(data, 'hex'), '<null>'), label FROM files ORDER BY 1, 2",
         "1|00ff10|café\n1|ann|s1\n2|0a|plain\n2|<null>|s2\n3|<null>|abc\n4|0123|it's"},
    };
    for (const Case& k : cases) {
        const Converted c = Convert(k.from, k.to, Fixture(k.fixture));
        ASSERT_EQ(c.result, 0) << k.fixture << "\n" << Describe(c);
        EXPECT_TRUE(c.unexpectedTokens.empty()) << k.fixture << "\n" << Describe(c);
        EXPECT_EQ(CountOf(c.text, "Unconverted statement"), 0) << c.text;
        EXPECT_EQ(CountOf(c.text, "-- Statement of the source dropped: "), k.dropped) << c.text;
        EXPECT_EQ(CountOf(c.text, "-- Privilege statement of the source dropped (set the privileges of the target by hand): "),
                  k.privileges)
            << c.text;
        EXPECT_EQ(CountOf(c.text, "OWNER TO"), CountOf(c.text, "-- Statement of the source dropped: ALTER")) << c.text;
        if (k.to == VQDB_DB_POSTGRESQL) {
            auto& pg = PgServer::instance();
            pg.query("CREATE DATABASE dump_databases;");
            ASSERT_NO_THROW(pg.query(c.text, "dump_databases")) << c.text;
            EXPECT_EQ(pg.query(k.rows, "dump_databases"), k.expected);
            // The dump's own databases are neither made nor dropped here.
            EXPECT_EQ(pg.query("SELECT count(*) FROM pg_database WHERE datname IN ('shop', 'owned_archive')"), "0");
            // The FULLTEXT keys, of the CREATE TABLE or made apart, are
            // GIN indexes over the words of their columns, which a
            // full-text search of PostgreSQL uses.
            EXPECT_EQ(pg.query("SELECT indexname FROM pg_indexes WHERE tablename = 'docs' AND indexdef LIKE '%USING gin%' "
                               "ORDER BY 1", "dump_databases"),
                      "docs_body\ndocs_text\ndocs_title");
            EXPECT_EQ(pg.query("SELECT id FROM docs WHERE to_tsvector('simple', coalesce(body::text, '')) @@ "
                               "to_tsquery('simple', 'lazy') ORDER BY id", "dump_databases"),
                      "2");
            EXPECT_EQ(pg.query("SELECT id FROM docs WHERE to_tsvector('simple', coalesce(title::text, '') || ' ' || "
                               "coalesce(body::text, '')) @@ to_tsquery('simple', 'fox') ORDER BY id", "dump_databases"),
                      "1\n3");
        } else {
            auto& my = MariaDbServer::instance();
            my.query("CREATE DATABASE dump_owners;");
            ASSERT_NO_THROW(my.query(c.text, "dump_owners")) << c.text;
            EXPECT_EQ(my.query(k.rows, "dump_owners"), k.expected);
            EXPECT_EQ(my.query("SELECT count(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = 'owned_archive'"), "1");
            // The enumerated type's labels are the column's, and no other.
            EXPECT_EQ(my.query("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'owned_sales' "
                               "AND COLUMN_NAME = 'feeling'"),
                      "enum('sad','ok','it''s happy')");
            EXPECT_THROW(my.query("UPDATE owned_sales.accounts SET feeling = 'glad' WHERE id = 1"), std::exception);
        }
    }
}

} // namespace

namespace {

// Indexes of a kind the other family has under another form: PostgreSQL's
// index on substr(col, 1, n) or left(col, n) is the MySQL family's key on
// the prefix col(n) (unique where it was), its GIN index over to_tsvector
// of columns the family's FULLTEXT index on them; a GIN index over anything
// else, and the family's SPATIAL index in PostgreSQL, are flagged for
// manual work instead of becoming B-trees. The scripts run on the target,
// where each index answers as it did.
TEST(RuleSets, IndexesOfAnotherKindTakeTheTargetsFormOrAreFlagged)
{
    const Converted fromPg = Convert(
        VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB,
        "CREATE TABLE t (id int PRIMARY KEY, name varchar(40), body text);\n"
        "CREATE INDEX t_left ON t (left(name, 4));\n"
        "CREATE UNIQUE INDEX t_sub ON t USING btree (substr((body)::text, 1, 8));\n"
        "CREATE INDEX t_words ON t USING gin (to_tsvector('simple'::regconfig, ((COALESCE((name)::text, ''::text) "
        "|| ' '::text) || COALESCE(body, ''::text))));\n"
        "CREATE INDEX t_upper ON t USING gin (to_tsvector('simple', upper(body)));\n");
    ASSERT_EQ(fromPg.result, 0) << Describe(fromPg);
    EXPECT_EQ(CountOf(fromPg.text, "-- Unconverted statement (line "), 1) << fromPg.text;
    EXPECT_NE(fromPg.text.find("needs manual work: the GIN index \"t_upper\", which the MySQL family has no form of"),
              std::string::npos)
        << fromPg.text;
    EXPECT_EQ(CountOf(fromPg.text, "substr("), 0) << fromPg.text;
    auto& my = MariaDbServer::instance();
    my.freshDatabase("index_kinds");
    ASSERT_NO_THROW(my.query(fromPg.text, "index_kinds")) << fromPg.text;
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(INDEX_NAME, ':', INDEX_TYPE, ':', NON_UNIQUE, ':', COLUMN_NAME, ':',"
                       " COALESCE(SUB_PART, '-')) ORDER BY INDEX_NAME, SEQ_IN_INDEX SEPARATOR '|')"
                       " FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = 'index_kinds' AND INDEX_NAME IN"
                       " ('t_left', 't_sub', 't_words', 't_upper')"),
              "t_left:BTREE:1:name:4|t_sub:BTREE:0:body:8|t_words:FULLTEXT:1:name:-|t_words:FULLTEXT:1:body:-");
    my.query("INSERT INTO t VALUES (1, 'lazy', 'the quick fox'), (2, 'dog', 'jumps')", "index_kinds");
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id) FROM t WHERE MATCH (name, body) AGAINST ('quick')", "index_kinds"), "1");
    EXPECT_THROW(my.query("INSERT INTO t VALUES (3, 'x', 'the quick brown')", "index_kinds"), std::exception);
    my.query("DROP DATABASE index_kinds;");

    const Converted fromMy = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL,
                                     "CREATE TABLE `g` (`id` int NOT NULL PRIMARY KEY, `p` point NOT NULL);\n"
                                     "CREATE SPATIAL INDEX `g_p` ON `g` (`p`);\n");
    ASSERT_EQ(fromMy.result, 0) << Describe(fromMy);
    EXPECT_NE(fromMy.text.find("-- Unconverted statement (line 2), needs manual work: a SPATIAL index, which "
                               "PostgreSQL has no built-in form of"),
              std::string::npos)
        << fromMy.text;
    auto& pg = PgServer::instance();
    pg.query("CREATE DATABASE index_kinds;");
    ASSERT_NO_THROW(pg.query(fromMy.text, "index_kinds")) << fromMy.text;
    EXPECT_EQ(pg.query("SELECT string_agg(indexname, ',') FROM pg_indexes WHERE tablename = 'g'", "index_kinds"), "g_pkey");
}

// What a MySQL dump writes around its statements: a trigger in a
// DELIMITER block (";" inside its body) is one statement, flagged with its
// line; the keys turned off and on around a table's rows go with a note;
// the marks of a versioned comment do not hide the DROP VIEW inside it;
// GROUP_CONCAT with DISTINCT, its order and its separator, or with none,
// is PostgreSQL's string_agg, and the views answer on PostgreSQL 15.
TEST(RuleSets, DumpBlocksAndAggregatesOfMySqlRunOnPostgreSql)
{
    const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, Fixture("mysql_delimiter.sql"));
    ASSERT_EQ(c.result, 0) << Describe(c);
    EXPECT_EQ(CountOf(c.text, "-- Unconverted statement (line "), 1) << c.text;
    EXPECT_NE(c.text.find("-- Unconverted statement (line 6), needs manual work:\n-- /*!50003 CREATE*/"), std::string::npos)
        << c.text;
    EXPECT_EQ(CountOf(c.text, "-- Session statement of the source dropped: ALTER TABLE"), 2) << c.text;
    EXPECT_EQ(c.text.find("/*!50001"), std::string::npos) << c.text;
    EXPECT_NE(c.text.find("DROP VIEW IF EXISTS \"labels\""), std::string::npos) << c.text;
    auto& pg = PgServer::instance();
    pg.query("CREATE DATABASE dump_blocks;");
    ASSERT_NO_THROW(pg.query(c.text, "dump_blocks")) << c.text;
    pg.query("INSERT INTO items VALUES (2, 1, 'z'), (3, 1, 'a'), (4, 5, 'z');", "dump_blocks");
    EXPECT_EQ(pg.query("SELECT all_labels, length(ids) FROM labels", "dump_blocks"), "z; a;b; a|7");
    EXPECT_EQ(pg.query("SELECT length(dashed) FROM dashed", "dump_blocks"), "9");
}

// The sequences of a pg_dump script (the script first runs on PostgreSQL
// itself): a serial column, whose sequence and default come after its
// table, and identity columns added after theirs become AUTO_INCREMENT in
// their CREATE TABLE with the primary key moved in; the sequence
// statements, the ALTER COLUMNs that made them and the catalogue calls go
// with a note; a plain default set by ALTER COLUMN stays. On MariaDB the
// loaded rows keep their keys and a new row takes the next one.
TEST(RuleSets, SequencesOfAPgDumpBecomeAutoIncrementColumns)
{
    const std::string script = Fixture("pg_sequences.sql");
    auto& pg = PgServer::instance();
    pg.query("CREATE DATABASE seq_source;");
    ASSERT_NO_THROW(pg.query(script, "seq_source"));

    const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, script);
    ASSERT_EQ(c.result, 0) << Describe(c);
    EXPECT_TRUE(c.unexpectedTokens.empty()) << Describe(c);
    EXPECT_EQ(CountOf(c.text, "Unconverted statement"), 0) << c.text;
    // Three catalogue calls, the sequence that numbers a column, OWNED BY
    // and OWNER TO, and three ALTER COLUMNs that number a column. The two
    // free-standing sequences are MariaDB's own.
    EXPECT_EQ(CountOf(c.text, "-- Statement of the source dropped: "), 9) << c.text;
    EXPECT_EQ(CountOf(c.text, "\nCREATE SEQUENCE "), 2) << c.text;
    EXPECT_EQ(CountOf(c.text, "AUTO_INCREMENT"), 3) << c.text;
    EXPECT_NE(c.text.find("ALTER TABLE `public`.`seq_orders` ALTER COLUMN `sequence` SET DEFAULT 0;"), std::string::npos)
        << c.text;

    auto& my = MariaDbServer::instance();
    my.query("CREATE DATABASE `seq_public`;");
    std::string text = c.text;
    for (size_t at = text.find("`public`."); at != std::string::npos; at = text.find("`public`.", at))
        text.replace(at, 8, "`seq_public`");
    ASSERT_NO_THROW(my.query(text, "seq_public")) << text;
    my.query("INSERT INTO seq_orders (note) VALUES ('third'); INSERT INTO seq_lines (order_id) VALUES (3);"
             "INSERT INTO seq_audit () VALUES ();", "seq_public");
    EXPECT_EQ(my.query("SELECT id, `sequence`, note FROM seq_orders ORDER BY id", "seq_public"),
              "1\t10\tfirst\n2\t20\tsecond\n3\t0\tthird");
    EXPECT_EQ(my.query("SELECT line_id, order_id FROM seq_lines ORDER BY line_id", "seq_public"), "5\t1\n6\t2\n7\t3");
    EXPECT_EQ(my.query("SELECT audit_id FROM seq_audit", "seq_public"), "1");
    EXPECT_EQ(my.query("SELECT NEXTVAL(seq_tickets), NEXTVAL(seq_tickets), NEXTVAL(seq_plain)", "seq_public"),
              "-5\t-3\t1");
    EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'seq_public' AND COLUMN_KEY = 'PRI'"
                       " AND EXTRA LIKE '%auto_increment%'"),
              "3");

    // PostgreSQL into PostgreSQL keeps every statement as written.
    const Converted same = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, script);
    ASSERT_EQ(same.result, 0) << Describe(same);
    EXPECT_EQ(same.text, script);

    // But for the table the catalogue describes: a serial column shows its
    // sequence's default beside its type, which the server refuses as a
    // second default; the serial keeps its type only, a plain column its
    // default.
    const Converted catalogue = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL,
                                        "CREATE TABLE public.seq_cat\n(\n"
                                        "  id SERIAL DEFAULT nextval('seq_cat_id_seq'::regclass) NOT NULL,\n"
                                        "  big bigserial DEFAULT NEXTVAL('seq_cat_big_seq'::regclass),\n"
                                        "  shared INT4 DEFAULT nextval('seq_plain'::regclass)\n);\n");
    ASSERT_EQ(catalogue.result, 0) << Describe(catalogue);
    EXPECT_EQ(CountOf(catalogue.text, "seq_cat_"), 0) << catalogue.text;
    EXPECT_EQ(CountOf(catalogue.text, "DEFAULT nextval('seq_plain'::regclass)"), 1) << catalogue.text;
    ASSERT_NO_THROW(pg.query(catalogue.text, "seq_source")) << catalogue.text;
    EXPECT_EQ(pg.query("INSERT INTO public.seq_cat DEFAULT VALUES RETURNING id || ',' || big", "seq_source"), "1,1");
}

// A free-standing sequence, from a script or from the catalogue (whose
// text gives the next value as START WITH and every bound), is a MariaDB
// sequence that hands out the values the source's would: each statement
// first runs on PostgreSQL, where its next values are taken, and the
// converted one gives the same in MariaDB. MySQL has no sequences: the
// statement comes back as a flagged comment, never as a converted one. An
// option word outside the known list is flagged the same way, and no
// source text reaches the target as SQL.
TEST(RuleSets, FreeStandingSequencesAreMariaDbSequencesAndNeedManualWorkForMySql)
{
    struct Case {
        const char* name;       // as the target's NEXTVAL names it
        const char* statement;  // PostgreSQL's
    };
    const Case cases[] = {
        {"fs_plain", "CREATE SEQUENCE public.fs_plain"},
        {"fs_tickets", "CREATE SEQUENCE IF NOT EXISTS public.fs_tickets START WITH -5 MINVALUE -10 INCREMENT BY 2"},
        {"fs_catalogue", "CREATE SEQUENCE public.fs_catalogue INCREMENT BY 1 MINVALUE 1 MAXVALUE 9223372036854775807 "
                         "START WITH 42 CACHE 1 NO CYCLE "},
        {"fs_down", "CREATE SEQUENCE public.fs_down INCREMENT BY -3 MINVALUE -9223372036854775808 MAXVALUE -1 "
                    "START WITH -7 CACHE 1 NO CYCLE "},
        {"fs_low", "CREATE SEQUENCE public.fs_low INCREMENT BY 5 MINVALUE -9223372036854775808 "
                   "MAXVALUE 9223372036854775807 START WITH -20 CACHE 1 NO CYCLE "},
        {"fs_cycle", "CREATE SEQUENCE public.fs_cycle AS integer START 2 INCREMENT 1 MINVALUE 1 MAXVALUE 2 CYCLE"},
        {"fs_small", "CREATE SEQUENCE public.fs_small AS smallint MAXVALUE 32767 START WITH 32760"},
        {"`fs``odd\"name`", "CREATE SEQUENCE public.\"fs`odd\"\"name\" START WITH 9"},
    };
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    pg.query("CREATE DATABASE fs_source;");
    my.query("CREATE DATABASE `fs_public`;");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.statement);
        ASSERT_NO_THROW(pg.query(std::string(k.statement) + ";", "fs_source"));
        std::string pgName = k.name;
        if (pgName[0] == '`')
            pgName = "public.\"fs`odd\"\"name\"";
        else
            pgName = "public." + pgName;
        std::string quoted;
        for (char ch : pgName)
            quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
        const std::string expected =
            pg.query("SELECT nextval('" + quoted + "') || '|' || nextval('" + quoted + "') || '|' || nextval('" + quoted + "')",
                     "fs_source");

        // The drop that a clean import order writes first (the sequence's
        // name as the statement gives it).
        std::string created = k.statement + std::string(" ");
        created = created.substr(created.find(" public.") + 1);
        const std::string dropFirst = "DROP SEQUENCE " + created.substr(0, created.find(' ')) + ";\n";

        // MariaDB as a DBMS of its own and as the MySQL family's product
        // (what /TARGET=MariaDB and /TPROD=MariaDB give the rules).
        for (const auto& [type, subType] : {std::pair<std::int64_t, std::int64_t>{VQDB_DB_MARIADB, -1},
                                            {VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB}}) {
            SCOPED_TRACE("target " + std::to_string(type) + "/" + std::to_string(subType));
            const Converted c = Convert(VQDB_DB_POSTGRESQL, type, std::string(k.statement) + ";\n", -1, subType);
            ASSERT_EQ(c.result, 0) << Describe(c) << "\n" << c.sourceTree;
            EXPECT_EQ(CountOf(c.text, "Sequence not converted"), 0) << c.text;
            EXPECT_EQ(c.text.find(" AS "), std::string::npos) << c.text;
            // With the drop in front the script runs again on the target
            // it filled (a user's rerun) and starts over.
            const Converted rerun =
                Convert(VQDB_DB_POSTGRESQL, type, dropFirst + std::string(k.statement) + ";\n", -1, subType);
            ASSERT_EQ(rerun.result, 0) << Describe(rerun);
            EXPECT_EQ(CountOf(rerun.text, "DROP SEQUENCE IF EXISTS `public`."), 1) << rerun.text;
            const std::string scripts[] = {c.text, rerun.text, rerun.text};
            for (int i = 0; i < 3; ++i) {
                std::string text = scripts[i];
                for (std::size_t at = text.find("`public`."); at != std::string::npos; at = text.find("`public`.", at))
                    text.replace(at, 9, "`fs_public`.");
                if (i == 0)
                    my.query(std::string("DROP SEQUENCE IF EXISTS ") + k.name, "fs_public");
                ASSERT_NO_THROW(my.query(text, "fs_public")) << text;
                EXPECT_EQ(my.query(std::string("SELECT CONCAT(NEXTVAL(") + k.name + "), '|', NEXTVAL(" + k.name +
                                       "), '|', NEXTVAL(" + k.name + "))",
                                   "fs_public"),
                          expected)
                    << text;
            }
        }

        // MySQL and the MySQL products other than MariaDB have no sequences.
        for (const std::int64_t subType : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{2}}) {
            SCOPED_TRACE("MySQL subtype " + std::to_string(subType));
            for (const std::string& drop : {std::string(), dropFirst}) {
                const Converted mysql =
                    Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MySQL, drop + k.statement + ";\n", -1, subType);
                ASSERT_EQ(mysql.result, 0) << Describe(mysql);
                EXPECT_EQ(CountOf(mysql.text, "-- Sequence not converted"), 1) << mysql.text;
                EXPECT_EQ(mysql.text.find("\nCREATE"), std::string::npos) << mysql.text;
                EXPECT_EQ(mysql.text.find("\nDROP"), std::string::npos) << mysql.text;
                EXPECT_EQ(mysql.text.rfind("-- ", 0), 0u) << mysql.text;
            }
        }
    }

    // Words outside the list (OWNED BY NONE here) are not passed on.
    // Nor is the drop before such a statement: what the target holds stays.
    for (const char* statement : {"CREATE SEQUENCE public.fs_unknown START WITH 3 OWNED BY NONE;\n",
                                  "CREATE SEQUENCE public.fs_unknown AS numeric START WITH 3;\n"}) {
        for (const char* drop : {"", "DROP SEQUENCE public.fs_unknown;\n"}) {
            const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, std::string(drop) + statement);
            ASSERT_EQ(c.result, 0) << Describe(c);
            EXPECT_EQ(CountOf(c.text, "-- Sequence not converted"), 1) << c.text;
            EXPECT_EQ(c.text.rfind("-- ", 0), 0u) << c.text;
            EXPECT_EQ(c.text.find("\nDROP"), std::string::npos) << c.text;
        }
    }
    pg.query("DROP DATABASE fs_source;");
    my.query("DROP DATABASE `fs_public`;");
}

} // namespace

namespace {

// sqlglot, the peer: its transpile of a whole script from one dialect into
// another, the statements joined by ";".
std::string Sqlglot(const std::string& script, const char* read, const char* write)
{
    const morvane::testing::ProcessResult r = morvane::testing::runProcess(
        {"/usr/bin/python3", "-c",
         "import sys, sqlglot\n"
         "print(';\\n'.join(sqlglot.transpile(sys.stdin.read(), read=sys.argv[1], write=sys.argv[2])) + ';')\n",
         read, write},
        script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

// Rows in psql's form as values: a CHAR field without the blanks that pad
// it (PostgreSQL shows them, the MySQL family does not) and a time without
// a fraction of zeros (a DATETIME(6) shows one).
std::string AsValues(const std::string& rows)
{
    std::string out;
    std::string field;
    auto flush = [&] {
        field.erase(field.find_last_not_of(' ') + 1);
        const size_t dot = field.rfind('.');
        if (dot != std::string::npos && dot > 0 && field.find(':') != std::string::npos &&
            field.find_first_not_of('0', dot + 1) == std::string::npos)
            field.erase(dot);
        out += field;
        field.clear();
    };
    for (char c : rows) {
        if (c == '|' || c == '\n') {
            flush();
            out += c;
        } else {
            field += c;
        }
    }
    flush();
    return out;
}

// The differential test against sqlglot: a script that both should convert
// alike (the source's own text: it first runs on its server) goes through
// the shipped rules and through sqlglot, each result is loaded into a
// database of its own on the real target, and the tables then hold the same
// values, which are the source's. What the two convert differently on
// purpose stays out of the scripts (sqlglot 10 keeps MySQL's backslash
// escapes and TINYINT(1) as written, and a MySQL table's options).
TEST(RuleSets, ScriptsBothShouldConvertAlikeLoadTheSameRowsAsWithSqlglot)
{
    struct Case {
        std::int64_t from;
        std::int64_t to;
        const char* fixture;
        const char* read;
        const char* write;
        std::vector<std::string> tables;
    };
    const std::vector<Case> cases = {
        {VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, "mysql_peer.sql", "mysql", "postgres", {"peer_shops", "peer_items"}},
        {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, "pg_peer.sql", "postgres", "mysql", {"peer_notes", "peer_tags"}},
    };
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    for (const Case& k : cases) {
        const std::string script = Fixture(k.fixture);
        const Converted ours = Convert(k.from, k.to, script);
        ASSERT_EQ(ours.result, 0) << Describe(ours);
        EXPECT_EQ(ours.text.find("Unconverted statement"), std::string::npos) << ours.text;
        const std::string peer = Sqlglot(script, k.read, k.write);
        ASSERT_FALSE(peer.empty());

        // The rows of a table on the MariaDB server in psql's form, or on the
        // PostgreSQL server.
        auto rows = [&](bool onPg, const std::string& database, const std::string& table) {
            const std::string sql = "SELECT * FROM " + table + " ORDER BY 1, 2";
            return AsValues(onPg ? pg.query(sql, database) : AsPsql(my.query(sql, database)));
        };
        const bool sourceOnPg = k.from == VQDB_DB_POSTGRESQL;
        const bool targetOnPg = k.to == VQDB_DB_POSTGRESQL;
        const std::string stem = std::string("peer_") + k.read;
        for (const std::string& database : {stem + "_source", stem + "_ours", stem + "_sqlglot"}) {
            if (targetOnPg || (sourceOnPg && database == stem + "_source"))
                pg.query("CREATE DATABASE " + database + ";");
            if (!targetOnPg || (!sourceOnPg && database == stem + "_source"))
                my.query("CREATE DATABASE " + database + ";");
        }
        if (sourceOnPg)
            ASSERT_NO_THROW(pg.query(script, stem + "_source"));
        else
            ASSERT_NO_THROW(my.query(script, stem + "_source"));
        if (targetOnPg) {
            ASSERT_NO_THROW(pg.query(ours.text, stem + "_ours")) << ours.text;
            ASSERT_NO_THROW(pg.query(peer, stem + "_sqlglot")) << peer;
        } else {
            ASSERT_NO_THROW(my.query(ours.text, stem + "_ours")) << ours.text;
            ASSERT_NO_THROW(my.query(peer, stem + "_sqlglot")) << peer;
        }
        for (const std::string& table : k.tables) {
            const std::string source = rows(sourceOnPg, stem + "_source", table);
            EXPECT_NE(source, "") << table;
            EXPECT_EQ(rows(targetOnPg, stem + "_ours", table), source) << k.fixture << " " << table;
            EXPECT_EQ(rows(targetOnPg, stem + "_sqlglot", table), source) << k.fixture << " " << table;
        }
    }
}

} // namespace

// A MariaDB sequence becomes a PostgreSQL one with the options in
// PostgreSQL's spelling (NOCACHE, NOCYCLE, NOMINVALUE, "=", INCREMENT 0):
// each statement runs on MariaDB and its conversion through psql with
// ON_ERROR_STOP, and the first values of both are the same. An option
// without a counterpart flags the statement.
TEST(RuleSets, MariaDbSequencesArePostgreSqlSequencesWithTheirOptions)
{
    const std::string odd = "s`q\"'";
    struct Case {
        std::string name;
        std::string options;
        const char* note;  // what the converted text notes of it, if anything
    };
    const std::vector<Case> cases = {
        {"sq_plain", "", nullptr},
        {"sq_nocache", " START WITH 5 INCREMENT BY 2 MINVALUE 1 MAXVALUE 1000 NOCACHE NOCYCLE", nullptr},
        {"sq_cycle", " MINVALUE 1 MAXVALUE 3 START 2 CACHE 0 CYCLE", nullptr},
        {"sq_nobounds", " NOMINVALUE NOMAXVALUE CACHE 10", nullptr},
        {"sq_equals", " START = 7 INCREMENT = 3 MINVALUE = -5 MAXVALUE = 99 CACHE = 2 NOCYCLE ENGINE=InnoDB", "ENGINE=INNODB dropped"},
        {"sq_zero", " INCREMENT 0 NO MINVALUE NO MAXVALUE", "INCREMENT 0"},
        {"sq_down", " INCREMENT BY -2 MINVALUE -10 MAXVALUE 0 NOCYCLE", nullptr},
        {odd, " START WITH 9", nullptr},
    };
    auto& pg = PgServer::instance();
    auto& my = MariaDbServer::instance();
    for (const Case& k : cases) {
        const std::string statement = "CREATE SEQUENCE " + morvane::testing::BackQuoted(k.name) + k.options + ";\n";
        SCOPED_TRACE(statement);
        my.query("DROP DATABASE IF EXISTS sq_source; CREATE DATABASE sq_source;");
        const std::string myName = morvane::testing::BackQuoted(k.name);
        const std::string expected = my.query(statement + "SELECT CONCAT_WS('|', NEXTVAL(" + myName + "), NEXTVAL(" + myName +
                                                  "), NEXTVAL(" + myName + "), NEXTVAL(" + myName + "));",
                                              "sq_source");
        my.query("DROP DATABASE sq_source;");

        const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, statement);
        ASSERT_EQ(c.result, 0) << Describe(c);
        EXPECT_EQ(CountOf(c.text, "NOCACHE") + CountOf(c.text, "NOCYCLE") + CountOf(c.text, "NOMINVALUE") +
                      CountOf(c.text, " = "),
                  0)
            << c.text;
        if (k.note)
            EXPECT_EQ(CountOf(c.text, k.note), 1) << c.text;
        pg.query("DROP DATABASE IF EXISTS sq_target;");
        pg.query("CREATE DATABASE sq_target;");
        const std::string pgName = morvane::testing::Literal(morvane::testing::Quoted(k.name));
        const morvane::testing::ProcessResult run =
            pg.psql(c.text + "SELECT nextval(" + pgName + ") || '|' || nextval(" + pgName + ") || '|' || nextval(" +
                        pgName + ") || '|' || nextval(" + pgName + ");",
                    "sq_target");
        EXPECT_EQ(run.exitCode, 0) << run.err << c.text;
        EXPECT_EQ(run.out, expected + "\n") << c.text;
        pg.query("DROP DATABASE sq_target;");
    }

    // A word outside the list is not passed on: the statement is flagged.
    for (const char* statement : {"CREATE SEQUENCE sq_unknown START 3 INCREMENT BY 2 WIBBLE;\n",
                                  "CREATE SEQUENCE sq_unknown CACHE -4;\n"}) {
        SCOPED_TRACE(statement);
        const Converted c = Convert(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, statement);
        ASSERT_EQ(c.result, 0) << Describe(c);
        EXPECT_EQ(CountOf(c.text, "-- Sequence not converted"), 1) << c.text;
        EXPECT_EQ(c.text.find("\nCREATE"), std::string::npos) << c.text;
        EXPECT_EQ(c.text.rfind("-- ", 0), 0u) << c.text;
    }
}
