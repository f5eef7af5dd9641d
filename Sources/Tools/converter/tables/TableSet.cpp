// The table set of a run and the output names of each table: the flat,
// dependency-ordered list, target names from the names file, row-search
// rewrites, the primary-key map and the data-file names.
#include "tables/TablesExporter.h"

#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "cache/CachedLists.h"
#include "database/NormalizeIdentifier.h"
#include "dbms/NameSplitting.h"
#include "dbms/VQDBObjectTypes.h"
#include "files/Path.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "objects/DataTypeInfo.h"
#include "datatypes/DataTypeCore.h"
#include "dbms/vqdbDbNames.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/StringHelpers.h"

#include <strings.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool TextFlag(const Vqe::U8CString& text)
{
    return text == "1" || strcasecmp(text.c_str(), "yes") == 0;
}

Vqe::U8CString XmlName(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    Vqe::U8CString name;
    CVQDBOptionWrapper::GetParam(object, "XMLName", name);
    return name;
}

std::string Attribute(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name)
{
    char buffer[4096] = {0};
    unsigned long length = 0;
    if (!object || object->Get_XMLAttributes_attrib(name, buffer, sizeof buffer, &length) != 0)
        return {};
    return buffer;
}

} // namespace

int CTablesExporter::SetAllTables()
{
    CLogWrapper::WriteTrace("\nSetAllTables START");
    if (m_pHost->IsTraceMode() && m_spObjects) {
        unsigned long count = 0;
        unsigned long cached = 0;
        m_spObjects->get_Count(count, cached);
        CLogWrapper::WriteTraceF("\nSetAllTables -> NumberObjects: %zd, NumberCached: %zd", static_cast<ssize_t>(count),
                                 static_cast<ssize_t>(cached));
    }
    const char* clause = m_pHost->GetSelectClause();
    if (clause && *clause) {
        CLogWrapper::WriteTraceF("\nSetAllTables -> CreateTableListFromSelects: %s", clause);
        m_spObjects = m_pHost->CreateTableListFromSelects(clause);
        AddTargetTablesNames();
        m_pHost->MakeDepend(m_spSession, -1, m_spObjects);
    }
    if (!m_spObjects)
        return 0;
    m_lstTables = m_pHost->CreateFlatObjectList(m_spObjects);
    if (m_pHost->IsTraceMode()) {
        CLogWrapper::WriteTrace("\n\nTableList:");
        for (const auto& table : GetTableLists())
            CLogWrapper::WriteTraceF("\nSchemaName: %s, ObjectName: %s", table->get_SchemaName().c_str(),
                                     table->get_ObjectName().c_str());
    }
    // The tables alone: the sort gathers each table's sub-objects itself.
    VQDBObjectInfoList tablesOnly;
    for (const auto& table : GetTableLists())
        tablesOnly.push_back(table);
    m_lstTables = m_pHost->SortTableListByDepend(tablesOnly);
    m_spObjects->Reset();
    m_pHost->SetTotalTabCount(static_cast<unsigned long>(GetTableLists().size()));
    m_pHost->SetNeedDelFile(false);
    m_spObjects->Reset();
    CLogWrapper::WriteTrace("\nSetAllTables END");
    return SetNextITableInfo(m_lstTables.begin(), m_lstTables.end());
}

void CTablesExporter::AddTargetTablesNames()
{
    bool fromFile = false;
    Vqe::U8CString useQuery;
    Vqe::U8CString fromFileText;
    CVQDBOptionWrapper::GetParam(m_spSession, "EXPORT_QUERY_FROM_FILE", fromFileText);
    fromFile = TextFlag(fromFileText);
    CVQDBOptionWrapper::GetParam(m_spSession, "USE_QUERY_FOR_EXPORT", useQuery);
    if (strcasecmp(useQuery.c_str(), "0") == 0 || !m_spObjects)
        return;
    Vqe::U8CString path;
    if (fromFile) {
        CVQDBOptionWrapper::GetParam(m_spSession, "EXPORTQUERYTARGETNAMESFILE", path);
    } else {
        const char* folder = m_pHost->GetPathTableNamesFile();
        path = Vqe::Path::Combine(folder ? folder : "", "morvane_table_names.sql");
    }
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in) {
        CLogWrapper::WriteTrace("\nWARNING: Target table names file did not open.");
        return;
    }
    std::ostringstream whole;
    whole << in.rdbuf();
    std::string content = ReplaceAll(whole.str(), "\r", "");
    if (content.empty())
        return;
    std::istringstream lines(content);
    std::string line;
    std::shared_ptr<IVQDBObjectInfo> object;
    while (std::getline(lines, line) && m_spObjects->get_Next(object) == 0) {
        if (!object)
            continue;
        const Vqe::U8CString name = NormalizeIdentifier(line.c_str(), m_spSession, nullptr);
        if (!name.IsEmpty())
            CVQDBOptionWrapper::SetParam(object, "TargetTableName", name);
    }
}

