// The public data-type operations: the text type of the system at the
// boundary, plain byte strings inside (see DataTypeCore.h). A U8CString
// must not be shared between threads even for reading, so nothing of the
// registry is kept in one.
#include "datatypes/DataTypeConversion.h"
#include "datatypes/DataTypeCore.h"
#include "datatypes/DataTypeFormatting.h"
#include "datatypes/DataTypeLookups.h"
#include "datatypes/DataTypeMapping.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace VQDB {
namespace core = DataTypeCore;

// ---- Neutral and DBMS-to-neutral look-ups --------------------------------

Vqe::U8CString NormalizeTypeName(const Vqe::U8CString& name, std::string& removed, const DB_VERSION_INFO& version,
                                 int mode)
{
    // Only the name crosses between the two text types; the removed part is a plain string already
    // and goes straight to the core.
    return core::NormalizeTypeName(name.bytes(), removed, version, mode);
}

Vqe::U8CString NormalizeTypeName(const Vqe::U8CString& name, const DB_VERSION_INFO& version)
{
    return core::NormalizeTypeName(name.bytes(), version);
}

std::int64_t GetVQDBDataType(const Vqe::U8CString& name)
{
    return core::GetVQDBDataType(name.bytes());
}

const SDataTypeParams* GetVQDBDataTypeParams(std::int64_t id)
{
    // Hands on the core's pointer without copying the entry, so the caller gets no ownership from
    // this layer.
    return core::GetVQDBDataTypeParams(id);
}

Vqe::U8CString GetVQDBDataTypeName(std::int64_t id)
{
    return core::GetVQDBDataTypeName(id);
}

std::int64_t GetVQDBDataTypeColumnSizePurpose(std::int64_t id)
{
    return core::GetVQDBDataTypeColumnSizePurpose(id);
}

Vqe::U8CString GetVQDBDataTypeCreateParams(std::int64_t id)
{
    return core::GetVQDBDataTypeCreateParams(id);
}

bool IsVQDBDataTypePrecScaleFixed(std::int64_t id)
{
    return core::IsVQDBDataTypePrecScaleFixed(id);
}

bool IsVQDBDataTypeScaleValid(std::int64_t id)
{
    return core::IsVQDBDataTypeScaleValid(id);
}

std::int64_t DBMSToVQDBDataType(const DB_VERSION_INFO& version, const Vqe::U8CString& name)
{
    // Maps by name alone; the overload below also passes the numbers, for types whose neutral id
    // depends on size, precision or scale.
    return core::DBMSToVQDBDataType(version, name.bytes());
}

std::int64_t DBMSToVQDBDataType(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::uint64_t size,
                                std::int64_t precision, std::int64_t scale)
{
    return core::DBMSToVQDBDataType(version, name.bytes(), size, precision, scale);
}

void DBMSToVQDBDataTypeRange(const DB_VERSION_INFO& version, const Vqe::U8CString& name,
                             CArray<const SDataTypeParams*>& out)
{
    // The caller's array goes through as it is, and it receives pointers to entries rather than
    // copies of them.
    core::DBMSToVQDBDataTypeRange(version, name.bytes(), out);
}

const SDataTypeParams* GetDBMSDataTypeParams(const DB_VERSION_INFO& version, const Vqe::U8CString& name,
                                             std::int64_t id)
{
    return core::GetDBMSDataTypeParams(version, name.bytes(), id);
}

Vqe::U8CString GetDBMSDataTypeCreateParams(const DB_VERSION_INFO& version, const Vqe::U8CString& name,
                                           std::int64_t id)
{
    return core::GetDBMSDataTypeCreateParams(version, name.bytes(), id);
}

std::int64_t GetDBMSDataTypeColumnSizePurpose(const DB_VERSION_INFO& version, const Vqe::U8CString& name,
                                              std::int64_t id)
{
    return core::GetDBMSDataTypeColumnSizePurpose(version, name.bytes(), id);
}

bool IsDBMSDataTypeScaleValid(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::int64_t id)
{
    return core::IsDBMSDataTypeScaleValid(version, name.bytes(), id);
}

bool IsDBMSDataTypeLeadingPrecisionValid(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::int64_t id)
{
    return core::IsDBMSDataTypeLeadingPrecisionValid(version, name.bytes(), id);
}

