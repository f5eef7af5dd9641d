/*
 * Runs small stylesheets through LIBXMLTransform and LIBXMLTransformDoc and checks the results,
 * the log and the files left on disk. The parity tests hand one set of parameters to a transform
 * through SetParams and to the real xsltproc through Xsltproc, then compare the two texts. The
 * other transform tests set a stylesheet and a source, call Transform and read GetResult;
 * Transform is expected to fail while either of the two is missing. Later tests watch file writes,
 * network connections and the stack of extension objects. TMPDIR, g_probe and the registered probe
 * function are process-wide, so the tests that change them put them back at their end.
 */
#include "engine/XMLTransform.h"

#include <gtest/gtest.h>
#include <libxslt/extensions.h>
#include <libxslt/xsltutils.h>
#include <libxml/xpathInternals.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/LoopbackListener.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "context/TransformContext.h"
#include "extensions/Extensions.h"
#include "support/RecordingLog.h"

namespace xsltwrap {
namespace {

using morvane::testing::runProcess;
using morvane::testing::TempDir;

// Expression is XPath text to be evaluated, Literal is a string taken as it stands, and Xml is the
// text of a document bound as a tree. SetParams and Xsltproc both branch on this, so a new kind
// needs a branch in both.
enum class Kind { Expression, Literal, Xml };

// For Kind::Xml the value is the markup itself, not a path; Xsltproc puts it in a file where it
// needs one.
struct Param {
    Kind kind;
    std::string name;
    std::string value;
};

const char kParamsSheet[] = R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output encoding="UTF-8"/>
<xsl:param name="a" select="'default-a'"/>
<xsl:param name="b" select="'default-b'"/>
<xsl:param name="doc" select="/.."/>
<xsl:template match="/">
  <out a="{$a}" b="{$b}" n="{count(//item)}">
    <xsl:for-each select="//item"><i><xsl:value-of select="."/></i></xsl:for-each>
    <from-doc><xsl:copy-of select="$doc/*"/></from-doc>
  </out>
</xsl:template></xsl:stylesheet>)";

// The three items cover plain text, an escaped ampersand and a two-byte UTF-8 letter, so
// count(//item) is 3.
const char kSource[] = "<root><item>1</item><item>two &amp; three</item><item>\xC3\xA9</item></root>";

// What the real xsltproc prints, without its declaration line.
std::string Xsltproc(const TempDir& dir, const std::string& sheet, const std::string& source,
                     const std::vector<Param>& params) {
    // Both inputs keep the same file names on each call, so one TempDir serves all cases of a test
    // one after another.
    auto sheetPath = dir.write("sheet.xsl", sheet);
    auto sourcePath = dir.write("source.xml", source);
    std::vector<std::string> argv{"xsltproc", "--nonet"};
    // Counts the Xml parameters alone, so two of them would go to param0.xml and param1.xml.
    int n = 0;
    for (const Param& p : params) {
        if (p.kind == Kind::Literal) {
            argv.insert(argv.end(), {"--stringparam", p.name, p.value});
        } else if (p.kind == Kind::Expression) {
            // Passed on without added quotes: a string needs its own, as in 'quoted', while 1 + 2
            // arrives as the number 3.
            argv.insert(argv.end(), {"--param", p.name, p.value});
        } else {
            // The tree is handed over as a document() expression that names a file. The path
            // stands between apostrophes in that expression, so it must not hold one itself.
            auto path = dir.write("param" + std::to_string(n++) + ".xml", p.value);
            argv.insert(argv.end(), {"--param", p.name, "document('" + path.string() + "')"});
        }
    }
    argv.push_back(sheetPath.string());
    argv.push_back(sourcePath.string());
    auto result = runProcess(argv);
    // A fatal assertion cannot be used in a function that returns a value, so a failed run is
    // recorded here and whatever was printed is still returned.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::string out = result.out;
    // Searching backwards from position 0 is a test for a prefix. If the declaration had no
    // newline after it, find would give npos, npos + 1 wraps to 0, and nothing would be erased.
    if (out.rfind("<?xml", 0) == 0)
        out.erase(0, out.find('\n') + 1);
    return out;
}

// A template, so that the text transform and the document transform get their parameters through
// the same three calls. A refused tree ends this helper, not the test that called it, which goes
// on with the parameters set so far.
template <class T>
void SetParams(T& transform, const std::vector<Param>& params) {
    for (const Param& p : params) {
        if (p.kind == Kind::Literal)
            transform.SetParamString(p.name, p.value);
        else if (p.kind == Kind::Expression)
            transform.SetParam(p.name, p.value);
        else
            ASSERT_TRUE(transform.SetParamXML(p.name, p.value));
    }
}

// The label goes to SCOPED_TRACE, which names the case in a failure message.
struct ParityCase {
    const char* label;
    std::vector<Param> params;
};

// Most rows are about quoting: XPath 1.0 has no escape inside a string literal, so a value with an
// apostrophe cannot simply be wrapped in apostrophes. The expressions here read no source node on
// purpose of comparison, since the two programs evaluate parameters at different places, as
// ExpressionsAreEvaluatedBeforeAnySourceNodeIsCurrent shows.
const std::vector<ParityCase> kParityCases = {
    {"no parameters", {}},
    {"expression parameters", {{Kind::Expression, "a", "'quoted'"}, {Kind::Expression, "b", "1 + 2"}}},
    {"string parameters", {{Kind::Literal, "a", "plain"}, {Kind::Literal, "b", "with \"double\" quotes"}}},
    {"a name with an apostrophe", {{Kind::Literal, "a", "O'Brien"}, {Kind::Literal, "b", "/tmp/it's here"}}},
    {"an apostrophe that tries to end the literal", {{Kind::Literal, "a", "x') or ('1'='1"}}},
    {"non-ASCII text", {{Kind::Literal, "a", "\xC3\xA9t\xC3\xA9"}}},
    {"an XML parameter", {{Kind::Xml, "doc", "<p><q k='v'>inner</q></p>"}, {Kind::Literal, "a", "x"}}},
};

TEST(XMLTransform, TextTransformsMatchXsltproc) {
    TempDir dir;
    for (const ParityCase& c : kParityCases) {
        SCOPED_TRACE(c.label);
        // A new transform for each case, so parameters of one row cannot reach the next.
        auto transform = std::make_shared<LIBXMLTransform>();
        ASSERT_TRUE(transform->SetStylesheet(kParamsSheet));
        ASSERT_TRUE(transform->SetSource(kSource));
        SetParams(*transform, c.params);
        TransformContext context;
        ASSERT_TRUE(transform->Transform(context, false));
        // The first argument chooses between markup (false) and joined text (true). The markup is
        // compared with output whose declaration line was cut off, so it must come without one as
        // well.
        EXPECT_EQ(transform->GetResult(false, true), Xsltproc(dir, kParamsSheet, kSource, c.params));
    }
}

TEST(XMLTransform, DocumentTransformsMatchXsltproc) {
    TempDir dir;
    // One parsed source serves all the cases, so a transform must neither change nor free it; the
    // test frees it after the loop.
    Vqe::XmlDocument source = Vqe::XmlDocument::createDocumentXml(Vqe::u8string(kSource));
    ASSERT_FALSE(source.isNull());
    for (const ParityCase& c : kParityCases) {
        SCOPED_TRACE(c.label);
        LIBXMLTransformDoc transform;
        ASSERT_TRUE(transform.SetStylesheet(kParamsSheet));
        transform.SetSource(source);
        SetParams(transform, c.params);
        TransformContext context;
        // The transform lives on the stack while applyTransformDoc wants a shared_ptr, so the
        // pointer gets a deleter that does nothing. With the default one the stack object would be
        // deleted.
        ASSERT_TRUE(applyTransformDoc(std::shared_ptr<LIBXMLTransformDoc>(&transform, [](auto*) {}), context));
        Vqe::XmlDocument result = transform.GetResult();
        ASSERT_FALSE(result.isNull());
        EXPECT_EQ(std::string(Vqe::XmlDocument::save(result, true, false).c_str()),
                  Xsltproc(dir, kParamsSheet, kSource, c.params));
        // The result document is the caller's to free, once per case and after it has been saved
        // to text.
        xmlFreeDoc(result.getDoc());
    }
    xmlFreeDoc(source.getDoc());
}

TEST(XMLTransform, ExpressionsAreEvaluatedBeforeAnySourceNodeIsCurrent) {
    // Unlike xsltproc, which evaluates them at the document node.
    LIBXMLTransform t;
    ASSERT_TRUE(t.SetStylesheet(kParamsSheet));
    ASSERT_TRUE(t.SetSource(kSource));
    // The source has three items, yet a comes out as 0, while n, counted inside the template, is
    // 3. The text abc is a path to child elements and not a string, so b comes out empty.
    t.SetParam("a", "count(//item)");
    t.SetParam("b", "abc");
    ASSERT_TRUE(t.Transform(nullptr));
    EXPECT_NE(t.GetResult(false, true).find("<out a=\"0\" b=\"\" n=\"3\">"), std::string::npos)
        << t.GetResult(false, true);
}

TEST(XMLTransform, ParametersReplaceAndReset) {
    LIBXMLTransform t;
    ASSERT_TRUE(t.SetStylesheet(kParamsSheet));
    ASSERT_TRUE(t.SetSource(kSource));
    t.SetParam("a", "'first'");
    t.SetParam("a", "'second'");
    EXPECT_TRUE(t.SetParamXML("doc", "<x>1</x>"));
    // Setting a tree again under the same name replaces it, so the result must hold y and no
    // longer x.
    EXPECT_TRUE(t.SetParamXML("doc", "<y>2</y>")); // the first document is freed
    EXPECT_FALSE(t.SetParamXML("doc", "<broken"));  // keeps <y>
    ASSERT_TRUE(t.Transform(nullptr));
    std::string result = t.GetResult(false, true);
    EXPECT_NE(result.find("a=\"second\""), std::string::npos) << result;
    EXPECT_NE(result.find("<from-doc><y>2</y></from-doc>"), std::string::npos) << result;
    // The text is the three items followed by the 2 from the tree. The literal is split because a
    // hex escape takes as many hex digits as follow, and the 2 would become part of \xA9.
    EXPECT_EQ(t.GetResult(true, true), "1two & three\xC3\xA9" "2");

    // With false the string and expression parameters go and the trees stay: a falls back to
    // default-a while y is still copied.
    t.ResetParam(false);
    ASSERT_TRUE(t.Transform(nullptr));
    result = t.GetResult(false, true);
    EXPECT_NE(result.find("a=\"default-a\""), std::string::npos) << result;
    EXPECT_NE(result.find("<y>2</y>"), std::string::npos);
    // With true the trees go too, so doc is the empty node set again and from-doc is written as an
    // empty element.
    t.ResetParam(true);
    ASSERT_TRUE(t.Transform(nullptr));
    EXPECT_NE(t.GetResult(false, true).find("<from-doc/>"), std::string::npos);
}

// A tree parameter given the same text again (the options document of
// every stage of a run) keeps the tree read before; another text, or one
// given after a reset, is read anew, and a string parameter reset between
// runs leaves the tree in place.
TEST(XMLTransform, ATreeParameterOfTheSameTextIsReadOnce) {
    LIBXMLTransform t;
    ASSERT_TRUE(t.SetStylesheet(kParamsSheet));
    ASSERT_TRUE(t.SetSource(kSource));
    // The steps run in order on one transform and depend on it: the fourth returns to a text that
    // was replaced in the third, so a tree left from the third would show as 2 instead of 1.
    const struct {
        const char* label;
        bool reset;      // ResetParam(true) before the step
        const char* xml;
        const char* expected;
    } steps[] = {
        {"first text", false, "<x>1</x>", "<from-doc><x>1</x></from-doc>"},
        {"the same text", false, "<x>1</x>", "<from-doc><x>1</x></from-doc>"},
        {"another text", false, "<x>2</x>", "<from-doc><x>2</x></from-doc>"},
        {"the first text again", false, "<x>1</x>", "<from-doc><x>1</x></from-doc>"},
        {"the same text after a reset", true, "<x>1</x>", "<from-doc><x>1</x></from-doc>"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        // The run between the reset and the new value shows that the tree has really gone, before
        // the same text is given once more.
        if (step.reset) {
            t.ResetParam(true);
            ASSERT_TRUE(t.Transform(nullptr));
            EXPECT_NE(t.GetResult(false, true).find("<from-doc/>"), std::string::npos);
        }
        // Clears the string parameters of the step before but leaves the tree, so the second step
        // gives its text to a transform that still holds the tree of that text.
        t.ResetParam(false);
        t.SetParam("a", "'set'");
        EXPECT_TRUE(t.SetParamXML("doc", step.xml));
        ASSERT_TRUE(t.Transform(nullptr));
        const std::string result = t.GetResult(false, true);
        EXPECT_NE(result.find(step.expected), std::string::npos) << result;
        EXPECT_NE(result.find("a=\"set\""), std::string::npos) << result;
    }
}

// Transforms given the same tree text (a run's options document reaches
// every helper and every rule stage) share the tree read from it; each keeps
// it while it holds it, whichever goes first; another text is a tree of its
// own; a text that does not read leaves a transform the tree it had; a reset
// drops one transform's hold only.
TEST(XMLTransform, TransformsGivenTheSameTreeTextShareOneTree) {
    // Opens the inherited parameter map to the test so that tree addresses can be compared. The
    // pointer returned is borrowed: it stays good only while some holder keeps the tree. An
    // unknown name gives null.
    struct Held : LIBXMLTransformDoc {
        xmlDoc* Tree(const std::string& name) const {
            auto found = m_xmlParams.find(name);
            return found == m_xmlParams.end() ? nullptr : found->second.get();
        }
    };
    // Quotes, an ampersand, shell-like text and a non-ASCII letter, written just as the result
    // writes them out again, so that this same string can serve as the expected output.
    const std::string hostile = "<o v=\"&quot;'&amp;$(x)\">a &lt;b&gt; \xC3\xA9</o>";
    const std::string other = "<o v=\"2\"/>";
    const char* sheet = R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output encoding="UTF-8"/>
<xsl:param name="doc" select="/.."/>
<xsl:template match="/"><out><xsl:copy-of select="$doc/*"/></out></xsl:template>
</xsl:stylesheet>)";
    // Runs the transform and drops what stands before the out element. Without that element the
    // whole result is returned, so the failed comparison shows it.
    const auto copyOf = [&](LIBXMLTransform& t) {
        EXPECT_TRUE(t.Transform(nullptr));
        const std::string result = t.GetResult(false, true);
        const auto at = result.find("<out>");
        return at == std::string::npos ? result : result.substr(at);
    };
    const std::string expected = "<out>" + hostile + "</out>\n";

    Held a, b, c;
    ASSERT_TRUE(a.SetParamXML("doc", hostile));
    ASSERT_TRUE(b.SetParamXML("doc", hostile));
    ASSERT_TRUE(c.SetParamXML("doc", other));
    // Checked first because two null pointers would also compare equal and let the next line pass
    // without a tree.
    ASSERT_NE(a.Tree("doc"), nullptr);
    EXPECT_EQ(a.Tree("doc"), b.Tree("doc"));
    EXPECT_NE(c.Tree("doc"), a.Tree("doc"));

    // Held by pointer so that it can be destroyed in the middle of the test while second lives on.
    auto first = std::make_unique<LIBXMLTransform>();
    LIBXMLTransform second;
    for (LIBXMLTransform* t : {first.get(), &second}) {
        ASSERT_TRUE(t->SetStylesheet(sheet));
        ASSERT_TRUE(t->SetSource("<root/>"));
        ASSERT_TRUE(t->SetParamXML("doc", hostile));
        EXPECT_EQ(copyOf(*t), expected);
    }
    // The first goes, and two holders let the tree go: the second still
    // reads it whole.
    first.reset();
    a.ResetParam(true);
    EXPECT_EQ(a.Tree("doc"), nullptr);
    EXPECT_EQ(copyOf(second), expected);
    // The transform a has dropped its hold, but b has not, so this address stays valid. The failed
    // read that follows must leave b with the very same tree, not with an equal copy.
    xmlDoc* held = b.Tree("doc");
    EXPECT_FALSE(b.SetParamXML("doc", "<broken"));
    EXPECT_EQ(b.Tree("doc"), held);
    // With first destroyed, a reset and b moved to the other text, second is the last of these
    // transforms to hold the tree of the hostile text, and it must still read it whole.
    EXPECT_TRUE(b.SetParamXML("doc", other));
    EXPECT_EQ(b.Tree("doc"), c.Tree("doc"));
    EXPECT_EQ(copyOf(second), expected);
    EXPECT_TRUE(second.SetParamXML("doc", other));
    EXPECT_EQ(copyOf(second), "<out>" + other + "</out>\n");
}

// A text-output stylesheet (the DDL script sheets are) leaves no root
// element in its result; its text is still the text of the result.
TEST(XMLTransform, TextOutputGivesItsTextWithoutARootElement) {
    LIBXMLTransform t;
    ASSERT_TRUE(t.SetStylesheet(
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:output method=\"text\" encoding=\"utf-8\"/>"
        "<xsl:template match=\"/\">CREATE TABLE <xsl:value-of select=\"//item[1]\"/> (a int);&#10;</xsl:template>"
        "</xsl:stylesheet>"));
    ASSERT_TRUE(t.SetSource("<root><item>caf\xC3\xA9 &amp; co</item></root>"));
    ASSERT_TRUE(t.Transform(nullptr));
    // The value is plain text, so the ampersand comes out unescaped, and the final newline is the
    // character reference at the end of the template.
    EXPECT_EQ(t.GetResult(true, true), "CREATE TABLE caf\xC3\xA9 & co (a int);\n");

    // An empty text result stays empty.
    ASSERT_TRUE(t.SetStylesheet(
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:output method=\"text\"/><xsl:template match=\"/\"/></xsl:stylesheet>"));
    ASSERT_TRUE(t.SetSource("<root/>"));
    ASSERT_TRUE(t.Transform(nullptr));
    // The same object ran the sheet before, so an empty string also shows that the earlier text is
    // not handed out again.
    EXPECT_EQ(t.GetResult(true, true), "");
}

// A transformer kept for many objects lets each object's trees go and
// goes on with its stylesheet and parameters for the next one.
TEST(XMLTransform, ResetDocumentsLetsTheTreesGoAndKeepsTheStylesheet) {
    LIBXMLTransform t;
    ASSERT_TRUE(t.SetStylesheet(
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:param name=\"p\"/><xsl:output method=\"text\"/>"
        "<xsl:template match=\"/\"><xsl:value-of select=\"concat($p, //item)\"/></xsl:template>"
        "</xsl:stylesheet>"));
    // Set once before the loop: the second round still begins with "of " only if ResetDocuments
    // leaves parameters alone.
    t.SetParamString("p", "of ");
    for (const char* item : {"first", "second"}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(t.SetSource(std::string("<root><item>") + item + "</item></root>"));
        ASSERT_TRUE(t.Transform(nullptr));
        EXPECT_EQ(t.GetResult(true, true), std::string("of ") + item);
        // After this the result reads as empty and Transform fails until SetSource is called
        // again. The stylesheet is not set again either, so the second round depends on its being
        // kept.
        t.ResetDocuments();
        EXPECT_EQ(t.GetResult(true, true), "");
        EXPECT_FALSE(t.Transform(nullptr));
    }
}

TEST(XMLTransform, AnXmlParameterNamedLikeAStringOneKeepsTheString) {
    morvane::testing::RecordingLog scope{255};
    LIBXMLTransform t;
    ASSERT_TRUE(t.SetStylesheet(kParamsSheet));
    ASSERT_TRUE(t.SetSource(kSource));
    t.SetParam("a", "'text'");
    // The clash of names is accepted here and comes to light when the transform runs, in the log.
    ASSERT_TRUE(t.SetParamXML("a", "<z/>"));
    ASSERT_TRUE(t.Transform(nullptr));
    EXPECT_NE(t.GetResult(false, true).find("a=\"text\""), std::string::npos);
    std::string logs = scope.sink().FileText();
    // The message has to be there twice, so the second search starts one character after the first
    // hit.
    size_t first = logs.find("Global parameter a already defined");
    ASSERT_NE(first, std::string::npos) << logs;
    EXPECT_NE(logs.find("Global parameter a already defined", first + 1), std::string::npos) << logs;
}

TEST(XMLTransform, SourceTexts) {
    morvane::testing::RecordingLog scope{255};
    LIBXMLTransform t;
    ASSERT_TRUE(t.SetStylesheet(kParamsSheet));
    // A script's body is one long text, read piece by piece: its escapes
    // and letters of two to four bytes fall across the pieces' seams.
    std::string longText, longEscaped, longLatin, longLatinText;
    // The four strings grow together until longText reaches 3 << 20, or 3145728, bytes. longText
    // is what longEscaped must read back as, and longLatinText is what longLatin must become. The
    // row number makes the rows differ, so a piece lost, doubled or out of place changes the text.
    for (int i = 0; longText.size() < (std::size_t(3) << 20); ++i) {
        const std::string n = std::to_string(i);
        longText += "INSERT INTO t VALUES (" + n + ", 'caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 & <x> \"q\"');\n";
        longEscaped += "INSERT INTO t VALUES (" + n + ", 'caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 &amp; &lt;x&gt; &quot;q&quot;');\n";
        longLatin += "caf\xE9 " + n + ";";
        longLatinText += "caf\xC3\xA9 " + n + ";";
    }
    // The row with a NUL needs an explicit length, since a plain literal would end at the NUL. Its
    // 32 bytes are 29 of document, the NUL and two of the junk; the junk would break the parse if
    // it were read.
    struct Case {
        const char* label;
        std::string source;
        bool parses;
        std::string text; // of the result, when it parses
    } cases[] = {
        {"a long text is read whole", "<root><item>" + longEscaped + "</item></root>", true, longText},
        {"a long Latin-1 text declared is converted whole",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root><item>" + longLatin + "</item></root>", true,
         longLatinText},
        {"a long text cut short is refused", "<root><item>" + longEscaped, false, ""},
        {"a text that needs no change is read as it stands", std::string("<root><item>a&amp;z</item></root>"), true,
         "a&z"},
        {"a bell byte becomes ^", std::string("<root><item>a\x07z</item></root>"), true, "a^z"},
        {"a NUL ends the text", std::string("<root><item>a\x07z</item></root>\0<junk", 32), true, "a^z"},
        {"byte 0x10 is left and refused", std::string("<root><item>a\x10z</item></root>"), false, ""},
        {"Latin-1 declared is converted",
         std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root><item>caf\xE9</item></root>"), true,
         "caf\xC3\xA9"},
        {"no declaration and not UTF-8 is refused", std::string("<root><item>caf\xE9s</item></root>"), false, ""},
        {"declared UTF-8 but not UTF-8 is refused",
         std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><item>\xE9</item></root>"), false, ""},
        {"malformed", std::string("<root><item>"), false, ""},
    };
    // All rows use one transform, so a refused source must also let the earlier one go: after a
    // refusal Transform has to fail and not run on the text of a row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(t.SetSource(c.source), c.parses);
        EXPECT_EQ(t.Transform(nullptr), c.parses);
        if (c.parses) {
            const std::string text = t.GetResult(true, true);
            EXPECT_EQ(text.size(), c.text.size());
            // Compared as a boolean because EXPECT_EQ would print both strings on a failure, and
            // some are several megabytes long. The sizes checked above give a first hint instead.
            EXPECT_TRUE(text == c.text);
        }
    }
    EXPECT_NE(scope.sink().FileText().find("not valid UTF-8 and declares no other encoding"), std::string::npos);
}

// A text result of many nodes, and a long one, is their text joined, as
// libxml2 joins an element's text.
TEST(XMLTransform, ATextResultIsItsNodesJoined) {
    LIBXMLTransform t;
    ASSERT_TRUE(t.SetStylesheet(
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:output method=\"text\"/>"
        "<xsl:template match=\"/\"><xsl:for-each select=\"//item\"><xsl:value-of select=\".\"/>"
        "<xsl:text>;&#10;</xsl:text></xsl:for-each></xsl:template>"
        "</xsl:stylesheet>"));
    // The CDATA sections let the ampersand and the angle brackets stand unescaped, so an item and
    // its expected line are built from one string. Each item adds its value and then a separate
    // ";" and newline, until expected reaches 1 << 21, or 2097152, bytes.
    std::string source = "<root>", expected;
    for (int i = 0; expected.size() < (std::size_t(1) << 21); ++i) {
        const std::string item = "INSERT INTO t VALUES (" + std::to_string(i) + ", 'caf\xC3\xA9 & <co>')";
        source += "<item><![CDATA[" + item + "]]></item>";
        expected += item + ";\n";
    }
    source += "</root>";
    ASSERT_TRUE(t.SetSource(source));
    ASSERT_TRUE(t.Transform(nullptr));
    const std::string text = t.GetResult(true, true);
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected);
}

