// The conversion flow through the real plug-ins: libVQDBSQLConverter loaded
// from the program's folder drives libVQParser (with the PostgreSQL test
// grammar) and libVQDBSQLTranslator (over the rule set of its tests, which
// keeps a PostgreSQL tree as it is).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/plugins/DLL.h"
#include "runtime/rules/RulesFolder.h"
#include "support/Process.h"
#include "support/ConverterTesting.h"

using converter::testing::ConverterRun;
using converter::testing::Database;
using converter::testing::LastError;
using converter::testing::SetText;

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the body in a fresh folder as the working folder, then goes back.
struct InFolder {
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::path folder;
    explicit InFolder(const char* name)
    {
        folder = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "run");
        std::filesystem::current_path(folder / "run");
    }
    ~InFolder()
    {
        std::filesystem::current_path(old);
        std::filesystem::remove_all(folder);
    }
};

} // namespace

TEST(ConverterPlugin, NewObjectAnswersWithoutASetUp)
{
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(GetPathOfExe()) / "libVQDBSQLConverter.so"));
    auto converter = PluginHelpers::CreateConverter();
    ASSERT_TRUE(converter);
    std::shared_ptr<IVQDBObjectInfo> object;
    EXPECT_EQ(converter->get_ConvertingObject(object), 1);
    std::shared_ptr<IVQDBDatabaseInfo2> info;
    EXPECT_EQ(converter->get_SourceDatabaseInfo(info), 1);
    EXPECT_EQ(converter->get_TargetDatabaseInfo(info), 1);
    std::shared_ptr<IVQDBErrorInfo> error;
    EXPECT_EQ(converter->get_LastError(error), 0);
    EXPECT_FALSE(error);
    EXPECT_EQ(converter->set_SourceQuery("select 1;"), -1);
    EXPECT_EQ(converter->set_SourceQueryXML("<SQL/>"), -1);
    EXPECT_FALSE(converter->get_Translator());
    EXPECT_FALSE(converter->get_TranslatorInfo());
    EXPECT_EQ(converter->GetPatternReport(), "");
    ConvertProfileInfo times;
    times.times[3] = 7;
    EXPECT_EQ(converter->get_ConvertTimes(times), 0);
    for (double t : times.times)
        EXPECT_EQ(t, 0.0);
    // The option set is the converter's own.
    EXPECT_EQ(converter->IsEmpty(), 1);
}

TEST(ConverterPlugin, ConvertsThroughParserAndTranslator)
{
    ConverterRun run;
    ASSERT_EQ(run.setUpResult, 0) << run.log->trace;
    EXPECT_EQ(run.log->trace.find("FAILED"), std::string::npos) << run.log->trace;
    EXPECT_NE(run.log->trace.find("Converter: set target database info...OK\n"), std::string::npos)
        << run.log->trace;
    EXPECT_TRUE(run.converter->get_Translator());
    EXPECT_EQ(run.converter->get_TranslatorInfo(), run.converter->get_Translator());

    const std::string text = "select a, b from t where x = 1;\n";
    ASSERT_EQ(run.Convert(text), 0) << LastError(*run.converter).description << run.log->trace;
    EXPECT_EQ(run.Target(), text);
    const auto record = LastError(*run.converter);
    EXPECT_EQ(record.code, 0);
    EXPECT_EQ(record.description, "OK!");

    Vqe::U8CString tree;
    EXPECT_EQ(run.converter->get_SourceXML(tree), 0);
    EXPECT_NE(tree.str().find("<T__SELECT"), std::string::npos) << tree.str();
    EXPECT_NE(tree.str().find("<select_list>"), std::string::npos);
    run.converter->get_TargetXML(tree);
    EXPECT_NE(tree.str().find("<where_clause>"), std::string::npos);

    ConvertProfileInfo times;
    run.converter->get_ConvertTimes(times);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(times.times[i], 0.0) << i;
    for (int i = 5; i < 10; ++i)
        EXPECT_GT(times.times[i], 0.0) << i;

    // A ready tree is not parsed again: the parse times stay.
    ConvertProfileInfo before = times;
    ASSERT_EQ(run.converter->set_SourceQueryXML(tree), 0);
    ASSERT_EQ(run.converter->Convert(false), 0);
    run.converter->get_ConvertTimes(times);
    EXPECT_EQ(times.times[5], before.times[5]);
    EXPECT_EQ(times.times[6], before.times[6]);
    EXPECT_EQ(run.Target(), text);
}

