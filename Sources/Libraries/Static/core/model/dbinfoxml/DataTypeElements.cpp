// Data types as DataType elements (and as the marker text of the delimited
// forms), the DataTypes section of a session, neutral-to-DBMS listings and
// the mapping of one source type onto the size ranges of a target DBMS.
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"

#include "datatypes/DataTypeFormatting.h"
#include "datatypes/DataTypeLookups.h"
#include "datatypes/DataTypeMapping.h"
#include "dbinfoxml/BuilderText.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <algorithm>

using namespace VQDB::XmlBuilderDetail;

namespace {

// Hands every data type of the session's list to `write`; a list the
// session cannot give, or an entry that is no data type, fails the walk.
template <class Write>
void EachDataType(IVQDBDatabaseSession* session, Write&& write)
{
    // Failures leave as a StatusFailure, so this has to run inside a BuilderStep. A null session
    // counts as a failed list.
    VQDBObjectListPtr list;
    int status = session ? session->get_DataTypes(list) : -1;
    // Any negative status is reported as -1, while a list that is not there keeps its own status,
    // 300.
    if (status < 0)
        throw StatusFailure{-1};
    if (status == 300 || !list)
        throw StatusFailure{300};
    WalkList(*list, [&](const std::shared_ptr<IVQDBObject>& entry) {
        // WalkList passes null objects on; here a null entry is a failure just like an entry of
        // another kind. The throw passes through WalkList and ends the walk.
        auto type = entry ? entry->cast<IVQDBDataTypeInfo>() : nullptr;
        if (!type)
            throw StatusFailure{-1};
        write(type);
    });
}

const char* YesNo(bool flag) { return flag ? "Yes" : "No"; }

// Gives the type as it would be written in a column definition, with its size and scale. Precision
// is preferred over length; when neither is valid the formatter gets a size of 0, except for the
// PostgreSQL types that keep their bare name.
Vqe::U8CString CompleteName(const DB_VERSION_INFO& version, const Vqe::U8CString& name, std::int64_t length,
                            bool lengthValid, std::int64_t precision, bool precisionValid, std::int64_t leading,
                            std::int64_t maxScale, std::int64_t neutral)
{
    // PostgreSQL's numeric without a precision holds any number: it stays
    // without one (NUMERIC(0,0) is refused by PostgreSQL, and taken by the
    // MySQL family as DECIMAL(10,0), which rounds every value).
    // Its varchar without a length holds text of any length: VARCHAR(0)
    // would be refused, and any length made up would cut longer values.
    const std::int64_t dbms = version.dbmsType;
    // Both flags must be off: a numeric with a precision, or a varchar with a length, still goes
    // through the formatter.
    if (!precisionValid && !lengthValid &&
        (dbms == VQDB_DB_POSTGRESQL || dbms == VQDB_DB_ENTERPRISEDB || dbms == VQDB_DB_GREENPLUM ||
         dbms == VQDB_DB_VPOSTGRES) &&
        (name.CollateNoCase("NUMERIC") == 0 || name.CollateNoCase("DECIMAL") == 0 ||
         name.CollateNoCase("VARCHAR") == 0 || name.CollateNoCase("CHARACTER VARYING") == 0))
        return name;
    std::int64_t size = precisionValid ? precision : (lengthValid ? length : 0);
    return VQDB::FormatDBMSDataType(version, name, static_cast<std::uint64_t>(size), maxScale, leading, neutral);
}

// The fields of a data-type description. Both forms write the same fields
// under the same conditions; they differ only in how a field is spelt.
enum DataTypeField {
    // The values index the names of a DataTypeSpelling, so a new field needs its name at the same
    // place in both tables.
    kFieldName,
    kFieldType,
    kFieldPrecision,
    kFieldMinScale,
    kFieldMaxScale,
    kFieldFixedPrecScale,
    kFieldLength,
    kFieldLeadingPrecision,
    kFieldCreateParams,
    kFieldUnsigned,
    kFieldCompleteName,
    // Sizes the name arrays and must stay last.
    kFieldCount
};

struct DataTypeSpelling {
    // A table with fewer names than fields still compiles and leaves null pointers at its end.
    const char* names[kFieldCount];
    bool markers;              // `__NAME__value` rather than ` name="value"`
    bool escapesCompleteName;  // the marker text has always carried it as it is
};

// The DataType element's attributes, and the marker text's names (their
// spelling, PERCISION and LENGHT included, is what its readers look for).
constexpr DataTypeSpelling kElementSpelling{{"name", "type", "precision", "minScale", "maxScale", "fixedPrecScale",
                                             "length", "leading_precision", "createParams", "unsigned",
                                             "completeName"},
                                            false,
                                            true};
constexpr DataTypeSpelling kMarkerSpelling{{"DATATYPE_NAME", "TYPE", "PERCISION", "MIN_SCALE", "MAX_SCALE",
                                            "FIXED_PREC_SCALE", "LENGHT", "LEADING_PRECISION", "CREATE_PARAMS",
                                            "UNSIGNED", "COMPLETE_NAME"},
                                           true,
                                           false};

// Writes one field in either spelling: a precision of 10 becomes __PERCISION__10 or precision="10"
// with a blank before it. The value goes in as given, so escaping it is up to the caller.
void PutField(Vqe::U8CString& out, const DataTypeSpelling& spelling, DataTypeField field, const Vqe::U8CString& value)
{
    if (spelling.markers) {
        out += "__";
        out += spelling.names[field];
        out += "__";
        out += value;
    } else {
        out += " ";
        out += spelling.names[field];
        out += "=\"";
        out += value;
        out += "\"";
    }
}

// Digits and a sign need no escaping, so numbers go straight to the text overload.
void PutField(Vqe::U8CString& out, const DataTypeSpelling& spelling, DataTypeField field, std::int64_t value)
{
    PutField(out, spelling, field, Vqe::U8CString(std::to_string(static_cast<long long>(value)).c_str()));
}

// The fields of one description, from the name to the complete name.
Vqe::U8CString DataTypeFields(const DataTypeSpelling& spelling, const DB_VERSION_INFO& version,
                              const Vqe::U8CString& name, std::int64_t neutralType, std::int64_t length,
                              bool lengthValid, std::int64_t precision, bool precisionValid,
                              std::int64_t leadingPrecision, bool leadingPrecisionValid, std::int64_t minScale,
                              bool minScaleValid, std::int64_t maxScale, bool maxScaleValid, bool precScaleFixed,
                              bool isUnsigned, bool unsignedValid, const char* createParams)
{
    // Writes the fields in a fixed order, with a valid precision hiding a length. The valid flags
    // decide which fields appear, not the values: a valid length of 0 is written.
    Vqe::U8CString out;
    PutField(out, spelling, kFieldName, Esc(name));
    // The name is the DBMS's own word for the type; this field is the name of the neutral type
    // behind it.
    PutField(out, spelling, kFieldType, Esc(VQDB::GetVQDBDataTypeName(neutralType)));
    if (precisionValid) {
        PutField(out, spelling, kFieldPrecision, precision);
        // One valid scale is enough to write both. A type with precision 10, a largest scale of 2
        // and no smallest scale gets 10, 0 and 2, provided the caller passes 0 for the missing
        // one.
        if (minScaleValid || maxScaleValid) {
            PutField(out, spelling, kFieldMinScale, minScale);
            PutField(out, spelling, kFieldMaxScale, maxScale);
        }
        // Belongs to the precision, so a type described by its length never carries it.
        PutField(out, spelling, kFieldFixedPrecScale, YesNo(precScaleFixed));
    } else if (lengthValid) {
        PutField(out, spelling, kFieldLength, length);
    }
    if (leadingPrecisionValid)
        PutField(out, spelling, kFieldLeadingPrecision, leadingPrecision);
    // A null pointer counts as no parameters.
    Vqe::U8CString params(createParams ? createParams : "");
    if (!params.IsEmpty())
        PutField(out, spelling, kFieldCreateParams, Esc(params.MakeUpper()));
    if (unsignedValid)
        PutField(out, spelling, kFieldUnsigned, YesNo(isUnsigned));
    // Leading precision and largest scale go in without their valid flags, so a value that is not
    // valid still reaches the formatter. GetDataTypeInfo sets such values to 0 beforehand.
    const Vqe::U8CString complete = CompleteName(version, name, length, lengthValid, precision, precisionValid,
                                                 leadingPrecision, maxScale, neutralType);
    PutField(out, spelling, kFieldCompleteName, spelling.escapesCompleteName ? Esc(complete) : complete);
    return out;
}

} // namespace

