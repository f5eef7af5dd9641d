// The words of a PostgreSQL script broken for the scanner where psql reads
// no COPY rows, no \copy rows and no \q: in the branches of \if it surely
// skips, and at meta-command names it does not know.
#include "reading/scripts/PsqlBranches.h"
#include "reading/scripts/CopyLines.h"

#include "texthelpers/ControlBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The script with "|" at each break.
std::string Broken(const std::string& script)
{
    std::string out = script;
    const auto breaks = reading::PsqlWordBreaks(script);
    for (auto at = breaks.rbegin(); at != breaks.rend(); ++at)
        out.insert(*at, "|");
    return out;
}

struct BreakCase {
    const char* label;
    const char* script;
    const char* broken;
};

const BreakCase kCases[] = {
    {"nothing outside a branch", "COPY t FROM stdin;\na\n\\.\n\\copy t from stdin\nb\n\\.\n\\q\n",
     "COPY t FROM stdin;\na\n\\.\n\\copy t from stdin\nb\n\\.\n\\q\n"},
    {"a false branch", "\\if false\nCOPY t FROM stdin;\n\\copy t from stdin\n\\q\n\\quit\n\\endif\n",
     "\\if false\nCO|PY t FROM stdin;\n\\|copy t from stdin\n\\|q\n\\|quit\n\\endif\n"},
    {"0, off, no and an unknown value are false",
     "\\if 0\n\\q\n\\endif\n\\if off\n\\q\n\\endif\n\\if n\n\\q\n\\endif\n\\if maybe\n\\q\n\\endif\n",
     "\\if 0\n\\|q\n\\endif\n\\if off\n\\|q\n\\endif\n\\if n\n\\|q\n\\endif\n\\if maybe\n\\|q\n\\endif\n"},
    {"the branches after one that ran",
     "\\if true\n\\echo ran\n\\elif true\ncopy t from stdin;\n\\else\n\\q\n\\endif\n",
     "\\if true\n\\echo ran\n\\elif true\nco|py t from stdin;\n\\else\n\\|q\n\\endif\n"},
    {"an \\elif and an \\else that run",
     "\\if no\n\\q\n\\elif yes\n\\echo ran\n\\endif\n\\if f\n\\q\n\\else\n\\q\n\\endif\nSELECT 1;\n",
     "\\if no\n\\|q\n\\elif yes\n\\echo ran\n\\endif\n\\if f\n\\|q\n\\else\n\\q\n\\endif\nSELECT 1;\n"},
    {"a quoted condition", "\\if 'false'\n\\q\n\\endif\n", "\\if 'false'\n\\|q\n\\endif\n"},
    {"a nested branch inside one skipped", "\\if off\n\\if on\n/* c */ COPY t FROM stdin;\n\\endif\n\\endif\n",
     "\\if off\n\\if on\n/* c */ CO|PY t FROM stdin;\n\\endif\n\\endif\n"},
    // psql may take the branch: the scanner reads the rows and the \q, and
    // nothing after them arrives.
    {"a variable or a shell command decides",
     "\\if :x\nCOPY t FROM stdin;\n\\.\n\\q\n\\endif\n"
     "\\if `true`\n\\q\n\\endif\n",
     "\\if :x\nCOPY t FROM stdin;\n\\.\n\\q\n\\endif\n\\if `true`\n\\q\n\\endif\n"},
    {"a false branch inside an undecided one", "\\if :x\n\\if false\n\\q\n\\endif\n\\endif\n",
     "\\if :x\n\\if false\n\\|q\n\\endif\n\\endif\n"},
    // psql knows no \Q or \QUIT: it refuses them and reads on. It knows
    // \COPY as \copy.
    {"names psql does not know", "\\Q\n\\QUIT\nSELECT 1;\n\\Quit\n\\COPY t FROM stdin\nx\n\\.\n",
     "\\|Q\n\\|QUIT\nSELECT 1;\n\\|Quit\n\\COPY t FROM stdin\nx\n\\.\n"},
    // psql takes a \copy's query apart by its quotes and reads no rows
    // after these (each tried on psql 15); the scanner would have found
    // ") from stdin" inside the quote.
    {"a \\copy whose query holds from stdin in a quote",
     "\\copy (select ') from stdin' AS x) to stdout\n\\copy (select 'x)from STDIN;') to stdout\n"
     "\\copy (select 1 AS \"y) from\tstdin \") to stdout\n",
     "\\copy (select ') from s|tdin' AS x) to stdout\n\\copy (select 'x)from S|TDIN;') to stdout\n"
     "\\copy (select 1 AS \"y) from\ts|tdin \") to stdout\n"},
    {"a \\copy that reads rows, or whose stdin is no word, stays",
     "\\copy (select ')') from stdin\nx\n\\.\n\\copy t from stdin.csv\n\\copy (select $$) from stdin$$) to stdout\n",
     "\\copy (select ')') from stdin\nx\n\\.\n\\copy t from stdin.csv\n\\copy (select $$) from stdin$$) to stdout\n"},
    {"\\COPY in a skipped branch", "\\if false\n\\COPY t FROM stdin\n\\endif\n",
     "\\if false\n\\|COPY t FROM stdin\n\\endif\n"},
    {"a COPY in a skipped branch inside a string stays", "\\if false\nSELECT 'COPY t FROM stdin;';\n\\endif\n",
     "\\if false\nSELECT 'COPY t FROM stdin;';\n\\endif\n"},
    {"a word that begins with copy stays", "\\if false\ncopying t FROM stdin;\n\\endif\n",
     "\\if false\ncopying t FROM stdin;\n\\endif\n"},    // psql refuses an \\elif or \\else after \\else: the else branch
    // goes on, and its \\q runs.
    {"an \\elif after \\else", "\\if false\n\\q\n\\else\n\\elif false\n\\q\n\\endif\n",
     "\\if false\n\\|q\n\\else\n\\elif false\n\\q\n\\endif\n"},
    {"an \\else after \\else", "\\if true\n\\echo 1\n\\else\n\\else\n\\q\n\\endif\n",
     "\\if true\n\\echo 1\n\\else\n\\else\n\\|q\n\\endif\n"},
    // psql joins the words and reads the whole: "true false" is no boolean,
    // a double quote stays in the value.
    {"two words are no boolean", "\\if true false\n\\q\n\\endif\n", "\\if true false\n\\|q\n\\endif\n"},
    // psql 15.20 refuses every command from \restrict to \unrestrict of its
    // key and throws its line away: the scanner reads each as one it does
    // not know, up to its line's end.
    {"the commands \\restrict refuses",
     "\\restrict K\n\\q\n\\if false\n\\copy t from stdin\n\\g\n\\unrestrict k\n\\ x\n\\unrestrict K\n\\q\n",
     "\\restrict K\n\\|q\n\\|if false\n\\|copy t from stdin\n\\|g\n\\unrestrict k\n\\ x\n\\unrestrict K\n\\q\n"},
};

TEST(PsqlBranches, BreakWordsWherePsqlReadsNoRowsAndNoQuit)
{
    for (const BreakCase& c : kCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Broken(c.script), c.broken);
    }
}

// The word crosses to the scanner and the converted text reads it back as
// nothing.
TEST(PsqlBranches, TheBreakReadsBackAsNothing)
{
    const std::string script = "\\if false\nCOPY t FROM stdin;\n\\q\n\\endif\n";
    const std::string marked = morvane_scripts::MarkControlBytes(script, {}, reading::PsqlWordBreaks(script));
    EXPECT_EQ(marked,
              "\\if false\nCO" + std::string(morvane_scripts::kWordBreakMarker) + "PY t FROM stdin;\n\\" +
                  std::string(morvane_scripts::kWordBreakMarker) + "q\n\\endif\n");
    EXPECT_TRUE(morvane_scripts::HoldsSourceLetterWords(marked));
    EXPECT_EQ(morvane_scripts::RestoreSourceLetters(marked), script);
    // A source that spells the word keeps it.
    const std::string spelt = "SELECT 'MORVANE_WORD_BREAK_REPLACER';\n";
    EXPECT_EQ(morvane_scripts::RestoreSourceLetters(morvane_scripts::MarkControlBytes(spelt)), spelt);
}

