/*
 * Compresses texts with zstd and hands them back whole or in pieces. TextPacker writes a stream
 * piece by piece through Add and must be closed by Finish; PiecesOfPacked decompresses such a
 * stream into a callback, and UnpackText collects those pieces. PackShort and UnpackShort do the
 * same in one call, with a context kept for each thread. KeptText chooses between the plain and
 * the packed form by length. IsValidUtf8Pieces and ScanMarks work on any source of pieces and
 * carry over what a piece boundary cuts.
 */
#include "encoding/PackedText.h"

#include <utf8.h>
#include <zstd.h>

#include <algorithm>
#include <vector>

namespace Vqe {

namespace {

// Packing speed matters more than size here: the fastest level already
// takes a script's tree to about a hundredth.
constexpr int kLevel = 1;

ZSTD_CCtx* Context(void* context) { return static_cast<ZSTD_CCtx*>(context); }

} // namespace

TextPacker::TextPacker(std::string& packed)
    : m_packed(packed), m_context(ZSTD_createCCtx()), m_room(ZSTD_CStreamOutSize())
{
    // A failure here is remembered in m_failed, so that Add and Finish answer false without
    // touching the context.
    if (!m_context || ZSTD_isError(ZSTD_CCtx_setParameter(Context(m_context), ZSTD_c_compressionLevel, kLevel)))
        m_failed = true;
}

TextPacker::~TextPacker() { ZSTD_freeCCtx(Context(m_context)); }

bool TextPacker::Add(std::string_view piece)
{
    if (m_failed)
        return false;
    m_bytes += piece.size();
    ZSTD_inBuffer in{piece.data(), piece.size(), 0};
    std::vector<char>& room = m_room;
    // One call may stop with input left over because the room is full, so the loop runs until the
    // piece is consumed. zstd may still hold back part of it, which Finish writes out.
    while (in.pos < in.size) {
        ZSTD_outBuffer out{room.data(), room.size(), 0};
        if (ZSTD_isError(ZSTD_compressStream2(Context(m_context), &out, &in, ZSTD_e_continue))) {
            m_failed = true;
            return false;
        }
        m_packed.append(room.data(), out.pos);
    }
    return true;
}

bool TextPacker::Finish()
{
    if (m_failed)
        return false;
    std::vector<char>& room = m_room;
    ZSTD_inBuffer in{nullptr, 0, 0};
    for (;;) {
        ZSTD_outBuffer out{room.data(), room.size(), 0};
        // The result is the number of bytes still to be flushed; 0 means that the frame is closed,
        // and anything else needs another call with an emptied room.
        const std::size_t left = ZSTD_compressStream2(Context(m_context), &out, &in, ZSTD_e_end);
        if (ZSTD_isError(left)) {
            m_failed = true;
            return false;
        }
        m_packed.append(room.data(), out.pos);
        if (left == 0)
            return true;
    }
}

TextPieces PiecesOfText(const std::string& text, std::size_t piece)
{
    // The returned function refers to text and does not copy it, so text must outlive it. piece is
    // the step of the loop and must be above 0. With the default of 65536, a text of 150000 bytes
    // comes in pieces of 65536, 65536 and 18928.
    return [&text, piece](const TextPiece& each) {
        for (std::size_t at = 0; at < text.size(); at += piece)
            if (!each(std::string_view(text).substr(at, piece)))
                return false;
        return true;
    };
}

TextPieces PiecesOfPacked(const std::string& packed)
{
    return [&packed](const TextPiece& each) {
        ZSTD_DCtx* context = ZSTD_createDCtx();
        if (!context)
            return false;
        std::vector<char> room(ZSTD_DStreamOutSize());
        ZSTD_inBuffer in{packed.data(), packed.size(), 0};
        bool ok = true;
        // Starts at 1 so that an empty string still enters the loop; it ends there as a failure,
        // since no frame was completed.
        std::size_t left = 1;
        // Every byte of the stream read and every byte it holds given out:
        // the last call may fill the room exactly and still hold more.
        while (ok && (in.pos < in.size || left != 0)) {
            ZSTD_outBuffer out{room.data(), room.size(), 0};
            const std::size_t before = in.pos;
            left = ZSTD_decompressStream(context, &out, &in);
            // A call that neither reads nor writes while the frame is still open means that the
            // stream is cut short; without this test the loop would never end.
            if (ZSTD_isError(left) || (out.pos == 0 && in.pos == before && left != 0)) {
                ok = false;
                break;
            }
            if (out.pos > 0 && !each(std::string_view(room.data(), out.pos)))
                ok = false;
        }
        ZSTD_freeDCtx(context);
        return ok && left == 0;
    };
}

bool UnpackText(const std::string& packed, std::string& text)
{
    // Clearing keeps the room the caller reserved. That matters for streams built up through Add,
    // whose header does not state the size.
    text.clear();
    const unsigned long long size = ZSTD_getFrameContentSize(packed.data(), packed.size());
    if (size != ZSTD_CONTENTSIZE_ERROR && size != ZSTD_CONTENTSIZE_UNKNOWN)
        text.reserve(size);
    const bool ok = PiecesOfPacked(packed)([&text](std::string_view piece) {
        text.append(piece);
        return true;
    });
    if (!ok)
        text.clear();
    return ok;
}

bool PackShort(std::string_view text, std::string& packed)
{
    struct Packer {
        ZSTD_CCtx* context = ZSTD_createCCtx();
        ~Packer() { ZSTD_freeCCtx(context); }
    };
    // One context for each thread, made at its first call and freed when the thread ends, so calls
    // need no lock.
    thread_local Packer packer;
    packed.clear();
    if (!packer.context)
        return false;
    // ZSTD_compressBound is the worst case for this length, so even text that does not compress
    // has room.
    packed.resize(ZSTD_compressBound(text.size()));
    // Compressing in one call records the text's size in the frame, which UnpackShort needs.
    const std::size_t size = ZSTD_compressCCtx(packer.context, packed.data(), packed.size(), text.data(), text.size(), kLevel);
    if (ZSTD_isError(size)) {
        std::string().swap(packed);
        return false;
    }
    packed.resize(size);
    packed.shrink_to_fit();
    return true;
}

bool UnpackShort(const std::string& packed, std::string& text)
{
    struct Unpacker {
        ZSTD_DCtx* context = ZSTD_createDCtx();
        ~Unpacker() { ZSTD_freeDCtx(context); }
    };
    thread_local Unpacker unpacker;
    text.clear();
    const unsigned long long size = ZSTD_getFrameContentSize(packed.data(), packed.size());
    // A stream that does not state its size is refused here, since the output is sized before
    // decompressing; UnpackText reads those.
    if (!unpacker.context || size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN)
        return false;
    text.resize(size);
    const std::size_t got = ZSTD_decompressDCtx(unpacker.context, text.data(), text.size(), packed.data(), packed.size());
    if (ZSTD_isError(got) || got != size) {
        text.clear();
        return false;
    }
    return true;
}

void KeptText::Keep(std::string_view text)
{
    // The old text is freed before the new one is read, so text must not be a view into this
    // object's own strings.
    Clear();
    m_bytes = text.size();
    if (text.size() >= kPackFrom) {
        TextPacker packer(m_packed);
        if (packer.Add(text) && packer.Finish()) {
            m_packed.shrink_to_fit();
            return;
        }
        // A failed packer may have left part of a stream behind. It must go, because a non-empty
        // m_packed is what tells Text and Packed that the packed form is in use.
        std::string().swap(m_packed);
    }
    m_plain.assign(text);
}

bool KeptText::Text(std::string& text) const
{
    if (m_packed.empty()) {
        text = m_plain;
        return true;
    }
    // Room for the whole text at once: a string that grew to it would hold
    // up to twice its bytes.
    text.clear();
    text.reserve(m_bytes);
    // The length noted by Keep is a second check, on top of the stream's own end.
    if (!UnpackText(m_packed, text) || text.size() != m_bytes) {
        std::string().swap(text);
        return false;
    }
    return true;
}

void KeptText::Clear()
{
    std::string().swap(m_plain);
    std::string().swap(m_packed);
    m_bytes = 0;
}

bool IsValidUtf8Pieces(const TextPieces& pieces)
{
    // A sequence cut between two pieces is checked with the next one.
    std::string carry;
    bool valid = true;
    const bool read = pieces([&](std::string_view piece) {
        std::string text = carry;
        text.append(piece);
        std::size_t cut = text.size();
        // Looks back over at most three bytes for the lead byte of a last, unfinished sequence. A
        // piece ending in E2 82 finds E2 at back = 2 with length 3, so both bytes are carried
        // over; one ending in E2 82 AC finds it at back = 3 and nothing is cut.
        for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
            const auto c = static_cast<unsigned char>(text[text.size() - back]);
            if (c < 0x80)
                break;
            if (c >= 0xC0) {
                const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
                if (length > back)
                    cut = text.size() - back;
                break;
            }
        }
        valid = utf8::is_valid(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(cut));
        carry.assign(text, cut, std::string::npos);
        return valid;
    });
    // Bytes still carried at the end are a sequence that was never completed, and they make the
    // text invalid.
    return read && valid && utf8::is_valid(carry.begin(), carry.end());
}

