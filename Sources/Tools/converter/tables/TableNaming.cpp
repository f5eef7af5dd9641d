// The driver's naming of exported tables and the target types of their
// columns, as the tables exporters and the export library ask for them.
#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/DatabaseInfoHelper.h"
#include "datatypes/DataTypeConversion.h"
#include "dbms/NameSplitting.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/XMLTransform.h"
#include "names/converter/NormalizeName.h"
#include "reader/OptionDefaultValues.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "xml/ObjectLists.h"

#include <strings.h>

namespace {

bool TextFlag(const Vqe::U8CString& text)
{
    return text == "1" || strcasecmp(text.c_str(), "yes") == 0;
}

Vqe::U8CString AsDelimited(const Vqe::U8CString& name)
{
    if (name.IsEmpty())
        return name;
    std::string out = "`";
    for (const char c : name.str())
        out += c == '`' ? std::string("``") : std::string(1, c);
    return Vqe::U8CString(out + "`");
}

} // namespace

Vqe::U8CString Morvane::GetSQLTableName(Vqe::U8CString schema, Vqe::U8CString table, bool omitSchema,
                                        std::shared_ptr<IVQDBDatabaseInfo2> database) const
{
    CNormalizeName* names = m_spDatabaseSession ? m_spDatabaseSession->GetIdentifierConverter() : nullptr;
    Vqe::U8CString preparedSchema = schema;
    Vqe::U8CString preparedTable = table;
    if (names) {
        // The names come as the catalogue stores them. Delimited first, a
        // name that begins and ends with a quote of its own keeps it: the
        // preparation drops only the delimiters it is given, and "x" and x
        // stay two tables.
        if (!schema.IsEmpty())
            preparedSchema = names->PrepareSingleObjectName(AsDelimited(schema), 36, database, 1);
        preparedTable = names->PrepareSingleObjectName(AsDelimited(table), 0, database, 1);
    }
    if (omitSchema || preparedSchema.IsEmpty())
        return preparedTable;
    return preparedSchema + "." + preparedTable;
}

Vqe::U8CString Morvane::GetOutTableName(std::shared_ptr<IVQDBObjectInfo> object, bool omitSchema,
                                        bool withSchema) const
{
    if (!object)
        return {};
    std::shared_ptr<IVQDBObjectInfo> parent;
    if (CVQDBOptionWrapper::GetParam(object, "Parent", parent) && parent)
        return GetOutTableName(parent, omitSchema, true);
    const Vqe::U8CString schema = withSchema ? Vqe::U8CString(object->get_SchemaName()) : Vqe::U8CString();
    Vqe::U8CString name = object->get_ObjectName();
    if (m_inSourceDB.dbmsType == VQDB_DB_PROGRESS) {
        Vqe::U8CString target;
        CVQDBOptionWrapper::GetParam(object, "TargetObjectName", target);
        if (!target.IsEmpty()) {
            target.MakeLower();
            name = target;
        }
    }
    return GetSQLTableName(schema, name, omitSchema, m_spDatabaseSession);
}

Vqe::U8CString Morvane::PlacedSchema(const Vqe::U8CString& schema, const Vqe::U8CString& name) const
{
    // A table target with a schema was the user's choice for that table,
    // and the identifier stage writes it over this schema.
    if (m_spDatabaseSession) {
        Vqe::U8CString recorded;
        if (m_spDatabaseSession->GetIdentifierTarget(0, "", schema.c_str(), name.c_str(), "", recorded) == 0 &&
            recorded.str().find('.') != std::string::npos)
            return schema;
    }
    const Vqe::U8CString outSchema = g_INIOptionsDefaultMap.GetValue("DDL", "OUTSCHEMA");
    if (!outSchema.IsEmpty())
        return outSchema;
    // The run-wide value is -1 when the run omits schemas; an options
    // document written by hand may say 1 or Yes.
    const Vqe::U8CString omit = g_INIOptionsDefaultMap.GetValue("DDL", "EMPTY_SCHEMA");
    if (omit == "-1" || TextFlag(omit))
        return {};
    return schema;
}

