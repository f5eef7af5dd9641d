// Rows of DBMSs without a server here, exported in-process over the
// scripted driver into real data files: the NULL, empty and enclosure rules
// per target, the byte rules, the value rules, fixed width, INSERT and XML
// layouts, conflict files, part files and the engine's row loop.
#include "engine/ConvertRows.h"
#include "exporter/VQDataExporter.h"
#include "testing/ExportTestHost.h"

#include "manager/ODBCManager.h"
#include "testing/ScriptedSession.h"

#include "access/CVQDBOptionWrapper.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using VQResultSetTesting::ScriptedSession;
using Api = VQDBTesting::ScriptedDatabaseApi;

DB_VERSION_INFO Dbms(std::int64_t type, std::int64_t subType = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subType;
    return v;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Export {
    Export(DB_VERSION_INFO source, DB_VERSION_INFO target, int format = 0)
    {
        host.source = source;
        host.target = target;
        host.format = static_cast<KRV_OUT>(format);
        host.tableName = "T";
        host.filesName = "T";
        host.dir = folder.path().string();
        host.lobDir = (folder.path() / "lobs").string();
        session = std::make_shared<ScriptedSession>(source);
        host.session = session;
        log = MakeExportLog();
        std::snprintf(host.delim.m_colDelimiter, sizeof host.delim.m_colDelimiter, "%s", ",");
        std::snprintf(host.delim.m_colDelimiterText, sizeof host.delim.m_colDelimiterText, "%s", ",");
    }
    void Option(const char* name, const char* value)
    {
        CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(session.get(), name, Vqe::U8CString(value));
    }
    // Runs the table's export; the data file's text, or "" when the table
    // failed (result in `result`).
    std::string Run(std::vector<std::string> columns, std::vector<Api::Row> rows, std::vector<Api::ColumnDesc> described)
    {
        const std::string query = "select * from T";
        // A source whose driver holds whole results (the MySQL family) is
        // described first by the query without rows, as a server answers it.
        Api::Script describing;
        describing.sets.push_back(Api::ResultSet{columns, {}, described});
        session->api->queries[query + "\nLIMIT 0"] = describing;
        Api::Script script;
        script.sets.push_back(Api::ResultSet{std::move(columns), std::move(rows), std::move(described)});
        session->api->queries[query] = script;
        exporter.Initialization(&host, session, &owner, log);
        connection = std::make_shared<CODBCManager>(session, host.target, SQL_C_CHAR);
        exporter.InitAddConnection(connection);
        try {
            result = exporter.ExportData(nullptr, query);
        } catch (const Vqe::MorvaneError& error) {
            result = -1;
            failure = error.what();
        }
        return ReadFile(folder.path() / "T.txt");
    }
    std::string Conflict() const { return ReadFile(folder.path() / "T_del.txt"); }

    morvane::testing::TempDir folder;
    ExportTestHost host;
    ExportTestOwner owner;
    std::shared_ptr<ScriptedSession> session;
    std::shared_ptr<morvane::testing::RecordingSink> log;
    VQDataExporter exporter;
    std::shared_ptr<CODBCManager> connection;
    int result = -99;
    std::string failure;  // the table's error, when it failed
};

const Api::ColumnDesc kVarchar{12, 40, 0, 1, "varchar", 40};
const Api::ColumnDesc kChar5{1, 5, 0, 1, "char", 5};
const Api::ColumnDesc kInt{4, 10, 0, 1, "int", 11};
const Api::ColumnDesc kTimestamp{93, 26, 6, 1, "timestamp", 26};
const Api::ColumnDesc kTimestamp3{93, 23, 3, 1, "timestamp", 23};
const Api::ColumnDesc kDate{91, 10, 0, 1, "date", 10};
const Api::ColumnDesc kDouble{8, 15, 0, 1, "float8", 24};

TEST(TextRows, NullEmptyAndEnclosurePerTarget)
{
    struct Case {
        const char* name;
        DB_VERSION_INFO source, target;
        int format;
        Api::ColumnDesc type;
        std::optional<std::string> value;
        std::string expected;  // the data file
    };
    const std::optional<std::string> null;
    const Case cases[] = {
        {"Oracle leading space", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_ORA), 0, kVarchar, std::string(" a"), "\" a\"\r\n"},
        {"Oracle line delimiter only", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_ORA), 0, kVarchar, std::string("a\r\nb"),
         "a\r\nb\r\n"},
        {"DB2 inner quote", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_DB2), 0, kVarchar, std::string("a\"b"), "\"a\"\"b\"\r\n"},
        {"SAP HANA inner quote", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_SAP_HANA), 0, kVarchar, std::string("a\"b"),
         "\"a\\\"b\"\r\n"},
        {"MySQL NULL", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_MySQL), 0, kVarchar, null, "NULL\r\n"},
        {"MySQL text NULL", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_MySQL), 0, kVarchar, std::string("NULL"), "\"NULL\"\r\n"},
        {"MySQL empty", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_MySQL), 0, kVarchar, std::string(""), "\"\"\r\n"},
        {"PostgreSQL NULL integer", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL), 0, kInt, null, "\\N\r\n"},
        {"PostgreSQL empty", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL), 0, kVarchar, std::string(""), "\r\n"},
        {"SQL Server empty CHAR", Dbms(VQDB_DB_ORA), Dbms(VQDB_DB_MSSQL), 0, kChar5, std::string(""),
         std::string("\0\r\n", 3)},
        {"SQL Server empty VARCHAR", Dbms(VQDB_DB_ORA), Dbms(VQDB_DB_MSSQL), 0, kVarchar, std::string(""), "\"\"\r\n"},
        {"SQL Server CHAR of spaces keeps one", Dbms(VQDB_DB_ORA), Dbms(VQDB_DB_MSSQL), 0, kChar5, std::string("   "),
         " \r\n"},
        {"DB2 CHAR of spaces is enclosed empty", Dbms(VQDB_DB_ORA), Dbms(VQDB_DB_DB2), 0, kChar5, std::string("   "),
         "\"\"\r\n"},
        {"Redshift NULL", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_REDSHIFT), 0, kVarchar, null, "\\N\r\n"},
        {"DB2 time stamp filled", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_DB2), 0, kTimestamp,
         std::string("2024-01-31 13:05:09"), "\"2024-01-31 13:05:09.000000\"\r\n"},
        {"FIX width", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_DB2), 1, Api::ColumnDesc{12, 5, 0, 1, "varchar", 5},
         std::string("42"), "42   \r\n"},
        {"INSERT quote doubled", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL), 4, kVarchar, std::string("O'Brien"),
         "INSERT INTO T (c) OVERRIDING SYSTEM VALUE\r\n   VALUES \r\n(E'O''Brien');\r\n"},
        {"INSERT NULL", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL), 4, kInt, null,
         "INSERT INTO T (c) OVERRIDING SYSTEM VALUE\r\n   VALUES \r\n(NULL);\r\n"},
        // PostgreSQL's NaN and infinities (as the double's own text gives
        // them, which PostgreSQL reads in any case) are literals of text;
        // the digits of a number in a number column stay bare, and a text
        // is an escape string, which reads alike whatever
        // standard_conforming_strings says.
        {"INSERT NaN", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL), 4, kDouble, std::string("NaN"),
         "INSERT INTO T (c) OVERRIDING SYSTEM VALUE\r\n   VALUES \r\n(E'nan');\r\n"},
        {"INSERT Infinity", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL), 4, kDouble, std::string("Infinity"),
         "INSERT INTO T (c) OVERRIDING SYSTEM VALUE\r\n   VALUES \r\n(E'inf');\r\n"},
        {"INSERT -Infinity", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL), 4, kDouble, std::string("-Infinity"),
         "INSERT INTO T (c) OVERRIDING SYSTEM VALUE\r\n   VALUES \r\n(E'-inf');\r\n"},
        {"INSERT number", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL), 4, kDouble, std::string("-1.5e+30"),
         "INSERT INTO T (c) OVERRIDING SYSTEM VALUE\r\n   VALUES \r\n(-1.5e+30);\r\n"},
        {"MySQL INSERT backslash", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_MySQL), 4, kVarchar, std::string("a\\b"),
         "INSERT INTO T (c)\r\n   VALUES \r\n('a\\\\b');\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Export e(c.source, c.target, c.format);
        if (c.format == 1)
            e.host.delim.m_colDelimiter[0] = '\0';
        // The target column's type, which decides whether an INSERT's value
        // may stand bare.
        if (c.format == 4 && c.type.type == kDouble.type)
            e.host.columnType = "DOUBLE PRECISION";
        EXPECT_EQ(c.expected, e.Run({"c"}, {{c.value}}, {c.type})) << e.log->FileText();
        EXPECT_EQ(0, e.result) << e.log->FileText();
    }
}

