/*
 * Checks CSV quoting and unquoting, first case by case and then against an independent reader.
 * Quote passes a value with its length and copies the result out, so the tests can reuse one
 * converter although its buffer changes. The later tests cover what a returned pointer may be: the
 * caller's own text, a constant, or the object's buffer given back as input. The last one writes
 * whole files and has Python's csv module parse them.
 */
#include "text/CSVString.h"

#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using morvane::testing::runProcess;
using morvane::testing::TempDir;

std::string Quote(CCSVString& csv, const std::string& value, char delimiter = ',', bool encloseEmpty = false)
{
    // The length goes in as the value's size and comes back as the result's; the copy below is cut
    // by it, since an unquoted result need not end there.
    int length = static_cast<int>(value.size());
    const char* result = csv.ConvertIntoCSV(value.data(), &length, delimiter, encloseEmpty);
    return std::string(result, static_cast<std::size_t>(length));
}

TEST(CSVString, QuotesOnlyWhatNeedsIt)
{
    struct Case {
        std::string value;
        char delimiter;
        std::string quoted;
    };
    // A lone double quote grows to four: the opening one, the doubled pair and the closing one.
    // Blanks call for quoting only at the ends, and a comma only while it is the delimiter.
    const std::vector<Case> cases = {
        {"abc", ',', "abc"},
        {"a,b", ',', "\"a,b\""},
        {"a,b", ';', "a,b"},
        {"a;b", ';', "\"a;b\""},
        {"\"", ',', "\"\"\"\""},
        {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
        {"tail ", ',', "\"tail \""},
        {" head", ',', "\" head\""},
        {" ", ',', "\" \""},
        {"in side", ',', "in side"},
        {"line\nbreak", ',', "line\nbreak"},
        {"cr\r\ttab", ',', "cr\r\ttab"},
        {"a\tb", '\t', "\"a\tb\""},
        {"Grüße, Zoë", ',', "\"Grüße, Zoë\""},
    };
    CCSVString csv;
    for (const Case& c : cases)
        EXPECT_EQ(Quote(csv, c.value, c.delimiter), c.quoted) << c.value;
}

TEST(CSVString, AValueNeedingNoQuotesIsTheTextItself)
{
    CCSVString csv;
    const char text[] = "abcdef";
    int length = 3;  // not zero-terminated at the length
    // Both sides are character pointers, so this compares addresses: nothing was copied. The d
    // after the third byte plays no part.
    EXPECT_EQ(csv.ConvertIntoCSV(text, &length, ',', false), text);
    EXPECT_EQ(length, 3);
}

TEST(CSVString, EmptyValuesAreNeverNothing)
{
    CCSVString csv;
    int length = 0;
    EXPECT_STREQ(csv.ConvertIntoCSV("", &length, ',', false), " ");
    EXPECT_EQ(length, 1);
    // Set back before each call, because the previous one stored its result's length here.
    length = 0;
    EXPECT_STREQ(csv.ConvertIntoCSV("", &length, ',', true), "\" \"");
    EXPECT_EQ(length, 3);
    length = 0;
    // A null text stays null even with encloseEmpty on, and the length stays 0.
    EXPECT_EQ(csv.ConvertIntoCSV(nullptr, &length, ',', true), nullptr);
    EXPECT_EQ(length, 0);
}

TEST(CSVString, UnquotingTakesTheQuotesOff)
{
    struct Case {
        const char* text;
        std::string value;
    };
    // Only blanks are skipped before the opening quote, so the text that begins with a tab counts
    // as unquoted and comes back whole, quotes included.
    const std::vector<Case> cases = {
        {"   \"a \"\"b\"\" c\"", "a \"b\" c"},
        {"\"a,b\" trailing dropped", "a,b"},
        {"\"no closing quote", "no closing quote"},
        {"\"\"", ""},
        {"\"\"\"\"", "\""},
        {"\"", ""},
        {"\t\"tab is no blank\"", "\t\"tab is no blank\""},
    };
    CCSVString csv;
    for (const Case& c : cases)
        EXPECT_EQ(csv.ConvertFromCSV(c.text), c.value) << c.text;

    // Not quoted: the very pointer given back, its blanks included.
    const char* plain = "  plain";
    // Pointers again: an unquoted text is handed back, not copied.
    EXPECT_EQ(csv.ConvertFromCSV(plain), plain);
    EXPECT_EQ(csv.ConvertFromCSV(nullptr), nullptr);

    // Any length: no position limit.
    const std::string big = "\"" + std::string(100000, 'x') + "\"\"" + std::string(70000, 'y') + "\"";
    // The doubled quote sits 100000 bytes in and must still shrink to one, giving 170001 bytes.
    EXPECT_EQ(std::string(csv.ConvertFromCSV(big.c_str())),
              std::string(100000, 'x') + "\"" + std::string(70000, 'y'));
}

// A result may be handed back to the same object.
TEST(CSVString, AnEarlierResultMayBeGivenAgain)
{
    CCSVString csv;
    int length = 3;
    const char* once = csv.ConvertIntoCSV("a\"b", &length, ',', false);
    // once points into the object's buffer, which must live until the new result is complete.
    // length is 6 from the first call; four inner quotes doubled and two outer ones added make 12.
    const char* again = csv.ConvertIntoCSV(once, &length, ',', false);
    const std::string twice(again, static_cast<std::size_t>(length));
    EXPECT_EQ(twice, "\"\"\"a\"\"\"\"b\"\"\"");
    // Two rounds of quoting need two of unquoting; the outer call reads the buffer that the inner
    // one returned.
    EXPECT_EQ(std::string(csv.ConvertFromCSV(csv.ConvertFromCSV(twice.c_str()))), "a\"b");
}

// Rows of quoted fields read back by Python's csv module give the values,
// and ConvertFromCSV inverts each field.
TEST(CSVString, PythonsCsvReaderGivesTheValuesBack)
{
    const std::vector<std::string> values = {
        "plain", "a,b", "a;b", "\"", "\"\"", "say \"hi\"", " lead", "trail ", " both ", "", " ", "x\ty",
        "Grüße", "\\back\\slash", "1,2,\"3\"", "'single'",
    };
    TempDir dir;
    for (char delimiter : {',', ';', '\t', '|'}) {
        SCOPED_TRACE(std::string("delimiter ") + delimiter);
        CCSVString csv;
        std::string file;
        for (std::size_t row = 0; row < 3; ++row) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (i)
                    file += delimiter;
                // Each row starts one value further on, so row 1 begins with "a,b" and ends with
                // "plain", and values meet different neighbours and line ends.
                const std::string field = Quote(csv, values[(i + row) % values.size()], delimiter, false);
                file += field;
                CCSVString back;
                const std::string value = values[(i + row) % values.size()];
                // An empty value was written as one blank, so a blank is what comes back; it can't
                // be told from a value that was a blank.
                EXPECT_EQ(std::string(back.ConvertFromCSV(field.c_str())), value.empty() ? " " : value);
            }
            file += "\n";
        }
        const auto path = dir.write("rows.csv", file);
        // The fields are joined with \x1f and the rows ended with \x1e, which occur in none of the
        // values. strict=True makes the reader raise an error on malformed quoting, so the exit
        // code shows it.
        const std::string script =
            "import csv, sys\n"
            "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
            "    for row in csv.reader(f, delimiter=sys.argv[2], quotechar='\"', doublequote=True, strict=True):\n"
            "        sys.stdout.write('\\x1f'.join(row) + '\\x1e')\n";
        const auto result = runProcess({"python3", "-c", script, path.string(), std::string(1, delimiter)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::string expected;
        for (std::size_t row = 0; row < 3; ++row) {
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (i)
                    expected += '\x1f';
                const std::string& value = values[(i + row) % values.size()];
                // Built in the same rotated order as the file, with the blank that stands for an
                // empty value.
                expected += value.empty() ? " " : value;
            }
            expected += '\x1e';
        }
        EXPECT_EQ(result.out, expected);
    }
}

} // namespace
