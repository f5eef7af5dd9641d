// The end of a PostgreSQL run, imported for real: the general script, the
// per-table scripts of the table DDL generator, per-object scripts and the
// helper scripts run under the import launcher from the output folder into
// a throwaway PostgreSQL 15 whose role needs a password full of shell
// characters. The password must appear in no process's arguments and in no
// log or world-readable file.
#include "importscripts/testing/ArgvWatch.h"
#include "importscripts/testing/ImportWorld.h"

#include "ddl/generator/CTableDDLGenerator.h"
#include "ddl/testing/Golden.h"
#include "dbms/DBMSTypes.h"
#include "interfaces/KrvOut.h"
#include "support/ClientShim.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace importtest {
namespace {

namespace fs = std::filesystem;
using morvane::testing::PgServer;
using morvane::testing::readFile;

const std::string kPassword = "pw 'q' $HOME \"d\" x";
const std::string kRole = "morvane_imp";

void AddPasswordRole(PgServer& server)
{
    static bool done = false;
    if (done)
        return;
    const fs::path hba = server.folder() / "data" / "pg_hba.conf";
    const std::string old = readFile(hba);
    std::ofstream(hba, std::ios::trunc) << "local all " << kRole << " scram-sha-256\nhost all " << kRole
                                        << " 127.0.0.1/32 scram-sha-256\n"
                                        << old;
    std::string literal;
    for (char c : kPassword)
        literal += c == '\'' ? std::string("''") : std::string(1, c);
    server.query("DROP ROLE IF EXISTS " + kRole);
    server.query("SET password_encryption = 'scram-sha-256'; CREATE ROLE " + kRole + " LOGIN SUPERUSER PASSWORD '" +
                 literal + "'");
    server.query("SELECT pg_reload_conf()");
    done = true;
}

struct TableSpec {
    std::string name;
    std::vector<std::pair<std::string, std::string>> columns;
    std::string create;
    std::string foreignKey;
    std::string data;
};

TEST(PgImportRun, AllImportsObjectsAndTablesUnderTheLauncher)
{
    PgServer& server = PgServer::instance();
    AddPasswordRole(server);
    server.query("DROP DATABASE IF EXISTS imp_run");
    server.query("CREATE DATABASE imp_run");

    OwnLog log;
    ImportWorld world;
    ImportHost& host = world.host;
    host.SetTarget(VQDB_DB_POSTGRESQL, 0, 15);
    host.targetText = "PostgreSQL";
    host.SetOrder(IMPORT_ORDER_CLEAN);
    host.SetDelimiters("|", "\n", "\\n");
    host.SetParts(0, false);
    host.ini["postgre/HOST"] = server.socketDir();
    host.ini["postgre/PORT"] = std::to_string(server.port());
    host.login["postgre/database"] = "imp_run";
    host.login["postgre/user"] = kRole;
    host.SetTargetLogin("postgre", kPassword);
    world.session->SetText("CASE_INSENS_DATA", "1");

    // The sequence of the orders' default is an initialization object.
    auto writeSql = [&](const std::string& name, const std::string& text) {
        std::ofstream(world.dir / (name + ".sql")) << text << "\n";
    };
    auto sequence = host.AddObject("Sequence", "orders_id_seq", "orders_id_seq", 0, true);
    writeSql("orders_id_seq", "CREATE SEQUENCE public.orders_id_seq;");

    const std::vector<TableSpec> specs = {
        {"customers",
         {{"id", "INTEGER"}, {"name", "TEXT"}},
         "CREATE TABLE public.customers (id INTEGER PRIMARY KEY, name TEXT COLLATE mvcol_ci_nondet);",
         "",
         "1|Alice\n2|bob\n"},
        {"orders",
         {{"id", "INTEGER"}, {"customer", "INTEGER"}},
         "CREATE TABLE public.orders (id INTEGER PRIMARY KEY DEFAULT nextval('public.orders_id_seq'), customer "
         "INTEGER);",
         "ALTER TABLE public.orders ADD CONSTRAINT orders_fk FOREIGN KEY (customer) REFERENCES public.customers (id);",
         "10|1\n11|2\n12|1\n"},
    };
    std::vector<std::shared_ptr<ddltest::Exporter>> exporters;
    std::vector<std::shared_ptr<ddltest::Item>> keep;
    for (const TableSpec& spec : specs) {
        auto table = host.AddTable("public", spec.name, spec.name);
        host.SetCurrentObject(table);
        host.SetOutFilesName(spec.name.c_str());
        auto exporter = std::make_shared<ddltest::Exporter>();
        for (const auto& [column, type] : spec.columns)
            exporter->columns.push_back(std::make_shared<ddltest::ColumnDescription>(column, type));
        exporters.push_back(exporter);
        const std::string q = "public." + spec.name;
        VQDBObjectInfoList items = {ddltest::MakeItem("Table", spec.create, q), ddltest::MakeItem("TableData", "", q)};
        if (!spec.foreignKey.empty())
            items.push_back(ddltest::MakeItem("ForeignKey", spec.foreignKey, q));
        for (const auto& item : items)
            keep.push_back(std::static_pointer_cast<ddltest::Item>(item));
        CTableDDLGenerator generator(&host, exporter, table);
        ASSERT_EQ(generator.Generate(table, items.begin(), items.end()), 0) << spec.name;
        generator.CreateBourneShellScript();
        std::ofstream(world.dir / (spec.name + ".txt")) << spec.data;
    }
    host.SetCurrentObject(nullptr);

    // A function and a view, written and registered as the object writer
    // does.
    auto function = host.AddObject("Function", "f_count", "f_count");
    writeSql("f_count", "CREATE OR REPLACE FUNCTION public.f_count() RETURNS bigint LANGUAGE plpgsql AS $$ "
                        "BEGIN RETURN (SELECT count(*) FROM public.orders); END $$;");
    auto view = host.AddObject("View", "v_orders", "v_orders");
    writeSql("v_orders", "CREATE VIEW public.v_orders AS SELECT o.id, c.name FROM public.orders o "
                         "JOIN public.customers c ON c.id = o.customer;");
    for (const auto& [object, name, type, label] :
         std::vector<std::tuple<std::shared_ptr<ddltest::Item>, std::string, int, std::string>>{
             {sequence, "orders_id_seq", 5, "Sequence"}, {function, "f_count", 7, "Function"},
             {view, "v_orders", 2, "View"}}) {
        host.SetCurrentObject(object);
        ASSERT_EQ(host.GetObjectDDLGenerator()->CreateBourneShellScriptForDatabaseObject(name.c_str(), type,
                                                                                         label.c_str(), nullptr, false),
                  0);
    }
    host.SetCurrentObject(nullptr);

    host.CreateGeneralCmdOrScript();
    ASSERT_FALSE(host.ImportScriptFailed()) << log.sink().log;
    const fs::path script = world.dir / "morvane_all.sh";
    ASSERT_TRUE(fs::exists(script));
    EXPECT_EQ(ShellFindings(script), "");

    // psql behind a shim that records its arguments; the launcher runs the
    // script with "all", from the output folder.
    morvane::testing::TempDir bin;
    const fs::path calls = morvane::testing::ClientShim(bin.path(), "psql", "/usr/bin/psql");
    // The import takes the password from the environment, as the user's
    // shell hands it on, never from the output folder.
    setenv("MORVANE_TARGET_PASSWORD", kPassword.c_str(), 1);
    ArgvWatch watch(kPassword);
    auto run = ddltest::RunTool({"env", "-C", world.dir.path().string(), "-u", "PGPASSWORD",
                                 "PATH=" + bin.path().string() + ":/usr/bin:/bin",
                                 std::string(MORVANE_BIN_DIR) + "/VQImLA", "/BAT=" + script.string(), "/ARG=all", "/D=PostgreSQL"});
    watch.Stop();
    unsetenv("MORVANE_TARGET_PASSWORD");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_GT(watch.seen(), 0);
    EXPECT_EQ(watch.found(), "");

    // Everything arrived.
    auto q = [&](const std::string& sql) { return server.query(sql, "imp_run"); };
    EXPECT_EQ(q("SELECT count(*) FROM pg_language WHERE lanname = 'plpgsql'"), "1");
    EXPECT_EQ(q("SELECT string_agg(collname, ',' ORDER BY collname) FROM pg_collation WHERE collname LIKE 'mvcol%'"),
              "mvcol_ci_det,mvcol_ci_nondet");
    EXPECT_EQ(q("SELECT count(*) FROM public.customers WHERE name = 'ALICE'"), "1");
    EXPECT_EQ(q("SELECT count(*) FROM public.orders"), "3");
    EXPECT_EQ(q("SELECT count(*) FROM pg_constraint WHERE conname = 'orders_fk'"), "1");
    EXPECT_EQ(q("SELECT public.f_count()"), "3");
    EXPECT_EQ(q("SELECT string_agg(name, ',' ORDER BY id) FROM public.v_orders"), "Alice,bob,Alice");

    // The launcher's trace holds the start and finish lines, in order.
    const std::string trace = readFile(world.dir / "morvane_imp.log");
    std::size_t at = 0;
    for (const std::string line :
         {"morvane_all.sh> Importing to DBMS: PostgreSQL", "Specifies Password", "Import initialization",
          "Run orders_id_seq script", "orders_id_seq> Finish call script", "Create plpgsql language",
          "Create collation", "Run create_collation script",
          "Importing tables ordered by referential constraints (2 tables)", "Run customers script",
          "customers> Finish call script", "Run orders script", "orders> Finish call script",
          "morvane_all.sh> Finish script", "Total imported objects: 5, 5 succeeded, 0 failed."}) {
        const std::size_t found = trace.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << trace;
        at = found;
    }
    const std::size_t tablesDone = trace.find("orders> Finish call script");
    const std::size_t allDone = trace.find("morvane_all.sh> Finish script");
    for (const char* object : {"v_orders> Finish call script", "f_count> Finish call script"}) {
        const std::size_t found = trace.find(object);
        EXPECT_TRUE(found != std::string::npos && found > tablesDone && found < allDone) << object << "\n" << trace;
    }

    // The password: on no command line, in no log and no file others read.
    const std::string argv = readFile(calls);
    EXPECT_NE(argv.find("--file create_collation.sql"), std::string::npos) << argv;
    EXPECT_EQ(argv.find("pw 'q'"), std::string::npos) << argv;
    EXPECT_EQ(log.sink().log.find(kPassword), std::string::npos);
    EXPECT_EQ(log.sink().trace.find(kPassword), std::string::npos);
    EXPECT_EQ(run.out.find(kPassword), std::string::npos);
    EXPECT_EQ(run.err.find(kPassword), std::string::npos);
    for (const auto& entry : fs::recursive_directory_iterator(world.dir.path())) {
        if (!entry.is_regular_file())
            continue;
        const auto permissions = entry.status().permissions();
        if ((permissions & (fs::perms::others_read | fs::perms::group_read)) == fs::perms::none) {
            EXPECT_EQ(permissions & fs::perms::all, fs::perms::owner_all & entry.status().permissions())
                << entry.path();
            continue;
        }
        EXPECT_EQ(readFile(entry.path()).find(kPassword), std::string::npos) << entry.path();
    }
    EXPECT_EQ(world.Mode("password_info.sh"), 0700u);

    // The analysing launcher of PostgreSQL imports runs the same script
    // into a fresh database and finds no error in what it prints.
    server.query("DROP DATABASE imp_run");
    server.query("CREATE DATABASE imp_run");
    setenv("MORVANE_TARGET_PASSWORD", kPassword.c_str(), 1);
    auto analysed = ddltest::RunTool({"env", "-C", world.dir.path().string(), "-u", "PGPASSWORD",
                                      std::string(MORVANE_BIN_DIR) + "/VQImLA", "/BAT=" + script.string(),
                                      "/ARG=all", "/D=PostgreSQL"});
    unsetenv("MORVANE_TARGET_PASSWORD");
    EXPECT_EQ(analysed.exitCode, 0) << analysed.out << analysed.err << readFile(world.dir / "morvane_imp.log");
    EXPECT_EQ(q("SELECT count(*) FROM public.orders"), "3");
}

} // namespace
} // namespace importtest
