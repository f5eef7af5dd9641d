/*
 * Turns a type of one DBMS into the type text of another by way of a neutral type id.
 * ConvertParams tests whether a rule fits the request, has GetDefDBMSToDBMSConverting find the
 * default target and the id, and then lets a target given by the rule replace that default. The
 * default conversion takes a known id to the target directly and leaves -1 to DBMSToDBMSDataType,
 * which derives the id from the source text. The last two functions pack the result as an XML
 * element or a delimited string. Ids and numbers passed by reference carry findings back to the
 * caller.
 */
#include "datatypes/DataTypeCore.h"
#include "datatypes/DataTypeText.h"
#include "texthelpers/TextFileHelpers.h"

namespace VQDB::DataTypeCore {
namespace {

// XML text of a result part: the five special characters as entities, form
// feeds dropped, the data-link escape byte as its marker.
std::string EscapeXML(std::string_view text) { return VQDBEscapeXMLBytes(text).str(); }

// Removes the parameters from a target text: formats it with every number 0
// and a marker as its create params, and takes the result only when exactly
// one marker (with its parentheses) came out.
std::string StripParameters(const DB_VERSION_INFO& target, const std::string& text)
{
    static constexpr std::string_view kMarker = "--REMOVE--";
    std::string name = text;
    std::uint64_t size = 0;
    std::int64_t scale = 0;
    PreFormatDBMSDataType(target, name, size, scale);
    std::string formatted = FormatDBMSDataType(target, name, 0, 0, 0, 0, 0, 0, 0, kMarker);
    int removed = 0;
    // The form with parentheses goes first; removing the bare marker first would leave an empty
    // "()" behind. "VARCHAR(--REMOVE--)" becomes "VARCHAR" with a count of 1.
    for (std::size_t p = formatted.find("(--REMOVE--)"); p != std::string::npos;
         p = formatted.find("(--REMOVE--)", p)) {
        formatted.erase(p, kMarker.size() + 2);
        ++removed;
    }
    for (std::size_t p = formatted.find(kMarker); p != std::string::npos; p = formatted.find(kMarker, p)) {
        formatted.erase(p, kMarker.size());
        ++removed;
    }
    return removed == 1 ? formatted : text;
}

// Used for both sides: it decides which sources can have a varchar without a length and which
// targets can keep it as one.
bool IsPostgreSqlFamily(std::int64_t type)
{
    return type == VQDB_DB_POSTGRESQL || type == VQDB_DB_ENTERPRISEDB || type == VQDB_DB_GREENPLUM ||
           type == VQDB_DB_VPOSTGRES;
}

// A PostgreSQL varchar declared without a length (the catalogue gives it
// none) takes values of any length, as text does.
bool UnboundedPgVarchar(const DB_VERSION_INFO& source, std::string_view name, std::uint64_t size)
{
    // A size of 0 stands for "no length", so callers must settle the size first, by parsing the
    // text or by falling back from length to precision.
    return IsPostgreSqlFamily(source.dbmsType) && size == 0 &&
           (DataTypeEqualsNoCase(name, "VARCHAR") || DataTypeEqualsNoCase(name, "CHARACTER VARYING"));
}

// Such a column stays a varchar without a length in the PostgreSQL family
// and is converted as text for every other target: no length of the target
// cuts its values.
constexpr std::string_view kPgUnboundedVarchar = "VARCHAR";
constexpr std::string_view kPgText = "TEXT";
constexpr std::uint64_t kPgTextSize = 2147483647; // the catalogue's size of text: unbounded

} // namespace

std::string DBMSToDBMSDataType(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target, std::string& name,
                               std::uint64_t& size, bool& sizeGiven, std::int64_t& lead, bool& leadGiven,
                               std::int64_t& scale, bool& scaleGiven, const bool& identity, std::int64_t odbcCode,
                               std::int64_t* idOut)
{
    std::string sourceName = name;
    PreFormatDBMSDataType(source, sourceName, size, sizeGiven, scale, scaleGiven, lead, leadGiven, -1);
    // Tested after the parsing above, which is what fills in a length written in the type text.
    if (UnboundedPgVarchar(source, sourceName, size)) {
        if (IsPostgreSqlFamily(target.dbmsType)) {
            name = kPgUnboundedVarchar;
            if (idOut)
                *idOut = ODBCToVQDBDataType(source, odbcCode, sourceName, size, scale, scale);
            return name;
        }
        // With the name and size of text in place, the column takes the ordinary path below and a
        // real size reaches the lookup.
        sourceName = kPgText;
        size = kPgTextSize;
    }
    std::int64_t id = ODBCToVQDBDataType(source, odbcCode, sourceName, size, scale, scale);

    // The id is changed before the target name is looked up, since the lookup and the final
    // formatting both go by it.
    if (id == 34 && source.dbmsType == VQDB_DB_4GL_INFORMIX && target.dbmsType == VQDB_DB_MSSQL)
        id = 35;
    if (id == 26 && source.dbmsType == VQDB_DB_POSTGRESQL && target.dbmsType == VQDB_DB_MSSQL && size == 0 &&
        scale == 0)
        id = 43;
    if (id == -1) {
        // Unknown: a VARCHAR of 255 characters, whatever the identity flag says.
        size = 255;
        scale = 0;
        // The bare target type goes back through the name, while the return value is the formatted
        // text.
        name = VQDBToDBMSDataType(target, 1, 255, 0, 0, false);
        id = 1;
    } else {
        name = VQDBToDBMSDataType(target, id, size, scale, scale, identity);
    }
    if (idOut)
        *idOut = id;
    return FormatDBMSDataType(target, name, size, scale, lead, id);
}

std::string GetDefDBMSToDBMSConverting(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                       std::string_view name_, std::int64_t& id, std::uint64_t length,
                                       std::uint64_t precision, std::int64_t /*furtherNumber*/, std::int64_t scale,
                                       bool identity, bool format)
{
    const std::int64_t src = source.dbmsType;
    const std::int64_t tgt = target.dbmsType;
    std::string name(name_);
    // The length wins if there is one: length 0 with precision 10 gives size 10, and both at 0
    // give size 0.
    std::uint64_t size = length != 0 ? length : precision;
    std::int64_t lead = static_cast<std::int64_t>(precision);
    bool sizeGiven = true, leadGiven = true, scaleGiven = scale != 0;

    // The family case returns at once, even when formatting is on, so no length is added; the id
    // is looked up only if the caller had none.
    if (UnboundedPgVarchar(source, name, size)) {
        if (IsPostgreSqlFamily(tgt)) {
            if (id == -1)
                id = ODBCToVQDBDataType(source, 0, name, 0, 0, 0);
            return std::string(kPgUnboundedVarchar);
        }
        // Mapped as text is, not by the neutral type of a varchar.
        name = kPgText;
        size = kPgTextSize;
        // Forces the path through DBMSToDBMSDataType, which finds the id of text from the new
        // name.
        id = -1;
    }
    if (src == VQDB_DB_4GL_INFORMIX && tgt == VQDB_DB_MSSQL && id == 34)
        id = 35;
    if (id == 26 && src == VQDB_DB_POSTGRESQL && tgt == VQDB_DB_MSSQL && size == 0 && scale == 0)
        id = 43;
    // Returned in the caller's spelling, with size and scale left out.
    if (src == VQDB_DB_MSSQL && tgt == VQDB_DB_MSSQL && DataTypeEqualsNoCase(name, "DateTime"))
        return name;
    if (src == VQDB_DB_MSSQL && tgt == VQDB_DB_POSTGRESQL && DataTypeEqualsNoCase(name, "NVARCHAR(MAX)"))
        id = 7;
    if (tgt == VQDB_DB_POSTGRESQL && length == 0 && DataTypeEqualsNoCase(name, "NUMBER"))
        id = 26;
    // For this pair the sizes are set by hand, from the id if there is one and otherwise from the
    // exact, case-sensitive interval name.
    if (src == VQDB_DB_INFORMIX && tgt == VQDB_DB_MSSQL) {
        if (id == 71) {
            size = 14;
        } else if (id == 62) {
            size = 8;
        } else if (id == -1) {
            if (name == "INTERVAL HOUR() TO MINUTE")
                size = 5;
            else if (name == "INTERVAL HOUR() TO SECOND" || name == "INTERVAL YEAR() TO MONTH")
                size = 8;
            // The name without the last parentheses is completed first, so that the next test
            // catches both spellings and gives each a size of 14.
            if (name == "INTERVAL HOUR() TO FRACTION")
                name = "INTERVAL HOUR() TO FRACTION()";
            if (name == "INTERVAL HOUR() TO FRACTION()")
                size = 14;
        }
    }

    std::string text;
    if (id == -1) {
        text = DBMSToDBMSDataType(source, target, name, size, sizeGiven, lead, leadGiven, scale, scaleGiven, identity,
                                  0, &id);
    } else {
        // The target name comes from the id, so the parsed source name is dropped; the call is
        // made for the size, scale and leading precision it may adjust.
        std::string adjusted = name; // only the numbers are wanted
        PreFormatDBMSDataType(source, adjusted, size, sizeGiven, scale, scaleGiven, lead, leadGiven, -1);
        name = VQDBToDBMSDataType(target, id, size, scale, scale, identity);
        if (format)
            text = FormatDBMSDataType(target, name, size, scale, lead, id);
    }
    // At exactly this size the parentheses are cut off, leaving BLOB or CLOB; other sizes stay.
    if (tgt == VQDB_DB_TERADATA &&
        (DataTypeEqualsNoCase(text, "BLOB(2097088000)") || DataTypeEqualsNoCase(text, "CLOB(2097088000)")))
        text.erase(text.find('('));
    // Without formatting the bare target type is returned, which both branches above have left in
    // the name.
    return format ? text : name;
}

SDataTypeConversionResult ConvertParams(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                        const SDataTypeConversionRequest& request)
{
    const std::int64_t src = source.dbmsType;
    const std::int64_t tgt = target.dbmsType;
    std::string sourceName = request.sourceName;
    std::uint64_t length = request.length;
    const std::uint64_t precision = request.precision;
    const std::int64_t scale = request.scale;
    const std::uint64_t size = length != 0 ? length : precision;
    std::int64_t id = -1;

    std::string createParams;
    if (src == VQDB_DB_MSSQL && tgt == VQDB_DB_POSTGRESQL) {
        if (sourceName == "NVARCHAR(MAX)" && request.ruleSourceName != "NVARCHAR(MAX)") {
            sourceName = "NVARCHAR";
            length = 1073741823;
        }
    }
    // The create params are fetched for these two pairs only. For other pairs the text stays
    // empty, so the scale bounds below are not tested.
    if ((src == VQDB_DB_MSSQL && tgt == VQDB_DB_POSTGRESQL) || (src == VQDB_DB_NEOVIEW && tgt == VQDB_DB_TERADATA))
        createParams = DataTypeUpper(GetDBMSDataTypeCreateParams(source, sourceName, -1));

    // The names must match exactly, case included. With exactSizes off, a rule length of 100
    // accepts 50 and 100 but not 101; with it on, only 100 passes.
    bool applies = sourceName == request.ruleSourceName;
    if (applies) {
        applies = request.exactSizes
                      ? length == request.ruleLength && precision == request.rulePrecision
                      : length <= request.ruleLength && precision <= request.rulePrecision;
    }
    // A bound set to kNoScaleBound is open on that side; otherwise both ends are inclusive.
    if (applies && createParams.find("SCALE") != std::string::npos) {
        const auto none = SDataTypeConversionRequest::kNoScaleBound;
        applies = (request.ruleMinScale == none || scale >= request.ruleMinScale) &&
                  (request.ruleMaxScale == none || scale <= request.ruleMaxScale);
    }
    // A rule that does not fit yields the type UNKNOWN with empty source and target, which is how
    // callers can tell.
    if (!applies)
        return {EscapeXML(sourceName), "UNKNOWN", "", ""};

    if (!request.neutralName.empty())
        id = GetVQDBDataType(request.neutralName);

    std::string ruleTarget = request.ruleTarget;
    bool keep = false;
    // Without a given target, a type moving within the same DBMS and major version is kept if the
    // target's catalogue knows it. Pervasive, Oracle and varchars without a length go through the
    // default conversion instead.
    if (ruleTarget.empty() && src == tgt && source.majorVersion == target.majorVersion && src != VQDB_DB_PERVASIVE &&
        src != VQDB_DB_ORA && !UnboundedPgVarchar(source, sourceName, size) &&
        !VQDBHelpers::IsNullSDataTypeParams(*GetDBMSDataTypeParams(target, sourceName, id))) {
        ruleTarget = sourceName;
        keep = true;
    }

    // Runs even when a rule target will replace its text, because it also settles the id that
    // names the neutral type in the result.
    std::string targetText = GetDefDBMSToDBMSConverting(source, target, sourceName, id, length, precision,
                                                        request.furtherNumber, scale, request.identity,
                                                        request.format);
    if (!ruleTarget.empty()) {
        targetText = ruleTarget;
        // A kept type is formatted anew with the request's numbers. A given target is left alone
        // unless it has parentheses and formatting is off, in which case its parameters are
        // stripped.
        if (keep && request.format)
            targetText = FormatDBMSDataType(target, ruleTarget, size, scale, 0, -1);
        else if (!keep && (ruleTarget.find('(') == std::string::npos || request.format))
            ; // a given target stays as written
        else
            targetText = StripParameters(target, ruleTarget);
    }
    // "DATETIME(6)" is cut to its first eight characters, "DATETIME", unless it comes from an
    // Oracle or DB2 TIMESTAMP, whose fraction digits are kept.
    if ((tgt == VQDB_DB_MySQL || tgt == VQDB_DB_SingleStoreDB) && src != VQDB_DB_MSSQL &&
        targetText.compare(0, 9, "DATETIME(") == 0) {
        const bool timestampSource = sourceName.compare(0, 9, "TIMESTAMP") == 0;
        if (!((src == VQDB_DB_ORA || src == VQDB_DB_DB2) && timestampSource))
            targetText.resize(8);
    }
    // A varchar without a length is reported under its bare name, since there is no size to format
    // it with.
    const std::string sourceText = UnboundedPgVarchar(source, sourceName, size)
                                       ? sourceName
                                       : FormatDBMSDataType(source, sourceName, size, scale, 0, -1);
    return {EscapeXML(sourceName), EscapeXML(GetVQDBDataTypeName(id)), EscapeXML(sourceText), EscapeXML(targetText)};
}

std::string GetDBMSToDBMSConverting(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                    const SDataTypeConversionRequest& request)
{
    const SDataTypeConversionResult r = DataTypeCore::ConvertParams(source, target, request);
    // The parts arrive escaped from ConvertParams, so they can stand in attributes and content as
    // they are; escaping again would double the entities.
    std::string text = "<DataType name=\"" + r.name + "\" type=\"" + r.type + "\" source=\"" + r.source +
                       "\" target=\"" + r.target + "\">" + r.target + "</DataType>";
    DataTypeTrace("%s\n", text.c_str());
    return text;
}

std::string GetDBMSToDBMSConvertingEx(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                      const SDataTypeConversionRequest& request)
{
    SDataTypeConversionRequest upper = request;
    // Both names get the same treatment, so the exact comparison in ConvertParams no longer
    // depends on case.
    upper.sourceName = GetArrayDataType(DataTypeUpper(request.sourceName));
    upper.ruleSourceName = GetArrayDataType(DataTypeUpper(request.ruleSourceName));
    const SDataTypeConversionResult r = DataTypeCore::ConvertParams(source, target, upper);
    static constexpr const char* kDelim = "__VQ_DELIM_DOT__";
    // Four parts with three delimiters between them, also for a rule that does not fit, where the
    // last two parts are empty.
    std::string text = r.name + kDelim + r.type + kDelim + r.source + kDelim + r.target;
    DataTypeTrace("\nTranslator> Datatype mapping: %s\n", text.c_str());
    return text;
}

} // namespace VQDB::DataTypeCore
