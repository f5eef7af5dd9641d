// The driver's ini readers and the connection settings composed from
// switches, the source session and the options file.
#include "settings/testing/RunSettingsProbe.h"
#include "testing/FakeSession.h"
#include "support/RecordingLog.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/VQDBDatabaseInfo.h"

#include "cmdline/testing/ArgumentWords.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using morvane::testing::RecordingLog;

// Runs drivers on short option files and checks which source wins for a setting: the switch, the
// source session or the ini key. Driver writes the ini text to a file, names that file on a
// command line and calls SetParams, so each test starts from settings made as in a run. Tests that
// need a source database then put a FakeSession into the parsed driver through RunSettingsProbe,
// because the export decisions read the source version from the session. The sections here hold
// differing values, such as mssrv and mshost, so a value read from the wrong key shows at once.
const char* const kIni =
    "[common]\n"
    "PLACE_COMMENTED_SOURCE_END=Auto\nA2=auto\nA3=Automatic\nA4=\nY1=yes\nY2=TRUE\nN1=No\n"
    "[mssql]\nserver_name=mssrv\nHOST=mshost\n"
    "[postgre]\nserver_name=pgsrv\nHOST=pghost\nPORT=5433\ndatabase=pgdb\nuser=pguser\npwd=pgpwd\n"
    "[oracle]\nservice_name=orcl\ndatabase=oradb\nuser=orauser\npwd=orapwd\n"
    "[informix]\nhost=ifxhost\ndatabase=ifxdb\nport=9088\nuser=ifxuser\npwd=ifxpwd\n";

// A driver parsed from a command line, with the test's options file.
struct Driver {
    Driver(const std::string& switches, const std::string& ini = kIni)
    {
        // In a folder of the program's own, removed when the program ends.
        static const morvane::testing::TempDir folder;
        fs::path file = folder.path() / "inivalues.ini";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before SetParams opens the file.
        std::ofstream(file) << ini;
        // With access for the owner alone, SetParams does not log its warning about passwords that
        // others can read, so the recorded log stays free of it.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        line = "/SOURCE=Oracle /INI=" + file.string() + " " + switches;
        words = std::make_unique<morvane::testing::ArgumentWords>(line);
        driver = std::make_unique<Morvane>(words->argc(), words->argv());
        result = driver->SetParams();
    }
    std::string line;
    // Declared before the driver: members are destroyed in reverse order, so the argument words
    // outlive the driver that was built on them.
    std::unique_ptr<morvane::testing::ArgumentWords> words;
    std::unique_ptr<Morvane> driver;
    // What SetParams returned; 0 means that the settings were made.
    int result = 0;
};

TEST(IniValues, LogicalValues)
{
    RecordingLog log;
    Driver d("");
    ASSERT_EQ(d.result, 0);
    // The codes are 0 for Yes, 1 for No, 2 for Auto and -1 for the rest. The whole word must
    // match, so "Automatic" and "TRUE" give -1, the same as an empty or a missing value.
    const std::pair<const char*, long> rows[] = {
        {"PLACE_COMMENTED_SOURCE_END", 2}, {"A2", 2}, {"A3", -1}, {"A4", -1}, {"missing", -1},
        {"Y1", 0}, {"Y2", -1}, {"N1", 1},
    };
    for (const auto& [key, code] : rows)
        EXPECT_EQ(d.driver->GetIniValueLogic("common", key), code) << key;
    // A missing section answers like a missing key, although Y1 exists in another section.
    EXPECT_EQ(d.driver->GetIniValueLogic("nosection", "Y1"), -1);
}

TEST(IniValues, ValueThatMayBeMissing)
{
    RecordingLog log;
    Driver d("");
    Vqe::U8CString value("kept");
    // A4 stands in the file with nothing after its sign: the key exists, so the answer is true and
    // the old text is replaced by an empty one.
    EXPECT_TRUE(d.driver->GetIniValueStringIfExist("common", "A4", value));
    EXPECT_EQ(value.str(), "");
    value = "kept";
    // For a missing key the answer is false and the caller's text stays, so a caller can set its
    // default beforehand.
    EXPECT_FALSE(d.driver->GetIniValueStringIfExist("common", "nokey", value));
    EXPECT_EQ(value.str(), "kept");
    // Section names are matched without regard to case.
    EXPECT_EQ(d.driver->GetIniValueString("POSTGRE", "database").str(), "pgdb");
}

