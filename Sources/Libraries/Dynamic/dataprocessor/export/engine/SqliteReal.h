// A SQLite real read as the exact pair of its double (SqliteRealItem: the
// byte 0xFE, M, a blank, k, for M * 2^k), written as the shortest text that
// reads back as that double, with its point (0.1, which a NUMERIC
// keeps as 0.1, where SQLite's 17 digits would be 0.10000000000000001 and
// its 15 another double). A pair that does not read as a double keeps its
// mark, and its row is kept apart by the number check.
#pragma once

#include "manager/SqliteSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

// `length` bytes at `v`, in room of `capacity`; true where they were a
// pair, now the number's text.
inline bool RealFromPair(char* v, std::int64_t& length, std::int64_t capacity)
{
    if (length < 4 || length > 48 || v[0] != kSqliteRealPair)
        return false;
    const char* end = v + length;
    long long m = 0;
    int k = 0;
    const auto first = std::from_chars(v + 1, end, m);
    if (first.ec != std::errc() || first.ptr == end || *first.ptr != ' ')
        return false;
    const auto second = std::from_chars(first.ptr + 1, end, k);
    if (second.ec != std::errc() || second.ptr != end || m == 0 || std::llabs(m) >= (1LL << 55))
        return false;
    const double value = std::ldexp(static_cast<double>(m), k);
    if (!std::isfinite(value) || value == 0)
        return false;
    char out[64];
    const auto written = std::to_chars(out, out + sizeof out - 2, value);
    std::int64_t n = written.ptr - out;
    if (written.ec != std::errc())
        return false;
    // A real keeps its point, as SQLite writes one (1.0, 1.0e+300): a
    // rejected row shows the value as SQLite does.
    const std::string_view digits(out, static_cast<std::size_t>(n));
    if (digits.find('.') == std::string_view::npos) {
        const std::size_t at = std::min(digits.find('e'), digits.size());
        std::memmove(out + at + 2, out + at, static_cast<std::size_t>(n) - at);
        out[at] = '.';
        out[at + 1] = '0';
        n += 2;
    }
    if (n + 1 > capacity)
        return false;
    std::memcpy(v, out, static_cast<std::size_t>(n));
    v[n] = '\0';
    length = n;
    return true;
}

// The first piece of a value of a SQLite bytes column whose reals are read
// as their pairs (SqliteBytesItem), `length` bytes at `v` in room of
// `capacity`: a real's pair becomes the bytes of the shortest text of its
// double, the byte 0xFF put before another value that begins with a mark
// is taken off. False where a pair did not read as a double.
inline bool BytesFromPair(char* v, std::int64_t& length, std::int64_t capacity)
{
    if (length <= 0)
        return true;
    if (v[0] == kSqliteBytesEscape) {
        std::memmove(v, v + 1, static_cast<std::size_t>(length - 1));
        --length;
        return true;
    }
    if (v[0] != kSqliteRealPair)
        return true;
    return RealFromPair(v, length, capacity);
}
