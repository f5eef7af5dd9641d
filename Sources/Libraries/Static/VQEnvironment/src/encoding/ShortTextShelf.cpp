#include "encoding/ShortTextShelf.h"

#include <zstd.h>

#include <algorithm>
#include <cstdint>

namespace Vqe {

namespace {

// As the other packers: speed first.
constexpr int kLevel = 1;
// The first byte of a packed text: packed alone, or against the
// dictionary; in capitals where its lines are held as steps.
constexpr char kAlone = 'a';
constexpr char kAgainst = 'd';
constexpr char kAloneStepped = 'A';
constexpr char kAgainstStepped = 'D';

constexpr std::string_view kLine = " line=\"";

// The text with each line given as its step from the line before (the
// first from 0); false where a line is not a plain number (a leading zero,
// a sign, more than 18 digits), which would not come back as it was.
// Only the digits change: the places of kLine are those of the text.
bool Stepped(std::string_view text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    std::int64_t previous = 0;
    std::size_t at = 0;
    for (std::size_t found = text.find(kLine); found != std::string_view::npos; found = text.find(kLine, at)) {
        const std::size_t digits = found + kLine.size();
        std::size_t end = digits;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        const std::size_t count = end - digits;
        if (end >= text.size() || text[end] != '"' || count == 0 || count > 18 || (count > 1 && text[digits] == '0'))
            return false;
        std::int64_t line = 0;
        for (std::size_t i = digits; i < end; ++i)
            line = line * 10 + (text[i] - '0');
        out.append(text, at, digits - at);
        out += std::to_string(line - previous);
        previous = line;
        at = end;
    }
    out.append(text, at, std::string_view::npos);
    return true;
}

// Stepped() undone; false where a step is not a number.
bool Unstepped(std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::int64_t previous = 0;
    std::size_t at = 0;
    for (std::size_t found = text.find(kLine); found != std::string::npos; found = text.find(kLine, at)) {
        const std::size_t digits = found + kLine.size();
        std::size_t end = digits;
        const bool negative = end < text.size() && text[end] == '-';
        if (negative)
            ++end;
        const std::size_t first = end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end >= text.size() || text[end] != '"' || end == first || end - first > 18)
            return false;
        std::int64_t step = 0;
        for (std::size_t i = first; i < end; ++i)
            step = step * 10 + (text[i] - '0');
        previous += negative ? -step : step;
        if (previous < 0)
            return false;
        out.append(text, at, digits - at);
        out += std::to_string(previous);
        at = end;
    }
    out.append(text, at, std::string::npos);
    text.swap(out);
    return true;
}

} // namespace

ShortTextShelf::ShortTextShelf() : m_packer(ZSTD_createCCtx()), m_unpacker(ZSTD_createDCtx()) {}

ShortTextShelf::~ShortTextShelf()
{
    ZSTD_freeCDict(static_cast<ZSTD_CDict*>(m_compress));
    ZSTD_freeDDict(static_cast<ZSTD_DDict*>(m_decompress));
    ZSTD_freeCCtx(static_cast<ZSTD_CCtx*>(m_packer));
    ZSTD_freeDCtx(static_cast<ZSTD_DCtx*>(m_unpacker));
}

bool ShortTextShelf::Learn()
{
    // Both ends copy the dictionary: its text is let go.
    m_compress = ZSTD_createCDict(m_dictionary.data(), m_dictionary.size(), kLevel);
    m_decompress = ZSTD_createDDict(m_dictionary.data(), m_dictionary.size());
    std::string().swap(m_dictionary);
    if (m_compress && m_decompress)
        return true;
    // Without both, every text goes on being packed alone.
    ZSTD_freeCDict(static_cast<ZSTD_CDict*>(m_compress));
    ZSTD_freeDDict(static_cast<ZSTD_DDict*>(m_decompress));
    m_compress = m_decompress = nullptr;
    m_failed = true;
    return false;
}

bool ShortTextShelf::Pack(std::string_view text, std::string& packed)
{
    std::string stepped;
    if (Stepped(text, stepped))
        return PackForm(stepped, kAloneStepped, packed);
    return PackForm(text, kAlone, packed);
}

bool ShortTextShelf::PackForm(std::string_view text, char form, std::string& packed)
{
    packed.clear();
    auto* packer = static_cast<ZSTD_CCtx*>(m_packer);
    if (!packer)
        return false;
    if (!m_compress && !m_failed) {
        m_dictionary.append(text.data(), std::min(text.size(), kDictionaryBytes - m_dictionary.size()));
        if (m_dictionary.size() >= kDictionaryBytes)
            Learn();
    }
    packed.resize(1 + ZSTD_compressBound(text.size()));
    std::size_t size;
    // A text that went into the dictionary is packed alone all the same:
    // the dictionary is not made yet when the first ones come.
    if (m_compress) {
        packed[0] = form == kAlone ? kAgainst : kAgainstStepped;
        size = ZSTD_compress_usingCDict(packer, packed.data() + 1, packed.size() - 1, text.data(), text.size(),
                                        static_cast<ZSTD_CDict*>(m_compress));
    } else {
        packed[0] = form;
        size = ZSTD_compressCCtx(packer, packed.data() + 1, packed.size() - 1, text.data(), text.size(), kLevel);
    }
    if (ZSTD_isError(size)) {
        std::string().swap(packed);
        return false;
    }
    packed.resize(1 + size);
    packed.shrink_to_fit();
    return true;
}

bool ShortTextShelf::Unpack(const std::string& packed, std::string& text)
{
    text.clear();
    auto* unpacker = static_cast<ZSTD_DCtx*>(m_unpacker);
    if (!unpacker || packed.empty())
        return false;
    const char form = packed[0];
    if (form != kAlone && form != kAgainst && form != kAloneStepped && form != kAgainstStepped)
        return false;
    const bool against = form == kAgainst || form == kAgainstStepped;
    if (against && !m_decompress)
        return false;
    const char* frame = packed.data() + 1;
    const std::size_t frameSize = packed.size() - 1;
    const unsigned long long size = ZSTD_getFrameContentSize(frame, frameSize);
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN)
        return false;
    text.resize(size);
    const std::size_t got =
        against ? ZSTD_decompress_usingDDict(unpacker, text.data(), text.size(), frame, frameSize,
                                             static_cast<ZSTD_DDict*>(m_decompress))
                : ZSTD_decompressDCtx(unpacker, text.data(), text.size(), frame, frameSize);
    if (ZSTD_isError(got) || got != size || ((form == kAloneStepped || form == kAgainstStepped) && !Unstepped(text))) {
        text.clear();
        return false;
    }
    return true;
}

} // namespace Vqe
