#include "tokenizer/VQParser.h"

#include "buffers/VQException.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

VQParser MakeTokenizer(bool minusIsOperator = true)
{
    VQParser p;
    p.m_keywords = {"foreach", "in"};
    p.m_operators = {"&", "=", "<", ">", "<>", "<=", ">="};
    if (minusIsOperator)
        p.m_operators.push_back("-");
    p.m_delimiters = {' ', '\n', '\t'};
    return p;
}

// Tokens as "kind:text" joined by blanks, or "error: <message>".
std::string Tokenize(VQParser& p, const std::string& text)
{
    try {
        std::string out;
        for (const VQToken& t : p.Parse(text))
            out += (out.empty() ? "" : " ") + std::to_string(t.kind) + ":" + t.text;
        return out;
    } catch (Vqe::VQException* e) {
        std::unique_ptr<Vqe::VQException> owned(e);
        EXPECT_EQ(e->ErrCode(), -993);
        return std::string("error: ") + e->ErrMsg();
    }
}

TEST(VQParser, TokensAndLexicalErrors)
{
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {" \n\t ", ""},
        {"foreach x in T", "1:foreach 13:x 1:in 13:T"},
        {"Foreach NULL null", "13:Foreach 13:NULL 8:null"},
        {"''", "2:"},
        {"'it''s' 'b'", "2:it's 2:b"},
        {"'a'b", "error: Unexpected character 'b': 'b'"},
        {"ab'c'", "error: Unexpected character ''': ''c''"},
        {"12a", "error: Unexpected character 'a': 'a'"},
        {"0x1F 0XAB", "4:0x1F 4:0XAB"},
        {"0x1a", "error: Unexpected character 'a': 'a'"},
        {"0x", "4:0x"},
        {"a<>b", "13:a 7:<> 13:b"},
        {"a<=b", "13:a 7:<= 13:b"},
        {"=<", "error: Unexpected operator '=<': ''"},
        {"=<1", "error: Unexpected operator '=<': '1'"},
        {"x.c&0x0A=10", "13:x 5:. 13:c 7:& 4:0x0A 7:= 3:10"},
        {"-12", "7:- 3:12"},
        {"1.5", "3:1 5:. 3:5"},
        {"{}(),", "9:{ 10:} 11:( 12:) 6:,"},
        {"a\rb", "error: Unexpected character '\r': '\rb'"},
        {"a /* c */", "error: Unexpected character '/': '/* c */'"},
        {"'open", "error: Unexpected end of the script: ''"},
        {"\xC3\xA9", "error: Unexpected character '\xC3': '\xC3\xA9'"},
        {"'gr\xC3\xBC\xC3\x9F" "e'", "2:gr\xC3\xBC\xC3\x9F" "e"},
    };
    for (const Case& c : cases) {
        VQParser p = MakeTokenizer();
        EXPECT_EQ(Tokenize(p, c.text), c.expected) << c.text;
    }
}

TEST(VQParser, MinusJoinsTheNumberOnlyWhenItIsNoOperator)
{
    VQParser p = MakeTokenizer(false);
    EXPECT_EQ(Tokenize(p, "-12 = 3"), "3:-12 7:= 3:3");
    EXPECT_EQ(p.m_operatorChars, (std::vector<char>{'&', '=', '<', '>'}));
}

TEST(VQParser, ErrorQuotesAtMostAHundredCharacters)
{
    VQParser p = MakeTokenizer();
    const std::string rest = "/" + std::string(150, 'z');
    EXPECT_EQ(Tokenize(p, "a " + rest), "error: Unexpected character '/': '" + rest.substr(0, 100) + "'");
}

} // namespace
