// Converting objects through a converter plug-in loaded from beside the test
// program (the test double of fixtures/testconverter, with the real plug-in's
// library name and creation object), and the per-object helpers around it.
#include "reading/testing/ReadingFixture.h"

#include "reading/helpers/ObjectHelpers.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBSQLConverter2.h"
#include "objects/ObjectInfo.h"
#include "report/manager/ReportManager.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

using namespace readingtest;
using morvane::testing::TempDir;

namespace {

// Setters of the concrete class run before the pointer is widened to the interface, through which
// the options are then written. The default id of -1 leaves ObjectID unset, so a caller that omits
// it gets an object without an id, while 0 would still be stored.
std::shared_ptr<IVQDBObjectInfo> MakeObject(const char* schema, const char* name, const char* xmlName, int id = -1)
{
    auto object = std::make_shared<CPlainObjectInfo>();
    object->set_SchemaName(schema);
    object->set_ObjectName(name);
    std::shared_ptr<IVQDBObjectInfo> shared = object;
    CVQDBOptionWrapper::SetParam(shared, "XMLName", Vqe::U8CString(xmlName));
    if (id >= 0)
        CVQDBOptionWrapper::SetParam(shared, "ObjectID", id);
    return shared;
}

// Drives an Oracle 19 to PostgreSQL 15 conversion with a scripted session and a captured log.
// Since capture is declared before driver, it is destroyed after it, and the sink handed to the
// driver outlives the driver's use of it.
struct Conversion : ::testing::Test {
    LogCapture capture;
    ReadingDriver driver;

    void SetUp() override
    {
        auto session = std::make_shared<ScriptedSession>();
        driver.m_spDatabaseSession = session;
        driver.m_spLog = capture.sink();
        driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
        driver.SetTarget(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0});
        driver.m_impDir = capture.dir().path().string().c_str();
        // Session, log, both database versions and the directory are in place before this call,
        // because the converter is given them while it is being set up. A failure here is fatal in
        // SetUp, so googletest skips the test body.
        ASSERT_EQ(driver.CreateConverter(Vqe::U8CString()), 0) << capture.Trace();
        ReportManager::Factory(&driver);
    }
    // Runs before the fixture's members are destroyed, so the report manager that was given a
    // pointer to the driver is released while the driver still exists.
    void TearDown() override { ReportManager::Release(); }

    // Reads the plug-in's record of the calls it received, one per line. The record grows over the
    // whole test, including what SetUp caused, so a test interested in one step has to cut off the
    // earlier part.
    std::string Calls()
    {
        Vqe::U8CString calls;
        CVQDBOptionWrapper::GetOptSetParam(static_cast<IVQDBOptionSet*>(driver.m_spSQLConverter.get()), "Calls",
                                           calls);
        return calls.c_str();
    }
};

TEST_F(Conversion, TheConverterIsSetUpOnceAndItsTranslatorRefreshedOnEveryCall)
{
    // SetUp already created the converter, so this is the second call on the same driver.
    ASSERT_EQ(driver.CreateConverter(Vqe::U8CString()), 0);
    const std::string calls = Calls();
    // Position 0 pins both the order of the setters and the fact that nothing was called ahead of
    // them.
    EXPECT_EQ(calls.find("set_Log sink\nset_Profiler\nset_SourceDatabaseInfo session\nset_TargetDatabaseInfo 8\nInit "
                         "<Settings>"),
              0u)
        << calls;
    // One Init, two refreshes of the translator.
    EXPECT_EQ(calls.find("Init ", calls.find("Init ") + 1), std::string::npos) << calls;
    EXPECT_NE(calls.find("set_SpecificCallBack function\nset_SpecificCallBackParam context\n"), std::string::npos)
        << calls;
    std::size_t keepers = 0;
    // Stepping one past each hit keeps the search from finding the same one again. The count ends
    // at 2: one from SetUp and one from the call above.
    for (std::size_t at = 0; (at = calls.find("translator.set_NamesKeeper", at)) != std::string::npos; ++at)
        ++keepers;
    EXPECT_EQ(keepers, 2u) << calls;
    // The newline directly after the space means an empty file name was passed; this session has
    // no PATTERNS_LOGS option set.
    EXPECT_NE(calls.find("translator.set_PatternsLogFileName \n"), std::string::npos) << calls;
    // Equal first and last positions rule out a second entry in the trace.
    EXPECT_EQ(capture.Trace().find("\nEntered InitConverter."), capture.Trace().rfind("\nEntered InitConverter."));
}

