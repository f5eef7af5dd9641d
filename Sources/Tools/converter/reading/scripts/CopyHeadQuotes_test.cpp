/*
 * Runs a table of small psql scripts through EscapedQuotesOfCopyHeads and compares the whole text
 * that comes back, so a change outside a COPY head fails a case just as a wrong one inside it
 * does.
 */
#include "reading/scripts/CopyHeadQuotes.h"

#include <gtest/gtest.h>

#include <string>

// Each \' that escapes a quote inside a string of a COPY ... FROM stdin head
// (tried on psql 15: it reads the rows after every head below) is written
// '' for the scanner; strings elsewhere, standard strings and a \\ stay.
TEST(EscapedQuotesOfCopyHeads, OnlyInsideTheEscapingStringsOfACopyHeadFromStdin)
{
    // The C++ literals double each backslash: E'\\'' here is E'\'' in the script, and comes back
    // as E''''. With the setting off, DELIMITER'\\x7C' gains a blank as well as the E, which would
    // otherwise join the word before it, while QUOTE '\\'' gets no E, since no backslash is left
    // once its quote is doubled.
    const struct {
        const char* label;
        const char* script;
        // Equal to `script` in the cases where nothing may be rewritten.
        const char* read;
    } cases[] = {
        {"an escape string's quote", "COPY t FROM stdin WITH (FORMAT csv, QUOTE E'\\'');\nr\n\\.\n",
         "COPY t FROM stdin WITH (FORMAT csv, QUOTE E'''');\nr\n\\.\n"},
        {"in lower case, beside an escaped backslash", "copy t from stdin (delimiter e'\\'', null e'\\\\N');\nr\n\\.\n",
         "copy t from stdin (delimiter e'''', null e'\\\\N');\nr\n\\.\n"},
        {"a backslash before the closing quote", "COPY t FROM stdin (FORMAT csv, ESCAPE E'\\\\', QUOTE E'\\'');\n\\.\n",
         "COPY t FROM stdin (FORMAT csv, ESCAPE E'\\\\', QUOTE E'''');\n\\.\n"},
        {"a word's e before a standard string", "COPY t FROM stdin WITH (FORMAT csv, QUOTE'\\', escape'\\');\n\\.\n",
         "COPY t FROM stdin WITH (FORMAT csv, QUOTE'\\', escape'\\');\n\\.\n"},
        {"a plain string after the setting is off",
         "SET standard_conforming_strings = off;\nCOPY t FROM stdin WITH (FORMAT csv, QUOTE '\\'');\n\\.\n",
         "SET standard_conforming_strings = off;\nCOPY t FROM stdin WITH (FORMAT csv, QUOTE '''');\n\\.\n"},
        {"a plain string of other escapes after the setting is off, an E before it",
         "SET standard_conforming_strings = off;\nCOPY t FROM stdin WITH (NULL '\\N', DELIMITER'\\x7C', QUOTE '\\'');\n\\.\n",
         "SET standard_conforming_strings = off;\nCOPY t FROM stdin WITH (NULL E'\\N', DELIMITER E'\\x7C', QUOTE '''');\n\\.\n"},
        {"a plain string in the standard", "COPY t FROM stdin WITH (FORMAT csv, QUOTE '\\');\n\\.\n",
         "COPY t FROM stdin WITH (FORMAT csv, QUOTE '\\');\n\\.\n"},
        {"the rows and other statements", "SELECT E'\\'';\nCOPY t FROM stdin;\nE'\\''\n\\.\nINSERT INTO t VALUES (E'\\'');\n",
         "SELECT E'\\'';\nCOPY t FROM stdin;\nE'\\''\n\\.\nINSERT INTO t VALUES (E'\\'');\n"},
        {"a COPY to stdout", "COPY (SELECT E'\\'') TO stdout;\n", "COPY (SELECT E'\\'') TO stdout;\n"},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so the label tells which case failed.
        SCOPED_TRACE(c.label);
        // The result is a std::string, so this compares characters and not pointers.
        EXPECT_EQ(reading::EscapedQuotesOfCopyHeads(c.script), c.read);
    }
}
