/*
 * Cuts incoming text into normalised lines, appends them to one list and hands out copies by read
 * position or by index. AddSubject puts SplitText's pieces at the end of the list; GetNext copies
 * from the position and moves it on, while Get leaves it alone. The position stays at or below the
 * size of the list, which keeps the unsigned subtractions from wrapping.
 */
#include "analyzer/LogTextStorage.h"

#include <algorithm>
#include <string>

namespace Vqa {

VQStringList LogTextStorage::SplitText(const Vqe::VQEstring& text, char delimiter)
{
    VQStringList lines;
    const std::string& all = text.str();
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find(delimiter, start);
        // Without a further delimiter this is the text size, which ends the loop: "a\nb" gives 2,
        // then 3.
        const std::size_t next = end == std::string::npos ? all.size() : end + 1;
        if (end == std::string::npos)
            end = all.size();
        std::string piece = all.substr(start, end - start);
        while (!piece.empty() && piece.back() == '\r')
            piece.pop_back();
        while (!piece.empty() && piece.back() == ' ')
            piece.pop_back();
        if (!piece.empty()) {
            piece += '\n';
            Vqe::VQEstring line;
            line = piece;
            lines.push_back(std::move(line));
        }
        start = next;
    }
    return lines;
}

void LogTextStorage::AddSubject(Vqe::VQEstring text)
{
    // Each call is split on its own, so text that stops in mid-line is closed there and the next
    // call starts a new entry.
    for (auto& line : SplitText(text, '\n'))
        m_lines.push_back(std::move(line));
}

VQStringList LogTextStorage::GetNext()
{
    return GetNext(1);
}

VQStringList LogTextStorage::GetNext(std::size_t count)
{
    if (IsEnd())
        return {};
    const std::size_t n = std::min(count, m_lines.size() - m_pos);
    VQStringList out(m_lines.begin() + static_cast<std::ptrdiff_t>(m_pos),
                     m_lines.begin() + static_cast<std::ptrdiff_t>(m_pos + n));
    m_pos += n;
    return out;
}

VQStringList LogTextStorage::Get(std::size_t index)
{
    return Get(index, 1);
}

VQStringList LogTextStorage::Get(std::size_t index, std::size_t count)
{
    if (index >= m_lines.size())
        return {};
    const std::size_t n = std::min(count, m_lines.size() - index);
    return VQStringList(m_lines.begin() + static_cast<std::ptrdiff_t>(index),
                        m_lines.begin() + static_cast<std::ptrdiff_t>(index + n));
}

void LogTextStorage::Clear()
{
    m_lines.clear();
    // A position left beyond the emptied list would make GetCountUnalized wrap.
    m_pos = 0;
}

} // namespace Vqa
