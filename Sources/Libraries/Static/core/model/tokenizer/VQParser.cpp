#include "tokenizer/VQParser.h"

#include "buffers/VQException.h"

#include <algorithm>
#include <memory>

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

VQParser::VQParser() : m_specialSigns{'{', '}', '(', ')', '.', ','} {}

VQParser::~VQParser() = default;

bool VQParser::In(const std::vector<char>& list, char c)
{
    return std::find(list.begin(), list.end(), c) != list.end();
}

void VQParser::SetSigns()
{
    m_operatorChars.clear();
    for (const std::string& op : m_operators)
        for (char c : op)
            if (!In(m_operatorChars, c))
                m_operatorChars.push_back(c);
}

std::vector<VQToken> VQParser::Parse(std::string text)
{
    SetSigns();
    std::vector<VQToken> tokens;
    Pos pos = text.cbegin();
    const Pos end = text.cend();
    for (;;) {
        while (pos != end && In(m_delimiters, *pos))
            ++pos;
        if (pos == end)
            return tokens;
        try {
            tokens.push_back(GetNext(pos, end));
        } catch (Vqe::VQException* e) {
            std::unique_ptr<Vqe::VQException> owned(e);
            const std::string rest(pos, pos + std::min<std::ptrdiff_t>(100, end - pos));
            VQ_THROW(-993, "%s: '%s'", owned->ErrMsg(), rest.c_str());
        }
    }
}

VQToken VQParser::GetNext(Pos& pos, Pos end)
{
    const char c = *pos;
    if (c == '\'')
        return GetString(pos, end);
    if (IsLetter(c))
        return GetIdentifier(pos, end);
    if (In(m_operatorChars, c))
        return GetOperator(pos, end);
    if (c == '0' && pos + 1 != end && (pos[1] == 'x' || pos[1] == 'X'))
        return GetHexNumber(pos, end);
    if (c == '-' || IsDigit(c))
        return GetNumber(pos, end);
    if (In(m_specialSigns, c))
        return GetSpecialSign(pos, end);
    VQ_THROW(-993, "Unexpected character '%c'", c);
}

void VQParser::CheckDelims(char c)
{
    if (In(m_delimiters, c) || In(m_specialSigns, c) || In(m_operatorChars, c))
        return;
    VQ_THROW(-993, "Unexpected character '%c'", c);
}

VQToken VQParser::GetString(Pos& pos, Pos end)
{
    VQToken token{VQToken::String, {}};
    ++pos;
    for (;;) {
        if (pos == end)
            VQ_THROW(-993, "Unexpected end of the script");
        if (*pos == '\'') {
            if (pos + 1 != end && pos[1] == '\'') {
                token.text += '\'';
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        token.text += *pos++;
    }
    if (pos != end)
        CheckDelims(*pos);
    return token;
}

VQToken VQParser::GetIdentifier(Pos& pos, Pos end)
{
    const Pos start = pos++;
    while (pos != end && (IsLetter(*pos) || IsDigit(*pos)))
        ++pos;
    if (pos != end)
        CheckDelims(*pos);
    VQToken token{VQToken::Identifier, std::string(start, pos)};
    if (std::find(m_keywords.begin(), m_keywords.end(), token.text) != m_keywords.end())
        token.kind = VQToken::Keyword;
    else if (token.text == "null")
        token.kind = VQToken::Null;
    return token;
}

VQToken VQParser::GetOperator(Pos& pos, Pos end)
{
    const Pos start = pos;
    while (pos != end && In(m_operatorChars, *pos))
        ++pos;
    VQToken token{VQToken::Operator, std::string(start, pos)};
    if (std::find(m_operators.begin(), m_operators.end(), token.text) == m_operators.end())
        VQ_THROW(-993, "Unexpected operator '%s'", token.text.c_str());
    return token;
}

VQToken VQParser::GetHexNumber(Pos& pos, Pos end)
{
    const Pos start = pos;
    pos += 2;
    while (pos != end && (IsDigit(*pos) || (*pos >= 'A' && *pos <= 'F')))
        ++pos;
    if (pos != end)
        CheckDelims(*pos);
    return {VQToken::HexNumber, std::string(start, pos)};
}

VQToken VQParser::GetNumber(Pos& pos, Pos end)
{
    const Pos start = pos++;
    while (pos != end && IsDigit(*pos))
        ++pos;
    if (pos != end)
        CheckDelims(*pos);
    return {VQToken::Number, std::string(start, pos)};
}

VQToken VQParser::GetSpecialSign(Pos& pos, Pos)
{
    const char c = *pos++;
    switch (c) {
    case '.': return {VQToken::Point, "."};
    case ',': return {VQToken::Comma, ","};
    case '{': return {VQToken::OpenBrace, "{"};
    case '}': return {VQToken::CloseBrace, "}"};
    case '(': return {VQToken::OpenParen, "("};
    default: return {VQToken::CloseParen, ")"};
    }
}
