#include "cache/DatabaseApiOpt.h"

#include "runtime/logging/ILog.h"
#include "runtime/logging/LogWrapper.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Keeps the interpreter's trace lines out of the process-wide buffer.
class DiscardingLog : public ILog {
public:
    void SetTraceMode(bool) override {}
    void WriteLog(const char*) override {}
    void WriteLogScreen(const char*) override {}
    void WriteTrace(const char*) override {}
    void WriteTraceFV(const char*, va_list) override {}
    void WriteTraceF(const char*, ...) override {}
    void WriteLogFile(const char*) override {}
    void SetLog(bool) override {}
    void WriteProfile(const char*) override {}
    unsigned char GetTraceLevel() const override { return 0; }
};

struct DiscardTraces {
    DiscardTraces() { CLogWrapper::Init(std::make_shared<DiscardingLog>()); }
    ~DiscardTraces() { CLogWrapper::Init(nullptr); }
};

using Char = CDatabaseApi::Char;
using Len = CDatabaseApi::Len;

Char* Text(std::string& s) { return reinterpret_cast<Char*>(s.data()); }

// A back end with one small cached table, reached only through the driver
// API as the catalogue lists reach it.
std::unique_ptr<CDatabaseApi> MakeBackEnd()
{
    auto api = std::make_unique<CDatabaseApiOpt>();
    OptTable& t = api->SystemTables()["PG_CLASS"];
    t.name = "PG_CLASS";
    t.columns = {"OID", "RELNAME", "RELPAGES"};
    t.rows = {{"10", "t\xC3\xA9st", "2.5"}, {"7", "", "NULL"}, {"-70000", "abcdef", "x"}};
    for (size_t r = 0; r < t.rows.size(); ++r)
        t.keys["OID"].emplace(t.rows[r][0], r);
    return api;
}

