// The statement that makes a target's numbering go on where the source's
// stands, written to the table's constraint script, which the table's
// import runs after its data: a MySQL-family target's AUTO_INCREMENT, and
// the sequence of a PostgreSQL serial column.
//
// Without it the server numbers from the largest loaded key plus one (the
// MySQL family) or from 1 (a new serial's sequence, which COPY never
// moves), while the source's sequence may stand further on: keys handed
// out and deleted in the source (or skipped by a setval) would be handed
// out again. Loading rows with their keys only ever raises an
// AUTO_INCREMENT, so the statement runs once the rows are in and names the
// larger of the two. A PostgreSQL identity column's CREATE TABLE already
// starts it at the source's next value (one made of a MySQL-family
// AUTO_INCREMENT is moved on after the largest key loaded, below);
// PostgreSQL into PostgreSQL its sequence is set where the source's stands.
#include "ddl/generator/CTableDDLGenerator.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DBMSTypes.h"
#include "database/PostgreSqlItems.h"
#include "database/SqlLiteral.h"
#include "ddl/generator/GeneratorText.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/logging/LogWrapper.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

using namespace DDL;

namespace {

// A whole number written as the catalogue gives it ("21", "21.0");
// nothing for any other text.
std::optional<std::int64_t> WholeOption(const std::shared_ptr<IVQDBColumnInfo>& column, const char* name)
{
    Vqe::U8CString text;
    if (!column || !CVQDBOptionWrapper::GetParam(column, name, text))
        return std::nullopt;
    std::string digits = Trimmed(text.c_str());
    const std::size_t point = digits.find('.');
    if (point != std::string::npos && digits.find_first_not_of('0', point + 1) == std::string::npos)
        digits.erase(point);
    if (digits.empty())
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(digits.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0')
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

// The table name of the first CREATE TABLE of a MySQL-family script (at the
// start of a line), as the
// script writes it: the statement names the table the rules made, whatever
// renaming or schema mapping they applied. Backquoted parts keep every
// character (a doubled backquote stands for one); empty when there is none.
std::string CreatedTableName(const std::string& script)
{
    std::size_t at = 0;
    for (;;) {
        at = script.find("CREATE TABLE ", at);
        if (at == std::string::npos)
            return {};
        // The rules write the statement at the start of a line; a match
        // elsewhere is in a comment or a name.
        if (at == 0 || script[at - 1] == '\n')
            break;
        at += 13;
    }
    std::size_t p = at + 13;
    if (script.compare(p, 14, "IF NOT EXISTS ") == 0)
        p += 14;
    std::string name;
    for (;;) {
        if (p < script.size() && script[p] == '`') {
            const std::size_t begin = p;
            for (++p; p < script.size(); ++p) {
                if (script[p] != '`')
                    continue;
                if (p + 1 < script.size() && script[p + 1] == '`') {
                    ++p;
                    continue;
                }
                break;
            }
            if (p >= script.size())
                return {};
            name += script.substr(begin, ++p - begin);
        } else {
            const std::size_t begin = p;
            while (p < script.size() && (std::isalnum(static_cast<unsigned char>(script[p])) || script[p] == '_' ||
                                         script[p] == '$'))
                ++p;
            if (p == begin)
                return {};
            name += script.substr(begin, p - begin);
        }
        if (p < script.size() && script[p] == '.') {
            name += '.';
            ++p;
            continue;
        }
        return name;
    }
}

// One name part of a PostgreSQL script at `p`: a double-quoted part (a
// doubled quote stands for one) as the name it stands for, or a bare one
// folded to lower case as the server folds it. Moves `p` past the part;
// false when there is none.
bool PgNamePart(const std::string& script, std::size_t& p, std::string& part, std::string& written)
{
    part.clear();
    const std::size_t begin = p;
    if (p < script.size() && script[p] == '"') {
        for (++p; p < script.size(); ++p) {
            if (script[p] != '"') {
                part += script[p];
                continue;
            }
            if (p + 1 < script.size() && script[p + 1] == '"') {
                part += '"';
                ++p;
                continue;
            }
            break;
        }
        if (p >= script.size())
            return false;
        ++p;
    } else {
        while (p < script.size() && (std::isalnum(static_cast<unsigned char>(script[p])) || script[p] == '_' ||
                                     script[p] == '$' || static_cast<unsigned char>(script[p]) >= 0x80))
            part += static_cast<char>(std::tolower(static_cast<unsigned char>(script[p++])));
        if (part.empty())
            return false;
    }
    written = script.substr(begin, p - begin);
    return true;
}

// The table of the first CREATE TABLE of a PostgreSQL script (at the start
// of a line), as the script writes it, and the column of that statement
// whose type is a serial one (with `identity`, the column that is an
// identity by default), as the name it stands for. Both empty when the
// script has no such table or column.
struct SerialColumn {
    std::string table;   // as written: it is read again by the server
    std::string column;  // the name itself
};

SerialColumn CreatedSerialColumn(const std::string& script, bool identity = false, bool tableOnly = false)
{
    std::size_t at = 0;
    for (;; at += 13) {
        at = script.find("CREATE TABLE ", at);
        if (at == std::string::npos)
            return {};
        if (at == 0 || script[at - 1] == '\n')
            break;
    }
    std::size_t p = at + 13;
    if (script.compare(p, 14, "IF NOT EXISTS ") == 0)
        p += 14;
    SerialColumn found;
    std::string part, written;
    for (;;) {
        if (!PgNamePart(script, p, part, written))
            return {};
        found.table += written;
        if (p < script.size() && script[p] == '.') {
            found.table += '.';
            ++p;
            continue;
        }
        break;
    }
    if (tableOnly)
        return found;
    // The column definitions follow the opening parenthesis, one to a
    // line: a name, blanks, then the type.
    std::size_t line = script.find('(', p);
    const std::size_t end = script.find("\n)", p);
    while (line != std::string::npos && (end == std::string::npos || line < end)) {
        std::size_t q = script.find('\n', line);
        if (q == std::string::npos || (end != std::string::npos && q >= end))
            break;
        line = q + 1;
        q = line;
        while (q < script.size() && script[q] == ' ')
            ++q;
        if (!PgNamePart(script, q, part, written) || q >= script.size() || script[q] != ' ')
            continue;
        while (q < script.size() && script[q] == ' ')
            ++q;
        std::size_t w = q;
        while (w < script.size() && std::isalnum(static_cast<unsigned char>(script[w])))
            ++w;
        std::string type = script.substr(q, w - q);
        for (char& c : type)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (identity) {
            const std::size_t lineEnd = script.find('\n', w);
            if (script.substr(w, lineEnd == std::string::npos ? std::string::npos : lineEnd - w)
                    .find(" GENERATED BY DEFAULT AS IDENTITY") != std::string::npos) {
                found.column = part;
                return found;
            }
            continue;
        }
        for (const char* serial : {"SERIAL", "SERIAL4", "SERIAL8", "SERIAL2", "BIGSERIAL", "SMALLSERIAL"})
            if (type == serial) {
                found.column = part;
                return found;
            }
    }
    return {};
}

bool MySqlFamilyTarget(const DB_VERSION_INFO& target)
{
    return target.dbmsType == VQDB_DB_MySQL || target.dbmsType == VQDB_DB_MARIADB ||
           target.dbmsType == VQDB_DB_MySQL_AMAZON_AURORA || target.dbmsType == VQDB_DB_MySQL_GOOGLE_CLOUD_SQL;
}

} // namespace

Vqe::U8CString CTableDDLGenerator::CreateIdentityContinuation(const Vqe::U8CString& tableScript)
{
    const DB_VERSION_INFO target = m_Morvane->GetOutTargetDB();
    const bool postgres = target.dbmsType == VQDB_DB_POSTGRESQL;
    if ((!MySqlFamilyTarget(target) && !postgres) || !m_spDataExporter)
        return {};
    std::shared_ptr<IVQDBColumnInfo> identity = m_spDataExporter->GetIdentityColumn();
    if (!identity)
        return {};
    const std::string d = m_Morvane->GetStmtDel();
    auto literal = [&target](const std::string& text) {
        return "'" + std::string(VQDBEscapeSqlLiteral(Vqe::U8CString(text.c_str()), target).c_str()) + "'";
    };
    // A MySQL-family AUTO_INCREMENT is an identity in PostgreSQL that starts
    // where the table's AUTO_INCREMENT = n stood. That start is read through
    // a double, which keeps 53 bits: a BIGINT key beyond them may start
    // below the largest key loaded. The server's own largest key moves the
    // identity on, exactly, when it reached the start (and the sequence
    // has room for one more).
    const DB_VERSION_INFO source = m_Morvane->GetInSourceDB();
    if (postgres && (source.dbmsType == VQDB_DB_MySQL || source.dbmsType == VQDB_DB_MARIADB)) {
        const SerialColumn column = CreatedSerialColumn(tableScript.str(), true);
        if (column.column.empty())
            return {};
        std::string quoted = "\"";
        for (const char c : column.column)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        quoted += '"';
        const std::string sequence = "pg_get_serial_sequence(" + literal(column.table) + ", " + literal(column.column) + ")";
        return Vqe::U8CString(("-- The identity goes on after the largest key loaded\n\nSELECT setval(q.seq, l.m + 1, false) "
                               "FROM (SELECT " + sequence + "::regclass AS seq) q CROSS JOIN (SELECT max(" + quoted +
                               ")::bigint AS m FROM " + column.table + ") l JOIN pg_catalog.pg_sequence s ON s.seqrelid "
                               "= q.seq WHERE l.m >= s.seqstart AND l.m < s.seqmax" + (d.empty() ? ";" : d) + "\n\n")
                                  .c_str());
    }
    // The column whose sequence a PostgreSQL target's statement sets, found
    // through the column: PostgreSQL into PostgreSQL the column keeps its
    // type (no serial is made), its sequence an identity's or one its
    // column owns again.
    const auto sequenceColumn = [&]() {
        SerialColumn serial = CreatedSerialColumn(tableScript.str());
        if (serial.column.empty() && source.dbmsType == VQDB_DB_POSTGRESQL) {
            serial = CreatedSerialColumn(tableScript.str(), true);
            if (serial.column.empty()) {
                serial.table = CreatedSerialColumn(tableScript.str(), false, true).table;
                char name[1024] = {};
                unsigned long length = 0;
                if (identity->get_ColumnName(name, sizeof name, &length) == 0 && length < sizeof name)
                    serial.column.assign(name, length);
            }
        }
        return serial;
    };
    // PostgreSQL into PostgreSQL an identity's sequence, which its CREATE
    // TABLE makes at its own START WITH, is set first where the source's
    // stands, its last_value and is_called as the source's (a serial's own
    // script sets its sequence so): code that reads the sequence, or its
    // state, finds the source's. The catalogue gives them only as a whole
    // number and true or false; the value must lie within the sequence's
    // bounds, which the copy's share with the source's. The statement below
    // then moves it only where it would hand out a key no higher than one
    // loaded.
    // A setval of the column's sequence, read from the catalogue where it
    // stands, only where the condition on it (s the sequence's pg_sequence
    // row) holds.
    const auto setvalWhere = [&](const SerialColumn& serial, const std::string& note, const std::string& value,
                                 const std::string& called, const std::string& condition) {
        return "-- " + note + "\n\nSELECT setval(q.seq, " + value + ", " + called +
               ") FROM (SELECT pg_get_serial_sequence(" + literal(serial.table) + ", " + literal(serial.column) +
               ")::regclass AS seq) q JOIN pg_catalog.pg_sequence s ON s.seqrelid = q.seq WHERE " + condition +
               (d.empty() ? ";" : d) + "\n\n";
    };
    std::string state;
    Vqe::U8CString last, called;
    if (postgres && source.dbmsType == VQDB_DB_POSTGRESQL &&
        CVQDBOptionWrapper::GetParam(identity, "IdentityLastValue", last) &&
        CVQDBOptionWrapper::GetParam(identity, "IdentityIsCalled", called) &&
        PostgreSqlSequenceState(last.c_str(), called.c_str())) {
        const SerialColumn serial = sequenceColumn();
        if (!serial.column.empty() && !serial.table.empty())
            state = setvalWhere(serial, "The identity's sequence stands where the source's stands", last.c_str(),
                                called.c_str(), std::string(last.c_str()) + " BETWEEN s.seqmin AND s.seqmax");
    }
    // The start is the value the source hands out next (its sequence's
    // next value, a table's AUTO_INCREMENT); the largest key read from the
    // source is there when the table's rows are exported.
    std::optional<std::int64_t> next = WholeOption(identity, "IdentityStart");
    const std::optional<std::int64_t> largest = WholeOption(identity, "IdentityMax");
    if (largest && *largest < INT64_MAX && (!next || *largest + 1 > *next))
        next = *largest + 1;
    // AUTO_INCREMENT counts from 1 upwards: a descending or not yet used
    // sequence has nothing to carry.
    if (!next || *next <= 1)
        return Vqe::U8CString(state.c_str());
    if (postgres) {
        const SerialColumn serial = sequenceColumn();
        if (serial.column.empty() || serial.table.empty())
            return Vqe::U8CString(state.c_str());
        // The serial's sequence is the server's own (its name is the
        // server's choice), found through the column; false: the next
        // nextval hands out this very value.
        CLogWrapper::WriteTraceF("\nSerial column of %s continues at %lld", serial.table.c_str(),
                                 static_cast<long long>(*next));
        // PostgreSQL into PostgreSQL the sequence's own script sets it where
        // the source's stands (its last_value and is_called): it is moved
        // only where it would hand out a key no higher than one loaded, so
        // the copy's sequence stands as the source's.
        if (source.dbmsType == VQDB_DB_POSTGRESQL) {
            const std::string n = std::to_string(*next);
            return Vqe::U8CString(
                (state + setvalWhere(serial, "The serial column goes on where the source's numbering stands", n, "false",
                                     "s.seqincrement < 0 OR pg_sequence_last_value(q.seq) IS NULL OR "
                                     "pg_sequence_last_value(q.seq) < " + n + " - s.seqincrement"))
                    .c_str());
        }
        return Vqe::U8CString(("-- The serial column goes on where the source's numbering stands\n\nSELECT setval("
                               "pg_get_serial_sequence(" + literal(serial.table) + ", " + literal(serial.column) +
                               "), " + std::to_string(*next) + ", false)" + (d.empty() ? ";" : d) + "\n\n")
                                  .c_str());
    }
    const std::string table = CreatedTableName(tableScript.str());
    if (table.empty()) {
        CLogWrapper::WriteTrace("\nIdentity continuation: the table script creates no table");
        return {};
    }
    CLogWrapper::WriteTraceF("\nIdentity of %s continues at %lld", table.c_str(), static_cast<long long>(*next));
    return Vqe::U8CString(("-- The identity goes on where the source's numbering stands\n\nALTER TABLE " + table +
                           " AUTO_INCREMENT = " + std::to_string(*next) + (d.empty() ? ";" : d) + "\n\n")
                              .c_str());
}
