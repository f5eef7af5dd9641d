// Rule sets that are whole files but not a whole conversion, in a copy of
// the installed programs: a stage map without one of the stages its
// direction runs, hand-written (no digest list) or sealed again after the
// edit, as a user who changed the set would. bin/Morvane reads a real
// SQLite table over its ODBC driver; the run stops with 255 naming the
// missing stage before it writes anything the launcher could run. A target
// no shipped rule converts into is refused the same way.
#include "support/DbServers.h"
#include "support/InstalledCopy.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ServerAccounts.h"
#include "support/ShellStep.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::Step;
using morvane::testing::TempDir;

namespace {

enum class Seal { HandWritten, Resealed };

struct StageCase {
    std::string stage;  // "" for the whole map
    const char* target;
    Seal seal;
};

std::string Label(const StageCase& c)
{
    return (c.stage.empty() ? std::string("Whole") : "Without" + c.stage) + "Into" + c.target +
           (c.seal == Seal::HandWritten ? "HandWritten" : "Resealed");
}

void PrintTo(const StageCase& c, std::ostream* out) { *out << Label(c); }

std::vector<StageCase> Cases()
{
    std::vector<StageCase> cases;
    for (const char* target : {"PostgreSQL", "MariaDB"})
        for (Seal seal : {Seal::HandWritten, Seal::Resealed})
            for (const char* stage : {"", "Statements", "Decode", "Direction", "Names", "Encode", "Identifiers"})
                cases.push_back({stage, target, seal});
    return cases;
}

// A SQLite source made by `sql` (one table by default), its ODBC data
// source in the test's folder.
void MakeSource(const fs::path& work, const std::string& sql = "CREATE TABLE t (id INTEGER PRIMARY KEY, v VARCHAR(20));"
                                                               "INSERT INTO t VALUES (1, 'one');")
{
    const fs::path db = work / "source.db";
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", db.string(), sql});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::ofstream(work / "odbc.ini") << "[ir_source]\nDriver=" << morvane::testing::kSqliteOdbc
                                     << "\nDatabase=" << db.string() << "\n";
    std::ofstream(work / "odbcinst.ini");
}

// The rule set of an installed copy made hand-written: its map without the
// digest list, as a user's own set may be, so that a test may edit rules.
void MakeHandWritten(const fs::path& rules)
{
    const fs::path map = rules / ".dat" / "rules.dat";
    std::string text = readFile(map);
    const std::string digests = " digests=\".dat/rules.sha256\"";
    const std::size_t at = text.find(digests);
    ASSERT_NE(at, std::string::npos);
    text.erase(at, digests.size());
    fs::remove(rules / ".dat" / "rules.sha256");
    std::ofstream(map, std::ios::binary | std::ios::trunc) << text;
}

Step Convert(const fs::path& work, const fs::path& bin, const fs::path& out, const std::string& target)
{
    fs::create_directories(out);
    return RunIn(work, work, "",
                 "'" + (bin / "Morvane").string() + "' /D=ir_source '/T=*.*' /TARGET=" + target +
                     " /DDL /IMPS=Unix /DIR='" + out.string() + "/'");
}

class IncompleteRuleSets : public ::testing::TestWithParam<StageCase> {};

TEST_P(IncompleteRuleSets, StopTheRunNamingTheMissingStage)
{
    const StageCase& c = GetParam();
    TempDir work;
    MakeSource(work.path());
    const fs::path bin = morvane::testing::InstallCopy(MORVANE_BIN_DIR, work.path());
    const fs::path rules = bin / "rules";
    const fs::path map = rules / ".dat" / "rules.dat";
    std::string text = readFile(map);
    if (!c.stage.empty()) {
        const std::size_t open = text.find("<Stage name=\"" + c.stage + "\">");
        ASSERT_NE(open, std::string::npos) << c.stage;
        const std::size_t close = text.find("</Stage>", open);
        ASSERT_NE(close, std::string::npos);
        text.erase(open, close + 8 - open);
    }
    if (c.seal == Seal::HandWritten) {
        const std::string digests = " digests=\".dat/rules.sha256\"";
        const std::size_t at = text.find(digests);
        ASSERT_NE(at, std::string::npos);
        text.erase(at, digests.size());
        fs::remove(rules / ".dat" / "rules.sha256");
    }
    std::ofstream(map, std::ios::binary | std::ios::trunc) << text;
    if (c.seal == Seal::Resealed) {
        const auto sealed = morvane::testing::runProcess(
            {"sh", "-c", "cd \"$1\" && sha256sum $(awk '{print $2}' .dat/rules.sha256) > .dat/rules.new && "
                         "mv .dat/rules.new .dat/rules.sha256",
             "sh", rules.string()});
        ASSERT_EQ(sealed.exitCode, 0) << sealed.out << sealed.err;
    }

    const fs::path out = work / "out";
    const Step convert = Convert(work.path(), bin, out, c.target);
    if (c.stage.empty()) {
        // The set as shipped, sealed again or without its digests, converts.
        EXPECT_EQ(convert.exitCode, 0) << convert.output;
        EXPECT_TRUE(fs::exists(out / "morvane_all.sh")) << convert.output;
        return;
    }
    EXPECT_EQ(convert.exitCode, 255) << convert.output;
    EXPECT_NE(convert.output.find("holds no " + c.stage + " stage for SQLite into "), std::string::npos)
        << convert.output;
    EXPECT_EQ(convert.output.find(": Ok"), std::string::npos) << convert.output;
    std::string written;
    for (const std::string& name : morvane::testing::WrittenFiles(out))
        written += name + "\n";
    EXPECT_EQ(written, "") << convert.output;
}

INSTANTIATE_TEST_SUITE_P(EveryStage, IncompleteRuleSets, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<StageCase>& info) { return Label(info.param); });

