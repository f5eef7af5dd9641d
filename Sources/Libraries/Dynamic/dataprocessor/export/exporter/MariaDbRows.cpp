#include "exporter/MariaDbRows.h"

#include "descriptor/RSColumnDesc.h"
#include "manager/ODBCManager.h"

#include <mysql.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// A streamed result keeps the server waiting while the export writes a
// row's files: an hour of that is still a live read, not the default
// minute after which the server gives the client up.
constexpr const char* kWriteTimeout = "SET SESSION net_write_timeout = 3600";

std::string Said(MYSQL* conn)
{
    std::string why = mysql_error(conn);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
        why.pop_back();
    return why.empty() ? std::string("the server gave no reason") : why;
}

// A literal of the connection's SQL mode for a text the ODBC connection
// reported.
std::string Literal(MYSQL* conn, const std::string& text)
{
    std::string out(text.size() * 2 + 1, '\0');
    const unsigned long n = mysql_real_escape_string(conn, out.data(), text.data(), text.size());
    out.resize(n);
    return "'" + out + "'";
}

} // namespace

MariaDbRows::~MariaDbRows()
{
    Finish();
    if (m_conn)
        mysql_close(m_conn);
}

std::string MariaDbRows::Connect(const Params& p)
{
    if (m_conn)
        return {};
    // The library's first set-up is not safe on two threads at once, and
    // the tables of a run are read side by side.
    static const int initialised = mysql_library_init(0, nullptr, nullptr);
    if (initialised != 0)
        return "the client library could not be set up";
    MYSQL* conn = mysql_init(nullptr);
    if (!conn)
        return "no memory for the connection";
    // The character set the ODBC connection's results come in, so that
    // text arrives as the same bytes.
    mysql_options(conn, MYSQL_SET_CHARSET_NAME, p.charset.c_str());
    if (p.tcp) {
        const unsigned protocol = MYSQL_PROTOCOL_TCP;
        mysql_options(conn, MYSQL_OPT_PROTOCOL, &protocol);
    }
    const auto text = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    if (!mysql_real_connect(conn, text(p.host), text(p.user), text(p.password), text(p.database), p.port,
                            text(p.socket), 0)) {
        const std::string why = Said(conn);
        mysql_close(conn);
        return why;
    }
    // The ODBC connection's collation, time zone (TIMESTAMP values are
    // written in it) and SQL mode.
    std::string set = "SET NAMES " + Literal(conn, p.charset);
    if (!p.collation.empty())
        set += " COLLATE " + Literal(conn, p.collation);
    const std::string zone = "SET SESSION time_zone = " + Literal(conn, p.timeZone);
    const std::string mode = "SET SESSION sql_mode = " + Literal(conn, p.sqlMode);
    for (const std::string& statement : {set, zone, mode, std::string(kWriteTimeout)})
        if (mysql_real_query(conn, statement.data(), statement.size()) != 0) {
            const std::string why = Said(conn);
            mysql_close(conn);
            return why;
        }
    m_conn = conn;
    m_params = p;
    m_haveParams = true;
    return {};
}

bool MariaDbRows::ReadAsDouble(const RSColumnDesc& c)
{
    return c.bindType == SQL_C_DOUBLE && c.sqlType == SQL_REAL;
}

std::string MariaDbRows::Refusal(const std::vector<RSColumnDesc*>& columns)
{
    if (columns.empty())
        return "the query has no columns";
    for (RSColumnDesc* c : columns) {
        if (!c)
            return "a column has no description";
        if (c->excluded)
            continue;
        const std::string name = c->GetColName();
        auto refuse = [&](const char* why) {
            return "column " + name + " (" + std::string(c->GetTypeName()) + ") " + why;
        };
        if (c->typeExtension != -1)
            return refuse("is read by a type reader of its own");
        if (c->flag(RSColumnDesc::kInterval) || c->flag(RSColumnDesc::kGraphicTarget) ||
            c->flag(RSColumnDesc::kUnivarcharTarget) || c->flag(RSColumnDesc::kGuidAsBytes) ||
            c->flag(RSColumnDesc::kEbcdic) || c->flag(RSColumnDesc::kUtf16Output))
            return refuse("takes a conversion made on the driver's form of the value");
        if (!c->buffer() || c->capacity() <= 0)
            return refuse("has no buffer");
        if (c->longData)
            continue;
        // The driver's text and bytes are the server's; its doubles are the
        // server's values, formatted by the fetch. Structures (dates with a
        // format of the run, wide text) are the driver's own.
        if (c->bindType == SQL_C_DOUBLE && c->sqlType != SQL_REAL && c->sqlType != SQL_FLOAT &&
            c->sqlType != SQL_DOUBLE)
            return refuse("is read as a double but is no floating-point number");
        if (c->bindType != SQL_C_CHAR && c->bindType != SQL_C_BINARY && c->bindType != SQL_C_DOUBLE)
            return refuse("is formatted from the driver's structure");
    }
    return {};
}

