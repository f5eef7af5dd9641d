// The session over the scripted driver API: identification of DBMSs that
// have no server here, connection paths and failures, errors, set-up
// parameters, statements on SQL Server, the object-reading entry points and
// the transformers.
#include "session/ODBCDatabaseSession.h"
#include "testing/RegistrationScope.h"

#include "queries/VQDBQueries.h"
#include "support/scripted/ScriptedDatabaseApi.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBErrorInfo.h"
#include "lists/VQDBList.h"
#include "optionhost/ModelOptions.h"
#include "runtime/logging/ILog.h"
#include "runtime/logging/LogWrapper.h"

#include "lists/testing/PresetBuilder.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstdarg>
#include <cstdio>
#include <stdexcept>

namespace {

using VQDBTesting::ScriptedDatabaseApi;

// The getter is called twice: with a null buffer and size 0 to learn the text length, then with a
// buffer that fits. Passing the getter as a member pointer lets one helper read the description,
// the native text and the failed query. The getters' statuses are dropped, so a getter that writes
// no length yields an empty string.
std::string ErrorText(int (IVQDBErrorInfo::*getter)(char*, unsigned long, unsigned long*), IVQDBErrorInfo& error)
{
    unsigned long length = 0;
    (error.*getter)(nullptr, 0, &length);
    // The reported length does not count the terminator, so the buffer gets one byte more and the
    // resize below drops it again; otherwise comparisons with literals would fail on a trailing
    // null character.
    std::string text(length + 1, '\0');
    (error.*getter)(text.data(), length + 1, &length);
    text.resize(length);
    return text;
}

// Reads an option of any kind as text. The result of GetOptSetParam is dropped and the value
// starts empty, so use the wrapper directly where a test must tell a missing option from an empty
// one.
std::string Option(CODBCDatabaseSession& session, const char* name)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(&session, name, value);
    return value.str();
}

// A driver as the scripted API plays it: its DBMS name, version text and
// identifier answers, listed in the driver manager as data source "SRC".
struct Driver {
    // The test keeps its own reference to the API next to the session, so it can add answers,
    // erase them and count calls before and after Connect.
    std::shared_ptr<ScriptedDatabaseApi> api = std::make_shared<ScriptedDatabaseApi>();
    std::shared_ptr<CODBCDatabaseSession> session = std::make_shared<CODBCDatabaseSession>(false);

    // Only prepares answers and settings and connects nothing. Tests change info, numbers, results
    // or credentials after construction, and they must do so before Connect, which reads them.
    explicit Driver(const std::string& dbmsName, const std::string& version = "1.0",
                    const std::string& description = "Scripted Driver")
    {
        // "SRC" stands second on purpose of the lookup: the description has to be found by data
        // source name, since taking the first entry would return "Other Driver".
        api->dataSources = {{"OTHER", "Other Driver"}, {"SRC", description}};
        api->info[SQL_DBMS_NAME] = dbmsName;
        api->info[SQL_DBMS_VER] = version;
        api->info[SQL_DATABASE_NAME] = "salesdb";
        api->info[SQL_IDENTIFIER_QUOTE_CHAR] = "\"";
        // In ODBC terms 4 is SQL_IC_MIXED and 3 is SQL_IC_SENSITIVE. The two answers differ, so a
        // session that mixed up the quoted and unquoted settings would be noticed.
        api->numbers[SQL_IDENTIFIER_CASE] = 4;
        api->numbers[SQL_QUOTED_IDENTIFIER_CASE] = 3;
        api->currentCatalog = "salesdb";
        // The factory has to be in place before Connect, because that is how the session comes to
        // talk to the scripted API and not to a real driver manager.
        session->SetApiFactory(api->Factory());
        session->set_DatabaseName("SRC");
        session->set_UserName("scott");
        session->set_Password("tiger");
    }
    DB_VERSION_INFO Version()
    {
        DB_VERSION_INFO v;
        session->get_DbmsVersion(&v);
        return v;
    }
};

// ---- the connection string ---------------------------------------------------

TEST(ConnectionString, ValuesNeverAddAttributes)
{
    // An empty user drops both UID and PWD, while an empty password still writes "PWD=". A value
    // with a semicolon, a brace, or a leading or trailing blank is put in braces and each closing
    // brace inside is doubled: "p;a}s=s" becomes "{p;a}}s=s}", and "{p}" becomes "{{p}}}". The
    // fetch buffer FBS=52428800, which is 50 * 1024 * 1024, is added for guess 1 and left out when
    // multiExport is set.
    struct Case {
        const char* dsn;
        const char* user;
        const char* password;
        long guess;
        bool multiExport;
        const char* expected;
    } cases[] = {
        {"SALES", "scott", "", 60, false, "DSN=SALES;UID=scott;PWD="},
        {"SALES", "", "secret", 60, false, "DSN=SALES"},
        {"/home/me/sales.dsn", "u", "p", 60, false, "FILEDSN=/home/me/sales.dsn;UID=u;PWD=p"},
        {"ORA", "u", "p", 1, false, "DSN=ORA;UID=u;PWD=p;FBS=52428800"},
        {"ORA", "u", "p", 1, true, "DSN=ORA;UID=u;PWD=p"},
        {"SALES", "u", "p;a}s=s", 60, false, "DSN=SALES;UID=u;PWD={p;a}}s=s}"},
        {"SALES", ";DRIVER=/tmp/evil.so", "p", 60, false, "DSN=SALES;UID={;DRIVER=/tmp/evil.so};PWD=p"},
        {"SALES;DRIVER=/x.so", "u", "p", 60, false, "DSN={SALES;DRIVER=/x.so};UID=u;PWD=p"},
        {" SALES", "u", "{p}", 60, false, "DSN={ SALES};UID=u;PWD={{p}}}"},
        {"SALES", "u", "p ", 60, false, "DSN=SALES;UID=u;PWD={p }"},
        {"", "u", "p", 60, false, "DSN=;UID=u;PWD=p"},
    };
    // ComposeConnectionString is static and needs no session or driver. The streamed values name
    // the failing row, since all rows share one expectation.
    for (const Case& c : cases)
        EXPECT_EQ(CODBCDatabaseSession::ComposeConnectionString(c.dsn, c.user, c.password, c.guess, c.multiExport)
                      .str(),
                  c.expected)
            << c.dsn << " / " << c.user << " / " << c.password;
}

