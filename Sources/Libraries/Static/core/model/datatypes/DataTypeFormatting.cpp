/*
 * Turns a declared column type into a plain name plus numbers, and turns such a name and its
 * numbers back into a declaration. PreFormatDBMSDataType works on the source side: it normalises
 * the name first, then applies the rules of the source DBMS, which may rename the type or fill in
 * size, scale and leading precision together with their "given" flags. FormatDBMSDataType works on
 * the target side: the short form finds a row in the target's type table and hands its limits and
 * create params to the full form, which writes the numbers in. Both sides share one notation, in
 * which empty parentheses in a name mark the places for numbers and ";" separates the texts that
 * belong to them.
 */
#include "datatypes/DataTypeCore.h"
#include "datatypes/DataTypeText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace VQDB::DataTypeCore {
namespace {

// Case-sensitive; a text shorter than the prefix does not match.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

void RemoveAll(std::string& text, std::string_view what)
{
    DataTypeReplaceAll(text, what, "");
}

// Reads a decimal number at pos as strtol does (leading blanks and a sign
// allowed); a text without digits reads as 0 and leaves pos where it was.
std::int64_t ReadNumber(const std::string& text, std::size_t& pos)
{
    // Works on a copy of the position, so that pos moves only once a digit has been read.
    std::size_t i = pos;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t digits = i;
    std::int64_t value = 0;
    // The bound is tested before each step, so value * 10 + 9 cannot overflow.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < (INT64_MAX - 9) / 10)
        value = value * 10 + (text[i++] - '0');
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i; // digits beyond the range are read and dropped
    if (i == digits)
        return 0;
    pos = i;
    return negative ? -value : value;
}

// The end of the text counts as a proper end, so a last number needs no separator after it.
bool AtEndOr(const std::string& text, std::size_t pos, std::string_view chars)
{
    return pos >= text.size() || chars.find(text[pos]) != std::string_view::npos;
}

// Leading precision from the start of the removed texts; with a second
// group, the scale after one separator.
void ReadIntervalNumbers(const std::string& removed, std::int64_t& lead, bool& leadGiven, std::int64_t* scale,
                         bool* scaleGiven, std::string_view leadEnds)
{
    // For "2;6;" this reads 2 as the leading precision, steps over ";" and reads 6 as the scale.
    // An empty text gives a leading precision of 0 that still counts as given. lead and *scale are
    // overwritten even where their flags stay unset, so callers must go by the flags.
    std::size_t pos = 0;
    lead = ReadNumber(removed, pos);
    if (!AtEndOr(removed, pos, leadEnds))
        return;
    leadGiven = true;
    if (!scale)
        return;
    ++pos; // the separator
    *scale = ReadNumber(removed, pos);
    if (AtEndOr(removed, pos, ";"))
        *scaleGiven = true;
}

bool OneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    for (std::string_view n : names)
        if (DataTypeEqualsNoCase(name, n))
            return true;
    return false;
}

// Drops the blank before the parentheses. The comparison is exact, so it relies on the name having
// been upper-cased and its parentheses emptied before.
void ForBitDataNames(std::string& name)
{
    if (name == "CHARACTER () FOR BIT DATA")
        name = "CHARACTER() FOR BIT DATA";
    else if (name == "VARCHAR () FOR BIT DATA")
        name = "VARCHAR() FOR BIT DATA";
}

// Returns the text up to the next ";" and moves count, a position in params, past it. After the
// last piece count equals params.size(), which is how callers see that nothing is left.
std::string NextPiece(const std::string& params, std::size_t& count)
{
    const std::size_t semi = params.find(';', count);
    std::string piece = params.substr(count, semi == std::string::npos ? std::string::npos : semi - count);
    count = semi == std::string::npos ? params.size() : semi + 1;
    return piece;
}

} // namespace

