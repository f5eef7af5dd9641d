// The calling convention through real transforms: probe functions bound
// with the same Call as the table's bindings, registered in a namespace of
// their own, record what their operation receives.
#include "extensions/CallingConvention.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxslt/extensions.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "engine/XMLTransform.h"
#include "extensions/Bindings.h"
#include "extensions/testing/StylesheetHarness.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

using binding::Call;
using binding::Count;
using binding::Result;
using testing::RunStylesheet;

constexpr char kProbeNs[] = "urn:test-convention";

struct Probe {
    std::vector<int> ints;
    std::vector<std::string> texts;
    std::vector<int> setSizes;
    std::vector<Extensions*> objects;
    TransformContext* context = nullptr;
};
Probe* g_probe = nullptr;

double TakeInt(Extensions&, int value) {
    g_probe->ints.push_back(value);
    return value;
}
Vqe::U8CString TakeText(Extensions&, const Vqe::U8CString& text) {
    g_probe->texts.push_back(text.c_str());
    return text;
}
double TakeNodes(Extensions&, Vqe::XmlNodeSet nodes) {
    g_probe->setSizes.push_back(nodes.size());
    return nodes.size();
}
double TakeTextAndNodes(Extensions&, const Vqe::U8CString& text, Vqe::XmlNodeSet nodes) {
    g_probe->texts.push_back(text.c_str());
    g_probe->setSizes.push_back(nodes.size());
    return nodes.size();
}
Vqe::U8CString ThrowStandard(Extensions&) { throw std::runtime_error("standard failure"); }
Vqe::U8CString ThrowText(Extensions&) { throw Vqe::U8CString("text failure"); }
Vqe::U8CString ThrowVQException(Extensions&) { throw new Vqe::VQException(-997, "cannot read", __FILE__, __LINE__); }
Vqe::U8CString Surplus(Extensions&) { return "result"; }
Vqe::U8CString ThrowLogic(Extensions&) { throw std::logic_error("logic failure"); }
Vqe::U8CString WithNul(Extensions&) { return Vqe::U8CString(std::string("before\0after", 12)); }
Vqe::XmlNode NullNode(Extensions&) { return Vqe::XmlNode(); }
uint64_t Largest(Extensions&) { return UINT64_MAX; }
int16_t MinusOne(Extensions&) { return -1; }
bool TakeFlag(Extensions&, bool flag) { return flag; }

const char kInner[] = R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
 xmlns:t="urn:test-convention"><xsl:template match="/"><i><xsl:value-of select="t:who(0)"/></i></xsl:template>
</xsl:stylesheet>)X";

// Records the object it runs on; with 1 it runs a nested transform first
// and records again afterwards.
Vqe::U8CString Who(Extensions& ext, int nest) {
    g_probe->objects.push_back(&ext);
    if (nest) {
        LIBXMLTransform inner;
        inner.SetStylesheet(kInner);
        inner.SetSource("<x/>");
        inner.Transform(*g_probe->context, false);
        g_probe->objects.push_back(CurrentExtensions());
    }
    return "who";
}

