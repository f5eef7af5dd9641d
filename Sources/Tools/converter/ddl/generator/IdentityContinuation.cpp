// The statement that makes a MySQL-family target's AUTO_INCREMENT go on
// where the source's numbering stands, written to the table's constraint
// script, which the table's import runs after its data.
//
// Without it the server numbers from the largest loaded key plus one, while
// the source's sequence may stand further on: keys handed out and deleted
// in the source (or skipped by a setval) would be handed out again. Loading
// rows with their keys only ever raises the counter, so the statement runs
// once the rows are in and names the larger of the two.
#include "ddl/generator/CTableDDLGenerator.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DBMSTypes.h"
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

bool MySqlFamilyTarget(const DB_VERSION_INFO& target)
{
    return target.dbmsType == VQDB_DB_MySQL || target.dbmsType == VQDB_DB_MARIADB ||
           target.dbmsType == VQDB_DB_MySQL_AMAZON_AURORA || target.dbmsType == VQDB_DB_MySQL_GOOGLE_CLOUD_SQL;
}

} // namespace

Vqe::U8CString CTableDDLGenerator::CreateIdentityContinuation(const Vqe::U8CString& tableScript)
{
    const DB_VERSION_INFO target = m_Morvane->GetOutTargetDB();
    if (!MySqlFamilyTarget(target) || !m_spDataExporter)
        return {};
    std::shared_ptr<IVQDBColumnInfo> identity = m_spDataExporter->GetIdentityColumn();
    if (!identity)
        return {};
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
        return {};
    const std::string table = CreatedTableName(tableScript.str());
    if (table.empty()) {
        CLogWrapper::WriteTrace("\nIdentity continuation: the table script creates no table");
        return {};
    }
    CLogWrapper::WriteTraceF("\nIdentity of %s continues at %lld", table.c_str(), static_cast<long long>(*next));
    const std::string d = m_Morvane->GetStmtDel();
    return Vqe::U8CString(("-- The identity goes on where the source's numbering stands\n\nALTER TABLE " + table +
                           " AUTO_INCREMENT = " + std::to_string(*next) + (d.empty() ? ";" : d) + "\n\n")
                              .c_str());
}
