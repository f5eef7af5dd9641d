/*
 * Tests the stylesheet registry with stylesheets held in memory: definitions it refuses, imports
 * merged into the text, and import cycles. Small helpers build a resource around a text and turn a
 * thrown runtime_error into its message, so a test can compare it as a string. The import tests
 * define their stylesheets first and then fetch one by number, since a broken import shows only at
 * that point.
 */
#include "runtime/rules/XsltResourceManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

class TextResource : public XsltResource {
public:
    TextResource(unsigned int id, std::string text) : XsltResource(id), m_text(std::move(text)) {}
    std::string load() override { return m_text; }

private:
    std::string m_text;
};

std::shared_ptr<XsltResource> res(unsigned int id, std::string text)
{
    return std::make_shared<TextResource>(id, std::move(text));
}

// The final text matches no message of the registry, so a call that does not throw makes the
// comparison fail. Other exception types pass through to the test framework.
std::string failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no failure)";
}

// The id comes first because the registry looks for it directly after the element name.
const char kHead[] = "<xslt:stylesheet id=\"";

std::string sheet(const std::string& id, const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n" + std::string(kHead) + id +
           "\" version=\"1.0\" xmlns:xslt=\"http://www.w3.org/1999/XSL/Transform\">" + body + "</xslt:stylesheet>\n";
}

TEST(XsltResourceManager, DefinitionErrors)
{
    XsltResourceManager m;
    m.defineResource(res(1, sheet("A.xslt", "")));
    EXPECT_EQ(failureOf([&] { m.defineResource(nullptr); }), "argument is null");
    EXPECT_EQ(failureOf([&] { m.defineResource(res(1, sheet("B.xslt", ""))); }),
              "an resource with the same id already exists");
    EXPECT_EQ(failureOf([&] { m.defineResource(res(2, sheet("A.xslt", ""))); }),
              "an stylesheet with the same id already exists");
    // The id is present but follows version, so it is not found.
    EXPECT_EQ(failureOf([&] {
                  m.defineResource(res(3, "<xslt:stylesheet version=\"1.0\" id=\"C\"></xslt:stylesheet>"));
              }),
              "unable to extract stylesheet id");
    EXPECT_EQ(failureOf([&] { m.defineResource(res(4, sheet("", ""))); }), "empty stylesheet id is not allowed");
    EXPECT_EQ(failureOf([&] { m.getResource(99); }), "unable to find resource");
    EXPECT_EQ(failureOf([&] { m.getResourceName(99); }), "unable to find resource");
    // None of the refused definitions has disturbed the first entry.
    EXPECT_EQ(m.getResourceName(1), "A.xslt");
}

TEST(XsltResourceManager, ImportsAreInlinedRecursively)
{
    XsltResourceManager m;
    // The second element has extra spaces around href and before its end, which are accepted.
    m.defineResource(res(1, sheet("Main", "<a/><xslt:import href=\"Mid.xslt\"/><xslt:include  href = \"Leaf\" /><z/>")));
    m.defineResource(res(2, sheet("Mid.xslt", "<m><xslt:include href=\"Leaf\"/></m>")));
    m.defineResource(res(3, sheet("Leaf", "<leaf/>")));
    const std::string mainText = sheet("Main", "");
    const std::string head = mainText.substr(0, mainText.find("</xslt:stylesheet>"));
    // Each inlined content has a line feed on both sides. The one that ends Mid.xslt meets the one
    // that starts Leaf, which gives the empty line.
    EXPECT_EQ(m.getResource(1), head + "<a/>\n<m>\n<leaf/>\n</m>\n\n<leaf/>\n<z/></xslt:stylesheet>\n");
    EXPECT_EQ(m.getResource(3), sheet("Leaf", "<leaf/>"));
}

TEST(XsltResourceManager, ImportFormsThatAreNotRecognisedStayInTheText)
{
    XsltResourceManager m;
    // In order: single quotes, a slash in the name, a hyphen in the name, and a separate closing
    // tag.
    const std::string body = "<xslt:import href='Leaf'/><xslt:import href=\"a/b\"/><xslt:import href=\"a-b\"/>"
                             "<xslt:import href=\"Leaf\"></xslt:import>";
    m.defineResource(res(1, sheet("Main", body)));
    m.defineResource(res(3, sheet("Leaf", "<leaf/>")));
    EXPECT_EQ(m.getResource(1), sheet("Main", body));
}

TEST(XsltResourceManager, ImportFailures)
{
    XsltResourceManager m;
    // Defining this succeeds, because imports are not looked at until the stylesheet is fetched.
    m.defineResource(res(1, sheet("Main", "<xslt:import href=\"Missing\"/>")));
    EXPECT_EQ(failureOf([&] { m.getResource(1); }), "unable to find resource with name 'Missing'");

    // Only the content of the imported element is inlined, between two line
    // feeds; its declaration and outer element are dropped.
    m.defineResource(res(3, sheet("UsesPlain", "[<xslt:import href=\"Plain\"/>]")));
    m.defineResource(res(4, "<?xml version=\"1.0\"?><xslt:stylesheet id=\"Plain\"><p/></xslt:stylesheet>"));
    EXPECT_NE(m.getResource(3).find("[\n<p/>\n]"), std::string::npos);
}

// Every stylesheet element an XSLT processor takes is found, whatever its
// attributes; one that is not found is an error, never a stylesheet left
// out of the text.
TEST(XsltResourceManager, ImportedStylesheetElementsWithAnyAttributes)
{
    // The two cases that are not found have a value without quotes and an attribute without a
    // value.
    const struct {
        const char* attributes;
        bool found;
    } cases[] = {
        {" exclude-result-prefixes=\"msxsl vq\"", true},
        {" extension-element-prefixes=\"vq\" xml:space=\"default\"", true},
        {" version='1.0' xmlns:vq='urn:x'", true},
        {" xmlns:my.ns=\"urn:a#b\" empty=\"\"", true},
        {"\n   version = \"1.0\"\n", true},
        {" version=1.0", false},
        {" version=\"1.0\" standalone", false},
    };
    for (const auto& c : cases) {
        // A new registry for each case, since the numbers and ids would be taken on the second
        // round.
        XsltResourceManager m;
        m.defineResource(res(1, sheet("Main", "[<xslt:import href=\"Part\"/>]")));
        m.defineResource(
            res(2, std::string("<xslt:stylesheet id=\"Part\"") + c.attributes + "><p/></xslt:stylesheet>"));
        if (c.found)
            EXPECT_NE(m.getResource(1).find("[\n<p/>\n]"), std::string::npos) << c.attributes;
        else
            EXPECT_EQ(failureOf([&] { m.getResource(1); }), "unable to find the stylesheet element of 'Part'")
                << c.attributes;
    }
}

TEST(XsltResourceManager, ImportCyclesAreReported)
{
    XsltResourceManager m;
    m.defineResource(res(1, sheet("A", "<xslt:import href=\"B\"/>")));
    m.defineResource(res(2, sheet("B", "<xslt:include href=\"A\"/>")));
    m.defineResource(res(3, sheet("Self", "<xslt:import href=\"Self\"/>")));
    // The requested stylesheet opens the chain and the repeated name closes it.
    EXPECT_EQ(failureOf([&] { m.getResource(1); }), "stylesheet import cycle: 'A' -> 'B' -> 'A'");
    EXPECT_EQ(failureOf([&] { m.getResource(3); }), "stylesheet import cycle: 'Self' -> 'Self'");
    m.clear();
    // Number 1 is unknown once the registry is empty.
    EXPECT_EQ(failureOf([&] { m.getResource(1); }), "unable to find resource");
}

} // namespace
