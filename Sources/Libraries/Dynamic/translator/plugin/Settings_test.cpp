// Settings of the translator object and where they land in its context.
#include <gtest/gtest.h>

#include "dbms/DBMSTypes.h"
#include "plugin/VQDBSQLTranslator.h"
#include "testing/TranslatorTesting.h"

using translator::testing::Database;

TEST(TranslatorSettings, FoldersFlagsAndContextFields)
{
    CVQDBSQLTranslator translator;
    auto& context = translator.Context();
    EXPECT_EQ(context.m_pTranslator, &translator);

    translator.set_OutputFolder("/out///");
    EXPECT_EQ(context.m_strOutputFolder, "/out");
    context.m_strOutputFolder = "changed";
    // A null folder keeps the old one and copies it to the context again.
    translator.set_OutputFolder(nullptr);
    EXPECT_EQ(context.m_strOutputFolder, "/out");
    translator.set_ExecuteFolder("/bin/");
    EXPECT_EQ(context.m_strExecuteFolder, "/bin");

    translator.set_StatFlag(2);
    EXPECT_TRUE(context.m_bStatistics);
    translator.set_StatFlag(0);
    EXPECT_FALSE(context.m_bStatistics);
    translator.set_TraceMode(true);
    EXPECT_TRUE(context.m_bTraceMode);
    translator.set_TranslatorDevelopmentMode(true);
    EXPECT_TRUE(context.m_bDevelopmentMode);
    translator.set_ObjectId(42);
    EXPECT_EQ(context.m_nObjectId, 42);
    translator.set_ConvertingFilePath("/src/a.sql");
    EXPECT_EQ(context.m_strConvertingFilePath, "/src/a.sql");
    translator.set_IniFilePath("/etc/m.ini");
    EXPECT_EQ(context.m_strIniFilePath, "/etc/m.ini");

    // Case-sensitive names; anything else changes nothing.
    EXPECT_EQ(translator.SetParameterInContext("tr_schema", "dbo"), 0);
    EXPECT_EQ(translator.SetParameterInContext("TR_SCHEMA", "other"), 0);
    EXPECT_EQ(translator.SetParameterInContext("tr_object", "p1"), 0);
    EXPECT_EQ(translator.SetParameterInContext("tr_id", "7_p1"), 0);
    EXPECT_EQ(context.m_strTrSchema, "dbo");
    EXPECT_EQ(context.m_strTrObject, "p1");
    EXPECT_EQ(context.m_strTrId, "7_p1");

    auto source = Database(VQDB_DB_ORA);
    EXPECT_EQ(translator.set_SourceDatabaseInfo(source), 0);
    std::shared_ptr<IVQDBDatabaseInfo2> back;
    translator.get_SourceDatabaseInfo(back);
    EXPECT_EQ(back, source);
    EXPECT_EQ(context.GetDatabaseInfos().source, source);
}

TEST(TranslatorSettings, SecondSourceTreeReplacesTheFirst)
{
    CVQDBSQLTranslator translator;
    translator.set_SourceDatabaseInfo(Database(VQDB_DB_DB2));
    translator.set_TargetDatabaseInfo(Database(VQDB_DB_DB2));
    translator.Init("<Settings><Options/></Settings>");
    translator.set_SourceSQLTree("<first/>");
    EXPECT_EQ(translator.Translate(nullptr, nullptr), 0);
    translator.set_SourceSQLTree("<second/>");
    Vqe::U8CString tree;
    translator.get_TargetSQLTree(tree);
    EXPECT_EQ(tree, ""); // no run yet for the new tree
    EXPECT_EQ(translator.Translate(nullptr, nullptr), 0);
    translator.get_TargetSQLTree(tree);
    EXPECT_EQ(tree, "<second/>");
    EXPECT_EQ(translator.Init("<broken"), -1);
}

// The extension functions look object names up through the context: Init
// hands it the translator's own map (empty; nothing in the translator fills
// it), and it stays the same map over later Inits.
TEST(TranslatorSettings, InitHandsTheContextTheObjectNameMap)
{
    CVQDBSQLTranslator translator;
    EXPECT_EQ(translator.Context().m_pMapObjects, nullptr);
    translator.set_SourceDatabaseInfo(Database(VQDB_DB_ORA));
    translator.set_TargetDatabaseInfo(Database(VQDB_DB_POSTGRESQL));
    ASSERT_EQ(translator.Init("<Settings><Options/></Settings>"), 0);
    auto* map = translator.Context().m_pMapObjects;
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->empty());
    (*map)["SCOTT.EMP"] = "scott.emp";
    EXPECT_EQ(translator.Init("<Settings><Options/></Settings>"), 0);
    EXPECT_EQ(translator.Context().m_pMapObjects, map);
    EXPECT_EQ(map->at("SCOTT.EMP"), "scott.emp");
}
