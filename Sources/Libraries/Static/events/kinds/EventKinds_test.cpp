/*
 * Checks the event kinds without a socket, in both directions. One way, an event is built and its
 * payload compared with the exact JSON text. The other way, a creator is given parsed data,
 * including missing and ill-typed members, and the event it makes is inspected. The creators
 * differ in how they treat bad data: progress gives no event, the status throws, and object lists
 * and import counts fall back to defaults.
 */
#include "channel/SocketEventSender.h"
#include "kinds/ExportEvent_ObjectsToWizzard.h"
#include "kinds/ImportEvent_ObjectsToWizzard.h"
#include "kinds/ProgressEvent.h"
#include "kinds/QUILLETEvent_ReportToWizzard.h"
#include "kinds/RawStringEvent.h"
#include "kinds/ReadingDBStructStatusEvent.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A mistake in a test's own JSON is reported here and not mistaken for a creator's answer. Callers
// pass the returned document as a temporary that is gone after the statement, so the events they
// inspect later must hold copies of its text.
rapidjson::Document Json(const char* text)
{
    rapidjson::Document document;
    document.Parse(text);
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

// These words travel in the datagrams and select the creator on the other side, so a change breaks
// peers that still use the old word.
TEST(EventKinds, TypeNames)
{
    EXPECT_EQ(ProgressEvent::kType, "progress");
    EXPECT_EQ(RawStringEvent::kType, "rawstring");
    EXPECT_EQ(ReadingDBStructStatusEvent::kType, "reading_db_struct_status");
    EXPECT_EQ(ExportEvent_ObjectsToWizzard::kType, "export_report");
    EXPECT_EQ(ImportEvent_ObjectsToWizzard::kType, "import_report");
    EXPECT_EQ(QUILLETEvent_ReportToWizzard::kType, "quillet_report");
}

// The datagram texts, member for member and in order.
TEST(EventKinds, Payloads)
{
    // Quotes and backslashes must come out escaped, while the ë stays as plain UTF-8.
    const ObjectsToWED items = {{"TABLE", "hr.\"emp\"", "ok"}, {"VIEW", "Zoë\\v", "stage_1_ok"}};
    struct Case {
        std::shared_ptr<IEvent> event;
        std::string payload;
    };
    // Progress 1.0 must keep its decimal point, because the creator rejects the integer 1. The
    // total of 3000000000 does not fit a signed 32-bit integer, so it shows that row counts are 64
    // bits wide. With 10 rows and a total of -1, neither is written.
    const std::vector<Case> cases = {
        {std::make_shared<ProgressEvent>(0.25, 42), R"({"type":"progress","data":{"pid":42,"progress":0.25}})"},
        {std::make_shared<ProgressEvent>(1.0, 7), R"({"type":"progress","data":{"pid":7,"progress":1.0}})"},
        {std::make_shared<ProgressEvent>(0.0, 7), R"({"type":"progress","data":{"pid":7,"progress":0.0}})"},
        // An import's rows, only as a pair.
        {std::make_shared<ProgressEvent>(0.5, 7, 1000, 3000000000),
         R"({"type":"progress","data":{"pid":7,"progress":0.5,"rows":1000,"rows_total":3000000000}})"},
        {std::make_shared<ProgressEvent>(0.5, 7, 10, -1), R"({"type":"progress","data":{"pid":7,"progress":0.5}})"},
        {std::make_shared<RawStringEvent>("line\n\"x\""), R"({"type":"rawstring","data":{"text":"line\n\"x\""}})"},
        {std::make_shared<ReadingDBStructStatusEvent>("OK"),
         R"({"type":"reading_db_struct_status","data":{"status":"OK"}})"},
        {std::make_shared<ExportEvent_ObjectsToWizzard>(items),
         R"({"type":"export_report","data":{"object_info":[{"type":"TABLE","name":"hr.\"emp\"","status":"ok"},)"
         R"({"type":"VIEW","name":"Zoë\\v","status":"stage_1_ok"}]}})"},
        {std::make_shared<ExportEvent_ObjectsToWizzard>(ObjectsToWED{}),
         R"({"type":"export_report","data":{"object_info":[]}})"},
        {std::make_shared<ImportEvent_ObjectsToWizzard>(12, 1, -1),
         R"({"type":"import_report","data":{"success_import":12,"fail_import":1,"warnings_import":-1}})"},
        {std::make_shared<QUILLETEvent_ReportToWizzard>(ObjectsToWED{{"SCRIPT", "a.pas", "failed"}}),
         R"({"type":"quillet_report","data":{"object_info":[{"type":"SCRIPT","name":"a.pas","status":"failed"}]}})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SocketEventSender::Payload(*c.event), c.payload);
}

