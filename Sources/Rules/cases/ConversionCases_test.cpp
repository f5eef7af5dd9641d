// The conversion cases of the .cases files beside this one (README.md says
// how one is written): each case's source statements run on the source's
// own server first (sqlite3 for SQLite), so that a case never holds what
// its source refuses; then the shipped converter plug-in, as files of SQL
// use it, converts them, and the text must be the case's target text. A
// case whose target must be accepted runs on the real target server in a
// database of its own, then its check (if it has one), whose answer must be
// the case's rows. A case the target refuses must be flagged: no text that
// the target refuses leaves the converter unflagged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dbms/DBMSTypes.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/ConverterTesting.h"

using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;

namespace {

constexpr std::int64_t kSqlite = 60;

struct Dialect {
    const char* name;
    std::int64_t type;
};
const Dialect kDialects[] = {
    {"PostgreSQL", VQDB_DB_POSTGRESQL}, {"MySQL", VQDB_DB_MySQL}, {"MariaDB", VQDB_DB_MARIADB}, {"SQLite", kSqlite}};

std::int64_t DialectType(const std::string& name)
{
    for (const Dialect& d : kDialects)
        if (name == d.name)
            return d.type;
    return -1;
}

struct Case {
    std::string file;  // the file's name, without its folder
    int line = 0;      // the line of its "case:"
    std::string name;  // file stem and case name, as the test is named
    std::string sourceDialect, targetDialect;
    std::string source, target, check, rows;
    std::vector<std::string> marks;  // marks the target tree must carry
    bool accepted = true;
    std::string problem;  // what is wrong with the case as written, if anything
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.file << ":" << c.line; }

std::string Trimmed(const std::string& text)
{
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// A text without the blanks at the end of each line and without empty lines
// at its start and end: the converter's layout of a statement is compared,
// not the blanks it leaves.
std::string Normalised(const std::string& text)
{
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line)) {
        line.erase(line.find_last_not_of(" \t\r") + 1);
        out += line + "\n";
    }
    const std::size_t begin = out.find_first_not_of('\n');
    if (begin == std::string::npos)
        return {};
    return out.substr(begin, out.find_last_not_of('\n') - begin + 1);
}

std::string TestName(const std::string& text)
{
    std::string name;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

// Reads one file of cases. A header of "source:" and "target:" lines names
// the pair of dialects; each case begins with "case: name", then its fields:
// one-line ones ("accepted: yes", "marks: a b") and blocks, a field name
// alone on its line followed by lines each beginning with "|" (and a blank,
// which is not part of the text). "#" begins a comment line outside blocks.
std::vector<Case> ReadCases(const std::filesystem::path& path)
{
    std::vector<Case> cases;
    const std::string file = path.filename().string();
    const std::string stem = path.stem().string();
    std::string text;
    try {
        text = morvane::testing::readFile(path);
    } catch (const std::exception& e) {
        Case bad;
        bad.file = file;
        bad.name = TestName(stem) + "_unreadable";
        bad.problem = e.what();
        return {bad};
    }
    std::string sourceDialect, targetDialect;
    std::string* block = nullptr;
    std::set<std::string> fields;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    const auto fail = [&](const std::string& why) {
        Case bad;
        bad.file = file;
        bad.line = number;
        bad.name = TestName(stem + " line " + std::to_string(number));
        bad.problem = file + ":" + std::to_string(number) + ": " + why;
        cases.push_back(bad);
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '|') {
            if (!block) {
                fail("a \"|\" line outside a block");
                continue;
            }
            *block += line.substr(line.size() > 1 && line[1] == ' ' ? 2 : 1) + "\n";
            continue;
        }
        block = nullptr;
        if (Trimmed(line).empty() || Trimmed(line)[0] == '#')
            continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            fail("neither a field nor a \"|\" line: " + line);
            continue;
        }
        const std::string key = Trimmed(line.substr(0, colon));
        const std::string value = Trimmed(line.substr(colon + 1));
        if (key == "case") {
            Case c;
            c.file = file;
            c.line = number;
            c.name = TestName(stem + " " + value);
            c.sourceDialect = sourceDialect;
            c.targetDialect = targetDialect;
            if (sourceDialect.empty() || targetDialect.empty())
                c.problem = file + ":" + std::to_string(number) + ": the file names no source or no target before its cases";
            cases.push_back(c);
            fields.clear();
            continue;
        }
        if (cases.empty() || cases.back().line == 0) {
            if (key == "source" && DialectType(value) >= 0)
                sourceDialect = value;
            else if (key == "target" && DialectType(value) >= 0 && DialectType(value) != kSqlite)
                targetDialect = value;
            else
                fail("the header takes \"source: <dialect>\" and \"target: <dialect>\" (PostgreSQL, MySQL, MariaDB; SQLite as a source)");
            continue;
        }
        Case& c = cases.back();
        if (!fields.insert(key).second) {
            c.problem = file + ":" + std::to_string(number) + ": the field \"" + key + "\" twice in one case";
            continue;
        }
        std::string* field = key == "source" ? &c.source : key == "target" ? &c.target : key == "check" ? &c.check
                           : key == "rows" ? &c.rows : nullptr;
        if (field) {
            if (!value.empty())
                *field = value + "\n";
            else
                block = field;
        } else if (key == "accepted" && (value == "yes" || value == "no")) {
            c.accepted = value == "yes";
        } else if (key == "marks") {
            std::istringstream words(value);
            for (std::string word; words >> word;)
                c.marks.push_back(word);
        } else {
            c.problem = file + ":" + std::to_string(number) + ": unknown field or value: " + line;
        }
    }
    for (Case& c : cases) {
        if (!c.problem.empty() || c.line == 0)
            continue;
        const std::string at = file + ":" + std::to_string(c.line) + ": ";
        if (Trimmed(c.source).empty())
            c.problem = at + "the case has no source";
        else if (Trimmed(c.target).empty())
            c.problem = at + "the case has no target text";
        else if (!c.rows.empty() && c.check.empty())
            c.problem = at + "rows without a check that reads them";
        else if (!c.accepted && !c.check.empty())
            c.problem = at + "a check of a target that is not run";
    }
    return cases;
}

