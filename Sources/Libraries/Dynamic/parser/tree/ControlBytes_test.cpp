// Every control byte through scanner and tree: the parse tree is well-formed
// XML whatever bytes the source holds, and each byte can be read back from
// it (as its control picture, or the data-link-escape marker for 0x10).
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

#include "engine/VQGrammarParser.h"
#include "lexer/VQGrammarLexer.h"
#include "testing/GrammarTesting.h"
#include "tree/TreeBuilding.h"

namespace vqparser {
namespace {

constexpr int kTestDbms = 60;

struct Grammar {
    Grammar() : parser("TestSQL", false), lexer("TestSQL", false)
    {
        EXPECT_EQ(parser.yycreate(&lexer), 1);
        EXPECT_TRUE(lexer.yycreate(&parser));
    }
    std::string Tree(const std::string& text)
    {
        parser.m_Implementation.m_mapErrors.clear();
        parser.m_Implementation.set_Query(text);
        lexer.set_Query(text, kTestDbms);
        parser.yyparse();
        parser.ReleaseParseMemory();
        return parser.m_Implementation.m_strResult;
    }
    CSQLGrammarParser parser;
    CSQLGrammarLexer lexer;
};

// The text content of a well-formed document; "" with ok false otherwise.
std::string ReadBack(const std::string& xml, bool& ok)
{
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "tree.xml", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ok = doc != nullptr;
    if (!doc)
        return std::string();
    xmlChar* content = xmlNodeGetContent(xmlDocGetRootElement(doc));
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    xmlFreeDoc(doc);
    return text;
}

// What a stylesheet reads where the source held byte c.
std::string ReadAs(unsigned char c)
{
    if (c == '\t' || c == '\n' || c == '\r')
        return std::string(1, static_cast<char>(c));
    if (c == 0x10)
        return "MORVANE_DATA_LINK_ESCAPE_REPLACER";
    // U+2400 + c in UTF-8.
    const unsigned cp = 0x2400u + c;
    return {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
            static_cast<char>(0x80 | (cp & 0x3F))};
}

TEST(ControlBytes, EveryC0ByteGivesAWellFormedTree)
{
    morvane::testing::RecordingLog quiet{255};
    Grammar g;
    int trees = 0;
    for (int b = 0; b < 0x20; ++b) {
        const char c = static_cast<char>(b);
        // In a string literal (a token), in a comment and in the blanks
        // between tokens.
        const std::string places[] = {
            std::string("SELECT 'a") + c + "b' FROM t",
            std::string("SELECT a /* x") + c + "y */ FROM t",
            std::string("SELECT a") + c + "FROM t",
            std::string(1, c) + "SELECT a FROM t" + c,
        };
        for (const std::string& text : places) {
            const bool literal = &text == &places[0];
            SCOPED_TRACE(::testing::Message() << "byte " << b << " in " << ::testing::PrintToString(text));
            const std::string xml = g.Tree(text);
            if (xml.empty())
                continue;  // refused by the grammar: no tree to check
            ++trees;
            bool ok = false;
            const std::string content = ReadBack(xml, ok);
            ASSERT_TRUE(ok) << xml;
            // The scanner stops at NUL; the blanks drop form feeds and XML
            // reads their CR as LF. A literal keeps every other byte.
            if (b == 0 || (!literal && (b == '\f' || b == '\r')))
                continue;
            EXPECT_NE(content.find(ReadAs(static_cast<unsigned char>(b))), std::string::npos) << xml;
        }
    }
    // Most of the texts parse: the literal and the comment take any byte.
    EXPECT_GE(trees, 64);
}

TEST(ControlBytes, EscapesOfTokensAndTreeText)
{
    struct Case {
        std::string text;
        std::string token;
        std::string tree;
    };
    const Case cases[] = {
        {"a\x01" "b", "a&#x2401;b", "a&#x2401;b"},
        {std::string("\0", 1), "&#x2400;", "&#x2400;"},
        {"\x1F\x1B", "&#x241F;&#x241B;", "&#x241F;&#x241B;"},
        {"\f", "&#x240C;", ""},
        {"\x10", "MORVANE_DATA_LINK_ESCAPE_REPLACER", "MORVANE_DATA_LINK_ESCAPE_REPLACER"},
        {"\t\r\n<&>'\"", "\t&#13;\n&lt;&amp;&gt;&apos;&quot;", "\t\r\n&lt;&amp;&gt;&apos;&quot;"},
        {"a\r\nb\rc", "a&#13;\nb&#13;c", "a\r\nb\rc"},
        {"\x7F\x20", "\x7F\x20", "\x7F\x20"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeTokenText(c.text), c.token) << ::testing::PrintToString(c.text);
        EXPECT_EQ(EscapeTreeText(c.text), c.tree) << ::testing::PrintToString(c.text);
    }
}

} // namespace
} // namespace vqparser
