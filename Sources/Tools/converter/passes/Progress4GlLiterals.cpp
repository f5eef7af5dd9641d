#include "passes/Progress4GlLiterals.h"

#include "driver/Morvane.h"
#include "encoding/CodePointLists.h"
#include "runtime/rules/PcreRegex.h"

namespace {

const char* const kPlaceholders[] = {
    "MORVANE_REPLACE_CANCEL",
    "MORVANE_REPLACE_END_OF_MEDIUM",
    "MORVANE_REPLACE_SUBSTITUTE",
    "MORVANE_REPLACE_ESCAPE",
    "MORVANE_REPLACE_INFORMATION_SEPARATOR_FOUR",
    "MORVANE_REPLACE_INFORMATION_SEPARATOR_THREE",
    "MORVANE_REPLACE_INFORMATION_SEPARATOR_TWO",
    "MORVANE_REPLACE_INFORMATION_SEPARATOR_ONE",
};

std::string EscapeLiteral(std::string_view literal)
{
    std::string out;
    for (unsigned char c : literal) {
        if (c == 0x08)
            out += "~b";
        else if (c == 0x09)
            out += "~t";
        else if (c == 0x0C)
            out += "~f";
        else if ((c >= 0x20 && c <= 0x7E) || (c >= 0x18 && c <= 0x1F))
            out += static_cast<char>(c);
        else
            out += VQDB::CP1252ToUnicode(c, '0', 4);
    }
    return out;
}

} // namespace

namespace Passes {

void EscapeProgress4GlLiterals(std::string& text)
{
    // A literal ends at a quote after two tildes or after no tilde: "~" is
    // the language's escape, "~~" an escaped tilde.
    static const Vqe::Rules::PcreRegex literal("(?im)\"(.*?)((?<=~~)\"|(?<!~)\")");
    std::size_t start = 0;
    Vqe::Rules::PcreMatch match;
    while (start <= text.size() && literal.Search(text, start, match)) {
        std::size_t begin = match.begin(0), end = match.end(0);
        std::string escaped = EscapeLiteral(std::string_view(text).substr(begin, end - begin));
        text.replace(begin, end - begin, escaped);
        start = begin + escaped.size();
        if (end == begin)
            ++start;
    }
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x18 && b <= 0x1F)
            out += kPlaceholders[b - 0x18];
        else
            out += c;
    }
    text.swap(out);
}

} // namespace Passes

void Morvane::ReplaceQuessarProgress4GlSymbols(Vqe::U8CString& text)
{
    if (m_inSourceDB.dbmsType != VQDB_DB_4GL_PROGRESS || GetOutTargetDB().dbmsType != VQDB_DB_JAVA)
        return;
    // Off unless the options file's common section says YES.
    if (GetIniValueLogic("common", "ESCAPE_STRINGS_PROGRESS_4GL") != 0)
        return;
    std::string bytes = text.str();
    Passes::EscapeProgress4GlLiterals(bytes);
    text = Vqe::U8CString(bytes);
}
