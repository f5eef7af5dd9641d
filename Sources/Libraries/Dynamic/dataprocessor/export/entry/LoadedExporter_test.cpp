// libVQDataProcessor loaded as the converter loads it (absolute path from
// the program folder, local symbols), its managers taken from the exported
// creation objects, and a real PostgreSQL 15 table exported through the
// loaded exporter into a delimited data file that psql's \copy loads into
// a second table with identical rows.
#include "testing/ExportTestHost.h"

#include "manager/ODBCManager.h"
#include "support/OdbcTestSources.h"

#include "interfaces/IDataExporter.h"
#include "interfaces/IDataExporterManager.h"
#include "interfaces/IVQDBManager.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/plugins/DLL.h"
#include "runtime/plugins/PluginHelpers.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// The same path serves the loads and the readelf run, so the symbol test inspects the very file
// the other tests load.
const std::string kLibrary = std::string(MORVANE_BIN_DIR) + "/libVQDataProcessor.so";

// The symbol name is looked up at run time, so it must match the exported object's name exactly.
// The readelf test below checks that same name.
std::shared_ptr<IDataExporterManager> ExporterManager()
{
    return Vqe::DLL::createInstance<IDataExporterManager>(kLibrary, "CreateInstanceIDataExporterManager");
}

// Each call opens a new session from one shared manager. An empty pointer means that either the
// manager could not be created or the connection failed, so callers assert on the result before
// using it.
std::shared_ptr<IVQDBDatabaseSession> PostgresSession()
{
    // The lambda runs once, on the first call, so Initialize is not repeated for later sessions. A
    // null result is kept too: creation is not tried again within the same run.
    static std::shared_ptr<IVQDBManager2> manager = [] {
        auto m = PluginHelpers::CreateDatabaseManager(0);
        if (m)
            m->Initialize(false);
        return m;
    }();
    if (!manager)
        return {};
    auto session = manager->CreateDatabaseSession();
    session->set_DatabaseName(VQDBTesting::OdbcTestSources::instance().Postgres().c_str());
    session->set_UserName("postgres");
    session->set_Password("");
    // Connect reports success as 0; any other value becomes an empty pointer here.
    if (session->Connect() != 0)
        return {};
    return session;
}

// Follows the same contract as PostgresSession, with an empty pointer on failure, but makes and
// initialises a manager on every call instead of keeping one.
std::shared_ptr<IVQDBDatabaseSession> MariaDbSession()
{
    auto manager = PluginHelpers::CreateDatabaseManager(0);
    if (!manager)
        return {};
    manager->Initialize(false);
    auto session = manager->CreateDatabaseSession();
    session->set_DatabaseName(VQDBTesting::OdbcTestSources::instance().MariaDb().c_str());
    session->set_UserName(VQDBTesting::OdbcTestSources::kMariaDbUser);
    session->set_Password(VQDBTesting::OdbcTestSources::kMariaDbPassword);
    if (session->Connect() != 0)
        return {};
    return session;
}

// Binary mode keeps the bytes as written, which matters because the tests compare \r\n row ends. A
// file that cannot be opened reads as an empty string, so check that it exists where the
// difference matters.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Folds a table into one string of id:md5 pairs ordered by id, so two tables compare equal
// whatever order their rows were loaded in. The V and N prefixes keep NULL apart from real text: a
// null name hashes as N, an empty one as V and the text N as VN.
std::string Digest(const std::string& table)
{
    return morvane::testing::PgServer::instance().query(
        "select string_agg(id || ':' || md5(concat_ws('|', coalesce('V' || doc, 'N'), coalesce('V' || name, 'N'),"
        " coalesce('V' || amount::text, 'N'))), ',' order by id) from " + table);
}

