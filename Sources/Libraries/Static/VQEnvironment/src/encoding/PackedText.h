// A long text held packed (one zstd stream) and read back in pieces: a
// script's parse tree is some fifty bytes a source byte and repeats its tag
// names without end, so that packed it takes about a hundredth of that, and
// its readers walk it front to back anyway.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vqe {

// Packs text given in pieces into one stream, appended to the string it
// was made with.
class TextPacker {
public:
    explicit TextPacker(std::string& packed);
    ~TextPacker();
    TextPacker(const TextPacker&) = delete;
    TextPacker& operator=(const TextPacker&) = delete;

    // False once packing failed (the packed string is then no stream).
    bool Add(std::string_view piece);
    // Ends the stream; false when it failed.
    bool Finish();
    std::uint64_t Bytes() const { return m_bytes; }

private:
    std::string& m_packed;
    void* m_context;
    std::vector<char> m_room;
    bool m_failed = false;
    std::uint64_t m_bytes = 0;
};

// A text kept for a read that may never come (a later parse of the same
// text, the source written back where nothing converted): a long one is
// held packed, since a script's text would otherwise stand whole once more
// beside the copy that is being worked on. A short one, or one whose
// packing failed, is held as it is.
class KeptText {
public:
    // The length from which a text is packed; about two of the parser's
    // pieces of a script.
    static constexpr std::size_t kPackFrom = std::size_t(128) << 10;

    // Keeps the text in place of the one kept before.
    void Keep(std::string_view text);
    // The text kept, whole (empty when none is); false, and nothing, when
    // its packed form cannot be read back.
    bool Text(std::string& text) const;
    std::size_t Bytes() const { return m_bytes; }
    bool Packed() const { return !m_packed.empty(); }
    void Clear();

private:
    std::string m_plain;
    std::string m_packed;
    std::size_t m_bytes = 0;
};

// A short text (a statement's tree kept for later batches) packed alone
// into `packed`, by a packer each thread keeps for such texts, so that
// thousands of them cost no packer each; false, and `packed` empty, when
// it failed. UnpackShort gives it back; false when `packed` is damaged.
bool PackShort(std::string_view text, std::string& packed);
bool UnpackShort(const std::string& packed, std::string& text);

// Each piece of a text in order; the reader answers false to stop. The
// source answers false when it was stopped or its text is damaged.
using TextPiece = std::function<bool(std::string_view piece)>;
using TextPieces = std::function<bool(const TextPiece& each)>;

// A plain text in pieces of at most `piece` bytes.
TextPieces PiecesOfText(const std::string& text, std::size_t piece = std::size_t(1) << 16);
// The text of a packed stream in pieces (the string must outlive them).
TextPieces PiecesOfPacked(const std::string& packed);
// The whole text of a packed stream (into the room the string has, where
// the stream does not say its size); false when it is damaged or cut short.
bool UnpackText(const std::string& packed, std::string& text);
// Whether the text is well-formed UTF-8 (as VQDB::IsValidUTF8 asks of a
// whole string); false also when the pieces fail.
bool IsValidUtf8Pieces(const TextPieces& pieces);

// Reads the text front to back and gives each place where one of the
// marks begins (every mark begins with '<', which in a tree's text opens
// a tag and nothing else) to onMark with the mark's index, and the bytes
// between them to onText; a mark cut between two pieces is found whole.
// False when the pieces fail.
bool ScanMarks(const TextPieces& pieces, const std::vector<std::string_view>& marks,
               const std::function<void(std::size_t mark)>& onMark, const std::function<void(std::string_view)>& onText);

} // namespace Vqe
