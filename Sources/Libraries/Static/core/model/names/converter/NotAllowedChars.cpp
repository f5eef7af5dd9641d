// Replacing or removing the characters that the target does not allow in a
// name. Which character is refused is the DBMS catalogue's answer; what
// happens to it is decided by the naming rules.
#include "names/converter/NormalizeName.h"
#include "names/converter/Utf8Chars.h"

#include "dbms/IdentifierRules.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool isOneOf(std::int64_t v, std::initializer_list<std::int64_t> values)
{
    return std::find(values.begin(), values.end(), v) != values.end();
}

// Kinds whose not-allowed characters are always removed and whose first
// character gives way to the variable prefix.
bool isVariableLike(std::uint64_t kind)
{
    return kind == 37 || kind == 39 || kind == 42;
}

// Legacy-language sources whose hyphens are part of their names.
bool keepsHyphens(std::int64_t source, bool withNatural)
{
    if (withNatural && source == VQDB_DB_NATURAL)
        return true;
    return isOneOf(source, {VQDB_DB_COBOL, VQDB_DB_PACBASE, VQDB_DB_IBM_RPG, VQDB_DB_ABAP4, VQDB_DB_JCL,
                            VQDB_DB_IBM_CL, VQDB_DB_TELON_COBOL});
}

// A byte of a text that is not UTF-8 as the single-byte tests see it.
int byteChar(unsigned char b)
{
    return b >= 0x80 ? 0x60 : b;
}

} // namespace

Vqe::U8CString CNormalizeName::RemoveNotAllowedChar(Vqe::U8CString name, std::uint64_t kind)
{
    std::string r = m_notAllowedReplacement.str();
    if (isVariableLike(kind))
        r.clear();
    else if (!m_removeNotAllowed && r.empty())
        return name;
    const DB_VERSION_INFO target = targetVersion();
    const std::int64_t kindValue = static_cast<std::int64_t>(kind);
    const char* locale = m_databaseLocale.c_str();
    std::string out;
    if (IsIdentifierInUtf8(name)) {
        const bool hyphens = target.dbmsType == VQDB_DB_ORA && keepsHyphens(sourceType(), true);
        std::string replacement;
        for (const std::string& c : names::SplitChars(r))
            replacement += c.size() > 1 ? std::string(1, '`') : c;
        const std::vector<std::string> chars = names::SplitChars(name.bytes());
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const std::string& c = chars[i];
            if (i == 0 || (hyphens && c == "-") ||
                !IsDBMSNotAllowedCharUtf8(target, kindValue, names::DecodeChar(c), locale, false))
                out += c;
            else
                out += replacement;
        }
    } else {
        const bool hyphens = target.dbmsType == VQDB_DB_ORA && keepsHyphens(sourceType(), false);
        out = name.str();
        std::size_t i = 1;
        while (i < out.size()) {
            const int c = byteChar(static_cast<unsigned char>(out[i]));
            if (hyphens && c == '-') {
                ++i;
            } else if (IsDBMSNotAllowedChar(target, kindValue, static_cast<signed char>(c), locale, false)) {
                out.erase(i, 1);
                if (!r.empty()) {
                    out.insert(i, r);
                    i += r.size();
                }
            } else {
                ++i;
            }
        }
    }
    if (out.empty())
        out = "MVI";
    return Vqe::U8CString(out);
}

Vqe::U8CString CNormalizeName::RemoveNotAllowedCharFPos(Vqe::U8CString name, std::uint64_t kind)
{
    std::string r;
    if (isVariableLike(kind)) {
        r = m_variablePrefix.str();
        if (r.empty())
            return name;
    } else {
        r = m_firstPositionReplacement.str();
        if (!m_removeFirstPosition && r.empty())
            return name;
    }
    const DB_VERSION_INFO target = targetVersion();
    const std::int64_t kindValue = static_cast<std::int64_t>(kind);
    const char* locale = m_databaseLocale.c_str();
    const bool utf8 = IsIdentifierInUtf8(name);
    std::string text = name.str();
    while (!text.empty()) {
        std::size_t firstLength = 1;
        bool refused = false;
        if (utf8) {
            const std::string first = names::SplitChars(text).front();
            firstLength = first.size();
            refused = IsDBMSNotAllowedCharFPosUtf8(target, kindValue, names::DecodeChar(first), locale);
        } else {
            refused = IsDBMSNotAllowedCharFPos(target, kindValue, byteChar(static_cast<unsigned char>(text[0])),
                                               locale);
        }
        if (!refused)
            break;
        text.erase(0, firstLength);
        if (!r.empty()) {
            // The replacement itself is not tested again.
            text = r + text;
            break;
        }
    }
    if (text.empty())
        text = "MVI";
    return Vqe::U8CString(text);
}