TEST(Trace, ConnectionMessagesGoToTheTraceWithoutThePassword)
{
    // The recorder has to exist before the sessions do, so that everything they write is captured.
    // Its trace text keeps growing through the whole test.
    morvane::testing::RecordingLog scope{255};
    {
        // Disconnecting a session that was never connected succeeds and must not write even an
        // empty trace block, which the check after this scope relies on.
        auto idle = std::make_shared<CODBCDatabaseSession>(false);
        EXPECT_EQ(idle->Disconnect(), 0);
    }
    EXPECT_EQ(scope.sink().trace, "");

    Driver d("PostgreSQL");
    // The password contains a semicolon and a closing brace, so it is escaped in the connection
    // string. Searching for "s3cr" finds it in either form, because escaping leaves those first
    // characters unchanged.
    d.session->set_Password("s3cr;et}pw");
    d.api->AddResult("select version();", {"version"}, {{"PostgreSQL 15.4"}});
    ASSERT_EQ(d.session->Connect(), 0);
    EXPECT_EQ(d.session->Disconnect(), 0);
    // This is a reference and not a copy: the checks after the refused connection below look for
    // text that the second session appends to the same trace.
    const std::string& trace = scope.sink().trace;
    EXPECT_NE(trace.find("\nDatabase General Info:\n"), std::string::npos);
    EXPECT_NE(trace.find("\tSQL_DBMS_NAME   PostgreSQL\n"), std::string::npos);
    // The numeric answer 4 is traced under its ODBC constant name, not as a number.
    EXPECT_NE(trace.find("\tSQL_IDENTIFIER_CASE   SQL_IC_MIXED\n"), std::string::npos);
    EXPECT_NE(trace.find("\nGet SQLDisconnect(m_hdbc) begin...OK"), std::string::npos);
    EXPECT_EQ(trace.find("s3cr"), std::string::npos);
    EXPECT_EQ(trace.find("PWD="), std::string::npos);

    Driver refused("PostgreSQL");
    refused.session->set_Password("s3cr;et}pw");
    // Both routes must be refused here. If only the driver connect failed, the session would go on
    // to SQLConnect and succeed.
    refused.api->driverConnectResult = SQL_ERROR;
    refused.api->connectResult = SQL_ERROR;
    refused.api->connectMessage = "FATAL: no";
    EXPECT_LT(refused.session->Connect(), 0);
    // The driver's own message comes first and the session's description second, inside one marked
    // block.
    EXPECT_NE(trace.find("\n<<<<SQLError\nFATAL: no\nConnecting error.\n>>>>\n"), std::string::npos);
    EXPECT_EQ(trace.find("s3cr"), std::string::npos);
    // Nothing of the connection reaches the log.
    EXPECT_EQ(scope.sink().log + scope.sink().logFile, "");
}

// ---- identification ------------------------------------------------------------

TEST(GeneralInfo, PostgreSqlIdentifiedFromNameAndVersionQuery)
{
    // The driver pads its version as 15.04.0000 while the query answers 15.4. Both read as major
    // 15 and minor 4, because the parts are taken as numbers and leading zeros do not count.
    Driver d("PostgreSQL", "15.04.0000");
    d.api->AddResult("select version();", {"version"}, {{"PostgreSQL 15.4 (Debian 15.4-1) on x86_64"}});
    ASSERT_EQ(d.session->Connect(), 0);
    const DB_VERSION_INFO v = d.Version();
    EXPECT_EQ(v.dbmsType, 8);
    EXPECT_EQ(v.dbmsSubType, -1);
    EXPECT_EQ(v.majorVersion, 15);
    EXPECT_EQ(v.minorVersion, 4);
    EXPECT_EQ(Option(*d.session, "IsConnected"), "1");
    EXPECT_EQ(Option(*d.session, "DATABASE_NAME"), "salesdb");
    // The same variable serves both getters; the second expected value differs from the first, so
    // a getter that wrote nothing would fail the check.
    long identifierCase = 0;
    d.session->get_IdentifierCase(&identifierCase);
    EXPECT_EQ(identifierCase, 4);
    d.session->get_QuotedIdentifierCase(&identifierCase);
    EXPECT_EQ(identifierCase, 3);
    EXPECT_STREQ(d.session->GetDriverDescription(), "Scripted Driver");
    // The driver was connected with the composed string, not SQLConnect.
    EXPECT_TRUE(d.api->Called("SQLDriverConnectW"));
    EXPECT_FALSE(d.api->Called("SQLConnectW"));
    EXPECT_EQ(d.api->lastConnectionString, "DSN=SRC;UID=scott;PWD=tiger");
}

// Each row connects a fresh driver and compares the whole version record. The type comes from the
// DBMS name, and the subtype separates relatives: "MySQL" with MariaDB in its version text gets
// subtype 1, "DB2/LINUXX8664" gets 0, plain "DB2" 1 and "AS" 2. In all rows -1 stands for a part
// that is not recorded.
TEST(GeneralInfo, VersionTextsOfTheDbmsFamilies)
{
    struct Case {
        const char* name;
        const char* version;
        const char* description;
        std::uint32_t maxTable;
        std::uint32_t maxSchema;
        DB_VERSION_INFO expected;
    };
    // Arguments follow the record's order: type, subtype, major, minor, third number. Only the
    // MySQL and MariaDB rows expect a third number; "12.5.4" and "17.0.10" of the Sybase family
    // expect -1 there.
    auto record = [](std::int64_t type, std::int64_t sub, std::int64_t major, std::int64_t minor, std::int64_t third) {
        DB_VERSION_INFO v;
        v.dbmsType = type;
        v.dbmsSubType = sub;
        v.majorVersion = major;
        v.minorVersion = minor;
        v.subMinorVersion = third;
        return v;
    };
    // Two-digit minor versions are read as numbers, so "10.01.0005" gives 1 and "11.05.0800" gives
    // 5. A part missing from the text stays -1: "8" gives 8, -1, -1. The two length columns are
    // the driver's limits for table and schema names, which the session can ask for while
    // identifying the DBMS.
    const Case cases[] = {
        {"MySQL", "8.0.33", "", 64, 0, record(5, -1, 8, 0, 33)},
        {"MySQL", "8", "", 64, 0, record(5, -1, 8, -1, -1)},
        {"MySQL", "10.11.6-MariaDB-0+deb12u1", "", 64, 0, record(5, 1, 10, 11, 6)},
        // MariaDB 10.5 keeps minor version 5.
        {"MariaDB", "10.5.19-MariaDB", "", 64, 0, record(5, 1, 10, 5, 19)},
        // Sybase ASE writes 12.5 for 12.50.
        {"Adaptive Server Enterprise", "12.5.4", "Adaptive Server Enterprise", 255, 30, record(4, 1, 12, 50, -1)},
        {"SQL Anywhere", "17.0.10", "", 128, 128, record(4, 2, 17, 0, -1)},
        {"Firebird 3.0", "WI-V3.0.10.33601 Firebird 3.0", "Firebird driver", 31, 0, record(36, -1, 3, 0, -1)},
        {"InterBase", "WI-V6.3.1", "InterBase driver", 31, 0, record(35, -1, 6, 3, -1)},
        {"DB2/LINUXX8664", "11.05.0800", "", 128, 128, record(0, 0, 11, 5, -1)},
        {"DB2", "10.01.0005", "", 128, 128, record(0, 1, 10, 1, -1)},
        // DB2 for z/OS keeps minor version 5.
        {"DB2", "10.05.0005", "", 128, 128, record(0, 1, 10, 5, -1)},
        {"DB2", "9.01", "", 18, 8, record(0, 1, 9, 1, -1)},
        {"AS", "07.02.0000", "", 128, 10, record(0, 2, 7, 2, -1)},
        {"Oracle", "19.00.0000", "", 128, 128, record(1, -1, 19, 0, -1)},
    };
    // A new Driver per row keeps the record of one DBMS from reaching the next, since a record
    // that is already set is not overwritten by Connect.
    for (const Case& c : cases) {
        Driver d(c.name, c.version, c.description);
        // The limits are scripted before Connect because the version record is filled during it.
        d.api->numbers[SQL_MAX_TABLE_NAME_LEN] = c.maxTable;
        d.api->numbers[SQL_MAX_SCHEMA_NAME_LEN] = c.maxSchema;
        ASSERT_EQ(d.session->Connect(), 0) << c.name;
        const DB_VERSION_INFO v = d.Version();
        EXPECT_EQ(v.dbmsType, c.expected.dbmsType) << c.name << " " << c.version;
        EXPECT_EQ(v.dbmsSubType, c.expected.dbmsSubType) << c.name << " " << c.version;
        EXPECT_EQ(v.majorVersion, c.expected.majorVersion) << c.name << " " << c.version;
        EXPECT_EQ(v.minorVersion, c.expected.minorVersion) << c.name << " " << c.version;
        EXPECT_EQ(v.subMinorVersion, c.expected.subMinorVersion) << c.name << " " << c.version;
    }
}