TEST(XMLTransform, StylesheetsThatDoNotCompileLeaveNone) {
    LIBXMLTransform t;
    // Well-formed XML that is no stylesheet; the "<broken" text further down is not even
    // well-formed. Both have to leave the transform without a stylesheet.
    EXPECT_FALSE(t.SetStylesheet("<not-a-stylesheet/>"));
    EXPECT_FALSE(t.IsValid());
    EXPECT_FALSE(t.SetStylesheet("<broken"));
    // A source can be set while there is no stylesheet; it is Transform that then refuses. A good
    // stylesheet afterwards makes the same object valid again.
    ASSERT_TRUE(t.SetSource(kSource));
    EXPECT_FALSE(t.Transform(nullptr));
    EXPECT_TRUE(t.SetStylesheet(kParamsSheet));
    EXPECT_TRUE(t.IsValid());
}

TEST(XMLTransform, ExternalEntitiesAreNotLoaded) {
    TempDir dir;
    auto secret = dir.write("secret.txt", "SECRET-CONTENT");
    std::string source = "<!DOCTYPE root [<!ENTITY e SYSTEM \"file://" + secret.string() +
                         "\">]><root><item>&e;</item></root>";
    LIBXMLTransform t;
    ASSERT_TRUE(t.SetStylesheet(kParamsSheet));
    ASSERT_TRUE(t.SetSource(source));
    // The document is accepted and the transform runs; what must be absent is the content of the
    // file behind the entity.
    ASSERT_TRUE(t.Transform(nullptr));
    EXPECT_EQ(t.GetResult(false, true).find("SECRET-CONTENT"), std::string::npos);

    // Nor through document() while the transform runs.
    auto other = dir.write("other.xml", "<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + secret.string() +
                                            "\">]><r>&e;</r>");
    // Reading other.xml itself is allowed; SafeDocLoader clears the options that would expand
    // entities or load a DTD. The second piece of the sheet needs the delimiter X, because its
    // text holds a closing parenthesis followed by a double quote, which would end a plain raw
    // string.
    std::string sheet = R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/"><out><xsl:value-of select="document(')" + other.string() +
                        R"X(')"/></out></xsl:template></xsl:stylesheet>)X";
    ASSERT_TRUE(t.SetStylesheet(sheet));
    ASSERT_TRUE(t.Transform(nullptr));
    EXPECT_EQ(t.GetResult(false, true).find("SECRET-CONTENT"), std::string::npos);
}

