// The keys of a PostgreSQL constraint script split into their unique
// indexes and USING INDEX attachments: which statements are split, the
// names the index and the constraint get, and that nothing else moves.
#include "ddl/writers/postgresql/KeyIndexes.h"

#include "ddl/testing/Golden.h"
#include "support/DbServers.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// What a primary key without a name becomes: its index built only when the
// schema holds nothing of the name PostgreSQL would give it, and attached
// when it was built; otherwise the key's own statement, for PostgreSQL to
// number the name. `table` as the statement writes it, `literal` it as a
// string constant, `name` the chosen name, `statement` the key's own.
std::string UnnamedIndex(const std::string& table, const std::string& literal, const std::string& name,
                         const std::string& columns)
{
    return "SELECT NOT EXISTS (SELECT FROM pg_catalog.pg_class c WHERE c.relnamespace = n.ns AND c.relname = E'" +
           name + "') AND NOT EXISTS (SELECT FROM pg_catalog.pg_constraint k WHERE k.connamespace = n.ns AND "
           "k.conname = E'" + name + "') AS morvane_key_free FROM (SELECT relnamespace AS ns FROM pg_catalog.pg_class "
           "WHERE oid = E'" + literal + "'::regclass) n \\gset\n\\if :morvane_key_free\nCREATE UNIQUE INDEX \"" + name +
           "\" ON " + table + " " + columns + ";\n\\endif\n";
}

std::string UnnamedAttach(const std::string& table, const std::string& literal, const std::string& name,
                          const std::string& statement)
{
    return "SELECT EXISTS (SELECT FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class c ON c.oid = i.indexrelid "
           "WHERE i.indrelid = E'" + literal + "'::regclass AND i.indisunique AND c.relname = E'" + name +
           "' AND NOT EXISTS (SELECT FROM pg_catalog.pg_constraint k WHERE k.conindid = i.indexrelid)) AS "
           "morvane_key_built \\gset\n\\if :morvane_key_built\nALTER TABLE " + table + " ADD CONSTRAINT \"" + name +
           "\" PRIMARY KEY USING INDEX \"" + name + "\";\n\\else\n" + statement + "\n\\endif";
}

struct SplitCase {
    const char* what;
    const char* script;
    // Empty: the script is kept as it is.
    std::string indexes;
    std::string constraints;
    // The table's index script.
    const char* indexScript = "";
};

