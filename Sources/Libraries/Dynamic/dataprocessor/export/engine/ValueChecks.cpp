// The value checks of the row writers: one table of what each target
// family's types hold, and one function that judges a value against its
// column's target type by it, whichever road writes the row.
#include "engine/ValueChecks.h"

#include "engine/ExportData.h"
#include "engine/NumberText.h"
#include "engine/RowState.h"

#include "descriptor/RSColumnDesc.h"
#include "runtime/logging/LogWrapper.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// PostgreSQL's numeric takes NaN and the infinities (at any precision), and
// its time stamps and times keep 6 fractional-second digits unless written
// with fewer; the MySQL family's DECIMAL and floating types have neither,
// and its DATETIME and TIME keep none unless written with (n).
const TargetValueRules kPostgreSql = {"PostgreSQL", "NUMERIC", true,
                                      1000,         6,         {"", "DATE", "TIME", "TIMESTAMP", "TIMESTAMPTZ"}};
const TargetValueRules kMySql = {"MySQL-family", "DECIMAL", false, 65, 0, {"", "DATE", "TIME", "DATETIME", "DATETIME"}};

bool Digit(char ch)
{
    return ch >= '0' && ch <= '9';
}

std::size_t Digits(std::string_view v, std::size_t& i)
{
    const std::size_t start = i;
    while (i < v.size() && Digit(v[i]))
        ++i;
    return i - start;
}

void PutUtf8(std::string& out, unsigned long cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The JSON string that begins at v[i] (its quote), its escapes decoded: two
// spellings of one key ("a" and "\u0061") are one key. i ends after it.
std::string JsonString(std::string_view v, std::size_t& i)
{
    std::string out;
    ++i;
    const auto hex4 = [&](std::size_t at, unsigned long& cp) {
        if (at + 4 > v.size())
            return false;
        cp = 0;
        for (std::size_t k = at; k < at + 4; ++k) {
            const char ch = v[k];
            const int d = Digit(ch)      ? ch - '0'
                : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                         : -1;
            if (d < 0)
                return false;
            cp = cp * 16 + static_cast<unsigned long>(d);
        }
        return true;
    };
    while (i < v.size() && v[i] != '"') {
        if (v[i] != '\\') {
            out += v[i++];
            continue;
        }
        if (++i >= v.size())
            break;
        const char e = v[i++];
        switch (e) {
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            unsigned long cp = 0;
            if (!hex4(i, cp)) {
                out += "\\u";
                break;
            }
            i += 4;
            unsigned long low = 0;
            if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < v.size() && v[i] == '\\' && v[i + 1] == 'u' &&
                hex4(i + 2, low) && low >= 0xDC00 && low < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 6;
            }
            PutUtf8(out, cp);
            break;
        }
        default:
            out += e;
            break;
        }
    }
    if (i < v.size())
        ++i;
    return out;
}

} // namespace

const TargetValueRules* ValueRulesOf(std::int64_t target)
{
    if (RowRules::PgFamily(target))
        return &kPostgreSql;
    if (RowRules::MySqlFamily(target) || target == 42)
        return &kMySql;
    return nullptr;
}

