// A host, owner and log for driving the exporter in tests: the host
// answers the few questions the export path asks with settings a test
// sets; the log is the tests' recording sink.
#pragma once

#include "testing/HostStub.h"

#include "support/RecordingLog.h"

#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporterOwner.h"
#include "interfaces/KrvOut.h"
#include "interfaces/StrColDelimiter.h"

#include <map>
#include <memory>
#include <string>

// A test changes the public fields directly and the getters return their current values, so a
// setting may be altered between two calls. The setters write to the same fields, which lets a
// test read back what the exporter changed.
class ExportTestHost : public HostStub {
public:
    // Gives a host that works without further setup: PostgreSQL on both sides and a comma as the
    // first column delimiter. Tests for another DBMS overwrite source or target afterwards.
    ExportTestHost() : delim(DB_VERSION_INFO{})
    {
        source.dbmsType = VQDB_DB_POSTGRESQL;
        target.dbmsType = VQDB_DB_POSTGRESQL;
        delim.m_colDelimiter[0] = ',';
    }

    DB_VERSION_INFO source;
    DB_VERSION_INFO target;
    // Mutable because GetDelim() is const yet hands out a pointer through which the delimiter can
    // be changed. Such a change stays in the host and is seen by later calls.
    mutable StrColDelimiter delim;
    KRV_OUT format = static_cast<KRV_OUT>(0);
    std::string dir;
    std::string filesName = "table";
    std::string outTextFileName;
    std::string tableName;
    // The type reported for a column that has no entry in columnTypes.
    std::string columnType = "TEXT";
    bool ddlOnly = false;
    bool multiExport = false;
    bool nonStop = false;
    // Settings of the export engine.
    std::map<std::string, std::string> columnTypes;  // target type by column name; else columnType
    // The options file's yes/no answers by key (1 No, 0 Yes); -1 for any other.
    std::map<std::string, long> iniLogic;
    std::shared_ptr<IVQDBDatabaseSession> session;
    bool resolveConflicts = false;
    bool lobsInside = true;
    bool utf16 = false;
    bool columnNamesFirst = false;
    bool removeNewline = false;
    bool convertEmptyToNull = false;
    bool sqlplusToDate = false;
    bool sqlplusExit = false;
    std::string lobDir;
    std::string impLobDir;
    std::string stmtDel = ";";
    std::string replaceNewline;
    std::string datetimeFormat;
    long partSize = 0;
    long delPartSize = 0;
    long startRow = 1;
    long maxRows = -1;
    long fixGaps = 0;
    long commitCount = 0;
    short importSystem = 2;
    char decPoint = 0;
    // Counted from 0, as is delPart. Both feed GetOutputDataFileFullName(), where 0 adds no number
    // to the name and 1 adds a 2.
    int dataPart = 0;
    int delPart = 0;
    bool needDelFile = false;
    Vqe::U8CString conflictFile;

    bool IsTraceMode() const override { return true; }
    StrColDelimiter* GetDelim() const override { return &delim; }
    // Like the other getters returning const char*, this points into the field itself. The pointer
    // holds only until the string is changed or the host is destroyed, so a caller that needs it
    // longer must copy the text.
    const char* GetDir() override { return dir.c_str(); }
    const char* GetOutFilesName() override { return filesName.c_str(); }
    const char* GetOutTextFileName() override { return outTextFileName.c_str(); }
    bool GetOutTextFileNameDefined() override { return !outTextFileName.empty(); }
    const char* GetBooleanRepresentation() override { return "Default"; }
    bool GetDDLOnly() const override { return ddlOnly; }
    bool GetNonStop() override { return nonStop; }
    KRV_OUT GetOutFormat() const override { return format; }
    void SetOutFormat(KRV_OUT f) override { format = f; }
    DB_VERSION_INFO GetInSourceDB() const override { return source; }
    DB_VERSION_INFO GetOutTargetDB() const override { return target; }
    // The first argument is ignored, so a key has the same answer whichever section is asked for.
    long GetIniValueLogic(const char*, const char* key) const override
    {
        // A null key is caught before the lookup, because building the std::string for find() from
        // a null pointer is undefined. It then counts as not found and gives -1.
        const auto found = key ? iniLogic.find(key) : iniLogic.end();
        return found == iniLogic.end() ? -1 : found->second;
    }
    // The object is not looked at: this, GetOutTableName() and GetObjectLogName() all return
    // tableName, so a test that exports several tables has to change the field in between.
    Vqe::U8CString GetObjectFullName(int, std::shared_ptr<IVQDBObjectInfo>) override { return tableName; }
    Vqe::U8CString GetOutTableName(std::shared_ptr<IVQDBObjectInfo>, bool, bool) const override { return tableName; }
    Vqe::U8CString GetObjectLogName(std::shared_ptr<IVQDBObjectInfo>) override { return tableName; }
    // Returns the name unchanged, so names in the output are the ones the test put in.
    Vqe::U8CString GetTranslatedName(const char* name, const char*, unsigned long) override { return name; }
    bool IsDefaultTargetDataTypeMapping(std::shared_ptr<IColumnDescription>) override { return true; }
    bool CheckEnableMultiExport() const override { return multiExport; }

