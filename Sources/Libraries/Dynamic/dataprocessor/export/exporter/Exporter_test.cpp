// The exporter in-process over the scripted driver: the engine chosen by
// output format and multi-export, the long-data rewrite of a SQL Server
// query, the INSERT texts, value enclosing and the statistics of DDL-only
// assessment runs.
#include "engine/ConvertRows.h"
#include "engine/MicroKernel.h"
#include "engine/PcIxf.h"
#include "exporter/VQDataExporter.h"
#include "testing/ExportTestHost.h"
#include "testing/ReportObjects.h"

#include "manager/ODBCManager.h"
#include "testing/ScriptedSession.h"

#include "access/CVQDBOptionWrapper.h"
#include "objects/DataTypeInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using VQResultSetTesting::ScriptedSession;
using Api = VQDBTesting::ScriptedDatabaseApi;

// Wires one exporter to a scripted host, owner, session and log, so a test needs only a source, an
// optional target and the results it scripts. The exporter gets the addresses of host and owner,
// so a Fixture has to stay where it was built and must not be copied.
struct Fixture {
    explicit Fixture(DB_VERSION_INFO source, DB_VERSION_INFO target = {})
    {
        host.source = source;
        // A target left at the unknown type falls back to the source, so tests that pass one DBMS
        // run as an export to that same DBMS.
        host.target = target.dbmsType == kVQDBUnknownDatabaseType ? source : target;
        host.tableName = "T";
        session = std::make_shared<ScriptedSession>(source);
        log = MakeExportLog();
        exporter.Initialization(&host, session, &owner, log);
        // Made after host.target is settled, because the manager takes the target in its
        // constructor. The exporter and the fixture hold the same connection, which lets a test
        // drive it by hand and then have the exporter read its current row.
        connection = std::make_shared<CODBCManager>(session, host.target, SQL_C_CHAR);
        exporter.InitAddConnection(connection);
    }
    // Registers one result set under the exact SQL text. Scripting the same text again replaces
    // the earlier result, and a query that differs by a single space is another key.
    void Script(const std::string& sql, std::vector<std::string> columns, std::vector<Api::Row> rows,
                std::vector<Api::ColumnDesc> described = {})
    {
        // Columns without a description become varchar(40). This has to come before the result set
        // is built, since columns.size() is read here and the vector is moved from there.
        if (described.empty())
            described.assign(columns.size(), Api::ColumnDesc{12, 40, 0, 1, "varchar", 40});
        Api::Script script;
        script.sets.push_back(Api::ResultSet{std::move(columns), std::move(rows), std::move(described)});
        session->api->queries[sql] = script;
    }

    // Members are destroyed in reverse order, so the exporter goes before the log, session, owner
    // and host it was initialised with. Keep host and owner declared above it.
    ExportTestHost host;
    ExportTestOwner owner;
    std::shared_ptr<ScriptedSession> session;
    std::shared_ptr<morvane::testing::RecordingSink> log;
    VQDataExporter exporter;
    std::shared_ptr<CODBCManager> connection;
};

// The subtype stays -1 unless a test depends on it, as the Sybase and DB2 cases below do.
DB_VERSION_INFO Dbms(std::int64_t type, std::int64_t subType = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subType;
    return v;
}

