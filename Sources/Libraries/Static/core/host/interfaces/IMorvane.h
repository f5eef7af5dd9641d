// The converter's host interface as the table-data export library sees it.
// The converter hands libVQDataProcessor an IMorvane* (the driver itself, or
// one per-thread proxy per export worker) and the library reads every
// export setting through it, calling through the virtual table only: the
// operations, their argument and result types and their order are a
// contract between two deliverables. Never reorder; never insert.
//
// Texts returned as const char* are NUL-terminated UTF-8 that stays valid
// until the setting changes; an unset text setting is the empty text. The
// switch values (GetSelectClause, GetOutTextFileName) are null when absent.
#pragma once

#include "dbms/DBMSTypes.h"
#include "interfaces/KrvOut.h"
#include "strings/U8CString.h"

#include <memory>
#include <string>
#include <vector>

struct StrColDelimiter;
class IColumnDescription;
class IVQDBDatabaseSession;
class IVQDBObjectInfo;

class IMorvane {
public:
    // 0, 1
    virtual ~IMorvane() = default;

    virtual bool IsTraceMode() const = 0;                                   // 2
    virtual StrColDelimiter* GetDelim() const = 0;                          // 3
    virtual char GetDecPoint() const = 0;                                   // 4
    virtual const char* GetLobDir() const = 0;                              // 5
    virtual const char* GetSelectClause() = 0;                              // 6
    virtual const Vqe::U8CString& GetIniFilePath() = 0;                     // 7
    virtual const char* GetOutFilesName() = 0;                              // 8
    virtual const char* GetOutTextFileName() = 0;                           // 9
    virtual bool GetOutTextFileNameDefined() = 0;                           // 10
    virtual const char* GetImpLOBDir() const = 0;                           // 11
    virtual const char* GetDir() = 0;                                       // 12
    virtual const char* GetDateFormat() = 0;                                // 13
    virtual const char* GetTimeFormat() = 0;                                // 14
    virtual const char* GetDatetimeFormat() = 0;                            // 15
    virtual const char* GetReplaceNewline() = 0;                            // 16
    virtual const char* GetStmtDel() = 0;                                   // 17
    virtual const char* GetBooleanRepresentation() = 0;                     // 18
    virtual const char* GetExcludeColList() = 0;                            // 19
    virtual bool GetUseODBCFloatConvert() = 0;                              // 20
    virtual long GetPrefetchRows() = 0;                                     // 21
    virtual long GetInsCommitCount() = 0;                                   // 22
    virtual bool GetDDLOnly() const = 0;                                    // 23
    virtual bool GetNonStop() = 0;                                          // 24
    virtual bool GetResolveDelimiterConflicts() = 0;                        // 25
    virtual bool GetConvertEmptyString2NULL() = 0;                          // 26
    virtual bool ColumnNamesFirstRow() = 0;                                 // 27
    virtual bool GetPlaceLOBsInsideText() = 0;                              // 28
    virtual bool GetRemoveTrailSpacesVarchar() = 0;                         // 29
    virtual bool GetSqlplusToDate() = 0;                                    // 30
    virtual bool GetRemoveNewline() = 0;                                    // 31
    virtual bool GetSqlplusExitCmd() = 0;                                   // 32
    virtual bool GetSaveTableInUTF16() = 0;                                 // 33
    virtual bool GetDB2NativeTimestamp() = 0;                               // 34
    virtual KRV_OUT GetOutFormat() const = 0;                               // 35
    virtual void SetOutFormat(KRV_OUT format) = 0;                          // 36
    virtual short GetImportSystem() const = 0;                              // 37
    virtual long GetDataFilePartSize() const = 0;                           // 38
    virtual long GetDelDataFilePartSize() const = 0;                        // 39
    virtual long GetStartRow() = 0;                                         // 40
    virtual long GetMaxRows() const = 0;                                    // 41: -1 for all rows
    virtual long GetFixColumnGaps() = 0;                                    // 42
    virtual void SetNeedDelFile(bool need) = 0;                             // 43
    virtual bool GetNeedDelFile() = 0;                                      // 44
    virtual int GetDataFilePartCurrent() const = 0;                         // 45
    virtual void SetDataFilePartCurrent(int part) = 0;                      // 46
    virtual int GetDelDataFilePartCurrent() const = 0;                      // 47
    virtual void SetDelDataFilePartCurrent(int part) = 0;                   // 48
    virtual std::shared_ptr<IVQDBDatabaseSession> GetDatabaseSession() = 0; // 49
    virtual DB_VERSION_INFO GetInSourceDB() const = 0;                      // 50
    virtual DB_VERSION_INFO GetOutTargetDB() const = 0;                     // 51
    // 52: 0 for the data file, -1 for the conflict (deleted rows) file.
    virtual Vqe::U8CString GetOutputDataFileFullName(int part) const = 0;
    // 53: 0 YES, 1 NO, 2 AUTO, -1 empty, missing or anything else.
    virtual long GetIniValueLogic(const char* section, const char* key) const = 0;
    virtual Vqe::U8CString GetObjectFullName(int kind, std::shared_ptr<IVQDBObjectInfo> object) = 0;  // 54
    virtual Vqe::U8CString GetOutTableName(std::shared_ptr<IVQDBObjectInfo> object, bool omitSchema,
                                           bool withSchema) const = 0;  // 55
    virtual Vqe::U8CString GetObjectLogName(std::shared_ptr<IVQDBObjectInfo> object) = 0;  // 56
    // 57: kind 17 (column) takes `table` as the column's table.
    virtual Vqe::U8CString GetTranslatedName(const char* name, const char* table, unsigned long kind) = 0;
    virtual Vqe::U8CString GetTableColumnType(const char* text, std::shared_ptr<IColumnDescription> column) = 0;  // 58
    virtual void SetUDTColumnType(std::shared_ptr<IColumnDescription> column) = 0;  // 59
    virtual bool IsDefaultTargetDataTypeMapping(std::shared_ptr<IColumnDescription> column) = 0;  // 60
    virtual std::vector<std::string> GetTargetTypesFromXML() = 0;  // 61
    virtual std::vector<std::string> GetColumnNamesFromXML() = 0;  // 62
    virtual Vqe::U8CString GetConflictDataFile() const = 0;         // 63
    virtual void SetConflictDataFile(Vqe::U8CString file) = 0;      // 64
    virtual Vqe::U8CString GetOutTargetDBStr() const = 0;           // 65
    virtual bool CheckEnableMultiExport() const = 0;                // 66
    virtual bool GetConvertIdentityColumns() const = 0;             // 67
};