TEST(IniValues, TargetServerPortAndLogin)
{
    RecordingLog log;
    Driver none("/TH");  // given empty: falls back to the file
    // This target names a server, so server_name is read and HOST is passed over. The postgre
    // section below holds both keys as well, and there HOST is the one that counts.
    EXPECT_EQ(none.driver->GetTargetServerName("MSSQL").str(), "mssrv");
    EXPECT_EQ(none.driver->GetTargetServerName("postgre").str(), "pghost");
    EXPECT_EQ(none.driver->GetTargetPort("postgre").str(), "5433");

    Vqe::U8CString db, user, pwd;
    // The oracle section holds both service_name and database; for this target the first one is
    // read, giving "orcl" and not "oradb".
    none.driver->GetTargetDBLoginInfo("Oracle", db, user, pwd);
    EXPECT_EQ(db.str(), "orcl");
    EXPECT_EQ(user.str(), "orauser");
    EXPECT_EQ(pwd.str(), "orapwd");

    Driver given("/TH=sw-host /TD=swdb /TU=swuser");
    // "sw-host" has no colon, so no port is split off and the switch value comes back as given.
    EXPECT_EQ(given.driver->GetTargetServerName("MSSQL").str(), "sw-host");
    given.driver->GetTargetDBLoginInfo("oracle", db, user, pwd);
    EXPECT_EQ(db.str(), "swdb");
    EXPECT_EQ(user.str(), "swuser");
    EXPECT_EQ(pwd.str(), "orapwd");  // no /TP: the file's
}

TEST(IniValues, SourceConnection)
{
    RecordingLog log;
    Driver d("/U=runuser");
    Vqe::U8CString host, db, port, user, pwd;
    // Before the session exists the file alone answers (but the run's user).
    d.driver->GetSourceDBConnectionInfo("informix", host, db, port, user, pwd);
    EXPECT_EQ(host.str(), "ifxhost");
    EXPECT_EQ(db.str(), "ifxdb");
    EXPECT_EQ(port.str(), "9088");
    EXPECT_EQ(user.str(), "runuser");
    EXPECT_EQ(pwd.str(), "ifxpwd");

    auto session = std::make_shared<VQDBTesting::FakeSession>();
    CVQDBOptionWrapper::SetParam(std::shared_ptr<IVQDBDatabaseSession>(session), "HOST_NAME", Vqe::U8CString("sess-host"));
    // An empty session value counts as not given: the host comes from the session, while the port
    // falls back to the file's 9088.
    CVQDBOptionWrapper::SetParam(std::shared_ptr<IVQDBDatabaseSession>(session), "PORT_NUMBER", Vqe::U8CString(""));
    RunSettingsProbe::SetSession(*d.driver, session);
    d.driver->GetSourceDBConnectionInfo("informix", host, db, port, user, pwd);
    EXPECT_EQ(host.str(), "sess-host");
    EXPECT_EQ(port.str(), "9088");
}

