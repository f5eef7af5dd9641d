// Marker words of control characters in quoted literals.
#include "strings/MarkerWords.h"

#include <boost/algorithm/string/iter_find.hpp>
#include <boost/algorithm/string/regex.hpp>
#include <boost/regex.hpp>

#include <vector>

namespace VQDB {

namespace {

struct MarkerWord {
    const char* word;
    const char* constant;
};

// Applied in this order: a marker word that contains another one must be
// handled first (none does today, but the order is part of the output).
const MarkerWord kMarkerWords[] = {
    {"MORVANE_REPLACE_INFORMATION_SEPARATOR_FOUR", "Sep.D"},  // 0x1C
    {"MORVANE_REPLACE_INFORMATION_SEPARATOR_THREE", "Sep.C"}, // 0x1D
    {"MORVANE_REPLACE_INFORMATION_SEPARATOR_TWO", "Sep.B"},   // 0x1E
    {"MORVANE_REPLACE_INFORMATION_SEPARATOR_ONE", "Sep.A"},   // 0x1F
    {"MORVANE_REPLACE_ESCAPE", "Sep.E"},                      // 0x1B
    {"MORVANE_REPLACE_SUBSTITUTE", "Sep.F"},                  // 0x1A
    {"MORVANE_REPLACE_END_OF_MEDIUM", "Sep.G"},               // 0x19
    {"MORVANE_REPLACE_CANCEL", "Sep.H"},                      // 0x18
};

} // namespace

void HandleMorvaneReplaceSymbols(std::string& text)
{
    // Rewrites one literal (quotes included) for one marker word; false when
    // the word does not occur in it.
    const auto rewrite = [](std::string& literal, const boost::regex& word, const char* constant) {
        std::vector<std::string> pieces;
        boost::algorithm::iter_split(pieces, literal, boost::algorithm::regex_finder(word));
        if (pieces.size() < 2) return false;
        literal.clear();
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const std::string& piece = pieces[k];
            if (k == 0) {
                if (piece != "\"") literal += piece + "\" + ";
                literal += constant;
            } else if (k + 1 < pieces.size()) {
                literal += " + \"" + piece + "\" + " + constant;
            } else if (piece != "\"") {
                literal += " + \"" + piece;
            }
        }
        return true;
    };

    static const std::vector<boost::regex> words = [] {
        std::vector<boost::regex> compiled;
        for (const auto& m : kMarkerWords) compiled.emplace_back(m.word);
        return compiled;
    }();

    const std::string source = text;
    std::string result;
    result.reserve(source.size());
    std::size_t p = 0;
    for (;;) {
        const std::size_t open = source.find('"', p);
        if (open == std::string::npos) break;
        std::size_t close = source.find('"', open + 1);
        while (close != std::string::npos && source[close - 1] == '\\') close = source.find('"', close + 1);
        if (close == std::string::npos) break;

        result.append(source, p, open - p);
        std::string literal = source.substr(open, close - open + 1);
        p = close + 1;
        bool changed = false;
        for (std::size_t k = 0; k < words.size(); ++k)
            changed = rewrite(literal, words[k], kMarkerWords[k].constant) || changed;
        if (changed)
            result += "(" + literal + ")";
        else
            result += literal;
    }
    result.append(source, p, std::string::npos);
    text = std::move(result);
}

} // namespace VQDB