// Runs the factory over the output formats and checks the dynamic type of the engine, or the error
// text where none can be made. Format 3 is left out here; its resolution has a test of its own
// further down.
TEST(ExportEngineFactory, ChoiceByFormatAndMultiExport)
{
    struct Row {
        int format;
        bool multi;
        const char* expected;  // "rows", "microkernel" or "pcixf" for the writer made, else a text of the error
    };
    // The last row pairs format 7 with multi-export and still expects the multi-export error, so
    // that check wins over the choice by format.
    const Row rows[] = {
        {0, false, "rows"}, {1, false, "rows"}, {2, false, "rows"}, {4, false, "rows"}, {5, false, "rows"},
        {6, false, "microkernel"}, {7, false, "pcixf"}, {0, true, " !IVQDataExporterMulti"},
        {7, true, " !IVQDataExporterMulti"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        Fixture f(Dbms(VQDB_DB_POSTGRESQL));
        f.host.format = static_cast<KRV_OUT>(row.format);
        f.host.multiExport = row.multi;
        try {
            std::unique_ptr<IExportData> engine(IExportData::Factory(&f.host, &f.exporter, 0));
            // The special writers are checked first and leave the iteration with continue, so the
            // plain CConvertRows check below applies to the "rows" cases alone.
            if (std::string(row.expected) == "microkernel") {
                EXPECT_NE(nullptr, dynamic_cast<CConvertRowsToMicroKernelFormat*>(engine.get()));
                continue;
            }
            if (std::string(row.expected) == "pcixf") {
                EXPECT_NE(nullptr, dynamic_cast<CConvertPCIXF*>(engine.get()));
                continue;
            }
            // Also catches a missing error: if the factory returns an engine where a row expects
            // an error text, expected is not "rows" and this comparison fails.
            EXPECT_STREQ("rows", row.expected);
            EXPECT_NE(nullptr, dynamic_cast<CConvertRows*>(engine.get()));
        } catch (const std::runtime_error& e) {
            // A substring match, so the message may carry more than the expected part. An
            // unexpected error in a "rows" case fails here too unless its text happens to contain
            // that word.
            EXPECT_NE(std::string::npos, std::string(e.what()).find(row.expected)) << e.what();
        }
    }
    // Implements the plain IDataExporter interface and nothing beyond it, to show that the factory
    // refuses an exporter lacking the internal interface it needs. The return values are fillers.
    struct Other : IDataExporter {
        int Initialization(IMorvane*, std::shared_ptr<IVQDBDatabaseSession>, IDataExporterOwner*, std::shared_ptr<ILog>) override { return 0; }
        void InitAddConnection(std::shared_ptr<IDBConnection>) override {}
        int ExportData(std::shared_ptr<IVQDBTableInfo>, const Vqe::U8CString&) override { return 0; }
        int ExportDataDdlOnly(std::shared_ptr<IVQDBTableInfo>, bool, const Vqe::U8CString&) override { return 0; }
        unsigned long GetLOBFilesCount() const override { return 0; }
        unsigned long GetLastNotSkippedCol() const override { return 0; }
        std::shared_ptr<IVQDBColumnInfo> GetIdentityColumn() const override { return {}; }
        std::shared_ptr<IColumnDescription> GetColumnDescription(unsigned long) const override { return {}; }
        int GetCountColumnLong() const override { return 0; }
    } other;
    ExportTestHost host;
    try {
        // The result is deleted at once so that an engine returned by mistake does not leak before
        // ADD_FAILURE reports it.
        delete IExportData::Factory(&host, &other, 0);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(" !IVQDataExporterInternal", e.what());
    }
}

// A long column described first must be fetched last, yet callers keep seeing the columns in their
// original order. Here X, Y, Z is sent as Y, Z, X.
TEST(VQDataExporter, SqlServerLongDataColumnMovesLast)
{
    Fixture f(Dbms(VQDB_DB_MSSQL));
    const std::string query = "select c.* from dbo.T c";
    // Two results are scripted because the query runs twice: the first describes the columns and
    // reveals the long one, the second is the rewritten text whose rows are read.
    f.Script(query, {"X", "Y", "Z"}, {{"x1", "y1", "z1"}},
             {{-1, 2147483647, 0, 1, "text", 0}, {12, 10, 0, 1, "varchar", 10}, {12, 10, 0, 1, "varchar", 10}});
    const std::string rewritten = "select c.[Y], c.[Z], c.[X] from dbo.T c";
    f.Script(rewritten, {"Y", "Z", "X"}, {{"y1", "z1", "x1"}},
             {{12, 10, 0, 1, "varchar", 10}, {12, 10, 0, 1, "varchar", 10}, {-1, 2147483647, 0, 1, "text", 0}});
    ASSERT_EQ(0, f.exporter.Execute(nullptr, query)) << f.log->TraceText();
    EXPECT_NE(std::string::npos, f.log->TraceText().find(rewritten)) << f.log->TraceText();
    EXPECT_STREQ("X", f.exporter.GetColumnDesc(0)->GetColName());
    EXPECT_STREQ("Y", f.exporter.GetColumnDesc(1)->GetColName());
    EXPECT_STREQ("Z", f.exporter.GetColumnDesc(2)->GetColName());
    // Descriptor 0 is still X, and its order value 2 is the zero-based place of X in the rewritten
    // select list. Code that matches descriptors to fetched positions has to go through this
    // mapping.
    EXPECT_EQ(2u, f.exporter.GetColumnDescOrder(0));
}

// Names in the rewritten list are quoted in the source's style: double quotes here with an inner
// quote doubled, so a"b becomes "a""b", against the square brackets of the SQL Server case above.
TEST(VQDataExporter, RewriteQuotesDescribedNames)
{
    Fixture f(Dbms(VQDB_DB_POSTGRESQL));
    const std::string query = "select * from t";
    f.Script(query, {"a\"b", "n"}, {}, {{-1, 2147483647, 0, 1, "text", 0}, {4, 10, 0, 1, "int4", 10}});
    // The query has to run first, since the rewrite takes the column names and the long-data test
    // from the descriptors this leaves. No rows are needed, only the description.
    ASSERT_EQ(0, f.exporter.ExecuteQuery(nullptr, query));
    EXPECT_EQ("select \"n\", \"a\"\"b\" from t", f.exporter.ReWriteQueryForEndLOBs(nullptr, query.c_str()).str());
    // No "*" to split at: the list goes before the table's full name.
    EXPECT_EQ("select \"n\", \"a\"\"b\" from T c", f.exporter.ReWriteQueryForEndLOBs(nullptr, nullptr).str());
}

// Checks the fixed texts around INSERT rows and the prepare/execute form. The header ends with the
// opening parenthesis, so the values of a row can follow it directly.
TEST(VQDataExporter, InsertHeaderAndPrepareTexts)
{
    Fixture f(Dbms(VQDB_DB_POSTGRESQL));
    f.host.format = static_cast<KRV_OUT>(4);
    f.Script("select * from T", {"A", "B", "C"}, {{"1", "2", "3"}});
    ASSERT_EQ(0, f.exporter.Execute(nullptr, "select * from T")) << f.log->FileText();
    EXPECT_STREQ("INSERT INTO T (A, B, C) OVERRIDING SYSTEM VALUE\r\n   VALUES \r\n(", f.exporter.GetInsClauseHeader());
    EXPECT_EQ(std::strlen(f.exporter.GetInsClauseHeader()), f.exporter.GetInsHeaderLen());
    EXPECT_EQ(16u, f.exporter.GetInsRowOverheadLen());
    // Excluding A after the query has run still takes effect, because the prepare text is built on
    // request: it lists B and C with two markers instead of three.
    f.exporter.GetColumnDesc(0)->excluded = true;
    unsigned long length = 0;
    // The caller owns the returned array and frees it with delete[]. The length passed back does
    // not count the terminating zero.
    std::unique_ptr<char[]> prepare(f.exporter.GetPrepareHeader(&length));
    EXPECT_STREQ("prepare MVP_T from\r\n INSERT INTO T(B, C)\r\n   VALUES (?,?);\n\n", prepare.get());
    EXPECT_EQ(std::strlen(prepare.get()), length);
    // Overwrites length, so the check of the header's length has to stay above this call.
    std::unique_ptr<char[]> body(f.exporter.GetPrepareBody(&length));
    EXPECT_STREQ("execute MVP_T using ", body.get());
}

// A value is put in double quotes when it contains the column or the line delimiter, and quotes
// inside it are then doubled.
TEST(VQDataExporter, EncloseColumnData)
{
    struct Row {
        const char* column;
        const char* line;
        const char* value;
        const char* expected;
    };
    // An empty delimiter matches nothing: with no column delimiter "a;b" stays bare, and with no
    // line delimiter so does ordinary text. In the third row the semicolon triggers the enclosing,
    // which turns "hi" into ""hi"".
    const Row rows[] = {
        {";", "\r\n", "a;b", "\"a;b\""},
        {";", "\r\n", "plain", "plain"},
        {";", "\r\n", "say \"hi\"; ok", "\"say \"\"hi\"\"; ok\""},
        {";", "\r\n", "two\r\nlines", "\"two\r\nlines\""},
        {"", "\r\n", "a;b", "a;b"},
        {"", "\n", "x\ny", "\"x\ny\""},
        {",", "", "no line delimiter", "no line delimiter"},
        {"", "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        Fixture f(Dbms(VQDB_DB_POSTGRESQL));
        // The host keeps the column delimiter's length beside its text, so both must be set
        // together; a stale length would not match the copied string.
        std::strcpy(f.host.delim.m_colDelimiter, row.column);
        f.host.delim.m_colDelimiterLength = static_cast<int>(std::strlen(row.column));
        std::strcpy(f.host.delim.m_lineDelimiter, row.line);
        EXPECT_EQ(row.expected, f.exporter.EncloseColumnData(row.value).str());
    }
    Fixture f(Dbms(VQDB_DB_POSTGRESQL));
    // Null is accepted and gives an empty string, the same result as an empty value.
    EXPECT_EQ("", f.exporter.EncloseColumnData(nullptr).str());
}

// In a DDL-only run the query is needed for its columns, so it is cut down to one row or none
// where the source has a form for that.
TEST(VQDataExporter, DdlOnlyQueryAdaptations)
{
    struct Row {
        DB_VERSION_INFO source;
        const char* given;
        const char* sent;
    };
    // Outer blanks and a trailing semicolon go first, then the source's own ending is added:
    // "select * from t; " for MySQL becomes "select * from t limit 1;". Sybase subtype 1 gets a
    // false condition, Oracle just loses the semicolon, and SQL Server's text passes unchanged.
    const Row rows[] = {
        {Dbms(VQDB_DB_MySQL), "select * from t; ", "select * from t limit 1;"},
        {Dbms(VQDB_DB_POSTGRESQL), " select * from t ", "select * from t limit 1;"},
        {Dbms(VQDB_DB_SYBASE, 1), "select * from t", "select * from t WHERE 1=0"},
        {Dbms(VQDB_DB_ORA), "select * from t;", "select * from t"},
        {Dbms(VQDB_DB_MSSQL), "select * from t", "select * from t"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.given);
        Fixture f(row.source);
        f.host.ddlOnly = true;
        // The result is scripted under the adapted text alone, not the given one, which ties the
        // success of ExecuteQuery to the exact text sent.
        f.Script(row.sent, {"a"}, {{"1"}});
        EXPECT_EQ(0, f.exporter.ExecuteQuery(nullptr, row.given)) << f.log->TraceText();
    }
}

// Checks which fields of a fetched statistics row become the table's RowsCount and TableDataSize,
// depending on the source, the assessment option and the size option.
TEST(VQDataExporter, SaveTableStatisticsCases)
{
    struct Row {
        DB_VERSION_INFO source;
        bool assessment;
        bool collectSize;
        std::vector<std::optional<std::string>> row;
        long long rows;  // -1: not set
        long long size;  // -1: not set
    };
    // Without assessment nothing is saved. With size collection the third field is the row count
    // and the fourth the size, taken as it is for Oracle (34) but multiplied by 1024 for MySQL
    // (12.0000 gives 12288) and DB2 subtype 2 (3 gives 3072). Without it, or for type 30 and DB2
    // subtype 3, the first field is the row count and no size is set. A one-field row with size
    // collection on saves zeros.
    const std::vector<Row> cases = {
        {Dbms(VQDB_DB_ORA), false, true, {"7", "x", "12", "34"}, -1, -1},
        {Dbms(VQDB_DB_ORA), true, true, {"7", "x", "12", "34"}, 12, 34},
        {Dbms(VQDB_DB_MySQL), true, true, {"7", "x", "12", "12.0000"}, 12, 12288},
        {Dbms(VQDB_DB_MSSQL), true, false, {"7", "x", "12", "34"}, 7, -1},
        {Dbms(30), true, true, {"7", "x", "12", "34"}, 7, -1},
        {Dbms(VQDB_DB_DB2, 3), true, true, {"7", "x", "12", "34"}, 7, -1},
        {Dbms(VQDB_DB_DB2, 2), true, true, {"7", "x", "12", "3"}, 12, 3072},
        {Dbms(VQDB_DB_MSSQL), true, true, {"9"}, 0, 0},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(std::to_string(c.source.dbmsType) + "/" + std::to_string(c.source.dbmsSubType));
        Fixture f(c.source);
        CVQDBOptionWrapper::SetOptSetParam<bool>(f.session.get(), "AssessorIsParent", c.assessment);
        CVQDBOptionWrapper::SetOptSetParam<bool>(f.session.get(), "COLLECT_DATA_SIZE", c.collectSize);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < c.row.size(); ++i)
            names.push_back("c" + std::to_string(i));
        f.Script("stats", names, {c.row});
        // SaveTableStatistics reads the connection's current row, so the test brings it there by
        // hand. Describing and binding must come before the fetch, which fills the bound buffers,
        // and UpdateData follows for each column.
        ASSERT_EQ(0, f.connection->SQLExecDirect("stats"));
        ASSERT_EQ(0, f.connection->CreateColumnDesc(nullptr, 8, ""));
        ASSERT_EQ(0, f.connection->BindColumnsToChar(nullptr, true, nullptr, nullptr, nullptr, false));
        ASSERT_EQ(0, f.connection->SQLFetch());
        for (auto& column : f.connection->Columns())
            column.UpdateData();
        auto table = std::make_shared<ReportTesting::Table>();
        f.exporter.SaveTableStatistics(table);
        std::uint64_t rows = 0, size = 0;
        // GetParam's result tells a value that was never set from one saved as 0, a difference the
        // last case depends on.
        const bool haveRows = CVQDBOptionWrapper::GetParam(table, "RowsCount", rows);
        const bool haveSize = CVQDBOptionWrapper::GetParam(table, "TableDataSize", size);
        EXPECT_EQ(c.rows >= 0, haveRows);
        EXPECT_EQ(c.size >= 0, haveSize);
        if (c.rows >= 0)
            EXPECT_EQ(static_cast<std::uint64_t>(c.rows), rows);
        if (c.size >= 0)
            EXPECT_EQ(static_cast<std::uint64_t>(c.size), size);
        // The closing trace line is expected in every case, including those that save nothing, so
        // an early way out must still write it.
        EXPECT_NE(std::string::npos, f.log->TraceText().find("DATAEXPORT> Leave SaveTableStatistics(...)"));
    }
}

// The table name goes into a PL/SQL string literal, so its quote must be doubled: O'Brien becomes
// 'O''Brien'. The test sets no owner, and the text carries '%' in that place.
TEST(VQDataExporter, OracleStatisticsRefreshKeepsQuotesDoubled)
{
    Fixture f(Dbms(VQDB_DB_ORA));
    auto table = std::make_shared<ReportTesting::Table>();
    table->set_ObjectName("O'Brien");
    f.exporter.UpdateStatistics(table);
    EXPECT_NE(std::string::npos,
              f.log->TraceText().find("begin DBMS_STATS.GATHER_TABLE_STATS (ownname => '%', tabname => 'O''Brien' ); end; "))
        << f.log->TraceText();
    // A second fixture brings its own log, so the Oracle trace above cannot hide or fake a
    // DBMS_STATS call for PostgreSQL.
    Fixture pg(Dbms(VQDB_DB_POSTGRESQL));
    pg.exporter.UpdateStatistics(table);
    EXPECT_EQ(std::string::npos, pg.log->TraceText().find("DBMS_STATS"));
}

// Mind the sense of the result: IsExportedColumn returns true for a column that is left out, and
// stores the same answer in the descriptor's excluded flag.
TEST(VQDataExporter, ExcludedAndComputedColumns)
{
    struct Row {
        std::int64_t target;
        long computed;
        const char* exclude;
        bool excluded;
    };
    // A computed column is left out for PostgreSQL and target 48 but not for MySQL. The "Exclude"
    // parameter works apart from that: "yes" leaves an ordinary column out, while "0" counts as
    // not set.
    const Row rows[] = {
        {VQDB_DB_POSTGRESQL, 1, nullptr, true}, {48, 1, nullptr, true}, {VQDB_DB_MySQL, 1, nullptr, false},
        {VQDB_DB_POSTGRESQL, 0, nullptr, false}, {VQDB_DB_MySQL, 0, "yes", true}, {VQDB_DB_MySQL, 0, "0", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.target) + "/" + std::to_string(row.computed));
        Fixture f(Dbms(VQDB_DB_MSSQL), Dbms(row.target));
        f.Script("select * from T", {"a", "b"}, {{"1", "2"}});
        ASSERT_EQ(0, f.exporter.ExecuteQuery(nullptr, "select * from T"));
        auto model = std::make_shared<CColumnInfoBase>();
        model->m_Computed = row.computed;
        if (row.exclude)
            CVQDBOptionWrapper::SetParam(model, "Exclude", Vqe::U8CString(row.exclude));
        RSColumnDesc* column = f.exporter.GetColumnDesc(1);
        column->columnInfo = model;
        EXPECT_EQ(row.excluded, f.exporter.IsExportedColumn(column));
        EXPECT_EQ(row.excluded, column->excluded);
        // Column 0 has no model column attached, so there is nothing to exclude it by, and the
        // decision on column 1 does not spill over to it.
        EXPECT_FALSE(f.exporter.IsExportedColumn(f.exporter.GetColumnDesc(0)));
    }
}