TEST_F(Conversion, AnObjectConvertsWithItsTranslatorContext)
{
    auto object = MakeObject("HR", "EMP_VIEW", "View", 42);
    Vqe::U8CString output = "select 1 from dual";
    // Source and output are the same string here, so the conversion must not lose its input when
    // it writes the result.
    ASSERT_EQ(driver.TryConvertDBObject(object, output, output), 0);
    EXPECT_EQ(output, "-- converted\nSELECT 1 FROM DUAL");
    const std::string calls = Calls();
    // The expected text is one unbroken run, so it fixes the order as well: schema and object
    // first, then the context parameters, and the id after them.
    EXPECT_NE(calls.find("TranslatorAddParameter tr_schema=HR\nTranslatorAddParameter tr_object=EMP_VIEW\n"
                         "translator.SetParameterInContext tr_schema=HR\ntranslator.SetParameterInContext "
                         "tr_object=EMP_VIEW\ntranslator.SetParameterInContext tr_id=42\nTranslatorAddParameter "
                         "tr_id=42\n"),
              std::string::npos)
        << calls;
    unsigned long symbols = 0;
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam(object, "NumberOfSymbols", symbols));
    // The length of "select 1 from dual" is 18. The converted text would give 31, since its
    // comment line adds 13 characters.
    EXPECT_EQ(symbols, 18u);
    unsigned long logical = 0;
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam(object, "LogicalLines", logical));
    EXPECT_EQ(logical, 1u);
}

TEST_F(Conversion, ASyntaxErrorIsCommentedOutRecordedAndCounted)
{
    auto object = MakeObject("HR", "P1", "StoredProcedure", 7);
    const Vqe::U8CString source = "create procedure p1 as SYNTAX ERROR frobnicate\nend;";
    Vqe::U8CString output;
    // Unlike the in-place conversion above, the source is kept apart from the output, because the
    // checks below compare the two.
    ASSERT_EQ(driver.TryConvertDBObject(object, source, output), -1);
    const std::string text = output.c_str();
    EXPECT_EQ(text.find("\n----Error - can't convert the following object\n----Parser error: line 1 - unexpected "
                        "token 'frobnicate'\n----"),
              0u)
        << text;
    EXPECT_NE(text.find("----Solution: Try to comment/modify this line"), std::string::npos) << text;
    // The block ends without empty comment lines, then the untouched source.
    EXPECT_EQ(text.substr(text.size() - source.GetLengthBytes() - 2), std::string("\n\n") + source.c_str()) << text;
    // What remains is the error block alone, without the two newlines that part it from the
    // source.
    const std::string block = text.substr(0, text.size() - source.GetLengthBytes() - 2);
    EXPECT_NE(block.substr(block.size() - 4), "----") << text;

    // The conversion itself returned the failure; this step is what the checks below rely on for
    // the description, the status and the parser flag on the object.
    driver.OnConvertError(object);
    Vqe::U8CString description;
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam(object, "ErrorDescription", description));
    EXPECT_NE(std::string(description.c_str()).find("\nError(parser): "), std::string::npos) << description.c_str();
    int status = 0;
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam(object, "ConvertStatus", status));
    EXPECT_EQ(status, -1);
    bool parserError = false;
    // The left operand fills parserError before the right one reads it, so one expectation covers
    // both presence and value.
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam(object, "ParserError", parserError) && parserError);
    EXPECT_NE(capture.Log().find("unexpected token 'frobnicate'"), std::string::npos);
    EXPECT_EQ(driver.GetObjectConversionStatus(object), 4);

    // The token reaches the unexpected-token report of the log file.
    driver.m_unexpectedTokens.WriteReportInLogFile();
    // Differing first and last positions mean the token occurs at least twice: the error message
    // checked earlier and the report just written.
    EXPECT_NE(capture.Log().find("frobnicate"), capture.Log().rfind("frobnicate")) << capture.Log();
}