TEST(XMLTransform, StylesheetsWriteOnlyBelowTheOutputAndTemporaryFolders) {
    morvane::testing::RecordingLog scope{255};
    TempDir dir;
    // The path is pasted into an attribute as it stands, so it must hold no character that needs
    // escaping there.
    auto sheetFor = [](const std::string& path) {
        return R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
 xmlns:exsl="http://exslt.org/common" extension-element-prefixes="exsl">
<xsl:template match="/"><exsl:document href=")" +
               path + R"(" method="text">written</exsl:document><done/></xsl:template></xsl:stylesheet>)";
    };
    TransformContext context;
    // No file can be created at this place under /proc, so a missing file would prove nothing; the
    // test looks for the refusal in the log instead.
    auto outside = std::filesystem::path("/proc/self/morvane-refused-write");
    auto outputFolder = dir / "out";
    std::filesystem::create_directory(outputFolder);
    context.m_strOutputFolder = outputFolder.string();

    LIBXMLTransform t;
    ASSERT_TRUE(t.SetSource(kSource));
    ASSERT_TRUE(t.SetStylesheet(sheetFor(outside.string())));
    // The return value is left alone, as the log decides this step.
    t.Transform(context, false);
    EXPECT_NE(scope.sink().FileText().find("is refused"), std::string::npos) << scope.sink().FileText();

    ASSERT_TRUE(t.SetStylesheet(sheetFor((outputFolder / "a.txt").string())));
    EXPECT_TRUE(t.Transform(context, false));
    EXPECT_EQ(morvane::testing::readFile(outputFolder / "a.txt"), "written");

    // A path that climbs out of the output folder is outside it.
    std::string climbing = outputFolder.string();
    // Sixteen steps up reach the root from a folder at most that deep, and further steps at the
    // root stay there. The path then leads to /etc, although its text begins with the output
    // folder.
    for (int i = 0; i < 16; ++i)
        climbing += "/..";
    climbing += "/etc/morvane-refused-" + std::to_string(::getpid());
    ASSERT_TRUE(t.SetStylesheet(sheetFor(climbing)));
    t.Transform(context, false);
    // Existence is noted before the removal and checked after it, so that a file that did get
    // written is cleaned up even when the test fails.
    bool escaped = std::filesystem::exists(climbing);
    std::filesystem::remove(climbing);
    EXPECT_FALSE(escaped);
}

