// A long script's batches translated side by side on threads come out as
// they do one after another on one thread: the converted text, the marks
// the report reads, the answer and its error. The progress reports reach
// the caller on the converting thread, each translation run whole before
// the next. The converter takes as many threads as the calling thread may
// run on processors, so the one-thread run is the same call pinned to one.
#include <gtest/gtest.h>

#include <sched.h>

#include <cstdint>
#include <functional>
#include <set>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "dbms/DBMSTypes.h"
#include "support/ConverterTesting.h"

namespace {

constexpr std::int64_t kSqlite = 60;

struct Report {
    std::uint64_t kind = 0;
    std::thread::id thread;
};

int KeepReport(void* parameter, std::uint64_t kind, std::uint64_t, Vqe::U8CString, std::uint64_t, std::uint64_t,
               std::uint64_t)
{
    static_cast<std::vector<Report>*>(parameter)->push_back({kind, std::this_thread::get_id()});
    return 0;
}

struct Outcome {
    int result = -99;
    std::string text, marks, error, traces;
    std::vector<Report> reports;
};

Outcome ConvertScript(std::int64_t source, std::int64_t target, const std::string& script)
{
    converter::testing::ConverterRun run(target, converter::testing::Database(source));
    Outcome out;
    EXPECT_EQ(run.setUpResult, 0);
    run.converter->set_SpecificCallBack(&KeepReport);
    run.converter->set_SpecificCallBackParam(&out.reports);
    out.result = run.Convert(script, true);
    out.text = run.Target();
    Vqe::U8CString xml;
    run.converter->get_TargetXML(xml);
    out.marks = xml.str();
    out.error = converter::testing::LastError(*run.converter).description;
    out.traces = run.log->trace;
    return out;
}

// The body run with the calling thread on its first allowed processor only.
Outcome OnOneProcessor(const std::function<Outcome()>& body)
{
    cpu_set_t saved;
    CPU_ZERO(&saved);
    EXPECT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &one);
            break;
        }
    EXPECT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    Outcome out = body();
    EXPECT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
    return out;
}

// The lines the marks name (`<name line="12"/>`).
std::set<long> MarkedLines(const std::string& marks)
{
    std::set<long> lines;
    static const std::string kLine = " line=\"";
    for (std::size_t at = marks.find(kLine); at != std::string::npos; at = marks.find(kLine, at + 1))
        lines.insert(std::strtol(marks.c_str() + at + kLine.size(), nullptr, 10));
    return lines;
}

// The number after the text in the traces, 0 without it.
std::size_t CountAfter(const std::string& traces, const std::string& text)
{
    const std::size_t at = traces.find(text);
    return at == std::string::npos ? 0 : std::strtoul(traces.c_str() + at + text.size(), nullptr, 10);
}

// Whether the reports are whole translation runs one after another (a
// start, the stages, an end), every one of them on this thread, and how
// many runs they are.
std::size_t WholeRuns(const std::vector<Report>& reports)
{
    std::size_t runs = 0;
    bool open = false;
    for (const Report& r : reports) {
        EXPECT_EQ(r.thread, std::this_thread::get_id());
        if (r.kind == 3) {
            EXPECT_FALSE(open) << "a run started inside another";
            open = true;
            ++runs;
        } else if (r.kind == 4) {
            EXPECT_TRUE(open) << "a run ended that had not started";
            open = false;
        } else {
            EXPECT_TRUE(open) << "a stage outside a run";
        }
    }
    EXPECT_FALSE(open);
    return runs;
}

struct Case {
    const char* name;
    std::int64_t source, target;
    std::function<std::string(int)> table;  // a table's statements
    std::vector<std::string> marked;        // statements the rules mark, in turn
};

std::string MySqlTable(int i)
{
    const std::string t = i % 50 == 7 ? "`q\"u'o" + std::to_string(i) + "`" : "`t_" + std::to_string(i) + "`";
    return "CREATE TABLE " + t + " (\n  `k` int NOT NULL AUTO_INCREMENT,\n  `v` varchar(20) DEFAULT 'x;y',\n"
           "  `d` datetime,\n  `f` tinyint(1),\n  PRIMARY KEY (`k`),\n  KEY `ix` (`v`)\n) ENGINE=InnoDB;\n"
           "INSERT INTO " + t + " VALUES (1,'a''b\\\\c','2020-01-01 00:00:00',1),(2,NULL,NULL,0);\n";
}

const std::vector<std::string> kMySqlMarked = {
    "FOO BAR baz;\n",
    "CREATE TABLE `m_s` (`k` int, `s` SET('a','b'), `ts` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP "
    "ON UPDATE CURRENT_TIMESTAMP, FULLTEXT KEY `ft` (`k`));\n",
};