TEST(ConverterPlugin, NothingToParseAndParseErrors)
{
    ConverterRun run;
    ASSERT_EQ(run.setUpResult, 0) << run.log->trace;
    ASSERT_EQ(run.Convert("select 1;"), 0);
    // Nothing to convert: 100, no tree, the earlier text untouched.
    EXPECT_EQ(run.Convert(""), 100);
    EXPECT_EQ(run.Target(), "select 1;");
    Vqe::U8CString tree("kept");
    EXPECT_EQ(run.converter->get_SourceXML(tree), 0);
    EXPECT_EQ(tree, "");

    // A parse error: code 1, the parser's description and its unexpected
    // tokens in the error list.
    EXPECT_LT(run.Convert("select a from where;"), 0);
    auto record = LastError(*run.converter);
    EXPECT_EQ(record.code, 1);
    EXPECT_NE(record.description.find("where"), std::string::npos) << record.description;
    EXPECT_EQ(record.tokens.count("where"), 1u) << record.description;
    // get_SourceXML records its own name over the parser's error.
    EXPECT_LT(run.converter->get_SourceXML(tree), 0);
    EXPECT_EQ(LastError(*run.converter).description, "get_SourceXML");

    // A description of 2000 bytes (the unexpected token) is kept to 1023.
    const std::string longToken(2000, 'x');
    EXPECT_LT(run.Convert("select a from t " + longToken + " " + longToken + ";"), 0);
    record = LastError(*run.converter);
    EXPECT_EQ(record.code, 1);
    EXPECT_EQ(record.description.size(), 1023u);
}

TEST(ConverterPlugin, AssessmentModeTranslatesOnlyWhenForced)
{
    auto source = Database(VQDB_DB_POSTGRESQL);
    CVQDBOptionWrapper::SetOptSetParam<bool>(source.get(), "AssessorIsParent", true);
    ConverterRun run(VQDB_DB_POSTGRESQL, source);
    ASSERT_EQ(run.setUpResult, 0) << run.log->trace;
    ASSERT_EQ(run.Convert("select 1;"), 0);
    EXPECT_EQ(run.Target(), "");
    Vqe::U8CString tree("x");
    run.converter->get_TargetXML(tree);
    EXPECT_EQ(tree, "");
    ASSERT_EQ(run.Convert("select 2;", true), 0);
    EXPECT_EQ(run.Target(), "select 2;");

    // Back to normal runs for the tests that follow.
    CVQDBOptionWrapper::SetOptSetParam<bool>(source.get(), "AssessorIsParent", false);
    EXPECT_EQ(run.converter->set_SourceDatabaseInfo(source), 0);
    ASSERT_EQ(run.Convert("select 3;"), 0);
    EXPECT_EQ(run.Target(), "select 3;");
}

TEST(ConverterPlugin, TranslationErrorsAndProgress)
{
    ConverterRun run;
    ASSERT_EQ(run.setUpResult, 0) << run.log->trace;
    // A tree the translator cannot read is a translation error, code 2.
    ASSERT_EQ(run.converter->set_SourceQueryXML("<not a tree"), 0);
    EXPECT_LT(run.converter->Convert(false), 0);
    const auto record = LastError(*run.converter);
    EXPECT_EQ(record.code, 2) << record.description;

    // Only one of function and parameter set: the plug-in's own function is
    // used, so the driver's is never called.
    static int calls = 0;
    struct Hook {
        static int Call(void*, std::uint64_t, std::uint64_t, Vqe::U8CString, std::uint64_t, std::uint64_t,
                        std::uint64_t)
        {
            ++calls;
            return 0;
        }
    };
    run.converter->set_SpecificCallBack(&Hook::Call);
    ASSERT_EQ(run.Convert("select 1;"), 0);
    EXPECT_EQ(calls, 0);
    int parameter = 0;
    run.converter->set_SpecificCallBackParam(&parameter);
    ASSERT_EQ(run.Convert("select 1;"), 0);
    EXPECT_GT(calls, 0);
}

