// The whole-structure read over a project's scripts: per-type counts, the
// final line, the status event to a listener of the wizard's kind, and a
// fetch that fails part-way.
#include "reading/testing/ReadingFixture.h"

#include "reading/structure/FileNamesDumpParser.h"

#include "access/CVQDBOptionWrapper.h"
#include "channel/SocketEventSender.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace readingtest;
using morvane::testing::TempDir;

namespace {

// The wizard's side, written with Python's own zlib and json: prints the
// type and data of each datagram.
const char* kListener = R"PY(
import json, os, socket, sys, zlib
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(('127.0.0.1', 0))
s.settimeout(30)
with open(sys.argv[1] + '.tmp', 'w') as f:
    f.write(str(s.getsockname()[1]))
os.rename(sys.argv[1] + '.tmp', sys.argv[1])
data, peer = s.recvfrom(70000)
message = json.loads(zlib.decompress(data).decode('utf-8'))
print(message['type'], json.dumps(message['data']))
)PY";

// One Listener serves one datagram. The constructor starts the Python script and returns once its
// port is known, the test sends to that port, and Received waits for the script to end and hands
// back its output. Received has to be called exactly once: a std::thread destroyed while still
// joinable ends the process, and a second join throws. `result` is written by the thread, so it
// may be read only after the join.
struct Listener {
    TempDir dir;
    morvane::testing::ProcessResult result;
    std::thread thread;
    std::uint16_t port = 0;

    Listener()
    {
        const auto portFile = dir / "port";
        // Running the script takes until it exits, and it exits only after a datagram or its
        // timeout, so it runs on a thread of its own while the constructor goes on to look for the
        // port.
        thread = std::thread([this, portFile] {
            result = morvane::testing::runProcess({"python3", "-c", kListener, portFile.string()});
        });
        // Waits at most 1200 * 50 ms, which is 60 seconds. The script writes the number to a .tmp
        // file and renames it, so once the final name exists the port in it is complete.
        for (int i = 0; i < 1200 && !std::filesystem::exists(portFile); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The script binds to port 0, which lets the system pick a free port; the number is known
        // only through this file.
        port = static_cast<std::uint16_t>(std::stoi(ReadFile(portFile)));
    }
    std::string Received()
    {
        // The script gives up after 30 seconds without a datagram, so this wait ends even when
        // nothing was sent; the output is then empty and the caller's comparison fails.
        thread.join();
        return result.out;
    }
};

// Driver and session are joined in SetUp; a test then changes one or two of their settings before
// it calls the read. `capture` is declared first, so it is destroyed after the driver and the
// session.
struct StructureRead : ::testing::Test {
    LogCapture capture;
    ReadingDriver driver;
    std::shared_ptr<ScriptedSession> session = std::make_shared<ScriptedSession>();

    void SetUp() override
    {
        session->folder = std::string(MORVANE_READING_FIXTURES_DIR) + "/scripts";
        driver.m_spDatabaseSession = session;
        driver.m_datasource = "FIXED";
        driver.m_projectDocument = ReadFile(std::filesystem::path(MORVANE_READING_FIXTURES_DIR) / "project.xml").c_str();
        driver.m_transformObjectList = FixtureTransform("objectlist.xslt");
        // The statistics of file conversions come from the lists here.
        CVQDBOptionWrapper::SetParam(std::shared_ptr<IVQDBDatabaseSession>(session), "OBJECT_INFO_DIR",
                                     Vqe::U8CString(capture.dir().path().string().c_str()));
    }
};

TEST_F(StructureRead, AProjectsScriptsAreReadWithTheirFilesAndTheWizardHearsOK)
{
    Listener listener;
    // The sender needs the port the listener has already bound; a datagram sent before that would
    // be lost.
    driver.m_spEventSender = std::make_shared<SocketEventSender>(listener.port);
    ASSERT_EQ(driver.ReadDataSourceStructure(session, driver.m_spObjectList), 0);
    EXPECT_EQ(listener.Received(), "reading_db_struct_status {\"status\": \"OK\"}\n");
    EXPECT_FALSE(driver.SourceReadFailed());

    // Only the script type has selected objects; its names come from the
    // project, with the read flags of a run without templates.
    ASSERT_EQ(session->requests.size(), 1u);
    // The first of the pair is the object type, the same number that indexes m_spObjectList
    // further down.
    EXPECT_EQ(session->requests[0].first, 13);
    EXPECT_EQ(session->requests[0].second, "a.sql| b.sql| c.sql| d.sql| e.sql flags 5");

    // The time a read takes varies from run to run, while the expected line ends in a fixed "(0
    // sec)".
    const std::string screen = WithoutElapsed(capture.Screen());
    EXPECT_NE(screen.find("\nReading file list...(5 files) OK (0 sec)\n"), std::string::npos) << screen;
    const std::string log = capture.Log();
    EXPECT_NE(log.find("\nReading file list..."), std::string::npos) << log;
    EXPECT_NE(log.find("\nReading files (template a.sql| b.sql| c.sql| d.sql| e.sql)...Ok (5 files, "),
              std::string::npos)
        << log;

    // Each object carries its file and its text as a script body.
    auto list = driver.m_spObjectList[13];
    ASSERT_TRUE(list);
    std::shared_ptr<IVQDBObjectInfo> object;
    // get_Next gives 0 when it delivers an object; this is the first in the list, and its body
    // below keeps the file's final line feed.
    ASSERT_EQ(list->get_Next(object), 0);
    Vqe::U8CString body;
    CVQDBOptionWrapper::GetParam(object, "BodyXML", body);
    EXPECT_EQ(body, "<Script><Body>select 1 from dual;\n</Body></Script>");
    bool utf8 = false;
    // GetParam's own result counts as well as the value, so a parameter that was never set fails
    // here too.
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam(object, "IsUtf8", utf8) && utf8);
}

