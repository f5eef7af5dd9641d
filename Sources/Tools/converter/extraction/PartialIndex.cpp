/*
 * Finds the WHERE predicate of an index definition by scanning its text once, skipping quoted
 * parts and counting parentheses. ReadPartialIndex records the predicate's position and text in a
 * PartialIndex, which the other two functions take together with the definition. That position is
 * an offset, so both must be given the very text it was read from. OnlyKeyColumnsNotNull compares
 * the predicate with the key list, and WithoutPredicate cuts it out.
 */
#include "extraction/PartialIndex.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace extraction {

namespace {

// Matches a whole word in any case; the word itself must be passed in capitals, since only the
// text is raised before comparing. UNIQUE is not found in UNIQUELY.
bool WordAt(std::string_view text, std::size_t at, std::string_view word)
{
    if (at + word.size() > text.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    // Both ends of the text are boundaries. Bytes from 0x80 up count as name characters, so a word
    // next to a UTF-8 letter is taken as part of a longer name.
    const auto boundary = [&](std::size_t i) {
        if (i >= text.size())
            return true;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        return !(std::isalnum(c) || c == '_' || c == '$' || c >= 0x80);
    };
    return (at == 0 || boundary(at - 1)) && boundary(at + word.size());
}

// The quote that closes the name or literal opened at `open` (a doubled
// quote inside stands for itself); the text's end when none does.
std::size_t ClosingQuote(std::string_view text, std::size_t open)
{
    const char quote = text[open];
    for (std::size_t i = open + 1; i < text.size(); ++i)
        if (text[i] == quote) {
            // In 'it''s' opened at 0, the quotes at 3 and 4 are a pair and are stepped over, so
            // the result is 6.
            if (i + 1 < text.size() && text[i + 1] == quote)
                ++i;
            else
                return i;
        }
    return text.size();
}

} // namespace

PartialIndex ReadPartialIndex(std::string_view text)
{
    PartialIndex partial;
    int depth = 0;
    // Turns true when the first outermost bracket closes. UNIQUE counts only before that and WHERE
    // only after it.
    bool columnsSeen = false;
    std::size_t end = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            // Lands on the closing quote, and the loop's increment moves past it; an unclosed
            // quote ends the scan.
            i = ClosingQuote(text, i);
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0)
                columnsSeen = true;
        } else if (depth == 0 && c == ';') {
            end = i;
            break;
        } else if (depth == 0 && !columnsSeen && WordAt(text, i, "UNIQUE")) {
            partial.unique = true;
        } else if (depth == 0 && columnsSeen && partial.where == std::string_view::npos && WordAt(text, i, "WHERE")) {
            partial.where = i;
        }
    }
    if (partial.where != std::string_view::npos) {
        // The 5 is the length of WHERE. In "CREATE INDEX i ON t (a) WHERE a > 0;" where is 24 and
        // end is 35, which leaves the 6 characters " a > 0", trimmed to "a > 0".
        std::string_view predicate = text.substr(partial.where + 5, end - partial.where - 5);
        while (!predicate.empty() && std::isspace(static_cast<unsigned char>(predicate.front())))
            predicate.remove_prefix(1);
        while (!predicate.empty() && std::isspace(static_cast<unsigned char>(predicate.back())))
            predicate.remove_suffix(1);
        partial.predicate = std::string(predicate);
    }
    return partial;
}

bool OnlyKeyColumnsNotNull(std::string_view text, const PartialIndex& partial)
{
    if (partial.where == std::string_view::npos)
        return false;
    // The key columns: the items of the bracketed list that ends last
    // before WHERE (pg_get_indexdef writes them "a, b").
    std::size_t close = text.rfind(')', partial.where);
    if (close == std::string_view::npos)
        return false;
    int depth = 0;
    std::size_t open = std::string_view::npos;
    // Walks back from the closing bracket to its partner, counting nested pairs. Testing before
    // decrementing lets the unsigned index reach 0 without wrapping.
    for (std::size_t i = close + 1; i-- > 0;) {
        if (text[i] == ')')
            ++depth;
        else if (text[i] == '(' && --depth == 0) {
            open = i;
            break;
        }
    }
    if (open == std::string_view::npos)
        return false;
    std::vector<std::string> keys;
    std::string item;
    // Runs up to and including the closing bracket, so that the last item is stored too. For (a,
    // "B c") the keys are a and "B c", quotes kept: only blanks at an item's ends are dropped.
    for (std::size_t i = open + 1; i <= close; ++i) {
        if (i == close || text[i] == ',') {
            while (!item.empty() && item.back() == ' ')
                item.pop_back();
            keys.push_back(item);
            item.clear();
        } else if (text[i] == '(' || text[i] == '\'') {
            return false;  // an expression key: left to the plain rule
        } else if (!(item.empty() && text[i] == ' ')) {
            item += text[i];
        }
    }
    // The predicate: terms "name IS NOT NULL" joined by AND, each in any
    // brackets; a quoted name that holds a bracket or AND is no such term.
    std::string predicate;
    // Brackets go first, so ((a IS NOT NULL) AND (b IS NOT NULL)) reads as two plain terms around
    // one AND.
    for (char c : partial.predicate)
        if (c != '(' && c != ')')
            predicate += c;
    std::size_t at = 0;
    bool any = false;
    while (at < predicate.size()) {
        while (at < predicate.size() && predicate[at] == ' ')
            ++at;
        std::size_t next = predicate.size();
        for (std::size_t i = at; i < predicate.size(); ++i)
            if (WordAt(predicate, i, "AND")) {
                next = i;
                break;
            }
        std::string term = predicate.substr(at, next - at);
        while (!term.empty() && term.back() == ' ')
            term.pop_back();
        const std::string tail = " IS NOT NULL";
        // A term no longer than the tail has no column name before it.
        if (term.size() <= tail.size())
            return false;
        std::string upper = term.substr(term.size() - tail.size());
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper != tail)
            return false;
        // Only the tail ignores case; the column must equal a key exactly, quotes included.
        const std::string column = term.substr(0, term.size() - tail.size());
        if (std::find(keys.begin(), keys.end(), column) == keys.end())
            return false;
        any = true;
        // Steps over the three letters of AND, or stops at the end after the last term.
        at = next == predicate.size() ? next : next + 3;
    }
    // An empty predicate has no terms and gives false.
    return any;
}

std::string WithoutPredicate(std::string_view text, const PartialIndex& partial)
{
    if (partial.where == std::string_view::npos)
        return std::string(text);
    // Blanks before WHERE go with the predicate. In the example with WHERE at 24, cut becomes 23
    // and rest 35, giving "CREATE INDEX i ON t (a);".
    std::size_t cut = partial.where;
    while (cut > 0 && std::isspace(static_cast<unsigned char>(text[cut - 1])))
        --cut;
    // The rest after the predicate: the statement's end and what follows.
    int depth = 0;
    // Without a closing semicolon nothing follows the predicate, so the tail is empty.
    std::size_t rest = text.size();
    // Follows the same quote and bracket rules as the reading scan, so a semicolon inside a
    // literal does not end the statement here either.
    for (std::size_t i = partial.where; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = ClosingQuote(text, i);
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && c == ';') {
            rest = i;
            break;
        }
    }
    return std::string(text.substr(0, cut)) + std::string(text.substr(rest));
}

} // namespace extraction