TEST(IniValues, MultiProcessExportPairs)
{
    // pipeline: the row pipeline writes the files, unless switched off;
    // sideBySide: the tables are exported side by side each by the serial
    // exporter on a connection of its own, when asked for.
    struct Row {
        // sourceSub matters for DB2 here: subtype 0 takes the pipeline to PostgreSQL, while
        // subtype 1 gets neither way of exporting side by side.
        std::int64_t source, sourceSub, target;
        bool pipeline, sideBySide;
    };
    // Where pipeline is true, sideBySide is true too, because ExportTablesSideBySide answers yes
    // as soon as CheckEnableMultiExport does. The rows with false and true are sources read by the
    // serial exporter on several connections, whatever the target.
    const Row rows[] = {
        {VQDB_DB_DB2, 0, VQDB_DB_POSTGRESQL, true, true},
        {VQDB_DB_DB2, 1, VQDB_DB_POSTGRESQL, false, false},
        {VQDB_DB_ORA, -1, VQDB_DB_MySQL, true, true},
        {VQDB_DB_MySQL, -1, VQDB_DB_POSTGRESQL, false, true},
        {VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, VQDB_DB_MySQL, false, true},
        {kVQDBUnknownDatabaseType, -1, VQDB_DB_POSTGRESQL, false, true},
        {VQDB_DB_INFORMIX, -1, VQDB_DB_POSTGRESQL, true, true},
        {VQDB_DB_MSSQL, -1, VQDB_DB_POSTGRESQL, true, true},
        {VQDB_DB_INFORMIX, -1, VQDB_DB_MSSQL, true, true},
        {VQDB_DB_ORA, -1, VQDB_DB_MSSQL, false, false},
        {VQDB_DB_MSSQL, -1, VQDB_DB_ORA, true, true},
        {VQDB_DB_MSSQL, -1, VQDB_DB_SYBASE, false, false},
        {VQDB_DB_POSTGRESQL, -1, VQDB_DB_POSTGRESQL, false, true},
        {VQDB_DB_POSTGRESQL, -1, VQDB_DB_MySQL, false, true},
        {VQDB_DB_POSTGRESQL, -1, VQDB_DB_MSSQL, false, true},
    };
    RecordingLog log;
    // Two of the six texts switch the export off, one through each of the two keys. An absent key,
    // Auto and Yes leave it on, and the thread count changes nothing in these answers.
    for (const char* ini : {"", "[data]\nUSE_MULTIPROCESS_EXPORT_ZUZ_TEST=no\n", "[data]\nUSE_MULTIPROCESS_EXPORT_ZUZ_TEST=Auto\n",
                            "[DATA]\nUSE_MULTIPROCESS_EXPORT=no\n", "[data]\nUSE_MULTIPROCESS_EXPORT=Yes\n",
                            "[data]\nUSE_MULTIPROCESS_EXPORT=Yes\nMULTIPROCESS_COUNT_TABLE=2\n"}) {
        for (const bool customSelect : {false, true}) {
          for (const bool nonStop : {false, true}) {
            for (const Row& row : rows) {
                SCOPED_TRACE(std::string(ini) + " " + std::to_string(row.source) + "/" + std::to_string(row.sourceSub) +
                             " to " + std::to_string(row.target) + (customSelect ? " /S" : "") +
                             (nonStop ? " /NSTOP" : ""));
                // The target must be given as a word on the command line, since the driver makes
                // its target record while parsing; only the source is put in afterwards.
                std::string targetWord = row.target == VQDB_DB_POSTGRESQL ? "Postgre"
                                         : row.target == VQDB_DB_MySQL    ? "MySQL"
                                         : row.target == VQDB_DB_MSSQL    ? "MSSQL"
                                         : row.target == VQDB_DB_ORA      ? "Oracle"
                                                                          : "Sybase";
                Driver d("/TARGET=" + targetWord + (customSelect ? " /S=select_1" : "") + (nonStop ? " /NSTOP" : ""), ini);
                auto session = std::make_shared<VQDBTesting::FakeSession>();
                session->version.dbmsType = row.source;
                session->version.dbmsSubType = row.sourceSub;
                RunSettingsProbe::SetSession(*d.driver, session);
                // Both texts that switch the export off spell it "=no" in lower case and the other
                // four do not contain that, so a plain search is enough. A new ini text written
                // "=No" would need this line changed.
                bool off = std::string(ini).find("=no") != std::string::npos;
                EXPECT_EQ(d.driver->CheckEnableMultiExport(), row.pipeline && !off);
                // On unless switched off, Yes alone or with a thread count;
                // custom SELECT statements keep the serial export where the
                // pipeline does not take them; runs with and without /NSTOP
                // alike take it (the side-by-side tables stop as the serial
                // ones do).
                EXPECT_EQ(d.driver->ExportTablesSideBySide(),
                          !off && (row.pipeline || (row.sideBySide && !customSelect)));
            }
          }
        }
    }
}

