// The translator plug-in as the converter drives it: loaded from the
// program's folder through its creation object, given two database infos
// and a parse tree, run over the rule set of the fixtures (copied to
// rules/ beside the test program).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DBMSTypes.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "interfaces/IVQDBSQLTranslator.h"
#include "objects/ObjectInfo.h"
#include "runtime/plugins/PluginHelpers.h"
#include "runtime/rules/RulesFolder.h"
#include "dbinfoxml/ErrorAndPartitionRecords.h"
#include "testing/FakeSession.h"
#include "testing/TranslatorTesting.h"

using translator::testing::Database;
using translator::testing::KeptLog;
using translator::testing::ProgressLog;
using translator::testing::RecordProgress;

namespace {

const char kTree[] =
    "<SQL><T_SELECT>SELECT </T_SELECT><T_NVL>NVL</T_NVL><T_GETDATE>GETDATE</T_GETDATE><T__SPACE> </T__SPACE></SQL>";

std::string ErrorText(IVQDBSQLTranslator& translator)
{
    std::shared_ptr<IVQDBErrorInfo> error;
    translator.get_LastError(error);
    if (!error)
        return "<none>";
    char text[4096] = {};
    unsigned long length = 0;
    error->get_Description(text, sizeof text, &length);
    long code = 0;
    error->get_Code(&code);
    return std::to_string(code) + ":" + text;
}

// The plug-in keeps its log sink in module-wide state for as long as it is
// loaded, past the end of a test: one sink for the whole program, emptied
// for each run.
std::shared_ptr<KeptLog> SharedLog()
{
    static auto* log = new std::shared_ptr<KeptLog>(std::make_shared<KeptLog>(255));
    (*log)->log.clear();
    (*log)->trace.clear();
    return *log;
}

struct PluginRun {
    std::shared_ptr<IVQDBSQLTranslator> translator;
    std::shared_ptr<KeptLog> log = SharedLog();
    std::shared_ptr<morvane::testing::TestDatabaseInfo> source, target;

    PluginRun(std::int64_t sourceType, std::int64_t sourceMajor, std::int64_t targetType, bool stat = false)
    {
        translator = PluginHelpers::CreateTranslator();
        translator->set_Log(log);
        source = Database(sourceType, sourceMajor, 0);
        target = Database(targetType);
        EXPECT_EQ(translator->set_SourceDatabaseInfo(source), 0);
        EXPECT_EQ(translator->set_TargetDatabaseInfo(target), 0);
        EXPECT_EQ(translator->Init("<Settings><Options/></Settings>"), 0);
        translator->set_StatFlag(stat ? 1 : 0);
        translator->set_QueryName("q1");
        translator->set_ObjectLogName("dbo.q1");
    }

    std::string Translate(const std::string& tree, int expected, ProgressLog* progress = nullptr)
    {
        EXPECT_EQ(translator->set_SourceSQLTree(tree), 0);
        EXPECT_EQ(translator->Translate(progress ? &RecordProgress : nullptr, progress), expected)
            << ErrorText(*translator) << log->trace;
        Vqe::U8CString out;
        translator->get_TargetSQLTree(out);
        return out.str();
    }
};

std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

std::string Canonical(const std::string& xml)
{
    auto file = std::filesystem::temp_directory_path() / ("translator-c14n-" + std::to_string(getpid()) + ".xml");
    std::ofstream(file) << xml;
    std::string out = Shell("xmllint --c14n '" + file.string() + "'");
    std::filesystem::remove(file);
    return out;
}

std::filesystem::path Rules() { return std::filesystem::path(GetPathOfExe()) / "rules"; }

} // namespace

