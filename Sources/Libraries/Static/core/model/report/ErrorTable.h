// The error table of a run's report: each error's kind, the object it is
// given for and its message, in the order given.
//
// A script whose statements the grammar does not know has one error for
// each, its message holding the statement's whole text: tens of thousands
// of them held as elements of the model's tree took some 1.3 KB each beside
// their text. Here a row takes a few numbers, each object name is kept
// once, and the messages are held packed as they come (PackedTextList).
// The report's views read them front to back.
//
// Not for two threads at once: the report manager's lock guards it, reads
// included.
#pragma once

#include "encoding/PackedTextList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ConversionReport {

class ErrorTable {
public:
    void Add(int kind, std::string_view objectName, std::string_view message);

    std::size_t Size() const { return m_rows.size(); }
    bool Empty() const { return m_rows.empty(); }
    int KindAt(std::size_t row) const { return m_rows[row].kind; }
    const std::string& NameAt(std::size_t row) const { return m_names[m_rows[row].name]; }
    // The message of a row into text; false, and text empty, when it
    // cannot be read back.
    bool MessageAt(std::size_t row, std::string& text) const { return m_messages.At(row, text); }

    // The bytes the table holds for its messages, beside the bytes they
    // read back to.
    std::size_t HeldBytes() const { return m_messages.HeldBytes(); }
    std::uint64_t MessageBytes() const { return m_messages.TextBytes(); }

private:
    struct Row {
        std::uint32_t name;
        int kind;
    };
    std::vector<Row> m_rows;
    std::vector<std::string> m_names;
    std::unordered_map<std::string, std::uint32_t> m_nameIndex;
    Vqe::PackedTextList m_messages;
};

} // namespace ConversionReport