TEST(TextRows, ValueRules)
{
    struct Case {
        const char* name;
        DB_VERSION_INFO source, target;
        Api::ColumnDesc type;
        std::string value;
        std::string targetType;
        std::vector<std::pair<const char*, const char*>> options;
        std::string expected;
    };
    const Case cases[] = {
        {"hour 24 to 23:59:59.999", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL), kTimestamp3,
         "2024-01-31 24:00:00.000", "TIMESTAMP", {{"CORRECT_24H_TIMESTAMP", "Yes"}}, "2024-01-31 23:59:59.999"},
        {"hour 24 by the option's text", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL), kTimestamp3,
         "2024-01-31 24:00:00.000", "TIMESTAMP", {{"CORRECT_24H_TIMESTAMP", "23:59:58"}}, "2024-01-31 23:59:58"},
        {"hour 24 kept", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL), kTimestamp3, "2024-01-31 24:00:00.000",
         "TIMESTAMP", {{"CORRECT_24H_TIMESTAMP", "No"}}, "2024-01-31 24:00:00.000"},
        {"BC to Oracle", Dbms(VQDB_DB_POSTGRESQL), Dbms(VQDB_DB_ORA), Api::ColumnDesc{93, 22, 0, 1, "timestamp", 22},
         "0044-03-15 00:00:00 BC", "DATE", {}, "\"-0044-03-15 00:00:00\""},
        {"zero time stamp to PostgreSQL", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL),
         Api::ColumnDesc{93, 19, 0, 1, "datetime", 19}, "0000-00-00 00:00:00", "TIMESTAMP", {}, "0001-01-01 00:00:00"},
        // The MySQL family's zero dates, on the plain path and, with a
        // rule of the general path asked for, on that one.
        {"MySQL zero time stamp to PostgreSQL is NULL", Dbms(VQDB_DB_MySQL), Dbms(VQDB_DB_POSTGRESQL),
         Api::ColumnDesc{93, 19, 0, 1, "datetime", 19}, "0000-00-00 00:00:00", "TIMESTAMP", {}, "\\N"},
        {"MariaDB zero month to PostgreSQL is NULL", Dbms(VQDB_DB_MARIADB), Dbms(VQDB_DB_POSTGRESQL), kDate,
         "2024-00-15", "DATE", {}, "\\N"},
        {"MySQL zero day with a fraction to PostgreSQL is NULL", Dbms(VQDB_DB_MySQL), Dbms(VQDB_DB_POSTGRESQL),
         kTimestamp3, "2024-05-00 10:11:12.345", "TIMESTAMP", {{"CHAR_DATA_CASE", "LOWER"}}, "\\N"},
        {"MySQL zero year to PostgreSQL is NULL", Dbms(VQDB_DB_MySQL), Dbms(VQDB_DB_POSTGRESQL), kDate, "0000-03-04",
         "DATE", {{"CHAR_DATA_CASE", "LOWER"}}, "\\N"},
        {"MySQL date without a zero part to PostgreSQL", Dbms(VQDB_DB_MySQL), Dbms(VQDB_DB_POSTGRESQL), kDate,
         "2024-10-01", "DATE", {{"CHAR_DATA_CASE", "LOWER"}}, "2024-10-01"},
        {"zero date to DB2", Dbms(VQDB_DB_MySQL), Dbms(VQDB_DB_DB2), kDate, "0000-00-00", "DATE", {}, "0001-01-01"},
        {"zero month to DB2", Dbms(VQDB_DB_MySQL), Dbms(VQDB_DB_DB2), kDate, "2024-00-15", "DATE", {}, "2024-01-15"},
        {"SQL Server separator of fractions", Dbms(VQDB_DB_SYBASE), Dbms(VQDB_DB_MSSQL),
         Api::ColumnDesc{12, 30, 0, 1, "varchar", 30}, "2024-01-31 13:05:09:123", "DATETIME", {},
         "2024-01-31 13:05:09.123"},
        {"NonStop dates", Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_HPNonStop), kTimestamp, "2024-01-31 13:05:09", "TIMESTAMP",
         {}, "'31/01/24 13:05:09'"},
        {"SQL Server nullable zero date becomes NULL", Dbms(VQDB_DB_MySQL), Dbms(VQDB_DB_MSSQL), kDate, "0000-00-00",
         "DATETIME", {}, ""},
        {"DATETIME range from PostgreSQL rounded", Dbms(VQDB_DB_POSTGRESQL), Dbms(VQDB_DB_MSSQL),
         Api::ColumnDesc{93, 26, 4, 1, "timestamp", 26}, "2024-01-31 12:00:00.1995", "DATETIME",
         {{"CHECK_DATETIME_DATA", "YES"}}, "2024-01-31 12:00:00.200"},
        {"DATETIME out of range", Dbms(VQDB_DB_POSTGRESQL), Dbms(VQDB_DB_MSSQL),
         Api::ColumnDesc{93, 26, 4, 1, "timestamp", 26}, "1600-01-01 00:00:00", "DATETIME",
         {{"CHECK_DATETIME_DATA", "YES"}}, "1753-01-01 00:00:00.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Export e(c.source, c.target, 0);
        e.host.columnType = c.targetType;
        for (const auto& [name, value] : c.options)
            e.Option(name, value);
        if (c.target.dbmsType == VQDB_DB_HPNonStop) {
            e.host.delim.m_quote = '\'';
        }
        const std::string text = e.Run({"c"}, {{c.value}}, {c.type});
        EXPECT_EQ(c.expected + "\r\n", text) << e.log->FileText() << e.log->TraceText().substr(0, 2000);
    }
}