TEST_F(Conversion, TheConvertersOwnAnswersAndTheEmptyTarget)
{
    // Where nothing was converted the output is the source as it stands,
    // whatever the output held before (the caller lets its copy go).
    auto object = MakeObject("", "s.sql", "Script");
    Vqe::U8CString output = "before";
    // An empty source has its own result, 100, and still clears the old output.
    EXPECT_EQ(driver.TryConvertDBObject(object, "", output), 100);
    EXPECT_EQ(output, "");
    output = "before";
    EXPECT_EQ(driver.TryConvertDBObject(object, "TRANSLATOR-2", output), -2);
    EXPECT_EQ(output, "TRANSLATOR-2");
    // The result is -1 as for a parser error, yet the output holds the bare source with no error
    // block, so the code alone does not tell a caller which of the two forms it got.
    EXPECT_EQ(driver.TryConvertDBObject(object, "EMPTY TARGET", output), -1);
    EXPECT_EQ(output, "EMPTY TARGET");
    EXPECT_NE(capture.Trace().find("\nERROR: Target query is empty."), std::string::npos);
    // A Script gets no schema or object parameter.
    EXPECT_EQ(Calls().find("TranslatorAddParameter tr_object=s.sql"), std::string::npos);

    // A translation that removed the object leaves the source as it was.
    CVQDBOptionWrapper::SetParam(object, "NeedRemove", Vqe::U8CString("1"));
    output = "before";
    EXPECT_EQ(driver.TryConvertDBObject(object, "anything", output), 0);
    EXPECT_EQ(output, "anything");
}

// A long script's source, which the conversion keeps packed while the
// converter works, comes back byte for byte wherever nothing converted,
// and behind the error block of a parser error.
TEST_F(Conversion, ALongScriptsSourceComesBackWholeWhereNothingConverted)
{
    std::string lines;
    // Grows the text until it reaches 1 MiB (1,048,576 bytes). Each row holds a backslash, a
    // two-byte UTF-8 letter and a control character, so a lossy or text-minded round trip would
    // show.
    for (int i = 0; lines.size() < (std::size_t(1) << 20); ++i)
        lines += "INSERT INTO t VALUES (" + std::to_string(i) + ", 'x\\y \xC3\xA9 \x01');\n";
    auto object = MakeObject("", "long.sql", "Script");
    // The marker sits between two copies of the rows, which makes each source more than 2 MiB long
    // and puts the trigger far from both ends.
    for (const auto& [marker, expected] : {std::pair<const char*, int>{"TRANSLATOR-2", -2}, {"EMPTY TARGET", -1}}) {
        SCOPED_TRACE(marker);
        const std::string source = lines + marker + "\n" + lines;
        Vqe::U8CString output = "before";
        EXPECT_EQ(driver.TryConvertDBObject(object, Vqe::U8CString(source), output), expected);
        // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of text; the two
        // sizes are reported instead.
        EXPECT_TRUE(output.str() == source) << output.GetLengthBytes() << " bytes against " << source.size();
    }
    const std::string source = lines + "create procedure p1 as SYNTAX ERROR frobnicate\n" + lines;
    Vqe::U8CString output;
    EXPECT_EQ(driver.TryConvertDBObject(object, Vqe::U8CString(source), output), -1);
    const std::string text = output.str();
    // Must be fatal: the subtraction two lines down is unsigned and would wrap if the output were
    // shorter than the source.
    ASSERT_GT(text.size(), source.size());
    // The ten characters are the newline, four dashes and "Error".
    EXPECT_EQ(text.compare(0, 10, "\n----Error"), 0);
    EXPECT_TRUE(text.compare(text.size() - source.size(), source.size(), source) == 0);
}

