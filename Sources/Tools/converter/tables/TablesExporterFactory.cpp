// How the run gets its tables exporter.
#include "tables/TablesExporter.h"
#include "tables/TablesExporterAssessment.h"
#include "tables/parallel/TablesExporterMulti.h"

#include "driver/Morvane.h"

#include "interfaces/IDBConnectionManager.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IDataExporterManager.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RulesFolder.h"

#include <stdexcept>

// The target constructor has finished before this body runs, so m_spSession is already usable
// here. A null manager leads to a null data exporter and so to the logic_error below.
CTablesExporter::CTablesExporter(Morvane* host, const std::shared_ptr<IDataExporterManager>& exporters,
                                 std::shared_ptr<ILog> log)
    : CTablesExporter(host, exporters ? exporters->Factory(host) : nullptr)
{
    if (!m_spDataExporter)
        throw std::logic_error("CTablesExporter: the export library gave no data exporter");
    // The data exporter gets a bare pointer to an object still under construction, so it must not
    // ask for shared ownership of it in this call.
    m_spDataExporter->Initialization(host, m_spSession, this, std::move(log));
    // A host without a connection manager simply gets no extra connection.
    if (auto connections = host->GetDBConnectionManager())
        m_spDataExporter->InitAddConnection(connections->CreateConnectToDataBase(CONNECTION_RESULT_SET));
}

std::shared_ptr<ITablesExporter> ITablesExporter::Factory(Morvane* host, std::shared_ptr<IDataExporterManager> exporters,
                                                          std::shared_ptr<ITableStatisticExporterManager> statistics,
                                                          std::shared_ptr<ILog> log)
{
    // Assessment is tested first and so wins over the side-by-side export; the exporters argument
    // goes unused on that path.
    if (GetAssessorIsParentOpt())
        return std::make_shared<CTablesExporterAssessment>(host, std::move(statistics), std::move(log));
    if (host->ExportTablesSideBySide())
        return std::make_shared<CTablesExporterMulti>(
            host, exporters, CTablesExporterMulti::DownloadThreads(host->GetDatabaseSession()), std::move(log));
    return std::make_shared<CTablesExporter>(host, exporters, std::move(log));
}

int Morvane::CreateTableExporter()
{
    // A second call keeps the exporter already made. The result is 0 either way, so a failure
    // shows only as an exception.
    if (!m_spTablesExporter)
        m_spTablesExporter =
            ITablesExporter::Factory(this, m_spDataExporterManager, m_spTableStatisticManager, m_spLog);
    return 0;
}
