// The per-object queries and the partition list read values longer than
// their column buffers whole, on the scripted driver API, live and replayed
// from the recording of the live read: a routine header or a view comment of
// more than 4,096 bytes, a partition text of more than 2,048.
#include "lists/AdditionalQuery.h"
#include "lists/testing/ScriptedSession.h"
#include "lists/testing/TestLists.h"
#include "table/subobjects/PartitionList.h"

#include "lists/VQDBList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace VQDBTesting;

// 'é' is two bytes in UTF-8 and one unit in UTF-16, so that a text of it and
// ASCII crosses every buffer and piece boundary at an odd place.
std::string LongText(std::size_t units, char tag)
{
    std::string text;
    for (std::size_t i = 0; text.size() < units; ++i)
        text += i % 7 == 3 ? std::string("é") : std::string(1, static_cast<char>(tag + static_cast<char>(i % 3)));
    return text;
}

// Runs read on a live scripted session that recording records, then on a
// session with no driver that replays the recording, and gives both outcomes.
template <class Read>
std::pair<std::vector<std::string>, std::vector<std::string> > LiveAndReplayed(long dbms, long version,
                                                                               const std::string& query,
                                                                               std::vector<std::string> columns,
                                                                               std::vector<ScriptedDatabaseApi::Row> rows,
                                                                               Read read)
{
    Recording recording;
    std::vector<std::string> live;
    {
        ScriptedSession s(Version(dbms, -1, version));
        s.api->AddResult(query, columns, rows);
        auto writer = recording.Writer();
        s.session->SetOutputStream(writer.get());
        live = read(s);
        s.session->SetOutputStream(nullptr);
    }
    ScriptedSession offline(Version(dbms, -1, version));
    auto reader = recording.Reader();
    offline.session->SetInputStream(reader.get());
    std::vector<std::string> replayed = read(offline);
    offline.session->SetInputStream(nullptr);
    EXPECT_FALSE(offline.session->InputStreamCorrupt());
    return {live, replayed};
}

TEST(LongValueLists, AdditionalQueryColumnsArriveWhole)
{
    class Header : public CODBCAdditionalDatabaseQuery {
    public:
        using CODBCAdditionalDatabaseQuery::CODBCAdditionalDatabaseQuery;
        Vqe::U8CString GetQuery() override { return "select header"; }
        Vqe::U8CString GetTypeStr() override { return "FunctionHeader"; }
    };
    // Lengths in UTF-16 units: within the old buffer, just past it (where the
    // driver used to cut with a warning), and several pieces long.
    for (const std::size_t units : {std::size_t{2047}, std::size_t{2048}, std::size_t{4096}, std::size_t{20000}}) {
        SCOPED_TRACE(units);
        const std::string remark = LongText(units, 'a');
        const std::string column = LongText(units / 2 + 1, 'k');
        auto read = [](ScriptedSession& s) {
            Header header(s.session->WeakSelf());
            std::vector<std::string> got;
            EXPECT_EQ(header.Load("HR", "V"), 0);
            std::shared_ptr<IVQDBObject> item;
            while (header.get_Next(item) == 0)
                got.push_back(header.GetParameter(0).str() + "|" + header.GetParameter(1).str());
            return got;
        };
        const auto [live, replayed] = LiveAndReplayed(VQDB_DB_POSTGRESQL, 15, "select header", {"col", "remark"},
                                                      {{column, remark}, {"short", "x"}}, read);
        const std::vector<std::string> expected = {column + "|" + remark, "short|x"};
        EXPECT_EQ(live, expected);
        EXPECT_EQ(replayed, expected);
    }
}

TEST(LongValueLists, PartitionTextsArriveWhole)
{
    class List : public CODBCPartitionList {
    public:
        using CODBCPartitionList::CODBCPartitionList;
        Vqe::U8CString GetQuery(const char*, const char*, const char*) override { return "select partitions"; }
    };
    for (const std::size_t units : {std::size_t{1023}, std::size_t{1024}, std::size_t{2048}, std::size_t{9000}}) {
        SCOPED_TRACE(units);
        const std::string text = "VALUES <= (" + LongText(units, 'p') + ")";
        const std::string name = LongText(units / 3 + 1, 'n');
        auto read = [](ScriptedSession& s) {
            s.session->AddObjectsToCache(0, "", "dbo", "sales", std::make_shared<CVQDBUnknownList>());
            List list(s.session->WeakSelf());
            EXPECT_EQ(list.Load("", "dbo", "sales"), 0);
            std::vector<std::string> got;
            std::shared_ptr<IVQDBPartitionInfo> item;
            while (list.get_Next(item) == 0 && item) {
                auto field = [&](int (IVQDBPartitionInfo::*getter)(char*, unsigned long, unsigned long*)) {
                    unsigned long length = 0;
                    (item.get()->*getter)(nullptr, 0, &length);
                    std::string buffer(length + 1, '\0');
                    (item.get()->*getter)(buffer.data(), static_cast<unsigned long>(buffer.size()), &length);
                    return std::string(buffer.c_str());
                };
                got.push_back(field(&IVQDBPartitionInfo::get_PartitionName) + "|" +
                              field(&IVQDBPartitionInfo::get_PartitionText));
            }
            return got;
        };
        const auto [live, replayed] =
            LiveAndReplayed(VQDB_DB_SYBASE, 15, "select partitions", {"type", "column", "name", "text"},
                            {{"range", "id", name, "  " + text + "\n"}, {"range", "id", "p2", "VALUES <= (MAX)"}}, read);
        const std::vector<std::string> expected = {name + "|" + text, "p2|VALUES <= (MAX)"};
        EXPECT_EQ(live, expected);
        EXPECT_EQ(replayed, expected);
    }
}

} // namespace
