// The settings the driver derives after connecting: session options for the
// rules and writers, the output-schema defaults, the target alias of web
// front ends, the encoding of exported data and the small name helpers.
#include "settings/RunSettings.h"
#include "settings/testing/RunSettingsProbe.h"
#include "testing/FakeSession.h"
#include "support/RecordingLog.h"

#include "access/CVQDBOptionWrapper.h"
#include "reader/OptionDefaultValues.h"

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

// The test program's own scratch folder, removed when the program ends.
const fs::path& Scratch()
{
    // Built on the first call and shared by each test in the process, so names inside the folder
    // must differ from one run to the next.
    static const morvane::testing::TempDir folder;
    return folder.path();
}

// A driver parsed from a command line, with an options file of its own and
// a source session that holds options.
struct AfterConnect {
    // The order matters: the options file must exist before SetParams runs, and the fake session
    // goes in after it, ready for the method under test. The source type lands in the session's
    // version record, which SetParamsAfterConnect copies from get_DbmsVersion.
    explicit AfterConnect(const std::string& switches, const std::string& ini = "",
                          std::int64_t source = VQDB_DB_ORA)
    {
        // Gives each instance its own file name, so the rows of a loop never read the options of
        // an earlier row.
        static int counter = 0;
        fs::path file = Scratch() / ("afterconnect-" + std::to_string(++counter) + ".ini");
        // The unnamed stream is destroyed, and so flushed and closed, at the end of this
        // statement; the driver then finds the whole text on disk.
        std::ofstream(file) << ini;
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        line = switches + " /INI=" + file.string();
        words = std::make_unique<morvane::testing::ArgumentWords>(line);
        driver = std::make_unique<Morvane>(words->argc(), words->argv());
        try {
            // A thrown const char* is swallowed and the driver kept in the state it had reached;
            // an exception of another type still fails the test.
            driver->SetParams();
        } catch (const char*) {
        }
        session->version.dbmsType = source;
        RunSettingsProbe::SetSession(*driver, session);
    }
    // Sets the target record apart from the /TARGET word, so a test can pair /TARGET=ProC with a
    // PostgreSQL record. The default subtype -1 matches none of the DB2 subtypes 0, 1 and 2.
    void Target(std::int64_t type, std::int64_t subType = -1)
    {
        DB_VERSION_INFO target;
        target.dbmsType = type;
        target.dbmsSubType = subType;
        RunSettingsProbe::SetTarget(*driver, target);
    }
    // GetParam's result is ignored: an option nobody set reads as the empty string, which several
    // tests expect.
    std::string Option(const char* name) const
    {
        Vqe::U8CString value;
        CVQDBOptionWrapper::GetParam(std::shared_ptr<IVQDBDatabaseSession>(session), name, value);
        return value.str();
    }
    void SetOption(const char* name, const char* value)
    {
        CVQDBOptionWrapper::SetParam(std::shared_ptr<IVQDBDatabaseSession>(session), name, Vqe::U8CString(value));
    }

    // The declaration order keeps the command line and its argv alive until the driver built from
    // them is gone, since members are destroyed in reverse.
    std::string line;
    std::unique_ptr<morvane::testing::ArgumentWords> words;
    std::unique_ptr<Morvane> driver;
    // Shared with the driver, so options set here are what it reads and the options it writes can
    // be read back here.
    std::shared_ptr<VQDBTesting::FakeSession> session = std::make_shared<VQDBTesting::FakeSession>();
};

} // namespace

TEST(AfterConnect, ProCSourcesAndTargetsGetTheirDbmsAndApi)
{
    RecordingLog log;
    {
        AfterConnect run("/SOURCE=ProC /TARGET=Oracle");
        run.driver->SetDefaultParams();
        EXPECT_EQ(run.Option("API_SOURCE_DB"), "ProC");
        EXPECT_EQ(run.Option("SOURCE_DB"), "Oracle");
    }
    {
        // ProCOBOL has a default DBMS but no default API: GetDefaultApi returns an empty text for
        // it, so API_SOURCE_DB stays empty while SOURCE_DB is filled.
        AfterConnect run("/SOURCE=procobol /TARGET=Oracle");
        run.driver->SetDefaultParams();
        EXPECT_EQ(run.Option("SOURCE_DB"), "Oracle");
        EXPECT_EQ(run.Option("API_SOURCE_DB"), "");
    }
    {
        AfterConnect run("/SOURCE=Oracle /TARGET=ProC");
        // An Oracle or SQL Server record would make SetDefaultParams overwrite TARGET_DB near its
        // end, turning "Kept" into "ORACLE". PostgreSQL leaves the value as the ProC step left it.
        run.Target(VQDB_DB_POSTGRESQL);
        run.SetOption("TARGET_DB", "Kept");
        run.driver->SetDefaultParams();
        EXPECT_EQ(run.Option("TARGET_DB"), "Kept");
        EXPECT_EQ(run.Option("API_TARGET_DB"), "ProC");
    }
    {
        AfterConnect run("/SOURCE=Oracle /TARGET=ProC");
        run.Target(VQDB_DB_POSTGRESQL);
        run.driver->SetDefaultParams();
        EXPECT_EQ(run.Option("TARGET_DB"), "Oracle");
    }
}

