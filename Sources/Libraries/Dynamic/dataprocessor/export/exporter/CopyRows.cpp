#include "exporter/CopyRows.h"

#include "descriptor/RSColumnDesc.h"
#include "manager/ODBCManager.h"
#include "strings/HexDigit.h"
#include "strings/AsciiCase.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

// A time type that carries a zone.
bool Zoned(const std::string& type)
{
    const std::string t = Vqe::AsciiLower(type);
    return t.find("tz") != std::string::npos ||
           (t.find("with time zone") != std::string::npos && t.find("without") == std::string::npos);
}

// Where the zone of a time stamp's ISO text stands ("2020-01-01
// 10:00:00.5+05:30", "0044-03-15 10:00:00+00 BC"): from the sign after the
// time of day to the era or the end; {0, 0} when the text has none (an
// infinite one).
std::pair<std::size_t, std::size_t> ZoneOf(const char* text, std::size_t length)
{
    const char* space = static_cast<const char*>(std::memchr(text, ' ', length));
    if (!space)
        return {0, 0};
    std::size_t from = static_cast<std::size_t>(space - text) + 1;
    while (from < length && text[from] != '+' && text[from] != '-')
        ++from;
    if (from == length)
        return {0, 0};
    std::size_t to = from + 1;
    while (to < length && ((text[to] >= '0' && text[to] <= '9') || text[to] == ':'))
        ++to;
    return {from, to};
}

// The bytes a part's rows are read in a turn before the next part's: less
// than a socket's buffer, so that every other part's server keeps writing
// while this one is read.
constexpr std::size_t kTurnBytes = 64 * 1024;

// libpq's message without the line end it carries.
void DropLineEnd(std::string& why)
{
    while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
        why.pop_back();
}

// A statement without rows; "" or the server's reason.
std::string Run(pg_conn* conn, const std::string& statement)
{
    PGresult* result = PQexec(conn, statement.c_str());
    std::string why;
    if (!result)
        why = PQerrorMessage(conn);
    else if (PQresultStatus(result) != PGRES_COMMAND_OK && PQresultStatus(result) != PGRES_TUPLES_OK)
        why = PQresultErrorMessage(result);
    PQclear(result);
    DropLineEnd(why);
    return why;
}

} // namespace

CopyRows::~CopyRows()
{
    Finish();
    if (m_conn)
        PQfinish(m_conn);
    for (pg_conn* conn : m_more)
        if (conn)
            PQfinish(conn);
}

