// Making a converted name free in its name scope of the target DBMS: the
// target registry's scopes say which kinds collide, a set of per-DBMS rules
// accepts the collisions the target tolerates, and otherwise a counter from
// 2 upward is appended to the last part, cut to the target's maximum length.
#include "names/converter/NormalizeName.h"

#include "dbms/IdentifierRules.h"
#include "dbms/NameSplitting.h"

#include <initializer_list>
#include <string>

namespace {

// MakeUniqueName splits the identifier, brings each part into the target's form as a key, and asks
// the target registry whether that key is taken. While it is taken and no rule accepts that, the
// last part gets a number and the key is rebuilt from the parts. The two SQL Server lambdas adjust
// the kinds and the key, so they run before the first lookup and again after each rebuild. The
// final key is then stored, which is what makes a later call with the same path find it taken.
const char kConstraintTable[] = "1_CONSTRAINT_TABLE";

} // namespace

// kinds runs parallel to the identifier's parts, outermost first, and its last entry is the kind
// of the object itself. options affects just the final preparation of the last part, and gives way
// to kPrepareAlwaysQuote when QUOTE_IDENTIFIERS is on.
CConvertedName CNormalizeName::MakeUniqueName(std::vector<int> kinds, Vqe::U8CString identifier,
                                              std::string_view suffix, std::uint64_t options)
{
    CConvertedName out;
    // kinds.back() below needs at least one entry. This return registers nothing.
    if (kinds.empty()) {
        out.name = identifier;
        return out;
    }
    const DB_VERSION_INFO target = targetVersion();
    const DB_VERSION_INFO source = sourceVersion();
    const std::int64_t t = target.dbmsType;
    const std::int64_t s = source.dbmsType;

    // 1. A maximum of -1 acts as 65535.
    int max = static_cast<std::uint16_t>(GetDBMSMaxIdentifierSize(kinds.back(), target, nullptr));
    // The catalogue answers 0 where no length applies.
    if (max == 0)
        max = 65535;
    // 2, 3.
    std::vector<Vqe::U8CString> parts = SplitIdentifier(identifier, target);
    // Fills missing upper levels from the left. With kinds 38, 36, 0 the name U becomes
    // marker.marker.U, while S.T gets one marker and then has three parts, so the second insert is
    // skipped.
    if (parts.size() < kinds.size() && (kinds[0] == 36 || kinds[0] == 38)) {
        parts.insert(parts.begin(), Vqe::U8CString(kEmptySchemaMarker));
        if (kinds.size() > 1 && kinds[1] == 36 && parts.size() < kinds.size())
            parts.insert(parts.begin() + 1, Vqe::U8CString(kEmptySchemaMarker));
    }
    // 4.
    if (parts.size() != kinds.size()) {
        // keyOf indexes kinds by part number, so unequal lengths must not pass this point. The
        // name goes back unchanged and unregistered.
        out.name = identifier;
        return out;
    }
    // 5.
    Vqe::U8CString last = parts.back();
    std::uint64_t reasons = 0;
    CConvertedName found;

    const bool quoteIdentifiers = names::IntOption(m_source, "QUOTE_IDENTIFIERS") == 1;
    const char openQuote[] = {GetDBMSEncloseOpenAsChar(target), 0};
    // Prepares each part and normalises its case by the target's rules, so that spellings the
    // target reads alike meet in one key. It sees kinds by reference and thus uses a switched last
    // kind too.
    auto keyOf = [&](const std::vector<Vqe::U8CString>& from) {
        std::vector<Vqe::U8CString> key;
        for (std::size_t i = 0; i < from.size(); ++i) {
            const Vqe::U8CString prepared =
                PrepareSingleObjectName(from[i], static_cast<std::uint64_t>(kinds[i]), m_target, 0);
            key.push_back(NormalizeIdentifier(prepared.c_str(), target, target,
                                              static_cast<std::uint16_t>(m_targetIdentifierCase), openQuote,
                                              static_cast<std::uint16_t>(m_targetQuotedCase)));
        }
        return key;
    };
    // 6.
    std::vector<Vqe::U8CString> keyParts = quoteIdentifiers ? parts : keyOf(parts);

    // 7.
    if (t == VQDB_DB_MySQL || t == VQDB_DB_SingleStoreDB || t == VQDB_DB_INGRES) {
        // A miss under the own kind moves the lookup to the partner kind, so the loop's first test
        // notices a name the partner holds. The switch is made once and lasts for the rest of the
        // call.
        if (!m_targetRegistry.GetObjectStr(kinds, keyParts, found, suffix)) {
            if (kinds.back() == 21)
                kinds.back() = 33;
            else if (kinds.back() == 33)
                kinds.back() = 21;
        }
    }
    // 8. A SQL Server primary key and an index of one table share names.
    const int remembered = kinds.back();
    // Leaves kinds.back() on the kind under which the name is taken, or as it was when both are
    // free. With PK_T stored under 21 and asked for as 33, the second lookup hits, 21 stays, and
    // the loop goes on to PK_T2. Step 12 puts the caller's kind back.
    auto keyIndexCheck = [&]() {
        if (t != VQDB_DB_MSSQL || (kinds.back() != 21 && kinds.back() != 33))
            return;
        if (m_targetRegistry.GetObjectStr(kinds, keyParts, found, suffix))
            return;
        const int began = kinds.back();
        kinds.back() = began == 21 ? 33 : 21;
        if (!m_targetRegistry.GetObjectStr(kinds, keyParts, found, suffix))
            kinds.back() = began;
    };
    // 9. SQL Server constraint names are unique in the whole schema.
    auto constraintRule = [&]() {
        if (t == VQDB_DB_MSSQL && keyParts.size() == 4 && kinds.back() >= 22 && kinds.back() <= 27)
            keyParts[2] = kConstraintTable;
    };
    keyIndexCheck();
    constraintRule();
    // 10.
    if (kinds.size() > 1 && kinds[1] == 36 && kinds.back() == 33 && s == VQDB_DB_DB2 &&
        (t == VQDB_DB_MSSQL || t == VQDB_DB_MySQL || t == VQDB_DB_POSTGRESQL))
        keyParts[1] = m_indexSchema;

    // 11.
    for (int counter = 1;; ++counter) {
        // A free key ends the loop; the number tried next is counter + 1, so the first is 2.
        if (!m_targetRegistry.GetObjectStr(kinds, keyParts, found, suffix))
            break;
        const int lk = kinds.back();
        CConvertedName ignored;
        // The lookup also hits when another kind of the same scope holds the name; this asks which
        // kind that is.
        auto takenBy = [&](std::initializer_list<int> by) {
            const int k = m_targetRegistry.GetObjectType(kinds, keyParts, ignored, suffix);
            for (int b : by)
                if (k == b)
                    return true;
            return false;
        };
        // An accepted collision keeps its name without a number. With a target schema set, several
        // source schemas may end in that one, so a repeated schema is no conflict.
        bool accepted = m_sourceRegistry.GetGroup(lk).empty() || (!m_targetSchema.IsEmpty() && lk == 36) ||
                        (s == VQDB_DB_POSTGRESQL && t == VQDB_DB_ORA && lk == 8 && takenBy({7})) ||
                        (t == VQDB_DB_ORA && lk == 33 && takenBy({23})) ||
                        (s == VQDB_DB_DB2 && source.dbmsSubType == 2 && lk == 0 && takenBy({0})) ||
                        (s == VQDB_DB_INFORMIX && lk == 0 && takenBy({3, 0})) ||
                        (s == VQDB_DB_INFORMIX && lk == 17 && takenBy({17})) ||
                        (s == VQDB_DB_INFORMIX && lk == 3 && takenBy({0}));
        if (!accepted && t == VQDB_DB_MSSQL && lk == 36) {
            const std::int64_t st = source.dbmsSubType;
            accepted = !m_sourceRegistry.GetObjectStr(kinds, keyParts, ignored, suffix) ||
                       (s == VQDB_DB_SYBASE && (st == 0 || st == 2 || st == 3));
        }
        if (accepted)
            break;
        // Without its delimiters a quoted select becomes select2 and not a number behind the
        // quote. last never takes the number in, so the third name is T3 and not T23.
        last = TrimDelimited(last);
        const std::string number = std::to_string(counter + 1);
        const int numberLength = static_cast<int>(number.size());
        Vqe::U8CString base = last;
        // With a maximum of 30, a name of 30 characters keeps 29 before 2 and 28 before 10. If the
        // number alone fills the maximum, the base is empty. Without trimLongNames the result may
        // exceed the maximum.
        if (last.GetLength() + numberLength > max && m_trim.trimLongNames)
            base = max - numberLength > 0 ? last.Left(max - numberLength) : Vqe::U8CString();
        reasons |= kReasonMadeUnique;
        parts.back() = base + number.c_str();
        keyParts = keyOf(parts);
        keyIndexCheck();
        constraintRule();
    }
    // 12.
    if (t == VQDB_DB_MSSQL && (kinds.back() == 21 || kinds.back() == 33))
        kinds.back() = remembered;
    // 13.
    m_targetRegistry.SetObject(kinds, keyParts, CConvertedName{found.name, reasons}, suffix);
    // 14.
    parts.back() = PrepareSingleObjectName(parts.back(), static_cast<std::uint64_t>(kinds.back()), m_target,
                                           quoteIdentifiers ? kPrepareAlwaysQuote : options);
    // 15.
    out.name = GetIdentidierName(parts);
    out.reasons = reasons;
    return out;
}
