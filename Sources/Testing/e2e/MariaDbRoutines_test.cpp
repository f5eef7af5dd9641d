// Stored routines and triggers of a MariaDB source through the real
// Morvane and VQImLA, into PostgreSQL and into MariaDB, twice each.
//
// The catalogue's ROUTINE_DEFINITION is the routine's body alone: read as
// the routine's text, a procedure whose body was one DELETE converted as an
// ordinary DELETE, and the import ran it after the data load and emptied
// the table, with both programs saying all was well. A routine and a
// trigger are read as their whole CREATE now. Into PostgreSQL the installed
// rules, which do not convert them, leave each one named for manual work
// with its text written back as a comment; into MariaDB each is made as the
// source server shows it. Either way every table keeps its rows, no load
// script runs a statement that is not a table's own or inside a program's
// CREATE, and the converter's exit code says what was left.
#include "support/Catalogues.h"
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::TempDir;

namespace {


const char* kTables = R"SQL(
CREATE TABLE orders (id INT PRIMARY KEY, qty INT NOT NULL);
INSERT INTO orders VALUES (1, 10), (2, 20), (3, 30);
CREATE TABLE `audit log` (id INT AUTO_INCREMENT PRIMARY KEY, note VARCHAR(40));
INSERT INTO `audit log` (note) VALUES ('first'), ('it''s second');
)SQL";

// One routine of each body shape a catalogue holds, a trigger per timing.
const char* kRoutines = R"SQL(DELIMITER //
CREATE PROCEDURE p_delete() DELETE FROM orders//
CREATE PROCEDURE p_insert() INSERT INTO orders VALUES (99, 1)//
CREATE PROCEDURE p_update() UPDATE orders SET qty = 0//
CREATE PROCEDURE p_replace() REPLACE INTO orders VALUES (1, 100)//
CREATE PROCEDURE p_select() SELECT * FROM orders//
CREATE PROCEDURE p_call() CALL p_delete()//
CREATE DEFINER = CURRENT_USER PROCEDURE p_block(IN a INT, OUT b INT, INOUT c INT)
  SQL SECURITY INVOKER COMMENT 'it''s a block'
BEGIN
  DELETE FROM orders WHERE id = a;
  SET b = 1;
  SET c = c + 1;
END//
CREATE PROCEDURE `it's "odd"; DELETE`() DELETE FROM `audit log`//
CREATE FUNCTION f_count() RETURNS INT READS SQL DATA RETURN (SELECT COUNT(*) FROM orders)//
CREATE FUNCTION f_plus(a INT) RETURNS INT DETERMINISTIC RETURN a + 1//
CREATE TRIGGER t_bi BEFORE INSERT ON orders FOR EACH ROW SET NEW.qty = NEW.qty + 1//
CREATE TRIGGER t_ai AFTER INSERT ON orders FOR EACH ROW INSERT INTO `audit log` (note) VALUES ('ins')//
CREATE TRIGGER t_bu BEFORE UPDATE ON orders FOR EACH ROW SET NEW.qty = 0//
CREATE TRIGGER t_au AFTER UPDATE ON orders FOR EACH ROW DELETE FROM `audit log`//
CREATE TRIGGER t_bd BEFORE DELETE ON orders FOR EACH ROW BEGIN DELETE FROM `audit log`; END//
CREATE TRIGGER t_ad AFTER DELETE ON orders FOR EACH ROW UPDATE `audit log` SET note = 'gone'//
DELIMITER ;
)SQL";

const char* kProcedures[] = {"p_delete", "p_insert", "p_update", "p_replace", "p_select", "p_call", "p_block",
                             "it's \"odd\"; DELETE"};
const char* kFunctions[] = {"f_count", "f_plus"};
const char* kTriggers[] = {"t_bi", "t_ai", "t_bu", "t_au", "t_bd", "t_ad"};

// Every row of both tables as text, in key order.
const char* kMariaDbRows =
    "SELECT CONCAT((SELECT GROUP_CONCAT(CONCAT_WS('|', id, qty) ORDER BY id SEPARATOR ';') FROM orders), '/',"
    " (SELECT GROUP_CONCAT(CONCAT_WS('|', id, note) ORDER BY id SEPARATOR ';') FROM `audit log`))";