TEST(GeneralInfo, UnknownDbmsLeavesTheRecordUnsetAndAPresetRecordStays)
{
    // A DBMS name the session does not know is no error: Connect succeeds and the record equals a
    // default one. The raw version text is still kept and can be read as a string.
    Driver lite("SQLite", "3.40.1");
    ASSERT_EQ(lite.session->Connect(), 0);
    EXPECT_EQ(lite.Version(), DB_VERSION_INFO());
    char text[64] = {};
    std::size_t length = 0;
    lite.session->get_DbmsVersionString(text, sizeof text, &length);
    EXPECT_STREQ(text, "3.40.1");

    Driver preset("PostgreSQL");
    preset.api->AddResult("select version();", {"version"}, {{"PostgreSQL 15.4"}});
    // A record set by the caller before Connect wins over identification. The driver here reports
    // PostgreSQL 15.4, yet type and major version stay Oracle and 19.
    DB_VERSION_INFO oracle;
    oracle.dbmsType = VQDB_DB_ORA;
    oracle.majorVersion = 19;
    preset.session->set_DbmsVersion(&oracle);
    ASSERT_EQ(preset.session->Connect(), 0);
    EXPECT_EQ(preset.Version().dbmsType, VQDB_DB_ORA);
    EXPECT_EQ(preset.Version().majorVersion, 19);
}

TEST(GeneralInfo, QuoteCharacterDefaultsWhenTheDriverIsSilent)
{
    Driver mysql("MySQL", "8.0.1");
    // Erasing the two answers makes the driver silent on them. The quote character then falls back
    // to the MySQL backtick, and the quoted case must still come out as 3, a value now scripted
    // only for unquoted identifiers.
    mysql.api->info.erase(SQL_IDENTIFIER_QUOTE_CHAR);
    mysql.api->numbers.erase(SQL_QUOTED_IDENTIFIER_CASE);
    mysql.api->numbers[SQL_IDENTIFIER_CASE] = 3;
    ASSERT_EQ(mysql.session->Connect(), 0);
    char quote[4] = {};
    std::size_t length = 0;
    mysql.session->get_IdentifierQuoteChar(quote, sizeof quote, &length);
    EXPECT_STREQ(quote, "`");
    long quoted = 0;
    mysql.session->get_QuotedIdentifierCase(&quoted);
    EXPECT_EQ(quoted, 3);
}

TEST(GeneralInfo, ProbesOfOracleInformixAndOldOpenLinkDrivers)
{
    // Scripted answers are found by the full statement text, so any change to the session's probe,
    // even in spacing or the closing semicolon, has to be repeated here. The code column answers
    // "1 " with a trailing blank, which must not stop the character set from being recognised.
    Driver oracle("Oracle", "19.0");
    oracle.api->AddResult("select VALUE, DECODE(VALUE,'AL16UTF16',1,'AL32UTF8',1,'UTF8',1,'UTFE',1,0) as "
                          "CHARACTER_SET_CODE from NLS_DATABASE_PARAMETERS where PARAMETER = 'NLS_CHARACTERSET';",
                          {"value", "character_set_code"}, {{"AL32UTF8", "1 "}});
    oracle.api->AddResult("SELECT BANNER FROM V$VERSION WHERE BANNER LIKE 'Oracle%'", {"banner"},
                          {{"Oracle Database 19c Enterprise Edition"}});
    ASSERT_EQ(oracle.session->Connect(), 0);
    EXPECT_EQ(Option(*oracle.session, "CHARSET"), "-8");
    // The variable is reused for Informix further down. It still holds the Oracle banner then, so
    // the empty text expected there shows that a failing call clears its output.
    Vqe::U8CString banner;
    EXPECT_EQ(oracle.session->getDatabaseVersionInfo(banner), 0);
    EXPECT_EQ(banner.str(), "Oracle Database 19c Enterprise Edition");

    Driver informix("Informix", "14.10.FC9", "IBM INFORMIX ODBC DRIVER");
    // The quote in the database name must be doubled inside the SQL literal: o'db is sent as
    // 'o''db'. Only that escaped text is scripted, so an unescaped query would get no answer and
    // both options below would be missing.
    informix.api->info[SQL_DATABASE_NAME] = "o'db";
    informix.api->AddResult("select is_ansi from sysmaster:sysdatabases where name = 'o''db'", {"is_ansi"}, {{"1"}});
    informix.api->AddResult("select dbs_collate from sysmaster:sysdbslocale where dbs_dbsname = 'o''db'",
                            {"dbs_collate"}, {{" en_US.819 "}});
    // The locale is scripted as " en_US.819 " with blanks on both sides, and the option has to
    // hold it trimmed.
    ASSERT_EQ(informix.session->Connect(), 0);
    bool ansi = false;
    // The return value tells whether the option is there and the reference receives its value, so
    // both are checked; a missing option would otherwise look the same as false.
    EXPECT_TRUE(CVQDBOptionWrapper::GetOptSetParam<bool>(informix.session.get(), "IsAnsi", ansi));
    EXPECT_TRUE(ansi);
    EXPECT_EQ(Option(*informix.session, "DB_LOCALE"), "en_US.819");
    EXPECT_EQ(informix.session->getDatabaseVersionInfo(banner), -1);
    EXPECT_EQ(banner.str(), "");

    // The option needs both conditions at once: an OpenLink driver and Progress version 8. Version
    // 9.1 fails the second and the DataDirect driver fails the first.
    for (const auto& [description, old] : {std::pair<const char*, bool>{"OpenLink Generic for Progress 8.3B", true},
                                           {"OpenLink Generic for Progress 9.1", false},
                                           {"DataDirect for Progress 8", false}}) {
        Driver progress("Progress", "8.3", description);
        ASSERT_EQ(progress.session->Connect(), 0);
        EXPECT_EQ(Option(*progress.session, "OLD_OPENLINK") == "1", old) << description;
    }
}

