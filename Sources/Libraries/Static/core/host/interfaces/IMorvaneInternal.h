// The converter driver's interface for the converter's own parts (DDL and
// import-script writers, object writers, report writers, the conversion
// loop and the tables exporters). It extends the export library's host
// interface IMorvane, whose operations keep their slots; the operations
// below follow them in this order, which the converter's separately built
// parts rely on. Never reorder; never insert.
#pragma once

#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBList.h"
#include "interfaces/IVQDBObjectInfo.h"

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <memory>

// Forward declarations are enough here because the operations below use these types only as
// pointers, inside shared_ptr or, for CSystemError, as a declared return type. A source file that
// looks inside one of them, or calls GetSysError, must include the header that defines it.
class PathManager;
class CVQCommandLineParser;
class CSystemError;
class PasswordManger;
class ProgressController;
class IDBConnectionManager;
class IVQDBSQLConverter2;
class IVQDBSQLTranslatorInfo;
class IVQDBDatabaseInfo2;
class IVQDBTableInfo;

// The model's shared object list, under the name the host interface's users
// know it by.
using VQDBObjectInfoListShared = VQDBObjectInfoListPtr;

// The slot numbers carry on from the base: IMorvane ends at 67, so the first operation here is 68.
// An operation appended to IMorvane would therefore also shift this whole table, turning 68 into
// 69 and so on, and separately built callers would land on the wrong function. The export library
// holds plain IMorvane pointers, some of them per-thread proxies, so such a pointer must not be
// cast down to this type unless it is known to be the driver.
class IMorvaneInternal : public IMorvane {
public:
    // Overrides the base destructor and so reuses slots 0 and 1. It adds no slot of its own, which
    // keeps the next operation at 68.
    ~IMorvaneInternal() override = default;