int CTablesExporter::ProcessRowSearch(VQDBObjectInfoList& list)
{
    std::vector<std::shared_ptr<IVQDBObjectInfo>> flagged;
    for (const auto& object : list) {
        Vqe::U8CString using_;
        if (XmlName(object) == "Table" && CVQDBOptionWrapper::GetParam(object, "RowsSearchUsing", using_) &&
            TextFlag(using_))
            flagged.push_back(object);
    }
    if (flagged.empty())
        return 0;
    for (const auto& table : flagged) {
        Vqe::U8CString condition;
        if (!CVQDBOptionWrapper::GetParam(table, "RowsSearch", condition))
            return -1;
        Vqe::U8CString query = GetQueryWithColumnNames(table);
        if (query.IsEmpty())
            query = "select * from ";
        const Vqe::U8CString clause = query + m_pHost->GetOutTableName(table, false, true) + " where " + condition;
        CVQDBOptionWrapper::SetParam(table, "SelectClause", clause);
    }
    return 1;
}

int CTablesExporter::FindPrimaryKeys(VQDBObjectInfoList& list)
{
    const std::int64_t primaryKey = VQDBIdentifierStringToType("PrimaryKey");
    for (const auto& object : list) {
        if (XmlName(object) != "Table")
            continue;
        auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(object);
        if (!table)
            continue;
        for (const auto& member : m_pHost->CreateTableObjectList(table)) {
            if (!member || VQDBIdentifierStringToType(XmlName(member)) != primaryKey)
                continue;
            VQDBObjectInfoList* columns = member->get_ChildObjects();
            if (!columns)
                continue;
            const std::string schema = Attribute(member, "schema");
            const std::string owner = Attribute(member, "object");
            const Vqe::U8CString name = m_pHost->GetSQLTableName(schema, owner, false, m_spSession);
            for (const auto& column : *columns)
                m_mapPrimaryKeys[name] = Attribute(column, "column");
        }
    }
    return 0;
}

Vqe::U8CString CTablesExporter::SetOutPutTableInfo(std::shared_ptr<IVQDBTableInfo> table)
{
    Vqe::U8CString targetName;
    Vqe::U8CString emptySchema;
    CVQDBOptionWrapper::GetParam(table, "TargetTableName", targetName);
    CVQDBOptionWrapper::GetParam(m_spSession, "EMPTY_SCHEMA", emptySchema);
    const auto current = m_pHost->GetCurrentObject();
    auto request = [&](const Vqe::U8CString& target) {
        // The rules learn the requested target name from the translated
        // name; what they answer is not used here.
        const Vqe::U8CString name = m_pHost->GetOutTableName(current, false, true);
        const std::string marked = ReplaceAll(m_pHost->GetTranslatedObjectName(name.c_str(), 0).str(), "\"Table\"",
                                              "\"Table\" target=\"" + target.str() + "\"");
        m_pHost->TranslateScript(marked);
    };
    const char* otn = m_pHost->GetSwitchValue("/OTN");
    if (otn && *otn)
        request(otn);
    if (!targetName.IsEmpty()) {
        Vqe::U8CString schema;
        Vqe::U8CString name;
        SplitTableName(m_pHost->GetOutTableName(current, false, true), schema, name, m_pHost->GetInSourceDB());
        const Vqe::U8CString requested =
            schema.IsEmpty() || emptySchema == "1" ? targetName : schema + "." + targetName;
        request(requested);
        table->set_ObjectName(targetName.c_str());
    }
    const Vqe::U8CString result = m_pHost->GetOutTableName(table, false, true);
    const Vqe::U8CString fileName = m_pHost->TranslateScript(m_pHost->GetTranslatedObjectName(result.c_str(), 0));
    SetOutputFilename(table, fileName);
    return result;
}

void CTablesExporter::SetOutputFilename(std::shared_ptr<IVQDBObjectInfo> table, const Vqe::U8CString& name)
{
    const char* existing = m_pHost->GetOutFilesName();
    if (existing && *existing) {
        m_pHost->SetFileNames(table, existing);
        return;
    }
    m_pHost->SetOutFilesName(TableFilesName(*m_pHost, m_spSession, table, name));
    m_pHost->SetFileNames(table, m_pHost->GetOutFilesName());
}