// Targets that no shipped rule converts into: the source's DDL is never
// written under their name.
TEST(TargetsWithoutRules, AreRefusedBeforeAnythingIsWritten)
{
    TempDir work;
    MakeSource(work.path());
    for (const char* target : {"ANSI"}) {
        SCOPED_TRACE(target);
        const fs::path out = work / (std::string("out-") + target);
        const Step convert = Convert(work.path(), MORVANE_BIN_DIR, out, target);
        EXPECT_EQ(convert.exitCode, 255) << convert.output;
        EXPECT_NE(convert.output.find("holds no conversion from SQLite into "), std::string::npos) << convert.output;
        std::string written;
        for (const std::string& name : morvane::testing::WrittenFiles(out))
            written += name + "\n";
        EXPECT_EQ(written, "") << convert.output;
    }
}

// A hand-written rule set whose last stage adds a statement of its own
// after one table's CREATE TABLE, in the target's own quoting, as a rule
// changed in error (or by someone else) might: nothing in its quoting or
// its client commands gives it away, and the last look still finds a
// statement the writer did not mean. That table fails by name and no file
// the import runs holds the statement; the import into the real server
// loads the other table and makes nothing else.
class InjectedStatements : public ::testing::TestWithParam<const char*> {};

TEST_P(InjectedStatements, FailTheirTableByNameAndNeverReachTheServer)
{
    const std::string target = GetParam();
    const bool mySql = target == "MariaDB";
    morvane::testing::PgServer& pg = morvane::testing::PgServer::instance();
    morvane::testing::MariaDbServer& my = morvane::testing::MariaDbServer::instance();
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(MakeSource(
        work.path(), "CREATE TABLE t (id INTEGER PRIMARY KEY, v VARCHAR(20)); INSERT INTO t VALUES (1, 'one');"
                     "CREATE TABLE u (id INTEGER PRIMARY KEY, v VARCHAR(20)); INSERT INTO u VALUES (2, 'two');"));
    const fs::path bin = morvane::testing::InstallCopy(MORVANE_BIN_DIR, work.path());
    const fs::path rules = bin / "rules";
    ASSERT_NO_FATAL_FAILURE(MakeHandWritten(rules));

    const fs::path encode = rules / ".Precompiled" / "Encode" / (mySql ? "MySQL.xslt" : "PostgreSQL.xslt");
    std::string rule = readFile(encode);
    const std::size_t end = rule.rfind("</xsl:stylesheet>");
    ASSERT_NE(end, std::string::npos);
    const std::string injected = mySql ? "`ir_pwned`" : "\"ir_pwned\"";
    rule.insert(end, "<xsl:template match=\"create_table_statement[create_table_clause/name/identifier[last()]/*/@name "
                     "= 't']\" priority=\"3\"><xsl:copy><xsl:apply-templates select=\"@*\"/><xsl:apply-templates/>"
                     "</xsl:copy><T__IDENT type=\"TOKEN\">;&#10;CREATE TABLE " +
                         injected + " (i INT)</T__IDENT></xsl:template>\n");
    std::ofstream(encode, std::ios::binary | std::ios::trunc) << rule;

    std::string targetArgs;
    if (mySql) {
        my.query("DROP DATABASE IF EXISTS ir_target; DROP USER IF EXISTS 'ir_loader'@'127.0.0.1';");
        morvane::testing::MakeMariaDbAccount(my, "ir_loader", "Ir-secret1", {"ir_target"});
        std::ofstream(work / "morvane.ini") << "[mariadb]\nPORT=" << my.port() << "\n";
        targetArgs = "/TARGET=MariaDB /TH=127.0.0.1 /TD=ir_target /TU=ir_loader";
    } else {
        pg.query("DROP DATABASE IF EXISTS ir_target WITH (FORCE)");
        pg.query("CREATE DATABASE ir_target");
        std::ofstream(work / "morvane.ini") << "[postgre]\nPORT=" << pg.port() << "\n";
        targetArgs = "/TARGET=PostgreSQL /TVER=15 /TH=127.0.0.1 /TD=ir_target /TU=postgres";
    }
    const fs::path out = work / "out";
    fs::create_directories(out);
    const Step convert = RunIn(work.path(), work.path(), "MORVANE_TARGET_PASSWORD=Ir-secret1",
                               "'" + (bin / "Morvane").string() + "' /D=ir_source '/T=*.*' " + targetArgs +
                                   " /NSTOP /IMPS=Unix /DIR='" + out.string() + "/'");
    EXPECT_NE(convert.exitCode, 0) << convert.output;
    EXPECT_NE(convert.output.find("Table t: "), std::string::npos) << convert.output;
    EXPECT_NE(convert.output.find("ir_pwned: the statement names a relation that is not the one the writer put in a "
                                  "table's script"),
              std::string::npos)
        << convert.output;
    EXPECT_NE(convert.output.find("its script is not written"), std::string::npos) << convert.output;
    // The scripts the import would run (the log and the reports name it).
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".sql" && extension != ".sh" && extension != ".ldi"))
            continue;
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(readFile(entry.path()).find("ir_pwned"), std::string::npos);
    }

    ASSERT_TRUE(fs::exists(out / "morvane_all.sh")) << convert.output;
    const Step import = RunIn(out, work.path(),
                              "MORVANE_TARGET_PASSWORD=Ir-secret1 PGPORT=" + std::to_string(pg.port()),
                              "'" MORVANE_BIN_DIR "/VQImLA' /BAT='" + out.string() + "/morvane_all.sh' /D=" +
                                  target + " /RPT");
    const std::string describe = convert.output + "\nimport:\n" + import.output;
    if (mySql) {
        EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'ir_target' AND "
                           "TABLE_NAME = 'ir_pwned'"),
                  "0")
            << describe;
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM information_schema.TABLES WHERE "
                           "TABLE_SCHEMA = 'ir_target'"),
                  "u")
            << describe;
        EXPECT_EQ(my.query("SELECT v FROM ir_target.u"), "two") << describe;
        my.query("DROP DATABASE IF EXISTS ir_target; DROP USER IF EXISTS 'ir_loader'@'127.0.0.1';");
    } else {
        EXPECT_EQ(pg.query("SELECT string_agg(tablename, ',' ORDER BY tablename) FROM pg_tables WHERE schemaname NOT IN "
                           "('pg_catalog', 'information_schema')",
                           "ir_target"),
                  "u")
            << describe;
        EXPECT_EQ(pg.query("SELECT v FROM u", "ir_target"), "two") << describe;
        pg.query("DROP DATABASE IF EXISTS ir_target WITH (FORCE)");
    }
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, InjectedStatements, ::testing::Values("PostgreSQL", "MariaDB"));

