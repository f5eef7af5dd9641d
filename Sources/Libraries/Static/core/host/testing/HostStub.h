// A host that answers every question of the converter's interfaces with
// nothing (empty texts, zeros, null pointers): tests derive from it and
// give the few answers the part under test reads.
#pragma once

#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"
#include "text/SystemError.h"

#include <type_traits>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Every answer is a constant and every setter drops its argument, so the stub holds no state and a
// test sees only what its derived class supplies. A pure virtual added to the interface needs an
// answer here too, or the test classes that derive from this one stay abstract until each defines
// it. The override on each line turns a changed signature in the interface into a compile error
// instead of a second, unrelated method.
class HostStub : public IMorvaneInternal {
public:
    // An empty brace pair value-initialises the return type: false for a bool, 0 for a number, an
    // empty shared_ptr for a shared object. The answer therefore follows the declared type and
    // needs no edit if a number widens from int to long.
    bool IsTraceMode() const override { return {}; }
    // Raw pointers come back null, not as a pointer to an empty object. Code under test that
    // dereferences the delimiter needs a derived class that owns one and returns its address.
    StrColDelimiter* GetDelim() const override { return nullptr; }
    char GetDecPoint() const override { return {}; }
    // A const char* answer is null, which is not the same as an empty text: building a std::string
    // from it or handing it to strlen is undefined. A test whose code reads such a text without a
    // null check has to override the getter, if only with "".
    const char* GetLobDir() const override { return nullptr; }
    const char* GetSelectClause() override { return nullptr; }
    // The method returns a reference, so an empty brace pair would bind it to a temporary that
    // dies on return. The function-local static outlives the call instead; the type traits strip
    // const and the reference to give a plain U8CString. All stubs share this one object, which is
    // harmless as callers get it as const.
    const Vqe::U8CString& GetIniFilePath() override { static std::remove_cv_t<std::remove_reference_t<const Vqe::U8CString&>> value; return value; }
    const char* GetOutFilesName() override { return nullptr; }
    const char* GetOutTextFileName() override { return nullptr; }
    // False here agrees with the null name of the getter above. A test that supplies a text file
    // name should override both, or the host contradicts itself.
    bool GetOutTextFileNameDefined() override { return {}; }
    const char* GetImpLOBDir() const override { return nullptr; }
    const char* GetDir() override { return nullptr; }
    const char* GetDateFormat() override { return nullptr; }
    const char* GetTimeFormat() override { return nullptr; }
    const char* GetDatetimeFormat() override { return nullptr; }
    const char* GetReplaceNewline() override { return nullptr; }
    const char* GetStmtDel() override { return nullptr; }
    const char* GetBooleanRepresentation() override { return nullptr; }
    const char* GetExcludeColList() override { return nullptr; }
    bool GetUseODBCFloatConvert() override { return {}; }
    long GetPrefetchRows() override { return {}; }
    long GetInsCommitCount() override { return {}; }
    bool GetDDLOnly() const override { return {}; }
    bool GetNonStop() override { return {}; }
    bool GetResolveDelimiterConflicts() override { return {}; }
    bool GetConvertEmptyString2NULL() override { return {}; }
    bool ColumnNamesFirstRow() override { return {}; }
    bool GetPlaceLOBsInsideText() override { return {}; }
    bool GetRemoveTrailSpacesVarchar() override { return {}; }
    bool GetSqlplusToDate() override { return {}; }
    bool GetRemoveNewline() override { return {}; }
    bool GetSqlplusExitCmd() override { return {}; }
    bool GetSaveTableInUTF16() override { return {}; }
    bool GetDB2NativeTimestamp() override { return {}; }
    // The value is the enumerator, named or not, that equals 0. A test that depends on the output
    // format should state it instead of leaning on this.
    KRV_OUT GetOutFormat() const override { return {}; }
    // The format is dropped, so GetOutFormat still gives its zero value afterwards. Code that sets
    // a format and reads it back needs both methods overridden over one field of the test class.
    void SetOutFormat(KRV_OUT format) override {}
    short GetImportSystem() const override { return {}; }
    long GetDataFilePartSize() const override { return {}; }
    long GetDelDataFilePartSize() const override { return {}; }
    long GetStartRow() override { return {}; }
    long GetMaxRows() const override { return {}; }
    long GetFixColumnGaps() override { return {}; }
    void SetNeedDelFile(bool need) override {}
    bool GetNeedDelFile() override { return {}; }
    int GetDataFilePartCurrent() const override { return {}; }
    // Nothing advances: after SetDataFilePartCurrent(3), GetDataFilePartCurrent() still answers 0.
    // A loop that counts its parts through the host needs the pair overridden together.
    void SetDataFilePartCurrent(int part) override {}
    int GetDelDataFilePartCurrent() const override { return {}; }
    void SetDelDataFilePartCurrent(int part) override {}
    // The shared_ptr is empty, so a part that talks to the database needs a session from the
    // derived class, which should keep it in a field if the same one is to be returned on each
    // call.
    std::shared_ptr<IVQDBDatabaseSession> GetDatabaseSession() override { return {}; }
    // A value-initialised version names no DBMS chosen by the test. Code that branches on the
    // source or target family should be given an explicit version through this method or the next.
    DB_VERSION_INFO GetInSourceDB() const override { return {}; }
    DB_VERSION_INFO GetOutTargetDB() const override { return {}; }
    // The part number is ignored: parts 1 and 2 get the same empty path, so a test that tells
    // files apart by name has to build the names itself.
    Vqe::U8CString GetOutputDataFileFullName(int part) const override { return {}; }
    // Each section and key reads as 0, which a caller cannot tell from a stored 0. To switch on a
    // single setting, compare the key in the override and fall back to this method for the rest.
    long GetIniValueLogic(const char* section, const char* key) const override { return {}; }
    Vqe::U8CString GetObjectFullName(int kind, std::shared_ptr<IVQDBObjectInfo> object) override { return {}; }
    Vqe::U8CString GetOutTableName(std::shared_ptr<IVQDBObjectInfo> object, bool omitSchema, bool withSchema) const override { return {}; }
    Vqe::U8CString GetObjectLogName(std::shared_ptr<IVQDBObjectInfo> object) override { return {}; }
    // The translation of a name is empty, not the name itself. A test that expects untranslated
    // names to pass through must return its argument; the other translation getters behave alike.
    Vqe::U8CString GetTranslatedName(const char* name, const char* table, unsigned long kind) override { return {}; }
    Vqe::U8CString GetTableColumnType(const char* text, std::shared_ptr<IColumnDescription> column) override { return {}; }
    void SetUDTColumnType(std::shared_ptr<IColumnDescription> column) override {}
    bool IsDefaultTargetDataTypeMapping(std::shared_ptr<IColumnDescription> column) override { return {}; }
    std::vector<std::string> GetTargetTypesFromXML() override { return {}; }
    std::vector<std::string> GetColumnNamesFromXML() override { return {}; }
    Vqe::U8CString GetConflictDataFile() const override { return {}; }
    void SetConflictDataFile(Vqe::U8CString file) override {}
    Vqe::U8CString GetOutTargetDBStr() const override { return {}; }
    bool CheckEnableMultiExport() const override { return {}; }
    bool GetConvertIdentityColumns() const override { return {}; }
    PathManager* GetPathManager() override { return nullptr; }
    const char* GetDirExportFiles() override { return nullptr; }
    void SetOutFilesName(const Vqe::U8CString& name) override {}
    // This static is separate from the one in GetIniFilePath, since each function has its own, and
    // it exists for the same lifetime reason.
    const Vqe::U8CString& GetSignVerInfo() override { static std::remove_cv_t<std::remove_reference_t<const Vqe::U8CString&>> value; return value; }
    const char* GetGeneralCmdFile() override { return nullptr; }
    const char* GetImpDir() override { return nullptr; }
    const char* GetUnixShellLocation() override { return nullptr; }
    const char* GetUserName() override { return nullptr; }
    const char* GetCodePage() override { return nullptr; }
    const char* GetTargetDBVersion() override { return nullptr; }
    const char* GetDatasource() override { return nullptr; }
    const char* GetSelectClauseFile() override { return nullptr; }
    const char* GetPathTableNamesFile() override { return nullptr; }
    bool GetIsTestEnvNear() override { return {}; }
    bool GetNoDDL() override { return {}; }
    bool GetNoCmd() override { return {}; }
    bool GetMySQLSynonymDelim() override { return {}; }
    bool GetExportConstraintsForQueries() override { return {}; }
    long GetBatchSize() override { return {}; }
    Vqe::U8CString GetCmdPrefix() override { return {}; }
    // No file is created and the handle is null. Passing it on to fprintf or fclose is undefined,
    // so a test of code that writes files should return a real handle, for instance from tmpfile,
    // and settle who closes it.
    FILE* CreateOutFile(const char* path, const char* action) override { return nullptr; }
    void SetSqlplusExitCmd(bool on) override {}
    bool GetTableWithConstraints() override { return {}; }
    void SetTableWithConstraints(bool on) override {}
    bool GetGenerateVersionTimestamp() override { return {}; }
    void SetGenerateVersionTimestamp(bool on) override {}
    bool GetTableWithIndexes() override { return {}; }
    void SetTableWithIndexes(bool on) override {}
    const char* GetLogMes() override { return nullptr; }
    void SetLogMes(const char* text) override {}
    void SetInternalStageNumber(int stage) override {}
    // Zero as a time_t is the epoch on POSIX systems, so a duration computed from it and a real
    // start time comes out negative.
    time_t GetEndTime() override { return {}; }
    // Three overloads share this name. A derived class that overrides one hides the other two from
    // calls made on the derived type; a using-declaration brings them back, while calls through
    // the interface still find them all.
    int WriteObject(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString fileItem, Vqe::U8CString schema, Vqe::U8CString name, const char* unused) override { return {}; }
    // The format and its variable arguments are not read, so a mismatch between them goes
    // unnoticed here. An override that records the text has to go through va_list and vsnprintf.
    int WriteObject(FILE* file, const char* format, ...) override { return {}; }
    long WriteObject(FILE* file, Vqe::U8CString& text) override { return {}; }
    Vqe::U8CString ConversionStatusToString(int status) override { return {}; }
    int GetObjectConversionStatus(std::shared_ptr<IVQDBObjectInfo> object) override { return {}; }
    std::shared_ptr<IVQDBSQLConverter2> GetSQLConverter() override { return {}; }
    void SetTranslatorInfo(std::shared_ptr<IVQDBSQLTranslatorInfo> info) override {}
    std::shared_ptr<IVQDBSQLTranslatorInfo> GetTranslatorInfo() override { return {}; }
    CVQCommandLineParser* GetComLineParser() override { return nullptr; }
    // The error is returned by value, which needs the complete class and is why the header
    // includes its definition where a forward declaration would do for pointers.
    CSystemError GetSysError() override { return {}; }
    bool CheckNotSupportedMap(long objectType) override { return {}; }
    short GetImportOrder() override { return {}; }
    Vqe::U8CString GetTargetTableName(std::shared_ptr<IVQDBObjectInfo> object, bool omitSchema) override { return {}; }
    Vqe::U8CString GetTranslatedObjectName(const char* name, unsigned long kind) const override { return {}; }
    Vqe::U8CString GetTranslatedColName(const char* column, const char* table) const override { return {}; }
    int ConvertObjectsI(VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last) override { return {}; }
    // Both names are in-out parameters and stay as the caller passed them, so with the stub the
    // real names equal the given ones.
    void GetRealSourceAndTargetNames(Vqe::U8CString& source, Vqe::U8CString& target) override {}
    void CleanOutTextFileName() override {}
    const char* NewOutTextFileName(const char* name, std::size_t length) override { return nullptr; }
    void SetFileNames(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString name) override {}
    Vqe::U8CString GetTargetServerName(const char* section) override { return {}; }
    // The output texts are not cleared. If the caller passes fresh strings they stay empty; if it
    // reuses strings from an earlier call, the earlier values remain.
    void GetSourceDBConnectionInfo(const char* section, Vqe::U8CString& host, Vqe::U8CString& database, Vqe::U8CString& port, Vqe::U8CString& user, Vqe::U8CString& password) override {}
    void WriteConstraintsFileHeader(Vqe::U8CString& text, const Vqe::U8CString& target, time_t time) override {}
    void GetTargetDBLoginInfo(const char* section, Vqe::U8CString& database, Vqe::U8CString& user, Vqe::U8CString& password) const override {}
    Vqe::U8CString TranslateScript(const Vqe::U8CString& text) const override { return {}; }
    void WriteSAPHANADisconnectScript(Vqe::U8CString& text) override {}
    Vqe::U8CString WriteNetezzaDDLScript(const Vqe::U8CString& file, const Vqe::U8CString& table, bool flag, int kind) override { return {}; }
    void WriteDB2DisconnectScript(Vqe::U8CString& text) override {}
    void SetSequenceNameInObjectList(const Vqe::U8CString& name) override {}
    void CreateVPostgresLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile, bool flag) override {}
    void CreateVerticaAnalyticDatabaseLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile, bool flag) override {}
    void CreateGreenplumLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile, bool flag) override {}
    void CreateEnterpriseDBLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile, bool flag) override {}
    Vqe::U8CString WriteDatabaseSSLOption(const Vqe::U8CString& section) override { return {}; }
    Vqe::U8CString WriteVPostgresDDLScript(const Vqe::U8CString& file, const Vqe::U8CString& table, bool flag, int kind) override { return {}; }
    Vqe::U8CString WriteGreenplumDDLScript(const Vqe::U8CString& file, const Vqe::U8CString& table, bool flag, int kind) override { return {}; }
    Vqe::U8CString WriteEnterpriseDBDDLScript(const Vqe::U8CString& file, const Vqe::U8CString& table, bool flag, int kind) override { return {}; }
    // The result is empty, not the text that was passed in. Code that replaces its output with the
    // validated text ends up with nothing, so tests that compare output should return the
    // argument; TranslateScript calls for the same.
    Vqe::U8CString ValidateOutput(Vqe::U8CString text) override { return {}; }
    Vqe::U8CString GetHeaderCommandsForSQLfiles() override { return {}; }
    Vqe::U8CString GetOutputDataFileName(int part) const override { return {}; }
    Vqe::U8CString GetTargetPort(const char* section) override { return {}; }
    // The range is not walked and the text is not appended to; the 0 says nothing about how many
    // objects were given.
    int ExportObject(Vqe::U8CString& text, VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last) override { return {}; }
    void GetBinDirectory(const char* section, Vqe::U8CString& text, const char* program, const char* subfolder) override {}
    void WriteAnalyzeStats(Vqe::U8CString& text) override {}
    // The destination buffer is not written, not even a terminating zero. A caller with an
    // uninitialised buffer must not read it after this call unless the test overrides the method
    // to fill it.
    void GetNormalizedPath(const char* source, char* destination, char quote) override {}
    Vqe::U8CString GetReportPath(const Vqe::U8CString& name) override { return {}; }
    Vqe::U8CString GetDataFilePath(const Vqe::U8CString& file) override { return {}; }
    Vqe::U8CString GetIniValueString(const char* section, const char* key) const override { return {}; }
    std::shared_ptr<PasswordManger> GetPasswordManger() const override { return {}; }
    std::shared_ptr<IVQDBObjectInfo> GetCurrentObject() override { return {}; }
    std::shared_ptr<IDBConnectionManager> GetDBConnectionManager() override { return {}; }
    // The objects of the given list are lost: the result is a default-constructed list whatever
    // comes in. SortTableListByDepend does likewise, so a test with three tables gets none back,
    // not three in their old order.
    VQDBObjectInfoList CreateFlatObjectList(VQDBObjectInfoListShared list) override { return {}; }
    VQDBObjectInfoListShared CreateTableListFromSelects(Vqe::U8CString text) override { return {}; }
    int MakeDepend(std::shared_ptr<IVQDBDatabaseSession> session, long id, VQDBObjectInfoListShared list) override { return {}; }
    VQDBObjectInfoList SortTableListByDepend(VQDBObjectInfoList tables) override { return {}; }
    void SetTotalTabCount(unsigned long count) override {}
    // The object is released when the parameter goes out of scope. The stub does not keep it
    // alive, and GetCurrentObject stays empty afterwards.
    void SetCurrentObject(std::shared_ptr<IVQDBObjectInfo> object) override {}
    Vqe::U8CString GetSQLTableName(Vqe::U8CString schema, Vqe::U8CString table, bool omitSchema, std::shared_ptr<IVQDBDatabaseInfo2> database) const override { return {}; }
    Vqe::U8CString NormalizeFileName(const Vqe::U8CString& name, bool keepCase) override { return {}; }
    const char* GetTabLst() override { return nullptr; }
    int InitBeforeExport() override { return {}; }
    bool CheckNeedConvertRowAndCmd() override { return {}; }
    // No clock is read and nothing is remembered, so the two time setters leave GetEndTime at 0.
    Vqe::U8CString SetStartTime() override { return {}; }
    Vqe::U8CString SetEndTime() override { return {}; }
    int GetStatInfo() override { return {}; }
    VQDBObjectInfoList CreateTableObjectList(std::shared_ptr<IVQDBTableInfo> table) override { return {}; }
    Vqe::U8CString GetTableSizeQuery(const Vqe::U8CString& schema, const Vqe::U8CString& table) override { return {}; }
    Vqe::U8CString GetGeometryMetadataInsert(const Vqe::U8CString& column) override { return {}; }
    Vqe::U8CString GetTranslatorReportXML() override { return {}; }
    Vqe::U8CString GetObjectReport(const Vqe::U8CString& name) override { return {}; }
    Vqe::U8CString GetHtmlReport(const Vqe::U8CString& a, const Vqe::U8CString& b, const Vqe::U8CString& c) override { return {}; }
    // The controller is a raw pointer and null; a test that returns one keeps ownership and must
    // let it outlive the code that uses it.
    ProgressController* get_ProgressController() override { return nullptr; }
    bool IsExportInUtf8() override { return {}; }
};

#pragma GCC diagnostic pop
