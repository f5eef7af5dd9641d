// Rule selection over the fixtures' stage map: stage keywords, conditions,
// per-DBMS rules, run stage numbering and skipped stages.
#include <gtest/gtest.h>

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DBMSTypes.h"
#include "dbms/DbInfoAccessors.h"
#include "plugin/VQDBSQLTranslator.h"
#include "testing/TranslatorTesting.h"

using translator::testing::Database;

namespace {

// Returns the selected rules in stage order, each as name#id:path, without translating anything.
// GetXsltArray is the same call Translate makes, so the lists compared below are what a run would
// get before its skip checks. Only the source version can be chosen; 12 lies inside the Oracle
// direction rule's range and 8 does not.
std::vector<std::string> Selected(std::int64_t source, std::int64_t target, std::uint16_t stat = 0,
                                  std::int64_t sourceMajor = 12)
{
    CVQDBSQLTranslator translator;
    translator.set_SourceDatabaseInfo(Database(source, sourceMajor, 0));
    translator.set_TargetDatabaseInfo(Database(target));
    translator.Init("<Settings><Options/></Settings>");
    translator.set_StatFlag(stat);
    std::vector<CVQDBSQLTranslator::XSLT_INFO> rules;
    translator.GetXsltArray(rules);
    std::vector<std::string> names;
    for (const auto& rule : rules)
        names.push_back(rule.strName.str() + "#" + std::to_string(rule.nId) + ":" + rule.strPath.str());
    return names;
}

} // namespace

TEST(StageSelection, KeywordsConditionsAndPerDbmsRules)
{
    // The finish rule's number is 100 plus the catalogue index of the target, so it is computed
    // here and stays right if the catalogue rows move.
    const std::string pgFinish = "CRS_DB_FINISH_PostgreSQL#" + std::to_string(100 + GetDbIndexByName("PostgreSQL")) +
                                 ":Finish/PostgreSQL/PostgreSQL";
    EXPECT_EQ(Selected(VQDB_DB_ORA, VQDB_DB_POSTGRESQL),
              (std::vector<std::string>{"IDR_XSLT_TO_COMMON#1:Common/ToCommon", "IDR_XSLT_ORA_TO_PG#2:Oracle/ToPg.xslt",
                                        pgFinish}));
    // Oracle 8 is below the direction rule's range.
    EXPECT_EQ(Selected(VQDB_DB_ORA, VQDB_DB_POSTGRESQL, 0, 8),
              (std::vector<std::string>{"IDR_XSLT_TO_COMMON#1:Common/ToCommon", pgFinish}));
    // The statistics stage takes part only with the flag.
    auto withStat = Selected(VQDB_DB_ORA, VQDB_DB_POSTGRESQL, 2);
    // Three rules are selected without the flag and six with it. This is an ASSERT because back()
    // on an empty vector would be undefined.
    ASSERT_EQ(withStat.size(), 6u);
    EXPECT_EQ(withStat.back(), "IDR_XSLT_STOP#60:Stat/Stop.xslt");
    // bEqualDatabases: only for the same catalogue row.
    EXPECT_EQ(Selected(VQDB_DB_SYBASE, VQDB_DB_SYBASE),
              (std::vector<std::string>{"IDR_XSLT_SYBASE_COMMONTOCOMMON#70:Stat/Count.xslt"}));
    // With a different target a Sybase source gets no rule at all, not even IDR_XSLT_TO_COMMON,
    // which the Oracle sources above do get.
    EXPECT_TRUE(Selected(VQDB_DB_SYBASE, VQDB_DB_ORA).empty());
}

// Run stages are numbered one above the rule list: stage 0 is the input tree and stage i + 1
// belongs to rule i. Transform depends on this shift when it names its dumps.
TEST(StageSelection, RunStagesBeginWithTheInput)
{
    CVQDBSQLTranslator translator;
    translator.set_SourceDatabaseInfo(Database(VQDB_DB_ORA, 12, 0));
    translator.set_TargetDatabaseInfo(Database(VQDB_DB_POSTGRESQL));
    translator.Init("<Settings><Options/></Settings>");
    std::uint64_t count = 0;
    EXPECT_EQ(translator.get_StageXsltNumber(&count), 0);
    // The three rules that Selected finds for this same pair, plus the input.
    EXPECT_EQ(count, 4u);
    CVQDBSQLTranslator::TRANSLATOR_STAGE_INFO info;
    EXPECT_EQ(translator.get_StageXsltInfo(0, info), 0);
    EXPECT_EQ(info.strName, "Input");
    EXPECT_EQ(info.nId, 0u);
    EXPECT_EQ(translator.get_StageXsltInfo(1, info), 0);
    EXPECT_EQ(info.strName, "IDR_XSLT_TO_COMMON");
    EXPECT_EQ(info.strFileName, info.strFileName2);
    // The stage number is part of the file name, padded to five digits. Find gives -1 when the
    // text is absent.
    EXPECT_NE(info.strFileName.Find("#00001 IDR_XSLT_TO_COMMON"), -1) << info.strFileName.str();
    // A value no check here expects, so that the zero read after the failing call shows that the
    // call cleared the structure rather than left it alone.
    info.nId = 9;
    // Valid stages are 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(translator.get_StageXsltInfo(4, info), -1);
    EXPECT_EQ(info.nId, 0u);
    EXPECT_EQ(translator.get_StageXsltInfo(-1, info), -1);
}