bool ReadDateTimeText(std::string_view v, DateTimeText& out)
{
    out = DateTimeText{};
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    std::size_t i = 0;
    // A date: a year of four digits or more, its month and day.
    {
        std::size_t j = 0;
        if (Digits(v, j) >= 4 && j < v.size() && v[j] == '-') {
            ++j;
            if (Digits(v, j) == 2 && j < v.size() && v[j] == '-') {
                ++j;
                if (Digits(v, j) == 2) {
                    out.date = true;
                    i = j;
                }
            }
        }
    }
    if (out.date && i < v.size() && (v[i] == 'T' || v[i] == 't' || v[i] == ' ') && i + 1 < v.size() && Digit(v[i + 1]))
        ++i;
    // A time of day: hours, minutes, seconds and a fraction, the last two
    // optional.
    if (!out.date || i < v.size()) {
        std::size_t j = i;
        const std::size_t hourDigits = Digits(v, j);
        if (hourDigits >= 1 && hourDigits <= 3 && j < v.size() && v[j] == ':') {
            const long hours = std::strtol(std::string(v.substr(i, hourDigits)).c_str(), nullptr, 10);
            ++j;
            const std::size_t m = j;
            if (Digits(v, j) == 2) {
                const long minutes = std::strtol(std::string(v.substr(m, 2)).c_str(), nullptr, 10);
                long seconds = 0;
                bool fractionZero = true;
                if (j < v.size() && v[j] == ':') {
                    const std::size_t s = ++j;
                    if (Digits(v, j) != 2)
                        return false;
                    seconds = std::strtol(std::string(v.substr(s, 2)).c_str(), nullptr, 10);
                    if (j < v.size() && v[j] == '.') {
                        const std::size_t f = ++j;
                        const std::size_t n = Digits(v, j);
                        std::size_t significant = n;
                        while (significant > 0 && v[f + significant - 1] == '0')
                            --significant;
                        out.fractionDigits = static_cast<int>(significant);
                        fractionZero = significant == 0;
                    }
                }
                out.time = true;
                out.leapSecond = seconds == 60;
                out.midnight = hours == 0 && minutes == 0 && seconds == 0 && fractionZero;
                i = j;
            }
        }
    }
    if (!out.date && !out.time)
        return false;
    if (i == v.size())
        return true;
    // What follows is a zone: "Z", an offset, or a zone's name.
    if (v[i] == ' ' && i + 1 < v.size())
        ++i;
    const std::string_view rest = v.substr(i);
    if (rest == "Z" || rest == "z") {
        out.zone = true;
        return true;
    }
    if (out.time && (rest[0] == '+' || rest[0] == '-')) {
        std::size_t j = 1;
        if (Digits(rest, j) < 1)
            return false;
        while (j < rest.size() && rest[j] == ':') {
            ++j;
            if (Digits(rest, j) != 2)
                return false;
        }
        if (j != rest.size())
            return false;
        out.zone = true;
        return true;
    }
    if ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z')) {
        for (const char ch : rest)
            if (!(Digit(ch) || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '/' || ch == '_' ||
                  ch == '+' || ch == '-' || ch == ':'))
                return false;
        out.zone = true;
        return true;
    }
    return false;
}

bool JsonKeyTwice(std::string_view v)
{
    struct Level {
        bool object;
        bool wantKey;
        std::unordered_set<std::string> keys;
    };
    std::vector<Level> levels;
    std::size_t i = 0;
    while (i < v.size()) {
        const char ch = v[i];
        if (ch == '"') {
            std::string text = JsonString(v, i);
            if (!levels.empty() && levels.back().object && levels.back().wantKey) {
                levels.back().wantKey = false;
                if (!levels.back().keys.insert(std::move(text)).second)
                    return true;
            }
            continue;
        }
        if (ch == '{')
            levels.push_back(Level{true, true, {}});
        else if (ch == '[')
            levels.push_back(Level{false, false, {}});
        else if ((ch == '}' || ch == ']') && !levels.empty())
            levels.pop_back();
        else if (ch == ',' && !levels.empty() && levels.back().object)
            levels.back().wantKey = true;
        ++i;
    }
    return false;
}

bool NumberDigits(std::string_view value, long long& before, long long& after)
{
    // NaN and the infinities have no digits to count.
    if (!NumberText(value, false, false))
        return false;
    // Counted in place: a table of many DECIMAL columns meets this for
    // every value. Leading and trailing zeros need no room.
    long long digits = 0, point = -1, first = -1, last = -1, exponent = 0;
    std::size_t i = !value.empty() && (value.front() == '-' || value.front() == '+') ? 1 : 0;
    for (; i < value.size() && value[i] != 'e' && value[i] != 'E'; ++i) {
        if (value[i] == '.') {
            point = digits;
            continue;
        }
        if (value[i] != '0') {
            if (first < 0)
                first = digits;
            last = digits;
        }
        ++digits;
    }
    if (first < 0)
        return false;
    if (point < 0)
        point = digits;
    if (i < value.size()) {
        const std::string e(value.substr(i + 1));
        exponent = std::max(-1000000LL, std::min(std::strtoll(e.c_str(), nullptr, 10), 1000000LL));
    }
    point += exponent;
    before = std::max(0LL, point - first);
    after = std::max(0LL, last + 1 - point);
    return true;
}

