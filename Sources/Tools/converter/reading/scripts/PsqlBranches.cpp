// Where the scanner must read a PostgreSQL script's skipped branches and
// unknown meta-commands as psql reads them.
#include "reading/scripts/PsqlBranches.h"

#include "texthelpers/ScriptStatements.h"

#include <cctype>
#include <string>
#include <string_view>
#include <utility>

namespace reading {

namespace {

bool SameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A meta-command the scanner takes for \q or \copy that psql surely does
// not run as one: inside a branch it skips (`runs` is false only where it
// surely does), or a \q spelt otherwise than psql's lower-case name (the
// scanner reads the name in any case; psql compares only \copy's name so).
// One in a branch psql may take keeps the scanner's reading, the one that
// runs nothing after it.
bool ScannerMisreads(const VQDB::PsqlUnit& unit)
{
    const std::string_view name = unit.name;
    if (SameNoCase(name, "copy"))
        return !unit.runs;
    for (const std::string_view quit : {"q", "quit"})
        if (SameNoCase(name, quit))
            return !unit.runs || name != quit;
    return false;
}

// Whether `word`, whole, stands at `at`, before `end`.
bool WordAt(std::string_view script, std::size_t at, std::size_t end, std::string_view word)
{
    return at + word.size() <= end && SameNoCase(script.substr(at, word.size()), word) &&
        (at + word.size() == script.size() || !VQDB::IsScriptWordByte(script[at + word.size()]));
}

// Whether the word COPY, whole, stands at `word`, before `end`.
bool BeginsWithCopy(std::string_view script, std::size_t word, std::size_t end)
{
    return WordAt(script, word, end, "copy");
}

// The one statement the server takes with a ";" inside brackets: a rule's
// list of actions, "CREATE [OR REPLACE] RULE ... DO ( a; b )", as pg_dump
// writes it, which the grammar reads whole as it stands.
bool CreatesARule(const VQDB::ScriptLexer& lexer, std::string_view script, std::size_t at, std::size_t end)
{
    const auto word = [&](std::string_view w) {
        at = lexer.SkipBlanks(at);
        if (!WordAt(script, at, end, w))
            return false;
        at += w.size();
        return true;
    };
    if (!word("create"))
        return false;
    const std::size_t beforeOr = at;
    if (!(word("or") && word("replace")))
        at = beforeOr;
    return word("rule");
}

bool Quits(const VQDB::PsqlUnit& unit)
{
    return unit.kind == VQDB::PsqlUnitKind::MetaCommand && unit.runs && unit.decided &&
        (unit.name == "q" || unit.name == "quit");
}

} // namespace

std::string StatementsSentAtQuit(const std::string& script)
{
    std::vector<std::size_t> ends;
    bool quitting = false;
    const VQDB::ScriptLexer lexer(script, VQDB::ScriptDialect::PostgreSql);
    VQDB::ForEachPsqlUnit(script, [&](const VQDB::PsqlUnit& unit) {
        // The statement psql holds at its \q comes after the \q's unit,
        // ending where the \q begins. A COPY held so reads its rows from
        // the lines after the \q, where psql then stops: the scanner keeps
        // reading the COPY and all after it as the \q's.
        if (quitting && unit.kind == VQDB::PsqlUnitKind::Statement && unit.how == VQDB::PsqlStatementEnd::Unended &&
            unit.end > unit.start && !BeginsWithCopy(script, lexer.SkipBlanks(unit.start), unit.end))
            ends.push_back(unit.end);
        quitting = Quits(unit);
        return true;
    });
    if (ends.empty())
        return script;
    std::string out;
    out.reserve(script.size() + ends.size());
    std::size_t copied = 0;
    for (const std::size_t end : ends) {
        out.append(script, copied, end - copied);
        out += ';';
        copied = end;
    }
    out.append(script, copied, std::string::npos);
    return out;
}

std::string StatementsSentWithABracketOpen(const std::string& script)
{
    // [first ";" inside a bracket, the statement's end) of each such statement.
    std::vector<std::pair<std::size_t, std::size_t>> held;
    // What psql reads as no statement text: literals, names, comments,
    // meta-commands and rows, as the reader reports them before the
    // statement they stand in.
    std::vector<std::pair<std::size_t, std::size_t>> apart;
    const VQDB::ScriptLexer lexer(script, VQDB::ScriptDialect::PostgreSql);
    VQDB::ForEachPsqlUnit(
        script,
        [&](const VQDB::PsqlUnit& unit) {
            if (unit.kind != VQDB::PsqlUnitKind::Statement) {
                apart.emplace_back(unit.start, unit.end);
                return true;
            }
            if (unit.how != VQDB::PsqlStatementEnd::Cleared && !CreatesARule(lexer, script, unit.start, unit.end)) {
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
                    } else if (c == ';' && depth > 0) {
                        held.emplace_back(i, unit.end);
                        break;
                    }
                }
            }
            apart.clear();
            return true;
        },
        true);
    if (held.empty())
        return script;
    std::string tag = "$HeldOpen$";
    for (int k = 0; script.find(tag) != std::string::npos; ++k)
        tag = "$HeldOpen" + std::to_string(k) + "$";
    std::string out;
    out.reserve(script.size() + held.size() * (2 * tag.size() + 1));
    std::size_t copied = 0;
    for (const auto& [from, to] : held) {
        out.append(script, copied, from - copied);
        out += ' ';
        out += tag;
        out.append(script, from, to - from);
        out += tag;
        copied = to;
    }
    out.append(script, copied, std::string::npos);
    return out;
}

std::vector<std::size_t> PsqlWordBreaks(std::string_view script)
{
    std::vector<std::size_t> breaks;
    const VQDB::ScriptLexer lexer(script, VQDB::ScriptDialect::PostgreSql);
    VQDB::ForEachPsqlUnit(script, [&](const VQDB::PsqlUnit& unit) {
        if (unit.kind == VQDB::PsqlUnitKind::MetaCommand && ScannerMisreads(unit)) {
            // After the backslash: the scanner reads a meta-command of
            // another name, up to its line's end.
            breaks.push_back(unit.start + 1);
        } else if (unit.kind == VQDB::PsqlUnitKind::Statement && !unit.runs) {
            // Inside the word COPY, which then opens no head.
            const std::size_t word = lexer.SkipBlanks(unit.start);
            if (BeginsWithCopy(script, word, unit.end))
                breaks.push_back(word + 2);
        }
        return true;
    });
    return breaks;
}

} // namespace reading