TEST(GeneralInfo, DataSourcesComeInNameDescriptionPairs)
{
    Driver d("SQLite");
    d.api->dataSources = {{"A", "first"}, {"B", "second"}, {"C", "third"}};
    // Before any connection the session's own driver API answers.
    d.session->SetDatabaseApi(d.api);
    std::vector<Vqe::U8CString> sources;
    ASSERT_EQ(d.session->GetODBCInfo(sources), 0);
    // The list is flat: source n has its name at index 2n and its description at 2n + 1. Three
    // sources make six entries, and index 5 is the description of the third.
    ASSERT_EQ(sources.size(), 6u);
    EXPECT_EQ(sources[0].str(), "A");
    EXPECT_EQ(sources[1].str(), "first");
    EXPECT_EQ(sources[5].str(), "third");
}

TEST(GeneralInfo, InformixPdqPriorityIsSentOnlyWhenItIsOne)
{
    // The value is accepted as a keyword in any letter case, as a low and high pair, or as a
    // number in range: 50 is sent and 101 is not. Text that would append a second statement is
    // held back as a whole.
    for (const auto& [value, sent] : {std::pair<const char*, bool>{"HIGH", true}, {"low 10 high 90", true},
                                      {"50", true}, {"101", false}, {"1; drop table orders", false}}) {
        Driver d("Informix", "14.10.FC9");
        // The answer is scripted for the refused values too, so a missing call means that the
        // session held the statement back. The empty columns and rows describe a statement without
        // a result set.
        d.api->AddResult(std::string("SET PDQPRIORITY ") + value, {}, {});
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(d.session.get(), "PDQPRIORITY", Vqe::U8CString(value));
        // The option must be set before this call, which sends the statement. A refused value does
        // not fail the connection.
        ASSERT_EQ(d.session->Connect(), 0);
        EXPECT_EQ(d.api->Called(std::string("SQLPrepareW SET PDQPRIORITY")), sent) << value;
    }
}

// ---- connecting ------------------------------------------------------------------

TEST(Connect, RefusedConnectionLeavesTheDriversText)
{
    // Driver connect and plain connect are both made to fail, because the session tries the second
    // after the first.
    Driver d("PostgreSQL");
    d.api->driverConnectResult = SQL_ERROR;
    d.api->connectResult = SQL_ERROR;
    d.api->connectNativeCode = 210;
    d.api->connectMessage = "FATAL: password authentication failed";
    EXPECT_LT(d.session->Connect(), 0);
    std::shared_ptr<IVQDBErrorInfo> error;
    d.session->get_LastError(error);
    ASSERT_TRUE(error);
    // The session's own wording and the driver's text are kept apart: the description says what
    // the session was doing, while the native text and code are passed on from the driver.
    EXPECT_EQ(ErrorText(&IVQDBErrorInfo::get_Description, *error), "Connecting error.");
    EXPECT_EQ(ErrorText(&IVQDBErrorInfo::get_NativeInfo, *error), "FATAL: password authentication failed");
    long code = 0;
    error->get_Code(&code);
    EXPECT_EQ(code, 210);
    // After a failure no connection handle may stay behind, or later code would take the session
    // for connected.
    EXPECT_EQ(d.session->GetHDBC(), nullptr);
}

TEST(Connect, DriverRefusingTheStringIsConnectedWithSeparateArguments)
{
    // Only the connection string is refused here, so Connect must succeed over SQLConnect with
    // data source and user as separate arguments.
    Driver d("PostgreSQL");
    d.api->AddResult("select version();", {"version"}, {{"PostgreSQL 15.4"}});
    d.api->driverConnectResult = SQL_ERROR;
    ASSERT_EQ(d.session->Connect(), 0);
    EXPECT_TRUE(d.api->Called("SQLConnectW SRC scott"));
}

TEST(Connect, MySqlDriversUseSqlConnectAndSwitchCatalogueWithQuotedUse)
{
    // SQL_DBMS_NAME can be asked only on an open connection, so the choice between the string and
    // SQLConnect has to rest on what is known earlier, such as the driver description given here.
    Driver d("MySQL", "8.0.33", "MySQL ODBC 8.0 Unicode Driver");
    d.session->set_CatalogName("sales");
    d.api->AddResult("USE `we``ird db`", {}, {});
    ASSERT_EQ(d.session->Connect(), 0);
    EXPECT_FALSE(d.api->Called("SQLDriverConnectW"));
    // Attribute 109 is SQL_ATTR_CURRENT_CATALOG. MySQL drivers must not receive it even though a
    // catalogue name is set; the switch goes through a USE statement.
    EXPECT_FALSE(d.api->Called("SQLSetConnectAttrW 109"));
    EXPECT_TRUE(d.api->Called("SQLConnectW SRC scott"));
    // The backtick in the name is doubled and the whole name quoted, so we`ird db is sent as
    // `we``ird db`. The blank needs the quotes as well.
    EXPECT_EQ(d.session->SetCurCatalog("we`ird db"), 0);
    EXPECT_TRUE(d.api->Called("SQLPrepareW USE `we``ird db`"));
}

TEST(Connect, CatalogueIsMadeCurrentBeforeConnectingOtherDrivers)
{
    Driver d("Oracle", "19.0");
    // The name must be set before Connect, which passes it to the driver as connection attribute
    // 109.
    d.session->set_CatalogName("SALES");
    ASSERT_EQ(d.session->Connect(), 0);
    EXPECT_TRUE(d.api->Called("SQLSetConnectAttrW 109 SALES"));
    // The Oracle fetch-buffer option: the description names Oracle.
}

TEST(Connect, SqlServerCatalogueSwitchSendsNothing)
{
    Driver d("Microsoft SQL Server", "15.00.2000");
    d.api->currentCatalog = "master";
    ASSERT_EQ(d.session->Connect(), 0);
    // The number of recorded calls is the reference: if either switch below reached the driver in
    // any way, the count would grow.
    const std::size_t before = d.api->calls.size();
    EXPECT_EQ(d.session->SetCurCatalog("sales"), 0);
    // A null catalogue is accepted like a name and also reaches no driver.
    EXPECT_EQ(d.session->SetCurCatalog(nullptr), 0);
    EXPECT_EQ(d.api->calls.size(), before);
    char catalog[32] = {};
    std::size_t length = 0;
    d.session->get_CatalogName(catalog, sizeof catalog, &length);
    // The session goes on reporting the catalogue the driver named at Connect; the accepted switch
    // to "sales" does not change it.
    EXPECT_STREQ(catalog, "master");
}

TEST(Connect, OfflineSessionRecordsNotConnected)
{
    // No API factory is set here. The data source name "FIXED" selects the offline mode, so
    // Connect succeeds without a driver, and the preset version record tells which DBMS is meant.
    auto session = std::make_shared<CODBCDatabaseSession>(false);
    DB_VERSION_INFO postgres;
    postgres.dbmsType = VQDB_DB_POSTGRESQL;
    postgres.majorVersion = 15;
    session->set_DbmsVersion(&postgres);
    session->set_DatabaseName("FIXED");
    ASSERT_EQ(session->Connect(), 0);
    EXPECT_EQ(Option(*session, "IsConnected"), "0");
    // An API object exists even offline, so callers may use the pointer, but reading objects
    // through the session fails and the connected option stays "0".
    EXPECT_EQ(session->GetDatabaseApi()->type(), 1);
    VQDBObjectInfoListPtr list;
    EXPECT_EQ(session->get_Objects(0, "", "", "%", list, 0, nullptr), -1);
    EXPECT_EQ(session->Disconnect(), 0);
}

