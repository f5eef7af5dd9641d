/*
 * Runs the framework generators over scratch folders and compares what they write with expected
 * listings and texts. A test gives source and target DBMS numbers and session options;
 * GeneratorDriver carries them, RunGenerator calls Generate once, and the results folder, trace
 * and log are examined afterwards. The first test holds the file trees of a whole case table
 * against one golden file, while the later ones look into single files, resource choices and
 * failures. The resource manager and the current SSGenerator are process-wide, so a test must have
 * the manager pointed at a pack and the generator reset before it relies on either.
 */
#include "frameworks/SSGenerator.h"
#include "frameworks/testing/GeneratorRun.h"
#include "resources/pack/MorvaneRcEx.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <functional>

namespace {

using namespace morvane::frameworks::testing;
using namespace morvane::resources::testing;
namespace fs = std::filesystem;
using Options = std::map<std::string, std::string>;

// Gives the bytes exactly as the manager returns them. The manager must know the pack by then, so
// the callers come after a generator run or an initResource call.
std::string Pack(std::uint32_t id) { return MorvaneRcEx::ResourceManager::getInstance().getResource(id); }

// Drops carriage returns, because generated text files are expected to hold plain line feeds.
// Archives are compared through Pack instead, where a dropped byte would make the check wrong.
std::string Text(std::uint32_t id)
{
    std::string text = Pack(id);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// One row of the table. The name does more than label a failure: it becomes a heading in the
// golden file, so renaming or moving a row changes the golden text, and the prefix "refused"
// switches on an extra log check.
struct Case {
    const char* what;
    std::int64_t source;
    std::int64_t target;
    Options options;
    // What Generate has to return. A refused path does not imply -1: the object prefix and
    // additional folder rows expect 0, the project package row expects -1.
    int result;
};

// One run per generator and option set: the results folder against the
// golden listing of the case.
TEST(FrameworkGenerators, FileTreesOfEveryGeneratorAndOptionSet)
{
    // Source and target are DBMS type numbers. Rows often come in pairs that differ in one detail
    // of how an option is read: "1" against "01" or "true" for flags, odd letter case for named
    // values, and a source to which the option does not apply.
    const Case cases[] = {
        {"common: time zones", 60, 60, {{"GENERATE_timezone_posix", "1"}}, 0},
        {"common: time zones need exactly 1", 60, 60, {{"GENERATE_timezone_posix", "01"}}, 0},
        {"common: web forms framework in any letter case", 60, 60, {{"FRAMEWORK", "pbtowebformsFRMK"}}, 0},
        {"common: C++ Pro*C to ODBC", 68, 68, {{"API_SOURCE_DB", "proc"}, {"API_TARGET_DB", "ODBC"}}, 0},
        {"common: C Pro*C to ODBC", 69, 69, {{"API_SOURCE_DB", "ProC"}, {"API_TARGET_DB", "odbc"}}, 0},
        {"common: C ESQL/C to ODBC", 69, 69, {{"API_SOURCE_DB", "ESQLC"}, {"API_TARGET_DB", "Odbc"}}, 0},
        {"postgresql: pgcrypto before 9", 1, 8,
         {{"TARGET_DB_VERSION", " 8.4 "}, {"CREATE_PGCRYPTO_EXTENSION", "1"}}, 0},
        {"postgresql: every extension", 1, 8,
         {{"CREATE_PGCRYPTO_EXTENSION", "1"}, {"CREATE_POSTGIS_EXTENSION", "1"}, {"CREATE_DBLINK_EXTENSION", "1"}},
         0},
        {"postgresql: dblink needs exactly 1", 1, 8, {{"CREATE_DBLINK_EXTENSION", "true"}}, 0},
        {"python: COBOL records", 90, 23, {{"COBOL_CONVERSION_RECORDS", "records"}}, 0},
        {"python: other source", 1, 23, {{"COBOL_CONVERSION_RECORDS", "Records"}}, 0},
        {"vb.net: Visual Basic", 17, 18, {}, 0},
        {"vb.net: C# source", 19, 18, {}, 0},
        {"javascript: client and server boilerplate", 84, 67,
         {{"FRAMEWORK", "PbToClientServerBoilerplate"}, {"UI_TYPE", "react"}, {"SERVER", "ASPNET"}}, 0},
        {"javascript: MobX with Java services over Hibernate", 84, 67,
         {{"UI_TYPE", "Reactandmobx"}, {"SERVER", "JAVA_WEB_SERVICES"}, {"API_TARGET_DB", "Hibernate"}}, 0},
        {"javascript: Java services by default", 84, 67, {{"SERVER", "java_web_services"}}, 0},
        {"javascript: MobX without a server", 84, 67, {{"UI_TYPE", "Reactandmobx"}}, 0},
        {"javascript: not PowerBuilder", 1, 67, {{"UI_TYPE", "REACT"}, {"SERVER", "ASPNET"}}, 0},
        {"c#: PowerBuilder Windows Forms", 84, 19,
         {{"UI_TYPE", "winforms"}, {"GENERATE_WindowBase", "1"}, {"GENERATE_IniFile", "1"},
          {"GENERATE_Helper", "01"}}, 0},
        {"c#: PowerBuilder WPF", 84, 19,
         {{"UI_TYPE", "wPf"}, {"ADDITIONAL_FOLDER_NAME", "Extra"}, {"GENERATE_IniFile", "1"}}, 0},
        {"c#: PowerBuilder ASP.NET with web forms", 84, 19, {{"UI_TYPE", "ASPNET"}, {"WEBTECHNOLOGY", "webforms"}}, 0},
        {"c#: PowerBuilder ASP.NET and the web forms framework", 84, 19,
         {{"UI_TYPE", "ASPNET"}, {"FRAMEWORK", "PBtoWebFormsFrmk"}}, 0},
        {"c#: Oracle helpers", 1, 19, {{"SOURCE_DB", "oracle"}, {"TARGET_DB", "Oracle"}}, 0},
        {"c#: Informix 4GL clean-up", 70, 19, {{"SOURCE_DB", "ORACLE"}, {"TARGET_DB", "ORACLE"}}, 0},
        {"c#: COBOL data access", 90, 19,
         {{"GENERATE_FromCobol_DataAccess", "1"}, {"GENERATE_FromCobol_Record", "1"}}, 0},
        {"c#: Pascal Windows Forms", 83, 19, {{"UI_TYPE", "WinForms"}}, 0},
        {"c#: Delphi without a UI type", 116, 19, {}, 0},
        {"c#: C++ with arrays", 68, 19, {{"AdditionalClassesArray", "1"}}, 0},
        {"c#: PHP", 33, 19, {}, 0},
        {"c#: Oracle Forms with Crystal reports", 107, 19, {{"REPORT_TYPE", "crystal"}}, 0},
        {"c#: FoxPro programs", 124, 19, {{"UI_TYPE", "WINFORMS"}}, 0},
        {"java: Oracle helpers for Hibernate", 1, 66,
         {{"API_TARGET_DB", "hibernate"}, {"GENERATE_PLSQLUTILS", "1"}, {"GENERATE_DBMS_XMLGEN", "1"},
          {"AssociativeCollection", "1"}, {"GENERATE_QUERYUTILITY", "1"}, {"GENERATE_BULKEXCEPTION", "1"},
          {"GENERATE_SQLCURSORHANDLER", "1"}, {"VELMORA_PACKAGE_UTL_FILE_FRENAME", "1"}, {"GENERATE_FILETYPE", "1"},
          {"GENERATE_MAILSERVICE", "1"}, {"GENERATE_XMLUTILS", "1"}, {"GENERATE_CONFIGURATION", "1"},
          {"GENERATE_GENERAL_EXCEPTION", "1"}, {"VELMORA_PACKAGE", "com.velmora.{source_macro}"}}, 0},
        {"java: SQL Server for Splice Machine", 2, 66,
         {{"GENERATE_TSQLUTILS", "1"}, {"TARGET_DB", "splice machine"}, {"GENERATE_SQLCURSORHANDLER", "1"},
          {"VELMORA_PACKAGE", "com.velmora.{source_macro}"}, {"PROJECT_PACKAGE", "app.main"}}, 0},
        {"java: DB2 query utility", 0, 66, {}, 0},
        {"java: Pascal Swing", 82, 66, {{"UI_TYPE", "swing"}}, 0},
        {"java: Pascal JSF", 82, 66, {{"UI_TYPE", "JSF"}, {"GENERATE_XMLUTILS", "1"}}, 0},
        {"java: Progress Swing before JDBC", 72, 66,
         {{"UI_TYPE", "Swing"}, {"API_TARGET_DB", "JDBC"}, {"LCException", "1"}}, 0},
        {"java: Progress JDBC with a project package", 72, 66,
         {{"API_TARGET_DB", "jdbc"}, {"PROJECT_PACKAGE", "com.acme"}}, 0},
        {"java: Progress Hibernate", 72, 66, {{"API_TARGET_DB", "Hibernate"}, {"FETCH_SIZE", "50"}}, 0},
        {"java: Progress DAO interface", 72, 66, {}, 0},
        {"java: Informix 4GL", 70, 66, {{"GENERATE_REPORTHELPERS", "1"}, {"GENERATE_DATASETTER", "1"}}, 0},
        {"java: PowerBuilder basic JSF with a prefix", 84, 66, {{"UI_TYPE", "jsf"}, {"OBJECT_PREFIX", " app "}}, 0},
        {"java: PowerBuilder simple JSF", 84, 66, {{"UI_TYPE", "JSFSimple"}}, 0},
        {"java: PowerBuilder AngularJS", 84, 66, {{"UI_TYPE", "AngularJS"}}, 0},
        {"java: PowerBuilder GWT", 84, 66,
         {{"UI_TYPE", "GWT"}, {"SRA_FILE_SELECTED", "1"}, {"PROJECT_PACKAGE", "com.acme"}}, 0},
        {"java: Splice Machine target, other source", 60, 13, {}, 0},
        {"refused: object prefix leaving the folder", 84, 66, {{"UI_TYPE", "JSF"}, {"OBJECT_PREFIX", "../evil"}}, 0},
        {"refused: additional folder leaving the folder", 84, 19,
         {{"UI_TYPE", "WPF"}, {"ADDITIONAL_FOLDER_NAME", "..\\..\\evil"}}, 0},
        {"refused: project package leaving the folder", 2, 66,
         {{"GENERATE_TSQLUTILS", "1"}, {"PROJECT_PACKAGE", "../evil"}}, -1},
    };
    // Collects the listings in table order, so that a single comparison at the end covers the
    // whole table and one golden file is enough.
    std::string all;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder per row keeps files of one case out of the next listing. The results go
        // into a subfolder, so a path that climbs one level, such as out/../evil, still ends
        // inside the scratch folder, where the search below can see it.
        ScratchDir scratch("gen");
        const fs::path results = scratch.path() / "out";
        fs::create_directories(results);
        // The trailing slash matters: the driver appends relative names to this string directly,
        // as SetIni does with "../morvane.ini".
        GeneratorDriver driver(results.string() + "/", c.source, c.target, c.options);
        const GeneratorResult run = RunGenerator(driver, results);
        // Needed beside the check of the return value: when construction throws, generated keeps
        // its initial 0 and would pass for success in a row that expects 0.
        EXPECT_EQ(run.constructed, 0);
        EXPECT_EQ(run.generated, c.result) << run.trace << run.log;
        // Lists the whole scratch folder, not just the results, to catch files written beside
        // them. The refused rows all use the word "evil" in their paths for this.
        EXPECT_EQ(Listing(scratch.path()).find("evil"), std::string::npos);
        // rfind with position 0 can match at the start only, so this is a prefix test; "refused"
        // later in a name would not count.
        if (std::string(c.what).rfind("refused", 0) == 0)
            EXPECT_NE(run.log.find("leads outside the results folder; it is refused"), std::string::npos) << run.log;
        all += std::string("== ") + c.what + "\n" + run.listing;
    }
    // The golden file lies in the source tree, reached from the directory the build passes in, so
    // a rewrite changes the checked-in file and not a copy.
    const fs::path golden = fs::path(MORVANE_RC_SOURCE_DIR) / ".." / "frameworks" / "fixtures" / "trees.golden";
    // Setting the variable, even to an empty value, replaces the golden file with the current
    // output. The comparison below then reads back what was just written, so such a run says
    // nothing about the trees; look at the changed golden file instead.
    if (std::getenv("MORVANE_WRITE_GOLDEN"))
        WriteFile(golden, all);
    EXPECT_EQ(all, ReadFile(golden));
}

// Runs one case and gives its results folder.
struct Run1 {
    // Members are initialised in the order of declaration and results is built from scratch, so
    // scratch has to stay first.
    ScratchDir scratch{"gen"};
    fs::path results = scratch.path() / "out";
    GeneratorResult run;
    // The driver lives only as long as this constructor. Afterwards the tests have the files on
    // disk and the copied return values, trace and log.
    Run1(std::int64_t source, std::int64_t target, const Options& options,
         const std::function<void(GeneratorDriver&)>& prepare = {})
    {
        fs::create_directories(results);
        GeneratorDriver driver(results.string() + "/", source, target, options);
        // The hook runs after the options are set and before the generator is created, which is
        // the moment to add ini values, a login or a file that stands in the way. An empty
        // function is skipped, since calling one would throw.
        if (prepare)
            prepare(driver);
        run = RunGenerator(driver, results);
    }
    std::string Read(const std::string& relative) const { return ReadFile(results / relative); }
};

TEST(FrameworkGenerators, ResourcesAreChosenByOptions)
{
    // A row names one output file and the resource it must come from. The PostgreSQL rows follow
    // IsOlderThan9: "8.4" and "PostgreSQL 8.3" both give 8 and take the older scripts 147 and 146.
    // "9.6" gives 9, an empty text and "8-x" count as not older, and "0.9" skips the zero and
    // gives 9, so these four take 143.
    struct Choice {
        std::int64_t source;
        std::int64_t target;
        Options options;
        const char* file;
        // Rows with the same file name and different numbers are the point of the table:
        // odbc_sqlca.h is 194 for the pair 68 and 155 for 69, and DataAccess.cs is 76, 78 or 77
        // depending on the target options.
        std::uint32_t resource;
    } choices[] = {
        {1, 8, {{"TARGET_DB_VERSION", "8.4"}, {"CREATE_PGCRYPTO_EXTENSION", "1"}}, "create_extension_pgcrypto.sql", 147},
        {1, 8, {{"TARGET_DB_VERSION", "PostgreSQL 8.3"}, {"CREATE_POSTGIS_EXTENSION", "1"}},
         "create_extension_postgis.sql", 146},
        {1, 8, {{"TARGET_DB_VERSION", "9.6"}, {"CREATE_PGCRYPTO_EXTENSION", "1"}}, "create_extension_pgcrypto.sql", 143},
        {1, 8, {{"TARGET_DB_VERSION", ""}, {"CREATE_PGCRYPTO_EXTENSION", "1"}}, "create_extension_pgcrypto.sql", 143},
        {1, 8, {{"TARGET_DB_VERSION", "8-x"}, {"CREATE_PGCRYPTO_EXTENSION", "1"}}, "create_extension_pgcrypto.sql", 143},
        {1, 8, {{"TARGET_DB_VERSION", "0.9"}, {"CREATE_PGCRYPTO_EXTENSION", "1"}}, "create_extension_pgcrypto.sql", 143},
        {68, 68, {{"API_SOURCE_DB", "proc"}, {"API_TARGET_DB", "ODBC"}}, "odbc_sqlca.h", 194},
        {69, 69, {{"API_SOURCE_DB", "proc"}, {"API_TARGET_DB", "ODBC"}}, "odbc_sqlca.h", 155},
        {2, 66, {{"GENERATE_TSQLUTILS", "1"}, {"TARGET_DB", "SPLICE MACHINE"}, {"VELMORA_PACKAGE", ""}},
         "lang/Tsqlutils.java", 111},
        {2, 13, {{"GENERATE_TSQLUTILS", "1"}, {"VELMORA_PACKAGE", ""}}, "lang/Tsqlutils.java", 111},
        {2, 66, {{"GENERATE_TSQLUTILS", "1"}, {"TARGET_DB", "Oracle"}, {"VELMORA_PACKAGE", ""}},
         "lang/Tsqlutils.java", 108},
        {90, 19, {{"GENERATE_FromCobol_DataAccess", "1"}, {"TARGET_DB", "ORACLE"}},
         "AdditionalClasses/DataAccess.cs", 76},
        {90, 19, {{"GENERATE_FromCobol_DataAccess", "1"}, {"TARGET_DB", "MSSQL"}, {"API_TARGET_DB", "ODBC"}},
         "AdditionalClasses/DataAccess.cs", 78},
        {90, 19, {{"GENERATE_FromCobol_DataAccess", "1"}}, "AdditionalClasses/DataAccess.cs", 77},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.file + std::string(" from ") + std::to_string(c.resource));
        // Has to come before the call of Text, because the run points the resource manager at the
        // pack.
        Run1 one(c.source, c.target, c.options);
        std::string expected = Text(c.resource);
        Vqe::U8CString replaced(expected.c_str());
        // No row sets NAMESPACE_NAME, so the default name is expected. Texts without the marker,
        // such as the SQL scripts, stay as they are.
        replaced.Replace("$namespace$", "DefaultNamespace");
        EXPECT_EQ(one.Read(c.file), replaced.c_str());
    }
    // The JDK option chooses the utilities of older or newer Java.
    for (const auto& [jdk, resource] : std::vector<std::pair<const char*, std::uint32_t>>{
             {"", 53}, {"7", 53}, {"1.8", 53}, {"word", 53}, {"99999999999", 53}, {"8", 68}, {"11", 68}, {"-1", 68}}) {
        // The expected numbers show that the value is not read as a dotted version: "1.8" takes 53
        // just as "7" does, while "8" and "11" take 68. A word, an empty value and a number too
        // big for 32 bits fall back to 53.
        SCOPED_TRACE(jdk);
        Run1 one(1, 66, {{"GENERATE_PLSQLUTILS", "1"}, {"JDK", jdk}, {"VELMORA_PACKAGE", ""}});
        // The template carries its own number in its text, so the written file itself tells which
        // one was chosen.
        EXPECT_NE(one.Read("lang/Plsqlutils.java").find("resource " + std::to_string(resource)), std::string::npos);
    }
}