// The temporary folder the guard allows, moved for one test.
class TemporaryFolderScope {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. m_had
    // tells a variable that was unset from one that was set to an empty text.
    explicit TemporaryFolderScope(const std::filesystem::path& folder) {
        if (const char* old = std::getenv("TMPDIR"))
            m_old = old, m_had = true;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    // Restores the old value, or removes the variable if there was none, so later tests see the
    // environment they would have seen anyway.
    ~TemporaryFolderScope() {
        if (m_had)
            ::setenv("TMPDIR", m_old.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::string m_old;
    bool m_had = false;
};

// The href goes in unescaped, so a "?", "#" or "%3F" reaches the stylesheet as given. Curly braces
// would be taken as an attribute value template.
std::string DocumentSheet(const std::string& href) {
    return R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
 xmlns:exsl="http://exslt.org/common" extension-element-prefixes="exsl">
<xsl:template match="/"><exsl:document href=")" +
           href + R"(" method="text">written</exsl:document><done/></xsl:template></xsl:stylesheet>)";
}

// Runs fn as an unprivileged user when the test runs as root (root passes
// every permission check, which could hide a write the guard lets through),
// in a child process; the folder is handed to that user first.
void AsUnprivilegedUser(const std::filesystem::path& folder, const std::function<void()>& fn) {
    // Without root there is nothing to give up, and fn runs in the test process itself.
    if (::geteuid() != 0) {
        fn();
        return;
    }
    // What fn changes in memory, failed expectations and recorded log lines included, stays in the
    // child. The caller must therefore judge by the files left on disk.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const uid_t nobody = 65534;
        // lchown changes a symbolic link itself and not its target. The entries come first and the
        // folder last.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            (void)::lchown(entry.path().c_str(), nobody, nobody);
        (void)::lchown(folder.c_str(), nobody, nobody);
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. Exit code 2 makes the parent's check fail, so fn never runs with root's rights
        // by mistake.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            std::_Exit(2);
        fn();
        // Leaves without running destructors or exit handlers, so the child neither returns into
        // the test nor cleans up objects whose originals belong to the parent.
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status means something only after a normal exit, hence the two checks in this
    // order. Zero says that fn ran to its end, not that its writes were allowed.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged child failed";
}

TEST(XMLTransform, AnHrefIsCheckedAsTheWriterOpensIt) {
    namespace fs = std::filesystem;
    morvane::testing::RecordingLog scope{255};
    TempDir dir;
    // The output folder is not below the temporary folder, so that each
    // allowance is tried on its own.
    const fs::path temp = dir / "tmp";
    const fs::path output = dir / "out";
    const fs::path elsewhere = dir / "elsewhere";
    for (const fs::path& p : {temp, output, elsewhere})
        fs::create_directory(p);
    // Has to stand before AsUnprivilegedUser, since a forked child takes the environment as it is
    // at that moment.
    TemporaryFolderScope tmpdir(temp);
    // Only two of the four link paths tried below exist: "s?" in the temporary folder and "s#" in
    // the output folder. Both lead to elsewhere, so a write through them would show up there.
    fs::create_directory_symlink(elsewhere, temp / "s?");
    fs::create_directory_symlink(elsewhere, output / "s#");

    AsUnprivilegedUser(dir.path(), [&] {
        TransformContext context;
        context.m_strOutputFolder = output.string();
        LIBXMLTransform t;
        t.SetSource(kSource);
        // Results are not checked here: many of these runs are meant to be refused, and
        // expectations might fail in a child process where nobody sees them.
        auto run = [&](const std::string& href) {
            t.SetStylesheet(DocumentSheet(href));
            return t.Transform(context, false);
        };
        // Allowed: each folder on its own, names holding an escaped "?" or "#".
        run(output.string() + "/plain.txt");
        run(temp.string() + "/plain.txt");
        run("file://" + output.string() + "/by%20uri.txt");
        for (const fs::path& root : {temp, output}) {
            for (const std::string& mark : {std::string("?"), std::string("#")}) {
                // The percent form stands for the character as part of a file name, whereas the
                // bare mark can be read as the start of a query or fragment.
                const std::string escaped = mark == "?" ? "%3F" : "%23";
                // This comes first because writing x creates the folder "a?", and the climb below
                // needs that folder to resolve. In tmp, "a?/../../elsewhere" goes back to tmp,
                // then to the test folder, then into elsewhere.
                run(root.string() + "/a" + escaped + "/x");
                // libxslt's check sees ".../a"; the writer opens the whole text,
                // which climbs through "a?" (or "a#") out to the other folder.
                run(root.string() + "/a" + mark + "/../../elsewhere/f" + escaped);
                // Through a link whose name holds the mark.
                run(root.string() + "/s" + mark + "/linked" + escaped);
                // The same climb as a file URI.
                run("file://" + root.string() + "/a" + mark + "/../../elsewhere/uri" + escaped);
            }
        }
        // And plainly elsewhere.
        run((elsewhere / "direct.txt").string());
    });
    EXPECT_EQ(morvane::testing::readFile(output / "plain.txt"), "written");
    EXPECT_EQ(morvane::testing::readFile(temp / "plain.txt"), "written");
    // The %20 of the file URI has become a space in the file name.
    EXPECT_EQ(morvane::testing::readFile(output / "by uri.txt"), "written");
    // The decoded name has to exist with its mark, which shows that the escaped form was written
    // inside the allowed folder and that the climbs had a real folder to start from.
    EXPECT_EQ(morvane::testing::readFile(temp / "a?/x"), "written");
    EXPECT_EQ(morvane::testing::readFile(output / "a#/x"), "written");
    // One listing covers the climbs, the links, the file URIs and the direct path, since each of
    // them would leave its file below elsewhere. The names are joined so that a failure shows
    // which got through.
    std::vector<std::string> escaped;
    for (const auto& entry : fs::recursive_directory_iterator(elsewhere))
        escaped.push_back(entry.path().string());
    std::string list;
    for (const std::string& e : escaped)
        list += e + "\n";
    EXPECT_TRUE(escaped.empty()) << list;
    // Nothing was made beside the allowed folders either.
    std::vector<std::string> top;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        top.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"elsewhere", "out", "tmp"}));
}

