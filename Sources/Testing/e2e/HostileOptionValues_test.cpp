// Values of switches and options files nobody here wrote, run as a user runs
// them: bin/Morvane reads a small SQLite table over its ODBC driver with a
// hostile client folder, delimiter or login value, and bin/VQImLA runs the
// generated scripts into a throwaway PostgreSQL or MariaDB. A value never
// changes what a shell line or a statement does: no canary file or table
// appears, and each value is either refused by name before anything is
// written or carried as data (the rows arrive whole).
#include "support/DbServers.h"
#include "support/InstalledCopy.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ServerAccounts.h"
#include "support/ShellStep.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::Step;
using morvane::testing::TempDir;

namespace {

const char* kRole = "ho_loader";
const char* kPwned = "CREATE TABLE ho_pwned AS SELECT 1 i;-- ";

// A word for the test's own shell lines.
std::string Shell(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

enum class Into { PostgreSql, MariaDb };
enum class Outcome {
    Loaded,      // the rows arrive whole, both programs exit 0
    Refused,     // the converter ends with 255 naming the value; nothing written
    TableFails,  // the table whose load would carry the value fails by name; nothing of it loads
    NothingRuns  // the import fails (no client there), and nothing of the value runs
};

struct OptionCase {
    const char* label;
    Into into;
    std::string ini;   // lines of the target's section
    std::string args;  // more switches, each a shell word of its own
    Outcome outcome;
    std::string says = {};  // what a refusal says
};

class HostileOptionValues : public ::testing::TestWithParam<OptionCase> {};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.label; }

// A client folder of the user's whose name holds what a shell reads in
// double quotes and bare (an options file's value keeps no quotes): the
// import must find the clients there, and run nothing else.
const std::string kToolFolder = "tools $(touch ho_canary) `touch ho_canary` & x|y >z";

std::vector<OptionCase> Cases()
{
    return {
        {"BinCommandSubstitutionMariaDb", Into::MariaDb, "BIN=/usr/bin$(touch ho_canary)\n", "", Outcome::NothingRuns},
        {"BinBackQuotesMariaDb", Into::MariaDb, "BIN=/usr/bin`touch ho_canary`\n", "", Outcome::NothingRuns},
        {"BinCommandSubstitutionPostgreSql", Into::PostgreSql, "BIN=/usr/bin$(touch ho_canary)\n", "",
         Outcome::NothingRuns},
        {"BinBackQuotesPostgreSql", Into::PostgreSql, "BIN=/usr/bin`touch ho_canary`\n", "", Outcome::NothingRuns},
        {"BinRealFolderMariaDb", Into::MariaDb, "BIN=@TOOLS@\n", "", Outcome::Loaded},
        {"BinRealFolderPostgreSql", Into::PostgreSql, "BIN=@TOOLS@\n", "", Outcome::Loaded},
        {"LineDelimiterEndingTheLiteralMariaDb", Into::MariaDb, "", Shell(std::string("/LDEL=\\';") + kPwned),
         Outcome::Loaded},
        {"LineDelimiterQuoteMariaDb", Into::MariaDb, "", Shell(std::string("/LDEL=';") + kPwned), Outcome::Loaded},
        {"ColumnDelimiterEndingTheLiteralMariaDb", Into::MariaDb, "",
         "/OF=CSV " + Shell(std::string("/CDEL=\\';") + kPwned), Outcome::Loaded},
        {"ColumnDelimiterQuoteMariaDb", Into::MariaDb, "", "/OF=CSV " + Shell("/CDEL='"), Outcome::Loaded},
        {"ColumnDelimiterBackslashMariaDb", Into::MariaDb, "", "/OF=CSV " + Shell("/CDEL=\\\\"), Outcome::Loaded},
        {"ColumnDelimiterQuotePostgreSql", Into::PostgreSql, "", "/OF=CSV " + Shell("/CDEL='"), Outcome::Loaded},
        // CHARACTER SET takes a name, which no quoting carries.
        {"CharacterSetMoreSqlMariaDb", Into::MariaDb,
         "CHARACTER_SET=latin1 LINES TERMINATED BY 'x' SET id = (SELECT 1 FROM ho_pwned)\n", "", Outcome::TableFails,
         "of the option CHARACTER_SET is no character set name; the load file is not written"},
        {"LineDelimiterLineBreakShellMariaDb", Into::MariaDb, "", Shell("/LDEL=x\n\\! touch ho_canary\n"),
         Outcome::Refused, "the value of /LDEL holds a line break"},
        {"ColumnDelimiterLineBreakPostgreSql", Into::PostgreSql, "", "/OF=CSV " + Shell("/CDEL=,\n\\! touch ho_canary\n"),
         Outcome::Refused, "the value of /CDEL holds a line break"},
        {"DatabaseLineBreakMariaDb", Into::MariaDb, "", Shell("/TD=ho_target\n\\! touch ho_canary"), Outcome::Refused,
         "the value of /TD holds a line break"},
        {"UserLineBreakPostgreSql", Into::PostgreSql, "", Shell("/TU=postgres\n\\! touch ho_canary"),
         Outcome::Refused, "the value of /TU holds a line break"},
        // The decimal point is written into every number: only a character
        // that keeps a number a number is taken.
        {"DecimalPointQuoteInsertsMariaDb", Into::MariaDb, "", "/OF=INS " + Shell("/DECPT='"), Outcome::Refused,
         "the decimal point of /DECPT is ''', which does not keep a number a number"},
        {"DecimalPointBackslashPostgreSql", Into::PostgreSql, "", Shell("/DECPT=\\"), Outcome::Refused,
         "the decimal point of /DECPT is '\\'"},
        {"DecimalPointSemicolonInsertsPostgreSql", Into::PostgreSql, "", "/OF=INS " + Shell("/DECPT=;"),
         Outcome::Refused, "the decimal point of /DECPT is ';'"},
        {"DecimalPointLineBreakMariaDb", Into::MariaDb, "", Shell("/DECPT=\n"), Outcome::Refused,
         "the decimal point of /DECPT is '\\x0A'"},
        {"DecimalPointCommaPostgreSql", Into::PostgreSql, "", "/DECPT=,", Outcome::Refused,
         "the decimal point of /DECPT is ',', which does not keep a number a number for the target; only . is taken"},
        {"DecimalPointOptionsFileSemicolonMariaDb", Into::MariaDb, "[DATA]\nDECIMAL_POINT=;\n", "/OF=INS",
         Outcome::Refused, "the decimal point of the options file's [DATA] DECIMAL_POINT is ';'"},
        {"DecimalPointOptionsFileBackslashPostgreSql", Into::PostgreSql, "[DATA]\nDECIMAL_POINT=\\\n", "",
         Outcome::Refused, "the decimal point of the options file's [DATA] DECIMAL_POINT is '\\'"},
        {"DecimalPointPeriodInsertsMariaDb", Into::MariaDb, "", "/OF=INS /DECPT=.", Outcome::Loaded},
    };
}

TEST_P(HostileOptionValues, RunNothingAndArriveAsDataOrAreRefused)
{
    const OptionCase& c = GetParam();
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    TempDir work;
    const fs::path out = work / "out";
    fs::create_directories(out);
    std::ofstream(work / "odbcinst.ini");
    std::random_device device;
    const std::string password = "Ho" + std::to_string(device() % 1000000) + "'$x";
    setenv("HO_PASSWORD", password.c_str(), 1);

    // The source: two rows of plain values, which no delimiter above holds.
    const fs::path db = work / "source.db";
    const auto made = morvane::testing::runProcess(
        {"sqlite3", "-bail", db.string(),
         "CREATE TABLE t (id INTEGER PRIMARY KEY, v VARCHAR(20)); INSERT INTO t VALUES (1, 'one'), (2, 'two');"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::ofstream(work / "odbc.ini") << "[ho_source]\nDriver=" << morvane::testing::kSqliteOdbc
                                     << "\nDatabase=" << db.string() << "\n";

    // The clients' folder of the user's, for the cases that name it.
    const fs::path tools = work / kToolFolder;
    fs::create_directories(tools);
    for (const char* client : {"mysql", "psql"}) {
        const auto found = morvane::testing::runProcess({"sh", "-c", std::string("command -v ") + client});
        ASSERT_EQ(found.exitCode, 0) << client;
        fs::create_symlink(found.out.substr(0, found.out.find('\n')), tools / client);
    }
    std::string ini = c.ini;
    if (const std::size_t at = ini.find("@TOOLS@"); at != std::string::npos)
        ini.replace(at, 7, tools.string());

    pg.query("DROP DATABASE IF EXISTS ho_target WITH (FORCE)");
    my.query("DROP DATABASE IF EXISTS ho_target; DROP USER IF EXISTS '" + std::string(kRole) + "'@'127.0.0.1';");
    std::string targetArgs, launcher;
    if (c.into == Into::PostgreSql) {
        pg.query("CREATE DATABASE ho_target");
        std::ofstream(work / "morvane.ini") << "[postgre]\nPORT=" << pg.port() << "\n" << ini;
        targetArgs = "/TARGET=PostgreSQL /TVER=15 /TH=127.0.0.1 /TD=ho_target /TU=postgres";
        launcher = "PostgreSQL";
    } else {
        morvane::testing::MakeMariaDbAccount(my, kRole, password, {"ho_target"});
        std::ofstream(work / "morvane.ini") << "[mariadb]\nPORT=" << my.port() << "\n" << ini;
        targetArgs = "/TARGET=MariaDB /TH=127.0.0.1 /TD=ho_target /TU=" + std::string(kRole);
        launcher = "MariaDB";
    }
    // A login switch of the case's stands in the place of the default one.
    for (const char* login : {"/TD=", "/TU="})
        if (c.args.find(login) != std::string::npos) {
            const std::size_t at = targetArgs.find(login);
            targetArgs.erase(at, targetArgs.find(' ', at) == std::string::npos ? std::string::npos
                                                                              : targetArgs.find(' ', at) - at);
        }
    const Step convert =
        RunIn(work.path(), work.path(), "MORVANE_TARGET_PASSWORD=\"$HO_PASSWORD\"",
              "'" MORVANE_BIN_DIR "/Morvane' /D=ho_source '/T=*.*' " + targetArgs + " " + c.args +
                  " /IMPS=Unix /DIR=" + Shell(out.string() + "/"));
    const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
    Step import;
    if (fs::exists(out / "morvane_all.sh"))
        import = RunIn(out, work.path(), "PGPORT=" + std::to_string(pg.port()),
                       "'" MORVANE_BIN_DIR "/VQImLA' /BAT=" + Shell(out.string() + "/morvane_all.sh") +
                           " /D=" + launcher + " /RPT");
    unsetenv("HO_PASSWORD");
    const std::string describe = "converter exit " + std::to_string(convert.exitCode) + ":\n" + convert.output +
                                 "\nlog:\n" + log + "\nimport exit " + std::to_string(import.exitCode) + ":\n" +
                                 import.output;

    // Nothing of the value ran.
    for (const auto& entry : fs::recursive_directory_iterator(work.path()))
        EXPECT_NE(entry.path().filename().string(), "ho_canary") << entry.path() << "\n" << describe;
    EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_NAME = 'ho_pwned'"), "0")
        << describe;
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_database WHERE datname = 'ho_target'") == "1"
                  ? pg.query("SELECT count(*) FROM pg_class WHERE relname = 'ho_pwned'", "ho_target")
                  : std::string("0"),
              "0")
        << describe;

    switch (c.outcome) {
    case Outcome::Loaded: {
        EXPECT_EQ(convert.exitCode, 0) << describe;
        EXPECT_EQ(import.exitCode, 0) << describe;
        const std::string rows =
            c.into == Into::PostgreSql
                ? pg.query("SELECT string_agg(id || ':' || v, ',' ORDER BY id) FROM t", "ho_target")
                : my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', v) ORDER BY id) FROM ho_target.t");
        EXPECT_EQ(rows, "1:one,2:two") << describe;
        break;
    }
    case Outcome::Refused: {
        EXPECT_EQ(convert.exitCode, 255) << describe;
        EXPECT_NE(convert.output.find(c.says), std::string::npos) << describe;
        std::string written;
        for (const std::string& name : morvane::testing::WrittenFiles(out))
            written += name + "\n";
        EXPECT_EQ(written, "") << describe;
        break;
    }
    case Outcome::TableFails:
        EXPECT_EQ(convert.exitCode, 255) << describe;
        EXPECT_NE(convert.output.find(c.says), std::string::npos) << describe;
        EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'ho_target'"), "0")
            << describe;
        break;
    case Outcome::NothingRuns:
        // The client is not where the value says: the import says so.
        EXPECT_NE(import.exitCode, 0) << describe;
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryValue, HostileOptionValues, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.label); });

} // namespace
