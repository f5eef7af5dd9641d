#include "lists/BindBuffers.h"

#include <vector>

namespace VQDBLists {

std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    std::size_t end = maxBytes;
    // Step back over continuation bytes to the start of the character that
    // the cut would split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

std::size_t CopyUtf8(std::string_view text, char* buffer, std::size_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    const std::size_t n = Utf8PrefixLength(text, capacity - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

Vqe::U8CString WideToUtf8(const Vqe::SqlWchar* text, std::size_t units)
{
    if (!text)
        return Vqe::U8CString();
    std::size_t n = 0;
    while (n < units && text[n] != 0)
        ++n;
    if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    if (n == 0)
        return Vqe::U8CString();
    return Vqe::SqlWcharToUTF8String(text, static_cast<long>(n * sizeof(Vqe::SqlWchar)));
}

std::size_t Utf8ToWide(std::string_view text, Vqe::SqlWchar* buffer, std::size_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    std::fill_n(buffer, capacity, Vqe::SqlWchar(0));
    if (text.empty())
        return 0;
    Vqe::SqlWchar* units = nullptr;
    long bytes = 0;
    Vqe::UTF8StringToSqlWchar(text.data(), static_cast<long>(text.size()), &units, &bytes);
    std::size_t n = units ? static_cast<std::size_t>(bytes) / sizeof(Vqe::SqlWchar) : 0;
    if (n > capacity - 1) {
        n = capacity - 1;
        // Never end inside a surrogate pair.
        if (units[n - 1] >= 0xD800 && units[n - 1] <= 0xDBFF)
            --n;
    }
    if (units)
        std::copy_n(units, n, buffer);
    delete[] units;
    return n;
}

} // namespace VQDBLists