void PreFormatDBMSDataType(const DB_VERSION_INFO& source, std::string& name, std::uint64_t& size, bool& sizeGiven,
                           std::int64_t& scale, bool& scaleGiven, std::int64_t& lead, bool& leadGiven, int mode)
{
    const std::int64_t t = source.dbmsType;
    std::string removed;
    // A Teradata PERIOD name keeps the element type inside its parentheses; FormatDBMSDataType
    // later looks for beginnings such as "PERIOD(TIMESTAMP()".
    if (!(t == VQDB_DB_TERADATA && StartsWith(name, "PERIOD(")))
        name = NormalizeTypeName(name, removed, source, mode);
    // Blanks at the end would defeat the whole-name comparisons below.
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
        name.pop_back();
    if (DataTypeEqualsNoCase(name, "TIMESTAMP()"))
        name = "TIMESTAMP";

    switch (t) {
    case VQDB_DB_MSSQL:
        RemoveAll(name, " IDENTITY");
        // A given size of 0 stands for MAX here. The unsigned cast makes a negative major version
        // compare as larger than 8. "LONG VARCHAR" and "LONG VARBINARY" contain the shorter names
        // and have to be excluded explicitly.
        if (static_cast<std::uint64_t>(source.majorVersion) > 8 && size == 0 && sizeGiven &&
            ((Contains(name, "VARCHAR") && !Contains(name, "LONG VARCHAR")) ||
             (Contains(name, "VARBINARY") && !Contains(name, "LONG VARBINARY"))))
            size = 2147483647; // the MAX length
        break;
    case VQDB_DB_SYBASE:
        if (source.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE)
            RemoveAll(name, " IDENTITY");
        break;
    case VQDB_DB_INFORMIX:
        // The caller's flags are dropped for Informix; only the floating decimal and the interval
        // texts below set them again.
        sizeGiven = scaleGiven = leadGiven = false;
        if (DataTypeEqualsNoCase(name, "DECIMAL") && scale == 255) {
            scale = 0; // a floating decimal
            scaleGiven = true;
        } else if (OneOf(name, {"INTERVAL YEAR() TO YEAR", "INTERVAL YEAR() TO MONTH", "INTERVAL MONTH() TO MONTH",
                                "INTERVAL DAY() TO DAY", "INTERVAL DAY() TO HOUR", "INTERVAL DAY() TO MINUTE",
                                "INTERVAL DAY() TO SECOND", "INTERVAL HOUR() TO HOUR", "INTERVAL HOUR() TO MINUTE",
                                "INTERVAL HOUR() TO SECOND", "INTERVAL MINUTE() TO MINUTE",
                                "INTERVAL MINUTE() TO SECOND", "INTERVAL SECOND() TO SECOND"})) {
            // No second group here, hence no scale. A "." also ends the leading precision.
            ReadIntervalNumbers(removed, lead, leadGiven, nullptr, nullptr, ".;");
        } else if (OneOf(name, {"INTERVAL DAY() TO FRACTION()", "INTERVAL HOUR() TO FRACTION()",
                                "INTERVAL MINUTE() TO FRACTION()", "INTERVAL SECOND() TO FRACTION()"})) {
            ReadIntervalNumbers(removed, lead, leadGiven, &scale, &scaleGiven, ".;");
        }
        break;
    case VQDB_DB_DB2:
        if (source.dbmsSubType == VQDB_DB2_UDB_FOR_zOS_AND_OS390) {
            if (DataTypeEqualsNoCase(name, "LONG VARCHAR") && size <= 32672)
                name = "VARCHAR";
        } else if (source.dbmsSubType == VQDB_DB2_UDB_FOR_AS400_AND_iSERIES) {
            // Removes the emptied parentheses at the end, so "CHAR()" becomes "CHAR"; parentheses
            // in the middle of a name stay.
            while (!name.empty() && (name.back() == '(' || name.back() == ')'))
                name.pop_back();
        }
        ForBitDataNames(name);
        if (Contains(DataTypeUpper(name), "DECFLOAT")) {
            scale = 34;
            scaleGiven = true;
        }
        break;
    // A PostgreSQL varchar without a length gets none here: it holds values
    // of any length, and a made-up length would become the target's limit
    // (the conversion maps such a column as a whole, UnboundedPgVarchar).
    case VQDB_DB_ORA:
        if (DataTypeEqualsNoCase(name, "BFILE"))
            size = 255;
        else if (OneOf(name, {"ROWID", "UROWID"}))
            size = 18;
        else if (DataTypeEqualsNoCase(name, "INTERVAL YEAR() TO MONTH"))
            ReadIntervalNumbers(removed, lead, leadGiven, nullptr, nullptr, ";");
        else if (DataTypeEqualsNoCase(name, "INTERVAL DAY() TO SECOND()"))
            ReadIntervalNumbers(removed, lead, leadGiven, &scale, &scaleGiven, ";");
        // Runs after the numbers were read and sets a fixed size whatever they are; the spellings
        // without parentheses get the same size.
        if (OneOf(name, {"INTERVAL DAY() TO SECOND()", "INTERVAL DAY TO SECOND", "INTERVAL DAY() TO SECOND"}))
            size = 30;
        else if (OneOf(name, {"INTERVAL YEAR() TO MONTH", "INTERVAL YEAR TO MONTH"}))
            size = 15;
        break;
    case VQDB_DB_HIRDB:
    case VQDB_DB_SAP_HANA:
        ForBitDataNames(name);
        break;
    default:
        break;
    }
}

