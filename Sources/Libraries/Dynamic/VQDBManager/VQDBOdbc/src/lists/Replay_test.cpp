// Record and replay of the lists on the scripted driver API: what a
// recording holds, a replay that asks no driver and records itself again
// byte for byte, and recordings cut short or damaged, which fail the list
// that reads them.
#include "lists/AdditionalQuery.h"
#include "lists/ExecuteQuery.h"
#include "lists/streams/ListStream.h"
#include "lists/testing/ScriptedSession.h"
#include "lists/testing/TestLists.h"
#include "lists/testing/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace VQDBTesting;

const char* kQuery = "select objects";

// What a list read gives, the way a replay must give it again.
struct Outcome {
    int load = 0;
    std::vector<ReadItem> items;
    int end = 0;
    std::string result;
    bool corrupt = false;  // the replay stream was found corrupt
    bool operator==(const Outcome&) const = default;
};

Outcome ReadObjects(CODBCDatabaseSession& session)
{
    Outcome o;
    TestObjectList list(session.WeakSelf(), kQuery);
    o.load = list.Load("HR", "%");
    if (o.load == 0)
        o.items = ReadAll(list, o.end);
    return o;
}

Outcome RunQuery(CODBCDatabaseSession& session)
{
    Outcome o;
    CODBCExecuteDatabaseQuery query(session.WeakSelf(), true);
    query.SetColumnNames({Vqe::U8CString("First")});
    o.load = query.Load(Vqe::U8CString("call two_sets()"));
    if (o.load == 0)
        o.result = query.GetResult().str();
    return o;
}

ScriptedSession Source()
{
    ScriptedSession s(Version(VQDB_DB_POSTGRESQL, -1, 15));
    s.api->AddResult(kQuery, {"owner", "name", "kind"},
                     {{"HR", "EMPLOYEES", "TABLE"}, {"HR", "Ünïcode view", std::nullopt}, {"HR", "SEQ", "SEQUENCE"}});
    s.api->AddResult("call two_sets()", {"a", "COUNT(*)"}, {{"1<2", std::nullopt}, {"", "3"}});
    s.api->AddResult("call two_sets()", {"Z"}, {{std::string(2100, 'z')}});
    return s;
}

// A live read recorded: the outcome and the recording.
template <class Read>
Outcome Record(Read read, Recording& recording)
{
    ScriptedSession live = Source();
    auto writer = recording.Writer();
    live.session->SetOutputStream(writer.get());
    Outcome o = read(*live.session);
    live.session->SetOutputStream(nullptr);
    return o;
}

// The same read on a session that has no driver behind it.
template <class Read>
Outcome Replay(Read read, Recording& recording, Recording* again, ScriptedSession& offline)
{
    auto reader = recording.Reader();
    std::unique_ptr<Vqe::VQOutputStream> writer = again ? again->Writer() : nullptr;
    offline.session->SetInputStream(reader.get());
    offline.session->SetOutputStream(writer.get());
    Outcome o = read(*offline.session);
    o.corrupt = offline.session->InputStreamCorrupt();
    offline.session->SetOutputStream(nullptr);
    offline.session->SetInputStream(nullptr);
    return o;
}

TEST(Replay, ANotSupportedLoadRecordsItsResultOnly)
{
    ScriptedSession s(Version(VQDB_DB_POSTGRESQL));
    Recording recording;
    auto writer = recording.Writer();
    s.session->SetOutputStream(writer.get());
    TestObjectList list(s.session->WeakSelf(), "");
    EXPECT_EQ(list.Load("s", "t"), 300);
    const std::int32_t expected = 300;
    EXPECT_EQ(recording.Bytes(), std::string(reinterpret_cast<const char*>(&expected), 4));
}

TEST(Replay, ListsReplayWithoutADriverAndRecordAgainByteForByte)
{
    for (auto read : {ReadObjects, RunQuery}) {
        Recording recording;
        const Outcome live = Record(read, recording);
        ASSERT_EQ(live.load, 0);
        ASSERT_GT(recording.buffer.m_nSize, 0u);

        ScriptedSession offline(Version(VQDB_DB_POSTGRESQL, -1, 15));
        Recording again;
        EXPECT_EQ(Replay(read, recording, &again, offline), live);
        EXPECT_EQ(again.Bytes(), recording.Bytes());
        // Nothing reached the driver: no connection, no statement.
        EXPECT_TRUE(offline.api->calls.empty()) << offline.api->calls.front();
    }
    Recording recording;
    const Outcome live = Record(RunQuery, recording);
    // The names given first, then the driver's in lower case; the second
    // result set is named afresh; a value longer than a column buffer whole.
    EXPECT_TRUE(live.result == "<Result><Row First=\"1&lt;2\" count(*)=\"\" /><Row First=\"\" count(*)=\"3\" />"
                               "<Row First=\"" + std::string(2100, 'z') + "\" /></Result>")
        << live.result.substr(0, 120);
    const Outcome objects = Record(ReadObjects, recording);
    EXPECT_EQ(objects.items, (std::vector<ReadItem>{{"HR", "EMPLOYEES", "TABLE"}, {"HR", "Ünïcode view", ""},
                                                    {"HR", "SEQ", "SEQUENCE"}}));
}

