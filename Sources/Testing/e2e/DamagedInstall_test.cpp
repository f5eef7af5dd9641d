// A Morvane installed whole but for one damaged file of its grammars or rule
// sets, as a disk that filled or a copy that stopped leaves it: the
// conversion fails with the exit code of a failed run, naming the file and
// what is wrong with it, instead of converting nothing or a text the
// rules never touched and calling it Ok. The program runs from a folder of
// its own (its grammars and rules are looked up beside it), made of links
// to the build's program and plug-ins and copies of the grammars and rules.
#include "support/InstalledCopy.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

fs::path Install(const fs::path& folder) { return morvane::testing::InstallCopy(MORVANE_BIN_DIR, folder); }

struct ConverterRun {
    int exitCode = -1;
    std::string screen;
};

ConverterRun Convert(const fs::path& folder, const fs::path& bin, const std::string& target = "MySQL")
{
    fs::remove_all(folder / "out");
    fs::create_directories(folder / "out");
    const morvane::testing::ProcessResult result = morvane::testing::runProcess(
        {"env", "-C", folder.string(), "ASAN_OPTIONS=detect_leaks=0", (bin / "Morvane").string(), "/SOURCE=PostgreSQL",
         "/TARGET=" + target, "/F=" + (folder / "t.sql").string(), "/DIR=" + (folder / "out").string() + "/"});
    return {result.exitCode, result.out + result.err};
}

// A live run of the installed copy: the bundled SQLite shop read through the
// real SQLite ODBC driver, with an odbc.ini of the test's own.
ConverterRun ConvertLive(const fs::path& folder, const fs::path& bin, const std::string& target)
{
    fs::remove_all(folder / "out");
    fs::create_directories(folder / "out");
    {
        std::ofstream(folder / "odbcinst.ini") << "";
        std::ofstream(folder / "odbc.ini") << "[shop]\nDriver=" << morvane::testing::kSqliteOdbc
                                           << "\nDatabase=" << MORVANE_EXAMPLE_SHOP_DB << "\n";
    }
    const morvane::testing::ProcessResult result = morvane::testing::runProcess(
        {"env", "-C", folder.string(), "ODBCINI=" + (folder / "odbc.ini").string(), "ODBCSYSINI=" + folder.string(),
         "ASAN_OPTIONS=detect_leaks=0", (bin / "Morvane").string(), "/D=shop", "/T=*.*", "/TARGET=" + target,
         "/IMPS=Unix", "/DIR=" + (folder / "out").string() + "/"});
    return {result.exitCode, result.out + result.err};
}

std::vector<std::string> Written(const fs::path& out) { return morvane::testing::WrittenFiles(out); }

// Replaces every `from` in an installed stage (`stageName` under the rule
// set's .Precompiled folder) by `to`, the stage still a valid stylesheet,
// then seals the rule set again as the build does, by sha256sum's own
// digests: a rule set rebuilt from an edited stage. Gives how many it
// replaced, or -1 when the seal failed.
int EditStageAndReseal(const fs::path& bin, const std::string& stageName, const std::string& from,
                       const std::string& to)
{
    const fs::path stage = bin / "rules" / ".Precompiled" / stageName;
    std::string text = readFile(stage);
    int replaced = 0;
    // Searched on after each replacement, which may hold `from` itself.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()), ++replaced)
        text.replace(at, from.size(), to);
    std::ofstream(stage, std::ios::binary | std::ios::trunc) << text;
    const morvane::testing::ProcessResult sealed = morvane::testing::runProcess(
        {"sh", "-c",
         "cd \"$1\" && find . -type f ! -path ./.dat/rules.sha256 | sed 's|^\\./||' | LC_ALL=C sort | "
         "xargs -d '\\n' sha256sum > .dat/rules.sha256.new && mv .dat/rules.sha256.new .dat/rules.sha256",
         "seal", (bin / "rules").string()});
    if (sealed.exitCode != 0) {
        ADD_FAILURE() << sealed.err;
        return -1;
    }
    return replaced;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + "\n";
    return text;
}

} // namespace