    // Paths, files and names of the run.
    virtual PathManager* GetPathManager() = 0;                              // 68
    virtual const char* GetDirExportFiles() = 0;                            // 69
    // The matching getter is GetOutFilesName in slot 8 of the base. A pointer taken from that
    // getter before this call must not be used after it, since such texts stay valid only until
    // the setting changes.
    virtual void SetOutFilesName(const Vqe::U8CString& name) = 0;           // 70
    // Returns a reference and not a copy, so a caller that needs the text beyond the host's
    // lifetime has to copy it.
    virtual const Vqe::U8CString& GetSignVerInfo() = 0;                     // 71
    virtual const char* GetGeneralCmdFile() = 0;                            // 72
    virtual const char* GetImpDir() = 0;                                    // 73
    virtual const char* GetUnixShellLocation() = 0;                         // 74
    virtual const char* GetUserName() = 0;                                  // 75
    virtual const char* GetCodePage() = 0;                                  // 76
    virtual const char* GetTargetDBVersion() = 0;                           // 77
    virtual const char* GetDatasource() = 0;                                // 78
    // Test the result for null before treating it as text. An unset text setting is normally the
    // empty text, but this one follows the switch values such as GetSelectClause.
    virtual const char* GetSelectClauseFile() = 0;                          // 79: null when /SF is absent
    virtual const char* GetPathTableNamesFile() = 0;                        // 80
    virtual bool GetIsTestEnvNear() = 0;                                    // 81
    virtual bool GetNoDDL() = 0;                                            // 82
    virtual bool GetNoCmd() = 0;                                            // 83
    virtual bool GetMySQLSynonymDelim() = 0;                                // 84
    virtual bool GetExportConstraintsForQueries() = 0;                      // 85
    virtual long GetBatchSize() = 0;                                        // 86
    virtual Vqe::U8CString GetCmdPrefix() = 0;                              // 87
    // 88: opens a script file; null (after an error line naming `action`)
    // when it cannot be opened. The caller owns and closes the file.
    virtual FILE* CreateOutFile(const char* path, const char* action) = 0;
    // The getter is GetSqlplusExitCmd in slot 32 of the base. The export library can thus read
    // this switch, while changing it is open only to the converter's own parts.
    virtual void SetSqlplusExitCmd(bool on) = 0;                            // 89
    virtual bool GetTableWithConstraints() = 0;                             // 90
    virtual void SetTableWithConstraints(bool on) = 0;                      // 91
    virtual bool GetGenerateVersionTimestamp() = 0;                         // 92
    virtual void SetGenerateVersionTimestamp(bool on) = 0;                  // 93
    virtual bool GetTableWithIndexes() = 0;                                 // 94
    virtual void SetTableWithIndexes(bool on) = 0;                          // 95
    virtual const char* GetLogMes() = 0;                                    // 96
    virtual void SetLogMes(const char* text) = 0;                           // 97
    virtual void SetInternalStageNumber(int stage) = 0;                     // 98
    virtual time_t GetEndTime() = 0;                                        // 99
    // 100: writes one converted object (its option "TargetScript") to its
    // output file; the last argument is not read.
    virtual int WriteObject(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString fileItem,
                            Vqe::U8CString schema, Vqe::U8CString name, const char* unused) = 0;
    // 101: printf-style into an open file.
    virtual int WriteObject(FILE* file, const char* format, ...) = 0;
    // 102: a script text into an open file, in the target encoding; bytes written.
    virtual long WriteObject(FILE* file, Vqe::U8CString& text) = 0;
    virtual Vqe::U8CString ConversionStatusToString(int status) = 0;                       // 103
    virtual int GetObjectConversionStatus(std::shared_ptr<IVQDBObjectInfo> object) = 0;    // 104
    virtual std::shared_ptr<IVQDBSQLConverter2> GetSQLConverter() = 0;                     // 105
    virtual void SetTranslatorInfo(std::shared_ptr<IVQDBSQLTranslatorInfo> info) = 0;      // 106
    virtual std::shared_ptr<IVQDBSQLTranslatorInfo> GetTranslatorInfo() = 0;               // 107
    virtual CVQCommandLineParser* GetComLineParser() = 0;                                  // 108
    // The caller gets a snapshot: changes to the copy do not reach the host, and later changes in
    // the host do not show in the copy.
    virtual CSystemError GetSysError() = 0;                                                // 109: a copy
    virtual bool CheckNotSupportedMap(long objectType) = 0;                                // 110
    virtual short GetImportOrder() = 0;                                                    // 111
    virtual Vqe::U8CString GetTargetTableName(std::shared_ptr<IVQDBObjectInfo> object, bool omitSchema) = 0;  // 112
    // There is no table argument, so equal column names in two tables cannot be told apart here.
    // Use GetTranslatedColName, or GetTranslatedName with kind 17, when the table matters.
    virtual Vqe::U8CString GetTranslatedObjectName(const char* name, unsigned long kind) const = 0;         // 113
    // The column comes first and the table second, as in GetTranslatedName. Both are plain const
    // char*, so swapped arguments compile without a warning.
    virtual Vqe::U8CString GetTranslatedColName(const char* column, const char* table) const = 0;           // 114
    // Both iterators must come from the same list object. CreateFlatObjectList and
    // SortTableListByDepend return their lists by value, so store the result in a variable and
    // take begin and end from that; calling the function once for each iterator would give
    // positions in two different temporary lists.
    virtual int ConvertObjectsI(VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last) = 0; // 115
    virtual void GetRealSourceAndTargetNames(Vqe::U8CString& source, Vqe::U8CString& target) = 0;          // 116
    // Do not keep a pointer from GetOutTextFileName across this call or NewOutTextFileName,
    // because both change the setting behind it. GetOutTextFileName gives null when there is no
    // name, so callers must be ready for that afterwards.
    virtual void CleanOutTextFileName() = 0;                                                               // 117
    // 118: the name followed by ".txt" becomes the out-text file name.
    virtual const char* NewOutTextFileName(const char* name, std::size_t length) = 0;
    virtual void SetFileNames(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString name) = 0;           // 119
    virtual Vqe::U8CString GetTargetServerName(const char* section) = 0;                                   // 120
    // The five results come back through references of one type, in the order host, database,
    // port, user, password. A mix-up compiles silently.
    virtual void GetSourceDBConnectionInfo(const char* section, Vqe::U8CString& host, Vqe::U8CString& database,
                                           Vqe::U8CString& port, Vqe::U8CString& user,
                                           Vqe::U8CString& password) = 0;                                  // 121
    virtual void WriteConstraintsFileHeader(Vqe::U8CString& text, const Vqe::U8CString& target,
                                            time_t time) = 0;                                              // 122
    // The order differs from GetSourceDBConnectionInfo: database comes straight after the section,
    // and there is no host or port. Those two have operations of their own, GetTargetServerName
    // and GetTargetPort.
    virtual void GetTargetDBLoginInfo(const char* section, Vqe::U8CString& database, Vqe::U8CString& user,
                                      Vqe::U8CString& password) const = 0;                                 // 123
    // The input is const and stays as it is; the result is the returned text. The
    // disconnect-script writers below work the other way, through a reference they are given.
    virtual Vqe::U8CString TranslateScript(const Vqe::U8CString& text) const = 0;                          // 124
    virtual void WriteSAPHANADisconnectScript(Vqe::U8CString& text) = 0;                                   // 125
    // Shares its signature with the writers in slots 134 to 136, but must stay apart from them.
    // Moving slot 134 up beside this one, for example, would push 127 to 128 and shift each slot
    // up to 133 as well.
    virtual Vqe::U8CString WriteNetezzaDDLScript(const Vqe::U8CString& file, const Vqe::U8CString& table,
                                                 bool flag, int kind) = 0;                                 // 126
    virtual void WriteDB2DisconnectScript(Vqe::U8CString& text) = 0;                                       // 127
    virtual void SetSequenceNameInObjectList(const Vqe::U8CString& name) = 0;                              // 128
    // This and the next three operations take the same arguments: the data file first, then the
    // command file. Both are texts, so the compiler does not catch a swap.
    virtual void CreateVPostgresLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile, bool flag) = 0;  // 129
    virtual void CreateVerticaAnalyticDatabaseLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile,
                                                        bool flag) = 0;                                    // 130
    virtual void CreateGreenplumLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile, bool flag) = 0;  // 131
    virtual void CreateEnterpriseDBLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile, bool flag) = 0;  // 132
    virtual Vqe::U8CString WriteDatabaseSSLOption(const Vqe::U8CString& section) = 0;                      // 133
    virtual Vqe::U8CString WriteVPostgresDDLScript(const Vqe::U8CString& file, const Vqe::U8CString& table,
                                                   bool flag, int kind) = 0;                               // 134
    virtual Vqe::U8CString WriteGreenplumDDLScript(const Vqe::U8CString& file, const Vqe::U8CString& table,
                                                   bool flag, int kind) = 0;                               // 135
    virtual Vqe::U8CString WriteEnterpriseDBDDLScript(const Vqe::U8CString& file, const Vqe::U8CString& table,
                                                      bool flag, int kind) = 0;                            // 136
    // Takes its text by value and cannot alter the caller's variable, so the returned text has to
    // be used. It is not a yes or no answer.
    virtual Vqe::U8CString ValidateOutput(Vqe::U8CString text) = 0;                                        // 137
    virtual Vqe::U8CString GetHeaderCommandsForSQLfiles() = 0;                                             // 138
    virtual Vqe::U8CString GetOutputDataFileName(int part) const = 0;                                      // 139
    virtual Vqe::U8CString GetTargetPort(const char* section) = 0;                                         // 140
    // The same rule holds for the two iterators as in ConvertObjectsI: one list object, kept alive
    // and unchanged during the call.
    virtual int ExportObject(Vqe::U8CString& text, VQDBObjectInfoList::iterator first,
                             VQDBObjectInfoList::iterator last) = 0;                                       // 141
    // The result parameter `text` stands second, between the inputs, and not at the end of the
    // list.
    virtual void GetBinDirectory(const char* section, Vqe::U8CString& text, const char* program,
                                 const char* subfolder) = 0;                                               // 142
    virtual void WriteAnalyzeStats(Vqe::U8CString& text) = 0;                                              // 143
    // 144: `destination` holds the source's length plus three bytes.
    virtual void GetNormalizedPath(const char* source, char* destination, char quote) = 0;
    virtual Vqe::U8CString GetReportPath(const Vqe::U8CString& name) = 0;                                  // 145
    virtual Vqe::U8CString GetDataFilePath(const Vqe::U8CString& file) = 0;                                // 146
    // GetIniValueLogic gives -1 for an empty, a missing and an unrecognised value alike. A caller
    // that needs the text itself asks here.
    virtual Vqe::U8CString GetIniValueString(const char* section, const char* key) const = 0;              // 147
    // Although the method is const, the object it hands out is not, so changes made through the
    // pointer reach everyone who shares it.
    virtual std::shared_ptr<PasswordManger> GetPasswordManger() const = 0;                                 // 148
    // Reads what SetCurrentObject in slot 156 stored. There is one current object per host, so
    // code that sets another one for a nested step should put the previous one back.
    virtual std::shared_ptr<IVQDBObjectInfo> GetCurrentObject() = 0;                                       // 149
    // The manager caches nothing: each request for a connection makes a new one. Keep the
    // connection you were given instead of asking again, and check it for empty, which is the
    // answer to an unknown type.
    virtual std::shared_ptr<IDBConnectionManager> GetDBConnectionManager() = 0;                            // 150
    // The returned list is a separate container, so adding or removing entries in it leaves the
    // list behind the pointer alone.
    virtual VQDBObjectInfoList CreateFlatObjectList(VQDBObjectInfoListPtr list) = 0;                    // 151
    // Returns a shared list pointer, which CreateFlatObjectList and MakeDepend accept directly.
    // The list operations that return by value do not fit there without wrapping.
    virtual VQDBObjectInfoListPtr CreateTableListFromSelects(Vqe::U8CString text) = 0;                  // 152
    // The list is passed by shared pointer, so changes made to it during the call are seen by the
    // caller.
    virtual int MakeDepend(std::shared_ptr<IVQDBDatabaseSession> session, long id,
                           VQDBObjectInfoListPtr list) = 0;                                             // 153
    // Works on its own copy of the list. The caller's list keeps its order, so ignoring the return
    // value loses the sorting.
    virtual VQDBObjectInfoList SortTableListByDepend(VQDBObjectInfoList tables) = 0;                       // 154
    virtual void SetTotalTabCount(unsigned long count) = 0;                                                // 155
    // Takes part ownership through the shared_ptr, so the caller may drop its own pointer. Passing
    // an empty pointer is the way to leave no current object.
    virtual void SetCurrentObject(std::shared_ptr<IVQDBObjectInfo> object) = 0;                            // 156
    // The schema argument has to be supplied even when `omitSchema` is true, since the parameters
    // have no defaults.
    virtual Vqe::U8CString GetSQLTableName(Vqe::U8CString schema, Vqe::U8CString table, bool omitSchema,
                                           std::shared_ptr<IVQDBDatabaseInfo2> database) const = 0;        // 157
    virtual Vqe::U8CString NormalizeFileName(const Vqe::U8CString& name, bool keepCase) = 0;               // 158
    virtual const char* GetTabLst() = 0;                                                                   // 159
    virtual int InitBeforeExport() = 0;                                                                    // 160
    virtual bool CheckNeedConvertRowAndCmd() = 0;                                                          // 161
    virtual Vqe::U8CString SetStartTime() = 0;                                                             // 162
    // Returns a text, while GetEndTime in slot 99 gives a time_t. Use the getter for calculations,
    // so that no text has to be parsed back.
    virtual Vqe::U8CString SetEndTime() = 0;                                                               // 163
    virtual int GetStatInfo() = 0;                                                                         // 164
    virtual VQDBObjectInfoList CreateTableObjectList(std::shared_ptr<IVQDBTableInfo> table) = 0;           // 165
    virtual Vqe::U8CString GetTableSizeQuery(const Vqe::U8CString& schema, const Vqe::U8CString& table) = 0;  // 166
    virtual Vqe::U8CString GetGeometryMetadataInsert(const Vqe::U8CString& column) = 0;                    // 167
    virtual Vqe::U8CString GetTranslatorReportXML() = 0;                                                   // 168
    virtual Vqe::U8CString GetObjectReport(const Vqe::U8CString& name) = 0;                                // 169
    virtual Vqe::U8CString GetHtmlReport(const Vqe::U8CString& a, const Vqe::U8CString& b,
                                         const Vqe::U8CString& c) = 0;                                     // 170
    virtual ProgressController* get_ProgressController() = 0;                                              // 171
    // The last slot. A new operation belongs directly below it as 173, the one place where it
    // moves no existing slot.
    virtual bool IsExportInUtf8() = 0;                                                                     // 172
};
