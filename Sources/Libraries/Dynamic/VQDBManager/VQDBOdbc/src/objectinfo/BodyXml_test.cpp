// The body layer's answer to "BodyXML": from the store while it holds a
// body element, else one request to the session for the object, with its
// body, whose document it keeps.
#include "objectinfo/testing/TestKinds.h"

#include "lists/testing/ScriptedSession.h"
#include "support/RecordingLog.h"

#include "cache/CachedLists.h"
#include "optionhost/ModelOptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace VQDBTesting;

// A session whose object reading is the test's: it records each request
// and answers with a code and a run of objects.
class AnsweringSession : public CODBCDatabaseSession {
public:
    // The session is never connected; the override below answers the requests instead of a driver.
    AnsweringSession() : CODBCDatabaseSession(Version(VQDB_DB_POSTGRESQL, -1, 15), false) {}

    // A null argument is recorded as "<null>", so it differs from an empty string, and of the
    // qualifier only its presence is kept. The defaulted comparison lets a test check a request as
    // a whole.
    struct Request {
        int kind;
        std::string catalog, schema, name;
        unsigned long flags;
        bool qualifier;
        bool operator==(const Request&) const = default;
    };

    int get_Objects(int kind, const char* catalog, const char* schema, const char* name, VQDBObjectInfoListPtr& list,
                    unsigned long flags, const char* qualifier) override
    {
        requests.push_back({kind, catalog ? catalog : "<null>", schema ? schema : "<null>", name ? name : "<null>",
                            flags, qualifier != nullptr});
        // The request is recorded before the throw, so a failing call is counted too.
        if (throws)
            throw std::runtime_error("driver gone");
        // The list is set only for answer 0, and failingList takes precedence over rows. The
        // reader gets its own copy of the rows, so a test may clear them afterwards.
        if (answer == 0)
            list = failingList ? failingList
                               : std::make_shared<CVQDBRunReaderT<IVQDBObjectInfo> >(
                                     std::make_shared<const VQDBObjectRun>(rows));
        return answer;
    }
    using CODBCDatabaseSession::get_Objects;

    std::vector<Request> requests;
    int answer = 0;
    bool throws = false;
    VQDBObjectRun rows;
    VQDBObjectInfoListPtr failingList;
};

class FailingList : public CVQDBListT<IVQDBList<std::shared_ptr<IVQDBObjectInfo> > > {
public:
    // The other answers in these tests are 0, 100, 300 and -1, so -7 shows that the list's own
    // code is passed on unchanged.
    int get_Next(std::shared_ptr<IVQDBObjectInfo>&) override { return -7; }
};

std::shared_ptr<IVQDBObjectInfo> Make(long kind, SessionLink session)
{
    for (const TestKind& k : AllKinds())
        if (k.kind == kind)
            return k.make(std::move(session));
    // An unknown kind ends the test with an exception instead of handing a null object to its
    // caller.
    throw std::logic_error("no such kind");
}

// With a null bodyXml nothing is stored, which is a different case from a stored document without
// a body. The session link may be empty for objects that serve only as rows of an answer.
std::shared_ptr<IVQDBObjectInfo> Named(long kind, SessionLink session, const char* schema, const char* name,
                                       const char* bodyXml)
{
    std::shared_ptr<IVQDBObjectInfo> item = Make(kind, std::move(session));
    item->set_SchemaName(schema);
    item->set_ObjectName(name);
    if (bodyXml)
        VQDBModelOptions::SetText(item.get(), "BodyXML", bodyXml);
    return item;
}

// Reads the stored text directly, without the request that get_BodyXML_Option may send, so it can
// check the store without changing the request count.
std::string Stored(IVQDBObjectInfo& item)
{
    Vqe::U8CString text;
    VQDBModelOptions::GetText(&item, "BodyXML", text);
    return text.str();
}

struct BodyXml : ::testing::Test {
    std::shared_ptr<AnsweringSession> session = std::make_shared<AnsweringSession>();
    morvane::testing::RecordingLog trace{255};
    // Lines written earlier without a sink reach the first sink attached.
    void SetUp() override { trace.sink().trace.clear(); }
};