TEST_F(Conversion, ADefaultWithoutANameTakesItsSchemaAndObjectFromItsAttributes)
{
    // Schema and object name are empty, so the values expected below can come from nowhere but the
    // two attributes.
    auto object = MakeObject("", "", "Default", 9);
    object->Set_XMLAttributes_attrib("schema", "hr");
    object->Set_XMLAttributes_attrib("object", "df_salary");
    driver.SetTranslator(object, true);
    const std::string calls = Calls();
    EXPECT_NE(calls.find("TranslatorAddParameter tr_schema=hr\nTranslatorAddParameter tr_object=df_salary\n"),
              std::string::npos)
        << calls;
    // Without context only the id goes to the translator.
    auto view = MakeObject("s", "v", "View", 5);
    driver.SetTranslator(view, false);
    // Dropping the length of the earlier record leaves just the calls made for the view. This
    // works because the record is appended to.
    const std::string after = Calls().substr(calls.size());
    EXPECT_EQ(after, "TranslatorAddParameter tr_id=5\n");
}

TEST_F(Conversion, AConverterThatRefusesItsSettingsStopsTheRun)
{
    ReadingDriver second;
    second.m_spDatabaseSession = std::make_shared<ScriptedSession>();
    second.SetTarget(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0});
    try {
        // The settings text is what makes the plug-in refuse; the other tests pass an empty one.
        second.CreateConverter("<Refuse/>");
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "VQDBSQLConverter initialization failed.");
    }
}

TEST(PatternsLog, ItsNameCarriesTheRunsSuffixInAMultiProcessRun)
{
    // Going by the expected endings, a multi-process run uses the last path component from its
    // underscore on ("run_7" gives "_7"), or the whole component if it has none ("results"). A
    // trailing slash leaves that component empty, and a single-process run adds neither suffix nor
    // space.
    struct Case {
        const char* dir;
        bool multiprocess;
        const char* ending;
    };
    const Case cases[] = {{"/res/run_7", true, " _7.xml"}, {"/res/results", true, " results.xml"},
                          {"/res/run_7", false, ".xml"}, {"/res/run_7/", true, " .xml"}};
    for (const auto& c : cases) {
        ReadingDriver driver({std::string("/DIR=") + c.dir});
        auto session = std::make_shared<ScriptedSession>();
        std::shared_ptr<IVQDBDatabaseSession> shared = session;
        // Both options go in through a second pointer to the session the driver receives, and
        // before CreateConverter, which settles the file name.
        CVQDBOptionWrapper::SetParam(shared, "PATTERNS_LOGS", Vqe::U8CString("YES"));
        CVQDBOptionWrapper::SetParam(shared, "MULTIPROCESS_CONVERSION", c.multiprocess);
        driver.m_spDatabaseSession = session;
        driver.m_impDir = "/imp";
        driver.SetTarget(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0});
        ASSERT_EQ(driver.CreateConverter(Vqe::U8CString()), 0);
        const std::string path = driver.GetPatternsLogFilePath().c_str();
        EXPECT_EQ(path.rfind("/imp/PatternsLogs/", 0), 0u) << path;
        // The time in the name changes from run to run, so only its length is checked, using a
        // sample of 19 characters. For the first case that is 18 for the directory, 19 for the
        // time and 7 for the ending, 44 in all.
        EXPECT_EQ(path.size(), std::string("/imp/PatternsLogs/2024-03-05 14-07-09").size() + std::strlen(c.ending))
            << path;
        EXPECT_EQ(path.substr(path.size() - std::strlen(c.ending)), c.ending) << path;
        // A second call keeps the name.
        ASSERT_EQ(driver.CreateConverter(Vqe::U8CString()), 0);
        EXPECT_EQ(driver.GetPatternsLogFilePath(), path.c_str());
    }
}