TEST(AfterConnect, TargetProductsNamesAndResultFolder)
{
    RecordingLog log;
    struct Row {
        std::int64_t type, subType;
        const char* option;
        const char* value;
    } rows[] = {
        {VQDB_DB_DB2, 1, "TARGET_PRODUCT", "2"}, {VQDB_DB_DB2, 2, "TARGET_PRODUCT", "3"},
        {VQDB_DB_DB2, 0, "TARGET_PRODUCT", "1"}, {VQDB_DB_MSSQL, -1, "TARGET_DB", "MSSQL"},
        {VQDB_DB_ORA, -1, "TARGET_DB", "ORACLE"}, {VQDB_DB_POSTGRESQL, -1, "TARGET_DB", "from ini"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + "/" + std::to_string(row.subType));
        AfterConnect run("/SOURCE=Oracle /DIR=" + (Scratch() / "afterconnect-out").string());
        run.Target(row.type, row.subType);
        // Filled beforehand to show that Oracle and SQL Server targets replace even a value
        // already present, while PostgreSQL keeps "from ini".
        run.SetOption("TARGET_DB", "from ini");
        run.driver->SetDefaultParams();
        EXPECT_EQ(run.Option(row.option), row.value);
        EXPECT_NE(run.Option("RESULT_DIR").find("afterconnect-out"), std::string::npos);
    }
}

TEST(AfterConnect, PackageTemplateTakesTheSourcesWizardName)
{
    RecordingLog log;
    AfterConnect run("/SOURCE=Oracle");
    // Two placeholders, because the replacing loop must go on after the first name it inserts.
    run.SetOption("VELMORA_PACKAGE", "com.{source_macro}.app.{source_macro}");
    run.driver->SetDefaultParams();
    const std::string package = run.Option("VELMORA_PACKAGE");
    EXPECT_EQ(package.find("{source_macro}"), std::string::npos) << package;
    EXPECT_EQ(package.rfind("com.", 0), 0u) << package;
    // The template's own letters are lower case and only the inserted name is folded, so a capital
    // here could come only from the wizard name.
    for (char c : package)
        EXPECT_FALSE(c >= 'A' && c <= 'Z') << package;
}

TEST(AfterConnect, WebFrontEndsTurnJavaAndCSharpTargetsIntoJavaScript)
{
    RecordingLog log;
    struct Row {
        std::int64_t target;
        const char* ui;
        // True only when both conditions hold: a Java or C# target and one of the three web UI
        // types in any case. The WPF and Oracle rows each fail one of them and return before
        // SERVER is written.
        bool becomesScript;
        const char* server;
    } rows[] = {
        {VQDB_DB_JAVA, "react", true, "JAVA_WEB_SERVICES"}, {VQDB_DB_CS, "ANGULARJS", true, "ASPNET"},
        {VQDB_DB_JAVA, "ReactAndMobx", true, "JAVA_WEB_SERVICES"}, {VQDB_DB_JAVA, "WPF", false, ""},
        {VQDB_DB_ORA, "react", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ui);
        AfterConnect run("/SOURCE=Oracle");
        run.Target(row.target);
        run.SetOption("UI_TYPE", row.ui);
        run.driver->CheckForTargetAlias();
        const DB_VERSION_INFO target = run.driver->GetOutTargetDB();
        // A changed type is the sign that the alias replaced the target record; which type it
        // became is not checked.
        EXPECT_EQ(target.dbmsType != row.target, row.becomesScript);
        EXPECT_EQ(run.Option("SERVER"), row.server);
    }
}

