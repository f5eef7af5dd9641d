// Many texts kept one after another for reading back, each by its number:
// a script's findings, one for each of its statements, each holding the
// statement's whole text. They are appended to a block, and each block is
// packed once it is full (such texts repeat their words without end: the
// block takes a tenth of their bytes and less), so that the list takes a
// part of what the texts take, and a few numbers for each.
//
// Not for two threads at once, reads included (a read keeps the block it
// unpacked last, so that the texts read in order unpack each block once).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vqe {

class PackedTextList {
public:
    // The size from which the block being filled is packed.
    static constexpr std::size_t kBlock = std::size_t(64) << 10;

    // Appends a copy of the text; its number is the Size() before.
    void Add(std::string_view text);
    std::size_t Size() const { return m_texts.size(); }
    bool Empty() const { return m_texts.empty(); }
    // The text of that number into text; false, and text empty, when its
    // packed block cannot be read back.
    bool At(std::size_t index, std::string& text) const;
    void Clear();

    // The bytes the list holds for its texts, packed or not, beside the
    // TextBytes they read back to.
    std::size_t HeldBytes() const;
    std::uint64_t TextBytes() const { return m_textBytes; }

private:
    struct Place {
        std::uint64_t offset;
        std::uint64_t length;
        std::size_t block;
    };
    struct Block {
        std::string bytes;
        bool packed = false;
    };
    const std::string* BlockText(std::size_t block) const;
    void Seal();

    std::vector<Place> m_texts;
    std::vector<Block> m_blocks;
    // The block being filled, the one after the last of m_blocks.
    std::string m_open;
    std::uint64_t m_textBytes = 0;
    mutable std::string m_unpacked;
    mutable std::size_t m_unpackedBlock = SIZE_MAX;
};

} // namespace Vqe
