// The strings of a MySQL-family script that hold bytes of no UTF-8 text
// become hexadecimal literals of their bytes; a foreign byte elsewhere is
// found where the script holds it.
#include "reading/scripts/ByteStrings.h"

#include "reading/testing/ReadingFixture.h"

#include "access/CVQDBOptionWrapper.h"

#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using reading::ByteStringsAsHex;

constexpr std::size_t kNone = std::string::npos;

struct HexCase {
    const char* label;
    std::string script;
    std::string text; // the script read, when foreignAt is kNone
    std::size_t foreignAt = kNone;
};

// Every byte value as mariadb-dump writes it into a string without
// --hex-blob: \0 \' \" \\ \n \r \Z escaped, every other byte raw.
std::string DumpedString(const std::string& bytes)
{
    std::string out = "'";
    for (const char c : bytes) {
        switch (c) {
        case '\0':
            out += "\\0";
            break;
        case '\'':
            out += "\\'";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\x1A':
            out += "\\Z";
            break;
        default:
            out += c;
        }
    }
    return out + "'";
}

std::string EveryByte()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

std::string EveryByteInHex()
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (int b = 0; b < 256; ++b) {
        hex += digits[b >> 4];
        hex += digits[b & 0xF];
    }
    return hex;
}

const HexCase kCases[] = {
    {"every byte value as the dump escapes them", "INSERT INTO `b` VALUES (1," + DumpedString(EveryByte()) + ");\n",
     "INSERT INTO `b` VALUES (1,X'" + EveryByteInHex() + "');\n"},
    {"each escape of the client and a doubled quote", "SELECT '\xFF\\0\\b\\n\\r\\t\\Z\\\\\\'\\\"\\q\\%\\_''';\n",
     "SELECT X'FF00080A0D091A5C2722715C255C5F27';\n"},
    {"_binary goes, which a hex literal is; another introducer stays apart from it",
     "SELECT _binary '\xFE', _BINARY'\xFE', _binary\t'\xFE\\0', _latin1'caf\xE9', _utf8mb4 '\xFF', my_binary '\xFD';\n",
     "SELECT X'FE', X'FE', X'FE00', _latin1 X'636166E9', _utf8mb4 X'FF', my_binary X'FD';\n"},
    {"strings apart by blanks only are one value, and become one literal",
     "SELECT 'a' '\xFF'\n  \"b\", 'c' 'd', _binary 'e'\t'\xFE';\n", "SELECT X'61FF62'\n, 'c' 'd', X'65FE';\n"},
    {"and so are strings apart by comments, which go with the run",
     "SELECT 'a' /* c */ '\xFF' -- x\n 'b' # y\n;\n", "SELECT X'61FF62'\n # y\n;\n"},
    {"a string holding quotes of the other kind", "SELECT '\x80\"`', \"\x81'`\\\"\", 'ok \"x\"';\n",
     "SELECT X'802260', X'81276022', 'ok \"x\"';\n"},
    {"a valid UTF-8 string, names and comments stay as they are",
     "-- caf\xC3\xA9\nINSERT INTO `caf\xC3\xA9` VALUES ('na\xC3\xAFve\\n', '\xF0\x9F\x98\x80', '\x90');\n",
     "-- caf\xC3\xA9\nINSERT INTO `caf\xC3\xA9` VALUES ('na\xC3\xAFve\\n', '\xF0\x9F\x98\x80', X'90');\n"},
    {"NO_BACKSLASH_ESCAPES set by the script, then reset",
     "/*!40101 SET SQL_MODE='NO_BACKSLASH_ESCAPES' */;\nSELECT '\xFF\\', '\xFF\\n''';\n"
     "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\nSELECT '\xFF\\n';\n",
     "/*!40101 SET SQL_MODE='NO_BACKSLASH_ESCAPES' */;\nSELECT X'FF5C', X'FF5C6E27';\n"
     "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\nSELECT X'FF0A';\n"},
    {"a double-quoted text under ANSI_QUOTES is a name", "SET sql_mode='ANSI_QUOTES';\nSELECT \"\xFF\" FROM t;\n", "",
     36},
    // A raw line break in the string: the literal is on one line, and the
    // line breaks follow it, so the next statement keeps its line.
    {"raw line breaks in a string keep the later lines' numbers", "INSERT INTO t VALUES ('\xFF\n\n', 2);\nSELECT 1;\n",
     "INSERT INTO t VALUES (X'FF0A0A'\n\n, 2);\nSELECT 1;\n"},
    {"a foreign byte in a comment is found where it stands", "SELECT '\xFF';\n# caf\xE9\n", "", 17},
    {"in a backquoted name", "INSERT INTO `t\xE9` VALUES ('\xFF');\n", "", 14},
    {"in a versioned comment's keyword", "/*!40101 SET NAMES \xE9 */;\n", "", 19},
    {"in a national string, which is UTF-8 text", "SELECT N'\xFF';\n", "", 9},
    {"in a string never closed", "SELECT 'a', '\xFF;\n", "", 13},
};

