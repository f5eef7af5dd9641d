/*
 * Collects texts in an open block, packs the block once it reaches kBlock, and reads a text back
 * by its recorded block, offset and length. Reading unpacks the whole block and keeps it, so
 * neighbouring texts cost one unpacking.
 */
#include "encoding/PackedTextList.h"

#include "encoding/PackedText.h"

namespace Vqe {

void PackedTextList::Add(std::string_view text)
{
    // Taken before the append, so the offset is where the text will start, and the block number is
    // the one the open block gets when Seal stores it. A text is never split: a long one makes its
    // block larger than kBlock.
    m_texts.push_back(Place{m_open.size(), text.size(), m_blocks.size()});
    m_open.append(text.data(), text.size());
    m_textBytes += text.size();
    if (m_open.size() >= kBlock)
        Seal();
}

void PackedTextList::Seal()
{
    Block block;
    // A block that cannot be packed is kept as it is: the list then takes
    // what a plain copy takes, and loses nothing.
    if (PackShort(m_open, block.bytes)) {
        block.packed = true;
    } else {
        block.bytes = std::move(m_open);
        block.bytes.shrink_to_fit();
    }
    m_blocks.push_back(std::move(block));
    std::string().swap(m_open);
}

const std::string* PackedTextList::BlockText(std::size_t block) const
{
    if (block == m_blocks.size())
        return &m_open;
    const Block& kept = m_blocks[block];
    if (!kept.packed)
        return &kept.bytes;
    if (m_unpackedBlock != block) {
        // Unmarked first, because UnpackShort overwrites m_unpacked; after a failure the old
        // number would pass off an emptied string as that block.
        m_unpackedBlock = SIZE_MAX;
        if (!UnpackShort(kept.bytes, m_unpacked))
            return nullptr;
        m_unpackedBlock = block;
    }
    return &m_unpacked;
}

bool PackedTextList::At(std::size_t index, std::string& text) const
{
    text.clear();
    // index must be below Size(), as it is not checked here.
    const Place& at = m_texts[index];
    const std::string* block = BlockText(at.block);
    if (!block || at.offset + at.length > block->size())
        return false;
    text.assign(*block, at.offset, at.length);
    return true;
}

void PackedTextList::Clear()
{
    std::vector<Place>().swap(m_texts);
    std::vector<Block>().swap(m_blocks);
    std::string().swap(m_open);
    std::string().swap(m_unpacked);
    m_unpackedBlock = SIZE_MAX;
    m_textBytes = 0;
}

std::size_t PackedTextList::HeldBytes() const
{
    std::size_t bytes = m_open.capacity() + m_unpacked.capacity();
    for (const Block& block : m_blocks)
        bytes += block.bytes.capacity();
    return bytes;
}

} // namespace Vqe
