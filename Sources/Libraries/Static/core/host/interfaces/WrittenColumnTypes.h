// The column types a table's CREATE TABLE is written with, as the
// converter hands them to the export on the table object (its option
// "WrittenColumnTypes"): the export checks each value against the type the
// target's column will have, which only the written DDL says (a project's
// mapping, a key column's or a fallback type of the rules among it). Each
// column is its name, its type as written (upper case, its parameters
// with it: "VARCHAR(5)", "CHARACTER VARYING(5)") and, into the MySQL
// family, the character set the column names ("" for the table's), each
// field as its length in bytes, ':' and its bytes, so that any name holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace WrittenColumns {

struct Column {
    std::string name;
    std::string type;
    std::string charset;
};

inline std::string Encode(const std::vector<Column>& columns)
{
    std::string text;
    for (const Column& column : columns)
        for (const std::string* field : {&column.name, &column.type, &column.charset})
            text += std::to_string(field->size()) + ":" + *field;
    return text;
}

// False for a text of another form, which gives no column.
inline bool Decode(std::string_view text, std::vector<Column>& columns)
{
    columns.clear();
    std::vector<std::string> fields;
    while (!text.empty()) {
        std::size_t length = 0, at = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at < 10)
            length = length * 10 + static_cast<std::size_t>(text[at++] - '0');
        if (at == 0 || at >= text.size() || text[at] != ':' || text.size() - at - 1 < length) {
            columns.clear();
            return false;
        }
        fields.emplace_back(text.substr(at + 1, length));
        text.remove_prefix(at + 1 + length);
    }
    if (fields.size() % 3 != 0)
        return false;
    for (std::size_t i = 0; i < fields.size(); i += 3)
        columns.push_back({fields[i], fields[i + 1], fields[i + 2]});
    return true;
}

} // namespace WrittenColumns