TEST(ByteStrings, StringsOfForeignBytesBecomeHexLiteralsOfTheirBytes)
{
    for (const HexCase& c : kCases) {
        SCOPED_TRACE(c.label);
        const reading::HexByteStrings read = ByteStringsAsHex(c.script);
        EXPECT_EQ(read.foreignAt, c.foreignAt);
        if (c.foreignAt == kNone) {
            EXPECT_EQ(read.text, c.text);
        }
    }
}

// The server reads a string with no introducer in the session's character
// set (tried on the mariadb client and server 10.11: under SET NAMES latin1
// a UTF-8 file's 'a\xC3\xA9' is stored as a\xC3\x83\xC2\xA9, a Latin-1 file's
// 'a\xE9' as a\xC3\xA9, and 0x81 0x8D 0x8F 0x90 0x9D as U+0081 ...).
const HexCase kSessionCases[] = {
    {"a UTF-8 file under SET NAMES latin1: each byte is a character",
     "SET NAMES latin1;\nINSERT INTO t VALUES ('a\xC3\xA9');\n",
     "SET NAMES utf8mb4;\nINSERT INTO t VALUES ('a\xC3\x83\xC2\xA9');\n"},
    {"a Latin-1 file under a versioned SET NAMES, Windows-1252's letters and its five undefined bytes",
     "/*!40101 SET NAMES latin1 */;\nINSERT INTO t VALUES ('\xE9\x80\x9F\x81\x8D\x8F\x90\x9D\xFF'), (\"\\'\xE9\");\n",
     "/*!40101 SET NAMES utf8mb4 */;\nINSERT INTO t VALUES ('\xC3\xA9\xE2\x82\xAC\xC5\xB8\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"
     "\xC3\xBF'), (\"\\'\xC3\xA9\");\n"},
    // The client's own commands keep their text: each is flagged, and its
    // note quotes what the script says.
    {"SET CHARACTER SET, SET CHARSET, the client's charset and \\C, each quoted or not, and back to utf8",
     "SET CHARACTER SET 'latin1'; SELECT '\xE9';\nSET NAMES utf8mb4; SELECT '\xC3\xA9';\n"
     "set charset `LATIN1`; SELECT '\xE9';\nSET NAMES DEFAULT; SELECT '\xC3\xA9';\n"
     "charset latin1\nSELECT '\xE9';\n\\C utf8\nSELECT '\xC3\xA9';\n\\Clatin1\nSELECT '\xE9';\n",
     "SET CHARACTER SET utf8mb4; SELECT '\xC3\xA9';\nSET NAMES utf8mb4; SELECT '\xC3\xA9';\n"
     "set charset utf8mb4; SELECT '\xC3\xA9';\nSET NAMES DEFAULT; SELECT '\xC3\xA9';\n"
     "charset latin1\nSELECT '\xC3\xA9';\n\\C utf8\nSELECT '\xC3\xA9';\n\\Clatin1\nSELECT '\xC3\xA9';\n"},
    {"character_set_client set around a CREATE TABLE and given back from its saved variable",
     "/*!40101 SET NAMES latin1 */;\nDROP TABLE IF EXISTS t;\n/*!40101 SET @saved_cs_client = @@character_set_client */;\n"
     "/*!40101 SET character_set_client = utf8mb4 */;\nCREATE TABLE t (c text DEFAULT '\xC3\xA9');\n"
     "/*!40101 SET character_set_client = @saved_cs_client */;\nINSERT INTO t VALUES ('\xE9');\n",
     "/*!40101 SET NAMES utf8mb4 */;\nDROP TABLE IF EXISTS t;\n/*!40101 SET @saved_cs_client = @@character_set_client */;\n"
     "/*!40101 SET character_set_client = utf8mb4 */;\nCREATE TABLE t (c text DEFAULT '\xC3\xA9');\n"
     "/*!40101 SET character_set_client = @saved_cs_client */;\nINSERT INTO t VALUES ('\xC3\xA9');\n"},
    {"an introduced string keeps its own set; names, comments and strings that only speak of a SET do not change it",
     "SET NAMES latin1;\nSELECT _binary'\xE9', _utf8mb4 '\xC3\xA9', 'SET NAMES utf8' -- SET NAMES utf8\n, '\xE9';\n",
     "SET NAMES utf8mb4;\nSELECT X'E9', _utf8mb4 '\xC3\xA9', 'SET NAMES utf8' -- SET NAMES utf8\n, '\xC3\xA9';\n"},
    {"a COLLATE of latin1 goes with its SET, its line breaks kept",
     "SET NAMES 'latin1' COLLATE\n latin1_german1_ci, sql_notes = 0;\nSELECT '\xE9';\n",
     "SET NAMES utf8mb4\n, sql_notes = 0;\nSELECT '\xC3\xA9';\n"},
    // The server reads a name's bytes in the session's set too: a Latin-1
    // name is \xC3\xA9 to it, a UTF-8 one two characters.
    {"names and comments are read in the session's set too",
     "SET NAMES latin1;\nCREATE TABLE `t\xE9` (`u\xC3\xA9` text, v\xE9 int);\n"
     "INSERT INTO `t\xE9` (`u\xC3\xA9`, v\xE9) VALUES ('\xE9', 1); -- \xE9\n",
     "SET NAMES utf8mb4;\nCREATE TABLE `t\xC3\xA9` (`u\xC3\x83\xC2\xA9` text, v\xC3\xA9 int);\n"
     "INSERT INTO `t\xC3\xA9` (`u\xC3\x83\xC2\xA9`, v\xC3\xA9) VALUES ('\xC3\xA9', 1); -- \xC3\xA9\n"},
    // cp1251: 0xD0 is U+0420, 0xB0 U+00B0, 0xC0 U+0410, 0x88 the euro sign.
    {"a UTF-8 file under SET NAMES cp1251, and a Cyrillic one", "SET NAMES cp1251;\nINSERT INTO t VALUES ('\xD0\xB0'), ('\xC0\x88');\n",
     "SET NAMES utf8mb4;\nINSERT INTO t VALUES ('\xD0\xA0\xC2\xB0'), ('\xD0\x90\xE2\x82\xAC');\n"},
    // koi8r: 0xC1 is U+0430; greek: 0xE1 is U+03B1 and 0xA1 U+02BD to the
    // server (U+2018 to ISO 8859-7).
    {"koi8r by the client's charset, greek by SET CHARACTER SET, each byte as the server reads it",
     "charset koi8r\nSELECT '\xC1';\nSET CHARACTER SET greek; SELECT '\xE1\xA1';\n",
     "charset koi8r\nSELECT '\xD0\xB0';\nSET CHARACTER SET utf8mb4; SELECT '\xCE\xB1\xCA\xBD';\n"},
    {"a string of its own introducer keeps its bytes under cp1251, a national one too",
     "SET NAMES cp1251;\nSELECT _utf8mb4 '\xD0\xB0', _binary '\xC0', N'\xD0\xB0', X'C0', '\xC0';\n",
     "SET NAMES utf8mb4;\nSELECT _utf8mb4 '\xD0\xB0', X'C0', N'\xD0\xB0', X'C0', '\xD0\x90';\n"},
    {"a set the server refuses for a session changes nothing",
     "SET NAMES cp1251;\nSET NAMES ucs2;\nSET NAMES nosuch;\nSELECT '\xC0';\n",
     "SET NAMES utf8mb4;\nSET NAMES ucs2;\nSET NAMES nosuch;\nSELECT '\xD0\x90';\n"},
    {"a set the reading does not read holding only ASCII", "SET NAMES sjis;\nSELECT 'a';\nSET NAMES utf8mb4;\nSELECT '\xC3\xA9';\n",
     "SET NAMES sjis;\nSELECT 'a';\nSET NAMES utf8mb4;\nSELECT '\xC3\xA9';\n"},
    {"a table's option CHARSET on a line of its own is the statement's text, no command",
     "CREATE TABLE u (v text)\nCHARSET latin1;\nINSERT INTO u VALUES ('\xC3\xA9');\n",
     "CREATE TABLE u (v text)\nCHARSET latin1;\nINSERT INTO u VALUES ('\xC3\xA9');\n"},
    {"a set no script statement begins (RESET, OFFSET) changes nothing", "SELECT 1 RESET NAMES latin1, '\xC3\xA9';\n",
     "SELECT 1 RESET NAMES latin1, '\xC3\xA9';\n"},
};