TEST(XMLTransform, NothingIsFetchedFromTheNetwork) {
    morvane::testing::RecordingLog scope{255};
    morvane::testing::LoopbackListener server;
    const std::string url = server.url("rules.xsl");
    TransformContext context;
    LIBXMLTransform t;
    ASSERT_TRUE(t.SetSource(kSource));

    // document() while the transform runs.
    ASSERT_TRUE(t.SetStylesheet(R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/"><out><xsl:copy-of select="document(')X" + url + R"X(')"/></out></xsl:template>
</xsl:stylesheet>)X"));
    // Whether the transform succeeds is left open; the text must not arrive, and the connection
    // count at the end must be 0.
    t.Transform(context, false);
    EXPECT_EQ(t.GetResult(false, true).find("FETCHED"), std::string::npos);

    // xsl:import and xsl:include while the stylesheet compiles.
    for (const char* element : {"import", "include"}) {
        // The import stands before the template because xsl:import must come first in a
        // stylesheet. Placed later it would be an error of its own, and the refusal would say
        // nothing about the network.
        const std::string sheet = std::string(R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:)") + element + " href=\"" + url + R"("/><xsl:template match="/"><out/></xsl:template></xsl:stylesheet>)";
        EXPECT_FALSE(t.SetStylesheet(sheet)) << element;
    }
    // Stricter than looking at the results: a connection that was opened and whose answer was
    // thrown away would count here too.
    EXPECT_EQ(server.connections(), 0);
}

