// The text functions that keep state in the transform context, the dates,
// random values and identifiers, through real transforms where a stylesheet
// would call them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

#include "comments/CommentsKeeper.h"
#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/Extensions.h"
#include "extensions/testing/TextCalls.h"
#include "support/Process.h"

namespace xsltwrap {
namespace {

using testing::RunTextCall;
using testing::TextCall;

// The texts are what the expressions below read as $a and $b. A failed run is reported with its
// logs but does not stop the test. State lives in the caller's context, so successive calls build
// on each other.
std::string Call(TransformContext& context, const std::string& expression, const std::vector<std::string>& texts = {},
                 const std::string& source = "<r/>")
{
    auto run = RunTextCall(context, TextCall{expression, texts, source});
    EXPECT_TRUE(run.ok) << expression << run.logs;
    return run.output;
}

// IncCounter returns the stage's total over all names and not the name's own count: a, b, a give
// 1, 2, 3, while the map holds 2 for "a" and 1 for "b".
TEST(ContextTexts, CountersNumberEveryCallOfAStageAndRestartWithTheNext) {
    TransformContext context;
    context.BeginStage("first");
    EXPECT_EQ(Call(context, "concat(db:IncCounter('a'), db:IncCounter('b'), db:IncCounter('a'))"), "123");
    EXPECT_EQ(context.m_patternCounters.at("a"), 2);
    // "c" is new, yet it gets 4, because three calls came before it in this stage.
    EXPECT_EQ(context.m_patternCounters.at("b"), 1);
    // The total goes on across transforms of the same stage.
    EXPECT_EQ(Call(context, "db:IncCounter('c')"), "4");
    context.EndStage();
    context.BeginStage("second");
    // Checked before any call of the new stage, so it is BeginStage that has emptied the map.
    EXPECT_TRUE(context.m_patternCounters.empty());
    EXPECT_EQ(Call(context, "concat(db:IncCounter('b'), db:IncCounter('b'))"), "12");
    // The first stage left "b" at 1; without the reset this would be 3.
    EXPECT_EQ(context.m_patternCounters.at("b"), 2);
    EXPECT_EQ(context.m_patternCounters.count("a"), 0u);
    context.EndStage();
}

// Setting appends, reading hands the buffer out and empties it. The two spaces and the tab
// therefore come back as one text, the empty text adds nothing but still answers "OK", and the
// second read finds nothing.
TEST(ContextTexts, PrecedingSpaceBuffers) {
    TransformContext context;
    EXPECT_EQ(Call(context, "concat(db:SetPrecSpace($a, 'PAT'), db:SetPrecSpace($b, 'PAT'), db:SetPrecSpace('', 'PAT'))",
                   {"  ", "\t"}),
              "OKOKOK");
    // Goes to the other buffer, so the "PAT" reads below must not return it.
    EXPECT_EQ(Call(context, "db:SetPrecSpace(' x', 'STMT')"), "OK");
    EXPECT_EQ(Call(context, "concat('[', db:GetPrecSpace('PAT'), '][', db:GetPrecSpace('PAT'), ']')"), "[  \t][]");
    // Any kind but exactly "PAT" is the statement buffer.
    EXPECT_EQ(Call(context, "concat('[', db:GetPrecSpace('pat'), '][', db:GetPrecSpace(''), ']')"), "[ x][]");
}

TEST(ContextTexts, KeptSpacesAreHandedOutOnce) {
    TransformContext context;
    EXPECT_EQ(Call(context, "concat('[', db:GetSpace(1, 3), ']')"), "[]"); // no keeper
    CommentsKeeper keeper;
    // Escaped twice on purpose: parsing turns "&amp;gt;" into "&gt;", which is what the keeper
    // holds, and GetSpace then turns that into ">".
    Vqe::XmlDocument source = Vqe::XmlDocument::createDocumentXml(Vqe::u8string(
        "<r><s SCID='1'><a SCID='7'/><T__SPACE SPACEID='1'>-- a &amp;gt; b &amp;lt; c</T__SPACE><b SCID='9'/></s></r>"));
    Vqe::XmlDocument target =
        Vqe::XmlDocument::createDocumentXml(Vqe::u8string("<r><s SCID='1'><a SCID='7'/><b SCID='9'/></s></r>"));
    // SetIntermediateXML is called once per side, each time followed by the call that names the
    // side, and Process comes after both. Only the source has the T__SPACE element.
    keeper.SetIntermediateXML(source);
    keeper.SetSourceXML();
    keeper.SetIntermediateXML(target);
    keeper.SetTargetXML();
    keeper.Process();
    // The context owns the keeper it was made with: lend it this one and put
    // the own one back, so that the context frees what it allocated.
    CommentsKeeper* const own = context.m_pCommentsKeeper;
    context.m_pCommentsKeeper = &keeper;
    // A miss must not use the text up: the next call still receives it.
    EXPECT_EQ(Call(context, "concat('[', db:GetSpace(7.9, 2), ']')"), "[]"); // another construct id
    // Both ids are cut to whole numbers, 7.9 to 7 and 3.5 to 3, so the second call asks for the
    // same text and gets nothing.
    EXPECT_EQ(Call(context, "concat('[', db:GetSpace(7.9, 3.5), '][', db:GetSpace(7, 3), ']')"), "[-- a > b < c][]");
    EXPECT_EQ(Call(context, "concat('[', db:GetSpace(42, 3), ']')"), "[]");
    context.m_pCommentsKeeper = own;
    xmlFreeDoc(source.getDoc());
    xmlFreeDoc(target.getDoc());
}

// The lookup needs the exact text, including its case, and a miss gives the text "ProcessError". A
// hit comes back with CR LF reduced to LF.
TEST(ContextTexts, ConvertedTextsOfANestedConversion) {
    TransformContext context;
    context.g_FilesStr.emplace("SELECT 1", "SELECT 1\r\nFROM dual\r\n");
    EXPECT_EQ(Call(context, "db:GetConvertStrNum($a)", {"SELECT 1"}), "SELECT 1\nFROM dual\n");
    EXPECT_EQ(Call(context, "db:GetConvertStrNum($a)", {"SELECT 2"}), "ProcessError");
    EXPECT_EQ(Call(context, "db:GetConvertStrNum($a)", {"select 1"}), "ProcessError");
}

TEST(ContextTexts, LocateChoosesTheNthMatchingNode) {
    TransformContext context;
    // Three of the four elements have the name x, with v from 1 to 3. The loose text between them
    // is part of /r/node() and must not count as a match.
    const std::string source = "<r><i><NAME>y</NAME><v>0</v></i><i><NAME>x</NAME><v>1</v></i>text"
                               "<i><NAME>x</NAME><v>2</v></i><i><NAME>x</NAME><v>3</v></i></r>";
    // The result reads as node name, first child's name and v. "i/NAME:2" is the second x; the
    // error node gives "/Error:", since a document has no name and there is no v.
    auto locate = [&](const std::string& predicate, const std::string& index) {
        // A match is the element itself; the error node is the document of "<Error/>".
        const std::string call = "db:Locate(/r/node(), $a, " + index + ")";
        return Call(context, "concat(name(" + call + "), '/', name(" + call + "/*), ':', " + call + "/v)", {predicate},
                    source);
    };
    EXPECT_EQ(locate("NAME='x'", "1"), "i/NAME:1");
    EXPECT_EQ(locate("NAME='x'", "2"), "i/NAME:2");
    // The index is cut to a whole number, so 2.7 picks the second match.
    EXPECT_EQ(locate("NAME='x'", "2.7"), "i/NAME:2");
    // Negative indexes count matches from the end: -1 is v 3 and -3 is v 1.
    EXPECT_EQ(locate("NAME='x'", "-1"), "i/NAME:3");
    EXPECT_EQ(locate("NAME='x'", "-3"), "i/NAME:1");
    EXPECT_EQ(locate("NAME='x'", "4"), "/Error:");
    EXPECT_EQ(locate("NAME='z'", "1"), "/Error:");
    EXPECT_EQ(locate("NAME='x'", "0"), "/Error:");
    // The predicate sees the node's copy alone, not its ancestors.
    EXPECT_EQ(locate("/r", "1"), "/Error:");
    EXPECT_EQ(Call(context, "name(db:Locate(/r/none, 'true()', 1)/*)", {}, source), "Error");
    // The returned node is the node of the set itself, not a copy.
    EXPECT_EQ(Call(context, "count(db:Locate(/r/i, \"v='2'\", 1)/preceding-sibling::i)", {}, source), "2");
}

// Dates are local times of the process's zone: set a zone with daylight
// saving time and compare with date(1) under the same zone.
class FixedZone : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* held = std::getenv("TZ");
        // Kept apart from the value, because an unset TZ and an empty one mean different things to
        // the C library.
        m_hadZone = held != nullptr;
        if (held)
            m_zone = held;
        // The old value is copied before this call, since setenv may invalidate the pointer from
        // getenv. tzset then makes the library read the new zone.
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    void TearDown() override
    {
        if (m_hadZone)
            setenv("TZ", m_zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // date(1)'s standard output under the same zone, without its final line break.
    static std::string DateCommand(const std::vector<std::string>& arguments)
    {
        // LC_ALL=C fixes the language of names such as %a, whatever the locale of the test run.
        std::vector<std::string> argv = {"env", "LC_ALL=C", "TZ=Europe/Berlin", "date"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::string out = morvane::testing::runProcess(argv).out;
        if (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }

private:
    bool m_hadZone = false;
    std::string m_zone;
};

TEST_F(FixedZone, FormattedDatesAgreeWithDateCommand) {
    TransformContext context;
    // Includes a leap day, the last day of a year and both change-over days of 2024. The weekday,
    // day number and zone name are not in the input and have to be worked out.
    const char* dates[] = {"2024-03-05 14:07:09", "2024-02-29 23:59:59", "1999-12-31 00:00:00",
                           "2024-03-31 01:30:00", "2024-10-27 12:00:00", "2038-01-19 03:14:08"};
    for (const char* date : dates) {
        const std::string expected = DateCommand({"-d", date, "+%d.%m.%Y %H:%M:%S %a %j %Z"});
        EXPECT_EQ(Call(context, "db:GetFormattedDatetime($a, $b)", {date, "%d.%m.%Y %H:%M:%S %a %j %Z"}), expected) << date;
    }
    EXPECT_EQ(Call(context, "db:GetFormattedDatetime($a, $b)", {"2024-03-05 14:07:09", "%d.%m.%Y %H:%M"}), "05.03.2024 14:07");
    // Out-of-range fields are normalised.
    EXPECT_EQ(Call(context, "db:GetFormattedDatetime($a, $b)", {"2024-02-30 00:00:00", "%Y-%m-%d"}), "2024-03-01");
    // Month 13 carries over into January of the next year.
    EXPECT_EQ(Call(context, "db:GetFormattedDatetime($a, $b)", {"2024-13-01 00:00:00", "%Y-%m-%d"}), "2025-01-01");
    // Day 0 is the day before 1 March, which in the leap year 2024 is 29 February.
    EXPECT_EQ(Call(context, "db:GetFormattedDatetime($a, $b)", {"2024-03-00 00:00:00", "%Y-%m-%d"}), "2024-02-29");
    EXPECT_EQ(Call(context, "db:GetFormattedDatetime($a, '')", {"2024-03-05 14:07:09"}), "");
    // More than 127 characters: the empty text.
    EXPECT_EQ(Call(context, "db:GetFormattedDatetime($a, $b)", {"2024-03-05 14:07:09", std::string(130, 'x')}), "");
}

TEST_F(FixedZone, DayDifferencesAgreeWithDateCommand) {
    TransformContext context;
    // Covers a date without a time, a negative difference and both clock changes: noon to noon
    // over 31 March 2024 is 23 hours, and the two days over 29 October 2023 are 49.
    const std::pair<const char*, const char*> pairs[] = {
        {"2024-01-01 00:00:00", "2024-01-02 12:00:00"}, {"2024-03-01", "2024-02-28"},
        {"2024-03-30 12:00:00", "2024-03-31 12:00:00"}, {"2023-10-28 00:00:00", "2023-10-30 00:00:00"},
        {"2000-01-01 00:00:00", "2024-06-15 08:30:00"}};
    for (const auto& [from, to] : pairs) {
        // The expected value is elapsed seconds over 86400, so a day with a clock change does not
        // count as exactly 1.
        const long seconds = std::stol(DateCommand({"-d", to, "+%s"})) -
                             std::stol(DateCommand({"-d", from, "+%s"}));
        TransformContext each;
        // Called directly, so that the double itself is compared and not its text form.
        Extensions ext(each);
        EXPECT_DOUBLE_EQ(ext.GetDiffDate(from, to), seconds / 86400.0) << from << " " << to;
    }
    // The second date minus the first: 29 February lies between them, which makes it -2 and not
    // -1.
    EXPECT_EQ(Call(context, "db:GetDiffDate($a, $b)", {"2024-03-01", "2024-02-28"}), "-2");
    EXPECT_EQ(Call(context, "db:GetDiffDate($a, $a)", {"2024-03-01 10:00:00"}), "0");
    EXPECT_EQ(Call(context, "db:GetDiffDate($a, $b)", {"2024-01-01 00:00:00", "2024-01-02 12:00:00"}), "1.5");
    // The spring change-over day has 23 hours in this zone.
    Extensions ext(context);
    EXPECT_DOUBLE_EQ(ext.GetDiffDate("2024-03-31 00:00:00", "2024-04-01 00:00:00"), 23.0 / 24);
}

TEST_F(FixedZone, CurrentDateTimeAndTheEmptyDate) {
    TransformContext context;
    // The minute may change while the transform runs, so the time is taken before and after, and
    // either may match.
    const std::string before = DateCommand({"+%Y-%m-%d %H:%M"});
    const std::string now = Call(context, "db:GetCurrentDatetime()");
    const std::string after = DateCommand({"+%Y-%m-%d %H:%M"});
    // The form is "YYYY-MM-DD HH:MM:SS", 19 characters; the first 16 reach to the minute.
    ASSERT_EQ(now.size(), 19u);
    EXPECT_TRUE(now.compare(0, 16, before) == 0 || now.compare(0, 16, after) == 0) << now;
    EXPECT_EQ(Call(context, "concat('[', db:GetDateStr(), ']')"), "[]");
}

TEST(RandomValues, RangeAndReseed) {
    TransformContext context;
    // Results run from 1 to the argument plus 1, so 0 leaves only 1, and 10 below allows up to 11.
    EXPECT_EQ(Call(context, "db:GetRandomValue(0, false())"), "1");
    for (int i = 0; i < 50; ++i) {
        const double v = std::stod(Call(context, "db:GetRandomValue(10, false())"));
        EXPECT_GE(v, 1.0);
        EXPECT_LE(v, 11.0);
    }
    // Two reseeds within one second start the same sequence.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t start = std::time(nullptr);
        const std::string pair = Call(context, "concat(db:GetRandomValue(1000, true()), '|', db:GetRandomValue(1000, true()))");
        // The second changed during the transform, so the two reseeds may differ; the attempt says
        // nothing and is repeated.
        if (std::time(nullptr) != start)
            continue;
        const size_t bar = pair.find('|');
        EXPECT_EQ(pair.substr(0, bar), pair.substr(bar + 1));
        break;
    }
}

TEST(RandomValues, GenGuidGivesVersionFourIdentifiers) {
    TransformContext context;
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string id = Call(context, "db:GenGuid()");
        // Stops the test on a wrong length, because positions 14 and 19 are read below.
        ASSERT_EQ(id.size(), 36u) << id;
        for (size_t k = 0; k < id.size(); ++k) {
            if (k == 8 || k == 13 || k == 18 || k == 23)
                EXPECT_EQ(id[k], '-') << id;
            else
                EXPECT_NE(std::string("0123456789abcdef").find(id[k]), std::string::npos) << id;
        }
        // Position 14 holds the version digit, and position 19 the variant, which allows only 8,
        // 9, a or b.
        EXPECT_EQ(id[14], '4') << id;
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 20u);
}

} // namespace
} // namespace xsltwrap