TEST(Connect, ResetForgetsTheConnectionTexts)
{
    Driver d("PostgreSQL");
    d.api->AddResult("select version();", {"version"}, {{"PostgreSQL 15.4"}});
    ASSERT_EQ(d.session->Connect(), 0);
    // Reset works without a Disconnect first. It returns the version record to its default state
    // and empties the driver description.
    d.session->ResetConnectionInfo();
    EXPECT_EQ(d.Version(), DB_VERSION_INFO());
    // A null output pointer is refused with -1 and not written through.
    EXPECT_EQ(d.session->get_DbmsVersion(nullptr), -1);
    EXPECT_STREQ(d.session->GetDriverDescription(), "");
}

// ---- errors -----------------------------------------------------------------------

TEST(Errors, LastErrorCarriesTheQueryBuiltLast)
{
    Driver d("SQLite");
    d.api->AddResult("select 1", {"one"}, {{"1"}});
    ASSERT_EQ(d.session->Connect(), 0);
    // Building a query is enough for the session to remember its text. It is never run here, yet
    // the errors raised below carry it as the failed query.
    const Vqe::U8CString sql = d.session->GetQuery(VQDB_QUERY_TABLEROWCOUNT, "", "orders", true, false);
    ASSERT_FALSE(sql.IsEmpty());
    d.session->OnSQLError("first", nullptr, nullptr);
    // The later error replaces the first; errors are not collected.
    d.session->OnSQLError("Bind column failed.", nullptr, nullptr);
    std::shared_ptr<IVQDBErrorInfo> error;
    d.session->get_LastError(error);
    ASSERT_TRUE(error);
    EXPECT_EQ(ErrorText(&IVQDBErrorInfo::get_Description, *error), "Bind column failed.");
    EXPECT_EQ(ErrorText(&IVQDBErrorInfo::get_FailedQuery, *error), sql.str());

    // Setting an error directly names no query and no native text, so both must be empty and the
    // query of the previous error must not remain.
    d.session->SetLastError(-1, "Objects not supported.", nullptr);
    d.session->get_LastError(error);
    EXPECT_EQ(ErrorText(&IVQDBErrorInfo::get_Description, *error), "Objects not supported.");
    EXPECT_EQ(ErrorText(&IVQDBErrorInfo::get_NativeInfo, *error), "");
    EXPECT_EQ(ErrorText(&IVQDBErrorInfo::get_FailedQuery, *error), "");
}

// ---- set-up parameters ------------------------------------------------------------------

TEST(SetupParams, OracleFallsBackToTheDatabaseParameters)
{
    Driver d("Oracle", "19.0");
    // The first view fails as it does for a user without rights to it, and the session must move
    // on to the second query. Its two rows become two map entries, keyed by parameter name.
    d.api->AddFailure("SELECT PARAMETER, VALUE FROM V$NLS_PARAMETERS;", 942, "ORA-00942");
    d.api->AddResult("SELECT PARAMETER, VALUE FROM NLS_DATABASE_PARAMETERS;", {"parameter", "value"},
                     {{"NLS_LANGUAGE", "AMERICAN"}, {"NLS_CHARACTERSET", "AL32UTF8"}});
    ASSERT_EQ(d.session->Connect(), 0);
    std::map<Vqe::U8CString, Vqe::U8CString> params;
    EXPECT_EQ(d.session->getDatabaseSetupParams(params), 0);
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params["NLS_CHARACTERSET"].str(), "AL32UTF8");

    Driver other("Microsoft SQL Server");
    ASSERT_EQ(other.session->Connect(), 0);
    // An entry is put in so that the empty map below proves that the unsupported DBMS clears the
    // output besides returning -1.
    params[Vqe::U8CString("left")] = "over";
    EXPECT_EQ(other.session->getDatabaseSetupParams(params), -1);
    EXPECT_TRUE(params.empty());
}

// ---- statements ---------------------------------------------------------------------

TEST(Statements, SqlServerRunsEveryStatementOnAConnectionOfItsOwn)
{
    Driver d("Microsoft SQL Server", "15.00.2000");
    // With a catalogue every statement opens a connection of its own.
    d.api->currentCatalog.reset();
    ASSERT_EQ(d.session->Connect(), 0);
    // The baseline is taken after Connect, which allocates the session's own connection, so only
    // the statements' connections are counted from here.
    const std::size_t connections = d.api->CountCalls("SQLAllocConnect");
    void* first = d.session->AllocateStatement();
    void* second = d.session->AllocateStatement();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(d.api->CountCalls("SQLAllocConnect"), connections + 2);
    // At most one spare connection is kept. Two statements open two connections; freeing the first
    // keeps its connection, freeing the second closes one, and a third statement takes the spare,
    // so the total stays at baseline + 2.
    d.session->FreeStatement(first);  // its connection becomes the spare
    EXPECT_EQ(d.api->CountCalls("SQLDisconnect"), 0u);
    d.session->FreeStatement(second);  // a spare exists: this one closes
    EXPECT_EQ(d.api->CountCalls("SQLDisconnect"), 1u);
    void* third = d.session->AllocateStatement();  // reuses the spare
    ASSERT_TRUE(third);
    EXPECT_EQ(d.api->CountCalls("SQLAllocConnect"), connections + 2);
    d.session->FreeStatement(third);
}

TEST(Statements, OtherDbmsUseTheSessionConnectionAndReconnectAfterClosing)
{
    Driver d("Oracle", "19.0");
    ASSERT_EQ(d.session->Connect(), 0);
    // Unlike on SQL Server, allocating and freeing a statement must leave this count unchanged, as
    // the statement lives on the session's connection.
    const std::size_t connections = d.api->CountCalls("SQLAllocConnect");
    void* statement = d.session->AllocateStatement();
    ASSERT_TRUE(statement);
    d.session->FreeStatement(statement);
    EXPECT_EQ(d.api->CountCalls("SQLAllocConnect"), connections);
    d.session->Disconnect();
    // Allocating a statement on a closed session connects again by itself, which shows as exactly
    // one more connection; the caller does not call Connect.
    statement = d.session->AllocateStatement();
    EXPECT_TRUE(statement);
    EXPECT_EQ(d.api->CountCalls("SQLAllocConnect"), connections + 1);
    d.session->FreeStatement(statement);
}