TEST(DamagedInstall, ADamagedGrammarOrRuleSetFailsTheRunNamingTheFile)
{
    TempDir work;
    const fs::path bin = Install(work.path());
    {
        std::ofstream(work / "t.sql") << "CREATE TABLE t (id int PRIMARY KEY, v text);\n"
                                         "INSERT INTO t VALUES (1, 'a');\n";
    }
    // Whole, the installed copy converts the script.
    const ConverterRun whole = Convert(work.path(), bin);
    ASSERT_EQ(whole.exitCode, 0) << whole.screen;
    ASSERT_NE(readFile(work / "out" / "t.sql").find("`v` LONGTEXT"), std::string::npos) << whole.screen;

    struct Case {
        const char* file;
        bool empty;  // else cut in half
        std::string said;
    };
    const std::string grammar = (bin / "Grammar" / "PostgreSQL").string();
    const std::string direction = (bin / "rules" / ".Precompiled" / "Direction" / "PostgreSQLToMySQL.xslt").string();
    const Case cases[] = {
        {"Grammar/PostgreSQL/Parser/actions.dat", false,
         "Parser tables do not fit each other (actions.dat names no action for rule "},
        {"Grammar/PostgreSQL/Lexer/actions.dat", false,
         "Scanner tables do not fit each other (actions.dat names no action for rule "},
        {"Grammar/PostgreSQL/Parser/table.dat", false, "Could not construct a table from file: " + grammar},
        {"rules/.Precompiled/Direction/PostgreSQLToMySQL.xslt", true,
         "the rule set " + direction + " cannot be read: it is missing, empty or an archive that does not unpack"},
        {"rules/.Precompiled/Direction/PostgreSQLToMySQL.xslt", false,
         "the rule set " + direction + " cannot be used: it is not well-formed XML (line "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.empty ? " emptied" : " cut in half"));
        const fs::path file = bin / c.file;
        const std::string bytes = readFile(file);
        {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << (c.empty ? "" : bytes.substr(0, bytes.size() / 2));
        }
        const ConverterRun damaged = Convert(work.path(), bin);
        EXPECT_EQ(damaged.exitCode, 255) << damaged.screen;
        EXPECT_NE(damaged.screen.find(c.said), std::string::npos) << damaged.screen;
        if (std::string(c.file).rfind("Grammar/", 0) == 0)
            EXPECT_NE(damaged.screen.find("The grammar module \"PostgreSQL\" of the source (" + grammar +
                                          ") does not load: a file of it is damaged"),
                      std::string::npos)
                << damaged.screen;
        EXPECT_EQ(damaged.screen.find("Converting file t.sql: Ok"), std::string::npos) << damaged.screen;
        {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        }
    }
}