// psql sends what it holds at its \q; a \q it skips or that stands alone
// sends nothing.
TEST(PsqlBranches, TheStatementHeldAtQuitEndsBeforeIt)
{
    const struct {
        const char* script;
        const char* readable;
    } cases[] = {
        {"INSERT INTO t VALUES (1) \\q\nDROP TABLE k;\n", "INSERT INTO t VALUES (1) ;\\q\nDROP TABLE k;\n"},
        {"INSERT INTO t\nVALUES (1) -- one\n\\quit\n", "INSERT INTO t\nVALUES (1) -- one\n;\\quit\n"},
        {"SELECT 1;\n\\q\nSELECT 2\n", "SELECT 1;\n\\q\nSELECT 2\n"},
        {"\\if false\nSELECT 1 \\q\n\\endif\n", "\\if false\nSELECT 1 \\q\n\\endif\n"},
        {"SELECT 'a \\q' \\Q\n", "SELECT 'a \\q' \\Q\n"},
        // psql reads a COPY's rows after its \q, then stops.
        {"COPY t FROM stdin \\q\nrow\n\\.\nDROP TABLE k;\n", "COPY t FROM stdin \\q\nrow\n\\.\nDROP TABLE k;\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reading::StatementsSentAtQuit(c.script), c.readable) << c.script;
}

// psql reads a ";" inside an open bracket as the statement's text: what
// it sends as one statement is read as one (each row tried on psql 15).
TEST(PsqlBranches, AStatementHeldOpenByABracketIsReadAsTheOneSent)
{
    const struct {
        const char* script;
        const char* readable;
    } cases[] = {
        {"SELECT (1;\nDROP TABLE k;\nINSERT INTO t VALUES ('c');\n",
         "SELECT (1 $HeldOpen$;\nDROP TABLE k;\nINSERT INTO t VALUES ('c');\n$HeldOpen$"},
        // Closed again: the statement ends at the next ";" outside brackets.
        {"SELECT ((1;\nDROP TABLE k;\n)) ;\nSELECT 5;\n", "SELECT ((1 $HeldOpen$;\nDROP TABLE k;\n)) $HeldOpen$;\nSELECT 5;\n"},
        // Brackets in strings, names, comments and dollar quotes count not.
        {"SELECT (1, ')';\nDROP TABLE k; -- )\n);\nSELECT 6;\n",
         "SELECT (1, ')' $HeldOpen$;\nDROP TABLE k; -- )\n)$HeldOpen$;\nSELECT 6;\n"},
        {"SELECT \"(\", '(', $$($$ /* ( */;\nDROP TABLE k;\n", "SELECT \"(\", '(', $$($$ /* ( */;\nDROP TABLE k;\n"},
        // \g sends it.
        {"SELECT (1;\nDROP TABLE k;\n\\g\nSELECT 7;\n", "SELECT (1 $HeldOpen$;\nDROP TABLE k;\n$HeldOpen$\\g\nSELECT 7;\n"},
        // A ")" with no open bracket opens none.
        {"SELECT 1);\nDROP TABLE k;\n", "SELECT 1);\nDROP TABLE k;\n"},
        // The tag is one the script holds nowhere.
        {"SELECT '$HeldOpen$', (1;\nSELECT 2;", "SELECT '$HeldOpen$', (1 $HeldOpen0$;\nSELECT 2;$HeldOpen0$"},
        // A branch psql skips sends nothing.
        {"\\if false\nSELECT (1;\n\\endif\nSELECT 2;\n", "\\if false\nSELECT (1;\n\\endif\nSELECT 2;\n"},
        // A rule's list of actions, as pg_dump writes it, is one statement
        // the server takes: the grammar reads it whole as it stands.
        {"CREATE RULE r AS\n    ON DELETE TO public.t DO ALSO (DELETE FROM a\n  WHERE (a.id = old.id);\n);\nSELECT 8;\n",
         "CREATE RULE r AS\n    ON DELETE TO public.t DO ALSO (DELETE FROM a\n  WHERE (a.id = old.id);\n);\nSELECT 8;\n"},
        {"create or replace rule r AS ON INSERT TO t DO (SELECT 1; SELECT 2);\n",
         "create or replace rule r AS ON INSERT TO t DO (SELECT 1; SELECT 2);\n"},
        {"CREATE RULES (1;\nDROP TABLE k;\n", "CREATE RULES (1 $HeldOpen$;\nDROP TABLE k;\n$HeldOpen$"},
        // A COPY's head is held from its first word, so that the scanner
        // reads no options up to the held ";" and no rows after it: psql
        // sends the text whole (the server refuses it) and reads the lines
        // after that ";" as the text's, a "\." an unknown command.
        {"COPY t (id) FROM stdin WITH (FORMAT\nx;\na\n\\.\nDELETE FROM k;\n",
         " $HeldOpen$COPY t (id) FROM stdin WITH (FORMAT\nx;\na\n\\.\nDELETE FROM k;\n$HeldOpen$"},
        {"SELECT 1;\n /* c */ copy t FROM stdin (FORMAT x;\n);\n",
         "SELECT 1;\n /* c */  $HeldOpen$copy t FROM stdin (FORMAT x;\n)$HeldOpen$;\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reading::StatementsSentWithABracketOpen(c.script), c.readable) << c.script;
}

// A held text that holds the marks of lines a statement moved over (a
// statement psql holds across a \copy's rows) gives them to the scanner
// after its quote, where it counts them: inside the quote, one literal,
// they would be lost, and every later statement named by a wrong line.
TEST(PsqlBranches, TheLineMarksInAHeldTextGoAfterItsQuote)
{
    const std::string up = "/*" + reading::CopyLineMark() + "-4*/";
    const std::string down = "/*" + reading::CopyLineMark() + "+3*/";
    const std::string script = "\\copy t FROM stdin\na\n\\.\n" + up + "FOO (x;\n" + down + "DROP TABLE k;\n);\nSELECT 2;\n";
    EXPECT_EQ(reading::StatementsSentWithABracketOpen(script),
              "\\copy t FROM stdin\na\n\\.\n" + up + "FOO (x $HeldOpen$;\nDROP TABLE k;\n)$HeldOpen$" + down +
                  ";\nSELECT 2;\n");
}

// The same reading as the scanner gets it: the text with each ")" it is
// given shown as "]" (the texts of these rows hold none).
std::string ClosedForTheScanner(const std::string& script)
{
    const reading::BracketOpenReading read = reading::StatementsSentWithABracketOpenClosed(script);
    std::vector<std::size_t> closes;
    std::string out = reading::WithoutBracketCloseMarks(read.script, read.closeMark, closes);
    for (auto at = closes.rbegin(); at != closes.rend(); ++at)
        out.insert(*at, "]");
    return out;
}

// Where psql ends a statement whose ";" it reads inside a bracket, the
// scanner is given a ")" for each bracket open at that ";" and one more,
// so that a statement the grammar does not know ends there too and the
// statements psql runs after it are read as their own (each row tried on
// psql 15 with -e).
TEST(PsqlBranches, AStatementHeldOpenByABracketIsClosedWherePsqlEndsIt)
{
    const struct {
        const char* script;
        const char* closed;
    } cases[] = {
        {"FOO (x;);\nSELECT 1;\nDELETE FROM keepme;\n",
         "FOO (x $HeldOpen$;)$HeldOpen$]];\nSELECT 1;\nDELETE FROM keepme;\n"},
        // Nested: one for each bracket open at the first ";".
        {"FOO ((x;) y;) z;\nSELECT 2;\n", "FOO ((x $HeldOpen$;) y;) z$HeldOpen$]]];\nSELECT 2;\n"},
        // A ";" or ")" in a string or a dollar quote counts not.
        {"FOO (x, ';' ; ')' ;);\nSELECT 3;\n", "FOO (x, ';'  $HeldOpen$; ')' ;)$HeldOpen$]];\nSELECT 3;\n"},
        {"FOO (x; $$ ) ; $$ ;) ;\nSELECT 7;\n", "FOO (x $HeldOpen$; $$ ) ; $$ ;) $HeldOpen$]];\nSELECT 7;\n"},
        // More text after the bracket, before the ";".
        {"FOO (x;) more text;\nSELECT 5;\n", "FOO (x $HeldOpen$;) more text$HeldOpen$]];\nSELECT 5;\n"},
        // Never closed: sent at the text's end, where it ends.
        {"FOO (x;\nSELECT 4;\n", "FOO (x $HeldOpen$;\nSELECT 4;\n$HeldOpen$]]"},
        // Sent by \g.
        {"FOO (1;\nDROP TABLE k;\n\\g\nSELECT 7;\n", "FOO (1 $HeldOpen$;\nDROP TABLE k;\n$HeldOpen$]]\\g\nSELECT 7;\n"},
        // Sent by \g with a bracket open and no ";" inside one (psql sends
        // `FOO (x` and runs the INSERT), alone or after a held one.
        {"FOO (x \\g\nINSERT INTO t VALUES (2);\n", "FOO (x ]]\\g\nINSERT INTO t VALUES (2);\n"},
        {"FOO ((y\n\\gx\nSELECT 3;\n", "FOO ((y\n]]]\\gx\nSELECT 3;\n"},
        {"FOO (a;);\nBAR (b \\g\nSELECT 8;\n", "FOO (a $HeldOpen$;)$HeldOpen$]];\nBAR (b ]]\\g\nSELECT 8;\n"},
        {"SELECT (1) \\g\nSELECT 2 \\g\n", "SELECT (1) \\g\nSELECT 2 \\g\n"},
        // A COPY's head sent so is held whole: psql reads no rows after it
        // (the server refuses it) and runs the lines after it.
        {"COPY t FROM stdin (FORMAT text \\g\nINSERT INTO t VALUES (2);\n\\.\nFOO (a;);\n",
         " $HeldOpen$COPY t FROM stdin (FORMAT text $HeldOpen$]]\\g\nINSERT INTO t VALUES (2);\n\\.\n"
         "FOO (a $HeldOpen$;)$HeldOpen$]];\n"},
        // psql counts round brackets only: the ";" ends the statement.
        {"FOO [x;];\nSELECT 6;\n", "FOO [x;];\nSELECT 6;\n"},
        // Each statement held gets its own, where it ends.
        {"FOO (a;);\nBAR ((b;));\nSELECT 8;\n",
         "FOO (a $HeldOpen$;)$HeldOpen$]];\nBAR ((b $HeldOpen$;))$HeldOpen$]]];\nSELECT 8;\n"},
        // A COPY ... FROM stdin held so whose brackets close: the server
        // refuses the head by its syntax, and psql reads the lines after it
        // as its rows to a "\." line (or the text's end), sending none, and
        // runs what follows: the rows are held with the head, which a ";"
        // of its own ends after them. One from a file reads no rows.
        {"COPY t (id) FROM stdin WITH (FORMAT x;\n1\n);\n2\nDELETE FROM k;\n\\.\nINSERT INTO t VALUES (9);\n",
         " $HeldOpen$COPY t (id) FROM stdin WITH (FORMAT x;\n1\n);\n2\nDELETE FROM k;\n\\.$HeldOpen$]];\n"
         "INSERT INTO t VALUES (9);\n"},
        {"copy t FROM stdin (FORMAT x;\n)\n\\g\nSELECT 5;\n\\.x\n\\.\nSELECT 6;\n",
         " $HeldOpen$copy t FROM stdin (FORMAT x;\n)\n\\g\nSELECT 5;\n\\.x\n\\.$HeldOpen$]];\nSELECT 6;\n"},
        {"COPY t FROM stdin (x;\n);\na;\n", " $HeldOpen$COPY t FROM stdin (x;\n);\na;\n$HeldOpen$]];"},
        {"COPY t FROM '/f' (x;\n);\nSELECT 5;\n", " $HeldOpen$COPY t FROM '/f' (x;\n)$HeldOpen$]];\nSELECT 5;\n"},
        // One sent with a bracket open again: psql reads no rows after it.
        {"COPY t FROM stdin (x;\n) y ( \\g\nSELECT 5;\n\\.\n",
         " $HeldOpen$COPY t FROM stdin (x;\n) y ( $HeldOpen$]]\\g\nSELECT 5;\n\\.\n"},
        // Nothing held, nothing given.
        {"SELECT (1);\nSELECT 9;\n", "SELECT (1);\nSELECT 9;\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClosedForTheScanner(c.script), c.closed) << c.script;
}

// The mark is one the script holds nowhere, and psql's reader ends the held
// statement at its end, where psql ends it: the readings after this one
// read the statements after it as their own.
TEST(PsqlBranches, TheMarkOfAHeldBracketsCloseIsNoTextOfTheScript)
{
    // A script holding the marks' bytes, and one holding every control byte
    // a mark is made of.
    std::string every;
    for (char c = '\x01'; c <= '\x1f'; ++c)
        every += c;
    for (const std::string& bytes : {std::string("\x01)\x01"), "\x01)\x01 \x02" + every}) {
        const std::string own = "SELECT '" + bytes + "', (1;\nSELECT 2;\n";
        const reading::BracketOpenReading read = reading::StatementsSentWithABracketOpenClosed(own);
        ASSERT_FALSE(read.closeMark.empty());
        EXPECT_EQ(own.find(read.closeMark), std::string::npos);
        std::vector<std::size_t> closes;
        const std::string sent = "SELECT '" + bytes + "', (1 $HeldOpen$;\nSELECT 2;\n$HeldOpen$";
        EXPECT_EQ(reading::WithoutBracketCloseMarks(read.script, read.closeMark, closes), sent);
        EXPECT_EQ(closes, (std::vector<std::size_t>{sent.size(), sent.size()}));
    }
    EXPECT_TRUE(reading::StatementsSentWithABracketOpenClosed("SELECT (1);\n").closeMark.empty());

    // A CASE psql ends open at its ";" after a held statement is still
    // broken for the scanner, read from the text with the marks.
    const std::string script = "FOO (x;);\nSELECT CASE WHEN true THEN 1;\nDELETE FROM k;\n";
    const reading::BracketOpenReading held = reading::StatementsSentWithABracketOpenClosed(script);
    const std::string plain = reading::StatementsSentWithABracketOpen(script);
    std::vector<std::size_t> breaks = reading::PsqlUnclosedBlockBreaks(held.script);
    std::vector<std::size_t> closes2;
    EXPECT_EQ(reading::WithoutBracketCloseMarks(held.script, held.closeMark, closes2, {&breaks}), plain);
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_GT(breaks[0], plain.find("CASE"));
    EXPECT_LT(breaks[0], plain.find("CASE") + 4);
}

// The marks go and every offset of the text moves with the text before it.
TEST(PsqlBranches, TakingTheMarksOutMovesEveryOffsetWithItsText)
{
    const std::string mark = "\x01)\x01";
    const std::string script = "ab" + mark + "cd" + mark + mark + "e";
    std::vector<std::size_t> closes;
    std::vector<std::size_t> offsets = {0, 2, 5, 7, 13};
    EXPECT_EQ(reading::WithoutBracketCloseMarks(script, mark, closes, {&offsets}), "abcde");
    EXPECT_EQ(closes, (std::vector<std::size_t>{2, 4, 4}));
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 2, 2, 4, 4}));
    std::vector<std::size_t> none;
    EXPECT_EQ(reading::WithoutBracketCloseMarks("abc", "", none), "abc");
    EXPECT_TRUE(none.empty());
}

} // namespace

namespace {

// psql holds a statement begun before a \if (or inside a branch) across
// the conditional's commands and sends it joined to what follows: that
// statement, the conditionals it crosses and the statements they cross are
// read as one (each row tried on psql 15 with -e, which shows the
// statements it sends; "|" stands for the tag).
TEST(PsqlBranches, AStatementHeldAcrossABranchIsReadAsTheOneSent)
{
    const struct {
        const char* label;
        const char* script;
        const char* readable;
    } cases[] = {
        // psql sends "/" at the text's end; the skipped DELETE never runs.
        {"begun before a false branch", "/\n\\if false\nSELECT 2;\nDELETE FROM keepme;\n\\endif\n",
         "|/\n\\if false\nSELECT 2;\nDELETE FROM keepme;\n\\endif\n|"},
        // ... or joined to the statement after the \endif.
        {"joined to the statement after the \\endif",
         "/\n\\if false\nSELECT 2;\nDELETE FROM keepme;\n\\endif\nINSERT INTO t VALUES (5);\nINSERT INTO t VALUES (6);\n",
         "|/\n\\if false\nSELECT 2;\nDELETE FROM keepme;\n\\endif\nINSERT INTO t VALUES (5)|;\nINSERT INTO t VALUES (6);\n"},
        // A branch taken adds its text: "/ SELECT 2" is sent, then the
        // DELETE; the conditional goes whole with the statement it cuts.
        {"begun before a true branch", "/\n\\if true\nSELECT 2;\nDELETE FROM keepme;\n\\endif\nINSERT INTO t VALUES (6);\n",
         "|/\n\\if true\nSELECT 2;\nDELETE FROM keepme;\n\\endif|;\nINSERT INTO t VALUES (6);\n"},
        {"begun inside a branch, ended after its \\endif",
         "\\if true\nINSERT INTO t VALUES\n\\endif\n(1);\nINSERT INTO t VALUES (2);\n",
         "|\\if true\nINSERT INTO t VALUES\n\\endif\n(1)|;\nINSERT INTO t VALUES (2);\n"},
        {"an \\else that runs",
         "INSERT INTO t VALUES\n\\if false\n(7);\nDELETE FROM keepme;\n\\else\n(8);\n\\endif\nINSERT INTO t VALUES (9);\n",
         "|INSERT INTO t VALUES\n\\if false\n(7);\nDELETE FROM keepme;\n\\else\n(8);\n\\endif|;\nINSERT INTO t VALUES (9);\n"},
        {"an \\elif", "INSERT INTO t VALUES\n\\if false\n(7);\n\\elif true\n(8)\n\\else\n(9);\n\\endif\n, (10);\n",
         "|INSERT INTO t VALUES\n\\if false\n(7);\n\\elif true\n(8)\n\\else\n(9);\n\\endif\n, (10)|;\n"},
        {"nested", "INSERT INTO t VALUES\n\\if true\n\\if false\n(7); DELETE FROM keepme;\n\\endif\n(11)\n\\endif\n;\n",
         "|INSERT INTO t VALUES\n\\if true\n\\if false\n(7); DELETE FROM keepme;\n\\endif\n(11)\n\\endif\n|;\n"},
        // psql may take the branch or skip it; where it skips it, what it
        // held at the \if goes on into the statement after the \endif.
        {"a variable decides", "INSERT INTO t VALUES\n\\if :x\n(7);\nDELETE FROM keepme;\n\\endif\n(8);\n",
         "|INSERT INTO t VALUES\n\\if :x\n(7);\nDELETE FROM keepme;\n\\endif\n(8)|;\n"},
        {"a variable decides whether the statement after is joined",
         "SELECT 1\n\\if :x\n;\n\\endif\nDELETE FROM keepme;\nSELECT 2;\n",
         "|SELECT 1\n\\if :x\n;\n\\endif\nDELETE FROM keepme|;\nSELECT 2;\n"},
        // psql ends a statement that crosses the \endif where the reader
        // does, whichever way the variable goes: the one after it is sent
        // alone (tried with x unset and set: the SELECT runs either way).
        {"a variable decides, a statement crosses its \\endif",
         "INSERT INTO t VALUES\n\\if :x\n\\endif\n(1);\nSELECT 2;\n",
         "|INSERT INTO t VALUES\n\\if :x\n\\endif\n(1)|;\nSELECT 2;\n"},
        {"a variable decides, a statement begun in its branch crosses its \\endif",
         "\\if :x\nINSERT INTO t VALUES\n\\endif\n(1);\nSELECT 2;\n",
         "|\\if :x\nINSERT INTO t VALUES\n\\endif\n(1)|;\nSELECT 2;\n"},
        // psql may take the branch that leaves the INSERT open and skip the
        // \else: the INSERT takes "(1);".
        {"a variable decides, a statement crosses its \\else",
         "\\if :x\nINSERT INTO t VALUES\n\\else\nSELECT 1;\n\\endif\n(1);\nSELECT 2;\n",
         "|\\if :x\nINSERT INTO t VALUES\n\\else\nSELECT 1;\n\\endif\n(1)|;\nSELECT 2;\n"},
        // A COPY's head joined across an \endif reads the rows after it.
        {"a COPY's rows go with it",
         "\\if true\nCOPY t\n\\endif\nFROM stdin;\nDELETE FROM keepme;\n\\.\nINSERT INTO t VALUES (3);\n",
         "|\\if true\nCOPY t\n\\endif\nFROM stdin;\nDELETE FROM keepme;\n\\.|;\nINSERT INTO t VALUES (3);\n"},
        // A bracket held open across the branch: psql ends it at the ";"
        // after the \endif.
        {"a bracket open across a branch", "SELECT (1;\n\\if false\nDELETE FROM keepme;\n\\endif\n);\nINSERT INTO t VALUES (3);\n",
         "|SELECT (1;\n\\if false\nDELETE FROM keepme;\n\\endif\n)|;\nINSERT INTO t VALUES (3);\n"},
        // One joined statement reaches into the next conditional, or into
        // the statement another one crosses: all of it is one.
        {"two conditionals one statement crosses",
         "/\n\\if false\n;\n\\endif\nSELECT 1\n\\if true\n;\n\\endif\n;\nSELECT 2;\n",
         "|/\n\\if false\n;\n\\endif\nSELECT 1\n\\if true\n;\n\\endif|;\n;\nSELECT 2;\n"},
        {"two statements crossing one conditional",
         "INSERT INTO t VALUES\n\\if true\n(1);\nINSERT INTO t VALUES\n\\endif\n(2);\nSELECT 3;\n",
         "|INSERT INTO t VALUES\n\\if true\n(1);\nINSERT INTO t VALUES\n\\endif\n(2)|;\nSELECT 3;\n"},
        // \r in a branch taken throws the joined text away; \g sends it.
        {"cleared in a branch taken", "/\n\\if true\n\\r\n\\endif\nSELECT 1;\n",
         "|/\n\\if true\n\\r\n\\endif|;\nSELECT 1;\n"},
        {"sent by \\g after the \\endif", "SELECT\n\\if false\n2;\n\\endif\n1 \\g\nSELECT 3;\n",
         "|SELECT\n\\if false\n2;\n\\endif\n1 |\\g\nSELECT 3;\n"},
        // psql stops at the \q it takes: nothing after it is the script's.
        {"a \\q taken inside", "/\n\\if true\n\\q\n\\endif\nDELETE FROM keepme;\n",
         "|/\n\\if true\n\\q\n\\endif\nDELETE FROM keepme;\n|"},
        // The conditionals between statements are the grammar's, as they stand.
        {"a conditional between statements", "SELECT 1;\n\\if false\nDELETE FROM k;\n\\endif\nSELECT 2;\n",
         "SELECT 1;\n\\if false\nDELETE FROM k;\n\\endif\nSELECT 2;\n"},
        {"a statement inside a branch", "\\if true\nSELECT 1;\n\\else\nSELECT 2;\n\\endif\n",
         "\\if true\nSELECT 1;\n\\else\nSELECT 2;\n\\endif\n"},
        {"a conditional's words in a string", "SELECT '\n\\if false\n';\nSELECT 2;\n", "SELECT '\n\\if false\n';\nSELECT 2;\n"},
        {"a \\if in a COPY's rows", "COPY t FROM stdin;\n\\if false\n\\.\nSELECT 2;\n", "COPY t FROM stdin;\n\\if false\n\\.\nSELECT 2;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string readable = c.readable;
        for (std::size_t at = readable.find('|'); at != std::string::npos; at = readable.find('|', at))
            readable.replace(at, 1, "$SentAcross$");
        EXPECT_EQ(reading::StatementsSentAcrossABranch(c.script), readable);
    }
    // The tag is one the script holds nowhere.
    EXPECT_EQ(reading::StatementsSentAcrossABranch("SELECT '$SentAcross$'\n\\if false\n;\n\\endif\n"),
              "$SentAcross0$SELECT '$SentAcross$'\n\\if false\n;\n\\endif\n$SentAcross0$");
}

} // namespace

// psql sends a statement at its ";" whatever CASE it holds open, and a
// BEGIN only in a CREATE FUNCTION or PROCEDURE body holds its ";" (tried on
// psql 15: `SELECT CASE WHEN true THEN 1;` refused, the INSERT after it
// runs): each CASE, or routine's BEGIN, left open there is broken, and
// nothing else.
TEST(PsqlBranches, ACaseOrBeginLeftOpenAtItsSemicolonIsBroken)
{
    const BreakCase cases[] = {
        {"a CASE no END closes", "INSERT INTO t SELECT CASE WHEN true THEN 1;\nINSERT INTO t VALUES (2);\n",
         "INSERT INTO t SELECT CA|SE WHEN true THEN 1;\nINSERT INTO t VALUES (2);\n"},
        {"a CASE its END closes stays", "SELECT CASE WHEN a THEN 1 ELSE CASE b WHEN 1 THEN 2 END END FROM t;\n",
         "SELECT CASE WHEN a THEN 1 ELSE CASE b WHEN 1 THEN 2 END END FROM t;\n"},
        {"the inner one of two left open", "SELECT CASE WHEN a THEN CASE WHEN b THEN 1 END;\n",
         "SELECT CA|SE WHEN a THEN CASE WHEN b THEN 1 END;\n"},
        {"a trigger's BEGIN", "CREATE TRIGGER x AFTER INSERT ON t FOR EACH ROW BEGIN\nSELECT 1;\nEND;\n",
         "CREATE TRIGGER x AFTER INSERT ON t FOR EACH ROW BE|GIN\nSELECT 1;\nEND;\n"},
        {"a function's BEGIN ATOMIC psql holds to its END stays",
         "CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; SELECT CASE WHEN true THEN 2 END; END;\n",
         "CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; SELECT CASE WHEN true THEN 2 END; END;\n"},
        {"a BEGIN that may be a name, and a transaction's, stay", "SELECT begin FROM t;\nBEGIN;\nEND;\n",
         "SELECT begin FROM t;\nBEGIN;\nEND;\n"},
        {"a CASE in a string, a name, a comment or a dollar quote stays",
         "SELECT 'case', \"case\", $$ case $$ /* case */ FROM t; -- case\n",
         "SELECT 'case', \"case\", $$ case $$ /* case */ FROM t; -- case\n"},
        {"a CASE in a bracket psql holds open is read with it", "SELECT (CASE WHEN true;\nSELECT 1;\n",
         "SELECT (CASE WHEN true;\nSELECT 1;\n"},
        {"a CASE inside a closed bracket", "SELECT (CASE WHEN true THEN 1), 2;\n",
         "SELECT (CASE WHEN true THEN 1), 2;\n"},
        // As the grammar reads them: END IF is a body's words, END CASE
        // closes a CASE.
        {"a trigger's BEGIN an END IF leaves open",
         "CREATE TRIGGER x AFTER INSERT ON t BEGIN IF true THEN END IF;\nSELECT 1;\n",
         "CREATE TRIGGER x AFTER INSERT ON t BE|GIN IF true THEN END IF;\nSELECT 1;\n"},
        {"a CASE its END CASE closes, in a trigger's BEGIN",
         "CREATE TRIGGER x AFTER INSERT ON t BEGIN CASE WHEN a THEN 1 END CASE;\n",
         "CREATE TRIGGER x AFTER INSERT ON t BE|GIN CASE WHEN a THEN 1 END CASE;\n"},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string out = c.script;
        const auto breaks = reading::PsqlUnclosedBlockBreaks(c.script);
        for (auto at = breaks.rbegin(); at != breaks.rend(); ++at)
            out.insert(*at, "|");
        EXPECT_EQ(out, c.broken);
    }
}

// psql holds a ";" after a BEGIN only in a CREATE FUNCTION or PROCEDURE
// (tried on psql 15 with -e: `CREATE )UNCTION f() BEGIN SELECT 1;`, `FOO
// BEGIN x;`, `CREATE TABLE t2 (a int) BEGIN x;` and `DO BEGIN x;` are each
// sent at their ";", refused, and the INSERT after each runs): every BEGIN
// of any other statement but its first word gets the word break's word
// before it ("|" here), which the scanner reads as a name or a plain word;
// a routine's and a trigger's BEGIN, and one in a string, a name, a comment,
// a dollar quote, a meta-command or a statement \r clears, stay.
TEST(PsqlBranches, ABeginOfAStatementThatCreatesNoRoutineIsAPlainWord)
{
    const BreakCase cases[] = {
        {"the fuzz finding: CREATE with a broken word", "CREATE )UNCTION f() BEGIN SELECT 1;\nINSERT INTO t VALUES (8);\n",
         "CREATE )UNCTION f() |BEGIN SELECT 1;\nINSERT INTO t VALUES (8);\n"},
        {"a word the grammar does not know", "FOO BEGIN x;\ny;\n", "FOO |BEGIN x;\ny;\n"},
        {"after a table's definition", "CREATE TABLE t2 (a int) begin x;\n", "CREATE TABLE t2 (a int) |begin x;\n"},
        {"a DO without its quotes", "DO BEGIN x; END;\n", "DO |BEGIN x; END;\n"},
        {"a column, a table and a qualified name", "SELECT begin, t.Begin FROM begin t;\n",
         "SELECT |begin, t.|Begin FROM |begin t;\n"},
        {"two statements, inside brackets too", "FOO (begin) BEGIN;\nBAR BEGIN BEGIN;\n",
         "FOO (|begin) |BEGIN;\nBAR |BEGIN |BEGIN;\n"},
        {"a transaction's BEGIN, after a comment too", "BEGIN;\n/* c */ begin ISOLATION LEVEL SERIALIZABLE;\nEND;\n",
         "BEGIN;\n/* c */ begin ISOLATION LEVEL SERIALIZABLE;\nEND;\n"},
        {"a longer word", "SELECT begins, begin_at, x$begin FROM t;\n", "SELECT begins, begin_at, x$begin FROM t;\n"},
        {"a routine psql holds", "CREATE OR REPLACE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; END;\n",
         "CREATE OR REPLACE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; END;\n"},
        {"a procedure", "CREATE PROCEDURE p() LANGUAGE sql BEGIN ATOMIC SELECT 1; END;\n",
         "CREATE PROCEDURE p() LANGUAGE sql BEGIN ATOMIC SELECT 1; END;\n"},
        {"a trigger", "CREATE CONSTRAINT TRIGGER x AFTER INSERT ON t BEGIN SELECT 1; END;\n",
         "CREATE CONSTRAINT TRIGGER x AFTER INSERT ON t BEGIN SELECT 1; END;\n"},
        {"quoted, commented, dollar-quoted and a command's words",
         "SELECT 'begin', \"begin\", $$ begin $$, E'begin' /* begin */ FROM t; -- begin\n\\echo begin\n",
         "SELECT 'begin', \"begin\", $$ begin $$, E'begin' /* begin */ FROM t; -- begin\n\\echo begin\n"},
        {"a statement \\r clears", "FOO BEGIN x \\r\nSELECT 1;\n", "FOO BEGIN x \\r\nSELECT 1;\n"},
        {"a DO block's body", "DO $$ BEGIN PERFORM 1; END $$;\n", "DO $$ BEGIN PERFORM 1; END $$;\n"},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string out = c.script;
        const auto words = reading::PsqlPlainBeginWords(c.script);
        for (auto at = words.rbegin(); at != words.rend(); ++at)
            out.insert(*at, "|");
        EXPECT_EQ(out, c.broken);
    }
}

// psql holds a ";" inside a CREATE FUNCTION's or PROCEDURE's BEGIN, each
// END closing a BEGIN or a CASE (END IF and END CASE too), and throws away
// all it holds at \r: each statement the grammar would read otherwise is
// read as the one psql sends or clears (each row tried on psql 15 with -e;
// "|" stands for the tag).
TEST(PsqlBranches, ARoutinesBodyIsReadWholeWherePsqlHoldsItWhole)
{
    const struct {
        const char* label;
        const char* script;
        const char* readable;
    } cases[] = {
        // psql sends it at the ";" after END IF; the INSERT and the END run.
        {"an END IF ends the body psql holds",
         "CREATE FUNCTION f() RETURNS int LANGUAGE plpgsql BEGIN IF true THEN SELECT 1; END IF;\n"
         "INSERT INTO t VALUES (5); END;\n",
         "CREATE FUNCTION f() RETURNS int LANGUAGE plpgsql  |BEGIN IF true THEN SELECT 1; END IF|;\n"
         "INSERT INTO t VALUES (5); END;\n"},
        // psql counts END CASE as an END and a CASE: it holds on to the
        // second END, the INSERTs with it.
        {"an END CASE holds the body on",
         "CREATE PROCEDURE p() BEGIN CASE WHEN true THEN SELECT 1; END CASE; INSERT INTO t VALUES (5); END;\n"
         "INSERT INTO t VALUES (6);\nEND;\nSELECT 7;\n",
         "CREATE PROCEDURE p()  |BEGIN CASE WHEN true THEN SELECT 1; END CASE; INSERT INTO t VALUES (5); END;\n"
         "INSERT INTO t VALUES (6);\nEND|;\nSELECT 7;\n"},
        // With no second END, psql holds it to the text's end and sends
        // it all there, refused: the DROP TABLE never runs.
        {"an END CASE holds the body to the text's end",
         "CREATE PROCEDURE p() BEGIN CASE WHEN true THEN SELECT 1; END CASE; INSERT INTO t VALUES (5); END;\n"
         "DROP TABLE keepme;\nINSERT INTO t VALUES (6);\n",
         "CREATE PROCEDURE p()  |BEGIN CASE WHEN true THEN SELECT 1; END CASE; INSERT INTO t VALUES (5); END;\n"
         "DROP TABLE keepme;\nINSERT INTO t VALUES (6);\n|"},
        // A body the grammar reads as psql does stays.
        {"BEGIN ATOMIC with CASE ... END", "CREATE OR REPLACE FUNCTION f() RETURNS int LANGUAGE sql\nBEGIN ATOMIC\n"
         "  SELECT CASE WHEN true THEN 1 END;\n  SELECT 2;\nEND;\nSELECT 3;\n",
         "CREATE OR REPLACE FUNCTION f() RETURNS int LANGUAGE sql\nBEGIN ATOMIC\n"
         "  SELECT CASE WHEN true THEN 1 END;\n  SELECT 2;\nEND;\nSELECT 3;\n"},
        {"a plain BEGIN", "CREATE FUNCTION f() LANGUAGE plpgsql BEGIN\n  DELETE FROM k;\n  RETURN 1;\nEND;\n",
         "CREATE FUNCTION f() LANGUAGE plpgsql BEGIN\n  DELETE FROM k;\n  RETURN 1;\nEND;\n"},
        {"a trigger psql sends at its first ;", "CREATE TRIGGER x AFTER INSERT ON t BEGIN SELECT 1; SELECT 2; END;\n",
         "CREATE TRIGGER x AFTER INSERT ON t BEGIN SELECT 1; SELECT 2; END;\n"},
        // psql's \r throws away a ";" it holds in a bracket: the grammar,
        // which knows the SELECT, would end the text at it.
        {"a ; in a bracket \\r clears", "SELECT (1; DELETE FROM k; \\r\nSELECT 2;\n",
         "SELECT (1 |; DELETE FROM k; |\\r\nSELECT 2;\n"},
        {"a routine's body \\r clears, given its ENDs", "CREATE FUNCTION f() BEGIN ATOMIC SELECT 1; DELETE FROM k;\n\\r\n",
         "CREATE FUNCTION f() BEGIN ATOMIC SELECT 1; DELETE FROM k;\n\\r\n"},
        {"a routine's body \\r clears with a ) the grammar reads inside it",
         "CREATE FUNCTION f() BEGIN ATOMIC SELECT 1); DELETE FROM k; \\r\nSELECT 2;\n",
         "CREATE FUNCTION f() BEGIN ATOMIC SELECT 1) |; DELETE FROM k; |\\r\nSELECT 2;\n"},
        // Quotes, comments and branches psql skips hold no ";" of it.
        {"a ; in quotes and comments", "CREATE FUNCTION f() BEGIN ATOMIC SELECT ';', $$;$$ /* ; */ \\r\nSELECT 2;\n",
         "CREATE FUNCTION f() BEGIN ATOMIC SELECT ';', $$;$$ /* ; */ \\r\nSELECT 2;\n"},
        {"a branch psql skips", "\\if false\nSELECT (1; DELETE FROM k; \\r\n\\endif\n",
         "\\if false\nSELECT (1; DELETE FROM k; \\r\n\\endif\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string readable = reading::StatementsHeldWholeAsPsqlHoldsThem(c.script);
        for (std::size_t at = readable.find("$HeldWhole$"); at != std::string::npos; at = readable.find("$HeldWhole$", at))
            readable.replace(at, 11, "|");
        EXPECT_EQ(readable, c.readable);
    }
}

// psql reads a literal or a quoted name nothing closes to the text's end
// and sends the rest as one statement, refused (tried on psql 15: `SELECT
// 'a;` then `DROP TABLE keepme;` keeps keepme): the quote is closed at the
// end with a "$" after it, and nothing else changes.
TEST(PsqlBranches, AQuoteNothingClosesIsClosedAtTheTextsEnd)
{
    const struct {
        const char* label;
        const char* script;
        const char* readable;
    } cases[] = {
        {"a literal", "SELECT 1;\nSELECT 'a;\nDROP TABLE k;\n", "SELECT 1;\nSELECT 'a;\nDROP TABLE k;\n'$"},
        {"after an empty literal", "SELECT ''a';\nDROP TABLE k;\n", "SELECT ''a';\nDROP TABLE k;\n'$"},
        {"a quoted name", "SELECT \"a;\nDROP TABLE k;\n", "SELECT \"a;\nDROP TABLE k;\n\"$"},
        {"a doubled quote at the end", "SELECT 'a;''", "SELECT 'a;'''$"},
        {"an escaped quote at the end", "SELECT E'a;\\'", "SELECT E'a;\\''$"},
        {"a backslash at the end", "SELECT E'a;\\\\\\", "SELECT E'a;\\\\\\\\'$"},
        {"closed at the end", "SELECT 'a;'", "SELECT 'a;'"},
        {"closed before a statement without its ';'", "SELECT 'a'\n", "SELECT 'a'\n"},
        {"a comment nothing closes", "SELECT 1; /* a;\nDROP TABLE k;\n", "SELECT 1; /* a;\nDROP TABLE k;\n"},
        {"a quote in the rows of a COPY", "COPY t FROM stdin;\n'a\n", "COPY t FROM stdin;\n'a\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reading::StatementsSentWithAQuoteOpen(c.script), c.readable);
    }
}

namespace {

// The script as psql takes its decided conditionals: each comment the
// reading writes for a command as "[line+]" (psql runs the branch after
// it), "[line-]" (skips it), "[line.]" (its end) or "[line!]" (refused
// after the else branch); the blanks that end a line left out.
std::string Taken(const std::string& script,
                  std::string (*reading)(const std::string&) = reading::DecidedBranchesAsPsqlTakesThem)
{
    const std::string read = reading(script);
    std::string out;
    for (std::size_t at = 0; at < read.size();) {
        if (read.compare(at, 8, "/* line ") == 0) {
            const std::size_t close = read.find(" */", at);
            const std::string comment = read.substr(at, close - at);
            const std::size_t colon = comment.find(':');
            std::string mark = "-";
            if (comment.find("runs the branch") != std::string::npos)
                mark = "+";
            else if (comment.find("the end of") != std::string::npos)
                mark = ".";
            else if (comment.find("refuses") != std::string::npos)
                mark = "!";
            out += "[" + comment.substr(8, colon - 8) + mark + "]";
            at = close + 3;
        } else {
            out += read[at++];
        }
    }
    std::string lines;
    for (std::size_t at = 0; at <= out.size();) {
        const std::size_t lf = std::min(out.find('\n', at), out.size());
        const std::string line = out.substr(at, lf - at);
        lines += line.substr(0, line.find_last_not_of(' ') + 1);
        if (lf < out.size())
            lines += '\n';
        at = lf + 1;
    }
    return lines;
}

} // namespace

// Each shape tried on psql 15 (-f): the branch it runs is left to be
// converted, the others go blank, and each command is a comment naming its
// line; a conditional psql may read either way stays as it is.
TEST(PsqlBranches, ADecidedConditionalIsReadAsTheBranchPsqlTakes)
{
    const struct {
        const char* label;
        const char* script;
        const char* taken;
    } cases[] = {
        {"true and its else", "\\if true\nINSERT 1;\n\\else\nINSERT 2;\n\\endif\nINSERT 3;\n",
         "[1+]\nINSERT 1;\n[3-]\n\n[5.]\nINSERT 3;\n"},
        {"false and its else", "\\if false\nINSERT 1;\nDELETE FROM keepme;\n\\else\nINSERT 2;\n\\endif\n",
         "[1-]\n\n\n[4+]\nINSERT 2;\n[6.]\n"},
        {"an elif chain", "\\if 0\nA;\n\\elif maybe\nB;\n\\elif on\nC;\n\\elif yes\nD;\n\\else\nE;\n\\endif\n",
         "[1-]\n\n[3-]\n\n[5+]\nC;\n[7-]\n\n[9-]\n\n[11.]\n"},
        {"an elif psql does not read after a branch that ran", "\\if 1\nA;\n\\elif :x\nB;\n\\elif `cmd`\nC;\n\\endif\n",
         "[1+]\nA;\n[3-]\n\n[5-]\n\n[7.]\n"},
        {"nested", "\\if t\n\\if f\nA;\n\\elif YES\nB;\n\\else\nC;\n\\endif\nD;\n\\else\n\\if 1\nE;\n\\endif\n\\endif\n",
         "[1+]\n[2-]\n\n[4+]\nB;\n[6-]\n\n[8.]\nD;\n[10-]\n\n\n\n[14.]\n"},
        {"a quoted condition and a trailing blank", "\\if 'off' \nA;\n\\elif tr'ue'\t\nB;\n\\endif  \n",
         "[1-]\n\n[3+]\nB;\n[5.]\n"},
        {"CR line ends", "\\if ON\r\nA;\r\n\\else\r\nB;\r\n\\endif\r\n", "[1+]\nA;\r\n[3-]\n\n[5.]\n"},
        {"commands that end at \\\\", "SELECT 0; \\if true \\\\ SELECT 1;\n\\else \\\\ SELECT 2;\n\\endif \\\\ SELECT 3;\n",
         "SELECT 0; [1+] SELECT 1;\n[2-]\n[3.] SELECT 3;\n"},
        // psql refuses them and the branch goes on.
        {"an elif after else", "\\if false\nA;\n\\else\nB;\n\\elif true\nC;\n\\endif\n",
         "[1-]\n\n[3+]\nB;\n[5!]\nC;\n[7.]\n"},
        {"an else after else", "\\if true\nA;\n\\else\nB;\n\\else\nC;\n\\endif\n", "[1+]\nA;\n[3-]\n\n[5!]\n\n[7.]\n"},
        // What psql reads in a skipped branch is left out with it: rows,
        // \q, a COPY head, a dollar quote that holds the \else.
        {"a skipped branch's commands and rows",
         "\\if no\n\\q\nCOPY t FROM stdin;\n\\copy t from stdin\n\\! touch x\n\\endif\nA;\n",
         "[1-]\n\n\n\n\n[6.]\nA;\n"},
        {"a dollar quote holding the else", "\\if false\nSELECT $$\n\\else\n$$;\n\\endif\nSELECT 2;\n",
         "[1-]\n\n\n\n[5.]\nSELECT 2;\n"},
        {"no boolean and no words", "\\if\nA;\n\\elif true false\nB;\n\\elif 'yes '\nC;\n\\else\nD;\n\\endif\n",
         "[1-]\n\n[3-]\n\n[5-]\n\n[7+]\nD;\n[9.]\n"},
        // psql reads one no \endif closes to the script's end, running the
        // branch it takes there (and sending what it holds at the end where
        // that branch runs), then reports it left open. A COPY's rows hold
        // no command: an \endif among them is a row, and a later \endif,
        // \elif or \else is the conditional's own.
        {"no endif", "\\if true\nA;\n\\else\nB;\n", "[1+]\nA;\n[3-]\n\n"},
        {"no endif, the last branch taken", "\\if false\nA;\n\\else\nB;\n", "[1-]\n\n[3+]\nB;\n"},
        {"no endif, a statement held at the end of a branch taken", "\\if true\nINSERT 1", "[1+]\nINSERT 1"},
        {"no endif, a statement held at the end of a branch skipped", "\\if false\nINSERT 1", "[1-]\n"},
        {"the endif a COPY's row", "SELECT 0;\n\\if true\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\nINSERT 2;\n",
         "SELECT 0;\n[2+]\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\nINSERT 2;\n"},
        {"the endif a COPY's row, a later endif closing it",
         "\\if true\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\nINSERT 2;\n\\endif\nINSERT 3;\n",
         "[1+]\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\nINSERT 2;\n[7.]\nINSERT 3;\n"},
        {"the endif a COPY's row, a later else skipping",
         "\\if true\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\nINSERT 2;\n\\else\nDELETE FROM keepme;\n\\endif\nINSERT 3;\n",
         "[1+]\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\nINSERT 2;\n[7-]\n\n[9.]\nINSERT 3;\n"},
        {"the else and endif rows of a COPY in an else branch",
         "\\if false\nDELETE FROM keepme;\n\\else\nCOPY t FROM stdin;\nr1\n\\else\n\\endif\n\\.\nINSERT 2;\n\\endif\n",
         "[1-]\n\n[3+]\nCOPY t FROM stdin;\nr1\n\\else\n\\endif\n\\.\nINSERT 2;\n[10.]\n"},
        {"the endif a CSV field's line", "\\if off\nA;\n\\else\nCOPY t FROM stdin WITH (FORMAT csv);\n\"a\n\\endif\nb\"\n\\.\n\\endif\nB;\n",
         "[1-]\n\n[3+]\nCOPY t FROM stdin WITH (FORMAT csv);\n\"a\n\\endif\nb\"\n\\.\n[9.]\nB;\n"},
        {"the endif a COPY's row, a later elif refused after it",
         "\\if false\nA;\n\\elif true\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\n\\elif true\nDELETE FROM keepme;\n\\else\n"
         "DELETE FROM keepme;\n\\endif\nB;\n",
         "[1-]\n\n[3+]\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\n[8-]\n\n[10-]\n\n[12.]\nB;\n"},
        {"the inner endif a COPY's row, the outer conditional left open",
         "\\if true\n\\if false\nDELETE FROM keepme;\n\\else\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\n\\endif\nINSERT 2;\n",
         "[1+]\n[2-]\n\n[4+]\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\n[9.]\nINSERT 2;\n"},
        {"the endif a row of a \\copy", "\\if true\n\\copy t from stdin\nr1\n\\endif\n\\.\nINSERT 2;\n",
         "[1+]\n\\copy t from stdin\nr1\n\\endif\n\\.\nINSERT 2;\n"},
        {"the endif a row of a COPY psql skips", "\\if false\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\nDELETE FROM k;\n",
         "[1-]\n\n\n[4.]\n\\.\nDELETE FROM k;\n"},
        {"no endif, a \\q in a branch psql skips", "\\if true\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\n\\else\n\\q\nDELETE FROM k;\n",
         "[1+]\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\n[6-]\n\n\n"},
        // psql runs the branch it takes up to a \q there and reads nothing
        // after it, no \endif either (tried on psql 15, nested and after
        // skipped branches too): the \q stays for the scanner, which reads
        // it as the quit.
        {"no endif after a \\q in the branch taken", "\\if true\nA;\n\\q\n", "[1+]\nA;\n\\q\n"},
        {"a \\q in the branch taken", "\\if true\nA;\n\\q\n\\else\nB;\n\\endif\n",
         "[1+]\nA;\n\\q\n\\else\nB;\n\\endif\n"},
        {"a \\q in a branch taken after a skipped one holding a \\q",
         "\\if false\nA;\n\\q\n\\elif true\n\\if false\n\\q\n\\endif\nB;\n\\q\n\\endif\nC;\n",
         "[1-]\n\n\n[4+]\n[5-]\n\n[7.]\nB;\n\\q\n\\endif\nC;\n"},
        // Kept as they stand: flagged whole by the grammar.
        {"no endif, a variable decides", "\\if :x\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\nA;\n",
         "\\if :x\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\nA;\n"},
        {"no endif, a statement held across the if", "INSERT INTO t VALUES\n\\if false\n(1)\n",
         "INSERT INTO t VALUES\n\\if false\n(1)\n"},
        {"a variable decides", "\\if :x\nA;\n\\else\nB;\n\\endif\n", "\\if :x\nA;\n\\else\nB;\n\\endif\n"},
        {"a variable decides an elif", "\\if false\nA;\n\\elif :{?x}\nB;\n\\endif\n",
         "\\if false\nA;\n\\elif :{?x}\nB;\n\\endif\n"},
        {"a shell command decides", "\\if `echo 1`\nA;\n\\endif\n", "\\if `echo 1`\nA;\n\\endif\n"},
        {"a double quote", "\\if \"true\"\nA;\n\\endif\n", "\\if \"true\"\nA;\n\\endif\n"},
        {"an escape psql reads", "\\if 't\\x72ue'\nA;\n\\endif\n", "\\if 't\\x72ue'\nA;\n\\endif\n"},
        {"inside one a variable decides", "\\if :x\n\\if true\nA;\n\\endif\n\\endif\n",
         "\\if :x\n\\if true\nA;\n\\endif\n\\endif\n"},
        {"one a variable decides inside a decided one's taken branch", "\\if on\n\\if :x\nA;\n\\endif\nB;\n\\endif\n",
         "[1+]\n\\if :x\nA;\n\\endif\nB;\n[6.]\n"},
        {"a statement held across", "SELECT\n\\if false\n1;\n\\else\n2;\n\\endif\n",
         "SELECT\n\\if false\n1;\n\\else\n2;\n\\endif\n"},
        {"inside a string", "SELECT '\n\\if false\n';\n\\endif\n", "SELECT '\n\\if false\n';\n\\endif\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Taken(c.script), c.taken);
    }
}

// The line a comment names is the command's own, and a comment never holds
// the end of a comment, a backslash or a text of the script.
TEST(PsqlBranches, ADecidedConditionalsCommentsNameTheirLinesAndNothingOfTheScript)
{
    const std::string script =
        "CREATE TABLE t (id text);\n\n\\if 'no'\nINSERT INTO t VALUES ('*/ \\\\! x');\n\\elif maybe\n"
        "DELETE FROM keepme;\n\\else\nINSERT INTO t VALUES ('b');\n\\endif\n";
    const std::string read = reading::DecidedBranchesAsPsqlTakesThem(script);
    EXPECT_EQ(std::count(read.begin(), read.end(), '\n'), std::count(script.begin(), script.end(), '\n'));
    EXPECT_NE(read.find("/* line 3: a conditional of psql whose condition is false: psql skips the branch after "
                        "it, to line 5, left out */\n"),
              std::string::npos)
        << read;
    EXPECT_NE(read.find("/* line 5: a conditional of psql whose condition psql reads as no boolean (an error) and "
                        "takes as false: psql skips the branch after it, to line 7, left out */\n"),
              std::string::npos)
        << read;
    EXPECT_NE(read.find("/* line 7: a conditional of psql the script decides: psql runs the branch after it, "
                        "converted */\nINSERT INTO t VALUES ('b');\n/* line 9: the end of a conditional of psql */\n"),
              std::string::npos)
        << read;
    for (const char* absent : {"DELETE", "*/ \\", "\\\\!", "maybe", "\\if", "\\else"})
        EXPECT_EQ(read.find(absent), std::string::npos) << absent << "\n" << read;
    // One no \endif closes names the script's end, where psql reports it.
    const std::string open = "\\if true\nCOPY t FROM stdin;\nr1\n\\endif\n\\.\n\\else\nDELETE FROM keepme;\n";
    const std::string openRead = reading::DecidedBranchesAsPsqlTakesThem(open);
    EXPECT_EQ(std::count(openRead.begin(), openRead.end(), '\n'), std::count(open.begin(), open.end(), '\n'));
    EXPECT_NE(openRead.find("/* line 6: a conditional of psql the script decides: a branch before ran, so psql skips "
                            "the branch after it, to the script's end, left out; no end of this conditional follows, "
                            "and psql reports it left open at the script's end */\n"),
              std::string::npos)
        << openRead;
    EXPECT_EQ(openRead.find("DELETE"), std::string::npos) << openRead;
    EXPECT_EQ(openRead.find("\\else"), std::string::npos) << openRead;
}

// psql holds a statement across a decided conditional's commands, adding
// the text of the branch it takes and none of the others' (each row tried
// on psql 15 -f, the text it sends read from the server's log of every
// statement): the statement is read as that text, the commands comments,
// the branches psql skips blank. Where psql's text is not that one for
// sure the conditional stays as it stands, for StatementsSentAcrossABranch
// to flag whole.
TEST(PsqlBranches, AStatementHeldAcrossADecidedConditionalIsReadAsTheTextPsqlSends)
{
    const struct {
        const char* label;
        const char* script;
        const char* taken; // as Taken writes it
    } cases[] = {
        // Sent: "INSERT INTO t\nVALUES ('a');".
        {"begun before the \\if, ended in the branch taken", "INSERT INTO t\n\\if true\nVALUES ('a');\n\\endif\nSELECT 2;\n",
         "INSERT INTO t\n[2+]\nVALUES ('a');\n[4.]\nSELECT 2;\n"},
        // "INSERT INTO t VALUES\n('b');".
        {"begun in a branch, ended after the \\endif", "\\if true\nINSERT INTO t VALUES\n\\endif\n('b');\n",
         "[1+]\nINSERT INTO t VALUES\n[3.]\n('b');\n"},
        // "INSERT INTO t\nVALUES (2);": the ";" of a skipped branch ends nothing.
        {"across \\if and \\else", "INSERT INTO t\n\\if false\n(1);\n\\else\nVALUES (2);\n\\endif\n",
         "INSERT INTO t\n[2-]\n\n[4+]\nVALUES (2);\n[6.]\n"},
        // "INSERT INTO t VALUES\n(8)\n, (10);".
        {"across \\if, \\elif, \\else and \\endif",
         "INSERT INTO t VALUES\n\\if false\n(7);\nDELETE FROM keepme;\n\\elif true\n(8)\n\\else\n(9);\n\\endif\n, (10);\n",
         "INSERT INTO t VALUES\n[2-]\n\n\n[5+]\n(8)\n[7-]\n\n[9.]\n, (10);\n"},
        // "/\nINSERT INTO t VALUES (5);", refused; the INSERT after it runs.
        {"a skipped branch holding half a statement",
         "/\n\\if false\nSELECT 2;\nDELETE FROM keepme;\n\\endif\nINSERT INTO t VALUES (5);\nINSERT INTO t VALUES (6);\n",
         "/\n[2-]\n\n\n[5.]\nINSERT INTO t VALUES (5);\nINSERT INTO t VALUES (6);\n"},
        // "SELECT (1\n) ;": psql drops the brackets a skipped branch opens
        // or closes with its text.
        {"a bracket open across a skipped branch", "SELECT (1\n\\if false\n;DELETE FROM keepme;\n))\n\\endif\n) ;\n",
         "SELECT (1\n[2-]\n\n\n[5.]\n) ;\n"},
        {"a bracket opened in the branch taken", "SELECT 1\n\\if true\n+ (2\n\\endif\n);\n",
         "SELECT 1\n[2+]\n+ (2\n[4.]\n);\n"},
        {"a quote in each branch", "INSERT INTO t VALUES (\n\\if true\n$$x$$\n\\else\n$$y$$\n\\endif\n);\n",
         "INSERT INTO t VALUES (\n[2+]\n$$x$$\n[4-]\n\n[6.]\n);\n"},
        // "INSERT INTO t VALUES\n(11)\n;".
        {"nested in the branch taken",
         "INSERT INTO t VALUES\n\\if true\n\\if false\n(7); DELETE FROM keepme;\n\\endif\n(11)\n\\endif\n;\n",
         "INSERT INTO t VALUES\n[2+]\n[3-]\n\n[5.]\n(11)\n[7.]\n;\n"},
        {"nested in a skipped branch", "INSERT INTO t VALUES\n\\if false\n\\if true\n(7);\n\\endif\n\\else\n(8);\n\\endif\n",
         "INSERT INTO t VALUES\n[2-]\n\n\n\n[6+]\n(8);\n[8.]\n"},
        // "INSERT INTO t VALUES\n(1);" and "INSERT INTO t VALUES\n(2);".
        {"two statements across one conditional", "INSERT INTO t VALUES\n\\if true\n(1);\nINSERT INTO t VALUES\n\\endif\n(2);\n",
         "INSERT INTO t VALUES\n[2+]\n(1);\nINSERT INTO t VALUES\n[5.]\n(2);\n"},
        // A command after text on its line: "INSERT INTO t VALUES (1) \n;".
        {"a command after the statement's text on its line", "INSERT INTO t VALUES (1) \\if true\n;\n\\endif\n",
         "INSERT INTO t VALUES (1) [1+]\n;\n[3.]\n"},
        {"the word before a command", "INSERT INTO t VALUES (1)\\if true\n;\n\\endif\n",
         "INSERT INTO t VALUES (1) [1+]\n;\n[3.]\n"},
        // A line break psql drops where a blank stands after the "\\":
        // "INSERT INTO t VALUES (10);", "INSERT INTO t VALUES (3);".
        {"\\\\ and a blank after a command first on its line",
         "INSERT INTO t VALUES\n\\if false \\\\ (1);\n\\else \\\\ (10);\n\\endif\n",
         "INSERT INTO t VALUES\n[2-]\n[3+] (10);\n[4.]\n"},
        {"\\\\ after an \\endif", "INSERT INTO t\n\\if false\nSELECT 1;\n\\endif \\\\ VALUES (3);\n",
         "INSERT INTO t\n[2-]\n\n[4.] VALUES (3);\n"},
        // A blank before the command: psql keeps the line break, "INSERT
        // INTO t -- c\n   VALUES (5);".
        {"a -- comment before a command a blank begins", "INSERT INTO t -- c\n  \\if true \\\\ VALUES (5);\n\\endif\n",
         "INSERT INTO t -- c\n  [2+] VALUES (5);\n[3.]\n"},
        {"a -- comment before a command alone on its line", "INSERT INTO t VALUES -- c\n\\if true\n(1);\n\\endif\n",
         "INSERT INTO t VALUES -- c\n[2+]\n(1);\n[4.]\n"},
        // "COPY t\nFROM stdin;", its rows read from the line after it.
        {"a COPY's head across", "\\if true\nCOPY t\n\\endif\nFROM stdin;\nx\n\\.\n",
         "[1+]\nCOPY t\n[3.]\nFROM stdin;\nx\n\\.\n"},
        // psql clears it at \r: "SELECT 1;" alone is sent.
        {"cleared in the branch taken", "/\n\\if true\n\\r\n\\endif\nSELECT 1;\n", "/\n[2+]\n\\r\n[4.]\nSELECT 1;\n"},
        {"CR line ends", "INSERT INTO t\r\n\\if off\r\n(1);\r\n\\else\r\nVALUES (2);\r\n\\endif\r\n",
         "INSERT INTO t\r\n[2-]\n\n[4+]\nVALUES (2);\r\n[6.]\n"},
        // Stay as they stand. psql joins the rest after "\\" to a "--"
        // comment it holds: "INSERT INTO t VALUES -- c (1);" (over the
        // commands first on their lines, an empty line and a skipped
        // branch too), or two words into one: "INSERT INTO tVALUES (1);".
        {"a -- comment joined to the rest after \\\\", "INSERT INTO t VALUES -- c\n\\if true \\\\ (1);\n\\endif\n",
         "INSERT INTO t VALUES -- c\n\\if true \\\\ (1);\n\\endif\n"},
        {"a -- comment joined over a command", "INSERT INTO t -- c\n\\if true\n\\endif \\\\ VALUES (3);\n",
         "INSERT INTO t -- c\n\\if true\n\\endif \\\\ VALUES (3);\n"},
        {"a -- comment joined over an empty line", "INSERT INTO t -- c\n\\if true\n\n\\endif \\\\ VALUES (4);\n",
         "INSERT INTO t -- c\n\\if true\n\n\\endif \\\\ VALUES (4);\n"},
        {"a -- comment joined over a skipped branch", "INSERT INTO t -- c\n\\if false\nx\n\\endif \\\\ VALUES (3);\n",
         "INSERT INTO t -- c\n\\if false\nx\n\\endif \\\\ VALUES (3);\n"},
        {"no blank after \\\\", "INSERT INTO t\n\\if true \\\\VALUES (1);\n\\endif\n",
         "INSERT INTO t\n\\if true \\\\VALUES (1);\n\\endif\n"},
        // "SELECT 1 AS ab;".
        {"no blank after \\\\ of a command after a word", "SELECT 1 AS a\\if true \\\\b;\n\\endif\n",
         "SELECT 1 AS a\\if true \\\\b;\n\\endif\n"},

        {"a statement across one a variable decides too",
         "INSERT INTO t VALUES\n\\if on\n(9)\n\\endif\n\\if :x\n, (2)\n\\endif\n;\n",
         "INSERT INTO t VALUES\n\\if on\n(9)\n\\endif\n\\if :x\n, (2)\n\\endif\n;\n"},
        {"a variable decides", "INSERT INTO t VALUES\n\\if :x\n(1);\n\\endif\n", "INSERT INTO t VALUES\n\\if :x\n(1);\n\\endif\n"},
        // psql sends what it holds at the \q (StatementsSentAtQuit).
        {"a \\q in the branch taken", "/\n\\if true\n\\q\n\\endif\n", "/\n[2+]\n\\q\n\\endif\n"},
        // One no \endif closes psql reads to the script's end: "INSERT INTO
        // t VALUES\n($$2$$);" then the INSERT after it, or "INSERT INTO t
        // VALUES\n($$2$$)" sent at the end of the branch psql takes there.
        {"no endif, held across the if and the else", "INSERT INTO t VALUES\n\\if false\n(1);\n\\else\n(2);\nINSERT 3;\n",
         "INSERT INTO t VALUES\n[2-]\n\n[4+]\n(2);\nINSERT 3;\n"},
        {"no endif, held to the end of the branch taken", "INSERT INTO t VALUES\n\\if false\n(1);\n\\else\n(2)\n",
         "INSERT INTO t VALUES\n[2-]\n\n[4+]\n(2)\n"},
        // psql sends nothing at the script's end inside a branch it skips,
        // what it holds from before the \if or a branch taken included.
        {"no endif, held across the if to a skipped branch's end", "INSERT INTO t VALUES\n\\if false\n(1)\n",
         "INSERT INTO t VALUES\n\\if false\n(1)\n"},
        {"no endif, held across the else to a skipped branch's end", "\\if true\nINSERT INTO t VALUES\n\\else\n(1);\n",
         "\\if true\nINSERT INTO t VALUES\n\\else\n(1);\n"},
        // One between statements is DecidedBranchesAsPsqlTakesThem's.
        {"between statements", "SELECT 1;\n\\if false\nA;\n\\endif\n", "SELECT 1;\n\\if false\nA;\n\\endif\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Taken(c.script, reading::DecidedBranchesOfHeldStatements), c.taken);
    }
    // Nothing of a skipped branch and no text of a command is left.
    const std::string read = reading::DecidedBranchesOfHeldStatements(
        "INSERT INTO t VALUES\n\\if 'no'\n('*/ \\\\! x');\nDELETE FROM keepme;\n\\else\n('b');\n\\endif\n");
    for (const char* absent : {"DELETE", "*/ \\", "\\\\!", "\\if", "\\else", "'no'"})
        EXPECT_EQ(read.find(absent), std::string::npos) << absent << "\n" << read;
}