// A VARCHAR value keeps its trailing blanks from the sources that store them
// as data; a CHAR value loses its padding, and so does a VARCHAR of a source
// outside that list.
TEST(TextRows, TrailingBlanksOfVarcharValuesBySource)
{
    struct Case {
        const char* name;
        std::int64_t source;
        Api::ColumnDesc type;
        std::string expected;
    };
    const Case cases[] = {
        {"SQLite (no query set of its own)", kVQDBUnknownDatabaseType, kVarchar, "ab   "},
        {"MySQL", VQDB_DB_MySQL, kVarchar, "ab   "},
        {"MariaDB", VQDB_DB_MARIADB, kVarchar, "ab   "},
        {"PostgreSQL", VQDB_DB_POSTGRESQL, kVarchar, "ab   "},
        {"Ingres", VQDB_DB_INGRES, kVarchar, "ab"},
        {"CHAR padding from SQLite", kVQDBUnknownDatabaseType, kChar5, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Export e(Dbms(c.source), Dbms(VQDB_DB_MySQL), 0);
        const std::string text = e.Run({"c"}, {{std::string("ab   ")}}, {c.type});
        EXPECT_EQ(c.expected + "\r\n", text) << e.log->FileText();
    }
}

TEST(TextRows, IntervalsAndGuidBytesOnTheDescriptor)
{
    ExportTestHost host;
    CConvertRows rows(&host, nullptr, 1);
    auto column = [](const char* type, const std::string& value) {
        auto c = std::make_unique<RSColumnDesc>(1);
        c->AllocateBuffer(64);
        c->SetTypeName(type);
        std::memcpy(c->buffer(), value.data(), value.size());
        c->lengthIndicator = static_cast<SQLLEN>(value.size());
        return c;
    };
    for (const auto& [type, value, expected] :
         {std::tuple<const char*, const char*, const char*>{"INTERVAL HOUR(2) TO MINUTE", "06:00", "0.2500000000"},
          {"INTERVAL DAY(1) TO SECOND", "1 12:00:00", "1.5000000000"},
          {"INTERVAL MINUTE(3) TO SECOND", "90:00", "0.0625000000"},
          {"VARCHAR(10)", "06:00", "06:00"}}) {
        SCOPED_TRACE(type);
        auto c = column(type, value);
        rows.ConvertIntervalToNumber(c.get());
        EXPECT_EQ(expected, std::string(c->buffer(), static_cast<std::size_t>(c->lengthIndicator)));
    }
    auto guid = column("uniqueidentifier", "00112233-4455-6677-8899-AABBCCDDEEFF");
    bool mayEnclose = true;
    rows.IsUniqueidentiferConvertStringToHex(guid.get(), mayEnclose);
    EXPECT_FALSE(mayEnclose);
    EXPECT_EQ(std::string("\"\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC\xDD\xEE\xFF\"", 18),
              std::string(guid->buffer(), static_cast<std::size_t>(guid->lengthIndicator)));
}

TEST(TextRows, OracleTimestampAsMillisecondsInUtc)
{
    // mktime reads local time: the zone is pinned so the figure is fixed.
    // The value stays a time stamp to the CSV rules, which enclose it.
    const char* saved = std::getenv("TZ");
    const std::string keep = saved ? saved : "";
    setenv("TZ", "UTC", 1);
    tzset();
    for (const auto& [value, expected] : {std::pair<std::string, std::string>{"1970-01-01 00:00:00.5", "\"500\""},
                                          {"1970-01-01 00:00:01.123456", "\"1123\""},
                                          {"1970-01-02 00:00:00", "\"86400000\""}}) {
        SCOPED_TRACE(value);
        Export e(Dbms(VQDB_DB_ORA), Dbms(VQDB_DB_MySQL), 0);
        e.host.columnType = "BIGINT";
        EXPECT_EQ(expected + "\r\n", e.Run({"c"}, {{value}}, {Api::ColumnDesc{93, 26, 6, 1, "TIMESTAMP(6)", 26}}))
            << e.log->FileText();
    }
    if (saved)
        setenv("TZ", keep.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(TextRows, XmlRowsAreWellFormedWithValidNames)
{
    Export e(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_ORA), 5);
    const std::string text = e.Run({"First Name", "1st<x>"}, {{std::string("a<b&c"), std::nullopt}},
                                   {kVarchar, kVarchar});
    EXPECT_EQ("<?xml version=\"1.0\"?>\r\n<rowset>\r\n  <row num=\"1\">\r\n    <First_Name>a&lt;b&amp;c</First_Name>\r\n"
              "    <_1st_x_></_1st_x_>\r\n  </row>\r\n</rowset>\r\n",
              text);
    const auto path = e.folder.path() / "T.txt";
    const int lint = std::system(("xmllint --noout '" + path.string() + "'").c_str());
    EXPECT_EQ(0, lint);
}

TEST(TextRows, XmlWithoutRowsHasNoClosingTag)
{
    Export e(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_ORA), 5);
    EXPECT_EQ("", e.Run({"c"}, {}, {kVarchar}));
    EXPECT_EQ(0, e.result);
}

TEST(TextRows, InsertCommitLines)
{
    for (const auto& [rows, expectedCommits] : {std::pair<int, int>{5, 2}, {6, 2}}) {
        Export e(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_ORA), 4);
        e.host.commitCount = 3;
        std::vector<Api::Row> data;
        for (int i = 0; i < rows; ++i)
            data.push_back({std::to_string(i)});
        const std::string text = e.Run({"c"}, data, {kInt});
        std::size_t commits = 0;
        for (std::size_t at = text.find("COMMIT;"); at != std::string::npos; at = text.find("COMMIT;", at + 1))
            ++commits;
        EXPECT_EQ(static_cast<std::size_t>(expectedCommits), commits) << text;
        EXPECT_EQ(rows == 5, text.size() >= 9 && text.compare(text.size() - 7, 7, "COMMIT;") == 0) << text;
    }
}

