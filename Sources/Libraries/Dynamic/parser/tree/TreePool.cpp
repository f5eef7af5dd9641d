// The entries of a parse's tree and the one pass that writes them as XML.
#include <charconv>
#include <stdexcept>

#include "tree/ParserNode.h"
#include "tree/TreeBuilding.h"

namespace vqparser {
namespace {

constexpr char kTokenType[] = " type=\"TOKEN\" line=\"";
constexpr char kTokenPos[] = "\" pos=\"";
constexpr char kGapOpen[] = "<T__SPACE type=\"TOKEN\">";
constexpr char kGapClose[] = "</T__SPACE>";

size_t Digits(int32_t value)
{
    char digits[16];
    return static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
}

std::string_view GapText(std::string_view text, uint32_t from, uint32_t length)
{
    if (from >= text.size())
        return {};
    return text.substr(from, length);
}

} // namespace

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

const char* TreePool::Store(const char* text, size_t length)
{
    if (length == 0)
        return "";
    if (length > m_free) {
        // A text longer than a quarter block gets a block of its own; the
        // current block stays the one to fill.
        if (length > kTextBlock / 4) {
            m_blocks.emplace_back(new char[length]);
            std::memcpy(m_blocks.back().get(), text, length);
            return m_blocks.back().get();
        }
        m_blocks.emplace_back(new char[kTextBlock]);
        m_next = m_blocks.back().get();
        m_free = kTextBlock;
    }
    char* at = m_next;
    std::memcpy(at, text, length);
    m_next += length;
    m_free -= length;
    return at;
}

uint32_t TreePool::Token(uint32_t name, const char* text, size_t length, int32_t line, int32_t pos)
{
    if (m_tokenCount >= (1u << 30) || length > UINT32_MAX / kMaxEscapedBytes)
        throw std::length_error("too many tokens in one parse");
    if ((m_tokenCount & kMask) == 0 && (m_tokenCount >> kShift) == m_tokens.size())
        m_tokens.emplace_back(new TreeToken[1u << kShift]);
    TreeToken& t = m_tokens[m_tokenCount >> kShift][m_tokenCount & kMask];
    t.text = Store(text, length);
    t.length = static_cast<uint32_t>(length);
    t.escapedLength = static_cast<uint32_t>(EscapedTokenTextLength(text, length));
    t.name = name;
    t.line = line;
    t.pos = pos;
    return Add(TreeEntry{kNoEntry, TreeEntry::kToken | m_tokenCount++ << 2, kNoEntry, kNoEntry});
}

void TreePool::ThrowFull()
{
    throw std::length_error("too many tree entries in one parse");
}

void TreePool::Clear()
{
    m_entries.clear();
    m_count = 0;
    m_tokens.clear();
    m_tokenCount = 0;
    m_blocks.clear();
    m_next = nullptr;
    m_free = 0;
}

// Visits the list from head to tail in document order: an element opens,
// its children follow, it closes. Iterative, so that a tree as deep as a
// long left-recursive list takes no stack; and bounded, since every entry
// stands in one list only: a list of damaged tables that loops ends here.
template <class Visit>
void TreePool::Walk(uint32_t head, uint32_t tail, Visit&& visit) const
{
    struct Level {
        uint32_t at;
        uint32_t last;
        uint32_t element;
    };
    std::vector<Level> stack;
    stack.push_back({head, tail, kNoEntry});
    uint64_t steps = 0;
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.at == kNoEntry || level.at >= m_count) {
            const uint32_t element = level.element;
            stack.pop_back();
            if (element != kNoEntry)
                visit.Close(At(element));
            continue;
        }
        const uint32_t i = level.at;
        const TreeEntry& e = At(i);
        level.at = i == level.last ? kNoEntry : e.next;
        if (++steps > m_count)
            throw std::length_error("the parse tree's lists loop");
        switch (e.kind()) {
        case TreeEntry::kElement:
            visit.Open(e);
            if (e.a != kNoEntry)
                stack.push_back({e.a, e.b, i});
            else
                visit.Close(e);
            break;
        case TreeEntry::kToken:
            visit.Token(TokenOf(e));
            break;
        case TreeEntry::kGap:
            visit.Gap(e.a, e.b);
            break;
        }
    }
}

size_t TreePool::XmlBytes(uint32_t head, uint32_t tail, std::string_view text) const
{
    struct Count {
        const TreePool& pool;
        std::string_view text;
        size_t bytes = 0;
        void Open(const TreeEntry& e) { bytes += pool.NameOf(e.id()).size() + 2; }
        void Close(const TreeEntry& e) { bytes += pool.NameOf(e.id()).size() + 3; }
        void Token(const TreeToken& t)
        {
            bytes += 2 * pool.NameOf(t.name).size() + 6 + sizeof kTokenType - 1 + sizeof kTokenPos - 1 + Digits(t.line) +
                     Digits(t.pos) + t.escapedLength;
        }
        void Gap(uint32_t from, uint32_t length)
        {
            const std::string_view g = GapText(text, from, length);
            bytes += sizeof kGapOpen - 1 + sizeof kGapClose - 1 + EscapedTreeTextLength(g.data(), g.size());
        }
    } count{*this, text};
    Walk(head, tail, count);
    return count.bytes;
}

void TreePool::AppendXml(std::string& out, uint32_t head, uint32_t tail, std::string_view text) const
{
    AppendXml(out, head, tail, text, XmlBytes(head, tail, text));
}

void TreePool::AppendXml(std::string& out, uint32_t head, uint32_t tail, std::string_view text, size_t bytes) const
{
    const size_t from = out.size();
    out.resize(from + bytes);
    struct Write {
        const TreePool& pool;
        std::string_view text;
        char* p;
        void Put(const char* from, size_t n)
        {
            std::memcpy(p, from, n);
            p += n;
        }
        void Put(const std::string& s) { Put(s.data(), s.size()); }
        void Open(const TreeEntry& e)
        {
            *p++ = '<';
            Put(pool.NameOf(e.id()));
            *p++ = '>';
        }
        void Close(const TreeEntry& e)
        {
            *p++ = '<';
            *p++ = '/';
            Put(pool.NameOf(e.id()));
            *p++ = '>';
        }
        void Token(const TreeToken& t)
        {
            const std::string& name = pool.NameOf(t.name);
            *p++ = '<';
            Put(name);
            Put(kTokenType, sizeof kTokenType - 1);
            p = std::to_chars(p, p + 11, t.line).ptr;
            Put(kTokenPos, sizeof kTokenPos - 1);
            p = std::to_chars(p, p + 11, t.pos).ptr;
            *p++ = '"';
            *p++ = '>';
            p = WriteEscapedTokenText(p, t.text, t.length);
            *p++ = '<';
            *p++ = '/';
            Put(name);
            *p++ = '>';
        }
        void Gap(uint32_t from, uint32_t length)
        {
            const std::string_view g = GapText(text, from, length);
            Put(kGapOpen, sizeof kGapOpen - 1);
            p = WriteEscapedTreeText(p, g.data(), g.size());
            Put(kGapClose, sizeof kGapClose - 1);
        }
    } write{*this, text, out.data() + from};
    Walk(head, tail, write);
    // The count and the writing walk the same entries.
    out.resize(static_cast<size_t>(write.p - out.data()));
}

} // namespace vqparser
