// The semantic value of the parser plug-in: one per token and per reduced
// rule. Its entry list is the node's part of the tree; building the tree
// splices the lists of a rule's right-hand values into one, so the document
// is written only once, at the root.
#pragma once

#include <algorithm>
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
//
// Each kind of entry has a store of its own, sized for what it holds (an
// element 16 bytes, a token 24, a gap 12), and an entry's number carries
// its kind in its two top bits. A token's text is an offset into the text
// the scanner read (the pool holds that text), so no token is copied.
inline constexpr uint32_t kNoEntry = UINT32_MAX;

// What one entry holds, read from the store of its kind.
struct TreeEntry {
    enum Kind : uint32_t { kElement = 0, kToken = 1, kGap = 2 };
    uint32_t next = kNoEntry;
    // The kind in the low two bits; above them the name (an element's tag,
    // a token's element).
    uint32_t kindAndId = 0;
    // An element: its first and last child (kNoEntry when it has none).
    // A gap: its offset and length in the parsed text. A token: its own
    // number (for TreePool::TokenOf).
    uint32_t a = kNoEntry;
    uint32_t b = kNoEntry;

    Kind kind() const { return static_cast<Kind>(kindAndId & 3u); }
    uint32_t id() const { return kindAndId >> 2; }
};

// What an XML token element holds besides its name.
struct TreeToken {
    const char* text = "";
    uint32_t length = 0;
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

// Owns the entries and the token texts that are not in the scanned text,
// made during one parse. Entries are shared between stack slots and
// spliced between lists, so no single list can own them; the pool releases
// all of them when the parse is over, also after a failed parse. Names are
// kept for the pool's life: the decoded actions number their tags once, at
// load.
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

    // The text TokenAt's offsets point into; the pool keeps it alive.
    void SetText(std::shared_ptr<const std::string> text) { m_text = std::move(text); }
    const std::string* Text() const { return m_text.get(); }

    uint32_t Element(uint32_t tag, uint32_t first, uint32_t last)
    {
        return Add(m_elements, ElementRecord{kNoEntry, tag, first, last}, TreeEntry::kElement);
    }
    uint32_t Gap(uint32_t from, uint32_t length) { return Add(m_gaps, GapRecord{kNoEntry, from, length}, TreeEntry::kGap); }
    // A token whose text is copied into the pool.
    uint32_t Token(uint32_t name, const char* text, size_t length, int32_t line, int32_t pos);
    // A token whose text stands at offset in Text() (CanPointAt said so).
    uint32_t TokenAt(uint32_t name, uint32_t offset, uint32_t length, int32_t line, int32_t pos);
    // Whether TokenAt can point at length bytes from offset.
    bool CanPointAt(size_t offset, size_t length) const
    {
        return m_text && offset < kOwnText && length < kOwnText && offset + length <= m_text->size();
    }

    static TreeEntry::Kind KindOf(uint32_t i) { return static_cast<TreeEntry::Kind>(i >> kKindShift); }
    // Whether i names an entry the pool holds.
    bool Holds(uint32_t i) const
    {
        const uint32_t n = i & kIndexMask;
        switch (KindOf(i)) {
        case TreeEntry::kElement: return n < m_elements.count;
        case TreeEntry::kToken: return n < m_tokens.count;
        case TreeEntry::kGap: return n < m_gaps.count;
        }
        return false;
    }
    // The link to the entry after i in its list.
    uint32_t& Next(uint32_t i)
    {
        const uint32_t n = i & kIndexMask;
        switch (KindOf(i)) {
        case TreeEntry::kElement: return m_elements[n].next;
        case TreeEntry::kToken: return m_tokens[n].next;
        default: return m_gaps[n].next;
        }
    }
    // Entry i as one value, whatever its kind (i must be held).
    TreeEntry At(uint32_t i) const
    {
        const uint32_t n = i & kIndexMask;
        switch (KindOf(i)) {
        case TreeEntry::kElement: {
            const ElementRecord& r = m_elements[n];
            return TreeEntry{r.next, TreeEntry::kElement | r.tag << 2, r.first, r.last};
        }
        case TreeEntry::kToken: {
            const TokenRecord& r = m_tokens[n];
            return TreeEntry{r.next, TreeEntry::kToken | r.name << 2, i, kNoEntry};
        }
        default: {
            const GapRecord& r = m_gaps[n];
            return TreeEntry{r.next, TreeEntry::kGap, r.from, r.length};
        }
        }
    }
    TreeToken TokenOf(const TreeEntry& e) const
    {
        const TokenRecord& r = m_tokens[e.a & kIndexMask];
        return TreeToken{TextOf(r), r.length & ~kVerbatim, r.name, r.line, r.pos};
    }