TEST(ByteStrings, StringsAreReadInTheSessionsCharacterSet)
{
    // Each case after the table its rows go to, as a dump creates it.
    const std::string table = "CREATE TABLE t (v text);\n";
    for (const HexCase& c : kSessionCases) {
        SCOPED_TRACE(c.label);
        const reading::HexByteStrings read = ByteStringsAsHex(table + c.script);
        EXPECT_EQ(read.foreignAt, c.foreignAt == kNone ? kNone : c.foreignAt + table.size());
        if (c.foreignAt == kNone) {
            EXPECT_EQ(read.text, table + c.text);
        }
    }
}

// A byte above ASCII under a set the reading does not read as the server
// does refuses the script by its offset, naming the set: a set of more
// bytes a character (under sjis the client reads 0x95 0x5C as a byte and
// a backslash where the server reads one character: tried), binary, or a
// byte the set has no character for (cp1251's 0x98: the server refuses
// the string, ERROR 1366).
TEST(ByteStrings, AByteTheReadingCannotReadAsTheServerDoesRefusesTheScript)
{
    const struct {
        const char* label;
        std::string script;
        std::size_t foreignAt;
        const char* charset;
        bool undefined;
    } cases[] = {
        {"a UTF-8 string under sjis", "SET NAMES sjis;\nSELECT 'a', '\xC3\xA9';\n", 29, "sjis", false},
        {"an introduced one under gbk", "SET NAMES gbk;\nSELECT _utf8mb4 '\xC3\xA9';\n", 32, "gbk", false},
        {"a name under big5 by \\C", "\\C big5\nSELECT 1 AS `\xA4\x40`;\n", 21, "big5", false},
        {"a comment under binary", "SET NAMES binary;\nSELECT 1; -- \xC3\xA9\n", 31, "binary", false},
        {"cp1251's undefined byte", "SET NAMES cp1251;\nSELECT 'a\x98';\n", 27, "cp1251", true},
        {"one greek's server has none for", "SET NAMES greek;\nSELECT 'a', `\xA4`;\n", 30, "greek", true},
        {"armscii8, whose 0xFF is an apostrophe to the server", "SET NAMES armscii8;\nSELECT '\xFF';\n", 28, "armscii8", false},
        {"ascii's byte above ASCII", "SET NAMES ascii;\nSELECT '\xC3\xA9';\n", 25, "ascii", true},
    };
    const std::string table = "CREATE TABLE t (v text);\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const reading::HexByteStrings read = ByteStringsAsHex(table + c.script);
        EXPECT_EQ(read.foreignAt, c.foreignAt + table.size());
        EXPECT_EQ(read.foreignCharset, c.charset);
        EXPECT_EQ(read.undefinedInCharset, c.undefined);
    }
}