const SplitCase kSplitCases[] = {
    {"a key without a name takes PostgreSQL's name for it", "ALTER TABLE \"shop\".\"a\" ADD  PRIMARY KEY (\"id\");\n",
     UnnamedIndex("\"shop\".\"a\"", "\"shop\".\"a\"", "a_pkey", "(\"id\")"),
     UnnamedAttach("\"shop\".\"a\"", "\"shop\".\"a\"", "a_pkey", "ALTER TABLE \"shop\".\"a\" ADD  PRIMARY KEY (\"id\");") +
         "\n"},
    {"a name outside quotes is folded as PostgreSQL folds it", "alter table Shop.Orders add primary key (Id, Line);",
     UnnamedIndex("Shop.Orders", "Shop.Orders", "orders_pkey", "(Id, Line)"),
     UnnamedAttach("Shop.Orders", "Shop.Orders", "orders_pkey", "alter table Shop.Orders add primary key (Id, Line);")},
    {"a quoted mixed-case name holding quotes, a semicolon and a line break stays as written",
     "ALTER TABLE \"s\".\"Staff \"\"x\"\"\" ADD CONSTRAINT \"Key \"\";\n$(id) \" PRIMARY KEY (\"a\", \"B c\");",
     "CREATE UNIQUE INDEX \"Key \"\";\n$(id) \" ON \"s\".\"Staff \"\"x\"\"\" (\"a\", \"B c\");\n",
     "ALTER TABLE \"s\".\"Staff \"\"x\"\"\" ADD CONSTRAINT \"Key \"\";\n$(id) \" PRIMARY KEY USING INDEX \"Key "
     "\"\";\n$(id) \";"},
    {"the default name of a table with quotes, an apostrophe and a backslash in its name is quoted again",
     "ALTER TABLE \"Staff \"\"Mixed\"\" it's \\\" ADD PRIMARY KEY (\"id\");",
     "SELECT NOT EXISTS (SELECT FROM pg_catalog.pg_class c WHERE c.relnamespace = n.ns AND c.relname = E'Staff \"Mixed\" "
     "it''s \\\\_pkey') AND NOT EXISTS (SELECT FROM pg_catalog.pg_constraint k WHERE k.connamespace = n.ns AND k.conname = "
     "E'Staff \"Mixed\" it''s \\\\_pkey') AS morvane_key_free FROM (SELECT relnamespace AS ns FROM pg_catalog.pg_class WHERE "
     "oid = E'\"Staff \"\"Mixed\"\" it''s \\\\\"'::regclass) n \\gset\n\\if :morvane_key_free\nCREATE UNIQUE INDEX \"Staff "
     "\"\"Mixed\"\" it's \\_pkey\" ON \"Staff \"\"Mixed\"\" it's \\\" (\"id\");\n\\endif\n",
     "SELECT EXISTS (SELECT FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class c ON c.oid = i.indexrelid WHERE i.indrelid "
     "= E'\"Staff \"\"Mixed\"\" it''s \\\\\"'::regclass AND i.indisunique AND c.relname = E'Staff \"Mixed\" it''s \\\\_pkey' "
     "AND NOT EXISTS (SELECT FROM pg_catalog.pg_constraint k WHERE k.conindid = i.indexrelid)) AS morvane_key_built "
     "\\gset\n\\if :morvane_key_built\nALTER TABLE \"Staff \"\"Mixed\"\" it's \\\" ADD CONSTRAINT \"Staff \"\"Mixed\"\" it's "
     "\\_pkey\" PRIMARY KEY USING INDEX \"Staff \"\"Mixed\"\" it's \\_pkey\";\n\\else\nALTER TABLE \"Staff \"\"Mixed\"\" it's "
     "\\\" ADD PRIMARY KEY (\"id\");\n\\endif"},
    {"a long table name is cut to 58 bytes before _pkey",
     "ALTER TABLE \"t234567890123456789012345678901234567890123456789012345678901234567890\" ADD PRIMARY KEY (\"id\");",
     UnnamedIndex("\"t234567890123456789012345678901234567890123456789012345678901234567890\"", "\"t234567890123456789012345678901234567890123456789012345678901234567890\"", "t234567890123456789012345678901234567890123456789012345678_pkey", "(\"id\")"),
     UnnamedAttach("\"t234567890123456789012345678901234567890123456789012345678901234567890\"", "\"t234567890123456789012345678901234567890123456789012345678901234567890\"", "t234567890123456789012345678901234567890123456789012345678_pkey", "ALTER TABLE \"t234567890123456789012345678901234567890123456789012345678901234567890\" ADD PRIMARY KEY (\"id\");")},
    {"a short name beyond ASCII needs no cut", "ALTER TABLE \"kunden_ü\" ADD PRIMARY KEY (\"nr\");",
     UnnamedIndex("\"kunden_ü\"", "\"kunden_ü\"", "kunden_ü_pkey", "(\"nr\")"),
     UnnamedAttach("\"kunden_ü\"", "\"kunden_ü\"", "kunden_ü_pkey", "ALTER TABLE \"kunden_ü\" ADD PRIMARY KEY (\"nr\");")},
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
     UnnamedIndex("\"b\"", "\"b\"", "b_pkey", "(\"id\")") + "CREATE UNIQUE INDEX \"u\" ON \"b\" (\"code\");\n",
     "-- DDL script for constraints\n\\encoding UTF8\n-- Primary key\n\n" +
         UnnamedAttach("\"b\"", "\"b\"", "b_pkey", "ALTER TABLE \"b\" ADD  PRIMARY KEY (\"id\");") +
         "\n\n/* ; */ ALTER TABLE \"b\" ADD CONSTRAINT \"c\" CHECK (\"n\" <> "
         "';');\n\nALTER TABLE \"b\" ADD CONSTRAINT \"u\" UNIQUE USING INDEX \"u\";\n\nSELECT setval('\"b_id_seq\"', "
         "3);\n"},
    {"a meta-command inside a statement", "ALTER TABLE b ADD\n\\set x 1\nPRIMARY KEY (id);", "", ""},
    {"the table's own index takes the name a key without a name would get", "ALTER TABLE \"s\".\"b\" ADD PRIMARY KEY (id);",
     "", "", "-- indexes\nCREATE INDEX \"b_pkey\" ON \"s\".\"b\" (\"n\");\n"},
    {"an index of that name folded from plain letters", "ALTER TABLE b ADD PRIMARY KEY (id);", "", "",
     "CREATE UNIQUE INDEX CONCURRENTLY IF NOT EXISTS B_Pkey ON b (n);"},
    {"other names in the index script leave the key alone", "ALTER TABLE b ADD PRIMARY KEY (id);",
     UnnamedIndex("b", "b", "b_pkey", "(id)"), UnnamedAttach("b", "b", "b_pkey", "ALTER TABLE b ADD PRIMARY KEY (id);"),
     "CREATE INDEX \"b_pkey_x\" ON b (n);\n-- CREATE INDEX \"b_pkey\" ON b (n);\nCREATE INDEX ON b (\"b_pkey\");"},
};