const char* kPostgreSqlRows =
    "SELECT concat((SELECT string_agg(concat_ws('|', id, qty), ';' ORDER BY id) FROM rt_source.orders), '/',"
    " (SELECT string_agg(concat_ws('|', id, note), ';' ORDER BY id) FROM rt_source.\"audit log\"))";

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The lines of the output folder's SQL files that a client would run and
// that change rows, or read them outside a table's own scripts (whose
// catalogue queries are the run's own): none may stand there. The lines
// of a program's CREATE inside its DELIMITER block are its body, which the
// client hands to the server whole and nothing runs.
std::vector<std::string> RowStatements(const fs::path& out)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() != ".sql")
            continue;
        const std::string file = entry.path().filename().string();
        const bool tableScript = file.find("orders") != std::string::npos || file.find("audit") != std::string::npos;
        std::istringstream lines(readFile(entry.path()));
        bool inBlock = false;
        for (std::string line; std::getline(lines, line);) {
            if (line == "DELIMITER //" || line == "DELIMITER ;") {
                inBlock = line == "DELIMITER //";
                continue;
            }
            const std::size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line.compare(start, 2, "--") == 0 || inBlock)
                continue;
            const std::string word = Upper(line.substr(start, line.find_first_of(" \t(;", start) - start));
            for (const char* dml : {"DELETE", "INSERT", "UPDATE", "REPLACE", "SELECT", "CALL", "TRUNCATE", "MERGE"})
                if (word == dml && (word != "SELECT" || !tableScript))
                    found.push_back(file + ": " + line);
        }
    }
    return found;
}

struct Leg : morvane::testing::Migration {
    std::string generalScript;
};

Leg Migrate(const fs::path& folder, std::vector<std::string> args, const std::string& launcherTarget)
{
    fs::remove_all(folder / "out");
    args.insert(args.begin(), "/U=root");
    Leg leg;
    static_cast<morvane::testing::Migration&>(leg) =
        morvane::testing::Migrate(folder, morvane::testing::MariaDbSource("rt_source"), args, launcherTarget);
    // A run that wrote no general script fails on the checks, which show
    // the converter's output.
    if (fs::exists(leg.out / "morvane_all.sh"))
        leg.generalScript = readFile(leg.out / "morvane_all.sh");
    return leg;
}

// What every leg must show: the routines and triggers each named for
// manual work and never called, the tables loaded, no row statement left
// to run, and a converter exit code that says objects were left.
void ExpectRoutinesLeftByName(const Leg& leg, const fs::path& out)
{
    EXPECT_NE(leg.convert.exitCode, 0) << Describe(leg.convert);
    EXPECT_NE(leg.log.find("Stored procedures: 8, converted 0, failed 8"), std::string::npos) << leg.log;
    EXPECT_NE(leg.log.find("Functions: 2, converted 0, failed 2"), std::string::npos) << leg.log;
    EXPECT_NE(leg.log.find("Triggers: 6, converted 0, failed 6"), std::string::npos) << leg.log;
    const auto named = [&](const char* kind, const std::string& name) {
        EXPECT_NE(leg.log.find("not covered by the installed rule sets: " + std::string(kind) + " rt_source." + name),
                  std::string::npos)
            << kind << " " << name << "\n" << leg.log;
    };
    for (const char* name : kProcedures)
        named("stored procedure", name);
    for (const char* name : kFunctions)
        named("function", name);
    for (const char* name : kTriggers)
        named("trigger", name);
    EXPECT_EQ(leg.import.exitCode, 0) << Describe(leg.import);
    EXPECT_EQ(RowStatements(out), std::vector<std::string>{});
    // Each routine's and trigger's step of the general script is a comment.
    std::istringstream lines(leg.generalScript);
    for (std::string line; std::getline(lines, line);)
        for (const char* name : {"p_", "f_", "t_", "odd"})
            if (line.find("./'rt_source_" + std::string(name)) != std::string::npos ||
                line.find("./'" + std::string(name)) != std::string::npos)
                EXPECT_EQ(line.rfind("# (Converter error) ", 0), 0u) << line;
}

