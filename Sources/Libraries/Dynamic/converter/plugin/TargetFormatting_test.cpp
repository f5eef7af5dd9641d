// Post-processing of the target text and the notebook JSON layout.
#include <gtest/gtest.h>

#include "plugin/VQDBSQLConverter.h"
#include "support/Process.h"

namespace {

std::string Post(const std::string& text)
{
    Vqe::U8CString value(text.c_str());
    EXPECT_EQ(CVQDBSQLConverter::PostProcessing(value), 0);
    return value.str();
}

} // namespace

TEST(TargetPostProcessing, MarkerWordsBecomeTheirCharacters)
{
    const std::string ideographic = "\xE3\x80\x80";
    EXPECT_EQ(Post("a??MV??b"), "a" + ideographic + "b");
    EXPECT_EQ(Post("??MV????MV??"), ideographic + ideographic);
    EXPECT_EQ(Post("?MV??"), "?MV??");
    EXPECT_EQ(Post("xMORVANE_DATA_LINK_ESCAPE_REPLACERyMORVANE_DATA_LINK_ESCAPE_REPLACER"), "x\x10y\x10");
    EXPECT_EQ(Post("MORVANE_DATA_LINK_ESCAPE_REPLACE"), "MORVANE_DATA_LINK_ESCAPE_REPLACE");
    const std::string plain = "select 'é' from t; -- ??MV?\n";
    EXPECT_EQ(Post(plain), plain);

    // The copy for a parent run stays XML: the data-link escape is kept.
    Vqe::U8CString xml("<a>??MV??MORVANE_DATA_LINK_ESCAPE_REPLACER</a>");
    CVQDBSQLConverter::PostProcessingForXml(xml);
    EXPECT_EQ(xml.str(), "<a>" + ideographic + "MORVANE_DATA_LINK_ESCAPE_REPLACER</a>");
}

TEST(TargetPostProcessing, NotebookJsonIsLaidOutWithNumbersAsWritten)
{
    struct Case {
        std::string text;
        bool formatted;
        std::string expected;
    } cases[] = {
        {"{\"a\":1}", true, "{\n    \"a\": 1\n}"},
        {" \t\r\n{\"a\":1} \n", true, "{\n    \"a\": 1\n}"},
        {"{\"n\":[1.10,-0,2.50e3,12345678901234567890],\"s\":\"\\u00e9\\n\"}", true,
         "{\n    \"n\": [\n        1.10,\n        -0,\n        2.50e3,\n        12345678901234567890\n    ],\n"
         "    \"s\": \"\xC3\xA9\\n\"\n}"},
        // Numbers beyond the range of a double are valid JSON and kept as
        // written; digits inside strings are no numbers.
        {"{\"big\":[1e400,-2.5E+999,1e-400],\"t\":\"1e400 \\\" 7\"}", true,
         "{\n    \"big\": [\n        1e400,\n        -2.5E+999,\n        1e-400\n    ],\n    \"t\": \"1e400 \\\" 7\"\n}"},
        // What is not a JSON number stays refused.
        {"{\"a\":01}", false, "{\"a\":01}"},
        {"{\"a\":1.}", false, "{\"a\":1.}"},
        {"{\"a\":-}", false, "{\"a\":-}"},
        {"", false, ""},
        {"  \n", false, "  \n"},
        {"{\"a\":}", false, "{\"a\":}"},
        {"{\"a\":1} trailing", false, "{\"a\":1} trailing"},
        {"{} {}", false, "{} {}"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(FormatNotebookJson(text), c.formatted) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
    // A notebook laid out is the same JSON to jq, its numbers as written.
    const std::string notebook = "{\"cells\":[{\"source\":[\"select 1\"],\"n\":1.50}],\"nbformat\":4}";
    std::string formatted = notebook;
    ASSERT_TRUE(FormatNotebookJson(formatted));
    EXPECT_EQ(formatted.substr(0, 15), "{\n    \"cells\": ");
    const auto jq = [](const std::string& json) { return morvane::testing::runProcess({"jq", "-S", "."}, json); };
    const auto a = jq(formatted), b = jq(notebook);
    EXPECT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(formatted.find("1.50"), std::string::npos);
}

TEST(TargetPostProcessing, DescriptionsAreCutAtACharacterBoundary)
{
    EXPECT_EQ(CutAtCharacter("abc", 1023), "abc");
    const std::string ascii(2000, 'x');
    EXPECT_EQ(CutAtCharacter(ascii, 1023), std::string(1023, 'x'));
    // 1022 bytes, then a two-byte character across the limit.
    const std::string split = std::string(1022, 'x') + "\xC3\xA9" + "tail";
    EXPECT_EQ(CutAtCharacter(split, 1023), std::string(1022, 'x'));
    const std::string euro = std::string(1021, 'x') + "\xE2\x82\xAC";
    EXPECT_EQ(CutAtCharacter(euro + "y", 1024), euro);
}