TEST(KeyIndexes, SplitsOnlyThePlainKeyStatements)
{
    for (const SplitCase& c : kSplitCases) {
        const std::optional<DDL::KeyIndexSplit> split = DDL::SplitKeyIndexes(c.script, c.indexScript);
        if (c.indexes.empty()) {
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
// load of the table does, and slot 2 where it holds a second one for the
// table.
struct LaneCase {
    const char* what;
    bool underGeneralScript;  // MORVANE_SLOTS set, slot 1 held
    int slots;
    bool privateFolder;
    const char* lines;
    bool spare = false;  // slot 2 held for the table by the general script
};

const LaneCase kLaneCases[] = {
    {"a table script run alone", false, 0, true, "one apart \ntwo apart \n"},
    {"a free slot", true, 2, true, "one apart 1 2\ntwo apart 1 2\nafter 1\n"},
    {"no free slot", true, 1, true, "one serial 1\ntwo serial 1\nafter 1\n"},
    {"no private folder: the slot taken is given back", true, 2, false, "one serial 1\ntwo serial 1\nafter 1\n"},
    {"the slot held for the table: no other is taken, and it stays held", true, 3, true,
     "one apart 1 2\ntwo apart 1 2\nafter 1 2\n", true},
    {"the slot held for the table, no private folder", true, 3, false, "one serial 1 2\ntwo serial 1 2\nafter 1 2\n",
     true},
};

TEST(KeyIndexes, SideBySideStepsTakeASecondClientSlotOrRunOneAfterAnother)
{
    auto step = [](const char* name) {
        return std::string("if [ \"$BASHPID\" = \"$$\" ]; then morvane_how=serial; else morvane_how=apart; fi\n") +
               "echo " + name + " \"$morvane_how\" \"$(ls \"${MORVANE_SLOTS:-/nonexistent}\" 2>/dev/null | sort | xargs)\"";
    };
    // The second step ends (and gives its slot back) only once the first
    // has listed the slots, however late a loaded machine starts it.
    const std::string steps = DDL::SideBySideSteps(
        step("one") + "\n: >one.listed",
        step("two") + "\nfor ((n = 0; n < 1000; n++)); do test -e one.listed && break; sleep 0.01; done");
    for (const LaneCase& c : kLaneCases) {
        morvane::testing::TempDir dir;
        const std::filesystem::path script = dir / "steps.sh";
        std::string text = "#!/bin/bash\n";
        if (c.underGeneralScript)
            text += "mkdir -p slots/1\nexport MORVANE_SLOTS=\"$PWD/slots\" MORVANE_SLOT_COUNT=" +
                    std::to_string(c.slots) + "\n";
        if (c.spare)
            text += "mkdir slots/2\nMORVANE_SPARE_SLOT=\"$PWD/slots/2\"\n";
        else if (c.underGeneralScript)
            text += "MORVANE_SPARE_SLOT=\"\"\n";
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

// Steps that wait in a shell which traps SIGUSR1, as the general script's
// own shell does (its wake-up), with the shell's commands traced to the
// file "trace" (no step's own: each starts with set +x).
std::string WakeUpShell(const std::string& steps)
{
    return "#!/bin/bash\nexec 3>trace\nBASH_XTRACEFD=3\ntrap : USR1\nset -x\n" + steps + "set +x\n";
}

// Lines of a step: once the shell waits for the steps, it cuts that wait
// short with SIGUSR1, and holds the step's end until the shell has gone on
// from the cut wait, either to wait again or (`shown`, a shell condition)
// to have shown the steps' output. Bounded looks at the shell's state, no
// timing.
std::string CutTheWaitShort(const std::string& shown)
{
    return "set +x\n"
           "for ((n = 0; n < 6000; n++)); do\n"
           "    grep -q '^+ wait ' trace && test \"$(cat /proc/$$/wchan)\" = do_wait && break\n"
           "    sleep 0.01\n"
           "done\n"
           "kill -USR1 $$\n"
           "for ((n = 0; n < 6000; n++)); do\n"
           "    test \"$(grep -c '^+ wait ' trace)\" -lt 2 || break\n" +
           (shown.empty() ? std::string() : "    if " + shown + "; then break; fi\n") +
           "    sleep 0.01\n"
           "done\n";
}

// A wait of steps run side by side that a signal cuts short while a step
// still runs is no end of the steps: their output is shown once both have
// ended, whole (the load counts the launcher reads are in it), when the
// general script's wake-up reaches the wait of a table step run in its
// own shell; bash hands the same cut-short wait on to a shell forked just
// after the general script's own wait was cut short.
TEST(KeyIndexes, SideBySideStepsCutShortBySignalAreShownOnlyOnceEnded)
{
    // Before the output is shown the shell runs cat, and removes the
    // steps' folder after it: the first step's last line comes after that.
    const std::string steps = DDL::SideBySideSteps(
        CutTheWaitShort("grep -q '^+ cat ' trace && ! test -d \"$morvane_side\"") + "echo COPY 1\necho Exit code = 0",
        "set +x\necho COPY 1\necho Exit code = 0");
    morvane::testing::TempDir dir;
    std::filesystem::create_directories(dir / "tmp");
    std::ofstream(dir / "steps.sh") << WakeUpShell(steps);
    const auto run =
        ddltest::RunTool({"env", "-C", dir.path().string(), "TMPDIR=" + (dir / "tmp").string(), "bash", "./steps.sh"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "COPY 1\nExit code = 0\nCOPY 1\nExit code = 0\n") << morvane::testing::readFile(dir / "trace");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
}

// The exit status each step gives the lines after it is the step's own,
// never the signal's; a step that a signal ended ends the wait with the
// signal's status.
TEST(KeyIndexes, WaitForStepsGivesEachStepsOwnStatus)
{
    const struct {
        const char* what;
        std::string first;
        const char* statuses;
    } cases[] = {
        {"the wait cut short while the first step runs", CutTheWaitShort("") + "exit 3", "3 0\n"},
        {"a step ended by SIGKILL", "set +x\nkill -KILL $BASHPID", "137 0\n"},
    };
    for (const auto& c : cases) {
        morvane::testing::TempDir dir;
        std::ofstream(dir / "steps.sh") << WakeUpShell("( " + c.first + "\n) &\nmorvane_a=$!\n( set +x; exit 0 ) &\n"
                                                       "morvane_b=$!\nmorvane_statuses=\"\"\n" +
                                                       DDL::WaitForSteps("\"$morvane_a\" \"$morvane_b\"",
                                                                         "morvane_statuses+=\" $morvane_waited\"\n") +
                                                       "echo $morvane_statuses\n");
        const auto run = ddltest::RunTool({"env", "-C", dir.path().string(), "bash", "./steps.sh"});
        EXPECT_EQ(run.exitCode, 0) << c.what << run.err;
        EXPECT_EQ(run.out, c.statuses) << c.what << morvane::testing::readFile(dir / "trace");
    }
    // The lines pass the shell checkers as a table script holds them.
    morvane::testing::TempDir dir;
    std::ofstream(dir / "check.sh") << "#!/bin/bash\nmorvane_pids=()\n"
                                    << DDL::WaitForSteps("\"${morvane_pids[@]}\"", "echo \"$morvane_waited\"\n");
    const auto check = ddltest::RunTool({"shellcheck", "-s", "bash", "-S", "warning", (dir / "check.sh").string()});
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

} // namespace

namespace {

// The load scripts' session setting run by psql on a real server: whatever
// the session starts with (the server's default, a smaller or a larger
// value given at login), it ends with at least 128 MB and never below what
// it had, and the script goes on to its statements.
TEST(KeyIndexes, TheLoadSettingRaisesTheSessionsMemoryAndNeverLowersIt)
{
    auto& server = morvane::testing::PgServer::instance();
    const struct {
        const char* given;  // the session's value at login, or none
        const char* after;
    } cases[] = {
        {nullptr, "128MB"},     {"1MB", "128MB"},         {"131071kB", "128MB"},
        {"128MB", "128MB"},     {"131073kB", "131073kB"}, {"1GB", "1GB"},
    };
    morvane::testing::TempDir dir;
    const std::filesystem::path script = dir / "it's idx.sql";
    std::ofstream(script) << "\\encoding UTF8\n"
                          << DDL::LoadSessionSettings()
                          << "SELECT 'after ' || current_setting('maintenance_work_mem');\n";
    for (const auto& c : cases) {
        std::vector<std::string> command = {"env"};
        if (c.given)
            command.push_back(std::string("PGOPTIONS=-c maintenance_work_mem=") + c.given);
        for (const char* word : {"psql", "-X", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-h"})
            command.push_back(word);
        command.insert(command.end(), {server.socketDir(), "-p", std::to_string(server.port()), "-U", server.user(),
                                       "-d", "postgres", "--file", script.string()});
        const auto run = ddltest::RunTool(command);
        const std::string what = c.given ? c.given : "the server's default";
        EXPECT_EQ(run.exitCode, 0) << what << run.err;
        EXPECT_NE(run.out.find("after " + std::string(c.after) + "\n"), std::string::npos) << what << run.out;
        EXPECT_EQ(run.err, "") << what;
    }
}

} // namespace

namespace {

// What the check script holds for one key: its check in a block that drops
// the key when the check fails, and then, when the key is gone, the key
// added again by its own statement. `literal`: the table as a string
// constant, `key` the key's name as the catalogue holds it.
std::string CheckOf(const std::string& table, const std::string& name, const std::string& statement,
                    const std::string& literal, const std::string& key)
{
    return "DO $morvane_check$ BEGIN ALTER TABLE " + table + " VALIDATE CONSTRAINT " + name +
           "; EXCEPTION WHEN OTHERS THEN ALTER TABLE " + table + " DROP CONSTRAINT IF EXISTS " + name +
           "; END $morvane_check$;\nSELECT NOT EXISTS (SELECT FROM pg_catalog.pg_constraint WHERE conrelid = E'" +
           literal + "'::regclass AND conname = E'" + key + "') AS morvane_key_dropped \\gset\n"
           "\\if :morvane_key_dropped\n-- The check failed: the unchecked key went, and its own statement says why\n" +
           statement + "\n\\endif\n";
}

struct ForeignKeyCase {
    const char* what;
    std::string script;
    // Empty: the script is kept as it is.
    std::string adds;
    std::string checks;
};

const std::string kRulesForm = "ALTER TABLE \"s\".\"order_lines\" ADD  CONSTRAINT \"lines_fk\" \n FOREIGN KEY "
                               "(\"a_id\")\nREFERENCES \"s\".\"a\" (\"id\")   ON DELETE RESTRICT  ON UPDATE RESTRICT;";
const std::string kHostile = "ALTER TABLE \"s\".\"it's \"\"t\"\" $(x)\" ADD CONSTRAINT \"Self \"\"Boss\"\"; Key\" "
                             "FOREIGN KEY (\"boss id\") REFERENCES \"s\".\"it's \"\"t\"\" $(x)\" (\"k \"\"1\"\"\");";

const ForeignKeyCase kForeignKeyCases[] = {
    {"the form the rules write, with its header and session setting before it",
     "-- DDL script for foreign keys\n\\encoding UTF8\nSELECT 1;\n" + kRulesForm + "\n",
     "-- DDL script for foreign keys\n\\encoding UTF8\nSELECT 1;\n" + kRulesForm.substr(0, kRulesForm.size() - 1) +
         " NOT VALID;\n",
     "-- DDL script for foreign keys\n\\encoding UTF8\nSELECT 1;\n" +
         CheckOf("\"s\".\"order_lines\"", "\"lines_fk\"", kRulesForm, "\"s\".\"order_lines\"", "lines_fk")},
    {"quoted names holding quotes, blanks, a semicolon and shell words; a self-reference", kHostile,
     kHostile.substr(0, kHostile.size() - 1) + " NOT VALID;",
     CheckOf("\"s\".\"it's \"\"t\"\" $(x)\"", "\"Self \"\"Boss\"\"; Key\"", kHostile,
             "\"s\".\"it''s \"\"t\"\" $(x)\"", "Self \"Boss\"; Key")},
    {"two keys, MATCH FULL and DEFERRABLE, a comment between them",
     "alter table a add constraint a_b foreign key (b_id, c) references b match full deferrable initially deferred;\n"
     "-- the next key\nALTER TABLE b ADD CONSTRAINT b_a FOREIGN KEY (a_id) REFERENCES a ON DELETE CASCADE;",
     "alter table a add constraint a_b foreign key (b_id, c) references b match full deferrable initially deferred "
     "NOT VALID;\n-- the next key\nALTER TABLE b ADD CONSTRAINT b_a FOREIGN KEY (a_id) REFERENCES a ON DELETE CASCADE "
     "NOT VALID;",
     CheckOf("a", "a_b",
             "alter table a add constraint a_b foreign key (b_id, c) references b match full deferrable initially "
             "deferred;",
             "a", "a_b") +
         CheckOf("b", "b_a", "ALTER TABLE b ADD CONSTRAINT b_a FOREIGN KEY (a_id) REFERENCES a ON DELETE CASCADE;",
                     "b", "b_a")},
    {"a key without a name is kept whole beside a split one",
     "ALTER TABLE a ADD FOREIGN KEY (b_id) REFERENCES b (id);\nALTER TABLE a ADD CONSTRAINT k FOREIGN KEY (c) "
     "REFERENCES c (id);",
     "ALTER TABLE a ADD FOREIGN KEY (b_id) REFERENCES b (id);\nALTER TABLE a ADD CONSTRAINT k FOREIGN KEY (c) "
     "REFERENCES c (id) NOT VALID;",
     CheckOf("a", "k", "ALTER TABLE a ADD CONSTRAINT k FOREIGN KEY (c) REFERENCES c (id);", "a", "k")},
    {"a key without a name alone", "ALTER TABLE a ADD FOREIGN KEY (b_id) REFERENCES b (id);", "", ""},
    {"NOT VALID written already", "ALTER TABLE a ADD CONSTRAINT k FOREIGN KEY (b) REFERENCES b NOT VALID;", "", ""},
    {"ONLY", "ALTER TABLE ONLY a ADD CONSTRAINT k FOREIGN KEY (b) REFERENCES b;", "", ""},
    {"a literal", "ALTER TABLE a ADD CONSTRAINT k FOREIGN KEY (b) REFERENCES b ON DELETE SET DEFAULT 'x';", "", ""},
    {"a psql meta-command inside", "ALTER TABLE a ADD CONSTRAINT k FOREIGN KEY (b)\n\\echo x\nREFERENCES b;", "", ""},
    {"an open quote", "ALTER TABLE a ADD CONSTRAINT \"k FOREIGN KEY (b) REFERENCES b;", "", ""},
    {"no semicolon", "ALTER TABLE a ADD CONSTRAINT k FOREIGN KEY (b) REFERENCES b", "", ""},
    {"a check constraint", "ALTER TABLE a ADD CONSTRAINT k CHECK (b > 0);", "", ""},
    {"a name holding the check block's quote", "ALTER TABLE a ADD CONSTRAINT \"k$morvane_check$\" FOREIGN KEY (b) "
     "REFERENCES b;", "", ""},
};

TEST(ForeignKeyChecks, OnlyPlainNamedKeysAreAddedUncheckedAndCheckedApart)
{
    for (const ForeignKeyCase& c : kForeignKeyCases) {
        const std::optional<DDL::ForeignKeySplit> split = DDL::SplitForeignKeyChecks(c.script);
        if (c.adds.empty()) {
            EXPECT_FALSE(split.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(split.has_value()) << c.what;
        EXPECT_EQ(split->adds, c.adds) << c.what;
        EXPECT_EQ(split->checks, c.checks) << c.what;
    }
}

// The two scripts run by psql on a real server as the table's script runs
// them (ON_ERROR_STOP on), over rows that keep the keys and rows that break
// one: a broken key fails the run as its own statement always failed it,
// naming the key and the table, and is not left behind unchecked; the keys
// the rows keep (a self-reference among them) end checked; a caller without
// ON_ERROR_STOP goes on, and is left no unchecked key either.
TEST(ForeignKeyChecks, AFailedCheckDropsTheKeyAndFailsTheScriptAsItsOwnStatementDid)
{
    auto& server = morvane::testing::PgServer::instance();
    const std::string schema = "fk \"check\" s";
    server.query("DROP SCHEMA IF EXISTS \"fk \"\"check\"\" s\" CASCADE; CREATE SCHEMA \"fk \"\"check\"\" s\"");
    const std::string s = "\"fk \"\"check\"\" s\".";
    server.query("CREATE TABLE " + s + "\"it's p\" (id int PRIMARY KEY, boss int);"
                 "CREATE TABLE " + s + "c (id int PRIMARY KEY, p_id int, q_id int);"
                 "INSERT INTO " + s + "\"it's p\" VALUES (1, NULL), (2, 1);"
                 "INSERT INTO " + s + "c VALUES (1, 1, 2), (2, NULL, 7), (3, 2, 1);");
    const std::string keys =
        "\\encoding UTF8\n" + DDL::LoadSessionSettings() +
        "ALTER TABLE " + s + "\"it's p\" ADD CONSTRAINT \"Self \"\"Boss\"\" Key\" FOREIGN KEY (boss) REFERENCES " + s +
        "\"it's p\" (id);\n"
        "ALTER TABLE " + s + "c ADD CONSTRAINT \"c to p\" FOREIGN KEY (p_id) REFERENCES " + s + "\"it's p\" (id) "
        "ON DELETE CASCADE;\n"
        "ALTER TABLE " + s + "c ADD CONSTRAINT \"c's \"\"q\"\" key\" FOREIGN KEY (q_id) REFERENCES " + s +
        "\"it's p\" (id);\n";
    const std::optional<DDL::ForeignKeySplit> split = DDL::SplitForeignKeyChecks(keys);
    ASSERT_TRUE(split.has_value());
    morvane::testing::TempDir dir;
    std::ofstream(dir / "it's fk.sql") << split->adds;
    std::ofstream(dir / "it's fkcheck.sql") << split->checks << "SELECT 'checks ended';\n";
    auto psql = [&](const std::string& file, const char* stop) {
        std::vector<std::string> command = {"psql", "-X", "-A", "-t", "-v", stop, "-h", server.socketDir(), "-p",
                                            std::to_string(server.port()), "-U", server.user(), "-d", "postgres",
                                            "--file", (dir / file).string()};
        return ddltest::RunTool(command);
    };
    // What the catalogue holds of the schema's foreign keys.
    auto keysNow = [&] {
        return server.query("SELECT string_agg(conname || ' validated=' || convalidated, ', ' ORDER BY conname) "
                            "FROM pg_constraint WHERE contype = 'f' AND connamespace = (SELECT oid FROM pg_namespace "
                            "WHERE nspname = " + morvane::testing::Literal(schema) + ")");
    };

    const auto added = psql("it's fk.sql", "ON_ERROR_STOP=1");
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(keysNow(), "Self \"Boss\" Key validated=false, c to p validated=false, c's \"q\" key validated=false");
    const auto checked = psql("it's fkcheck.sql", "ON_ERROR_STOP=1");
    EXPECT_EQ(checked.exitCode, 3) << checked.out << checked.err;
    EXPECT_NE(checked.err.find("violates foreign key constraint \"c's \"q\" key\""), std::string::npos) << checked.err;
    EXPECT_NE(checked.err.find("table \"c\""), std::string::npos) << checked.err;
    // The server's words on the failed rows are shown once.
    auto times = [](const std::string& text, const std::string& words) {
        std::size_t n = 0;
        for (std::size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(times(checked.err, "violates foreign key constraint"), 1u) << checked.err;
    EXPECT_EQ(times(checked.out + checked.err, "ERROR"), 1u) << checked.out << checked.err;
    EXPECT_EQ(checked.out.find("checks ended"), std::string::npos) << checked.out;
    EXPECT_EQ(keysNow(), "Self \"Boss\" Key validated=true, c to p validated=true");

    // Without ON_ERROR_STOP the failed key is still not left, and the
    // script goes on to its end as psql does after any failed statement.
    server.query("ALTER TABLE " + s + "c DROP CONSTRAINT \"c to p\"");
    ASSERT_EQ(psql("it's fk.sql", "ON_ERROR_STOP=0").exitCode, 0);
    const auto goingOn = psql("it's fkcheck.sql", "ON_ERROR_STOP=0");
    EXPECT_EQ(goingOn.exitCode, 0) << goingOn.err;
    EXPECT_NE(goingOn.out.find("checks ended"), std::string::npos) << goingOn.out;
    EXPECT_EQ(times(goingOn.err, "violates foreign key constraint"), 1u) << goingOn.err;
    EXPECT_EQ(keysNow(), "Self \"Boss\" Key validated=true, c to p validated=true");

    server.query("DROP SCHEMA \"fk \"\"check\"\" s\" CASCADE");
}

} // namespace

namespace {

// A data file's load in two pieces, the client a stand-in that keeps what
// it read: a large file comes in two pieces of whole lines that together
// are the file, byte for byte, in its order; a small file, one whose
// second half has no line end, and a file that is not there load whole.
TEST(DataInPieces, ALargeFileLoadsAsTwoPiecesOfWholeLinesThatMakeTheFile)
{
    constexpr std::size_t kLarge = 16u << 20;
    std::string lines;
    for (int i = 0; lines.size() <= kLarge; ++i)
        lines += std::to_string(i) + "\tit's \\\\ \"q\" \\t\\n \xc3\xa9\t\\N\n";
    const struct {
        const char* what;
        std::string text;
        bool pieces;
    } cases[] = {
        {"a file of 16 MiB and more", lines, true},
        {"a file just under 16 MiB", lines.substr(0, lines.rfind('\n', kLarge - 2) + 1), false},
        {"a second half without a line end", lines.substr(0, kLarge / 2 + 1) + std::string(kLarge, 'x'), false},
        {"no file", "", false},
    };
    const std::string steps = DDL::DataInTwoPieces("'it'\\''s data.txt'", "cat > \"piece.$BASHPID\"",
                                                   "echo whole; cat -- 'it'\\''s data.txt' > piece.whole 2>/dev/null || :");
    for (const auto& c : cases) {
        morvane::testing::TempDir dir;
        if (*c.what != 'n')
            std::ofstream(dir / "it's data.txt", std::ios::binary) << c.text;
        std::ofstream(dir / "load.sh") << "#!/bin/bash\n" << steps;
        std::filesystem::create_directories(dir / "tmp");
        const auto run = ddltest::RunTool(
            {"env", "-C", dir.path().string(), "TMPDIR=" + (dir / "tmp").string(), "bash", "./load.sh"});
        EXPECT_EQ(run.exitCode, 0) << c.what << run.err;
        EXPECT_EQ(run.err, "") << c.what;
        std::vector<std::string> pieces;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().rfind("piece.", 0) == 0)
                pieces.push_back(morvane::testing::readFile(entry.path()));
        if (!c.pieces) {
            EXPECT_NE(run.out.find("whole"), std::string::npos) << c.what << run.out;
            continue;
        }
        EXPECT_EQ(run.out, "Exit code = 0\nExit code = 0\n") << c.what;
        ASSERT_EQ(pieces.size(), 2u) << c.what;
        // The first piece is the one the file starts with.
        if (c.text.compare(0, pieces[0].size(), pieces[0]) != 0)
            std::swap(pieces[0], pieces[1]);
        EXPECT_TRUE(pieces[0] + pieces[1] == c.text) << c.what;
        EXPECT_EQ(pieces[0].back(), '\n') << c.what;
        EXPECT_GE(pieces[0].size(), c.text.size() / 2) << c.what;
        EXPECT_LT(pieces[0].size(), c.text.size() / 2 + 100) << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp")) << c.what;
    }
    morvane::testing::TempDir dir;
    std::ofstream(dir / "check.sh") << "#!/bin/bash\n" << steps;
    const auto check = ddltest::RunTool({"shellcheck", "-s", "bash", "-S", "warning", (dir / "check.sh").string()});
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

// A MySQL-family data file keeps a line feed inside an enclosed value raw:
// its pieces are cut only where the exporter's list says a row starts, the
// first listed offset from the middle on. Rows of several lines, one of
// them across the middle, so that the first line end after the middle is
// inside a value. Without the list, or with a list that holds anything but
// offsets, the file loads whole.
TEST(DataInPieces, AFileWhoseLinesAreNotItsRowsIsCutOnlyWhereTheListSaysARowStarts)
{
    constexpr std::size_t kLarge = 16u << 20;
    std::string rows;
    std::vector<std::size_t> starts;
    // Rows of a few lines, and across the middle one of a MiB of lines.
    bool big = false;
    for (int i = 0; rows.size() <= kLarge; ++i) {
        if (starts.empty() || rows.size() >= starts.back() + 256 * 1024)
            starts.push_back(rows.size());
        if (!big && rows.size() > kLarge / 2 - (1u << 19)) {
            big = true;
            for (rows += std::to_string(i) + ",\""; rows.size() < kLarge / 2 + (1u << 19);)
                rows += "a line \\ of the big value\n";
            rows += "\",\"\"\n";
            continue;
        }
        rows += std::to_string(i) + ",\"note\nof\nmany \"\"lines\"\"\n\",\"x\r\n\"\n";
    }
    std::string list;
    for (std::size_t start : starts)
        list += std::to_string(start) + "\n";
    const std::size_t cut = *std::lower_bound(starts.begin(), starts.end(), rows.size() / 2);
    // A cut after the first line end from the middle on would start a piece inside a value.
    const char afterLineEnd = rows[rows.find('\n', rows.size() / 2) + 1];
    ASSERT_FALSE(afterLineEnd >= '0' && afterLineEnd <= '9') << afterLineEnd;
    const struct {
        const char* what;
        const char* list;  // nullptr: none
        bool pieces;
    } cases[] = {
        {"the exporter's list", list.c_str(), true},
        {"no list", nullptr, false},
        {"a list of no offsets", "1; touch pwned\n$(touch pwned)\n", false},
        {"a list with no start after the middle", "0\n12\n", false},
    };
    const std::string steps = DDL::DataInTwoPieces(
        "'it'\\''s data.txt'",
        [](const std::string& bytes, const char* own) { return bytes + " > \"piece." + std::string(own) + "\""; },
        "echo whole");
    for (const auto& c : cases) {
        morvane::testing::TempDir dir;
        std::ofstream(dir / "it's data.txt", std::ios::binary) << rows;
        if (c.list)
            std::ofstream(dir / (std::string("it's data.txt") + RowStarts::kSuffix), std::ios::binary) << c.list;
        std::ofstream(dir / "load.sh") << "#!/bin/bash\n" << steps;
        std::filesystem::create_directories(dir / "tmp");
        const auto run = ddltest::RunTool(
            {"env", "-C", dir.path().string(), "TMPDIR=" + (dir / "tmp").string(), "bash", "./load.sh"});
        EXPECT_EQ(run.exitCode, 0) << c.what << run.err;
        EXPECT_EQ(run.err, "") << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir / "pwned")) << c.what;
        if (!c.pieces) {
            EXPECT_EQ(run.out, "whole\n") << c.what;
            EXPECT_FALSE(std::filesystem::exists(dir / "piece.1")) << c.what;
            continue;
        }
        const std::string first = morvane::testing::readFile(dir / "piece.1");
        const std::string second = morvane::testing::readFile(dir / "piece.2");
        EXPECT_EQ(first.size(), cut) << c.what;
        EXPECT_TRUE(first + second == rows) << c.what;
    }
    morvane::testing::TempDir dir;
    std::ofstream(dir / "check.sh") << "#!/bin/bash\n" << steps;
    const auto check = ddltest::RunTool({"shellcheck", "-s", "bash", "-S", "warning", (dir / "check.sh").string()});
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

} // namespace
