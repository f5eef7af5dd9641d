// The semantic value of the parser plug-in: one per token and per reduced
// rule. Its chunk list is the node's XML text; building the tree splices the
// lists of a rule's right-hand values into one, so the document is joined
// only once, at the root.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vqparser {

// The text of a chunk: bytes in its pool's storage, valid while the pool
// keeps them. It reads as a string where one is wanted.
struct ChunkText {
    const char* data = nullptr;
    size_t length = 0;

    size_t size() const { return length; }
    std::string_view view() const { return std::string_view(data, length); }
    operator std::string() const { return std::string(data, length); }
    friend bool operator==(const ChunkText& a, const ChunkText& b) { return a.view() == b.view(); }
    friend bool operator==(const ChunkText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const ChunkText& a, const char* b) { return a.view() == std::string_view(b); }
    friend std::ostream& operator<<(std::ostream& out, const ChunkText& t) { return out << t.view(); }
};

struct ParserChunk {
    ChunkText text;
    ParserChunk* next = nullptr;
};
struct ParserNode {
    int32_t start = 0;
    int32_t length = 0;
    std::string scratch;
    ParserChunk* head = nullptr;
    ParserChunk* tail = nullptr;
    std::string aux;
    ParserChunk* pendingHead = nullptr;
    ParserChunk* pendingTail = nullptr;
    int32_t line = 0;

    // Copies the fields the parser moves between stack slots (texts stay).
    void CopyValue(const ParserNode& other)
    {
        start = other.start;
        length = other.length;
        head = other.head;
        tail = other.tail;
        pendingHead = other.pendingHead;
        pendingTail = other.pendingTail;
        line = other.line;
    }
};

// Owns every chunk made during one parse. Chunks are shared between stack
// slots and spliced between lists, so no single list can own them; the pool
// releases all of them when the parse is over, also after a failed parse.
// Their bytes are copied into large blocks: a parse makes a chunk for every
// tag, token and gap, and a heap string for each would cost more than the
// text it holds.
class ChunkPool {
public:
    ChunkPool() = default;
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    ParserChunk* Make(std::string_view text)
    {
        ChunkText stored;
        stored.data = Store(text);
        stored.length = text.size();
        m_bytes += text.size();
        m_chunks.push_back(ParserChunk{stored, nullptr});
        return &m_chunks.back();
    }
    // A chunk of bytes that outlive the pool's chunks (an element tag the
    // parser keeps for as long as its grammar is loaded): not copied.
    ParserChunk* Refer(std::string_view text)
    {
        m_bytes += text.size();
        m_chunks.push_back(ParserChunk{ChunkText{text.data(), text.size()}, nullptr});
        return &m_chunks.back();
    }
    // Room for at most `bytes` bytes (no more than kInPlaceLimit) written in
    // place at the answer, then made a chunk by Commit with the count used:
    // a text built piece by piece is not built elsewhere and copied.
    // Nothing else may use the pool in between.
    static constexpr size_t kInPlaceLimit = (1 << 18) / 4;
    char* Begin(size_t bytes)
    {
        if (bytes > m_free) {
            m_blocks.emplace_back(new char[kBlock]);
            m_next = m_blocks.back().get();
            m_free = kBlock;
        }
        return m_next;
    }
    ParserChunk* Commit(size_t used)
    {
        ChunkText stored{m_next, used};
        m_next += used;
        m_free -= used;
        m_bytes += used;
        m_chunks.push_back(ParserChunk{stored, nullptr});
        return &m_chunks.back();
    }
    void Clear()
    {
        m_chunks.clear();
        m_blocks.clear();
        m_free = 0;
        m_next = nullptr;
        m_bytes = 0;
    }
    size_t Size() const { return m_chunks.size(); }
    // The bytes of all chunks made since the last Clear: at least those of
    // any one list.
    size_t Bytes() const { return m_bytes; }

private:
    static constexpr size_t kBlock = 1 << 18;
    static_assert(kInPlaceLimit <= kBlock);

    const char* Store(std::string_view text)
    {
        if (text.empty())
            return "";
        if (text.size() > m_free) {
            // A text longer than a block gets a block of its own; the
            // current block stays the one to fill.
            if (text.size() > kBlock / 4) {
                m_blocks.emplace_back(new char[text.size()]);
                std::memcpy(m_blocks.back().get(), text.data(), text.size());
                return m_blocks.back().get();
            }
            m_blocks.emplace_back(new char[kBlock]);
            m_next = m_blocks.back().get();
            m_free = kBlock;
        }
        char* at = m_next;
        std::memcpy(at, text.data(), text.size());
        m_next += text.size();
        m_free -= text.size();
        return at;
    }

    std::deque<ParserChunk> m_chunks;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_next = nullptr;
    size_t m_free = 0;
    size_t m_bytes = 0;
};

} // namespace vqparser