TEST_F(StructureRead, AFetchThatFailsPartWayKeepsItsObjectsAndIsReportedAsFailed)
{
    // The fetch breaks at the fifth script, so four are kept and the screen line says "(4 files)
    // Failed".
    session->failAt = 5;
    Listener listener;
    driver.m_spEventSender = std::make_shared<SocketEventSender>(listener.port);
    // The read still returns 0 after a broken fetch. The failure shows only in the status event,
    // in SourceReadFailed and on the screen, so a caller must not rely on the return code alone.
    ASSERT_EQ(driver.ReadDataSourceStructure(session, driver.m_spObjectList), 0);
    EXPECT_EQ(listener.Received(), "reading_db_struct_status {\"status\": \"Failed\"}\n");
    EXPECT_TRUE(driver.SourceReadFailed());
    const std::string screen = capture.Screen();
    EXPECT_NE(screen.find("Failed"), std::string::npos);
    EXPECT_NE(screen.find("(4 files) Failed (0 sec)\n"), std::string::npos) << screen;
}

// A traced read first traces the global data-type mapping through the two
// built-in stylesheets; the second reads the first's result as a document.
struct TracingDriver : ReadingDriver {
    // The using declarations make the two Morvane members public here, so that a test can reach
    // them on the driver.
    TracingDriver() : ReadingDriver({"/TRACE"}) {}
    using Morvane::InitTransformHelpers;
    using Morvane::m_traceMode;
};

TEST_F(StructureRead, ATracedReadTracesTheDataTypeMappingAndSucceeds)
{
    TracingDriver traced;
    DB_VERSION_INFO postgres;
    postgres.dbmsType = VQDB_DB_POSTGRESQL;
    postgres.majorVersion = 15;
    // The source version goes to the session and the target version to the driver; the TEXT to
    // LONGTEXT line expected below belongs to this pair.
    session->set_DbmsVersion(&postgres);
    DB_VERSION_INFO mysql;
    mysql.dbmsType = VQDB_DB_MySQL;
    mysql.majorVersion = 8;
    traced.SetTarget(mysql);
    traced.m_spDatabaseSession = session;
    traced.m_datasource = "FIXED";
    traced.m_traceMode = true;
    traced.m_projectDocument = driver.m_projectDocument;
    ASSERT_EQ(traced.InitTransformHelpers(), 0);
    // Assigned after InitTransformHelpers, so the read uses the fixture's stylesheet whatever that
    // call has put there.
    traced.m_transformObjectList = FixtureTransform("objectlist.xslt");
    ASSERT_EQ(traced.ReadDataSourceStructure(session, traced.m_spObjectList), 0);
    EXPECT_FALSE(traced.SourceReadFailed());
    const std::string trace = capture.Trace();
    // "Extra content" begins the XML parser's complaint about a document with more than one root,
    // which the second stylesheet would meet if the first one's result were not well formed.
    EXPECT_EQ(trace.find("Extra content"), std::string::npos) << trace;
    const auto mapping = trace.find("\nGlobal data type mapping...\n");
    // Must stop the test when the heading is missing: the next check searches from this offset,
    // and its failure message calls substr, which throws on npos.
    ASSERT_NE(mapping, std::string::npos) << trace;
    // One line per source type: the type as written, its MySQL type.
    EXPECT_NE(trace.find("\nTEXT                        LONGTEXT", mapping), std::string::npos) << trace.substr(mapping);
    EXPECT_NE(WithoutElapsed(capture.Screen()).find("(5 files) OK (0 sec)\n"), std::string::npos);
}