TEST(ConverterPlugin, FormatsPostgreSQLTargetsWhenAsked)
{
    auto source = Database(VQDB_DB_POSTGRESQL);
    SetText(source, "FORMATTING_SQL_CODE", "1");
    SetText(source, "FORMATTING_SQL_CASE", "upper");
    SetText(source, "FORMATTING_SQL_INDENT_LENGTH", "2");
    ConverterRun run(VQDB_DB_POSTGRESQL, source);
    ASSERT_EQ(run.setUpResult, 0) << run.log->trace;
    ASSERT_EQ(run.Convert("select a,  b from t where x = 1 and y = 2;"), 0) << run.log->trace;
    EXPECT_EQ(run.Target(), "SELECT a,\n  b\nFROM t\nWHERE x = 1\n  AND y = 2;\n");

    // An indent length that is no number keeps the default of four.
    SetText(source, "FORMATTING_SQL_INDENT_LENGTH", "abc");
    ASSERT_EQ(run.Convert("select a, b from t;"), 0);
    EXPECT_EQ(run.Target(), "SELECT a,\n    b\nFROM t;\n");
    SetText(source, "FORMATTING_SQL_INDENT_LENGTH", "12");
    SetText(source, "FORMATTING_SQL_INDENT_CHAR", "tab");
    ASSERT_EQ(run.Convert("select a, b from t;"), 0);
    EXPECT_EQ(run.Target(), "SELECT a,\n\t\t\t\tb\nFROM t;\n");

    // A target text that does not parse: one trace line, the text as it was.
    run.log->trace.clear();
    ASSERT_EQ(run.converter->set_SourceQueryXML("<SQL><T__SPACE type=\"TOKEN\">select from</T__SPACE></SQL>"), 0);
    EXPECT_EQ(run.converter->Convert(false), 0);
    EXPECT_EQ(run.Target(), "select from");
    EXPECT_NE(run.log->trace.find("Converter: target formatting error "), std::string::npos) << run.log->trace;

    // The parser writes a data-link escape as its marker word: the formatted
    // text carries the byte again, as the unformatted one does.
    ASSERT_EQ(run.Convert("select 'a\x10" "b' from t;"), 0);
    EXPECT_EQ(run.Target(), "SELECT 'a\x10" "b'\nFROM t;\n");

    // Off: the text as translated.
    SetText(source, "FORMATTING_SQL_CODE", "0");
    ASSERT_EQ(run.Convert("select a, b from t;"), 0);
    EXPECT_EQ(run.Target(), "select a, b from t;");
}

TEST(ConverterPlugin, OnlyPostgreSQLIsFormattedAndNoTargetWithoutRulesIsSetUp)
{
    for (std::int64_t type : {VQDB_DB_ENTERPRISEDB, VQDB_DB_GREENPLUM}) {
        auto source = Database(VQDB_DB_POSTGRESQL);
        SetText(source, "FORMATTING_SQL_CODE", "1");
        SetText(source, "FORMATTING_SQL_CASE", "upper");
        ConverterRun run(type, source);
        ASSERT_EQ(run.setUpResult, 0) << type << run.log->trace;
        ASSERT_EQ(run.Convert("select a, b from t;"), 0) << type;
        EXPECT_EQ(run.Target(), "select a, b from t;") << type;
    }
    // Another DBMS, which no rule of the test set converts PostgreSQL into,
    // is not set up at all: nothing would convert it.
    for (std::int64_t type : {VQDB_DB_REDSHIFT, VQDB_DB_ORA}) {
        ConverterRun run(type, Database(VQDB_DB_POSTGRESQL));
        EXPECT_LT(run.setUpResult, 0) << type;
        EXPECT_NE(run.log->log.find("this direction needs rule data"), std::string::npos) << type << run.log->log;
    }

    // Nor is a notebook, which no rule converts a database into: its text
    // would be the source's SQL under the notebook's name. (Its layout as
    // JSON is the post-processing's, tested with it.)
    ConverterRun notebook(VQDB_DB_JUPYTER_NOTEBOOKS, Database(VQDB_DB_POSTGRESQL));
    EXPECT_LT(notebook.setUpResult, 0);
    EXPECT_NE(notebook.log->log.find("this direction needs rule data"), std::string::npos) << notebook.log->log;
}