TEST(SourceSwitch, FormsAndObjectsOfAnotherDbmsSwitchTheSourceAndBack)
{
    ReadingDriver driver;
    auto session = std::make_shared<ScriptedSession>();
    driver.m_spDatabaseSession = session;
    auto object = MakeObject("", "x", "Script");
    struct Step {
        const char* extension;
        std::int64_t type;
        std::int64_t subType;
    };
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_4GL_INFORMIX, 0, -1, -1};
    // The sequence checks the way back too: after "per" and upper-case "PER", which must count as
    // the same extension, "4gl" has to restore subtype 0.
    for (const Step& step : {Step{"4gl", VQDB_DB_4GL_INFORMIX, 0}, Step{"per", VQDB_DB_4GL_INFORMIX, 1},
                             Step{"PER", VQDB_DB_4GL_INFORMIX, 1}, Step{"4gl", VQDB_DB_4GL_INFORMIX, 0}}) {
        driver.MayBeChangeTheSource(object, step.extension, false);
        EXPECT_EQ(driver.GetInSourceDB().dbmsType, step.type) << step.extension;
        EXPECT_EQ(driver.GetInSourceDB().dbmsSubType, step.subType) << step.extension;
    }
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_PASCAL, -1, -1, -1};
    // Here the form file changes the DBMS type itself rather than the subtype, and "pas" must
    // bring the first type back.
    for (const Step& step : {Step{"pas", VQDB_DB_PASCAL, -1}, Step{"dfm", VQDB_DB_PASCAL_FRM, -1},
                             Step{"pas", VQDB_DB_PASCAL, -1}}) {
        driver.MayBeChangeTheSource(object, step.extension, false);
        EXPECT_EQ(driver.GetInSourceDB().dbmsType, step.type) << step.extension;
    }
    // The session sees each switch.
    DB_VERSION_INFO seen;
    // The test assigns the source on the driver only, so the value read here has to have reached
    // the session through the switching calls.
    session->get_DbmsVersion(&seen);
    EXPECT_EQ(seen.dbmsType, VQDB_DB_PASCAL);

    // An object the translator made from Oracle is converted as Oracle; the
    // next one without a DBMS of its own as the run's source again.
    auto made = MakeObject("", "y", "Script");
    CVQDBOptionWrapper::SetParam(made, "SOURCE_DATABASE_NAME", Vqe::U8CString("Oracle"));
    driver.MayBeChangeTheSource(made, "sql", true);
    EXPECT_EQ(driver.GetInSourceDB().dbmsType, VQDB_DB_ORA);
    // This object has no SOURCE_DATABASE_NAME, so the driver must still know the run's own source
    // after having moved to Oracle.
    driver.MayBeChangeTheSource(object, "sql", false);
    EXPECT_EQ(driver.GetInSourceDB().dbmsType, VQDB_DB_PASCAL);
    // A name the catalogue does not know changes nothing.
    CVQDBOptionWrapper::SetParam(made, "SOURCE_DATABASE_NAME", Vqe::U8CString("No Such DBMS"));
    driver.MayBeChangeTheSource(made, "sql", true);
    EXPECT_EQ(driver.GetInSourceDB().dbmsType, VQDB_DB_PASCAL);
}