TEST(LoadedExporter, EntryObjectsAreWeakDataInTheirSection)
{
    // -W stops readelf from wrapping or shortening long lines, which the line-by-line parsing
    // below relies on.
    const auto result = morvane::testing::runProcess({"readelf", "-sW", "--section-headers", kLibrary});
    ASSERT_EQ(0, result.exitCode) << result.err;
    std::istringstream lines(result.out);
    std::string line, boostdllIndex;
    int objects = 0;
    std::string symbols;
    while (std::getline(lines, line)) {
        const auto at = line.find(" boostdll ");
        // A section header line carries its index in brackets before the name. The index is padded
        // for alignment, so "[ 7]" yields " 7" and the erase leaves "7", the form the symbol
        // table's Ndx column uses.
        if (at != std::string::npos && line.find('[') != std::string::npos) {
            const auto open = line.find('['), close = line.find(']');
            boostdllIndex = line.substr(open + 1, close - open - 1);
            boostdllIndex.erase(0, boostdllIndex.find_first_not_of(' '));
        }
        // The symbol name is the last word of a line. Comparing it whole keeps out longer names
        // that merely contain one of these two.
        const auto last = line.find_last_of(' ');
        const std::string name = last == std::string::npos ? line : line.substr(last + 1);
        if (name == "CreateInstanceIDataExporterManager" || name == "CreateInstanceITableStatisticExporterManager")
            symbols += line + "\n";
    }
    ASSERT_FALSE(boostdllIndex.empty()) << result.out.substr(0, 4000);
    std::istringstream found(symbols);
    while (std::getline(found, line)) {
        // Splits a symbol line into readelf's eight columns: number, value, size, type, binding,
        // visibility, section index and name.
        std::istringstream f(line);
        std::string num, value, size, type, bind, vis, ndx, name;
        f >> num >> value >> size >> type >> bind >> vis >> ndx >> name;
        // Eight bytes is one pointer on a 64-bit build: the export is a data object, not a
        // function.
        EXPECT_EQ("8", size) << line;
        EXPECT_EQ("OBJECT", type) << line;
        EXPECT_EQ("WEAK", bind) << line;
        EXPECT_EQ("DEFAULT", vis) << line;
        // Ties the symbol to the boostdll section by comparing its index with the one cut from the
        // section headers.
        EXPECT_EQ(boostdllIndex, ndx) << line;
        ++objects;
    }
    // Each object appears in the dynamic and the full symbol table.
    EXPECT_EQ(4, objects) << symbols;
}

TEST(LoadedExporter, ManagersComeFromTheLoadedLibrary)
{
    auto manager = ExporterManager();
    ASSERT_TRUE(manager);
    auto statistics = Vqe::DLL::createInstance<ITableStatisticExporterManager>(
        kLibrary, "CreateInstanceITableStatisticExporterManager");
    ASSERT_TRUE(statistics);

    ExportTestHost host;
    EXPECT_TRUE(manager->Factory(&host));
    // Multi-export gives the parallel exporter, which refuses a source its
    // column factory does not serve.
    host.multiExport = true;
    // multiExport has to be set before this call, because Factory chooses the kind of exporter
    // from the host.
    auto parallel = manager->Factory(&host);
    ASSERT_TRUE(parallel);
    ExportTestOwner owner;
    // Set after Factory, so the refusal has to come from Initialization looking at the source
    // type.
    host.source.dbmsType = VQDB_DB_MySQL;
    try {
        parallel->Initialization(&host, nullptr, &owner, nullptr);
        ADD_FAILURE() << "the parallel exporter took a MySQL source";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ("CColumnFactory not support SourceDB", e.what());
    }
}

TEST(LoadedExporter, InitialisationRefusesMissingParts)
{
    // The manager holds the library loaded: it must outlive the exporter.
    auto manager = ExporterManager();
    // No host is given to Factory, so the refusals below are those of the exporter's own checks.
    // Each call leaves out one part and supplies the other, which ties each message to one missing
    // argument.
    auto exporter = manager->Factory(nullptr);
    ExportTestHost host;
    ExportTestOwner owner;
    try {
        exporter->Initialization(nullptr, nullptr, &owner, nullptr);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(" fail: morvane null!!!", e.what());
    }
    try {
        exporter->Initialization(&host, nullptr, nullptr, nullptr);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(" fail: owner null!!!", e.what());
    }
    EXPECT_THROW(exporter->InitAddConnection(nullptr), std::logic_error);
}