TEST(FrameworkGenerators, PackagesAndPrefixesAreWrittenIntoTheTexts)
{
    // Oracle helper classes get the Velmora package, for Hibernate below src/.
    Run1 oracle(1, 66, {{"GENERATE_PLSQLUTILS", "1"}, {"API_TARGET_DB", "Hibernate"}, {"GENERATE_XMLUTILS", "1"},
                        {"VELMORA_PACKAGE", "com.velmora.{source_macro}"}});
    // The dots of the package become folders and {source_macro} becomes "oracle" for source 1:
    // src/ + com/velmora/oracle/ + lang/. Folder and package line must agree, or the Java class
    // would not belong to the package it names.
    const std::string utils = oracle.Read("src/com/velmora/oracle/lang/Plsqlutils.java");
    EXPECT_NE(utils.find("package com.velmora.oracle.lang;"), std::string::npos) << utils;
    EXPECT_NE(utils.find("import com.velmora.oracle.lang.Plsqlutils;"), std::string::npos);
    // The year is worked out at run time, as the generator writes the current one; tm_year counts
    // from 1900.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_NE(utils.find("Copyright (c) 1999-" + std::to_string(local.tm_year + 1900)), std::string::npos);
    // Hibernate moves the PL/SQL utilities below src/, but XMLUtils.java stays directly below the
    // results folder.
    EXPECT_TRUE(fs::exists(oracle.results / "com/velmora/oracle/xml/XMLUtils.java"));

    // The ini key wins over the option.
    Run1 ini(0, 66, {{"GENERATE_XMLUTILS", "1"}, {"VELMORA_PACKAGE", "com.other"}},
             [](GeneratorDriver& driver) { driver.SetIni("[JAVA]\nVELMORA_PACKAGE=org.ini.{source_macro}\n"); });
    // The macro is expanded in an ini value too: source 0 turns org.ini.{source_macro} into
    // org/ini/db2.
    EXPECT_TRUE(fs::exists(ini.results / "org/ini/db2/xml/XMLUtils.java")) << ini.run.listing;
    // QueryUtility.java follows neither the ini key nor the option and stays in com.velmora.db2.
    EXPECT_NE(ini.Read("com/velmora/db2/data/QueryUtility.java").find("package com.velmora.db2.data;"),
              std::string::npos);

    // Basic JSF with a prefix: packages and project imports get it, java
    // and org imports keep their names.
    Run1 jsf(84, 66, {{"UI_TYPE", "JSF"}, {"OBJECT_PREFIX", " app "}});
    // The blanks around " app " are trimmed before the prefix becomes a folder; otherwise neither
    // this path nor the package line would be valid.
    const std::string controller = jsf.Read("src/app/controller/Controller.java");
    EXPECT_NE(controller.find("package app.controller;"), std::string::npos) << controller;
    EXPECT_NE(controller.find("import app.datawindow.DataWindow;"), std::string::npos);
    EXPECT_NE(controller.find("import java.util.List;"), std::string::npos);
    EXPECT_NE(controller.find("import org.hibernate.Session;"), std::string::npos);

    // The GWT jars are written byte for byte.
    Run1 gwt(84, 66, {{"UI_TYPE", "GWT"}, {"SRA_FILE_SELECTED", "1"}, {"PROJECT_PACKAGE", "com.acme"}});
    // Compared with Pack and not Text: a jar is binary, so removing carriage returns or replacing
    // text in it would break the archive.
    EXPECT_EQ(gwt.Read("repo/com/velmora/powerbuilder/framework/core/1.0-SNAPSHOT/core-1.0-SNAPSHOT.jar"), Pack(187));
    EXPECT_TRUE(fs::exists(gwt.results / "src/java/com/acme/server/services/PowerBuilderServiceImpl.java"));

    // DAO hooks: fetch size and project package.
    Run1 dao(72, 66, {{"API_TARGET_DB", "hibernate"}, {"FETCH_SIZE", "50"}, {"PROJECT_PACKAGE", "p"},
                      {"VELMORA_PACKAGE", ""}});
    // The one-letter package gives both the folder p/ and the first part of the package line. The
    // empty VELMORA_PACKAGE adds no folder of its own.
    const std::string base = dao.Read("p/DAOClasses/BaseDAO.java");
    EXPECT_NE(base.find("package p.DAOClasses;"), std::string::npos) << base;
    // A fetch size is put in at two places that depend on each other: the constant after the
    // opening brace and the setFetchSize call that uses it. One without the other would either not
    // compile or have no effect.
    EXPECT_NE(base.find("{\n\n\tfinal int FETCH_SIZE = 50;"), std::string::npos);
    EXPECT_NE(base.find("createSQLQuery(queryString).setFetchSize(FETCH_SIZE);"), std::string::npos);
    EXPECT_NE(base.find("public void deleteAll(List<T> list);"), std::string::npos);
    EXPECT_NE(base.find("import p.util.HibernateUtil;"), std::string::npos);
    Run1 noFetch(72, 66, {{"API_TARGET_DB", "hibernate"}, {"FETCH_SIZE", "0"}, {"VELMORA_PACKAGE", ""}});
    // A size of 0 counts as no size. As no project package is given either, nothing is left to
    // rewrite, and the file must equal the whole template apart from carriage returns.
    EXPECT_EQ(noFetch.Read("DAOClasses/BaseDAO.java"), Text(180));

    // JDBC DAO: package lines rewritten by hand.
    Run1 jdbc(72, 66, {{"API_TARGET_DB", "JDBC"}, {"PROJECT_PACKAGE", "com.acme"}});
    // The JDBC variant uses the folder DAO where Hibernate uses DAOClasses.
    const std::string jdbcDao = jdbc.Read("com/acme/DAO/BaseDAO.java");
    EXPECT_NE(jdbcDao.find("package com.acme.DAO;"), std::string::npos);
    EXPECT_NE(jdbcDao.find("import com.acme.connectiondb.DbConnection;"), std::string::npos);

    // C# namespaces: replaced everywhere but in the .resx file.
    Run1 cs(84, 19, {{"UI_TYPE", "WinForms"}, {"GENERATE_WindowBase", "1"}, {"NAMESPACE_NAME", "Acme.App"}});
    EXPECT_NE(cs.Read("WindowBase.cs").find("namespace Acme.App"), std::string::npos);
    // The marker has to survive in the .resx file, so a replacement applied to all files alike
    // would fail here.
    EXPECT_NE(cs.Read("WindowBase.resx").find("$namespace$"), std::string::npos);
    Run1 cpp(68, 19, {});
    // Without NAMESPACE_NAME, source 68 falls back to a name of its own and not to the
    // DefaultNamespace expected in the table of choices.
    EXPECT_NE(cpp.Read("Utility.cs").find("namespace VelmoraCppNamespace"), std::string::npos);
}