Vqe::U8CString CTablesExporter::TableFilesName(Morvane& host, const std::shared_ptr<IVQDBDatabaseSession>& session,
                                               const std::shared_ptr<IVQDBObjectInfo>& table,
                                               const Vqe::U8CString& name)
{
    const DB_VERSION_INFO target = host.GetOutTargetDB();
    const DB_VERSION_INFO source = host.GetInSourceDB();
    const std::string ants = "_ants_shema_delimiter_";
    std::string t = ReplaceAll(name.str(), ".", target.dbmsType == VQDB_DB_ANTS ? ants : "_");
    // Blanks become underscores before the name is made unique: after it,
    // tables "a b" and "a_b" would share one set of files.
    if (target.dbmsType != VQDB_DB_PERVASIVE)
        t = ReplaceAll(t, " ", "_");
    // The driver keys a table's file name on its catalogue name: two tables
    // whose names clean to the same text get two sets of files.
    if (table)
        t = host.NormalizeTableFileName(table->get_SchemaName(), table->get_ObjectName(), t, false).str();
    else
        t = host.NormalizeFileName(t, false).str();
    Vqe::U8CString schemaToDatabase;
    CVQDBOptionWrapper::GetParam(session, "SCHEMA_TO_DATABASE", schemaToDatabase);
    if (TextFlag(schemaToDatabase) && source.dbmsType == VQDB_DB_ORA && target.dbmsType == VQDB_DB_MSSQL && table) {
        Vqe::U8CString schema = table->get_SchemaName();
        const std::size_t underscore = t.find('_');
        if (!schema.IsEmpty() && underscore != std::string::npos)
            t = schema.MakeLower().str() + t.substr(underscore);
    }
    if (target.dbmsType == VQDB_DB_ANTS)
        t = ReplaceAll(t, ants, ".");
    return Vqe::U8CString(t);
}

void CTablesExporter::SetTableColumns(std::shared_ptr<IVQDBTableInfo> table)
{
    if (!table || !m_spDataExporter)
        return;
    std::shared_ptr<VQDBObjectList> cached;
    if (table->get_Objects(17, cached, "UnknownList") != 0 || !cached)
        return;
    // The session hands out a reader over its cached list: the new list
    // replaces the cached one, where the DDL step reads the columns.
    auto columns = std::make_shared<CVQDBObjectVectorList>();
    const DB_VERSION_INFO source = m_pHost->GetInSourceDB();
    Vqe::U8CString openLink;
    CVQDBOptionWrapper::GetParam(m_spSession, "OLD_OPENLINK", openLink);
    const bool sourceIsDatabase = VQDB::NamesHelper::getInstance().isDatabase(source.dbmsType);
    const unsigned long count = m_spDataExporter->GetLastNotSkippedCol();
    CLogWrapper::WriteTraceF("\nSetTableColumns %s: %lu columns", table->get_ObjectName().c_str(), count);
    for (unsigned long i = 0; i < count; ++i) {
        auto description = m_spDataExporter->GetColumnDescription(i);
        if (!description)
            continue;
        auto column = description->GetColumnInfo();
        if (!column)
            continue;
        // A column of a query's result that no table column stands for
        // is named as the driver describes it.
        char named[8] = {0};
        unsigned long nameLength = 0;
        if ((column->get_ColumnName(named, sizeof named, &nameLength) != 0 || nameLength == 0) &&
            description->GetColName() && *description->GetColName()) {
            std::string name = description->GetColName();
            column->set_ColumnName(name.data());
        }
        columns->Add(column);
        std::shared_ptr<IVQDBDataTypeInfo> type;
        if (column->get_DataTypeInfo(type) != 0 || !type) {
            type = std::make_shared<CDataTypeInfo>(m_spSession);
            column->set_DataTypeInfo(type);
        }
        auto own = std::dynamic_pointer_cast<CDataTypeInfo>(type);
        const char* typeName = description->GetTypeName() ? description->GetTypeName() : "";
        const long size = description->GetColSize();
        if (source.dbmsType == VQDB_DB_PROGRESS && openLink == "1" && strcasecmp(typeName, "CHARACTER") == 0) {
            type->set_Length(size);
            if (own)
                own->m_SizeKnown = true;
        }
        long neutral = -1;
        if (type->get_DataType(&neutral) != 0)
            neutral = -1;
        if (neutral != -1)
            continue;
        // A column of a query's result, or one the catalogue could not
        // type: its type is the one the driver describes.
        // The scale is the driver's, not 0: a DECIMAL(8,2) of the query
        // must not lose its decimals in the target.
        long scale = 0;
        CVQDBOptionWrapper::GetParam(std::static_pointer_cast<IVQDBObjectInfo>(column), "DecimalDigits", scale);
        if (scale < 0)
            scale = 0;
        type->set_TypeName(typeName);
        type->set_Length(size);
        type->set_MaxScale(scale);
        if (!own)
            continue;
        own->m_SizeKnown = true;
        own->m_MinScale = scale;
        own->m_MinScaleKnown = true;
        own->m_MaxScaleKnown = true;
        own->m_LeadingPrecision = 0;
        own->m_LeadingPrecisionKnown = true;
        own->m_OdbcType = description->GetDataType();
        const long derived = own->GetDataType(source);
        if (derived != -1 && sourceIsDatabase)
            own->set_TypeName(
                VQDB::DataTypeCore::VQDBToDBMSDataType(source, derived, size > 0 ? static_cast<std::uint64_t>(size) : 0, 0,
                                                       scale, false)
                    .c_str());
    }
    if (m_spSession)
        m_spSession->AddObjectsToCache(17, table->get_DatabaseName().c_str(), table->get_SchemaName().c_str(),
                                       table->get_ObjectName().c_str(), columns);
}
