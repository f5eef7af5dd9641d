// A run's end as the tables exporter sees it, without a server: the driver
// with known settings, model tables, and a data exporter that records what
// it is asked and answers with the results a test gives it.
#pragma once

#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IDataExporterManager.h"
#include "interfaces/IDataExporterOwner.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "objects/ObjectInfo.h"
#include "cache/CachedLists.h"
#include "runtime/plugins/DLL.h"
#include "testing/FakeSession.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tablestest {

class Table : public CObjectInfoT<0, IVQDBTableInfo> {
public:
    int get_ObjectsFromCache(long, std::shared_ptr<VQDBObjectList>&, const char*) override { return 300; }
    int get_Objects(long kind, std::shared_ptr<VQDBObjectList>& list, const char*) override
    {
        auto found = members.find(kind);
        if (found == members.end())
            return 300;
        list = found->second;
        return 0;
    }
    int CreateObjects(long, std::shared_ptr<VQDBObjectList>) override { return 0; }
    int CreateObjects(long, Vqe::U8CString) override { return 0; }
    Vqe::U8CString get_TableType() override { return "TABLE"; }
    int set_TableType(const Vqe::U8CString&) override { return 0; }

    std::map<long, std::shared_ptr<VQDBObjectList>> members;
};

std::shared_ptr<Table> MakeTable(const std::string& schema, const std::string& name);

// Records every export call; a table's result comes from `results` (0 when
// not given).
class RecordingExporter : public IDataExporter {
public:
    struct Call {
        std::string table;
        std::string query;
        bool ddlOnly;
        std::string outFiles;  // the host's out-files name at the call
    };
    int Initialization(IMorvane*, std::shared_ptr<IVQDBDatabaseSession>, IDataExporterOwner*,
                       std::shared_ptr<ILog>) override
    {
        return 0;
    }
    void InitAddConnection(std::shared_ptr<IDBConnection>) override {}
    int ExportData(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query) override;
    int ExportDataDdlOnly(std::shared_ptr<IVQDBTableInfo> table, bool, const Vqe::U8CString& query) override;
    unsigned long GetLOBFilesCount() const override { return 0; }
    unsigned long GetLastNotSkippedCol() const override { return static_cast<unsigned long>(columns.size()); }
    std::shared_ptr<IVQDBColumnInfo> GetIdentityColumn() const override { return nullptr; }
    std::shared_ptr<IColumnDescription> GetColumnDescription(unsigned long position) const override
    {
        return position < columns.size() ? columns[position] : nullptr;
    }
    int GetCountColumnLong() const override { return 0; }

    std::vector<Call> calls;
    std::map<std::string, int> results;
    // Nested-table columns (column, parent) reported to the owner while a
    // table's data is exported.
    IDataExporterOwner* owner = nullptr;
    Morvane* host = nullptr;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> nested;
    std::vector<std::shared_ptr<IColumnDescription>> columns;
};

// The driver with a PostgreSQL source and a MySQL target, its output in a
// folder, no DDL and no command files unless a test turns them on; the
// rules' name translation answers the bare name.
class ExportDriver : public Morvane {
public:
    ExportDriver();
    Vqe::U8CString TranslateScript(const Vqe::U8CString& text) const override;

    using Morvane::m_spDatabaseSession;
    using Morvane::m_spTargetDB;
    using Morvane::m_inSourceDB;
    using Morvane::m_dirExportFiles;
    using Morvane::m_tabLst;
    using Morvane::m_nonStop;
    using Morvane::m_startRow;
    using Morvane::m_noDDL;
    using Morvane::m_noCmd;
    using Morvane::m_ddlOnly;
    using Morvane::m_generateVersionTimestamp;
    using Morvane::m_signVerInfo;
    using Morvane::m_outFormat;
    using Morvane::m_dataFilePartCurrent;
    using Morvane::m_spConnectionManager;
    using Morvane::m_spDataExporterManager;

    std::shared_ptr<VQDBTesting::FakeSession> session;

private:
    static constexpr const char* kArgv[] = {"Morvane", nullptr};
};

// The program's one SQLite data source and its file: the driver manager
// keeps the first file a data source name was read with, so every test of
// the program shares it and adds its own tables.
const std::string& SqliteDsn();
std::string SqliteFile();

// A list of the given objects as the run hands them over.
VQDBObjectInfoListPtr MakeList(const std::vector<std::shared_ptr<IVQDBObjectInfo>>& objects);

// An object of the data export library, loaded by path as the program loads
// it (CreationObject names its creation object). The program lets its run's
// session go before the library (Morvane::Destroy); a test's session and
// model objects, which hold option values the library made, can outlive the
// object's local, so the library stays loaded for the test program's life,
// through the leak check at its exit (the handle is never released).
template <class T>
std::shared_ptr<T> LoadDataProcessor(const char* creationObject)
{
    const std::string path = std::string(MORVANE_BIN_DIR) + "/libVQDataProcessor.so";
    static const auto* const kept = new std::shared_ptr<IDataExporterManager>(
        Vqe::DLL::createInstance<IDataExporterManager>(path, "CreateInstanceIDataExporterManager"));
    (void)kept;
    return Vqe::DLL::createInstance<T>(path, creationObject);
}

} // namespace tablestest