TEST(FrameworkGenerators, TheForeignServerScriptHoldsTheLoginAsLiterals)
{
    // Each value holds a quote, so a value pasted in without escaping would end its SQL literal
    // early. The password also has one backslash, which must come out as one.
    Run1 pg(1, 8, {{"CREATE_DBLINK_EXTENSION", "1"}},
            [](GeneratorDriver& driver) { driver.SetTargetLogin("shop's", "o'neil", "pa'ss\\word"); });
    const fs::path script = pg.results / "Autonomous_transaction_script" / "create_foreign_server.sql";
    const std::string text = ReadFile(script);
    EXPECT_NE(text.find("dbname 'shop''s'"), std::string::npos) << text;
    EXPECT_NE(text.find("user 'o''neil', password 'pa''ss\\word'"), std::string::npos) << text;
    struct stat st {};
    ASSERT_EQ(::stat(script.c_str(), &st), 0);
    // The script contains the password in plain text, so only the owner may read or write it. The
    // mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Looks for the password in the form the script gives it, with the quote doubled, so echoing
    // the finished script text to the trace or the log fails the test.
    EXPECT_EQ(pg.run.trace.find("pa''ss"), std::string::npos);
    EXPECT_EQ(pg.run.log.find("pa''ss"), std::string::npos);
    // No TARGET_DB_VERSION is set, which counts as not older than 9, hence 141 and not 145.
    EXPECT_EQ(pg.Read("create_extension_dblink.sql"), Text(141));
}

