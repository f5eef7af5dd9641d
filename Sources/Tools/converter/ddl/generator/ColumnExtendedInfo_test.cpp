/*
 * Tests the identity marking of exported columns and the log lines of a generator run. Scripted
 * connection classes stand in for the source database: the fixture hands them to the host, the
 * generator asks for a connection, builds the identity query and fetches rows until the code 100.
 * The tests then read the options left on the columns and the calls the connection recorded.
 * Within one test the connection, columns and host are shared by successive generators, so the
 * order of the steps matters. The log tests use the general fixture and compare whole message
 * fragments.
 */
#include "ddl/testing/GeneratorFixture.h"

#include "interfaces/DMColExtendedInfo.h"
#include "interfaces/IDBConnection.h"
#include "interfaces/IDBConnectionManager.h"
#include "interfaces/ISupportLegacyDBConnection.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ddltest {
namespace {

// One catalogue row as the fake returns it. With nullStart set, the start value is still copied
// but its indicator says NULL.
struct IdentityRow {
    std::u16string name;
    bool nullStart = false;
    double start = 1;
    double increment = 1;
};

// The result-set connection's identity services over fixed rows.
class LegacyConnection : public IDBConnection, public ISupportLegacyDBConnection {
public:
    std::vector<IdentityRow> rows;
    int buildResult = 0;
    // Position of the next row to hand out. It is not reset by a new build, so a second run in the
    // same test continues after the rows already read.
    std::size_t next = 0;
    std::vector<std::string> maxima;

    short Connect() override { return 0; }
    short Disconnect() override { return 0; }
    short CloseStatement() override { return 0; }
    short SQLExecDirect(const Vqe::U8CString&) override { return -1; }
    short SQLGetNumberColumnsFromExec(short*) override { return -1; }
    short SQLColAttribute(unsigned short, unsigned short, Vqe::U8CString&, long*) override { return -1; }
    short SQLFetch() override { return 100; }
    short SQLBindParameter(int, short, void*, const long&, long&) override { return -1; }
    short SQLGetData(IMemoryAgent*) override { return -1; }
    // Fixed text for the generator to trace after a failed build or fetch.
    const char* GetLastErrorMessage() override { return "identity query failed"; }

