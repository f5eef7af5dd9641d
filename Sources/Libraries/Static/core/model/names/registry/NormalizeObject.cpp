// Conversion of a key path into its target text. A path converted before is
// answered from the source registry, so that one source object keeps one
// target name for the whole run; otherwise the last name is converted, the
// rest of the path converted by recursion, the two joined, made unique in
// the target's name scope and remembered.
#include "names/converter/NormalizeName.h"

#include "dbms/IdentifierRules.h"

#include <algorithm>
#include <initializer_list>

namespace {

// NormalizeObject adjusts the names first, because the adjusted path is the key under which the
// source registry is asked and, after conversion, filled. Conversion works from the last name
// outward: the method calls itself for the shorter path, puts that result in front and passes the
// joined text to MakeUniqueName. Both registries outlive the call, the source one answering
// repeated paths and the target one settling collisions. A text given by the user replaces the
// conversion but is still registered.
bool isOneOf(std::int64_t v, std::initializer_list<std::int64_t> values)
{
    return std::find(values.begin(), values.end(), v) != values.end();
}

// A pair counts when both its marks stand in the same part; a start mark alone does not.
bool holdsDynamicMarks(const Vqe::U8CString& part)
{
    return (part.Find("* SDynId") >= 0 && part.Find("* EDynId") >= 0) ||
           (part.Find("* SDynExp") >= 0 && part.Find("* EDynExp") >= 0);
}

} // namespace

