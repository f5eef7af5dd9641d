// Which transaction blocks of a psql script get the lines that name them
// when PostgreSQL rolls them back, and that nothing else of the script
// changes: a BEGIN or COMMIT inside a routine's dollar-quoted body, a
// string, a comment or COPY data is no block's; a block ended by ROLLBACK
// was rolled back by the script itself. The e2e tests run such a script
// in psql.
#include "ddl/writers/postgresql/TransactionBlocks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* label;
    std::string script;
    int blocks;
    // What the note names, when there is one.
    const char* named;
};

} // namespace

TEST(TransactionBlocks, OnlyTheScriptsOwnBlocksEndedByCommitAreNoted)
{
    const Case cases[] = {
        {"a block", "CREATE TABLE a (id int);\nBEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;\n", 1,
         "psql:s.sql:7: ERROR:  the transaction block of lines 2-7 was rolled back at its COMMIT after a refused "
         "statement; none of its 1 statement(s) was imported: line 3 INSERT INTO a"},
        {"START TRANSACTION ... END, lower case, two blocks",
         "start transaction;\ninsert into a values (1);\nend;\nbegin;\ninsert into \"it's\" values ('x');\ncommit;\n", 2,
         "line 8 insert into \"it?s\""},
        {"a routine's body", "CREATE FUNCTION f() RETURNS int LANGUAGE plpgsql AS $body$\nBEGIN\nCOMMIT;\nEND\n$body$;\n",
         0, nullptr},
        {"strings and comments",
         "INSERT INTO a VALUES ('BEGIN;'), (E'\\';BEGIN;'), ($$;BEGIN;$$);\n-- BEGIN;\n/* BEGIN; /* COMMIT; */ */\n"
         "COMMIT;\n",
         0, nullptr},
        {"COPY data", "BEGIN;\nCOPY a FROM stdin;\nCOMMIT;\n\\.\nCOMMIT;\n", 1, "line 2 COPY a FROM"},
        {"ROLLBACK TO SAVEPOINT stays in the block",
         "BEGIN;\nSAVEPOINT s;\nINSERT INTO a VALUES (1);\nROLLBACK TO SAVEPOINT s;\nCOMMIT;\n", 1,
         "none of its 3 statement(s)"},
        {"ended by the script's own ROLLBACK", "BEGIN;\nINSERT INTO a VALUES (1);\nROLLBACK;\n", 0, nullptr},
        {"a COMMIT that does not begin its line", "BEGIN;\nINSERT INTO a VALUES (1); COMMIT;\n", 0, nullptr},
        {"strings read with backslash escapes",
         "SET standard_conforming_strings = off;\nBEGIN;\nINSERT INTO a VALUES ('it\\'s');\nCOMMIT;\n", 0, nullptr},
        {"psql's own conditionals", "\\if :ERROR\n\\endif\nBEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;\n", 0, nullptr},
        {"a text left open", "BEGIN;\nINSERT INTO a VALUES ('open);\nCOMMIT;\n", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const DDL::NotedBlocks noted = DDL::NoteTransactionBlocks(c.script, "s.sql");
        EXPECT_EQ(noted.blocks, c.blocks) << noted.text;
        if (c.blocks == 0) {
            EXPECT_EQ(noted.text, c.script);
            continue;
        }
        EXPECT_NE(noted.text.find(c.named), std::string::npos) << noted.text;
        // The script's own text is all there, in order, only lines added.
        std::string left = noted.text;
        for (std::size_t at = left.find("\\if :ERROR\n"); at != std::string::npos; at = left.find("\\if :ERROR\n")) {
            const std::size_t end = left.find("\\endif\n", at);
            ASSERT_NE(end, std::string::npos);
            left.erase(at, end + 7 - at);
        }
        EXPECT_EQ(left, c.script);
    }
}

// A name psql's quoting would read otherwise is doubled or escaped in the
// note; one holding a line break gets no note.
TEST(TransactionBlocks, TheFileNameIsQuotedForPsqlOrTheScriptLeftAsItIs)
{
    const std::string script = "BEGIN;\nINSERT INTO a VALUES (1);\nCOMMIT;\n";
    EXPECT_NE(DDL::NoteTransactionBlocks(script, "it's\\x.sql").text.find("'psql:it''s\\\\x.sql:6: ERROR:"),
              std::string::npos);
    EXPECT_EQ(DDL::NoteTransactionBlocks(script, "two\nlines.sql").blocks, 0);
}
