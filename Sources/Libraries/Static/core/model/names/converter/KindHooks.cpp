// The kind-specific rules that run on the source parts before the key path
// is built and on the target parts after the schema decisions: names that a
// target reserves for itself (a MySQL table con, a PostgreSQL column ctid),
// index and constraint names equal to their table's name, the qualifiers of
// indexes, keys and constraints, and the cleaning of cursor, variable and
// class names. Kinds without a rule pass unchanged.
#include "names/converter/NormalizeName.h"

#include "dbms/NameSplitting.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool isOneOf(std::int64_t v, std::initializer_list<std::int64_t> values)
{
    return std::find(values.begin(), values.end(), v) != values.end();
}

bool isPostgresFamily(std::int64_t t)
{
    return isOneOf(t, {VQDB_DB_POSTGRESQL, VQDB_DB_VPOSTGRES, VQDB_DB_GREENPLUM, VQDB_DB_ENTERPRISEDB});
}

bool isMySqlFamily(std::int64_t t)
{
    return isOneOf(t, {VQDB_DB_MySQL, VQDB_DB_SingleStoreDB, VQDB_DB_INGRES});
}

// The targets whose keys and indexes carry no schema qualifier.
bool dropsKeySchema(std::int64_t t)
{
    return isOneOf(t, {VQDB_DB_MSSQL, VQDB_DB_SYBASE}) || isMySqlFamily(t) || isPostgresFamily(t);
}

} // namespace

void CNormalizeName::RenameKey(CObjects& key, std::vector<Vqe::U8CString> parts)
{
    key.name = GetIdentidierName(parts);
    updateHashValue(key);
}

std::uint64_t CNormalizeName::BeforeHook(std::uint64_t kind, Vqe::U8CString& first, Vqe::U8CString& second,
                                         Vqe::U8CString& last, const Vqe::U8CString& /*hint*/, CObjects& key)
{
    const std::int64_t t = targetType();
    const std::int64_t s = sourceType();
    switch (kind) {
    case 0:  // table
        if (isMySqlFamily(t) && second.CollateNoCase("con") == 0) {
            second += "_";
            RenameKey(key, {first, second});
        }
        break;
    case 17:  // column
        if (isMySqlFamily(t) && second.CollateNoCase("con") == 0) {
            second += "_";
            RenameKey(key, {first, second, last});
        }
        if (isPostgresFamily(t) && last.CollateNoCase("CTID") == 0) {
            last += "1";
            RenameKey(key, {first, second, last});
        }
        break;
    case 21:  // primary key
    case 23:  // reference constraint
        if (t == VQDB_DB_MSSQL && last.CollateNoCase(second.c_str()) == 0) {
            last += "_cns";
            RenameKey(key, {first, second, last});
        }
        break;
    case 33:  // index
        if (isPostgresFamily(t) && last.CollateNoCase(second.c_str()) == 0)
            last += "_idx";
        if (!isOneOf(t, {VQDB_DB_MSSQL, VQDB_DB_SYBASE}) && !isMySqlFamily(t))
            RenameKey(key, {first, Vqe::U8CString(), last});
        else if (isOneOf(s, {VQDB_DB_MSSQL, VQDB_DB_SYBASE, VQDB_DB_MySQL, VQDB_DB_INGRES}))
            RenameKey(key, {Vqe::U8CString(), Vqe::U8CString(), last});
        break;
    case 39:  // cursor
        last.Replace("@", "v_");
        break;
    default:
        break;
    }
    return 0;
}

std::uint64_t CNormalizeName::AfterHook(std::uint64_t kind, Vqe::U8CString& first, Vqe::U8CString& second,
                                        Vqe::U8CString& last, const Vqe::U8CString& hint, CObjects& /*key*/)
{
    const std::int64_t t = targetType();
    const std::int64_t s = sourceType();
    const bool keepDelimiters = s == VQDB_DB_POSTGRESQL && t == VQDB_DB_ORA;
    switch (kind) {
    case 7:  // function
        if (t == VQDB_DB_MSSQL && OmitSchemaOption(first) && !hint.IsEmpty())
            first = "dbo";
        break;
    case 21:
        if (dropsKeySchema(t) && hint.CollateNoCase("drop") != 0)
            first.Empty();
        break;
    case 23:
        first.Empty();
        break;
    case 33:
        if (dropsKeySchema(t) && hint.CollateNoCase("drop") != 0)
            first.Empty();
        if (!((t == VQDB_DB_MSSQL || t == VQDB_DB_SYBASE) && hint == "drop"))
            second.Empty();
        break;
    case 39:
        first.Empty();
        second.Empty();
        if (!keepDelimiters)
            last = TrimDelimited(last);
        break;
    case 42: {
        first.Empty();
        second.Empty();
        if (isOneOf(t, {VQDB_DB_POSTGRESQL, VQDB_DB_REDSHIFT, VQDB_DB_GREENPLUM, VQDB_DB_ENTERPRISEDB}) && t != s) {
            Vqe::U8CString bare = last;
            bare.Trim("\"");
            if (IsReservedWord(bare, targetVersion()))
                break;
        }
        if (!keepDelimiters)
            last = TrimDelimited(last);
        break;
    }
    case 41:
        if (isOneOf(t, {VQDB_DB_JAVA, VQDB_DB_ANDROID, VQDB_DB_JPL, VQDB_DB_NEOVIEW, VQDB_DB_HPNonStop,
                        VQDB_DB_VERTICA_ANALYTIC_DATABASE}))
            second.MakeLower();
        break;
    default:
        break;
    }
    return 0;
}