static pg_conn* Open(const CopyRows::Params& p, std::string& why)
{
    // The session reads dates, numbers and bytes in the forms the ODBC
    // driver asks for on its own connection.
    const std::string options = std::string("-c DateStyle=ISO,MDY -c extra_float_digits=2 -c bytea_output=hex") +
        (p.timeZone.empty() ? "" : " -c TimeZone=" + p.timeZone);
    const char* keys[] = {"host",     "port",           "dbname",  "user", "password", "client_encoding",
                          "options",  "application_name", nullptr};
    const char* values[] = {p.host.empty() ? nullptr : p.host.c_str(),
                            p.port.empty() ? nullptr : p.port.c_str(),
                            p.database.empty() ? nullptr : p.database.c_str(),
                            p.user.empty() ? nullptr : p.user.c_str(),
                            p.password.empty() ? nullptr : p.password.c_str(),
                            "UTF8",
                            options.c_str(),
                            "Morvane export",
                            nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    if (!conn) {
        why = "no memory for the connection";
        return nullptr;
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        why = PQerrorMessage(conn);
        DropLineEnd(why);
        PQfinish(conn);
        if (why.empty())
            why = "the connection failed";
        return nullptr;
    }
    return conn;
}

std::string CopyRows::Connect(const Params& p)
{
    if (m_conn)
        return {};
    std::string why;
    m_conn = Open(p, why);
    if (m_conn)
        m_params = p;
    return why;
}

int CopyRows::ServerVersion() const
{
    return m_conn ? PQserverVersion(m_conn) : 0;
}

bool CopyRows::TablePages(const std::string& relation, const std::string& schema, const std::string& name,
                          long long& pages, long long& pageSize)
{
    if (!m_conn || m_active)
        return false;
    // The names travel as parameters: none of them is ever part of the
    // statement's text. A name that is no relation's fails to_regclass.
    static const char query[] =
        "SELECT pg_relation_size(c.oid), current_setting('block_size')::bigint FROM pg_catalog.pg_class c "
        "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.oid = to_regclass($1) AND c.relkind = 'r' AND n.nspname = $2 AND c.relname = $3";
    const char* values[] = {relation.c_str(), schema.c_str(), name.c_str()};
    PGresult* result = PQexecParams(m_conn, query, 3, nullptr, values, nullptr, nullptr, 0);
    bool found = false;
    if (result && PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1) {
        const long long bytes = std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
        pageSize = std::strtoll(PQgetvalue(result, 0, 1), nullptr, 10);
        found = pageSize > 0 && bytes >= 0;
        pages = found ? bytes / pageSize : 0;
    }
    PQclear(result);
    return found;
}

std::size_t CopyRows::Connections(std::size_t wanted)
{
    if (!m_conn)
        return 0;
    std::size_t open = 1;
    for (std::size_t i = 0; open < wanted; ++i, ++open) {
        if (i == m_more.size())
            m_more.push_back(nullptr);
        if (!m_more[i]) {
            std::string why;
            m_more[i] = Open(m_params, why);
            if (!m_more[i])
                break;
        }
    }
    return open;
}

std::string CopyRows::Refusal(const std::vector<RSColumnDesc*>& columns)
{
    if (columns.empty())
        return "the query has no columns";
    for (RSColumnDesc* c : columns) {
        if (!c)
            return "a column has no description";
        if (c->excluded)
            continue;
        const std::string name = c->GetColName();
        const std::string type = c->GetTypeName();
        auto refuse = [&](const char* why) { return "column " + name + " (" + type + ") " + why; };
        if (c->typeExtension != -1)
            return refuse("is read by a type reader of its own");
        if (c->flag(RSColumnDesc::kInterval) || c->flag(RSColumnDesc::kGraphicTarget) ||
            c->flag(RSColumnDesc::kUnivarcharTarget) || c->flag(RSColumnDesc::kBytesBinding) ||
            c->flag(RSColumnDesc::kGuidAsBytes) || c->flag(RSColumnDesc::kEbcdic) ||
            c->flag(RSColumnDesc::kVirtualColumn))
            return refuse("takes a conversion made on the driver's form of the value");
        if (!c->buffer() || c->capacity() <= 0)
            return refuse("has no buffer");
        const std::string t = Vqe::AsciiLower(type);
        if (c->longData) {
            // Text and bytea in pieces; what the pieces hold is the value
            // itself (UTF-8 text, raw bytes), as the ODBC manager leaves it.
            if (c->flag(RSColumnDesc::kUtf16Output))
                return refuse("is read in pieces as UTF-16 text");
            const bool text = c->sqlType == SQL_LONGVARCHAR || c->sqlType == SQL_WLONGVARCHAR ||
                              c->sqlType == SQL_VARCHAR || c->sqlType == SQL_WVARCHAR || c->sqlType == SQL_CHAR ||
                              c->sqlType == SQL_WCHAR;
            if (c->lobKind == 2 ? t != "bytea" : !text)
                return refuse("is read in pieces as long data of a type the copy does not carry");
            continue;
        }
        if (c->bindType == SQL_C_BINARY) {
            if (t != "bytea")
                return refuse("is read as bytes");
            continue;
        }
        if (c->bindType == SQL_C_DOUBLE)
            continue;
        if (c->bindType != SQL_C_CHAR && c->bindType != SQL_C_WCHAR)
            return refuse("is formatted from the driver's structure");
        switch (c->sqlType) {
        case SQL_INTEGER:
        case SQL_SMALLINT:
        case SQL_BIGINT:
        case SQL_TINYINT:
        case SQL_NUMERIC:
        case SQL_DECIMAL:
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        // Long text the exporter binds whole (not as long data).
        case SQL_LONGVARCHAR:
        case SQL_WLONGVARCHAR:
        case SQL_BIT:
        case SQL_GUID:
        case SQL_DATE:
        case SQL_TYPE_DATE:
            break;
        // A time of day keeps its zone in the driver's text; a time stamp
        // loses it there, and the copy drops it the same way (the time
        // stays the session's, as the driver hands it over).
        case SQL_TIME:
        case SQL_TYPE_TIME:
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
            break;
        default:
            return refuse("has a type whose driver text is not checked against COPY text");
        }
    }
    return {};
}

std::string CopyRows::Start(const std::vector<std::string>& queries, const std::vector<RSColumnDesc*>& columns)
{
    if (!m_conn)
        return "no connection";
    if (queries.empty() || Connections(queries.size()) < queries.size())
        return "no connection for every part of the table";
    Finish();
    m_columns = columns;
    m_kinds.assign(columns.size(), Kind::Text);
    m_long.assign(columns.size(), LongValue{});
    m_allText = true;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        RSColumnDesc* c = columns[i];
        m_allText = m_allText && !c->longData && !c->excluded;
        const std::string t = Vqe::AsciiLower(c->GetTypeName());
        if (c->longData)
            m_kinds[i] = c->lobKind == 2 ? Kind::Bytea : Kind::Text;
        else if (c->bindType == SQL_C_BINARY)
            m_kinds[i] = Kind::Bytea;
        else if (c->bindType == SQL_C_DOUBLE)
            m_kinds[i] = Kind::Double;
        else if (t == "bool" || t == "boolean" || c->sqlType == SQL_BIT)
            m_kinds[i] = Kind::Bool;
        else if (t == "uuid" || c->sqlType == SQL_GUID)
            m_kinds[i] = Kind::Uuid;
        else if ((c->sqlType == SQL_TIMESTAMP || c->sqlType == SQL_TYPE_TIMESTAMP) && Zoned(c->GetTypeName()))
            m_kinds[i] = Kind::ZonedStamp;
        m_allText = m_allText && m_kinds[i] == Kind::Text;
    }
    m_parts.clear();
    for (std::size_t i = 0; i < queries.size(); ++i)
        m_parts.push_back(Part{i == 0 ? m_conn : m_more[i - 1], false});
    m_current = 0;
    m_turn = 0;
    std::string why;
    if (m_parts.size() > 1) {
        // Every part sees the rows of one moment: the first transaction
        // exports its snapshot and the others take it, before any copy.
        const char* begin = "BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY";
        why = Run(m_conn, begin);
        std::string snapshot;
        if (why.empty()) {
            PGresult* result = PQexec(m_conn, "SELECT pg_catalog.pg_export_snapshot()");
            if (result && PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1)
                snapshot = PQgetvalue(result, 0, 0);
            else
                why = result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn);
            PQclear(result);
        }
        // The server's name of a snapshot is hexadecimal digits and dashes.
        if (why.empty() && (snapshot.empty() || snapshot.size() > 64 ||
                            snapshot.find_first_not_of("0123456789ABCDEFabcdef-") != std::string::npos))
            why = "the server named its snapshot in an unknown form";
        for (std::size_t i = 1; i < m_parts.size() && why.empty(); ++i) {
            why = Run(m_parts[i].conn, begin);
            if (why.empty())
                why = Run(m_parts[i].conn, "SET TRANSACTION SNAPSHOT '" + snapshot + "'");
        }
    }
    for (std::size_t i = 0; i < m_parts.size() && why.empty(); ++i) {
        pg_conn* conn = m_parts[i].conn;
        const std::string text = "COPY (\n" + queries[i] + "\n) TO STDOUT";
        PGresult* result = PQexec(conn, text.c_str());
        if (!result) {
            why = PQerrorMessage(conn);
            break;
        }
        if (PQresultStatus(result) != PGRES_COPY_OUT) {
            why = PQresultErrorMessage(result);
            if (why.empty())
                why = "the server did not start the copy";
        }
        PQclear(result);
        if (!why.empty()) {
            while (PGresult* rest = PQgetResult(conn))
                PQclear(rest);
            break;
        }
        m_parts[i].reading = true;
    }
    if (!why.empty()) {
        Finish();
        DropLineEnd(why);
        return why;
    }
    m_active = true;
    return {};
}