TEST(TranslatorPlugin, LoadsFromTheProgramFolderWithTheInterfaceSlots)
{
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(GetPathOfExe()) / "libVQDBSQLTranslator.so"));
    std::shared_ptr<IVQDBSQLTranslator> translator = PluginHelpers::CreateTranslator();
    ASSERT_TRUE(translator);
    // Through the info base, as the converter hands it out.
    std::shared_ptr<IVQDBSQLTranslatorInfo> info = translator;
    EXPECT_EQ(static_cast<IVQDBSQLTranslator*>(info.get())->set_QueryName("x"), 0);

    Vqe::U8CString tree = "unchanged";
    EXPECT_EQ(translator->get_TargetSQLTree(tree), 0);
    EXPECT_EQ(tree, "");
    EXPECT_FALSE(translator->GetUndefinesTokens());
    EXPECT_EQ(translator->set_Parser(nullptr), -4);
    // Missing inputs are reported before any stage.
    EXPECT_EQ(translator->Translate(nullptr, nullptr), -1);
    EXPECT_EQ(ErrorText(*translator), "2:Translator: SourceDatabaseInfo or TargetDatabaseInfo is not set.");
    translator->set_SourceDatabaseInfo(Database(VQDB_DB_ORA));
    translator->set_TargetDatabaseInfo(Database(VQDB_DB_POSTGRESQL));
    EXPECT_EQ(translator->Translate(nullptr, nullptr), -1);
    EXPECT_EQ(ErrorText(*translator), "2:Translator: SourceXML is empty.");
    translator->set_SourceSQLTree("<not closed");
    EXPECT_EQ(translator->Translate(nullptr, nullptr), -1);
}

TEST(TranslatorPlugin, TwoDirectionsGiveTheirTargetTrees)
{
    PluginRun oracle(VQDB_DB_ORA, 12, VQDB_DB_POSTGRESQL);
    oracle.translator->AddParameter("tr_param", "\"plain\"", "");
    EXPECT_EQ(Canonical(oracle.Translate(kTree, 0)),
              Canonical("<SQL common=\"1\" param=\"plain\" target=\"PostgreSQL\"><T_SELECT>SELECT </T_SELECT>"
                        "<T_COALESCE>COALESCE</T_COALESCE><T_GETDATE>GETDATE</T_GETDATE><T__SPACE> </T__SPACE></SQL>"));

    PluginRun mssql(VQDB_DB_MSSQL, 10, VQDB_DB_MySQL);
    EXPECT_EQ(Canonical(mssql.Translate(kTree, 0)),
              Canonical("<SQL common=\"1\" target=\"MySQL\"><T_SELECT>SELECT </T_SELECT><T_NVL>NVL</T_NVL>"
                        "<T_NOW>NOW</T_NOW><T__SPACE> </T__SPACE></SQL>"));

    // The conditions' version bounds: SQL Server 8 is below the MySQL rule.
    PluginRun old(VQDB_DB_MSSQL, 8, VQDB_DB_MySQL);
    EXPECT_EQ(old.Translate(kTree, 0).find("T_NOW"), std::string::npos);
}