std::string PgTable(int i)
{
    const std::string t = i % 50 == 7 ? "\"q\"\"u'o" + std::to_string(i) + "\"" : "t_" + std::to_string(i);
    return "CREATE TABLE " + t + " (\n  k serial PRIMARY KEY,\n  v varchar(20) DEFAULT 'x;y',\n  d timestamp\n);\n"
           "CREATE INDEX ix_" + std::to_string(i) + " ON " + t + " (v);\n"
           "COMMENT ON TABLE " + t + " IS 'it''s; n';\n"
           "INSERT INTO " + t + " VALUES (1, 'a''b', '2020-01-01');\n";
}

const std::vector<std::string> kPgMarked = {
    "FOO BAR baz;\n",
    "CREATE TABLE m_a (k int, tags text[], n nchar(3));\n",
    "GRANT SELECT ON t_0 TO someone;\n",
};

// Into PostgreSQL itself the rules mark a statement the grammar does not
// know, a routine's CREATE among them, and a command of psql that runs a
// shell line.
const std::vector<std::string> kPgPgMarked = {
    "FOO BAR baz;\n",
    "CREATE FUNCTION m_f() RETURNS integer LANGUAGE sql RETURN 1;\n",
    "\\! echo never\n",
};

std::string SqliteTable(int i)
{
    const std::string t = i % 50 == 7 ? "[q\"u'o" + std::to_string(i) + "]" : "t_" + std::to_string(i);
    return "CREATE TABLE " + t + " (k INTEGER PRIMARY KEY, v TEXT DEFAULT 'x;y', d DATETIME, f BOOLEAN);\n"
           "INSERT INTO " + t + " VALUES(1,'a''b\\c','2020-01-01',1);\nINSERT INTO " + t +
           " VALUES(2,NULL,NULL,-1);\n";
}

const std::vector<std::string> kSqliteMarked = {
    "FOO BAR baz;\n",
    "CREATE TABLE m_t (k, v);\n",
};

// Each pair of dialects a test of its own, so that they run side by side.
const Case kCases[] = {
    {"MySqlIntoPostgreSql", VQDB_DB_MySQL, VQDB_DB_POSTGRESQL, MySqlTable, kMySqlMarked},
    {"PostgreSqlIntoMySql", VQDB_DB_POSTGRESQL, VQDB_DB_MySQL, PgTable, kPgMarked},
    {"PostgreSqlIntoPostgreSql", VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, PgTable, kPgPgMarked},
    {"SqliteIntoPostgreSql", kSqlite, VQDB_DB_POSTGRESQL, SqliteTable, kSqliteMarked},
    {"SqliteIntoMariaDb", kSqlite, VQDB_DB_MARIADB, SqliteTable, kSqliteMarked},
};

// Named by its name in the test lists.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class SideBySide : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(SideBySide, BatchesTranslatedOnThreadsComeOutAsOnOne)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 2)
        GTEST_SKIP() << "one processor: the batches run on one thread only";

    const Case& c = GetParam();
    std::string script;
    int lines = 0;
    for (int i = 0; script.size() < 120000; ++i) {
        script += c.table(i);
        // A marked statement every few tables, so that most batches
        // hold one.
        if (i % 6 == 3) {
            std::string marked = c.marked[static_cast<std::size_t>(i / 6) % c.marked.size()];
            const std::size_t name = marked.find("m_");
            if (name != std::string::npos)
                marked.insert(name + 3, std::to_string(i));
            script += marked;
        }
    }
    for (char ch : script)
        lines += ch == '\n';

    const Outcome threaded = ConvertScript(c.source, c.target, script);
    const Outcome one = OnOneProcessor([&] { return ConvertScript(c.source, c.target, script); });

    EXPECT_EQ(threaded.result, 0) << threaded.error;
    EXPECT_EQ(threaded.result, one.result);
    EXPECT_EQ(threaded.error, one.error);
    EXPECT_TRUE(threaded.text == one.text) << "the texts differ";
    EXPECT_TRUE(threaded.marks == one.marks) << "the marks differ";
    EXPECT_NE(threaded.traces.find("Converter: the batches are translated on "), std::string::npos)
        << threaded.traces.substr(0, 3000);
    EXPECT_EQ(one.traces.find("Converter: the batches are translated on "), std::string::npos);
    // Marks in the first, the middle and the last part of the script.
    const std::set<long> marked = MarkedLines(threaded.marks);
    ASSERT_GE(marked.size(), 3u) << threaded.marks;
    EXPECT_LT(*marked.begin(), lines / 3);
    EXPECT_GT(*marked.rbegin(), 2 * lines / 3);
    const std::size_t batches = CountAfter(threaded.traces, "converted in ");
    EXPECT_GT(batches, 6u);
    EXPECT_EQ(WholeRuns(threaded.reports), batches);
    EXPECT_EQ(WholeRuns(one.reports), CountAfter(one.traces, "converted in "));
}

INSTANTIATE_TEST_SUITE_P(Dialects, SideBySide, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