// Each set the reading reads as the server does gives each of its bytes
// the server's character, or none where the server has none (it converts
// such a byte to "?" and a column in strict mode refuses it); its low half
// is ASCII.
TEST(ByteStrings, EachSetTheReadingReadsGivesEachByteTheServersCharacter)
{
    const morvane::testing::MariaDbServer& my = morvane::testing::MariaDbServer::instance();
    static const char digits[] = "0123456789ABCDEF";
    const auto hex = [&](const std::string& bytes) {
        std::string out;
        for (const char c : bytes) {
            out += digits[static_cast<unsigned char>(c) >> 4];
            out += digits[static_cast<unsigned char>(c) & 0xF];
        }
        return out;
    };
    for (const std::string& charset : reading::DecodedCharsets()) {
        SCOPED_TRACE(charset);
        std::string query = "SELECT CONCAT_WS(','";
        for (int b = 0; b < 256; ++b)
            query += std::string(", HEX(CONVERT(_") + charset + " 0x" + digits[b >> 4] + digits[b & 0xF] + " USING utf8mb4))";
        const std::string server = my.query(query + ")");
        std::string read;
        for (int b = 0; b < 256; ++b) {
            const std::string c = reading::CharacterOfByte(charset, static_cast<unsigned char>(b));
            if (b > 0)
                read += ',';
            read += c.empty() ? "3F" : hex(c);
        }
        EXPECT_EQ(read, server);
    }
}

