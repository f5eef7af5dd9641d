// The entries of a parse's tree and the one pass that writes them as XML.
#include <atomic>
#include <charconv>
#include <climits>
#include <stdexcept>

#include "tree/ParserNode.h"
#include "tree/TreeBuilding.h"

namespace vqparser {
namespace {

// A token's tag carries its line, which the rules report statements by; its
// column within the line is kept in the pool but not written: nothing after
// the parser reads it, and on a script every attribute of every token costs
// each stage's tree a node of its own.
constexpr char kTokenType[] = " type=\"TOKEN\" line=\"";
constexpr char kTokenTagEnd[] = "\">";
constexpr char kGapOpen[] = "<T__SPACE type=\"TOKEN\">";
constexpr char kGapClose[] = "</T__SPACE>";
constexpr size_t kGapTags = sizeof kGapOpen - 1 + sizeof kGapClose - 1;
static_assert(kGapTags + 1 == TreePool::kOneByteGapBytes);

// The bytes each byte of a text becomes once escaped (TreeBuilding.h): a
// token's text keeps its form feeds as references, the text between tokens
// drops them. A byte that counts 1 is written as it is.
struct EscapeWidths {
    uint8_t token[256];
    uint8_t tree[256];
    constexpr EscapeWidths() : token(), tree()
    {
        for (int c = 0; c < 256; ++c) {
            uint8_t n = 1;
            if (c == '&')
                n = 5;
            else if (c == '<' || c == '>')
                n = 4;
            else if (c == '\'' || c == '"')
                n = 6;
            else if (c == '\x10')
                n = sizeof kDataLinkEscapeMarker - 1;
            else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                n = 8;  // "&#x24XX;"
            token[c] = c == '\r' ? 5 : n;  // "&#13;"
            tree[c] = c == '\f' ? 0 : n;
        }
    }
};
constexpr EscapeWidths kWidths;

size_t Digits(int32_t value)
{
    const uint32_t u = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    const size_t sign = value < 0 ? 1 : 0;
    if (u < 10000)
        return sign + (u < 10 ? 1 : u < 100 ? 2 : u < 1000 ? 3 : 4);
    size_t n = 5;
    for (uint32_t rest = u / 100000; rest; rest /= 10)
        ++n;
    return sign + n;
}

size_t TokenTextWidth(const char* text, size_t length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t n = 0;
    for (size_t i = 0; i < length; ++i)
        n += kWidths.token[p[i]];
    return n;
}

// The opening tag of a gap that holds a lone carriage return: its line
// breaks as the script has them (TreeBuilding.h), which the XML reader
// would not tell apart.
std::string GapBreaksTag(const std::string& breaks)
{
    return std::string("<T__SPACE type=\"TOKEN\" ") + kGapBreaksAttribute + "=\"" + breaks + "\">";
}

std::string_view GapText(std::string_view text, uint32_t from, uint32_t length)
{
    if (from >= text.size())
        return {};
    return text.substr(from, length);
}

} // namespace

uint64_t TreePool::NextSerial()
{
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

uint32_t TreePool::Name(std::string_view name)
{
    NameSlot& slot = m_nameCache[(reinterpret_cast<uintptr_t>(name.data()) >> 3) % (sizeof m_nameCache / sizeof m_nameCache[0])];
    if (slot.at == name.data() && slot.length == name.size() && m_names[slot.id] == name)
        return slot.id;
    auto found = m_nameIds.find(std::string(name));
    uint32_t id;
    if (found != m_nameIds.end()) {
        id = found->second;
    } else {
        if (m_names.size() >= (1u << 30))
            throw std::length_error("too many element names in one grammar");
        id = static_cast<uint32_t>(m_names.size());
        m_names.emplace_back(name);
        m_nameIds.emplace(m_names.back(), id);
    }
    slot = NameSlot{name.data(), name.size(), id};
    return id;
}

uint32_t TreePool::AddToken(uint32_t name, uint32_t text, const char* bytes, size_t length, int32_t line, int32_t pos)
{
    // Every byte of a token's text counts at least one once escaped: the
    // count equals the length exactly when nothing is to be escaped.
    const size_t width = TokenTextWidth(bytes, length);
    if (line != m_lastLine) {
        m_lastLine = line;
        m_lastLineDigits = Digits(line);
    }
    m_lastTokenBytes = 2 * m_names[name].size() + 4 + sizeof kTokenType - 1 + sizeof kTokenTagEnd - 1 + m_lastLineDigits +
                       width;
    const uint32_t n = static_cast<uint32_t>(length) | (width == length ? kVerbatim : 0u);
    return Add(m_tokens, TokenRecord{kNoEntry, name, text, n, line, pos}, TreeEntry::kToken);
}

uint32_t TreePool::Token(uint32_t name, const char* text, size_t length, int32_t line, int32_t pos)
{
    if (length >= kOwnText || m_ownText.size() + length >= kOwnText)
        throw std::length_error("too much token text in one parse");
    const uint32_t at = static_cast<uint32_t>(m_ownText.size()) | kOwnText;
    m_ownText.append(text, length);
    return AddToken(name, at, text, length, line, pos);
}

uint32_t TreePool::TokenAt(uint32_t name, uint32_t offset, uint32_t length, int32_t line, int32_t pos)
{
    return AddToken(name, offset, m_text->data() + offset, length, line, pos);
}

void TreePool::ThrowFull()
{
    throw std::length_error("too many tree entries in one parse");
}

void TreePool::Clear()
{
    m_elements.Clear();
    m_tokens.Clear();
    m_gaps.Clear();
    std::string().swap(m_ownText);
    m_text.reset();
}

size_t TreePool::EscapedGapBytes(std::string_view gap)
{
    const auto* p = reinterpret_cast<const unsigned char*>(gap.data());
    size_t n = kGapTags;
    for (size_t i = 0; i < gap.size(); ++i)
        n += kWidths.tree[p[i]];
    if (const std::string breaks = GapBreaks(gap); !breaks.empty())
        n += GapBreaksTag(breaks).size() - (sizeof kGapOpen - 1);
    return n;
}

void TreePool::MakeNameTags() const
{
    // Each tag is followed by at least 32 bytes of the string, so that a
    // short one is copied as one 32-byte block.
    constexpr size_t kPad = 32;
    if (m_tags.size() == m_names.size())
        return;
    if (m_tagText.size() >= kPad)
        m_tagText.resize(m_tagText.size() - kPad);
    for (size_t id = m_tags.size(); id < m_names.size(); ++id) {
        const std::string& name = m_names[id];
        NameTags t{};
        t.open = static_cast<uint32_t>(m_tagText.size());
        m_tagText.append("<").append(name).append(">");
        t.openLength = static_cast<uint32_t>(m_tagText.size() - t.open);
        t.close = static_cast<uint32_t>(m_tagText.size());
        m_tagText.append("</").append(name).append(">");
        t.closeLength = static_cast<uint32_t>(m_tagText.size() - t.close);
        t.token = static_cast<uint32_t>(m_tagText.size());
        m_tagText.append("<").append(name).append(kTokenType);
        t.tokenLength = static_cast<uint32_t>(m_tagText.size() - t.token);
        m_tags.push_back(t);
    }
    m_tagText.append(kPad, '\0');
}

namespace {

// The document is written through a small stage that stays in the cache:
// no room of the document's size is filled before it is written, and short
// pieces are copied as whole 32-byte blocks into room kept for them.
class StagedOut {
public:
    static constexpr size_t kStage = 2048;
    static constexpr size_t kSlack = 64;

    explicit StagedOut(std::string& out) : m_out(out) {}
    ~StagedOut() = default;

    // Where n bytes (at most kStage) go, the stage flushed first when they
    // do not fit.
    char* Room(size_t n)
    {
        if (static_cast<size_t>(m_limit - m_p) < n)
            Flush();
        return m_p;
    }
    void Advance(char* to) { m_p = to; }
    void Flush()
    {
        m_out.append(m_stage, static_cast<size_t>(m_p - m_stage));
        m_p = m_stage;
    }
    std::string& Target()
    {
        Flush();
        return m_out;
    }

private:
    std::string& m_out;
    char m_stage[kStage + kSlack];
    char* m_p = m_stage;
    char* const m_limit = m_stage + kStage;
};

// Copies a piece of which at least 32 bytes may be read, into room with 32
// bytes to spare.
inline char* CopyShort(char* p, const char* from, size_t n)
{
    if (n <= 32)
        std::memcpy(p, from, 32);
    else
        std::memcpy(p, from, n);
    return p + n;
}

} // namespace

void TreePool::AppendXml(std::string& out, uint32_t head, uint32_t tail, std::string_view text, size_t bytes) const
{
    // The count comes from the lists; where it falls short (lists spliced
    // by damaged tables) the string grows, so a wrong count costs time and
    // room, never a byte of the text.
    out.reserve(out.size() + bytes);
    MakeNameTags();
    const char* const tags = m_tagText.data();
    const char* const scanned = m_text ? m_text->data() : "";
    const size_t scannedSize = m_text ? m_text->size() : 0;
    StagedOut o(out);
    const auto room = [&](size_t n) __attribute__((always_inline)) { return o.Room(n + StagedOut::kSlack / 2); };
    // Pieces longer than the stage go straight to the string.
    constexpr size_t kPiece = StagedOut::kStage - StagedOut::kSlack;

    const auto writeTag = [&](uint32_t offset, uint32_t length) __attribute__((always_inline)) {
        if (length > kPiece) {
            o.Target().append(tags + offset, length);
            return;
        }
        o.Advance(CopyShort(room(length), tags + offset, length));
    };

    // Visits the list from head to tail in document order: an element
    // opens, its children follow, it closes. Iterative, so that a tree as
    // deep as a long left-recursive list takes no stack; and bounded, since
    // every entry stands in one list only: a list of damaged tables that
    // loops ends here.
    struct Level {
        uint32_t at;
        uint32_t last;
        uint32_t tag;  // the element whose children these are
    };
    constexpr uint32_t kNoTag = UINT32_MAX;
    std::vector<Level> stack;
    stack.reserve(64);
    stack.push_back({head, tail, kNoTag});
    const uint64_t budget = Size();
    uint64_t steps = 0;
    // The line of most tokens is the line of the token before.
    int32_t lastLine = INT32_MIN;
    char lineDigits[32] = {};
    size_t lineLength = 0;
    // Whether i names an entry the pool holds; anything else ends the list.
    const auto hold = [&](uint32_t i) __attribute__((always_inline)) { return Holds(i); };
    while (!stack.empty()) {
        Level& level = stack.back();
        const uint32_t i = level.at;
        if (i == kNoEntry || !hold(i)) {
            const uint32_t tag = level.tag;
            stack.pop_back();
            if (tag != kNoTag)
                writeTag(m_tags[tag].close, m_tags[tag].closeLength);
            continue;
        }
        if (++steps > budget)
            throw std::length_error("the parse tree's lists loop");
        const uint32_t n = i & kIndexMask;
        switch (KindOf(i)) {
        case TreeEntry::kElement: {
            const ElementRecord& r = m_elements[n];
            level.at = i == level.last ? kNoEntry : r.next;
            const NameTags& t = m_tags[r.tag];
            if (r.first != kNoEntry) {
                writeTag(t.open, t.openLength);
                stack.push_back({r.first, r.last, r.tag});  // level is no longer valid
            } else if (t.openLength + t.closeLength <= kPiece) {
                char* p = CopyShort(room(t.openLength + t.closeLength), tags + t.open, t.openLength);
                o.Advance(CopyShort(p, tags + t.close, t.closeLength));
            } else {
                writeTag(t.open, t.openLength);
                writeTag(t.close, t.closeLength);
            }
            break;
        }
        case TreeEntry::kToken: {
            const TokenRecord& r = m_tokens[n];
            level.at = i == level.last ? kNoEntry : r.next;
            const NameTags& t = m_tags[r.name];
            const uint32_t length = r.length & ~kVerbatim;
            const bool verbatim = r.length & kVerbatim;
            const bool own = r.text & kOwnText;
            const char* const from = own ? m_ownText.data() + (r.text & ~kOwnText) : scanned + r.text;
            // The end of the text the token's bytes stand in (its NUL may be read).
            const char* const textEnd = own ? m_ownText.data() + m_ownText.size() : scanned + scannedSize;
            if (r.line != lastLine) {
                lastLine = r.line;
                lineLength = static_cast<size_t>(std::to_chars(lineDigits, lineDigits + 16, r.line).ptr - lineDigits);
            }
            const size_t tagBytes = t.tokenLength + lineLength + sizeof kTokenTagEnd + t.closeLength;
            const size_t textBytes = verbatim ? length : static_cast<size_t>(length) * kMaxEscapedBytes;
            if (tagBytes + textBytes > kPiece) {
                // A name or a text longer than the stage: written piece by piece.
                std::string& s = o.Target();
                s.append(tags + t.token, t.tokenLength).append(lineDigits, lineLength).append(kTokenTagEnd);
                if (verbatim)
                    s.append(from, length);
                else
                    AppendEscapedTokenText(s, from, length);
                s.append(tags + t.close, t.closeLength);
                break;
            }
            // One room for the whole element, with a block to spare for the
            // copies of whole blocks.
            char* p = CopyShort(room(tagBytes + textBytes), tags + t.token, t.tokenLength);
            std::memcpy(p, lineDigits, 16);
            p += lineLength;
            *p++ = '"';
            *p++ = '>';
            if (!verbatim)
                p = WriteEscapedTokenText(p, from, length);
            else if (from + 32 <= textEnd + 1)
                p = CopyShort(p, from, length);
            else
                p = static_cast<char*>(std::memcpy(p, from, length)) + length;
            o.Advance(CopyShort(p, tags + t.close, t.closeLength));
            break;
        }
        case TreeEntry::kGap: {
            const GapRecord& r = m_gaps[n];
            level.at = i == level.last ? kNoEntry : r.next;
            const std::string_view g = GapText(text, r.from, r.length);
            if (g.size() == 1 && kWidths.tree[static_cast<unsigned char>(g[0])] == 1 && g[0] != '\r') {
                // Most gaps are one blank.
                char* p = room(kGapTags + 1);
                std::memcpy(p, kGapOpen, sizeof kGapOpen - 1);
                p[sizeof kGapOpen - 1] = g[0];
                std::memcpy(p + sizeof kGapOpen, kGapClose, sizeof kGapClose - 1);
                o.Advance(p + kGapTags + 1);
                break;
            }
            // A gap with a lone carriage return (rare) opens with its breaks.
            const std::string breaks = GapBreaks(g);
            if (breaks.empty() && kGapTags + g.size() * kMaxEscapedBytes <= kPiece) {
                char* p = room(kGapTags + g.size() * kMaxEscapedBytes);
                std::memcpy(p, kGapOpen, sizeof kGapOpen - 1);
                p = WriteEscapedTreeText(p + sizeof kGapOpen - 1, g.data(), g.size());
                std::memcpy(p, kGapClose, sizeof kGapClose - 1);
                o.Advance(p + sizeof kGapClose - 1);
                break;
            }
            std::string& s = o.Target();
            s.append(breaks.empty() ? std::string(kGapOpen) : GapBreaksTag(breaks));
            AppendEscapedTreeText(s, g.data(), g.size());
            s.append(kGapClose);
            break;
        }
        }
    }
    o.Flush();
}

void TreePool::AppendXml(std::string& out, uint32_t head, uint32_t tail, std::string_view text) const
{
    AppendXml(out, head, tail, text, 0);
}

} // namespace vqparser
