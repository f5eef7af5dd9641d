// A table's shell script, made by the table DDL generator with the MariaDB
// writer, creates the table and loads every data part and the conflict file
// into a throwaway MariaDB with LOAD DATA LOCAL INFILE, logging in with a
// password that only the password script holds.
#include "ddl/testing/Golden.h"
#include "ddl/testing/WriterHost.h"

#include "access/CVQDBOptionWrapper.h"
#include "support/ClientShim.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace ddltest {
namespace {

namespace fs = std::filesystem;

class BinaryColumn : public ColumnDescription {
public:
    using ColumnDescription::ColumnDescription;
    bool IsLongData() const override { return true; }
    int GetLOBType() const override { return 2; }
};

TEST(MariaDbLoadRun, AllCreatesTheTableAndLoadsEveryPartAndTheConflictFile)
{
    auto& server = morvane::testing::MariaDbServer::instance();
    server.query("DROP DATABASE IF EXISTS morvane_wr; CREATE DATABASE morvane_wr;"
                 "DROP USER IF EXISTS 'morvane_pw'@'127.0.0.1';"
                 "CREATE USER 'morvane_pw'@'127.0.0.1' IDENTIFIED BY 'pw''s \"$(secret)\" 1';"
                 "GRANT ALL ON morvane_wr.* TO 'morvane_pw'@'127.0.0.1';"
                 "CREATE TABLE morvane_wr.wr_expected (id INT, name VARCHAR(40), note TEXT, bin VARBINARY(16)) "
                 "CHARACTER SET utf8mb4;"
                 "INSERT INTO morvane_wr.wr_expected VALUES (1, 'plain', 'a \"quoted\" word', X'DEADBEEF'),"
                 " (2, NULL, 'NULL', X'00FF'), (3, '', '', X''), (4, 'line1\\r\\nline2', 'emoji \xf0\x9f\x98\x80 \xc3\xa9', NULL),"
                 " (5, 'a,b', 'x\\r\\ny', X'AB'), (6, 'tail\\r\\n', NULL, X'00');");

    WriterWorld world;
    const fs::path folder = world.dir / "it's data";
    fs::create_directories(folder);
    WriterHost& host = world.host;
    host.SetFolder(folder.string());
    host.SetOrder(IMPORT_ORDER_CLEAN);
    host.SetTarget(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 10, 11);
    host.targetText = "MariaDB";
    host.SetSource({VQDB_DB_ORA});
    host.SetFormat(CSV);
    host.SetDelimiters(",", "\r\n", "\\r\\n");
    host.SetParts(1, true);
    world.session->SetText("CHARACTER_SET", "UTF8");
    CVQDBOptionWrapper::SetOptSetParam<bool>(world.session.get(), "ENABLE_LOCAL_LOAD", true);
    world.table = MakeTable("morvane_wr", "wr_orders");
    host.SetCurrentObject(world.table);
    host.SetOutFilesName("orders");
    world.exporter->columns = {std::make_shared<ColumnDescription>("id", "INT"),
                               std::make_shared<ColumnDescription>("name", "VARCHAR"),
                               std::make_shared<ColumnDescription>("note", "TEXT"),
                               std::make_shared<BinaryColumn>("bin", "BLOB")};
    host.ini["MariaDB/HOST"] = "127.0.0.1";
    host.ini["MariaDB/PORT"] = std::to_string(server.port());
    host.login["MariaDB/database"] = "morvane_wr";
    host.login["MariaDB/user"] = "morvane_pw";
    host.login["MariaDB/pwd"] = "pw's \"$(secret)\" 1";
    world.Add("Table", "CREATE TABLE morvane_wr.wr_orders (id INT, name VARCHAR(40), note TEXT, bin VARBINARY(16)) "
                       "CHARACTER SET utf8mb4;");
    world.Add("TableData", "");
    ASSERT_EQ(world.Generate(), 0);
    world.MakeGenerator()->CreateBourneShellScript();
    for (const char* data : {"orders.txt", "orders2.txt", "orders_del.txt"})
        fs::copy_file(fs::path(MORVANE_FIXTURES_DIR) / "../ddl/writers/mysql/fixtures/data" / data, folder / data);

    const fs::path script = folder / "orders.sh";
    auto check = RunTool({"shellcheck", "-S", "warning", "-e", "SC2034", script.string()});
    EXPECT_EQ(check.exitCode, 0) << check.out;

    std::ofstream(folder / "password_info.sh") << "export MYSQL_PWD='pw'\\''s \"$(secret)\" 1'\n";
    chmod((folder / "password_info.sh").c_str(), 0700);
    morvane::testing::TempDir bin;
    const fs::path calls = morvane::testing::ClientShim(bin.path(), "mysql", "/usr/bin/mariadb --no-defaults");
    auto run = RunTool({"env", "-C", folder.string(), "-u", "MYSQL_PWD", "PATH=" + bin.path().string() + ":/usr/bin:/bin",
                        "bash", "-c", ". ./password_info.sh && exec bash ./orders.sh all"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    std::string logs;
    for (const char* log : {"orders.log", "orders2.log", "orders_del.log"})
        logs += morvane::testing::readFile(folder / log);
    EXPECT_EQ(logs.find("ERROR"), std::string::npos) << logs;
    EXPECT_EQ(logs.find("Warnings: 1"), std::string::npos) << logs;
    EXPECT_EQ(server.query("SELECT COUNT(*) FROM morvane_wr.wr_orders"), "6") << logs;
    EXPECT_EQ(server.query("SELECT COUNT(*) FROM morvane_wr.wr_expected e LEFT JOIN morvane_wr.wr_orders o "
                           "ON o.id = e.id WHERE MD5(CONCAT_WS('|', o.id, IFNULL(o.name, '<null>'), "
                           "IFNULL(o.note, '<null>'), IFNULL(HEX(o.bin), '<null>'))) <=> "
                           "MD5(CONCAT_WS('|', e.id, IFNULL(e.name, '<null>'), IFNULL(e.note, '<null>'), "
                           "IFNULL(HEX(e.bin), '<null>'))) IS NOT TRUE"),
              "0")
        << server.query("SELECT id, name, HEX(note), HEX(bin) FROM morvane_wr.wr_orders");

    const std::string argv = morvane::testing::readFile(calls);
    // Every load ran with the client's file-reading switch, none with a
    // password option.
    EXPECT_NE(argv.find("--local-infile --host=127.0.0.1 --user=morvane_pw --port="), std::string::npos) << argv;
    EXPECT_EQ(argv.find("--password"), std::string::npos) << argv;
    for (const fs::path& file : {calls, folder / "orders.sh", folder / "orders.log", folder / "orders.ldi"})
        EXPECT_EQ(morvane::testing::readFile(file).find("secret"), std::string::npos) << file;
}

} // namespace
} // namespace ddltest
