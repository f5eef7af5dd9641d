// Job-control sources: IBM CL commands continued with "+" or "-" are joined
// into one line each; JCL statements are cut to their 72 statement columns
// (73 to 80 hold sequence numbers).
#include "preformat/ScriptFormatter.h"
#include "preformat/TextColumns.h"

namespace vqparser::preformat {

void ScriptFormatter::FormatIBM_CL()
{
    // Text that is empty or only newlines is left unchanged.
    if (m_query.find_first_not_of('\n') == std::string::npos)
        return;
    const size_t trailing = TrailingNewlines(m_query);
    std::string out;
    bool plus = false, minus = false, firstLine = true;
    for (std::string line : SplitLines(m_query)) {
        line = TrimRight(line, "\r");
        // After "+" the leading blanks of the next line go, after "-" they stay: "DCL +" and "
        // VAR" give "DCL VAR", with "-" it is "DCL   VAR".
        if (plus)
            line = TrimLeft(line, " \t\v\f\r");
        else if (!minus && !firstLine)
            out += '\n';
        firstLine = false;
        out += line;
        plus = minus = false;
        // The mark counts only as the very last character; a blank after it ends the command. It
        // is removed even when no line follows.
        if (!line.empty() && (line.back() == '+' || line.back() == '-')) {
            (line.back() == '+' ? plus : minus) = true;
            out.pop_back();
        }
    }
    out.append(trailing, '\n');
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    set_Query(out);
}

void ScriptFormatter::FormatJCL()
{
    const size_t trailing = TrailingNewlines(m_query);
    std::string out;
    bool firstLine = true;
    for (const std::string& line : SplitLines(m_query)) {
        if (!firstLine)
            out += '\n';
        firstLine = false;
        // Columns are counted in characters, not bytes, so a multibyte letter takes one column and
        // is not cut in half. Lines within the limit go out with their original bytes.
        std::u32string cols = Decode(line);
        out += cols.size() > 72 ? Encode(Columns(cols, 0, 72)) : line;
    }
    out.append(trailing, '\n');
    set_Query(out);
}

} // namespace vqparser::preformat
