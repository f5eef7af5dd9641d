// The end of a MariaDB run, imported for real: morvane_all.sh sources the
// password file (MYSQL_PWD) before anything connects, then the per-table
// scripts of the MariaDB writer and a view's own script, under the import
// launcher, into a throwaway MariaDB whose user needs a password full of
// shell characters.
#include "importscripts/testing/ArgvWatch.h"
#include "importscripts/testing/ImportWorld.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/generator/CTableDDLGenerator.h"
#include "ddl/testing/Golden.h"
#include "dbms/DBMSTypes.h"
#include "interfaces/KrvOut.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <fstream>

namespace importtest {
namespace {

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::readFile;

// Each special part would show a quoting mistake: the apostrophe ends a single-quoted string, the
// spaces split words, and an expanded $(touch pwned) leaves a file that the test looks for
// afterwards.
const std::string kPassword = "m'y $(touch pwned) `x` pw";

// Prepares the database and account, generates the scripts for two tables and a view, then the
// general script that calls them, runs that under the launcher, and finally checks the imported
// rows, the order of the calls and that the password leaked nowhere.
TEST(MariaDbImportRun, AllImportsTablesAndAViewUnderTheLauncher)
{
    MariaDbServer& server = MariaDbServer::instance();
    std::string literal;
    // Escapes the password for a single-quoted SQL literal, so m'y becomes m\'y. This is SQL
    // quoting only; the scripts under test receive the raw password.
    for (char c : kPassword) {
        if (c == '\'' || c == '\\')
            literal += '\\';
        literal += c;
    }
    // Dropping first lets the test run again on a server that still holds the database or user of
    // an earlier run.
    server.query("DROP DATABASE IF EXISTS imp_run; CREATE DATABASE imp_run;"
                 "DROP USER IF EXISTS 'morvane_imp'@'127.0.0.1';"
                 "CREATE USER 'morvane_imp'@'127.0.0.1' IDENTIFIED BY '" + literal + "';"
                 "GRANT ALL ON imp_run.* TO 'morvane_imp'@'127.0.0.1';");

    OwnLog log;
    ImportWorld world;
    ImportHost& host = world.host;
    host.SetTarget(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 10, 11);
    host.targetText = "MariaDB";
    host.SetSource({VQDB_DB_ORA});
    host.SetOrder(IMPORT_ORDER_CLEAN);
    host.SetFormat(CSV);
    host.SetDelimiters(",", "\n", "\\n");
    host.SetParts(0, false);
    CVQDBOptionWrapper::SetOptSetParam<bool>(world.session.get(), "ENABLE_LOCAL_LOAD", true);
    host.ini["MariaDB/HOST"] = "127.0.0.1";
    host.ini["MariaDB/PORT"] = std::to_string(server.port());
    host.login["MariaDB/database"] = "imp_run";
    host.login["MariaDB/user"] = "morvane_imp";
    host.SetTargetLogin("MariaDB", kPassword);

    struct Spec {
        std::string name, create, key, data;
        std::vector<std::string> columns;
    };
    // Parents come before children because the foreign key refers to them. The key is a separate
    // statement, not part of the CREATE TABLE, so it reaches the generator as its own item.
    const std::vector<Spec> specs = {
        {"parents", "CREATE TABLE imp_run.parents (id INT PRIMARY KEY, name VARCHAR(20));", "", "1,one\n2,two\n",
         {"id", "name"}},
        {"children", "CREATE TABLE imp_run.children (id INT PRIMARY KEY, parent INT);",
         "ALTER TABLE imp_run.children ADD CONSTRAINT children_fk FOREIGN KEY (parent) REFERENCES imp_run.parents (id);",
         "10,1\n11,2\n12,2\n", {"id", "parent"}},
    };
    std::vector<std::shared_ptr<ddltest::Exporter>> exporters;
    for (const Spec& spec : specs) {
        auto table = host.AddTable("imp_run", spec.name, spec.name);
        // The host carries the current object and the output file name, so both are set for this
        // table before its generator is built and writes the scripts.
        host.SetCurrentObject(table);
        host.SetOutFilesName(spec.name.c_str());
        auto exporter = std::make_shared<ddltest::Exporter>();
        for (const std::string& column : spec.columns)
            exporter->columns.push_back(std::make_shared<ddltest::ColumnDescription>(column, "INT"));
        exporters.push_back(exporter);
        const std::string q = "imp_run." + spec.name;
        VQDBObjectInfoList items = {ddltest::MakeItem("Table", spec.create, q), ddltest::MakeItem("TableData", "", q)};
        // Only children has a key text; parents passes just the table and its data.
        if (!spec.key.empty())
            items.push_back(ddltest::MakeItem("ForeignKey", spec.key, q));
        CTableDDLGenerator generator(&host, exporter, table);
        ASSERT_EQ(generator.Generate(table, items.begin(), items.end()), 0) << spec.name;
        generator.CreateBourneShellScript();
        // The rows use the comma and line feed set as delimiters above, in a file named after the
        // table beside its scripts.
        std::ofstream(world.dir / (spec.name + ".txt")) << spec.data;
    }
    auto view = host.AddObject("View", "v_family", "v_family");
    std::ofstream(world.dir / "v_family.sql")
        << "CREATE VIEW imp_run.v_family AS SELECT c.id, p.name FROM imp_run.children c "
           "JOIN imp_run.parents p ON p.id = c.parent;\n";
    host.SetCurrentObject(view);
    ASSERT_EQ(host.GetObjectDDLGenerator()->CreateBourneShellScriptForDatabaseObject("v_family", 2, "View", nullptr,
                                                                                     false),
              0);
    // Clears the view as current object, so the general script is not created with the last object
    // still selected.
    host.SetCurrentObject(nullptr);

    host.CreateGeneralCmdOrScript();
    const fs::path script = world.dir / "morvane_all.sh";
    // Stops the test here when the script is missing, since everything below reads or runs it; the
    // log is printed to show why.
    ASSERT_TRUE(fs::exists(script)) << log.sink().log;
    EXPECT_EQ(ShellFindings(script), "");
    EXPECT_EQ(world.Mode("password_info.sh"), 0700u);

    // The import takes the password from the environment, as the user's
    // shell hands it on, never from the output folder.
    setenv("MORVANE_TARGET_PASSWORD", kPassword.c_str(), 1);
    // Watching starts before the launcher does and stops after it has ended, so the whole run is
    // covered.
    ArgvWatch watch(kPassword);
    // MYSQL_PWD is removed from the environment so that an inherited value cannot make the login
    // work; the client has to get it from the password file. The run starts inside the output
    // folder, which is where a stray touch pwned would leave its file.
    auto run = ddltest::RunTool({"env", "-C", world.dir.path().string(), "-u", "MYSQL_PWD",
                                 std::string(MORVANE_BIN_DIR) + "/VQImLA", "/BAT=" + script.string(), "/ARG=all", "/D=MariaDB"});
    watch.Stop();
    // Removed again so that later tests in this process do not inherit the password.
    unsetenv("MORVANE_TARGET_PASSWORD");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(watch.found(), "");
    EXPECT_FALSE(fs::exists(world.dir / "pwned"));
    EXPECT_FALSE(fs::exists(world.dir / "x"));

    EXPECT_EQ(server.query("SELECT count(*) FROM imp_run.parents"), "2");
    EXPECT_EQ(server.query("SELECT count(*) FROM imp_run.children"), "3");
    // Children 10, 11 and 12 point to parents 1, 2 and 2, which gives one,two,two; the view
    // therefore exists and joins the imported rows.
    EXPECT_EQ(server.query("SELECT GROUP_CONCAT(name ORDER BY id) FROM imp_run.v_family"), "one,two,two");
    const std::string trace = readFile(world.dir / "morvane_imp.log");
    const std::size_t parents = trace.find("parents> Finish call script");
    const std::size_t children = trace.find("Run children script");
    // Both positions are checked against npos first: npos is the largest value, so a missing
    // children line would otherwise pass the comparison. The order shows that parents had finished
    // before children started.
    EXPECT_TRUE(parents != std::string::npos && children != std::string::npos && parents < children) << trace;
    EXPECT_NE(trace.find("morvane_all.sh> Finish script"), std::string::npos) << trace;

    EXPECT_EQ(log.sink().log.find(kPassword), std::string::npos);
    EXPECT_EQ(log.sink().trace.find(kPassword), std::string::npos);
    // Searches every regular file under the output folder, including the scripts, password_info.sh
    // and the launcher's log, for the password as plain text.
    for (const auto& entry : fs::recursive_directory_iterator(world.dir.path())) {
        if (!entry.is_regular_file())
            continue;
        EXPECT_EQ(readFile(entry.path()).find(kPassword), std::string::npos) << entry.path();
    }
}

} // namespace
} // namespace importtest
