// Record and replay of the lists on the scripted driver API: what a
// recording holds, a replay that asks no driver and records itself again
// byte for byte, and recordings cut short or damaged, which fail the list
// that reads them.
#include "lists/AdditionalQuery.h"
#include "lists/ExecuteQuery.h"
#include "lists/accounts/UserAccountList.h"
#include "lists/others/ExceptionEventLists.h"
#include "lists/others/SynonymList.h"
#include "lists/routines/FunctionList.h"
#include "lists/routines/FunctionParams.h"
#include "lists/triggers/TriggerList.h"
#include "lists/triggers/TriggerParams.h"
#include "lists/testing/PresetBuilder.h"
#include "records/CatalogueRecords.h"
#include "lists/streams/ListStream.h"
#include "lists/testing/ScriptedSession.h"
#include "lists/testing/TestLists.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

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
    morvane::testing::RecordingLog trace{255};
    ScriptedSession offline(Version(VQDB_DB_POSTGRESQL, -1, 15));
    const Outcome replayed = Replay(ReadObjects, damaged, nullptr, offline);
    EXPECT_EQ(replayed.load, 0);
    EXPECT_EQ(replayed.end, -1);
    EXPECT_TRUE(trace.sink().Has("\nReplay stream corrupt or truncated at TestObjectList.HR.%"));
    EXPECT_TRUE(trace.sink().Has(
        "TestObjectList.HR.%: replaying its recording failed: the recording is damaged or ends early"));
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