TEST(EventKinds, ProgressFromData)
{
    // The pid of the running process stands in when the data has none that is usable: missing,
    // negative or a string.
    const auto own = static_cast<std::int32_t>(getpid());
    struct Case {
        const char* data;
        bool made;
        double progress;
        std::int32_t pid;
        // The default of -1 means no row counts, so cases that leave both out expect none.
        std::int64_t rows = -1;
        std::int64_t rowsTotal = -1;
    };
    // The row counts are taken as a pair or not at all: if one is missing, negative, a fraction or
    // a string, both stay -1 and the event is still made. Their relation is not checked, so 9 of 7
    // passes. Progress itself must be a floating-point number; without it there is no event.
    const std::vector<Case> cases = {
        {R"({"pid":12,"progress":0.5})", true, 0.5, 12},
        {R"({"pid":12,"progress":0.5,"rows":7,"rows_total":3000000000})", true, 0.5, 12, 7, 3000000000},
        {R"({"pid":12,"progress":0.5,"rows":9,"rows_total":7})", true, 0.5, 12, 9, 7},
        {R"({"pid":12,"progress":0.5,"rows":0,"rows_total":0})", true, 0.5, 12, 0, 0},
        {R"({"pid":12,"progress":0.5,"rows":7})", true, 0.5, 12},
        {R"({"pid":12,"progress":0.5,"rows":-1,"rows_total":7})", true, 0.5, 12},
        {R"({"pid":12,"progress":0.5,"rows":1.5,"rows_total":7})", true, 0.5, 12},
        {R"({"pid":12,"progress":0.5,"rows":"7","rows_total":7})", true, 0.5, 12},
        {R"({"progress":0.5})", true, 0.5, own},
        {R"({"pid":-5,"progress":0.75})", true, 0.75, own},
        {R"({"pid":"12","progress":0.1})", true, 0.1, own},
        {R"({"pid":12,"progress":1})", false, 0, 0},
        {R"({"pid":12,"progress":"0.5"})", false, 0, 0},
        {R"({"pid":12})", false, 0, 0},
        {R"([0.5])", false, 0, 0},
        {R"(null)", false, 0, 0},
    };
    ProgressEventCreator creator;
    for (const Case& c : cases) {
        // Casting a null pointer gives null again, so null stands for data the creator turned
        // down.
        const auto event = std::dynamic_pointer_cast<ProgressEvent>(creator.createEvent(Json(c.data)));
        ASSERT_EQ(event != nullptr, c.made) << c.data;
        if (event) {
            EXPECT_EQ(event->progress(), c.progress) << c.data;
            EXPECT_EQ(event->pid(), c.pid) << c.data;
            EXPECT_EQ(event->rows(), c.rows) << c.data;
            EXPECT_EQ(event->rowsTotal(), c.rowsTotal) << c.data;
        }
    }
}

// Unlike progress, a status event without a text is an error: a number, a missing member, null and
// an array all make the creator throw.
TEST(EventKinds, StatusFromData)
{
    ReadingDBStructStatusEventCreator creator;
    const auto event = std::dynamic_pointer_cast<ReadingDBStructStatusEvent>(creator.createEvent(Json(R"({"status":"Failed"})")));
    ASSERT_TRUE(event);
    EXPECT_EQ(event->status(), "Failed");
    for (const char* broken : {R"({"status":3})", R"({})", "null", "[]"})
        EXPECT_THROW(creator.createEvent(Json(broken)), std::runtime_error) << broken;
}

