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

} // namespace

CopyRows::~CopyRows()
{
    Finish();
    if (m_conn)
        PQfinish(m_conn);
}

std::string CopyRows::Connect(const Params& p)
{
    if (m_conn)
        return {};
    // The session reads dates, numbers and bytes in the forms the ODBC
    // driver asks for on its own connection.
    const char* keys[] = {"host",     "port",           "dbname",  "user", "password", "client_encoding",
                          "options",  "application_name", nullptr};
    const char* values[] = {p.host.empty() ? nullptr : p.host.c_str(),
                            p.port.empty() ? nullptr : p.port.c_str(),
                            p.database.empty() ? nullptr : p.database.c_str(),
                            p.user.empty() ? nullptr : p.user.c_str(),
                            p.password.empty() ? nullptr : p.password.c_str(),
                            "UTF8",
                            "-c DateStyle=ISO,MDY -c extra_float_digits=2 -c bytea_output=hex",
                            "Morvane export",
                            nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    if (!conn)
        return "no memory for the connection";
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string why = PQerrorMessage(conn);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
            why.pop_back();
        PQfinish(conn);
        return why.empty() ? std::string("the connection failed") : why;
    }
    m_conn = conn;
    return {};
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

std::string CopyRows::Start(const std::string& query, const std::vector<RSColumnDesc*>& columns)
{
    if (!m_conn)
        return "no connection";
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
    const std::string text = "COPY (\n" + query + "\n) TO STDOUT";
    PGresult* result = PQexec(m_conn, text.c_str());
    if (!result)
        return PQerrorMessage(m_conn);
    const ExecStatusType status = PQresultStatus(result);
    std::string why;
    if (status != PGRES_COPY_OUT) {
        why = PQresultErrorMessage(result);
        if (why.empty())
            why = "the server did not start the copy";
    }
    PQclear(result);
    if (!why.empty()) {
        while (PGresult* rest = PQgetResult(m_conn))
            PQclear(rest);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
            why.pop_back();
        return why;
    }
    m_active = true;
    return {};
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
    const int n = PQgetCopyData(m_conn, &m_line, 0);
    if (n == -1) {
        m_active = false;
        std::string why;
        while (PGresult* result = PQgetResult(m_conn)) {
            if (PQresultStatus(result) != PGRES_COMMAND_OK && why.empty())
                why = PQresultErrorMessage(result);
            PQclear(result);
        }
        if (!why.empty())
            throw std::runtime_error(why);
        return SQL_NO_DATA;
    }
    if (n < 0 || !m_line) {
        m_active = false;
        throw std::runtime_error(PQerrorMessage(m_conn));
    }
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
    if (!m_active)
        return;
    m_active = false;
    // A copy left in the middle is cancelled and read to its end, so the
    // connection serves the next table.
    if (PGcancel* cancel = PQgetCancel(m_conn)) {
        char error[256];
        PQcancel(cancel, error, sizeof error);
        PQfreeCancel(cancel);
    }
    char* line = nullptr;
    while (PQgetCopyData(m_conn, &line, 0) >= 0) {
        PQfreemem(line);
        line = nullptr;
    }
    while (PGresult* result = PQgetResult(m_conn))
        PQclear(result);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
}
