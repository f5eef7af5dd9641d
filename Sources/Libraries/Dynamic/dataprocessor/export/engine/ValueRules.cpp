// The value rules that rewrite a fetched value for the target before it is
// written: zero and out-of-range dates, hour 24, periods and intervals,
// GUIDs and binary text, letter case, too long fractions. They work on the
// descriptor in place, or on the column's out length and field width.
#include "engine/RowState.h"

#include "descriptor/RSColumnDesc.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/StringHelpers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

using namespace RowRules;

namespace {

// A copy of the descriptor's value. NULL (length -1) and the empty text both give an empty string,
// so a rule that must keep them apart tests lengthIndicator first. The copy goes by length, so
// zero bytes inside a binary value survive.
std::string Value(const RSColumnDesc* c)
{
    if (c->lengthIndicator <= 0 || !c->buffer())
        return {};
    // The indicator can name more bytes than the buffer holds, as ODBC does for a value it cut, so
    // the length is held to the capacity less the terminator.
    const std::int64_t room = c->capacity() > 0 ? c->capacity() - 1 : 0;
    return std::string(c->buffer(), static_cast<std::size_t>(std::min<std::int64_t>(c->lengthIndicator, room)));
}

// Value(c) == text, without making the copy.
bool ValueIs(const RSColumnDesc* c, std::string_view text)
{
    // NULL and empty count as equal to an empty text only, as they would by Value().
    if (c->lengthIndicator <= 0 || !c->buffer())
        return text.empty();
    const std::int64_t room = c->capacity() > 0 ? c->capacity() - 1 : 0;
    const std::int64_t n = std::min<std::int64_t>(c->lengthIndicator, room);
    // The lengths are compared first, which keeps memcmp within the bytes the value has.
    return static_cast<std::size_t>(n) == text.size() && std::memcmp(c->buffer(), text.data(), text.size()) == 0;
}

// The descriptor's value becomes the text (its buffer grows when needed).
void SetValue(RSColumnDesc* c, const std::string& text)
{
    // One byte more than the text, for the terminator that is not counted in lengthIndicator. Only
    // the buffer and the indicator change here: displaySize stays, and so does
    // ColumnState::outLength, which a rule that runs after it was taken must set itself.
    c->EnsureCapacity(static_cast<std::int64_t>(text.size()) + 1);
    // When the buffer did not grow enough, the old value and its length stay as they were.
    if (c->capacity() < static_cast<std::int64_t>(text.size()) + 1)
        return;
    std::memcpy(c->buffer(), text.data(), text.size());
    c->buffer()[text.size()] = '\0';
    c->lengthIndicator = static_cast<SQLLEN>(text.size());
}

bool NoCase(const Vqe::U8CString& a, const char* b) { return a.CollateNoCase(b) == 0; }

// The option's text from the database session, empty when there is no session, so that a
// comparison with "YES" then fails. It is looked up at each call, which is why the rules ask for
// it last, after the cheap tests of type and target.
Vqe::U8CString SessionText(IMorvane* host, const char* name)
{
    Vqe::U8CString text;
    std::shared_ptr<IVQDBDatabaseSession> session = host->GetDatabaseSession();
    if (session)
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(session.get(), name, text);
    return text;
}

// Numbers read from the front of a text by a scanf form; those it does not
// hold stay 0.
template <std::size_t N>
void Numbers(const std::string& text, const char* format, int (&out)[N])
{
    // sscanf stops at the first mismatch and leaves the later outputs untouched. Cleared first, a
    // date without a time reads as midnight: "2021-06-01" gives 2021, 6, 1, 0, 0, 0.
    for (int& n : out)
        n = 0;
    // The array's size picks the call, so the format may hold at most N conversions; fewer are
    // fine and leave the rest 0. A size without a branch here would compile and read nothing.
    if constexpr (N == 3)
        std::sscanf(text.c_str(), format, &out[0], &out[1], &out[2]);
    else if constexpr (N == 6)
        std::sscanf(text.c_str(), format, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]);
    else if constexpr (N == 7)
        std::sscanf(text.c_str(), format, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6]);
}

bool Digits(const std::string& s, std::size_t at, std::size_t n)
{
    // A range past the end is simply no digits, so a caller may probe near the end of the text.
    if (at + n > s.size())
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[at + i])))
            return false;
    return true;
}