// The stage map itself, or the whole rules folder, damaged or gone, and a
// stage the map names for the direction missing: a files run and a live run
// both stop with the exit code of a failed run before they write anything,
// naming the file and what is wrong with it; they never write the source's
// text under the target's name (which would also leave the target's quoting
// of names to no rule at all).
TEST(DamagedInstall, ADamagedOrMissingRuleSetStopsTheRunBeforeAnythingIsWritten)
{
    TempDir work;
    const fs::path bin = Install(work.path());
    {
        std::ofstream(work / "t.sql") << "CREATE TABLE t (id int PRIMARY KEY, v text);\n";
    }
    // Whole, both runs convert and write their scripts.
    const ConverterRun whole = Convert(work.path(), bin);
    ASSERT_EQ(whole.exitCode, 0) << whole.screen;
    ASSERT_FALSE(Written(work / "out").empty()) << whole.screen;
    const ConverterRun wholeLive = ConvertLive(work.path(), bin, "PostgreSQL");
    ASSERT_EQ(wholeLive.exitCode, 0) << wholeLive.screen;
    ASSERT_FALSE(Written(work / "out").empty()) << wholeLive.screen;

    const fs::path map = bin / "rules" / ".dat" / "rules.dat";
    const std::string mapText = readFile(map);
    const fs::path stage = bin / "rules" / ".Precompiled" / "Statements" / "Unconverted.xslt";
    const std::string stageText = readFile(stage);
    std::string random(mapText.size(), '\0');
    {
        std::mt19937 bytes(130);
        for (char& c : random)
            c = static_cast<char>(bytes() & 0xFF);
    }
    // A byte changed into one that is no UTF-8: the strict reading of the
    // map and of every stage tells it by its line.
    const auto Flipped = [](std::string text) {
        text[text.size() / 2] = static_cast<char>(text[text.size() / 2] ^ 0xFF);
        return text;
    };
    const std::string flipped = Flipped(mapText);
    // A byte changed inside a comment: the text stays valid XML and the same
    // stylesheet; only the digest the build wrote tells it.
    const auto InComment = [](std::string text) {
        const size_t comment = text.find("<!-- ");
        text[comment + 5] = static_cast<char>(text[comment + 5] ^ 0x20);
        return text;
    };
    const fs::path digests = bin / "rules" / ".dat" / "rules.sha256";
    const std::string digestText = readFile(digests);
    // The installed set is sealed as sha256sum checks it.
    const morvane::testing::ProcessResult sealed =
        morvane::testing::runProcess({"env", "-C", (bin / "rules").string(), "sha256sum", "--check", "--strict",
                                      "--quiet", ".dat/rules.sha256"});
    EXPECT_EQ(sealed.exitCode, 0) << sealed.out << sealed.err;
    EXPECT_NE(digestText.find("  .dat/rules.dat\n"), std::string::npos) << digestText;
    EXPECT_NE(digestText.find("  .Precompiled/Statements/Unconverted.xslt\n"), std::string::npos) << digestText;

    struct Case {
        const char* damage;
        fs::path file;       // written with text, or removed when remove
        std::string text;
        bool remove;
        std::string said;
    };
    const std::string mapPath = map.string();
    const Case cases[] = {
        {"random bytes", map, random, false,
         "the rule set's stage map " + mapPath + " cannot be read: it is empty, unreadable or an archive that does not unpack"},
        {"cut in half", map, mapText.substr(0, mapText.size() / 2), false,
         "the rule set's stage map " + mapPath + " cannot be used: it is not well-formed XML (line "},
        {"one byte changed", map, flipped, false,
         "the rule set's stage map " + mapPath + " cannot be used: it is not well-formed XML (line "},
        {"map removed", map, "", true, "the rule set's stage map " + mapPath + " is missing"},
        {"a stage with one byte changed", stage, Flipped(stageText), false,
         "the rule set " + stage.string() + " cannot be used: it is not well-formed XML (line "},
        {"a byte changed inside a comment of the map", map, InComment(mapText), false,
         "the rule set's stage map " + mapPath + " has changed since it was installed: its SHA-256 digest is not the "
         "one the rule set's digest list gives (" + digests.string() + ")"},
        {"a byte changed inside a comment of a stage", stage, InComment(stageText), false,
         "the rule set's stage " + stage.string() + " has changed since it was installed: its SHA-256 digest is "
         "not the one the rule set's digest list gives (" + digests.string() + ")"},
        {"the digest list removed", digests, "", true,
         "the rule set's digest list " + digests.string() + ", which its stage map " + mapPath +
             " names, is missing or unreadable"},
        {"the digest list cut", digests, digestText.substr(0, 100), false,
         "the rule set's digest list " + digests.string() +
             " cannot be used: line 2 is not a SHA-256 digest and a file name of its own; it is damaged"},
        {"a stage removed", stage, "", true,
         "the rule set names " + stage.string() + " for this direction, and it is missing"},
        {"rules folder removed", bin / "rules", "", true,
         "the rule set is not installed: neither the rules folder " + (bin / "rules").string() +
             " nor the rule archives' stage map " + (bin / "crs" / "crs.dat").string() + " is there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        const std::string kept = fs::is_regular_file(c.file) ? readFile(c.file) : std::string();
        if (c.remove)
            fs::rename(c.file, work / "kept");
        else
            std::ofstream(c.file, std::ios::binary | std::ios::trunc) << c.text;
        for (const bool live : {false, true}) {
            SCOPED_TRACE(live ? "live run" : "files run");
            const ConverterRun damaged = live ? ConvertLive(work.path(), bin, "PostgreSQL") : Convert(work.path(), bin);
            EXPECT_EQ(damaged.exitCode, 255) << damaged.screen;
            EXPECT_NE(damaged.screen.find("Error: " + c.said), std::string::npos) << damaged.screen;
            EXPECT_NE(damaged.screen.find("Nothing is converted"), std::string::npos) << damaged.screen;
            EXPECT_EQ(damaged.screen.find(": Ok"), std::string::npos) << damaged.screen;
            EXPECT_EQ(Joined(Written(work / "out")), "") << damaged.screen;
        }
        if (c.remove)
            fs::rename(work / "kept", c.file);
        else
            std::ofstream(c.file, std::ios::binary | std::ios::trunc) << kept;
    }
    // Put back, the set converts again.
    EXPECT_EQ(Convert(work.path(), bin).exitCode, 0);
}

// A target that the shipped rules do not convert into (one the README lists
// as needing rule data) is refused at the start, live and from files,
// instead of being "converted" into the source's text; a target of the
// source's own family, which needs no rules, still runs.
TEST(DamagedInstall, ATargetWithoutRulesIsRefusedAndOneOfTheSameFamilyRuns)
{
    TempDir work;
    const fs::path bin = Install(work.path());
    {
        std::ofstream(work / "t.sql") << "CREATE TABLE t (id int PRIMARY KEY, v text);\n";
    }
    const std::string map = (bin / "rules" / ".dat" / "rules.dat").string();
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live ? "live run" : "files run");
        const ConverterRun run = live ? ConvertLive(work.path(), bin, "Oracle") : Convert(work.path(), bin, "Oracle");
        EXPECT_EQ(run.exitCode, 255) << run.screen;
        EXPECT_NE(run.screen.find("Error: the installed rule set (" + map + ") holds no conversion from "),
                  std::string::npos)
            << run.screen;
        EXPECT_NE(run.screen.find(" into Oracle: this direction needs rule data. Nothing is converted"),
                  std::string::npos)
            << run.screen;
        EXPECT_EQ(run.screen.find(": Ok"), std::string::npos) << run.screen;
        EXPECT_EQ(Joined(Written(work / "out")), "") << run.screen;
        // The report counts what was read as not converted, for the reason
        // the log gives: the file of SQL, or the shop's four tables.
        const std::string report = readFile(work / "out" / "reports" / "data.js");
        EXPECT_NE(report.find(live ? "\"not_converted_count\":4," : "\"not_converted_count\":1,"), std::string::npos)
            << report;
        EXPECT_NE(report.find("\"not_converted_reason\":\"the installed rule set (" + map + ") holds no conversion from "),
                  std::string::npos)
            << report;
        EXPECT_EQ(report.find("Not processed"), std::string::npos) << report;
        if (live)
            EXPECT_NE(report.find("{\"kind\":\"table\",\"object_name\":\"customers\",\"note\":\"the installed rule set ("),
                      std::string::npos)
                << report;
        else
            EXPECT_NE(report.find("\"object_name\":\"t.sql\",\"object_type\":\"script\",\"status\":\"Failed\""),
                      std::string::npos)
                << report;
    }
    const ConverterRun same = Convert(work.path(), bin, "PostgreSQL");
    EXPECT_EQ(same.exitCode, 0) << same.screen;
    EXPECT_FALSE(Written(work / "out").empty()) << same.screen;
}

