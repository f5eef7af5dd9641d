#include "scramble/PasswordScramble.h"
#include "scramble/PasswordScrambleKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cctype>

namespace {

using morvane::scramble::kKey;
using morvane::scramble::kReversedKey;

std::string Scrambled(const std::string& password)
{
    std::string out;
    EXPECT_TRUE(EncryptPassword(out, password, kKey));
    return out;
}

TEST(PasswordScramble, PrintablePasswordsMakeTheRoundTrip)
{
    const char* cases[] = {"Secret!x9~", " ", "a'b\"c\\d", "~~~~~~~~~~", "pass word", "x"};
    for (const char* password : cases) {
        SCOPED_TRACE(password);
        const std::string stored = Scrambled(password);
        EXPECT_EQ(stored.size(), std::strlen(password) * 8);
        EXPECT_TRUE(std::all_of(stored.begin(), stored.end(),
                                [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(c); }));
        std::string restored = "left over";
        ASSERT_TRUE(DecryptPassword(restored, stored, kReversedKey));
        EXPECT_EQ(restored, password);
    }
}

TEST(PasswordScramble, OnePassIsXorAsHex)
{
    std::string out;
    ASSERT_TRUE(EncryptPassword(out, "AB", '\x01'));
    EXPECT_EQ(out, "4043");
    ASSERT_TRUE(DecryptPassword(out, "4043", '\x01'));
    EXPECT_EQ(out, "AB");
    // Upper-case digits read like lower-case ones.
    ASSERT_TRUE(DecryptPassword(out, "4A4a", '\x01'));
    EXPECT_EQ(out, "KK");
}

TEST(PasswordScramble, EmptyPasswordAndEmptyKey)
{
    EXPECT_EQ(Scrambled(""), "");
    std::string out = "kept";
    EXPECT_TRUE(DecryptPassword(out, std::string(), kReversedKey));
    EXPECT_EQ(out, "");

    out = "kept";
    EXPECT_TRUE(EncryptPassword(out, std::string("abc"), ""));
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(DecryptPassword(out, std::string("abc"), ""));
    EXPECT_EQ(out, "kept");
}

TEST(PasswordScramble, BadStoredTextsFail)
{
    const std::string stored = Scrambled("Secret!x9~");
    std::string upper = stored;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    std::string out;
    ASSERT_TRUE(DecryptPassword(out, upper, kReversedKey));
    EXPECT_EQ(out, "Secret!x9~");

    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"odd length", stored.substr(1)},
        {"not hexadecimal", "zz" + stored.substr(2)},
        {"the key in the wrong order", stored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* key = std::string(c.what) == "the key in the wrong order" ? kKey : kReversedKey;
        EXPECT_FALSE(DecryptPassword(out, c.text, key));
    }
    // A non-ASCII letter scrambles but does not come back.
    const std::string accented = Scrambled("caf\xc3\xa9");
    EXPECT_EQ(accented.size(), 5u * 8);
    EXPECT_FALSE(DecryptPassword(out, accented, kReversedKey));
    // Nor does a control character.
    EXPECT_FALSE(DecryptPassword(out, Scrambled("a\tb"), kReversedKey));
}

TEST(PasswordScramble, TheKeyHasThreePrintableCharacters)
{
    EXPECT_EQ(std::strlen(kKey), 3u);
    EXPECT_EQ(kReversedKey[0], kKey[2]);
    EXPECT_EQ(kReversedKey[2], kKey[0]);
}

} // namespace