TEST_F(BodyXml, EveryBodyKindAsksOnceForItselfAndKeepsWhatItRead)
{
    // All kinds share one session, so the requests are cleared for each kind before they are
    // counted.
    for (const TestKind& k : AllKinds()) {
        if (!k.bodyLayer)
            continue;
        SCOPED_TRACE(k.xmlName);
        session->requests.clear();
        // The underscore in ord_rs matches any single character in an SQL pattern, so ordXrs fits
        // as well. This first document has no body element, which is what makes the object ask.
        const std::string listed = std::string("<") + k.xmlName + " id=\"1\" schema=\"app\" name=\"ord_rs\">";
        const std::string full = listed + "<Body >text</Body></" + k.xmlName + ">";
        // The pattern also lists a look-alike first; only the object counts.
        session->rows = {Named(k.kind, {}, "app", "ordXrs", ("<X><Body >other</Body></X>")),
                         Named(k.kind, {}, "app", "ord_rs", full.c_str())};
        std::shared_ptr<IVQDBObjectInfo> item = Named(k.kind, session->WeakSelf(), "app", "ord_rs", listed.c_str());

        Vqe::U8CString body;
        EXPECT_EQ(item->get_BodyXML_Option(body), 0);
        EXPECT_EQ(body.str(), full);
        EXPECT_EQ(Stored(*item), full);
        ASSERT_EQ(session->requests.size(), 1u);
        // The name is sent as it stands, with its underscore unescaped, so the object itself has
        // to pick the exact match from the answer. The catalog is empty rather than null, and no
        // qualifier is given.
        EXPECT_EQ(session->requests[0], (AnsweringSession::Request{static_cast<int>(k.kind), "", "app", "ord_rs", 17, false}));

        // Answered from the store now, through either face.
        session->rows.clear();
        // With the rows cleared a second request would find nothing, so both the equal text and
        // the unchanged count show that the store answered.
        IVQDBOptionSet* options = item.get();
        EXPECT_EQ(options->get_BodyXML_Option(body), 0);
        EXPECT_EQ(body.str(), full);
        Vqe::U8CString typed;
        EXPECT_TRUE(CVQDBOptionWrapper::GetParam(item, "BodyXML", typed));
        EXPECT_EQ(typed.str(), full);
        EXPECT_EQ(session->requests.size(), 1u);
    }
    EXPECT_EQ(trace.sink().trace.find("FAILED"), std::string::npos) << trace.sink().trace;
}

TEST_F(BodyXml, StoredBodyElementOrTranslatorObjectsNeverAsk)
{
    struct Case {
        const char* stored;  // nullptr: none
        bool translator;
        std::string answer;
    };
    // A stored BodyText element is enough to be answered without a request, although it is not a
    // Body element. The last two cases have no body at all, and there the translator mark alone
    // prevents the request; with nothing stored the answer is an empty text and still code 0.
    const Case cases[] = {
        {"<View><Body >x</Body></View>", false, "<View><Body >x</Body></View>"},
        {"<View><BodyText/></View>", false, "<View><BodyText/></View>"},
        {"<View/>", true, "<View/>"},
        {nullptr, true, ""},
    };
    for (const Case& c : cases) {
        std::shared_ptr<IVQDBObjectInfo> view = Named(2, session->WeakSelf(), "app", "v", c.stored);
        if (c.translator)
            CVQDBOptionWrapper::SetOptSetParam<bool>(view.get(), "TargetObjectCreatedInTranslator", true);
        // The preset text shows that the output is overwritten, even when the answer is empty.
        Vqe::U8CString body("stale");
        EXPECT_EQ(view->get_BodyXML_Option(body), 0);
        EXPECT_EQ(body.str(), c.answer);
    }
    EXPECT_TRUE(session->requests.empty());
}