// SQLite as the target of another family has no rules either (the live
// source here is SQLite itself, so only the PostgreSQL file is refused), and
// a target name the converter does not know is not the unknown DBMS into
// which every script would be copied unchanged: both stop before anything is
// written.
TEST(DamagedInstall, ASQLiteOrUnknownTargetIsRefused)
{
    TempDir work;
    const fs::path bin = Install(work.path());
    {
        std::ofstream(work / "t.sql") << "CREATE TABLE t (id int PRIMARY KEY, v text);\n";
    }
    const struct {
        const char* target;
        const char* said;
        bool alsoLive;
    } cases[] = {
        {"SQLite", " into SQLite: this direction needs rule data. Nothing is converted", false},
        {"NoSuch", "Wrong target database/application type is specified: NoSuch", true},
    };
    for (const auto& c : cases) {
        for (const bool live : {false, true}) {
            if (live && !c.alsoLive)
                continue;
            SCOPED_TRACE(std::string(c.target) + (live ? ", live run" : ", files run"));
            const ConverterRun run = live ? ConvertLive(work.path(), bin, c.target) : Convert(work.path(), bin, c.target);
            EXPECT_EQ(run.exitCode, 255) << run.screen;
            EXPECT_NE(run.screen.find(c.said), std::string::npos) << run.screen;
            EXPECT_EQ(run.screen.find(": Ok"), std::string::npos) << run.screen;
            EXPECT_EQ(Joined(Written(work / "out")), "") << run.screen;
        }
    }
}

