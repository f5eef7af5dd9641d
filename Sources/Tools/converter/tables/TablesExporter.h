// The single-threaded tables exporter: after the objects of a run are
// converted, it walks the selected tables in dependency order on the
// converter's thread and, for each, has the export library write the data
// files, generates the table's DDL and load commands, writes its block of
// the log and records its result. It also answers the data exporter as its
// owner (nested-table columns, primary keys).
#pragma once

#include "driver/ITablesExporter.h"
#include "interfaces/IDataExporterOwner.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "strings/U8CString.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <memory>
#include <vector>

class Morvane;
class IMorvane;
class IDataExporter;
class IDataExporterManager;
class ILog;
class IVQDBObjectInfo;
class IVQDBTableInfo;

class CTablesExporter : public ITablesExporter, public IDataExporterOwner {
public:
    struct NestedTable {
        Vqe::U8CString columnName;
        Vqe::U8CString tableName;
        std::uint64_t columnId = 0;
    };

    // The host gives settings, paths, names and callbacks; the data
    // exporter is used for every table.
    CTablesExporter(Morvane* host, std::shared_ptr<IDataExporter> dataExporter);
    // As the run makes it: the data exporter from the manager, initialised
    // with this owner and the log, reading through the session's
    // result-set connection.
    CTablesExporter(Morvane* host, const std::shared_ptr<IDataExporterManager>& exporters, std::shared_ptr<ILog> log);
    ~CTablesExporter() override;

    int ExportTables(VQDBObjectInfoListPtr objects) override;
    TableList GetTableLists() override;
    std::uint64_t GetTotalTabExported() override { return m_nTotalTabExported; }

    void AddNestedTable(const char* column, const char* table, unsigned long position) override;
    bool GetColumWithPrimaryKey(std::shared_ptr<IVQDBTableInfo> table, Vqe::U8CString& column) const override;
    // The rows of the table being exported so far, in the report (and so in
    // the wizard's status tree and bar) while its data step runs.
    void RowsExportedSoFar(std::uint64_t rows) override;

    // ---- table set preparation ----
    int SetAllTables();
    void AddTargetTablesNames();
    int ProcessRowSearch(VQDBObjectInfoList& list);
    int FindPrimaryKeys(VQDBObjectInfoList& list);
    Vqe::U8CString SetOutPutTableInfo(std::shared_ptr<IVQDBTableInfo> table);
    void SetOutputFilename(std::shared_ptr<IVQDBObjectInfo> table, const Vqe::U8CString& name);
    // The name (without extension) of a table's data files, from the name
    // the rules made of it: cleaned for a file name, unique in the run and
    // the same each time one catalogue table asks. The serial and the
    // parallel export both name their files here.
    static Vqe::U8CString TableFilesName(Morvane& host, const std::shared_ptr<IVQDBDatabaseSession>& session,
                                         const std::shared_ptr<IVQDBObjectInfo>& table, const Vqe::U8CString& name);
    void SetTableColumns(std::shared_ptr<IVQDBTableInfo> table);
    // A failed table leaves no data file and no script that loads one: the
    // files the host (or a parallel table's proxy) names for it go, and its
    // import script in `scriptFolder`.
    static void RemoveLoadFiles(IMorvane& host, const char* scriptFolder, const std::string& logName);
    // A table whose structure was read from the source only in part is
    // failed before anything of it is written: the line that names it and
    // why goes to the log and the screen, and the report counts its error.
    // False for a table read whole. Both tables exporters fail it so.
    static bool FailUnreadStructure(const std::shared_ptr<IVQDBTableInfo>& table, const std::string& logName);
    // A converted table's data files go into the run's marker, which the
    // launcher checks them against, and their size in bytes into the
    // table's "DataBytes": the general script starts the largest loads
    // first.
    static void RecordDataFiles(IMorvane& host, const char* scriptFolder,
                                const std::shared_ptr<IVQDBTableInfo>& table);
    // A failed table's error in the report: the first error line its steps
    // wrote (the driver's message, the rule's reason), with the table's
    // name in front where the line does not name it; the step's general
    // words where none was written. Nothing is added when the table has
    // its error in the report already.
    static void ReportFailure(const std::shared_ptr<IVQDBTableInfo>& table, const std::string& logName,
                              const std::string& loggedError, bool dataStep);
    // The data files the host (or a parallel table's proxy) names for the
    // table it holds, which its export is about to write.
    static std::vector<std::string> DataFilesOf(IMorvane& host, const char* scriptFolder);
    // Without /NSTOP a run ends at its first failed table: the dirty tables
    // it left (and their sub-objects, listed among them) count as not
    // processed and are named in the log. Both tables exporters stop so.
    static void MarkNotProcessed(Morvane& host, const std::shared_ptr<IVQDBTableInfo>& failed,
                                 VQDBObjectInfoList::const_iterator first, VQDBObjectInfoList::const_iterator last);

    // ---- Oracle nested tables ----
    // Exports one nested table of `table` into data files of its own; the
    // data exporter's result.
    int ExportDataFromNestedTab(std::shared_ptr<IVQDBTableInfo> table, const NestedTable& nested);

    // ---- DB2-for-i multi-member files ----
    // Registers the members of one base table as tables of their own; 0 or
    // an ODBC result.
    int ConvertMultiMemberedTable(std::shared_ptr<IVQDBTableInfo> object);
    // The DDL text of a base table rewritten for one of its members.
    static std::string RewriteMemberScript(const std::string& script, const std::string& baseSchema,
                                           const std::string& baseName, const std::string& memberSchema,
                                           const std::string& memberName);

    // ---- export queries ----
    void GetTableObjectSchemaName(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString& schema,
                                  Vqe::U8CString& table) const;
    Vqe::U8CString GetQueryWithColumnNames(std::shared_ptr<IVQDBObjectInfo> object) const;
    void WarnOfSqliteBlobs(const std::shared_ptr<IVQDBObjectInfo>& table,
                           const std::vector<std::pair<std::string, std::string>>& columns) const;
    void GetDataQuery(std::shared_ptr<IVQDBObjectInfo> object, bool omitSchema, Vqe::U8CString& query) const;
    Vqe::U8CString GetTableDataQuery(std::shared_ptr<IVQDBObjectInfo> table) const;

    // ---- the walk ----
    int ConvertTable(std::shared_ptr<IVQDBTableInfo> table, VQDBObjectInfoList::iterator first,
                     VQDBObjectInfoList::iterator last);
    void WriteLogForTable();
    int WriteToListFile(std::shared_ptr<IVQDBTableInfo> table);
    int SetNextITableInfo(VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last);
    VQDBObjectInfoList::iterator GetFirstTable(VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last);

    const VQDBObjectInfoList& GetObjectList() const { return m_lstTables; }
    const std::map<Vqe::U8CString, Vqe::U8CString>& GetPrimaryKeys() const { return m_mapPrimaryKeys; }

private:
    Morvane* m_pHost;
    std::shared_ptr<IVQDBDatabaseSession> m_spSession;
    VQDBObjectInfoListPtr m_spObjects;
    std::vector<NestedTable> m_vecNestedTables;
    // The table whose rows the data exporter is reading; null between them.
    std::shared_ptr<IVQDBTableInfo> m_exportingTable;
    std::shared_ptr<IDataExporter> m_spDataExporter;
    std::map<Vqe::U8CString, Vqe::U8CString> m_mapPrimaryKeys;
    VQDBObjectInfoList m_lstTables;
    std::uint64_t m_nTotalTabExported = 0;
};
