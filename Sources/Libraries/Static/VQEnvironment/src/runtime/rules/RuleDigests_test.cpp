/*
 * Checks the hash against the sha256sum program and the list reader against good and damaged
 * texts. The first test writes random bytes to a temporary file and compares both digests, so
 * sha256sum must be installed. The second reads a table of lists, then builds a one-line list with
 * Sha256Hex and checks files against it with DigestFault.
 */
#include "runtime/rules/RuleDigests.h"

#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using morvane::testing::TempDir;

// The digests are the ones sha256sum gives for the same bytes, around the
// lengths where the padding takes one block or two.
TEST(RuleDigests, Sha256IsTheDigestSha256sumGives)
{
    TempDir dir;
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(256);
    // 55 bytes are the most that fit one block with the padding and 56 need a second; 119 and 120
    // are the same border after one full block. 0, 64 and 128 leave no rest at all.
    for (const size_t size : {0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 5000}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() & 0xFF);
        const auto file = dir.write("bytes", bytes);
        const auto sum = morvane::testing::runProcess({"sha256sum", file.string()});
        ASSERT_EQ(sum.exitCode, 0) << sum.err;
        EXPECT_EQ(Vqe::Rules::Sha256Hex(bytes), sum.out.substr(0, 64));
    }
}

TEST(RuleDigests, AListIsReadAsSha256sumWritesItAndADamagedOneIsTold)
{
    const std::string a(64, 'a');
    const std::string b(64, 'b');
    struct Case {
        const char* label;
        std::string text;
        std::string fault;  // "" when read
    };
    // Each damaged text breaks one condition of the reader. "one separator" makes a line of 66
    // characters, one below the minimum; "no file name" has a digit where the first separator
    // belongs.
    const Case cases[] = {
        {"text and binary mode", a + "  .dat/rules.dat\n" + b + " *.Precompiled/x y.xslt\n", ""},
        {"no line break at the end", a + "  .dat/rules.dat", ""},
        {"empty", "", "it holds no digest"},
        {"a digest cut short", a.substr(1) + "  .dat/rules.dat\n",
         "line 1 is not a SHA-256 digest and a file name of its own"},
        {"upper case digits", std::string(64, 'A') + "  f\n", "line 1 is not a SHA-256 digest and a file name of its own"},
        {"no file name", a + b + "  f\n" + a + "  \n", "line 1 is not a SHA-256 digest and a file name of its own"},
        {"a file twice", a + "  f\n" + b + "  f\n", "line 2 is not a SHA-256 digest and a file name of its own"},
        {"one separator", a + " f\n", "line 1 is not a SHA-256 digest and a file name of its own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Vqe::Rules::DigestList list = Vqe::Rules::ReadDigestList(c.text);
        EXPECT_EQ(list.fault, c.fault);
        // Holds the reader to its rule that digests are present exactly when there is no fault.
        EXPECT_EQ(list.digests.empty(), !c.fault.empty());
    }
    // The path contains a space, which shows that everything after the two separators belongs to
    // the name.
    const Vqe::Rules::DigestList list = Vqe::Rules::ReadDigestList(cases[0].text);
    EXPECT_EQ(list.digests.at(".Precompiled/x y.xslt"), b);

    const std::string text = "<x/>";
    const Vqe::Rules::DigestList sealed = Vqe::Rules::ReadDigestList(Vqe::Rules::Sha256Hex(text) + "  s.xslt\n");
    EXPECT_EQ(Vqe::Rules::DigestFault(sealed, "s.xslt", "S", text), "");
    EXPECT_EQ(Vqe::Rules::DigestFault(sealed, "s.xslt", "S", "<y/>"),
              "S has changed since it was installed: its SHA-256 digest is not the one the rule set's digest list "
              "gives");
    EXPECT_EQ(Vqe::Rules::DigestFault(sealed, "t.xslt", "T", text),
              "T is not in the rule set's digest list: it was not installed with the rule set");
}

} // namespace