// ('beginning', 'end') pairs become the beginning, a tab and the end.
std::string Period(const std::string& value)
{
    // For example ('2020-01-01', '2020-12-31') becomes 2020-01-01, a tab, 2020-12-31. Text between
    // pairs is kept, so a value of several periods has each of them rewritten.
    std::string out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = value.find("('", at);
        if (open == std::string::npos)
            break;
        const std::size_t middle = value.find("', '", open + 2);
        // The search for the end runs only once the middle was found; npos + 4 would wrap round to
        // the front of the text. An incomplete pair ends the loop, and the return adds it
        // unchanged.
        const std::size_t close = middle == std::string::npos ? middle : value.find("')", middle + 4);
        if (close == std::string::npos)
            break;
        out += value.substr(at, open - at);
        // The offsets are the lengths of the marks: 2 for the opening one, 4 for the one between
        // the two values.
        out += value.substr(open + 2, middle - open - 2) + "\t" + value.substr(middle + 4, close - middle - 4);
        at = close + 2;
    }
    return out + value.substr(at);
}

// Empty when the column has no model information or the model gives no type; RulesAtPrefix then
// skips its rules by type name.
std::string ModelTypeName(const RSColumnDesc* c)
{
    if (!c->columnInfo)
        return {};
    std::shared_ptr<IVQDBDataTypeInfo> type;
    c->columnInfo->get_DataType(type);
    return type ? type->get_ObjectName().str() : std::string();
}

} // namespace

// Turns the option texts into flags, so that the rules test a bool for each value instead of
// comparing texts. It has to run after the texts are set and again whenever one changes.
void CConvertRows::RowOptions::Decide()
{
    charLower = NoCase(charDataCase, "LOWER");
    charUpper = !charLower && NoCase(charDataCase, "UPPER");
    trimTrailingYes = NoCase(trimTrailing, "Yes");
    fkLower = NoCase(caseSensitiveFk, "LOWER");
    fkUpper = !fkLower && NoCase(caseSensitiveFk, "UPPER");
    uuidLower = NoCase(uuidConversion, "LOWER");
    uuidUpper = NoCase(uuidConversion, "UPPER");
    // Three outcomes for each hour-24 option: empty or "No" leaves it off, "Yes" replaces hour 24
    // by the last moment of the day, and any other text is itself the replacement.
    correct24TimeOn = !correct24Time.IsEmpty() && !NoCase(correct24Time, "No");
    correct24TimeYes = correct24TimeOn && NoCase(correct24Time, "Yes");
    correct24StampOn = !correct24Stamp.IsEmpty() && !NoCase(correct24Stamp, "No");
    correct24StampYes = correct24StampOn && NoCase(correct24Stamp, "Yes");
}

// The column's model options, kept by position so that they are read once and not for every row.
// The reference points into m_columnOptions: a later call for a higher position can resize the
// vector and leave it dangling.
const CConvertRows::ColumnOptions& CConvertRows::OptionsOf(std::size_t position, const RSColumnDesc* c)
{
    if (m_columnOptions.size() <= position)
        m_columnOptions.resize(position + 1);
    ColumnOptions& known = m_columnOptions[position];
    // Another descriptor at the same position refills the entry, from defaults, so that nothing of
    // the former column stays. A column without columnInfo keeps those defaults.
    if (known.column != c) {
        known = ColumnOptions{};
        known.column = c;
        if (c->columnInfo) {
            Vqe::U8CString fk;
            CVQDBOptionWrapper::GetParam(c->columnInfo, "CHAR_COL_WITH_FK", fk);
            known.charColWithFk = NoCase(fk, "Yes");
            c->columnInfo->get_ArrayExtent(&known.arrayExtent);
            known.modelTypeName = ModelTypeName(c);
        }
    }
    return known;
}

