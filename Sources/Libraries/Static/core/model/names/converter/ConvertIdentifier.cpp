// Conversion of one name part into the target's spelling: schema omission
// and mapping, temporary-table and dynamic-identifier markers, column case,
// variable prefixes, not-allowed characters, the length rules and reserved
// words. Every change is reported as a name-change reason.
#include "names/converter/NormalizeName.h"
#include "names/converter/Utf8Chars.h"

#include "dbms/IdentifierRules.h"
#include "dbms/NameSplitting.h"
#include "platform/Compat.h"
#include "runtime/logging/LogWrapper.h"
#include "unicode/CodePoint.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool isOneOf(std::int64_t v, std::initializer_list<std::int64_t> values)
{
    return std::find(values.begin(), values.end(), v) != values.end();
}

// Ingres counts as a member here, so the schema and trailing-blank rules written for MySQL apply
// to it too.
bool isMySqlFamily(std::int64_t t)
{
    return isOneOf(t, {VQDB_DB_MySQL, VQDB_DB_SingleStoreDB, VQDB_DB_INGRES});
}

// Both the start and the end mark of one pair must be present, and their order is not checked. A
// lone start mark leaves the part an ordinary name.
bool holdsDynamicMarks(const Vqe::U8CString& part)
{
    return (part.Find("* SDynId") >= 0 && part.Find("* EDynId") >= 0) ||
           (part.Find("* SDynExp") >= 0 && part.Find("* EDynExp") >= 0);
}

// Empty text passes as digits too, because the loop finds nothing to refuse.
bool isAsciiDigits(const Vqe::U8CString& part)
{
    for (unsigned char c : part.bytes())
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Y counts as a vowel. An accented vowel takes more than one byte in UTF-8, so it is not matched
// and stays in the name.
bool isVowel(const std::string& c)
{
    return c.size() == 1 && std::string("AEIOUYaeiouy").find(c[0]) != std::string::npos;
}

// Zero stands for no character and gives empty text, so a target without enclosing characters adds
// nothing around a name.
std::string codePointText(unsigned int cp)
{
    std::string out;
    if (cp != 0)
        Vqe::utf8_append(out, cp);
    return out;
}

} // namespace

