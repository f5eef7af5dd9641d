// The host interface one table of a parallel export sees: its own
// out-files name, conflict data file, current data-file part and whether
// and in how many parts it has a conflict file, every other call passed
// to the shared driver. Calls that the driver answers from those values
// run under one process-wide lock with the proxy's values put into the
// driver for the call.
#pragma once

#include "interfaces/IMorvane.h"

#include <mutex>

class IMorvaneInternal;

class MorvaneProxyHub : public IMorvane {
public:
    // Takes the process-wide lock and puts the proxy's values into the
    // driver for its lifetime.
    class MorvaneProxyHubAgent {
    public:
        explicit MorvaneProxyHubAgent(const MorvaneProxyHub* proxy) : m_proxy(proxy)
        {
            m_proxy->Lock();
            m_proxy->PushStash();
        }
        ~MorvaneProxyHubAgent()
        {
            m_proxy->PopStash();
            m_proxy->UnLock();
        }
        MorvaneProxyHubAgent(const MorvaneProxyHubAgent&) = delete;
        MorvaneProxyHubAgent& operator=(const MorvaneProxyHubAgent&) = delete;

    private:
        const MorvaneProxyHub* m_proxy;
    };

    explicit MorvaneProxyHub(IMorvaneInternal* host) : m_host(host) {}
    ~MorvaneProxyHub() override;

    // The process-wide lock of the driver's shared work (the DDL thread
    // holds it for a table's DDL work).
    static std::mutex& SharedLock() { return m_mutex; }
    void Lock() const { m_mutex.lock(); }
    void UnLock() const { m_mutex.unlock(); }
    void PushStash() const;
    void PopStash() const;
    // Whether the tables of this source are each read by the serial data
    // exporter in their download thread instead of the parallel one's row
    // pipeline (the proxy then answers CheckEnableMultiExport with false,
    // which is what the export library chooses its exporter by).
    static bool SerialTableExport(const DB_VERSION_INFO& source);
    void SetOutFilesName(Vqe::U8CString name) { m_outFilesName = std::move(name); }
    // The table the proxy serves: the driver's current object for a call
    // made under the lock (the column-type mappings look up the current
    // table's columns; the DDL thread's table is another one).
    void SetTable(std::shared_ptr<IVQDBObjectInfo> table) { m_table = std::move(table); }
    // Takes the process-wide lock for the DDL work of the table and puts the
    // proxy's values into the driver; ReleaseLock (on the same thread) or
    // the destructor gives the lock back.
    IMorvaneInternal* ReleaseAfterExportData();
    void ReleaseLock();

    bool IsTraceMode() const override;
    StrColDelimiter* GetDelim() const override;
    char GetDecPoint() const override;
    const char* GetLobDir() const override;
    const char* GetSelectClause() override;
    const Vqe::U8CString& GetIniFilePath() override;
    const char* GetOutFilesName() override { return m_outFilesName.c_str(); }
    const char* GetOutTextFileName() override;
    bool GetOutTextFileNameDefined() override;
    const char* GetImpLOBDir() const override;
    const char* GetDir() override;
    const char* GetDateFormat() override;
    const char* GetTimeFormat() override;
    const char* GetDatetimeFormat() override;
    const char* GetReplaceNewline() override;
    const char* GetStmtDel() override;
    const char* GetBooleanRepresentation() override;
    const char* GetExcludeColList() override;
    bool GetUseODBCFloatConvert() override;
    long GetPrefetchRows() override;
    long GetInsCommitCount() override;
    bool GetDDLOnly() const override;
    bool GetNonStop() override;
    bool GetResolveDelimiterConflicts() override;
    bool GetConvertEmptyString2NULL() override;
    bool ColumnNamesFirstRow() override;
    bool GetPlaceLOBsInsideText() override;
    bool GetRemoveTrailSpacesVarchar() override;
    bool GetSqlplusToDate() override;
    bool GetRemoveNewline() override;
    bool GetSqlplusExitCmd() override;
    bool GetSaveTableInUTF16() override;
    bool GetDB2NativeTimestamp() override;
    KRV_OUT GetOutFormat() const override;
    void SetOutFormat(KRV_OUT format) override;
    short GetImportSystem() const override;
    long GetDataFilePartSize() const override;
    long GetDelDataFilePartSize() const override;
    long GetStartRow() override;
    long GetMaxRows() const override;
    long GetFixColumnGaps() override;
    void SetNeedDelFile(bool need) override { m_needDelFile = need; }
    bool GetNeedDelFile() override { return m_needDelFile; }
    int GetDataFilePartCurrent() const override { return m_dataFilePartCurrent; }
    void SetDataFilePartCurrent(int part) override { m_dataFilePartCurrent = part; }
    int GetDelDataFilePartCurrent() const override { return m_delDataFilePartCurrent; }
    void SetDelDataFilePartCurrent(int part) override { m_delDataFilePartCurrent = part; }
    std::shared_ptr<IVQDBDatabaseSession> GetDatabaseSession() override;
    DB_VERSION_INFO GetInSourceDB() const override;
    DB_VERSION_INFO GetOutTargetDB() const override;
    Vqe::U8CString GetOutputDataFileFullName(int part) const override;
    long GetIniValueLogic(const char* section, const char* key) const override;
    Vqe::U8CString GetObjectFullName(int kind, std::shared_ptr<IVQDBObjectInfo> object) override;
    Vqe::U8CString GetOutTableName(std::shared_ptr<IVQDBObjectInfo> object, bool omitSchema,
                                   bool withSchema) const override;
    Vqe::U8CString GetObjectLogName(std::shared_ptr<IVQDBObjectInfo> object) override;
    Vqe::U8CString GetTranslatedName(const char* name, const char* table, unsigned long kind) override;
    Vqe::U8CString GetTableColumnType(const char* text, std::shared_ptr<IColumnDescription> column) override;
    void SetUDTColumnType(std::shared_ptr<IColumnDescription> column) override;
    bool IsDefaultTargetDataTypeMapping(std::shared_ptr<IColumnDescription> column) override;
    std::vector<std::string> GetTargetTypesFromXML() override;
    std::vector<std::string> GetColumnNamesFromXML() override;
    Vqe::U8CString GetConflictDataFile() const override { return m_conflictDataFile; }
    void SetConflictDataFile(Vqe::U8CString file) override { m_conflictDataFile = std::move(file); }
    Vqe::U8CString GetOutTargetDBStr() const override;
    bool CheckEnableMultiExport() const override;
    bool GetConvertIdentityColumns() const override;

private:
    void PutValues() const;

    IMorvaneInternal* m_host;
    Vqe::U8CString m_outFilesName;
    Vqe::U8CString m_conflictDataFile;
    int m_dataFilePartCurrent = 0;
    // Whether the table's rows have a conflict file, and its last part.
    bool m_needDelFile = false;
    int m_delDataFilePartCurrent = 0;
    mutable Vqe::U8CString m_stashOutFilesName;
    mutable Vqe::U8CString m_stashConflictDataFile;
    mutable int m_stashDataFilePartCurrent = 0;
    mutable bool m_stashNeedDelFile = false;
    mutable int m_stashDelDataFilePartCurrent = 0;
    std::shared_ptr<IVQDBObjectInfo> m_table;
    mutable std::shared_ptr<IVQDBObjectInfo> m_stashCurrentObject;
    bool m_released = false;

    static std::mutex m_mutex;
};