// Rewrites one fetched value by the numbered rules, in their order: each rule sees what the ones
// before it left. Length -1 marks NULL throughout, and a rule that rewrites text must skip it, or
// the NULL would become a value. Up to rule 25 the descriptor itself is changed; then its length
// and width are copied into the state, which the later rules and RulesAtPrefix work from.
void CConvertRows::RulesBeforeLob(RSColumnDesc* c, ColumnState& s, const RowOptions& o)
{
    const std::int64_t source = m_source.dbmsType;
    const std::int64_t target = m_target.dbmsType;
    // Taken at entry and used by rules 2 and 3. Later rules read the indicator afresh, because
    // rules 18 and 25 can turn a value into NULL.
    const bool notNull = c->lengthIndicator != -1;

    // 1: the column's options (ConvertRow put them into the state).
    // 2
    if ((source == 35 || source == 36) && target == VQDB_DB_MSSQL && (c->sqlType == 4 || c->sqlType == 5) &&
        c->flag(RSColumnDesc::kUniqueidentifierTarget) && notNull) {
        c->UpdateData();
        std::string v = Value(c);
        // The digits are padded with leading zeros to 32 and then split 8-4-4-4-12. The positions
        // must be taken in ascending order, as each already counts the hyphens inserted before it.
        // A longer text is left alone.
        if (v.size() <= 32) {
            v = std::string(32 - v.size(), '0') + v;
            for (std::size_t at : {8u, 13u, 18u, 23u})
                v.insert(at, "-");
            SetValue(c, v);
        }
    }
    // 3
    if (target == VQDB_DB_ORA && c->sqlType == 93 && notNull) {
        c->UpdateData();
        const std::string v = Value(c);
        // Oracle's sign takes the place of the era: "0044-03-15 BC" becomes "-0044-03-15".
        if (v.size() >= 3 && v.compare(v.size() - 3, 3, " BC") == 0)
            SetValue(c, "-" + v.substr(0, v.size() - 3));
    }
    // 4
    s.mayEnclose = true;
    // 5
    if (source == VQDB_DB_MSSQL && c->flag(RSColumnDesc::kGuidAsBytes) && c->lengthIndicator != -1 &&
        (target == VQDB_DB_DB2 || target == VQDB_DB_HIRDB || target == 37 || target == 42 || MySqlFamily(target)))
        IsUniqueidentiferConvertStringToHex(c, s.mayEnclose);
    // 6
    if (source == VQDB_DB_POSTGRESQL && target == VQDB_DB_ORA && c->sqlType == 2 &&
        c->lengthIndicator > static_cast<std::int32_t>(c->displaySize))
        c->lengthIndicator = static_cast<std::int32_t>(c->displaySize);
    // 7
    if (c->lengthIndicator > 0 && c->bindType == SQL_C_WCHAR &&
        (c->sqlType == 1 || c->sqlType == 12 || c->sqlType == -8 || c->sqlType == -9)) {
        if (o.charLower)
            c->MakeLower();
        else if (o.charUpper)
            c->MakeUpper();
    } else if (c->lengthIndicator > 0 && c->bindType == SQL_C_CHAR && MySqlFamily(source) &&
               (c->sqlType == 1 || c->sqlType == 12 || c->sqlType == -8 || c->sqlType == -9) &&
               (o.charLower || o.charUpper)) {
        // The MySQL family's text is read as UTF-8, not wide.
        c->ChangeUtf8Case(o.charUpper);
    }
    // 8
    c->UpdateData();
    // A PostgreSQL uuid keeps the source's text, in small letters, which
    // psqlODBC hands over in capitals (COPY as the server writes it):
    // UUID_CONVERSION UPPER asks for capitals.
    if (PgFamily(source) && c->sqlType == SQL_GUID && c->lengthIndicator > 0 && c->buffer()) {
        const std::int64_t n = std::min<std::int64_t>(c->lengthIndicator, c->capacity() - 1);
        for (std::int64_t i = 0; i < n; ++i) {
            const unsigned char ch = static_cast<unsigned char>(c->buffer()[i]);
            // Without UPPER the letters are made small, also when no option is set.
            c->buffer()[i] = static_cast<char>(o.uuidUpper ? std::toupper(ch) : std::tolower(ch));
        }
    }
    // 9
    if (target == VQDB_DB_REDSHIFT && c->lengthIndicator != -1)
        c->UpdateDataAnsiToUTF8();
    // 10
    if ((c->flag(RSColumnDesc::kBytesBinding) || c->flag(RSColumnDesc::kUnivarcharTarget)) &&
        !(MySqlFamily(target) || target == 42) && c->lengthIndicator != -1) {
        // Each byte becomes two digits, so 16 bytes give 32 characters. The digits are written
        // from a copy, because SetValue overwrites the buffer they come from.
        const std::string v = Value(c);
        std::string hex(v.size() * 2, '\0');
        ConvertToHexStr(reinterpret_cast<const unsigned char*>(v.data()), hex.data(), v.size());
        if (o.uuidLower)
            for (char& ch : hex)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        SetValue(c, hex);
    }
    // 11
    if (source == VQDB_DB_INFORMIX && target == VQDB_DB_ORA && c->lengthIndicator != -1)
        ConvertIntervalToNumber(c);
    // 12
    if (target == VQDB_DB_ORA && c->sqlType == 93 && c->flag(RSColumnDesc::kDatetimeWithFraction) &&
        source == VQDB_DB_POSTGRESQL) {
        CLogWrapper::WriteTraceF("\nTimestamp data: %s", c->buffer());
        CLogWrapper::WriteTraceF("\nTimestamp m_null_len_ind = %d, m_displaySize = %d", static_cast<int>(c->lengthIndicator),
                                 static_cast<int>(c->displaySize));
        // 26 characters are a date, a blank, a time and six fraction digits (10 + 1 + 8 + 1 + 6).
        // Only the length is cut, without rounding; the test for NULL comes first, so that strlen
        // is not asked about a NULL.
        if (c->lengthIndicator != -1 && std::strlen(c->buffer()) > 26) {
            c->lengthIndicator = 26;
            c->displaySize = 26;
        }
    }
    // 13
    if (o.trimTrailingYes && c->lengthIndicator > 0 && (c->sqlType == 12 || c->sqlType == -9)) {
        // A value of nothing but blanks ends as an empty text of length 0, not as NULL.
        std::string v = Value(c);
        while (!v.empty() && std::strchr(" \t\n\v\f\r", v.back()))
            v.pop_back();
        SetValue(c, v);
    }
    // 14
    if (source == VQDB_DB_MSSQL && !o.caseSensitiveFk.IsEmpty() && s.charColWithFk && c->lengthIndicator != -1 &&
        c->bindType != SQL_C_WCHAR) {
        Vqe::U8CString v(Value(c));
        if (o.fkLower)
            v.MakeLower();
        else if (o.fkUpper)
            v.MakeUpper();
        SetValue(c, v.str());
    }
    // 15
    if (target == VQDB_DB_HPNonStop && (c->sqlType == 91 || c->sqlType == 93) && c->lengthIndicator != -1) {
        int n[6];
        Numbers(Value(c), "%d-%d-%d %d:%d:%d", n);
        // Day, month and two-digit year: "2021-06-01 10:20:30" becomes "01/06/21 10:20:30". A date
        // alone gets 00:00:00.
        char text[64];
        std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", n[2], n[1], n[0] % 100, n[3], n[4], n[5]);
        SetValue(c, text);
    }
    // 16
    if (target == VQDB_DB_MSSQL && c->flag(RSColumnDesc::kDatetimeTarget) && c->lengthIndicator > 0) {
        std::string v = Value(c);
        // Looks for the first time followed by a colon and makes that colon a point:
        // "10:20:30:123" becomes "10:20:30.123". The bound of 9 keeps v[at + 8] inside the text.
        for (std::size_t at = 0; at + 9 <= v.size(); ++at)
            if (Digits(v, at, 2) && v[at + 2] == ':' && Digits(v, at + 3, 2) && v[at + 5] == ':' && Digits(v, at + 6, 2) &&
                v[at + 8] == ':') {
                v[at + 8] = '.';
                SetValue(c, v);
                break;
            }
    }
    // 17
    if (source == VQDB_DB_ORA && (MySqlFamily(target) || target == 42) && c->flag(RSColumnDesc::kTimestampAsBigint) &&
        c->lengthIndicator != -1) {
        const std::string v = Value(c);
        int n[7];
        Numbers(v, "%d-%d-%d %d:%d:%d", n);
        std::tm t{};
        // std::tm counts years from 1900 and months from 0.
        t.tm_year = n[0] - 1900;
        t.tm_mon = n[1] - 1;
        t.tm_mday = n[2];
        t.tm_hour = n[3];
        t.tm_min = n[4];
        t.tm_sec = n[5];
        // Negative lets the C library decide whether summer time applies. mktime reads the fields
        // as local time, so the resulting number depends on the time zone the process runs in.
        t.tm_isdst = -1;
        const long long seconds = static_cast<long long>(std::mktime(&t));
        // The fraction is scaled to milliseconds: ".5" is 500 ms, ".123456"
        // 123 ms, whatever number of digits the source gave.
        long long millis = 0;
        const std::size_t dot = v.find('.');
        if (dot != std::string::npos) {
            std::string digits;
            for (std::size_t i = dot + 1; i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])); ++i)
                digits += v[i];
            // Padding before the cut gives exactly three digits. Further digits are dropped, not
            // rounded: ".9999" is 999 ms, which cannot carry into the seconds.
            digits = (digits + "000").substr(0, 3);
            millis = std::strtoll(digits.c_str(), nullptr, 10);
        }
        SetValue(c, std::to_string(seconds * 1000 + millis));
    }
    // 18
    if (PgFamily(target)) {
        // The order matters for the MySQL family: a zero time stamp that the first rule made NULL
        // no longer matches in the second and stays NULL. For other sources the first rule returns
        // at once and the second may replace the value.
        RuleZeroDate(c);
        RuleZeroTimestamp(c);
    }
    // 19
    if ((c->sqlType == 92 || c->sqlType == 93) && c->lengthIndicator != -1) {
        // TIME (92) and TIMESTAMP (93) have separate options, so one may be corrected while the
        // other is left as it is.
        const Vqe::U8CString& option = c->sqlType == 92 ? o.correct24Time : o.correct24Stamp;
        if (c->sqlType == 92 ? o.correct24TimeOn : o.correct24StampOn) {
            const bool yes = c->sqlType == 92 ? o.correct24TimeYes : o.correct24StampYes;
            std::string replacement = yes ? "23:59:59" : option.str();
            const std::string v = Value(c);
            const std::size_t at = v.find("24:00:00");
            if (at != std::string::npos) {
                // Whatever followed 24:00:00 is dropped, so "Yes" fills the fraction with nines to
                // the column's digits: with 6, "2021-05-01 24:00:00.000000" becomes "2021-05-01
                // 23:59:59.999999". The date does not move to the next day. A replacement text
                // given by the option gets no fraction added.
                if (c->decimalDigits > 0 && yes)
                    replacement += "." + std::string(static_cast<std::size_t>(c->decimalDigits), '9');
                SetValue(c, v.substr(0, at) + replacement);
            }
        }
    }
    // 20
    if (source == VQDB_DB_DB2 && m_source.dbmsSubType == 2 && target == VQDB_DB_MSSQL && c->lengthIndicator != -1) {
        // Runs after rule 19, so a value corrected there no longer holds 24:00:00 and passes
        // through unchanged.
        const std::string v = Value(c);
        if (c->sqlType == 92 && v == "24:00:00") {
            SetValue(c, "00:00:00");
        } else if (c->sqlType == 93) {
            const std::size_t at = v.find("24:00:00");
            if (at != std::string::npos) {
                // A time stamp stays on its own day at the last moment, where a plain TIME wraps
                // to 00:00:00: midnight of the next day would mean changing the date too.
                std::string r = v.substr(0, at) + "23:59:59";
                if (c->decimalDigits > 0)
                    r += "." + std::string(static_cast<std::size_t>(c->decimalDigits), '9');
                SetValue(c, r);
                c->setFlag(RSColumnDesc::kDatetimeWithFraction, true);
            }
        }
    }
    // 21
    if (c->typeExtension == 50)
        c->longData = true;
    // 22
    if ((c->sqlType == -1049 || c->sqlType == -1048 || c->sqlType == -1046 ||
         (c->sqlType == -1045 && source == VQDB_DB_TERADATA && target == VQDB_DB_MSSQL)) &&
        c->lengthIndicator > 0)
        SetValue(c, Period(Value(c)));
    // 23
    if (c->sqlType == 10 && c->flag(RSColumnDesc::kTimeAsNumber) && c->lengthIndicator != -1)
        SetValue(c, std::to_string(c->timestamp.hour * 3600 + c->timestamp.minute * 60 + c->timestamp.second));
    // 24
    if (c->sqlType == -11 && target == VQDB_DB_ORA && c->flag(RSColumnDesc::kLongRawTarget) && c->lengthIndicator != -1) {
        std::string v = Value(c);
        // Oracle's raw types take bare hexadecimal digits, so a GUID's 36 characters shrink to 32.
        std::erase(v, '-');
        SetValue(c, v);
    }
    // 25
    if (target == VQDB_DB_MSSQL && c->flag(RSColumnDesc::kDatetimeTarget)) {
        if (c->sqlType == 9 || c->sqlType == 91) {
            const std::string v = Value(c);
            // No digit from 1 to 9 means a date of zeros only, such as 0000-00-00; an empty text
            // counts as one too. It becomes NULL where the column allows that. Otherwise
            // 1900-01-01 stands in, but only when no date format is set.
            if (c->lengthIndicator != -1 && v.find_first_of("123456789") == std::string::npos) {
                const char* format = m_morvane->GetDatetimeFormat();
                if (c->nullable == 1) {
                    c->lengthIndicator = -1;
                } else if (!format || !*format) {
                    const SQLLEN kept = c->lengthIndicator;
                    SetValue(c, "1900-01-01");
                    c->lengthIndicator = kept;
                }
            }
        } else if ((c->sqlType == 10 || c->sqlType == 92) && c->lengthIndicator != -1) {
            // The date goes into the prefix and not into the value, whose text and length stay as
            // fetched. It is appended, which keeps a prefix that is already there.
            const char* format = m_morvane->GetTimeFormat();
            if (!format || !*format)
                s.prefixText += "1900-01-01 ";
        }
    }
    // From here on a rule that changes how much is written has to set outLength; a change of
    // lengthIndicator alone no longer reaches it.
    s.outLength = c->lengthIndicator;
    s.fieldWidth = c->displaySize;
    // 26
    if (c->sqlType == 93 && c->flag(RSColumnDesc::kCharacterTarget) && c->lengthIndicator != -1 &&
        static_cast<std::int64_t>(c->columnSize) < c->displaySize)
        s.outLength = static_cast<std::int64_t>(c->columnSize);
    // 27
    if ((target == VQDB_DB_DB2 || target == VQDB_DB_HIRDB || target == 37) &&
        (c->sqlType == 9 || c->sqlType == 11 || c->sqlType == 91 || c->sqlType == 93) && s.outLength >= 10) {
        // Each zero part is raised to 1 by itself, in place and without changing the length:
        // 0000-00-00 becomes 0001-01-01 and 2020-00-15 becomes 2020-01-15. The test for a length
        // of 10 or more covers the highest index touched, 9, and leaves out NULL.
        char* v = c->buffer();
        if (std::strncmp(v, "0000", 4) == 0)
            v[3] = '1';
        if (v[5] == '0' && v[6] == '0')
            v[6] = '1';
        if (v[8] == '0' && v[9] == '0')
            v[9] = '1';
    }
}

