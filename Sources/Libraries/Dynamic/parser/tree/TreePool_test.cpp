// The tree's XML as the pool writes it from its entries, against the same
// XML put together piece by piece: names, token texts and gaps longer than
// the writer's stage, texts that need escapes, tokens at the very end of
// the scanned text, tokens copied into the pool beside tokens that point
// into the text, and the byte counts the document's room is made from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tree/ParserNode.h"
#include "tree/TreeBuilding.h"

namespace vqparser {
namespace {

// One list of children built twice: as entries and as the XML they stand for.
struct Built {
    uint32_t first = kNoEntry;
    uint32_t last = kNoEntry;
    std::string xml;
    size_t bytes = 0;
};

class Tree {
public:
    explicit Tree(std::string text) : m_text(std::make_shared<const std::string>(std::move(text)))
    {
        pool.SetText(m_text);
    }
    const std::string& Text() const { return *m_text; }

    void Add(Built& list, uint32_t entry, const std::string& xml, size_t bytes)
    {
        if (list.first == kNoEntry)
            list.first = entry;
        else
            pool.Next(list.last) = entry;
        list.last = entry;
        list.xml += xml;
        list.bytes += bytes;
    }
    // A token's column stays in the pool: its element carries the line alone.
    static std::string TokenXml(const std::string& name, const std::string& text, int line, int /*pos*/)
    {
        return "<" + name + " type=\"TOKEN\" line=\"" + std::to_string(line) + "\">" + EscapeTokenText(text) + "</" + name + ">";
    }
    // A token pointing at length bytes from offset in the text.
    void TokenAt(Built& list, const std::string& name, size_t offset, size_t length, int line, int pos)
    {
        const uint32_t e = pool.TokenAt(pool.Name(name), static_cast<uint32_t>(offset), static_cast<uint32_t>(length), line, pos);
        Add(list, e, TokenXml(name, m_text->substr(offset, length), line, pos), pool.LastTokenBytes());
    }
    // A token whose text the pool copies.
    void Token(Built& list, const std::string& name, const std::string& text, int line, int pos)
    {
        const uint32_t e = pool.Token(pool.Name(name), text.data(), text.size(), line, pos);
        Add(list, e, TokenXml(name, text, line, pos), pool.LastTokenBytes());
    }
    void Gap(Built& list, size_t offset, size_t length)
    {
        const std::string g = m_text->substr(offset, length);
        Add(list, pool.Gap(static_cast<uint32_t>(offset), static_cast<uint32_t>(length)),
            (GapBreaks(g).empty() ? std::string("<T__SPACE type=\"TOKEN\">")
                                  : "<T__SPACE type=\"TOKEN\" breaks=\"" + GapBreaks(g) + "\">") +
                EscapeTreeText(g) + "</T__SPACE>",
            TreePool::GapBytes(g));
    }
    void Element(Built& list, const std::string& name, const Built& children)
    {
        const uint32_t tag = pool.Name(name);
        Add(list, pool.Element(tag, children.first, children.last), "<" + name + ">" + children.xml + "</" + name + ">",
            children.bytes + pool.TagBytes(tag));
    }

