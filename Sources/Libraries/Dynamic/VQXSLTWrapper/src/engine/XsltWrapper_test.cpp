#include "engine/XsltWrapper.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>

#include "context/TransformContext.h"
#include "engine/XMLTransform.h"
#include "support/RecordingLog.h"

namespace xsltwrap {
namespace {

const char kIdentity[] = R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/"><out><xsl:value-of select="/in"/></out></xsl:template></xsl:stylesheet>)";

std::string RunText(const std::string& source) {
    auto transform = createTransform();
    EXPECT_TRUE(transform->SetStylesheet(kIdentity));
    EXPECT_TRUE(transform->SetSource(source));
    auto context = std::make_shared<TransformContext>();
    EXPECT_TRUE(applyTransform(transform, *context));
    return transform->GetResult(false, true);
}

TEST(XsltWrapper, LoadStartsTheEngineAndMakesTheProcessContext) {
    EXPECT_TRUE(IsInitialized());
    EXPECT_TRUE(localTransformContext());
    Initialize(); // a second call changes nothing
    EXPECT_TRUE(IsInitialized());
    EXPECT_EQ(RunText("<in>a</in>"), "<out>a</out>\n");
}

TEST(XsltWrapper, ShutdownTwiceThenASecondStartUpWorks) {
    std::shared_ptr<TransformContext> held = localTransformContext();
    ASSERT_TRUE(held);
    Shutdown();
    Shutdown();
    EXPECT_FALSE(IsInitialized());
    EXPECT_FALSE(localTransformContext());
    // A reference taken before the shut-down still reaches a live context.
    held->SetVariable("x", "1", "S");
    EXPECT_EQ(std::string(held->GetVariable("x", "S").c_str()), "1");
    EXPECT_TRUE(ExtensionFuncs().empty());

    Initialize();
    EXPECT_TRUE(IsInitialized());
    EXPECT_FALSE(localTransformContext()); // the process context is not made again
    EXPECT_EQ(RunText("<in>again</in>"), "<out>again</out>\n");
}

TEST(XsltWrapper, EmptyTransformPointersGiveFalse) {
    TransformContext context;
    EXPECT_FALSE(applyTransform(nullptr, context));
    EXPECT_FALSE(applyTransformDoc(nullptr, context));
    EXPECT_TRUE(ExtensionFuncs().empty());
}

TEST(XsltWrapper, ParserMessagesReachTheLogPieceByPiece) {
    morvane::testing::RecordingLog scope{255};
    xmlDocPtr doc = xmlReadMemory("<a><b></a>", 10, nullptr, "UTF-8", 0);
    EXPECT_EQ(doc, nullptr);
    auto logs = scope.sink().fileWrites();
    ASSERT_GT(logs.size(), 1u);
    EXPECT_NE(scope.sink().FileText().find("mismatch"), std::string::npos) << scope.sink().FileText();
}

TEST(XsltWrapper, LongMessagesAreCutAtTheBuffer) {
    morvane::testing::RecordingLog scope{255};
    std::string longText(5000, 'x');
    xmlGenericErrorFunc(nullptr, "%s", longText.c_str());
    ASSERT_EQ(scope.sink().fileWrites().size(), 1u);
    EXPECT_EQ(scope.sink().fileWrites()[0].size(), 1023u);
}

} // namespace
} // namespace xsltwrap