// A MySQL-family date or time stamp of year, month or day zero
// (0000-00-00, 2020-00-15, 2020-05-00 10:11:12) has no PostgreSQL value: a
// COPY of it fails the whole table. It is loaded as NULL, counted for the
// column's warning at the table's end; in a NOT NULL column, where NULL
// would fail the table the same way, its row is kept in the rejected file
// instead and named, as a TIME beyond a day is. The driver hands a zero
// date over as NULL in its structure; the reader takes its text instead.
void CConvertRows::RuleZeroDate(RSColumnDesc* c)
{
    const std::int64_t source = m_source.dbmsType;
    if (!(MySqlFamily(source) || source == VQDB_DB_MARIADB) ||
        !(c->sqlType == 9 || c->sqlType == 91 || Timestamp(c->sqlType)) || c->lengthIndicator < 10 || !c->buffer() ||
        c->capacity() < 11)
        return;
    const char* v = c->buffer();
    // Only text that begins as yyyy-mm-dd goes on; the length test above guarantees these ten
    // positions.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (v[i] < '0' || v[i] > '9')
            return;
    if (v[4] != '-' || v[7] != '-')
        return;
    // One zero part is enough: 2020-05-00 counts as well as 0000-00-00.
    if (!(std::strncmp(v, "0000", 4) == 0 || (v[5] == '0' && v[6] == '0') || (v[8] == '0' && v[9] == '0')))
        return;
    // Only a column known to be NOT NULL (0) rejects the row. ODBC also has a value for unknown
    // nullability, and such a column takes the NULL.
    if (c->nullable == 0) {
        // A row that is already rejected is not logged again here, so several zero dates in one
        // row give one line. The flags are set either way.
        if (!m_rejectRowRequest)
            CLogWrapper::WriteLogF("\nWarning(conversion): table %s, column %s, row %u: the zero date %.*s has no "
                                   "PostgreSQL value and the column is NOT NULL; the row is not loaded.",
                                   m_tableLogName.c_str(), c->GetColName(), m_rowsExported + 1,
                                   static_cast<int>(std::min<std::int64_t>(c->lengthIndicator, 32)), v);
        m_rejectRowRequest = m_conflictRowRequest = true;
        return;
    }
    c->lengthIndicator = -1;
    // One entry for each date made NULL, so a column's name can be in the list more than once for
    // a row.
    m_rowZeroDates.emplace_back(c->GetColName());
}