TEST(ConvResultInfo, NamesWithMarkupCharactersGiveAWellFormedFile)
{
    TempDir dir;
    ReadingDriver driver;
    driver.m_dirExportFiles = dir.path().string().c_str();
    Vqe::U8CString kind = "StoredProcedure", schema = "R&D", name = "a<b\"c";
    driver.WriteConvertionResultInfoXML(kind, schema, name, false);
    Vqe::U8CString kind2 = "Function", schema2 = "dbo", name2 = "f'1";
    driver.WriteConvertionResultInfoXML(kind2, schema2, name2, false);
    Vqe::U8CString kind3 = "View", schema3 = "x", name3 = "v";
    // The last argument is true for the final object, and the text read afterwards ends with the
    // closing root tag.
    driver.WriteConvertionResultInfoXML(kind3, schema3, name3, true);
    const auto file = dir / "ConvResultInfo.xml";
    const std::string text = ReadFile(file);
    // The names cover four characters that need escaping in an attribute: ampersand, less-than,
    // double quote and apostrophe.
    EXPECT_EQ(text, "<Objects>\n\t<Object Type=\"StoredProcedure\" Schema=\"R&amp;D\" Name=\"a&lt;b&quot;c\"/>"
                    "\n\t<Object Type=\"Function\" Schema=\"dbo\" Name=\"f&apos;1\"/>"
                    "\n\t<Object Type=\"View\" Schema=\"x\" Name=\"v\"/>\n</Objects>");
    // An independent parser confirms the result, so xmllint has to be installed where the test
    // runs. With --noout it prints no document, leaving the exit code and the error text.
    const auto lint = morvane::testing::runProcess({"xmllint", "--noout", file.string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
}

TEST(ObjectOrder, ObjectsSharingAnIdStayDistinct)
{
    auto a = MakeObject("s", "a", "Table", 3);
    auto b = MakeObject("s", "b", "Table", 7);
    auto c = MakeObject("s", "c", "Table", 1);
    auto d = MakeObject("s", "d", "Table", 1);
    auto e = MakeObject("s", "e", "Table", 7);
    SortObjectInfoById less;
    EXPECT_TRUE(less(a, b));
    EXPECT_FALSE(less(b, a));
    // For equal ids exactly one direction may be true. If both were false, a set would take the
    // two objects for the same one and drop the second.
    EXPECT_NE(less(c, d), less(d, c));
    std::set<std::shared_ptr<IVQDBObjectInfo>, SortObjectInfoById> set{a, b, c, d, e};
    // The five objects have three different ids, so ordering by id alone would leave three
    // elements.
    EXPECT_EQ(set.size(), 5u);
    EXPECT_EQ(set.count(d), 1u);
    EXPECT_EQ(set.count(e), 1u);
    // Ids first: the two ones, then 3, then the two sevens.
    auto it = set.begin();
    std::advance(it, 2);
    EXPECT_EQ(*it, a);
}

TEST(ObjectHelpers, SizeFiguresWarningCountsAndTheCppSplit)
{
    ReadingDriver driver;
    auto session = std::make_shared<ScriptedSession>();
    driver.m_spDatabaseSession = session;
    auto object = MakeObject("s", "v", "View");
    // Counted by hand: 5 letters, 2 newlines, 5 characters for the padded x and a last newline
    // make 13 symbols. The umlaut and the sharp s take two bytes each in UTF-8, hence 15 bytes.
    // Two of the lines are not blank.
    driver.SetAdditionalInfoOfObject(object, "grüße\n\n  x  \n");
    unsigned long bytes = 0, symbols = 0, lines = 0, rows = 0;
    CVQDBOptionWrapper::GetParam(object, "NumberOfBytes", bytes);
    CVQDBOptionWrapper::GetParam(object, "NumberOfSymbols", symbols);
    CVQDBOptionWrapper::GetParam(object, "MeasuredLinesCount", lines);
    CVQDBOptionWrapper::GetParam(object, "RowsCount", rows);
    EXPECT_EQ(symbols, 13u);
    EXPECT_EQ(bytes, 15u);
    EXPECT_EQ(lines, 2u);
    EXPECT_EQ(rows, 1u);
    ReportManager::Release();

    driver.IncWarningCounter(13);
    driver.IncWarningCounter(13);
    std::map<std::int32_t, std::uint64_t> counts;
    // The tally is read from the session, not the driver. Two warnings with the same number give
    // one entry with count 2.
    ASSERT_TRUE(CVQDBOptionWrapper::GetOptSetParam(static_cast<IVQDBOptionSet*>(session.get()), "WARNINGS_COUNT",
                                                   counts));
    EXPECT_EQ(counts, (std::map<std::int32_t, std::uint64_t>{{13, 2}}));

    Vqe::U8CString first = "f", second = "s";
    // Without a marker the call reports false and leaves the first string as it was.
    EXPECT_FALSE(Morvane::CutUpCPPObjectText("no marker", first, second));
    EXPECT_EQ(first, "f");
    // The cut is made at the first marker, which is dropped; a later one stays inside the second
    // part.
    EXPECT_TRUE(Morvane::CutUpCPPObjectText("h/***MORVANE_separator***/c1/***MORVANE_separator***/c2", first, second));
    EXPECT_EQ(first, "h");
    EXPECT_EQ(second, "c1/***MORVANE_separator***/c2");
}

} // namespace
