// Hand-written parse trees for the formatter's tests, in the form the parser
// plug-in writes them: grammar elements, tokens with type="TOKEN", and the
// text between tokens in T__SPACE tokens.
#pragma once

#include <initializer_list>
#include <string>

namespace converter::testing {

inline std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// A token.
inline std::string T(const std::string& name, const std::string& text)
{
    return "<" + name + " type=\"TOKEN\">" + Escaped(text) + "</" + name + ">";
}

// A whitespace token.
inline std::string S(const std::string& text) { return T("T__SPACE", text); }

// A grammar element around its children.
inline std::string E(const std::string& name, std::initializer_list<std::string> children)
{
    std::string out = "<" + name + ">";
    for (const auto& child : children)
        out += child;
    return out + "</" + name + ">";
}

} // namespace converter::testing
