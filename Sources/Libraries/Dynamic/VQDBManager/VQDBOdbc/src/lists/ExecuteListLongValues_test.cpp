// Per-table rows longer than any fixed buffer: a check text and comments of
// more than 8 KB (non-ASCII included, so that pieces end inside characters)
// come back whole from PostgreSQL 15 through psqlODBC, live and replayed.
#include "table/TableInfo.h"

#include "lists/testing/TestLists.h"
#include "support/OdbcTestSources.h"
#include "testing/ServerTables.h"

#include "interfaces/IVQDBErrorInfo.h"
#include "lists/VQDBList.h"
#include "optionhost/ModelOptions.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using VQDBTesting::OdbcTestSources;
using VQDBTesting::Table;

std::shared_ptr<CODBCDatabaseSession> Connected()
{
    auto session = std::make_shared<CODBCDatabaseSession>(false);
    session->set_DatabaseName(OdbcTestSources::instance().Postgres().c_str());
    session->set_UserName("postgres");
    session->set_Password("");
    EXPECT_EQ(session->Connect(), 0);
    return session;
}

// The value of one named column of each item of a kind.
std::vector<std::string> Values(IVQDBTableInfo& table, long kind, const std::string& column)
{
    std::shared_ptr<VQDBObjectList> list;
    EXPECT_EQ(table.get_Objects(kind, list, nullptr), 0) << kind;
    std::vector<std::string> out;
    if (!list)
        return out;
    list->Reset();
    std::shared_ptr<IVQDBObject> item;
    while (list->get_Next(item) == 0 && item) {
        auto row = item->cast<IVQDBExecuteDatabaseInfo>();
        if (!row)
            continue;
        std::list<Vqe::U8CString> names;
        std::deque<Vqe::U8CString> values;
        row->get_ColumnNames(names);
        row->get_ColumnList(values);
        auto value = values.begin();
        for (const auto& name : names) {
            if (value == values.end())
                break;
            if (name.str() == column)
                out.push_back(value->str());
            ++value;
        }
    }
    return out;
}

// 'é' is two bytes in UTF-8 and one unit in UTF-16: a text of it and ASCII
// crosses every buffer boundary at an odd place.
std::string LongText(std::size_t units)
{
    std::string text;
    for (std::size_t i = 0; text.size() < units; ++i)
        text += (i % 7 == 0) ? "é" : std::string(1, static_cast<char>('a' + i % 26));
    return text;
}

class LongValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = Connected();
        Drop();
        // Longer than a bound buffer (4095 characters), its UTF-8 copy (6 KB)
        // and one piece of a whole read (8 KB).
        word = LongText(9000);
        comment = LongText(12000) + " end";
        const std::string ddl = "create table lv_t(code varchar(20000), constraint lv_t_ck check (code <> '" + word +
                                "'))";
        ASSERT_EQ(session->ExecuteDirect(ddl.c_str()), 0);
        ASSERT_EQ(session->ExecuteDirect(("comment on table lv_t is '" + comment + "'").c_str()), 0);
        table = Table(*session, "public", "lv_t");
    }
    void TearDown() override { Drop(); }
    void Drop() { session->ExecuteDirect("drop table if exists lv_t"); }

    std::shared_ptr<CODBCDatabaseSession> session;
    std::shared_ptr<IVQDBTableInfo> table;
    std::string word, comment;
};

TEST_F(LongValues, ChecksAndCommentsComeBackWhole)
{
    const auto checks = Values(*table, 25, "check_clause");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0], "code::text <> '" + word + "'::text") << checks[0].size() << " bytes";
    const auto comments = Values(*table, 27, "comments");
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].size(), comment.size());
    EXPECT_EQ(comments[0], comment);
}

TEST_F(LongValues, RecordedLongRowsReplayWhole)
{
    VQDBModelOptions::SetText(session.get(), "PRECACHE_OBJECTS", "0");
    VQDBTesting::Recording recording;
    DB_VERSION_INFO version;
    session->get_DbmsVersion(&version);
    std::vector<std::string> live;
    {
        auto writer = recording.Writer();
        session->SetOutputStream(writer.get());
        live = Values(*table, 27, "comments");
        session->SetOutputStream(nullptr);
    }
    ASSERT_EQ(live, std::vector<std::string>{comment});

    auto offline = std::make_shared<CODBCDatabaseSession>(version, false);
    VQDBModelOptions::SetText(offline.get(), "PRECACHE_OBJECTS", "0");
    auto reader = recording.Reader();
    offline->SetInputStream(reader.get());
    auto replayed = Table(*offline, "public", "lv_t");
    EXPECT_EQ(Values(*replayed, 27, "comments"), live);
}

} // namespace
