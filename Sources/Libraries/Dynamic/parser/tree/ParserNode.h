// The semantic value of the parser plug-in: one per token and per reduced
// rule. Its chunk list is the node's XML text; building the tree splices the
// lists of a rule's right-hand values into one, so the document is joined
// only once, at the root.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace vqparser {

struct ParserChunk {
    std::string text;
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
class ChunkPool {
public:
    ParserChunk* Make(std::string text)
    {
        m_chunks.push_back(ParserChunk{std::move(text), nullptr});
        return &m_chunks.back();
    }
    void Clear() { m_chunks.clear(); }
    size_t Size() const { return m_chunks.size(); }

private:
    std::deque<ParserChunk> m_chunks;
};

} // namespace vqparser