TEST(Statements, ExecuteQueryCachesSuccessesOnly)
{
    Driver d("SQLite");
    // The failure is asked for with caching on. If it were stored, the second call would return it
    // again and never see the table that exists by then.
    d.api->AddFailure("select * from late", 1, "no such table: late");
    ASSERT_EQ(d.session->Connect(), 0);
    Vqe::U8CString result;
    EXPECT_EQ(d.session->ExecuteQuery("select * from late", result, true), -1);
    EXPECT_EQ(result.str(), "<Error/>");
    // The old answer has to go first: adding another result for the same text queues a further
    // result set and does not replace the earlier one.
    d.api->queries.erase("select * from late");
    d.api->AddResult("select * from late", {"A", "b"}, {{"1<2", std::nullopt}, {"x\"y", ""}});
    EXPECT_EQ(d.session->ExecuteQuery("select * from late", result, true), 0);
    // Column names become lower-case attribute names and markup characters are escaped. A null
    // value and an empty string both come out as an empty attribute, so the two cannot be told
    // apart in this text.
    EXPECT_EQ(result.str(), "<Result><Row a=\"1&lt;2\" b=\"\" /><Row a=\"x&quot;y\" b=\"\" /></Result>");
    // Served from the cache now.
    d.api->queries.erase("select * from late");
    // The scripted answer is gone, so this success can only come from the stored result.
    EXPECT_EQ(d.session->ExecuteQuery("select * from late", result, true), 0);
    // A null statement is refused with status 300, which object loaders also use for an
    // unsupported kind.
    EXPECT_EQ(d.session->ExecuteDirect(nullptr), 300);
}

TEST(Statements, LongValuesAreReadWholeInPiecesAndResultSetsJoin)
{
    Driver d("SQLite");
    // The value is long enough to need several reads, and the comparison with the full text would
    // show a lost or doubled character where two pieces meet.
    const std::string longValue(10000, 'z');
    d.api->AddResult("call two()", {"v"}, {{longValue}});
    // Adding a second result for the same statement makes it the next result set. Its rows follow
    // in the same Result element, each under the column name of its own set.
    d.api->AddResult("call two()", {"w"}, {{"second"}});
    ASSERT_EQ(d.session->Connect(), 0);
    Vqe::U8CString result;
    ASSERT_EQ(d.session->ExecuteQuery("call two()", result, false), 0);
    EXPECT_EQ(result.str(), "<Result><Row v=\"" + longValue + "\" /><Row w=\"second\" /></Result>");
}

TEST(Statements, RowCountThatCannotBeReadIsMinusOne)
{
    Driver d("SQLite");
    ASSERT_EQ(d.session->Connect(), 0);
    // The text is built with the session's own query builder, since the script answers only to the
    // exact statement that GetTableRowCount will send.
    const Vqe::U8CString sql = d.session->GetQuery(VQDB_QUERY_TABLEROWCOUNT, "", "orders", true, false);
    d.api->AddFailure(sql.str(), 1, "no such table: orders");
    // A failed count gives -1, so callers can tell it from an empty table with 0 rows. The failure
    // is not remembered: the next call asks again and reads 42.
    EXPECT_EQ(d.session->GetTableRowCount("orders"), -1);
    d.api->queries.erase(sql.str());
    d.api->AddResult(sql.str(), {"count"}, {{"42"}});
    EXPECT_EQ(d.session->GetTableRowCount("orders"), 42);
}

// ---- catalogue queries ---------------------------------------------------------------

TEST(CatalogueQueries, WithoutACacheVariantTheOdbcObjectAnswers)
{
    Driver d("SQLite");
    ASSERT_EQ(d.session->Connect(), 0);
    // Kept as a reference point: the checks below compare pointers to see which back end is
    // current after each query.
    CDatabaseApi* odbc = d.session->GetDatabaseApi();
    // Without cached system tables the builder is asked once, in SQL mode.
    const Vqe::U8CString plain = d.session->GetQuery(VQDB_QUERY_TABLEROWCOUNT, "", "orders", true, false);
    EXPECT_FALSE(plain.IsEmpty());
    EXPECT_EQ(d.session->GetCurrentDatabaseApi(), odbc);
    EXPECT_FALSE(d.session->LastQueryFromCache());

    auto backEnd = std::make_shared<ScriptedDatabaseApi>();
    backEnd->apiType = 4;
    d.session->SetCachedBackEnd(backEnd);
    // Cache mode is on when the next query is built. As the row count has no cache variant,
    // building it has to turn the mode off again, and this is what the checks after it look at.
    d.session->GetQueryBuilder().SetCacheMode(true);
    // No cache variant of the kind: the SQL variant, cache mode off, the
    // ODBC object current.
    EXPECT_EQ(d.session->GetQuery(VQDB_QUERY_TABLEROWCOUNT, "", "orders", true, false).str(), plain.str());
    EXPECT_FALSE(d.session->GetQueryBuilder().GetCacheMode());
    EXPECT_EQ(d.session->GetCurrentDatabaseApi(), odbc);
    EXPECT_FALSE(d.session->LastQueryFromCache());
    // The map form follows the mode left behind and runs over ODBC.
    std::map<Vqe::U8CString, Vqe::U8CString> params{{"SchemaPattern", ""}, {"ObjectPattern", "orders"}};
    // The map names the parameters that the other form takes by position, so an empty schema and
    // "orders" must give the same text.
    EXPECT_EQ(d.session->GetQuery(VQDB_QUERY_TABLEROWCOUNT, params).str(), plain.str());
    EXPECT_EQ(d.session->GetCurrentDatabaseApi(), odbc);
    // GetDatabaseApi never hands out the cached back end.
    EXPECT_EQ(d.session->GetDatabaseApi(), odbc);
}

// A builder whose every query set is the test's own.
using VQDBTesting::PresetBuilder;

TEST(CatalogueQueries, CacheVariantsRunOnTheCachedBackEnd)
{
    Driver d("SQLite");
    ASSERT_EQ(d.session->Connect(), 0);
    // The preset set gives the view list both a cache and an SQL variant and the sequence list
    // only an SQL one, which makes it visible which variant each call picked.
    d.session->SetQueryBuilder(std::make_unique<PresetBuilder>(
        "<QuerySet>"
        "<Queries name=\"VQDB_QUERY_VIEWLIST\"><Query cache=\"true\"><body>CACHE VIEWS</body></Query>"
        "<Query><body>SQL VIEWS</body></Query></Queries>"
        "<Queries name=\"VQDB_QUERY_SEQUENCELIST\"><Query><body>SQL SEQUENCES</body></Query></Queries>"
        "</QuerySet>"));
    CDatabaseApi* odbc = d.session->GetDatabaseApi();
    auto backEnd = std::make_shared<ScriptedDatabaseApi>();
    backEnd->apiType = 4;
    d.session->SetCachedBackEnd(backEnd);
    using Params = std::map<Vqe::U8CString, Vqe::U8CString>;

    // The positional form looks for a cache variant first. Finding one, it makes the cached back
    // end current and leaves the builder in cache mode, which the map calls below depend on.
    EXPECT_EQ(d.session->GetQuery(VQDB_QUERY_VIEWLIST, "main", "v%", true, false).str(), "CACHE VIEWS");
    EXPECT_EQ(d.session->GetCurrentDatabaseApi(), backEnd.get());
    EXPECT_TRUE(d.session->LastQueryFromCache());
    // The map form stays in cache mode: a kind without a cache variant has
    // no text, one with a cache variant runs on the cached back end.
    EXPECT_EQ(d.session->GetQuery(VQDB_QUERY_SEQUENCELIST, Params{}).str(), "");
    EXPECT_EQ(d.session->GetQuery(VQDB_QUERY_VIEWLIST, Params{}).str(), "CACHE VIEWS");
    EXPECT_EQ(d.session->GetCurrentDatabaseApi(), backEnd.get());

    // No cache variant exists, so this call falls back to SQL, turns cache mode off and makes the
    // ODBC object current.
    EXPECT_EQ(d.session->GetQuery(VQDB_QUERY_SEQUENCELIST, "main", "s%", true, false).str(), "SQL SEQUENCES");
    EXPECT_EQ(d.session->GetCurrentDatabaseApi(), odbc);
    EXPECT_FALSE(d.session->LastQueryFromCache());
    // The same map call returned the cache text before. It now returns the SQL text, because the
    // map form only follows the mode the last positional call left; the order of these calls
    // matters.
    EXPECT_EQ(d.session->GetQuery(VQDB_QUERY_VIEWLIST, Params{}).str(), "SQL VIEWS");
    EXPECT_EQ(d.session->GetCurrentDatabaseApi(), odbc);
    EXPECT_EQ(d.session->GetDatabaseApi(), odbc);
}

