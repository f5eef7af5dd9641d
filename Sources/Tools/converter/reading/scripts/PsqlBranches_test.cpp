// The words of a PostgreSQL script broken for the scanner where psql reads
// no COPY rows, no \copy rows and no \q: in the branches of \if it surely
// skips, and at meta-command names it does not know.
#include "reading/scripts/PsqlBranches.h"

#include "texthelpers/ControlBytes.h"

#include <gtest/gtest.h>

#include <string>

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
    {"\\COPY in a skipped branch", "\\if false\n\\COPY t FROM stdin\n\\endif\n",
     "\\if false\n\\|COPY t FROM stdin\n\\endif\n"},
    {"a COPY in a skipped branch inside a string stays", "\\if false\nSELECT 'COPY t FROM stdin;';\n\\endif\n",
     "\\if false\nSELECT 'COPY t FROM stdin;';\n\\endif\n"},
    {"a word that begins with copy stays", "\\if false\ncopying t FROM stdin;\n\\endif\n",
     "\\if false\ncopying t FROM stdin;\n\\endif\n"},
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
    };
    for (const auto& c : cases)
        EXPECT_EQ(reading::StatementsSentWithABracketOpen(c.script), c.readable) << c.script;
}

} // namespace
