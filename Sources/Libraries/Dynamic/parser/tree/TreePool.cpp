// The entries of a parse's tree and the one pass that writes them as XML.
#include <atomic>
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
    uint32_t u = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    size_t n = value < 0 ? 2 : 1;
    while (u >= 10) {
        u /= 10;
        ++n;
    }
    return n;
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
    m_lastTokenBytes = TokenBytes(t);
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

size_t TreePool::TokenBytes(uint32_t entry) const
{
    return TokenBytes(TokenOf(At(entry)));
}

size_t TreePool::TokenBytes(const TreeToken& t) const
{
    return 2 * m_names[t.name].size() + 6 + sizeof kTokenType - 1 + sizeof kTokenPos - 1 + Digits(t.line) +
           Digits(t.pos) + t.escapedLength;
}

size_t TreePool::GapBytes(std::string_view gap)
{
    constexpr size_t tags = sizeof kGapOpen - 1 + sizeof kGapClose - 1;
    // Most gaps are one blank.
    if (gap.size() == 1 && static_cast<unsigned char>(gap[0]) >= 0x20 && gap[0] != '&' && gap[0] != '<' &&
        gap[0] != '>' && gap[0] != '\'' && gap[0] != '"')
        return tags + 1;
    return tags + EscapedTreeTextLength(gap.data(), gap.size());
}

void TreePool::AppendXml(std::string& out, uint32_t head, uint32_t tail, std::string_view text, size_t bytes) const
{
    // Written in place into room made at once. The count comes from the
    // lists; where it falls short (lists spliced by damaged tables) the
    // room grows, so a wrong count costs time, never bytes.
    const size_t from = out.size();
    out.resize(from + bytes);
    struct Write {
        const TreePool& pool;
        std::string_view text;
        std::string& out;
        char* p;
        char* end;
        void Room(size_t need)
        {
            if (static_cast<size_t>(end - p) >= need)
                return;
            const size_t at = static_cast<size_t>(p - out.data());
            out.resize(out.size() + need + out.size() / 2);
            p = out.data() + at;
            end = out.data() + out.size();
        }
        void Put(const char* from, size_t n)
        {
            std::memcpy(p, from, n);
            p += n;
        }
        void Open(const TreeEntry& e)
        {
            const std::string& name = pool.m_names[e.id()];
            Room(name.size() + 2);
            *p++ = '<';
            Put(name.data(), name.size());
            *p++ = '>';
        }
        void Close(const TreeEntry& e)
        {
            const std::string& name = pool.m_names[e.id()];
            Room(name.size() + 3);
            *p++ = '<';
            *p++ = '/';
            Put(name.data(), name.size());
            *p++ = '>';
        }
        void Token(const TreeToken& t)
        {
            const std::string& name = pool.m_names[t.name];
            Room(2 * name.size() + 6 + sizeof kTokenType + sizeof kTokenPos + 24 + t.escapedLength);
            *p++ = '<';
            Put(name.data(), name.size());
            Put(kTokenType, sizeof kTokenType - 1);
            p = std::to_chars(p, p + 11, t.line).ptr;
            Put(kTokenPos, sizeof kTokenPos - 1);
            p = std::to_chars(p, p + 11, t.pos).ptr;
            *p++ = '"';
            *p++ = '>';
            p = WriteEscapedTokenText(p, t.text, t.length);
            *p++ = '<';
            *p++ = '/';
            Put(name.data(), name.size());
            *p++ = '>';
        }
        void Gap(uint32_t from, uint32_t length)
        {
            const std::string_view g = GapText(text, from, length);
            // The longest the gap can be escaped fits as a rule; only near
            // the end of the room is its exact length counted.
            if (static_cast<size_t>(end - p) < sizeof kGapOpen + sizeof kGapClose + g.size() * kMaxEscapedBytes)
                Room(GapBytes(g));
            Put(kGapOpen, sizeof kGapOpen - 1);
            p = WriteEscapedTreeText(p, g.data(), g.size());
            Put(kGapClose, sizeof kGapClose - 1);
        }
    } write{*this, text, out, out.data() + from, out.data() + out.size()};
    Walk(head, tail, write);
    out.resize(static_cast<size_t>(write.p - out.data()));
}

void TreePool::AppendXml(std::string& out, uint32_t head, uint32_t tail, std::string_view text) const
{
    AppendXml(out, head, tail, text, 0);
}

} // namespace vqparser
