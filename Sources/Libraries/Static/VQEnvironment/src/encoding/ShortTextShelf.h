// Many short texts of one kind, each packed alone so that any one reads back
// without the others, against a dictionary made of the first of them: the
// statements a long script's batches carry of each other (a pg_dump's
// CREATE TABLEs, held from its tables to its keys at the end) are trees of
// the same tags and words, and packed alone each kept what all the others
// repeat (some 600 bytes of a CREATE TABLE's 2.7 KB). The line of each token
// (` line="5360"`) is held as its step from the one before, which the
// statements of a script share where their numbers do not; a text whose
// lines are not all plain numbers is packed as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Vqe {

class ShortTextShelf {
public:
    // The first texts are copied into the dictionary until it holds this
    // much (the last one cut), and packed alone meanwhile; every later text
    // is packed against it.
    static constexpr std::size_t kDictionaryBytes = std::size_t(32) << 10;

    ShortTextShelf();
    ~ShortTextShelf();
    ShortTextShelf(const ShortTextShelf&) = delete;
    ShortTextShelf& operator=(const ShortTextShelf&) = delete;

    // `packed` holds the text packed, to its size; false, and `packed`
    // empty, when packing failed. One thread at a time packs and unpacks.
    bool Pack(std::string_view text, std::string& packed);
    // The text back; false, and `text` empty, when `packed` is damaged or
    // packed against a dictionary where this shelf has made none. A text
    // is read back on the shelf that packed it: another shelf's dictionary
    // is not told from its own.
    bool Unpack(const std::string& packed, std::string& text);
    // Whether the dictionary is made (later texts are packed against it).
    bool Learned() const { return m_compress != nullptr; }

private:
    bool Learn();
    bool PackForm(std::string_view text, char form, std::string& packed);

    std::string m_dictionary;
    void* m_packer = nullptr;
    void* m_unpacker = nullptr;
    void* m_compress = nullptr;
    void* m_decompress = nullptr;
    bool m_failed = false;
};

} // namespace Vqe