TEST(EventKinds, ObjectListsFromData)
{
    ExportEventCreator_ObjectsToWizzard creator;
    // The lambda returns the list by value, since auto drops the reference that items() gives.
    // That copy is needed, because the event it comes from is destroyed on return. Using the
    // pointer unchecked relies on this creator making an event from any data.
    auto read = [&creator](const char* data) {
        return std::dynamic_pointer_cast<ExportEvent_ObjectsToWizzard>(creator.createEvent(Json(data)))->items();
    };
    const ObjectsToWED two = read(R"({"object_info":[{"type":"TABLE","name":"t","status":"ok"},)"
                                  R"({"type":"VIEW","status":"failed"}]})");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].name, "t");
    EXPECT_EQ(two[1].type, "VIEW");
    EXPECT_EQ(two[1].name, "");
    EXPECT_EQ(two[1].status, "failed");
    // Bad elements keep their place: the number 5 becomes an empty item between its neighbours, so
    // the list still has three.
    const ObjectsToWED odd = read(R"({"object_info":[{"type":"TABLE","name":"t"}, 5, {"name":7}]})");
    ASSERT_EQ(odd.size(), 3u);
    EXPECT_EQ(odd[0].status, "");
    EXPECT_EQ(odd[1].type, "");
    EXPECT_EQ(odd[2].name, "");
    // Data without a usable list gives an event with no items, not an error.
    for (const char* empty : {R"({})", R"({"object_info":{}})", "null", "[1]"})
        EXPECT_TRUE(read(empty).empty()) << empty;

    // A table's row count: only a whole number of 0 or more counts.
    const ObjectsToWED counted = read(R"({"object_info":[{"name":"a","rows":1000000},{"name":"b","rows":0},)"
                                      R"({"name":"c","rows":-3},{"name":"d","rows":"12"},{"name":"e","rows":1.5},)"
                                      R"({"name":"f"}]})");
    ASSERT_EQ(counted.size(), 6u);
    // Zero is a known count and is kept. The negative number, the string, the fraction and the
    // missing member all read as -1.
    const std::int64_t rows[] = {1000000, 0, -1, -1, -1, -1};
    for (std::size_t i = 0; i < counted.size(); ++i)
        EXPECT_EQ(counted[i].rows, rows[i]) << counted[i].name.c_str();
    // Written only when known, and read back as written.
    ObjectsToWED sent{ObjectToWED{"TABLE", "t", "stage_1_ok", 42}, ObjectToWED{"VIEW", "v", "ok"}};
    const rapidjson::Document data = ObjectsReport::Serialize(sent);
    // The view was given no rows, so its count is the default -1 and the member is left out.
    EXPECT_FALSE(data["object_info"][1].HasMember("rows"));
    const ObjectsToWED back = ObjectsReport::Read(data);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].rows, 42);
    EXPECT_EQ(back[1].rows, -1);
}

TEST(EventKinds, ImportCountsFromData)
{
    ImportEventCreator_ObjectsToWizzard creator;
    struct Case {
        const char* data;
        std::int32_t success, fail, warnings;
    };
    // A missing or unusable count becomes 0, but -1 is a valid integer and passes unchanged, so
    // "no count given" survives the trip. The fraction 1.5 is not rounded, and the string "2" is
    // not converted.
    const std::vector<Case> cases = {
        {R"({"success_import":12,"fail_import":1,"warnings_import":3})", 12, 1, 3},
        {R"({})", 0, 0, 0},
        {R"({"fail_import":2})", 0, 2, 0},
        {R"({"success_import":-1,"fail_import":-1})", -1, -1, 0},
        {R"({"success_import":1.5,"fail_import":"2"})", 0, 0, 0},
        {"null", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto event = std::dynamic_pointer_cast<ImportEvent_ObjectsToWizzard>(creator.createEvent(Json(c.data)));
        ASSERT_TRUE(event) << c.data;
        EXPECT_EQ(event->success(), c.success) << c.data;
        EXPECT_EQ(event->fail(), c.fail) << c.data;
        EXPECT_EQ(event->warnings(), c.warnings) << c.data;
    }
}

} // namespace