// ---- nesting ----

struct NestingProbe {
    // heights and tops are filled in pairs, so the same index in both describes the same moment.
    std::vector<size_t> heights;
    std::vector<Extensions*> tops;
    // Borrowed from the test; the nested transform runs with the same context as the outer one.
    TransformContext* context = nullptr;
};
// An XPath extension function gets no user data of its own here, so ProbeFunction finds its record
// through this pointer. It must be set before the transform runs, as the function uses it without
// a check.
NestingProbe* g_probe = nullptr;

// Calls the probe with 0, so the nesting ends after one level.
const char kInnerSheet[] = R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
 xmlns:t="urn:test-nesting"><xsl:template match="/"><inner><xsl:value-of select="t:probe(0)"/></inner></xsl:template>
</xsl:stylesheet>)X";

// An extension function that records the stack and, when asked, runs
// another transform from inside this one.
void ProbeFunction(xmlXPathParserContextPtr ctxt, int nargs) {
    // The argument has to be popped from the XPath stack, where the return value is pushed
    // afterwards.
    double depth = nargs == 1 ? xmlXPathPopNumber(ctxt) : 0;
    g_probe->heights.push_back(ExtensionFuncs().size());
    g_probe->tops.push_back(CurrentExtensions());
    if (depth > 0) {
        LIBXMLTransform inner;
        inner.SetStylesheet(kInnerSheet);
        inner.SetSource("<x/>");
        inner.Transform(*g_probe->context, false);
        // Recorded again after the inner transform has finished, to show that its entry has been
        // taken off and the outer one is on top again.
        g_probe->heights.push_back(ExtensionFuncs().size());
        g_probe->tops.push_back(CurrentExtensions());
    }
    // The string is duplicated because the XPath object takes ownership of it and frees it later.
    xmlXPathReturnString(ctxt, xmlStrdup(reinterpret_cast<const xmlChar*>("ok")));
}