// The steps depend on their order: schema answers return early, then come case, prefix, refused
// characters, length and reserved words, and the temporary marker goes on last. The method only
// adds bits to reasons, so the caller must set a starting value.
Vqe::U8CString CNormalizeName::ConvertIdentifier(int, std::uint64_t kind, Vqe::U8CString part,
                                                 std::uint64_t& reasons, Vqe::U8CString hint)
{
    const DB_VERSION_INFO source = sourceVersion();
    const DB_VERSION_INFO target = targetVersion();
    const std::int64_t s = source.dbmsType;
    const std::int64_t t = target.dbmsType;
    const bool temporary = kind == 0 && hint == "temp";

    // Drops a six-character marker without checking it: "tmptblORDERS" goes on as "ORDERS". The
    // target's own marker is added at the very end, so the character and length rules never see
    // it.
    if (temporary)
        part = part.Mid(6);

    if (kind == kNameKindSchema) {
        if (OmitSchemaOption(part) && !names::BoolOption(m_source, "CONVERT_PACKAGE_TO_SCHEMA")) {
            reasons |= kReasonOmitSchema;
            return kEmptySchemaMarker;
        }
        if (!m_targetSchema.IsEmpty()) {
            // With this option on, only "dbo" or the empty marker takes the target schema. Another
            // schema, say "sales", skips the branch below as well and is converted under its own
            // name.
            if (names::BoolOption(m_source, "CONVERT_DBO_SCHEMA_ONLY") && s == VQDB_DB_MSSQL) {
                if (part.CollateNoCase("dbo") == 0 || part == kEmptySchemaMarker)
                    return m_targetSchema;
            } else if (!(t == VQDB_DB_MSSQL && s == VQDB_DB_INFORMIX && hint == "temp")) {
                return m_targetSchema;
            }
        }
    }
    // The marker stands for a level without a name. It has to leave here, before the case,
    // character and length steps could alter it and make it unrecognisable.
    if (part == kEmptySchemaMarker)
        return part;

    part = UnEscIdentifier(source, part);

    int max = 0;
    if (kind != kNameKindSchema) {
        // The cast keeps 16 bits, so an answer of -1 becomes 65535, a very wide limit, and does
        // not reach the test for 0 below.
        max = static_cast<std::uint16_t>(
            GetDBMSMaxIdentifierSize(static_cast<std::int64_t>(kind), target, hint.c_str()));
    } else {
        const long emptySchema = names::IntOption(m_source, "EMPTY_SCHEMA");
        const std::int64_t st = source.dbmsSubType;
        // These owner names have a counterpart in the target, so they return at once and skip all
        // later steps. Some pairs also need EMPTY_SCHEMA above 0; others, such as Informix to
        // Oracle, apply whatever the option says.
        if (s == VQDB_DB_SYBASE && (st == 0 || st == 2 || st == 3) && t == VQDB_DB_MSSQL &&
            part.CollateNoCase("dba") == 0)
            return "dbo";
        if (s == VQDB_DB_INFORMIX && t == VQDB_DB_MSSQL && part.CollateNoCase("informix") == 0 && emptySchema > 0)
            return "dbo";
        if (s == VQDB_DB_INFORMIX && t == VQDB_DB_ORA && part.CollateNoCase("informix") == 0)
            return kEmptySchemaMarker;
        if (s == VQDB_DB_MSSQL && isMySqlFamily(t) && part.CollateNoCase("dbo") == 0 && emptySchema > 0)
            return kEmptySchemaMarker;
        if (s == VQDB_DB_SYBASE && st == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE && isMySqlFamily(t) &&
            part.CollateNoCase("dbo") == 0)
            return kEmptySchemaMarker;
        // A dot inside the schema would read as a level separator, so A.B becomes "A.B" in the
        // target's quotes. The quotes are part of the text from here on and count towards its
        // length.
        if (s == VQDB_DB_DB2 && part.Find(".") >= 0)
            part = Vqe::U8CString(codePointText(GetDBMSEncloseCharOpen(target)) + part.str() +
                                  codePointText(GetDBMSEncloseCharClose(target)));
        max = static_cast<std::uint16_t>(GetDBMSMaxIdentifierSize(36, target, hint.c_str()));
    }
    // The catalogue answers 0 where no length applies; a limit of 0 would
    // cut every name to nothing.
    if (max <= 0)
        max = 0x7FFFFFFF;

    // Raising the limit to the part's present length keeps the steps that compare with max from
    // cutting into the marks.
    if (s == VQDB_DB_MSSQL && holdsDynamicMarks(part))
        max = part.GetLength();

    // Case 1 is upper and 2 is lower; another value leaves the column as it is. This comes before
    // the reserved-word step, which therefore sees the final case.
    if (kind == kNameKindColumn) {
        if (m_columnCase == 1)
            part.MakeUpper();
        else if (m_columnCase == 2)
            part.MakeLower();
    }

    Vqe::U8CString np;
    // The target's own prefix wins. Without one, a name carrying the source's prefix gets the
    // configured prefix, unless the target is one of the listed languages: "@total" becomes
    // "v_total" for Oracle but "total" for Java.
    if (kind == 42) {
        const Vqe::U8CString sp = DBMSVariablePrefix(source);
        const Vqe::U8CString tp = DBMSVariablePrefix(target);
        if (!tp.IsEmpty()) {
            np = tp;
        } else if (!sp.IsEmpty() && part.Left(sp.GetLength()) == sp) {
            const bool bare = isOneOf(t, {VQDB_DB_VERTICA_ANALYTIC_DATABASE, VQDB_DB_JAVA, VQDB_DB_CPP, VQDB_DB_C,
                                          VQDB_DB_JPL, VQDB_DB_OBJECTIVEC, VQDB_DB_IPHONE, VQDB_DB_ANDROID});
            if (!bare)
                np = m_variablePrefix;
        } else if (s == VQDB_DB_FIREBIRD && (t == VQDB_DB_ORA || t == VQDB_DB_POSTGRESQL)) {
            np = m_variablePrefix;
        }
        // Delimiters come off first, because the source prefix is looked for only at the very
        // start of the name.
        part = np + TrimVariablePrefix(TrimDelimited(part));
    }

    // A name made only of digits skips the first-position rule, so "123" stays "123".
    if (!part.IsEmpty() && !isAsciiDigits(part)) {
        const Vqe::U8CString before = part;
        part = RemoveNotAllowedCharFPos(part, kind);
        if (part != before)
            reasons |= kReasonFirstPosition;
    }
    {
        const Vqe::U8CString before = part;
        part = RemoveNotAllowedChar(part, kind);
        if (part != before)
            reasons |= kReasonNotAllowedChars;
        // A name that lost all its characters still needs a spelling, since an empty part would
        // vanish from the joined name.
        if (part.IsEmpty())
            part = "empty";
    }

    // The prefix length is the starting index of both walks below, so the underscore of "v_" is
    // not removed as a refused character.
    const std::size_t from = static_cast<std::size_t>(np.GetLength());
    if (part.GetLength() > max && m_trim.alphanumericOnly) {
        std::vector<std::string> chars = names::SplitChars(part.bytes());
        const std::vector<std::string> saved = chars;
        std::size_t i = from;
        while (i < chars.size()) {
            // With the stop flag the walk ends as soon as the name fits. A 32-character
            // MY_LONG$NAME_ABCDEFGHIJKLMNOPQRS under a limit of 30 loses its first "_" and its
            // "$", and keeps the second "_".
            if (m_trim.alphanumericStop && static_cast<int>(chars.size()) <= max)
                break;
            const std::string& c = chars[i];
            // A character of more than one byte counts as the grave accent,
            // which is neither a letter nor a digit.
            const char probe = c.size() > 1 ? '`' : c[0];
            const bool keep = Vqe::Compat::IsCharAlphaNumeric(probe) ||
                              (kind == 42 && t == VQDB_DB_ORA && (probe == '$' || probe == '_'));
            if (keep) {
                ++i;
            } else {
                // The index stays put, because erasing moves the next character into this place.
                chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(i));
                reasons |= kReasonTooLong;
            }
        }
        // A name without a single letter or digit would be erased completely, so the text from
        // before the walk is put back.
        if (chars.empty()) {
            CLogWrapper::WriteTrace("\nConvertIdentifier: incorrect identifier.\n");
            chars = saved;
        }
        part = Vqe::U8CString(names::JoinChars(chars));
    }
    // Runs on what the first walk left, and only if that is still too long. Without the stop flag
    // every vowel after the prefix goes, even once the name fits.
    if (part.GetLength() > max && m_trim.consonantsOnly) {
        std::vector<std::string> chars = names::SplitChars(part.bytes());
        std::size_t i = from;
        while (i < chars.size()) {
            if (m_trim.consonantsStop && static_cast<int>(chars.size()) <= max)
                break;
            if (isVowel(chars[i])) {
                chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(i));
                reasons |= kReasonTooLong;
            } else {
                ++i;
            }
        }
        part = Vqe::U8CString(names::JoinChars(chars));
    }
    if (m_trim.trimLongNames) {
        // A plain cut would make two names that begin alike one; the name
        // is cut as the target's names are placed everywhere else.
        if (!m_trim.leftTrim && FitTargetName(part, kind, target) != part) {
            reasons |= kReasonTooLong;
            part = FitTargetName(part, kind, target);
        } else if (t == VQDB_DB_POSTGRESQL) {
            // PostgreSQL limits names by bytes, so whole characters are dropped until the bytes
            // fit. Forty two-byte letters under a limit of 63 lose nine from the front and keep
            // 31, which is 62 bytes.
            if (part.GetLengthBytes() > static_cast<std::size_t>(max)) {
                reasons |= kReasonTooLong;
                std::vector<std::string> chars = names::SplitChars(part.bytes());
                std::size_t bytes = part.GetLengthBytes();
                while (bytes > static_cast<std::size_t>(max) && !chars.empty()) {
                    if (m_trim.leftTrim) {
                        bytes -= chars.front().size();
                        chars.erase(chars.begin());
                    } else {
                        bytes -= chars.back().size();
                        chars.pop_back();
                    }
                }
                part = Vqe::U8CString(names::JoinChars(chars));
            }
        } else if (part.GetLength() > max) {
            reasons |= kReasonTooLong;
            // Other targets count characters here. Trimming from the left keeps the end of the
            // name.
            part = m_trim.leftTrim ? part.Right(max) : part.Left(max);
        }
    }

    if (t == VQDB_DB_CS && s != VQDB_DB_CS) {
        // The check gets a copy because IsReservedWord takes its argument by reference and can
        // respell it.
        Vqe::U8CString word = part;
        if (IsReservedWord(word, target))
            part = "rw" + part;
    }

    if ((kind == kNameKindColumn || kind == 42 || (kind == 40 && hint == "view")) && !m_keepSpelling &&
        isMySqlFamily(t) && part.Right(1) == " ")
        part.TrimRight();

    // Reserved words are looked up after the cut, since shortening can itself produce one.
    Vqe::U8CString result = ConvertReservedWord(kind, part);

    if (temporary) {
        reasons |= kReasonTemporaryTable;
        const std::int64_t st = source.dbmsSubType;
        // A Sybase name may still begin with "#" here. It then gets a second one, except for the
        // pairs listed, where the single "#" is left alone.
        if (result.Left(1) == "#" && s == VQDB_DB_SYBASE) {
            const bool unchanged = (t == VQDB_DB_MSSQL && (st == 0 || st == 2)) || t == VQDB_DB_MySQL ||
                                   t == VQDB_DB_SingleStoreDB || (st == 1 && t == VQDB_DB_ORA);
            if (!unchanged)
                result = "#" + result;
        } else {
            // MySQL and SingleStoreDB mark temporary tables without a name prefix. Elsewhere DB2
            // names get "##" and others "#", so "ORDERS" from DB2 becomes "##ORDERS".
            const bool unchanged = t == VQDB_DB_MySQL || t == VQDB_DB_SingleStoreDB ||
                                   (s == VQDB_DB_SYBASE && source.dbmsSubType == 1 && t == VQDB_DB_ORA);
            if (!unchanged)
                result = (s == VQDB_DB_DB2 ? "##" : "#") + result;
        }
    }
    return result;
}