// The zero time stamp (of the MySQL family) has no PostgreSQL value: the
// first second of the era stands for it.
void CConvertRows::RuleZeroTimestamp(RSColumnDesc* c)
{
    // The whole text must match, so a zero time stamp with a fraction or without its time is left
    // alone.
    if (c->sqlType == 93 && ValueIs(c, "0000-00-00 00:00:00"))
        SetValue(c, "0001-01-01 00:00:00");
}

// Cuts a number's fraction to the column's scale, without rounding: 12.3456 at scale 2 has its
// point at index 2, so 2 + 1 + 2 = 5 characters remain, "12.34". Only outLength changes, so it
// must run after RulesBeforeLob has set that; the buffer keeps the full number.
void CConvertRows::RuleNumericScale(RSColumnDesc* c, ColumnState& s)
{
    // 28
    if (c->sqlType != 2 || m_target.dbmsType != VQDB_DB_MSSQL || (m_source.dbmsType != 35 && m_source.dbmsType != 36) ||
        s.outLength <= 0 || !NoCase(SessionText(m_morvane, "CUT_NUMERIC_VALUE"), "YES"))
        return;
    const std::string v(c->buffer(), static_cast<std::size_t>(s.outLength));
    const std::size_t dot = v.find('.');
    if (dot == std::string::npos)
        return;
    const std::int64_t n = static_cast<std::int64_t>(dot) + 1 + c->decimalDigits;
    CLogWrapper::WriteTraceF("\nCUT_NUMERIC_VALUE for value=%s, colLen=%zd, new colLen=%zd\n", v.c_str(),
                             static_cast<std::size_t>(s.outLength), static_cast<std::size_t>(n));
    // A fraction shorter than the scale is not padded: the length can only shrink.
    if (n < s.outLength)
        s.outLength = n;
}

