/*
 * Checks the keeper by running source and target trees through it and asking for the kept texts.
 * Keep performs the full sequence of calls, and Harvest collects what GetSpace gives back. The
 * cases cover stored fixture trees, the choice of construct and kind, runs without copies, and the
 * release of the copy when a context ends its object.
 */
#include "comments/CommentsKeeper.h"

#include <gtest/gtest.h>

#include <string>

#include "context/TransformContext.h"
#include "support/TempDir.h"
#include "testing/HeapInUse.h"

namespace xsltwrap {
namespace {

Vqe::XmlDocument Load(const std::string& name) {
    return Vqe::XmlDocument::createDocument(Vqe::u8string((std::string(MORVANE_FIXTURES_DIR) + "/comments/" + name).c_str()));
}

Vqe::XmlDocument Parse(const char* xml) { return Vqe::XmlDocument::createDocumentXml(Vqe::u8string(xml)); }

// Every kept text, as the stylesheets would ask for it.
std::string Harvest(CommentsKeeper& keeper) {
    // Asking consumes the texts, so a second harvest of the same keeper comes back empty. SCIDs
    // above 20 would not be seen.
    std::string out;
    for (int scid = 0; scid <= 20; ++scid)
        for (int kind = 1; kind <= 3; ++kind) {
            std::string text = keeper.GetSpace(scid, kind);
            if (!text.empty())
                out += std::to_string(scid) + " " + std::to_string(kind) + " [" + text + "]\n";
        }
    return out;
}

// The current document has to be set before each copy is taken, and Process needs both copies. The
// keeper works on its own copies, so the tests free the documents they parsed.
void Keep(CommentsKeeper& keeper, Vqe::XmlDocument source, Vqe::XmlDocument target) {
    keeper.SetIntermediateXML(source);
    keeper.SetSourceXML();
    keeper.SetIntermediateXML(target);
    keeper.SetTargetXML();
    keeper.Process();
}

TEST(CommentsKeeper, GoldenTrees) {
    Vqe::XmlDocument source = Load("source.xml"), target = Load("target.xml");
    ASSERT_FALSE(source.isNull());
    ASSERT_FALSE(target.isNull());
    CommentsKeeper keeper;
    Keep(keeper, source, target);
    EXPECT_EQ(Harvest(keeper), morvane::testing::readFile(std::string(MORVANE_FIXTURES_DIR) + "/comments/expected.txt"));
    EXPECT_EQ(Harvest(keeper), ""); // each text is handed out once
    xmlFreeDoc(source.getDoc());
    xmlFreeDoc(target.getDoc());
}

TEST(CommentsKeeper, NeighboursAndKinds) {
    // The candidates for the space are 7 and 9, its siblings, and then 1, the enclosing construct.
    // Each target below removes some of them, and the first one left receives the text.
    const char* source = "<r><s SCID='1'><a SCID='7'/><T__SPACE SPACEID='1'>x</T__SPACE><b SCID='9'/></s></r>";
    struct Case {
        const char* label;
        const char* target;
        int scid, kind;
        const char* text;
    } cases[] = {
        {"both neighbours: the preceding one", "<r><s SCID='1'><a SCID='7'/><b SCID='9'/></s></r>", 7, 3, "x"},
        {"only the following one", "<r><s SCID='1'><b SCID='9'/></s></r>", 9, 3, "x"},
        {"neither: the enclosing construct", "<r><s SCID='1'/></r>", 1, 3, "x"},
        {"the kind must match", "<r><full_pl_sql_statement SCID='1'/></r>", 1, 3, ""},
        {"a statement is kind 1", "<r><full_pl_sql_statement SCID='1'/></r>", 1, 1, "x"},
        {"a surviving space is not kept", "<r><s SCID='1'><a SCID='7'/><T__SPACE SPACEID='1'>x</T__SPACE></s></r>", 7, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Vqe::XmlDocument s = Parse(source), t = Parse(c.target);
        CommentsKeeper keeper;
        Keep(keeper, s, t);
        EXPECT_EQ(keeper.GetSpace(c.scid, c.kind), c.text);
        xmlFreeDoc(s.getDoc());
        xmlFreeDoc(t.getDoc());
    }
}

TEST(CommentsKeeper, AProcessWithoutCopiesEmptiesTheKeptTexts) {
    Vqe::XmlDocument s = Parse("<r><s SCID='1'><T__SPACE SPACEID='1'>x</T__SPACE></s></r>");
    Vqe::XmlDocument t = Parse("<r><s SCID='1'/></r>");
    CommentsKeeper keeper;
    Keep(keeper, s, t);
    // The first Process freed both copies at its end, so this one clears the kept text and returns
    // early.
    keeper.Process(); // the copies are gone
    EXPECT_EQ(keeper.GetSpace(1, 3), "");
    // Without a current document the copies are null and nothing breaks.
    CommentsKeeper idle;
    idle.SetSourceXML();
    idle.SetTargetXML();
    idle.Process();
    idle.Reset();
    xmlFreeDoc(s.getDoc());
    xmlFreeDoc(t.getDoc());
}

TEST(CommentsKeeper, TheContextResetsItAtTheEndOfAnObject) {
    // A source large enough that its copy shows in the heap.
    std::string xml = "<r>";
    // Each of the 2000 constructs holds one space, which makes the copy large enough to stand out
    // from other allocations.
    for (int i = 1; i <= 2000; ++i)
        xml += "<s SCID='" + std::to_string(i) + "'><T__SPACE SPACEID='" + std::to_string(i) + "'>x</T__SPACE></s>";
    xml += "</r>";
    Vqe::XmlDocument s = Parse(xml.c_str());
    TransformContext context;
    context.SetCurrentXML(s);
    const std::size_t before = testing::HeapInUse();
    context.GetCommentsKeeper()->SetSourceXML();
    const std::size_t copied = testing::HeapInUse();
    ASSERT_GT(copied, before + 100000) << "the source was not copied";
    context.EndConversion(); // frees the copy
    // At most a twentieth of the growth may remain, which leaves room for small allocations
    // unrelated to the tree while still catching a copy that was not freed.
    EXPECT_LT(testing::HeapInUse(), before + (copied - before) / 20);
    // Nothing is left to hand out, and a second end is harmless.
    EXPECT_EQ(context.GetCommentsKeeper()->GetSpace(1, 1), "");
    // The keeper's pointers are null after the first end, so freeing again has nothing to act on.
    context.EndConversion();
    xmlFreeDoc(s.getDoc());
}

} // namespace
} // namespace xsltwrap
