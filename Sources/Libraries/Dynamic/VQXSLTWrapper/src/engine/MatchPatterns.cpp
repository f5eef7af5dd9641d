#include "engine/MatchPatterns.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace xsltwrap {

namespace {

constexpr const char* kXslNamespace = "http://www.w3.org/1999/XSL/Transform";

bool IsNameChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '-' || c == '.' || u >= 0x80;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Walks XPath text outside its string literals: each(at, c, brackets, parens)
// sees every other character, and the quote that opens each string, with the
// depth of brackets and of parentheses outside brackets before that character.
// False when each says so, or when the text does not close what it opens.
template <class Each>
bool WalkOutsideStrings(const std::string& text, Each each)
{
    int brackets = 0, parens = 0;
    char quote = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (!each(at, c, brackets, parens))
            return false;
        if (c == '\'' || c == '"')
            quote = c;
        else if (c == '[')
            ++brackets;
        else if (c == ']' && --brackets < 0)
            return false;
        else if (brackets == 0 && c == '(')
            ++parens;
        else if (brackets == 0 && c == ')')
            --parens;
    }
    return quote == 0 && brackets == 0 && parens == 0;
}

// The words of a predicate at its own level: outside strings, nested
// predicates and parentheses are passed over by Level().
struct Scan {
    const std::string& text;
    // Calls each(at, char) for the characters at the predicate's own level;
    // a nested predicate's closing bracket is the first character back at it.
    template <class Each>
    bool Level(Each each) const
    {
        return WalkOutsideStrings(text, [&](std::size_t at, char c, int brackets, int parens) {
            if (c == '\'' || c == '"')
                return brackets != 0 || parens != 0 || each(at, c);
            if (c == '[')
                return true;
            return brackets != (c == ']' ? 1 : 0) || each(at, c);
        });
    }
};

// Whether the word at `at` in text, of `length` characters, stands alone.
bool WordAt(const std::string& text, std::size_t at, const char* word)
{
    const std::size_t length = std::strlen(word);
    if (text.compare(at, length, word) != 0)
        return false;
    if (at > 0 && (IsNameChar(text[at - 1]) || text[at - 1] == ':'))
        return false;
    return at + length >= text.size() || !(IsNameChar(text[at + length]) || text[at + length] == ':');
}

// Whether the name that starts at `at` is called: a "(" after it.
bool CalledAt(const std::string& text, std::size_t at, const char* name)
{
    if (!WordAt(text, at, name))
        return false;
    std::size_t next = at + std::strlen(name);
    while (next < text.size() && IsSpace(text[next]))
        ++next;
    return next < text.size() && text[next] == '(';
}

// A predicate that reads the node's position, at its own level (a nested
// predicate has positions of its own).
bool ReadsPosition(const std::string& predicate)
{
    bool reads = false;
    int parens = 0;
    Scan{predicate}.Level([&](std::size_t at, char c) {
        if (c == '(')
            ++parens;
        else if (c == ')')
            --parens;
        if (CalledAt(predicate, at, "position") || CalledAt(predicate, at, "last"))
            reads = true;
        return !reads;
    });
    return reads;
}

