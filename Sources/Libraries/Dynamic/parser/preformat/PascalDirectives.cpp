// Pascal conditional compilation: {$IFDEF}/{$IFNDEF}/{$ELSE}/{$ENDIF} on the
// symbols every supported compiler defines are decided here, so the grammar
// sees one branch; a directive on any other symbol is left in the text with
// both branches, since only the user's build knows it.
#include <algorithm>
#include <array>

#include "preformat/ScriptFormatter.h"
#include "preformat/TextColumns.h"
#include "runtime/rules/PcreRegex.h"

namespace vqparser::preformat {

namespace {

constexpr std::array<const char*, 13> kPredefinedSymbols = {
    "DELPHI1_OR_HIGHER", "DELPHI2_OR_HIGHER", "DELPHI3_OR_HIGHER",  "DELPHI4_OR_HIGHER",  "DELPHI5_OR_HIGHER",
    "DELPHI6_OR_HIGHER", "DELPHI7_OR_HIGHER", "D2005NET_OR_HIGHER", "D2006NET_OR_HIGHER", "D2007NET_OR_HIGHER",
    "D2007NET",          "RELEASE",           "MSWINDOWS"};

bool Predefined(const std::string& symbol)
{
    return std::any_of(kPredefinedSymbols.begin(), kPredefinedSymbols.end(), [&](const char* s) { return symbol == s; });
}

bool HasEndif(const std::string& line) { return line.find("$ENDIF") != std::string::npos || line.find("$endif") != std::string::npos; }

void BraceLines(std::string& text)
{
    text = ReplaceAll(ReplaceAll(std::move(text), "}", "}\n"), "{", "\n{");
    text = Trim(text, "\n");
}

} // namespace

void ScriptFormatter::ProcessMultiLineDirective(std::string& text, bool first)
{
    static const Vqe::Rules::PcreRegex directive(R"((?i)(\{[\s]*\$[\w]+[\s]*([\w]*)[\s]*\})([,;]?))");

    std::string copy = text;
    if (first)
        BraceLines(copy);

    int depth = 0;
    bool inElse = false, definedBranch = false, undefinedBranch = false, keepVerbatim = false;
    std::string pendingSeparator, nested, output;
    const auto live = [&] {
        return (definedBranch && !inElse) || (undefinedBranch && inElse) || (!definedBranch && !undefinedBranch) || keepVerbatim;
    };
    // The nested block is a run of whole lines: what follows it starts on a
    // line of its own even when a recursive call trimmed its last "\n".
    const auto flushNested = [&] {
        if (nested.empty())
            return;
        output += nested;
        if (output.back() != '\n')
            output += '\n';
        nested.clear();
    };

    for (const std::string& line : SplitLines(copy)) {
        Vqe::Rules::PcreMatch m;
        if (!directive.Search(line, 0, m)) {
            if (depth >= 2) {
                nested += line + "\n";
            } else if (live()) {
                if (!pendingSeparator.empty()) {
                    output += pendingSeparator + "\n";
                    pendingSeparator.clear();
                }
                flushNested();
                output += line + "\n";
            }
            continue;
        }
        pendingSeparator = std::string(m.group(line, 3));
        const std::string word = ToUpper(std::string(m.group(line, 1)));
        const std::string symbol(m.group(line, 2));
        const bool ifdef = word.find("$IFDEF") != std::string::npos;
        if (ifdef || word.find("$IFNDEF") != std::string::npos) {
            ++depth;
            if (depth >= 2) {
                nested += line + "\n";
            } else if (symbol.empty() || !Predefined(symbol)) {
                output += line + "\n";
                keepVerbatim = true;
            } else {
                (ifdef ? definedBranch : undefinedBranch) = true;
            }
        } else if (word.find("$ELSE") != std::string::npos) {
            if (depth >= 2) {
                nested += line + "\n";
            } else {
                inElse = true;
                if (keepVerbatim)
                    output += line + "\n";
            }
        } else if (word.find("$ENDIF") != std::string::npos) {
            --depth;
            if (depth >= 1) {
                nested += line + "\n";
                if (live()) {
                    // The decided inner block goes out now: left pending, it
                    // would be thrown away with a dead {$ELSE} branch that
                    // follows it.
                    ProcessMultiLineDirective(nested, false);
                    flushNested();
                } else {
                    nested.clear();
                }
            } else {
                if (keepVerbatim) {
                    flushNested();
                    output += line + "\n";
                }
                inElse = definedBranch = undefinedBranch = keepVerbatim = false;
            }
        } else if (depth >= 2) {
            nested += line + "\n";
        } else {
            output += line + "\n";
        }
    }
    output += nested;
    if (first)
        output.erase(std::remove(output.begin(), output.end(), '\n'), output.end());
    text = TrimRight(output, "\n");
}

void ScriptFormatter::FormatPASCAL()
{
    static const Vqe::Rules::PcreRegex directive(R"((?i)\{[\s]*\$[\w]+[\s]*([\w]*)[\s]*\})");

    int depth = 0;
    std::string output, block;
    const auto closeBlock = [&] {
        if (!block.empty()) {
            ProcessMultiLineDirective(block, false);
            output += block + "\n";
        }
        block.clear();
    };
    for (std::string line : SplitLines(m_query)) {
        Vqe::Rules::PcreMatch m;
        if (!directive.Search(line, 0, m)) {
            (depth == 0 ? output : block) += line + "\n";
            continue;
        }
        const std::string word = ToUpper(std::string(m.group(line, 0)));
        bool blockDirective = true;
        if (word.find("$IFDEF") != std::string::npos || word.find("$IFNDEF") != std::string::npos) {
            if (HasEndif(line))
                ProcessMultiLineDirective(line, true);
            else
                ++depth;
        } else if (word.find("$ELSE") != std::string::npos) {
            if (HasEndif(line)) {
                BraceLines(line);
                --depth;
            }
        } else if (word.find("$ENDIF") != std::string::npos) {
            // A stray {$ENDIF} must not leave every later line in a block
            // that never closes.
            depth = std::max(depth - 1, 0);
        } else {
            blockDirective = false;
        }
        if (blockDirective) {
            block += line + "\n";
            if (depth == 0)
                closeBlock();
        } else {
            (depth == 0 ? output : block) += line + "\n";
        }
    }
    // A block whose {$ENDIF} never came is kept as it stands rather than
    // dropped with the rest of the unit.
    output += block;
    set_Query(output);
}

void ScriptFormatter::RemoveDuplicatedDelimiters(std::string& text)
{
    static const Vqe::Rules::PcreRegex blanks("[\\t\\f\\v ][\\t\\f\\v ]+");
    char state = ' ';
    size_t scan = 0;
    size_t copied = 0;
    std::string out;
    Vqe::Rules::PcreMatch m;
    for (size_t from = 0; from < text.size() && blanks.Search(text, from, m); from = m.end(0)) {
        const size_t runStart = m.begin(0);
        for (size_t i = scan; i < runStart;) {
            const char q = text[i];
            if (q != '\'' && q != '"') {
                ++i;
                continue;
            }
            size_t n = 1;
            while (i + n < runStart && text[i + n] == q)
                ++n;
            i += n;
            if (n == 2)
                continue; // a doubled quote is a quote inside the literal
            const char c = (n % 2 == 1) ? q : ' ';
            state = (c == ' ' || state != ' ') ? ' ' : c;
        }
        scan = m.end(0);
        out.append(text, copied, runStart - copied);
        if (state == ' ')
            out += ' ';
        else
            out.append(text, runStart, m.end(0) - runStart);
        copied = m.end(0);
    }
    out.append(text, copied, std::string::npos);
    text = std::move(out);
}

} // namespace vqparser::preformat
