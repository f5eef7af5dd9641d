/*
 * Exercises the DOM handles on small documents: reading, building, querying, saving and parsing,
 * plus the stricter parser for handed-in XML and the attribute readers. Handles own nothing, so
 * ownership runs through the tests: Doc frees the parsed tree at the end of its scope, while
 * whatever a test copies, clones or detaches it must release itself. Several expectations pin
 * behaviour that comes from libxml2, such as the merging of neighbouring text nodes.
 */
#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <fstream>
#include <string>

#include "xml/HandedInXml.h"
#include "xml/AttributeValue.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"

namespace Vqe {
namespace {

// Gives gtest a std::string to compare and print.
std::string S(const u8string& s) { return s.c_str(); }

// Owns a parsed document for one test.
struct Doc {
    explicit Doc(const char* xml) : doc(XmlDocument::createDocumentXml(xml)) {}
    ~Doc() {
        // XmlRelease frees the tree and clears the handle it is given, here the local copy. A
        // document that failed to parse is a null handle, which it ignores.
        XmlNode n = doc;
        XmlRelease(n);
    }
    XmlDocument doc;
};

TEST(XmlDom, KindsNamesAndText) {
    Doc d("<!--lead--><r a='1'>t1<b>inner</b>t2</r>");
    ASSERT_FALSE(d.doc.isNull());
    EXPECT_EQ(d.doc.type(), 3);
    // hasChildren answers for elements alone, so a document says no even though firstChild finds
    // its comment.
    EXPECT_FALSE(d.doc.hasChildren());
    EXPECT_TRUE(d.doc.firstChild().isComment());
    EXPECT_EQ(d.doc.firstChild().type(), 0);
    XmlElement root = d.doc.getRootElement();
    EXPECT_EQ(S(root.getName()), "r");
    // The text of the descendants is joined in document order: "t1" + "inner" + "t2".
    EXPECT_EQ(S(root.getText()), "t1innert2");
    XmlNode text = root.firstChild();
    EXPECT_TRUE(text.isText());
    EXPECT_EQ(text.type(), 0);
    EXPECT_EQ(S(text.getName()), "text");
    EXPECT_EQ(root.parent(), d.doc);
    EXPECT_TRUE(root.hasAttributes());
    EXPECT_TRUE(root.hasChildElement());
    EXPECT_EQ(S(root.firstAttribute("a").getValue()), "1");
    EXPECT_EQ(root.firstAttribute("A"), XmlNode());
    // The three children are the text t1, the element b and the text t2.
    EXPECT_EQ(root.children().count(), 3);
    EXPECT_TRUE(root.toAttribute().isNull());
    EXPECT_EQ(root.firstAttribute().parent(), root);

    XmlNode null;
    EXPECT_EQ(null.type(), 0);
    EXPECT_TRUE(null.getName().empty());
    EXPECT_EQ(XmlNodeList(null).count(), 0);
}

TEST(XmlDom, BuildingTrees) {
    Doc d("<r/>");
    XmlElement root = d.doc.getRootElement();
    XmlElement a = root.createChildElement("a");
    XmlElement c = root.createChildElement("c");
    // Placing b before c gives the order a, b, c.
    XmlElement b = root.createChildElementBefore(c, "b");
    EXPECT_EQ(S(root.firstChildElement().nextSiblingElement().getName()), "b");
    EXPECT_EQ(b.prevSiblingElement(), a);

    // A reference of another parent is refused and nothing is created.
    Doc other("<o><x/></o>");
    XmlNode foreign = other.doc.getRootElement().firstChild();
    EXPECT_TRUE(root.createChildElementBefore(foreign, "no").isNull());
    EXPECT_EQ(root.children().count(), 3);

    XmlNode t1 = c.createChildText("one");
    XmlNode t2 = c.createChildText("two");
    // libxml2 appends "two" to the text node already at the end and frees the new node, so both
    // calls return the same one.
    EXPECT_EQ(t1, t2);
    EXPECT_EQ(c.children().count(), 1);
    EXPECT_EQ(S(c.getText()), "onetwo");

    XmlAttribute first = a.appendAttribute("k", "1");
    // Appending does not look for an existing name, so the element now has two attributes k, and a
    // lookup by name finds the earlier.
    a.appendAttribute("k", "2");
    EXPECT_EQ(a.attributes().count(), 2);
    EXPECT_EQ(a.firstAttribute("k"), first);
    a.insertAttributeBefore(first, "z", "0");
    EXPECT_EQ(S(a.firstAttribute().getName()), "z");
    // The list goes from k k to z k k and now to z k m k, the order that the forward and backward
    // loops below spell out.
    a.insertAttributeAfter(first, "m", "");
    XmlAttribute m = a.firstAttribute("m");
    EXPECT_TRUE(m.getValue().empty());
    EXPECT_FALSE(m.hasChildren());
    std::string names;
    for (auto it = a.attributes().begin(); it != a.attributes().end(); ++it)
        names += S((*it).getName());
    EXPECT_EQ(names, "zkmk");
    std::string reversed;
    for (auto it = a.attributes().rbegin(); it != a.attributes().rend(); ++it)
        reversed += S((*it).getName());
    EXPECT_EQ(reversed, "kmkz");

    XmlAttribute removed = a.removeAttribute(u8string("m"));
    EXPECT_FALSE(removed.isNull());
    EXPECT_EQ(a.attributes().count(), 3);
    // The removed attribute is out of the element's list, so freeing the document would not reach
    // it.
    XmlNode owned = removed;
    XmlRelease(owned);

    // setValue reads entity references, so "&amp;" is stored as a single "&".
    first.setValue("a&amp;b");
    EXPECT_EQ(S(first.getValue()), "a&b");
    first.setName("key");
    EXPECT_FALSE(a.firstAttribute("key").isNull());

    // Names are taken whole, characters outside ASCII included.
    XmlElement sharp = root.createChildElement("Stra\xC3\x9F" "e");
    EXPECT_EQ(S(sharp.getName()), "Stra\xC3\x9F" "e");

    XmlElement loose = XmlNode::createElement("loose", "txt");
    // A null reference is refused here, whereas createChildElementBefore would append. The refused
    // node stays detached and can be placed by the next call.
    EXPECT_TRUE(root.insertBefore(XmlNode(), loose).isNull());
    XmlNode placed = root.insertAfter(a, loose);
    EXPECT_EQ(placed, loose);
    EXPECT_EQ(a.nextSibling(), loose);
    EXPECT_EQ(root.removeChild(loose), loose);
    // After the first removal the node has no parent, so it is no longer root's child.
    EXPECT_TRUE(root.removeChild(loose).isNull());
    // loose is detached again and therefore outside the tree that Doc frees.
    XmlNode freeMe = loose;
    XmlRelease(freeMe);
    EXPECT_TRUE(XmlNode().appendChild(root).isNull());

    // With 0 the element is copied without its children.
    XmlNode shallow = root.copy(0);
    EXPECT_FALSE(shallow.hasChildren());
    XmlRelease(shallow);
    XmlNode deep = d.doc.copyNode(root, 1);
    EXPECT_EQ(S(XmlNode::save(deep)), S(XmlNode::save(root)));
    XmlRelease(deep);
}

TEST(XmlDom, XPathQueries) {
    // The document binds the prefix p; the queries below reach the element through prefixes of
    // their own.
    Doc d("<r xmlns:p='urn:p'><i n='1'>a</i><i n='2'>b</i><p:q>c</p:q></r>");
    XmlElement root = d.doc.getRootElement();
    EXPECT_EQ(S(root.selectNode("i[@n='2']").getText()), "b");
    EXPECT_EQ(S(d.doc.selectNode("//i").getText()), "a");
    xmlNodeSetPtr set = root.selectNodes("i/@n");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->nodeNr, 2);
    // This frees the set, while the attributes it pointed to stay in the document.
    xmlXPathFreeNodeSet(set);
    // The match goes by namespace URI, so x finds an element written as p:q.
    EXPECT_EQ(S(root.selectNode("x:q", "x", "urn:p").getText()), "c");
    EXPECT_EQ(S(root.selectNode("y:q", {{"y", "urn:p"}}).getText()), "c");