TEST(CatalogueQueries, InjectedSystemSchemasReachEveryLaterQuery)
{
    Driver d("SQLite");
    ASSERT_EQ(d.session->Connect(), 0);
    d.session->SetQueryBuilder(std::make_unique<PresetBuilder>(
        "<QuerySet><Queries name=\"VQDB_QUERY_VIEWLIST\"><Query><body>SELECT v FROM views WHERE s NOT IN (%1)</body>"
        "<Parameters><param num=\"1\" name=\"SystemSchemas\"/></Parameters></Query></Queries></QuerySet>"));
    EXPECT_EQ(d.session->InjectQueryBuilderParam("SystemSchemas", "'sys'"), 0);
    // A second injection under the same name replaces the first and does not add to it: the query
    // below holds only 'sys', 'dbo'.
    EXPECT_EQ(d.session->InjectQueryBuilderParam("SystemSchemas", "'sys', 'dbo'"), 0);
    // A name the query does not use is accepted with 0 and has no effect on its text.
    EXPECT_EQ(d.session->InjectQueryBuilderParam("Other", "ignored"), 0);
    // The parameter list ties number 1 to the name SystemSchemas, so %1 in the body is replaced by
    // the injected text exactly as given, quotes included.
    EXPECT_EQ(d.session->GetQuery(VQDB_QUERY_VIEWLIST, "", "", true, false).str(),
              "SELECT v FROM views WHERE s NOT IN ('sys', 'dbo')");
}

// ---- object reading ------------------------------------------------------------------

struct CountingKind {
    // One counter is shared by both loaders of the test, so the totals checked below include the
    // sequence load as well as the view loads.
    int loads = 0;
    int status = 0;
};

TEST(ObjectReading, StatusesOfTheEntryPoints)
{
    // Object kinds are registered per class and not per session, so they would outlast this test.
    // The scope names exactly the two types that are registered below.
    VQDBTesting::RegistrationScope scope({VQDB_DBO_SEQUENCE, VQDB_DBO_VIEW});
    Driver d("SQLite");
    ASSERT_EQ(d.session->Connect(), 0);
    // The loaders hold this through a shared pointer captured by value, so the counter stays valid
    // for as long as a registration exists.
    auto counting = std::make_shared<CountingKind>();
    CODBCDatabaseSession::ObjectKind kind;
    kind.byPattern = [counting](CODBCDatabaseSession& session, const char*, const char* schema, const char* pattern,
                                unsigned long flags, const char*, VQDBObjectListPtr& out) {
        // Counted before the query check, so a request that ends as unsupported still counts as
        // one load.
        ++counting->loads;
        // A kind without a catalogue query is unsupported, as a list says.
        if (session.GetQuery(VQDB_QUERY_SEQUENCELIST, schema, pattern, (flags & 1) != 0, false).IsEmpty())
            return 300;
        out = std::make_shared<CVQDBUnknownList>();
        return counting->status;
    };
    CODBCDatabaseSession::RegisterObjectKind(VQDB_DBO_SEQUENCE, kind);
    CODBCDatabaseSession::RegisterObjectKind(VQDB_DBO_VIEW, {[counting](CODBCDatabaseSession&, const char*,
                                                                        const char*, const char*, unsigned long,
                                                                        const char*, VQDBObjectListPtr& out) {
                                                                 ++counting->loads;
                                                                 out = std::make_shared<CVQDBUnknownList>();
                                                                 return 0;
                                                             },
                                                             nullptr, nullptr});

    VQDBObjectInfoListPtr list;
    // The loader's 300 reaches the caller unchanged, and the output list stays empty because the
    // loader returned before filling it.
    EXPECT_EQ(d.session->get_Objects(VQDB_DBO_SEQUENCE, "", "", "%", list, 0, nullptr), 300);
    EXPECT_FALSE(list);

    EXPECT_EQ(d.session->get_Objects(VQDB_DBO_VIEW, "", "main", "v%", list, 0, nullptr), 0);
    ASSERT_TRUE(list);
    const auto first = list;
    // The same request again is a cache hit: the list is not loaded again.
    list.reset();
    // The list had to be emptied first, since a list that is already filled is refused.
    EXPECT_EQ(d.session->get_Objects(VQDB_DBO_VIEW, "", "main", "v%", list, 0, nullptr), 0);
    EXPECT_TRUE(list);
    // One load for the unsupported sequence request and one for the first view request; the
    // repeated view request adds none.
    EXPECT_EQ(counting->loads, 2);
    // Flag 16 goes past the cache.
    list.reset();
    EXPECT_EQ(d.session->get_Objects(VQDB_DBO_VIEW, "", "main", "v%", list, 16, nullptr), 0);
    EXPECT_EQ(counting->loads, 3);

    // An out list that holds a list is refused and left alone.
    EXPECT_EQ(d.session->get_Objects(VQDB_DBO_VIEW, "", "other", "%", list, 16, nullptr), -4);
    // The refusal with -4 must not clear what the caller holds. Callers that reuse a variable have
    // to reset it between requests.
    EXPECT_TRUE(list);

    // Kinds without lists (every object kind with a list registers it).
    for (int type : {1, 10, 13, 1002}) {
        // A fresh variable in each round keeps the status from being the one for a filled list.
        VQDBObjectInfoListPtr none;
        EXPECT_EQ(d.session->get_Objects(type, "", "", "%", none, 0, nullptr), -1) << type;
        // Scripts have a name list of their own (the cached files).
        if (type != 13)
            EXPECT_EQ(d.session->get_Objects(type, "a|b", none, 0), -1) << type;
    }

    // The offline data source reads no catalogue, whatever kinds exist.
    Driver offline("SQLite");
    // The view kind is registered at this point and has just worked on the other session, so the
    // -1 comes from the offline data source name alone.
    offline.session->set_DatabaseName("FIXED");
    ASSERT_EQ(offline.session->Connect(), 0);
    VQDBObjectInfoListPtr none;
    EXPECT_EQ(offline.session->get_Objects(VQDB_DBO_VIEW, "", "main", "v%", none, 0, nullptr), -1);
    EXPECT_FALSE(none);
}