std::string MariaDbRows::Start(const std::string& query, const std::vector<RSColumnDesc*>& columns)
{
    Finish();
    if (!m_conn && m_haveParams) {
        const Params params = m_params;
        if (const std::string why = Connect(params); !why.empty())
            return why;
    }
    if (!m_conn)
        return "no connection";
    m_columns = columns;
    m_long.assign(columns.size(), LongValue{});
    m_doubles.assign(columns.size(), false);
    for (std::size_t i = 0; i < columns.size(); ++i)
        m_doubles[i] = !columns[i]->longData && columns[i]->bindType == SQL_C_DOUBLE;
    if (mysql_real_query(m_conn, query.data(), query.size()) != 0)
        return Said(m_conn);
    m_result = mysql_use_result(m_conn);
    if (!m_result)
        return mysql_field_count(m_conn) == 0 ? std::string("the query gave no result") : Said(m_conn);
    if (mysql_num_fields(m_result) != columns.size()) {
        Finish();
        return "the query gave " + std::to_string(mysql_num_fields(m_result)) + " columns where " +
               std::to_string(columns.size()) + " were described";
    }
    return {};
}

void MariaDbRows::Fill(std::size_t index, const char* bytes, std::size_t length)
{
    RSColumnDesc* c = m_columns[index];
    // The value's final form: no conversion of the buffer waits for it.
    c->rowConverted = true;
    if (!bytes) {
        c->lengthIndicator = -1;
        return;
    }
    char* out = c->buffer();
    if (m_doubles[index]) {
        // The library ends every value of a text row with a zero byte.
        c->doubleValue = std::strtod(bytes, nullptr);
        c->lengthIndicator = static_cast<SQLLEN>(CODBCManager::FormatDouble(
            out, static_cast<std::size_t>(c->capacity()), c->doubleValue, c->sqlType == SQL_REAL));
        return;
    }
    // The room the driver had: the bound length, less the text's
    // terminator. A longer value is the truncation the fetch reports.
    const bool text = c->bindType != SQL_C_BINARY;
    const std::size_t room = static_cast<std::size_t>(std::max<std::int64_t>(c->bufferLength, 0)) - (text ? 1 : 0);
    if (length > room || length + 1 > static_cast<std::size_t>(c->capacity()))
        throw std::runtime_error(std::string("The value of column ") + c->GetColName() +
                                 " does not fit its buffer and was truncated by the driver.");
    std::memcpy(out, bytes, length);
    out[length] = '\0';
    c->lengthIndicator = static_cast<SQLLEN>(length);
}

short MariaDbRows::Next()
{
    if (!m_result)
        return SQL_NO_DATA;
    MYSQL_ROW row = mysql_fetch_row(m_result);
    if (!row) {
        const bool failed = mysql_errno(m_conn) != 0;
        const std::string why = failed ? Said(m_conn) : std::string();
        mysql_free_result(m_result);
        m_result = nullptr;
        if (failed)
            throw std::runtime_error(why);
        return SQL_NO_DATA;
    }
    const unsigned long* lengths = mysql_fetch_lengths(m_result);
    if (!lengths)
        throw std::runtime_error("the lengths of a row's values are missing");
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        RSColumnDesc* c = m_columns[i];
        if (c->longData) {
            c->rowConverted = true;
            LongValue& v = m_long[i];
            v = LongValue{};
            v.null = row[i] == nullptr;
            v.data = row[i];
            v.length = row[i] ? lengths[i] : 0;
        } else if (!c->excluded) {
            Fill(i, row[i], row[i] ? lengths[i] : 0);
        }
    }
    return SQL_SUCCESS;
}

short MariaDbRows::Piece(RSColumnDesc* column, short requested)
{
    return HandOut(column, requested, m_result != nullptr, true);
}

void MariaDbRows::Finish()
{
    if (!m_result)
        return;
    if (mysql_eof(m_result)) {
        mysql_free_result(m_result);
        m_result = nullptr;
        return;
    }
    // The rest of a streamed result would be read to its end before the
    // connection served another statement: a table cut short lets the
    // result go unread and closes the connection instead (the server ends
    // the statement when the client is gone), and the next table connects
    // again.
    m_result->handle = nullptr;
    mysql_free_result(m_result);
    m_result = nullptr;
    mysql_close(m_conn);
    m_conn = nullptr;
}