// The steps share one driver, generator and log and build on each other: the pack path is switched
// away and back, and files from earlier steps remain. Keep the order when adding a step.
TEST(FrameworkGenerators, TheCoreOperations)
{
    ScratchDir scratch("gen");
    const fs::path results = scratch.path() / "out";
    fs::create_directories(results);
    GeneratorDriver driver(results.string() + "/", 1, 60,
                           {{"PROJECT_PACKAGE", "app.main"}, {"VELMORA_PACKAGE", "com.velmora.{source_macro}"}});
    // Created before the first generator call, so that the messages checked below are recorded.
    morvane::testing::RecordingLog log;
    MorvaneRcEx::ResourceManager::getInstance().initResource(PackPath().string());
    // GetInstance returns an existing generator if there is one, so a leftover from another test
    // has to go first.
    SSGenerator::ResetInstance();
    SSGenerator* generator = SSGenerator::GetInstance(&driver);
    EXPECT_NE(dynamic_cast<SSGenerator_Common*>(generator), nullptr);
    EXPECT_EQ(SSGenerator::GetInstance(&driver), generator);
    // Only one generator may exist at a time. Building a second one directly throws, and the next
    // check makes sure that the failed attempt leaves the first one registered.
    EXPECT_THROW(SSGenerator_Java{&driver}, std::logic_error);
    EXPECT_EQ(SSGenerator::Instance(), generator);

    // The project package comes first, then the Velmora package: app.main gives app/main/ and
    // com.velmora.{source_macro} gives com/velmora/oracle/ for source 1. The result ends in a
    // slash, ready for a file name.
    EXPECT_EQ(std::string(generator->MakePackageDir("/work/out/").c_str()),
              "/work/out/app/main/com/velmora/oracle/");

    // Names with "\\", a leading one included, land below the folder.
    const SSGenerator::LuaResource three[] = {{1, "\\lead\\one.java"}, {2, "blocked/two.java"}, {3, "three.java"}};
    WriteFile(results / "blocked", "a file where a folder is needed");
    // The second entry needs a folder where a plain file stands, so it fails and the loop ends
    // with -1. What was written before stays on disk, and the third entry is not tried.
    EXPECT_EQ(generator->CreateFilesFromResource(three, results.c_str()), -1);
    EXPECT_TRUE(fs::exists(results / "lead" / "one.java"));
    EXPECT_FALSE(fs::exists(results / "three.java"));
    EXPECT_NE(log.sink().log.find("Creating general command file"), std::string::npos);

    // A failed load writes an empty file and says so.
    const std::string pack = PackPath().string();
    // From here until the path is restored, loading a resource fails. The two operations react
    // differently: CreateFilesFromResource still returns 0 and leaves an empty file,
    // GenerateFramework returns -1.
    MorvaneRcEx::ResourceManager::getInstance().initResource("/nonexistent/Frameworks.bin");
    const SSGenerator::LuaResource one[] = {{1, "empty.java"}};
    EXPECT_EQ(generator->CreateFilesFromResource(one, results.c_str()), 0);
    EXPECT_EQ(ReadFile(results / "empty.java"), "");
    // Trace messages are matched word for word, so a change of wording in the generator has to be
    // made here too.
    EXPECT_NE(log.sink().trace.find("\nERROR: ResourceLUA loading is completed uncorrectly"), std::string::npos);
    EXPECT_EQ(generator->GenerateFramework(198, "x"), -1);
    EXPECT_NE(log.sink().trace.find("\nERROR: Velmora Framework unpacking is completed incorrectly: unable to open "
                                    "resource file"),
              std::string::npos);
    // The manager outlives this test, and the archive steps below need the real pack again.
    MorvaneRcEx::ResourceManager::getInstance().initResource(pack);
    // An archive with an empty subfolder lands in the results folder itself.
    EXPECT_EQ(generator->GenerateFramework(214, ""), 0);
    EXPECT_TRUE(fs::exists(results / "README.md"));
    // Compared with the raw resource, so carriage returns are kept here, unlike in the generated
    // text files.
    EXPECT_EQ(ReadFile(results / "_README.txt"), Pack(133));
    EXPECT_EQ(generator->GenerateFramework(1, "notzip"), -1);  // a template is no archive

    // Copyright years: the first year found is replaced wherever it stands.
    Vqe::U8CString text = "Copyright (c) 1999-2019 A. Copyright (c) 1999-2019 B. Copyright (c) 1999-2015 C.";
    // 2019 is the first year found, so it changes in sentences A and B; 2015 in C differs from it
    // and stays.
    generator->UpdateCopyright(text);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string year = std::to_string(local.tm_year + 1900);
    EXPECT_EQ(std::string(text.c_str()), "Copyright (c) 1999-" + year + " A. Copyright (c) 1999-" + year +
                                             " B. Copyright (c) 1999-2015 C.");
    Vqe::U8CString none = "no marker";
    generator->UpdateCopyright(none);
    EXPECT_EQ(std::string(none.c_str()), "no marker");
    SSGenerator::ResetInstance();
    EXPECT_EQ(SSGenerator::Instance(), nullptr);

    EXPECT_TRUE(SSGenerator_PostgreSQL::IsOlderThan9("8.4"));
    EXPECT_FALSE(SSGenerator_PostgreSQL::IsOlderThan9("10"));
    // The number does not fit into 64 bits. It must count as not older and may not wrap around to
    // a small value.
    EXPECT_FALSE(SSGenerator_PostgreSQL::IsOlderThan9("99999999999999999999999"));
}