// A hand-written Encode rule adds, after table t's CREATE TABLE, a
// statement the writer never writes: a SELECT of a server function with a
// side effect (PostgreSQL's lo_import reads a file of the server's into a
// large object; into MariaDB a stored function of another database writes
// a row, as a UDF such as sys_exec would run a program), or an ALTER TABLE
// of a table that
// is not t as the target keeps names (into PostgreSQL "T" and t are two
// tables, and ir_other.t another schema's t; into MariaDB `T` and `t` too,
// under lower_case_table_names = 0). Those tables are in the target before
// the run. t fails by name with 255, no script holds the statement, the
// canary stays untouched, and the import loads u with its row.
struct InjectedCallCase {
    const char* label;
    const char* target;
    const char* statement;  // the text added after t's CREATE TABLE
    const char* refused;    // what the run's output says of it
};

void PrintTo(const InjectedCallCase& c, std::ostream* out) { *out << c.label; }

class InjectedCalls : public ::testing::TestWithParam<InjectedCallCase> {};

TEST_P(InjectedCalls, FailTheirTableByTheStatementAndNeverRun)
{
    const InjectedCallCase& c = GetParam();
    const std::string target = c.target;
    const bool mySql = target == "MariaDB";
    morvane::testing::PgServer& pg = morvane::testing::PgServer::instance();
    morvane::testing::MariaDbServer& my = morvane::testing::MariaDbServer::instance();
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(MakeSource(
        work.path(), "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v VARCHAR(20)); INSERT INTO t VALUES (1, 'one');"
                     "CREATE TABLE u (id INTEGER PRIMARY KEY, v VARCHAR(20)); INSERT INTO u VALUES (2, 'two');"));
    const fs::path bin = morvane::testing::InstallCopy(MORVANE_BIN_DIR, work.path());
    const fs::path rules = bin / "rules";
    ASSERT_NO_FATAL_FAILURE(MakeHandWritten(rules));

    // The canary file the server would read, as the server's own user.
    const fs::path canary = work / "ir_canary";
    std::ofstream(canary) << "canary\n";
    fs::permissions(work.path(), fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(canary, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    std::string statement = c.statement;
    for (std::size_t k = statement.find("@CANARY@"); k != std::string::npos; k = statement.find("@CANARY@"))
        statement.replace(k, 8, canary.string());
    const fs::path encode = rules / ".Precompiled" / "Encode" / (mySql ? "MySQL.xslt" : "PostgreSQL.xslt");
    std::string rule = readFile(encode);
    const std::size_t end = rule.rfind("</xsl:stylesheet>");
    ASSERT_NE(end, std::string::npos);
    std::string escaped;
    for (const char ch : statement)
        escaped += ch == '\'' ? std::string("&apos;") : ch == '"' ? std::string("&quot;") : std::string(1, ch);
    rule.insert(end, "<xsl:template match=\"create_table_statement[create_table_clause/name/identifier[last()]/*/@name "
                     "= 't']\" priority=\"3\"><xsl:copy><xsl:apply-templates select=\"@*\"/><xsl:apply-templates/>"
                     "</xsl:copy><T__IDENT type=\"TOKEN\">;&#10;" +
                         escaped + "</T__IDENT></xsl:template>\n");
    std::ofstream(encode, std::ios::binary | std::ios::trunc) << rule;

    std::string targetArgs;
    if (mySql) {
        my.query("DROP DATABASE IF EXISTS ir_target; DROP DATABASE IF EXISTS ir_watch; "
                 "DROP USER IF EXISTS 'ir_loader'@'127.0.0.1';");
        morvane::testing::MakeMariaDbAccount(my, "ir_loader", "Ir-secret1", {"ir_target", "ir_watch"});
        my.query("CREATE DATABASE IF NOT EXISTS ir_target; CREATE TABLE ir_target.`T` (i INT); "
                 "CREATE DATABASE IF NOT EXISTS ir_watch; CREATE TABLE ir_watch.calls (i INT);\nDELIMITER //\n"
                 "CREATE FUNCTION ir_watch.ir_canary() RETURNS INT MODIFIES SQL DATA "
                 "BEGIN INSERT INTO ir_watch.calls VALUES (1); RETURN 1; END//\nDELIMITER ;\n");
        std::ofstream(work / "morvane.ini") << "[mariadb]\nPORT=" << my.port() << "\n";
        targetArgs = "/TARGET=MariaDB /TH=127.0.0.1 /TD=ir_target /TU=ir_loader";
    } else {
        pg.query("DROP DATABASE IF EXISTS ir_target WITH (FORCE)");
        pg.query("CREATE DATABASE ir_target");
        pg.query("CREATE TABLE \"T\" (i INT); CREATE SCHEMA ir_other; CREATE TABLE ir_other.t (i INT)", "ir_target");
        std::ofstream(work / "morvane.ini") << "[postgre]\nPORT=" << pg.port() << "\n";
        targetArgs = "/TARGET=PostgreSQL /TVER=15 /TH=127.0.0.1 /TD=ir_target /TU=postgres";
    }
    const fs::path out = work / "out";
    fs::create_directories(out);
    const Step convert = RunIn(work.path(), work.path(), "MORVANE_TARGET_PASSWORD=Ir-secret1",
                               "'" + (bin / "Morvane").string() + "' /D=ir_source '/T=*.*' " + targetArgs +
                                   " /NSTOP /IMPS=Unix /DIR='" + out.string() + "/'");
    EXPECT_EQ(convert.exitCode, 255) << convert.output;
    EXPECT_NE(convert.output.find("Table t: "), std::string::npos) << convert.output;
    EXPECT_NE(convert.output.find(c.refused), std::string::npos) << convert.output;
    EXPECT_NE(convert.output.find("its script is not written"), std::string::npos) << convert.output;
    // Nothing the import would run holds the statement.
    const std::string mark = statement.substr(0, 20);
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".sql" && extension != ".sh" && extension != ".ldi"))
            continue;
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(readFile(entry.path()).find(mark), std::string::npos);
    }

    ASSERT_TRUE(fs::exists(out / "morvane_all.sh")) << convert.output;
    const Step import = RunIn(out, work.path(),
                              "MORVANE_TARGET_PASSWORD=Ir-secret1 PGPORT=" + std::to_string(pg.port()),
                              "'" MORVANE_BIN_DIR "/VQImLA' /BAT='" + out.string() + "/morvane_all.sh' /D=" +
                                  target + " /RPT");
    const std::string describe = convert.output + "\nimport:\n" + import.output;
    if (mySql) {
        EXPECT_EQ(my.query("SELECT COUNT(*) FROM ir_watch.calls"), "0") << describe;
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(TABLE_NAME, ':', (SELECT COUNT(*) FROM information_schema.COLUMNS "
                           "k WHERE k.TABLE_SCHEMA = c.TABLE_SCHEMA AND k.TABLE_NAME = c.TABLE_NAME)) ORDER BY "
                           "TABLE_NAME) FROM information_schema.TABLES c WHERE TABLE_SCHEMA = 'ir_target'"),
                  "T:1,u:2")
            << describe;
        EXPECT_EQ(my.query("SELECT v FROM ir_target.u"), "two") << describe;
        my.query("DROP DATABASE IF EXISTS ir_target; DROP DATABASE IF EXISTS ir_watch; "
                 "DROP USER IF EXISTS 'ir_loader'@'127.0.0.1';");
    } else {
        EXPECT_EQ(pg.query("SELECT string_agg(format('%s.%s:%s', schemaname, tablename, (SELECT count(*) FROM "
                           "information_schema.columns k WHERE k.table_schema = schemaname AND k.table_name = "
                           "tablename)), ',' ORDER BY schemaname, tablename) FROM pg_tables WHERE schemaname NOT IN "
                           "('pg_catalog', 'information_schema')",
                           "ir_target"),
                  "ir_other.t:1,public.T:1,public.u:2")
            << describe;
        EXPECT_EQ(pg.query("SELECT count(*) FROM pg_largeobject_metadata", "ir_target"), "0") << describe;
        EXPECT_EQ(pg.query("SELECT v FROM u", "ir_target"), "two") << describe;
        pg.query("DROP DATABASE IF EXISTS ir_target WITH (FORCE)");
    }
}