TEST(TranslatorPlugin, StagesWithoutExtensionCallsEqualXsltprocInStageOrder)
{
    PluginRun run(VQDB_DB_ORA, 12, VQDB_DB_POSTGRESQL);
    // xsltproc takes no value that holds both quote kinds.
    const std::string value = "it's db:Terminate('x')";
    run.translator->AddParameter("tr_param", value, "");
    std::string ours = run.Translate(kTree, 0);

    auto folder = std::filesystem::temp_directory_path() / ("translator-xsltproc-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "in.xml") << kTree;
    // The parameter file keeps the value out of the shell's hands.
    const std::filesystem::path rules = Rules();
    std::string script = "cd '" + folder.string() + "' && P=$(cat param) && "
                         "xsltproc '" + (rules / "Manual/Common/ToCommon.crs").string() + "' in.xml > s1.xml && "
                         "xsltproc --stringparam tr_param \"$P\" '" + (rules / ".Precompiled/Oracle/ToPg.xslt").string() +
                         "' s1.xml > s2.xml && xsltproc '" + (rules / "Auto/Finish/PostgreSQL/PostgreSQL.crs").string() +
                         "' s2.xml";
    std::ofstream(folder / "param") << value;
    std::string theirs = Shell(script);
    std::filesystem::remove_all(folder);
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(Canonical(ours), Canonical(theirs));

    // Both quote kinds: the value arrives as text, quotes and all, calls
    // nothing (the conversion is not terminated) and only the enclosing
    // double quotes are dropped.
    run.translator->AddParameter("tr_param", "\"it's \"quoted\" db:Terminate('x')\"", "");
    ours = run.Translate(kTree, 0);
    EXPECT_NE(ours.find("param=\"it's &quot;quoted&quot; db:Terminate('x')\""), std::string::npos) << ours;
}

// A run frees the source tree once its first stage has replaced it (a
// script's tree is some hundreds of bytes per byte of its text): a second
// run on it says the source is missing instead of reading freed memory, and
// a new source tree gives the same result again.
TEST(TranslatorPlugin, ARunConsumesItsSourceTree)
{
    PluginRun run(VQDB_DB_ORA, 12, VQDB_DB_POSTGRESQL);
    const std::string first = run.Translate(kTree, 0);
    ASSERT_NE(first.find("T_COALESCE"), std::string::npos) << first;
    EXPECT_EQ(run.translator->Translate(nullptr, nullptr), -1);
    EXPECT_EQ(ErrorText(*run.translator), "2:Translator: SourceXML is empty.");
    EXPECT_EQ(Canonical(run.Translate(kTree, 0)), Canonical(first));
}

// A script nests deeper than libxml2's default limit of 256 levels (a
// view's parenthesised expression): its tree is read and translated whole.
TEST(TranslatorPlugin, ATreeDeeperThanTheXmlDefaultLimitIsTranslated)
{
    PluginRun run(VQDB_DB_ORA, 12, VQDB_DB_POSTGRESQL);
    std::string tree = "<SQL>";
    for (int i = 0; i < 1000; ++i)
        tree += "<e>";
    tree += "<T_NVL>NVL</T_NVL>";
    for (int i = 0; i < 1000; ++i)
        tree += "</e>";
    tree += "</SQL>";
    const std::string out = run.Translate(tree, 0);
    EXPECT_NE(out.find("<T_COALESCE>COALESCE</T_COALESCE>"), std::string::npos) << out.substr(0, 300);
}

// The stages read the source tree without the parser's token mark and with
// every other attribute as written: values with references, a mark of
// another value or case, one in a namespace, many attributes on one element.
TEST(TranslatorPlugin, TheSourceTreeLosesTheTokenMarkAndNothingElse)
{
    std::string many = "<e type=\"TOKEN\"";
    std::string manyKept = "<e";
    for (int i = 0; i < 12; ++i) {
        many += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        manyKept += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    }
    many += "/>";
    manyKept += "/>";
    const struct {
        const char* what;
        std::string tree;
        std::string expected;
    } cases[] = {
        {"a token and a gap", "<SQL><T_NVL type=\"TOKEN\" line=\"3\">NVL</T_NVL><T__SPACE type=\"TOKEN\"> </T__SPACE></SQL>",
         "<SQL><T_NVL line=\"3\">NVL</T_NVL><T__SPACE> </T__SPACE></SQL>"},
        {"references in the values", "<SQL><t note=\"a&amp;b&#10;&quot;\" type=\"TOKEN\" line=\"1\">&lt;x</t></SQL>",
         "<SQL><t note=\"a&amp;b&#10;&quot;\" line=\"1\">&lt;x</t></SQL>"},
        {"other values and names", "<SQL><t type=\"token\"/><u type=\"TOKENS\"/><v typ=\"TOKEN\"/><w kind=\"TOKEN\" type=\"\"/></SQL>",
         "<SQL><t type=\"token\"/><u type=\"TOKENS\"/><v typ=\"TOKEN\"/><w kind=\"TOKEN\" type=\"\"/></SQL>"},
        {"a namespace", "<SQL xmlns:x=\"urn:x\"><t x:type=\"TOKEN\" type=\"TOKEN\">a</t></SQL>",
         "<SQL xmlns:x=\"urn:x\"><t x:type=\"TOKEN\">a</t></SQL>"},
        {"many attributes", "<SQL>" + many + "</SQL>", "<SQL>" + manyKept + "</SQL>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A pair without rules hands back the tree as the stages got it.
        PluginRun run(VQDB_DB_DB2, 9, VQDB_DB_DB2);
        EXPECT_EQ(Canonical(run.Translate(c.tree, 0)), Canonical(c.expected));
    }
    // A tree that is not well formed is still refused.
    PluginRun run(VQDB_DB_DB2, 9, VQDB_DB_DB2);
    EXPECT_EQ(run.translator->set_SourceSQLTree(Vqe::U8CString("<SQL><t type=\"TOKEN\">a</SQL>")), 0);
    EXPECT_EQ(run.translator->Translate(nullptr, nullptr), -1);
    EXPECT_EQ(ErrorText(*run.translator), "2:Translator: SourceXML is empty.");
}

TEST(TranslatorPlugin, NoSelectedRuleKeepsTheSourceTree)
{
    PluginRun run(VQDB_DB_DB2, 9, VQDB_DB_DB2);
    ProgressLog progress;
    std::string out = run.Translate(kTree, 0, &progress);
    EXPECT_EQ(Canonical(out), Canonical(kTree));
    ASSERT_EQ(progress.calls.size(), 2u);
    EXPECT_EQ(progress.calls[0].kind, 3u);
    EXPECT_EQ(progress.calls[0].count, 0u);
    EXPECT_EQ(progress.calls[1].kind, 4u);
    EXPECT_EQ(progress.calls[1].name, "dbo.q1");
}

TEST(TranslatorPlugin, ParseOnlyRunsNoStage)
{
    PluginRun run(VQDB_DB_ORA, 12, VQDB_DB_POSTGRESQL);
    run.translator->set_TranslatorParseOnlyMode(true);
    ProgressLog progress;
    EXPECT_EQ(Canonical(run.Translate(kTree, 0, &progress)), Canonical(kTree));
    EXPECT_TRUE(progress.calls.empty());
    EXPECT_EQ(ErrorText(*run.translator), "0:Translator: Begin Transform");
}

TEST(TranslatorPlugin, TerminateInTheThirdStageEndsThisRunAndEveryLaterOne)
{
    PluginRun run(VQDB_DB_ORA, 12, VQDB_DB_POSTGRESQL, true);
    for (std::uint64_t id : {1, 2, 60})
        run.translator->set_UsingXSLT(id);
    ProgressLog progress;
    std::string out = run.Translate(kTree, -2, &progress);
    EXPECT_EQ(progress.Kinds(), (std::vector<std::uint64_t>{3, 1, 2, 1, 2, 1, 2, 4}));
    EXPECT_NE(out.find("<stopped status=\"S_OK\"/>"), std::string::npos) << out;
    EXPECT_NE(run.log->log.find("\nTranslator: conversion has been terminated - enough for now"), std::string::npos)
        << run.log->log;
    EXPECT_EQ(ErrorText(*run.translator), "0:Translator: End Transform");

    ProgressLog again;
    run.translator->reset_UsingXSLT();
    EXPECT_EQ(run.translator->set_SourceSQLTree(kTree), 0);
    EXPECT_EQ(run.translator->Translate(&RecordProgress, &again), -2);
    EXPECT_TRUE(again.calls.empty());
}

TEST(TranslatorPlugin, ACountingRuleRunsFourTimes)
{
    PluginRun run(VQDB_DB_ORA, 12, VQDB_DB_POSTGRESQL, true);
    run.translator->set_UsingXSLT(50);
    ProgressLog progress;
    std::string out = run.Translate(kTree, 0, &progress);
    size_t runs = 0;
    for (size_t at = out.find("<run "); at != std::string::npos; at = out.find("<run ", at + 1))
        ++runs;
    EXPECT_EQ(runs, 4u) << out;
    std::vector<std::uint64_t> repeats;
    for (const auto& call : progress.calls)
        if (call.kind == 1)
            repeats.push_back(call.repeat);
    EXPECT_EQ(repeats, (std::vector<std::uint64_t>{0, 1, 1, 1}));
    EXPECT_EQ(progress.Kinds().back(), 4u);
}

TEST(TranslatorPlugin, AFailingStageKeepsThePreviousResult)
{
    PluginRun run(VQDB_DB_INFORMIX, 12, VQDB_DB_POSTGRESQL);
    ProgressLog progress;
    std::string out = run.Translate(kTree, -1, &progress);
    EXPECT_NE(out.find("common=\"1\""), std::string::npos) << out;
    EXPECT_EQ(progress.Kinds(), (std::vector<std::uint64_t>{3, 1, 2, 1}));
    EXPECT_EQ(ErrorText(*run.translator).rfind("2:Error Translator: transform error.\n\nIDR_XSLT_BROKEN \t#5", 0), 0u)
        << ErrorText(*run.translator);
}

TEST(TranslatorPlugin, ACommonToCommonRepeatAtTheFirstEntryStartsThereAgain)
{
    PluginRun run(VQDB_DB_SYBASE, 15, VQDB_DB_SYBASE);
    ProgressLog progress;
    std::string out = run.Translate(kTree, 0, &progress);
    size_t runs = 0;
    for (size_t at = out.find("<run "); at != std::string::npos; at = out.find("<run ", at + 1))
        ++runs;
    EXPECT_EQ(runs, 4u) << out;
    for (const auto& call : progress.calls)
        EXPECT_EQ(call.index, 0u);
    EXPECT_EQ(progress.Kinds(), (std::vector<std::uint64_t>{3, 1, 2, 1, 2, 1, 2, 1, 2, 4}));
}

TEST(TranslatorPlugin, Latin1TreesAreConverted)
{
    PluginRun run(VQDB_DB_DB2, 9, VQDB_DB_DB2);
    std::string out = run.Translate("<SQL>caf\xE9</SQL>", 0);
    EXPECT_NE(out.find("caf\xC3\xA9"), std::string::npos) << out;
}

TEST(TranslatorPlugin, DevelopmentModeDumpsEveryStage)
{
    auto folder = std::filesystem::temp_directory_path() / ("translator-dev-" + std::to_string(getpid()));
    PluginRun run(VQDB_DB_ORA, 12, VQDB_DB_POSTGRESQL);
    run.translator->set_TranslatorDevelopmentMode(true);
    run.translator->set_DevelopmentFolder(folder.c_str());
    run.Translate(kTree, 0);
    const std::string base = (folder / "translator" / "q1 Oracle 12.0 - PostgreSQL #").string();
    for (const std::string& file : {base + "00000 Input.xml.xml", base + "00000 Input.xml.sql",
                                    base + "00001 IDR_XSLT_TO_COMMON_0.xml", base + "00002 IDR_XSLT_ORA_TO_PG_1.sql",
                                    base + "00099 Output.xml.xml", (folder / "translator" / "PROFILER.txt").string(),
                                    (folder / "translator" / "IDR_XSLT_ORA_TO_PG.xslt").string()})
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    std::filesystem::remove_all(folder);
}

namespace {

// A source whose session last failed on the directions of the conversion.
struct WrongDirections : VQDBTesting::FakeSession {
    int get_LastError(std::shared_ptr<IVQDBErrorInfo>& error) override
    {
        error = std::make_shared<CVQDBErrorInfoT<IVQDBErrorInfo>>(1, "Incorrect source and target directions!");
        return 0;
    }
};

struct SourceWithSession : morvane::testing::TestDatabaseInfo {
    std::shared_ptr<WrongDirections> session = std::make_shared<WrongDirections>();
    std::shared_ptr<IVQDBDatabaseSession> get_DatabaseSession() override { return session; }
    // The object being converted, id 3.
    std::shared_ptr<IVQDBObjectInfo> object = std::make_shared<CPlainObjectInfo>();
    int get_ObjectId(int id, std::shared_ptr<IVQDBObjectInfo>& out) override
    {
        if (id != 3)
            return -1;
        out = object;
        return 0;
    }
};

} // namespace

TEST(TranslatorPlugin, AFailureOnWrongDirectionsIsNoFailureButATerminationStays)
{
    auto translator = PluginHelpers::CreateTranslator();
    translator->set_Log(SharedLog());
    auto source = std::make_shared<SourceWithSession>();
    source->version.dbmsType = VQDB_DB_INFORMIX;
    source->version.majorVersion = 12;
    translator->set_SourceDatabaseInfo(source);
    translator->set_TargetDatabaseInfo(Database(VQDB_DB_POSTGRESQL));
    ASSERT_EQ(translator->Init("<Settings><Options/></Settings>"), 0);
    translator->set_ObjectId(3);
    translator->set_SourceSQLTree(kTree);
    // The broken rule fails, but the source's error says why: success, and
    // the converted object carries the reason as a conversion warning.
    EXPECT_EQ(translator->Translate(nullptr, nullptr), 0);
    const VQDBMessageList* warnings = source->object->get_ConvWarnings();
    ASSERT_NE(warnings, nullptr);
    ASSERT_EQ(warnings->size(), 1u);
    EXPECT_EQ(warnings->front(), "Incorrect source and target directions!");

    auto terminating = std::make_shared<SourceWithSession>();
    terminating->version.dbmsType = VQDB_DB_ORA;
    terminating->version.majorVersion = 12;
    auto second = PluginHelpers::CreateTranslator();
    second->set_SourceDatabaseInfo(terminating);
    second->set_TargetDatabaseInfo(Database(VQDB_DB_POSTGRESQL));
    ASSERT_EQ(second->Init("<Settings><Options/></Settings>"), 0);
    second->set_StatFlag(1);
    second->set_UsingXSLT(60);
    second->set_SourceSQLTree(kTree);
    EXPECT_EQ(second->Translate(nullptr, nullptr), -2);
}

TEST(TranslatorPlugin, TheFormattingStageSeesItsTrailingSpacesMarked)
{
    PluginRun run(VQDB_DB_INTERBASE, 6, VQDB_DB_POSTGRESQL);
    std::string out = run.Translate("<SQL><T__A>a</T__A><T__SPACE> </T__SPACE><S><T__B>b</T__B><T__SPACE> </T__SPACE></S>"
                                    "<T__SPACE> </T__SPACE></SQL>",
                                    0);
    EXPECT_EQ(Canonical(out), Canonical("<SQL><T__A>a</T__A><T__SPACE> </T__SPACE><S><T__B>b</T__B>"
                                        "<T__SPACE last_tspace=\"1\"> </T__SPACE></S>"
                                        "<T__SPACE last_tspace=\"1\"> </T__SPACE><mark/></SQL>"));
}

// In development mode a repeating rule leaves one block per repetition in
// "PatternIteration.log" beside the program, and every stage a timing line
// in the development folder's "PROFILER.txt".
TEST(TranslatorPlugin, DevelopmentModeLogsPatternIterationsAndStageTimes)
{
    const auto iterations = std::filesystem::path(GetPathOfExe()) / "PatternIteration.log";
    std::filesystem::remove(iterations);
    auto folder = std::filesystem::temp_directory_path() / ("translator-iter-" + std::to_string(getpid()));
    PluginRun run(VQDB_DB_ORA, 12, VQDB_DB_POSTGRESQL, true);
    run.translator->set_UsingXSLT(50);
    run.translator->set_TranslatorDevelopmentMode(true);
    run.translator->set_DevelopmentFolder(folder.c_str());
    run.Translate(kTree, 0);

    std::ifstream log(iterations);
    std::vector<std::string> heads;
    std::string line;
    size_t counterLines = 0;
    while (std::getline(log, line)) {
        if (line.rfind("Stage Number ", 0) == 0)
            heads.push_back(line);
        else if (!line.empty())
            ++counterLines;
    }
    ASSERT_EQ(heads.size(), 3u);
    // The counting rule is the fourth entry of the run (index 3).
    EXPECT_EQ(heads[0], "Stage Number 3 Iteration Number 2 ");
    EXPECT_EQ(heads[1], "Stage Number 3 Iteration Number 3 ");
    EXPECT_EQ(heads[2], "Stage Number 3 Iteration Number 4 ");
    EXPECT_GE(counterLines, 3u); // each block names the raised counters
    std::filesystem::remove(iterations);

    // A line per stage run, ending with the stage's name: four for the rule.
    std::ifstream profiler(folder / "translator" / "PROFILER.txt");
    size_t timed = 0;
    while (std::getline(profiler, line)) {
        EXPECT_NE(line.find("time Get / Set XML: "), std::string::npos) << line;
        EXPECT_NE(line.find("\t time all: "), std::string::npos) << line;
        timed += line.size() > 5 && line.compare(line.size() - 5, 5, "COUNT") == 0;
    }
    EXPECT_EQ(timed, 4u);
    std::filesystem::remove_all(folder);
}

// With TIME_STAGE_DEBUG "Yes" (any case) every finished stage writes its
// elapsed time to the log, naming the entry's index and its rule without
// the "IDR_XSLT_" prefix.
TEST(TranslatorPlugin, StageTimesGoToTheLogWhenAsked)
{
    PluginRun run(VQDB_DB_ORA, 12, VQDB_DB_POSTGRESQL);
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(run.source.get(), "TIME_STAGE_DEBUG", "yes");
    run.Translate(kTree, 0);
    EXPECT_NE(run.log->log.find("\nFinished stage 0000 - TO_COMMON. Time elapsed: "), std::string::npos)
        << run.log->log;
    EXPECT_NE(run.log->log.find("\nFinished stage 0001 - ORA_TO_PG. Time elapsed: "), std::string::npos);

    PluginRun quiet(VQDB_DB_ORA, 12, VQDB_DB_POSTGRESQL);
    quiet.Translate(kTree, 0);
    EXPECT_EQ(quiet.log->log.find("Finished stage"), std::string::npos) << quiet.log->log;
}

// The rule set is checked when the translator is set up: a shipped stage
// that the map names for the direction and that is not installed, or a
// database target of another family that no rule converts into, refuses
// the set-up with the reason on the log, as every object would keep its
// source text. Two of one family, which need no rules, are set up.
TEST(TranslatorPlugin, ARuleSetWithoutTheDirectionsStagesRefusesTheSetUp)
{
    const struct {
        std::int64_t source, target;
        int result;
        const char* said;
    } cases[] = {
        {VQDB_DB_TERADATA, VQDB_DB_MySQL, -1, "/.Precompiled/Oracle/Missing.xslt for this direction, and it is missing"},
        {VQDB_DB_FIREBIRD, VQDB_DB_ORA, -1, ") holds no conversion from FIREBIRD into Oracle: this direction needs rule data"},
        {VQDB_DB_MySQL, VQDB_DB_MARIADB, 0, nullptr},
        // ANSI, an application language and a desktop format take no text
        // of a database's as converted either.
        {VQDB_DB_MySQL, VQDB_DB_ANSI, -1, ") holds no conversion from MySQL into "},
        {VQDB_DB_POSTGRESQL, VQDB_DB_PYTHON, -1, ") holds no conversion from PostgreSQL into "},
        {VQDB_DB_FIREBIRD, VQDB_DB_EXCEL, -1, ") holds no conversion from FIREBIRD into "},
        {VQDB_DB_ORA, VQDB_DB_POSTGRESQL, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " into " + std::to_string(c.target));
        std::shared_ptr<IVQDBSQLTranslator> translator = PluginHelpers::CreateTranslator();
        std::shared_ptr<KeptLog> log = SharedLog();
        translator->set_Log(log);
        translator->set_SourceDatabaseInfo(Database(c.source, 12, 0));
        translator->set_TargetDatabaseInfo(Database(c.target));
        EXPECT_EQ(translator->Init("<Settings><Options/></Settings>"), c.result) << log->log;
        if (c.said) {
            EXPECT_NE(log->log.find(c.said), std::string::npos) << log->log;
            EXPECT_NE(log->log.find("Nothing is converted"), std::string::npos) << log->log;
        }
    }
}
