/*
 * Exercises TransformContext directly, reading and filling its maps as well as calling its
 * methods. Variables, saved nodes, parsed documents and fixed tables are checked by value and by
 * log trace, while ownership of XML variables and cached nodes is checked by measuring the heap
 * before and after they are released.
 */
#include "context/TransformContext.h"

#include <gtest/gtest.h>

#include "testing/HeapInUse.h"

#include <string>

#include "support/RecordingLog.h"

namespace xsltwrap {
namespace {

std::string S(const Vqe::U8CString& s) { return s.c_str(); }

TEST(TransformContext, VariablesByScope) {
    morvane::testing::RecordingLog scope{255};
    TransformContext context;
    EXPECT_EQ(S(context.SetVariable("x", "1", "S")), "");
    EXPECT_EQ(S(context.GetVariable("x", "S")), "1");
    EXPECT_EQ(S(context.GetVariable("x", "T")), "");
    // Pins the exact composed key, which other tests write into the maps by hand.
    EXPECT_EQ(context.g_variableMap.count("S_MORVA_VAR_DEL_x"), 1u);
    std::string traces = scope.sink().TraceText();
    EXPECT_NE(traces.find("\nTranslator> Set Local Variable [S].[x] (mapSize: 1)"), std::string::npos) << traces;
    EXPECT_NE(traces.find("\nTranslator> Local Variable [T].[x] IS NOT FOUND\n"), std::string::npos) << traces;
    // The "Object is used" line belongs to the scope "FunctionName" alone, so setting [S].[x] must
    // not have produced it.
    EXPECT_EQ(traces.find("Object is used"), std::string::npos);
    context.SetVariable("f", "used", "FunctionName");
    EXPECT_NE(scope.sink().TraceText().find("\nObject is used [f]: [used]"), std::string::npos);
}

TEST(TransformContext, ClearVariablesBringsBackTheObjectsOwn) {
    TransformContext context;
    context.m_nObjectId = 3;
    // Stored under the same id as m_nObjectId, with the key spelled out as SetVariable would build
    // it.
    context.m_variablesByObject[3]["S_MORVA_VAR_DEL_k"] = "kept";
    context.SetVariable("other", "1", "S");
    context.ClearVariables();
    ASSERT_EQ(context.g_variableMap.size(), 1u);
    EXPECT_EQ(S(context.GetVariable("k", "S")), "kept");
    EXPECT_TRUE(context.m_variablesByObject.empty());
    // The stored set was consumed by the first clear, so this one has nothing to bring back.
    context.ClearVariables();
    EXPECT_TRUE(context.g_variableMap.empty());
}

TEST(TransformContext, SavedNodes) {
    TransformContext context;
    Vqe::XmlNode a = context.ParseXML("<a/>"), b = context.ParseXML("<b/>");
    // With nothing remembered yet, Save_Node returns its own argument; the next call returns the
    // earlier node.
    EXPECT_EQ(context.Save_Node(a), a);
    EXPECT_EQ(context.Save_Node(b), a);
    context.SaveNode(1, a);
    context.SaveNode(1, b); // the first stays
    Vqe::XmlNode kept = context.RestoreNode(1);
    ASSERT_FALSE(kept.isNull());
    EXPECT_NE(kept, a); // a copy
    // The copy is a document, whose doc field points to itself, so its root element can be reached
    // this way.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(xmlDocGetRootElement(kept.getNode()->doc)->name)), "a");
    EXPECT_TRUE(context.RestoreNode(2).isNull());
}

TEST(TransformContext, ParsedDocumentsLiveUntilTheStageEnds) {
    TransformContext context;
    EXPECT_FALSE(context.ParseXML("<x><y/></x>").isNull());
    EXPECT_FALSE(context.ParseXMLUTF8("<z/>").isNull());
    EXPECT_TRUE(context.ParseXML("<broken").isNull());
    EXPECT_TRUE(context.ParseXMLFile("/nonexistent/file.xml").isNull());
    // Four parses but only two documents: the broken text and the absent file gave null and were
    // not recorded.
    EXPECT_EQ(context.ParsedDocumentCount(), 2u);
    context.EndStage();
    EXPECT_EQ(context.ParsedDocumentCount(), 0u);
    // Ending a stage again must not free the same documents twice.
    context.EndStage();
}

TEST(TransformContext, FixedNodesAndTables) {
    TransformContext context;
    EXPECT_EQ(context.GetErrorNode(), context.GetErrorNode());
    EXPECT_EQ(context.GetErrorNode().getNode()->type, XML_DOCUMENT_NODE);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(xmlDocGetRootElement(context.GetInfoUseExternalXmlNode().getNode()->doc)->name)), "Info");
    // Counts distinct names, so pairs such as "Table" and "table" add two entries.
    EXPECT_EQ(context.m_objectTypeByName.size(), 23u);
    EXPECT_EQ(context.m_objectTypeByName.at("ReferencesConstraint"), 23);
    EXPECT_EQ(context.m_objectTypeByName.at("File Script"), 13);
    EXPECT_EQ(context.set_SourceDatabaseInfo(nullptr), -1);
    EXPECT_EQ(context.GetSourceVersion(), nullptr);
    std::shared_ptr<IVQDBErrorInfo> error;
    context.get_LastError(error);
    // With no source database the call returns early and the pointer stays null.
    EXPECT_FALSE(error);
}

TEST(TransformContext, OwnedXmlVariablesAreFreed) {
    // Documents large enough to show in the heap.
    std::string xml = "<v>";
    // Five thousand elements with an attribute each take far more than the 100000 bytes used as
    // the threshold below.
    for (int i = 0; i < 5000; ++i)
        xml += "<i n='" + std::to_string(i) + "'/>";
    xml += "</v>";
    const auto parse = [&xml] { return xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8", 0); };
    // What the first context of a process sets up once stays.
    { TransformContext warmUp; xmlFreeDoc(parse()); }
    const std::size_t start = testing::HeapInUse();
    {
        TransformContext context;
        // The set becomes the sole owner of the parsed document; no other pointer to it is kept
        // here.
        context.m_xmlVariables["local"] = xmlXPathNodeSetCreate(reinterpret_cast<xmlNodePtr>(parse()));
        const std::size_t withLocal = testing::HeapInUse();
        context.ClearXMLVariables();
        EXPECT_TRUE(context.m_xmlVariables.empty());
        const std::size_t cleared = testing::HeapInUse();
        // The margin is added to the smaller reading rather than found by subtraction, which would
        // wrap round in std::size_t if memory had grown.
        EXPECT_GT(withLocal, cleared + 100000) << "the local variable's document was not freed";

        context.m_globalXmlVariables["global"] = xmlXPathNodeSetCreate(reinterpret_cast<xmlNodePtr>(parse()));
        // A lone element rather than a document, so its release takes the xmlFreeNode branch.
        context.m_objectCache[CACH_KEY(0, 1, "s", "t", "")] = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("t"));
        context.ClearXMLVariables();
        EXPECT_EQ(context.m_globalXmlVariables.size(), 1u); // kept until the context goes
        // The global document must still be in memory after the local variables were cleared.
        EXPECT_GT(testing::HeapInUse(), cleared + 100000);
    }
    // The global one and the cached node go with the context.
    EXPECT_LT(testing::HeapInUse(), start + 20000);
}

} // namespace
} // namespace xsltwrap