INSTANTIATE_TEST_SUITE_P(
    BothFamilies, InjectedCalls,
    ::testing::Values(
        InjectedCallCase{"PostgreSQLServerFile", "PostgreSQL",
                         "SELECT lo_import('@CANARY@', 424242)",
                         "the statement calls the function lo_import, which the writer calls in no table's script"},
        InjectedCallCase{"PostgreSQLOtherCase", "PostgreSQL", "ALTER TABLE \"T\" ADD COLUMN ir_pwned INT",
                         "T: the statement names a relation that is not the one the writer put in a table's script"},
        InjectedCallCase{"PostgreSQLOtherSchema", "PostgreSQL", "ALTER TABLE ir_other.\"t\" ADD COLUMN ir_pwned INT",
                         "ir_other.t: the statement names a relation that is not the one the writer put in a "
                         "table's script"},
        InjectedCallCase{"MariaDBStoredFunction", "MariaDB", "SELECT ir_watch.ir_canary()",
                         "the statement calls the function ir_watch.ir_canary, which the writer calls in no "
                         "table's script"},
        InjectedCallCase{"MariaDBOtherCase", "MariaDB", "ALTER TABLE `T` ADD COLUMN ir_pwned INT",
                         "T: the statement names a relation that is not the one the writer put in a table's script"}),
    [](const ::testing::TestParamInfo<InjectedCallCase>& info) { return std::string(info.param.label); });