// Builds a fresh exporter, connected and ready for ExportData, for each test, over tables dropped
// and filled again so that no test sees another's rows.
class PostgresExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        VQDBTesting::OdbcTestSources::instance().Postgres();
        auto& server = morvane::testing::PgServer::instance();
        // Each row carries its own hazard: a line break and comma in the long text, quotes plus a
        // comma in the short name, a value of 200,000 characters, NULLs, and a tab with non-ASCII
        // letters. The copy made with "like" has no primary key, so a row loaded twice would not
        // be refused but would show up in the digest.
        server.query(R"SQL(
drop table if exists ex_src, ex_copy;
create table ex_src(doc text, id int primary key, name varchar(40), amount numeric(12,2));
insert into ex_src values
 (E'first line\r\nsecond, with comma', 1, 'plain', 10.50),
 ('say "hi", then go', 2, 'quoted, name', -3.25),
 (repeat('long text ', 20000), 3, 'x', 0),
 (null, 4, null, null),
 ('tab	inside', 5, 'été', 1234567890.12);
create table ex_copy (like ex_src);
)SQL");
        session = PostgresSession();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // exporter without checking it.
        ASSERT_TRUE(session);
        // The data file names follow from these fields: ex_src.txt and ex_src_del.txt inside the
        // temporary folder.
        host.dir = folder.path().string();
        host.filesName = "ex_src";
        host.tableName = "ex_src";
        log = MakeExportLog();
        manager = ExporterManager();
        exporter = manager->Factory(&host);
        exporter->Initialization(&host, session, &owner, log);
        connection = std::make_shared<CODBCManager>(session, host.target, SQL_C_CHAR);
        exporter->InitAddConnection(connection);
    }

    // Members are destroyed in reverse order, and this order depends on it: the exporter goes
    // before the manager that keeps its library loaded, and before the host and owner it received
    // as plain pointers. The folder goes last.
    morvane::testing::TempDir folder;
    ExportTestHost host;
    ExportTestOwner owner;
    std::shared_ptr<morvane::testing::RecordingSink> log;
    std::shared_ptr<IVQDBDatabaseSession> session;
    std::shared_ptr<IDataExporterManager> manager;
    std::shared_ptr<IDataExporter> exporter;
    std::shared_ptr<CODBCManager> connection;
};

TEST_F(PostgresExport, LobFirstTableRoundTripsThroughCopy)
{
    ASSERT_EQ(0, exporter->ExportData(nullptr, "select * from ex_src order by id"));
    // The text column stood first: the query ran again with it last, and
    // the writers still see the columns in the order of the first query.
    EXPECT_NE(std::string::npos, log->TraceText().find("Rewrite query for end LOBs")) << log->TraceText();
    EXPECT_NE(std::string::npos, log->TraceText().find("\"doc\"")) << log->TraceText();
    EXPECT_STREQ("doc", exporter->GetColumnDescription(0)->GetColName());
    EXPECT_STREQ("id", exporter->GetColumnDescription(1)->GetColName());
    EXPECT_STREQ("amount", exporter->GetColumnDescription(3)->GetColName());
    // The result is 4 for four columns, whereas GetColumnDescription counts from 0 and ends at 3,
    // so the two numbers are not interchangeable.
    EXPECT_EQ(4u, exporter->GetLastNotSkippedCol());
    EXPECT_NE(std::string::npos, log->FileText().find("Ok")) << log->FileText();

    // A PostgreSQL target reads COPY text: the row whose short value holds
    // a comma went to the conflict file, written there with every value
    // escaped; the long values stay in the data file, escaped on the way.
    const auto file = folder.path() / "ex_src.txt";
    const auto conflict = folder.path() / "ex_src_del.txt";
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_TRUE(std::filesystem::exists(conflict));
    // Row 1 traced: its line break turns into the visible escapes \r\n and its comma into \054,
    // the octal code for a comma, so only real delimiters and row ends remain for COPY to see.
    EXPECT_NE(std::string::npos, ReadFile(file).find("first line\\r\\nsecond\\054 with comma,1,plain,10.50\r\n"))
        << ReadFile(file).substr(0, 300);
    // Comparing the whole file proves that row 2 alone was diverted. The quotes stay bare because
    // COPY's text format gives them no meaning.
    EXPECT_EQ("say \"hi\"\\054 then go,2,quoted\\054 name,-3.25\r\n", ReadFile(conflict));

    auto& server = morvane::testing::PgServer::instance();
    // Neither file is complete by itself: the rows are divided between them, so both must load
    // before the digests can match.
    for (const auto& part : {file, conflict}) {
        const auto load = server.copyFrom("ex_copy", part, "(delimiter ',')");
        ASSERT_EQ(0, load.exitCode) << load.err;
    }
    const std::string source = Digest("ex_src");
    EXPECT_EQ(source, Digest("ex_copy"));
    // Neither an integer id nor an md5 in hex contains a colon, so the colons count the rows. This
    // rules out two digests that agree only because both are empty.
    EXPECT_EQ(5, std::count(source.begin(), source.end(), ':'));
}

