#include "texthelpers/CopyFromStdin.h"

#include <cctype>
#include <string>

namespace VQDB {

namespace {

bool IsWordByte(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Upper(std::string_view word)
{
    std::string out(word);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Whether a line "\." stands at `at` alone (before its line break or the
// text's end).
bool ClosingLineAt(std::string_view text, std::size_t at)
{
    if (text.compare(at, 2, "\\.") != 0)
        return false;
    std::size_t j = at + 2;
    if (j < text.size() && text[j] == '\r')
        ++j;
    return j == text.size() || text[j] == '\n';
}

} // namespace

std::size_t CopyHeadEnd(std::string_view text, std::size_t afterStdin, CopyRowsForm& form)
{
    form = CopyRowsForm::Lines;
    std::size_t i = afterStdin;
    if (i < text.size() && IsWordByte(text[i]))
        return std::string_view::npos;
    // Blanks, line breaks and comments may stand before the ";" or the
    // options, as the scanner reads them: psql sends the head when its ";"
    // comes, wherever that is, and reads the rows from the next line.
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t close = text.find("*/", i + 2);
            if (close == std::string_view::npos)
                return std::string_view::npos;
            i = close + 2;
        } else if (text.compare(i, 2, "--") == 0) {
            const std::size_t line = text.find('\n', i);
            if (line == std::string_view::npos)
                return std::string_view::npos;
            i = line + 1;
        } else {
            break;
        }
    }
    if (i >= text.size())
        return std::string_view::npos;
    if (text[i] == ';')
        return i;
    if (text[i] != '(') {
        std::size_t j = i;
        while (j < text.size() && IsWordByte(text[j]))
            ++j;
        static const char* const kOpening[] = {"WITH", "BINARY", "DELIMITER", "NULL", "CSV", "USING", "DELIMITERS"};
        const std::string first = Upper(text.substr(i, j - i));
        bool opening = false;
        for (const char* word : kOpening)
            opening = opening || first == word;
        if (!opening)
            return std::string_view::npos;
    }
    bool csv = false;
    bool ownQuote = false;
    std::string previous; // the word before, for FORMAT 'csv'
    for (; i < text.size(); ) {
        const char c = text[i];
        if (c == ';') {
            form = csv && !ownQuote ? CopyRowsForm::Csv : CopyRowsForm::Lines;
            return i;
        }
        if (c == '\'') {
            std::size_t j = i + 1;
            for (; j < text.size(); ++j)
                if (text[j] == '\'') {
                    if (j + 1 < text.size() && text[j + 1] == '\'')
                        ++j;
                    else
                        break;
                }
            if (j >= text.size())
                return std::string_view::npos;
            csv = csv || (previous == "FORMAT" && Upper(text.substr(i, j + 1 - i)) == "'CSV'");
            previous.clear();
            i = j + 1;
            continue;
        }
        if (IsWordByte(c)) {
            std::size_t j = i;
            while (j < text.size() && IsWordByte(text[j]))
                ++j;
            const std::string word = Upper(text.substr(i, j - i));
            csv = csv || word == "CSV";
            ownQuote = ownQuote || word == "QUOTE" || word == "ESCAPE";
            previous = word;
            i = j;
            continue;
        }
        if (!IsBlank(c))
            previous.clear();
        ++i;
    }
    return std::string_view::npos;
}

std::size_t CopyRowsClose(std::string_view text, std::size_t rowsBegin)
{
    for (std::size_t line = rowsBegin; line < text.size();) {
        if (ClosingLineAt(text, line)) {
            const std::size_t end = text.find('\n', line);
            return end == std::string_view::npos ? text.size() : end;
        }
        const std::size_t end = text.find('\n', line);
        if (end == std::string_view::npos)
            break;
        line = end + 1;
    }
    return text.size();
}

} // namespace VQDB
