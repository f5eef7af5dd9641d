/*
 * Checks the embedded resources and the rules built from them against fixed expectations: ids,
 * names, group sizes, active order and single fields. The resource tests need no analyzer, while
 * the fixture initialises a new one for each test and reaches the rules manager through it. Loader
 * failures are checked through the trace text that the analyzer collects, so those tests depend on
 * the exact wording of the messages. Adding, removing or reordering a rule in the XML files means
 * changing the id lists and counts here too.
 */
#include "analyzer/LogAnalyzerRulesManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "analyzer/LogAnalyzer.h"
#include "resources/VQMigrationLauncherRc/ResourceManager.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace Vqa {
namespace {

using Rc = VQMigrationLauncherRc::ResourceManager;

std::vector<int> Ids(const AnalyzeRulesList& list)
{
    std::vector<int> ids;
    for (const auto& rule : list)
        ids.push_back(rule->GetId());
    return ids;
}

// Both ends are included: Range(201, 211) yields eleven ids.
std::vector<int> Range(int from, int to)
{
    std::vector<int> ids;
    for (int i = from; i <= to; ++i)
        ids.push_back(i);
    return ids;
}

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The 16 ids that open every active list tested below. Pouring a DBMS group adds its rules behind
// them, so each expected order is this head plus a tail.
const std::vector<int> kHead = Concat({{101, 102}, Range(201, 211), {250, 251, 252}});

TEST(LauncherResourcesTest, NineDocumentsByIdAndName)
{
    Rc& rc = Rc::getInstance();
    const char* names[] = {"res/AnalyzeRules/groups.xml", "res/AnalyzeRules/common.xml",
                           "res/AnalyzeRules/cmd.xml", "res/AnalyzeRules/oracle.xml",
                           "res/AnalyzeRules/postgresql.xml", "res/AnalyzeRules/mssql.xml",
                           "res/AnalyzeRules/mysql.xml", "res/AnalyzeRules/singlestoredb.xml"};
    // Looking a document up by number and by name must give the same text. The loader relies on
    // this numbering: 1 is the groups file, and a group id divided by 100, plus 1, gives the rule
    // file.
    for (unsigned id = 1; id <= 8; ++id) {
        EXPECT_EQ(rc.getResource(id), rc.getResource(names[id - 1])) << id;
        EXPECT_NE(rc.getResource(id).find("<?xml"), std::string::npos) << id;
    }
    // 0 and 10 lie just outside the valid ids 1 to 9. The inner catch checks the message and
    // throws again, because EXPECT_THROW has to see the exception itself.
    for (auto bad : {0u, 10u})
        EXPECT_THROW(
            {
                try {
                    rc.getResource(bad);
                } catch (const std::runtime_error& e) {
                    EXPECT_STREQ(e.what(), "unknown resource id");
                    throw;
                }
            },
            std::runtime_error);
    // Names are matched with case: the real document is groups.xml with a small g.
    EXPECT_THROW(rc.getResource("res/AnalyzeRules/Groups.xml"), std::runtime_error);
    EXPECT_EQ(rc.getResource(9), rc.getResource("res/xslt/vqimla_report.xslt"));
}

// The report stylesheet, applied by xsltproc to a summary document.
TEST(LauncherResourcesTest, ReportStylesheetRendersBothPageKinds)
{
    morvane::testing::TempDir dir;
    // xsltproc reads its stylesheet from disk, so the embedded text is first written to a file.
    // The directory object has to outlive both runs.
    const auto sheet = dir.write("vqimla_report.xslt", Rc::getInstance().getResource(9));
    const std::string input = std::string(MORVANE_FIXTURES_DIR) + "/import_summary.xml";
    // With --stringparam xsltproc takes the value as plain text. With --param it would evaluate it
    // as an XPath expression, and "Import Report" is not a valid one.
    auto run = [&](const char* type) {
        return morvane::testing::runProcess({"xsltproc", "--stringparam", "REPORT_TYPE", type, "--stringparam",
                                             "REPORT_NAME", "Import Report", "--stringparam", "END_TIME",
                                             "Dec 19 08:00:00 2026", sheet.string(), input});
    };
    const auto main = run("main");
    // Stops here when the transformation fails, showing what xsltproc wrote to its error stream,
    // instead of reporting each missing fragment below.
    ASSERT_EQ(main.exitCode, 0) << main.err;
    for (const char* part : {"<center><strong>Import Report</strong></center>",
                             "<strong>Import Database: </strong>PostgreSQL <strong>Service: </strong>db1",
                             "<h3>Objects Import Summary Information</h3>", "<a href=\"./Table.html\">Table</a>",
                             "<a href=\"./AdditionalObject.html\">Additional Objects</a>",
                             "<a href=\"./import_log.html\">View Import Log</a>", "<Note>kept</Note>",
                             "Timestamp: Dec 19 08:00:00 2026"})
        EXPECT_NE(main.out.find(part), std::string::npos) << part << "\n" << main.out;
    // The two page kinds come from one stylesheet, so each is also checked for text that belongs
    // to the other or must not appear.
    EXPECT_EQ(main.out.find("Script"), std::string::npos);
    EXPECT_EQ(main.out.find("Back to Top"), std::string::npos);

    const auto table = run("Table");
    ASSERT_EQ(table.exitCode, 0) << table.err;
    // The ampersand in the object name has to stay escaped in the HTML, and a failed object links
    // to its own anchor in the import log, here 42.
    for (const char* part : {"<a href=\"./import_report.html\">Import Report</a>",
                             "<h3>Tables Import Summary Information</h3>", "<td>DEPT &amp; co</td>",
                             "<a href=\"./import_log.html#42\">Failed</a>", "<td>1 Ok, 1 Failed</td>",
                             "<a href=\"./Table.html\">Back to Top</a>"})
        EXPECT_NE(table.out.find(part), std::string::npos) << part << "\n" << table.out;
    EXPECT_EQ(table.out.find("Objects Import Summary Information"), std::string::npos);
}

class RulesManagerTest : public ::testing::Test {
protected:
    void SetUp() override { analyzer.Init(false); }
    LogAnalyzerRulesManager& Manager() { return *analyzer.GetRulesManager(); }