// Removes the source's prefix once at most, and returns the name unchanged when the source has
// none.
Vqe::U8CString CNormalizeName::TrimVariablePrefix(const Vqe::U8CString& name)
{
    const Vqe::U8CString p = DBMSVariablePrefix(sourceVersion());
    if (!p.IsEmpty() && name.Left(p.GetLength()) == p)
        return name.Mid(p.GetLength());
    return name;
}

// Empty parts are skipped, so a, an empty part and b give "a.b". Each part brings a dot before it,
// and the final trim removes the leading one along with any dots at the outer ends of the parts.
Vqe::U8CString CNormalizeName::GetIdentidierName(const std::vector<Vqe::U8CString>& parts)
{
    Vqe::U8CString out;
    for (const Vqe::U8CString& part : parts)
        if (!part.IsEmpty())
            out = out + "." + part;
    out.Trim(".");
    return out;
}

// Works on its own copy of the kinds. For the three 4GL sources kind 41 becomes 7 in place, so the
// kinds still line up with the name's parts.
std::vector<int> CNormalizeName::TranslatePath(std::vector<int> kinds)
{
    const std::int64_t s = sourceType();
    if (s == VQDB_DB_4GL_INFORMIX || s == VQDB_DB_4GL_PROGRESS || s == VQDB_DB_4GL_SEA)
        std::replace(kinds.begin(), kinds.end(), 41, 7);
    return kinds;
}