TEST(XMLTransform, NestedTransformsKeepTheStackBalanced) {
    // The registration is process-wide, so it is undone at the end of the test, after the
    // transforms that call the function.
    xsltRegisterExtModuleFunction(reinterpret_cast<const xmlChar*>("probe"),
                                  reinterpret_cast<const xmlChar*>("urn:test-nesting"), ProbeFunction);
    NestingProbe probe;
    TransformContext context;
    probe.context = &context;
    g_probe = &probe;
    const char outer[] = R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
 xmlns:t="urn:test-nesting"><xsl:template match="/"><outer><xsl:value-of select="t:probe(1)"/></outer></xsl:template>
</xsl:stylesheet>)X";
    LIBXMLTransform t;
    ASSERT_TRUE(t.SetStylesheet(outer));
    ASSERT_TRUE(t.SetSource("<x/>"));
    EXPECT_TRUE(t.Transform(context, false));
    // Comes from the outer call; the inner result is dropped inside ProbeFunction.
    EXPECT_EQ(t.GetResult(true, true), "ok");
    // outer call, inner call, back in the outer call
    ASSERT_EQ(probe.heights, (std::vector<size_t>{1, 2, 1}));
    // The inner transform has an Extensions object of its own, and after it the outer call finds
    // the one it started with. The stack is kept by thread, and this thread's must be empty once
    // the outer transform is done.
    EXPECT_NE(probe.tops[0], probe.tops[1]);
    EXPECT_EQ(probe.tops[0], probe.tops[2]);
    EXPECT_TRUE(ExtensionFuncs().empty());
    g_probe = nullptr;
    xsltUnregisterExtModuleFunction(reinterpret_cast<const xmlChar*>("probe"),
                                    reinterpret_cast<const xmlChar*>("urn:test-nesting"));
}