TEST(StageSelection, SkippedStagesPerDirection)
{
    // A null option leaves the source info as Database made it. The skipped names are the stage
    // names without the IDR_XSLT_ prefix, which is the form Transform passes to IsSkippedStage.
    struct Case {
        std::int64_t source, target;
        const char* option;
        const char* value;
        std::vector<std::string> skipped;
    } cases[] = {
        {VQDB_DB_ORA, VQDB_DB_JAVA, "TARGET_DB", "oracle", {"CRS_DB_YACC_TO_COMMONOracle"}},
        {VQDB_DB_ORA, VQDB_DB_JAVA, "TARGET_DB", "MySQL", {}},
        {VQDB_DB_ORA, VQDB_DB_CS, nullptr, nullptr, {"CRS_DB_YACC_TO_COMMONOracle"}},
        {VQDB_DB_MSSQL, VQDB_DB_JAVA, "API_TARGET_DB", "mssqlserver", {"CRS_DB_YACC_TO_COMMONMSSQLServer"}},
        {VQDB_DB_MSSQL, VQDB_DB_JAVASCRIPT, nullptr, nullptr, {"CRS_DB_YACCFROMCOMMONJavaScript"}},
        {VQDB_DB_ORA, VQDB_DB_POSTGRESQL, nullptr, nullptr, {}},
    };
    for (const auto& c : cases) {
        CVQDBSQLTranslator translator;
        auto source = Database(c.source);
        // The option has to be in the source info before FormSkippedStages runs, because the skip
        // list is formed by that call.
        if (c.option)
            CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(source.get(), c.option, c.value);
        translator.set_SourceDatabaseInfo(source);
        translator.set_TargetDatabaseInfo(Database(c.target));
        translator.FormSkippedStages();
        for (const auto& name : c.skipped) {
            EXPECT_TRUE(translator.IsSkippedStage(name)) << name;
            // The lookup must ignore case, so the upper-cased name has to be found as well.
            EXPECT_TRUE(translator.IsSkippedStage(Vqe::U8CString(name).MakeUpper())) << name;
        }
        // An empty list gives the loop above nothing to check, so the Oracle name that other rows
        // do skip is tested for absence.
        if (c.skipped.empty())
            EXPECT_FALSE(translator.IsSkippedStage("CRS_DB_YACC_TO_COMMONOracle")) << c.source << " " << c.target;
    }
}

// An "Auto" rule naming a DB2 edition's folder is read from the generic DB2
// folder for every DB2 source, and the rule runs with the common templates
// of its source spliced in; for any other source the path stays and, with no
// such file, the rule is left out.
TEST(StageSelection, Db2AutoPathsAndTheCommonSubStylesheet)
{
    // The rule's name and number stay the same, while the path ends in DB2 and not in the
    // edition's DB2UDB.
    EXPECT_EQ(Selected(VQDB_DB_DB2, VQDB_DB_FIREBIRD),
              (std::vector<std::string>{"IDR_XSLT_DB2_COMMON#8:CommonToCommon/DB2"}));
    // The edition rule drops out without taking the rest of the selection with it.
    EXPECT_EQ(Selected(VQDB_DB_ORA, VQDB_DB_FIREBIRD),
              (std::vector<std::string>{"IDR_XSLT_TO_COMMON#1:Common/ToCommon"}));

    // The engine keeps the sink in module-wide state past the translator:
    // one sink, alive to the end of the program.
    static auto* kept =
        new std::shared_ptr<translator::testing::KeptLog>(std::make_shared<translator::testing::KeptLog>(255));
    auto log = *kept;
    // The sink outlives a single pass of this test, so text from an earlier pass in the same
    // process, as with --gtest_repeat, must not satisfy the searches below.
    log->trace.clear();
    CVQDBSQLTranslator translator;
    translator.set_Log(log);
    translator.set_SourceDatabaseInfo(Database(VQDB_DB_DB2, 11, 0));
    translator.set_TargetDatabaseInfo(Database(VQDB_DB_FIREBIRD));
    ASSERT_EQ(translator.Init("<Settings><Options/></Settings>"), 0);
    translator.set_QueryName("q1");
    translator.set_SourceSQLTree("<SQL><T_NVL>NVL</T_NVL><T_X>x</T_X></SQL>");
    // A null callback is allowed: Transform tests it before each notification. The trace is
    // printed on failure because it holds the stage's error text.
    ASSERT_EQ(translator.Translate(nullptr, nullptr), 0) << log->trace;
    Vqe::U8CString tree;
    translator.get_TargetSQLTree(tree);
    // Three things are checked at once: the rule attribute shows that the rule ran, T_SPLICED in
    // place of T_NVL shows that the source's common templates were spliced in, and T_X shows that
    // other elements pass through.
    EXPECT_NE(tree.str().find("<SQL rule=\"DB2\"><T_SPLICED>spliced</T_SPLICED><T_X>x</T_X></SQL>"),
              std::string::npos)
        << tree.str();
    EXPECT_NE(log->trace.find("Translator common info: Manual/CommonToCommon/FromDB2.crs successfully loaded.\n"),
              std::string::npos)
        << log->trace;

    // An Oracle source looks for the edition's own file, which is not there.
    log->trace.clear();
    // A fresh translator with an emptied trace, so the message searched for can only come from
    // this Oracle setup.
    CVQDBSQLTranslator oracle;
    oracle.set_Log(log);
    oracle.set_SourceDatabaseInfo(Database(VQDB_DB_ORA, 12, 0));
    oracle.set_TargetDatabaseInfo(Database(VQDB_DB_FIREBIRD));
    oracle.Init("<Settings><Options/></Settings>");
    std::vector<CVQDBSQLTranslator::XSLT_INFO> rules;
    oracle.GetXsltArray(rules);
    // The returned list is not looked at here, since the Oracle call of Selected above covers it;
    // what counts is that the left-out file is named in the trace.
    EXPECT_NE(log->trace.find("Translator info: Auto/CommonToCommon/DB2UDB.crs isn't used\n"), std::string::npos)
        << log->trace;
}