namespace VQDB {

// Does for a C string what Esc does for a U8CString. The XML escaping comes first: after the
// replacements it would turn the ampersand of each character reference into an entity, and a
// reader would see the reference as text.
Vqe::U8CString EscapeAttributeValue(const char* value)
{
    Vqe::U8CString escaped = VQDBEscapeXML(value);
    escaped.Replace("\t", "&#x9;");
    escaped.Replace("\n", "&#xA;");
    escaped.Replace("\r", "&#xD;");
    return escaped;
}

// Writes one complete, self-closing DataType element. The object is optional: with null, as for
// types taken from the mapping tables, there is no array type and there are no attributes of its
// own.
Vqe::U8CString FormatDataTypeInfo(std::shared_ptr<IVQDBObjectInfo> object, const DB_VERSION_INFO& version,
                                  const char* typeName, std::int64_t neutralType, std::int64_t length,
                                  bool lengthValid, std::int64_t precision, bool precisionValid,
                                  std::int64_t leadingPrecision, bool leadingPrecisionValid, std::int64_t minScale,
                                  bool minScaleValid, std::int64_t maxScale, bool maxScaleValid, bool precScaleFixed,
                                  bool isUnsigned, bool unsignedValid, std::int64_t userType,
                                  const char* createParams, std::int64_t quotedIdentifierCase)
{
    Vqe::U8CString name(typeName ? typeName : "");
    // Only a case value of 3 keeps the name as it was given. A caller with no session value passes
    // -1 and gets upper case.
    if (quotedIdentifierCase != 3)
        name.MakeUpper();
    Vqe::U8CString out("<DataType");
    out += DataTypeFields(kElementSpelling, version, name, neutralType, length, lengthValid, precision, precisionValid,
                          leadingPrecision, leadingPrecisionValid, minScale, minScaleValid, maxScale, maxScaleValid,
                          precScaleFixed, isUnsigned, unsignedValid, createParams);
    out += " ";
    if (object) {
        if (auto type = object->cast<IVQDBDataTypeInfo>()) {
            auto* t = type.get();
            // Names the array type of this data type. It is completed with the same sizes as the
            // type itself, and its case is left alone.
            Vqe::U8CString array = ReadText([t](char* b, unsigned long s, unsigned long* l) { return t->get_ArrayType(b, s, l); });
            if (!array.IsEmpty()) {
                out.AppendFormat(" array_type=\"%s\"", Esc(CompleteName(version, array, length, lengthValid, precision,
                                                                       precisionValid, leadingPrecision, maxScale,
                                                                       neutralType)));
                out += " ";
            }
        }
        out += CXMLDatabaseInfoBuilder::AttrBuilder(*object->get_XMLAttributes());
    }
    out.AppendFormat(" UserType=\"%lld\"", static_cast<long long>(userType));
    out += "/>";
    return out;
}

// The marker form of the same description. It has no quoted-case argument and makes the name upper
// case regardless, and it writes neither an array type nor a user type.
Vqe::U8CString FormatDataTypeInfoStr(std::shared_ptr<IVQDBObjectInfo> object, const DB_VERSION_INFO& version,
                                     const char* typeName, std::int64_t neutralType, std::int64_t length,
                                     bool lengthValid, std::int64_t precision, bool precisionValid,
                                     std::int64_t leadingPrecision, bool leadingPrecisionValid,
                                     std::int64_t minScale, bool minScaleValid, std::int64_t maxScale,
                                     bool maxScaleValid, bool precScaleFixed, bool isUnsigned, bool unsignedValid,
                                     const char* createParams)
{
    Vqe::U8CString name(typeName ? typeName : "");
    name.MakeUpper();
    Vqe::U8CString out = DataTypeFields(kMarkerSpelling, version, name, neutralType, length, lengthValid, precision,
                                        precisionValid, leadingPrecision, leadingPrecisionValid, minScale,
                                        minScaleValid, maxScale, maxScaleValid, precScaleFixed, isUnsigned,
                                        unsignedValid, createParams);
    // This blank separates the complete name, the last of the fields, from the object's
    // attributes. It is there even when no object follows.
    out += " ";
    if (object)
        out += CXMLDatabaseInfoBuilder::AttrBuilderStr(*object->get_XMLAttributes());
    return out;
}

// Appends the DataType element of one row of the neutral-to-DBMS table. A row has sizes but no
// flags, so the lookups supply them: which size the type takes, and whether a scale or leading
// precision applies.
int AddDataTypeInfo(const DB_VERSION_INFO& version, const SVQDBToDBMSDataType& entry, Vqe::U8CString& out)
{
    Vqe::U8CString name(entry.typeName ? entry.typeName : "");
    Vqe::U8CString params = GetDBMSDataTypeCreateParams(version, name, entry.dataType);
    // A purpose of 0 makes the column size a length and 1 makes it a precision; for any other
    // value neither field is written. The size is passed in both places below and the flag picks
    // one: 255 with purpose 0 gives length="255".
    std::int64_t purpose = GetDBMSDataTypeColumnSizePurpose(version, name, entry.dataType);
    bool leading = IsDBMSDataTypeLeadingPrecisionValid(version, name, entry.dataType);
    bool scale = IsDBMSDataTypeScaleValid(version, name, entry.dataType);
    bool fixed = IsDBMSDataTypePrecScaleFixed(version, name, entry.dataType);
    out += FormatDataTypeInfo(nullptr, version, name.c_str(), entry.dataType, entry.columnSize, purpose == 0,
                              entry.columnSize, purpose == 1, entry.leadingPrecision, leading, entry.minScale, scale,
                              entry.maxScale, scale, fixed, false, false, 0, params.c_str(), -1);
    return 0;
}

// Replaces what out held. An empty list gives an empty DataTypes element.
int GetVQDBToDBMSDataTypeMapping(const DB_VERSION_INFO& version, const CArray<SVQDBToDBMSDataType>& entries,
                                 Vqe::U8CString& out)
{
    out = "<DataTypes>";
    for (const auto& entry : entries)
        AddDataTypeInfo(version, entry, out);
    out += "</DataTypes>";
    return 0;
}

int GetVQDBToDBMSDataTypeMapping(const DB_VERSION_INFO& version, Vqe::U8CString& out)
{
    return GetVQDBToDBMSDataTypeMapping(version, GetVQDBToDBMSDataTypeList(version), out);
}

} // namespace VQDB

