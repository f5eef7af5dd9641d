// DBMS-to-DBMS data-type mapping for the rules: the source type resolved
// (user-defined types through the live catalogue), its sizes normalised
// against the source DBMS's type table, the per-direction corrections of
// the text form, then the catalogue's converter; the size ranges of a type
// under the target's map, and linked columns given one data type.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "datatypes/DataTypeConversion.h"
#include "datatypes/DataTypeFormatting.h"
#include "datatypes/DataTypeLookups.h"
#include "datatypes/DataTypeParams.h"
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "dbms/NameSplitting.h"
#include "encoding/CodePointLists.h"
#include "extensions/Extensions.h"
#include "extensions/operations/names/NameSupport.h"
#include "extensions/operations/types/SizeColumn.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/rules/PcreRegex.h"
#include "xml/ObjectLists.h"

namespace xsltwrap {

namespace {

constexpr int64_t kNotANumber = std::numeric_limits<int64_t>::min();
constexpr int64_t kNoScaleLimit = -2147483648LL;

// Truncated toward zero; a value that is no number or lies outside the
// 64-bit range becomes the smallest 64-bit integer.
int64_t Whole(double value)
{
    if (std::isnan(value) || value >= 9223372036854775807.0 || value < -9223372036854775808.0)
        return kNotANumber;
    return static_cast<int64_t>(value);
}

int64_t WholeOrZero(double value) { return std::isnan(value) ? 0 : Whole(value); }

bool HoldsNonZeroDigit(const Vqe::U8CString& text) { return text.bytes().find_first_of("123456789") != std::string_view::npos; }

std::string Upper(const Vqe::U8CString& text)
{
    Vqe::U8CString upper = text;
    upper.MakeUpper();
    return upper.str();
}

int64_t DecimalOrZero(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

bool IsNullEntry(const SDataTypeParams* entry)
{
    return !entry || (entry->vqdbDataType == -1 && entry->name && std::strcmp(entry->name, "%inVlD%") == 0);
}

bool HasCreateParams(const SDataTypeParams& entry) { return entry.createParams && *entry.createParams; }

// The working values of one mapping call.
struct Mapping {
    Vqe::U8CString typeName, ruleTypeName, targetText, neutralName;
    int64_t size = 0, minScale = 0, scale = 0, ruleSize = 0, ruleMinScale = 0, ruleMaxScale = 0;
    bool identity = false, furtherFlag = false, withParams = false;
};

// A call's values as the rule passes them, the same in the node and the
// text form: the names with their delimiters trimmed, each size the larger
// of length and precision as a whole number.
Mapping Requested(const Vqe::U8CString& sourceType, const Vqe::U8CString& ruleType, const Vqe::U8CString& targetText,
                  const Vqe::U8CString& neutralName, double length, double precision, double minScale, double scale,
                  double ruleLength, double rulePrecision, double ruleMinScale, int64_t ruleMaxScale, bool identity,
                  bool furtherFlag, bool withParams)
{
    Mapping m;
    m.typeName = TrimDelimited(sourceType);
    m.ruleTypeName = TrimDelimited(ruleType);
    m.targetText = targetText;
    m.neutralName = neutralName;
    m.size = std::max(Whole(length), Whole(precision));
    m.minScale = WholeOrZero(minScale);
    m.scale = WholeOrZero(scale);
    m.ruleSize = std::max(Whole(ruleLength), Whole(rulePrecision));
    m.ruleMinScale = Whole(ruleMinScale);
    m.ruleMaxScale = ruleMaxScale;
    m.identity = identity;
    m.furtherFlag = furtherFlag;
    m.withParams = withParams;
    return m;
}

VQDB::SDataTypeConversionRequest RequestOf(const Mapping& m)
{
    VQDB::SDataTypeConversionRequest request;
    request.sourceName = m.typeName.str();
    request.neutralName = m.neutralName.str();
    request.length = static_cast<uint64_t>(m.size);
    request.precision = static_cast<uint64_t>(m.size);
    request.furtherNumber = m.minScale;
    request.scale = m.scale;
    request.identity = m.identity;
    request.ruleSourceName = m.ruleTypeName.str();
    request.ruleLength = static_cast<uint64_t>(m.ruleSize);
    request.rulePrecision = static_cast<uint64_t>(m.ruleSize);
    request.ruleMinScale = m.ruleMinScale;
    request.ruleMaxScale = m.ruleMaxScale;
    request.furtherFlag = m.furtherFlag;
    request.ruleTarget = m.targetText.str();
    request.format = m.withParams;
    request.exactSizes = false;
    return request;
}

// The catalogue's answer for a user-defined type ("" when there is no query
// or no name); remembered by the source, so each type is read once.
Vqe::U8CString UserTypeAnswer(TransformContext& context, const std::shared_ptr<IVQDBDatabaseSession>& session,
                              const Vqe::U8CString& typeName)
{
    // The name reaches the query only as a value of the query builder,
    // which writes it as an escaped literal.
    const Vqe::U8CString query = session->GetQuery(VQDB_QUERY_UDT, typeName.c_str());
    if (query.IsEmpty() || typeName.IsEmpty())
        return Vqe::U8CString();
    return database::RunCataloguedQuery(context, query);
}

bool OneOf(int64_t value, std::initializer_list<int64_t> values)
{
    for (int64_t v : values)
        if (v == value)
            return true;
    return false;
}

bool IsTimestampSource(int64_t type)
{
    return OneOf(type, {VQDB_DB_TERADATA, VQDB_DB_NEOVIEW, VQDB_DB_HPNonStop, VQDB_DB_VERTICA_ANALYTIC_DATABASE});
}

} // namespace

int64_t ExtractSizeSolumn(const Vqe::U8CString& text)
{
    const std::string_view bytes = text.bytes();
    const size_t open = bytes.find('('), close = bytes.find(')');
    if (bytes.empty() || open == std::string_view::npos || close == std::string_view::npos)
        return -1;
    const std::string inside(bytes.substr(open + 1, close > open ? close - open - 1 : 0));
    return std::strtoll(inside.c_str(), nullptr, 10);
}

Vqe::XmlNode Extensions::GetDBMSToDBMS(double, double, double, double, const Vqe::U8CString& sourceType,
                                       const Vqe::U8CString& neutralName, double length, double precision,
                                       double minScale, double scale, bool identity, const Vqe::U8CString& ruleType,
                                       double ruleLength, double rulePrecision, double ruleMinScale,
                                       double ruleMaxScale, bool furtherFlag, const Vqe::U8CString& targetText,
                                       bool withParams)
{
    auto source = database::Source(m_context);
    auto target = database::Target(m_context);
    if (!source || !target) {
        CLogWrapper::WriteTraceF("\nTranslator> GetDBMSToDBMS: return error xml.");
        return m_context.GetErrorNode();
    }
    auto session = source->get_DatabaseSession();
    if (!session) {
        CLogWrapper::WriteTraceF("\nTranslator> GetDBMSToDBMS: database session is null.");
        return m_context.GetErrorNode();
    }
    Mapping m = Requested(sourceType, ruleType, targetText, neutralName, length, precision, minScale, scale, ruleLength,
                          rulePrecision, ruleMinScale, Whole(ruleMaxScale), identity, furtherFlag, withParams);
    const DB_VERSION_INFO from = names::SourceVersion(m_context), to = names::TargetVersion(m_context);
    const Vqe::U8CString answer = UserTypeAnswer(m_context, session, m.typeName);
    if (!answer.IsEmpty()) {
        static const Vqe::Rules::PcreRegex pattern(
            "(?m)col_type=\"([\\w]*)\" col_width=\"([\\w]*)\" col_scale=\"([\\w]*)\"");
        Vqe::Rules::PcreMatch match;
        const std::string text = answer.str();
        if (pattern.Search(text, 0, match)) {
            m.typeName = Vqe::U8CString(std::string(match.group(text, 1)).c_str());
            if (m.size == 0 && m.scale == 0) {
                m.size = DecimalOrZero(std::string(match.group(text, 2)));
                m.scale = DecimalOrZero(std::string(match.group(text, 3)));
            }
            m.ruleTypeName = m.typeName;
            if (from.dbmsType == VQDB_DB_SYBASE && from.dbmsSubType == 1 && to.dbmsType == VQDB_DB_MSSQL)
                m.targetText = sourceType;
        }
    }
    const int64_t neutralId = neutralName.IsEmpty() ? -1 : VQDB::GetVQDBDataType(neutralName);
    // The wizard's mapping grid checks the sizes with the same function.
    VQDB::CheckColumnSizes(from, to, m.typeName, neutralId, m.size, m.scale, m.withParams);
    const Vqe::U8CString text = VQDB::GetDBMSToDBMSConverting(from, to, RequestOf(m));
    CLogWrapper::WriteTraceF("\nTranslator> GetDBMSToDBMS, %d symbols nodeset", text.GetLength());
    return m_context.ParseXML(text);
}

Vqe::XmlNode Extensions::GetDefDBMSToDBMS(double a1, double a2, double a3, double a4, const Vqe::U8CString& sourceType,
                                          const Vqe::U8CString& neutralName, double length, double precision,
                                          double minScale, double scale, bool identity, bool withParams)
{
    return GetDBMSToDBMS(a1, a2, a3, a4, sourceType, neutralName, length, precision, minScale, scale, identity,
                         sourceType, -1, -1, minScale, scale, identity, Vqe::U8CString(), withParams);
}

Vqe::U8CString Extensions::GetDBMSToDBMSStr(double, double, double, double, const Vqe::U8CString& sourceType,
                                            const Vqe::U8CString& neutralName, double length, double precision,
                                            double minScale, double scale, bool identity,
                                            const Vqe::U8CString& ruleType, double ruleLength, double rulePrecision,
                                            double ruleMinScale, double ruleMaxScale, bool furtherFlag,
                                            const Vqe::U8CString& targetText, bool withParams)
{
    auto source = database::Source(m_context);
    auto target = database::Target(m_context);
    auto session = source ? source->get_DatabaseSession() : nullptr;
    if (!source || !target || !session)
        return Vqe::U8CString();
    const bool ruleMaxScaleNaN = std::isnan(ruleMaxScale);
    Mapping m = Requested(sourceType, ruleType, targetText, neutralName, length, precision, minScale, scale, ruleLength,
                          rulePrecision, ruleMinScale, ruleMaxScaleNaN ? kNoScaleLimit : Whole(ruleMaxScale), identity,
                          furtherFlag, withParams);
    const DB_VERSION_INFO from = names::SourceVersion(m_context), to = names::TargetVersion(m_context);
    const Vqe::U8CString answer = UserTypeAnswer(m_context, session, m.typeName);
    if (!answer.IsEmpty()) {
        static const Vqe::Rules::PcreRegex pattern(
            "(?m)col_type=\"([\\w ]*)\" col_width=\"([\\w]*)\" col_scale=\"([\\w]*)\"");
        Vqe::Rules::PcreMatch match;
        const std::string text = answer.str();
        if (pattern.Search(text, 0, match)) {
            const std::string width(match.group(text, 2)), scaleText(match.group(text, 3));
            m.typeName = Vqe::U8CString(Upper(Vqe::U8CString(std::string(match.group(text, 1)).c_str())).c_str());
            if (m.size == 0 && m.scale == 0) {
                m.size = DecimalOrZero(width);
                m.scale = DecimalOrZero(scaleText);
            }
            if (from.dbmsType == VQDB_DB_FIREBIRD) {
                if (!width.empty())
                    m.size = DecimalOrZero(width);
                if (!scaleText.empty())
                    m.scale = DecimalOrZero(scaleText);
            }
            m.ruleTypeName = m.typeName;
        }
    }
    const int64_t neutralId = neutralName.IsEmpty() ? -1 : VQDB::GetVQDBDataType(neutralName);
    const SDataTypeParams* found = VQDB::GetDBMSDataTypeParams(from, m.typeName, neutralId);
    if (!IsNullEntry(found)) {
        // Row 1 changes the entry for this call only; the shared tables stay.
        SDataTypeParams entry = *found;
        auto type = [&] { return Upper(m.typeName); };
        auto rule = [&] { return Upper(m.ruleTypeName); };
        auto option = [&](const char* name) {
            Vqe::U8CString value;
            return names::SourceText(m_context, name, value) ? value : Vqe::U8CString();
        };
        // 1: a GUID keeps its size in the target text, or the target's own.
        if (from.dbmsType == VQDB_DB_MSSQL && OneOf(to.dbmsType, {VQDB_DB_DB2, VQDB_DB_SAP_HANA, VQDB_DB_HIRDB}) &&
            m.ruleTypeName == Vqe::U8CString("UNIQUEIDENTIFIER")) {
            int64_t size = ExtractSizeSolumn(m.targetText);
            if (size == -1)
                size = to.dbmsType == VQDB_DB_DB2 && (to.dbmsSubType == 0 || to.dbmsSubType == -1) ? 36 : 16;
            entry.maxColumnSize = size;
        }
        // 2, 3: DB2 character columns as national characters.
        if (from.dbmsType == VQDB_DB_DB2 && from.dbmsSubType == 0 && to.dbmsType == VQDB_DB_MSSQL && m.size <= 4000) {
            if (entry.vqdbDataType == 0 && option("MAP_CHAR_TO_NCHAR") == Vqe::U8CString("Yes"))
                m.targetText = Vqe::U8CString("NCHAR");
            if (entry.vqdbDataType == 1 && option("MAP_VARCHAR_TO_NVARCHAR") == Vqe::U8CString("Yes"))
                m.targetText = Vqe::U8CString("NVARCHAR");
        }
        // 4: a VARCHAR too wide for a MySQL row in its character set.
        if (OneOf(to.dbmsType, {VQDB_DB_MySQL, VQDB_DB_SingleStoreDB}) && (type() == "VARCHAR" || type() == "VARCHAR2")) {
            const Vqe::U8CString charset = option("CHARACTER_SET");
            if (!charset.IsEmpty() && m.size * VQDB::GetMySQLCharsetMaxSize(charset.c_str()) >= 65535) {
                m.typeName = Vqe::U8CString("TEXT");
                m.ruleTypeName = Vqe::U8CString("TEXT");
                m.neutralName = Vqe::U8CString("CHAR");
                m.withParams = true;
            }
        }
        // 5
        if (from.dbmsType == VQDB_DB_FIREBIRD && to.dbmsType == VQDB_DB_ORA && type() == "TIMESTAMP") {
            if (names::SourceFlag(m_context, "FB_TIMESTAMP_TO_TIMESTAMP4", false)) {
                m.scale = 4;
                m.withParams = true;
            }
            if (names::LeadingInteger(option("FB_DIALECT")) == 1)
                m.targetText = Vqe::U8CString("DATE");
        }
        // 6
        if (from.dbmsType == VQDB_DB_INFORMIX && to.dbmsType == VQDB_DB_ORA && type() == "SERIAL")
            m.size = 10;
        // 7
        auto isUnsignedInt = [](const std::string& t) { return t == "UNSIGNED INT" || t == "UNSIGNED INTEGER"; };
        if (from.dbmsType == VQDB_DB_SYBASE && from.dbmsSubType == 2 && isUnsignedInt(type()) && isUnsignedInt(rule()))
            m.typeName = m.ruleTypeName;
        // 8 to 14: the first that applies ends the group.
        if (from.dbmsType == VQDB_DB_POSTGRESQL && to.dbmsType == VQDB_DB_ORA && type() == "TIMESTAMP") {
            m.scale = m.size == 0 || m.size > 6 ? 6 : m.size;
        } else if (from.dbmsType == VQDB_DB_FIREBIRD && (type() == "BLOB" || type() == "CLOB") && m.size != 0) {
        } else if (from.dbmsType == VQDB_DB_FIREBIRD && to.dbmsType == VQDB_DB_POSTGRESQL && entry.vqdbDataType == 26) {
            m.size = m.size + m.scale;
        } else if (from.dbmsType == VQDB_DB_ORA && to.dbmsType == VQDB_DB_MSSQL && type() == "DATE") {
            m.withParams = false;
        } else if (from.dbmsType == VQDB_DB_ORA && to.dbmsType == VQDB_DB_VERTICA_ANALYTIC_DATABASE) {
            const std::string t = type(), r = rule();
            if ((t == "NCHAR" || t == "NVARCHAR2") && m.size != 0)
                m.size *= 3;
            else if (t == "XMLTYPE")
                m.size = 32708;
            else if (t == "LONG" || t == "LONG RAW" || t == "BLOB" || t == "CLOB")
                m.size = 32000000;
            else if (r == "TIMESTAMP") {
                if (m.size == 0 && m.scale == 0 && ruleMaxScaleNaN)
                    m.withParams = false;
            } else if (r == "TIMESTAMP WITH TIME ZONE" && m.size == 0 && m.scale == 0)
                m.scale = ruleMaxScaleNaN ? 6 : 0;
        } else if (from.dbmsType == VQDB_DB_4GL_INFORMIX && type() == "MONEY") {
            if (m.scale == 0)
                m.scale = 2;
        } else {
            // 14: the default sizes and the parameter test.
            bool format;
            if (m.size < 0 && m.scale == 0) {
                m.size = entry.maxColumnSize;
                m.scale = entry.maxScale;
                format = HasCreateParams(entry);
            } else if (HasCreateParams(entry)) {
                format = true;
            } else {
                m.size = entry.maxColumnSize;
                m.scale = entry.maxScale;
                format = false;
            }
            if (format) {
                const std::string t = type();
                const Vqe::U8CString formatted = VQDB::FormatDBMSDataType(
                    from, m.typeName, static_cast<uint64_t>(m.size), m.scale, m.size, entry.vqdbDataType);
                if (!HoldsNonZeroDigit(formatted)) {
                    const bool keep =
                        ((IsTimestampSource(from.dbmsType) ||
                          (from.dbmsType == VQDB_DB_DB2 && from.dbmsSubType != 1 && from.dbmsSubType != 2)) &&
                         t == "TIMESTAMP") ||
                        (from.dbmsType == VQDB_DB_NEOVIEW &&
                         OneOf(to.dbmsType, {VQDB_DB_MSSQL, VQDB_DB_VERTICA_ANALYTIC_DATABASE, VQDB_DB_TERADATA}) &&
                         t == "TIME") ||
                        (from.dbmsType == VQDB_DB_ORA && to.dbmsType == VQDB_DB_HIRDB && t == "TIMESTAMP") ||
                        (from.dbmsType == VQDB_DB_TERADATA && m.typeName.bytes().find("WITH TIME ZONE") != std::string_view::npos) ||
                        (from.dbmsType == VQDB_DB_ORA && t == "NUMBER") ||
                        (from.dbmsType == VQDB_DB_MSSQL && (t == "VARCHAR(MAX)" || t == "NVARCHAR(MAX)" || t == "VARBINARY(MAX)")) ||
                        t == "DATETIMEOFFSET";
                    if (!keep)
                        m.withParams = false;
                }
                const Vqe::U8CString formattedTarget = VQDB::FormatDBMSDataType(
                    to, m.targetText, static_cast<uint64_t>(m.size), m.scale, m.size, entry.vqdbDataType);
                if (HoldsNonZeroDigit(formattedTarget))
                    m.targetText = formattedTarget;
            }
            if (from.dbmsType == VQDB_DB_TERADATA && to.dbmsType == VQDB_DB_REDSHIFT && entry.leadingPrecisionValid)
                m.size = entry.maxLeadingPrecision;
        }
        // 15
        if (from.dbmsType == VQDB_DB_POSTGRESQL && to.dbmsType == VQDB_DB_ORA &&
            (type() == "POINT" || type() == "POLYGON") && names::LeadingInteger(option("OUTFORMAT")) == 3)
            m.targetText = Vqe::U8CString("SDO_GEOMETRY");
        // 16
        if (from.dbmsType == VQDB_DB_SYBASE && from.dbmsSubType == 2 && to.dbmsType == VQDB_DB_MSSQL && type() == "TIME")
            m.scale = 3;
        // 17
        if (from.dbmsType == VQDB_DB_ORA && OneOf(to.dbmsType, {VQDB_DB_MySQL, VQDB_DB_SingleStoreDB}) &&
            type() == "NUMBER" && m.minScale == 0 && m.scale == 0 && m.size == 10)
            m.neutralName = Vqe::U8CString("BIGINT");
        // 18: a negative scale widens the precision it rounds into.
        const bool vertica = to.dbmsType == VQDB_DB_VERTICA_ANALYTIC_DATABASE;
        if (from.dbmsType == VQDB_DB_ORA && (to.dbmsType == VQDB_DB_POSTGRESQL || vertica) &&
            (type() == "NUMBER" || (vertica && (type() == "DECIMAL" || type() == "NUMERIC")))) {
            if (m.scale < 0 && (vertica || m.size < -m.scale))
                m.size = m.size - m.scale;
            else if (m.size < m.scale)
                m.size = m.scale;
        }
    }
    return VQDB::GetDBMSToDBMSConvertingEx(from, to, RequestOf(m));
}

Vqe::U8CString Extensions::GetDefDBMSToDBMSStr(double a1, double a2, double a3, double a4,
                                               const Vqe::U8CString& sourceType, const Vqe::U8CString& neutralName,
                                               double length, double precision, double minScale, double scale,
                                               bool identity, bool withParams)
{
    return GetDBMSToDBMSStr(a1, a2, a3, a4, sourceType, neutralName, length, precision, minScale, scale, identity,
                            sourceType, -1, -1, minScale, scale, identity, Vqe::U8CString(), withParams);
}

Vqe::U8CString Extensions::GetDBMSToDBMSDataTypeMappingRange(double, double, double, double,
                                                             const Vqe::U8CString& sourceType,
                                                             const Vqe::U8CString& neutralName, double length,
                                                             double precision, double scale)
{
    auto source = database::Source(m_context);
    CXMLDatabaseInfoBuilder builder;
    auto session = source ? source->get_DatabaseSession() : nullptr;
    builder.SetDatabaseSession(session);
    Vqe::U8CString out;
    // Without a session the builder knows no source DBMS of its own.
    const DB_VERSION_INFO from = names::SourceVersion(m_context);
    builder.GetDBMSToDBMSDataTypeMapping(names::TargetVersion(m_context), sourceType.c_str(), neutralName.c_str(),
                                         static_cast<uint64_t>(Whole(length)), static_cast<uint64_t>(Whole(precision)),
                                         Whole(scale), out, session ? nullptr : &from);
    return out;
}

Vqe::U8CString Extensions::SetDatatypeInfo(double referringIn, double referredIn)
{
    const int referringId = static_cast<int>(referringIn), referredId = static_cast<int>(referredIn);
    auto referring = database::ObjectById(m_context, referringId);
    auto referred = database::ObjectById(m_context, referredId);
    auto source = database::Source(m_context);
    if (!referring || !referred || !source)
        return Vqe::U8CString();
    source->addObjectRefID(referringId, referredId);
    auto d = referring->cast<IVQDBColumnInfo>();
    auto f = referred->cast<IVQDBColumnInfo>();
    if (!d || !f)
        return Vqe::U8CString();
    std::shared_ptr<IVQDBDataTypeInfo> dType, fType;
    d->get_DataTypeInfo(dType);
    f->get_DataTypeInfo(fType);
    auto precisionOf = [](const std::shared_ptr<IVQDBDataTypeInfo>& type) -> long {
        if (!type)
            return 0;
        long precision = 0;
        type->get_Precision(&precision);
        Vqe::U8CString name = database::ReadText<unsigned long>(
            [&](char* buffer, unsigned long size, unsigned long* length) { return type->get_OriginalTypeName(buffer, size, length); });
        if (name.IsEmpty())
            name = type->get_ObjectName();
        if (precision == 0 && Upper(name) == "BINARY_DOUBLE")
            return 38;
        return precision;
    };
    if (precisionOf(dType) < precisionOf(fType)) {
        d->set_DataTypeInfo(fType);
        return Vqe::U8CString();
    }
    f->set_DataTypeInfo(dType);
    const std::vector<double> referringIds = source->getReferObjectsID();
    const std::vector<double> referredIds = source->getFkObjectsID();
    if (referringIds.size() > 1)
        for (size_t i = 0; i < referringIds.size() && i < referredIds.size(); ++i)
            if (static_cast<int>(referredIds[i]) == referredId)
                if (auto other = database::ObjectById(m_context, static_cast<int>(referringIds[i])))
                    ResetDatatypeInfo(referring, other);
    return Vqe::U8CString();
}

} // namespace xsltwrap