TEST(TextRows, OracleToDate)
{
    Export e(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_ORA), 4);
    e.host.sqlplusToDate = true;
    EXPECT_NE(std::string::npos, e.Run({"c"}, {{std::string("2024-01-31")}}, {kDate}).find("(TO_DATE('2024-01-31','YYYY-MM-DD'));"));
}

TEST(TextRows, ResolvedColumnDelimiterMovesTheRowToTheConflictFile)
{
    Export e(Dbms(VQDB_DB_ORA), Dbms(VQDB_DB_MSSQL), 0);
    e.host.resolveConflicts = true;
    const std::string text =
        e.Run({"a", "b"}, {{std::string("1"), std::string("x")}, {std::string("2"), std::string("a,b")},
                           {std::string("3"), std::string("y")}},
              {kInt, kVarchar});
    EXPECT_EQ("1,x\r\n3,y\r\n", text);
    EXPECT_EQ("2__MORVANE_CDEL__a,b__MORVANE_LDEL__", e.Conflict());
    EXPECT_TRUE(e.host.needDelFile);
    // Resolved conflicts are not warned about.
    EXPECT_EQ(std::string::npos, e.log->FileText().find("column delimiters")) << e.log->FileText();
}

// A conflict file that cannot be made fails the table, keeps the rows before
// the conflict and names the file in the table's failure (the error used to
// be a bare -1 that only the row loop's catch-all saw).
TEST(TextRows, ConflictFileThatCannotBeMadeFailsTheTableNamingTheFile)
{
    Export e(Dbms(VQDB_DB_ORA), Dbms(VQDB_DB_MSSQL), 0);
    e.host.resolveConflicts = true;
    std::filesystem::create_directory(e.folder.path() / "T_del.txt");
    const std::string text =
        e.Run({"a", "b"}, {{std::string("1"), std::string("x")}, {std::string("2"), std::string("a,b")},
                           {std::string("3"), std::string("y")}},
              {kInt, kVarchar});
    EXPECT_EQ(-1, e.result);
    EXPECT_EQ("1,x\r\n", text);
    EXPECT_NE(std::string::npos, e.failure.find("T_del.txt: creating the conflict rows file failed")) << e.failure;
}

TEST(TextRows, DelimiterEndingAtTheValuesLastByteIsFound)
{
    // A delimiter is looked for wherever it fits inside the value, up to and
    // including the value's last byte: one missed there would end the row
    // early when the file is loaded.
    struct Case {
        const char* column;
        std::string value;
    };
    const Case cases[] = {
        {",", "a,"},
        {"~|", "ab~|"},
        {"~|", "~|"},
        {",", "a\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Export e(Dbms(VQDB_DB_ORA), Dbms(VQDB_DB_MSSQL), 0);
        e.host.resolveConflicts = true;
        std::snprintf(e.host.delim.m_colDelimiter, sizeof e.host.delim.m_colDelimiter, "%s", c.column);
        const std::string text =
            e.Run({"a", "b"}, {{std::string("1"), std::string("x")}, {std::string("2"), c.value}}, {kInt, kVarchar});
        EXPECT_EQ(std::string("1") + c.column + "x\r\n", text);
        EXPECT_NE(std::string::npos, e.Conflict().find("2__MORVANE_CDEL__")) << e.Conflict();
        EXPECT_TRUE(e.host.needDelFile);
    }
}

TEST(TextRows, UnresolvedLineDelimiterIsWarned)
{
    Export e(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_ORA), 0);
    e.Run({"c"}, {{std::string("a\r\nb")}}, {kVarchar});
    EXPECT_NE(std::string::npos, e.log->FileText().find("1 row(s) contain(s) row delimiters")) << e.log->FileText();
}

TEST(TextRows, PostgresRowsTheTextFormatCannotCarryGoToTheConflictFile)
{
    // COPY text reads a raw backslash, line break or column delimiter as
    // syntax: such rows are written again, escaped, into the conflict file.
    Export e(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_POSTGRESQL), 0);
    e.host.delim.m_colDelimiter[0] = '|';
    const std::string text = e.Run({"a", "b"},
                                   {{std::string("1"), std::string("plain, with comma")},
                                    {std::string("2"), std::string("back\\slash")},
                                    {std::string("3"), std::string("pipe|here")},
                                    {std::string("4"), std::string("line\nbreak")},
                                    {std::string("5"), std::nullopt}},
                                   {kInt, kVarchar});
    EXPECT_EQ("1|plain, with comma\r\n5|\\N\r\n", text);
    EXPECT_EQ("2|back\\\\slash\r\n3|pipe\\174here\r\n4|line\\nbreak\r\n", e.Conflict());
    EXPECT_EQ(0, e.result);
}

