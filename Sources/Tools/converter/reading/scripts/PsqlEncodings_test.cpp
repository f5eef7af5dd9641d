/*
 * Runs a table of small psql scripts through PsqlTextInItsClientEncodings and checks the result of
 * each against its row. A row takes one of two forms: a script that can be read, with the full
 * text expected back, or one that is refused, with the offset of the first byte that stops the
 * reading. The expected offset decides which form a row has and so which fields the loop compares.
 * Rows share no data, so a new situation needs only a new row.
 */
#include "reading/scripts/PsqlEncodings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using reading::PsqlTextInItsClientEncodings;

// The bytes psql sends under each client encoding, as the server reads
// them (each tried on psql 15 and PostgreSQL 15: what the server stores).
TEST(PsqlEncodings, ReadsTheBytesAfterASettingAsTheServerReadsThem)
{
    // An aggregate filled by position: a row may leave out trailing fields, which then take their
    // defaults. A new field belongs at the end with a default of its own, or the values of the
    // existing rows shift.
    struct Case {
        const char* label;
        // Built from a literal, so it would end at the first NUL byte: a script holding one needs
        // a constructor that takes a length.
        std::string script;
        // Compared byte for byte, so a row pins the setting's value, the characters and the line
        // breaks together. Under LATIN1 the bytes C3 A9 are U+00C3 and U+00A9, written C3 83 C2
        // A9.
        std::string written;  // "" where the script is refused
        // Counted in bytes from 0 in the script as given, not in any rewritten text. In the SJIS
        // row the first line takes 30 bytes with its line break and "SELECT '" 8 more, so the byte
        // 95 stands at 38. Left at npos, the row expects a script that is read to its end.
        std::size_t foreignAt = std::string::npos;
        // Empty rather than null, since it is compared with a std::string; a refused row that
        // leaves it out expects an unknown encoding.
        const char* encoding = "";
        // Tells two refusals under a named encoding apart: WIN1252 has no character for 81, so
        // that row sets it, while SJIS is only a set the reading does not read, so that row leaves
        // it false.
        bool undefined = false;
    };
    // A hex escape takes every hex digit after it, so a byte followed by a digit or a letter from
    // a to f needs the literal split in two there.
    const Case cases[] = {
        {"UTF-8's bytes of é under LATIN1 are two characters", "SET client_encoding = 'LATIN1';\nSELECT '\xC3\xA9';\n",
         "SET client_encoding = 'UTF8';\nSELECT '\xC3\x83\xC2\xA9';\n"},
        {"a pg_dump of a LATIN1 database", "SET client_encoding = 'LATIN1';\nCOPY t (v) FROM stdin;\ncaf\xE9\n\\.\n",
         "SET client_encoding = 'UTF8';\nCOPY t (v) FROM stdin;\ncaf\xC3\xA9\n\\.\n"},
        {"a name of the encoding in another spelling, and TO", "set CLIENT_ENCODING to \"iso-8859-1\"; SELECT '\xE9';",
         "set CLIENT_ENCODING to 'UTF8'; SELECT '\xC3\xA9';"},
        {"a bare name", "SET SESSION client_encoding TO win1251;\nSELECT '\xC0';\n",
         "SET SESSION client_encoding TO 'UTF8';\nSELECT '\xD0\x90';\n"},
        {"psql's \\encoding", "\\encoding KOI8R\nSELECT '\xE1';\n", "\\encoding UTF8\nSELECT '\xD0\x90';\n"},
        {"SET NAMES", "SET NAMES 'WIN1252';\nSELECT '\x80';\n", "SET NAMES 'UTF8';\nSELECT '\xE2\x82\xAC';\n"},
        {"SET NAMES of a bare name is refused by the server's syntax", "SET NAMES latin1;\nSELECT '\xC3\xA9';\n",
         "SET NAMES latin1;\nSELECT '\xC3\xA9';\n"},
        {"UTF8 and SQL_ASCII keep the bytes", "SET client_encoding = 'UTF8';\nSELECT '\xC3\xA9';\nSET client_encoding = "
                                               "'SQL_ASCII';\nSELECT '\xC3\xA9';\n",
         "SET client_encoding = 'UTF8';\nSELECT '\xC3\xA9';\nSET client_encoding = 'SQL_ASCII';\nSELECT '\xC3\xA9';\n"},
        {"RESET ends the setting", "SET client_encoding = 'LATIN1';\nSELECT '\xE9';\nRESET client_encoding;\nSELECT '\xC3\xA9';\n",
         "SET client_encoding = 'UTF8';\nSELECT '\xC3\xA9';\nRESET client_encoding;\nSELECT '\xC3\xA9';\n"},
        {"a setting with no byte above ASCII after it stays", "SET client_encoding = 'LATIN1';\nSELECT 'e';\n",
         "SET client_encoding = 'LATIN1';\nSELECT 'e';\n"},
        {"a setting inside a string or a comment is none", "SELECT 'SET client_encoding = ''LATIN1''';\n-- \\encoding LATIN1\n"
                                                            "SELECT '\xC3\xA9';\n",
         "SELECT 'SET client_encoding = ''LATIN1''';\n-- \\encoding LATIN1\nSELECT '\xC3\xA9';\n"},
        {"a setting in a branch psql skips", "\\if false\nSET client_encoding = 'LATIN1';\n\\endif\nSELECT '\xC3\xA9';\n",
         "\\if false\nSET client_encoding = 'LATIN1';\n\\endif\nSELECT '\xC3\xA9';\n"},
        // Refused: the bytes the server reads otherwise than the reading can.
        {"a set of more bytes a character", "SET client_encoding = 'SJIS';\nSELECT '\x95\x5C';\n", "", 38, "SJIS"},
        {"a byte the set has no character for", "SET client_encoding = 'WIN1252';\nSELECT '\x81';\n", "", 41, "WIN1252", true},
        {"a name the server may not take", "SET client_encoding = 'cp1252';\nSELECT '\xC3\xA9';\n", "", 40},
        {"a setting a variable gives", "\\encoding :enc\nSELECT '\xC3\xA9';\n", "", 23},
        {"a setting in a branch a variable decides", "\\if :x\nSET client_encoding = 'LATIN1';\n\\endif\nSELECT '\xC3\xA9';\n",
         "", 54},
        {"a setting a transaction may roll back", "BEGIN;\nSET client_encoding = 'LATIN1';\nROLLBACK;\nSELECT '\xC3\xA9';\n",
         "", 57, "LATIN1"},
        {"a setting by set_config", "SELECT set_config('client_encoding', 'LATIN1', false);\nSELECT '\xC3\xA9';\n", "", 63},
        {"a new connection after a setting", "SET client_encoding = 'LATIN1';\n\\c other\nSELECT '\xC3\xA9';\n", "", 49},
        // A setting's name in any case, quoted or not, as the server finds
        // it; keywords quoted are names its syntax refuses there.
        {"a quoted name of the setting in another case", "SET \"Client_Encoding\" TO 'LATIN1';\nSELECT '\xC3\xA9';\n",
         "SET \"Client_Encoding\" TO 'UTF8';\nSELECT '\xC3\x83\xC2\xA9';\n"},
        {"a quoted TO is refused by the server's syntax", "SET client_encoding \"to\" 'LATIN1';\nSELECT '\xC3\xA9';\n",
         "SET client_encoding \"to\" 'LATIN1';\nSELECT '\xC3\xA9';\n"},
        {"a quoted SESSION is refused by the server's syntax",
         "SET \"session\" client_encoding TO 'LATIN1';\nSELECT '\xC3\xA9';\n",
         "SET \"session\" client_encoding TO 'LATIN1';\nSELECT '\xC3\xA9';\n"},
        {"DISCARD ALL ends the setting", "SET client_encoding = 'LATIN1';\nDISCARD ALL;\nSELECT '\xC3\xA9';\n",
         "SET client_encoding = 'LATIN1';\nDISCARD ALL;\nSELECT '\xC3\xA9';\n"},
        {"a name of U& escapes", "SET U&\"client_enc\\006Fding\" TO 'LATIN1';\nSELECT '\xC3\xA9';\n", "", 49},
        {"a RESET of U& escapes", "SET client_encoding = 'LATIN1';\nRESET U&\"client_enc\\006Fding\";\nSELECT '\xC3\xA9';\n",
         "", 71},
        {"SET NAMES of a dollar quote", "SET NAMES $$LATIN1$$;\nSELECT '\xC3\xA9';\n", "", 30},
        {"a DO block's setting", "DO $$BEGIN SET client_encoding = 'LATIN1'; END$$;\nSELECT '\xC3\xA9';\n", "", 58},
        {"a function's setting, at any call", "CREATE OR REPLACE FUNCTION f() RETURNS void LANGUAGE plpgsql AS $f$BEGIN "
                                             "PERFORM set_config($$client_encoding$$, $$LATIN1$$, false); END$f$;\n"
                                             "SELECT f();\nSELECT '\xC3\xA9';\n",
         "", 161},
        {"a connection whose words name an encoding", "\\c \"dbname=x client_encoding=LATIN1\"\nSELECT '\xC3\xA9';\n", "",
         45},
        {"a connection after a \\setenv", "\\setenv PGCLIENTENCODING LATIN1\n\\c \"dbname=x\"\nSELECT '\xC3\xA9';\n", "",
         54},
        {"rows of a COPY of an encoding of its own", "SET client_encoding = 'LATIN1';\nCOPY t FROM stdin (ENCODING 'UTF8');\n"
                                                   "\xC3\xA9\n\\.\n",
         "", 69},
    };
    for (const Case& c : cases) {
        // The expectations below do not stop the test, so one run reports each failing row, and
        // the label tells which it is.
        SCOPED_TRACE(c.label);
        const reading::PsqlEncodedText read = PsqlTextInItsClientEncodings(c.script);
        EXPECT_EQ(read.foreignAt, c.foreignAt);
        // Chosen by what the row expects, not by what came back: a script wrongly refused still
        // has its text compared, and one wrongly accepted its encoding.
        if (c.foreignAt == std::string::npos) {
            // An unchanged result carries an empty text, so the script stands in for it. A row
            // whose expected text equals its script passes whether the result is flagged unchanged
            // or holds an equal copy.
            EXPECT_EQ(read.unchanged ? c.script : read.text, c.written);
        } else {
            // The text of a refused script is not compared, so the empty expected text in these
            // rows asserts nothing about it.
            EXPECT_EQ(read.encoding, c.encoding);
            EXPECT_EQ(read.undefined, c.undefined);
        }
    }
}

} // namespace