#define PROBE(name, result, count, target)                                                           \
    void name(xmlXPathParserContextPtr ctxt, int nargs) {                                            \
        Call<Result::result, Count::count>(ctxt, nargs, &target, #target);                            \
    }
PROBE(probeInt, Number, Exact, TakeInt)
PROBE(probeText, String, Exact, TakeText)
PROBE(probeNodes, Number, Exact, TakeNodes)
PROBE(probeTextAndNodes, Number, Exact, TakeTextAndNodes)
PROBE(probeThrowStandard, String, Exact, ThrowStandard)
PROBE(probeThrowText, String, Exact, ThrowText)
PROBE(probeThrowVQ, String, Exact, ThrowVQException)
PROBE(probeSurplus, String, Surplus, Surplus)
PROBE(probeWithNul, String, Exact, WithNul)
PROBE(probeNullNode, Node, Exact, NullNode)
PROBE(probeWho, String, Exact, Who)
PROBE(probeLargest, Number, Exact, Largest)
PROBE(probeMinusOne, Number, Exact, MinusOne)
PROBE(probeFlag, Boolean, Exact, TakeFlag)
#undef PROBE

const struct {
    const char* name;
    xmlXPathFunction function;
} kProbes[] = {{"int", probeInt},
               {"text", probeText},
               {"nodes", probeNodes},
               {"textAndNodes", probeTextAndNodes},
               {"throwStandard", probeThrowStandard},
               {"throwText", probeThrowText},
               {"throwVQ", probeThrowVQ},
               {"surplus", probeSurplus},
               {"withNul", probeWithNul},
               {"nullNode", probeNullNode},
               {"who", probeWho},
               {"largest", probeLargest},
               {"minusOne", probeMinusOne},
               {"flag", probeFlag}};

class CallingConvention : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& p : kProbes)
            xsltRegisterExtModuleFunction(reinterpret_cast<const xmlChar*>(p.name),
                                          reinterpret_cast<const xmlChar*>(kProbeNs), p.function);
        probe.context = &context;
        g_probe = &probe;
    }
    void TearDown() override {
        g_probe = nullptr;
        for (const auto& p : kProbes)
            xsltUnregisterExtModuleFunction(reinterpret_cast<const xmlChar*>(p.name),
                                            reinterpret_cast<const xmlChar*>(kProbeNs));
        EXPECT_TRUE(ExtensionFuncs().empty());
    }
    testing::StylesheetRun Eval(const std::string& expression, const std::string& source = "<r/>") {
        testing::RunOptions options;
        options.source = source;
        options.textOnly = true;
        std::string quoted;
        for (char c : expression)
            quoted += c == '"' ? std::string("&quot;") : std::string(1, c);
        return RunStylesheet(context,
                             testing::StylesheetWith("<xsl:value-of select=\"" + quoted + "\"/>",
                                                     " xmlns:t=\"urn:test-convention\""),
                             options);
    }
    Probe probe;
    TransformContext context;
};

// Without the engine's runner no extension object is on the stack: the
// bindings refuse before they look at the count.
TEST_F(CallingConvention, NoRunningTransformRaisesInvalidContextWhateverTheCount) {
    for (const char* expression : {"db:MakeUpper('a')", "db:MakeUpper('a', 'b')", "db:MakeUpper()",
                                   "db:GetBuildVersion()", "db:IsLastSelectedObject(1)"}) {
        std::string sheet = testing::ValueOf(expression);
        xmlDocPtr styleDoc = xmlReadMemory(sheet.data(), static_cast<int>(sheet.size()), nullptr, "UTF-8", 0);
        xsltStylesheetPtr style = xsltParseStylesheetDoc(styleDoc);
        ASSERT_NE(style, nullptr);
        xmlDocPtr source = xmlReadMemory("<r/>", 4, nullptr, "UTF-8", 0);
        std::vector<int> errors;
        xmlSetStructuredErrorFunc(&errors, [](void* data, xmlErrorPtr e) {
            if (e && e->domain == XML_FROM_XPATH)
                static_cast<std::vector<int>*>(data)->push_back(e->code - XML_XPATH_EXPRESSION_OK);
        });
        xmlDocPtr result = xsltApplyStylesheet(style, source, nullptr);
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        EXPECT_EQ(errors, std::vector<int>{XPATH_INVALID_CTXT}) << expression;
        xmlFreeDoc(result);
        xmlFreeDoc(source);
        xsltFreeStylesheet(style);
    }
}

// The two functions of the Microsoft-compatible namespace need no extension
// object: they work under plain libxslt too.
TEST_F(CallingConvention, MicrosoftFunctionsWorkWithoutTheEngine) {
    std::string sheet = testing::ValueOf("concat(ms:string-compare('a', 'B'), ms:node-set('s'))");
    xmlDocPtr styleDoc = xmlReadMemory(sheet.data(), static_cast<int>(sheet.size()), nullptr, "UTF-8", 0);
    xsltStylesheetPtr style = xsltParseStylesheetDoc(styleDoc);
    ASSERT_NE(style, nullptr);
    xmlDocPtr source = xmlReadMemory("<r/>", 4, nullptr, "UTF-8", 0);
    xmlDocPtr result = xsltApplyStylesheet(style, source, nullptr);
    ASSERT_NE(result, nullptr);
    xmlChar* text = xmlNodeGetContent(xmlDocGetRootElement(result));
    EXPECT_STREQ(reinterpret_cast<const char*>(text), "1s");
    xmlFree(text);
    xmlFreeDoc(result);
    xmlFreeDoc(source);
    xsltFreeStylesheet(style);
}

