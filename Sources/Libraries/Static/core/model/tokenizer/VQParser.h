// VQParser: a small tokenizer whose words come from its owner.
//
// The owner fills the keyword, operator and delimiter lists after
// construction; the tokenizer itself knows only the token kinds and the six
// special signs. Texts are bytes: a byte of 0x80 or above may stand inside a
// quoted string and begins no token elsewhere.
//
//   VQParser p;
//   p.m_keywords = {"foreach", "in"};
//   p.m_operators = {"=", "<>"};
//   p.m_delimiters = {' ', '\n', '\t'};
//   std::vector<VQToken> tokens = p.Parse("foreach x in t");  // throws Vqe::VQException*
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VQToken {
    enum Kind : int32_t {
        None = 0,
        Keyword = 1,
        String = 2,
        Number = 3,
        HexNumber = 4,
        Point = 5,
        Comma = 6,
        Operator = 7,
        Null = 8,
        OpenBrace = 9,
        CloseBrace = 10,
        OpenParen = 11,
        CloseParen = 12,
        Identifier = 13,
    };
    int32_t kind = None;
    std::string text;
};

class VQParser {
public:
    VQParser();
    ~VQParser();

    // Every lexical error is a Vqe::VQException* (code -993) whose message
    // is the step's message followed by up to 100 characters of the text
    // where reading stopped.
    std::vector<VQToken> Parse(std::string text);
    // Rebuilds the operator characters from the operators.
    void SetSigns();

    std::vector<std::string> m_keywords;
    std::vector<std::string> m_operators;
    std::vector<char> m_operatorChars;
    std::vector<char> m_delimiters;
    std::vector<char> m_specialSigns;

    using Pos = std::string::const_iterator;
    VQToken GetNext(Pos& pos, Pos end);
    VQToken GetString(Pos& pos, Pos end);
    VQToken GetIdentifier(Pos& pos, Pos end);
    VQToken GetOperator(Pos& pos, Pos end);
    VQToken GetHexNumber(Pos& pos, Pos end);
    VQToken GetNumber(Pos& pos, Pos end);
    VQToken GetSpecialSign(Pos& pos, Pos end);
    // Throws unless c may follow a string, word or number.
    void CheckDelims(char c);

private:
    static bool In(const std::vector<char>& list, char c);
};