// A string of a session in a set of one byte a character goes as its
// column takes it (tried on the 10.11 server under SET NAMES latin2 and
// latin1): into a text column as the set's characters, into a binary one
// (BINARY, VARBINARY, the BLOBs, CHARACTER SET binary) as its bytes, which
// the hexadecimal literal keeps. Each INSERT's or REPLACE's values are told
// by the columns of the CREATE TABLE before it (and an ALTER TABLE's ADD).
TEST(ByteStrings, AStringGoesAsTheColumnOfItsValueTakesIt)
{
    const std::string tables = "CREATE TABLE t (v text, b blob, c VarBinary(4), d char(2) CHARACTER SET binary, "
                               "e varchar(4) BINARY, f binary(2), g LONGBLOB);\n";
    const struct {
        const char* label;
        std::string script; // after the tables and SET NAMES latin1
        std::string text;   // after the tables and SET NAMES utf8mb4
    } cases[] = {
        {"one row's text and binary columns (VARCHAR BINARY is text)",
         "INSERT INTO t VALUES ('\xC3\xA9', '\xC3\xA9', '\xE9', 'a\xE9', '\xE9', '\xE9\xE9', 'b\xE9');\n",
         "INSERT INTO t VALUES ('\xC3\x83\xC2\xA9', X'C3A9', X'E9', X'61E9', '\xC3\xA9', X'E9E9', X'62E9');\n"},
        {"a column list, rows and REPLACE",
         "REPLACE INTO `t` (B, `v`) VALUES ('\xC3\xA9', '\xE9'), ('\xE9', '\xC3\xA9');\n",
         "REPLACE INTO `t` (B, `v`) VALUES (X'C3A9', '\xC3\xA9'), (X'E9', '\xC3\x83\xC2\xA9');\n"},
        {"INSERT ... SET and ON DUPLICATE KEY UPDATE",
         "INSERT IGNORE INTO db.t SET b = '\xC3\xA9', v = '\xE9' ON DUPLICATE KEY UPDATE c = '\xC3\xA9';\n",
         "INSERT IGNORE INTO db.t SET b = X'C3A9', v = '\xC3\xA9' ON DUPLICATE KEY UPDATE c = X'C3A9';\n"},
        {"strings one value to the server, into a binary column", "INSERT INTO t (b) VALUES ('a' '\xC3\xA9');\n",
         "INSERT INTO t (b) VALUES (X'61C3A9');\n"},
        {"a binary column's DEFAULT, a COMMENT and ENUM values",
         "CREATE TABLE u (x blob DEFAULT '\xC3\xA9' COMMENT '\xE9', y enum('\xE9') DEFAULT '\xE9') COMMENT '\xE9';\n",
         "CREATE TABLE u (x blob DEFAULT X'C3A9' COMMENT '\xC3\xA9', y enum('\xC3\xA9') DEFAULT '\xC3\xA9') COMMENT '\xC3\xA9';\n"},
        {"a column added FIRST by ALTER TABLE",
         "CREATE TABLE u (a text);\n/*!40000 ALTER TABLE u DISABLE KEYS */;\nALTER TABLE u ADD COLUMN b varbinary(4) FIRST;\n"
         "INSERT INTO u VALUES ('\xC3\xA9', '\xC3\xA9');\n",
         "CREATE TABLE u (a text);\n/*!40000 ALTER TABLE u DISABLE KEYS */;\nALTER TABLE u ADD COLUMN b varbinary(4) FIRST;\n"
         "INSERT INTO u VALUES (X'C3A9', '\xC3\x83\xC2\xA9');\n"},
        {"a table's CHARSET binary makes its text types binary, a RENAME keeps its columns",
         "CREATE TABLE u (a varchar(4), b text CHARACTER SET latin1) DEFAULT CHARSET=binary;\nRENAME TABLE u TO w;\n"
         "INSERT INTO w VALUES ('\xE9', '\xE9');\n",
         "CREATE TABLE u (a varchar(4), b text CHARACTER SET latin1) DEFAULT CHARSET=binary;\nRENAME TABLE u TO w;\n"
         "INSERT INTO w VALUES (X'E9', '\xC3\xA9');\n"},
        // Tried on the 10.11 server: each of these columns is binary.
        {"a column's collation binary, a set named by a string, BYTE",
         "CREATE TABLE u (a varchar(4) COLLATE binary, b char(2) CHARSET 'binary', c char(2) BYTE, d char(2) ASCII);\n"
         "INSERT INTO u VALUES ('\xE9', '\xE9', '\xE9', '\xE9');\n",
         "CREATE TABLE u (a varchar(4) COLLATE binary, b char(2) CHARSET 'binary', c char(2) BYTE, d char(2) ASCII);\n"
         "INSERT INTO u VALUES (X'E9', X'E9', X'E9', '\xC3\xA9');\n"},
        {"NATIONAL, NCHAR and NVARCHAR of a table of CHARSET binary are text",
         "CREATE TABLE u (a nvarchar(4), b national char(2), c nchar(2), d char(2)) CHARSET=binary;\n"
         "INSERT INTO u VALUES ('\xE9', '\xE9', '\xE9', '\xE9');\n",
         "CREATE TABLE u (a nvarchar(4), b national char(2), c nchar(2), d char(2)) CHARSET=binary;\n"
         "INSERT INTO u VALUES ('\xC3\xA9', '\xC3\xA9', '\xC3\xA9', X'E9');\n"},
        {"a table's collation binary or set named by a string, a column added to it",
         "CREATE TABLE u (a varchar(4)) COLLATE=binary;\nCREATE TABLE w (a varchar(4)) CHARSET 'binary';\n"
         "ALTER TABLE w ADD COLUMN b varchar(4), ADD c text CHARACTER SET latin1;\n"
         "INSERT INTO u VALUES ('\xE9');\nINSERT INTO w VALUES ('\xE9', '\xE9', '\xE9');\n",
         "CREATE TABLE u (a varchar(4)) COLLATE=binary;\nCREATE TABLE w (a varchar(4)) CHARSET 'binary';\n"
         "ALTER TABLE w ADD COLUMN b varchar(4), ADD c text CHARACTER SET latin1;\n"
         "INSERT INTO u VALUES (X'E9');\nINSERT INTO w VALUES (X'E9', X'E9', '\xC3\xA9');\n"},
        {"CREATE TABLE IF NOT EXISTS of a table the script created keeps its columns",
         "CREATE TABLE u (a varbinary(4));\nCREATE TABLE IF NOT EXISTS u (a text);\nINSERT INTO u VALUES ('\xE9');\n",
         "CREATE TABLE u (a varbinary(4));\nCREATE TABLE IF NOT EXISTS u (a text);\nINSERT INTO u VALUES (X'E9');\n"},
        {"strings of their own introducers keep their bytes",
         "INSERT INTO t (v, b) VALUES (_utf8mb4 '\xC3\xA9', _binary '\xC3\xA9');\n",
         "INSERT INTO t (v, b) VALUES (_utf8mb4 '\xC3\xA9', _binary '\xC3\xA9');\n"},
        // Where the column cannot be told, a string of bytes that are no
        // UTF-8 is the literal of its bytes, which a text column refuses.
        {"no UTF-8 into a table the script does not create", "INSERT INTO w VALUES ('\xE9');\n",
         "INSERT INTO w VALUES (X'E9');\n"},
        {"ASCII in an expression", "INSERT INTO t (b) VALUES (CONCAT('a', 'b'));\n",
         "INSERT INTO t (b) VALUES (CONCAT('a', 'b'));\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const reading::HexByteStrings read = ByteStringsAsHex(tables + "SET NAMES latin1;\n" + c.script);
        EXPECT_EQ(read.foreignAt, kNone) << read.untoldColumn;
        EXPECT_EQ(read.text, tables + "SET NAMES utf8mb4;\n" + c.text);
    }
    // The words as parts of other words are no binary type.
    const reading::HexByteStrings read =
        ByteStringsAsHex("CREATE TABLE t (blobs text, binary_id int);\nSET NAMES latin1;\nINSERT INTO t VALUES ('\xE9', 1);\n");
    EXPECT_EQ(read.text, "CREATE TABLE t (blobs text, binary_id int);\nSET NAMES utf8mb4;\nINSERT INTO t VALUES ('\xC3\xA9', 1);\n");
}

// A string above ASCII whose column cannot be told, its bytes UTF-8 too
// (which the grammar would read as other characters than a text column
// stores, and no hexadecimal literal tells from them), refuses the script
// by its opening quote, saying why, under each set the reading reads.
TEST(ByteStrings, AStringOfUtf8BytesWhoseColumnCannotBeToldRefusesTheScript)
{
    const std::string tables = "CREATE TABLE t (v text, b blob);\nCREATE TABLE u (a bit(16));\n";
    const struct {
        const char* label;
        std::string script; // after the tables and SET NAMES; the string at @
        const char* why;
    } cases[] = {
        {"a table the script does not create", "INSERT INTO w VALUES (@'\xC3\xA9');\n", "its table is not created"},
        {"an expression", "INSERT INTO t (b) VALUES (CONCAT(@'\xC3\xA9', 'x'));\n", "part of an expression"},
        {"INSERT ... SELECT", "INSERT INTO t (b) SELECT @'\xC3\xA9';\n", "from a SELECT"},
        {"a column the table does not hold", "INSERT INTO t (zz) VALUES (@'\xC3\xA9');\n", "does not hold"},
        {"a row of fewer values than columns", "INSERT INTO t VALUES ('a', 'b'), (@'\xC3\xA9');\n", "count of values"},
        {"an ALTER TABLE the reading does not follow",
         "ALTER TABLE t MODIFY v blob;\nINSERT INTO t (v) VALUES (@'\xC3\xA9');\n", "not created"},
        {"a table dropped", "DROP TABLE IF EXISTS u, t;\nINSERT INTO t (v) VALUES (@'\xC3\xA9');\n", "not created"},
        {"a second CREATE TABLE of a table, which the server refuses",
         "CREATE TABLE t (v blob);\nINSERT INTO t (v) VALUES (@'\xC3\xA9');\n", "not created"},
        {"an UPDATE in a script naming a binary type", "UPDATE t SET v = @'\xC3\xA9';\n", "names a binary type"},
        {"a BIT column", "INSERT INTO u VALUES (@'\xC3\xA9');\n", "BIT"},
        {"a string set to a column ON DUPLICATE KEY UPDATE does not name",
         "INSERT INTO t (v) VALUES ('a') ON DUPLICATE KEY UPDATE zz = @'\xC3\xA9';\n", "does not hold"},
    };
    for (const std::string set : {"latin2", "cp1251"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) + " under " + set);
            const std::string head = tables + "SET NAMES " + set + ";\n";
            std::string script = head + c.script;
            const std::size_t at = script.find('@');
            script.erase(at, 1);
            const reading::HexByteStrings read = ByteStringsAsHex(script);
            EXPECT_EQ(read.foreignAt, at);
            EXPECT_EQ(read.foreignCharset, set);
            EXPECT_NE(read.untoldColumn.find(c.why), std::string::npos) << read.untoldColumn;
        }
    }
    // A script whose only binary column is a text type's BYTE names a
    // binary type too.
    const std::string script = "CREATE TABLE w (c char(2) BYTE);\nSET NAMES latin2;\nUPDATE w SET c = '\xC3\xA9';\n";
    const reading::HexByteStrings read = ByteStringsAsHex(script);
    EXPECT_EQ(read.foreignAt, script.find("'\xC3"));
    EXPECT_NE(read.untoldColumn.find("names a binary type"), std::string::npos) << read.untoldColumn;
}