// A rule set rebuilt from an edited stage is sealed again and runs; one
// whose target stage writes the other family's quoting (the MySQL stage
// writing PostgreSQL's double quotes, the file still a valid stylesheet)
// still never reaches the target's client: the last look at each script
// refuses the tables' and the view's scripts by name, and the run ends with
// a failure instead of Ok.
TEST(DamagedInstall, ARuleSetWritingTheOtherFamilysQuotingIsRefusedScriptByScript)
{
    TempDir work;
    const fs::path bin = Install(work.path());
    ASSERT_EQ(EditStageAndReseal(bin, "Encode/MySQL.xslt", "<xsl:text>`</xsl:text>", "<xsl:text>\"</xsl:text>"), 2);

    std::ofstream(work / "odbcinst.ini") << "";
    std::ofstream(work / "odbc.ini") << "[shop]\nDriver=" << morvane::testing::kSqliteOdbc
                                     << "\nDatabase=" << MORVANE_EXAMPLE_SHOP_DB << "\n";
    const fs::path out = work / "out";
    fs::create_directories(out);
    const morvane::testing::ProcessResult run = morvane::testing::runProcess(
        {"env", "-C", work.path().string(), "ODBCINI=" + (work / "odbc.ini").string(),
         "ODBCSYSINI=" + work.path().string(), "ASAN_OPTIONS=detect_leaks=0", (bin / "Morvane").string(), "/D=shop",
         "/T=*.*", "/V=*.*", "/TARGET=MySQL", "/NSTOP", "/IMPS=Unix", "/DIR=" + out.string() + "/"});
    const std::string screen = run.out + run.err;
    const std::string log = readFile(out / "morvane.log");
    EXPECT_NE(run.exitCode, 0) << screen;
    EXPECT_EQ(screen.find("has changed since it was installed"), std::string::npos) << screen;
    EXPECT_NE(log.find("Error(conversion): Table "), std::string::npos) << log;
    EXPECT_NE(log.find("Error(conversion): View order_totals: order_totals: the script names it in PostgreSQL's "
                       "double quotes, which the MySQL family reads as a string; its script is not written"),
              std::string::npos)
        << log;
    const std::string written = Joined(Written(out));
    EXPECT_EQ(written.find("order_totals"), std::string::npos) << written;
    EXPECT_EQ(written.find("_tab.sql"), std::string::npos) << written;
}