// The binding on a parser context of its own, to see the stack itself.
struct DirectCall {
    TransformContext context;
    xmlXPathContextPtr xpath = xmlXPathNewContext(nullptr);
    xmlXPathParserContextPtr ctxt = xmlXPathNewParserContext(reinterpret_cast<const xmlChar*>(""), xpath);
    DirectCall() {
        // A parser context made for a bare string has no value stack yet.
        ctxt->valueMax = 10;
        ctxt->valueTab = static_cast<xmlXPathObjectPtr*>(xmlMalloc(ctxt->valueMax * sizeof(xmlXPathObjectPtr)));
        ctxt->valueNr = 0;
        ExtensionFuncs().push_back(std::make_shared<Extensions>(context));
    }
    ~DirectCall() {
        ExtensionFuncs().pop_back();
        xmlXPathFreeParserContext(ctxt);
        xmlXPathFreeContext(xpath);
    }
    void Push(const char* text) { valuePush(ctxt, xmlXPathNewCString(text)); }
    std::string Top() const { return reinterpret_cast<const char*>(ctxt->value->stringval); }
};

TEST(CallingConventionDirect, WrongCountLeavesTheStackAsItWas) {
    DirectCall call;
    call.Push("a");
    call.Push("b");
    wrapMakeUpper(call.ctxt, 2);
    EXPECT_EQ(call.ctxt->error, XPATH_INVALID_ARITY);
    ASSERT_EQ(call.ctxt->valueNr, 2);
    EXPECT_EQ(call.Top(), "b");

    DirectCall none;
    wrapMakeUpper(none.ctxt, 0);
    EXPECT_EQ(none.ctxt->error, XPATH_INVALID_ARITY);
    EXPECT_EQ(none.ctxt->valueNr, 0);

    DirectCall one;
    one.Push("x");
    wrapMakeUpper(one.ctxt, 1);
    EXPECT_EQ(one.ctxt->error, XPATH_EXPRESSION_OK);
    ASSERT_EQ(one.ctxt->valueNr, 1);
    EXPECT_EQ(one.Top(), "X");
}

TEST(CallingConventionDirect, SurplusArgumentsStayBelowTheResult) {
    DirectCall call;
    call.Push("surplus");
    binding::Call<Result::String, Count::Surplus>(call.ctxt, 1, &Surplus, "Surplus");
    EXPECT_EQ(call.ctxt->error, XPATH_EXPRESSION_OK);
    ASSERT_EQ(call.ctxt->valueNr, 2);
    EXPECT_EQ(call.Top(), "result");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(call.ctxt->valueTab[0]->stringval)), "surplus");

    // A failing operation: the surplus argument stays and nothing is pushed.
    DirectCall stub;
    stub.Push("surplus");
    binding::Call<Result::String, Count::Surplus>(stub.ctxt, 1, &ThrowLogic, "ThrowLogic");
    EXPECT_EQ(stub.ctxt->error, XPATH_UNKNOWN_FUNC_ERROR);
    EXPECT_EQ(stub.ctxt->valueNr, 1);
}

TEST_F(CallingConvention, IntegersAreTruncatedTowardZero) {
    for (auto [expression, expected] :
         std::vector<std::pair<std::string, int>>{{"t:int(2.9)", 2}, {"t:int(-2.9)", -2}, {"t:int('7')", 7},
                                                  {"t:int(-0.5)", 0}, {"t:int('x')", 0}, {"t:int(1e12)", 2147483647}}) {
        probe.ints.clear();
        auto run = Eval(expression);
        EXPECT_TRUE(run.ok) << expression << run.logs;
        EXPECT_EQ(probe.ints, std::vector<int>{expected}) << expression;
    }
}

