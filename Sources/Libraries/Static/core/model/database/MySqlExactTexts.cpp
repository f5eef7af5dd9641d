/*
 * Restores characters that the server's catalogue shows as question marks in ENUM and SET members
 * and in column defaults. ReadExactTexts cuts the type into members, asks the server for the hex
 * form of each text that holds a mark, decodes it and lays the exact characters over the
 * catalogue's text. A text that cannot be read or matched is listed as unread, and the others are
 * still handled. The queries themselves are run by the caller's function.
 */
#include "database/MySqlExactTexts.h"

#include "dbms/IdentifierRules.h"

namespace VQDBMySqlTexts {

namespace {

std::string Qualified(const std::string& schema, const std::string& table)
{
    return (schema.empty() ? std::string() : MySqlQuotedName(schema) + ".") + MySqlQuotedName(table);
}

// The length of the UTF-8 sequence that `lead` opens (1 for a byte that
// opens none).
std::size_t SequenceLength(unsigned char lead)
{
    // The bounds are tested from the top down because each lower one also admits the higher leads:
    // 0xF0 gives 4, 0xE2 gives 3, 0xC3 gives 2.
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

// Gives the begin and end offsets of each member between its quotes, with escapes left as written:
// enum('a','b') gives (6, 7) and (10, 11). Other types and malformed lists give no spans.
std::vector<std::pair<std::size_t, std::size_t>> MemberSpans(std::string_view type)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t at = 0;
    while (at < type.size() && type[at] == ' ')
        ++at;
    auto opens = [&](std::string_view word) {
        if (type.size() < at + word.size() + 1)
            return false;
        // Setting bit 0x20 lowers ASCII letters, so ENUM matches enum. The size test before it
        // keeps the index of the bracket within the text.
        for (std::size_t i = 0; i < word.size(); ++i)
            if ((type[at + i] | 0x20) != word[i])
                return false;
        return type[at + word.size()] == '(';
    };
    if (opens("enum"))
        at += 5;
    else if (opens("set"))
        at += 4;
    else
        return {};
    while (at < type.size()) {
        if (type[at] == ')')
            return spans;
        if (type[at] == ',' || type[at] == ' ') {
            ++at;
            continue;
        }
        if (type[at] != '\'')
            return {};
        const std::size_t begin = ++at;
        for (;;) {
            if (at >= type.size())
                return {};
            // A backslash takes the next character with it, so an escaped quote does not end the
            // member. This may step past the end, which the test at the top of the loop catches.
            if (type[at] == '\\') {
                at += 2;
                continue;
            }
            if (type[at] == '\'') {
                // Two quotes in a row are one quote within the member; a single one closes it.
                if (at + 1 < type.size() && type[at + 1] == '\'') {
                    at += 2;
                    continue;
                }
                break;
            }
            ++at;
        }
        spans.emplace_back(begin, at);
        ++at;
    }
    // The closing bracket was not found, so the spans collected so far are dropped too.
    return {};
}

// There are three outcomes to keep apart: no value when the texts do not line up, an empty string
// when nothing was lost and the catalogue's text can stay, and otherwise the restored text.
std::optional<std::string> WithExactCharacters(std::string_view catalogue, std::string_view exact)
{
    // Holds, in order, what can stand behind a question mark in the catalogue: a genuine one or a
    // four-byte character.
    std::vector<std::string_view> marks;
    bool lost = false;
    for (std::size_t i = 0; i < exact.size();) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(exact[i]));
        if (exact[i] == '?' || length == 4) {
            marks.push_back(exact.substr(i, length));
            lost = lost || length == 4;
        }
        i += length;
    }
    std::size_t catalogueMarks = 0;
    for (char c : catalogue)
        catalogueMarks += c == '?' ? 1 : 0;
    // The catalogue gives such a character as one '?' (a member, a
    // character column's default) or as one for each of its four bytes (a
    // TEXT or BLOB column's default, kept as an expression).
    std::size_t wide = 0;
    for (std::string_view mark : marks)
        wide += mark.size() == 4 ? 1 : 0;
    // For an exact text with one four-byte character and one real question mark, the catalogue
    // must show 2 marks, or 2 + 3 * 1 = 5 when it gives one per byte.
    const bool perByte = catalogueMarks != marks.size();
    if (perByte && catalogueMarks != marks.size() + 3 * wide)
        return std::nullopt;
    if (!lost)
        return std::string();
    std::string text;
    std::size_t next = 0;
    // Only the marks are replaced. The rest is taken from the catalogue, whose escapes the exact
    // value does not have. The counts agreed above, so next stays within marks.
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (catalogue[i] != '?') {
            text += catalogue[i];
            continue;
        }
        const std::string_view mark = marks[next++];
        text += mark;
        if (perByte && mark.size() == 4) {
            // Equal counts do not prove equal places: the four marks must also stand together. The
            // loop's own step accounts for the fourth.
            if (catalogue.compare(i, 4, "????") != 0)
                return std::nullopt;
            i += 3;
        }
    }
    return text;
}

