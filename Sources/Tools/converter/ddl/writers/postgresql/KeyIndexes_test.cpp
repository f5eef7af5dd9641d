// The keys of a PostgreSQL constraint script split into their unique
// indexes and USING INDEX attachments: which statements are split, the
// names the index and the constraint get, and that nothing else moves.
#include "ddl/writers/postgresql/KeyIndexes.h"

#include "ddl/testing/Golden.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

struct SplitCase {
    const char* what;
    const char* script;
    // Empty: the script is kept as it is.
    const char* indexes;
    const char* constraints;
};

const SplitCase kSplitCases[] = {
    {"a key without a name takes PostgreSQL's name for it", "ALTER TABLE \"shop\".\"a\" ADD  PRIMARY KEY (\"id\");\n",
     "CREATE UNIQUE INDEX \"a_pkey\" ON \"shop\".\"a\" (\"id\");\n",
     "ALTER TABLE \"shop\".\"a\" ADD CONSTRAINT \"a_pkey\" PRIMARY KEY USING INDEX \"a_pkey\";\n"},
    {"a name outside quotes is folded as PostgreSQL folds it", "alter table Shop.Orders add primary key (Id, Line);",
     "CREATE UNIQUE INDEX \"orders_pkey\" ON Shop.Orders (Id, Line);\n",
     "ALTER TABLE Shop.Orders ADD CONSTRAINT \"orders_pkey\" PRIMARY KEY USING INDEX \"orders_pkey\";"},
    {"a quoted mixed-case name holding quotes, a semicolon and a line break stays as written",
     "ALTER TABLE \"s\".\"Staff \"\"x\"\"\" ADD CONSTRAINT \"Key \"\";\n$(id) \" PRIMARY KEY (\"a\", \"B c\");",
     "CREATE UNIQUE INDEX \"Key \"\";\n$(id) \" ON \"s\".\"Staff \"\"x\"\"\" (\"a\", \"B c\");\n",
     "ALTER TABLE \"s\".\"Staff \"\"x\"\"\" ADD CONSTRAINT \"Key \"\";\n$(id) \" PRIMARY KEY USING INDEX \"Key "
     "\"\";\n$(id) \";"},
    {"the default name of a table with quotes in its name is quoted again",
     "ALTER TABLE \"Staff \"\"Mixed\"\"\" ADD PRIMARY KEY (\"id\");",
     "CREATE UNIQUE INDEX \"Staff \"\"Mixed\"\"_pkey\" ON \"Staff \"\"Mixed\"\"\" (\"id\");\n",
     "ALTER TABLE \"Staff \"\"Mixed\"\"\" ADD CONSTRAINT \"Staff \"\"Mixed\"\"_pkey\" PRIMARY KEY USING INDEX "
     "\"Staff \"\"Mixed\"\"_pkey\";"},
    {"a long table name is cut to 58 bytes before _pkey",
     "ALTER TABLE \"t234567890123456789012345678901234567890123456789012345678901234567890\" ADD PRIMARY KEY (\"id\");",
     "CREATE UNIQUE INDEX \"t234567890123456789012345678901234567890123456789012345678_pkey\" ON "
     "\"t234567890123456789012345678901234567890123456789012345678901234567890\" (\"id\");\n",
     "ALTER TABLE \"t234567890123456789012345678901234567890123456789012345678901234567890\" ADD CONSTRAINT "
     "\"t234567890123456789012345678901234567890123456789012345678_pkey\" PRIMARY KEY USING INDEX "
     "\"t234567890123456789012345678901234567890123456789012345678_pkey\";"},
    {"a short name beyond ASCII needs no cut", "ALTER TABLE \"kunden_ü\" ADD PRIMARY KEY (\"nr\");",
     "CREATE UNIQUE INDEX \"kunden_ü_pkey\" ON \"kunden_ü\" (\"nr\");\n",
     "ALTER TABLE \"kunden_ü\" ADD CONSTRAINT \"kunden_ü_pkey\" PRIMARY KEY USING INDEX \"kunden_ü_pkey\";"},
    {"a long name beyond ASCII is cut by the database's encoding: kept",
     "ALTER TABLE \"üüüüüüüüüüüüüüüüüüüüüüüüüüüüüüüü\" ADD PRIMARY KEY (\"nr\");", "", ""},
    {"a named unique key", "ALTER TABLE \"s\".\"b\" ADD CONSTRAINT \"b_code_uq\" UNIQUE (\"code\");",
     "CREATE UNIQUE INDEX \"b_code_uq\" ON \"s\".\"b\" (\"code\");\n",
     "ALTER TABLE \"s\".\"b\" ADD CONSTRAINT \"b_code_uq\" UNIQUE USING INDEX \"b_code_uq\";"},
    {"a unique key without a name: PostgreSQL's name for it depends on the columns", "ALTER TABLE b ADD UNIQUE (code);",
     "", ""},
    {"anything after the columns", "ALTER TABLE b ADD CONSTRAINT k PRIMARY KEY (id) DEFERRABLE;", "", ""},
    {"a tablespace", "ALTER TABLE b ADD CONSTRAINT k PRIMARY KEY (id) USING INDEX TABLESPACE t;", "", ""},
    {"an expression among the columns", "ALTER TABLE b ADD CONSTRAINT k UNIQUE (lower(code));", "", ""},
    {"a statement without its semicolon", "ALTER TABLE b ADD CONSTRAINT k PRIMARY KEY (id)", "", ""},
    {"a name left open", "ALTER TABLE b ADD CONSTRAINT \"k PRIMARY KEY (id);", "", ""},
    {"an empty quoted name", "ALTER TABLE b ADD CONSTRAINT \"\" PRIMARY KEY (id);", "", ""},
    {"a check and a foreign key", "ALTER TABLE b ADD CONSTRAINT c CHECK (n > 0);\nALTER TABLE b ADD CONSTRAINT f "
                                  "FOREIGN KEY (a) REFERENCES a (id);",
     "", ""},
    {"the header, comments and the other statements stay in place",
     "-- DDL script for constraints\n\\encoding UTF8\n-- Primary key\n\nALTER TABLE \"b\" ADD  PRIMARY KEY "
     "(\"id\");\n\n/* ; */ ALTER TABLE \"b\" ADD CONSTRAINT \"c\" CHECK (\"n\" <> ';');\n\nALTER TABLE \"b\" ADD "
     "CONSTRAINT \"u\" UNIQUE (\"code\");\n\nSELECT setval('\"b_id_seq\"', 3);\n",
     "CREATE UNIQUE INDEX \"b_pkey\" ON \"b\" (\"id\");\nCREATE UNIQUE INDEX \"u\" ON \"b\" (\"code\");\n",
     "-- DDL script for constraints\n\\encoding UTF8\n-- Primary key\n\nALTER TABLE \"b\" ADD CONSTRAINT \"b_pkey\" "
     "PRIMARY KEY USING INDEX \"b_pkey\";\n\n/* ; */ ALTER TABLE \"b\" ADD CONSTRAINT \"c\" CHECK (\"n\" <> "
     "';');\n\nALTER TABLE \"b\" ADD CONSTRAINT \"u\" UNIQUE USING INDEX \"u\";\n\nSELECT setval('\"b_id_seq\"', "
     "3);\n"},
    {"a meta-command inside a statement", "ALTER TABLE b ADD\n\\set x 1\nPRIMARY KEY (id);", "", ""},
};