// Fits a time stamp to SQL Server's DATETIME, which begins in 1753 and takes three fraction digits
// as text. A value outside the range is replaced, and a longer fraction from PostgreSQL is rounded
// to three digits. It reads and sets outLength, so it runs after RulesBeforeLob.
void CConvertRows::RuleDatetimeRange(RSColumnDesc* c, ColumnState& s)
{
    // 29
    const std::int64_t source = m_source.dbmsType;
    if ((source != 36 && source != VQDB_DB_POSTGRESQL) || m_target.dbmsType != VQDB_DB_MSSQL || c->sqlType != 93 ||
        !c->flag(RSColumnDesc::kDatetimeTarget) || s.outLength <= 0 ||
        !NoCase(SessionText(m_morvane, "CHECK_DATETIME_DATA"), "YES"))
        return;
    std::string v(c->buffer(), static_cast<std::size_t>(s.outLength));
    if (Vqe::U8CString(v).CollateNoCase("1753-01-01") < 0 || Vqe::U8CString(v).CollateNoCase("9999-12-31") > 0) {
        SetValue(c, "1753-01-01 00:00:00.000");
        // The length of the replacement text just set; SetValue does not touch outLength, and the
        // old length would cut the text or run past it.
        s.outLength = 23;
        return;
    }
    if (source != VQDB_DB_POSTGRESQL)
        return;
    const std::size_t dot = v.rfind('.');
    // Past this test there are at least four fraction digits, so v[dot + 4], the one that decides
    // the rounding, exists.
    if (dot == std::string::npos || v.size() - dot - 1 <= 3)
        return;
    std::string f = v.substr(dot + 1, 3);
    // Rounds half up with the carry done on the characters: .1296 has 6 as its fourth digit, so
    // 129 turns its 9 to 0 and its 2 to 3, giving .130. 999 is left as it is, because its carry
    // would run into the seconds and perhaps into the next day.
    if (v[dot + 4] >= '5' && f != "999") {
        for (int i = 2; i >= 0; --i) {
            if (f[static_cast<std::size_t>(i)] == '9') {
                f[static_cast<std::size_t>(i)] = '0';
                continue;
            }
            ++f[static_cast<std::size_t>(i)];
            break;
        }
    }
    v = v.substr(0, dot + 1) + f;
    SetValue(c, v);
    s.outLength = static_cast<std::int64_t>(v.size());
}

