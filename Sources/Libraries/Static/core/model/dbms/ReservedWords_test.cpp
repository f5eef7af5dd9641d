/*
 * Checks the choice of reserved word list for a DBMS type and edition, and the matching of words
 * against it. Words that tell two lists apart show which one was picked, and the list lengths
 * guard the contents as a whole.
 */
#include "dbms/ReservedWords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ReservedWords, MatchWholeWordsWithoutRegardToCase)
{
    const DB_VERSION_INFO ora{VQDB_DB_ORA};
    EXPECT_TRUE(IsReservedWord(ora, "select"));
    EXPECT_TRUE(IsReservedWord(ora, "Select"));
    EXPECT_TRUE(IsReservedWord(ora, "SELECT"));
    // One letter too many and one too few both fail, which shows that neither a prefix nor a
    // longer word counts as a match.
    EXPECT_FALSE(IsReservedWord(ora, "selects"));
    EXPECT_FALSE(IsReservedWord(ora, "selec"));
    EXPECT_FALSE(IsReservedWord(ora, ""));
    EXPECT_FALSE(IsReservedWord(DB_VERSION_INFO{VQDB_DB_ANSI}, "SELECT"));
    EXPECT_EQ(GetReservedWords(DB_VERSION_INFO{VQDB_DB_ANSI}), nullptr);
    // A version left at its defaults has no list either, so code that has not yet set a DBMS sees
    // no reserved words.
    EXPECT_EQ(GetReservedWords(DB_VERSION_INFO{}), nullptr);
}

TEST(ReservedWords, ListsChosenByTypeAndEdition)
{
    struct Case {
        DB_VERSION_INFO version;
        const char* word;
        bool reserved;
    };
    // EACH separates the MariaDB list from the MySQL one, and BOTTOM the ASA list from the ASE
    // one. The Progress rows check that STDDEV_SAMP and VARIANCE are two entries and not one
    // string with a space in it.
    const Case cases[] = {
        {{VQDB_DB_ADVANTAGE}, "VARCHAR2", true},                // the Oracle list
        {{VQDB_DB_SingleStoreDB}, "DUAL", true},               // the MySQL list
        {{VQDB_DB_SingleStoreDB}, "EACH", false},              // only MariaDB's
        {{VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB}, "EACH", true},
        {{VQDB_DB_MySQL}, "EACH", false},
        {{VQDB_DB_SYBASE}, "BOTTOM", true},                    // unknown edition: ASA
        {{VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE}, "BOTTOM", false},
        {{VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE}, "role", true},
        {{VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPSS}, "ISNULL", true},
        {{VQDB_DB_ENTERPRISEDB}, "ISNULL", true},
        {{VQDB_DB_INTERBASE}, "RIGHT", true},
        {{VQDB_DB_FIREBIRD}, "RIGHT", true},
        {{VQDB_DB_FIREBIRD}, "RDB$DB_KEY", true},
        {{VQDB_DB_DB2}, "END-EXEC", true},
        {{VQDB_DB_NUODB}, "END-EXEC1", true},
        {{VQDB_DB_INGRES}, "ROWS", true},
        {{VQDB_DB_GBASE}, "ROWS", true},
        {{VQDB_DB_MySQL}, "ROWS", true},
        {{VQDB_DB_MySQL, 1}, "ROWS", true},
        {{VQDB_DB_CS}, "IN", true},
        {{VQDB_DB_CS}, "In", true},
        {{VQDB_DB_PROGRESS}, "STDDEV_SAMP VARIANCE", false},
        {{VQDB_DB_PROGRESS}, "STDDEV_SAMP", true},
        {{VQDB_DB_PROGRESS}, "VARIANCE", true},
        {{VQDB_DB_PARADOX}, "case", true},
        {{VQDB_DB_ACCESS}, "Counter", true},
        {{VQDB_DB_JAVA}, "class", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.version.dbmsType) + "/" + std::to_string(c.version.dbmsSubType) + " " + c.word);
        EXPECT_EQ(IsReservedWord(c.version, c.word), c.reserved);
    }
}

// Adjacent string literals are joined by the language, so a comma lost in a list would silently
// merge two words and lower its count by one. A deliberate change to one of these lists needs its
// number changed here too.
TEST(ReservedWords, ListSizes)
{
    auto count = [](DB_VERSION_INFO v) {
        int n = 0;
        // The test of w covers a DBMS without a list, and the test of *w stops at the closing
        // null, which is therefore not counted.
        for (const char* const* w = GetReservedWords(v); w && *w; ++w)
            ++n;
        return n;
    };
    EXPECT_EQ(count({VQDB_DB_ORA}), 181);
    EXPECT_EQ(count({VQDB_DB_TERADATA}), 721);
    EXPECT_EQ(count({VQDB_DB_FIREBIRD}), 572);
    EXPECT_EQ(count({VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB}), 393);
    EXPECT_EQ(count({VQDB_DB_POSTGRESQL}), 111);
    EXPECT_EQ(count({VQDB_DB_MySQL}), 347);
    EXPECT_EQ(count({VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE}), 3);
}

} // namespace