// Gives the DataType elements one after another without an element around them. A missing session
// answers -1 at once, with no error entry; a failure during the walk adds one, and elements
// written before it stay in out.
int CXMLDatabaseInfoBuilder::GetDataTypes(Vqe::U8CString& out)
{
    out.Empty();
    const char* message = "Cannot retrieve list of data types.";
    if (!m_pSession)
        return -1;
    return BuilderStep(__func__, ErrorEntryOnFailure(message), [&] {
        EachDataType(m_pSession.get(), [&](const std::shared_ptr<IVQDBDataTypeInfo>& type) {
            // A fresh text for each type. The status of GetDataTypeInfo is not looked at: it
            // empties the text on failure, so such a type is left out and the walk goes on.
            Vqe::U8CString element;
            GetDataTypeInfo(type, element, true);
            out += element;
        });
        return 0;
    });
}

// Reads a type's properties and writes them as an element or as marker text. A property whose
// getter answers anything but 0 counts as absent. A null type answers -1, and an exception on the
// way empties out.
int CXMLDatabaseInfoBuilder::GetDataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo> type, Vqe::U8CString& out,
                                             bool xmlForm)
{
    out.Empty();
    if (!type)
        return -1;
    return BuilderStep(__func__, EmptiedOnFailure(out), [&] {
        auto* t = type.get();
        Vqe::U8CString name = ReadText([t](char* b, unsigned long s, unsigned long* l) { return t->get_TypeName(b, s, l); });
        Vqe::U8CString params = ReadText([t](char* b, unsigned long s, unsigned long* l) { return t->get_CreateParams(b, s, l); });
        long neutral = -1, length = 0, precision = 0, minScale = 0, maxScale = 0, leading = 0;
        bool fixed = false, isUnsigned = false;
        // Cleared again because a getter may have written to its variable and still not have
        // answered 0.
        if (t->get_DataType(&neutral) != 0)
            neutral = -1;
        bool lengthValid = t->get_Length(&length) == 0;
        bool precisionValid = t->get_Precision(&precision) == 0;
        bool minValid = t->get_MinScale(&minScale) == 0;
        bool maxValid = t->get_MaxScale(&maxScale) == 0;
        // The status is not needed: the flag starts as false, and DataTypeFields writes it only
        // beside a valid precision.
        t->IsPrecScaleFixed(&fixed);
        bool unsignedValid = t->IsUnsigned(&isUnsigned) == 0;
        bool leadingValid = t->get_LeadingPrecision(&leading) == 0;
        // Values that are not valid must be 0 and not leftovers. A missing scale is written
        // whenever the other one is valid, and the largest scale and leading precision go into the
        // complete name without their flags.
        if (!lengthValid) length = 0;
        if (!precisionValid) precision = 0;
        if (!minValid) minScale = 0;
        if (!maxValid) maxScale = 0;
        if (!leadingValid) leading = 0;
        std::int64_t userType = t->GetUserType();
        // Stays -1 without a session or when the session cannot tell, which gives the type name in
        // upper case.
        long quotedCase = -1;
        if (m_pSession && m_pSession->get_QuotedIdentifierCase(&quotedCase) != 0)
            quotedCase = -1;
        if (xmlForm)
            out = VQDB::FormatDataTypeInfo(type, m_Version, name.c_str(), neutral, length, lengthValid, precision,
                                           precisionValid, leading, leadingValid, minScale, minValid, maxScale,
                                           maxValid, fixed, isUnsigned, unsignedValid, userType, params.c_str(),
                                           quotedCase);
        else
            out = VQDB::FormatDataTypeInfoStr(type, m_Version, name.c_str(), neutral, length, lengthValid, precision,
                                              precisionValid, leading, leadingValid, minScale, minValid, maxScale,
                                              maxValid, fixed, isUnsigned, unsignedValid, params.c_str());
        return 0;
    });
}