// Writes what goes before the value and makes the last cut to its length. Returns -1 as soon as a
// write fails, otherwise 0. An array column needs a mark of its own for an empty value and, on
// PostgreSQL, for NULL, as neither has text to write.
int CConvertRows::RulesAtPrefix(RSColumnDesc* c, ColumnState& s, IDataOutputer* outputer)
{
    // 30
    if (s.arrayExtent != 0 && s.outLength == 0) {
        if (PutText(outputer, "''") != 0)
            return -1;
    } else if (s.arrayExtent != 0 && s.outLength == -1 && m_target.dbmsType == VQDB_DB_POSTGRESQL) {
        if (PutText(outputer, "null") != 0)
            return -1;
    }
    // 31
    std::string read;
    // The name kept by the column's options is used when there is one; only without it is the
    // model asked again. The local string has to outlive the reference below, which may be bound
    // to it.
    if (!s.modelTypeName)
        read = ModelTypeName(c);
    const std::string& type = s.modelTypeName ? *s.modelTypeName : read;
    if (!type.empty()) {
        if (m_source.dbmsType == VQDB_DB_TERADATA && m_target.dbmsType == VQDB_DB_REDSHIFT &&
            (NoCase(Vqe::U8CString(type), "TIME") || NoCase(Vqe::U8CString(type), "TIME() WITH TIME ZONE"))) {
            if (PutText(outputer, "0001-01-01 ") != 0)
                return -1;
        }
        // The test for a positive outLength must come before memchr: -1 for NULL would become a
        // huge size.
        if (type == "DATETIME2" && s.outLength > 0 && c->lengthIndicator > static_cast<std::int64_t>(c->columnSize) &&
            std::memchr(c->buffer(), '.', static_cast<std::size_t>(s.outLength))) {
            // With a length of 27 and a column size of 23 the excess is 4. All three lengths are
            // brought down together, so that they keep describing the same text.
            const std::int64_t excess = c->lengthIndicator - static_cast<std::int64_t>(c->columnSize);
            s.outLength = static_cast<std::int64_t>(c->columnSize);
            c->displaySize -= excess;
            c->lengthIndicator -= excess;
        }
    }
    return 0;
}