std::string ShownProgram(const std::string& database, const std::string& kind, const std::string& name)
{
    return morvane::testing::MariaDbShownProgram(MariaDbServer::instance(), database, kind, name);
}

// What a leg into MariaDB must show: every routine and trigger made as the
// source shows it, none named for manual work, the tables loaded (a
// trigger is made after the rows arrive), no row statement to run outside
// a program's CREATE.
void ExpectRoutinesCarried(const Leg& leg, const fs::path& out)
{
    EXPECT_EQ(leg.convert.exitCode, 0) << Describe(leg.convert) << leg.log;
    EXPECT_NE(leg.log.find("Stored procedures: 8, converted 8, failed 0"), std::string::npos) << leg.log;
    EXPECT_NE(leg.log.find("Functions: 2, converted 2, failed 0"), std::string::npos) << leg.log;
    EXPECT_NE(leg.log.find("Triggers: 6, converted 6, failed 0"), std::string::npos) << leg.log;
    EXPECT_EQ(leg.log.find("not covered by the installed rule sets"), std::string::npos) << leg.log;
    EXPECT_EQ(leg.import.exitCode, 0) << Describe(leg.import);
    EXPECT_EQ(RowStatements(out), std::vector<std::string>{});
    const auto same = [](const char* kind, const std::string& name) {
        EXPECT_EQ(ShownProgram("rt_copy", kind, name), ShownProgram("rt_source", kind, name)) << kind << " " << name;
    };
    for (const char* name : kProcedures)
        same("PROCEDURE", name);
    for (const char* name : kFunctions)
        same("FUNCTION", name);
    for (const char* name : kTriggers)
        same("TRIGGER", name);
}

} // namespace

TEST(MariaDbRoutines, RoutinesAndTriggersAreLeftByNameAndNoRowOfATableChanges)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS rt_source; CREATE DATABASE rt_source CHARACTER SET utf8mb4;"
             " DROP DATABASE IF EXISTS rt_copy; CREATE DATABASE rt_copy CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    my.query(kTables, "rt_source");
    const ProcessResult made = my.mysql(kRoutines, "rt_source");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string rows = my.query(kMariaDbRows, "rt_source");
    ASSERT_EQ(rows, "1|10;2|20;3|30/1|first;2|it's second");
    pg.query("DROP DATABASE IF EXISTS rt_pg WITH (FORCE)");
    pg.query("CREATE DATABASE rt_pg");
    pg.query("CREATE SCHEMA rt_source", "rt_pg");

    TempDir work;
    const std::string pgPort = std::to_string(pg.port());
    const std::string myPort = std::to_string(my.port());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        {
            SCOPED_TRACE("into PostgreSQL, /O");
            const fs::path folder = work.path() / "pg";
            const Leg leg = Migrate(folder,
                                    {"/O=rt_source.*", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + pgPort,
                                     "/TD=rt_pg", "/TU=" + pg.user()},
                                    "PostgreSQL");
            ExpectRoutinesLeftByName(leg, folder / "out");
            EXPECT_EQ(pg.query(kPostgreSqlRows, "rt_pg"), rows);
            EXPECT_EQ(pg.query("SELECT count(*) FROM pg_proc WHERE pronamespace = 'rt_source'::regnamespace", "rt_pg"),
                      "0");
        }
        {
            SCOPED_TRACE("into MariaDB, /T /SP /FN /TG");
            const fs::path folder = work.path() / "my";
            const Leg leg = Migrate(folder,
                                    {"/T=rt_source.*", "/SP=*.*", "/FN=*.*", "/TG=*.*", "/TARGET=MariaDB",
                                     "/TH=127.0.0.1:" + myPort, "/TD=rt_copy", "/TU=root"},
                                    "MariaDB");
            ExpectRoutinesCarried(leg, folder / "out");
            EXPECT_EQ(my.query(kMariaDbRows, "rt_copy"), rows);
            EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = 'rt_copy'"),
                      "10");
            EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = 'rt_copy'"),
                      "6");
        }
        // The source is read, never written.
        EXPECT_EQ(my.query(kMariaDbRows, "rt_source"), rows);
    }
    my.query("DROP DATABASE rt_copy; DROP DATABASE rt_source");
    pg.query("DROP DATABASE rt_pg WITH (FORCE)");
}