bool CopyRows::NextTurn()
{
    m_turn = 0;
    for (std::size_t step = 1; step <= m_parts.size(); ++step) {
        const std::size_t next = (m_current + step) % m_parts.size();
        if (m_parts[next].reading) {
            m_current = next;
            return true;
        }
    }
    return false;
}

void CopyRows::EndParts()
{
    if (m_parts.size() > 1)
        for (const Part& part : m_parts)
            if (PQstatus(part.conn) == CONNECTION_OK && PQtransactionStatus(part.conn) != PQTRANS_IDLE)
                Run(part.conn, "ROLLBACK");
    m_parts.clear();
    // A connection that broke serves no other table.
    for (pg_conn*& conn : m_more)
        if (conn && PQstatus(conn) != CONNECTION_OK) {
            PQfinish(conn);
            conn = nullptr;
        }
    if (m_conn && PQstatus(m_conn) != CONNECTION_OK) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
}

// COPY text's escapes resolved from `in` into `out`, which may be `in`
// itself: no escape is shorter than what it stands for, so every byte is
// written at or before the place it was read from. Returns the length.
static std::size_t UnescapeInto(const char* in, std::size_t length, char* out)
{
    std::size_t o = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char ch = in[i];
        if (ch != '\\' || i + 1 == length) {
            out[o++] = ch;
            continue;
        }
        const char e = in[++i];
        switch (e) {
        case 'b': out[o++] = '\b'; break;
        case 'f': out[o++] = '\f'; break;
        case 'n': out[o++] = '\n'; break;
        case 'r': out[o++] = '\r'; break;
        case 't': out[o++] = '\t'; break;
        case 'v': out[o++] = '\v'; break;
        case 'x': {
            int v = 0, n = 0;
            while (n < 2 && i + 1 < length && Vqe::HexDigitValue(in[i + 1]) >= 0) {
                v = v * 16 + Vqe::HexDigitValue(in[++i]);
                ++n;
            }
            out[o++] = n == 0 ? 'x' : static_cast<char>(v);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                int v = e - '0';
                for (int n = 1; n < 3 && i + 1 < length && in[i + 1] >= '0' && in[i + 1] <= '7'; ++n)
                    v = v * 8 + (in[++i] - '0');
                out[o++] = static_cast<char>(v);
            } else
                out[o++] = e;
            break;
        }
    }
    return o;
}

