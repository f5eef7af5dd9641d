// The conversion passes of a run over the driver's own steps: the tables
// exporter, rules and defaults, the extraction loop per object type, and
// the objects the rules created meanwhile.
#include "driver/Morvane.h"

#include "ddl/generator/CTableDDLGenerator.h"
#include "driver/ITablesExporter.h"
#include "driver/PathManager.h"
#include "passes/PassLoop.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "report/manager/ReportManager.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RulesFolder.h"

#include <ctime>
#include <string>

namespace {

bool SybaseAseAndSqlServer(const DB_VERSION_INFO& source, const DB_VERSION_INFO& target)
{
    auto ase = [](const DB_VERSION_INFO& v) { return v.dbmsType == VQDB_DB_SYBASE && v.dbmsSubType == 1; };
    return (ase(source) && target.dbmsType == VQDB_DB_MSSQL) || (source.dbmsType == VQDB_DB_MSSQL && ase(target));
}

} // namespace

VQDBObjectInfoListPtr Morvane::GetPassList(int type) const
{
    return type >= 0 && static_cast<std::size_t>(type) < m_objectLists.size() ? m_objectLists[type] : nullptr;
}

int Morvane::ConvertCachedKind(int type, bool timestamp)
{
    VQDBObjectInfoListPtr cached;
    if (m_spDatabaseSession)
        m_spDatabaseSession->GetObjectsFromCache(cached, type, false);
    VQDBObjectInfoList flat = CreateFlatObjectList(cached);
    if (!flat.empty() && timestamp) {
        const std::time_t now = std::time(nullptr);
        CLogWrapper::WriteLogFile((std::string("\nTimestamp: ") + std::ctime(&now)).c_str());
    }
    const int result = ExtractObjects(&flat);
    if (!flat.empty())
        if (auto reports = ReportManager::Factory(this)) {
            CLogWrapper::WriteLog(type == 11 ? "\n\n" : "\n");
            CLogWrapper::WriteLog(reports->GetSummaryReport(0, type, true, false).c_str());
        }
    return result;
}

int Morvane::Convert(int maxPasses)
{
    ReportManager::Factory(this);
    Passes::PassSteps steps;
    steps.selectQuery = m_selectClause && *m_selectClause;
    steps.needIteration = [this] { return NeedConvertIteration(); };
    steps.tableListDirty = [this] { return NeedConvertInList(GetPassList(0)); };
    steps.hasTablesExporter = [this] { return m_spTablesExporter != nullptr; };
    steps.exportTables = [this] { return m_spTablesExporter->ExportTables(GetPassList(0)); };
    steps.stopHint = [this] {
        if (m_totalTabCount > 1 && !(m_tabLst && *m_tabLst) && !GetAssessorIsParentOpt() && !m_nonStop &&
            m_spTablesExporter && m_spTablesExporter->GetTotalTabExported() != m_totalTabCount)
            CLogWrapper::WriteLog("\n (Use the /NSTOP option to continue processing when an error occurs)");
    };
    steps.rulesAndDefaults = [this] {
        if (ConvertCachedKind(10, true) == 0 && SybaseAseAndSqlServer(m_inSourceDB, GetOutTargetDB()))
            ConvertCachedKind(11, false);
    };
    steps.createConverter = [this] { return CreateConverter(Vqe::U8CString()); };
    steps.prepareExecution = [this](ExecutionList& execution) {
        // Each pass starts here; the extraction reads the driver's counter.
        ++m_conversionPass;
        PrepareExecuteObjects(m_objectLists, execution);
    };
    steps.keep = [this](int type, const std::shared_ptr<IVQDBObjectInfo>& object) {
        if (type != 3 || GetAssessorIsParentOpt() || m_inSourceDB.dbmsType != VQDB_DB_ORA ||
            GetOutTargetDB().dbmsType != VQDB_DB_POSTGRESQL)
            return true;
        bool toView = false;
        CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "SYNONYM_TO_VIEW", toView);
        if (!toView)
            return true;
        // Only synonyms of tables and views become views.
        auto synonym = object ? object->cast<IVQDBSynonymInfo>() : nullptr;
        const int referenced = synonym ? static_cast<int>(synonym->get_RefObjectType()) : -1;
        return referenced == 0 || referenced == 2;
    };
    steps.extractObjects = [this](int, const VQDBObjectInfoList& objects) {
        VQDBObjectInfoList run = objects;
        return ExtractObjects(&run);
    };
    steps.runSummary = [this](int type) {
        if (auto reports = ReportManager::GetObj()) {
            const Vqe::U8CString summary = reports->GetSummaryReport(0, type, true, false);
            if (!summary.IsEmpty())
                CLogWrapper::WriteTrace(("\n" + summary.str()).c_str());
        }
    };
    steps.endOfPass = [this] {
        if (auto reports = ReportManager::GetObj())
            CLogWrapper::WriteTrace(("\nWarnings Summary: " + reports->GetParserWarningsSummary().str()).c_str());
        if (m_pathManager)
            m_pathManager->PostProcces(GetDirExportFiles() ? GetDirExportFiles() : "", GetStmtDel());
        if (m_inSourceDB.dbmsType == VQDB_DB_DB2 && m_inSourceDB.dbmsSubType == 2 && m_spDatabaseSession &&
            !m_objectLists.empty()) {
            VQDBObjectInfoListPtr tables;
            m_spDatabaseSession->GetObjectsFromCache(tables, 0, false);
            m_objectLists[0] = tables;
        }
    };
    steps.cachedObjects = [this] {
        VQDBObjectInfoListPtr cached;
        if (m_spDatabaseSession)
            m_spDatabaseSession->GetObjectsFromCache(cached, 0, true);
        return CreateFlatObjectList(cached);
    };
    Passes::PassLoop loop(std::move(steps));
    return loop.Run(maxPasses);
}

int Morvane::PreConvert()
{
    CLogWrapper::WriteTrace("\nPreConverting...");
    // The passes run over the lists that the structure reading filled, as
    // they stand once the tables are in dependency order; a run that set its
    // own lists keeps them.
    if (m_objectLists.empty())
        m_objectLists.assign(m_spObjectList.begin(), m_spObjectList.end());
    ExecutionList execution;
    PrepareExecuteObjects(m_objectLists, execution);
    // PostgreSQL keeps indexes in one namespace with the tables, views and
    // sequences of their schema: the run's relations hold their names before
    // the first table's indexes are named, and an index that meets one is
    // renamed rather than refused by the target.
    if (GetOutTargetDB().dbmsType == VQDB_DB_POSTGRESQL) {
        VQDBObjectInfoList relations;
        for (const auto& [type, object] : execution)
            if (type == VQDB_DBO_TABLE || type == VQDB_DBO_VIEW || type == VQDB_DBO_SEQUENCE)
                relations.push_back(object);
        DDL::ClaimRunRelationNames(this, relations);
    }
    if (auto reports = ReportManager::GetObj()) {
        // Registering thousands of objects one by one would update every
        // view after each: the views are updated once, at the end.
        const auto model = reports->GetModel();
        if (model)
            model->Root("ObjectsInformation", false);
        for (const auto& [type, object] : execution)
            if (object)
                reports->AddObject_ToMFAO(type, object);
        if (model)
            model->UpdateManual();
    }
    UpdateStatistics();
    return 0;
}