// Replaces a GUID's text by its bytes, quoted by AddQuota. mayEnclose is cleared so that the value
// is not enclosed a second time; rule 4 sets it to true just before, and the two may not change
// places.
void CConvertRows::IsUniqueidentiferConvertStringToHex(RSColumnDesc* c, bool& mayEnclose)
{
    c->UpdateData();
    std::string v = Value(c);
    std::erase(v, '-');
    std::vector<unsigned char> bytes;
    StringToHex(v, bytes);
    std::vector<char> input(bytes.begin(), bytes.end());
    std::vector<char> quoted;
    AddQuota(input, quoted);
    // Built from the vector's range and not from a C string, so a zero byte among the GUID's bytes
    // does not end the value.
    SetValue(c, std::string(quoted.begin(), quoted.end()));
    mayEnclose = false;
}

// Turns an Informix interval into a decimal number of days, the unit in which Oracle counts date
// differences. The column's type name says which fields the text holds; a type that is not in the
// table leaves the value unchanged.
void CConvertRows::ConvertIntervalToNumber(RSColumnDesc* c)
{
    std::string name = c->GetTypeName();
    const std::size_t open = name.find('(');
    if (open != std::string::npos) {
        const std::size_t close = name.find(')', open);
        // Empties the first pair of brackets, so that one entry serves every precision: "interval
        // day(3) to second" is looked up as "INTERVAL DAY() TO SECOND".
        if (close != std::string::npos)
            name.erase(open + 1, close - open - 1);
    }
    for (char& ch : name)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    struct Form {
        const char* name;
        const char* format;
        int fields;  // which of d, h, m, s the numbers are, from the first
        int first;
    };
    static const Form forms[] = {
        {"INTERVAL DAY() TO SECOND", "%d %d:%d:%d", 4, 0}, {"INTERVAL DAY() TO MINUTE", "%d %d:%d", 3, 0},
        {"INTERVAL DAY() TO HOUR", "%d %d", 2, 0},         {"INTERVAL HOUR() TO SECOND", "%d:%d:%d", 3, 1},
        {"INTERVAL HOUR() TO MINUTE", "%d:%d", 2, 1},      {"INTERVAL HOUR() TO HOUR", "%d", 1, 1},
        {"INTERVAL MINUTE() TO SECOND", "%d:%d", 2, 2},    {"INTERVAL MINUTE() TO MINUTE", "%d", 1, 2},
        {"INTERVAL SECOND() TO SECOND", "%d", 1, 3},
    };
    for (const Form& form : forms) {
        if (name != form.name)
            continue;
        int read[4] = {0, 0, 0, 0};
        // The format reads as many numbers as the form has fields, and the spare pointers are
        // ignored. The fields are whole numbers, so a fraction of a second is not taken in.
        std::sscanf(Value(c).c_str(), form.format, &read[0], &read[1], &read[2], &read[3]);
        long double dhms[4] = {0, 0, 0, 0};
        // Shifts the numbers to their units: "5:30" of HOUR TO MINUTE starts at index 1, so 5
        // becomes the hours and 30 the minutes.
        for (int i = 0; i < form.fields; ++i)
            dhms[form.first + i] = read[i];
        const long double days = dhms[0] + dhms[1] / 24.0L + dhms[2] / 1440.0L + dhms[3] / 86400.0L;
        char text[128];
        // "1 12:00:00" gives 1.5000000000. Ten decimals are enough to tell seconds apart, as one
        // second is about 0.0000115741 of a day.
        std::snprintf(text, sizeof text, "%.10Lf", days);
        SetValue(c, text);
        return;
    }
}
