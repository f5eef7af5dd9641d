// The scripted driver API answers as a driver would: later tests rely on
// its binding, piecewise reads, result sets and diagnostics.
#include "support/scripted/ScriptedDatabaseApi.h"

#include "encoding/SqlWchar.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace {

using VQDBTesting::ScriptedDatabaseApi;

// Allocates a statement handle for a test on a made-up non-null connection value, so no real
// connection is needed. It checks with EXPECT because the ASSERT macros return without a value and
// compile only in void functions.
void* Statement(ScriptedDatabaseApi& api)
{
    void* statement = nullptr;
    EXPECT_EQ(api.SQLAllocStmt(reinterpret_cast<void*>(0x10), &statement), SQL_SUCCESS);
    return statement;
}

TEST(ScriptedDatabaseApi, BoundColumnsAreCutToTheirBufferWithTheWholeLength)
{
    ScriptedDatabaseApi api;
    api.AddResult("select", {"name", "n"}, {{"abcdef", "42"}, {std::nullopt, "-7"}});
    void* s = Statement(api);
    ASSERT_EQ(api.SQLExecDirectW(s, "select"), SQL_SUCCESS);
    SQLWCHAR name[4] = {};
    SQLLEN nameLength = 0;
    SQLINTEGER number = 0;
    SQLLEN numberLength = 0;
    // Buffer sizes count bytes, not characters: four two-byte units are 8 bytes, which leaves room
    // for three characters and the terminator.
    ASSERT_EQ(api.SQLBindCol(s, 1, SQL_C_WCHAR, name, sizeof name, &nameLength), SQL_SUCCESS);
    ASSERT_EQ(api.SQLBindCol(s, 2, SQL_C_SLONG, &number, sizeof number, &numberLength), SQL_SUCCESS);
    ASSERT_EQ(api.SQLFetch(s), SQL_SUCCESS);
    EXPECT_EQ(Vqe::SqlWcharToUTF8String(name, sizeof name).str(), "abc");
    // The length reports the whole value in bytes, not what fitted: six characters of "abcdef" at
    // two bytes each make 12, though only "abc" was stored.
    EXPECT_EQ(nameLength, 12);
    EXPECT_EQ(number, 42);
    ASSERT_EQ(api.SQLFetch(s), SQL_SUCCESS);
    // A null arrives through the length variable alone, so a caller must check it before reading
    // the buffer. The bindings outlive a fetch, which is why the second row reaches the same
    // variables.
    EXPECT_EQ(nameLength, SQL_NULL_DATA);
    EXPECT_EQ(number, -7);
    EXPECT_EQ(api.SQLFetch(s), SQL_NO_DATA);
    EXPECT_EQ(api.SQLFreeStmt(s, SQL_DROP), SQL_SUCCESS);
    EXPECT_EQ(api.OpenStatements(), 0u);
}

TEST(ScriptedDatabaseApi, GetDataHandsOutPiecesUntilNoData)
{
    ScriptedDatabaseApi api;
    api.AddResult("select", {"v", "w"}, {{"héllo wörld", std::nullopt}});
    void* s = Statement(api);
    ASSERT_EQ(api.SQLExecDirectW(s, "select"), SQL_SUCCESS);
    ASSERT_EQ(api.SQLFetch(s), SQL_SUCCESS);
    std::vector<SQLWCHAR> whole;
    SQLWCHAR piece[5] = {};
    SQLLEN length = 0;
    SQLRETURN rc = SQL_SUCCESS_WITH_INFO;
    int calls = 0;
    // SQL_SUCCESS_WITH_INFO means more of the value remains. The 11 characters come as 4, 4 and 3:
    // two passes through this loop, then a last piece with SQL_SUCCESS that ends it and is still
    // to be appended.
    while ((rc = api.SQLGetData(s, 1, SQL_C_WCHAR, piece, sizeof piece, &length)) == SQL_SUCCESS_WITH_INFO) {
        // The fifth unit of a full piece is the terminator; copying it would put a zero inside the
        // joined text.
        whole.insert(whole.end(), piece, piece + 4);
        ++calls;
    }
    ASSERT_EQ(rc, SQL_SUCCESS);
    for (int i = 0; i < 4 && piece[i]; ++i)
        whole.push_back(piece[i]);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Vqe::SqlWcharToUTF8String(whole.data(), static_cast<long>(whole.size() * 2)).str(), "héllo wörld");
    EXPECT_EQ(api.SQLGetData(s, 1, SQL_C_WCHAR, piece, sizeof piece, &length), SQL_NO_DATA);
    // A null column still succeeds once to deliver SQL_NULL_DATA, and only the next read reports
    // SQL_NO_DATA.
    EXPECT_EQ(api.SQLGetData(s, 2, SQL_C_WCHAR, piece, sizeof piece, &length), SQL_SUCCESS);
    EXPECT_EQ(length, SQL_NULL_DATA);
    EXPECT_EQ(api.SQLGetData(s, 2, SQL_C_WCHAR, piece, sizeof piece, &length), SQL_NO_DATA);
}