std::string ExactMemberQuery(const std::string& schema, const std::string& table, const std::string& column, bool set,
                             std::size_t number)
{
    // A SET's member n is the value of bit n - 1.
    const std::string value = set ? "1 << " + std::to_string(number - 1) : std::to_string(number);
    // The member is chosen by number, so its damaged text is never sent, and HEX keeps the reply
    // in plain ASCII.
    return "BEGIN NOT ATOMIC DECLARE v TYPE OF " + Qualified(schema, table) + "." + MySqlQuotedName(column) +
           "; SET v = " + value + "; SELECT HEX(CONVERT(v USING utf8mb4)) AS exact; END";
}

std::string ExactDefaultQuery(const std::string& schema, const std::string& table, const std::string& column)
{
    // The one-row table d joined on a false condition gives exactly one row, even when the table
    // is empty.
    return "SELECT HEX(CONVERT(DEFAULT(t." + MySqlQuotedName(column) + ") USING utf8mb4)) AS exact FROM (SELECT 1) d LEFT JOIN " +
           Qualified(schema, table) + " t ON 0";
}

std::optional<std::string> FromHex(std::string_view hex)
{
    // Each byte takes two digits: F0 gives 15 * 16 + 0 = 240. An empty input is valid and gives an
    // empty string, not a failure.
    if (hex.size() % 2 != 0)
        return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

ExactTexts ReadExactTexts(const std::string& schema, const std::string& table, const std::string& column,
                          const std::string& type, const std::string& value, const FirstValueOf& first)
{
    ExactTexts texts;
    const std::vector<std::pair<std::size_t, std::size_t>> spans = MemberSpans(type);
    // MemberSpans returns spans only for enum and set, so the first letter is enough to tell them
    // apart.
    const bool set = spans.size() > 0 && (type.find_first_not_of(' ') != std::string::npos) &&
                     (type[type.find_first_not_of(' ')] | 0x20) == 's';
    std::string merged;
    std::size_t from = 0;
    bool changed = false;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const auto [begin, end] = spans[i];
        const std::string_view written = std::string_view(type).substr(begin, end - begin);
        // Copies what lies between the previous member and this one, quotes and commas included;
        // from marks the first character not yet copied.
        merged += type.substr(from, begin - from);
        from = end;
        std::optional<std::string> exact;
        if (HoldsMark(written)) {
            const std::optional<std::string> hex = first(ExactMemberQuery(schema, table, column, set, i + 1));
            const std::optional<std::string> bytes = hex ? FromHex(*hex) : std::nullopt;
            exact = bytes ? WithExactCharacters(written, *bytes) : std::nullopt;
            // The member keeps its catalogue text, and its number, counted from one, goes into the
            // list.
            if (!exact)
                texts.unread.push_back(std::string(set ? "SET" : "ENUM") + " member " + std::to_string(i + 1));
        }
        if (exact && !exact->empty()) {
            merged += *exact;
            changed = true;
        } else
            merged += written;
    }
    if (changed)
        texts.type = merged + type.substr(from);
    // Only a quoted default is asked for. The length test rules out a lone quote, which would be
    // both first and last character.
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'' && HoldsMark(value)) {
        const std::optional<std::string> hex = first(ExactDefaultQuery(schema, table, column));
        const std::optional<std::string> bytes = hex ? FromHex(*hex) : std::nullopt;
        const std::optional<std::string> exact = bytes ? WithExactCharacters(value, *bytes) : std::nullopt;
        if (!exact)
            texts.unread.push_back("DEFAULT");
        else if (!exact->empty())
            texts.value = *exact;
    }
    return texts;
}

} // namespace VQDBMySqlTexts