bool ScanMarks(const TextPieces& pieces, const std::vector<std::string_view>& marks,
               const std::function<void(std::size_t mark)>& onMark, const std::function<void(std::string_view)>& onText)
{
    std::size_t longest = 1;
    for (const std::string_view mark : marks)
        longest = std::max(longest, mark.size());
    std::string buffer;
    // Reads the buffer up to where a mark could still be cut off (all of
    // it at the end), keeping that rest for the next piece.
    const auto scan = [&](bool last) {
        std::size_t at = 0;
        for (;;) {
            const std::size_t open = buffer.find('<', at);
            // A '<' with fewer bytes behind it than the longest mark may be a mark cut in two, so
            // it waits for the next piece. With "<stmt>" as the longest mark, a buffer ending in
            // "<stm" has 4 of 6 bytes and keeps them. On the last scan nothing more can come, and
            // the rest is compared as it stands.
            if (open == std::string::npos || (!last && buffer.size() - open < longest)) {
                const std::size_t end = open == std::string::npos ? buffer.size() : open;
                if (end > at)
                    onText(std::string_view(buffer).substr(at, end - at));
                buffer.erase(0, end);
                return;
            }
            if (open > at)
                onText(std::string_view(buffer).substr(at, open - at));
            std::size_t length = 0;
            for (std::size_t m = 0; m < marks.size(); ++m)
                if (buffer.compare(open, marks[m].size(), marks[m]) == 0) {
                    onMark(m);
                    length = std::max(length, marks[m].size());
                }
            if (length == 0) {
                onText(std::string_view(buffer).substr(open, 1));
                length = 1;
            } else {
                // The mark's own bytes go to onText too, after onMark, so the texts joined
                // together give the whole input. Each view points into buffer and is valid only
                // during the call.
                onText(std::string_view(buffer).substr(open, length));
            }
            at = open + length;
        }
    };
    const bool read = pieces([&](std::string_view piece) {
        buffer.append(piece);
        scan(false);
        return true;
    });
    if (!read)
        return false;
    scan(true);
    return true;
}

} // namespace Vqe