    Vqe::U8CString GetTableColumnType(const char*, std::shared_ptr<IColumnDescription> column) override
    {
        // A null column is treated like one without an entry and gets columnType. With the entry
        // "id" set to "INT", column id gives INT and every other column the default TEXT.
        const auto found = column ? columnTypes.find(column->GetColName()) : columnTypes.end();
        return found == columnTypes.end() ? Vqe::U8CString(columnType) : Vqe::U8CString(found->second);
    }
    std::shared_ptr<IVQDBDatabaseSession> GetDatabaseSession() override { return session; }
    bool GetResolveDelimiterConflicts() override { return resolveConflicts; }
    bool GetPlaceLOBsInsideText() override { return lobsInside; }
    bool GetSaveTableInUTF16() override { return utf16; }
    bool ColumnNamesFirstRow() override { return columnNamesFirst; }
    bool GetRemoveNewline() override { return removeNewline; }
    bool GetConvertEmptyString2NULL() override { return convertEmptyToNull; }
    bool GetSqlplusToDate() override { return sqlplusToDate; }
    bool GetSqlplusExitCmd() override { return sqlplusExit; }
    const char* GetLobDir() const override { return lobDir.c_str(); }
    const char* GetImpLOBDir() const override { return impLobDir.c_str(); }
    const char* GetStmtDel() override { return stmtDel.c_str(); }
    const char* GetReplaceNewline() override { return replaceNewline.c_str(); }
    const char* GetDatetimeFormat() override { return datetimeFormat.c_str(); }
    const char* GetDateFormat() override { return ""; }
    const char* GetTimeFormat() override { return ""; }
    long GetDataFilePartSize() const override { return partSize; }
    long GetDelDataFilePartSize() const override { return delPartSize; }
    long GetStartRow() override { return startRow; }
    long GetMaxRows() const override { return maxRows; }
    long GetFixColumnGaps() override { return fixGaps; }
    long GetInsCommitCount() override { return commitCount; }
    short GetImportSystem() const override { return importSystem; }
    char GetDecPoint() const override { return decPoint; }
    int GetDataFilePartCurrent() const override { return dataPart; }
    // Moving to another part changes the name that GetOutputDataFileFullName() returns next, so
    // the order of the two calls matters.
    void SetDataFilePartCurrent(int part) override { dataPart = part; }
    int GetDelDataFilePartCurrent() const override { return delPart; }
    void SetDelDataFilePartCurrent(int part) override { delPart = part; }
    void SetNeedDelFile(bool need) override { needDelFile = need; }
    bool GetNeedDelFile() override { return needDelFile; }
    Vqe::U8CString GetConflictDataFile() const override { return conflictFile; }
    void SetConflictDataFile(Vqe::U8CString file) override { conflictFile = file; }
    // The converter's naming: the data file, then "<name>2.txt" and on;
    // part -1 names the conflict file's current part ("<name>_del.txt", ...).
    Vqe::U8CString GetOutputDataFileFullName(int part) const override
    {
        // With an empty dir the name stays relative; adding the slash regardless would point at
        // the root directory.
        const std::string folder = dir.empty() ? std::string() : dir + "/";
        // The explicit file name applies only to the first data part. With outTextFileName "a.dat"
        // and dataPart 1 the result is table2.txt, so later parts do not overwrite the first file.
        if (part != -1 && dataPart == 0 && !outTextFileName.empty())
            return folder + outTextFileName;
        // Only -1 is special. Any other argument selects the data file, and its number comes from
        // dataPart, not from the argument.
        const int n = part == -1 ? delPart : dataPart;
        // With dir "out" and the default filesName, dataPart 0 gives out/table.txt and dataPart 1
        // gives out/table2.txt. For part -1 with delPart 2 it is out/table_del3.txt.
        return folder + filesName + (part == -1 ? "_del" : "") + (n == 0 ? std::string() : std::to_string(n + 1)) + ".txt";
    }
};

// Minimal owner: nested tables reported to it are dropped, and no table has a primary key column,
// in which case the name argument is left untouched.
class ExportTestOwner : public IDataExporterOwner {
public:
    void AddNestedTable(const char*, const char*, unsigned long) override {}
    bool GetColumWithPrimaryKey(std::shared_ptr<IVQDBTableInfo>, Vqe::U8CString&) const override { return false; }
};

// The log the exporters are handed: the tests' one recording sink, keeping
// every trace level.
inline std::shared_ptr<morvane::testing::RecordingSink> MakeExportLog()
{
    // Each call creates a new sink, so a test keeps the returned pointer to read back what was
    // logged through it.
    return std::make_shared<morvane::testing::RecordingSink>(255);
}
