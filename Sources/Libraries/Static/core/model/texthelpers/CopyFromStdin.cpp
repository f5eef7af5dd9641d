#include "texthelpers/CopyFromStdin.h"

namespace VQDB {

namespace {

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
