/*
 * Runs documents through the reader and checks which elements reach a callback, in what order, and
 * what the node accessors return. Record is the shared callback: it writes one label per call into
 * the Seen passed as context, and the tests compare those lists exactly. NodeAccess instead
 * captures a node pointer from the callback and uses it after Parse, which works because the
 * reader that owns the document is still in scope.
 */
#include "xml/VQXMLReader.h"

#include <gtest/gtest.h>

#include <libxml/xmlmemory.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The expected lists below depend on this fixture's content and order: five option elements in
// mixed case and two stage elements.
const std::string kOptions = std::string(MORVANE_FIXTURES_DIR) + "/xml/options.xml";

// With stopAfter at -1 the walk runs to its end. At 0 or more, reader must be set too, because
// Record then writes m_bStop through it.
struct Seen {
    std::vector<std::string> items;
    VQXMLReader* reader = nullptr;
    int stopAfter = -1;
};

// The label is the element's name as spelled in the document, then its name attribute, else its
// file attribute, else "?", as in "Stage:pass1.xsl".
void Record(VQXMLNode* node, void* context) {
    auto* seen = static_cast<Seen*>(context);
    const char* name = node->GetAttributeValue("name");
    const char* file = node->GetAttributeValue("file");
    seen->items.push_back(std::string(node->GetName()) + ":" + (name ? name : file ? file : "?"));
    // The new item is already counted, so stopAfter = 0 stops at the first call (1 > 0).
    if (seen->stopAfter >= 0 && int(seen->items.size()) > seen->stopAfter)
        seen->reader->m_bStop = true;
}

TEST(VQXMLReader, WalksARealDocumentWithCallbacks) {
    VQXMLReader reader;
    reader.Open(kOptions.c_str());
    ASSERT_TRUE(reader.HasDocument());
    Seen options, stages;
    reader.SetCondition("Option", Record, &options);
    reader.SetCondition("stage", Record, &stages);
    reader.Parse();
    // Names match whatever the case of their letters.
    EXPECT_EQ(options.items, (std::vector<std::string>{"Option:TARGET_ENCODING", "option:DROP_OBJECTS",
                                                       "OPTION:MAX_NAME_LENGTH", "Option:BULK_ROWS",
                                                       "Option:DATE_FORMAT"}));
    EXPECT_EQ(stages.items, (std::vector<std::string>{"Stage:pass1.xsl", "Stage:pass2.xsl"}));

    // Values nested inside a matched element are the callback's business.
    Seen values;
    // The option and stage callbacks stay registered, so this second walk also appends to their
    // lists.
    reader.SetCondition("value", Record, &values);
    reader.Parse();
    EXPECT_TRUE(values.items.empty());

    // A callback registered again for the same name replaces the first.
    Seen replaced;
    // The count is taken here because the walk for "value" has already added the options a second
    // time.
    size_t before = options.items.size();
    reader.SetCondition("OPTION", Record, &replaced);
    reader.Parse();
    EXPECT_EQ(replaced.items.size(), 5u);
    EXPECT_EQ(options.items.size(), before);
}

TEST(VQXMLReader, StopEndsTheWholeWalk) {
    VQXMLReader reader;
    reader.Open(kOptions.c_str());
    Seen seen;
    seen.reader = &reader;
    seen.stopAfter = 0;
    reader.SetCondition("option", Record, &seen);
    // Both names share one Seen, so a walk that went on anywhere after the first option would show
    // up as extra entries.
    reader.SetCondition("stage", Record, &seen);
    reader.Parse();
    EXPECT_EQ(seen.items, std::vector<std::string>{"Option:TARGET_ENCODING"});
}

