// The generated files run where they are meant to: the shell script and
// its DDL files against a throwaway PostgreSQL through psql, and a hostile
// table name through a recording client.
#include "ddl/testing/FakeWriters.h"
#include "ddl/testing/GeneratorFixture.h"
#include "ddl/testing/Golden.h"

#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace ddltest {
namespace {

// Writes a table's DDL files and its shell script, runs them and checks what psql did or was asked
// to do. AddTable replaces the fixture's current table and statements, Generate writes the DDL
// files, CreateBourneShellScript the script, and RunShell starts it with one word. The calls go in
// that order, since the script only refers to the DDL files by name. The tests share one server,
// so each uses table names of its own.
class PgRun : public GeneratorTest {
protected:
    PgRun()
    {
        // DDL only leaves the data block out of the script, so no run here needs a data file.
        host.SetOrder(IMPORT_ORDER_CLEAN);
        host.SetDDLOnly(true);
    }
    // A table `name` with a check, a foreign key to `parent` and an index.
    void AddTable(const std::string& name, const std::string& parent)
    {
        // A name that is no plain word in PostgreSQL's quoting, as the
        // rules give it: the script must read as the statements it makes.
        const bool plain = name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
        // One choice serves the table and its _ck, _fk and _ix names, as the suffixes are plain
        // themselves: run_clean stays bare, while a'b$(touch x);c is put in double quotes. Inner
        // quotes are not doubled, so a name must hold no double quote.
        const auto named = [&](const std::string& text) { return plain ? text : "\"" + text + "\""; };
        const std::string q = "public." + named(name);
        table = MakeTable("public", name);
        host.SetCurrentObject(table);
        host.SetOutFilesName(name.c_str());
        objects.clear();
        Add("Table", "CREATE TABLE " + q + " (id INTEGER PRIMARY KEY, customer INTEGER);", q);
        Add("TableData", "", q);
        Add("CheckConstraint", "ALTER TABLE " + q + " ADD CONSTRAINT " + named(name + "_ck") + " CHECK (id > 0);", q);
        auto key = Add("ForeignKey", "ALTER TABLE " + q + " ADD CONSTRAINT " + named(name + "_fk") +
                                         " FOREIGN KEY (customer) REFERENCES " + parent + " (id);", q);
        keep.push_back(MakeItem("Index", "", parent));
        key->RefObjects_insert(keep.back(), 1);
        Add("Index", "CREATE INDEX " + named(name + "_ix") + " ON " + q + " (customer);", q);
    }
    // Holds the items the foreign keys refer to for the fixture's life, past the clearing of
    // objects in a later AddTable.
    std::vector<std::shared_ptr<Item>> keep;
    morvane::testing::ProcessResult RunShell(const std::string& script, const std::string& word,
                                             const std::string& path = std::getenv("PATH"))
    {
        auto& server = morvane::testing::PgServer::instance();
        // The script names its DDL files without a folder, so it must start in theirs. env looks
        // up bash in the PATH given here too, so a caller's own path has to include bash's folder.
        return RunTool({"env", "-C", dir.path().string(), "PATH=" + path, "PGHOST=" + server.socketDir(),
                        "PGPORT=" + std::to_string(server.port()), "PGUSER=" + server.user(), "PGDATABASE=postgres",
                        "bash", (dir / script).string(), word});
    }
};

TEST_F(PgRun, TheTablesScriptsRunOnPostgreSqlInTheShellScriptsOrder)
{
    auto& server = morvane::testing::PgServer::instance();
    server.query("CREATE TABLE public.run_customers (id INTEGER PRIMARY KEY);");
    FakeWriters writers(true);
    // The order is part of each name, so the three tables and their constraints can stand side by
    // side in one database and a count by name sees one table.
    for (auto [order, name] : {std::pair{IMPORT_ORDER_CLEAN, "run_clean"}, std::pair{IMPORT_ORDER_FAST, "run_fast"},
                               std::pair{IMPORT_ORDER_READY, "run_ready"}}) {
        SCOPED_TRACE(name);
        host.SetOrder(order);
        AddTable(name, "public.run_customers");
        ASSERT_EQ(Generate(), 0);
        MakeGenerator()->CreateBourneShellScript();
        const std::string n = name;
        auto run = RunShell(n + ".sh", "all");
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        // The foreign keys come on their own word, as the general script
        // asks for them once every table exists.
        EXPECT_EQ(server.query("SELECT count(*) FROM pg_constraint WHERE conname = '" + n + "_fk'"), "0");
        // With the word fk the flags of the table, constraint and index blocks stay 0, so this
        // second run creates nothing twice.
        auto keys = RunShell(n + ".sh", "fk");
        ASSERT_EQ(keys.exitCode, 0) << keys.out << keys.err;
        EXPECT_EQ(server.query("SELECT string_agg(conname, ',' ORDER BY conname) FROM pg_constraint "
                               "WHERE conrelid = 'public." + n + "'::regclass"),
                  n + "_ck," + n + "_fk," + n + "_pkey");
        EXPECT_EQ(server.query("SELECT count(*) FROM pg_indexes WHERE indexname = '" + n + "_ix'"), "1");
        EXPECT_NE(run.out.find("Import script " + n + ".sh finished"), std::string::npos) << run.out;
    }
}

TEST_F(PgRun, TheOneFileOfARunRunsOnPostgreSql)
{
    auto& server = morvane::testing::PgServer::instance();
    server.query("CREATE TABLE public.union_customers (id INTEGER PRIMARY KEY);");
    session->SetText("TARGET_FILES_GROUPING", "all");
    host.SetOrder(IMPORT_ORDER_FAST);
    AddTable("union_orders", "public.union_customers");
    ASSERT_EQ(Generate(), 0);
    // This key refers to the table of the previous Generate, which only the same file creates:
    // union_orders must come before the key in it.
    AddTable("union_lines", "public.union_orders");
    ASSERT_EQ(Generate(), 0);
    ASSERT_TRUE(Exists("db_sql_all.sql"));
    EXPECT_FALSE(Exists("union_orders_cns.sql"));
    auto run = server.psql("\\i " + (dir / "db_sql_all.sql").string());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // The parent's key and, for both tables, key, check and foreign key.
    EXPECT_EQ(server.query("SELECT count(*) FROM pg_constraint WHERE conname LIKE 'union_%'"), "7");
}

TEST_F(PgRun, AHostileTableNameRunsNoCommandAndStaysOneWord)
{
    // Each odd character has its own effect in a shell: the single quote ends a quoted string, $(
    // ) runs touch, the space splits words and the semicolon ends the command.
    const std::string name = "a'b$(touch x);c";
    morvane::testing::TempDir bin;
    const auto record = bin / "calls";
    // Writes each argument on a line of its own, so a file name split into words would show as
    // several lines.
    bin.write("psql", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record.string() + "'; done\n");
    chmod((bin / "psql").c_str(), 0755);
    FakeWriters writers(true);
    AddTable(name, "public.customers");
    host.SetVersionStamp(false);
    ASSERT_EQ(Generate(), 0);
    MakeGenerator()->CreateBourneShellScript();
    const std::string script = name + ".sh";
    ASSERT_TRUE(Exists(script));
    auto check = RunTool({"shellcheck", "-S", "warning", "-e", "SC2034", (dir / script).string()});
    EXPECT_EQ(check.exitCode, 0) << check.out;
    auto run = RunShell(script, "all", bin.path().string() + ":/usr/bin:/bin");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    EXPECT_FALSE(std::filesystem::exists(bin / "x"));
    const std::string calls = morvane::testing::readFile(record);
    // The line breaks on both sides demand the whole file name as one argument. The word all runs
    // these three files in the Clean order; foreign keys wait for the word fk.
    for (const char* suffix : {"_ddl.sql", "_idx.sql", "_cns.sql"})
        EXPECT_NE(calls.find("\n" + name + suffix + "\n"), std::string::npos) << calls;
    EXPECT_NE(run.out.find("Starting import script " + script), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Import script " + script + " finished"), std::string::npos) << run.out;
}

} // namespace
} // namespace ddltest