// kinds and names are parallel, outermost first. kind stays the same through the recursion, while
// lastKind follows the path as it gets shorter. An empty userText asks for conversion.
CConvertedName CNormalizeName::NormalizeObject(int kind, std::vector<int> kinds, std::vector<Vqe::U8CString> names,
                                               const Vqe::U8CString& userText, const Vqe::U8CString& hint)
{
    CConvertedName result;
    if (kinds.empty() || kinds.size() != names.size())
        return result;
    const DB_VERSION_INFO source = sourceVersion();
    const std::int64_t s = source.dbmsType;
    const std::int64_t t = targetType();
    const bool sybaseAse = s == VQDB_DB_SYBASE && source.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE;

    // 1.
    if (s == VQDB_DB_MSSQL)
        for (Vqe::U8CString& name : names) {
            // Trailing blanks stay on a part with marks; other parts lose them on both sides.
            if (holdsDynamicMarks(name))
                name.TrimLeft();
            else
                name.Trim();
        }
    // 2. Virtual objects of the table structure lists.
    const int lastKind = kinds.back();
    // The replacement comes before the lookup, so the registry key holds the replaced name.
    if ((lastKind == 0 || lastKind == 2) && s == VQDB_DB_ORA && t == VQDB_DB_POSTGRESQL) {
        auto byKind = m_virtualObjects.find(lastKind);
        if (byKind != m_virtualObjects.end()) {
            auto it = byKind->second.find(names.back());
            if (it != byKind->second.end())
                names.back() = it->second;
        }
    }
    // 3.
    if (names::BoolOption(m_source, "SCHEMA_TO_DATABASE") && s == VQDB_DB_ORA && t == VQDB_DB_MSSQL &&
        kinds.size() >= 2 && kinds[1] == 36)
        names[0] = names[1];
    // 4.
    const std::string suffix = lastKind == 40 && (sybaseAse || s == VQDB_DB_DB2) ? hint.str() : std::string();
    // 6, 7.
    std::vector<Vqe::U8CString> secondKey = names;
    // From three levels on, index 1 is taken as the schema, and the path is also looked up as if
    // it already stood in the target schema. For shorter paths both keys are equal.
    if (names.size() >= 3 && !m_targetSchema.IsEmpty())
        secondKey[1] = m_targetSchema;
    // Step 8.7 stores under this same translated path; the two must stay alike or a converted path
    // would not be found again.
    const std::vector<int> translated = TranslatePath(kinds);
    CConvertedName found;
    // A hit returns before userText is looked at, so a path that is already known keeps its first
    // target name.
    if (m_sourceRegistry.GetObjectStr(translated, names, found, suffix) ||
        m_sourceRegistry.GetObjectStr(translated, secondKey, found, suffix))
        return found;

    if (userText.IsEmpty()) {
        // 8.1
        result.name = ConvertIdentifier(kind, static_cast<std::uint64_t>(lastKind), names.back(), result.reasons, hint);
        // 8.2
        const bool quotedTargetSchema =
            result.name == m_targetSchema && t == VQDB_DB_POSTGRESQL && m_targetSchema.Find("\"") >= 0;
        // 8.3
        if (kinds.size() >= 2) {
            // The prefix gets its own lookup, numbering and registry entry, so a renamed schema
            // also shows in the names below it. The recursion ends at a path of one level.
            const CConvertedName prefix =
                NormalizeObject(kind, std::vector<int>(kinds.begin(), kinds.end() - 1),
                                std::vector<Vqe::U8CString>(names.begin(), names.end() - 1), Vqe::U8CString(), hint);
            if ((s == VQDB_DB_MSSQL || sybaseAse) && isOneOf(t, {VQDB_DB_MySQL, VQDB_DB_SingleStoreDB, VQDB_DB_INGRES}))
                result.reasons |= prefix.reasons;
            // The marker keeps a place for the missing level, so that the number of parts can
            // still match the kinds.
            if (prefix.name.IsEmpty()) {
                result.name = Vqe::U8CString(kEmptySchemaMarker) + "." +
                              PrepareSingleObjectName(result.name, static_cast<std::uint64_t>(lastKind), m_target, 0);
            } else {
                const std::uint64_t q = quotedTargetSchema && prefix.name == kEmptySchemaMarker
                                      ? static_cast<std::uint64_t>(kPrepareAlwaysQuote)
                                      : 0;
                result.name = prefix.name + "." +
                              PrepareSingleObjectName(result.name, static_cast<std::uint64_t>(lastKind), m_target, q);
            }
        }
        // 8.4, 8.5
        if (m_targetRegistry.GetGroup(lastKind).empty())
            return result;
        // While an index is converted, its table level is neither numbered nor stored, so the
        // table's own conversion does not meet a name left here.
        if (s == VQDB_DB_DB2 && kind == 33 && lastKind == 0)
            return result;
        // 8.6
        const bool onlyMarkers = result.name == kEmptySchemaMarker || result.name == "morvaneempty.morvaneempty";
        // Paths of one or two levels made of markers alone stand for missing names and may repeat.
        // Numbering them would turn the second marker into a name of its own.
        if (!(kinds.size() <= 2 && onlyMarkers)) {
            const std::uint64_t r =
                kinds.size() == 2 && quotedTargetSchema && result.name.Find(kEmptySchemaMarker) >= 0
                                        ? static_cast<std::uint64_t>(kPrepareAlwaysQuote)
                                        : 0;
            const CConvertedName unique = MakeUniqueName(kinds, result.name, suffix, r);
            result.name = unique.name;
            if (unique.reasons != 0)
                result.reasons = unique.reasons;
        }
        // 8.7
        m_sourceRegistry.SetObject(translated, names, result, suffix);
        return result;
    }

    // 9. A target text the user gave.
    if (lastKind == 17) {
        // Joins the levels above the column without the one of kind 38: db, dbo, T, C gives dbo.T.
        std::string table;
        bool firstPiece = true;
        for (std::size_t i = 0; i + 1 < names.size(); ++i) {
            if (kinds[i] == 38)
                continue;
            if (!firstPiece)
                table += ".";
            table += names[i].str();
            firstPiece = false;
        }
        // A column mapped from many tables keeps the user's text without numbering, so several
        // source columns can share it.
        if (m_source && m_source->MapFromManyTables(table.c_str())) {
            result.name = userText;
            result.reasons = kReasonUserTarget;
            m_sourceRegistry.SetObject(kinds, names, result, suffix);
            return result;
        }
    }
    // The user's text is numbered like a converted one. If it is taken, the result carries both
    // kReasonMadeUnique and kReasonUserTarget.
    result = MakeUniqueName(kinds, userText, suffix, 0);
    result.reasons |= kReasonUserTarget;
    m_sourceRegistry.SetObject(kinds, names, result, suffix);
    return result;
}