// The number of bytes a bytea's hex form (`\x` and two digits a byte)
// stands for; any other form fails, naming the column.
static std::size_t ByteaHexBytes(const char* in, std::size_t length, RSColumnDesc* column)
{
    if (length < 2 || in[0] != '\\' || in[1] != 'x' || length % 2 != 0)
        throw std::runtime_error(std::string("the bytes of column ") + column->GetColName() + " are not in hex form");
    return (length - 2) / 2;
}

// A bytea's hex form decoded from `in` into `out`, which may be `in`
// itself (each byte is written before the two digits it comes from are
// passed). Returns the byte count.
static std::size_t DecodeByteaHex(const char* in, std::size_t length, char* out, RSColumnDesc* column)
{
    const std::size_t n = ByteaHexBytes(in, length, column);
    for (std::size_t i = 0; i < n; ++i) {
        const int hi = Vqe::HexDigitValue(in[2 + 2 * i]), lo = Vqe::HexDigitValue(in[3 + 2 * i]);
        if (hi < 0 || lo < 0)
            throw std::runtime_error(std::string("the bytes of column ") + column->GetColName() +
                                     " are not in hex form");
        out[i] = static_cast<char>(hi * 16 + lo);
    }
    return n;
}

void CopyRows::Unescape(const char* bytes, std::size_t length)
{
    m_value.resize(length);
    m_value.resize(UnescapeInto(bytes, length, m_value.data()));
}

void CopyRows::FillLong(std::size_t index, char* bytes, std::size_t length)
{
    RSColumnDesc* c = m_columns[index];
    // The pieces are the value's final form: no conversion of the buffer
    // waits for them.
    c->rowConverted = true;
    LongValue& v = m_long[index];
    v = LongValue{};
    if (length == 2 && bytes[0] == '\\' && bytes[1] == 'N') {
        v.null = true;
        return;
    }
    if (std::memchr(bytes, '\\', length))
        length = UnescapeInto(bytes, length, bytes);
    if (m_kinds[index] == Kind::Bytea)
        length = DecodeByteaHex(bytes, length, bytes, c);
    v.data = bytes;
    v.length = length;
}

short CopyRows::Piece(RSColumnDesc* column, short requested)
{
    // Bytes as text would be the driver's hex text, which the copy does not
    // reproduce (the road refuses such a column).
    return HandOut(column, requested, m_active, false);
}