// When the server reports error 208 for a missing object, Execute returns -1 and marks the table
// itself with InvalidTable = "1", so later steps can tell this failure from others. The messages
// go to the file log, not just the trace.
TEST(VQDataExporter, InvalidObjectMarksTheTable)
{
    Fixture f(Dbms(VQDB_DB_MSSQL));
    f.session->api->AddFailure("select * from dbo.missing", 208, "Invalid object name 'dbo.missing'.");
    auto table = std::make_shared<ReportTesting::Table>();
    EXPECT_EQ(-1, f.exporter.Execute(table, "select * from dbo.missing"));
    Vqe::U8CString invalid;
    EXPECT_TRUE(CVQDBOptionWrapper::GetParam(table, "InvalidTable", invalid));
    EXPECT_EQ("1", invalid.str());
    EXPECT_NE(std::string::npos, f.log->FileText().find("Error(conversion)")) << f.log->FileText();
    EXPECT_NE(std::string::npos, f.log->FileText().find("Query executed: Failed(")) << f.log->FileText();
}

// Format 3 is a request to choose: ResolveOutFormat replaces it in the host with 0 or 1 according
// to the target and the column sizes.
TEST(VQDataExporter, AutoFormatResolvedByTheFirstTable)
{
    struct Row {
        std::int64_t target;
        Api::ColumnDesc column;
        int format;
    };
    // The pairs sit on the limits for an Oracle target: varchar 2000 gives 0 and 2001 gives 1,
    // while text gives 1 at 3999 and 0 at 4000. The same varchar(2001) gives 0 for PostgreSQL, so
    // the limit belongs to the target.
    const Row rows[] = {
        {VQDB_DB_ORA, {12, 2001, 0, 1, "varchar", 2001}, 1},
        {VQDB_DB_ORA, {12, 2000, 0, 1, "varchar", 2000}, 0},
        {VQDB_DB_ORA, {-1, 3999, 0, 1, "text", 3999}, 1},
        {VQDB_DB_ORA, {-1, 4000, 0, 1, "text", 4000}, 0},
        {VQDB_DB_POSTGRESQL, {12, 2001, 0, 1, "varchar", 2001}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.target) + "/" + std::to_string(row.column.size));
        Fixture f(Dbms(VQDB_DB_MSSQL), Dbms(row.target));
        f.host.format = static_cast<KRV_OUT>(3);
        f.Script("select * from T", {"v"}, {{"x"}}, {row.column});
        // Resolution comes after Execute because it judges the column descriptors that the query
        // leaves behind.
        ASSERT_EQ(0, f.exporter.Execute(nullptr, "select * from T")) << f.log->TraceText();
        f.exporter.ResolveOutFormat();
        EXPECT_EQ(row.format, static_cast<int>(f.host.format));
        // Once resolved, the format holds for the rest of the run.
        f.exporter.ResolveOutFormat();
        EXPECT_EQ(row.format, static_cast<int>(f.host.format));
    }
}

