// The conversion loop over objects read from a throwaway PostgreSQL 15
// through the real access plug-in: views and a function, read with their
// bodies and converted by the converter test double; the function, into
// its own family, keeps the text the server gave.
#include "extraction/testing/LoopDriver.h"

#include "support/OdbcTestSources.h"

#include "access/CVQDBOptionWrapper.h"
#include "report/manager/ReportManager.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using looptest::LoopDriver;
using looptest::ObjectPtr;

// Reads one named parameter of an object as a plain string for the comparisons below.
std::string Text(const ObjectPtr& object, const char* name)
{
    Vqe::U8CString text;
    CVQDBOptionWrapper::GetParam(object, name, text);
    return text.str();
}

TEST(PostgresExtraction, ViewsAndAFunctionReadFromTheServerConvertWithTheirBodies)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    auto& server = morvane::testing::PgServer::instance();
    // Dropping the schema first clears what an earlier run left. The order of creation matters as
    // well: v_two selects from v_one and calls f_add, so both must exist before it.
    server.query("drop schema if exists loops cascade; create schema loops;"
                 "create function loops.f_add(a int, b int) returns int language sql as $$select a + b$$;"
                 "create view loops.v_one as select 1 as x;"
                 "create view loops.v_two as select x, loops.f_add(x, 2) as y from loops.v_one;");
    const std::string dsn = VQDBTesting::OdbcTestSources::instance().Postgres();

    readingtest::LogCapture capture;
    LoopDriver driver;
    // The log sink is set before the session is made, so that the failure messages below can show
    // what connecting and reading wrote.
    driver.m_spLog = capture.sink();
    driver.SetTarget(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0});
    driver.SetStatementDelimiter(";");
    driver.m_dirExportFiles = capture.dir().path().string().c_str();
    driver.m_impDir = capture.dir().path().string().c_str();
    // The session must exist before it can be connected, and the reads further down go through
    // this same session. Each step is an ASSERT because the later ones have nothing to work on
    // without it.
    ASSERT_EQ(driver.CreateDatabaseSession(driver.m_spDatabaseSession), 0);
    ASSERT_EQ(driver.Connect(driver.m_spDatabaseSession, dsn.c_str(), "postgres", nullptr, false), 0)
        << capture.Log();
    ASSERT_EQ(driver.CreateConverter(Vqe::U8CString()), 0) << capture.Trace();
    // The report manager is created for this driver before the conversion and released at the end
    // of the test.
    auto reports = ReportManager::Factory(&driver);

    VQDBObjectInfoList objects;
    // Views and functions are read in separate passes, each with its own type number and readable
    // name.
    for (const auto& [type, readable] : {std::pair{2, "view"}, std::pair{7, "function"}}) {
        VQDBObjectInfoListPtr list;
        Vqe::U8CString screen;
        std::size_t count = 0;
        ASSERT_EQ(driver.ReadDataSourceStructure(driver.m_spDatabaseSession, "loops.%", "", readable, 5, list, type,
                                                 screen, count),
                  0)
            << capture.Log();
        ASSERT_TRUE(list);
        // Splicing moves the flattened objects to the end of one list, so views come before
        // functions in a single conversion run.
        objects.splice(objects.end(), driver.CreateFlatObjectList(list));
    }
    // Two views and one function; a different count means the schema filter or a read went wrong.
    ASSERT_EQ(objects.size(), 3u) << capture.Log();
    // The bodies as the server gave them become the objects' source texts.
    for (const auto& object : objects) {
        const std::string body = Text(object, "BodyXML");
        // The search for > starts at the Body tag, so attributes inside the tag are skipped.
        // Taking the last closing tag keeps everything between the two.
        const std::size_t open = body.find('>', body.find("<Body"));
        const std::size_t close = body.rfind("</Body>");
        ASSERT_TRUE(open != std::string::npos && close != std::string::npos) << body;
        // The converter run below takes its input from SourceScript, so this has to be set on
        // every object before ConvertObjects.
        CVQDBOptionWrapper::SetParam(object, "SourceScript", Vqe::U8CString(body.substr(open + 1, close - open - 1)));
    }

    ASSERT_EQ(driver.ConvertObjects(objects.begin(), objects.end()), 0) << capture.Log();
    for (const auto& object : objects) {
        const std::string name = object->get_ObjectName().str();
        EXPECT_EQ(driver.GetObjectLogName(object).str(), "loops." + name);
        // The converted views are expected to carry their names in capitals, as LOOPS.V_ONE, while
        // the log name above keeps the server's lower case.
        std::string upper = "LOOPS." + name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string target = Text(object, "TargetScript");
        if (name == "f_add") {
            // A function into its own family is the server's text, which
            // no converter reads.
            EXPECT_EQ(target, "SET check_function_bodies = false;\nCREATE OR REPLACE FUNCTION loops.f_add(a integer, b "
                              "integer)\n RETURNS integer\n LANGUAGE sql\nAS $function$select a + b$function$;\n")
                << target;
            continue;
        }
        // Position 0 requires the converted text to open with the comment line and the CREATE OR
        // REPLACE behind it.
        EXPECT_EQ(target.find("-- converted\nCREATE OR REPLACE "), 0u) << name << ": " << target;
        EXPECT_NE(target.find(upper), std::string::npos) << target;
    }
    // A return of 0 is not enough: the log must not contain the word Error either.
    EXPECT_EQ(capture.Log().find("Error"), std::string::npos) << capture.Log();
    ReportManager::Release();
}

} // namespace