bool IsDBMSDataTypePrecScaleFixed(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::int64_t id)
{
    return core::IsDBMSDataTypePrecScaleFixed(version, name.bytes(), id);
}

// ---- Neutral to DBMS and ODBC -------------------------------------------

void VQDBToDBMSDataTypesRange(const DB_VERSION_INFO& version, std::int64_t id, std::uint64_t size,
                              std::int64_t precision, std::int64_t scale, CArray<const SVQDBToDBMSDataType*>& out,
                              bool inverse)
{
    core::VQDBToDBMSDataTypesRange(version, id, size, precision, scale, out, inverse);
}

Vqe::U8CString VQDBToDBMSDataType2(const DB_VERSION_INFO& version, std::int64_t id, std::uint64_t size,
                                   std::int64_t precision, std::int64_t scale)
{
    return core::VQDBToDBMSDataType2(version, id, size, precision, scale);
}

Vqe::U8CString VQDBToDBMSDataType(const DB_VERSION_INFO& version, std::int64_t id, std::uint64_t size,
                                  std::int64_t precision, std::int64_t scale, bool identity)
{
    return core::VQDBToDBMSDataType(version, id, size, precision, scale, identity);
}

Vqe::U8CString GetDefaultDBMSDataType(const DB_VERSION_INFO& version, std::int64_t& id, std::uint64_t& size,
                                      std::int64_t& precision, std::int64_t& scale)
{
    // The id and all three numbers are passed by reference, so the core may change the caller's
    // values along with returning the name.
    return core::GetDefaultDBMSDataType(version, id, size, precision, scale);
}

std::int64_t VQDBToODBCDataType(const DB_VERSION_INFO& version, std::int64_t id)
{
    return core::VQDBToODBCDataType(version, id);
}

std::int64_t ODBCToVQDBDataType(const DB_VERSION_INFO& version, std::int64_t code, const Vqe::U8CString& name,
                                std::uint64_t size, std::int64_t precision, std::int64_t scale)
{
    return core::ODBCToVQDBDataType(version, code, name.bytes(), size, precision, scale);
}

void InitODBCToVQDBDataTypeMap(std::unordered_map<std::int64_t, std::int64_t>& map)
{
    core::InitODBCToVQDBDataTypeMap(map);
}

// ---- Parsing and formatting ----------------------------------------------

void PreFormatDBMSDataType(const DB_VERSION_INFO& source, Vqe::U8CString& name, std::uint64_t& size,
                           bool& sizeGiven, std::int64_t& scale, bool& scaleGiven, std::int64_t& leadingPrecision,
                           bool& leadingPrecisionGiven, int mode)
{
    // The core edits a std::string in place, so the name is copied out first and written back
    // after the call. The numbers and their given flags are references and need no such step.
    std::string text = name.str();
    core::PreFormatDBMSDataType(source, text, size, sizeGiven, scale, scaleGiven, leadingPrecision,
                                leadingPrecisionGiven, mode);
    name = text;
}

void PreFormatDBMSDataType(const DB_VERSION_INFO& source, Vqe::U8CString& name, std::uint64_t& size,
                           std::int64_t& scale)
{
    // The same copy and write-back as above, for callers that have no use for the flags or the
    // leading precision.
    std::string text = name.str();
    core::PreFormatDBMSDataType(source, text, size, scale);
    name = text;
}

Vqe::U8CString FormatDBMSDataType(const DB_VERSION_INFO& target, const Vqe::U8CString& name, std::uint64_t size,
                                  std::int64_t maxSize, std::int64_t leadingPrecision,
                                  std::int64_t maxLeadingPrecision, std::int64_t scale, std::int64_t minScale,
                                  std::int64_t maxScale, const Vqe::U8CString& createParams)
{
    return core::FormatDBMSDataType(target, name.bytes(), size, maxSize, leadingPrecision, maxLeadingPrecision, scale,
                                    minScale, maxScale, createParams.bytes());
}

Vqe::U8CString FormatDBMSDataType(const DB_VERSION_INFO& target, const Vqe::U8CString& name, std::uint64_t size,
                                  std::int64_t scale, std::int64_t leadingPrecision, std::int64_t id)
{
    // Here the scale comes before the leading precision, while the longer overload takes the
    // leading precision first. Both are 64-bit integers, so a swapped pair would compile without a
    // word.
    return core::FormatDBMSDataType(target, name.bytes(), size, scale, leadingPrecision, id);
}

