// Whether a value's text is a number of the kind its column's target type
// holds. SQLite keeps a value of any kind in a column of any type (a text
// 'abc', a BLOB, or 1.5 in an INTEGER column); such a value would fail the
// load of the whole table, or, into the MySQL family, arrive changed (1.5
// as 2, 'abc' as 0), so its row is kept apart instead.
#pragma once

#include <cstddef>
#include <string_view>

// `integer`: an optional minus and digits, as SQLite writes an integer.
// Otherwise a decimal number with an optional fraction and exponent, as it
// writes a real ("1.5", "1.0e+20"); `infinity` lets "Inf" and "-Inf", its
// text of the infinite reals, pass (for PostgreSQL's floating types).
inline bool NumberText(std::string_view v, bool integer, bool infinity)
{
    std::size_t i = 0;
    if (i < v.size() && (v[i] == '-' || v[i] == '+'))
        ++i;
    if (infinity && !integer && v.substr(i) == "Inf")
        return true;
    auto digits = [&]() {
        const std::size_t start = i;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9')
            ++i;
        return i > start;
    };
    const bool whole = digits();
    if (integer)
        return whole && i == v.size();
    bool fraction = false;
    if (i < v.size() && v[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (!whole && !fraction)
        return false;
    if (i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
        ++i;
        if (i < v.size() && (v[i] == '-' || v[i] == '+'))
            ++i;
        if (!digits())
            return false;
    }
    return i == v.size();
}