    // In order: a number, a string, a boolean, an empty node set, an unregistered prefix and a
    // syntax error. They all come back as null, so a caller cannot tell them apart.
    struct {
        const char* xpath;
    } misses[] = {{"count(i)"}, {"string(i)"}, {"i = 'a'"}, {"nothing"}, {"u:q"}, {"(("}};
    for (const auto& m : misses) {
        EXPECT_TRUE(root.selectNode(m.xpath).isNull()) << m.xpath;
        EXPECT_EQ(root.selectNodes(m.xpath), nullptr) << m.xpath;
    }
    EXPECT_TRUE(XmlNode().selectNode("i").isNull());
}

TEST(XmlDom, SavesRoundTrip) {
    const char* xml = "<?xml version=\"1.0\"?>\n<r><a x=\"1\">t</a><b/></r>\n";
    Doc d(xml);
    std::string saved = S(XmlDocument::save(d.doc, false, false));
    // The declaration is written anew, which is why it gains an encoding that the input lacked.
    EXPECT_EQ(saved, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><a x=\"1\">t</a><b/></r>\n");
    std::string bare = S(XmlDocument::save(d.doc, true, true));
    // rfind with position 0 tests whether the text starts with "<r>".
    EXPECT_EQ(bare.rfind("<r>", 0), 0u) << bare;
    Doc again(bare.c_str());
    // The reparsed tree holds the indentation as text nodes. libxml2 adds no indentation inside an
    // element that has text children, so both trees still save alike.
    EXPECT_EQ(S(XmlNode::save(again.doc.getRootElement())), S(XmlNode::save(d.doc.getRootElement())));
    EXPECT_EQ(S(XmlNode::save(d.doc.getRootElement().firstChild())), "<a x=\"1\">t</a>");
    EXPECT_TRUE(XmlDocument::save(XmlDocument(), true, true).empty());

    XmlDocument clone = d.doc.cloneDoc();
    EXPECT_EQ(S(XmlDocument::save(clone, false, false)), saved);
    // The clone is a second tree, independent of the one Doc frees.
    XmlNode c = clone;
    XmlRelease(c);
}

TEST(XmlDom, NodeSaveLeavesKeepBlanksAsItWas) {
    Doc d("<r><a/></r>");
    XmlNode::save(d.doc.getRootElement());
    // An option-less parse still keeps blank text between elements.
    const char blanky[] = "<r>\n  <a/>\n</r>";
    // xmlParseMemory takes its settings from the library defaults, so it would show a keep-blanks
    // value left at 0 by the save above.
    xmlDocPtr parsed = xmlParseMemory(blanky, sizeof blanky - 1);
    ASSERT_NE(parsed, nullptr);
    EXPECT_TRUE(xmlDocGetRootElement(parsed)->children->type == XML_TEXT_NODE);
    xmlFreeDoc(parsed);
}

TEST(XmlDom, ParsingForcesUtf8AndNeverReadsExternalEntities) {
    // Declared Latin-1, read as UTF-8: the two bytes stay one character.
    Doc d("<?xml version='1.0' encoding='ISO-8859-1'?><r>\xC3\xA9</r>");
    ASSERT_FALSE(d.doc.isNull());
    // Read as Latin-1, the bytes would be two characters and come back as "\xC3\x83\xC2\xA9".
    EXPECT_EQ(S(d.doc.getRootElement().getText()), "\xC3\xA9");

    Doc bad("<r><a></r>");
    EXPECT_TRUE(bad.doc.isNull());
    EXPECT_TRUE(XmlDocument::createDocument(u8string("/nonexistent/file.xml")).isNull());

    Doc ext("<!DOCTYPE r [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><r>&e;</r>");
    // The document must parse; what must be absent is the content of the file the entity names.
    ASSERT_FALSE(ext.doc.isNull());
    EXPECT_EQ(S(ext.doc.getRootElement().getText()).find("root:"), std::string::npos);
}

// What users hand in keeps libxml2's limits, the program's own documents
// do not: nested entities that would expand into gigabytes when the text is
// read are refused at once, and only the program's own parse trees may nest
// deeper than 256 levels.
TEST(XmlDom, HandedInDocumentsKeepTheParsersLimits) {
    // a0 is ten characters and each further entity is ten times the one before, so a9 stands for
    // 10^10 characters in a text of well under a kilobyte.
    std::string bomb = "<!DOCTYPE r [<!ENTITY a0 \"xxxxxxxxxx\">";
    for (int i = 1; i < 10; ++i) {
        bomb += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            bomb += "&a" + std::to_string(i - 1) + ";";
        bomb += "\">";
    }
    bomb += "]><r>&a9;</r>";
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep = "<a>" + deep + "</a>";
    // handedIn and own say whether the strict parser and the program's own parser accept the text.
    const struct {
        const char* what;
        std::string xml;
        bool handedIn;
        bool own;
    } cases[] = {
        {"entity bomb", bomb, false, true},
        {"300 levels", deep, false, true},
        {"small entity", "<!DOCTYPE r [<!ENTITY s \"public\">]><r>&s;</r>", true, true},
        {"not well-formed", "<r><a></r>", false, false},
    };
    const std::string file = ::testing::TempDir() + "/handed_in.xml";
    for (const auto& c : cases) {
        XmlDocument handed = ParseHandedInXml(u8string(c.xml));
        EXPECT_EQ(!handed.isNull(), c.handedIn) << c.what;
        XmlNode h = handed;
        XmlRelease(h);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is parsed.
        std::ofstream(file, std::ios::binary) << c.xml;
        XmlDocument fromFile = ParseHandedInXmlFile(u8string(file));
        EXPECT_EQ(!fromFile.isNull(), c.handedIn) << c.what;
        XmlNode f = fromFile;
        XmlRelease(f);
        XmlDocument own = XmlDocument::createDocumentXml(u8string(c.xml));
        EXPECT_EQ(!own.isNull(), c.own) << c.what;
        XmlNode o = own;
        XmlRelease(o);
    }
}

// Missing and empty stay apart; what the text spells through references is
// the value; a node that is not an element has no attributes.
TEST(XmlDom, AttributesReadAsTheirTextAndMissingIsNotEmpty) {
    // The attribute fixed is not written on the element; its value comes from the default in the
    // DTD.
    Doc d("<!DOCTYPE r [<!ATTLIST r fixed CDATA 'from-dtd'>]>"
          "<r plain='a b' empty='' refs='&lt;&amp;&quot;&apos;&#10;x' wide='&#xE9;&#x10348;' raw='\xC3\xA9'"
          " line='two\nlines' quote=\"it's\">text</r>");
    ASSERT_FALSE(d.doc.isNull());
    const xmlNode* root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(d.doc.getNode()));
    ASSERT_NE(root, nullptr);
    // An expected nullopt means missing, while "" means present and empty.
    struct Case {
        const char* name;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"plain", "a b"},
        {"empty", ""},
        {"refs", "<&\"'\nx"},
        {"wide", "\xC3\xA9\xF0\x90\x8D\x88"},
        {"raw", "\xC3\xA9"},
        // A literal line break in a value reads as a blank.
        {"line", "two lines"},
        {"quote", "it's"},
        {"fixed", "from-dtd"},
        {"missing", std::nullopt},
        {"PLAIN", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XmlAttributeValue(root, c.name), c.expected) << c.name;
        // XmlAttributeText gives "" in both cases, so a caller that must tell them apart needs
        // XmlAttributeValue.
        EXPECT_EQ(XmlAttributeText(root, c.name), c.expected.value_or("")) << c.name;
    }
    EXPECT_EQ(XmlAttributeValue(root, nullptr), std::nullopt);
    EXPECT_EQ(XmlAttributeValue(nullptr, "plain"), std::nullopt);
    EXPECT_EQ(XmlAttributeText(nullptr, "plain"), "");
    ASSERT_NE(root->children, nullptr);
    ASSERT_EQ(root->children->type, XML_TEXT_NODE);
    EXPECT_EQ(XmlAttributeValue(root->children, "plain"), std::nullopt);
}

} // namespace
} // namespace Vqe