TEST(VQXMLReader, NodeAccess) {
    // The comment, the loose text and the second g are there for the accessors to skip or to tell
    // apart.
    const char xml[] = "<r a='1' b='x &amp; y' a2=''><c><!--note--><g k='v'/></c><e/>text<f>first<x/></f><g/></r>";
    VQXMLReader reader;
    reader.Open(xml, int(sizeof xml - 1));
    VQXMLNode* root = nullptr;
    // The context is the address of root, so the callback hands the node out.
    reader.SetCondition("r", [](VQXMLNode* n, void* ctx) { *static_cast<VQXMLNode**>(ctx) = n; }, &root);
    reader.Parse();
    ASSERT_NE(root, nullptr);

    EXPECT_STREQ(root->GetAttributeValue("a"), "1");
    // Attribute names match by exact case, unlike condition names.
    EXPECT_EQ(root->GetAttributeValue("A"), nullptr);
    EXPECT_STREQ(root->GetAttributeValue("a2"), "");
    EXPECT_EQ(root->GetProp("b"), std::optional<std::string>("x & y"));
    EXPECT_EQ(root->GetProp("a2"), std::optional<std::string>(""));
    EXPECT_EQ(root->GetProp("zz"), std::nullopt);
    auto attrs = root->GetAttributes();
    ASSERT_EQ(attrs.size(), 3u);
    EXPECT_STREQ(attrs[Vqe::VQEstring("b")].c_str(), "x & y");

    VQXMLNode* c = VQXMLNode::GetChildren(root);
    // The first child of c is a comment, and its content counts as that child's text.
    EXPECT_STREQ(c->GetText(), "note");
    VQXMLNode* e = VQXMLNode::GetNextElement(c);
    EXPECT_STREQ(e->GetName(), "e");
    EXPECT_STREQ(e->GetText(), "");
    // The loose "text" between e and f is no element and is passed over.
    VQXMLNode* f = VQXMLNode::GetNextElement(e);
    EXPECT_STREQ(f->GetText(), "first");
    EXPECT_EQ(VQXMLNode::From(root->parent), VQXMLNode::GetParent(root));
    EXPECT_TRUE(VQXMLNode::FindChild(root, "e") == e);

    // The grandchild in the first subtree comes before the later sibling.
    VQXMLNode* g = VQXMLNode::FindChild(root, "g");
    EXPECT_STREQ(g->GetAttributeValue("k"), "v");
    EXPECT_EQ(VQXMLNode::FindChild(root, "r"), root);
    EXPECT_EQ(VQXMLNode::FindChild(e, "g"), nullptr);
    EXPECT_EQ(VQXMLNode::FindParent(g, "g"), g);
    EXPECT_EQ(VQXMLNode::FindParent(g, "r"), root);
    EXPECT_EQ(VQXMLNode::FindParent(g, "R"), nullptr);
    EXPECT_EQ(VQXMLNode::FindParent(nullptr, "r"), nullptr);
    // This g is the last child of c; the search stays among siblings and does not climb to root's
    // later g.
    EXPECT_EQ(VQXMLNode::GetNextElement(VQXMLNode::FindChild(root, "g")), nullptr);
    EXPECT_EQ(VQXMLNode::GetChildren(nullptr), nullptr);

    VQXMLNode* x = VQXMLNode::FindChild(root, "x");
    VQXMLNode* fNode = VQXMLNode::GetParent(x);
    EXPECT_EQ(fNode, f);
    const char nested[] = "<a><b/>tail</a>";
    VQXMLReader other;
    other.Open(nested, int(sizeof nested - 1));
    VQXMLNode* a = nullptr;
    other.SetCondition("a", [](VQXMLNode* n, void* ctx) { *static_cast<VQXMLNode**>(ctx) = n; }, &a);
    other.Parse();
    ASSERT_NE(a, nullptr);
    // The first child is the element b, so the result is null although "tail" follows.
    EXPECT_EQ(a->GetText(), nullptr);
    EXPECT_TRUE(VQXMLNode::FindChild(root, "e")->GetAttributes().empty());
}

TEST(VQXMLReader, MalformedOrMissingDocumentsCallNothing) {
    Seen seen;
    VQXMLReader reader;
    reader.SetCondition("r", Record, &seen);
    // The length 15 covers the whole literal without its terminating NUL.
    reader.Open("<r><broken></r>", 15);
    EXPECT_FALSE(reader.HasDocument());
    reader.Parse();
    reader.Open("/nonexistent/options.xml");
    reader.Parse();
    EXPECT_TRUE(seen.items.empty());
    // Registrations survive Close.
    reader.Open("<r name='n'/>", 13);
    // Closing drops the document named "n" before any Parse, so the list holds "again" alone.
    reader.Close();
    reader.Open("<r name='again'/>", 17);
    reader.Parse();
    EXPECT_EQ(seen.items, std::vector<std::string>{"r:again"});
}

} // namespace