TEST(ObjectReading, TriggerCacheNamesAndTheOpenLinkFlag)
{
    VQDBTesting::RegistrationScope scope({VQDB_DBO_TRIGGER});
    // The loader captures this variable by reference, so the registration must not be called after
    // the test has returned.
    std::string seenQualifier;
    CODBCDatabaseSession::RegisterObjectKind(
        VQDB_DBO_TRIGGER, {[&](CODBCDatabaseSession&, const char*, const char*, const char*, unsigned long,
                               const char* qualifier, VQDBObjectListPtr& out) {
                               // A null qualifier is stored as visible text, so it can be told
                               // from an empty one in the last check.
                               seenQualifier = qualifier ? qualifier : "<null>";
                               out = std::make_shared<CVQDBUnknownList>();
                               return 0;
                           },
                           nullptr, nullptr});
    // The cachedAs column is the pattern under which the list is stored. For SQL Anywhere, pattern
    // "P" and qualifier "Q" are joined to "P_Q"; for Oracle only "P" is used, although the loader
    // receives the qualifier in both cases.
    struct Case {
        const char* dbms;
        const char* description;
        const char* cachedAs;
        bool openLink;
    } cases[] = {
        {"SQL Anywhere", "Scripted Driver", "P_Q", true},
        {"Oracle", "Scripted Driver", "P", true},
        {"Oracle", "OpenLink Lite for Oracle", "P", false},
    };
    for (const Case& c : cases) {
        Driver d(c.dbms, "17.0", c.description);
        ASSERT_EQ(d.session->Connect(), 0);
        VQDBObjectInfoListPtr list;
        ASSERT_EQ(d.session->get_Objects(VQDB_DBO_TRIGGER, "", "dbo", "P", list, 0, "Q"), 0) << c.dbms;
        EXPECT_EQ(seenQualifier, "Q");
        VQDBObjectInfoListPtr cached;
        // Looking in the cache under the expected name proves how the list was filed; a wrong name
        // would find nothing.
        EXPECT_EQ(d.session->GetObjectsFromCache(VQDB_DBO_TRIGGER, "", "dbo", c.cachedAs, cached, 0), 0) << c.dbms;
        EXPECT_EQ(d.session->GetQueryBuilder().GetOpenLink(), c.openLink) << c.description;
    }
    Driver functions("Oracle", "19.0");
    // The option set to "Yes" makes the builder's flag false even though the description does not
    // mention OpenLink. It is set before Connect.
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(functions.session.get(), "USE_ODBC_FUNCTIONS",
                                                       Vqe::U8CString("Yes"));
    ASSERT_EQ(functions.session->Connect(), 0);
    VQDBObjectInfoListPtr list;
    functions.session->get_Objects(VQDB_DBO_TRIGGER, "", "dbo", "P", list, 0, nullptr);
    EXPECT_FALSE(functions.session->GetQueryBuilder().GetOpenLink());
    EXPECT_EQ(seenQualifier, "<null>");
}

TEST(ObjectReading, DataTypesFromTheBuiltInTableBeforeTheDriver)
{
    VQDBTesting::RegistrationScope scope;
    int driverReads = 0;
    // This loader is registered for all sessions at once and counts how often a session has to ask
    // the driver for its types.
    CODBCDatabaseSession::RegisterDataTypeLoader([&](CODBCDatabaseSession&, VQDBObjectListPtr& out) {
        ++driverReads;
        out = std::make_shared<CVQDBUnknownList>();
        return 0;
    });
    Driver postgres("PostgreSQL");
    postgres.api->AddResult("select version();", {"version"}, {{"PostgreSQL 15.4"}});
    ASSERT_EQ(postgres.session->Connect(), 0);
    VQDBObjectListPtr types;
    EXPECT_EQ(postgres.session->get_DataTypes(types), 0);
    EXPECT_TRUE(types);
    // PostgreSQL types come from the built-in table, so the registered loader is not called.
    EXPECT_EQ(driverReads, 0);

    Driver lite("SQLite");
    ASSERT_EQ(lite.session->Connect(), 0);
    // The variable still holds the PostgreSQL types, yet the call succeeds: unlike get_Objects,
    // get_DataTypes accepts a filled output. SQLite has no built-in table here and reaches the
    // loader.
    EXPECT_EQ(lite.session->get_DataTypes(types), 0);
    EXPECT_EQ(driverReads, 1);
    // Registering null removes the loader. The same session then gets -1, so the types read before
    // were not kept for a second request.
    CODBCDatabaseSession::RegisterDataTypeLoader(nullptr);
    EXPECT_EQ(lite.session->get_DataTypes(types), -1);
}

TEST(ObjectReading, NewObjectsLinkToTheSessionWithoutOwningIt)
{
    // The weak pointer watches the session without keeping it alive. Once the inner scope ends it
    // must have expired; a cycle between the session and one of its objects would hold the count
    // above zero.
    std::weak_ptr<CODBCDatabaseSession> gone;
    {
        auto session = std::make_shared<CODBCDatabaseSession>(false);
        gone = session;
        for (int type : {VQDB_DBO_MACRO, VQDB_DBO_RULE, VQDB_DBO_TABLE, VQDB_DBO_COLUMN}) {
            std::shared_ptr<IVQDBObjectInfo> object;
            ASSERT_EQ(session->create_new_object(object, type), 0) << type;
            ASSERT_TRUE(object);
            // The link is a shared pointer that lives for one round only, so it does not keep the
            // session alive past the loop.
            std::shared_ptr<IVQDBDatabaseSession> link;
            ASSERT_TRUE(VQDBModelOptions::GetSessionLink(object.get(), "DatabaseInfo", link)) << type;
            EXPECT_EQ(link.get(), session.get());
        }
    }
    EXPECT_TRUE(gone.expired());
}

// ---- transformers ---------------------------------------------------------------------

TEST(Transformers, CompiledOncePerNumberUntilReleased)
{
    // Transformers need no connection; an initialised session is enough.
    auto session = std::make_shared<CODBCDatabaseSession>(false);
    EXPECT_EQ(session->Initialize(false), 0);
    const auto first = session->CreateObjectTransformer();
    ASSERT_TRUE(first);
    EXPECT_EQ(session->CreateObjectTransformer(), first);
    // The named creator and number 9 lead to the same stored transformer, so both share one
    // compiled instance.
    EXPECT_EQ(session->GetTransformer(9), first);
    session->ReleaseTransformers();
    // The test still holds the first transformer, so its memory cannot be reused and a different
    // pointer proves a new compilation. Releasing drops only the session's references.
    EXPECT_NE(session->CreateObjectTransformer(), first);
    EXPECT_TRUE(session->CreateMakeDependTransformer());
    for (unsigned number = 12; number <= 19; ++number)
        EXPECT_TRUE(session->GetTransformer(number)) << number;
}

TEST(Transformers, UnregisteredNumbersFailWithTheRegistryError)
{
    auto session = std::make_shared<CODBCDatabaseSession>(false);
    // The values lie below, between and just above the registered numbers: 11 falls in the gap
    // before the range 12 to 19, and 20 follows its end.
    for (unsigned number : {0u, 11u, 20u}) {
        try {
            session->GetTransformer(number);
            // Reached only if the call returns without throwing, which counts as a failure of its
            // own.
            ADD_FAILURE() << number;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "unable to find resource") << number;
        }
    }
}

} // namespace
