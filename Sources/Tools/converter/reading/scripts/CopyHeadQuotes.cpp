// The quotes inside the escaping strings of a PostgreSQL script's COPY
// heads, written doubled.
#include "reading/scripts/CopyHeadQuotes.h"

#include "texthelpers/ScriptStatements.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <utility>
#include <vector>

namespace reading {

namespace {

bool WordCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

} // namespace

std::string EscapedQuotesOfCopyHeads(const std::string& script)
{
    if (script.find('\\') == std::string::npos)
        return script;
    // The literals and the COPY heads from stdin, in the order psql reads
    // them, each literal with whether its backslash escapes.
    struct Literal {
        std::size_t start = 0;
        std::size_t end = 0;
        bool escapes = false;
        bool plain = false;  // no E before it: escaping after standard_conforming_strings went off
    };
    std::vector<Literal> literals;
    std::vector<std::pair<std::size_t, std::size_t>> heads;
    bool plainStringsEscape = false;
    VQDB::ForEachPsqlUnit(
        script,
        [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind == VQDB::PsqlUnitKind::Quoted) {
                std::size_t quote = unit.start;
                if (quote < unit.end && (script[quote] == 'E' || script[quote] == 'e'))
                    ++quote;
                if (quote >= unit.end || script[quote] != '\'')
                    return true;
                const bool eString = quote > unit.start ||
                                     (quote > 0 && (script[quote - 1] == 'E' || script[quote - 1] == 'e') &&
                                      (quote < 2 || !WordCharacter(script[quote - 2])));
                literals.push_back({quote, unit.end, eString || plainStringsEscape, !eString});
            } else if (unit.kind == VQDB::PsqlUnitKind::Statement) {
                if (unit.copiesFromStdin)
                    heads.emplace_back(unit.start, unit.end);
                plainStringsEscape = unit.plainStringsEscape;
            }
            return true;
        },
        true);
    std::string out = script;
    // The plain strings that escape and hold a backslash, where an E goes.
    std::vector<std::size_t> escaping;
    for (const auto& [start, end] : heads) {
        auto literal = std::lower_bound(literals.begin(), literals.end(), start,
                                        [](const Literal& l, std::size_t at) { return l.start < at; });
        for (; literal != literals.end() && literal->start < end; ++literal) {
            if (!literal->escapes)
                continue;
            // Past the opening quote, each backslash escapes the character
            // after it; the string's own closing quote is never one.
            for (std::size_t i = literal->start + 1; i + 1 < literal->end; ++i) {
                if (out[i] != '\\')
                    continue;
                if (out[i + 1] == '\'' && i + 2 < literal->end)
                    out[i] = '\'';
                ++i;
            }
            if (literal->plain &&
                std::find(out.begin() + static_cast<std::ptrdiff_t>(literal->start),
                          out.begin() + static_cast<std::ptrdiff_t>(literal->end), '\\') !=
                    out.begin() + static_cast<std::ptrdiff_t>(literal->end))
                escaping.push_back(literal->start);
        }
    }
    if (escaping.empty())
        return out;
    std::string written;
    written.reserve(out.size() + escaping.size() * 2);
    std::size_t copied = 0;
    for (const std::size_t at : escaping) {
        written.append(out, copied, at - copied);
        written += at > 0 && WordCharacter(out[at - 1]) ? " E" : "E";
        copied = at;
    }
    written.append(out, copied, std::string::npos);
    return written;
}

} // namespace reading