Vqe::U8CString GetArrayDataType(const Vqe::U8CString& name)
{
    return core::GetArrayDataType(name.bytes());
}

// ---- DBMS to DBMS ---------------------------------------------------------

Vqe::U8CString DBMSToDBMSDataType(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target, Vqe::U8CString& name,
                                  std::uint64_t& size, bool& sizeGiven, std::int64_t& leadingPrecision,
                                  bool& leadingPrecisionGiven, std::int64_t& scale, bool& scaleGiven,
                                  const bool& identity, std::int64_t odbcCode, std::int64_t* idOut)
{
    std::string text = name.str();
    // The formatted text is kept in its own variable because the call changes two texts: the
    // result, such as a type with its length, and the name, which becomes the bare target type.
    std::string result = core::DBMSToDBMSDataType(source, target, text, size, sizeGiven, leadingPrecision,
                                                  leadingPrecisionGiven, scale, scaleGiven, identity, odbcCode, idOut);
    // Written back only after the core has finished with the source name it was given.
    name = text;
    return result;
}

Vqe::U8CString GetDefDBMSToDBMSConverting(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                          const Vqe::U8CString& name, std::int64_t& id, std::uint64_t length,
                                          std::uint64_t precision, std::int64_t furtherNumber, std::int64_t scale,
                                          bool identity, bool format)
{
    // The id is read and may be rewritten: -1 makes the core work the neutral type out from the
    // source name, while another value mostly leads straight to the target type.
    return core::GetDefDBMSToDBMSConverting(source, target, name.bytes(), id, length, precision, furtherNumber, scale,
                                            identity, format);
}

SDataTypeConversionResult ConvertParams(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                        const SDataTypeConversionRequest& request)
{
    return core::ConvertParams(source, target, request);
}

Vqe::U8CString GetDBMSToDBMSConverting(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                       const SDataTypeConversionRequest& request)
{
    // Gives the result as an XML element and compares names in the case they were given.
    return core::GetDBMSToDBMSConverting(source, target, request);
}

Vqe::U8CString GetDBMSToDBMSConvertingEx(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                         const SDataTypeConversionRequest& request)
{
    // Gives the four result parts joined by a delimiter, after both the source name and the rule's
    // name have been put in upper case.
    return core::GetDBMSToDBMSConvertingEx(source, target, request);
}

namespace {

bool HoldsNonZeroDigit(const Vqe::U8CString& text)
{
    // NUMBER(10) passes, while NUMBER(0) and a bare DATE do not: a zero counts the same as no
    // parameter at all.
    return text.bytes().find_first_of("123456789") != std::string_view::npos;
}

bool OneOf(std::int64_t value, std::initializer_list<std::int64_t> values)
{
    for (std::int64_t v : values)
        if (v == value)
            return true;
    return false;
}

std::string UpperText(const Vqe::U8CString& text)
{
    // Works on a copy, so the caller's text keeps its case.
    Vqe::U8CString upper = text;
    upper.MakeUpper();
    return upper.str();
}

// Entities of a result part back to their characters.
std::string Unescaped(std::string text)
{
    // The ampersand has to come last. Were it first, "&amp;lt;" would become "&lt;" and then "<";
    // in this order it ends as "&lt;", undoing exactly one level of escaping.
    static const std::pair<const char*, char> kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}, {"&amp;", '&'}};
    for (const auto& [entity, c] : kEntities) {
        const std::string from(entity);
        // The search goes on behind the character just put in, so a restored ampersand cannot form
        // a new entity with the text after it in the same pass.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at, from.size(), 1, c);
    }
    return text;
}

} // namespace