std::vector<Case> AllCases()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(MORVANE_RULES_CASES_DIR))
        if (entry.path().extension() == ".cases")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Case> all;
    std::set<std::string> names;
    for (const auto& path : files)
        for (Case& c : ReadCases(path)) {
            if (!names.insert(c.name).second) {
                c.problem = c.file + ":" + std::to_string(c.line) + ": a second case named so (" + c.name + ")";
                c.name += "_" + std::to_string(c.line);
            }
            all.push_back(std::move(c));
        }
    return all;
}

// A database of the case's own: its name from the test's, within the
// servers' 63 characters.
std::string DatabaseName(const Case& c, const char* side)
{
    std::string name = "cc_" + std::string(side) + "_" + c.name;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return name.substr(0, 63);
}

// Runs a script on a server of the dialect in a fresh database and gives
// the answer (or the error, with ok false). The database is dropped after.
struct Ran {
    bool ok = false;
    std::string out, err;
};
Ran RunOn(const std::string& dialect, const std::string& script, const std::string& database)
{
    Ran ran;
    if (dialect == "SQLite") {
        morvane::testing::TempDir dir;
        const auto r = morvane::testing::runProcess({"sqlite3", "-bail", (dir / "case.db").string()}, script);
        ran.ok = r.exitCode == 0;
        ran.out = r.out;
        ran.err = r.err;
        return ran;
    }
    if (dialect == "PostgreSQL") {
        auto& pg = PgServer::instance();
        pg.freshDatabase(database);
        const auto r = pg.psql(script, database);
        ran.ok = r.exitCode == 0;
        ran.out = r.out;
        ran.err = r.err;
        pg.query("DROP DATABASE " + database);
        return ran;
    }
    auto& my = MariaDbServer::instance();
    my.freshDatabase(database);
    const auto r = my.mysql(script, database);
    ran.ok = r.exitCode == 0;
    ran.out = r.out;
    ran.err = r.err;
    for (char& ch : ran.out)
        if (ch == '\t')
            ch = '|';
    my.query("DROP DATABASE `" + database + "`;");
    return ran;
}

class ConversionCases : public ::testing::TestWithParam<Case> {};

TEST_P(ConversionCases, Converts)
{
    const Case& c = GetParam();
    ASSERT_TRUE(c.problem.empty()) << c.problem;
    SCOPED_TRACE(c.file + ":" + std::to_string(c.line));

    const Ran source = RunOn(c.sourceDialect, c.source, DatabaseName(c, "s"));
    ASSERT_TRUE(source.ok) << "the source refuses the case's source statements:\n" << source.err;

    converter::testing::ConverterRun run(DialectType(c.targetDialect),
                                         converter::testing::Database(DialectType(c.sourceDialect)));
    ASSERT_EQ(run.setUpResult, 0) << run.log->trace;
    const int result = run.Convert(c.source, true);
    const std::string text = run.Target();
    ASSERT_EQ(result, 0) << converter::testing::LastError(*run.converter).description << "\n" << text;
    EXPECT_EQ(Normalised(text), Normalised(c.target));

    Vqe::U8CString tree;
    run.converter->get_TargetXML(tree);
    for (const std::string& mark : c.marks)
        EXPECT_NE(tree.str().find("<" + mark + " "), std::string::npos) << "no mark " << mark << " in the target tree";

    const bool flagged = text.find("needs manual work") != std::string::npos;
    if (!c.accepted) {
        EXPECT_TRUE(flagged) << "a target text the target refuses must be flagged:\n" << text;
        return;
    }
    const Ran target = RunOn(c.targetDialect, text + "\n" + c.check, DatabaseName(c, "t"));
    ASSERT_TRUE(target.ok) << "the target refuses the converted text:\n" << target.err << "\n" << text;
    if (!c.check.empty())
        EXPECT_EQ(Normalised(target.out), Normalised(c.rows));
}

INSTANTIATE_TEST_SUITE_P(Files, ConversionCases, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
