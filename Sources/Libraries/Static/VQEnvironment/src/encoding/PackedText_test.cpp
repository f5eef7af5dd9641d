// A packed text reads back as the text, in whatever pieces it was packed
// and is read; the readers in pieces answer as they would over the whole.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "encoding/PackedText.h"
#include "encoding/VQDBTextConversion.h"

namespace {

// The text in pieces of `size` bytes.
Vqe::TextPieces Pieces(const std::string& text, std::size_t size) { return Vqe::PiecesOfText(text, size); }

std::string Unpacked(const std::string& packed)
{
    std::string text;
    EXPECT_TRUE(Vqe::UnpackText(packed, text));
    return text;
}

TEST(PackedText, ATextPackedInPiecesReadsBackWholeAndInPieces)
{
    std::string tree = "<?xml version=\"1.0\" ?>\n<SQL>";
    for (int i = 0; tree.size() < (std::size_t(3) << 20); ++i)
        tree += "<script_statement><T__SELECT type=\"TOKEN\" line=\"" + std::to_string(i) +
                "\">SELECT</T__SELECT> \xC3\xA9&amp;</script_statement>";
    tree += "</SQL>\n";
    for (const std::size_t size : {std::size_t(1), std::size_t(7), std::size_t(1) << 16, tree.size()}) {
        SCOPED_TRACE(size);
        std::string packed = "kept";
        Vqe::TextPacker packer(packed);
        // Byte by byte only over a part: the whole would take long.
        const std::string& text = size == 1 ? tree.substr(0, 5000) : tree;
        for (std::size_t at = 0; at < text.size(); at += size)
            ASSERT_TRUE(packer.Add(std::string_view(text).substr(at, size)));
        ASSERT_TRUE(packer.Finish());
        EXPECT_EQ(packer.Bytes(), text.size());
        ASSERT_EQ(packed.compare(0, 4, "kept"), 0);
        packed.erase(0, 4);
        if (size > 1) {
            EXPECT_LT(packed.size(), text.size() / 20);
        }
        EXPECT_EQ(Unpacked(packed), text);
        std::string read;
        std::size_t pieces = 0;
        EXPECT_TRUE(Vqe::PiecesOfPacked(packed)([&](std::string_view piece) {
            read.append(piece);
            ++pieces;
            return true;
        }));
        EXPECT_EQ(read, text);
        if (text.size() > (std::size_t(1) << 20)) {
            EXPECT_GT(pieces, 8u);
        }
        // A reader that stops stops the walk, which says so.
        pieces = 0;
        EXPECT_FALSE(Vqe::PiecesOfPacked(packed)([&](std::string_view) {
            ++pieces;
            return false;
        }));
        EXPECT_EQ(pieces, 1u);
    }
}

TEST(PackedText, ADamagedOrCutStreamFailsAndGivesNoText)
{
    std::string packed;
    Vqe::TextPacker packer(packed);
    ASSERT_TRUE(packer.Add(std::string(100000, 'a') + "<SQL>b</SQL>"));
    ASSERT_TRUE(packer.Finish());
    for (const std::string& bad : {packed.substr(0, packed.size() - 3), std::string("no stream at all"),
                                   packed.substr(0, 6) + std::string(packed.size() - 6, '\x7f')}) {
        std::string text = "x";
        EXPECT_FALSE(Vqe::UnpackText(bad, text));
        EXPECT_EQ(text, "");
    }
    std::string empty;
    Vqe::TextPacker none(empty);
    ASSERT_TRUE(none.Finish());
    std::string text = "x";
    EXPECT_TRUE(Vqe::UnpackText(empty, text));
    EXPECT_EQ(text, "");
}

// Every cut of each text into two pieces and into pieces of one byte:
// the answer is that of the whole string.
TEST(PackedText, UtfCheckedInPiecesAnswersAsOverTheWhole)
{
    const std::vector<std::string> texts = {
        "plain",          "\xC3\xA9t\xC3\xA9",          "\xE2\x82\xAC\xF0\x9F\x98\x80",  "\xC3",
        "a\xE2\x82",      "\xC0\xAF",                    "\xED\xA0\x80",                  "\xF4\x90\x80\x80",
        "\x80 stray",     "ok\xF0\x9F\x98\x80\xC3\xA9",  "\xE2\x82\xAC\x80",              ""};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const bool whole = VQDB::IsValidUTF8(text);
        EXPECT_EQ(Vqe::IsValidUtf8Pieces(Pieces(text, 1)), whole);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            const std::string first = text.substr(0, cut), second = text.substr(cut);
            const Vqe::TextPieces two = [&](const Vqe::TextPiece& each) { return each(first) && each(second); };
            EXPECT_EQ(Vqe::IsValidUtf8Pieces(two), whole) << cut;
        }
    }
}

