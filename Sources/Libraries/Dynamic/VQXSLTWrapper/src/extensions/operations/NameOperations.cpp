// Operations on names and types: object-name translation, identifier
// preparation and normalisation, identifier splitting and qualified names,
// the identifier, type and table target registry, object links, global
// types and cursor indexes, data-type mapping and its ranges, and the table
// columns handed to the rules.
//
// An operation not written yet throws NotBuiltYet; its binding reports that
// as an XPath error instead of answering for it.
#include "extensions/Extensions.h"

#include <iterator>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "database/DatabaseInfoHelper.h"
#include "dbms/DBMSTypes.h"

namespace xsltwrap {

namespace {

// The markers the converter writes around identifiers built at run time.
const char* const kDynamicIdentifierMarkers[] = {"* SDynExp", "* SDynId", "* EDynExp", "* EDynId"};

bool HoldsDynamicMarker(const Vqe::U8CString& identifier)
{
    for (const char* marker : kDynamicIdentifierMarkers)
        if (identifier.bytes().find(marker) != std::string_view::npos)
            return true;
    return false;
}

int64_t DbmsTypeOf(const std::shared_ptr<IVQDBDatabaseInfo2>& info)
{
    if (!info)
        return kVQDBUnknownDatabaseType;
    if (const DB_VERSION_INFO* held = info->get_DbmsVersion())
        return held->dbmsType;
    DB_VERSION_INFO version{};
    if (info->get_DbmsVersion(&version) < 0)
        return kVQDBUnknownDatabaseType;
    return version.dbmsType;
}

} // namespace

// Cached for the life of the context: later stages must see the form the
// first stage wrote, even when the options changed in between.
Vqe::U8CString Extensions::NormalizeIdentifier(const Vqe::U8CString& identifier)
{
    TextMap& cache = m_context.m_normalizedIdentifiers;
    auto found = cache.find(identifier);
    if (found != cache.end())
        return found->second;
    const DatabaseInfos& infos = m_context.GetDatabaseInfos();
    CDatabaseInfoHelper helper(infos.source, infos.target);
    Vqe::U8CString form = helper.GetNormalizeIdentifier(identifier.c_str());
    int64_t source = DbmsTypeOf(infos.source);
    if (source == VQDB_DB_MSSQL) {
        // A dynamic identifier's trailing blank is part of the text around it.
        if (HoldsDynamicMarker(identifier))
            form.TrimLeft();
        else
            form.Trim();
    } else if (source == VQDB_DB_4GL_PROGRESS) {
        Vqe::U8CString target;
        if (CVQDBOptionWrapper::GetParam(infos.source, "TARGET_DB", target) && target == Vqe::U8CString("MSSQLServer")) {
            form.Trim();
            form.Trim("[]");
        }
    }
    cache.emplace(identifier, form);
    return form;
}

Vqe::U8CString Extensions::AddChildObject(int, int) { throw NotBuiltYet("AddChildObject"); }
Vqe::U8CString Extensions::AddDepend(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("AddDepend"); }
double Extensions::AddIdentifierTarget(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("AddIdentifierTarget"); }
double Extensions::AddIdentifierType(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("AddIdentifierType"); }
double Extensions::AddTableTarget(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("AddTableTarget"); }
Vqe::U8CString Extensions::ClearRefOjectsInfo() { throw NotBuiltYet("ClearRefOjectsInfo"); }
Vqe::U8CString Extensions::CorrectCOBOLName(const Vqe::U8CString&, const Vqe::U8CString&, double) { throw NotBuiltYet("CorrectCOBOLName"); }
bool Extensions::FindIdentifierTarget(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("FindIdentifierTarget"); }
Vqe::XmlNode Extensions::GetCatTableColumns(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetCatTableColumns"); }
Vqe::XmlNode Extensions::GetDBMSToDBMS(double, double, double, double, const Vqe::U8CString&, const Vqe::U8CString&, double, double, double, double, bool, const Vqe::U8CString&, double, double, double, double, bool, const Vqe::U8CString&, bool) { throw NotBuiltYet("GetDBMSToDBMS"); }
Vqe::U8CString Extensions::GetDBMSToDBMSDataTypeMappingRange(double, double, double, double, const Vqe::U8CString&, const Vqe::U8CString&, double, double, double) { throw NotBuiltYet("GetDBMSToDBMSDataTypeMappingRange"); }
Vqe::U8CString Extensions::GetDBMSToDBMSStr(double, double, double, double, const Vqe::U8CString&, const Vqe::U8CString&, double, double, double, double, bool, const Vqe::U8CString&, double, double, double, double, bool, const Vqe::U8CString&, bool) { throw NotBuiltYet("GetDBMSToDBMSStr"); }
Vqe::XmlNode Extensions::GetDefDBMSToDBMS(double, double, double, double, const Vqe::U8CString&, const Vqe::U8CString&, double, double, double, double, bool, bool) { throw NotBuiltYet("GetDefDBMSToDBMS"); }
Vqe::U8CString Extensions::GetDefDBMSToDBMSStr(double, double, double, double, const Vqe::U8CString&, const Vqe::U8CString&, double, double, double, double, bool, bool) { throw NotBuiltYet("GetDefDBMSToDBMSStr"); }
Vqe::XmlNode Extensions::GetFullQualifiedIdentifier(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetFullQualifiedIdentifier"); }
Vqe::U8CString Extensions::GetIdentifierTargetName(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetIdentifierTargetName"); }
Vqe::U8CString Extensions::GetIdentifierType(const Vqe::U8CString&) { throw NotBuiltYet("GetIdentifierType"); }
Vqe::U8CString Extensions::GetObjectFromDotNameSource(const Vqe::U8CString&) { throw NotBuiltYet("GetObjectFromDotNameSource"); }
Vqe::U8CString Extensions::GetObjectID(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetObjectID"); }
Vqe::U8CString Extensions::GetObjectName(const Vqe::U8CString&) { throw NotBuiltYet("GetObjectName"); }
Vqe::U8CString Extensions::GetObjectTargetName(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetObjectTargetName"); }
Vqe::U8CString Extensions::GetSchemaFromDotNameSource(const Vqe::U8CString&) { throw NotBuiltYet("GetSchemaFromDotNameSource"); }
Vqe::U8CString Extensions::GetSchemaName(const Vqe::U8CString&) { throw NotBuiltYet("GetSchemaName"); }
Vqe::XmlNode Extensions::GetTableColumns(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetTableColumns"); }
Vqe::XmlNode Extensions::GetTableColumnsEx(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetTableColumnsEx"); }
Vqe::XmlNode Extensions::GetTableColumnsEx2(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetTableColumnsEx2"); }
Vqe::U8CString Extensions::GetTableTarget(const Vqe::U8CString&) { throw NotBuiltYet("GetTableTarget"); }
Vqe::U8CString Extensions::GlobalTypes(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GlobalTypes"); }
bool Extensions::MapFromManyTables(const Vqe::U8CString&) { throw NotBuiltYet("MapFromManyTables"); }
Vqe::U8CString Extensions::NormalizeCobolIdentifier(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("NormalizeCobolIdentifier"); }
Vqe::U8CString Extensions::PrepareIdentifier(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("PrepareIdentifier"); }
Vqe::U8CString Extensions::PrepareObjectName(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("PrepareObjectName"); }
Vqe::U8CString Extensions::PrepareObjectNameDest(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("PrepareObjectNameDest"); }
double Extensions::RefCursorIndex(const Vqe::U8CString&) { throw NotBuiltYet("RefCursorIndex"); }
Vqe::U8CString Extensions::RemoveIdentifiers(const Vqe::U8CString&) { throw NotBuiltYet("RemoveIdentifiers"); }
Vqe::U8CString Extensions::SetDatatypeInfo(double, double) { throw NotBuiltYet("SetDatatypeInfo"); }
Vqe::XmlNode Extensions::SplitIdentifier(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("SplitIdentifier"); }
Vqe::XmlNode Extensions::SplitIdentifierEx(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("SplitIdentifierEx"); }
Vqe::XmlNode Extensions::TranslateObjectName(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, double, double) { throw NotBuiltYet("TranslateObjectName"); }
Vqe::U8CString Extensions::TranslateObjectNameExt(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, double, double) { throw NotBuiltYet("TranslateObjectNameExt"); }
Vqe::U8CString Extensions::TranslateObjectNameStr(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, double, double) { throw NotBuiltYet("TranslateObjectNameStr"); }
Vqe::U8CString Extensions::TranslateQualifiedIdentifier(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, double, double) { throw NotBuiltYet("TranslateQualifiedIdentifier"); }

} // namespace xsltwrap
