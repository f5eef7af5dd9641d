// The catalogue query of the tables' sizes, run on real servers, with
// schema names that hold a quote, a backslash and the query's own words.
#include "tables/parallel/SourceTableSizes.h"

#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The query's rows as the client shows them: schema, name and bytes,
// apart by `separator`.
std::map<std::pair<std::string, std::string>, std::int64_t> Rows(const std::string& text, char separator)
{
    // Text that is not a row, such as an empty line, lacks the two separators and is skipped, so
    // the map holds data rows only.
    std::map<std::pair<std::string, std::string>, std::int64_t> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // If the first search fails, first + 1 wraps round to 0 and the second search simply
        // starts over; the test below then drops the line.
        const std::size_t first = line.find(separator), second = line.find(separator, first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        // With a tab as separator, "s", "large" and "4096" become the key {s, large} with the
        // value 4096.
        rows[{line.substr(0, first), line.substr(first + 1, second - first - 1)}] = std::stoll(line.substr(second + 1));
    }
    return rows;
}

TEST(SourceTableSizes, EachServerGivesItsTablesBytesAndTheLargestComesFirst)
{
    auto& my = morvane::testing::MariaDbServer::instance();
    // The literal's \\b is one backslash and a b, so the name is sz'a\b. 20000 rows of 200
    // characters make about 4,000,000 bytes, well over the 2 MiB asked for below, and ANALYZE
    // refreshes the statistics that DATA_LENGTH is taken from.
    my.query("DROP DATABASE IF EXISTS `sz'a\\b`; CREATE DATABASE `sz'a\\b`;"
             " CREATE TABLE `sz'a\\b`.small (id INT PRIMARY KEY);"
             " CREATE TABLE `sz'a\\b`.large (id INT PRIMARY KEY, t TEXT);"
             " INSERT INTO `sz'a\\b`.large SELECT seq, REPEAT('x', 200) FROM `sz'a\\b`.seq_1_to_20000;"
             " ANALYZE TABLE `sz'a\\b`.large, `sz'a\\b`.small;");
    // The second schema exists nowhere. Were its quote not doubled, it would close the IN list and
    // add a condition that is true for every table.
    const auto mariaDb = Rows(my.query(
        tables::SourceTableSizesQuery({VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 10}, {"sz'a\\b", "x') OR ('1'='1"})),
        '\t');
    // Only the schemas asked for: a name holding the query's words is a
    // name, not a condition.
    ASSERT_EQ(mariaDb.size(), 2u);
    EXPECT_GT(mariaDb.at({"sz'a\\b", "large"}), 2 * 1024 * 1024);
    EXPECT_GT(mariaDb.at({"sz'a\\b", "large"}), mariaDb.at({"sz'a\\b", "small"}));
    my.query("DROP DATABASE `sz'a\\b`");

    auto& pg = morvane::testing::PgServer::instance();
    pg.query("DROP SCHEMA IF EXISTS \"sz'a\\b\" CASCADE; CREATE SCHEMA \"sz'a\\b\";"
             " CREATE TABLE \"sz'a\\b\".small (id int PRIMARY KEY);"
             " CREATE TABLE \"sz'a\\b\".\"La rge\" (id int PRIMARY KEY, t text);"
             " INSERT INTO \"sz'a\\b\".\"La rge\" SELECT g, repeat('x', 200) FROM generate_series(1, 20000) g;");
    // A table in a schema that is not asked for: it would be a third row if the odd name were read
    // as a condition.
    pg.query("DROP SCHEMA IF EXISTS sz_other CASCADE; CREATE SCHEMA sz_other; CREATE TABLE sz_other.t (id int)");
    const std::string query =
        tables::SourceTableSizesQuery({VQDB_DB_POSTGRESQL, -1, 15}, {"sz'a\\b", "x') OR ('1'='1"});
    const auto postgres = Rows(pg.query(query), '|');
    // The name with a space in it counts as one of the two, since the client's rows are split at
    // '|'.
    ASSERT_EQ(postgres.size(), 2u);
    EXPECT_GT(postgres.at({"sz'a\\b", "La rge"}), 2 * 1024 * 1024);
    EXPECT_LT(postgres.at({"sz'a\\b", "small"}), postgres.at({"sz'a\\b", "La rge"}));
    pg.query("DROP SCHEMA \"sz'a\\b\" CASCADE; DROP SCHEMA sz_other CASCADE");

    // Sources that keep no size, and a run without a schema.
    EXPECT_EQ(tables::SourceTableSizesQuery({VQDB_DB_ORA, -1, 19}, {"s"}), "");
    // No schema gives no query at all, because an empty IN () list would be a syntax error.
    EXPECT_EQ(tables::SourceTableSizesQuery({VQDB_DB_MySQL, 0, 8}, {}), "");
    EXPECT_EQ(tables::SourceTableSizesQuery({VQDB_DB_POSTGRESQL, -1, 15}, {}), "");
}

TEST(SourceTableSizes, TheResultDocumentGivesEveryNumberAndLeavesOutTheRest)
{
    // Entities in names are decoded. The number parser finds nothing in the empty size, stops at
    // the k of "12kB" and overflows on the twenty digits, so those three rows go, while 0 is a
    // valid size and stays.
    const auto sizes = tables::ParseSourceTableSizes(
        "<Result><Row table_schem=\"s&apos;1\" table_name=\"a&amp;b\" table_bytes=\"8192\"/>"
        "<Row table_schem=\"s\" table_name=\"none\" table_bytes=\"\"/>"
        "<Row table_schem=\"s\" table_name=\"text\" table_bytes=\"12kB\"/>"
        "<Row table_schem=\"s\" table_name=\"huge\" table_bytes=\"99999999999999999999\"/>"
        "<Row table_schem=\"s\" table_name=\"zero\" table_bytes=\"0\"/></Result>");
    const std::map<std::pair<std::string, std::string>, std::int64_t> expected = {{{"s'1", "a&b"}, 8192},
                                                                                  {{"s", "zero"}, 0}};
    EXPECT_EQ(sizes, expected);
}

} // namespace