    TreePool pool;

private:
    std::shared_ptr<const std::string> m_text;
};

TEST(TreePool, WritesWhatThePiecesSpellAndCountsItsBytesExactly)
{
    const std::string longPlain(5000, 'x');
    std::string longEscaped;
    for (int i = 0; i < 700; ++i)
        longEscaped += std::string("a&b<c\x01\f\"'\x10>");
    const std::string longName = "E" + std::string(3000, 'n');
    const std::string longGap = std::string(1500, ' ') + "\t\f\r\n" + std::string(1500, '<');
    struct Case {
        const char* what;
        std::string name;     // the token's and the element's name
        std::string token;    // the token's text, placed in the scanned text
        std::string gap;      // the text after it, as a gap
        bool copied;          // the token's text copied into the pool
        int line;
        int pos;
    };
    const Case cases[] = {
        {"short token and one blank", "TID", "abc", " ", false, 1, 0},
        {"a name longer than the writer's stage", longName, "abc", " ", false, 2, 5},
        {"a plain token longer than the stage", "TLONG", longPlain, "\n", false, 3, 7},
        {"an escaped token longer than the stage", "TLONG", longEscaped, "", false, 4, 1},
        {"an escaped token that fits the stage", "TSTR", std::string(50, '<'), "  ", false, 5, 2},
        {"an escaped token just past the stage", "TSTR", std::string(70, '&'), "  ", false, 5, 3},
        {"a gap longer than the stage", "TID", "y", longGap, false, 6, 0},
        {"one-byte gaps that need escapes", "TID", "y", "<", false, 7, 0},
        {"a form feed as the whole gap", "TID", "y", "\f", false, 7, 1},
        {"a lone carriage return as the whole gap", "TID", "y", "\r", false, 7, 2},
        {"a gap of both line ends and lone carriage returns", "TID", "y", "\r\r\n-- c\n\r x\r", false, 7, 3},
        {"a long gap with a lone carriage return", "TID", "y", longGap + "\r" + longGap, false, 7, 4},
        {"a copied token", "TCPY", std::string("q\0r&s", 5), " ", true, 8, 9},
        {"a copied long token", "TCPY", longEscaped, " ", true, 9, 9},
        {"large and negative numbers", "TNUM", "1", " ", false, 1234567, -5},
        {"no gap", "TID", "z", "", false, 10, 0},
    };
    for (const Case& c : cases) {
        // The token and its gap stand last in the text, so that the copy of
        // a short token's text would run past its end without care.
        const std::string text = "lead " + c.token + c.gap;
        Tree t(text);
        Built root;
        Built inner;
        if (c.copied)
            t.Token(inner, c.name, c.token, c.line, c.pos);
        else
            t.TokenAt(inner, c.name, 5, c.token.size(), c.line, c.pos);
        if (!c.gap.empty())
            t.Gap(inner, 5 + c.token.size(), c.gap.size());
        t.Element(root, c.name, inner);
        t.Element(root, "EMPTY", Built());
        Built document;
        t.Gap(document, 0, 5);
        t.Element(document, "SQL", root);

        std::string out = "<?x?>";
        t.pool.AppendXml(out, document.first, document.last, text, document.bytes);
        EXPECT_EQ(out, "<?x?>" + document.xml) << c.what;
        EXPECT_EQ(out.size() - 5, document.bytes) << c.what << ": the count the room is made from";
        std::string again;
        t.pool.AppendXml(again, document.first, document.last, text, 0);
        EXPECT_EQ(again, document.xml) << c.what << ": without a count";
    }
}

TEST(TreePool, TokensReadTheirTextBackAsTheyWereGiven)
{
    Tree t("SELECT a");
    Built list;
    t.TokenAt(list, "TSELECT", 0, 6, 1, 0);
    t.Token(list, "TREPLACED", "other", 1, 7);
    const TreeToken pointed = t.pool.TokenOf(t.pool.At(list.first));
    EXPECT_EQ(std::string(pointed.text, pointed.length), "SELECT");
    const TreeToken copied = t.pool.TokenOf(t.pool.At(list.last));
    EXPECT_EQ(std::string(copied.text, copied.length), "other");
    EXPECT_EQ(t.pool.NameOf(copied.name), "TREPLACED");
    EXPECT_EQ(copied.pos, 7);
    // Kinds travel in the entry's number.
    EXPECT_EQ(TreePool::KindOf(list.first), TreeEntry::kToken);
    EXPECT_TRUE(t.pool.Holds(list.last));
    EXPECT_FALSE(t.pool.Holds(list.last + 1));
    EXPECT_FALSE(t.pool.Holds(kNoEntry));
    t.pool.Clear();
    EXPECT_FALSE(t.pool.Holds(list.first));
    EXPECT_EQ(t.pool.Size(), 0u);
}

// A gap's breaks tell the line ends of the script from the lone carriage
// returns the XML reader makes line feeds too: one mark for each line feed
// the reader gives, none where the gap holds no lone return.
TEST(TreePool, AGapsBreaksTellLineEndsFromLoneCarriageReturns)
{
    const struct {
        std::string gap;
        std::string breaks;
    } cases[] = {
        {"", ""},
        {" \n\t\n", ""},
        {"\r\n\r\n", ""},
        {"\r", "r"},
        {"\r\r\n", "rn"},
        {"\n\r", "nr"},
        {"a\rb\r\nc\nd\r\r", "rnnrr"},
        {"\r\r\r\r\n\r", "rrrnr"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GapBreaks(c.gap), c.breaks) << ::testing::PrintToString(c.gap);
        // As many marks as the reader gives line feeds.
        if (!c.breaks.empty()) {
            std::string read;
            for (size_t i = 0; i < c.gap.size(); ++i)
                if (c.gap[i] == '\n' || c.gap[i] == '\r') {
                    read += '\n';
                    i += c.gap[i] == '\r' && i + 1 < c.gap.size() && c.gap[i + 1] == '\n' ? 1 : 0;
                }
            EXPECT_EQ(read.size(), c.breaks.size()) << ::testing::PrintToString(c.gap);
        }
    }
}

} // namespace
} // namespace vqparser
