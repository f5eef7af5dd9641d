// The string, number, XML-escaping and regular-expression functions through
// real transforms: each row is one stylesheet call, its texts bound as
// parameters, and the string value it must give.
#include <gtest/gtest.h>

#include <libxml/xpath.h>

#include <cmath>
#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/Extensions.h"
#include "extensions/testing/TextCalls.h"

namespace xsltwrap {
namespace {

using testing::RunTextCall;
using testing::TextCall;

// One table entry. The texts bind in order to $a, $b and $c of the XPath expression; arguments
// that are numbers stand in the expression itself, as in db:InsertSpaces(3.9), and such rows leave
// texts empty.
struct Row {
    std::string expression;
    std::vector<std::string> texts;
    // Compared as text, so a boolean result reads "true" or "false" and a number reads the way
    // XPath prints it, for example "-1", "NaN" or "Infinity".
    std::string expected;
};

// Runs the rows in order and goes on after a mismatch, since the EXPECT macros do not return; one
// run therefore reports each failing row of a table.
void ExpectRows(const std::vector<Row>& rows, int64_t source = VQDB_DB_POSTGRESQL, int64_t target = VQDB_DB_POSTGRESQL)
{
    // One context serves the whole table, so anything a call leaves in it is still there for the
    // next row. A row that needs a fresh context belongs in a test of its own.
    TransformContext context;
    context.set_SourceDatabaseInfo(testing::MakeDatabase(source));
    context.set_TargetDatabaseInfo(testing::MakeDatabase(target));
    for (const Row& row : rows) {
        auto run = RunTextCall(context, TextCall{row.expression, row.texts});
        EXPECT_TRUE(run.ok) << row.expression << " " << run.logs << run.traces;
        // Only the first text goes into the message. Rows that share expression and first text,
        // such as the RegExpTest rows on "SELECT x", have to be told apart by their expected value
        // or their place in the table.
        EXPECT_EQ(run.output, row.expected) << row.expression << (row.texts.empty() ? "" : " a=" + row.texts[0]);
    }
}

// A call that must fail with the binding's error 9 (an exception of the operation).
void ExpectFailure(const std::string& expression, const std::vector<std::string>& texts)
{
    // No database is set on this context, unlike in ExpectRows, so the helper suits only calls
    // that fail without needing one.
    TransformContext context;
    auto run = RunTextCall(context, TextCall{expression, texts});
    EXPECT_FALSE(run.ok) << expression;
    // The whole list is compared: exactly one error must be recorded, so a further error raised
    // while the expression unwinds would fail the test too.
    EXPECT_EQ(run.xpathErrors, std::vector<int>{XPATH_UNKNOWN_FUNC_ERROR}) << expression;
}

TEST(StringFunctions, CaseTrimSearchAndCount) {
    // Positions and lengths count characters, not bytes: "b" after a two-byte letter is found at
    // 1. CntSubStrInStr counts overlapping hits, so "aa" occurs twice in "aaa", whereas replace
    // goes on behind each hit and turns "aaa" into "ba". Some literals are split, as in "\xC3\xA4"
    // "bc", because a hex escape takes in every hex digit that follows and would swallow the b and
    // c.
    ExpectRows({
        {"db:MakeUpper($a)", {"abc \xC3\xA9t\xC3\xA9"}, "ABC \xC3\x89T\xC3\x89"},
        {"db:MakeLower($a)", {"ABC \xC3\x89T\xC3\x89"}, "abc \xC3\xA9t\xC3\xA9"},
        {"concat('[', db:StrTrimLeft($a), ']')", {" \t\n x \n"}, "[x \n]"},
        {"concat('[', db:StrTrimRight($a), ']')", {" x \r\n\v\f"}, "[ x]"},
        {"concat('[', db:StrTrimFn($a), ']')", {"\t x y \t"}, "[x y]"},
        // A no-break space is not white space.
        {"concat('[', db:StrTrimFn($a), ']')", {"\xC2\xA0x "}, "[\xC2\xA0x]"},
        {"db:Trim($a, $b)", {"--a-b--", "-"}, "a-b"},
        {"db:Trim($a, $b)", {"--a-b--", ""}, "--a-b--"},
        {"db:StrTrimLeftStr($a, $b)", {"\xC3\xA9\xC3\xA9x\xC3\xA9", "\xC3\xA9"}, "x\xC3\xA9"},
        {"db:StrTrimRightStr($a, $b)", {"xyzzy", "zy"}, "x"},
        {"db:replace($a, $b, $c)", {"aaa", "aa", "b"}, "ba"},
        {"db:replace($a, $b, $c)", {"abc", "", "x"}, "abc"},
        {"db:Find($a, $b)", {"", "x"}, "-1"},
        {"db:Find($a, $b)", {"abc", ""}, "0"},
        {"db:Find($a, $b)", {"", ""}, "0"},
        {"db:Find($a, $b)", {"\xC3\xA4" "bc", "b"}, "1"},
        {"db:CntSubStrInStr($a, $b)", {"aaa", "aa"}, "2"},
        {"db:CntSubStrInStr($a, $b)", {"abc", "x"}, "0"},
        {"db:CntSubStrInStr($a, $b)", {"\xC3\xA4\xC3\xA4\xC3\xA4", "\xC3\xA4\xC3\xA4"}, "2"},
        {"db:CntSubStrInStr($a, $b)", {"abc", ""}, "0"},
        {"db:SubStrLast($a, $b)", {"a.b.c", "."}, "c"},
        {"db:SubStrLast($a, $b)", {"abc", "."}, "abc"},
        {"db:SubStrLast($a, $b)", {"abc.", "."}, ""},
        {"db:SubStrLast($a, $b)", {"x\xC3\xA9y\xC3\xA9z", "\xC3\xA9"}, "z"},
        {"db:SubStrLast($a, $b)", {"abc", ""}, ""},
        {"db:RemoveStringQuotes($a, $b)", {"x 'abc' y", "'"}, "x  y"},
        {"db:RemoveStringQuotes($a, $b)", {"x 'abc", "'"}, "x abc"},
        {"db:RemoveStringQuotes($a, $b)", {"plain", "'"}, "plain"},
        {"db:RemoveStringQuotes($a, $b)", {"x 'abc' y", ""}, "x 'abc' y"},
        {"concat('[', db:DeleteChar($a), ']')", {"  ab\tc\xC3\xA4", ""}, "[  \t]"},
        {"db:TestFuncLen($a)", {"\xC3\xA4\xE2\x82\xAC" "a"}, "3"},
        {"concat('[', db:InsertSpaces(3.9), ']')", {}, "[   ]"},
        {"concat('[', db:InsertSpaces(0), ']')", {}, "[]"},
    });
}

TEST(StringFunctions, TestsComparisonAndCapitals) {
    // The yes/no functions of this table answer 100 or 0. Compare works on digit strings of any
    // length shown here, 30 digits included, and ignores leading zeros, so "" equals "000".
    // MakeLowerUppers lowers a leading run of capitals except its last one, "XMLParser" to
    // "xmlParser" and "ABC" to "abC"; a run of one is lowered whole, "Abc" to "abc".
    ExpectRows({
        {"db:IsEOL($a)", {"\n"}, "100"},
        {"db:IsEOL($a)", {" \r\n "}, "100"},
        {"db:IsEOL($a)", {"a\n"}, "0"},
        {"db:IsEOL($a)", {""}, "0"},
        {"db:IsEOL($a)", {"  "}, "0"},
        {"db:IsNumber($a)", {"7x"}, "100"},
        {"db:IsNumber($a)", {"x7"}, "0"},
        {"db:IsNumber($a)", {""}, "0"},
        {"db:Compare($a, $b)", {"007", "7"}, "0"},
        {"db:Compare($a, $b)", {"10", "9"}, "1"},
        {"db:Compare($a, $b)", {"9", "10"}, "-1"},
        {"db:Compare($a, $b)", {"", "000"}, "0"},
        {"db:Compare($a, $b)", {"123456789012345678901234567890", "123456789012345678901234567891"}, "-1"},
        {"db:MakeLowerUppers($a)", {"XMLParser"}, "xmlParser"},
        {"db:MakeLowerUppers($a)", {"Abc"}, "abc"},
        {"db:MakeLowerUppers($a)", {"ABc"}, "aBc"},
        {"db:MakeLowerUppers($a)", {"ABC"}, "abC"},
        {"db:MakeLowerUppers($a)", {"ID"}, "iD"},
        {"db:MakeLowerUppers($a)", {"\xC3\x84rger"}, "\xC3\x84rger"},
        {"db:MakeLowerUppers($a)", {""}, ""},
        {"db:RemoveSpaces($a)", {"a b\tc\r\n"}, "ABC"},
        {"db:RemoveSpaces($a)", {"a\vb"}, "A\vB"},
    });
}

TEST(StringFunctions, InsertSpacesRefusesCountsWithoutALength) {
    ExpectFailure("db:InsertSpaces(-1)", {});
    // number('x') is NaN in XPath, which fails every ordinary range comparison; the count has to
    // be refused all the same. The next count, 3000000000, lies above the 32-bit signed maximum of
    // 2147483647.
    ExpectFailure("db:InsertSpaces(number('x'))", {});
    ExpectFailure("db:InsertSpaces(3000000000)", {});
}

TEST(NumberFunctions, HexadecimalAndBases) {
    // HexToInt wants a lower-case 0x once blanks are trimmed, reads up to the first character that
    // is no hex digit ("0x1G" gives 1) and yields a signed 32-bit value, so 0xFFFFFFFF is -1.
    // HexToNumber takes the digits with or without the prefix. For the unfolded letters in
    // ConvertNumToDecimalBase, "ff" is 47 * 16 + 47 = 799 and "a" is 97 - 55 = 42.
    ExpectRows({
        {"db:HexToInt($a)", {"ff"}, ""},
        {"db:HexToInt($a)", {"0XFF"}, ""},
        {"db:HexToInt($a)", {""}, ""},
        {"db:HexToInt($a)", {"  0xff "}, "255"},
        {"db:HexToInt($a)", {"0xFFFFFFFF"}, "-1"},
        {"db:HexToInt($a)", {"0x1G"}, "1"},
        {"db:HexToInt($a)", {"0x"}, "0"},
        {"db:IntToHex($a)", {""}, ""},
        {"db:IntToHex($a)", {"0"}, "0"},
        {"db:IntToHex($a)", {"255"}, "FF"},
        {"db:IntToHex($a)", {"-1"}, "FFFFFFFF"},
        {"db:IntToHex($a)", {"12abc"}, "C"},
        {"db:HexToNumber($a)", {"FF"}, "255"},
        {"db:HexToNumber($a)", {"0x1A"}, "26"},
        {"db:HexToBin($a)", {"1a"}, "00011010"},
        {"db:HexToBin($a)", {"1g"}, ""},
        {"db:HexToBin($a)", {""}, ""},
        {"db:ConvertNumToDecimalBase($a, $b)", {"FF", "16"}, "255"},
        {"db:ConvertNumToDecimalBase($a, $b)", {"1010", "2"}, "10"},
        {"db:ConvertNumToDecimalBase($a, $b)", {"", "16"}, "0"},
        // Lower-case letters are not folded: "f" counts 102 - 55 = 47.
        {"db:ConvertNumToDecimalBase($a, $b)", {"ff", "16"}, "799"},
        {"db:ConvertNumToDecimalBase($a, $b)", {"a", "16"}, "42"},
        {"db:ConvertDecimalNumToNewBase($a, $b)", {"10", "2"}, "1010"},
        {"db:ConvertDecimalNumToNewBase($a, $b)", {"255", "16"}, "FF"},
        {"db:ConvertDecimalNumToNewBase($a, $b)", {"35", "36"}, "Z"},
        {"db:ConvertDecimalNumToNewBase($a, $b)", {"0", "2"}, "0"},
        {"db:ConvertDecimalNumToNewBase($a, $b)", {"none", "2"}, "0"},
        {"db:ConvertDecimalNumToNewBase($a, $b)", {"10", "1"}, ""},
    });
}

TEST(NumberFunctions, HexEscapesAsCharTerms) {
    // The doubled backslash puts a literal backslash into the text. An escape may take three
    // digits: \x0E1 is read as 0x0E1, 225, while \x0D ends after two and leaves the 1 as text. Two
    // adjacent escapes get an empty literal between their CHAR terms.
    ExpectRows({
        {"db:ConvertHexNumToChar($a)", {"abc"}, "'abc'"},
        {"db:ConvertHexNumToChar($a)", {""}, "''"},
        {"db:ConvertHexNumToChar($a)", {"\\x41"}, "CHAR(65)"},
        {"db:ConvertHexNumToChar($a)", {"A\\x0Db"}, "'A' + CHAR(13) + 'b'"},
        {"db:ConvertHexNumToChar($a)", {"\\x0D\\x0A"}, "CHAR(13) + '' + CHAR(10)"},
        {"db:ConvertHexNumToChar($a)", {"\\x0D1"}, "CHAR(13) + '1'"},
        {"db:ConvertHexNumToChar($a)", {"\\x0E1"}, "CHAR(225)"},
        {"db:ConvertHexNumToChar($a)", {"a\\x0a"}, "'a' + CHAR(10)"},
        {"db:ConvertHexNumToChar($a)", {"\\xg"}, "'\\xg'"},
    });
}

TEST(NumberFunctions, CharactersAndEscapeNames) {
    // A code point above U+FFFF comes out as a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose
    // upper ten bits 0x3D give D83D and whose lower ten bits 0x200 give DE00. PowerOfNum(2, 8) is
    // the exponent that turns 2 into 8, hence 3.
    ExpectRows({
        {"db:Ascii2Str(65)", {}, "A"},
        {"db:Ascii2Str(65.9)", {}, "A"},
        {"db:Ascii2Str(39)", {}, "\\'"},
        {"db:Ascii2Str(10)", {}, "\\n"},
        {"db:Ascii2Str(0)", {}, "\\0"},
        {"db:Ascii2Str(3)", {}, "\\x3"},
        {"db:Ascii2Str(14)", {}, "\\xe"},
        {"db:Ascii2Str(127)", {}, "\\x7f"},
        {"db:Ascii2Str(233)", {}, "\xC3\xA9"},
        {"db:Unicode2Str(8364)", {}, "\xE2\x82\xAC"},
        {"db:Unicode2Str(128512)", {}, "\xF0\x9F\x98\x80"},
        {"db:Unicode2Str(31)", {}, "\\x1f"},
        {"db:Unicode2Str(-1)", {}, ""},
        {"db:UTF8ToUnicodeCP($a)", {"a\xC3\xA9\xE2\x82\xAC"}, "a\\u00E9\\u20AC"},
        {"db:UTF8ToUnicodeCP($a)", {"\xF0\x9F\x98\x80"}, "\\uD83D\\uDE00"},
        {"db:UTF8ToUnicodeCP($a)", {"\x7F"}, "\\u007F"},
        {"db:UTF8ToUnicodeCP($a)", {""}, ""},
        {"db:PowerOfNum(2, 8)", {}, "3"},
        {"db:abs(-2.5)", {}, "2.5"},
        {"db:abs(-0)", {}, "0"},
        {"db:abs(-1 div 0)", {}, "Infinity"},
        {"db:abs(number('x'))", {}, "NaN"},
    });
}

// A byte that is not valid UTF-8 never reaches a stylesheet parameter, so
// the decoding failure is shown on the operation itself.
TEST(NumberFunctions, InvalidUtf8FailsTheDecodingFunctions) {
    TransformContext context;
    Extensions ext(context);
    // The 0xC3 opens a two-byte sequence that the text ends before completing. Called directly,
    // the operation lets its exception through; a stylesheet call would show it as an XPath error
    // instead.
    EXPECT_THROW(ext.UTF8ToUnicodeCP(Vqe::U8CString("a\xC3")), std::range_error);
    EXPECT_THROW(ext.IsComments(Vqe::U8CString("\xFF")), std::range_error);
    // -23 and 233 are the same byte, as 256 - 23 = 233. The negative argument gives that single
    // raw byte, whereas Ascii2Str(233) in the table above gives the two-byte UTF-8 letter.
    EXPECT_EQ(std::string(ext.Ascii2Str(-23).str()), std::string(1, static_cast<char>(233)));
}

// XPath shows numbers with fewer digits; the value itself is not rounded.
TEST(NumberFunctions, PowerOfNumIsNotRounded) {
    TransformContext context;
    Extensions ext(context);
    // EXPECT_EQ compares doubles exactly, so a change of the calculation that yields a plain 3
    // here fails the test.
    EXPECT_EQ(ext.PowerOfNum(10, 1000), 2.9999999999999996);
    EXPECT_EQ(ext.PowerOfNum(2, 8), 3.0);
    // NaN is unequal even to itself, so this needs isnan rather than EXPECT_EQ.
    EXPECT_TRUE(std::isnan(ext.PowerOfNum(2, -1)));
}

TEST(XmlEscaping, EscapeAndItsInverse) {
    TransformContext context;
    Extensions ext(context);
    EXPECT_EQ(ext.EscapeXML("a<b & 'c'").str(), "a&lt;b &amp; &apos;c&apos;");
    // XML 1.0 does not allow a form feed or the byte 0x10, not even as a character reference, so
    // such bytes travel as marker words that StrDeescapeXML turns back.
    EXPECT_EQ(ext.EscapeXML("a\fb").str(), "aMORVANE_CONTROL_BYTE_0C_REPLACERb");
    EXPECT_EQ(ext.EscapeXML("\x10").str(), "MORVANE_DATA_LINK_ESCAPE_REPLACER");
    // Unescaping removes one level only. If the ampersand were decoded first and the result
    // scanned again, this text would end up as a bare "<".
    EXPECT_EQ(ext.StrDeescapeXML("&amp;lt;").str(), "&lt;");
    EXPECT_EQ(ext.StrDeescapeXML("&lt;x&gt;").str(), "<x>");
    EXPECT_EQ(ext.StrDeescapeXML("MORVANE_DATA_LINK_ESCAPE_REPLACER").str(), "\x10");
    // Round trip: texts that already look escaped, such as "&amp;&lt;" or "&#xD;", must come back
    // unchanged, which holds only if their own ampersand is escaped too.
    for (const char* text : {"a<b & 'c' \"d\"", "&amp;&lt;", "x\x10y", "p\fq\x01r", "\xC3\xA9<&>", "c\rd\r\n", "&#xD;"})
        EXPECT_EQ(ext.StrDeescapeXML(ext.EscapeXML(text)).str(), text);
    ExpectRows({
        {"db:StrEscapeXML($a)", {"<\xC3\xA9>"}, "&lt;\xC3\xA9&gt;"},
        {"db:StrDeescapeXML($a)", {"&quot;&apos;&amp;"}, "\"'&"},
    });
}

TEST(RegularExpressions, TestMatchAndReplace) {
    // Flags are compared as a whole, so "gi" stays case-sensitive. ReplaceStr cuts its mode to an
    // integer, 1.9 to 1, and mode 3 returns the text untouched. In FindCommon a position past
    // either text gives the empty text, and the last row returns the letter of the first argument
    // although the second holds another one.
    ExpectRows({
        {"db:RegExpTest($a, $b, $c)", {"SELECT x", "select", "i"}, "true"},
        {"db:RegExpTest($a, $b, $c)", {"SELECT x", "select", "I"}, "true"},
        {"db:RegExpTest($a, $b, $c)", {"SELECT x", "select", ""}, "false"},
        {"db:RegExpTest($a, $b, $c)", {"SELECT x", "select", "gi"}, "false"},
        {"db:RegExpTest($a, $b, $c)", {"SELECT x", "^SEL", ""}, "true"},
        {"db:RegExpTest($a, $b, $c)", {"SELECT x", "x$", ""}, "true"},
        {"db:RegexMatch($a, $b)", {"abc", "b"}, "false"},
        {"db:RegexMatch($a, $b)", {"abc", "a.c"}, "true"},
        {"db:RegexReplace($a, $b, $c)", {"a1b22", "\\d+", "<$&>"}, "a<1>b<22>"},
        {"db:RegexReplace($a, $b, $c)", {"k=v", "(\\w)=(\\w)", "$2=$1 $$"}, "v=k $"},
        {"db:RegexReplace($a, $b, $c)", {"a1", "(", "x"}, ""},
        {"db:ReplaceStr($a, $b, $c, 0)", {"a.b.c", ".", "_"}, "a_b_c"},
        {"db:ReplaceStr($a, $b, $c, 1)", {"a.b.c", ".", "_"}, "a_b.c"},
        {"db:ReplaceStr($a, $b, $c, 2)", {"a.b.c", ".", "_"}, "a.b_c"},
        {"db:ReplaceStr($a, $b, $c, 3)", {"a.b.c", ".", "_"}, "a.b.c"},
        {"db:ReplaceStr($a, $b, $c, 1.9)", {"a.b.c", ".", "_"}, "a_b.c"},
        {"db:ReplaceStr($a, $b, $c, 0)", {"a.b.c", "", "_"}, "a.b.c"},
        {"db:FindCommon($a, $b, $c)", {"abcdef", "abcxyz", "0"}, "abc"},
        {"db:FindCommon($a, $b, $c)", {"abcdef", "abcxyz", " 1 "}, "bc"},
        {"db:FindCommon($a, $b, $c)", {"abcdef", "abcxyz", "3"}, ""},
        {"db:FindCommon($a, $b, $c)", {"abcdef", "abcxyz", "7"}, ""},
        {"db:FindCommon($a, $b, $c)", {"\xC3\xA9" "1", "\xC3\xBC" "2", "0"}, "\xC3\xA9"},
    });
    // The same "(" that RegexReplace turns into the empty text fails here, because RegExpTest and
    // RegexMatch do not catch the exception of the regex constructor.
    ExpectFailure("db:RegExpTest('a', '(', '')", {});
    ExpectFailure("db:RegexMatch('a', '(')", {});
    // The position -1 passes the length checks, which only look for values that are too large, and
    // then reaches the throw for negative positions.
    ExpectFailure("db:FindCommon('abc', 'abd', '-1')", {});
}

TEST(RegularExpressions, RegexReplaceTracesAPatternThatDoesNotCompile) {
    TransformContext context;
    auto run = RunTextCall(context, TextCall{"db:RegexReplace('a', '(', 'x')", {}});
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.traces.find("\nRegexReplace: a, (, x\n"), std::string::npos) << run.traces;
    // Different first and last hits prove two traces: the one with the arguments on entry and the
    // one with the exception's message from the catch block.
    EXPECT_NE(run.traces.find("\nRegexReplace: "), run.traces.rfind("\nRegexReplace: ")) << run.traces;
}

// The ECMAScript search runs without recursing per character: a long text
// neither overflows the stack nor is cut short.
TEST(RegularExpressions, ECMAScriptSearchOverAMebibyte) {
    TransformContext context;
    Extensions ext(context);
    // 1048576 characters, "abab...", with the final b replaced by c. At 4 KiB a block, the default
    // 1024 blocks would leave the matcher 4 bytes of backtracking state per character; the 65536
    // set in RegexOperations.cpp leave 256.
    std::string text(1 << 20, 'a');
    for (size_t i = 1; i < text.size(); i += 2)
        text[i] = 'b';
    text.back() = 'c';
    EXPECT_TRUE(ext.RegExpTest(text, "(a|b)*c", ""));
    // The unanchored search could also succeed from a later start, down to the lone c. The anchors
    // force one match over the entire text.
    EXPECT_TRUE(ext.RegExpTest(text, "^(a|b)*c$", ""));
}

TEST(RegularExpressions, MatchListsAsNodes) {
    TransformContext context;
    // Yields item count, whole match of the first item, group 1 of the last item and group 2 of
    // the first, joined by colons. An absent attribute reads as empty text, so a missing group and
    // an empty one look alike.
    auto items = [&](const std::string& text, const std::string& pattern, const std::string& flags) {
        return RunTextCall(context, TextCall{"concat(count(db:RegExp2Nodeset($a, $b, $c)/Items/Item), ':',"
                                             " db:RegExp2Nodeset($a, $b, $c)/Items/Item[1]/@res0, ':',"
                                             " db:RegExp2Nodeset($a, $b, $c)/Items/Item[last()]/@res1, ':',"
                                             " db:RegExp2Nodeset($a, $b, $c)/Items/Item[1]/@res2)",
                                             {text, pattern, flags}});
    };
    EXPECT_EQ(items("a=1;b=", "(\\w+)=(\\w*)", "").output, "2:a=1:b:1");
    // A group that takes no part keeps its number: res1 is empty and the digit stays in res2.
    EXPECT_EQ(items("x=1", "(y)?x=(\\d)", "").output, "1:x=1::1");
    EXPECT_EQ(items("none", "\\d", "").output, "0:::");
    EXPECT_EQ(items("it's", "\\w+'(\\w)", "").output, "1:it's:s:");
    EXPECT_EQ(items("ABC", "b", "i").output, "1:B::");
    // The match is an attribute value: the parser reads its line feed as a blank.
    EXPECT_EQ(items("a\nb", "a.b", "s").output, "1:a b::");
    // Without "s" the dot stops at a line feed, yet the next check shows that "^" matches after
    // one with no flag given.
    EXPECT_EQ(items("a\nb", "a.b", "").output, "0:::");
    EXPECT_EQ(items("a\nb", "^b", "").output, "1:b::");
    // A pattern that matches the empty text ends; the items are the empty
    // matches between the characters, multi-byte ones kept whole.
    EXPECT_EQ(items("\xC3\xA9\xC3\xA9", "x*", "").output, "3:::");
    // A pattern that does not compile gives an empty list.
    auto run = RunTextCall(context, TextCall{"count(db:RegExp2Nodeset('a', '(', '')/Items)", {}});
    EXPECT_EQ(run.output, "1");
    // The length is traced before parsing; 15 fits an empty list written as an opening and a
    // closing Items tag, 7 and 8 characters.
    EXPECT_NE(run.traces.find("\nTranslator> RegExp2Nodeset, 15 symbols nodeset"), std::string::npos) << run.traces;
}

TEST(RegularExpressions, DelimitedStringsAsNodes) {
    TransformContext context;
    // Yields token count, second token, last token and the name of the root element, which tells a
    // parsed list from the error node.
    auto strings = [&](const std::string& text, const std::string& delimiters) {
        return RunTextCall(context, TextCall{"concat(count(db:ParseDelimitedString($a, $b)/strings/string), '|',"
                                             " db:ParseDelimitedString($a, $b)/strings/string[2], '|',"
                                             " db:ParseDelimitedString($a, $b)/strings/string[last()],"
                                             " '|', name(db:ParseDelimitedString($a, $b)/*))",
                                             {text, delimiters}})
            .output;
    };
    // The trailing semicolons are dropped before splitting, whatever the delimiters; blanks and
    // empty tokens stay, giving "a", " b", "" and "c".
    EXPECT_EQ(strings("a, b,,c;;", ","), "4| b|c|strings");
    // Nothing is left after the semicolons go, but the loop adds a token before it tests for the
    // end, so the list holds one empty string.
    EXPECT_EQ(strings(";;", ","), "1|||strings");
    EXPECT_EQ(strings("a;b", ";"), "2|b|b|strings");
    // The delimiters are a set of single characters, each of which cuts, not one separator string.
    EXPECT_EQ(strings("a,b;c", ",;"), "3|b|c|strings");
    EXPECT_EQ(strings("a,b", ""), "1||a,b|strings");
    EXPECT_EQ(strings("a,", ","), "2|||strings");
    // Tokens are not escaped: a "<" gives the context's error node.
    EXPECT_EQ(strings("a<b", ","), "0|||Error");
}

} // namespace
} // namespace xsltwrap
