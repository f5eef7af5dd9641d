#include "entry/Managers.h"

#include "exporter/VQDataExporter.h"
#include "parallel/VQDataExporterMulti.h"
#include "statistics/TableStatistic.h"

#include "interfaces/IMorvane.h"
#include "interfaces/ITableStatisticExporter.h"
#include "runtime/plugins/PluginExport.h"

#include <stdexcept>

std::shared_ptr<IDataExporter> CDataExporterManager::Factory(IMorvane* host)
{
    if (host && host->CheckEnableMultiExport())
        return std::make_shared<VQDataExporterMulti>();
    return std::make_shared<VQDataExporter>();
}

std::shared_ptr<ITableStatisticExporter> CTableStatisticManager::Factory(IMorvane*)
{
    return std::make_shared<CTableStatisticExporter>();
}

IDataExporterManager* pluginCreateInstanceIDataExporterManager()
{
    return new CDataExporterManager;
}

ITableStatisticExporterManager* pluginCreateInstanceITableStatisticExporterManager()
{
    return new CTableStatisticManager;
}

// The creation objects the plug-in loader reads by name: weak, exported and
// kept in the section where exported aliases of shared libraries live.
extern "C" {
VQE_PLUGIN_EXPORT __attribute__((weak, section("boostdll"))) IDataExporterManager* (*CreateInstanceIDataExporterManager)() =
    &pluginCreateInstanceIDataExporterManager;
VQE_PLUGIN_EXPORT __attribute__((weak, section("boostdll")))
ITableStatisticExporterManager* (*CreateInstanceITableStatisticExporterManager)() =
    &pluginCreateInstanceITableStatisticExporterManager;
}