    LogAnalyzer analyzer;
};

TEST_F(RulesManagerTest, ActiveListAfterInitIsCommonAndCmd)
{
    // Rules 299 and 1100 come after the shared head, which makes 16 + 2 = 18 active rules, the
    // same 18 that the name list below covers.
    EXPECT_EQ(Ids(Manager().GetRulesList()), Concat({kHead, {299, 1100}}));
    const auto active = Manager().GetRulesList();
    const char* names[] = {"CheckEmptyLines", "DB2SQLerror", "DefineImportDBMS", "CallScript", "EndScript",
                           "CallOnTheFlyDataMigrator", "ImportingObjectName", "IncorrectPathError",
                           "IncorrectPathError2", "AdditionalObject", "ImportingData", "IncorrectPathErrorPG",
                           "IncorrectPathError3", "StartShellScript", "FinishShellScript", "ShellStepError", "FilterCmdEchoStrings",
                           "OutputNonEmptyStrings"};
    ASSERT_EQ(active.size(), 18u);
    std::size_t i = 0;
    for (const auto& rule : active)
        EXPECT_EQ(rule->GetName(), names[i++]);
    // Every DBMS rule waits in its group list.
    const auto& groups = Manager().GroupLists();
    // The sizes add up to 50, the number of distinct ids expected in RuleFieldsAsTheFilesGiveThem.
    // COMMON and CMD, with 3 and 15 rules, are still counted although Init has poured them:
    // pouring leaves the group list filled.
    const std::size_t sizes[] = {3, 15, 10, 5, 7, 5, 5};
    for (int g = 0; g < kVQARGroupCount; ++g)
        EXPECT_EQ(groups[static_cast<std::size_t>(g)].size(), sizes[g]) << g;
}

TEST_F(RulesManagerTest, PouringEachDbmsGroup)
{
    struct Case {
        int group;
        std::vector<int> order;
    };
    // A poured group is merged by priority and not simply appended. In the Oracle case 310 lands
    // before 299 but 311 after it, and 1100 stays last throughout.
    const Case cases[] = {
        {VQAR_ORACLE, Concat({kHead, Range(301, 308), {310, 299, 311, 1100}})},
        {VQAR_MSSQL, Concat({kHead, Range(501, 506), {299, 507, 1100}})},
        {VQAR_POSTGRESQL, Concat({kHead, {401, 402, 403, 404, 450, 299, 1100}})},
        {VQAR_MYSQL, Concat({kHead, Range(601, 605), {299, 1100}})},
        {VQAR_SINGLESTOREDB, Concat({kHead, Range(701, 705), {299, 1100}})},
    };
    for (const Case& c : cases) {
        // Pouring adds to the active list, so every case needs a new analyzer, or the groups of
        // earlier cases would remain in it.
        LogAnalyzer fresh;
        fresh.Init(true);
        fresh.GetRulesManager()->PourGroupToList(c.group);
        EXPECT_EQ(Ids(fresh.GetRulesManager()->GetRulesList()), c.order) << c.group;
    }
}

TEST_F(RulesManagerTest, RuleFieldsAsTheFilesGiveThem)
{
    std::map<int, AnalyzeRulePtr> byId;
    for (const auto& list : Manager().GroupLists())
        for (const auto& rule : list)
            byId[rule->GetId()] = rule;
    // Fifty entries also prove that no two rules share an id, since a duplicate would overwrite
    // its predecessor in the map. The check has to come before the lookups: operator[] on a
    // missing id would insert a null pointer, which the next call would dereference.
    ASSERT_EQ(byId.size(), 50u);

    // The "POSTGRES" entry of the groups file loads the POSTGRESQL rules.
    EXPECT_EQ(byId[401]->GetGroup(), VQAR_POSTGRESQL);
    EXPECT_EQ(byId[1100]->GetName(), "OutputNonEmptyStrings");
    EXPECT_EQ(byId[1100]->GetPriority(), VQAR_VERYLOW);
    // Rules 502 and 506 carry the same name, so only the id identifies a rule.
    EXPECT_EQ(byId[502]->GetName(), "Mssql_error");
    EXPECT_EQ(byId[506]->GetName(), "Mssql_error");
    EXPECT_EQ(byId[101]->GetType(), VQAR_CUSTOM);
    EXPECT_EQ(byId[306]->GetOutputFormat(), "4");
    EXPECT_EQ(byId[306]->GetCheckBehavior(), VQAR_NONSTOP);
    EXPECT_EQ(byId[311]->GetCheckBehavior(), VQAR_SOFTSTOP);
    EXPECT_EQ(byId[102]->GetOutputFormat(), "Code: SQL[#2]. Message: [#3] ");
    EXPECT_EQ(byId[302]->GetOutputFormat(),
              "Launch [#3] ([#4]@[#6]), control = [#7], log = [#8], (rows = [#9], readsize = [#10], bindsize = "
              "[#11]).\n    ");
    EXPECT_EQ(byId[205]->GetDescription(), "Match 'Importing \\object type\\ \\object name\\' strings");

    // Rule types: "Error" counts, "Warning" and a missing element do not.
    for (int id : {304, 305, 307, 308, 402, 404, 450, 502, 503, 505, 506, 602, 604, 605, 702, 704, 705})
        EXPECT_EQ(byId[id]->GetRuleType(), 0) << id;
    for (int id : {311, 507, 403, 603, 301, 1100})
        EXPECT_EQ(byId[id]->GetRuleType(), -1) << id;

    // Patterns reach the engine with the XML references decoded.
    auto* filter = dynamic_cast<RegexAnalyzeRule*>(byId[299].get());
    ASSERT_TRUE(filter);
    // Matches an echoed command prompt: for "C:\work>dir" and a newline the first capture is
    // "C:\work". The drive is optional, but at least one path part is required.
    EXPECT_EQ(filter->GetMatch(), "^((?:[a-zA-Z]\\:){0,1}(?:[\\\\/][^\\\\/:\\*\\?\\|\"<>]+){1,})>.*\\n");
    auto* pg = dynamic_cast<RegexAnalyzeRule*>(byId[402].get());
    // For "psql:load.sql:12: ERROR: no table" and a newline the capture is "no table". The line
    // number may be absent, and the severity is also accepted in Russian.
    EXPECT_EQ(pg->GetMatch(), "^psql:[^:]*(?::\\d+:)? (?:ERROR|FATAL|PANIC|ОШИБКА):\\s(.*)\\n");
    auto* ora = dynamic_cast<RegexAnalyzeRule*>(byId[307].get());
    // The prematch spans four lines and wants ERROR at the start of the third, so a single line
    // can never satisfy it.
    EXPECT_EQ(ora->GetPrematch(), "^(.*)\\n(.*)\\nERROR(.*)\\n(.*)\\n");
}

TEST_F(RulesManagerTest, LoaderEdgeCases)
{
    PriorityOrderRulesManager& base = Manager();
    const std::size_t before = base.GroupLists()[VQAR_POSTGRESQL].size();
    // A group name in lower case is no group: every rule is refused.
    EXPECT_EQ(Manager().LoadRules("<AnalyzeRules id=\"400\" group=\"postgresql\">"
                                  "<AnalyzeRule id=\"9\" name=\"x\" type=\"REGEX\" priority=\"HIGH\" "
                                  "behavior=\"HARDSTOP\"><Match>x</Match></AnalyzeRule></AnalyzeRules>"),
              0);
    EXPECT_EQ(base.GroupLists()[VQAR_POSTGRESQL].size(), before);
    const std::string trace = analyzer.GetOutput().str();
    EXPECT_NE(trace.find("Rules manager> Can't find rules group (-1)"), std::string::npos);
    EXPECT_NE(trace.find("Analyze rules load> Added rule x"), std::string::npos);

    // Element names: "analyzerule" still drives the reading, "action" is no
    // action; a rule without a kind is skipped; defaults fill the rest.
    EXPECT_EQ(Manager().LoadRules("<AnalyzeRules id=\"700\" group=\"SINGLESTOREDB\">"
                                  "<analyzerule id=\"50\" type=\"REGEX\"><Match>&lt;(.*)&gt;\\n</Match>"
                                  "<action>DoNothing</action></analyzerule>"
                                  "<AnalyzeRule id=\"51\" type=\"LIST\"/>"
                                  "<AnalyzeRule type=\"CUSTOM\" name=\"c\"><Check>NoSuchCheck</Check></AnalyzeRule>"
                                  "</AnalyzeRules>"),
              0);
    const auto& single = base.GroupLists()[VQAR_SINGLESTOREDB];
    // Five rules came from the embedded file and two are new; the one of type LIST was dropped
    // without a place in the group.
    ASSERT_EQ(single.size(), 7u);
    // New rules go to the end of the group list in load order, so index 5 is the first one added.
    // Its id is 700 + 50 = 750.
    const auto regex = *std::next(single.begin(), 5);
    EXPECT_EQ(regex->GetId(), 750);
    EXPECT_EQ(regex->GetName(), "---");
    EXPECT_EQ(regex->GetPriority(), -1);
    EXPECT_EQ(regex->GetCheckBehavior(), -1);
    VQStringList out;
    // Priority and behaviour of -1 do not keep the rule from matching, and the decoded pattern
    // finds the angle brackets in the line.
    EXPECT_EQ(regex->Check(nullptr, {"<tag>\n"}, out), 1);
    const auto custom = single.back();
    EXPECT_EQ(custom->GetId(), -1);
    // A custom rule whose check name is unknown is still filed, but it applies to no line; the
    // failed lookup shows up only in the trace.
    EXPECT_EQ(custom->Check(nullptr, {"x\n"}, out), 0);
    EXPECT_NE(analyzer.GetOutput().str().find("Can't find action NoSuchCheck"), std::string::npos);

    EXPECT_EQ(Manager().LoadRules("<not xml"), -1);
    EXPECT_EQ(Manager().LoadGroups("also not xml"), -1);
    // The id 800 is a round hundred but above the limit of 700, and the second entry has no id at
    // all. Both are traced and skipped, and the read itself still succeeds.
    EXPECT_EQ(Manager().LoadGroups("<Groups><group id=\"800\"/><Group/></Groups>"), 0);
    const std::string after = analyzer.GetOutput().str();
    EXPECT_NE(after.find("LogAnalyzer rules manager> Error parse rules xml file"), std::string::npos);
    EXPECT_NE(after.find("LogAnalyzer rules manager> Error read groups xml file"), std::string::npos);
    EXPECT_NE(after.find("Analyze rules load> Can't load rules group id = 800"), std::string::npos);
    // The format puts a blank before the id, yet none is expected here: with an empty id the trace
    // line ends right after the equals sign.
    EXPECT_NE(after.find("Analyze rules load> Can't load rules group id =\r\n"), std::string::npos);
}

} // namespace
} // namespace Vqa