TEST(AfterConnect, OutputSchemaDefaultsAndCommandLineNames)
{
    RecordingLog log;
    struct Row {
        const char* switches;
        const char* ini;
        std::int64_t target;
        // In the defaults map "-1" means schema names are omitted and "0" that they are kept. The
        // option itself is read on another scale: GetIniValueLogic's 0 omits them, -1 lets the
        // target decide, and other values keep them, so Auto gives "0" even for MySQL.
        const char* emptySchema;
        const char* outSchema;
    } rows[] = {
        {"", "", VQDB_DB_MySQL, "-1", ""},
        {"", "", VQDB_DB_ORA, "0", ""},
        {"", "[ddl]\nempty_schema=Auto\n", VQDB_DB_MySQL, "0", ""},
        {"", "[ddl]\nempty_schema=Yes\noutschema=fromini\n", VQDB_DB_ORA, "-1", "fromini"},
        {"/EMPS /OSN=given", "[ddl]\nempty_schema=No\noutschema=fromini\n", VQDB_DB_ORA, "-1", "given"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.switches) + " " + row.ini);
        AfterConnect run(std::string("/SOURCE=Oracle ") + row.switches, row.ini);
        run.Target(row.target);
        EXPECT_EQ(run.driver->SetParamsAfterConnect(), 0);
        // The map is global and outlives each row. SetParamsAfterConnect writes both entries, even
        // an empty schema, whenever the converter supports the pair of databases, so a row sees
        // its own values.
        EXPECT_EQ(g_INIOptionsDefaultMap.GetValue("DDL", "EMPTY_SCHEMA").str(), row.emptySchema);
        EXPECT_EQ(g_INIOptionsDefaultMap.GetValue("DDL", "OUTSCHEMA").str(), row.outSchema);
    }

    AfterConnect run("/SOURCE=Oracle /TARGET_DB=microsoft sql server /SOURCE_DB=Oracle /SOURCE_API=X /TEST /STAT_INFO");
    // With PostgreSQL the later Oracle and SQL Server overrides stay out of play, so "MSSQL" below
    // can only come from NormalizeParamDbName applied to the /TARGET_DB text.
    run.Target(VQDB_DB_POSTGRESQL);
    RunSettingsProbe::SetReplication(*run.driver, true);
    run.driver->SetParamsAfterConnect();
    EXPECT_EQ(run.Option("TARGET_DB"), "MSSQL");
    EXPECT_EQ(run.Option("SOURCE_DB"), "Oracle");
    EXPECT_EQ(run.Option("API_SOURCE_DB"), "X");
    EXPECT_EQ(run.Option("TEST"), "1");
    EXPECT_EQ(run.Option("OBJECT_INFO"), "Yes");
    EXPECT_EQ(run.Option("REPLICATION_CONVERT"), "1");
}

TEST(AfterConnect, AMySqlFamilyTargetWithoutADatabaseIsWarnedOf)
{
    // The names of such a run carry no database, so the import's client
    // needs one: the run says so when nothing names it.
    struct Row {
        const char* switches;
        const char* ini;
        // Chooses the options section that may name the database: the MariaDB subtype looks in
        // [MariaDB], others in [mysql].
        std::int64_t subType;
        // The warning needs names without a schema, no output schema and no database. Auto in the
        // last row keeps schemas in the names, so it stays silent though no database is given.
        bool warned;
    } rows[] = {
        {"", "", -1, true},
        {"", "", VQDB_MySQL_FOR_MariaDB, true},
        {"/TD=shop", "", VQDB_MySQL_FOR_MariaDB, false},
        {"/OSN=shop", "", -1, false},
        {"", "[mysql]\ndatabase=shop\n", -1, false},
        {"", "[MariaDB]\ndatabase=shop\n", VQDB_MySQL_FOR_MariaDB, false},
        // The other product's section names no database for this one.
        {"", "[mysql]\ndatabase=shop\n", VQDB_MySQL_FOR_MariaDB, true},
        {"", "[ddl]\nempty_schema=Auto\n", -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.switches) + " " + row.ini + " " + std::to_string(row.subType));
        // A new log for each row, so a warning from an earlier row cannot satisfy this one.
        RecordingLog log;
        AfterConnect run(std::string("/SOURCE=Oracle ") + row.switches, row.ini);
        run.Target(VQDB_DB_MySQL, row.subType);
        EXPECT_EQ(run.driver->SetParamsAfterConnect(), 0);
        EXPECT_EQ(log.sink().log.find("No target database is named") != std::string::npos, row.warned) << log.sink().log;
    }
    RecordingLog log;
    AfterConnect run("/SOURCE=Oracle");
    run.Target(VQDB_DB_POSTGRESQL);
    run.driver->SetParamsAfterConnect();
    EXPECT_EQ(log.sink().log.find("No target database is named"), std::string::npos);
}