// Whether a predicate's value is never a number (a number compares with the
// node's position): a comparison or "and"/"or" outside its parentheses, one
// of the functions of a boolean around it all, or a location path alone.
bool NeverNumber(const std::string& raw)
{
    std::size_t first = raw.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return false;
    const std::string text = raw.substr(first, raw.find_last_not_of(" \t\r\n") - first + 1);
    bool boolean = false;
    bool path = true;
    int parens = 0;
    char before = 0;  // the last character seen outside blanks
    const bool fine = Scan{text}.Level([&](std::size_t at, char c) {
        if (c == '(') {
            ++parens;
            path = false;
        } else if (c == ')') {
            --parens;
        } else if (parens == 0) {
            if (c == '=' || c == '<' || c == '>' || (c == '!' && at + 1 < text.size() && text[at + 1] == '='))
                boolean = true;
            if ((WordAt(text, at, "and") || WordAt(text, at, "or")) && at > 0 && IsSpace(text[at - 1]) &&
                before != 0 && !std::strchr("/@:([,|", before))
                boolean = true;
            if (c == '$' || c == '\'' || c == '"' || c == '+' || WordAt(text, at, "div") || WordAt(text, at, "mod"))
                path = false;
            if (c == '-' && (at == 0 || !IsNameChar(text[at - 1])))
                path = false;
            if (c == '*' && before != 0 && !std::strchr("/@:|", before))
                path = false;
            if (std::isdigit(static_cast<unsigned char>(c)) && (at == 0 || !IsNameChar(text[at - 1])))
                path = false;
        }
        if (!IsSpace(c))
            before = c;
        return true;
    });
    if (!fine)
        return false;
    if (boolean || path)
        return true;
    // A boolean function whose parentheses close at the end.
    for (const char* name : {"not", "boolean", "contains", "starts-with", "true", "false", "lang"}) {
        if (!CalledAt(text, 0, name))
            continue;
        int depth = 0;
        std::size_t close = std::string::npos;
        Scan{text}.Level([&](std::size_t at, char c) {
            if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0 && close == std::string::npos)
                close = at;
            return true;
        });
        return close == text.size() - 1;
    }
    return false;
}

bool Joinable(const std::string& predicate) { return !ReadsPosition(predicate) && NeverNumber(predicate); }

// The predicates of the pattern's steps: their contents, where they begin
// ('[') and end (past ']').
struct Predicate {
    std::size_t begin, end;
};

} // namespace

std::string JoinPredicates(const std::string& pattern)
{
    std::vector<Predicate> predicates;
    std::size_t open = 0;
    const bool balanced = WalkOutsideStrings(pattern, [&](std::size_t at, char c, int brackets, int parens) {
        if (c == '[' && brackets == 0 && parens == 0)
            open = at;
        else if (c == ']' && brackets == 1 && parens == 0)
            predicates.push_back({open, at + 1});
        return true;
    });
    if (!balanced)
        return pattern;

    std::string out;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < predicates.size();) {
        // The run of predicates with nothing but blanks between them.
        std::size_t j = i + 1;
        while (j < predicates.size() &&
               pattern.find_first_not_of(" \t\r\n", predicates[j - 1].end) == predicates[j].begin)
            ++j;
        bool join = j - i >= 2;
        for (std::size_t k = i; join && k < j; ++k)
            join = Joinable(pattern.substr(predicates[k].begin + 1, predicates[k].end - predicates[k].begin - 2));
        if (join) {
            out.append(pattern, copied, predicates[i].begin - copied);
            out += '[';
            for (std::size_t k = i; k < j; ++k) {
                if (k > i)
                    out += " and ";
                out += '(';
                out.append(pattern, predicates[k].begin + 1, predicates[k].end - predicates[k].begin - 2);
                out += ')';
            }
            out += ']';
            copied = predicates[j - 1].end;
        }
        i = j;
    }
    if (copied == 0)
        return pattern;
    out.append(pattern, copied, std::string::npos);
    return out;
}

int JoinMatchPredicates(xmlDocPtr stylesheet)
{
    int changed = 0;
    std::vector<xmlNodePtr> pending;
    if (xmlNodePtr root = xmlDocGetRootElement(stylesheet))
        pending.push_back(root);
    while (!pending.empty()) {
        xmlNodePtr node = pending.back();
        pending.pop_back();
        for (xmlNodePtr child = node->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE)
                pending.push_back(child);
        if (!node->ns || !node->ns->href || std::strcmp(reinterpret_cast<const char*>(node->ns->href), kXslNamespace) != 0 ||
            std::strcmp(reinterpret_cast<const char*>(node->name), "template") != 0)
            continue;
        xmlChar* match = xmlGetNoNsProp(node, BAD_CAST "match");
        if (!match)
            continue;
        const std::string before(reinterpret_cast<const char*>(match));
        xmlFree(match);
        const std::string after = JoinPredicates(before);
        if (after != before) {
            xmlSetNsProp(node, nullptr, BAD_CAST "match", BAD_CAST after.c_str());
            ++changed;
        }
    }
    return changed;
}

} // namespace xsltwrap