// Looks up the source type by name, keeps the entries that fit the size and scale asked for, and
// appends an element for each size range the target offers for the same neutral type. It adds to
// out without emptying it and answers 0 even when nothing fits.
int CXMLDatabaseInfoBuilder::GetDBMSToDBMSDataTypeMapping(const DB_VERSION_INFO& target, const char* sourceName,
                                                          const char* neutralName, std::uint64_t firstSize,
                                                          std::uint64_t secondSize, std::int64_t scale,
                                                          Vqe::U8CString& out, const DB_VERSION_INFO* source)
{
    // A null source means the version of the builder's own session.
    DB_VERSION_INFO from = source ? *source : SessionVersion();
    Vqe::U8CString name(sourceName ? sourceName : "");
    VQDB::CArray<const SDataTypeParams*> candidates;
    VQDB::DBMSToVQDBDataTypeRange(from, name, candidates);
    // A type has either a length or a precision and the other is 0, so the larger one is the size:
    // 0 and 10 give 10.
    std::uint64_t size = std::max(firstSize, secondSize);
    // Stands in when the source type is not in the table. The candidates hold pointers, so it is
    // declared out here to outlive the loop below.
    SDataTypeParams fallback{1, "VARCHAR", 0, 0, 0, false, 0, 0, false, false, "LENGTH", false};
    if (candidates.empty()) {
        if (neutralName && *neutralName) {
            // The entry borrows the text of name, which must therefore not change until the loop
            // is done. Size and scale are set to those asked for, so that the entry passes the
            // size and scale tests in the loop.
            fallback.name = name.c_str();
            fallback.vqdbDataType = VQDB::GetVQDBDataType(Vqe::U8CString(neutralName));
            fallback.maxColumnSize = static_cast<std::int64_t>(size);
            fallback.minScale = 0;
            fallback.maxScale = scale;
        } else {
            // With no neutral name the source DBMS's default type is used under the name VARCHAR.
            // It keeps its own size, so it yields something only when that size equals the one
            // asked for.
            std::int64_t id = 1, minS = 0, maxS = 0;
            std::uint64_t defSize = 0;
            VQDB::GetDefaultDBMSDataType(from, id, defSize, minS, maxS);
            fallback.vqdbDataType = id;
            fallback.maxColumnSize = static_cast<std::int64_t>(defSize);
            fallback.minScale = minS;
            fallback.maxScale = maxS;
        }
        candidates.push_back(&fallback);
    }
    for (const SDataTypeParams* candidate : candidates) {
        // The size has to match exactly, while the scale may be smaller. For size 10 and scale 2
        // an entry of 10 and 0 stays, and one of 10 and 4 is passed over. Synonyms are left out.
        if (candidate->synonym || static_cast<std::uint64_t>(candidate->maxColumnSize) != size ||
            candidate->maxScale > scale)
            continue;
        VQDB::CArray<const SVQDBToDBMSDataType*> rows;
        VQDB::VQDBToDBMSDataTypesRange(target, candidate->vqdbDataType, size, 0, scale, rows, true);
        bool hasParams = candidate->createParams && *candidate->createParams;
        // With create parameters there is one element for each target row and a last one with the
        // candidate's own values; without them only the last. Two rows give three elements or one.
        for (std::size_t n = hasParams ? 0 : rows.size(); n <= rows.size(); ++n) {
            // The candidate's own sizes, kept for the last pass, where n is past the rows.
            std::int64_t rowSize = candidate->maxColumnSize, leading = candidate->maxLeadingPrecision;
            std::int64_t minS = candidate->minScale, maxS = candidate->maxScale;
            if (n < rows.size()) {
                rowSize = rows[n]->columnSize;
                leading = rows[n]->leadingPrecision;
                minS = rows[n]->minScale;
                maxS = rows[n]->maxScale;
            }
            // The elements are named and formatted for the source DBMS; of the target only the
            // sizes and scales come in. The size goes in as both length and precision, and the
            // column size purpose picks one.
            out += VQDB::FormatDataTypeInfo(nullptr, from, candidate->name, candidate->vqdbDataType, rowSize,
                                            candidate->columnSizePurpose == 0, rowSize,
                                            candidate->columnSizePurpose == 1, leading,
                                            candidate->leadingPrecisionValid, minS, candidate->scaleValid, maxS,
                                            candidate->scaleValid, candidate->precScaleFixed, false, false, 0,
                                            candidate->createParams, -1);
        }
    }
    return 0;
}