void PreFormatDBMSDataType(const DB_VERSION_INFO& source, std::string& name, std::uint64_t& size,
                           std::int64_t& scale)
{
    bool sizeGiven = false, scaleGiven = false, leadGiven = false;
    std::int64_t lead = 0;
    PreFormatDBMSDataType(source, name, size, sizeGiven, scale, scaleGiven, lead, leadGiven, -1);
}

std::string FormatDBMSDataType(const DB_VERSION_INFO& target, std::string_view name, std::uint64_t size,
                               std::int64_t maxSize, std::int64_t lead, std::int64_t maxLead, std::int64_t scale,
                               std::int64_t minScale, std::int64_t maxScale, std::string_view createParams)
{
    const std::int64_t t = target.dbmsType;
    // The result is built on the normalised name, while several tests below use the name as
    // passed, because normalising removes details such as "(MAX)" for SQL Server.
    std::string result = NormalizeTypeName(name, target);
    std::string params(createParams);
    if (params.empty())
        return result;

    // A size of -1 means none was given and takes the type's limit, or stays -1 where the limit is
    // 0. Any other size is cut to the limit.
    std::int64_t length;
    if (size == static_cast<std::uint64_t>(-1))
        length = maxSize != 0 ? maxSize : -1;
    else
        length = std::min(static_cast<std::int64_t>(size), maxSize);
    std::string sizeText = DataTypeDecimal(length);

    // The parentheses must leave the name along with the params: without params the filling loop
    // does not run and "()" would remain in the declaration.
    if (t == VQDB_DB_POSTGRESQL && result == "TIMESTAMP() WITH TIME ZONE" && maxScale < scale) {
        params.clear();
        result = "TIMESTAMP WITH TIME ZONE";
    }
    if ((t == VQDB_DB_DB2 || t == VQDB_DB_HIRDB || t == VQDB_DB_SAP_HANA) &&
        (name == "CLOB" || name == "BLOB" || name == "DBCLOB")) {
        // Adding 1023 before shifting rounds a length in K upwards: 1500 gives 2523 >> 10, so
        // "2K". It also lets 2147483647 come out as "2G", where a plain shift would give 1. A
        // length of 0 becomes "1K", and 2097152 becomes "2M".
        const std::uint64_t s = static_cast<std::uint64_t>(length) + 1023;
        char buf[32];
        if (s <= 1023)
            std::snprintf(buf, sizeof buf, "1K");
        else if (s <= 1048575)
            std::snprintf(buf, sizeof buf, "%d%c", static_cast<int>(s >> 10), 'K');
        else if (s > 1073741823)
            std::snprintf(buf, sizeof buf, "%d%c", static_cast<int>(s >> 30), 'G');
        else
            std::snprintf(buf, sizeof buf, "%d%c", static_cast<int>(s >> 20), 'M');
        sizeText = buf;
    }
    if (DataTypeEqualsNoCase(name, "VARBINARY(MAX)") ||
        (t == VQDB_DB_MSSQL && (DataTypeEqualsNoCase(name, "VARCHAR(MAX)") || DataTypeEqualsNoCase(name, "NVARCHAR(MAX)"))))
        sizeText = "MAX";
    if (t == VQDB_DB_SYBASE && target.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE && result == "FLOAT" &&
        lead == 0)
        sizeText.clear();

    // A negative scale is bounded from below only, any other from above only.
    std::int64_t scaleValue = scale < 0 ? std::max(scale, minScale) : std::min(scale, maxScale);
    std::int64_t leadValue = std::min(lead, maxLead);
    if (t == VQDB_DB_HIRDB) {
        if (name == "TIMESTAMP") {
            // HiRDB time stamps get an even number of fraction digits: 3 becomes 4, and 0 becomes
            // 6.
            if (scaleValue > 0 && scaleValue % 2 == 1)
                ++scaleValue;
            else if (scaleValue == 0)
                scaleValue = 6;
        } else if (name == "DEC" && scaleValue < 0) {
            // A negative scale is moved into the precision: leading precision 5 with scale -2
            // becomes 7 with scale 0.
            leadValue += -scaleValue;
            scaleValue = 0;
        }
    }
    const std::string scaleText = DataTypeDecimal(scaleValue);
    const std::string leadText = DataTypeDecimal(leadValue);

    // The longer keywords go first because they contain the shorter ones; replacing "LENGTH"
    // before "MAX LENGTH" would leave a stray "MAX" in the declaration.
    DataTypeReplaceAll(params, "MAX LENGTH", sizeText);
    DataTypeReplaceAll(params, "LENGTH", sizeText);
    DataTypeReplaceAll(params, "LEADING PRECISION", leadText);
    DataTypeReplaceAll(params, "PRECISION", sizeText);
    DataTypeReplaceAll(params, "SCALE", scaleText);

    switch (t) {
    case VQDB_DB_TERADATA:
        // A size of -128 selects the star form: "*" when the scale is -128 too, otherwise "*," and
        // the bounded scale.
        if (DataTypeEqualsNoCase(name, "NUMERIC") && static_cast<std::int64_t>(size) == -128)
            params = scale == -128 ? std::string("*") : "*," + scaleText;
        break;
    case VQDB_DB_GREENPLUM:
        if (name == "NUMERIC" && params == "0,0")
            params.clear();
        break;
    case VQDB_DB_POSTGRESQL:
        // With neither precision nor scale the type is written bare, as "NUMERIC(0,0)" would not
        // be a valid declaration.
        if (name == "NUMERIC" && params == "0,0")
            params.clear();
        if (result == "BIT VARYING" && maxSize == length)
            params.clear();
        break;
    case VQDB_DB_ORA:
        if (DataTypeEqualsNoCase(result, "NUMBER") && params == "0,0")
            params.clear();
        break;
    default:
        break;
    }

    // Fills the parentheses from left to right: "INTERVAL DAY() TO SECOND()" with "2;6" becomes
    // "INTERVAL DAY(2) TO SECOND(6)". The search resumes behind the ")" just filled, which the
    // insertion has shifted by the length of the piece.
    std::size_t count = 0;
    std::size_t p = result.find(')');
    while (p != std::string::npos && count < params.size()) {
        const std::string piece = NextPiece(params, count);
        result.insert(p, piece);
        p = result.find(')', p + piece.size() + 1);
    }
    // A name without parentheses of its own gets its numbers here: "VARCHAR" with "100" becomes
    // "VARCHAR(100)". Commas do not split pieces, so "10,2" stays together. Only one remaining
    // piece is appended.
    if (!(t == VQDB_DB_TERADATA && result == "TIMESTAMP WITH TIME ZONE" && maxScale < scale) && count < params.size())
        result += "(" + NextPiece(params, count) + ")";
    return result;
}