TEST_F(StructureRead, ATypeTheSourceCannotListIsNotSupportedAndRemembered)
{
    // With this answer the call as a whole still returns 0, but type 13 is left with a null list
    // and is entered in the not-supported map.
    session->answer = 300;
    ASSERT_EQ(driver.ReadDataSourceStructure(session, driver.m_spObjectList), 0);
    EXPECT_NE(capture.Log().find("Not supported"), std::string::npos);
    EXPECT_TRUE(driver.CheckNotSupportedMap(13));
    EXPECT_FALSE(driver.m_spObjectList[13]);
    EXPECT_TRUE(driver.SourceReadFailed());
}

TEST_F(StructureRead, TemplatesReadOnlyTheirTypesWithTheTemplateFlag)
{
    driver.m_templatesInForce = true;
    driver.m_objectSelections[2] = "V1|V2";
    // Without a project document, the names can come only from the selection set for type 2.
    driver.m_projectDocument.Empty();
    ASSERT_EQ(driver.ReadDataSourceStructure(session, driver.m_spObjectList), 0);
    ASSERT_EQ(session->requests.size(), 1u);
    EXPECT_EQ(session->requests[0].first, 2);
    // 69 is the 5 of a run without templates plus 64.
    EXPECT_EQ(session->requests[0].second, "V1|V2 flags 69");
    bool isTemplate = false;
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam(std::shared_ptr<IVQDBDatabaseSession>(session),
                                             "OBJECT_NAME_IS_TEMPLATE", isTemplate) &&
                isTemplate);
}

TEST_F(StructureRead, ATableListFileGivesItsNamesWithoutTheWritersHeader)
{
    // The three lines that start with a semicolon and the blank lines are dropped; A and B remain
    // and are joined as "A|B".
    const auto file = capture.dir().write("tables.lst", ";List of tables\n;Generated by (c) x\n;Timestamp: now\nA\n\n\nB\n");
    driver.m_projectDocument.Empty();
    Vqe::U8CString screen("(");
    std::size_t count = 99;
    VQDBObjectInfoListPtr list;
    ASSERT_EQ(driver.ReadDataSourceStructure(session, Vqe::U8CString(), file.string().c_str(), "table", 5, list, 0,
                                             screen, count),
              0);
    ASSERT_EQ(session->requests.size(), 1u);
    EXPECT_EQ(session->requests[0].second, "A|B flags 5");

    // Missing in all three places: the system's error text, and nothing read.
    EXPECT_EQ(driver.ReadDataSourceStructure(session, Vqe::U8CString(), "no-such.lst", "table", 5, list, 0, screen,
                                             count),
              -1);
    EXPECT_NE(capture.Log().find("Reading the table list file: no-such.lst\nOS Error: 2"), std::string::npos)
        << capture.Log();
}

TEST_F(StructureRead, ReplicationReadsTheControlTablesRowsAsTheTableList)
{
    driver.m_importOrder = IMPORT_ORDER_REPLICATION;
    driver.m_transformReplicationControlReader = FixtureTransform("ReplicationControlReader.xslt");
    // Both rows are listed, also the one whose replicate_status is 0. Each id is followed by a
    // comma and a blank, so the list is "11, 12, " with its tail kept, which explains the two
    // blanks before "flags".
    session->queryAnswer = "<Rows><Row id=\"11\" table_name=\"a\" replicate_status=\"1\"/>"
                           "<Row id=\"12\" table_name=\"b\" replicate_status=\"0\"/></Rows>";
    ASSERT_EQ(driver.ReadDataSourceStructure(session, driver.m_spObjectList), 0);
    ASSERT_EQ(session->queries.size(), 1u);
    EXPECT_EQ(session->queries[0], "select id, table_name, replicate_status from control_tran");
    ASSERT_EQ(session->requests.size(), 1u);
    EXPECT_EQ(session->requests[0].first, 0);
    // The reader's text is the name list as it stands.
    EXPECT_EQ(session->requests[0].second, "11, 12,  flags 1");
    const std::string screen = WithoutElapsed(capture.Screen());
    EXPECT_NE(screen.find("\nReading replication structure..."), std::string::npos) << screen;
    EXPECT_NE(screen.find(" for update) OK (0 sec)"), std::string::npos) << screen;
}