// The columns and rows each short path is held to the general path's
// output with: widths that hold every value, the era and infinity included.
const std::vector<Api::ColumnDesc> kPlainTypes = {kInt,
                                                  kVarchar,
                                                  kChar5,
                                                  kTimestamp,
                                                  Api::ColumnDesc{93, 22, 0, 1, "timestamp", 22},
                                                  Api::ColumnDesc{91, 13, 0, 1, "date", 13},
                                                  Api::ColumnDesc{2, 12, 2, 1, "numeric", 14}};

Api::Row PlainRow(std::initializer_list<std::optional<std::string>> values) { return Api::Row(values); }

std::vector<Api::Row> PlainRows()
{
    const std::optional<std::string> null;
    return {
        PlainRow({"1", "plain", "ab   ", "2024-01-31 13:05:09.123456", "2024-01-31 13:05:09", "2024-01-31", "12.50"}),
        PlainRow({null, null, null, null, null, null, null}),
        PlainRow({"3", "", "", "2024-01-31 13:05:09", "2024-01-31 13:05:09.5", "0001-01-01", "0.00"}),
        PlainRow({"4", "a,b", "c,d", null, null, null, "-1.25"}),
        PlainRow({"5", "back\\slash", "a\tb", "0000-00-00 00:00:00", "0000-00-00 00:00:00", null, null}),
        PlainRow({"6", "line\nbreak", "x\r", "-0044-03-15 10:11:12.5", "-0044-03-15 10:11:12", null, null}),
        PlainRow({"7", "x  ", "y  ", null, null, null, null}),
        PlainRow({"8", " \"q\" ", "'s'", "2024-01-31 13:05:09 BC", null, "0044-03-15 BC", null}),
        PlainRow({"9", "\\N", "\\", "infinity", "-infinity", "infinity", null}),
    };
}

// The rows of a PostgreSQL, MySQL or MariaDB source for a PostgreSQL target
// take a short path for the columns no value rule can touch; EnterpriseDB's
// rows meet the same rules on the general path. All must write the same data
// and conflict files for values that meet every rule of that path: NULL and
// empty, CHAR padding and VARCHAR blanks, time stamps with and without a
// fraction, the zero time stamp, a year before the common era, the bytes
// COPY text cannot carry raw, quotes, the column delimiter; and a MySQL TIME
// beyond a day is still kept apart.
TEST(TextRows, PlainPostgresColumnsWriteWhatTheGeneralPathWrites)
{
    const std::vector<Api::ColumnDesc>& types = kPlainTypes;
    const std::vector<Api::Row> rows = PlainRows();
    const std::vector<std::string> names = {"i", "v", "c", "ts", "ts0", "d", "n"};
    auto files = [&](std::int64_t source, const std::vector<Api::Row>& given) {
        Export e(Dbms(source), Dbms(VQDB_DB_POSTGRESQL), 0);
        const std::string data = e.Run(names, given, types);
        const std::string text = data + "|conflict|" + e.Conflict();
        EXPECT_EQ(0, e.result) << e.log->FileText();
        return text;
    };
    const std::string general = files(VQDB_DB_ENTERPRISEDB, rows);
    EXPECT_EQ(general, files(VQDB_DB_POSTGRESQL, rows));
    // From the MySQL family a zero time stamp is NULL (on either path).
    std::vector<Api::Row> zeroless = rows;
    for (Api::Row& r : zeroless)
        for (std::optional<std::string>& value : r)
            if (value == "0000-00-00 00:00:00")
                value.reset();
    const std::string withoutZeros = files(VQDB_DB_ENTERPRISEDB, zeroless);
    for (const std::int64_t source : {VQDB_DB_MySQL, VQDB_DB_MARIADB})
        EXPECT_EQ(withoutZeros, files(source, rows)) << source;
    // And what that is, for the first two rows.
    EXPECT_EQ(0u, general.find("1,plain,ab,2024-01-31 13:05:09.123456,")) << general;
    EXPECT_NE(std::string::npos, general.find("\r\n\\N,\\N,\\N,\\N,\\N,\\N,\\N\r\n")) << general;

    // A MySQL TIME beyond PostgreSQL's range leaves the data file.
    Export e(Dbms(VQDB_DB_MARIADB), Dbms(VQDB_DB_POSTGRESQL), 0);
    const std::string text = e.Run({"i", "t"}, {{std::string("1"), std::string("838:59:59")},
                                               {std::string("2"), std::string("10:00:00")}},
                                   {kInt, Api::ColumnDesc{92, 16, 0, 1, "time", 16}});
    EXPECT_EQ("2,10:00:00\r\n", text) << e.log->FileText();
    EXPECT_NE(std::string::npos, e.log->FileText().find("the TIME value 838:59:59")) << e.log->FileText();
}