TEST(ScriptedDatabaseApi, ResultSetsFailuresAndTheCallLog)
{
    ScriptedDatabaseApi api;
    // Two results added under the same statement text become successive result sets of one
    // execution, in the order added.
    api.AddResult("two", {"a"}, {{"1"}});
    api.AddResult("two", {"b", "c"}, {});
    api.AddFailure("bad", 942, "ORA-00942: table or view does not exist");
    api.info[SQL_DBMS_NAME] = "Oracle";
    api.numbers[SQL_IDENTIFIER_CASE] = 1;
    void* s = Statement(api);
    ASSERT_EQ(api.SQLExecDirectW(s, "two"), SQL_SUCCESS);
    SQLSMALLINT count = 0;
    api.SQLNumResultCols(s, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(api.SQLMoreResults(s), SQL_SUCCESS);
    api.SQLNumResultCols(s, &count);
    EXPECT_EQ(count, 2);
    CDatabaseApi::Text name;
    SQLLEN number = 0;
    EXPECT_EQ(api.SQLColAttributeW(s, 2, SQL_DESC_NAME, name, &number), SQL_SUCCESS);
    EXPECT_EQ(name.str(), "c");
    EXPECT_EQ(api.SQLFetch(s), SQL_NO_DATA);
    EXPECT_EQ(api.SQLMoreResults(s), SQL_NO_DATA);

    EXPECT_EQ(api.SQLExecDirectW(s, "bad"), SQL_ERROR);
    CDatabaseApi::Text state;
    CDatabaseApi::Text message;
    SQLINTEGER native = 0;
    EXPECT_EQ(api.SQLErrorW(nullptr, nullptr, s, state, &native, message), SQL_SUCCESS);
    EXPECT_EQ(native, 942);
    EXPECT_EQ(message.str(), "ORA-00942: table or view does not exist");
    // Reading a diagnostic consumes it, so a loop that drains errors until SQL_NO_DATA ends.
    EXPECT_EQ(api.SQLErrorW(nullptr, nullptr, s, state, &native, message), SQL_NO_DATA);
    EXPECT_EQ(api.SQLExecDirectW(s, "unscripted"), SQL_ERROR);

    CDatabaseApi::Text dbms;
    EXPECT_EQ(api.SQLGetInfoW(nullptr, SQL_DBMS_NAME, dbms), SQL_SUCCESS);
    EXPECT_EQ(dbms.str(), "Oracle");
    EXPECT_EQ(api.SQLGetInfoW(nullptr, SQL_DBMS_VER, dbms), SQL_ERROR);
    SQLUSMALLINT identifierCase = 0;
    EXPECT_EQ(api.SQLGetInfo(nullptr, SQL_IDENTIFIER_CASE, &identifierCase, sizeof identifierCase, nullptr),
              SQL_SUCCESS);
    EXPECT_EQ(identifierCase, 1);

    EXPECT_TRUE(api.Called("SQLExecDirectW two"));
    // The count matches the function name whatever the statement text and includes failed calls:
    // "two", "bad" and "unscripted".
    EXPECT_EQ(api.CountCalls("SQLExecDirectW"), 3u);
}

} // namespace