TEST(SystemSchemas, ProjectNamesBecomeQuotedLiteralsAndEverythingElseTheDefaults)
{
    // A null `expected` means that the exact text is not pinned, only its form.
    struct Case {
        const char* project;
        const char* expected;
    };
    // In the second case the quotes around A and B are stripped, the blanks trimmed and the empty
    // pieces between semicolons dropped, before each name is quoted anew.
    const Case cases[] = {
        {"<DatabaseInfo><SystemSchemas>SYS;SYSTEM</SystemSchemas></DatabaseInfo>", "SystemSchemas='SYS', 'SYSTEM'"},
        {"<DatabaseInfo><SystemSchemas>\"A\"; 'B' ;;</SystemSchemas></DatabaseInfo>", "SystemSchemas='A', 'B'"},
        // A backslash is plain text in these sources' literals; bytes past
        // ASCII pass as they are.
        {"<DatabaseInfo><SystemSchemas>A\\B\\;\xC3\x84G</SystemSchemas></DatabaseInfo>",
         "SystemSchemas='A\\B\\', '\xC3\x84G'"},
        // Only separators, or only a piece with an SQL keyword: the defaults
        // of an element that was found (SYS alone for Oracle).
        {"<DatabaseInfo><SystemSchemas>;;</SystemSchemas></DatabaseInfo>", "SystemSchemas='SYS'"},
        {"<DatabaseInfo><SystemSchemas>x'||pg_sleep(9)||'</SystemSchemas></DatabaseInfo>", nullptr},
    };
    for (const auto& c : cases) {
        // A new driver and session for each case, so that the count of one injected option belongs
        // to this case alone.
        ReadingDriver driver;
        auto session = std::make_shared<ScriptedSession>();
        driver.m_spDatabaseSession = session;
        driver.m_inSourceDB.dbmsType = VQDB_DB_ORA;
        driver.SetSystemSchemas(c.project);
        ASSERT_EQ(session->injected.size(), 1u) << c.project;
        if (c.expected)
            EXPECT_EQ(session->injected[0], c.expected) << c.project;
        else
            // The quotes are gone before the check: whatever is kept is one
            // closed literal.
            EXPECT_EQ(session->injected[0].find("''"), std::string::npos) << session->injected[0];
    }
    // For a SQL Server source nothing is injected, even though the project names a schema.
    ReadingDriver sqlServer;
    auto session = std::make_shared<ScriptedSession>();
    sqlServer.m_spDatabaseSession = session;
    sqlServer.m_inSourceDB.dbmsType = VQDB_DB_MSSQL;
    sqlServer.SetSystemSchemas("<DatabaseInfo><SystemSchemas>SYS</SystemSchemas></DatabaseInfo>");
    EXPECT_TRUE(session->injected.empty());
}

TEST(FileNamesDump, ListsSourceItemsWithoutTheStatisticsFiles)
{
    TempDir dir;
    // parse gives false both when the dump file does not exist and when it holds no source item.
    FileNamesDumpParser empty(dir.path().string().c_str());
    EXPECT_FALSE(empty.parse());
    dir.write("FileNamesDump.xml", "<ConvUnits/>");
    EXPECT_FALSE(empty.parse());
    dir.write("FileNamesDump.xml",
              "<ConvUnits><ConvUnit><SourceItem Path=\"a.sql\"/><TargetItem Path=\"t.sql\"/></ConvUnit>"
              "<ConvUnit><SourceItem Path=\"b.sql\"/><SourceItem/></ConvUnit>"
              "<SourceItem Path=\"out/resultstatistics/x.sql\"/><SourceItem Path=\"statistics.xml\"/>"
              "<SourceItem Path=\"STATISTICS.XML\"/><SourceItem Path=\"s/statistics_tmp.xml\"/></ConvUnits>");
    FileNamesDumpParser parser(dir.path().string().c_str());
    // The second pass shows that parse starts afresh: if it added to the earlier result, there
    // would be six paths.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(parser.parse());
        const auto paths = parser.getFilePaths();
        // Of seven SourceItem elements three remain. The one without a Path and the three with
        // lower-case "statistics" in theirs are left out; "STATISTICS.XML" stays because the match
        // heeds case. The TargetItem is not counted, and an item outside a ConvUnit is looked at
        // like the others.
        ASSERT_EQ(paths.size(), 3u);
        EXPECT_EQ(paths[0], "a.sql");
        EXPECT_EQ(paths[1], "b.sql");
        EXPECT_EQ(paths[2], "STATISTICS.XML");
    }
}

} // namespace
