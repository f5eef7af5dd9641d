// FoxPro programs: a line that ends in ";" is continued by the next line.
// The ";" of a string or of code that goes on after it is left alone.
#include "preformat/ScriptFormatter.h"
#include "preformat/TextColumns.h"

namespace vqparser::preformat {

// Works in two passes: the first splits the text into physical lines, the second builds one output
// line in acc, pulling in following lines by moving index forward, so a joined line is never
// output again by itself.
void ScriptFormatter::FormatFoxProPrograms()
{
    std::vector<std::string> lines;
    for (size_t pos = 0;;) {
        const size_t end = m_query.find('\n', pos);
        std::string line = m_query.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        const std::string bare = TrimLeft(line, " \t");
        lines.push_back(!bare.empty() && bare[0] == '*' ? bare : line);
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }

    std::string out;
    for (size_t index = 0; index < lines.size(); ++index) {
        std::string line = lines[index];
        // Empty lines are dropped here, so line numbers of the result need not match those of the
        // source.
        if (line.find(';') == std::string::npos) {
            if (!line.empty())
                out += line + "\n";
            continue;
        }
        std::string acc;
        char quote = 0; // 0 outside a string
        for (size_t i = 0; i < line.size();) {
            const char c = line[i];
            if (c != ';') {
                if (c == '"' || c == '\'') {
                    if (!quote)
                        quote = c;
                    else if (c == quote)
                        quote = 0;
                }
                acc += c;
                ++i;
                continue;
            }
            // With a closing quote still ahead on the line, as in "a;b", the ";" belongs to the
            // string.
            if (quote && line.find(quote, i) != std::string::npos) {
                acc += c;
                ++i;
                continue;
            }
            const size_t comment = line.find("&&", i);
            const std::string after = Trim(comment == std::string::npos ? line.substr(i + 1) : line.substr(i + 1, comment - i - 1));
            if (!after.empty()) {
                acc += line.substr(i);
                break;
            }
            // The string is still open where the line ends: x = "ab; followed by cd" becomes x =
            // "abcd". The joined line is scanned again from its start, so acc and quote must be
            // reset or the beginning would come out twice.
            if (quote) {
                line.erase(i);
                if (index + 1 >= lines.size()) {
                    acc = line;
                    break;
                }
                line += lines[++index];
                acc.clear();
                quote = 0;
                line = TrimRight(line, " \t");
                i = 0;
                continue;
            }
            line = TrimRight(line, " \t");
            if (i + 1 == line.size() && index + 1 < lines.size()) {
                // The blank goes into line as well as acc, because a later restart for an open
                // string reads line again and would meet this ";" a second time. The lines a +;
                // and b give a + b.
                line[i] = ' ';
                line += lines[++index];
                acc += ' ';
                ++i;
                continue;
            }
            ++i;
        }
        if (!acc.empty())
            out += acc + "\n";
    }
    set_Query(TrimRight(out, "\n"));
}

} // namespace vqparser::preformat
