// The tables exporter of an assessment run: no rows leave the source; each
// selected table's row count and data size are collected on a connection
// of its own, recorded, and the table's objects are converted.
#pragma once

#include "driver/ITablesExporter.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"

#include <cstdint>
#include <memory>

class Morvane;
class ITableStatisticExporterManager;
class ILog;

class CTablesExporterAssessment : public ITablesExporter {
public:
    CTablesExporterAssessment(Morvane* host, std::shared_ptr<ITableStatisticExporterManager> statistics,
                              std::shared_ptr<ILog> log);

    int ExportTables(VQDBObjectInfoListPtr objects) override;
    TableList GetTableLists() override { return m_lstStatTables; }
    std::uint64_t GetTotalTabExported() override { return m_nTotalTabExported; }

    int PrepareStatTable();
    int CollectTableStat();

private:
    Morvane* m_pHost;
    std::shared_ptr<ITableStatisticExporterManager> m_spStatManager;
    std::shared_ptr<ILog> m_spLog;
    TableList m_lstStatTables;
    std::uint64_t m_nTotalTabExported = 0;
    VQDBObjectInfoList m_lstObjects;
    VQDBObjectInfoListPtr m_spObjects;
};