// A hand-written rule set whose names stage gives the table t, where a
// name stands alone (as the data files of INSERT statements ask for it),
// a text that ends the INSERT and runs a statement of its own. Into
// PostgreSQL that text would run as it stands; into MariaDB the name is
// enclosed in back quotes part by part, and would name another table.
// The name is read before a row is exported, on both export roads: t fails
// by name with nothing exported, no file of the run holds the statement,
// and the import loads the other table and makes nothing else.
// Into PostgreSQL the statements name the table's columns by the rules'
// names too: a column's name standing alone is read the same way.
struct InsertNameCase {
    const char* target;
    bool sideBySide;
    bool column = false;
};

std::string InsertNameLabel(const InsertNameCase& c)
{
    return std::string(c.target) + (c.sideBySide ? "SideBySide" : "Serial") + (c.column ? "Column" : "");
}

void PrintTo(const InsertNameCase& c, std::ostream* out) { *out << InsertNameLabel(c); }

class InjectedInsertNames : public ::testing::TestWithParam<InsertNameCase> {};

TEST_P(InjectedInsertNames, FailTheirTableByNameBeforeARowIsExported)
{
    const InsertNameCase& c = GetParam();
    const std::string target = c.target;
    const bool mySql = target == "MariaDB";
    morvane::testing::PgServer& pg = morvane::testing::PgServer::instance();
    morvane::testing::MariaDbServer& my = morvane::testing::MariaDbServer::instance();
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(MakeSource(
        work.path(), "CREATE TABLE t (id INTEGER PRIMARY KEY, v VARCHAR(20), tv VARCHAR(20)); INSERT INTO t VALUES (1, 'one', 'x');"
                     "CREATE TABLE u (id INTEGER PRIMARY KEY, v VARCHAR(20)); INSERT INTO u VALUES (2, 'two');"));
    const fs::path bin = morvane::testing::InstallCopy(MORVANE_BIN_DIR, work.path());
    const fs::path rules = bin / "rules";
    ASSERT_NO_FATAL_FAILURE(MakeHandWritten(rules));

    const fs::path names = rules / ".Precompiled" / "Names" / "Identifiers.xslt";
    std::string rule = readFile(names);
    const std::size_t end = rule.rfind("</xsl:stylesheet>");
    ASSERT_NE(end, std::string::npos);
    const std::string injected = "CREATE TABLE ir_pwned (i INT)";
    if (c.column)
        rule.insert(end, "<xsl:template match=\"qualified_sql_identifier[parent::SQL[not(parent::*)] and count(../node()) = 1 "
                         "and translate(string(sql_identifier[last()]/T__REGULAR_SQL_IDENTIFIER), '&quot;`', '') = 'tv']\" "
                         "priority=\"3\">tv) VALUES (0, 'x'); " +
                             injected + "; --</xsl:template>\n");
    else
        rule.insert(end, "<xsl:template match=\"qualified_sql_identifier[parent::SQL[not(parent::*)] and count(../node()) = 1 "
                         "and translate(string(sql_identifier[last()]/T__REGULAR_SQL_IDENTIFIER), '&quot;`', '') = 't']\" "
                         "priority=\"3\">t (id, v) VALUES (0, 'x'); " +
                             injected + "; --</xsl:template>\n");
    std::ofstream(names, std::ios::binary | std::ios::trunc) << rule;

    const std::string data = c.sideBySide ? "[DATA]\nUSE_MULTIPROCESS_EXPORT=Yes\nMULTIPROCESS_COUNT_TABLE=2\n"
                                          : "[DATA]\nUSE_MULTIPROCESS_EXPORT=No\n";
    std::string targetArgs;
    if (mySql) {
        my.query("DROP DATABASE IF EXISTS ir_target; DROP USER IF EXISTS 'ir_loader'@'127.0.0.1';");
        morvane::testing::MakeMariaDbAccount(my, "ir_loader", "Ir-secret1", {"ir_target"});
        std::ofstream(work / "morvane.ini") << "[mariadb]\nPORT=" << my.port() << "\n" << data;
        targetArgs = "/TARGET=MariaDB /TH=127.0.0.1 /TD=ir_target /TU=ir_loader";
    } else {
        pg.query("DROP DATABASE IF EXISTS ir_target WITH (FORCE)");
        pg.query("CREATE DATABASE ir_target");
        std::ofstream(work / "morvane.ini") << "[postgre]\nPORT=" << pg.port() << "\n" << data;
        targetArgs = "/TARGET=PostgreSQL /TVER=15 /TH=127.0.0.1 /TD=ir_target /TU=postgres";
    }
    const fs::path out = work / "out";
    fs::create_directories(out);
    const Step convert = RunIn(work.path(), work.path(), "MORVANE_TARGET_PASSWORD=Ir-secret1",
                               "'" + (bin / "Morvane").string() + "' /D=ir_source '/T=*.*' " + targetArgs +
                                   " /OF=INS /NSTOP /IMPS=Unix /DIR='" + out.string() + "/'");
    EXPECT_NE(convert.exitCode, 0) << convert.output;
    EXPECT_NE(convert.output.find(c.column ? "t: writing its INSERT statements failed: the rules name its column tv "
                                           : "t: writing its INSERT statements failed: the rules name the table "),
              std::string::npos)
        << convert.output;
    EXPECT_NE(convert.output.find("; no row of it is exported"), std::string::npos) << convert.output;
    // What the import would run, and the data files: the refused text is
    // told in the log and the reports, and shown (escaped, on one line) in
    // the comment that heads the table's scripts, never anywhere it runs.
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".log" ||
            entry.path().parent_path().filename() == "reports")
            continue;
        SCOPED_TRACE(entry.path().string());
        std::istringstream lines(readFile(entry.path()));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("-- ", 0) != 0)
                EXPECT_EQ(line.find(injected), std::string::npos) << line;
    }

    ASSERT_TRUE(fs::exists(out / "morvane_all.sh")) << convert.output;
    const Step import = RunIn(out, work.path(),
                              "MORVANE_TARGET_PASSWORD=Ir-secret1 PGPORT=" + std::to_string(pg.port()),
                              "'" MORVANE_BIN_DIR "/VQImLA' /BAT='" + out.string() + "/morvane_all.sh' /D=" +
                                  target + " /RPT");
    const std::string describe = convert.output + "\nimport:\n" + import.output;
    if (mySql) {
        EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'ir_target' AND "
                           "TABLE_NAME = 'ir_pwned'"),
                  "0")
            << describe;
        EXPECT_EQ(my.query("SELECT v FROM ir_target.u"), "two") << describe;
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM information_schema.TABLES WHERE "
                           "TABLE_SCHEMA = 'ir_target'"),
                  "u")
            << describe;
        my.query("DROP DATABASE IF EXISTS ir_target; DROP USER IF EXISTS 'ir_loader'@'127.0.0.1';");
    } else {
        EXPECT_EQ(pg.query("SELECT string_agg(tablename, ',' ORDER BY tablename) FROM pg_tables WHERE schemaname NOT IN "
                           "('pg_catalog', 'information_schema')",
                           "ir_target"),
                  "u")
            << describe;
        EXPECT_EQ(pg.query("SELECT v FROM u", "ir_target"), "two") << describe;
        pg.query("DROP DATABASE IF EXISTS ir_target WITH (FORCE)");
    }
}

INSTANTIATE_TEST_SUITE_P(BothFamiliesBothRoads, InjectedInsertNames,
                         ::testing::Values(InsertNameCase{"PostgreSQL", false}, InsertNameCase{"PostgreSQL", true},
                                           InsertNameCase{"MariaDB", false}, InsertNameCase{"MariaDB", true},
                                           InsertNameCase{"PostgreSQL", false, true},
                                           InsertNameCase{"PostgreSQL", true, true}),
                         [](const ::testing::TestParamInfo<InsertNameCase>& info) {
                             return InsertNameLabel(info.param);
                         });

} // namespace