// A PostgreSQL source's rows for a MySQL-family target take the short path
// as well; EnterpriseDB's meet every rule of the general path. Both must
// write the same data and rejected rows for values that meet each rule the
// MySQL family's rows have: NULL beside the text NULL in either case and
// the empty text, quotes alone, at a value's ends and inside, the column
// delimiter, line breaks and tabs, backslashes, CHAR padding and VARCHAR
// blanks, time stamps with and without a fraction (enclosed between
// commas), and the dates before the common era and infinity, whose rows
// are kept apart; in delimited and in tab-separated rows, with delimiters of
// several bytes and with the conflicts they make resolved.
TEST(TextRows, PlainPostgresColumnsIntoMariaDbWriteWhatTheGeneralPathWrites)
{
    const std::vector<Api::ColumnDesc>& types = kPlainTypes;
    const std::optional<std::string> null;
    std::vector<Api::Row> rows = PlainRows();
    for (Api::Row more : {
        PlainRow({"10", "NULL", "null", null, null, null, null}),
        PlainRow({"11", "\"", "a\"", null, null, null, null}),
        PlainRow({"12", "\"ab\"", "\r\n", null, null, null, null}),
        PlainRow({"13", "a|;b#\nc", "#", null, null, null, null}),
        PlainRow({"14", "~~", "a~~b", null, null, null, null}),
        PlainRow({"15", "|", ";", null, null, null, null}),
         })
        rows.push_back(std::move(more));
    const std::vector<std::string> names = {"i", "v", "c", "ts", "ts0", "d", "n"};
    // Delimited by commas, tab-separated as the MariaDB target's files are,
    // and by delimiters of several bytes with the conflicts resolved.
    struct Layout {
        int format;
        const char* column;
        const char* line;  // nullptr: the host's
        bool resolve;
    };
    Layout layout{0, ",", nullptr, false};
    auto files = [&](std::int64_t source) {
        Export e(Dbms(source), Dbms(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB), layout.format);
        std::snprintf(e.host.delim.m_colDelimiter, sizeof e.host.delim.m_colDelimiter, "%s", layout.column);
        if (layout.line)
            std::snprintf(e.host.delim.m_lineDelimiter, sizeof e.host.delim.m_lineDelimiter, "%s", layout.line);
        e.host.resolveConflicts = layout.resolve;
        const std::string data = e.Run(names, rows, types);
        EXPECT_EQ(0, e.result) << e.log->FileText();
        std::string warnings;
        std::istringstream log(e.log->FileText());
        for (std::string line; std::getline(log, line);)
            if (line.find("Warning(conversion)") != std::string::npos && line.find(", row ") != std::string::npos)
                warnings += line + "\n";
        return data + "|conflict|" + e.Conflict() + "|rejected|" + ReadFile(e.folder.path() / "T_rejected.txt") +
               "|log|" + warnings;
    };
    for (const Layout other : {Layout{0, "|;", "#\n", true}, Layout{0, ",", "~~", false}, Layout{2, "\t", nullptr, true}}) {
        layout = other;
        SCOPED_TRACE(std::string(other.column) + (other.line ? other.line : "") + (other.resolve ? " resolved" : ""));
        const std::string written = files(VQDB_DB_ENTERPRISEDB);
        EXPECT_EQ(written, files(VQDB_DB_POSTGRESQL));
    }
    layout = Layout{2, "\t", nullptr, false};
    const std::string tabs = files(VQDB_DB_ENTERPRISEDB);
    EXPECT_EQ(tabs, files(VQDB_DB_POSTGRESQL));
    // A tab is quoted there, a time stamp is not.
    EXPECT_EQ(0u, tabs.find("1\tplain\tab\t2024-01-31 13:05:09.123456\t")) << tabs;
    EXPECT_NE(std::string::npos, tabs.find("\r\n5\tback\\slash\t\"a\tb\"\t0000-00-00 00:00:00\t")) << tabs;
    layout = Layout{0, ",", nullptr, false};
    const std::string general = files(VQDB_DB_ENTERPRISEDB);
    EXPECT_EQ(general, files(VQDB_DB_POSTGRESQL));
    // What that is: NULL bare, the text NULL and the empty text quoted,
    // the time stamps quoted, and the rows of the other era kept apart.
    EXPECT_EQ(0u, general.find("1,plain,ab,\"2024-01-31 13:05:09.123456\",")) << general;
    EXPECT_NE(std::string::npos, general.find("\r\nNULL,NULL,NULL,NULL,NULL,NULL,NULL\r\n")) << general;
    EXPECT_NE(std::string::npos, general.find("\r\n10,\"NULL\",\"null\",NULL,")) << general;
    EXPECT_NE(std::string::npos, general.find("\r\n3,\"\",\"\",")) << general;
    EXPECT_NE(std::string::npos, general.find("\r\n11,\"\"\"\",\"a\"\"\",")) << general;
    EXPECT_NE(std::string::npos, general.find("the value 2024-01-31 13:05:09 BC has no MySQL-family date")) << general;
    EXPECT_EQ(std::string::npos, general.find("\r\n8,")) << general;
    EXPECT_NE(std::string::npos, general.find("|rejected|8,")) << general;
}

