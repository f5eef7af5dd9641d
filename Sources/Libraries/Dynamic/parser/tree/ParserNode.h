// The semantic value of the parser plug-in: one per token and per reduced
// rule. Its entry list is the node's part of the tree; building the tree
// splices the lists of a rule's right-hand values into one, so the document
// is written only once, at the root.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vqparser {

// The tree of a parse is held as numbers until the root is reached: one
// entry per element, token and gap between two children, linked into lists
// by index. The XML text is written once, from the entries, when the start
// rule builds the root; nothing of a tag or token is written before.
inline constexpr uint32_t kNoEntry = UINT32_MAX;

struct TreeEntry {
    enum Kind : uint32_t { kElement = 0, kToken = 1, kGap = 2 };
    uint32_t next = kNoEntry;
    // The kind in the low two bits; above them the name (an element's tag,
    // a token's element) or, for a token, its record.
    uint32_t kindAndId = 0;
    // An element: its first and last child (kNoEntry when it has none).
    // A gap: its offset and length in the parsed text.
    uint32_t a = kNoEntry;
    uint32_t b = kNoEntry;

    Kind kind() const { return static_cast<Kind>(kindAndId & 3u); }
    uint32_t id() const { return kindAndId >> 2; }
};

// What an XML token element holds besides its name.
struct TreeToken {
    const char* text = "";
    uint32_t length = 0;
    // The length of the text once escaped: the join reserves the whole
    // document before it writes it.
    uint32_t escapedLength = 0;
    uint32_t name = 0;
    int32_t line = 0;
    int32_t pos = 0;
};

struct ParserNode {
    int32_t start = 0;
    int32_t length = 0;
    uint32_t head = kNoEntry;
    uint32_t tail = kNoEntry;
    uint32_t pendingHead = kNoEntry;
    uint32_t pendingTail = kNoEntry;
    int32_t line = 0;
    // The XML bytes of the list and of the pending list: the root reserves
    // its document from them instead of walking the tree twice.
    uint64_t bytes = 0;
    uint64_t pendingBytes = 0;

    // Copies the fields the parser moves between stack slots.
    void CopyValue(const ParserNode& other) { *this = other; }
};

// Owns the entries, token records and token texts made during one parse.
// Entries are shared between stack slots and spliced between lists, so no
// single list can own them; the pool releases all of them when the parse is
// over, also after a failed parse. Names are kept for the pool's life: the
// decoded actions number their tags once, at load.
class TreePool {
public:
    TreePool() = default;
    TreePool(const TreePool&) = delete;
    TreePool& operator=(const TreePool&) = delete;

    // The number of a name, the same for the pool's life.
    uint32_t Name(std::string_view name);
    // Tells pools apart for numbers kept elsewhere (a pool made later at
    // the same address has another serial).
    uint64_t Serial() const { return m_serial; }
    const std::string& NameOf(uint32_t id) const { return m_names[id]; }

    uint32_t Element(uint32_t tag, uint32_t first, uint32_t last)
    {
        return Add(TreeEntry{kNoEntry, TreeEntry::kElement | tag << 2, first, last});
    }
    uint32_t Gap(uint32_t from, uint32_t length) { return Add(TreeEntry{kNoEntry, TreeEntry::kGap, from, length}); }
    // A token whose text is copied into the pool.
    uint32_t Token(uint32_t name, const char* text, size_t length, int32_t line, int32_t pos);

    TreeEntry& At(uint32_t i) { return m_entries[i >> kShift][i & kMask]; }
    const TreeEntry& At(uint32_t i) const { return m_entries[i >> kShift][i & kMask]; }
    const TreeToken& TokenOf(const TreeEntry& e) const
    {
        const uint32_t t = e.id();
        return m_tokens[t >> kShift][t & kMask];
    }

    // The XML of the list from head to tail (both included), the gaps read
    // from text, appended to out. Throws std::length_error for a list that
    // loops (damaged tables), where the old text join ran for ever.
    void AppendXml(std::string& out, uint32_t head, uint32_t tail, std::string_view text) const;
    // The same into room for bytes made at once (the count a list carries).
    void AppendXml(std::string& out, uint32_t head, uint32_t tail, std::string_view text, size_t bytes) const;
    // The XML bytes of one element's tags, of a token entry and of a gap:
    // what a list's count adds up.
    size_t TagBytes(uint32_t name) const { return 2 * m_names[name].size() + 5; }
    size_t TokenBytes(uint32_t entry) const;
    size_t TokenBytes(const TreeToken& t) const;
    // The XML bytes of the token Token made last.
    size_t LastTokenBytes() const { return m_lastTokenBytes; }
    static size_t GapBytes(std::string_view gap);

    void Clear();
    size_t Size() const { return m_count; }

private:
    static constexpr uint32_t kShift = 14;
    static constexpr uint32_t kMask = (1u << kShift) - 1;
    static constexpr size_t kTextBlock = 1 << 18;

    uint32_t Add(const TreeEntry& e)
    {
        if (m_count == kNoEntry)
            ThrowFull();
        if ((m_count & kMask) == 0 && (m_count >> kShift) == m_entries.size())
            m_entries.emplace_back(new TreeEntry[1u << kShift]);
        m_entries[m_count >> kShift][m_count & kMask] = e;
        return m_count++;
    }
    [[noreturn]] static void ThrowFull();
    const char* Store(const char* text, size_t length);
    template <class Visit>
    void Walk(uint32_t head, uint32_t tail, Visit&& visit) const;

    std::vector<std::unique_ptr<TreeEntry[]>> m_entries;
    uint32_t m_count = 0;
    std::vector<std::unique_ptr<TreeToken[]>> m_tokens;
    uint32_t m_tokenCount = 0;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_next = nullptr;
    size_t m_free = 0;
    size_t m_lastTokenBytes = 0;
    uint64_t m_serial = NextSerial();
    static uint64_t NextSerial();
    std::vector<std::string> m_names;
    std::unordered_map<std::string, uint32_t> m_nameIds;
    // The last names asked for, by where their text stood: a token's name
    // is the same few strings again and again. The text is compared, so a
    // slot of a string that is gone only misses.
    struct NameSlot {
        const char* at = nullptr;
        size_t length = 0;
        uint32_t id = 0;
    };
    NameSlot m_nameCache[64];
};

} // namespace vqparser
