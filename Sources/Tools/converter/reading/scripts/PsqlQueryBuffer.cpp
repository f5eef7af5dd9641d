// What psql holds in its query buffer where a meta-command stands inside a
// statement (PsqlQueryBuffer.h).
#include "reading/scripts/PsqlQueryBuffer.h"

#include "texthelpers/ScriptStatements.h"

#include <cctype>
#include <utility>

namespace reading {

namespace {

using Span = std::pair<std::size_t, std::size_t>;

bool WordIs(std::string_view word, std::string_view name)
{
    if (word.size() != name.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != name[i])
            return false;
    return true;
}

} // namespace

void ClearedStatementMarks(std::string_view script, std::vector<std::size_t>& wordBreaks,
                           std::vector<std::size_t>& bracketCloses)
{
    std::vector<std::size_t> breaks;
    std::vector<std::size_t> closes;
    // What psql reads as no statement text (literals, names, comments,
    // meta-commands, rows), reported before the statement they stand in.
    std::vector<Span> apart;
    VQDB::ForEachPsqlUnit(
        script,
        [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind != VQDB::PsqlUnitKind::Statement) {
                apart.emplace_back(unit.start, unit.end);
                return true;
            }
            if (unit.how == VQDB::PsqlStatementEnd::Cleared && unit.runs && unit.decided) {
                int depth = 0;
                std::size_t a = 0;
                for (std::size_t i = unit.start; i < unit.end; ++i) {
                    while (a < apart.size() && apart[a].second <= i)
                        ++a;
                    if (a < apart.size() && apart[a].first <= i) {
                        i = apart[a].second - 1;
                        continue;
                    }
                    const char c = script[i];
                    if (c == '(') {
                        ++depth;
                    } else if (c == ')' && depth > 0) {
                        --depth;
                    } else if (VQDB::IsScriptWordByte(c) && c != '$') {
                        std::size_t j = i;
                        while (j < unit.end && VQDB::IsScriptWordByte(script[j]))
                            ++j;
                        const std::string_view word = script.substr(i, j - i);
                        if (WordIs(word, "begin") || WordIs(word, "case"))
                            breaks.push_back(i + 2);
                        i = j - 1;
                    }
                }
                closes.insert(closes.end(), static_cast<std::size_t>(depth), unit.end);
            }
            apart.clear();
            return true;
        },
        true);
    if (!breaks.empty()) {
        std::vector<std::size_t> merged;
        merged.reserve(wordBreaks.size() + breaks.size());
        std::size_t w = 0, b = 0;
        while (w < wordBreaks.size() || b < breaks.size()) {
            const bool fromBreaks = w == wordBreaks.size() || (b < breaks.size() && breaks[b] < wordBreaks[w]);
            const std::size_t at = fromBreaks ? breaks[b++] : wordBreaks[w++];
            if (merged.empty() || merged.back() != at)
                merged.push_back(at);
        }
        wordBreaks = std::move(merged);
    }
    if (!closes.empty()) {
        std::vector<std::size_t> merged;
        merged.reserve(bracketCloses.size() + closes.size());
        std::size_t w = 0, b = 0;
        while (w < bracketCloses.size() || b < closes.size()) {
            const bool fromCloses = w == bracketCloses.size() || (b < closes.size() && closes[b] < bracketCloses[w]);
            merged.push_back(fromCloses ? closes[b++] : bracketCloses[w++]);
        }
        bracketCloses = std::move(merged);
    }
}

} // namespace reading
