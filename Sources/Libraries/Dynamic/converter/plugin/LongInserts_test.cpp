// Long multi-row INSERTs cut into INSERTs of the same head: where the cuts
// fall, what each part's head is, and the statements left whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "plugin/LongInserts.h"

namespace {

using longinserts::CutLongInserts;
using longinserts::Dialect;

// Every case is cut with parts of at most 12 bytes of rows (so each part
// holds whichever rows fit, one at least) and statements longer than 20
// bytes; `cut` is the script as written, "" where nothing is cut.
struct Case {
    // Shown by the trace when a case fails, so a failure in the one loop over all cases can be
    // told from the others.
    const char* label;
    // Decides how a backslash, a quote and a comment are read, and so where a row ends. Of the
    // same bytes 'a\'),(b' the MySql cases read one text, while for PostgreSql the text ends after
    // the backslash, unless it is an E'' string or the script has set standard_conforming_strings
    // off.
    Dialect dialect;
    // Written with C++ escapes: two backslashes here are one byte in the script, which matters
    // when the bytes of a row are counted by hand.
    const char* script;
    // Compared byte for byte, the blank or line break between two parts included. It must not be
    // null, since the test reads its first byte to tell a cut case from one left whole.
    const char* cut;
};

// The limit of 12 counts the commas between rows and may be reached exactly: (1),(2),(3) is 11
// bytes and a fourth row would make 15, so it starts a new part, while ('a\'),('b') is 12 and
// stays together. A repeated head is written on one line without its comments, and a line break
// between two rows moves between the two parts. The case labelled a short INSERT is 25 bytes, over
// the limit of 20 as well; it holds a single row, so there is no place between rows to cut at.
const Case kCases[] = {
    {"rows of one line", Dialect::MySql, "INSERT INTO `t` VALUES (1,'a'),(2,'b'),(3,'c');\n",
     "INSERT INTO `t` VALUES (1,'a'); INSERT INTO `t` VALUES (2,'b'); INSERT INTO `t` VALUES (3,'c');\n"},
    {"a column list and the rows on lines of their own keep their lines", Dialect::PostgreSql,
     "INSERT INTO public.t (a, b)\nVALUES\n(1, 'x'),\n(2, 'y'),\n(3, 'z');\nSELECT 1;\n",
     "INSERT INTO public.t (a, b)\nVALUES\n(1, 'x');\nINSERT INTO public.t (a, b) VALUES (2, 'y');\n"
     "INSERT INTO public.t (a, b) VALUES (3, 'z');\nSELECT 1;\n"},
    {"),( and ; in a text, a quote escaped by a backslash and doubled", Dialect::MySql,
     "INSERT INTO t VALUES ('),(;'),('a\\'),(b'),('c''),;'),(4);",
     "INSERT INTO t VALUES ('),(;'); INSERT INTO t VALUES ('a\\'),(b'); INSERT INTO t VALUES ('c''),;');"
     " INSERT INTO t VALUES (4);"},
    {"a backslash before the closing quote (MySQL)", Dialect::MySql,
     "INSERT INTO t VALUES ('x\\\\'),('),(\\\\'),(3);",
     "INSERT INTO t VALUES ('x\\\\'); INSERT INTO t VALUES ('),(\\\\'); INSERT INTO t VALUES (3);"},
    {"a PostgreSQL backslash is a byte of a plain text, an escape in E''", Dialect::PostgreSql,
     "INSERT INTO t VALUES ('a\\'),(E'b\\'),(c'),(1);",
     "INSERT INTO t VALUES ('a\\'); INSERT INTO t VALUES (E'b\\'),(c'); INSERT INTO t VALUES (1);"},
    {"standard_conforming_strings off makes a plain text's backslash an escape", Dialect::PostgreSql,
     "SET standard_conforming_strings = off;\nINSERT INTO t VALUES ('a\\'),(b'),(1),(2),(3);",
     "SET standard_conforming_strings = off;\nINSERT INTO t VALUES ('a\\'),(b'); INSERT INTO t VALUES (1),(2),(3);"},
    {"standard_conforming_strings off as 0 is off too", Dialect::PostgreSql,
     "SET standard_conforming_strings TO 0;\nINSERT INTO t VALUES ('a\\'),(b'),(1),(2),(3);",
     "SET standard_conforming_strings TO 0;\nINSERT INTO t VALUES ('a\\'),(b'); INSERT INTO t VALUES (1),(2),(3);"},
    {"RESET of the setting gives a plain text's backslash back", Dialect::PostgreSql,
     "SET standard_conforming_strings = off;\nRESET standard_conforming_strings;\nINSERT INTO t VALUES ('a\\'),('b'),(1),(2);",
     "SET standard_conforming_strings = off;\nRESET standard_conforming_strings;\nINSERT INTO t VALUES ('a\\'),('b');"
     " INSERT INTO t VALUES (1),(2);"},
    {"RESET ALL and DISCARD ALL give it back too", Dialect::PostgreSql,
     "SET standard_conforming_strings = off;\nRESET ALL;\nINSERT INTO t VALUES ('a\\'),('b'),(1),(2);\n"
     "SET standard_conforming_strings = off;\nDISCARD ALL;\nINSERT INTO t VALUES ('c\\'),('d'),(3),(4);",
     "SET standard_conforming_strings = off;\nRESET ALL;\nINSERT INTO t VALUES ('a\\'),('b'); INSERT INTO t VALUES (1),(2);\n"
     "SET standard_conforming_strings = off;\nDISCARD ALL;\nINSERT INTO t VALUES ('c\\'),('d'); INSERT INTO t VALUES (3),(4);"},
    {"ALTER ROLE's SET and RESET ALL leave the session's value", Dialect::PostgreSql,
     "ALTER ROLE r SET standard_conforming_strings = off;\nINSERT INTO t VALUES ('a\\'),('b'),(1),(2);\n"
     "SET standard_conforming_strings = off;\nALTER ROLE r RESET ALL;\nINSERT INTO t VALUES ('c\\'),(d'),(3),(4);",
     "ALTER ROLE r SET standard_conforming_strings = off;\nINSERT INTO t VALUES ('a\\'),('b'); "
     "INSERT INTO t VALUES (1),(2);\n"
     "SET standard_conforming_strings = off;\nALTER ROLE r RESET ALL;\nINSERT INTO t VALUES ('c\\'),(d'); "
     "INSERT INTO t VALUES (3),(4);"},
    {"a rolled-back SET is undone, one before a savepoint kept", Dialect::PostgreSql,
     "BEGIN;\nSET standard_conforming_strings = off;\nROLLBACK;\nINSERT INTO t VALUES ('a\\'),('b'),(1),(2);\n"
     "BEGIN;\nSET standard_conforming_strings = off;\nSAVEPOINT s;\nSET standard_conforming_strings = on;\n"
     "ROLLBACK TO s;\nINSERT INTO t VALUES ('c\\'),(d'),(3),(4);",
     "BEGIN;\nSET standard_conforming_strings = off;\nROLLBACK;\nINSERT INTO t VALUES ('a\\'),('b'); "
     "INSERT INTO t VALUES (1),(2);\n"
     "BEGIN;\nSET standard_conforming_strings = off;\nSAVEPOINT s;\nSET standard_conforming_strings = on;\n"
     "ROLLBACK TO s;\nINSERT INTO t VALUES ('c\\'),(d'); INSERT INTO t VALUES (3),(4);"},
    {"dollar quotes and a parameter-like $1", Dialect::PostgreSql,
     "INSERT INTO t VALUES ($q$),($q$),($$;'$$),(1);",
     "INSERT INTO t VALUES ($q$),($q$); INSERT INTO t VALUES ($$;'$$),(1);"},
    {"comments between and inside rows", Dialect::MySql,
     "INSERT INTO t VALUES (1 /* ),( */),# ),(\n(2 -- ;\n),(3);",
     "INSERT INTO t VALUES (1 /* ),( */);\nINSERT INTO t VALUES (2 -- ;\n); INSERT INTO t VALUES (3);"},
    {"a comment in the head is not repeated", Dialect::PostgreSql,
     "INSERT /* one */ INTO t -- two\nVALUES (1),(2),(30000),(4);",
     "INSERT /* one */ INTO t -- two\nVALUES (1),(2); INSERT INTO t VALUES (30000),(4);"},
    {"letters of two, three and four bytes stay whole", Dialect::PostgreSql,
     "INSERT INTO t VALUES ('\xC3\xBC\xE2\x80\x93'),('\xF0\x9F\x98\x80'),('\xE6\x9D\xB1');",
     "INSERT INTO t VALUES ('\xC3\xBC\xE2\x80\x93'); INSERT INTO t VALUES ('\xF0\x9F\x98\x80'); "
     "INSERT INTO t VALUES ('\xE6\x9D\xB1');"},
    {"hex and blob literals, NULLs, nested parentheses", Dialect::MySql,
     "INSERT INTO t VALUES (X'0A3B',0x29),(NULL,(1)),(b'1',N'),');",
     "INSERT INTO t VALUES (X'0A3B',0x29); INSERT INTO t VALUES (NULL,(1)); INSERT INTO t VALUES (b'1',N'),');"},
    {"INSERT IGNORE, REPLACE and VALUE", Dialect::MySql,
     "INSERT IGNORE INTO t VALUE (1),(2),(3),(4);REPLACE t VALUES (5),(6),(7),(8);",
     "INSERT IGNORE INTO t VALUE (1),(2),(3); INSERT IGNORE INTO t VALUE (4);"
     "REPLACE t VALUES (5),(6),(7); REPLACE t VALUES (8);"},
    {"a changed delimiter ends the parts", Dialect::MySql,
     "DELIMITER ;;\nINSERT INTO t VALUES (1),(2),(3),(4);;\nDELIMITER ;\nINSERT INTO t VALUES (5),(6),(7),(8);",
     "DELIMITER ;;\nINSERT INTO t VALUES (1),(2),(3);; INSERT INTO t VALUES (4);;\nDELIMITER ;\n"
     "INSERT INTO t VALUES (5),(6),(7); INSERT INTO t VALUES (8);"},
    {"SQLite brackets and double quotes", Dialect::Sqlite,
     "INSERT INTO [t),(] VALUES ('a'),(\"b\"),([c]),(4);",
     "INSERT INTO [t),(] VALUES ('a'),(\"b\"); INSERT INTO [t),(] VALUES ([c]),(4);"},
    {"OVERRIDING SYSTEM VALUE stays in the head", Dialect::PostgreSql,
     "INSERT INTO t OVERRIDING SYSTEM VALUE VALUES (1),(2),(3),(4);",
     "INSERT INTO t OVERRIDING SYSTEM VALUE VALUES (1),(2),(3); INSERT INTO t OVERRIDING SYSTEM VALUE VALUES (4);"},

    // Left whole.
    {"a short INSERT", Dialect::MySql, "INSERT INTO t VALUES (1);", ""},
    {"ON DUPLICATE KEY UPDATE", Dialect::MySql,
     "INSERT INTO t VALUES (1),(2),(3),(4) ON DUPLICATE KEY UPDATE a=VALUES(a);", ""},
    {"a row alias", Dialect::MySql, "INSERT INTO t VALUES (1),(2),(3),(4) AS n ON DUPLICATE KEY UPDATE a=n.a;", ""},
    {"ON CONFLICT", Dialect::PostgreSql, "INSERT INTO t VALUES (1),(2),(3),(4) ON CONFLICT DO NOTHING;", ""},
    {"RETURNING", Dialect::PostgreSql, "INSERT INTO t VALUES (1),(2),(3),(4) RETURNING a;", ""},
    {"INSERT ... SELECT with VALUES after it", Dialect::PostgreSql,
     "INSERT INTO t SELECT 1 UNION VALUES (2),(3),(4),(5);", ""},
    {"a conditional comment in the head", Dialect::MySql, "INSERT /*!50000 IGNORE */ INTO t VALUES (1),(2),(3),(4);",
     ""},
    {"ROW() rows", Dialect::MySql, "INSERT INTO t VALUES ROW(1),ROW(2),ROW(3);", ""},
    {"DEFAULT VALUES", Dialect::PostgreSql, "INSERT INTO t DEFAULT VALUES; INSERT INTO t DEFAULT VALUES;", ""},
    {"a text left open", Dialect::MySql, "INSERT INTO t VALUES (1),(2),('3),(4);", ""},
    {"a quoted name with a line break in the head", Dialect::PostgreSql,
     "INSERT INTO \"a\nb\" VALUES (1),(2),(3),(4);", ""},
    // Where the mysql client reads the rows otherwise than the scanner (a
    // quote in a versioned comment, which is text to the client; a quote
    // after a backslash, a command to it) a cut would fall inside its
    // string.
    {"a quote in a versioned comment inside a row", Dialect::MySql,
     "INSERT INTO t VALUES (1 /*!40000 ' */),(2),(3 /*!40000 ' */),(4);", ""},
    // The text of a versioned comment between rows is rows the server
    // reads (a cut across it left them out of both parts).
    {"rows in a versioned comment between rows", Dialect::MySql,
     "INSERT INTO t VALUES (1) /*!40000 ,(2) */,(3),(4);", ""},
    {"a quote after a backslash outside a text", Dialect::MySql, "INSERT INTO t VALUES (\\'1'),(2),(3),(4)", ""},
    {"an INSERT inside a text", Dialect::MySql, "SELECT 'INSERT INTO t VALUES (1),(2),(3),(4);';", ""},
    {"an INSERT inside COPY data", Dialect::PostgreSql,
     "COPY t (a) FROM stdin;\nINSERT INTO t VALUES (1),(2),(3),(4);\n\\.\nSELECT 1;", ""},
    {"an INSERT inside a psql meta-command line", Dialect::PostgreSql,
     "\\echo INSERT INTO t VALUES (1),(2),(3),(4)\nSELECT 1;", ""},
};

// One loop checks three things for each case: the text written, the number returned, and that a
// cut neither adds nor loses a line break. The last two are worked out from the table's own
// strings rather than from the output, so a wrong entry in the table shows up too.
TEST(LongInserts, AnInsertOfManyRowsIsCutBetweenRowsIntoInsertsOfItsHead)
{
    for (const Case& k : kCases) {
        // The EXPECT checks below do not stop the loop, so one run can report several cases; the
        // label goes with each failure of this round.
        SCOPED_TRACE(k.label);
        // New in each round, so that text left by the case before cannot make this one pass or
        // fail.
        std::string out;
        // The limit for the statement (20) comes before the limit for a part's rows (12). The
        // result is the number of INSERTs added, not the number of parts: three parts made of one
        // statement give 2.
        const std::size_t added = CutLongInserts(k.script, k.dialect, 20, 12, out);
        // For a statement left whole this expects an empty string, not a copy of the script: a
        // caller has to take empty output as nothing cut.
        EXPECT_EQ(out, k.cut);
        // Counts the statement heads in the expected text. The blank after each word belongs to
        // what is searched for.
        std::size_t heads = 0;
        const std::string cut = k.cut;
        for (const char* word : {"INSERT ", "REPLACE "})
            for (std::size_t at = cut.find(word); at != std::string::npos; at = cut.find(word, at + 1))
                ++heads;
        // The same count over the uncut script, which may hold several INSERTs of its own.
        const std::string script = k.script;
        std::size_t before = 0;
        for (const char* word : {"INSERT ", "REPLACE "})
            for (std::size_t at = script.find(word); at != std::string::npos; at = script.find(word, at + 1))
                ++before;
        // The difference gives the INSERTs added: the case of INSERT IGNORE and REPLACE has 2
        // heads before and 4 after, so 2 is expected. Where nothing is cut the expected text is
        // empty and has no heads, and the unsigned subtraction would wrap round, hence the plain
        // 0.
        EXPECT_EQ(added, *k.cut ? heads - before : 0);
        // Every later line keeps its number.
        if (*k.cut) {
            // The case with the column list has 6 line breaks before and after, though one
            // statement became three. An uncut case is left out, as its empty text would be
            // compared with a script that may have several lines.
            EXPECT_EQ(std::count(cut.begin(), cut.end(), '\n'), std::count(script.begin(), script.end(), '\n'));
        }
    }
}

// A row longer than a part is a part of its own; a statement under the
// limit is never cut, however many rows it holds.
TEST(LongInserts, APartHoldsOneRowAtLeastAndShortStatementsStay)
{
    // Shared by both calls below on purpose: the second one starts with the first one's text still
    // in it.
    std::string out;
    // With its quotes and parentheses such a row is 44 bytes, well over the 12 a part may hold.
    const std::string row(40, 'x');
    // Neither row fits the limit, yet each is written whole in a part of its own, so two rows give
    // one added INSERT.
    EXPECT_EQ(CutLongInserts("INSERT INTO t VALUES ('" + row + "'),('" + row + "');", Dialect::MySql, 20, 12, out), 1u);
    EXPECT_EQ(out, "INSERT INTO t VALUES ('" + row + "'); INSERT INTO t VALUES ('" + row + "');");
    // The statement is 37 bytes, far below 1000. The limit of 4 bytes would put each row in its
    // own part if it were applied, so a result of 0 shows that the statement's length is what
    // decides.
    EXPECT_EQ(CutLongInserts("INSERT INTO t VALUES (1),(2),(3),(4);", Dialect::MySql, 1000, 4, out), 0u);
    // The text of the first call must be gone: output is emptied even when nothing is cut.
    EXPECT_EQ(out, "");
}

} // namespace