// The MySQL family has no NaN and no infinity, and its DECIMAL(P,S) holds
// P - S digits before the point and S after: a row with another number is
// kept apart and named with its column and value, whichever road its value
// takes (the plain rows of a PostgreSQL source, the general path of the
// others); zeros at either end, a sign and an exponent are read as the
// server reads them. A target type of text takes any of them. (The
// scripted driver gives a floating column's value as C prints the double.)
TEST(TextRows, NumbersTheMySqlFamilyCannotHoldKeepTheirRowApart)
{
    const Api::ColumnDesc kDouble{8, 15, 0, 1, "float8", 24};
    // A scale of 2 at the source as in the target: a scale of the result
    // set beyond the target's says the asked-for type is not the DDL's.
    const Api::ColumnDesc kNumeric{2, 40, 2, 1, "numeric", 42};
    const Api::ColumnDesc kWide{2, 65, 30, 1, "numeric", 80};
    const auto value = [](const char* text) { return std::optional<std::string>(text); };
    const struct {
        const char* d;   // into DOUBLE
        const char* n;   // into DECIMAL(10,2)
        const char* w;   // into DECIMAL(65,30)
        const char* t;   // into TEXT
        const char* named;  // the log's words of it, nullptr where it is written
    } cases[] = {
        {"1.5", "12345678.25", "1", "NaN", nullptr},
        {"-1.5e+300", "-0.5", "-12345678901234567890123456789012345.123456789012345678901234567891", "x", nullptr},
        {"1.5", "00012345678.2500", "1.0000000000000000000000000000000000000", "x", nullptr},
        {"1.5", "1.25e3", "1e-30", "x", nullptr},
        {"NaN", "1", "1", "x", "column d, row 5: the value nan has no MySQL-family number"},
        {"Infinity", "1", "1", "x", "column d, row 6: the value inf has no MySQL-family number"},
        {"-Infinity", "1", "1", "x", "column d, row 7: the value -inf has no MySQL-family number"},
        {"1", "NaN", "1", "x", "column n, row 8: the value NaN has no MySQL-family number"},
        {"1", "123456789", "1", "x",
         "column n, row 9: the value 123456789 needs 9 digit(s) before the point and 0 after, and the column's "
         "DECIMAL(10,2) holds 8 and 2"},
        {"1", "0.125", "1", "x", "column n, row 10: the value 0.125 needs 0 digit(s) before the point and 3 after"},
        {"1", "1.25e8", "1", "x", "column n, row 11: the value 1.25e8 needs 9 digit(s) before the point and 0 after"},
        {"1", "1", "1234567890123456789012345678901234567890", "x",
         "column w, row 12: the value 1234567890123456789012345678901234567890 needs 40 digit(s) before the point"},
        {"1", "1", "0.1234567890123456789012345678901234", "x",
         "column w, row 13: the value 0.1234567890123456789012345678901234 needs 0 digit(s) before the point and 34"},
        {"1", "1", "1e-31", "x", "column w, row 14: the value 1e-31 needs 0 digit(s) before the point and 31 after"},
    };
    std::vector<Api::Row> rows;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        rows.push_back({value(std::to_string(i + 1).c_str()), value(cases[i].d), value(cases[i].n), value(cases[i].w),
                        value(cases[i].t)});
    for (const std::int64_t source : {VQDB_DB_POSTGRESQL, VQDB_DB_MSSQL}) {
        SCOPED_TRACE(source);
        Export e(Dbms(source), Dbms(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB), 0);
        e.host.columnTypes = {{"k", "INT"}, {"d", "DOUBLE"}, {"n", "DECIMAL(10,2)"}, {"w", "DECIMAL(65,30)"},
                              {"t", "LONGTEXT"}};
        const std::string data = e.Run({"k", "d", "n", "w", "t"}, rows, {kInt, kDouble, kNumeric, kWide, kNumeric});
        EXPECT_EQ(0, e.result) << e.log->FileText();
        const std::string log = e.log->FileText();
        const std::string rejected = ReadFile(e.folder.path() / "T_rejected.txt");
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const std::string row = (i == 0 ? "" : "\n") + std::to_string(i + 1) + ",";
            if (!cases[i].named) {
                EXPECT_NE(std::string::npos, data.find(row + cases[i].d + "," + cases[i].n + "," + cases[i].w + ","))
                    << row << data;
                continue;
            }
            EXPECT_NE(std::string::npos, log.find(cases[i].named)) << cases[i].named << "\n" << log;
            EXPECT_EQ(std::string::npos, data.find("\n" + std::to_string(i + 1) + ",")) << row << data;
            EXPECT_NE(std::string::npos, rejected.find(std::to_string(i + 1) + ",")) << row << rejected;
        }
    }
}

// A zero date of the MySQL family is NULL in a PostgreSQL target, counted in
// one warning for its column at the table's end; in a NOT NULL column, where
// NULL would fail the whole load, its row is kept apart and named.
TEST(TextRows, MySqlZeroDatesAreNullOrKeptApartInPostgreSql)
{
    Export e(Dbms(VQDB_DB_MARIADB), Dbms(VQDB_DB_POSTGRESQL), 0);
    const Api::ColumnDesc notNull{91, 10, 0, 0, "date", 10};
    const auto value = [](const char* text) { return std::optional<std::string>(text); };
    const std::string text = e.Run({"k", "d", "n"},
                                   {{value("1"), value("0000-00-00"), value("2020-01-01")},
                                    {value("2"), value("2020-01-02"), value("2020-00-03")},
                                    {value("3"), value("2020-07-00"), value("2020-01-04")},
                                    {value("4"), std::nullopt, value("2020-01-05")}},
                                   {kInt, kDate, notNull});
    EXPECT_EQ("1,\\N,2020-01-01\r\n3,\\N,2020-01-04\r\n4,\\N,2020-01-05\r\n", text) << e.log->FileText();
    const std::string log = e.log->FileText();
    EXPECT_NE(std::string::npos, log.find("column d: 2 zero date(s)")) << log;
    EXPECT_NE(std::string::npos, log.find("column n, row 2: the zero date 2020-00-03")) << log;
    EXPECT_EQ(std::string::npos, log.find("column n: ")) << log;
}

TEST(TextRows, PartFilesBreakAtRowBoundaries)
{
    Export e(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_DB2), 0);
    e.host.partSize = 1000;
    std::vector<Api::Row> rows;
    for (char c : {'a', 'b', 'c', 'd', 'e', 'f', 'g'})
        rows.push_back({std::string(298, c)});
    const std::string first = e.Run({"c"}, rows, {Api::ColumnDesc{12, 400, 0, 1, "varchar", 400}});
    EXPECT_EQ(0, e.result) << e.log->FileText();
    const std::string second = ReadFile(e.folder.path() / "T2.txt");
    const std::string third = ReadFile(e.folder.path() / "T3.txt");
    // Rows of 300 bytes: the fourth starts at 900, within the part, and the
    // part ends with the third row.
    EXPECT_EQ(900u, first.size());
    EXPECT_EQ(std::string(298, 'a') + "\r\n", first.substr(0, 300));
    EXPECT_EQ(std::string(298, 'd') + "\r\n", second.substr(0, 300));
    EXPECT_EQ(first + second + third, [] {
        std::string all;
        for (char c : {'a', 'b', 'c', 'd', 'e', 'f', 'g'})
            all += std::string(298, c) + "\r\n";
        return all;
    }());
    EXPECT_EQ(2, e.host.dataPart);
}

TEST(TextRows, StartRowAndMaximumRows)
{
    std::vector<Api::Row> rows;
    for (int i = 1; i <= 20; ++i)
        rows.push_back({std::to_string(i)});
    {
        Export e(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_DB2), 0);
        e.host.startRow = 3;
        e.host.maxRows = 10;
        const std::string text = e.Run({"c"}, rows, {kInt});
        EXPECT_EQ("3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n", text);
        EXPECT_NE(std::string::npos, e.log->FileText().find("Searching for rows starting with 3")) << e.log->FileText();
        EXPECT_NE(std::string::npos, e.log->FileText().find("Data exported: Ok (10 rows exported, 0Kb")) << e.log->FileText();
    }
    {
        Export e(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_DB2), 0);
        e.Run({"c"}, {}, {kInt});
        EXPECT_NE(std::string::npos, e.log->FileText().find("Data exported: Ok (0 rows exported, 0Kb")) << e.log->FileText();
        EXPECT_EQ(std::string::npos, e.log->FileText().find("Searching")) << e.log->FileText();
    }
}