Vqe::U8CString Morvane::GetTargetTableName(std::shared_ptr<IVQDBObjectInfo> object, bool omitSchema)
{
    if (!object)
        return {};
    std::shared_ptr<IVQDBObjectInfo> parent;
    if (CVQDBOptionWrapper::GetParam(object, "Parent", parent) && parent)
        return GetOutTableName(parent, omitSchema, true);
    // The load command writes into the table the DDL made.
    const Vqe::U8CString name = object->get_ObjectName();
    return GetSQLTableName(PlacedSchema(object->get_SchemaName(), name), name, omitSchema, m_spTargetDB);
}

Vqe::U8CString Morvane::GetTranslatedColName(const char* column, const char* table) const
{
    Vqe::U8CString owner;
    Vqe::U8CString name;
    SplitTableName(Vqe::U8CString(table ? table : ""), owner, name, m_inSourceDB);
    // Without a source session there is no identifier rule to write the
    // names by, and nothing for the rules to resolve them against.
    CNormalizeName* names = m_spDatabaseSession ? m_spDatabaseSession->GetIdentifierConverter() : nullptr;
    if (!names)
        return {};
    const Vqe::U8CString preparedTable = names->PrepareSingleObjectNameSource(name, 0, m_spDatabaseSession);
    const Vqe::U8CString preparedColumn =
        names->PrepareSingleObjectNameSource(Vqe::U8CString(column ? column : ""), 17, m_spDatabaseSession);
    return Vqe::U8CString("<qualified_sql_identifier>") +
           CNormalizeName::BuildXMLIdentifier(preparedColumn, 17, preparedTable) + "</qualified_sql_identifier>";
}

VQDBObjectInfoList Morvane::CreateTableObjectList(std::shared_ptr<IVQDBTableInfo> table)
{
    VQDBObjectInfoList members;
    if (!table)
        return members;
    for (long kind = 17; kind <= 35; ++kind) {
        try {
            std::shared_ptr<VQDBObjectList> list;
            if (table->get_Objects(kind, list, "UnknownList") != 0 || !list)
                continue;
            list->Reset();
            std::shared_ptr<IVQDBObject> item;
            while (list->get_Next(item) == 0) {
                if (auto info = std::dynamic_pointer_cast<IVQDBObjectInfo>(item))
                    members.push_back(info);
            }
        } catch (...) {
            CLogWrapper::WriteTraceF("\nERROR: Getting objects is completed uncorrectly: %s",
                                     Vqe::CurrentExceptionText().c_str());
        }
    }
    for (auto& child : VQDBGetChildObjectsList(table))
        members.push_back(child);
    return members;
}

VQDBObjectInfoList Morvane::SortTableListByDepend(VQDBObjectInfoList tables)
{
    VQDBObjectInfoList all;
    for (auto& object : tables) {
        if (auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(object))
            all.splice(all.end(), CreateTableObjectList(table));
        all.push_back(object);
    }
    return SortByTables(SortByDepend(all));
}

Vqe::U8CString Morvane::PrepareColumnTypeMapping(IColumnDescription& column, Vqe::U8CString& schema,
                                                  Vqe::U8CString& table)
{
    SplitTableName(GetOutTableName(m_spCurrentObject, false, true), schema, table, m_inSourceDB);
    CDatabaseInfoHelper helper(m_spDatabaseSession, m_spTargetDB);
    const Vqe::U8CString typeXml = helper.GetTableColumnType(schema.c_str(), table.c_str(), column.GetColName());
    auto& transform = *m_transformGetTableColumnType;
    transform.ResetParam(false);
    transform.SetParamString("schemaNameIn", schema.str());
    transform.SetParamString("tableNameIn", table.str());
    transform.SetParamString("columnNameIn", column.GetColName());
    transform.SetParamString("currentDataType", column.GetTypeName() ? column.GetTypeName() : "");
    return typeXml;
}

