// COBOL reference format into the free text the COBOL grammar scans: the
// sequence area is blanked, the identification area cut, continuation lines
// joined where the literal they continue ran through column 72.
#include <cctype>

#include "plugin/ParserSettings.h"
#include "preformat/ScriptFormatter.h"
#include "preformat/TextColumns.h"
#include "runtime/logging/LogWrapper.h"

namespace vqparser::preformat {

namespace {

constexpr size_t kProgramEnd = 72; // last column of the program text

std::u32string ExpandTabs(const std::u32string& line, size_t width)
{
    std::u32string out;
    for (char32_t c : line) {
        if (c == U'\t')
            out.append(width, U' ');
        else
            out.push_back(c);
    }
    return out;
}

// An IF whose condition line ends with a comma would give the grammar an
// empty statement; the comma is a separator only.
void DropIfComma(std::u32string& line)
{
    if (line.empty() || line.back() != U',')
        return;
    const size_t b = line.find_first_not_of(U" \t");
    if (b == std::u32string::npos || line.size() - b < 3)
        return;
    const std::u32string head = line.substr(b, 3);
    if ((head[0] == U'I' || head[0] == U'i') && (head[1] == U'F' || head[1] == U'f') && head[2] == U' ')
        line.pop_back();
}

// Text of a continuation line: column 8 on, without its leading blanks and
// the quote that reopens a continued literal.
std::u32string ContinuationText(const std::u32string& line)
{
    std::u32string text = Columns(line, 7);
    const size_t b = text.find_first_not_of(U' ');
    text = b == std::u32string::npos ? std::u32string() : text.substr(b);
    if (!text.empty() && (text[0] == U'\'' || text[0] == U'"'))
        text.erase(0, 1);
    return text;
}

bool IsLetter(char32_t c) { return c < 0x80 && std::isalpha(static_cast<int>(c)); }

bool StartsWith(const std::u32string& s, const std::u32string& p) { return s.compare(0, p.size(), p) == 0; }

} // namespace

void ScriptFormatter::FormatCOBOL()
{
    const std::string format = m_ctx.Text("COBOLFORMAT", "NO");
    const bool keepDebug = EqualsNoCase(m_ctx.Text("SAVE_COBOL_DEBUG_INFO", "NO"), "YES");
    const bool removeFormatting = EqualsNoCase(m_ctx.Text("REMOVE_SRC_FORMATTING", "0"), "1");
    int32_t tabWidth = 4;
    if (m_ctx.settings && m_ctx.settings->GetInt("COBOL_TAB_WIDTH", tabWidth) && tabWidth < 0)
        tabWidth = 4;
    const size_t width = static_cast<size_t>(tabWidth);

    const std::vector<std::string> lines = SplitLines(m_query);
    std::u32string out;

    if (EqualsNoCase(format, "ANSI")) {
        const size_t trailing = TrailingNewlines(m_query);
        bool first = true;
        std::u32string previous;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::u32string raw = Decode(lines[i]);
            std::u32string line = ExpandTabs(raw, width);
            bool include = false;
            if (line.size() < 7) {
                line.clear();
            } else {
                if (line.size() > kProgramEnd && line[6] != U'*' && line[6] != U'$')
                    line.resize(kProgramEnd);
                if (StartsWith(line, U"-INC") || StartsWith(line, U"ZMEMBER")) {
                    include = true;
                } else {
                    const char32_t indicator = line[6];
                    if (indicator == U'-') {
                        std::u32string text = ContinuationText(line);
                        if (!text.empty())
                            DropIfComma(text);
                        const std::u32string& above = i == 0 ? raw : previous;
                        if (above.size() < kProgramEnd)
                            out.append(kProgramEnd - above.size(), U' ');
                        out += text;
                        previous = raw;
                        continue;
                    }
                    if (!IsLetter(indicator))
                        line = (indicator == U'*' && !keepDebug) ? Columns(line, 6, 66) : Columns(line, 6);
                    else if (indicator == U'D' || indicator == U'd')
                        line = Columns(line, 6);
                    else
                        line = Columns(line, 7);
                }
                if (!line.empty())
                    DropIfComma(line);
            }
            previous = raw;
            bool dropped = false;
            if (removeFormatting) {
                if (line.empty()) {
                    dropped = true;
                } else if (line[0] != U'*') {
                    std::string text = Encode(line);
                    RemoveDuplicatedDelimiters(text);
                    line = Decode(text);
                }
            }
            if (!dropped) {
                if (!first)
                    out += U'\n';
                if (!include)
                    out += U"      ";
                out += line;
            }
            first = false;
        }
        out.append(trailing, U'\n');
    } else if (EqualsNoCase(format, "FREE")) {
        for (const std::string& source : lines) {
            std::u32string line = ExpandTabs(Decode(source), width);
            if (line.size() >= 6) {
                if (line.size() > 6 && line[6] == U'-') {
                    const std::u32string text = ContinuationText(line);
                    // The continued line is the last code line above: comment
                    // lines between them are passed over.
                    bool inserted = false;
                    size_t insertAt = out.size() - 1;
                    for (size_t k = out.size() >= 2 ? out.size() - 1 : 0; k-- > 0;) {
                        if (out[k] != U'\n')
                            continue;
                        const size_t code = out.find_first_not_of(U' ', k + 1);
                        if (code != std::u32string::npos && out[code] == U'*') {
                            insertAt = k;
                            continue;
                        }
                        out.insert(insertAt, text);
                        inserted = true;
                        break;
                    }
                    if (inserted)
                        continue;
                } else {
                    line.replace(0, 6, U"      ");
                }
            }
            DropIfComma(line);
            out += line;
            out += U'\n';
        }
    } else {
        // Any other value would make every source come out empty and be
        // passed over as if it held nothing; the setting is wrong instead.
        m_ctx.error = "Unknown COBOLFORMAT value \"" + format + "\": expected ANSI, FREE or NO.";
        CLogWrapper::WriteLogF("\nError(parser): %s\n", m_ctx.error.c_str());
    }
    set_Query(Encode(out));
}

} // namespace vqparser::preformat