// The parameter lists of each catalogue layout, read live, recorded, and
// read again from the recording alone: every row the live read gave
// arrives again, and the replay records itself again byte for byte.
TEST(Replay, ParameterListsOfEveryLayoutReplayTheirRows)
{
    using Rows = std::vector<ScriptedDatabaseApi::Row>;
    // What one step of a parameter list gives: the record it makes, or the
    // texts its owner reads from the list.
    auto describe = [](CODBCParamsListBase& list, const std::shared_ptr<IVQDBObject>& item) -> ReadItem {
        if (auto p = std::dynamic_pointer_cast<CStoredProcedureParamInfo>(item))
            return {p->m_ParamName.str() + " " + p->m_ParamFieldType.str(),
                    std::to_string(p->m_ParamType) + "/" + std::to_string(p->m_FieldLength) + "/" +
                        std::to_string(p->m_FieldPrecision) + "/" + std::to_string(p->m_FieldScale) + "/" +
                        std::to_string(p->m_CharacterSetId),
                    p->m_TableName.str() + "." + p->m_ColumnName.str() + " = " + p->m_DefaultValue.str()};
        if (auto f = std::dynamic_pointer_cast<CFunctionParamInfo>(item))
            return {f->m_name.str() + " " + f->m_type.str(),
                    std::to_string(f->m_paramType) + "/" + f->m_length.str() + "/" + f->m_precision.str() + "/" +
                        f->m_scale.str() + "/" + std::to_string(f->m_charset),
                    f->m_tableName.str() + "." + f->m_columnName.str() + " = " + f->m_default.str()};
        if (auto r = std::dynamic_pointer_cast<CTriggerParamInfo>(item))
            return {r->m_RelationSchema.str() + "." + r->m_RelationTable.str() + " " + r->m_TriggerName.str(),
                    r->m_TriggerType.str() + " " + r->m_TriggerPosition.str(),
                    r->m_ConditionTiming.str() + " " + r->m_EventManipulation.str() + " " +
                        r->m_EventObjectTable.str() + " " + r->m_ActionOrientation.str()};
        if (auto* p = dynamic_cast<CODBCStoredProcedureParamsList*>(&list))
            return {p->Text(0).str() + " " + p->Text(1).str() + " " + p->Text(2).str(),
                    p->Text(3).str() + "," + p->Text(4).str() + "," + p->Text(5).str(), ""};
        if (auto* f = dynamic_cast<CODBCFunctionParamsList*>(&list))
            return {f->Mode().str() + " " + f->Name().str() + " " + f->Type().str(),
                    f->Length().str() + "," + f->Precision().str() + "," + f->Scale().str(), ""};
        if (auto* t = dynamic_cast<CODBCTriggerParamsList*>(&list)) {
            std::string texts;
            for (int n = CODBCTriggerParamsList::kEvent; n <= CODBCTriggerParamsList::kCondition; ++n)
                texts += t->Db2Text(static_cast<CODBCTriggerParamsList::Db2Field>(n)).str() + "|";
            return {texts, "", ""};
        }
        if (auto* u = dynamic_cast<CODBCTriggerUpdateColumnsList*>(&list))
            return {u->Columns().str(), "", ""};
        return {"<nothing>", "", ""};
    };
    enum class Kind { Procedure, Function, Trigger, UpdateColumns };
    struct Case {
        const char* what;
        DB_VERSION_INFO version;
        Kind kind;
        const char* queries;
        std::vector<std::string> columns;
        Rows rows;
    };
    const std::vector<std::string> firebirdColumns{"t", "n", "c", "l", "p", "s", "cs", "col", "tab", "def"};
    const Rows firebirdRows{{"0", "A", "8", "4", "0", "0", "0", std::nullopt, std::nullopt, std::nullopt},
                            {"0", "N ", "37", "20", "0", "0", "4", std::nullopt, std::nullopt, "= 'x'"},
                            {"0", "K", "8", "4", "0", "0", "0", "ID ", "FB_T1 ", std::nullopt},
                            {"1", "Q", "16", "8", "18", "2", "0", std::nullopt, std::nullopt, std::nullopt}};
    const std::vector<Case> cases{
        {"Firebird procedure", Version(VQDB_DB_FIREBIRD, -1, 3), Kind::Procedure, "VQDB_QUERY_STOREDPROCEDUREPARAMSLIST",
         firebirdColumns, firebirdRows},
        {"InterBase procedure", Version(VQDB_DB_INTERBASE, -1, 7), Kind::Procedure,
         "VQDB_QUERY_STOREDPROCEDUREPARAMSLIST", {"t", "n", "c", "l", "p", "s"},
         {{"0", "A", "8", "4", "0", "0"}, {"1", "R", "37", "10", "0", "0"}}},
        {"Firebird function", Version(VQDB_DB_FIREBIRD, -1, 3), Kind::Function, "VQDB_QUERY_FUNCTIONPARAMSLIST",
         firebirdColumns, firebirdRows},
        {"DB2 for i procedure", Version(VQDB_DB_DB2, 2, 7), Kind::Procedure, "VQDB_QUERY_STOREDPROCEDUREPARAMSLIST",
         {"mode", "name", "type", "length", "precision", "scale"},
         {{"IN", "P_ID", "INTEGER", "0", "10", "0"}, {"OUT", "p name", "VARCHAR", "40", "0", "0"}}},
        {"DB2 for i function", Version(VQDB_DB_DB2, 2, 7), Kind::Function, "VQDB_QUERY_FUNCTIONPARAMSLIST",
         {"mode", "name", "type", "length", "precision", "scale"}, {{"IN", "X", "DECIMAL", "0", "9", "2"}}},
        {"PostgreSQL function", Version(VQDB_DB_POSTGRESQL, -1, 15), Kind::Function, "VQDB_QUERY_FUNCTIONPARAMSLIST",
         {"name", "type"}, {{"a", "integer"}, {std::nullopt, "text"}, {"Ünï", "character varying(20)"}}},
        {"Firebird trigger", Version(VQDB_DB_FIREBIRD, -1, 3), Kind::Trigger, "VQDB_QUERY_TRIGGERPARAMSLIST",
         {"name", "table", "type", "position"}, {{"TR_A ", "FB_T1 ", "17", "3"}}},
        {"PostgreSQL trigger", Version(VQDB_DB_POSTGRESQL, -1, 15), Kind::Trigger, "VQDB_QUERY_TRIGGERPARAMSLIST",
         {"timing", "event", "table", "orientation"},
         {{"BEFORE", "INSERT", "t", "ROW"}, {"BEFORE", "UPDATE", "t", "ROW"}}},
        {"ASE trigger", Version(VQDB_DB_SYBASE, 1, 15), Kind::Trigger, "VQDB_QUERY_TRIGGERPARAMSLIST",
         {"schema", "name", "table", "letters"}, {{"dbo ", "tr_u ", "orders ", "IU "}}},
        {"DB2 for i trigger", Version(VQDB_DB_DB2, 2, 7), Kind::Trigger, "VQDB_QUERY_TRIGGERPARAMSLIST",
         {"s", "n", "event", "table", "orientation", "timing", "mode", "old", "new", "oldt", "newt", "when"},
         {{"S", "T", "UPDATE", "ORDERS", "ROW", "AFTER", "DB2SQL", "O", "N", std::nullopt, std::nullopt, "N.Q > 0"}}},
        {"DB2 for i UPDATE OF columns", Version(VQDB_DB_DB2, 2, 7), Kind::UpdateColumns,
         "VQDB_QUERY_TRIGGERUPDATECOLUMNSLIST", {"s", "n", "columns"}, {{"S", "T", "QTY"}, {"S", "T", "PRICE"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string set = std::string("<QuerySet><Queries name=\"") + c.queries +
                                "\"><Query><body>PARAMS</body></Query></Queries></QuerySet>";
        auto read = [&](CODBCDatabaseSession& session) {
            std::shared_ptr<CODBCParamsListBase> list;
            Outcome o;
            switch (c.kind) {
            case Kind::Procedure: {
                auto p = std::make_shared<CODBCStoredProcedureParamsList>(session.WeakSelf());
                o.load = p->Load("S", "R");
                list = p;
                break;
            }
            case Kind::Function: {
                auto f = std::make_shared<CODBCFunctionParamsList>(session.WeakSelf());
                o.load = f->Load("S", "R", "R1");
                list = f;
                break;
            }
            case Kind::Trigger: {
                auto t = std::make_shared<CODBCTriggerParamsList>(session.WeakSelf());
                o.load = t->Load("S", "T");
                list = t;
                break;
            }
            case Kind::UpdateColumns: {
                auto u = std::make_shared<CODBCTriggerUpdateColumnsList>(session.WeakSelf());
                o.load = u->Load("S", "T");
                list = u;
                break;
            }
            }
            for (int n = 0; o.load == 0 && n < 10; ++n) {
                std::shared_ptr<IVQDBObject> item;
                o.end = list->get_Next(item);
                if (o.end != 0)
                    break;
                o.items.push_back(describe(*list, item));
            }
            return o;
        };
        Recording recording;
        Outcome live;
        {
            ScriptedSession s(c.version);
            s.session->SetQueryBuilder(std::make_unique<PresetBuilder>(set));
            s.api->AddResult("PARAMS", c.columns, c.rows);
            auto writer = recording.Writer();
            s.session->SetOutputStream(writer.get());
            live = read(*s.session);
            s.session->SetOutputStream(nullptr);
        }
        ASSERT_EQ(live.load, 0);
        EXPECT_EQ(live.items.size(), c.rows.size());
        ScriptedSession offline(c.version);
        offline.session->SetQueryBuilder(std::make_unique<PresetBuilder>(set));
        Recording again;
        EXPECT_EQ(Replay(read, recording, &again, offline), live);
        EXPECT_EQ(again.Bytes(), recording.Bytes());
        EXPECT_TRUE(offline.api->calls.empty()) << offline.api->calls.front();
    }
}

// The object lists whose kinds read columns beside the name and body
// columns (a synonym's target, a trigger's head, an account's host and
// privileges, an exception's message, a function's language and return
// type), read live, recorded and read again from the recording alone:
// every object with its name and body, and the replay records itself
// again byte for byte.
TEST(Replay, BodyListsReplayTheirFurtherColumns)
{
    struct Case {
        const char* what;
        DB_VERSION_INFO version;
        const char* query;
        std::vector<std::string> columns;
        std::vector<ScriptedDatabaseApi::Row> rows;
        std::function<std::shared_ptr<CODBCObjectWithBodyList>(CODBCDatabaseSession&)> make;
        const char* schema;
    };
    const std::vector<Case> cases{
        {"Oracle synonyms", Version(VQDB_DB_ORA, -1, 19), "VQDB_QUERY_SYNONYMLIST",
         {"s", "n", "schema", "object", "type", "server", "db"},
         {{"A", "S1", "B   ", "T   "}, {"A", "odd syn", "B", "T"}},
         [](CODBCDatabaseSession& s) { return std::make_shared<CODBCSynonymList>(s.WeakSelf()); }, ""},
        {"Informix synonyms", Version(VQDB_DB_INFORMIX, -1, 14), "VQDB_QUERY_SYNONYMLIST",
         {"s", "n", "schema", "object", "type", "server", "db"},
         {{"a", "s1", "b", "t", "PUBLIC", "srv", "db"}, {"a", "s2", "b", "t", "PRIVATE", "", ""}},
         [](CODBCDatabaseSession& s) { return std::make_shared<CODBCSynonymList>(s.WeakSelf()); }, ""},
        {"Oracle triggers", Version(VQDB_DB_ORA, -1, 19), "VQDB_QUERY_TRIGGERLIST",
         {"owner", "name", "description", "when", "body", "line"},
         {{"HR", "T_CALL", "t_call BEFORE INSERT ON emp FOR EACH ROW\n", std::nullopt, "audit_proc(:new.id)\n", "1"},
          {"HR", "T_BLOCK", "t_block AFTER UPDATE ON emp FOR EACH ROW\n", "new.sal > 0", "BEGIN x := 1; END;\n",
           "1"}},
         [](CODBCDatabaseSession& s) { return std::make_shared<CODBCTriggerList>(s.WeakSelf()); }, "HR"},
        {"MySQL accounts", Version(VQDB_DB_MySQL, -1, 8), "VQDB_QUERY_USERACCOUNTLIST",
         {"account", "host", "privileges"}, {{"it's", "%", ", insert, update"}, {"one", "localhost", "select"}},
         [](CODBCDatabaseSession& s) { return std::make_shared<CODBCUserAccountList>(s.WeakSelf()); }, ""},
        {"Firebird exceptions", Version(VQDB_DB_FIREBIRD, -1, 3), "VQDB_QUERY_EXCEPTIONLIST",
         {"s", "n", "message"}, {{std::nullopt, "E_ONE  ", "it's gone"}, {std::nullopt, "E_TWO", "Ünïcode"}},
         [](CODBCDatabaseSession& s) { return std::make_shared<CODBCExceptionList>(s.WeakSelf()); }, ""},
        {"PostgreSQL functions", Version(VQDB_DB_POSTGRESQL, -1, 15), "VQDB_QUERY_FUNCTIONLIST",
         {"s", "n", "text", "piece", "specific", "lang", "ret"},
         {{"app", "f", "CREATE FUNCTION app.f() RETURNS integer ...", "1", "f_1", "sql", "integer"},
          {"app", "trg", "CREATE FUNCTION app.trg() RETURNS trigger ...", "1", "trg_2", "plpgsql", "trigger"}},
         [](CODBCDatabaseSession& s) { return std::make_shared<CODBCFunctionList>(s.WeakSelf()); }, "app"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string set = std::string("<QuerySet><Queries name=\"") + c.query +
                                "\"><Query withbody=\"true\"><body>OBJECTS</body></Query></Queries></QuerySet>";
        auto read = [&](CODBCDatabaseSession& session) {
            Outcome o;
            auto list = c.make(session);
            o.load = list->Load("", c.schema, "%", true);
            for (int n = 0; o.load == 0 && n < 10; ++n) {
                std::shared_ptr<IVQDBObjectInfo> item;
                o.end = list->get_Next(item);
                if (o.end != 0)
                    break;
                Vqe::U8CString body;
                bool trigger = false;
                if (item) {
                    CVQDBOptionWrapper::GetParam(item, "BodyXML", body);
                    CVQDBOptionWrapper::GetParam<bool>(item, "TRIGGER_FUNCTION", trigger);
                }
                // The object id counts the objects of the process, not of the read.
                std::string text = body.str();
                if (const std::size_t id = text.find(" id=\""); id != std::string::npos)
                    text.erase(id, text.find('"', id + 5) + 1 - id);
                o.items.push_back({item ? item->get_ObjectName().str() : "<none>", text, trigger ? "T" : ""});
            }
            return o;
        };
        Recording recording;
        Outcome live;
        {
            ScriptedSession s(c.version);
            s.session->SetQueryBuilder(std::make_unique<PresetBuilder>(set));
            s.api->AddResult("OBJECTS", c.columns, c.rows);
            auto writer = recording.Writer();
            s.session->SetOutputStream(writer.get());
            live = read(*s.session);
            s.session->SetOutputStream(nullptr);
        }
        ASSERT_EQ(live.load, 0);
        EXPECT_EQ(live.end, 100);
        EXPECT_EQ(live.items.size(), c.rows.size());
        ScriptedSession offline(c.version);
        offline.session->SetQueryBuilder(std::make_unique<PresetBuilder>(set));
        Recording again;
        const Outcome replayed = Replay(read, recording, &again, offline);
        EXPECT_EQ(replayed.items, live.items);
        EXPECT_EQ(replayed, live);
        EXPECT_EQ(again.Bytes(), recording.Bytes());
        EXPECT_TRUE(offline.api->calls.empty()) << offline.api->calls.front();
    }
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