TEST_F(BodyXml, FailedReReadsAnswerTheirCodeStoreNothingAndTraceAsTheTableSays)
{
    struct Case {
        const char* what;
        int answer;
        bool throws;
        bool failingList;
        bool lookAlikeOnly;
        int result;
        const char* traceText;  // nullptr: no trace
    };
    // A nonzero answer is returned as it is, and so is the code of a failing list. A successful
    // request that does not bring the exact object gives 100, and an exception becomes -1. Only a
    // refusal and an exception are traced; 300, 100 and -7 stay silent.
    const Case cases[] = {
        {"not supported", 300, false, false, false, 300, nullptr},
        {"no such object", 0, false, false, false, 100, nullptr},
        {"only a look-alike", 0, false, false, true, 100, nullptr},
        {"list fails", 0, false, true, false, -7, nullptr},
        {"refused", -1, false, false, false, -1, "\nFAILED get_BodyXML_Option(get_Objects)  failed \n"},
        {"throws", 0, true, false, false, -1, "\nFAILED get_BodyXML_Option  failed: driver gone\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace.sink().trace.clear();
        session->requests.clear();
        session->answer = c.answer;
        session->throws = c.throws;
        session->failingList = c.failingList ? std::make_shared<FailingList>() : nullptr;
        session->rows.clear();
        // The underscore in seq_a also matches the X, so this row is a plausible answer that must
        // still be rejected by name.
        if (c.lookAlikeOnly)
            session->rows = {Named(5, {}, "app", "seqXa", "<Sequence><Body >1</Body></Sequence>")};
        std::shared_ptr<IVQDBObjectInfo> sequence = Named(5, session->WeakSelf(), "app", "seq_a", "<Sequence/>");
        Vqe::U8CString body("stale");
        EXPECT_EQ(sequence->get_BodyXML_Option(body), c.result);
        // Even on failure the output receives the stored document, so a caller has to go by the
        // return code and not by whether there is text.
        EXPECT_EQ(body.str(), "<Sequence/>");
        EXPECT_EQ(Stored(*sequence), "<Sequence/>");
        // The count is taken before the typed read below: nothing was stored, so that read would
        // ask the session again.
        EXPECT_EQ(session->requests.size(), 1u);
        if (c.traceText) {
            EXPECT_EQ(trace.sink().trace, c.traceText);
        } else {
            EXPECT_EQ(trace.sink().trace, "");
        }
        // The typed reader sees any other answer as a failed read.
        Vqe::U8CString typed;
        // The typed read reports failure although a stored document exists, because the code was
        // not 0.
        EXPECT_FALSE(CVQDBOptionWrapper::GetParam(sequence, "BodyXML", typed));
    }
}

TEST_F(BodyXml, OfflineSessionRefusesAndAnEndedSessionIsAFailure)
{
    // The offline data source answers every catalogue request with -1.
    auto offline = std::make_shared<CODBCDatabaseSession>(Version(VQDB_DB_POSTGRESQL, -1, 15), false);
    // This is the real session class, not AnsweringSession, so the refusal comes from its own
    // catalogue request.
    offline->set_DatabaseName("FIXED");
    ASSERT_EQ(offline->Connect(), 0);
    // Cleared after connecting, so that only lines written by the body read are compared.
    trace.sink().trace.clear();
    // Nothing is stored in this trigger, which is why the text stays empty after the refusal.
    std::shared_ptr<IVQDBObjectInfo> trigger = Named(8, offline->WeakSelf(), "app", "t", nullptr);
    Vqe::U8CString body;
    EXPECT_EQ(trigger->get_BodyXML_Option(body), -1);
    EXPECT_EQ(trace.sink().trace, "\nFAILED get_BodyXML_Option(get_Objects)  failed \n");
    EXPECT_EQ(body.str(), "");
    offline->Disconnect();

    trace.sink().trace.clear();
    // The trigger holds only a weak link, so releasing the session leaves it with nobody to ask.
    // The trace then names no get_Objects step and carries no exception text, which tells this
    // case from a refusal and from a throw.
    offline.reset();
    EXPECT_EQ(trigger->get_BodyXML_Option(body), -1);
    EXPECT_EQ(trace.sink().trace, "\nFAILED get_BodyXML_Option  failed \n");
}

} // namespace
