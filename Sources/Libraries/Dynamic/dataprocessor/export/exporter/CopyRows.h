// The table rows of a PostgreSQL source read as the text of
// COPY (<the export query>) TO STDOUT over the server's own protocol, beside
// the ODBC result set that described and bound the columns. psqlODBC parses
// every value of every row into its own buffers; COPY hands the rows over as
// the server writes them, several times faster.
//
// Each row is laid into the column descriptors exactly as the ODBC fetch
// leaves them (the text of the value, its length, -1 for NULL), so that the
// export engine applies its value rules unchanged and writes the same data
// files. Only columns whose fetched form is known to equal the COPY text (or
// one fixed rewrite of it) take this road; Refusal says why a table cannot.
//
// Long data (text and bytea read in pieces) stays in the row's line, decoded
// in place, and Piece hands it out in the pieces the ODBC manager's
// SQLGetData gives: only the row being written is held, never the rows
// before it.
#pragma once

#include "exporter/ServerRows.h"

#include <memory>
#include <string>
#include <vector>

class RSColumnDesc;
struct pg_conn;

class CopyRows : public ServerRows {
public:
    // The parameters of the run's own connection. The password travels to
    // the server only: it is never shown, logged or put on a command line.
    struct Params {
        std::string host;
        std::string port;
        std::string database;
        std::string user;
        std::string password;
        // The session's TimeZone where it must not be the server's (the
        // ODBC connection's is set to it too); "" keeps the server's.
        std::string timeZone;
    };

    CopyRows() = default;
    ~CopyRows() override;
    CopyRows(const CopyRows&) = delete;
    CopyRows& operator=(const CopyRows&) = delete;

    // Connects once; "" or why it could not (no secret in the text).
    std::string Connect(const Params& params);
    bool Connected() const { return m_conn != nullptr; }

    // Why the rows of these result columns (in the query's order) cannot be
    // read from COPY text, or "".
    static std::string Refusal(const std::vector<RSColumnDesc*>& columns);

    // The server's version number (150004), 0 without a connection.
    int ServerVersion() const;
    // The pages of the ordinary table `relation` names (its main fork) and
    // the server's page size, where it names the table `schema`.`name`;
    // false where it names no such table (a view, a partitioned table, text
    // that is no table's name).
    bool TablePages(const std::string& relation, const std::string& schema, const std::string& name,
                    long long& pages, long long& pageSize);
    // Opens connections up to `wanted` (the first is the one Connect made);
    // the number that are open.
    std::size_t Connections(std::size_t wanted);

    // Starts the COPY of the queries, one a connection; "" or the server's
    // reason. Several queries are parts of one table read side by side in
    // transactions that share one snapshot, their rows taken in turns.
    std::string Start(const std::vector<std::string>& queries, const std::vector<RSColumnDesc*>& columns);
    bool Active() const { return m_active; }
    // The next row into the descriptors: 0 a row, 100 no more rows. A row
    // that cannot be read throws std::runtime_error naming the cause.
    short Next() override;
    // Ends a COPY that was not read to its end (a failed or cut table).
    void Finish() override;
    // The next piece of a long value of the current row into the column's
    // buffer, as CODBCManager::SQLGetData leaves it: `requested` -2 bytes,
    // 1 text, -1 the column's own (bytes for bytea); the piece's length in
    // lengthIndicator (-1 NULL); 1 more pieces follow, 0 the last one, 100
    // nothing is left; -1 the column is not long data of this copy.
    short Piece(RSColumnDesc* column, short requested) override;
    // The current row's COPY text, where every column is plain text (no
    // long data, no rewrite of the driver's form).
    bool CurrentLine(std::string_view& line) const override;

private:
    enum class Kind { Text, Bool, Uuid, Bytea, Double, ZonedStamp };

    void Fill(std::size_t index, const char* bytes, std::size_t length);
    void FillLong(std::size_t index, char* bytes, std::size_t length);
    void Unescape(const char* bytes, std::size_t length);

    // One part's copy and whether its rows are still coming.
    struct Part {
        pg_conn* conn = nullptr;
        bool reading = false;
    };
    // The next part still reading, in turn after the current one; false
    // where none is.
    bool NextTurn();
    // The parts' transactions rolled back, a connection that broke closed.
    void EndParts();

    pg_conn* m_conn = nullptr;
    Params m_params;
    std::vector<pg_conn*> m_more;  // the connections of the parts after the first
    std::vector<Part> m_parts;     // the current copy's parts, the first on m_conn
    std::size_t m_current = 0;     // the part whose turn it is
    std::size_t m_turn = 0;        // the bytes read from it in this turn
    std::vector<Kind> m_kinds;
    bool m_active = false;
    char* m_line = nullptr;
    std::size_t m_lineLength = 0;  // without the line end
    bool m_allText = false;
    std::string m_value;
};