TEST(CDatabaseApiOpt, RunsAScriptAndConvertsBoundCells)
{
    auto api = MakeBackEnd();
    EXPECT_EQ(api->type(), 4);
    std::string script = "foreach c in PG_CLASS { output c.OID as OID output c.RELNAME as NAME output c.RELPAGES as P } "
                         "order by OID";
    ASSERT_EQ(api->SQLPrepare(nullptr, Text(script), -3), 0);
    ASSERT_EQ(api->SQLExecute(nullptr), 0);
    short columns = 0;
    EXPECT_EQ(api->SQLNumResultCols(nullptr, &columns), 0);
    EXPECT_EQ(columns, 3);

    int32_t oid = 0;
    int16_t shortOid = 0;
    char16_t name[4] = {};
    double pages = 0;
    Len oidLen = 0, nameLen = 0, pagesLen = 0;
    ASSERT_EQ(api->SQLBindCol(nullptr, 1, -16, &oid, 4, &oidLen), 0);
    ASSERT_EQ(api->SQLBindCol(nullptr, 2, -8, name, sizeof name, &nameLen), 0);
    ASSERT_EQ(api->SQLBindCol(nullptr, 3, 8, &pages, 8, &pagesLen), 0);

    ASSERT_EQ(api->SQLFetch(nullptr), 0);
    EXPECT_EQ(oid, -70000);
    // Cut to the buffer: three UTF-16 units and the NUL.
    EXPECT_EQ(std::u16string(name), u"abc");
    EXPECT_EQ(nameLen, 6);
    EXPECT_EQ(pages, 0.0);
    Len shortLen = 0;
    EXPECT_EQ(api->SQLGetData(nullptr, 0, -15, &shortOid, 2, &shortLen), 0);
    EXPECT_EQ(shortOid, -4464); // the low 16 bits of -70000
    EXPECT_EQ(shortLen, 2);

    ASSERT_EQ(api->SQLFetch(nullptr), 0);
    EXPECT_EQ(oid, 7);
    EXPECT_EQ(nameLen, -1); // an empty cell is NULL for every type but text
    EXPECT_EQ(pagesLen, -1);
    char text[8] = "zzzzzzz";
    Len textLen = 0;
    EXPECT_EQ(api->SQLGetData(nullptr, 1, 1, text, sizeof text, &textLen), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(textLen, 0);

    ASSERT_EQ(api->SQLFetch(nullptr), 0);
    EXPECT_EQ(oid, 10);
    EXPECT_EQ(std::u16string(name), u"t\u00E9s");
    EXPECT_EQ(pages, 2.5);
    // Narrow text never passes the buffer; a length of 0 writes nothing.
    char small[3] = {'q', 'q', 'q'};
    EXPECT_EQ(api->SQLGetData(nullptr, 1, 1, small, 3, &textLen), 0);
    EXPECT_STREQ(small, "t\xC3");
    EXPECT_EQ(textLen, 2);
    small[0] = 'q';
    EXPECT_EQ(api->SQLGetData(nullptr, 1, 1, small, 0, &textLen), 0);
    EXPECT_EQ(small[0], 'q');
    EXPECT_EQ(textLen, 5);
    // Past the last column: NULL.
    EXPECT_EQ(api->SQLGetData(nullptr, 7, 1, small, 3, &textLen), 0);
    EXPECT_EQ(textLen, -1);

    EXPECT_EQ(api->SQLFetch(nullptr), 100);
}

TEST(CDatabaseApiOpt, KeyLookupAndFailures)
{
    DiscardTraces traces;
    auto api = MakeBackEnd();
    std::string keyed = "foreach c in PG_CLASS where key c.OID = '7' output c.OID as OID";
    ASSERT_EQ(api->SQLExecDirect(nullptr, Text(keyed), -3), 0);
    char oid[8] = {};
    Len len = 0;
    api->SQLBindCol(nullptr, 1, 1, oid, sizeof oid, &len);
    ASSERT_EQ(api->SQLFetch(nullptr), 0);
    EXPECT_STREQ(oid, "7");
    EXPECT_EQ(api->SQLFetch(nullptr), 100);

    // A target type the back end does not convert fails the fetch.
    ASSERT_EQ(api->SQLExecDirect(nullptr, Text(keyed), -3), 0);
    unsigned char binary[8] = {};
    api->SQLBindCol(nullptr, 1, -2, binary, sizeof binary, &len);
    EXPECT_EQ(api->SQLFetch(nullptr), -1);

    // Executing without a compiled script, and a second execution.
    EXPECT_EQ(api->SQLExecute(nullptr), -1);
    std::string broken = "foreach c in PG_CLASS output c.NOPE as X";
    EXPECT_EQ(api->SQLPrepare(nullptr, Text(broken), -3), -1);
    std::string failing = "foreach c in PG_CLASS output substr('a', 9, 1) as X";
    EXPECT_EQ(api->SQLExecDirect(nullptr, Text(failing), -3), -1);

    // No result columns.
    std::string none = "";
    ASSERT_EQ(api->SQLExecDirect(nullptr, Text(none), -3), 0);
    short columns = 5;
    EXPECT_EQ(api->SQLNumResultCols(nullptr, &columns), -1);
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(api->SQLGetData(nullptr, 0, 1, oid, sizeof oid, &len), -1);
}

TEST(CDatabaseApiOpt, DescriptionsAndConnection)
{
    auto api = MakeBackEnd();
    char name[3] = {};
    short nameLen = 0;
    Len number = 0;
    EXPECT_EQ(api->SQLColAttribute(nullptr, 1, 1011, name, sizeof name, &nameLen, &number), 0);
    EXPECT_STREQ(name, "CH");
    EXPECT_EQ(nameLen, 4);
    EXPECT_EQ(api->SQLColAttribute(nullptr, 1, 6, nullptr, 0, nullptr, &number), 0);
    int32_t display = 0;
    std::memcpy(&display, &number, sizeof display);
    EXPECT_EQ(display, -1);
    EXPECT_EQ(api->SQLColAttribute(nullptr, 1, 2, nullptr, 0, nullptr, nullptr), -1);

    std::string dsn = "cachedsn";
    EXPECT_EQ(api->SQLConnect(nullptr, Text(dsn), -3, nullptr, 0, nullptr, 0), 0);
    char server[5] = {};
    EXPECT_EQ(api->SQLDataSources(nullptr, 1, reinterpret_cast<Char*>(server), sizeof server, nullptr, nullptr, 0,
                                  nullptr),
              0);
    EXPECT_STREQ(server, "cach");
    EXPECT_EQ(api->SQLDriverConnect(nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(static_cast<CDatabaseApiOpt&>(*api).DataSourceName().str(), "");
    CDatabaseApi::Handle connection = nullptr;
    EXPECT_EQ(api->SQLAllocConnect(nullptr, &connection), 0);
    EXPECT_EQ(connection, reinterpret_cast<CDatabaseApi::Handle>(1));
    EXPECT_EQ(api->SQLTablesW(nullptr, "", "", "", ""), -1);
    EXPECT_EQ(api->SQLAllocHandle(1, nullptr, nullptr), 0);
}

} // namespace
