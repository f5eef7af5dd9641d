// The converter object's answers to what its translator returns, with a
// scripted translator in place of the plug-in (the parser is the real one,
// loaded with the PostgreSQL test grammar).
#include <gtest/gtest.h>

#include "testing/ConverterTesting.h"
#include "testing/ScriptedTranslator.h"

using converter::testing::Database;
using converter::testing::LastError;
using converter::testing::ScriptedConverter;

namespace {

struct Scripted {
    std::shared_ptr<converter::testing::KeptLog> log = converter::testing::SharedLog();
    std::shared_ptr<morvane::testing::TestDatabaseInfo> source = Database(VQDB_DB_POSTGRESQL);
    std::shared_ptr<morvane::testing::TestDatabaseInfo> target = Database(VQDB_DB_POSTGRESQL);
    ScriptedConverter converter;

    Scripted()
    {
        converter::testing::KeepPluginsLoaded();
        converter.set_Log(log);
        EXPECT_EQ(converter.set_SourceDatabaseInfo(source), 0) << log->trace;
        EXPECT_EQ(converter.set_TargetDatabaseInfo(target), 0);
        EXPECT_EQ(converter.Init("<Settings/>"), 0);
    }
    converter::testing::ScriptedTranslator& translator() { return *converter.translator; }
    std::string Target()
    {
        Vqe::U8CString text;
        converter.get_TargetQuery(text);
        return text.str();
    }
};

} // namespace

TEST(ConverterAnswers, EmptyAndUnreadableTranslations)
{
    Scripted run;
    ASSERT_EQ(run.converter.set_SourceQuery("select 1;"), 0);
    ASSERT_EQ(run.converter.Convert(false), 0);
    EXPECT_EQ(run.Target(), "translated");

    // An empty tree: -1 with "Translation result is empty!".
    run.translator().targetTree.clear();
    EXPECT_EQ(run.converter.Convert(false), -1);
    auto record = LastError(run.converter);
    EXPECT_EQ(record.code, 0);
    EXPECT_EQ(record.description, "Translation result is empty!");
    // The previous object's text never stands for this one.
    EXPECT_EQ(run.Target(), "");

    // A tree that does not read back as XML is a translation error.
    run.translator().targetTree = "<SQL>unclosed";
    ASSERT_EQ(run.converter.set_SourceQuery("select 2;"), 0);
    EXPECT_EQ(run.converter.Convert(false), -1);
    record = LastError(run.converter);
    EXPECT_EQ(record.code, 2);
    EXPECT_EQ(run.Target(), "");
}

TEST(ConverterAnswers, TranslatorFailuresAndTermination)
{
    Scripted run;
    ASSERT_EQ(run.converter.set_SourceQuery("select 1;"), 0);
    // A description of 2000 bytes is kept to its first 1023, never half a
    // character.
    run.translator().translateResult = -1;
    run.translator().description = std::string(1022, 'x') + "\xC3\xA9" + std::string(976, 'y');
    EXPECT_EQ(run.converter.Convert(false), -1);
    auto record = LastError(run.converter);
    EXPECT_EQ(record.code, 2);
    EXPECT_EQ(record.description, std::string(1022, 'x'));

    // A termination is handed on as it is.
    run.translator().translateResult = -2;
    run.translator().description = "terminated";
    EXPECT_EQ(run.converter.Convert(false), -2);
    EXPECT_EQ(LastError(run.converter).description, "terminated");

    // Without the driver's function and parameter the plug-in's own function
    // runs, with the converter as its parameter.
    EXPECT_EQ(run.translator().lastCallback, &CVQDBSQLConverter::DefaultProgress);
    EXPECT_EQ(run.translator().lastParameter, &run.converter);
}

TEST(ConverterAnswers, SetUpFailuresAndHandOvers)
{
    Scripted run;
    // Hand-overs to the translator.
    EXPECT_EQ(run.converter.TranslatorAddParameter("p", "v", ""), 7);
    EXPECT_EQ(run.converter.GetPatternReport(), "<report/>");
    Vqe::U8CString log;
    EXPECT_EQ(run.converter.get_ConversionReportLog("o", log), 0);
    EXPECT_EQ(log, "log");
    run.converter.set_IniFilePath("/etc/morvane.ini");
    EXPECT_EQ(run.translator().iniFilePath, "/etc/morvane.ini");

    // A failed Init drops the translator; the next set-up makes a new one.
    run.translator().initResult = -3;
    EXPECT_EQ(run.converter.Init(nullptr), -3);
    EXPECT_FALSE(run.converter.get_Translator());
    EXPECT_EQ(run.converter.set_TargetDatabaseInfo(run.target), 0);
    EXPECT_EQ(run.converter.loads, 2);

    // A translator that refuses the target database.
    run.translator().initResult = 0;
    run.translator().targetResult = -5;
    EXPECT_EQ(run.converter.set_TargetDatabaseInfo(run.target), -5);
    auto record = LastError(run.converter);
    EXPECT_EQ(record.code, 1);
    EXPECT_EQ(record.description, "Converter can't set target database info for the translator");
    run.translator().sourceResult = -6;
    EXPECT_EQ(run.converter.set_SourceDatabaseInfo(run.source), -6);
    EXPECT_EQ(LastError(run.converter).description, "Converter can't set source database info for the translator");

    // Without a parser the sources are refused.
    run.converter.removeCurrentParser();
    EXPECT_EQ(run.converter.set_SourceQuery("select 1;"), -1);
    EXPECT_EQ(run.converter.set_SourceQueryXML("<SQL/>"), -1);
}