// Takes scale before lead, the reverse of the full form; both are plain integers, so a swapped
// call still compiles.
std::string FormatDBMSDataType(const DB_VERSION_INFO& target, std::string_view name, std::uint64_t size,
                               std::int64_t scale, std::int64_t lead, std::int64_t id)
{
    const std::int64_t t = target.dbmsType;
    CArray<const SDataTypeParams*> candidates;
    DBMSToVQDBDataTypeRange(target, name, candidates);
    if (candidates.empty()) {
        // A PERIOD name that the table does not list gets the scale written into its inner
        // parentheses: "PERIOD(TIMESTAMP())" with scale 6 becomes "PERIOD(TIMESTAMP(6))". The
        // offsets 18 and 13 are the lengths of the two prefixes, so a tail such as a time zone is
        // kept. Other unlisted names are returned unchanged.
        if (t == VQDB_DB_TERADATA && scale >= 0 && scale <= 99 && StartsWith(name, "PERIOD(")) {
            char buf[64];
            if (StartsWith(name, "PERIOD(TIMESTAMP()")) {
                std::snprintf(buf, sizeof buf, "PERIOD(TIMESTAMP(%ld)", static_cast<long>(scale));
                return buf + std::string(name.substr(18));
            }
            if (StartsWith(name, "PERIOD(TIME()")) {
                std::snprintf(buf, sizeof buf, "PERIOD(TIME(%ld)", static_cast<long>(scale));
                return buf + std::string(name.substr(13));
            }
        }
        return std::string(name);
    }
    // In these cases "SCALE" replaces the table's create params, so that the fraction digits
    // appear in the declaration.
    const bool datetimeScale = ((t == VQDB_DB_MySQL && scale != 0) || (t == VQDB_DB_SingleStoreDB && scale > 5)) &&
                               DataTypeEqualsNoCase(name, "DATETIME");
    const SDataTypeParams* chosen = nullptr;
    std::string chosenParams;
    for (const SDataTypeParams* e : candidates) {
        // Set before the id is tested, so that after a walk without a match it belongs to the last
        // candidate, which is the one used then.
        chosenParams = datetimeScale ? std::string("SCALE") : std::string(e->createParams);
        if (e->vqdbDataType != id)
            continue;
        // The first row of the neutral id that can hold the size wins; a row without create params
        // fits any size, since no number is written for it.
        if (chosenParams.empty() || size <= static_cast<std::uint64_t>(e->maxColumnSize)) {
            chosen = e;
            break;
        }
    }
    if (!chosen)
        chosen = candidates.back(); // with the create params the walk determined for it
    return FormatDBMSDataType(target, name, size, chosen->maxColumnSize, lead, chosen->maxLeadingPrecision, scale,
                              chosen->minScale, chosen->maxScale, chosenParams);
}

std::string GetArrayDataType(std::string_view name)
{
    // "INTEGER[10]" becomes "INTEGER[]". Only the first pair is emptied, so "INTEGER[3][4]"
    // becomes "INTEGER[][4]"; a name with a missing bracket, or with "]" before "[", is returned
    // as it is.
    const std::size_t open = name.find('[');
    const std::size_t close = name.find(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::string(name);
    return std::string(name.substr(0, open + 1)) + std::string(name.substr(close));
}

} // namespace VQDB::DataTypeCore