TEST(AfterConnect, ExportEncodingByTarget)
{
    RecordingLog log;
    struct Row {
        std::int64_t target;
        const char* ini;
        const char* option;
        const char* value;
        // Matters to the DB2 rows alone: IXF_SB_CODE_PAGE is read only for IXF output, so 1208
        // gives -8 with IXF but 1 with CSV.
        KRV_OUT format;
        // -8 stands for UTF-8. Rows expecting 1 or 5 also rely on CheckEnableMultiExport being
        // false, as it forces -8 at the end for any target.
        int expected;
    } rows[] = {
        {VQDB_DB_ORA, "[oracle]\nsqlldr_character_set=utf8\n", "", "", CSV, -8},
        {VQDB_DB_ORA, "", "", "", CSV, 5},
        {VQDB_DB_POSTGRESQL, "", "", "", CSV, -8},
        {VQDB_DB_MySQL, "", "", "", CSV, -8},
        {VQDB_DB_MySQL, "", "CHARACTER_SET", "ASCII", CSV, 5},
        {VQDB_DB_INGRES, "", "CHARACTER_SET", "UTF8", CSV, -8},
        {VQDB_DB_DB2, "", "IXF_SB_CODE_PAGE", "1208", IXF, -8},
        {VQDB_DB_DB2, "", "IXF_SB_CODE_PAGE", "1252", IXF, 1},
        {VQDB_DB_DB2, "", "IXF_SB_CODE_PAGE", "1208", CSV, 1},
        {VQDB_DB_MSSQL, "", "CODE_PAGE", "65001 (utf-8)", CSV, -8},
        {VQDB_DB_MSSQL, "", "CODE_PAGE", "1252", CSV, 5},
        {VQDB_DB_SAP_HANA, "[saphana]\nCHARACTER_SET=utf8\n", "", "", CSV, -8},
        {VQDB_DB_SYBASE, "", "", "", CSV, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.target) + " " + row.ini + row.option + "=" + row.value);
        AfterConnect run("/SOURCE=Sybase", row.ini, VQDB_DB_SYBASE);
        run.Target(row.target);
        RunSettingsProbe::SetOutFormat(*run.driver, row.format);
        // A marker that differs from both fixed results: 5 shows that the CHARSET fallback was
        // taken, where 1 or -8 shows that it was not.
        run.SetOption("CHARSET", "5");
        if (*row.option)
            run.SetOption(row.option, row.value);
        EXPECT_EQ(run.driver->GetCharCodepage(), row.expected);
        EXPECT_EQ(run.driver->IsExportInUtf8(), row.expected == -8);
    }
}

TEST(AfterConnect, NameHelpers)
{
    EXPECT_STREQ(NormalizeParamDbName("microsoft SQL server"), "MSSQL");
    EXPECT_STREQ(NormalizeParamDbName("sybase adaptive server enterprise"), "ADAPTIVE SERVER ENTERPRISE");
    EXPECT_STREQ(NormalizeParamDbName("Oracle"), "Oracle");
    EXPECT_EQ(NormalizeParamDbName(nullptr), nullptr);
    EXPECT_EQ(Morvane::GetDefaultDB("PROCOBOL").str(), "Oracle");
    EXPECT_EQ(Morvane::GetDefaultApi("procobol").str(), "");
    EXPECT_EQ(Morvane::GetDefaultApi("proc").str(), "ProC");

    VQDBOptionDefaultValues& defaults = g_INIOptionsDefaultMap;
    // The defaults map is shared by the whole program, so the old value is saved and put back. The
    // check in between is an EXPECT, which lets the restoring line run even when it fails.
    const Vqe::U8CString before = defaults.GetValue("COMMON", "TARGET_DB");
    defaults.SetValue("COMMON", "TARGET_DB", "sybase adaptive server enterprise");
    IniOptionsHandler::handle(defaults);
    EXPECT_EQ(defaults.GetValue("COMMON", "TARGET_DB").str(), "ADAPTIVE SERVER ENTERPRISE");
    defaults.SetValue("COMMON", "TARGET_DB", before);

    RecordingLog log;
    struct Row {
        const char* switches;
        // FIXED is compared with case, unlike most words here, so /D=fixed counts as a data source
        // name. A /SOURCE switch settles the answer before /D is looked at.
        bool without;
    } rows[] = {{"/D=FIXED", true}, {"/D=fixed", false}, {"/SOURCE=Oracle /D=dsn", true}};
    for (const Row& row : rows) {
        std::string line = row.switches;
        morvane::testing::ArgumentWords words(line);
        Morvane driver(words.argc(), words.argv());
        try {
            driver.SetParams();  // refuses a file run without /SOURCE
        } catch (const char*) {
        }
        EXPECT_EQ(driver.WithoutDatabaseP(), row.without) << row.switches;
    }
}
