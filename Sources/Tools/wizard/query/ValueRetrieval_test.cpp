// The value retrieval rules on a scripted SQLGetData that behaves like a
// driver: chunks cut to the buffer less its terminator, the remaining
// length or SQL_NO_TOTAL reported, NULL, errors.
#include "query/OdbcConnection.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

namespace {

// Serves one value in the pieces a driver would.
struct ScriptedValue {
    QByteArray bytes;  // UTF-16LE for wide targets, local 8-bit otherwise
    bool null = false;
    bool noTotal = false;
    bool failOnSecondCall = false;
    qsizetype served = 0;
    std::vector<SQLLEN> lengths;  // the buffer lengths asked with

    SQLRETURN operator()(SQLSMALLINT target, SQLPOINTER at, SQLLEN length, SQLLEN* indicator)
    {
        lengths.push_back(length);
        if (failOnSecondCall && lengths.size() == 2)
            return SQL_ERROR;
        if (null) {
            *indicator = SQL_NULL_DATA;
            return SQL_SUCCESS;
        }
        const qsizetype left = bytes.size() - served;
        if (left <= 0 && served > 0)
            return SQL_NO_DATA;
        const qsizetype terminator = target == SQL_C_WCHAR ? 2 : 1;
        const qsizetype room = std::max<qsizetype>(0, length - terminator);
        const qsizetype n = std::min(left, target == SQL_C_WCHAR ? room / 2 * 2 : room);
        std::memcpy(at, bytes.constData() + served, static_cast<std::size_t>(n));
        std::memset(static_cast<char*>(at) + n, 0, static_cast<std::size_t>(terminator));
        served += n;
        *indicator = noTotal && n < left ? SQL_NO_TOTAL : static_cast<SQLLEN>(left);
        return n < left ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
    }
};

QByteArray utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

QVariant read(std::int16_t type, ScriptedValue& script, std::uint64_t maxValueBytes = 10240, bool* ok = nullptr)
{
    QByteArray buffer(1024, '\0');
    QVariant value;
    const bool done = readColumnValue(
        type, buffer, maxValueBytes,
        [&](SQLSMALLINT t, SQLPOINTER at, SQLLEN length, SQLLEN* indicator) {
            // No call may be given more room than the buffer has.
            EXPECT_LE(static_cast<char*>(at) + length, buffer.data() + buffer.size());
            return script(t, at, length, indicator);
        },
        value);
    if (ok)
        *ok = done;
    return value;
}

} // namespace

TEST(ValueRetrieval, WideValuesGrowByTheRemainingLengthOrDouble)
{
    const QString long5000 = QString(5000, QChar(0x416));
    ScriptedValue reported{utf16(long5000)};
    EXPECT_EQ(read(SQL_WVARCHAR, reported).toString(), long5000);
    EXPECT_EQ(reported.lengths.size(), 2u);

    // A driver that does not say how much is left: the buffer doubles.
    ScriptedValue unknown{utf16(long5000)};
    unknown.noTotal = true;
    EXPECT_EQ(read(SQL_WLONGVARCHAR, unknown, 1000000).toString(), long5000);
    for (std::size_t i = 1; i < unknown.lengths.size(); ++i)
        EXPECT_GT(unknown.lengths[i], 0);

    // Past maxValueBytes the value stops where the last chunk ended.
    ScriptedValue capped{utf16(QString(20000, 'w'))};
    capped.noTotal = true;
    const QString cut = read(SQL_WCHAR, capped, 3000).toString();
    EXPECT_GE(cut.size() * 2, 3000);
    EXPECT_LT(cut.size(), 20000);
    EXPECT_EQ(cut, QString(cut.size(), 'w'));
}

TEST(ValueRetrieval, NarrowValuesEndAtTheirLastChunk)
{
    ScriptedValue big{QByteArray(20000, 'n')};
    EXPECT_EQ(read(SQL_VARCHAR, big).toString().size(), 16383);
    ASSERT_EQ(big.lengths.size(), 5u);
    EXPECT_EQ(big.lengths[0], 1024);
    EXPECT_EQ(big.lengths[1], 2048 - 1023);

    ScriptedValue small{QByteArray("forty-two")};
    EXPECT_EQ(read(SQL_INTEGER, small).toString(), "forty-two");
    ScriptedValue unknown{QByteArray(3000, 'u')};
    unknown.noTotal = true;
    EXPECT_EQ(read(SQL_LONGVARCHAR, unknown).toString().size(), 3000);
}

TEST(ValueRetrieval, NullsBlobsAndErrors)
{
    ScriptedValue null;
    null.null = true;
    EXPECT_TRUE(read(SQL_VARCHAR, null).isNull());
    ScriptedValue blob{QByteArray("\x01\x02", 2)};
    EXPECT_EQ(read(SQL_VARBINARY, blob).toString(), "(BLOB)");
    EXPECT_TRUE(blob.lengths.empty());
    ScriptedValue failing{QByteArray(5000, 'f')};
    failing.failOnSecondCall = true;
    bool ok = true;
    read(SQL_VARCHAR, failing, 10240, &ok);
    EXPECT_FALSE(ok);
}