Vqe::U8CString Morvane::GetTableColumnType(const char*, std::shared_ptr<IColumnDescription> column)
{
    if (!column)
        return {};
    // The export asks for its columns' types once its query has described
    // them, before any row: the table's own DDL is converted then, and the
    // types it writes are what the export checks each value against
    // (NoteWrittenColumnTypes). A table whose rows cannot be read is not
    // converted before its DDL step.
    if (auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(m_spCurrentObject);
        table && m_writtenTypesNoted.insert(table.get()).second)
        NoteWrittenColumnTypes(table);
    Vqe::U8CString result;
    if (m_transformGetTableColumnType && !m_selectClause) {
        // The project's and the global mappings; any failure of theirs
        // leaves the built-in mapping to answer.
        try {
            Vqe::U8CString schemaPart;
            Vqe::U8CString tablePart;
            const Vqe::U8CString typeXml = PrepareColumnTypeMapping(*column, schemaPart, tablePart);
            if (!typeXml.IsEmpty()) {
                auto& transform = *m_transformGetTableColumnType;
                if (transform.SetSource(typeXml.str()) && transform.Transform(&m_inSourceDB))
                    result = transform.GetResult(true, true);
                result.Trim();
            } else {
                CLogWrapper::WriteLogFileF("\nGetTableColumnType schema = \"%s\" object = \"%s\" column = \"%s\" error ",
                                           schemaPart.c_str(), tablePart.c_str(), column->GetColName());
            }
        } catch (const std::exception& e) {
            CLogWrapper::WriteTraceF("\nGetTableColumnType: %s", e.what());
            result = Vqe::U8CString();
        }
    }
    if (!result.IsEmpty())
        return result;

    // The built-in mapping.
    bool identity = false;
    if (auto info = column->GetColumnInfo()) {
        Vqe::U8CString text;
        CVQDBOptionWrapper::GetParam(std::static_pointer_cast<IVQDBObjectInfo>(info), "IsIdentity", text);
        identity = TextFlag(text);
        CLogWrapper::WriteTraceF("(GetColumnType) GetStrParam OPT_IsIdentity value: %d", identity ? 1 : 0);
    }
    Vqe::U8CString name = column->GetTypeName() ? column->GetTypeName() : "";
    std::uint64_t size = column->GetColSize() > 0 ? static_cast<std::uint64_t>(column->GetColSize()) : 0;
    bool sizeGiven = true;
    std::int64_t precision = 0;
    bool precisionGiven = true;
    std::int64_t scale = 0;
    bool scaleGiven = true;
    result = VQDB::DBMSToDBMSDataType(m_inSourceDB, GetOutTargetDB(), name, size, sizeGiven, precision,
                                      precisionGiven, scale, scaleGiven, identity, column->GetDataType(), nullptr);
    const DB_VERSION_INFO target = GetOutTargetDB();
    if ((target.dbmsType == VQDB_DB_DB2 || target.dbmsType == VQDB_DB_SAP_HANA) && (name == "CLOB" || name == "BLOB") &&
        size > 1073741824ULL)
        result += " NOT LOGGED";
    return result;
}

bool Morvane::IsDefaultTargetDataTypeMapping(std::shared_ptr<IColumnDescription> column)
{
    if (!m_transformGetTableColumnType || m_selectClause || !column)
        return true;
    try {
        Vqe::U8CString schemaPart;
        Vqe::U8CString tablePart;
        const Vqe::U8CString typeXml = PrepareColumnTypeMapping(*column, schemaPart, tablePart);
        auto& transform = *m_transformGetTableColumnType;
        if (!transform.SetSource(typeXml.IsEmpty() ? std::string("<data_type/>") : typeXml.str()) ||
            !transform.Transform(&m_inSourceDB))
            return true;
        const std::string whole = transform.GetResult(false, true);
        const std::string open = "<target_data_type_mapping>";
        const std::size_t at = whole.find(open);
        if (at == std::string::npos)
            return true;
        const std::size_t end = whole.find("</target_data_type_mapping>", at);
        const std::string mapping = whole.substr(at + open.size(), end == std::string::npos ? 0 : end - at - open.size());
        return mapping != "user" && mapping != "global_user";
    } catch (const std::exception&) {
        return true;
    }
}

void Morvane::SetUDTColumnType(std::shared_ptr<IColumnDescription> column)
{
    if (!column || !m_spCurrentObject)
        return;
    CDatabaseInfoHelper helper(m_spDatabaseSession, m_spTargetDB);
    helper.set_DatabaseSession(m_spDatabaseSession);
    helper.SetUDTColumnType(m_spCurrentObject->get_SchemaName(), m_spCurrentObject->get_ObjectName(),
                            column->GetColName());
}