// The same damage meets a file of SQL converted whole: the target stage of
// each family rebuilt to write the other family's quoting and sealed again,
// the file's table and the database or schema /OSN places it in come out in
// that quoting; the last look at the converted script refuses the file by
// name, writes nothing of it, and the run fails.
TEST(DamagedInstall, AFileOfSqlWhoseNamesComeOutInTheOtherFamilysQuotingIsRefused)
{
    struct Case {
        const char* stage;  // under rules/.Precompiled
        std::string quote;  // the family's own quote in the stage
        std::string other;  // what the damaged stage writes instead
        const char* source;
        const char* target;
        std::string script;
        const char* cause;
    };
    const Case cases[] = {
        {"Encode/MySQL.xslt", "<xsl:text>`</xsl:text>", "<xsl:text>\"</xsl:text>", "PostgreSQL", "MySQL",
         "CREATE TABLE items (id int PRIMARY KEY, v text);\nINSERT INTO items VALUES (1, 'a');\n",
         "in PostgreSQL's double quotes, which the MySQL family reads as a string; its script is not written"},
        {"Encode/PostgreSQL.xslt", "<xsl:text>\"</xsl:text>", "<xsl:text>`</xsl:text>", "MySQL", "PostgreSQL",
         "CREATE TABLE `items` (`id` int PRIMARY KEY, `v` text);\nINSERT INTO `items` VALUES (1, 'a');\n",
         "the MySQL family's back quotes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " into " + c.target);
        TempDir work;
        const fs::path bin = Install(work.path());
        {
            std::ofstream(work / "items.sql") << c.script;
        }
        auto convert = [&] {
            fs::remove_all(work / "out");
            fs::create_directories(work / "out");
            const morvane::testing::ProcessResult run = morvane::testing::runProcess(
                {"env", "-C", work.path().string(), "ASAN_OPTIONS=detect_leaks=0", (bin / "Morvane").string(),
                 std::string("/SOURCE=") + c.source, std::string("/TARGET=") + c.target, "/OSN=shop",
                 "/F=" + (work / "items.sql").string(), "/DIR=" + (work / "out").string() + "/"});
            return ConverterRun{run.exitCode, run.out + run.err};
        };
        // Whole, the installed copy converts the file.
        const ConverterRun whole = convert();
        ASSERT_EQ(whole.exitCode, 0) << whole.screen;
        ASSERT_TRUE(fs::exists(work / "out" / "items.sql")) << whole.screen;

        ASSERT_EQ(EditStageAndReseal(bin, c.stage, c.quote, c.other), 2);

        const ConverterRun damaged = convert();
        const std::string log = readFile(work / "out" / "morvane.log");
        EXPECT_NE(damaged.exitCode, 0) << damaged.screen;
        EXPECT_EQ(damaged.screen.find("has changed since it was installed"), std::string::npos) << damaged.screen;
        EXPECT_EQ(damaged.screen.find("Converting file items.sql: Ok"), std::string::npos) << damaged.screen;
        const std::size_t said = log.find("Error(conversion): File items.sql: ");
        ASSERT_NE(said, std::string::npos) << log;
        EXPECT_NE(log.find(c.cause, said), std::string::npos) << log;
        const std::string report = readFile(work / "out" / "reports" / "data.js");
        EXPECT_NE(report.find("\"object_name\":\"items.sql\",\"object_type\":\"script\",\"status\":\"Failed\""),
                  std::string::npos)
            << report;
        const std::string written = Joined(Written(work / "out"));
        EXPECT_EQ(written.find("items"), std::string::npos) << written;
    }
}

// The statements of a file of SQL other than CREATE TABLE, each alone in a
// file that makes no table and is placed in no database or schema: the
// target stage of each family rebuilt to write the other family's quoting
// puts the relation such a statement names (or the index or view it makes)
// in that quoting, and the last look at the converted file refuses the file
// by that name and the statement's kind; the whole rule set converts every
// one of them. A query and a DELETE are refused by the relation their FROM
// reads, also in a subquery; pg_dump's COPY ... FROM stdin, which reaches
// the MySQL family as INSERTs, by its table.
TEST(DamagedInstall, AFileOfSqlWhoseOtherStatementsNameTablesInTheOtherFamilysQuotingIsRefused)
{
    struct Direction {
        const char* stage;
        std::string quote, other;
        const char* source;
        const char* target;
        const char* own;
    };
    const Direction directions[] = {
        {"Encode/MySQL.xslt", "<xsl:text>`</xsl:text>", "<xsl:text>\"</xsl:text>", "PostgreSQL", "MySQL",
         "other than in the MySQL family's back quotes; its script is not written"},
        {"Encode/PostgreSQL.xslt", "<xsl:text>\"</xsl:text>", "<xsl:text>`</xsl:text>", "MySQL", "PostgreSQL",
         "other than in PostgreSQL's double quotes; its script is not written"},
    };
    struct Statement {
        const char* label;
        const char* script;
        const char* name;    // the name the refusal gives
        const char* says;    // the statement's kind in the refusal
        const char* source;  // the one source dialect it is written in, or any
    };
    const Statement statements[] = {
        {"ALTER TABLE", "ALTER TABLE items ADD CONSTRAINT items_v UNIQUE (v);\n", "items",
         "an ALTER TABLE names its table", nullptr},
        {"CREATE INDEX ... ON", "CREATE INDEX items_v ON items (v);\n", "items_v", "a CREATE INDEX names its index",
         nullptr},
        {"INSERT INTO", "INSERT INTO items VALUES (1, 'a');\n", "items", "an INSERT names its table", nullptr},
        {"CREATE VIEW", "CREATE VIEW items_view AS SELECT 1 AS one;\n", "items_view", "a CREATE VIEW names its view",
         nullptr},
        {"a foreign key's REFERENCES", "ALTER TABLE orders ADD CONSTRAINT orders_item FOREIGN KEY (item) "
                                       "REFERENCES items (id);\n", "orders", "an ALTER TABLE names its table", nullptr},
        {"DELETE FROM", "DELETE FROM items WHERE id = 1;\n", "items", "a DELETE names its table", nullptr},
        {"SELECT ... FROM ... JOIN", "SELECT i.id FROM orders o JOIN items i ON i.id = o.item WHERE i.id > 1;\n",
         "orders", "a SELECT's FROM names its relation", nullptr},
        {"a subquery's FROM", "SELECT n FROM (SELECT id AS n FROM items) AS s;\n", "items",
         "a SELECT's FROM names its relation", nullptr},
        {"COPY ... FROM stdin", "COPY items (id, v) FROM stdin;\n1\ta\n\\.\n", "items",
         "an INSERT names its table", "PostgreSQL"},
    };
    for (const Direction& d : directions) {
        SCOPED_TRACE(std::string(d.source) + " into " + d.target);
        TempDir work;
        const fs::path bin = Install(work.path());
        auto written = [&](const Statement& s) { return s.source == nullptr || std::string(s.source) == d.source; };
        auto convert = [&](const Statement& s) {
            {
                std::ofstream(work / "items.sql", std::ios::trunc) << s.script;
            }
            fs::remove_all(work / "out");
            fs::create_directories(work / "out");
            const morvane::testing::ProcessResult run = morvane::testing::runProcess(
                {"env", "-C", work.path().string(), "ASAN_OPTIONS=detect_leaks=0", (bin / "Morvane").string(),
                 std::string("/SOURCE=") + d.source, std::string("/TARGET=") + d.target,
                 "/F=" + (work / "items.sql").string(), "/DIR=" + (work / "out").string() + "/"});
            return ConverterRun{run.exitCode, run.out + run.err};
        };
        for (const Statement& s : statements) {
            if (!written(s))
                continue;
            SCOPED_TRACE(std::string("whole: ") + s.label);
            const ConverterRun whole = convert(s);
            EXPECT_EQ(whole.exitCode, 0) << whole.screen << readFile(work / "out" / "morvane.log");
            EXPECT_TRUE(fs::exists(work / "out" / "items.sql")) << whole.screen;
        }
        ASSERT_EQ(EditStageAndReseal(bin, d.stage, d.quote, d.other), 2);
        for (const Statement& s : statements) {
            if (!written(s))
                continue;
            SCOPED_TRACE(std::string("damaged: ") + s.label);
            const ConverterRun damaged = convert(s);
            const std::string log = readFile(work / "out" / "morvane.log");
            EXPECT_NE(damaged.exitCode, 0) << damaged.screen;
            EXPECT_EQ(damaged.screen.find("Converting file items.sql: Ok"), std::string::npos) << damaged.screen;
            EXPECT_NE(log.find(std::string("Error(conversion): File items.sql: ") + s.name + ": " + s.says + " " + d.own),
                      std::string::npos)
                << log;
            EXPECT_FALSE(fs::exists(work / "out" / "items.sql")) << Joined(Written(work / "out"));
        }
    }
}

// A table's load lines, whose words the writer quotes for the shell itself
// and hands the rules unmarked: the stage that translates a script's names
// rebuilt to give back such lines with their single quotes made double (in
// which the shell runs a command substitution) and sealed again. Every table
// of a source of hostile names fails by name before its import script is
// written, for both families; the launcher then runs the general script and
// nothing the names or the target's database name carry runs. The whole
// rule set writes every table's lines with those words single-quoted, and
// its import runs nothing either.
TEST(DamagedInstall, LoadLinesTheRulesChangedAreRefusedAndNothingTheyCarryRuns)
{
    TempDir work;
    const fs::path bin = Install(work.path());
    const std::string canary = "hn_canary";
    const std::vector<std::string> names = {
        "it's", "b`tick", "x\";touch " + canary + ";\"", "$(touch " + canary + ")", "semi;colon",
        "`touch " + canary + "`", "c\n$(touch " + canary + ")\nx",
    };
    {
        std::string sql;
        for (const std::string& name : names)
            sql += "CREATE TABLE " + morvane::testing::Quoted(name) + " (id INTEGER PRIMARY KEY, v TEXT);\n"
                   "INSERT INTO " + morvane::testing::Quoted(name) + " VALUES (1, " +
                   morvane::testing::Literal(name) + ");\n";
        const morvane::testing::ProcessResult made =
            morvane::testing::runProcess({"sqlite3", "-bail", (work / "hostile.db").string(), sql});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        std::ofstream(work / "odbcinst.ini") << "";
        std::ofstream(work / "odbc.ini") << "[hostile]\nDriver=" << morvane::testing::kSqliteOdbc
                                         << "\nDatabase=" << (work / "hostile.db").string() << "\n";
    }
    // The target database's name is a shell word of every load line.
    const std::string database = "hn$(touch " + canary + ")db";
    auto run = [&](const std::string& target, const fs::path& out) {
        fs::remove_all(out);
        fs::create_directories(out);
        const morvane::testing::ProcessResult converted = morvane::testing::runProcess(
            {"env", "-C", work.path().string(), "ODBCINI=" + (work / "odbc.ini").string(),
             "ODBCSYSINI=" + work.path().string(), "ASAN_OPTIONS=detect_leaks=0", (bin / "Morvane").string(),
             "/D=hostile", "/T=*.*", "/TARGET=" + target, "/TD=" + database, "/TU=hn_loader", "/NSTOP",
             "/IMPS=Unix", "/DIR=" + out.string() + "/"});
        // No server listens: the clients fail to connect, after the shell
        // has read every line.
        if (fs::exists(out / "morvane_all.sh"))
            morvane::testing::runProcess({"env", "-C", out.string(), "PGHOST=" + (work / "no-server").string(),
                                          "MYSQL_UNIX_PORT=" + (work / "no-server" / "socket").string(),
                                          MORVANE_BIN_DIR "/VQImLA", "/BAT=" + (out / "morvane_all.sh").string(),
                                          "/D=" + target});
        return ConverterRun{converted.exitCode, converted.out + converted.err};
    };
    auto noCanary = [&] {
        for (const auto& entry : fs::recursive_directory_iterator(work.path()))
            EXPECT_NE(entry.path().filename().string(), canary) << entry.path();
    };
    const char* targets[] = {"MariaDB", "PostgreSQL"};
    for (const char* target : targets) {
        SCOPED_TRACE(std::string("whole, into ") + target);
        const fs::path out = work / (std::string("whole-") + target);
        const ConverterRun whole = run(target, out);
        const std::string log = readFile(out / "morvane.log");
        // The one table whose name holds a line break fails alone, by name:
        // no client line can load it.
        EXPECT_NE(whole.exitCode, 0) << whole.screen << log;
        EXPECT_EQ(log.find("its script is not written"), std::string::npos) << log;
        EXPECT_NE(log.find("Error(conversion): Table c\\n$(touch " + canary + ")\\nx: name holds a line break"),
                  std::string::npos)
            << log;
        std::size_t scripts = 0;
        for (const auto& entry : fs::directory_iterator(out)) {
            const std::string text = entry.path().extension() == ".sh" ? readFile(entry.path()) : std::string();
            if (text.find("echo 'Importing Table ") != std::string::npos) {
                ++scripts;
                EXPECT_NE(text.find("'" + database + "'"), std::string::npos) << entry.path();
            }
        }
        EXPECT_EQ(scripts, names.size() - 1) << Joined(Written(out));
    }
    noCanary();

    // Lines that name a load file come back with every single quote made
    // double; every other text of the run passes as before.
    ASSERT_EQ(EditStageAndReseal(bin, "Names/Identifiers.xslt",
                                 "<xsl:when test=\"not(//qualified_sql_identifier/sql_identifier)\">",
                                 "<xsl:when test=\"contains(string(.), '.ldi')\"><SQL><xsl:value-of "
                                 "select=\"translate(string(.), &quot;'&quot;, '&quot;')\"/></SQL></xsl:when>"
                                 "<xsl:when test=\"not(//qualified_sql_identifier/sql_identifier)\">"),
              1);
    for (const char* target : targets) {
        SCOPED_TRACE(std::string("damaged, into ") + target);
        const fs::path out = work / (std::string("damaged-") + target);
        const ConverterRun damaged = run(target, out);
        const std::string log = readFile(out / "morvane.log");
        EXPECT_NE(damaged.exitCode, 0) << damaged.screen;
        EXPECT_EQ(damaged.screen.find("has changed since it was installed"), std::string::npos) << damaged.screen;
        std::size_t refused = 0;
        for (std::size_t at = log.find("Error(conversion): Table "); at != std::string::npos;
             at = log.find("Error(conversion): Table ", at + 1)) {
            const std::size_t end = log.find('\n', at);
            const std::string line = log.substr(at, end - at);
            if (line.find("': the load script the rules gave back does not hold it as the writer quoted it for the "
                          "shell") != std::string::npos &&
                line.find("; its script is not written") != std::string::npos)
                ++refused;
        }
        EXPECT_EQ(refused, names.size() - 1) << log;
        // No table's script, nor a load file for one.
        for (const auto& entry : fs::directory_iterator(out)) {
            EXPECT_NE(entry.path().extension(), ".ldi") << entry.path();
            if (entry.path().extension() == ".sh")
                EXPECT_EQ(readFile(entry.path()).find("echo 'Importing Table "), std::string::npos) << entry.path();
        }
    }
    noCanary();
}