// Each row sets up one source column and one target type and checks a single conversion flag, so a
// case that concerns two flags, such as XML to XMLTYPE, takes two rows.
TEST(VQDataExporter, ConversionFlagsFromTargetTypes)
{
    using F = RSColumnDesc::Flag;
    struct Row {
        const char* name;
        DB_VERSION_INFO source;
        std::int64_t target;
        Api::ColumnDesc column;
        const char* modelType;  // the model column's data type, or null
        const char* targetType;
        const char* loadFormat;
        F flag;
        bool expected;
        std::uint64_t columnSize;  // 0: not checked
    };
    // In the first row the size drops from 27 to 26: a date and time to the second takes 19
    // characters, the point one, and the fraction shrinks from 7 digits to 6. Several rows come in
    // pairs that differ in one input, such as BYTEA with and without the HEX load format, or
    // Oracle DATE against TIMESTAMP(6).
    const Row rows[] = {
        {"DATETIME2(7) to DATETIME(6)", Dbms(VQDB_DB_MSSQL), VQDB_DB_MySQL, {93, 27, 7, 1, "datetime2", 27}, "datetime2",
         "DATETIME(6)", nullptr, F::kDatetimeWithFraction, true, 26},
        {"XML to XMLTYPE", Dbms(VQDB_DB_MSSQL), VQDB_DB_ORA, {-152, 0, 0, 1, "xml", 0}, nullptr, "XMLTYPE", nullptr,
         F::kXmltypeTarget, true, 0},
        {"XML to XMLTYPE: not-CLOB off", Dbms(VQDB_DB_MSSQL), VQDB_DB_ORA, {-152, 0, 0, 1, "xml", 0}, nullptr,
         "XMLTYPE", nullptr, F::kNotClob, false, 0},
        {"DB2 XML to XML", Dbms(VQDB_DB_DB2), VQDB_DB_POSTGRESQL, {-99, 0, 0, 1, "XML", 0}, nullptr, "XML", nullptr,
         F::kCharacterTarget, true, 0},
        {"GUID to CHAR(32)", Dbms(VQDB_DB_MSSQL), VQDB_DB_POSTGRESQL, {-11, 36, 0, 1, "uniqueidentifier", 36}, nullptr,
         "CHAR(32)", nullptr, F::kBytesBinding, true, 0},
        {"GUID to FOR BIT DATA", Dbms(VQDB_DB_MSSQL), VQDB_DB_DB2, {-11, 36, 0, 1, "uniqueidentifier", 36}, nullptr,
         "CHAR(16) FOR BIT DATA", nullptr, F::kGuidAsBytes, true, 0},
        {"BYTEA", Dbms(VQDB_DB_MSSQL), VQDB_DB_POSTGRESQL, {-3, 10, 0, 1, "varbinary", 10}, nullptr, "BYTEA", nullptr,
         F::kByteaTarget, true, 0},
        {"BYTEA loaded as HEX", Dbms(VQDB_DB_MSSQL), VQDB_DB_POSTGRESQL, {-3, 10, 0, 1, "varbinary", 10}, nullptr,
         "BYTEA", "HEX", F::kByteaTarget, false, 0},
        {"Oracle DATE keeps no fraction", Dbms(VQDB_DB_MSSQL), VQDB_DB_ORA, {93, 23, 3, 1, "datetime", 23}, nullptr,
         "DATE", nullptr, F::kDatetimeWithFraction, false, 0},
        {"Oracle TIMESTAMP(6) keeps it", Dbms(VQDB_DB_MSSQL), VQDB_DB_ORA, {93, 23, 3, 1, "datetime", 23}, nullptr,
         "TIMESTAMP(6)", nullptr, F::kDatetimeWithFraction, true, 0},
        {"Informix YEAR TO SECOND to SQL Server", Dbms(VQDB_DB_INFORMIX), VQDB_DB_MSSQL,
         {93, 19, 0, 1, "DATETIME YEAR TO SECOND", 19}, nullptr, "DATETIME2", nullptr, F::kDatetimeWithFraction, false, 0},
        {"BOOLEAN to CHAR(1), Default", Dbms(VQDB_DB_POSTGRESQL), VQDB_DB_ORA, {-7, 1, 0, 1, "bool", 1}, nullptr,
         "CHAR(1)", nullptr, F::kBooleanToChar, false, 0},
        {"TIME to INTEGER", Dbms(VQDB_DB_MSSQL), VQDB_DB_POSTGRESQL, {92, 8, 0, 1, "time", 8}, nullptr, "integer",
         nullptr, F::kTimeAsNumber, true, 0},
        {"NUMBER(15, 2)", Dbms(VQDB_DB_MSSQL), VQDB_DB_ORA, {3, 15, 2, 1, "decimal", 17}, nullptr, "number(15, 2)",
         nullptr, F::kNumber152Target, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f(row.source, Dbms(row.target));
        f.host.columnType = row.targetType;
        // Set only where the row names a format, so the other rows run with the option absent
        // rather than empty.
        if (row.loadFormat)
            CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(f.session.get(), "DATA_LOAD_FORMAT",
                                                                 Vqe::U8CString(row.loadFormat));
        // The descriptor as the connection describes such a column.
        RSColumnDesc described(1);
        described.SetColName(std::string("c"));
        described.SetTypeName(row.column.typeName);
        described.sqlType = row.column.type;
        described.columnSize = row.column.size;
        described.decimalDigits = row.column.digits;
        described.displaySize = row.column.displaySize;
        RSColumnDesc* column = &described;
        // Most rows leave columnInfo null, so the flags must also be derivable from the descriptor
        // and the target type alone.
        if (row.modelType) {
            auto model = std::make_shared<CColumnInfoBase>();
            auto type = std::make_shared<CDataTypeInfo>();
            type->set_ObjectName(row.modelType);
            model->m_DataType = type;
            column->columnInfo = model;
        }
        // Reads the type, size and digits filled in above and may change the size as well as the
        // flags, so the descriptor has to be complete before this call.
        f.exporter.SetAdditioalConvertingInfo(column);
        EXPECT_EQ(row.expected, column->flag(row.flag));
        if (row.columnSize)
            EXPECT_EQ(row.columnSize, column->columnSize);
    }
}

// No query has run, so there are no descriptors to index. The call throws instead of returning
// null, which is why the tests above can use its result without a check.
TEST(VQDataExporter, GetColumnDescWithoutDescriptorsThrows)
{
    Fixture f(Dbms(VQDB_DB_POSTGRESQL));
    // The boundary error, naming the step, not a bare code.
    EXPECT_THROW(f.exporter.GetColumnDesc(0), Vqe::MorvaneError);
}

} // namespace