// The runs whose steps only the serial tables export has keep it, though
// their source allows concurrent sessions.
TEST(IniValues, SideBySideTablesLeaveTheSerialOnlyRunsSerial)
{
    struct Row {
        const char* args;
        bool sideBySide;
    };
    // Each false row adds one reason for the serial export. /SF need not name an existing file:
    // the driver keeps the switch before it opens the file, and that alone decides here. /NOCMD is
    // the counterpart, a switch that does not matter.
    const Row rows[] = {
        {"/TARGET=Postgre", true},
        {"/TARGET=Postgre /NODDL", false},
        {"/TARGET=Postgre /TABLST=tables.lst", false},
        {"/TARGET=JupyterNotebooks", false},
        {"/TARGET=Postgre /SF=selects.sql", false},
        {"/TARGET=MySQL /NOCMD", true},
    };
    RecordingLog log;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        Driver d(row.args, "");
        auto session = std::make_shared<VQDBTesting::FakeSession>();
        session->version.dbmsType = VQDB_DB_MySQL;
        session->version.dbmsSubType = VQDB_MySQL_FOR_MariaDB;
        RunSettingsProbe::SetSession(*d.driver, session);
        EXPECT_EQ(d.driver->ExportTablesSideBySide(), row.sideBySide);
    }
}

TEST(IniValues, RefusedCombinationFailsWithoutEndingTheProcess)
{
    struct Row {
        const char* target;
        std::int64_t source;
        KRV_OUT format;
        int result;
        const char* trace;
    };
    // The number in the trace is the format's own value: FIX prints 1, XML 5, CSV 0 and TAB 2. The
    // accepted INS row shows that PostgreSQL takes more than one format.
    const Row rows[] = {
        {"Postgre", VQDB_DB_ORA, FIX, -1, "(POSTGRESQL && 1)\n"},
        {"Postgre", VQDB_DB_ORA, INS, 0, "check outFormat OK\n"},
        {"MySQL", VQDB_DB_ORA, XML, -1, "(MySQL && 5)\n"},
        {"MSSQL", VQDB_DB_INFORMIX, CSV, -1, "(MSSQL && 0)\n"},
        {"Oracle", VQDB_DB_MSSQL, TAB, -1, "(Oracle && 2)\n"},
        {"Sybase", VQDB_DB_ORA, FIX, 0, "ParameterCombinationCheck OK\n"},  // no parallel export
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        RecordingLog log;
        // /D gives a data source other than FIXED; with FIXED the format check would be skipped
        // and no row could be refused.
        Driver d(std::string("/D=dsn /TARGET=") + row.target, "");
        auto session = std::make_shared<VQDBTesting::FakeSession>();
        session->version.dbmsType = row.source;
        RunSettingsProbe::SetSession(*d.driver, session);
        // Set after parsing, so that it replaces the format SetParams chose for the target.
        RunSettingsProbe::SetOutFormat(*d.driver, row.format);
        // SetParams writes trace lines of its own, so the trace is emptied just before the check;
        // the test below needs the check's heading to be its first text.
        log.sink().trace.clear();
        EXPECT_EQ(d.driver->ParameterCombinationCheck(), row.result);
        const std::string& trace = log.sink().trace;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the trace begins with the heading.
        EXPECT_EQ(trace.rfind("\nParameterCombinationCheck\n", 0), 0u) << trace;
        EXPECT_NE(trace.find(row.trace), std::string::npos) << trace;
        bool refused = row.result != 0;
        // The message for the user must appear exactly when the check refuses, and the closing OK
        // line of the trace exactly when it does not.
        EXPECT_EQ(log.sink().log.find("\nCannot support this combination parameters\n") != std::string::npos, refused);
        EXPECT_EQ(trace.find("ParameterCombinationCheck OK\n") != std::string::npos, !refused);
    }
}

TEST(IniValues, FixedDataSourceIsNotChecked)
{
    RecordingLog log;
    Driver d("/TARGET=Postgre", "");  // /SOURCE without /D: FIXED
    auto session = std::make_shared<VQDBTesting::FakeSession>();
    session->version.dbmsType = VQDB_DB_ORA;
    RunSettingsProbe::SetSession(*d.driver, session);
    // The same source, target and format are refused with -1 in the test above, so the 0 here
    // comes from the FIXED data source.
    RunSettingsProbe::SetOutFormat(*d.driver, FIX);
    EXPECT_EQ(d.driver->ParameterCombinationCheck(), 0);
}

} // namespace