TEST_F(PostgresExport, MissingTableLogsFailedAndThrows)
{
    // The library's error reaches this program by its type, naming the
    // step and the server's words.
    try {
        exporter->ExportData(nullptr, "select * from no_such_table");
        ADD_FAILURE() << "no throw";
    } catch (const Vqe::MorvaneError& error) {
        EXPECT_EQ("running its query", error.operation());
        EXPECT_NE(std::string::npos, error.message().find("relation \"no_such_table\" does not exist")) << error.what();
    }
    // The failure is reported twice, thrown to the caller and written to the log, and both the
    // file text and the trace must show it.
    EXPECT_NE(std::string::npos, log->FileText().find("Error(conversion)")) << log->FileText();
    EXPECT_NE(std::string::npos, log->FileText().find("Query executed: Failed(")) << log->FileText();
    EXPECT_NE(std::string::npos, log->TraceText().find("Leave Execute - Failed")) << log->TraceText();
}

TEST_F(PostgresExport, DdlOnlySendsTheLimitQuery)
{
    host.ddlOnly = true;
    // The blanks and both semicolons must be stripped before the limit is added, or it would land
    // outside the statement. The trace shows one clean statement with a single closing semicolon.
    EXPECT_EQ(0, exporter->ExportDataDdlOnly(nullptr, false, "  select * from ex_src;; "));
    EXPECT_NE(std::string::npos, log->TraceText().find("SQLExecDirect(select * from ex_src limit 1;) is successful"))
        << log->TraceText();
}

TEST_F(PostgresExport, FullDeviceFailsTheTable)
{
    // On Linux /dev/full can be opened, but writes to it fail with error 28, no space left, which
    // stands in for a disk that fills during the export.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // The host is changed after Initialization, so this works only because the exporter reads the
    // folder and file name when the export runs. The name must be used as given, with no .txt
    // added, to reach the device.
    host.dir = "/dev";
    host.outTextFileName = "full";
    try {
        exporter->ExportData(nullptr, "select * from ex_src order by id");
        ADD_FAILURE() << "a data file on the full device was taken as written";
    } catch (const Vqe::MorvaneError& error) {
        // The system's words, which the driver does not know.
        EXPECT_EQ("exporting the rows", error.operation());
        EXPECT_NE(std::string::npos, error.message().find("OS Error: 28")) << error.what();
    }
    EXPECT_NE(std::string::npos, log->FileText().find("Failed")) << log->FileText();
    EXPECT_NE(std::string::npos, log->FileText().find("OS Error: 28")) << log->FileText();
    EXPECT_NE(std::string::npos, log->TraceText().find("Leave ConvertRows - Failed")) << log->TraceText();
}

TEST(LoadedExporter, MariaDbLongTextFirstIsReadLast)
{
    VQDBTesting::OdbcTestSources::instance().MariaDb();
    morvane::testing::MariaDbServer::instance().query(
        "drop table if exists ex_src; create table ex_src(doc longtext, id int primary key, name varchar(40)) "
        "character set utf8mb4; insert into ex_src values ('a, b', 1, 'one'), (null, 2, 'two');",
        "morvane");
    auto session = MariaDbSession();
    ASSERT_TRUE(session);
    morvane::testing::TempDir folder;
    ExportTestHost host;
    host.source.dbmsType = VQDB_DB_MySQL;
    host.target.dbmsType = VQDB_DB_POSTGRESQL;
    host.dir = folder.path().string();
    host.filesName = "ex_src";
    host.tableName = "ex_src";
    // The rewrite is the ODBC road's: the client library's streams the
    // columns in the query's order.
    host.iniLogic["USE_MARIADB_NATIVE_EXPORT"] = 1;
    ExportTestOwner owner;
    auto log = MakeExportLog();
    // Declared before the exporter so that it is destroyed after it and the library stays loaded
    // until then.
    auto manager = ExporterManager();
    auto exporter = manager->Factory(&host);
    exporter->Initialization(&host, session, &owner, log);
    exporter->InitAddConnection(std::make_shared<CODBCManager>(session, host.target, SQL_C_CHAR));
    ASSERT_EQ(0, exporter->ExportData(nullptr, "select * from ex_src order by id")) << log->FileText();
    // The star is replaced by a named list with doc moved to the end, while the rest of the query,
    // including its order, is kept.
    EXPECT_NE(std::string::npos, log->TraceText().find("select `id`, `name`, `doc` from ex_src order by id")) << log->TraceText();
    // The descriptions still follow the table: doc is first although it is read last, and the file
    // below has it first too.
    EXPECT_STREQ("doc", exporter->GetColumnDescription(0)->GetColName());
    EXPECT_STREQ("name", exporter->GetColumnDescription(2)->GetColName());
    // For a PostgreSQL target the long value is written in COPY text, its
    // comma escaped, and NULL as \N.
    EXPECT_EQ("a\\054 b,1,one\r\n\\N,2,two\r\n", ReadFile(folder.path() / "ex_src.txt"));
}

} // namespace