    // The XML of the list from head to tail (both included), the gaps read
    // from text, appended to out. Throws std::length_error for a list that
    // loops (damaged tables), where the old text join ran for ever.
    void AppendXml(std::string& out, uint32_t head, uint32_t tail, std::string_view text) const;
    // The same into room for bytes made at once (the count a list carries).
    void AppendXml(std::string& out, uint32_t head, uint32_t tail, std::string_view text, size_t bytes) const;
    // The XML bytes of one element's tags, of a token and of a gap: what a
    // list's count adds up.
    size_t TagBytes(uint32_t name) const { return 2 * m_names[name].size() + 5; }
    static constexpr size_t kOneByteGapBytes = 35;  // <T__SPACE type="TOKEN"> </T__SPACE>
    static size_t GapBytes(std::string_view gap)
    {
        // Most gaps are one blank.
        if (gap.size() == 1 && static_cast<unsigned char>(gap[0]) >= 0x20 && gap[0] != '&' && gap[0] != '<' &&
            gap[0] != '>' && gap[0] != '\'' && gap[0] != '"')
            return kOneByteGapBytes;
        return EscapedGapBytes(gap);
    }
    // The XML bytes of the token Token or TokenAt made last.
    size_t LastTokenBytes() const { return m_lastTokenBytes; }

    void Clear();
    size_t Size() const { return static_cast<size_t>(m_elements.count) + m_tokens.count + m_gaps.count; }

private:
    static size_t EscapedGapBytes(std::string_view gap);
    static constexpr uint32_t kKindShift = 30;
    static constexpr uint32_t kIndexMask = (1u << kKindShift) - 1;
    // A token text offset with this bit stands in m_ownText.
    static constexpr uint32_t kOwnText = 1u << 31;
    // A token length with this bit: every byte of the text is written as
    // it is (nothing to escape).
    static constexpr uint32_t kVerbatim = 1u << 31;

    struct ElementRecord {
        uint32_t next, tag, first, last;
    };
    struct TokenRecord {
        uint32_t next, name, text, length;
        int32_t line, pos;
    };
    struct GapRecord {
        uint32_t next, from, length;
    };
    // Records in blocks that never move, so that a reference stays good
    // while more are added.
    template <class Record>
    struct Store {
        static constexpr uint32_t kShift = 14;
        static constexpr uint32_t kMask = (1u << kShift) - 1;
        std::vector<std::unique_ptr<Record[]>> blocks;
        uint32_t count = 0;
        // Where the next record goes, and how many more fit there.
        Record* next = nullptr;
        uint32_t room = 0;
        Record& operator[](uint32_t n) { return blocks[n >> kShift][n & kMask]; }
        const Record& operator[](uint32_t n) const { return blocks[n >> kShift][n & kMask]; }
        uint32_t Add(const Record& r)
        {
            if (room == 0)
                Grow();
            *next++ = r;
            --room;
            return count++;
        }
        void Grow()
        {
            if (count >= kIndexMask)
                ThrowFull();
            if ((count >> kShift) == blocks.size())
                blocks.emplace_back(new Record[1u << kShift]);
            next = blocks[count >> kShift].get() + (count & kMask);
            room = std::min((1u << kShift) - (count & kMask), kIndexMask - count);
        }
        void Clear()
        {
            blocks.clear();
            count = 0;
            next = nullptr;
            room = 0;
        }
    };
    template <class Record>
    static uint32_t Add(Store<Record>& store, const Record& r, TreeEntry::Kind kind)
    {
        return static_cast<uint32_t>(kind) << kKindShift | store.Add(r);
    }
    const char* TextOf(const TokenRecord& r) const
    {
        if (r.text & kOwnText)
            return m_ownText.data() + (r.text & ~kOwnText);
        return m_text ? m_text->data() + r.text : "";
    }
    [[noreturn]] static void ThrowFull();
    uint32_t AddToken(uint32_t name, uint32_t text, const char* bytes, size_t length, int32_t line, int32_t pos);
    // The tags of every name, written once for all parses (names only
    // grow): the writer copies them whole.
    struct NameTags {
        uint32_t open, openLength;        // "<name>"
        uint32_t close, closeLength;      // "</name>"
        uint32_t token, tokenLength;      // "<name type=\"TOKEN\" line=\""
    };
    void MakeNameTags() const;

    Store<ElementRecord> m_elements;
    Store<TokenRecord> m_tokens;
    Store<GapRecord> m_gaps;
    std::shared_ptr<const std::string> m_text;
    std::string m_ownText;
    size_t m_lastTokenBytes = 0;
    // The digits of the last line a token stood on: most tokens share it.
    int32_t m_lastLine = 0;
    size_t m_lastLineDigits = 1;
    uint64_t m_serial = NextSerial();
    static uint64_t NextSerial();
    std::vector<std::string> m_names;
    std::unordered_map<std::string, uint32_t> m_nameIds;
    mutable std::vector<NameTags> m_tags;
    mutable std::string m_tagText;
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