    int ColumnIdentityBuild(const Vqe::U8CString& table, DMColExtendedInfo*) override
    {
        // The table name is recorded even when the scripted result is a failure.
        tableAsked = table.c_str();
        return buildResult;
    }
    int ColumnIdentityGet(DMColExtendedInfo* info) override
    {
        if (next == rows.size())
            return 100;
        const IdentityRow& row = rows[next++];
        // Clearing the buffer first leaves a terminator after the name and removes what a longer
        // earlier name left behind. The name must be shorter than the buffer, since its length is
        // not checked here.
        std::memset(info->columnName, 0, sizeof info->columnName);
        std::memcpy(info->columnName, row.name.data(), row.name.size() * 2);
        // The indicator is in bytes, two for each UTF-16 unit, so "id" gives 4.
        info->columnNameIndicator = static_cast<long>(row.name.size() * 2);
        info->start = row.start;
        // A NULL is reported as -1, otherwise as 8, the size of the double.
        info->startIndicator = row.nullStart ? -1 : 8;
        info->increment = row.increment;
        info->incrementIndicator = 8;
        return 0;
    }
    int ColumnIdentityGetCurrMax(const Vqe::U8CString& table, std::shared_ptr<IVQDBColumnInfo>) override
    {
        // Each request adds an entry, so a test can tell how often the maximum was asked for as
        // well as for which table.
        maxima.push_back(table.c_str());
        return 0;
    }
    int GeometryMetadataStructureBuild(const Vqe::U8CString&) override { return 0; }
    int GeometryMetadataStructureGet(const Vqe::U8CString&, const Vqe::U8CString&, Vqe::U8CString&) override
    {
        return 0;
    }
    std::string tableAsked;
};

class Connections : public IDBConnectionManager {
public:
    void DestroyConnetions() override {}
    std::shared_ptr<IDBConnection> CreateConnectToDataBase(CONNECTION_TYPE type) override
    {
        ++asked;
        lastType = type;
        return connection;
    }
    std::shared_ptr<IDBConnection> connection;
    int asked = 0;
    // Starts with a different type from the one expected, so the check for CONNECTION_RESULT_SET
    // proves that a request was made.
    CONNECTION_TYPE lastType = CONNECTION_EXPORT_DATA;
};

// Exports the columns id, name and id again, each with its own info object, so that marks on the
// two id columns can be checked separately. The first one is also the exporter's identity column,
// without which no maximum would be requested.
class ColumnIdentity : public GeneratorTest {
protected:
    ColumnIdentity()
    {
        exporter->columns.clear();
        for (const char* name : {"id", "name", "id"}) {
            infos.push_back(std::make_shared<Column>());
            exporter->columns.push_back(std::make_shared<ColumnDescription>(name, "INTEGER", infos.back()));
        }
        exporter->identity = infos[0];
        connections->connection = legacy;
        host.SetConnections(connections);
        host.SetIdentityConversion(true);
    }
    std::vector<std::shared_ptr<Column>> infos;
    std::shared_ptr<LegacyConnection> legacy = std::make_shared<LegacyConnection>();
    std::shared_ptr<Connections> connections = std::make_shared<Connections>();
};

TEST_F(ColumnIdentity, MarksEveryExportedColumnOfTheFetchedName)
{
    // The id row matches columns 0 and 2; the name row has a NULL start and must leave column 1
    // unmarked.
    legacy->rows = {{u"id", false, 100, 5}, {u"name", true, 1, 1}};
    MakeGenerator()->GetColumnExtendedInfo();
    EXPECT_EQ(connections->lastType, CONNECTION_RESULT_SET);
    EXPECT_EQ(legacy->tableAsked, "public.orders");
    for (int i : {0, 2}) {
        EXPECT_EQ(GetText(infos[i], "IsIdentity"), "1");
        EXPECT_EQ(GetText(infos[i], "IdentityStart"), "100");
        EXPECT_EQ(GetText(infos[i], "IdentityInc"), "5");
    }
    // A NULL start marks nothing.
    EXPECT_EQ(GetText(infos[1], "IsIdentity"), "");
    // One request for the whole table, although two columns were marked.
    EXPECT_EQ(legacy->maxima, std::vector<std::string>{"public.orders"});
}

TEST_F(ColumnIdentity, OffDdlOnlyAndFailures)
{
    host.SetIdentityConversion(false);
    MakeGenerator()->GetColumnExtendedInfo();
    // With the conversion off the generator returns before it asks for a connection.
    EXPECT_EQ(connections->asked, 0);

    host.SetIdentityConversion(true);
    host.SetDDLOnly(true);
    legacy->rows = {{u"id", false, 1, 1}};
    MakeGenerator()->GetColumnExtendedInfo();
    // A DDL-only run still marks the column; only the request for the current maximum is left out.
    EXPECT_EQ(GetText(infos[0], "IsIdentity"), "1");
    EXPECT_TRUE(legacy->maxima.empty());

    host.SetDDLOnly(false);
    morvane::testing::RecordingLog log;
    legacy->buildResult = -1;
    MakeGenerator()->GetColumnExtendedInfo();
    EXPECT_NE(log.sink().trace.find("\nGetColumnIdentity - Error"), std::string::npos);
    // The failed build does not stop the request for the maximum. The DDL-only run before it added
    // none, so exactly one is recorded.
    EXPECT_EQ(legacy->maxima.size(), 1u);

    // The manager now returns no connection, which ends the run with the warning.
    connections->connection = nullptr;
    MakeGenerator()->GetColumnExtendedInfo();
    EXPECT_NE(log.sink().trace.find("WARNING something wrong!!"), std::string::npos);
}

class GenerateLog : public GeneratorTest {};

TEST_F(GenerateLog, ClosingLineShowsAPercentNameAndApplicationTargets)
{
    morvane::testing::RecordingLog log;
    table = MakeTable("", "100%sure");
    host.SetCurrentObject(table);
    Add("Table", "CREATE TABLE \"100%sure\" (id INT);", "100%sure");
    ASSERT_EQ(Generate(), 0);
    // The percent sign must come through unchanged; a name used as part of a format string would
    // have "%s" replaced.
    EXPECT_NE(log.sink().log.find("\nStart generate 100%sure DDL:"), std::string::npos) << log.sink().log;
    EXPECT_NE(log.sink().log.find("\nGenerating 100%sure DDL: Ok(0 secs).\n"), std::string::npos) << log.sink().log;

    // A name's line break is shown escaped: it cannot write a line of its own.
    log.sink().log.clear();
    table = MakeTable("", "a\nError: forged");
    host.SetCurrentObject(table);
    Add("Table", "CREATE TABLE x (id INT);", "a\nError: forged");
    // (Such a table fails where a script line would have to carry the name.)
    Generate();
    // The line break appears as a backslash and the letter n, so the text after it stays on the
    // same log line.
    EXPECT_NE(log.sink().log.find("\nStart generate a\\nError: forged DDL:"), std::string::npos) << log.sink().log;
    EXPECT_NE(log.sink().log.find("\nGenerating a\\nError: forged DDL: "), std::string::npos) << log.sink().log;
    EXPECT_EQ(log.sink().log.find("\nError: forged"), std::string::npos) << log.sink().log;

    // An application language without /DDL: nothing at all.
    log.sink().log.clear();
    table = MakeTable("", "100%sure");
    host.SetCurrentObject(table);
    host.target = DB_VERSION_INFO{61, -1, -1};
    log.sink().log.clear();
    EXPECT_EQ(Generate(), 0);
    EXPECT_EQ(log.sink().log, "");
    // With it: the error and a failed table.
    host.SetDDLOnly(true);
    // The target is the same as before; the DDL-only switch alone turns the silent 0 into -1.
    EXPECT_EQ(Generate(), -1);
    EXPECT_NE(log.sink().log.find("Database type is undefined. Use the option /TARGET."), std::string::npos);
    EXPECT_EQ(GetText(table, "ConvertStatus"), "-1");
}

} // namespace
} // namespace ddltest