TEST_F(CallingConvention, AStringArgumentTakesTheFirstNodeOfASet) {
    auto run = Eval("t:text(/r/a)", "<r><a>first</a><a>second</a><a>third</a></r>");
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(probe.texts, std::vector<std::string>{"first"});
    EXPECT_EQ(run.output, "first");
    probe.texts.clear();
    Eval("t:text(/r/none)");
    EXPECT_EQ(probe.texts, std::vector<std::string>{""});
}

TEST_F(CallingConvention, ANodeSetArgumentOfAnotherTypeGivesInvalidTypeAndAnEmptySet) {
    auto run = Eval("t:nodes('not a node set')");
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.xpathErrors, std::vector<int>{XPATH_INVALID_TYPE});
    EXPECT_EQ(probe.setSizes, std::vector<int>{0});

    // The argument before it is not taken from the wrong position.
    probe.setSizes.clear();
    run = Eval("t:textAndNodes('name', 'not a node set')");
    EXPECT_EQ(run.xpathErrors, std::vector<int>{XPATH_INVALID_TYPE});
    EXPECT_EQ(probe.setSizes, std::vector<int>{0});
    EXPECT_EQ(probe.texts, std::vector<std::string>{""});

    // Node sets and result-tree fragments are taken as they are.
    probe.setSizes.clear();
    run = Eval("t:nodes(/r/a)", "<r><a/><a/><a/></r>");
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(probe.setSizes, std::vector<int>{3});
}

TEST_F(CallingConvention, WhateverAnOperationThrowsBecomesUnknownFunctionError) {
    for (auto [expression, text] : std::vector<std::pair<std::string, std::string>>{
             {"t:throwStandard()", "standard failure"},
             {"t:throwText()", "text failure"},
             {"t:throwVQ()", "cannot read"}}) {
        auto run = Eval("concat('[', " + expression + ", ']')");
        EXPECT_FALSE(run.ok) << expression;
        EXPECT_EQ(run.xpathErrors, std::vector<int>{XPATH_UNKNOWN_FUNC_ERROR}) << expression;
        EXPECT_NE(run.traces.find(text), std::string::npos) << run.traces;
        EXPECT_EQ(run.output.find('['), std::string::npos) << run.output;
    }
}

TEST_F(CallingConvention, ResultsByKind) {
    EXPECT_EQ(Eval("t:withNul()").output, "before");
    EXPECT_EQ(Eval("count(t:nullNode())").output, "0");
    EXPECT_EQ(Eval("string-length(db:MakeUpper(''))").output, "0");
    EXPECT_EQ(Eval("t:int(3) + 1").output, "4");
    // An unsigned 64-bit result stays positive, rounded to the nearest double.
    EXPECT_EQ(Eval("t:largest() = 18446744073709551615").output, "true");
    EXPECT_EQ(Eval("t:largest() > 0").output, "true");
    EXPECT_EQ(Eval("t:minusOne()").output, "-1");
    // Booleans by XPath's boolean(): an empty text is false, "0" is true.
    EXPECT_EQ(Eval("t:flag('')").output, "false");
    EXPECT_EQ(Eval("t:flag('0')").output, "true");
    EXPECT_EQ(Eval("t:flag(0)").output, "false");
    EXPECT_EQ(Eval("t:flag(/r/none)").output, "false");
}

TEST_F(CallingConvention, ANestedTransformReachesTheInnerObjectThenTheOuterAgain) {
    auto run = Eval("t:who(1)");
    EXPECT_TRUE(run.ok) << run.logs;
    ASSERT_EQ(probe.objects.size(), 3u);
    EXPECT_NE(probe.objects[0], probe.objects[1]); // the inner transform's own object
    EXPECT_EQ(probe.objects[0], probe.objects[2]); // back on the outer one
}

// The binding leaves the surplus argument below its result and raises
// nothing (see the direct test); libxml2 then finds two values where the
// call should have left one and fails the evaluation itself.
TEST_F(CallingConvention, ASurplusArgumentFailsInLibxml2AfterTheBinding) {
    auto run = Eval("t:surplus('x')");
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.xpathErrors, std::vector<int>{XPATH_STACK_ERROR});
    EXPECT_TRUE(Eval("t:surplus()").ok);
}