// Resolves one type of the session against the session's target DBMS. A null type answers -1. A
// failure is traced and answered as it is, without emptying out.
int CXMLDatabaseInfoBuilder::GetResolvedDataTypeInfo(std::shared_ptr<IVQDBDataTypeInfo> type, Vqe::U8CString& out)
{
    out.Empty();
    if (!type)
        return -1;
    return BuilderStep(__func__, StatusAsIs, [&] {
        auto* t = type.get();
        Vqe::U8CString name = ReadText([t](char* b, unsigned long s, unsigned long* l) { return t->get_TypeName(b, s, l); });
        long neutral = -1, length = 0, precision = 0, minScale = 0;
        // Only an answer of 0 counts, as in GetDataTypeInfo. A length or precision reset to 0 here
        // cannot win when the mapping takes the larger of the two.
        if (t->get_DataType(&neutral) != 0) neutral = -1;
        if (t->get_Length(&length) != 0) length = 0;
        if (t->get_Precision(&precision) != 0) precision = 0;
        if (t->get_MinScale(&minScale) != 0) minScale = 0;
        // Without a session the mapping runs with this value as constructed.
        DB_VERSION_INFO target;
        if (m_pSession)
            CVQDBOptionWrapper::GetOptSetParam<DB_VERSION_INFO>(static_cast<IVQDBOptionSet*>(m_pSession.get()),
                                                                "TargetDB", target);
        // The neutral name is passed along for types the source table does not know: the mapping
        // then builds its entry from it. The null at the end selects the session's version as the
        // source.
        GetDBMSToDBMSDataTypeMapping(target, name.c_str(), VQDB::GetVQDBDataTypeName(neutral).c_str(),
                                     static_cast<std::uint64_t>(length), static_cast<std::uint64_t>(precision),
                                     minScale, out, nullptr);
        return 0;
    });
}

// Gives the elements for all types of the session inside one ResolvedDataTypes element. A missing
// session is not tested here: EachDataType turns it into -1 and, unlike in GetDataTypes, an error
// entry is added.
int CXMLDatabaseInfoBuilder::GetResolvedDataTypes(Vqe::U8CString& out)
{
    out = "<ResolvedDataTypes>";
    const char* message = "Cannot retrieve list of data types.";
    const int result = BuilderStep(__func__, ErrorEntryOnFailure(message), [&] {
        EachDataType(m_pSession.get(), [&](const std::shared_ptr<IVQDBDataTypeInfo>& type) {
            Vqe::U8CString element;
            // The status is not looked at; a type for which no size fits adds nothing and does not
            // stop the walk.
            GetResolvedDataTypeInfo(type, element);
            out += element;
        });
        return 0;
    });
    // Added after a failure as well, so that the element is closed in either case; this is why the
    // result is kept and returned last.
    out += "</ResolvedDataTypes>";
    return result;
}
