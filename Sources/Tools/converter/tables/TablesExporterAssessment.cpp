#include "tables/TablesExporterAssessment.h"

#include "driver/Morvane.h"
#include "report/manager/ReportManager.h"
#include "report/progress/ProgressController.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IDBConnectionManager.h"
#include "interfaces/IDataExporterManager.h"
#include "interfaces/ITableStatisticExporter.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

#include <chrono>
#include <exception>

CTablesExporterAssessment::CTablesExporterAssessment(Morvane* host,
                                                     std::shared_ptr<ITableStatisticExporterManager> statistics,
                                                     std::shared_ptr<ILog> log)
    : m_pHost(host), m_spStatManager(std::move(statistics)), m_spLog(std::move(log))
{
}

int CTablesExporterAssessment::ExportTables(VQDBObjectInfoListPtr objects)
{
    CLogWrapper::WriteTrace("\nTablesExporterAssessment>  START");
    m_spObjects = std::move(objects);
    if (!m_spObjects) {
        CLogWrapper::WriteTrace("\nStatTable skip, table list is empty");
        return 0;
    }
    const int prepared = PrepareStatTable();
    if (prepared != 0) {
        CLogWrapper::WriteTrace("\nTablesExporterAssessment> PrepareStatTable fail");
        return prepared;
    }
    const int result = CollectTableStat();
    CLogWrapper::WriteTrace(result != 0 ? "\nTablesExporterAssessment> CollectTableStat fail"
                                        : "\nTablesExporterAssessment> END");
    return result;
}

int CTablesExporterAssessment::PrepareStatTable()
{
    m_lstStatTables.clear();
    m_lstObjects = m_pHost->CreateFlatObjectList(m_spObjects);
    VQDBObjectInfoList tables;
    for (const auto& object : m_lstObjects)
        if (std::dynamic_pointer_cast<IVQDBTableInfo>(object))
            tables.push_back(object);
    m_lstObjects = m_pHost->SortTableListByDepend(tables);
    CLogWrapper::WriteTrace("\nTablesExporterAssessment>\nTableList:");
    for (const auto& object : m_lstObjects)
        if (auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(object)) {
            m_lstStatTables.push_back(table);
            CLogWrapper::WriteTraceF("\nTable: %s.%s", table->get_SchemaName().c_str(), table->get_ObjectName().c_str());
        }
    m_pHost->SetTotalTabCount(static_cast<unsigned long>(m_lstStatTables.size()));
    m_pHost->SetNeedDelFile(false);
    m_spObjects->Reset();
    return 0;
}

int CTablesExporterAssessment::CollectTableStat()
{
    int result = 0;
    try {
        auto session = m_pHost->GetDatabaseSession();
        for (const auto& table : m_lstStatTables) {
            const std::shared_ptr<IVQDBObjectInfo> object = table;
            bool dirty = false;
            CVQDBOptionWrapper::GetParam(object, "Dirty", dirty);
            if (dirty) {
                const auto start = std::chrono::steady_clock::now();
                auto reports = ReportManager::GetObj();
                if (reports) {
                    reports->AddTable(table);
                    reports->AddObject(object);
                    reports->SetObjStatus_ToMFAO(object, ConversionReport::STATUS_IN_PROGRESS);
                }
                bool collect = false;
                if (session)
                    CVQDBOptionWrapper::GetParam(session, "COLLECT_DATA_SIZE", collect);
                if (!collect) {
                    CLogWrapper::WriteLog("\nNOTICE: Data assessment is switched off");
                } else {
                    const std::string logName = m_pHost->GetObjectLogName(object).str();
                    CLogWrapper::WriteLogF("\nCollecting statistics for %s(%s).",
                                           VQDBIdentifierTypeToString(0).c_str(), logName.c_str());
                    ProgressController* progress = m_pHost->get_ProgressController();
                    ProgressStagePtr stage = progress ? progress->startStageExport(logName, 0) : nullptr;
                    struct Stop {
                        ProgressStagePtr& stage;
                        ~Stop()
                        {
                            if (stage)
                                stage->stop();
                        }
                    } stop{stage};
                    std::shared_ptr<ITableStatisticExporter> exporter =
                        m_spStatManager ? m_spStatManager->Factory(m_pHost) : nullptr;
                    auto connections = m_pHost->GetDBConnectionManager();
                    std::shared_ptr<IDBConnection> connection =
                        connections ? connections->CreateConnectToDataBase(CONNECTION_EXPORT_DATA) : nullptr;
                    // Without an exporter or a connection nothing was
                    // measured: that is the table's failure, not a success.
                    const int collected = exporter && connection
                                              ? (exporter->Initialization(m_pHost, connection, m_spLog),
                                                 exporter->CollectTableStatistic(table))
                                              : -1;
                    if (collected != 0) {
                        CLogWrapper::WriteTrace("\nTablesExporterAssessment> finished with errors\n");
                        return -1;
                    }
                }
                CVQDBOptionWrapper::SetParam(object, "ConvertStatus", 0);
                CVQDBOptionWrapper::SetParam(object, "Dirty", false);
                if (reports)
                    reports->SetObjStatus_ToMFAO(object, ConversionReport::STATUS_OK);
                const long long seconds =
                    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
                CVQDBOptionWrapper::SetParam(object, "ExportTime", static_cast<std::int64_t>(seconds));
                CLogWrapper::WriteLogF(" %s(%lld secs).\n", m_pHost->ConversionStatusToString(0).c_str(), seconds);
            }

            m_pHost->SetCurrentObject(object);
            // The groups start at every table entry but the first; the
            // first takes whatever stands before the second table.
            auto groupStart = m_lstObjects.end();
            auto groupEnd = m_lstObjects.end();
            auto it = m_lstObjects.begin();
            bool firstGroup = true;
            while (it != m_lstObjects.end()) {
                auto begin = it;
                auto tableEntry = it;
                if (firstGroup)
                    while (tableEntry != m_lstObjects.end() && !std::dynamic_pointer_cast<IVQDBTableInfo>(*tableEntry))
                        ++tableEntry;
                auto next = tableEntry == m_lstObjects.end() ? tableEntry : std::next(tableEntry);
                while (next != m_lstObjects.end() && !std::dynamic_pointer_cast<IVQDBTableInfo>(*next))
                    ++next;
                firstGroup = false;
                if (tableEntry != m_lstObjects.end() && *tableEntry == object) {
                    groupStart = begin;
                    groupEnd = next;
                    break;
                }
                it = next;
            }
            result = m_pHost->ConvertObjectsI(groupStart, groupEnd);
            if (result != 0)
                CLogWrapper::WriteTraceF("m_Morvane->ConvertObjectsI returned error (%d)\n", result);
        }
    } catch (const std::exception& e) {
        CLogWrapper::WriteTraceF("\nTablesExporterAssessment> fail: exception (%s)\n", e.what());
        return -2;
    } catch (...) {
        CLogWrapper::WriteTraceF("\nTablesExporterAssessment: %s\n", Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTrace(CProfilerWrapper::GetCallStack(10));
        return -2;
    }
    return result;
}