TEST_F(CallingConvention, StringCompare) {
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {{"ms:string-compare('a', 'B')", "1"},
                 {"ms:string-compare('a', 'B', 'en', 'i')", "-1"},
                 {"ms:string-compare('a', 'B', 'en', 'I')", "1"},
                 {"ms:string-compare('ab', 'abc')", "-1"},
                 {"ms:string-compare('abc', 'ab')", "1"},
                 {"ms:string-compare('x', 'x', 'de')", "0"},
                 {"ms:string-compare('\xC3\xA9', 'z')", "1"}};
    for (const auto& c : cases) {
        auto run = Eval(c.expression);
        EXPECT_TRUE(run.ok) << c.expression;
        EXPECT_EQ(run.output, c.result) << c.expression;
    }
    for (const char* wrong : {"ms:string-compare('a')", "ms:string-compare('a', 'b', 'c', 'd', 'e')"}) {
        auto run = Eval(wrong);
        EXPECT_EQ(run.xpathErrors, std::vector<int>{XPATH_INVALID_ARITY}) << wrong;
    }
}

TEST_F(CallingConvention, NodeSetOfAStringIsTheStringAndOfAFragmentItsRoot) {
    EXPECT_EQ(Eval("ms:node-set('plain text')").output, "plain text");
    EXPECT_EQ(Eval("ms:node-set(12)").output, "12");
    testing::RunOptions options;
    options.textOnly = true;
    auto run = RunStylesheet(context,
                             testing::StylesheetWith("<xsl:variable name=\"f\"><a>x</a><a>y</a></xsl:variable>"
                                                     "<xsl:value-of select=\"count(ms:node-set($f))\"/>"
                                                     "<xsl:value-of select=\"ms:node-set($f)/a[2]\"/>"
                                                     "<xsl:value-of select=\"count(ms:node-set(/r/b))\"/>"),
                             [] {
                                 testing::RunOptions o;
                                 o.textOnly = true;
                                 o.source = "<r><b/><b/></r>";
                                 return o;
                             }());
    EXPECT_TRUE(run.ok) << run.logs;
    EXPECT_EQ(run.output, "1y2");
}

// xsltproc as the oracle: libxslt's own node-set conversion, reached through
// the EXSLT name, gives the same documents as ms:node-set does here.
TEST_F(CallingConvention, NodeSetAgreesWithXsltprocOnFragmentsAndNodes) {
    const std::string body =
        "<xsl:variable name=\"f\"><a n=\"1\">x<b/></a><a n=\"2\">y</a>tail</xsl:variable>"
        "<xsl:copy-of select=\"NS:node-set($f)/a[@n=2]\"/>"
        "<c><xsl:value-of select=\"count(NS:node-set($f)/node())\"/></c>"
        "<xsl:for-each select=\"NS:node-set(/r/i)\"><i><xsl:value-of select=\".\"/></i></xsl:for-each>";
    const std::string source = "<r><i>1</i><i>2</i></r>";
    auto sheetFor = [&](const std::string& uri) {
        std::string text = body;
        for (size_t at; (at = text.find("NS:")) != std::string::npos;)
            text.replace(at, 3, "n:");
        return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" xmlns:n=\"" + uri +
               "\" exclude-result-prefixes=\"n\"><xsl:output omit-xml-declaration=\"yes\"/>"
               "<xsl:template match=\"/\"><out>" + text + "</out></xsl:template></xsl:stylesheet>";
    };
    morvane::testing::TempDir temp;
    auto oracle = morvane::testing::runProcess({"xsltproc", "--nonet",
                                                temp.write("s.xslt", sheetFor("http://exslt.org/common")).string(),
                                                temp.write("in.xml", source).string()});
    ASSERT_EQ(oracle.exitCode, 0) << oracle.err;
    testing::RunOptions options;
    options.source = source;
    auto run = RunStylesheet(context, sheetFor(kMsXsltNamespace), options);
    ASSERT_TRUE(run.ok) << run.logs;
    auto strip = [](std::string text) {
        if (text.rfind("<?xml", 0) == 0)
            text.erase(0, text.find("?>") + 2);
        while (!text.empty() && (text.front() == '\n'))
            text.erase(0, 1);
        return text;
    };
    EXPECT_EQ(strip(run.output), strip(oracle.out));
}

} // namespace
} // namespace xsltwrap