TEST(TextRows, ColumnNamesFirstRow)
{
    Export e(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_DB2), 0);
    e.host.columnNamesFirst = true;
    // The name row's descriptors have no SQL type: the names are written
    // as they are, with the same delimiters.
    EXPECT_EQ("id,the name\r\n1,x\r\n", e.Run({"id", "the name"}, {{std::string("1"), std::string("x")}},
                                                         {kInt, kVarchar}));
}

TEST(TextRows, OutFilesNameCannotLeaveTheOutputFolder)
{
    for (const char* name : {"../escape", "a/../../escape"}) {
        SCOPED_TRACE(name);
        Export e(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_DB2), 0);
        e.host.filesName = name;
        e.Run({"c"}, {{std::string("1")}}, {kInt});
        EXPECT_EQ(-1, e.result);
        EXPECT_FALSE(std::filesystem::exists(e.folder.path().parent_path() / "escape.txt"));
        EXPECT_NE(std::string::npos, e.log->FileText().find("Data exported: Skipped")) << e.log->FileText();
    }
}

TEST(TextRows, LobNamesStayInsideTheLobFolder)
{
    Export e(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_DB2), 0);
    e.host.outTextFileName = "T.txt";
    e.host.filesName = "../../evil";
    e.host.lobsInside = false;
    e.host.columnType = "CLOB";
    e.Run({"c"}, {{std::string("lob value")}}, {Api::ColumnDesc{-1, 2147483647, 0, 1, "text", 0}});
    EXPECT_EQ(0, e.result) << e.log->FileText();
    // The name is one component below the LOB folder, whatever it holds.
    EXPECT_EQ("lob value", ReadFile(e.folder.path() / "lobs" / ".._.._evil" / ".._.._evil.0"));
    EXPECT_EQ(".._.._evil/.._.._evil.0\r\n", ReadFile(e.folder.path() / "T.txt"));
    EXPECT_FALSE(std::filesystem::exists(e.folder.path().parent_path() / "evil"));
}

TEST(TextRows, TrimCutsOnlyTheEndOfALongValue)
{
    // Blanks that end a piece but not the value stay; those that end the
    // value go, also when they span pieces.
    const std::string inner = "a" + std::string(70000, ' ') + "b";
    Export e(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_DB2), 0);
    e.Option("TRIM_TRAILING_BLANKS_IN_CHAR", "Yes");
    const std::string text = e.Run({"c"}, {{inner + std::string(70000, ' ') + "\r\n "}},
                                   {Api::ColumnDesc{-1, 2147483647, 0, 1, "text", 0}});
    EXPECT_EQ(inner + "\r\n", text);
}

TEST(TextRows, ValueLongerThanTheRowBufferIsWrittenWhole)
{
    const std::string big(1500000, 'x');
    Export e(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_DB2), 0);
    const std::string text = e.Run({"id", "c"}, {{std::string("1"), big}},
                                   {kInt, Api::ColumnDesc{12, 2000000, 0, 1, "varchar", 2000000}});
    EXPECT_EQ("1," + big + "\r\n", text);
}

TEST(TextRows, ReplayKeeperFileIsTheOwnersOnly)
{
    RSColumnDesc column(1);
    column.AllocateBuffer(65501);
    column.CreateDataKeeper(true);
    for (int piece = 0; piece < 3; ++piece) {
        std::memset(column.buffer(), 'a' + piece, 65500);
        column.lengthIndicator = 65500;
        column.SaveData();
    }
    auto* keeper = dynamic_cast<DataSaver*>(column.keeper());
    ASSERT_NE(nullptr, keeper);
    ASSERT_TRUE(keeper->DataInFile());
    const auto perms = std::filesystem::status(keeper->FilePath().str()).permissions();
    EXPECT_EQ(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
              perms & std::filesystem::perms::all);
    // Read back piece by piece, as the conflict-file pass does.
    ASSERT_TRUE(column.SavedDataP());
    for (int piece = 0; piece < 3; ++piece) {
        const int more = column.LoadData();
        EXPECT_EQ(piece < 2 ? 1 : 0, more);
        ASSERT_EQ(65500, column.lengthIndicator);
        EXPECT_EQ('a' + piece, column.buffer()[65499]);
    }
}

// An engine whose fetch fails on the third row, as a driver that drops the
// connection mid-table would.
class FailingFetchRows : public CConvertRows {
public:
    using CConvertRows::CConvertRows;
    short Fetch() override
    {
        if (++m_calls == 3)
            throw std::runtime_error("connection lost");
        return CConvertRows::Fetch();
    }
    int m_calls = 0;
};

TEST(TextRows, ExceptionWhileFetchingFailsTheTable)
{
    Export e(Dbms(VQDB_DB_MSSQL), Dbms(VQDB_DB_DB2), 0);
    e.Run({"c"}, {}, {kInt});  // sets the exporter up
    const std::string query = "select * from T";
    Api::Script script;
    script.sets.push_back(Api::ResultSet{{"c"}, {{std::string("1")}, {std::string("2")}, {std::string("3")}}, {kInt}});
    e.session->api->queries[query] = script;
    ASSERT_EQ(0, e.exporter.Execute(nullptr, query));
    FailingFetchRows engine(&e.host, &e.exporter, 0);
    EXPECT_EQ(-1, engine.compute(nullptr));
    EXPECT_NE(std::string::npos, e.log->FileText().find("Data exported: Failed (2 rows exported")) << e.log->FileText();
    EXPECT_NE(std::string::npos, e.log->TraceText().find("Fetch() column TERMINATED")) << e.log->TraceText();
    // Rows gather in the row buffer between writes: those read before the
    // failure still reach the data file.
    EXPECT_EQ("1\r\n2\r\n", ReadFile(e.folder.path() / "T.txt"));
}

} // namespace
