// A table's shell script, made by the table DDL generator with the MariaDB
// writer, creates the table and loads every data part and the conflict file
// into a throwaway MariaDB with LOAD DATA LOCAL INFILE, logging in with a
// password that only the password script holds.
#include "ddl/testing/Golden.h"
#include "ddl/testing/WriterHost.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/RowStarts.h"
#include "support/ClientShim.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>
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

// The run of one MariaDB table `table` of `database`, written as `stem`
// into "it's data" of the world's folder, loaded by `user` on the server's
// port: what both tests share.
fs::path MariaDbRun(WriterWorld& world, const std::string& database, const char* table, const char* stem,
                    const std::string& user)
{
    const fs::path folder = world.dir / "it's data";
    fs::create_directories(folder);
    WriterHost& host = world.host;
    host.SetFolder(folder.string());
    host.SetTarget(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 10, 11);
    host.targetText = "MariaDB";
    world.session->SetText("CHARACTER_SET", "UTF8");
    CVQDBOptionWrapper::SetOptSetParam<bool>(world.session.get(), "ENABLE_LOCAL_LOAD", true);
    world.table = MakeTable(database.c_str(), table);
    host.SetCurrentObject(world.table);
    host.SetOutFilesName(stem);
    host.ini["MariaDB/HOST"] = "127.0.0.1";
    host.ini["MariaDB/PORT"] = std::to_string(morvane::testing::MariaDbServer::instance().port());
    host.login["MariaDB/database"] = database;
    host.login["MariaDB/user"] = user;
    return folder;
}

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
                 " (2, NULL, 'NULL', X'00FF'), (3, '', '', X''), (4, 'line1\\r\\nline2', 'emoji \xf0\x9f\x98\x80 "
                 "\xc3\xa9', NULL),"
                 " (5, 'a,b', 'x\\r\\ny', X'AB'), (6, 'tail\\r\\n', NULL, X'00');");

    WriterWorld world;
    const fs::path folder = MariaDbRun(world, "morvane_wr", "wr_orders", "orders", "morvane_pw");
    WriterHost& host = world.host;
    host.SetOrder(IMPORT_ORDER_CLEAN);
    host.SetSource({VQDB_DB_ORA});
    host.SetFormat(CSV);
    host.SetDelimiters(",", "\r\n", "\\r\\n");
    host.SetParts(1, true);
    world.exporter->columns = {
        std::make_shared<ColumnDescription>("id", "INT"), std::make_shared<ColumnDescription>("name", "VARCHAR"),
        std::make_shared<ColumnDescription>("note", "TEXT"), std::make_shared<BinaryColumn>("bin", "BLOB")};
    host.login["MariaDB/pwd"] = "pw's \"$(secret)\" 1";
    world.Add("Table",
              "CREATE TABLE morvane_wr.wr_orders (id INT, name VARCHAR(40), note TEXT, bin VARBINARY(16)) "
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
    auto run =
        RunTool({"env", "-C", folder.string(), "-u", "MYSQL_PWD", "PATH=" + bin.path().string() + ":/usr/bin:/bin",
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

// A data file of 16 MiB or more loads in two pieces side by side, each on
// a client of its own, cut where the exporter's list says a row starts,
// kept together or not at all: every row arrives
// once, and a row the server refuses in any piece leaves none of the
// file's rows in the table, as one load of the whole file would. Where the
// table holds more clients (MORVANE_PIECES, from the general script) a
// file of 16 MiB a client loads in as many pieces.
TEST(MariaDbLoadRun, ALargeDataFileLoadsInPiecesWholeOrNotAtAll)
{
    auto& server = morvane::testing::MariaDbServer::instance();
    server.query("DROP DATABASE IF EXISTS morvane_wp; CREATE DATABASE morvane_wp;"
                 "DROP USER IF EXISTS 'morvane_wp'@'127.0.0.1'; CREATE USER 'morvane_wp'@'127.0.0.1';"
                 "GRANT ALL ON morvane_wp.* TO 'morvane_wp'@'127.0.0.1';");

    WriterWorld world;
    const fs::path folder = MariaDbRun(world, "morvane_wp", "wp_lines", "lines", "morvane_wp");
    WriterHost& host = world.host;
    host.SetOrder(IMPORT_ORDER_FAST);
    host.SetSource({VQDB_DB_POSTGRESQL});
    host.SetFormat(TAB);
    host.SetDelimiters("\t", "\n", "\\n");
    host.SetParts(0, false);
    world.exporter->columns = {std::make_shared<ColumnDescription>("id", "INT"),
                               std::make_shared<ColumnDescription>("note", "TEXT")};
    world.Add("Table", "CREATE TABLE morvane_wp.wp_lines (id INT PRIMARY KEY, note TEXT) CHARACTER SET utf8mb4;");
    world.Add("TableData", "");
    ASSERT_EQ(world.Generate(), 0);
    world.MakeGenerator()->CreateBourneShellScript();

    const fs::path slots = world.dir / "slots";
    fs::create_directories(slots / "2");
    morvane::testing::TempDir bin;
    morvane::testing::ClientShim(bin.path(), "mysql", "/usr/bin/mariadb --no-defaults");
    const std::string sums = "SELECT COUNT(*), SUM(CRC32(CONCAT(id, '|', note))) FROM morvane_wp.wp_lines";
    // 17 MiB of rows without more clients, 68 MiB with four; a quote, a
    // backslash and a four-byte letter in some rows.
    for (const auto& [clients, rows, pieces] : {std::tuple{0, 440000, 2u}, {4, 1760000, 4u}}) {
        SCOPED_TRACE(std::to_string(clients) + " clients");
        {
            // With the row starts the exporter lists beside such a file,
            // where the load script cuts it.
            std::ofstream data(folder / "lines.txt", std::ios::binary);
            std::ofstream starts(folder / (std::string("lines.txt") + RowStarts::kSuffix), std::ios::binary);
            long long listed = -RowStarts::kSpacingBytes;
            for (int id = 1; id <= rows; ++id) {
                const long long at = static_cast<long long>(data.tellp());
                if (at >= listed + RowStarts::kSpacingBytes)
                    starts << (listed = at) << "\n";
                data << id << "\tnote " << id << (id % 3 == 0 ? " a \"q\" \\ \xf0\x9f\x98\x80" : "")
                     << " ................"
                     << "\n";
            }
        }
        ASSERT_GE(fs::file_size(folder / "lines.txt"), (pieces > 2 ? pieces : 1u) * 16u * 1024 * 1024);
        const fs::path script = folder / "lines.sh";
        auto check = RunTool({"shellcheck", "-S", "warning", "-e", "SC2034", script.string()});
        EXPECT_EQ(check.exitCode, 0) << check.out;

        auto step = [&, clients = clients](const char* word) {
            std::vector<std::string> command = {"env", "-C", folder.string(),
                                                "PATH=" + bin.path().string() + ":/usr/bin:/bin"};
            if (clients > 0)
                command.insert(command.end(),
                               {"MORVANE_SLOTS=" + slots.string(), "MORVANE_SLOT_COUNT=1",
                                "MORVANE_SPARE_SLOT=" + (slots / "2").string(),
                                "MORVANE_PIECES=" + std::to_string(clients)});
            command.insert(command.end(), {"bash", "./lines.sh", word});
            return RunTool(command);
        };
        // -1: no refused row; otherwise the id the server refuses.
        for (const int refused : {-1, 10, rows - 10}) {
            SCOPED_TRACE("refused row " + std::to_string(refused));
            fs::remove(folder / "lines.log");
            server.query("DROP TABLE IF EXISTS morvane_wp.wp_lines");
            ASSERT_EQ(step("table").exitCode, 0);
            if (refused > 0)
                server.query("DELIMITER //\nCREATE TRIGGER morvane_wp.wp_refuse BEFORE INSERT ON morvane_wp.wp_lines "
                             "FOR EACH ROW BEGIN IF NEW.id = " +
                             std::to_string(refused) +
                             " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused here'; END IF; END//\n"
                             "DELIMITER ;\n");
            const auto run = step("import");
            const std::string log = morvane::testing::readFile(folder / "lines.log");
            const std::string shown = run.out + run.err;
            // The pieces ran, each on its own client.
            EXPECT_NE(log.find("LOAD DATA LOCAL INFILE '/dev/fd/3'"), std::string::npos) << log;
            if (refused < 0) {
                EXPECT_EQ(shown.find("ERROR"), std::string::npos) << shown;
                std::size_t loaded = 0, lines = 0;
                for (std::size_t at = log.find("Records: "); at != std::string::npos;
                     at = log.find("Records: ", at + 1)) {
                    loaded += std::stoul(log.substr(at + 9));
                    ++lines;
                }
                EXPECT_EQ(lines, pieces) << log;
                EXPECT_EQ(loaded, static_cast<std::size_t>(rows)) << log;
                EXPECT_EQ(server.query(sums),
                          server.query("SELECT COUNT(*), SUM(CRC32(CONCAT(seq, '|', 'note ', seq, IF(seq % 3 = 0, "
                                       "' a \"q\" \\\\ \xf0\x9f\x98\x80', ''), ' ................'))) FROM seq_1_to_" +
                                           std::to_string(rows),
                                       "morvane_wp"));
            } else {
                EXPECT_NE(shown.find("refused here"), std::string::npos) << shown;
                EXPECT_NE(
                    shown.find("The rows of this piece of the data file are not kept: another piece did not load"),
                    std::string::npos)
                    << shown;
                EXPECT_EQ(server.query(sums), "0\tNULL");
            }
        }
    }
    server.query("DROP DATABASE morvane_wp; DROP USER 'morvane_wp'@'127.0.0.1'");
}

} // namespace
} // namespace ddltest
