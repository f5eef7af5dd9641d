// Reserved words as the converter sees them, splitting of qualified names
// and the quoting of SAP HANA parts that hold lower-case letters.
#include "names/converter/NormalizeName.h"

#include "dbms/NameSplitting.h"
#include "dbms/ReservedWords.h"
#include "runtime/errors/MorvaneError.h"

#include <string>

// May rewrite the word it is given, so callers must pass the string they go on to write, not a
// copy. PrepareSingleObjectName and ConvertReservedWord both rely on this.
bool CNormalizeName::IsReservedWord(Vqe::U8CString& word, DB_VERSION_INFO dbms)
{
    // Oracle's ROWID is settled here, before the general lookup, because the answer depends on the
    // source as well as the target.
    if (dbms.dbmsType == VQDB_DB_ORA && word.CollateNoCase("ROWID") == 0) {
        // Informix's rowid is an ordinary column for Oracle's ROWID.
        if (sourceType() == VQDB_DB_INFORMIX) {
            word = "ROWID";
            return false;
        }
        return true;
    }
    return ::IsReservedWord(dbms, word.c_str());
}

Vqe::U8CString CNormalizeName::ConvertReservedWord(std::uint64_t kind, const Vqe::U8CString& name)
{
    Vqe::U8CString result = name;
    const DB_VERSION_INFO target = targetVersion();
    if (sourceType() == target.dbmsType)
        return result;
    // The lookup runs before the kind test on purpose of order: for an Informix source and an
    // Oracle target, "rowid" leaves here as "ROWID" whatever its kind.
    if (!IsReservedWord(result, target) || kind != 42)
        return result;
    const std::int64_t t = target.dbmsType;
    if (t == VQDB_DB_POSTGRESQL) {
        result.MakeUpper();
        return "\"" + result + "\"";
    }
    if (t == VQDB_DB_REDSHIFT || t == VQDB_DB_GREENPLUM || t == VQDB_DB_ENTERPRISEDB)
        return "\"" + result + "\"";
    // Other targets get a new name instead of quotes: a reserved "level" would become "level2".
    return result + "2";
}

std::vector<Vqe::U8CString> CNormalizeName::SplitIdentifier(Vqe::U8CString name, DB_VERSION_INFO dbms)
{
    std::vector<Vqe::U8CString> parts;
    Vqe::U8CString rest = name;
    while (!rest.IsEmpty()) {
        Vqe::U8CString first, second;
        SplitTableName(rest, first, second, dbms);
        rest = second;
        // An empty first part ends the loop, which might otherwise never finish; whatever is left
        // in rest is then added whole as the last part.
        if (first.IsEmpty())
            break;
        parts.push_back(first);
    }
    if (!rest.IsEmpty())
        parts.push_back(rest);
    return parts;
}

// Returns the parts and, at the same index, the kind of each. Kind 17 with three parts gives {36,
// 0, 17}, and kind 0 with two gives {36, 0}. An empty name has no parts and throws, as do two
// parts with kind 17.
std::pair<std::vector<Vqe::U8CString>, std::vector<int>> CNormalizeName::SplitIdentifier(
    int kind, Vqe::U8CString name, const DatabasePtr& database)
{
    std::vector<Vqe::U8CString> parts = SplitIdentifier(name, GetDbInfo(database));
    std::vector<int> kinds;
    const std::size_t n = parts.size();
    if (n == 1)
        kinds = {kind};
    else if (n == 2 && kind >= 0 && kind <= 16)
        kinds = {36, kind};
    else if (n == 3 && kind >= 17 && kind <= 35)
        kinds = {36, 0, kind};
    else if (n == 3 && ((kind >= 0 && kind <= 16) || (kind >= 36 && kind <= 42)))
        kinds = {36, 6, kind};
    else
        // The rules' extension functions turn this into their error node;
        // the text says which name and kind did not fit.
        throw Vqe::MorvaneError(name.str(), "splitting it as a name of kind " + std::to_string(kind),
                                std::to_string(n) + " parts do not fit that kind");
    return {parts, kinds};
}

// Changes the parts in place. SAP HANA folds unquoted names to upper case, so a part with a
// lower-case letter would otherwise name another object.
void CNormalizeName::QuoteSaphanaIdentifier(Vqe::U8CString& first, Vqe::U8CString& second, Vqe::U8CString& third)
{
    if (!names::BoolOption(m_source, "SAPHANA_QUOTED_IDENTIFIERS") || targetType() != VQDB_DB_SAP_HANA)
        return;
    for (Vqe::U8CString* part : {&first, &second, &third})
        if (!part->IsEmpty() && ContainsLower(*part))
            *part = "\"" + *part + "\"";
}