TEST(ConverterPlugin, WritesTheTreeForAParentRun)
{
    InFolder here("converter-parent");
    auto source = Database(VQDB_DB_POSTGRESQL);
    SetText(source, "PARENT_SOURCE", "cobol");
    SetText(source, "PARENT_TARGET", "VbNet");
    ConverterRun run(VQDB_DB_POSTGRESQL, source);
    ASSERT_EQ(run.setUpResult, 0) << run.log->trace;
    // A literal with a data-link escape and non-ASCII text.
    const std::string text = "select 'caf\xC3\xA9 \x10 ??MV??' from t;";
    ASSERT_EQ(run.Convert(text), 0) << run.log->trace;
    EXPECT_EQ(run.Target(), "select 'caf\xC3\xA9 \x10 \xE3\x80\x80' from t;");

    const auto file = here.folder / "run" / "q1.xml";
    ASSERT_TRUE(std::filesystem::exists(file)) << run.log->trace;
    const std::string xml = ReadFile(file);
    EXPECT_NE(xml.find("MORVANE_DATA_LINK_ESCAPE_REPLACER"), std::string::npos) << xml;
    EXPECT_EQ(xml.find('\x10'), std::string::npos);
    EXPECT_EQ(xml.find("iso-8859-1"), std::string::npos);
    const auto lint = morvane::testing::runProcess({"xmllint", "--noout", file.string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
    const auto value = morvane::testing::runProcess({"xmllint", "--xpath", "string(//T__STRING)", file.string()});
    EXPECT_EQ(value.out, "'caf\xC3\xA9 MORVANE_DATA_LINK_ESCAPE_REPLACER \xE3\x80\x80'\n");
    std::filesystem::remove(file);

    // ASP to CS is no such pair; OUTPUT "xml" asks for the file in any case.
    SetText(source, "PARENT_SOURCE", "ASP");
    SetText(source, "PARENT_TARGET", "CS");
    ASSERT_EQ(run.Convert("select 1;"), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    SetText(source, "OUTPUT", "XML");
    ASSERT_EQ(run.Convert("select 1;"), 0);
    EXPECT_TRUE(std::filesystem::exists(file));

    // A file that cannot be written is traced, and no temporary file stays.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    run.log->trace.clear();
    ASSERT_EQ(run.Convert("select 1;"), 0);
    EXPECT_NE(run.log->trace.find("Converter: can't write the XML file \"q1.xml\": "), std::string::npos)
        << run.log->trace;
    std::filesystem::remove(file);
    ASSERT_EQ(run.Convert("select 1;"), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));

    // A query name leading out of the working folder writes nothing there.
    run.converter->get_Translator()->set_QueryName("../escaped");
    run.log->trace.clear();
    ASSERT_EQ(run.Convert("select 1;"), 0);
    EXPECT_FALSE(std::filesystem::exists(here.folder / "escaped.xml"));
    EXPECT_NE(run.log->trace.find("lies outside the working folder"), std::string::npos) << run.log->trace;
    // Only the file remains: no temporary file was left behind.
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(here.folder / "run"))
        entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1u);
}