void CExportData::RejectNoTargetValue(const RSColumnDesc* c)
{
    const std::int64_t whole = std::min<std::int64_t>(c->lengthIndicator, c->capacity() - 1);
    RejectNoTargetValue(c, std::string_view(c->buffer(), static_cast<std::size_t>(std::max<std::int64_t>(whole, 0))));
}

std::uint64_t TargetLengthUnits(std::string_view value)
{
    // Both families count a text column's length in characters: the bytes
    // that begin one in UTF-8.
    std::uint64_t characters = 0;
    for (const char ch : value)
        characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
    return characters;
}

std::uint64_t TargetLengthUnits(const RSColumnDesc* c, std::string_view value)
{
    // A CHAR(n) pads with blanks, which both families leave out of its
    // value: blanks past n change nothing (PostgreSQL's COPY cuts them
    // without an error, as MariaDB does).
    if (c->targetPadded)
        while (!value.empty() && value.back() == ' ')
            value.remove_suffix(1);
    return c->targetLengthInBytes ? value.size() : TargetLengthUnits(value);
}

bool CExportData::RejectLongerThanColumn(const RSColumnDesc* c, std::string_view shown, std::uint64_t units)
{
    if (c->targetLength <= 0 || units <= static_cast<std::uint64_t>(c->targetLength) || !ValueRulesOf(m_target.dbmsType))
        return false;
    m_rejectRowRequest = m_conflictRowRequest = true;
    // The first characters, never a character cut in two.
    std::size_t cut = std::min<std::size_t>(shown.size(), 40);
    while (cut > 0 && cut < shown.size() && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
        --cut;
    const char* unit = c->targetLengthInBytes ? "byte(s)" : "character(s)";
    CLogWrapper::WriteLogF("\nWarning(conversion): table %s, column %s, row %u: the value %.*s%s is %llu %s long, "
                           "and the column's declared length is %d %s (the server would refuse or cut it); the row is "
                           "not loaded.",
                           m_tableLogName.c_str(), c->GetColName(), m_rowsExported + 1, static_cast<int>(cut),
                           shown.data(), cut < shown.size() ? "..." : "", static_cast<unsigned long long>(units), unit,
                           c->targetLength, unit);
    return true;
}

void CExportData::RejectNoTargetValue(const RSColumnDesc* c, std::string_view value, bool real)
{
    const TargetValueRules* rules = ValueRulesOf(m_target.dbmsType);
    if (!rules || !c->ValueChecked())
        return;
    // The value as written, blanks and all: a blank is a character too.
    if (c->targetLength > 0 && RejectLongerThanColumn(c, value, TargetLengthUnits(c, value)))
        return;
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ')
        value.remove_suffix(1);
    const auto reject = [&](const std::string& why) {
        m_rejectRowRequest = m_conflictRowRequest = true;
        CLogWrapper::WriteLogF("\nWarning(conversion): table %s, column %s, row %u: the value %.*s%s %s; the row is "
                               "not loaded.",
                               m_tableLogName.c_str(), c->GetColName(), m_rowsExported + 1,
                               static_cast<int>(std::min<std::size_t>(value.size(), 80)), value.data(),
                               value.size() > 80 ? "..." : "", why.c_str());
    };
    if (c->numberTarget != 0) {
        if (!rules->nanAndInfinity && !NumberText(value, false, false)) {
            // Said of the words alone: another text (money's $0.00) is no
            // number of any target.
            std::string_view word = value;
            if (!word.empty() && (word.front() == '-' || word.front() == '+'))
                word.remove_prefix(1);
            const bool infinite = !word.empty() && (word.front() == 'N' || word.front() == 'n' || word.front() == 'I' ||
                                                    word.front() == 'i');
            reject(std::string("has no ") + rules->family + " number" +
                   (infinite ? " (NaN and the infinities have none)" : ""));
            return;
        }
        long long before = 0, after = 0;
        if (c->numberTarget != 2 || !NumberDigits(value, before, after))
            return;
        const int room = c->targetPrecision - c->targetScale;
        if (before <= room && after <= c->targetScale)
            return;
        reject("needs " + std::to_string(before) + " digit(s) before the point and " + std::to_string(after) +
               " after, and the column's " + rules->decimalName + "(" + std::to_string(c->targetPrecision) + "," +
               std::to_string(c->targetScale) + ") holds " + std::to_string(room) + " and " +
               std::to_string(c->targetScale) + " (the server would change it)");
        return;
    }
    if (c->timeTarget > 0 && c->timeTarget < 5) {
        DateTimeText t;
        const bool read = ReadDateTimeText(value, t);
        const int kind = c->timeTarget;
        std::string type = rules->timeNames[kind];
        if (kind != 1)
            type += "(" + std::to_string(c->timeDigits) + ")";
        // SQLite keeps a real in a date or time column (its date functions
        // read one as a Julian day number), whose text a server would read
        // as another date or refuse with the table.
        if (real) {
            reject("is a real, which the column's " + type +
                   " does not hold (SQLite keeps a value of any kind in a column of any type)");
            return;
        }
        // A text of no digit, or longer than any date or time text, is none
        // (SQLite keeps any text there): the server would refuse the table.
        // Other forms are the server's to read.
        if (!read && (value.size() > 64 || value.find_first_of("0123456789") == std::string_view::npos)) {
            reject("is no date or time, which the column's " + type + " holds only (the server would refuse the table)");
            return;
        }
        if (!read)
            return;
        if (kind == 1 && !t.midnight)
            reject("holds a time of day, which the column's " + type + " does not (the server would drop it)");
        else if (kind == 2 && t.date)
            reject("holds a date, which the column's " + type + " does not (the server would drop it)");
        else if (kind != 4 && t.zone)
            reject("holds a zone offset, which the column's " + type +
                   " does not (the server would drop it, and two instants would become one time)");
        else if (t.leapSecond)
            reject("is a leap second, which the column's " + type + " has no place for (the server would change it)");
        else if (kind != 1 && t.fractionDigits > c->timeDigits)
            reject("has " + std::to_string(t.fractionDigits) + " fractional-second digit(s), and the column's " + type +
                   " keeps " + std::to_string(c->timeDigits) + " (the server would round it)");
        return;
    }
    if (c->booleanTarget) {
        if (value != "0" && value != "1")
            reject(std::string("is neither 0 nor 1, which the column's ") + rules->family +
                   " boolean takes only (the server would refuse the table)");
        return;
    }
    if (c->jsonKeysOnce && JsonKeyTwice(value))
        reject(std::string("holds an object with a key twice, whose ") + rules->family +
               " JSONB keeps the last value where the source's JSON answers with the first");
}

void CExportData::FitLargestReal(RSColumnDesc* c, std::int64_t& length)
{
    // PostgreSQL writes its largest real as 3.4028235e+38, the shortest text
    // that reads back as that real; the MySQL family reads a FLOAT's text as
    // a double first, which is beyond the largest real, and refuses it. A
    // text that names the largest real is written as one that is not beyond
    // it, whichever road read it.
    if (c->numberTarget != 3 || length <= 0 || length > 40)
        return;
    // Read as C reads it, whatever LC_NUMERIC says.
    const char* first = c->buffer();
    const char* last = first + length;
    double wide = 0;
    float narrow = 0;
    if (std::from_chars(first, last, wide).ec != std::errc() || !(std::fabs(wide) > FLT_MAX))
        return;
    const auto read = std::from_chars(first, last, narrow);
    if (read.ec != std::errc() || read.ptr != last || !std::isfinite(narrow))
        return;
    const char* largest = wide < 0 ? "-3.40282346e+38" : "3.40282346e+38";
    const std::size_t n = std::strlen(largest);
    if (static_cast<std::int64_t>(n) + 1 > c->capacity())
        return;
    std::memcpy(c->buffer(), largest, n + 1);
    length = static_cast<std::int64_t>(n);
    c->lengthIndicator = static_cast<decltype(c->lengthIndicator)>(n);
}
