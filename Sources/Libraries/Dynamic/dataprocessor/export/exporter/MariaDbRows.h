// The table rows of a MariaDB or MySQL source read with the MariaDB client
// library (libmariadb) beside the ODBC result set that described and bound
// the columns. Connector/ODBC stores a whole result before it hands over
// the first row, so the converter's memory grew with the table; the client
// library's streamed result (mysql_use_result, the text protocol) holds one
// row at a time, and hands its values over as the server's bytes.
//
// Each row is laid into the column descriptors exactly as the ODBC fetch
// leaves them (the value's text or bytes, its length, -1 for NULL; a double
// as the fetch formats it), so that the export engine applies its value
// rules unchanged and writes the same data files. Refusal says why a
// table's columns cannot take this road.
//
// Long values (text and bytes read in pieces) stay in the row the library
// holds, and Piece hands them out in the pieces the ODBC manager's
// SQLGetData gives.
#pragma once

#include "exporter/ServerRows.h"

#include <string>
#include <vector>

class RSColumnDesc;
struct st_mysql;
struct st_mysql_res;

class MariaDbRows : public ServerRows {
public:
    // The connection as the run's ODBC data source makes it, and the
    // session settings of the ODBC connection that shape a value's text.
    // The password travels to the server only: it is never shown, logged
    // or put on a command line.
    struct Params {
        std::string host;
        unsigned port = 0;
        std::string socket;
        bool tcp = false;
        std::string database;
        std::string user;
        std::string password;
        std::string charset;
        std::string collation;
        std::string timeZone;
        std::string sqlMode;
    };

    MariaDbRows() = default;
    ~MariaDbRows() override;
    MariaDbRows(const MariaDbRows&) = delete;
    MariaDbRows& operator=(const MariaDbRows&) = delete;

    // Connects (again, after a table that was cut short); "" or why it
    // could not (the library's words, which hold no secret).
    std::string Connect(const Params& params);
    bool Connected() const { return m_conn != nullptr; }

    // Why the rows of these result columns (in the query's order) cannot be
    // read from the server's text, or "".
    static std::string Refusal(const std::vector<RSColumnDesc*>& columns);
    // Whether the column is a FLOAT the fetch reads as a double: the
    // server's text of a FLOAT has six digits, fewer than its value, which
    // the ODBC driver hands over whole; the query asks for it as a DOUBLE.
    static bool ReadAsDouble(const RSColumnDesc& column);

    // Runs the query and starts its streamed result; "" or the server's
    // reason.
    std::string Start(const std::string& query, const std::vector<RSColumnDesc*>& columns);
    bool Active() const { return m_result != nullptr; }
    short Next() override;
    void Finish() override;
    short Piece(RSColumnDesc* column, short requested) override;

private:
    void Fill(std::size_t index, const char* bytes, std::size_t length);

    st_mysql* m_conn = nullptr;
    st_mysql_res* m_result = nullptr;
    // Kept to connect again after a result left unread.
    Params m_params;
    bool m_haveParams = false;
    std::vector<bool> m_doubles;
};