TEST(FrameworkGenerators, EmptyPackageOptionsLeaveTheBase)
{
    ScratchDir scratch("gen");
    GeneratorDriver driver(scratch.str(), 1, 60, {{"PROJECT_PACKAGE", ""}, {"VELMORA_PACKAGE", ""}});
    MorvaneRcEx::ResourceManager::getInstance().initResource(PackPath().string());
    SSGenerator::ResetInstance();
    SSGenerator* generator = SSGenerator::GetInstance(&driver);
    // Empty options add neither a folder nor an extra slash, so the base comes back unchanged.
    EXPECT_EQ(std::string(generator->MakePackageDir("/base/").c_str()), "/base/");
    SSGenerator::ResetInstance();
}

} // namespace

namespace {

TEST(FrameworkGenerators, TheDriverStoresThePackBesideTheProgram)
{
    auto& manager = MorvaneRcEx::ResourceManager::getInstance();
    // Earlier tests have already set the path. It is cleared so that the check below can succeed
    // only if the driver's constructor sets it.
    manager.forgetPathForTests();
    {
        ScratchDir scratch("gen");
        GeneratorDriver driver(scratch.str(), 1, 60, {});
        // Compared as paths and not as strings, so a doubled separator makes no difference.
        EXPECT_EQ(fs::path(manager.path()), PackPath());
        EXPECT_EQ(std::string(driver.GetCmdPrefix().c_str()), "");
    }
    // The driver is gone by now, so this shows that the path stays with the manager. Resource ids
    // start at 1 and the table at 0, hence entry 0 for id 1.
    EXPECT_EQ(manager.getResource(1u).size(), MorvaneRcEx::kPackTable[0].size);
}

} // namespace

namespace {

// The classes for every source stop at the first that fails.
TEST(FrameworkGenerators, AFailedMailServiceStopsTheLaterClasses)
{
    Run1 one(0, 66, {{"GENERATE_MAILSERVICE", "1"}, {"GENERATE_XMLUTILS", "1"}, {"VELMORA_PACKAGE", ""}},
             [](GeneratorDriver& driver) {
                 // With an empty package the mail classes go straight into mail/ below the results
                 // folder. A plain file of that name makes creating the folder fail.
                 WriteFile(fs::path(driver.GetDir()) / "mail", "a file where the mail folder goes");
             });
    EXPECT_EQ(one.run.generated, -1);
    // XMLUtils.java was asked for but comes after the mail service, so it must be missing.
    // QueryUtility.java is written earlier and is not removed when the run fails.
    EXPECT_FALSE(fs::exists(one.results / "xml" / "XMLUtils.java"));
    EXPECT_TRUE(fs::exists(one.results / "com/velmora/db2/data/QueryUtility.java"));
    EXPECT_NE(one.run.log.find("Creating general command file"), std::string::npos);
}

} // namespace