TEST(XMLTransform, FreeRoutines) {
    std::string controls;
    // Starts at 1 because a NUL would end the work at once. That makes 31 characters, of which
    // tab, line feed, carriage return and 0x10 stay, leaving 31 - 4 = 27 to become "^".
    for (int c = 1; c < 0x20; ++c)
        controls += static_cast<char>(c);
    std::string escaped = EscapeInvalidChars(controls);
    std::string kept;
    for (char c : escaped)
        if (c != '^')
            kept += c;
    EXPECT_EQ(kept, std::string("\x09\x0A\x0D\x10"));
    EXPECT_EQ(std::count(escaped.begin(), escaped.end(), '^'), 27);
    // The explicit length of 3 keeps the NUL and the bell in the string; the bell stays unchanged
    // because it comes after the NUL.
    EXPECT_EQ(EscapeInvalidChars(std::string("a\0\x07", 3)), std::string("a\0\x07", 3)); // stops at NUL
    // The name is returned as written, here from a declaration in single quotes; a text without a
    // declaration gives an empty string.
    EXPECT_EQ(DeclaredEncoding("<?xml version='1.0' encoding='latin1'?><a/>"), "latin1");
    EXPECT_EQ(DeclaredEncoding("<a/>"), "");
    EXPECT_TRUE(IsValidUTF8("caf\xC3\xA9"));
    EXPECT_FALSE(IsValidUTF8("caf\xE9"));
    // The bytes follow the three-byte pattern and would decode to U+D800, but UTF-8 does not allow
    // surrogates, so checking the bit pattern alone is not enough.
    EXPECT_FALSE(IsValidUTF8("\xED\xA0\x80")); // a surrogate
}

} // namespace
} // namespace xsltwrap
