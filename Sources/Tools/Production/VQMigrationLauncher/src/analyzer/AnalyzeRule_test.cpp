#include "analyzer/AnalyzeRule.h"

#include <gtest/gtest.h>

#include "analyzer/LogAnalyzer.h"

namespace Vqa {
namespace {

Vqe::VQEstring S(const std::string& s)
{
    Vqe::VQEstring out;
    out = s;
    return out;
}

std::vector<std::string> Texts(const VQStringList& lines)
{
    std::vector<std::string> out;
    for (const auto& line : lines)
        out.push_back(line.str());
    return out;
}

std::shared_ptr<RegexAnalyzeRule> Regex(const std::string& match, const std::string& prematch = "",
                                        const char* name = "R", int ruleType = -1)
{
    return std::make_shared<RegexAnalyzeRule>(1, name, VQAR_COMMON, VQAR_HIGH, VQAR_HARDSTOP, "d", "", S(prematch),
                                              S(match), ruleType);
}

TEST(AnalyzeEnumsTest, NamesAndLookups)
{
    struct Case {
        int (*lookup)(const char*);
        const char* name;
        int value;
    };
    const Case cases[] = {
        {GetVQARType, "REGEX", 0},
        {GetVQARType, "CUSTOM", 1},
        {GetVQARType, "regex", -1},
        {GetVQARPriority, "VERYHIGH", 0},
        {GetVQARPriority, "HIGH", 1},
        {GetVQARPriority, "high", -1},
        {GetVQARPriority, "VERYLOW", 4},
        {GetVQARCheckBehavior, "HARDSTOP", 0},
        {GetVQARCheckBehavior, "HARDRETURN", 4},
        {GetVQARCheckBehavior, nullptr, -1},
        {GetVQARGroup, "COMMON", 0},
        {GetVQARGroup, "MICROSOFT SQL SERVER", 4},
        {GetVQARGroup, "SINGLESTOREDB", 6},
        {GetVQARGroup, "POSTGRES", -1},
        {GetVQARGroup, "postgresql", -1},
        {GetVQARRuleType, "Error", 0},
        {GetVQARRuleType, "Warning", -1},
        {GetVQARRuleType, "", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lookup(c.name), c.value) << (c.name ? c.name : "(null)");
}

TEST(RegexAnalyzeRuleTest, WholeTextMatching)
{
    struct Case {
        std::string pattern;
        VQStringList chunk;
        bool applies;
    };
    const Case cases[] = {
        {"^(.+)\\n", {"abc\n"}, true},
        {"^(.+)\\n", {"abc\n", "def\n"}, false},
        {"(.+)\\n", {"abc\n"}, true},
        {"abc", {"abc\n"}, false},
        {"^(.+)\\n", {"a\rb\n"}, false},  // "." stops at a carriage return too
        {"^.*[\\\\']mysql\\.exe' is not.*\\n", {"'mysql.exe' is not recognized\n"}, true},
        {"^((?:[a-zA-Z]\\:){0,1}(?:[\\\\/][\\w.]+){1,})>.*\\n", {"C:\\mig>echo x\n"}, true},
        {"^psql:[^:]*(?::\\d+:)? (?:ERROR|FATAL|PANIC|ОШИБКА):\\s(.*)\\n", {"psql:f.sql:3: ОШИБКА:  нет\n"}, true},
        {"^mysql: \\[Warning\\] (?!Using a password)(.*)\\n", {"mysql: [Warning] Using a password on x\n"}, false},
        {"", {}, true},
        {"", {"x\n"}, false},
        {"a$", {"a\n"}, false},  // "$" is the end of the text only
    };
    for (const Case& c : cases) {
        auto rule = Regex(c.pattern);
        VQStringList out;
        EXPECT_EQ(rule->Check(nullptr, c.chunk, out) != 0, c.applies) << c.pattern;
    }
}

TEST(RegexAnalyzeRuleTest, OutputEntriesAndActions)
{
    auto rule = Regex("^(SQL)([0-9]+[A-Z]*)( x)? (.*)\\n", "^SQL.*\\n");
    int calls = 0;
    rule->AddOuterAction({});
    rule->AddOuterAction([&](void* context, const VQStringList& lines, VQStringList& output) {
        ++calls;
        EXPECT_EQ(context, rule.get());
        EXPECT_EQ(Texts(lines), std::vector<std::string>{"SQL0204N name\n"});
        output.push_back("added");
        return 7;
    });
    VQStringList out;
    EXPECT_EQ(rule->Check(nullptr, {"SQL0204N name\n"}, out), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Texts(out), (std::vector<std::string>{"SQL0204N name\n", "SQL", "0204N", "", "name", "added"}));

    // A failing prematch never tries the main pattern and leaves the list.
    VQStringList untouched{"keep"};
    EXPECT_EQ(rule->Check(nullptr, {"XSQL1 y\n"}, untouched), 0);
    EXPECT_EQ(Texts(untouched), std::vector<std::string>{"keep"});
    EXPECT_EQ(calls, 1);

    auto bare = Regex("x");
    VQStringList none;
    EXPECT_EQ(bare->Action(nullptr, {}, none), 0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(bare->GetRuleType(), -1);
    EXPECT_EQ(Regex("x", "", "E", 0)->GetRuleType(), 0);
    EXPECT_EQ(bare->GetType(), VQAR_REGEX);
}

TEST(RegexAnalyzeRuleTest, ScriptEndRulesGetTheRunsValues)
{
    LogAnalyzer analyzer;
    analyzer.SetOption(Vqe::VQOPT_PSZ, "import_ver_info", "Import Log Analyzer 10.48 Build 7876 Revision 0");
    analyzer.SetOption(Vqe::VQOPT_PSZ, "import_db", "PostgreSQL");
    analyzer.SetOption(Vqe::VQOPT_PSZ, "import_host", "db1");
    analyzer.SetOption(Vqe::VQOPT_PSZ, "export_path", "/out");
    analyzer.SetOption(Vqe::VQOPT_PSZ, "report_dir", "reports");
    analyzer.SetImportStage("all ");
    for (const char* name : {"EndScript", "FinishShellScript", "endscript"}) {
        auto rule = Regex("^.*rem End script.*\\n", "", name);
        VQStringList out;
        ASSERT_EQ(rule->Check(&analyzer, {"x rem End script\n"}, out), 1);
        if (std::string(name) == "endscript") {
            EXPECT_EQ(out.size(), 1u);
            continue;
        }
        EXPECT_EQ(Texts(out), (std::vector<std::string>{"x rem End script\n",
                                                        "Import Log Analyzer 10.48 Build 7876 Revision 0",
                                                        "PostgreSQL", "db1", "/out", "all ", "reports"}))
            << name;
    }
}

TEST(RegexAnalyzeRuleTest, AnInvalidPatternFailsAtItsFirstCheck)
{
    auto rule = Regex("^(unclosed\\n");
    VQStringList out;
    EXPECT_THROW(rule->Check(nullptr, {"x\n"}, out), AnalyzePatternError);
    auto pre = Regex("x", "[");
    EXPECT_THROW(pre->Check(nullptr, {"x\n"}, out), AnalyzePatternError);
}

TEST(CustomAnalyzeRuleTest, TheCheckFunctionDecides)
{
    int actions = 0;
    auto make = [&](VQAnalyzeActionFunc check) {
        auto rule = std::make_shared<CustomAnalyzeRule>(6, "C", VQAR_ORACLE, VQAR_HIGH, VQAR_NONSTOP, "", "4",
                                                        std::move(check));
        rule->AddOuterAction([&](void*, const VQStringList&, VQStringList&) { return ++actions; });
        return rule;
    };
    VQStringList out;
    EXPECT_EQ(make({})->Check(nullptr, {"x\n"}, out), 0);
    EXPECT_EQ(make([](void*, const VQStringList&, VQStringList&) { return 0; })->Check(nullptr, {"x\n"}, out), 0);
    EXPECT_EQ(actions, 0);
    auto rule = make([](void* context, const VQStringList& lines, VQStringList&) {
        return static_cast<IAnalyzeRule*>(context)->GetOutputFormat() == "4" && !lines.empty() ? 5 : 0;
    });
    EXPECT_EQ(rule->Check(nullptr, {"x\n"}, out), 5);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(rule->GetType(), VQAR_CUSTOM);
    EXPECT_EQ(rule->GetRuleType(), -1);
}

} // namespace
} // namespace Vqa