void CopyRows::Fill(std::size_t index, const char* bytes, std::size_t length)
{
    RSColumnDesc* c = m_columns[index];
    c->rowConverted = true;
    if (length == 2 && bytes[0] == '\\' && bytes[1] == 'N') {
        c->lengthIndicator = -1;
        return;
    }
    if (std::memchr(bytes, '\\', length)) {
        Unescape(bytes, length);
        bytes = m_value.data();
        length = m_value.size();
    }
    char* out = c->buffer();
    const std::size_t room = static_cast<std::size_t>(c->capacity());
    auto tooLong = [&] {
        throw std::runtime_error(std::string("the value of column ") + c->GetColName() +
                                 " does not fit its buffer");
    };
    switch (m_kinds[index]) {
    case Kind::Bool:
        // The driver hands booleans over as 1 and 0.
        if (length == 1 && (bytes[0] == 't' || bytes[0] == 'f')) {
            if (room < 2)
                tooLong();
            out[0] = bytes[0] == 't' ? '1' : '0';
            out[1] = '\0';
            c->lengthIndicator = 1;
            return;
        }
        break;
    case Kind::Uuid:
        // Identifiers as the server writes them: the value rules give
        // them the letter case UUID_CONVERSION asks for, as they do to the
        // driver's (in capitals).
        break;
    case Kind::Bytea: {
        if (ByteaHexBytes(bytes, length, c) + 1 > room)
            tooLong();
        const std::size_t n = DecodeByteaHex(bytes, length, out, c);
        out[n] = '\0';
        c->lengthIndicator = static_cast<SQLLEN>(n);
        return;
    }
    case Kind::Double: {
        const std::string text(bytes, length);
        c->doubleValue = std::strtod(text.c_str(), nullptr);
        c->lengthIndicator = static_cast<SQLLEN>(
            CODBCManager::FormatDouble(out, room, c->doubleValue, c->sqlType == SQL_REAL));
        return;
    }
    case Kind::ZonedStamp: {
        const auto [from, to] = ZoneOf(bytes, length);
        if (to == 0)
            break;
        const std::size_t kept = length - (to - from);
        if (kept + 1 > room)
            tooLong();
        std::memcpy(out, bytes, from);
        std::memcpy(out + from, bytes + to, length - to);
        out[kept] = '\0';
        c->lengthIndicator = static_cast<SQLLEN>(kept);
        return;
    }
    case Kind::Text:
        break;
    }
    if (length + 1 > room)
        tooLong();
    std::memcpy(out, bytes, length);
    out[length] = '\0';
    c->lengthIndicator = static_cast<SQLLEN>(length);
}

short CopyRows::Next()
{
    if (!m_active)
        return SQL_NO_DATA;
    if (m_line) {
        PQfreemem(m_line);
        m_line = nullptr;
    }
    int n = -1;
    for (;;) {
        Part& part = m_parts[m_current];
        n = PQgetCopyData(part.conn, &m_line, 0);
        if (n != -1)
            break;
        // This part's rows have all come.
        part.reading = false;
        std::string why;
        while (PGresult* result = PQgetResult(part.conn)) {
            if (PQresultStatus(result) != PGRES_COMMAND_OK && why.empty())
                why = PQresultErrorMessage(result);
            PQclear(result);
        }
        if (!why.empty())
            throw std::runtime_error(why);
        if (!NextTurn()) {
            m_active = false;
            EndParts();
            return SQL_NO_DATA;
        }
    }
    if (n < 0 || !m_line)
        throw std::runtime_error(PQerrorMessage(m_parts[m_current].conn));
    m_turn += static_cast<std::size_t>(n);
    if (m_parts.size() > 1 && m_turn >= kTurnBytes)
        NextTurn();
    std::size_t length = static_cast<std::size_t>(n);
    if (length == 0 || m_line[length - 1] != '\n')
        throw std::runtime_error("a row of the copy does not end its line");
    --length;
    m_lineLength = length;
    const char* at = m_line;
    const char* end = m_line + length;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const char* tab = static_cast<const char*>(std::memchr(at, '\t', static_cast<std::size_t>(end - at)));
        const bool last = i + 1 == m_columns.size();
        if (last != (tab == nullptr))
            throw std::runtime_error("a row of the copy does not hold one field a column");
        const char* stop = tab ? tab : end;
        if (m_columns[i]->longData)
            FillLong(i, m_line + (at - m_line), static_cast<std::size_t>(stop - at));
        else if (!m_columns[i]->excluded)
            Fill(i, at, static_cast<std::size_t>(stop - at));
        at = stop + 1;
    }
    return SQL_SUCCESS;
}

bool CopyRows::CurrentLine(std::string_view& line) const
{
    if (!m_allText || !m_active || !m_line)
        return false;
    line = std::string_view(m_line, m_lineLength);
    return true;
}

void CopyRows::Finish()
{
    if (m_line) {
        PQfreemem(m_line);
        m_line = nullptr;
    }
    m_active = false;
    // A copy left in the middle is cancelled and read to its end, so the
    // connection serves the next table.
    for (Part& part : m_parts) {
        if (!part.reading)
            continue;
        part.reading = false;
        if (PGcancel* cancel = PQgetCancel(part.conn)) {
            char error[256];
            PQcancel(cancel, error, sizeof error);
            PQfreeCancel(cancel);
        }
        char* line = nullptr;
        while (PQgetCopyData(part.conn, &line, 0) >= 0) {
            PQfreemem(line);
            line = nullptr;
        }
        while (PGresult* result = PQgetResult(part.conn))
            PQclear(result);
    }
    EndParts();
}