TEST(Replay, ARecordingCutShortOrDamagedFailsTheListCleanly)
{
    for (auto read : {ReadObjects, RunQuery}) {
        Recording whole;
        const Outcome live = Record(read, whole);
        const std::string bytes = whole.Bytes();
        // Every cut: some step finds the recording short.
        for (std::size_t cut = 0; cut < bytes.size(); cut += (cut < 64 ? 1 : 97)) {
            Recording shortened;
            shortened.buffer.Assign(bytes.data(), cut);
            ScriptedSession offline(Version(VQDB_DB_POSTGRESQL, -1, 15));
            const Outcome replayed = Replay(read, shortened, nullptr, offline);
            const bool failed = replayed.load < 0 || replayed.end < 0 || replayed.result == "<Error/>";
            EXPECT_TRUE(failed) << "cut at " << cut << " of " << bytes.size();
            EXPECT_TRUE(replayed.corrupt) << "cut at " << cut;
        }
    }
    // A text length beyond what any buffer holds.
    Recording damaged;
    Record(ReadObjects, damaged);
    const std::size_t firstText = 4 + 2;  // load result, first fetch code
    const std::uint32_t huge = 0xFFFFFFF0u;
    std::memcpy(damaged.buffer.m_pData + firstText, &huge, sizeof huge);
    TraceCapture trace;
    ScriptedSession offline(Version(VQDB_DB_POSTGRESQL, -1, 15));
    const Outcome replayed = Replay(ReadObjects, damaged, nullptr, offline);
    EXPECT_EQ(replayed.load, 0);
    EXPECT_EQ(replayed.end, -1);
    EXPECT_TRUE(trace.sink->Has("\nReplay stream corrupt or truncated at TestObjectList.HR.%"));
    EXPECT_EQ(offline.LastError(), "Replay stream corrupt.");
    // No later list reads the stream once it is known to be corrupt.
    auto reader = damaged.Reader();
    offline.session->SetInputStream(reader.get());
    offline.session->MarkInputStreamCorrupt();
    TestObjectList later(offline.session->WeakSelf(), kQuery);
    EXPECT_EQ(later.Load("HR", "%"), -1);
    offline.session->SetInputStream(nullptr);
}

TEST(Replay, AdditionalQueriesReplayTheirColumns)
{
    class Header : public CODBCAdditionalDatabaseQuery {
    public:
        using CODBCAdditionalDatabaseQuery::CODBCAdditionalDatabaseQuery;
        Vqe::U8CString GetQuery() override { return "select header"; }
        Vqe::U8CString GetTypeStr() override { return "ViewCommentsList"; }
    };
    auto read = [](CODBCDatabaseSession& session) {
        Outcome o;
        Header header(session.WeakSelf());
        o.load = header.Load("HR", "V");
        for (;;) {
            std::shared_ptr<IVQDBObject> item;
            o.end = header.get_Next(item);
            if (o.end != 0)
                break;
            o.items.push_back({header.GetParameter(0).str(), header.GetParameter(1).str(), header.GetParameter(5).str()});
        }
        return o;
    };
    Recording recording;
    Outcome live;
    {
        ScriptedSession s(Version(VQDB_DB_DB2, 0, 11));
        s.api->AddResult("select header", {"col", "remark"}, {{"ID", "O'Neil"}, {std::nullopt, std::nullopt}, {"X", "Y"}});
        auto writer = recording.Writer();
        s.session->SetOutputStream(writer.get());
        live = read(*s.session);
        s.session->SetOutputStream(nullptr);
    }
    // On DB2 the remark of a view column is doubled for its literal; the
    // all-NULL row ends the rows.
    EXPECT_EQ(live.items, (std::vector<ReadItem>{{"ID", "O''Neil", ""}}));
    EXPECT_EQ(live.end, 100);
    ScriptedSession offline(Version(VQDB_DB_DB2, 0, 11));
    Recording again;
    EXPECT_EQ(Replay(read, recording, &again, offline), live);
    EXPECT_EQ(again.Bytes(), recording.Bytes());
}

TEST(ListStream, EncodingsAndBoundedReads)
{
    Recording r;
    {
        auto out = r.Writer();
        VQDBListStream::WriteText(out.get(), "");
        CODBCCharAttribute<256> a;
        a.SetLeading("name");
        a.SetNarrow("välue");
        a.m_column = 3;
        a.m_indicator = 12;
        a.m_text = "välue";
        VQDBListStream::WriteAttribute(out.get(), a);
    }
    EXPECT_EQ(r.Bytes().substr(0, 4), std::string(4, '\0'));
    auto in = r.Reader();
    Vqe::U8CString empty("x");
    ASSERT_TRUE(VQDBListStream::ReadText(in.get(), empty));
    EXPECT_TRUE(empty.IsEmpty());
    CODBCCharAttribute<256> back;
    ASSERT_TRUE(VQDBListStream::ReadAttribute(in.get(), back));
    EXPECT_STREQ(back.m_leading, "name");
    EXPECT_STREQ(back.m_narrow, "välue");
    EXPECT_EQ(back.m_column, 3);
    EXPECT_EQ(back.m_indicator, 12);
    EXPECT_EQ(back.m_text.str(), "välue");
    std::int16_t more = 0;
    EXPECT_FALSE(VQDBListStream::ReadNumber(in.get(), more));

    // A length that does not fit its buffer is refused before any byte is
    // copied.
    Recording big;
    {
        auto out = big.Writer();
        VQDBListStream::WriteText(out.get(), std::string(2048, 'n'));
    }
    auto bigIn = big.Reader();
    char leading[2048] = "unchanged";
    EXPECT_FALSE(VQDBListStream::ReadText(bigIn.get(), leading, sizeof leading));
    EXPECT_STREQ(leading, "");
}

} // namespace