TEST(KeyIndexes, SplitsOnlyThePlainKeyStatements)
{
    for (const SplitCase& c : kSplitCases) {
        const std::optional<DDL::KeyIndexSplit> split = DDL::SplitKeyIndexes(c.script);
        if (*c.indexes == '\0') {
            EXPECT_FALSE(split.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(split.has_value()) << c.what;
        EXPECT_EQ(split->indexes, c.indexes) << c.what;
        EXPECT_EQ(split->constraints, c.constraints) << c.what;
    }
}

TEST(KeyIndexes, TheIndexScriptKeepsTheHeadOfTheConstraintScript)
{
    const std::optional<DDL::KeyIndexSplit> split = DDL::SplitKeyIndexes(
        "-- constraints of b\n\\encoding UTF8\nSET search_path = s;\nALTER TABLE b ADD PRIMARY KEY (id);\n");
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->head, "-- constraints of b\n\\encoding UTF8\nSET search_path = s;\n");
}

TEST(KeyIndexes, PartitionedTablesAreTold)
{
    const std::pair<const char*, bool> cases[] = {
        {"CREATE TABLE t (id int) PARTITION BY RANGE (id);", true},
        {"CREATE TABLE t_1 PARTITION OF t FOR VALUES FROM (1) TO (9);", true},
        {"CREATE TABLE \"partition by\" (\"partition\" int, \"by\" int);", false},
        {"-- PARTITION BY\nCREATE TABLE t (id int, note text DEFAULT 'partition by');", false},
        {"CREATE TABLE t (id int);", false},
    };
    for (const auto& [script, partitioned] : cases)
        EXPECT_EQ(DDL::TableIsPartitioned(script), partitioned) << script;
}

// Two steps of a table script side by side: each step says whether it ran
// apart from the script (in a background subshell) and which client slots
// were held while it ran; the harness holds slot 1 as the general script's
// load of the table does.
struct LaneCase {
    const char* what;
    bool underGeneralScript;  // MORVANE_SLOTS set, slot 1 held
    int slots;
    bool privateFolder;
    const char* lines;
};

const LaneCase kLaneCases[] = {
    {"a table script run alone", false, 0, true, "one apart \ntwo apart \n"},
    {"a free slot", true, 2, true, "one apart 1 2\ntwo apart 1 2\nafter 1\n"},
    {"no free slot", true, 1, true, "one serial 1\ntwo serial 1\nafter 1\n"},
    {"no private folder: the slot taken is given back", true, 2, false, "one serial 1\ntwo serial 1\nafter 1\n"},
};

TEST(KeyIndexes, SideBySideStepsTakeASecondClientSlotOrRunOneAfterAnother)
{
    auto step = [](const char* name) {
        return std::string("if [ \"$BASHPID\" = \"$$\" ]; then morvane_how=serial; else morvane_how=apart; fi\n") +
               "echo " + name + " \"$morvane_how\" \"$(ls \"${MORVANE_SLOTS:-/nonexistent}\" 2>/dev/null | sort | xargs)\"";
    };
    const std::string steps = DDL::SideBySideSteps(step("one"), step("two"));
    for (const LaneCase& c : kLaneCases) {
        morvane::testing::TempDir dir;
        const std::filesystem::path script = dir / "steps.sh";
        std::string text = "#!/bin/bash\n";
        if (c.underGeneralScript)
            text += "mkdir -p slots/1\nexport MORVANE_SLOTS=\"$PWD/slots\" MORVANE_SLOT_COUNT=" +
                    std::to_string(c.slots) + "\n";
        text += steps;
        if (c.underGeneralScript)
            text += "echo after $(ls slots | xargs)\n";
        std::ofstream(script) << text;
        const std::string tmp = c.privateFolder ? (dir / "tmp").string() : "/nonexistent/folder";
        std::filesystem::create_directories(dir / "tmp");
        const auto run = ddltest::RunTool({"env", "-C", dir.path().string(), "TMPDIR=" + tmp, "bash", "./steps.sh"});
        EXPECT_EQ(run.exitCode, 0) << c.what << run.err;
        EXPECT_EQ(run.out, c.lines) << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp")) << c.what;
    }
    // The steps' text passes the shell checkers as a table script holds it.
    morvane::testing::TempDir dir;
    std::ofstream(dir / "check.sh") << "#!/bin/bash\n" << steps;
    const auto check =
        ddltest::RunTool({"shellcheck", "-s", "bash", "-S", "warning", (dir / "check.sh").string()});
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

} // namespace
