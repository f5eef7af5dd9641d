// The SQL literal escaper, also run on a real MariaDB: a name holding quotes
// and backslashes comes back from the server byte for byte, and never ends
// the literal early.
#include "database/SqlLiteral.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DbServers.h"

namespace {

DB_VERSION_INFO Version(std::int64_t type)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    return v;
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

const std::vector<std::string> kNames = {
    "plain",
    "O'Brien",
    "ends in a backslash\\",
    "\\' OR '1'='1",
    "x\\'; DROP TABLE t; -- ",
    "\\\\'\\'",
    "\\n is not a line break, \\0 no zero byte, \\% no wildcard",
    "caf\xC3\xA9",
};

TEST(SqlLiteral, QuotesAreDoubledAndBackslashesOnlyForTheMySqlFamily)
{
    EXPECT_EQ(std::string(VQDBEscapeSqlLiteral("O'B\\x", Version(VQDB_DB_ORA)).c_str()), "O''B\\x");
    EXPECT_EQ(std::string(VQDBEscapeSqlLiteral("O'B\\x", Version(VQDB_DB_POSTGRESQL)).c_str()), "O''B\\x");
    for (auto type : {VQDB_DB_MySQL, VQDB_DB_MARIADB, VQDB_DB_SingleStoreDB})
        EXPECT_EQ(std::string(VQDBEscapeSqlLiteral("O'B\\x", Version(type)).c_str()), "O''B\\\\x") << type;
}

TEST(SqlLiteralOnServers, MariaDbReadsTheEscapedLiteralAsTheName)
{
    const morvane::testing::MariaDbServer& db = morvane::testing::MariaDbServer::instance();
    std::string select = "SELECT ";
    std::string expected;
    for (size_t i = 0; i < kNames.size(); ++i) {
        select += (i ? ", HEX('" : "HEX('") +
                  std::string(VQDBEscapeSqlLiteral(kNames[i].c_str(), Version(VQDB_DB_MySQL)).c_str()) + "')";
        expected += (i ? "\t" : "") + Hex(kNames[i]);
    }
    EXPECT_EQ(db.query(select), expected);
    // In a condition the literal stays one value: no row is let through.
    const std::string injected = VQDBEscapeSqlLiteral("x\\' OR 1=1 -- ", Version(VQDB_DB_MySQL)).c_str();
    EXPECT_EQ(db.query("SELECT COUNT(*) FROM (SELECT 'y' AS name) t WHERE name = '" + injected + "'"), "0");
}

} // namespace

// The escapes of a literal that takes backslash escapes, byte by byte.
TEST(SqlLiteral, BackslashLiteralEscapesEachByteThatEndsOrSplitsAStatement)
{
    const struct {
        char byte;
        const char* escape;
    } cases[] = {{'\'', "''"}, {'\\', "\\\\"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\t', "\\t"}, {'\0', "\\0"},
                 {'a', ""},    {'"', ""},      {';', ""},     {'-', ""},     {'%', ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(std::string(VQDBBackslashLiteralEscape(c.byte)), c.escape);
    }
}