TEST(ByteStrings, AUtf8ScriptComesBackAsItIs)
{
    const std::string script = "SELECT 'caf\xC3\xA9', \"x\\\"\", `n`; -- \xE2\x82\xAC\n";
    const reading::HexByteStrings read = ByteStringsAsHex(script);
    EXPECT_EQ(read.text, script);
    EXPECT_EQ(read.foreignAt, kNone);
}

// The file as the converter reads it for a MySQL-family source: a binary
// string is read as hex and the rest of the file as written; a foreign byte
// outside the strings refuses the file with its offset and line in the
// file as written.
TEST(ByteStrings, AMySqlFileOfBinaryStringsIsReadAndOneOfAForeignNameIsRefused)
{
    readingtest::LogCapture capture;
    readingtest::ReadingDriver driver;
    driver.m_spDatabaseSession = std::make_shared<readingtest::ScriptedSession>();
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_MARIADB, -1, 10, 11};
    const auto write = [&](const std::string& name, const std::string& text) {
        const std::string path = (capture.dir().path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return Vqe::U8CString(path.c_str());
    };
    Vqe::U8CString text;
    std::string error;
    driver.ReadSourceFile(write("binary.sql", "INSERT INTO t VALUES ('\x01\xFF\n');\nSELECT 1;\n"), text, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(text, "INSERT INTO t VALUES (X'01FF0A'\n);\nSELECT 1;\n");

    const Vqe::U8CString named =
        write("named.sql", "INSERT INTO t VALUES ('\xFF\xFF\xFF\xFF');\nCREATE TABLE `t\xE9` (k INT);\n");
    driver.ReadSourceFile(named, text, &error);
    EXPECT_EQ(text, "");
    EXPECT_EQ(error,
              "the script " + named.str() +
                  " is not UTF-8: its byte 0xE9 at byte offset 46 (line 2) is no part of a UTF-8 character; "
                  "convert the script to UTF-8 first (iconv -f <its encoding> -t UTF-8)");

    // Of another family the strings are not read: the first foreign byte
    // refuses the file.
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0};
    driver.ReadSourceFile(named, text, &error);
    EXPECT_NE(error.find("its byte 0xFF at byte offset 23 (line 1)"), std::string::npos) << error;
}

// The mysql client stops the script at a line holding a NUL byte whatever
// bytes its strings hold before it: the file is read to that line, a NUL
// standing for the rest, its raw strings read as hex, and nothing after
// it is read (tried on the mariadb client 10.11 with --force: the DELETE
// never sent).
TEST(ByteStrings, AMySqlFileOfBinaryStringsIsReadToTheLineOfItsNul)
{
    readingtest::LogCapture capture;
    readingtest::ReadingDriver driver;
    driver.m_spDatabaseSession = std::make_shared<readingtest::ScriptedSession>();
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_MARIADB, -1, 10, 11};
    const std::string path = (capture.dir().path() / "nul.sql").string();
    std::ofstream(path, std::ios::binary) << std::string("INSERT INTO b VALUES ('caf\xE9');\nINSERT INTO t VALUES (2)\0;\n"
                                                         "DELETE FROM keepme;\n", 78);
    Vqe::U8CString text;
    std::string error;
    driver.ReadSourceFile(Vqe::U8CString(path.c_str()), text, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(text.str(), std::string("INSERT INTO b VALUES (X'636166E9');\n\0", 37));
}

} // namespace
