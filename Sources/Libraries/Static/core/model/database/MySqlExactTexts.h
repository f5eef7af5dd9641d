// The texts of a MariaDB column that its catalogue gives in three-byte
// UTF-8: the members of an ENUM or SET (COLUMN_TYPE) and a literal DEFAULT
// (COLUMN_DEFAULT). There a character beyond three-byte UTF-8 ('😀') is one
// '?', in information_schema and SHOW CREATE TABLE alike, under any
// character set of the session; the table's definition still holds it. The
// server gives it exact through the column itself: DEFAULT() of the column
// over a row that is all NULL (no row of the table needed), and a variable
// of the column's type assigned each member's number in an anonymous block.
// Both read the table and write nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VQDBMySqlTexts {

// The spans [begin, end) of each member's text between its quotes in an
// ENUM or SET declared type ("enum('a','it''s')"), escapes as written;
// empty for any other type.
std::vector<std::pair<std::size_t, std::size_t>> MemberSpans(std::string_view type);

// Whether the text holds a '?', the catalogue's mark of a character it
// could not hold.
inline bool HoldsMark(std::string_view text) { return text.find('?') != std::string_view::npos; }

// The catalogue's text (escapes as written) with each '?' replaced, in
// order, by the character of the exact (unescaped) text it stands for: a
// '?' of the exact text stays one, a character beyond three-byte UTF-8 takes
// its place. Empty when the exact text holds no such character; nullopt
// when the two do not have as many marks (the text is then not the one the
// catalogue shows).
std::optional<std::string> WithExactCharacters(std::string_view catalogue, std::string_view exact);

// One row, one column (`exact`): the bytes of member `number` (1 for the first) of
// an ENUM, or of a SET (`set`), in hexadecimal (utf8mb4).
std::string ExactMemberQuery(const std::string& schema, const std::string& table, const std::string& column, bool set,
                             std::size_t number);

// One row, one column (`exact`): the bytes of the column's default in hexadecimal
// (utf8mb4), NULL where it has none.
std::string ExactDefaultQuery(const std::string& schema, const std::string& table, const std::string& column);

// The bytes a hexadecimal text spells; nullopt for any other text.
std::optional<std::string> FromHex(std::string_view hex);

// The first value of a query's first row, nullopt where the query fails
// or gives no row.
using FirstValueOf = std::function<std::optional<std::string>(const std::string& sql)>;

// What the server gives of a column's texts that hold a mark.
struct ExactTexts {
    std::optional<std::string> type;     // the declared type with its members' characters, where one changed
    std::optional<std::string> value;    // the literal default with its characters, where it changed
    std::vector<std::string> unread;     // what holds a mark the server did not give: "ENUM member 2", "DEFAULT"
};

// The exact members and literal default (COLUMN_DEFAULT's quoted form) of
// the column schema.table.column of the declared type `type`, each read
// where its catalogue text holds a mark, by `first`; nothing is asked
// where none holds one.
ExactTexts ReadExactTexts(const std::string& schema, const std::string& table, const std::string& column,
                          const std::string& type, const std::string& value, const FirstValueOf& first);

} // namespace VQDBMySqlTexts