TEST(PackedText, MarksCutBetweenPiecesAreFoundWhole)
{
    const std::string text = "<a><ab>x<b/>&lt;ab&gt;<a></ab><ab>";
    const std::vector<std::string_view> marks = {"<a>", "<ab>", "</ab>"};
    for (const std::size_t size : {std::size_t(1), std::size_t(2), std::size_t(5), text.size()}) {
        SCOPED_TRACE(size);
        std::vector<std::size_t> found;
        std::string seen;
        EXPECT_TRUE(Vqe::ScanMarks(
            Pieces(text, size), marks, [&](std::size_t mark) { found.push_back(mark); },
            [&](std::string_view bytes) { seen.append(bytes); }));
        EXPECT_EQ(found, (std::vector<std::size_t>{0, 1, 0, 2, 1}));
        EXPECT_EQ(seen, text);
    }
}

} // namespace

// A kept text reads back byte for byte, packed once it is long: every byte
// value (a NUL, bytes that are no UTF-8), an empty text, and one that
// replaces a text kept before.
TEST(PackedText, AKeptTextReadsBackAsItWasGivenPackedOnceLong)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    std::string script;
    for (int i = 0; script.size() < Vqe::KeptText::kPackFrom * 3; ++i)
        script += "INSERT INTO t VALUES (" + std::to_string(i) + ", '" + bytes + "');\n";
    const struct {
        const char* name;
        std::string text;
        bool packed;
    } cases[] = {
        {"empty", "", false},
        {"short, every byte", bytes, false},
        {"just short of packing", std::string(Vqe::KeptText::kPackFrom - 1, 'x'), false},
        {"long script, every byte", script, true},
    };
    Vqe::KeptText kept;
    kept.Keep("a text kept before");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kept.Keep(c.text);
        EXPECT_EQ(kept.Packed(), c.packed);
        EXPECT_EQ(kept.Bytes(), c.text.size());
        std::string read = "left over";
        ASSERT_TRUE(kept.Text(read));
        EXPECT_EQ(read, c.text);
        if (c.packed) {
            // In room of its size, not of a string grown to it.
            EXPECT_LT(read.capacity(), c.text.size() + c.text.size() / 4);
        }
        // Read again: reading leaves it kept.
        ASSERT_TRUE(kept.Text(read));
        EXPECT_EQ(read, c.text);
    }
    kept.Clear();
    std::string read = "left over";
    ASSERT_TRUE(kept.Text(read));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(kept.Bytes(), 0u);
}

TEST(PackedText, AShortTextPackedAloneReadsBackAsItWasGiven)
{
    // Many short texts in turn, on two threads (each packs with its own
    // packer), among them an empty one and one with a NUL byte.
    const auto RoundTrips = [] {
        for (int i = 0; i < 200; ++i) {
            std::string text = "<create_table_statement><T__SPACE type=\"TOKEN\"> </T__SPACE><identifier>t" +
                               std::to_string(i) + "</identifier></create_table_statement>";
            if (i == 7)
                text.clear();
            if (i == 9)
                text += std::string(1, '\0') + "after";
            std::string packed, back = "stale";
            if (!Vqe::PackShort(text, packed) || !Vqe::UnpackShort(packed, back) || back != text)
                return false;
        }
        return true;
    };
    bool other = false;
    std::thread beside([&] { other = RoundTrips(); });
    EXPECT_TRUE(RoundTrips());
    beside.join();
    EXPECT_TRUE(other);

    // A damaged or cut one gives no text.
    std::string packed, back;
    ASSERT_TRUE(Vqe::PackShort(std::string(3000, 'x'), packed));
    EXPECT_FALSE(Vqe::UnpackShort(packed.substr(0, packed.size() / 2), back));
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(Vqe::UnpackShort("not packed", back));
    EXPECT_TRUE(back.empty());
}