// Prepares a column's numbers for a conversion by one of three outcomes: they stay as given, they
// become the catalogue's maxima, or they stay but withParams is cleared so that the target is
// written without parameters.
void CheckColumnSizes(const DB_VERSION_INFO& from, const DB_VERSION_INFO& to, const Vqe::U8CString& typeName,
                      std::int64_t neutralId, std::int64_t& size, std::int64_t& scale, bool& withParams)
{
    const SDataTypeParams* entry = GetDBMSDataTypeParams(from, typeName, neutralId);
    // An entry counts as absent when the pointer is null or when it is the placeholder with type
    // -1 and the reserved name. In both cases the numbers and the flag are left alone.
    const bool nullEntry =
        !entry || (entry->vqdbDataType == -1 && entry->name && std::string_view(entry->name) == "%inVlD%");
    if (nullEntry)
        return;
    const bool createParams = entry->createParams && *entry->createParams;
    // A size of -1 with scale 0 means nothing was stated, and a type without create params cannot
    // state anything; either way the entry's maxima are taken. A size of -1 with scale 2 goes on
    // to the formatting test, provided the type has create params.
    if ((size < 0 && scale == 0) || !createParams) {
        size = entry->maxColumnSize;
        scale = entry->maxScale;
        return;
    }
    // Formats the source type as a trial, with the size also serving as leading precision; the
    // text is only searched for digits and then dropped.
    const Vqe::U8CString formatted = FormatDBMSDataType(from, typeName, static_cast<std::uint64_t>(size), scale, size,
                                                        entry->vqdbDataType);
    // A non-zero digit means that the parameters say something, so they are kept.
    if (HoldsNonZeroDigit(formatted))
        return;
    const std::string type = UpperText(typeName);
    // For these sources a TIMESTAMP keeps its parameters even when they are zero, as does an
    // Oracle NUMBER bound for one of the three targets listed below.
    const bool timestampSource =
        OneOf(from.dbmsType, {VQDB_DB_TERADATA, VQDB_DB_NEOVIEW, VQDB_DB_HPNonStop, VQDB_DB_VERTICA_ANALYTIC_DATABASE});
    if ((timestampSource && type == "TIMESTAMP") ||
        (from.dbmsType == VQDB_DB_ORA &&
         OneOf(to.dbmsType, {VQDB_DB_NEOVIEW, VQDB_DB_HPNonStop, VQDB_DB_VERTICA_ANALYTIC_DATABASE}) && type == "NUMBER"))
        return;
    // Reached for a type that takes parameters but has none of substance, such as size 0 with
    // scale 0.
    withParams = false;
}

// Finds the default target type of a column by building a rule out of the column's own type, so
// that ConvertParams accepts it, and returns plain text rather than XML.
std::string DefaultColumnTargetType(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target,
                                    const Vqe::U8CString& typeName, const Vqe::U8CString& neutralName,
                                    std::int64_t size, std::int64_t minScale, std::int64_t scale, bool identity,
                                    bool withParams)
{
    // An empty neutral name gives -1, and the conversion then derives the type from the source
    // name.
    const std::int64_t neutralId = neutralName.IsEmpty() ? -1 : GetVQDBDataType(neutralName);
    // The rule is the column's own type with unbounded sizes: the scale
    // bounds are the scales as given, before the check.
    const std::int64_t ruleMinScale = minScale, ruleMaxScale = scale;
    // The three values passed by reference are this function's own copies, so the check can
    // rewrite them without the caller noticing. Both length and precision below take the checked
    // size.
    CheckColumnSizes(source, target, typeName, neutralId, size, scale, withParams);
    SDataTypeConversionRequest request;
    request.sourceName = typeName.str();
    request.neutralName = neutralName.str();
    request.length = static_cast<std::uint64_t>(size);
    request.precision = static_cast<std::uint64_t>(size);
    request.furtherNumber = minScale;
    request.scale = scale;
    request.identity = identity;
    request.ruleSourceName = typeName.str();
    // As an unsigned number -1 is the largest value, and with exactSizes off the rule tests "not
    // greater than", so no length or precision can fail it.
    request.ruleLength = static_cast<std::uint64_t>(-1);
    request.rulePrecision = static_cast<std::uint64_t>(-1);
    request.ruleMinScale = ruleMinScale;
    request.ruleMaxScale = ruleMaxScale;
    // A cleared withParams ends up here and makes the conversion return the target type without
    // parameters.
    request.format = withParams;
    request.exactSizes = false;
    // The target comes back XML-escaped and is turned into plain characters here. It is empty if
    // the scale bounds made the rule fail.
    return Unescaped(ConvertParams(source, target, request).target);
}

} // namespace VQDB
