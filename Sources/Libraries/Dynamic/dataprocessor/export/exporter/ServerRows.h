// The rows of a table read over the source server's own protocol instead of
// the ODBC result set that described and bound its columns (COPY for
// PostgreSQL, the client library's streamed result for the MySQL family).
// Each row is laid into the column descriptors as the ODBC fetch leaves
// them, so that the export engine writes the same data files.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

class RSColumnDesc;

class ServerRows {
public:
    virtual ~ServerRows() = default;
    // The next row into the descriptors: 0 a row, 100 no more rows. A row
    // that cannot be read throws std::runtime_error naming the cause.
    virtual short Next() = 0;
    // The next piece of a long value of the current row into the column's
    // buffer, as CODBCManager::SQLGetData leaves it: `requested` -2 bytes,
    // 1 text, -1 the column's own; the piece's length in lengthIndicator
    // (-1 NULL); 1 more pieces follow, 0 the last one, 100 nothing is left;
    // -1 the column is not long data of these rows.
    virtual short Piece(RSColumnDesc* column, short requested) = 0;
    // Ends rows that were not read to their end (a failed or cut table).
    virtual void Finish() = 0;
    // The current row as the server wrote it, without its line end, where
    // every value in it is the text the descriptors hold once its escapes
    // are resolved; false where the rows are no such text.
    virtual bool CurrentLine(std::string_view& line) const
    {
        (void)line;
        return false;
    }

protected:
    // A long value of the current row: where it lies in the row the rows
    // hold, and how much of it was handed out.
    struct LongValue {
        const char* data = nullptr;
        std::size_t length = 0;
        std::size_t offset = 0;
        bool null = false;
        bool begun = false;
    };
    std::vector<RSColumnDesc*> m_columns;  // the result's, in the query's order
    std::vector<LongValue> m_long;         // by column index

    // Piece for the long value of `column` in the current row, while rows
    // are `reading`. A column of bytes (lobKind 2) is handed out as bytes
    // when its own form is asked for; as text only where `bytesAsText`
    // (then as they are), else that read is -1.
    short HandOut(RSColumnDesc* column, short requested, bool reading, bool bytesAsText);
};
