// The converter's single driver object: it holds every run setting that the
// command line, the options ini file and the project file give, owns the
// shared objects of the run, and is handed to the converter's parts and to
// the data-export library through its interfaces. IMorvaneCallback comes
// first and IMorvaneInternal (which extends the export library's IMorvane)
// second; a call through either reaches the one implementation here.
//
// The settings are plain members that the run-setting steps fill before any
// other part runs; after that only the members with setters change. The
// getters read the member and return it: they take no lock and have no side
// effects. Operations owned by other parts of the converter are declared
// here and defined beside them.
#pragma once

#include "cmdline/CommandLineParser.h"
#include "driver/UnexpectedToken.h"
#include "extraction/DependencyOrdering.h"
#include "interfaces/IDBConnectionManager.h"
#include "interfaces/IMorvaneCallback.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"
#include "ini/OptionIniReader.h"
#include "interfaces/IObjectDDLGenerator.h"
#include "names/converter/NamingOptions.h"
#include "reading/helpers/ObjectHelpers.h"
#include "reading/structure/EnumTypes.h"
#include "text/SystemError.h"

#include <array>
#include <cstddef>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class IVQDBDatabaseInfo2;
class IVQDBManager2;
class IVQDBSQLTranslator;
class ILog;
class IProfiler;
class IDataExporterManager;
class ITableStatisticExporterManager;
class ITablesExporter;
class IDataModelForAnOutside;
class IEventSender;
class NamesKeeper;
class XsltResourceManager;
namespace xsltwrap {
class XMLTransform;
}

class Morvane : public IMorvaneCallback, public IMorvaneInternal {
public:
    // The per-object script names, ordered by the object's address.
    using FileNamesMap = std::map<std::shared_ptr<IVQDBObjectInfo>, Vqe::U8CString>;

    // Sets the defaults of every run setting; reads no file.
    Morvane(int argc, char** argv);
    ~Morvane() override;
    Morvane(const Morvane&) = delete;
    Morvane& operator=(const Morvane&) = delete;

    // ---- IMorvaneCallback ----
    Vqe::U8CString GetOutTableName(std::shared_ptr<IVQDBObjectInfo> object, bool omitSchema,
                                   bool withSchema) const override;
    Vqe::U8CString GetSchemaName(std::shared_ptr<IVQDBObjectInfo> object) override;

    // ---- IMorvane ----
    bool IsTraceMode() const override { return m_traceMode; }
    StrColDelimiter* GetDelim() const override { return m_delimiter.get(); }
    char GetDecPoint() const override { return m_decimalPoint; }
    const char* GetLobDir() const override { return m_lobDir; }
    const char* GetSelectClause() override { return m_selectClause; }
    const Vqe::U8CString& GetIniFilePath() override { return m_iniFilePath; }
    const char* GetOutFilesName() override { return m_outFilesName; }
    const char* GetOutTextFileName() override;
    bool GetOutTextFileNameDefined() override;
    const char* GetImpLOBDir() const override { return m_impLobDir; }
    const char* GetDir() override { return m_dirExportFiles; }
    const char* GetDateFormat() override { return m_dateFormat; }
    const char* GetTimeFormat() override { return m_timeFormat; }
    const char* GetDatetimeFormat() override { return m_datetimeFormat; }
    const char* GetReplaceNewline() override { return m_replaceNewline.data(); }
    const char* GetStmtDel() override { return m_stmtDelimiter.data(); }
    const char* GetBooleanRepresentation() override { return m_booleanRepresentation; }
    const char* GetExcludeColList() override { return m_excludeColList; }
    bool GetUseODBCFloatConvert() override { return m_useOdbcFloatConvert; }
    long GetPrefetchRows() override { return m_prefetchRows; }
    long GetInsCommitCount() override { return m_insCommitCount; }
    bool GetDDLOnly() const override { return m_ddlOnly; }
    bool GetNonStop() override { return m_nonStop; }
    bool GetResolveDelimiterConflicts() override { return m_resolveDelimiterConflicts; }
    bool GetConvertEmptyString2NULL() override { return m_convertEmptyStringToNull; }
    bool ColumnNamesFirstRow() override { return m_columnNamesFirstRow; }
    bool GetPlaceLOBsInsideText() override { return m_placeLobsInsideText; }
    bool GetRemoveTrailSpacesVarchar() override { return m_removeTrailSpacesVarchar; }
    bool GetSqlplusToDate() override { return m_sqlplusToDate; }
    bool GetRemoveNewline() override { return m_removeNewline; }
    bool GetSqlplusExitCmd() override { return m_sqlplusExitCmd; }
    bool GetSaveTableInUTF16() override { return m_saveTableInUtf16; }
    bool GetDB2NativeTimestamp() override { return m_db2NativeTimestamp; }
    KRV_OUT GetOutFormat() const override { return m_outFormat; }
    void SetOutFormat(KRV_OUT format) override { m_outFormat = format; }
    short GetImportSystem() const override { return m_importSystem; }
    long GetDataFilePartSize() const override { return m_dataFilePartSize; }
    long GetDelDataFilePartSize() const override { return m_dataFilePartSize; }
    long GetStartRow() override { return m_startRow; }
    long GetMaxRows() const override { return m_maxRows; }
    long GetFixColumnGaps() override { return m_fixColumnGaps; }
    void SetNeedDelFile(bool need) override { m_needDelFile = need; }
    bool GetNeedDelFile() override { return m_needDelFile; }
    int GetDataFilePartCurrent() const override { return m_dataFilePartCurrent; }
    void SetDataFilePartCurrent(int part) override { m_dataFilePartCurrent = part; }
    int GetDelDataFilePartCurrent() const override { return m_delDataFilePartCurrent; }
    void SetDelDataFilePartCurrent(int part) override { m_delDataFilePartCurrent = part; }
    std::shared_ptr<IVQDBDatabaseSession> GetDatabaseSession() override { return m_spDatabaseSession; }
    DB_VERSION_INFO GetInSourceDB() const override { return m_inSourceDB; }
    DB_VERSION_INFO GetOutTargetDB() const override;
    Vqe::U8CString GetOutputDataFileFullName(int part) const override;
    long GetIniValueLogic(const char* section, const char* key) const override;
    Vqe::U8CString GetObjectFullName(int kind, std::shared_ptr<IVQDBObjectInfo> object) override;
    Vqe::U8CString GetObjectLogName(std::shared_ptr<IVQDBObjectInfo> object) override;
    Vqe::U8CString GetTranslatedName(const char* name, const char* table, unsigned long kind) override;
    Vqe::U8CString GetTableColumnType(const char* text, std::shared_ptr<IColumnDescription> column) override;
    void SetUDTColumnType(std::shared_ptr<IColumnDescription> column) override;
    bool IsDefaultTargetDataTypeMapping(std::shared_ptr<IColumnDescription> column) override;
    std::vector<std::string> GetTargetTypesFromXML() override { return m_targetTypes; }
    std::vector<std::string> GetColumnNamesFromXML() override { return m_columnNames; }
    Vqe::U8CString GetConflictDataFile() const override { return m_conflictDataFile; }
    void SetConflictDataFile(Vqe::U8CString file) override { m_conflictDataFile = file; }
    Vqe::U8CString GetOutTargetDBStr() const override { return m_outTargetDBStr; }
    bool CheckEnableMultiExport() const override;
    // Whether the run's tables are exported side by side: by the row
    // pipeline (CheckEnableMultiExport), or each by the serial exporter on
    // a connection of its own.
    bool ExportTablesSideBySide() const;
    bool GetConvertIdentityColumns() const override { return m_convertIdentityColumns; }

    // ---- IMorvaneInternal ----
    PathManager* GetPathManager() override { return m_pathManager; }
    const char* GetDirExportFiles() override { return m_dirExportFiles; }
    void SetOutFilesName(const Vqe::U8CString& name) override;
    const Vqe::U8CString& GetSignVerInfo() override { return m_signVerInfo; }
    const char* GetGeneralCmdFile() override;
    const char* GetImpDir() override { return m_impDir; }
    const char* GetUnixShellLocation() override;
    const char* GetUserName() override { return m_userName; }
    const char* GetCodePage() override { return m_codePage; }
    const char* GetTargetDBVersion() override { return m_targetDBVersion.c_str(); }
    const char* GetDatasource() override { return m_datasource; }
    const char* GetSelectClauseFile() override { return m_selectClauseFile; }
    const char* GetPathTableNamesFile() override { return m_pathTableNamesFile; }
    bool GetIsTestEnvNear() override { return m_isTestEnvNear; }
    bool GetNoDDL() override { return m_noDDL; }
    bool GetNoCmd() override { return m_noCmd; }
    bool GetMySQLSynonymDelim() override { return m_mySqlSynonymDelim; }
    bool GetExportConstraintsForQueries() override { return m_exportConstraintsForQueries; }
    long GetBatchSize() override;
    Vqe::U8CString GetCmdPrefix() override { return m_cmdPrefix; }
    FILE* CreateOutFile(const char* path, const char* action) override;
    void SetSqlplusExitCmd(bool on) override { m_sqlplusExitCmd = on; }
    bool GetTableWithConstraints() override { return m_tableWithConstraints; }
    void SetTableWithConstraints(bool on) override { m_tableWithConstraints = on; }
    bool GetGenerateVersionTimestamp() override { return m_generateVersionTimestamp; }
    void SetGenerateVersionTimestamp(bool on) override { m_generateVersionTimestamp = on; }
    bool GetTableWithIndexes() override { return m_tableWithIndexes; }
    void SetTableWithIndexes(bool on) override { m_tableWithIndexes = on; }
    const char* GetLogMes() override { return m_logMes.get(); }
    void SetLogMes(const char* text) override;
    void SetInternalStageNumber(int stage) override { m_internalStageNumber = stage; }
    time_t GetEndTime() override { return m_endTime; }
    int WriteObject(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString fileItem, Vqe::U8CString schema,
                    Vqe::U8CString name, const char* unused) override;
    int WriteObject(FILE* file, const char* format, ...) override;
    long WriteObject(FILE* file, Vqe::U8CString& text) override;
    Vqe::U8CString ConversionStatusToString(int status) override;
    int GetObjectConversionStatus(std::shared_ptr<IVQDBObjectInfo> object) override;
    std::shared_ptr<IVQDBSQLConverter2> GetSQLConverter() override { return m_spSQLConverter; }
    void SetTranslatorInfo(std::shared_ptr<IVQDBSQLTranslatorInfo> info) override { m_spTranslatorInfo = info; }
    std::shared_ptr<IVQDBSQLTranslatorInfo> GetTranslatorInfo() override { return m_spTranslatorInfo; }
    CVQCommandLineParser* GetComLineParser() override { return m_pComLineParser; }
    CSystemError GetSysError() override { return m_sysError; }
    bool CheckNotSupportedMap(long objectType) override { return m_notSupported.count(objectType) != 0; }
    short GetImportOrder() override { return m_importOrder; }
    Vqe::U8CString GetTargetTableName(std::shared_ptr<IVQDBObjectInfo> object, bool omitSchema) override;
    Vqe::U8CString GetTranslatedObjectName(const char* name, unsigned long kind) const override;
    Vqe::U8CString GetTranslatedColName(const char* column, const char* table) const override;
    int ConvertObjectsI(VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last) override;
    void GetRealSourceAndTargetNames(Vqe::U8CString& source, Vqe::U8CString& target) override;
    void CleanOutTextFileName() override;
    const char* NewOutTextFileName(const char* name, std::size_t length) override;
    void SetFileNames(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString name) override;
    Vqe::U8CString GetTargetServerName(const char* section) override;
    void GetSourceDBConnectionInfo(const char* section, Vqe::U8CString& host, Vqe::U8CString& database,
                                   Vqe::U8CString& port, Vqe::U8CString& user, Vqe::U8CString& password) override;
    void WriteConstraintsFileHeader(Vqe::U8CString& text, const Vqe::U8CString& target, time_t time) override;
    void GetTargetDBLoginInfo(const char* section, Vqe::U8CString& database, Vqe::U8CString& user,
                              Vqe::U8CString& password) const override;
    Vqe::U8CString TranslateScript(const Vqe::U8CString& text) const override;
    void WriteSAPHANADisconnectScript(Vqe::U8CString& text) override;
    Vqe::U8CString WriteNetezzaDDLScript(const Vqe::U8CString& file, const Vqe::U8CString& table, bool flag,
                                         int kind) override;
    void WriteDB2DisconnectScript(Vqe::U8CString& text) override;
    void SetSequenceNameInObjectList(const Vqe::U8CString& name) override;
    void CreateVPostgresLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile, bool flag) override;
    void CreateVerticaAnalyticDatabaseLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile,
                                                bool flag) override;
    void CreateGreenplumLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile, bool flag) override;
    void CreateEnterpriseDBLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile, bool flag) override;
    Vqe::U8CString WriteDatabaseSSLOption(const Vqe::U8CString& section) override;
    Vqe::U8CString WriteVPostgresDDLScript(const Vqe::U8CString& file, const Vqe::U8CString& table, bool flag,
                                           int kind) override;
    Vqe::U8CString WriteGreenplumDDLScript(const Vqe::U8CString& file, const Vqe::U8CString& table, bool flag,
                                           int kind) override;
    Vqe::U8CString WriteEnterpriseDBDDLScript(const Vqe::U8CString& file, const Vqe::U8CString& table, bool flag,
                                              int kind) override;
    Vqe::U8CString ValidateOutput(Vqe::U8CString text) override;
    Vqe::U8CString GetHeaderCommandsForSQLfiles() override;
    Vqe::U8CString GetOutputDataFileName(int part) const override;
    Vqe::U8CString GetTargetPort(const char* section) override;
    int ExportObject(Vqe::U8CString& text, VQDBObjectInfoList::iterator first,
                     VQDBObjectInfoList::iterator last) override;
    void GetBinDirectory(const char* section, Vqe::U8CString& text, const char* program,
                         const char* subfolder) override;
    void WriteAnalyzeStats(Vqe::U8CString& text) override;
    void GetNormalizedPath(const char* source, char* destination, char quote) override;
    Vqe::U8CString GetReportPath(const Vqe::U8CString& name) override;
    Vqe::U8CString GetDataFilePath(const Vqe::U8CString& file) override;
    Vqe::U8CString GetIniValueString(const char* section, const char* key) const override;
    std::shared_ptr<PasswordManger> GetPasswordManger() const override { return m_spPasswordManager; }
    std::shared_ptr<IVQDBObjectInfo> GetCurrentObject() override { return m_spCurrentObject; }
    std::shared_ptr<IDBConnectionManager> GetDBConnectionManager() override { return m_spConnectionManager; }
    VQDBObjectInfoList CreateFlatObjectList(VQDBObjectInfoListPtr list) override;
    VQDBObjectInfoListPtr CreateTableListFromSelects(Vqe::U8CString text) override;
    int MakeDepend(std::shared_ptr<IVQDBDatabaseSession> session, long id, VQDBObjectInfoListPtr list) override;
    VQDBObjectInfoList SortTableListByDepend(VQDBObjectInfoList tables) override;
    void SetTotalTabCount(unsigned long count) override { m_totalTabCount = count; }
    void SetCurrentObject(std::shared_ptr<IVQDBObjectInfo> object) override;
    // Puts `object` in as the current object and gives back the one before,
    // nothing else: a parallel export's table proxy sets its table for a
    // call it makes under its lock.
    std::shared_ptr<IVQDBObjectInfo> ExchangeCurrentObject(std::shared_ptr<IVQDBObjectInfo> object)
    {
        m_spCurrentObject.swap(object);
        return object;
    }
    Vqe::U8CString GetSQLTableName(Vqe::U8CString schema, Vqe::U8CString table, bool omitSchema,
                                   std::shared_ptr<IVQDBDatabaseInfo2> database) const override;
    // The target schema of an object of the run: the one the project
    // records for it, else the run's target schema (/OSN), else none when
    // the run omits schemas (/EMPS), else its source schema. The rule set's
    // names stage places the DDL the same way.
    Vqe::U8CString PlacedSchema(const Vqe::U8CString& schema, const Vqe::U8CString& name) const;
    Vqe::U8CString NormalizeFileName(const Vqe::U8CString& name, bool keepCase) override;
    // The file name of a table: cached by the whole catalogue name (schema
    // and name as stored, quotes and case included), so that the same table
    // always gets the same files and two tables never share them, whatever
    // their names become when cleaned. A clash gets a numbered name, which
    // the log notes.
    Vqe::U8CString NormalizeTableFileName(const Vqe::U8CString& schema, const Vqe::U8CString& table,
                                          const Vqe::U8CString& name, bool keepCase);
    // The file name of an object of another kind (view, function, trigger,
    // ...): cached by its kind and catalogue name. Where an object of
    // another kind holds the name already (a trigger and its function of
    // the same name), the kind joins the name ("public_audit_trigger"); any
    // clash left gets a number. The log notes either.
    // table: the table of an object named per table (a PostgreSQL trigger),
    // part of the object's identity; empty for every other object.
    Vqe::U8CString NormalizeObjectFileName(unsigned long type, const Vqe::U8CString& schema,
                                           const Vqe::U8CString& object, const Vqe::U8CString& name, bool keepCase,
                                           const Vqe::U8CString& table = Vqe::U8CString(),
                                           std::string* renamed = nullptr);
    const char* GetTabLst() override { return m_tabLst; }
    int InitBeforeExport() override;
    bool CheckNeedConvertRowAndCmd() override;
    Vqe::U8CString SetStartTime() override;
    Vqe::U8CString SetEndTime() override;
    int GetStatInfo() override { return m_statInfo; }
    VQDBObjectInfoList CreateTableObjectList(std::shared_ptr<IVQDBTableInfo> table) override;
    Vqe::U8CString GetTableSizeQuery(const Vqe::U8CString& schema, const Vqe::U8CString& table) override;
    Vqe::U8CString GetGeometryMetadataInsert(const Vqe::U8CString& column) override;
    Vqe::U8CString GetTranslatorReportXML() override;
    Vqe::U8CString GetObjectReport(const Vqe::U8CString& name) override;
    Vqe::U8CString GetHtmlReport(const Vqe::U8CString& title, const Vqe::U8CString& heading,
                                 const Vqe::U8CString& text) override;
    ProgressController* get_ProgressController() override { return m_progressController.get(); }
    bool IsExportInUtf8() override;

    // ---- tables from custom SELECT statements (tables/CustomSelects.cpp) ----
    // The (schema, table) of the main table of one statement, normalised
    // for the source.
    std::pair<Vqe::U8CString, Vqe::U8CString> SetInTableName(const Vqe::U8CString& statement);
    // The statement as the parser takes it: closed by the source's
    // delimiter, or without a final ";" where the source has none.
    Vqe::U8CString UpdateSelect(const Vqe::U8CString& text, const DB_VERSION_INFO& version) const;
    // "unknown" for a name without a table; the source's default schema
    // before a name without one.
    Vqe::U8CString UpdateQueryTableName(const Vqe::U8CString& name);
    // The table name, or the first of name2, name3, ... not given yet in
    // this process.
    std::pair<Vqe::U8CString, Vqe::U8CString> MakeUniqueSourceTableName(
        const std::pair<Vqe::U8CString, Vqe::U8CString>& name);

    // ---- the project's column type mapping (tables/TableNaming.cpp) ----
    // The mapping stylesheet set up for one column of the current table (its
    // schema, table, column and current type as parameters); `schema` and
    // `table` get the table's name split. The column's type document, empty
    // when the project holds none for it.
    Vqe::U8CString PrepareColumnTypeMapping(IColumnDescription& column, Vqe::U8CString& schema,
                                            Vqe::U8CString& table);

    // ---- project file, target names and parser errors ----
    // The project-file step of the run: loads /PRJF or builds a project from
    // /F and /FF, merges the two, keeps the lists and builds the options
    // document. Throws std::logic_error when /PRJF meets object templates,
    // and what reading the project file throws.
    void BuildOptions();
    void SetTargetTypesFromXML(const Vqe::U8CString& text);
    void SetIsTableListCalled(Vqe::U8CString text);
    bool IsTableListCalled() const { return m_isTableListCalled; }
    const std::string& GetTableTypeName() const { return m_tableTypeName; }
    void SetParamTargetName(const Vqe::U8CString& projectText);
    void SetDblinkTargetName(const Vqe::U8CString& projectText);
    const names::TextMap& GetParamTargetNames() const { return m_paramTargetNames; }
    UnexpectedToken& GetUnexpectedTokens() { return m_unexpectedTokens; }
    const Vqe::U8CString& GetProjectDocument() const { return m_projectDocument; }
    const Vqe::U8CString& GetOptionsDocument() const { return m_optionsDocument; }

    // Steps of BuildOptions that work on texts only.
    // The project text with a generated file-conversion project spliced in
    // before its </SelectedObjects> (see ProjectFile.cpp).
    static Vqe::U8CString MergeProjectTexts(const Vqe::U8CString& project, const Vqe::U8CString& generated);
    // The /F value followed by the non-empty lines of the /FF file, "|"
    // between them, backslashes turned into slashes.
    static Vqe::U8CString SourceFileList(const char* files, const char* listFile);
    // Parses the project text; when it is a document, keeps it and builds
    // the options document over it. `projectPath` names the /PRJF file in
    // the error for a text that is no document (null: no file was given).
    void BuildProjectDocument(const Vqe::U8CString& project, const char* projectPath);
    // In trace mode the merged project is kept in the result folder, under a
    // name of its own (the wizard's morvane.xml may be there); false, after
    // a trace line, when it cannot be written.
    static bool WriteMergedProject(const Vqe::U8CString& folder, const Vqe::U8CString& project);
    // The SOURCE_ENCODING number of a /SOURCE_ENCODING value; -1 for none.
    static int SourceEncodingNumber(const char* value);

    // ---- command line and run settings (cmdline/, settings/) ----
    // The first step of the run: parses the command line and fills every
    // run setting. 0 run; 1 /HELP; 2 print the usage and wait (no argument,
    // or no source while the assessment tool is the parent); -1 failure,
    // already logged. May throw "Invalid args" (a const char*).
    int SetParams();
    // After connecting: 0 when the output format suits the target's
    // multi-process export, else -1 after the log line.
    int ParameterCombinationCheck();
    // ---- settings after connecting (settings/AfterConnect.cpp) ----
    // Completes the source session's options once the source is known;
    // always 0.
    int SetParamsAfterConnect();
    void SetDefaultParams();
    // A Java or C# target with a web front end becomes a JavaScript target.
    void CheckForTargetAlias();
    // Hands the source credentials on as session options before connecting.
    void GetSourceDBName();
    // -8 for UTF-8, else the source's CHARSET number or 1.
    int GetCharCodepage();
    static Vqe::U8CString GetDefaultDB(const Vqe::U8CString& name);
    static Vqe::U8CString GetDefaultApi(const Vqe::U8CString& name);
    // The run works on files without a source database.
    bool WithoutDatabaseP() const;
    bool IsParentProcessVQConversionLauncher() const;
    bool IsParentProcessMorvane() const;
    // A kind text ("Oracle", "Java\\Oracle") into a version record; returns
    // the canonical text. The name outputs get the display names.
    Vqe::U8CString SetDBVersionInfo(const Vqe::U8CString& text, DB_VERSION_INFO& record,
                                    Vqe::U8CString* firstName = nullptr, Vqe::U8CString* secondName = nullptr);
    Vqe::U8CString SetOut(const Vqe::U8CString& word, DB_VERSION_INFO& record, Vqe::U8CString* displayName);
    bool GetIniValueStringIfExist(const char* section, const char* key, Vqe::U8CString& value) const;
    // The given switches in permit-table order; masked hides the passwords.
    std::string GetComposedCommandLine(bool masked) const;
    const char* GetSwitchValue(const char* name) const;

    // Owned by other parts of the driver (conversion passes, object
    // reading); BuildOptions calls them.
    void BuildProjFile(const Vqe::U8CString& files, Vqe::U8CString& project);
    void SetTargetAttribute(Vqe::U8CString& project);

    // ---- conversion passes (passes/) ----
    // One pass's objects in conversion order: (object type, object).
    using ExecutionList = std::vector<std::pair<int, std::shared_ptr<IVQDBObjectInfo>>>;
    void PrepareExecuteObjects(const std::deque<VQDBObjectInfoListPtr>& lists, ExecutionList& execution);
    bool NeedConvertIteration();
    bool NeedConvertInList(VQDBObjectInfoListPtr list);
    bool DoWeConvertSQLCode();
    // The Redshift target's password script, when the section has a password.
    void CreateRedshiftPassordScript();
    // Pretty-prints a generated script of Passes::ScriptFormat in place.
    void FormatTargetScript(Vqe::U8CString& script, int format);
    // The run's conversion passes over the object lists (index = type), and
    // the registration of their objects in the report model first.
    int Convert(int maxPasses);
    int PreConvert();
    VQDBObjectInfoListPtr GetPassList(int type) const;
    // The session's cached objects of a kind that need converting, through
    // the extraction; the extraction's result.
    int ConvertCachedKind(int type, bool timestamp);

    // ---- object reading and conversion (reading/, convert/) ----
    // The source session and its connection; 0 done, -1 failed.
    int CreateDatabaseSession(std::shared_ptr<IVQDBDatabaseSession>& session);
    int Connect(std::shared_ptr<IVQDBDatabaseSession> session, const char* dsn, const char* user,
                const char* password, bool probeOnly);
    Vqe::U8CString GetConnectInfo(std::shared_ptr<IVQDBDatabaseSession> session);
    void OnDatabaseSessionError(std::shared_ptr<IVQDBObjectInfo> object);
    // The whole structure into the per-type lists, and one list.
    int ReadDataSourceStructure(std::shared_ptr<IVQDBDatabaseSession> session,
                                std::array<VQDBObjectInfoListPtr, 17>& lists);
    int ReadDataSourceStructure(std::shared_ptr<IVQDBDatabaseSession> session, Vqe::U8CString nameTemplate,
                                const Vqe::U8CString& tableListFile, const Vqe::U8CString& readableName,
                                unsigned long flags, VQDBObjectInfoListPtr& list, int objectType,
                                Vqe::U8CString& screenText, std::size_t& count);
    int DataTypeMapping();
    // Objects whose names the run cannot write fail alone, named, and leave
    // the lists before anything of them is written (reading/structure/
    // RefusedNames.cpp): names with a control character no XML text holds,
    // once the structure is read; then, once the names are fitted to the
    // target, a second object whose target name is the first's.
    void RefuseUnwritableNames();
    void RefuseClashingNames();
    // The converter plug-in refused the run (the rule set is damaged or
    // holds nothing for the direction): the report counts every object read
    // as not converted, for the reason the translator gave.
    void ReportRefusedRun();
    void RefuseObject(const std::shared_ptr<IVQDBObjectInfo>& object, const std::string& why);
    void SetSystemSchemas(const Vqe::U8CString& projectText);
    // A list read or a whole-structure read failed: the run's exit code says
    // so at its end, although the objects read are converted.
    bool SourceReadFailed() const { return m_sourceReadFailed; }
    // Source texts and project object files.
    int GetSourceScript(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString& text);
    // 0 with the reason in error when the file cannot be read whole.
    std::size_t ReadSourceFile(const Vqe::U8CString& path, Vqe::U8CString& text, std::string* error = nullptr);
    void CreateLogicalTableBody(Vqe::U8CString& fileName, Vqe::U8CString& body);
    void GenerateProjectObjectFile(VQDBObjectInfoListPtr& list);
    static Vqe::U8CString AddProjectObjectsFileNode(Vqe::U8CString path);
    // The converter plug-in: creation, settings and the translator's object.
    int CreateConverter(const Vqe::U8CString& extraSettings);
    void InitConverter(const Vqe::U8CString& extraSettings);
    void SetTranslator(std::shared_ptr<IVQDBObjectInfo> object, bool withContext);
    const Vqe::U8CString& GetPatternsLogFilePath() const { return m_patternsLogFilePath; }
    // One object through the converter: `output` is what the object's
    // script becomes, whatever it held before; the converted text, or the
    // error block and the source behind it, or the source as it stands
    // where nothing was converted.
    int TryConvertDBObject(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString text,
                           Vqe::U8CString& output);
    int ConvertDBObject(Vqe::U8CString text, Vqe::U8CString& output);
    int ConvertDBObject(const Vqe::U8CString& tree, Vqe::U8CString& output, bool fullTranslation);
    int ConvertUserScript(const Vqe::U8CString& text, Vqe::U8CString& output, bool subtype);
    int GetTargetText(Vqe::U8CString& output);
    void OnConvertError(std::shared_ptr<IVQDBObjectInfo> object);
    unsigned long GetObjectLinesCount(std::shared_ptr<IVQDBObjectInfo> object, const Vqe::U8CString& text);
    bool IsVQDBTableObjectType(std::shared_ptr<IVQDBObjectInfo> object);
    int GetVQDBObjectTypeWithCheckForTableAndViewType(std::shared_ptr<IVQDBObjectInfo> object);
    // Owned by other parts of the driver; the reading calls them.
    void ReadTableObjects(VQDBObjectInfoListPtr list, bool flag);
    int InitTransformHelper(unsigned id, std::shared_ptr<xsltwrap::XMLTransform>& transform);
    void ReplaceQuessarProgress4GlSymbols(Vqe::U8CString& text);
    // Per-object helpers.
    void SetAdditionalInfoOfObject(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString text);
    void MayBeChangeTheSource(std::shared_ptr<IVQDBObjectInfo>& object, const Vqe::U8CString& extension,
                              bool createdInTranslator);
    void IncWarningCounter(int objectType);
    static bool CutUpCPPObjectText(Vqe::U8CString text, Vqe::U8CString& first, Vqe::U8CString& second);
    void WriteConvertionResultInfoXML(Vqe::U8CString& kind, Vqe::U8CString& schema, Vqe::U8CString& name,
                                      bool write);
    // Assessment definitions.
    void SetDefsFilesDefaultDirectory();
    void WriteAssessmentDefsFile();
    void SetDefsRulesPath(const Vqe::U8CString& path);
    bool IsSupportAssessmentComplextRep() const { return m_assessmentComplexityReport; }
    const Vqe::U8CString& GetDefsFilesDirectory() const { return m_defsFilesDirectory; }

    // ---- output of converted objects (output/) ----
    // The objects the extraction wrote, in id order; the import-script
    // sections and the reference comments read it.
    using OutObjectSet = std::set<std::shared_ptr<IVQDBObjectInfo>, SortObjectInfoById>;
    OutObjectSet& GetOutObjectSet() { return m_outObjects; }
    // The full name of the object being extracted; naming rules read its
    // extension.
    void SetCurrentObjectFullName(const Vqe::U8CString& name) { m_currentObjectFullName = name; }
    const Vqe::U8CString& GetCurrentObjectFullName() const { return m_currentObjectFullName; }
    // The writer of per-object import scripts (the import scripts' part
    // makes it; an empty pointer registers nothing).
    std::shared_ptr<IObjectDDLGenerator> GetObjectDDLGenerator() const { return m_spObjectDDLGenerator; }
    void SetObjectDDLGenerator(std::shared_ptr<IObjectDDLGenerator> generator)
    {
        m_spObjectDDLGenerator = std::move(generator);
    }
    // File items, folders and extensions of output files.
    Vqe::U8CString GetObjectFileName(Vqe::U8CString schema, Vqe::U8CString name, unsigned long type,
                                     std::shared_ptr<IVQDBObjectInfo> object);
    Vqe::U8CString GetObjectFileName(unsigned long type, std::shared_ptr<IVQDBObjectInfo> object);
    Vqe::U8CString GetObjectFileItemBasedOnDirection(std::shared_ptr<IVQDBObjectInfo> object,
                                                     const Vqe::U8CString& fileItem, const Vqe::U8CString& name);
    void ModifyObjectFileItemAndExtensionForEmptyScripts(std::shared_ptr<IVQDBObjectInfo> object,
                                                         const Vqe::U8CString& name, Vqe::U8CString& extension,
                                                         Vqe::U8CString& fileItem);
    Vqe::U8CString GetJavaFileNameDependsOnClass(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString name);
    Vqe::U8CString GetTargetExtBasedOnSourceExt(std::shared_ptr<IVQDBObjectInfo> object, const Vqe::U8CString& name);
    // Script text in the target encoding; the source text's two fix-ups.
    long EncodeAdnWriteTargetScript(FILE* file, Vqe::U8CString& text);
    // What the target encoding makes of a script's UTF-8 text.
    enum class ScriptEncoding { AsIs, System, Utf16BE, Utf16LE };
    ScriptEncoding TargetScriptEncoding();
    // The text with `inserted` put in at the byte offset `at`, written as
    // EncodeAdnWriteTargetScript writes it; the text is not copied for it
    // where its bytes are written as they are.
    long EncodeAndWriteTargetScriptAround(FILE* file, Vqe::U8CString& text, std::size_t at, const std::string& inserted);
    void ReplaceHexEscapeSequences(Vqe::U8CString& text);
    // Drop statements, the register of written file items and the import
    // script's section guards.
    const char* GetDropOptionName(int type) const;
    std::string GenerateDropStatement(Vqe::U8CString typeName, Vqe::U8CString name) const;
    bool IfTargetExists(int type, std::string fileItem);
    void WriteBLObjectsStartLabel(Vqe::U8CString& script, int type);
    void WriteBLObjectsFinishLabel(Vqe::U8CString& script, int type);
    static std::string GetImportObjectType(int type);
    static std::string GetImportIfConditionLabel(int type);
    // Table structure, one kind for every table of a list.
    int ReadTableObjectStructure(VQDBObjectInfoListPtr tables, bool unknownList, unsigned long kind,
                                 Vqe::U8CString* status);
    static bool RealTableObject(unsigned long kind);
    // The import script's object sections.
    VQDBObjectInfoList GetOutObjects(int type);
    unsigned long GetOutObjectCount(int type);
    long GetImportObjectCount(int type);
    // Whether a run over files of SQL holds no part its import could run:
    // every script failed, or none was read.
    bool ScriptFilesImportNothing();
    FILE* CreateObjectFile(const Vqe::U8CString& path);
    long WriteObjectsShellSection(int type, VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last,
                                  Vqe::U8CString& script, const char* extension, const char* call, const char* after,
                                  const char* separator, const char* comment);
    int WriteObjectsShellSectionAll(Vqe::U8CString& script, const char* extension, const char* call,
                                    const char* after, const char* separator, const char* comment);
    // The source-file mode of the object writer: Script objects and the
    // Hibernate conversion's code.
    int WriteSourceFileObject(std::shared_ptr<IVQDBObjectInfo> object, const Vqe::U8CString& fileItem,
                              const Vqe::U8CString& name, std::string script, int type);
    // Owned by the extraction and ordering part; virtual so that the output
    // tests can order a fixture without the whole dependency machinery.
    virtual VQDBObjectInfoList SortByDepend(VQDBObjectInfoList list);
    virtual Vqe::U8CString GetReferenceString(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString prefix);

    // ---- import scripts (importscripts/) ----
    // Once per run, after the conversion: the target's password file, then
    // the general import script of the import system. Never throws.
    void CreateGeneralCmdOrScript();
    // The two general scripts; throw a MorvaneError naming the table when a
    // table has no per-table script name, leaving no script behind.
    void CreateGeneralShellScript();
    void CreateGeneralCmd();
    void AddGeneralCmdHeader(Vqe::U8CString& text);
    // "rem\tReferences: a, b" for the tables a table's foreign keys name.
    Vqe::U8CString GetRefTablesString(std::shared_ptr<IVQDBTableInfo> table);
    void WriteObjectsImportInitializationShellSection(const VQDBObjectInfoList& objects, Vqe::U8CString& text,
                                                      const char* extension, const char* prefix,
                                                      const char* afterLine, const char* separator,
                                                      const char* commentMark);
    // A section of the functions that other objects call, made before
    // them ("Importing the functions that <callers> call, N functions"),
    // each marked as made so that the functions' own section leaves it out.
    void WriteCalledFunctionsSection(const VQDBObjectInfoList& functions, const char* callers, Vqe::U8CString& text,
                                     const char* extension, const char* prefix, const char* afterLine,
                                     const char* separator, const char* commentMark);
    // The switches of the command line in table order; masked hides every
    // secret value.
    Vqe::U8CString GetCmdLineString(bool mask) const;
    // The helper scripts of PostgreSQL-family targets (null section:
    // "postgre").
    void CreatePostgreSQLPassordScript(const char* section);
    void CreatePostgreSQLLanguageScript(const char* section);
    void CreatePostgreSQLCollationScript();
    // create_types.sql: the enumerated types of a PostgreSQL source, made
    // before any table; false when the run has none.
    bool CreatePostgreSQLEnumTypesScript();
    // The properties files of m_carriedProperties, one for each kind of
    // object their statements alter (set_properties.sql for tables,
    // set_view_properties.sql, set_trigger_properties.sql): each file's
    // base name under the word of the general script's arguments that makes
    // that kind; empty when there is none or a file cannot be written.
    std::vector<std::pair<std::string, std::string>> CreatePostgreSQLPropertiesScripts();
    // The schema each enumerated type is made in on the target: where the
    // run places its tables (/OSN, /EMPS).
    reading::SchemaPlacement EnumPlacement() const;
    void CreatePostgreSQLCreateExtScript(const char* name, const char* section);
    void CreateEnterpriseDBPassordScript();
    void CreateGreenplumPassordScript();
    void CreateVPostgresPassordScript();
    void CreateEnterpriseDBLanguageScript();
    void CreateGreenplumLanguageScript();
    void CreateVPostgresLanguageScript();
    // The password file of any other target whose login has a password.
    void CreateTargetPasswordScript(const char* section);
    // The per-object import scripts' writer, made with the driver.
    std::shared_ptr<IObjectDDLGenerator> MakeObjectDDLGenerator();
    // A general script could not be written whole (a table without its
    // script, a failed write): the run's exit code says so at its end.
    bool ImportScriptFailed() const { return m_importScriptFailed; }
    // The per-table script names that SetFileNames recorded.
    const FileNamesMap& GetFileNames() const { return m_fileNames; }
    std::shared_ptr<ITablesExporter> GetTablesExporter() const { return m_spTablesExporter; }
    // Makes the run's tables exporter once per process; 0.
    int CreateTableExporter();

    // ---- extraction, conversion loop, names and ordering (extraction/) ----
    // The per-object state of the extraction loop.
    struct ExtractionItem;
    // One pass over its objects: 0, -2 when a conversion asked to stop, -1
    // when no object can be converted (the converter has no translator).
    int ExtractObjects(VQDBObjectInfoList* objects);
    // The source text of each object of the range into its "TargetScript";
    // the status of the last object that did not convert, else 0.
    int ConvertObjects(VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last);
    // A table's own CREATE TABLE converted before its rows are exported
    // (when the export first asks for a column's type), as its DDL step
    // converts it: the column types that DDL writes go on the table as its
    // "WrittenColumnTypes" (WrittenColumnTypes.h), which the export checks
    // each value against. That conversion says and counts nothing (no log
    // line, report entry, warning or token of its own): the DDL step
    // converts the table again, as it always has, and says what it finds,
    // once. Nothing is noted where the run writes no DDL for the table, or
    // the conversion fails (its DDL step then tells why).
    void NoteWrittenColumnTypes(const std::shared_ptr<IVQDBTableInfo>& table);

    // The ids of the range's objects converted apart from their table's
    // own script (ConvertObjects).
    std::string ListedApartOf(VQDBObjectInfoList::iterator first, VQDBObjectInfoList::iterator last);
    // The object's source script as the conversion is given it.
    void ConversionSourceScript(const std::shared_ptr<IVQDBObjectInfo>& object, int kind, const std::string& listedApart,
                                Vqe::U8CString& script);
    void PrepareTranslatorForObject();
    // Set while NoteWrittenColumnTypes converts: the conversion reports
    // nothing of what it finds (ConvertDBObject).
    bool m_convertingAhead = false;
    std::unordered_set<const IVQDBObjectInfo*> m_writtenTypesNoted; // the tables NoteWrittenColumnTypes saw
    // The code as a comment block of the target headed by the header.
    void CommentSQLCode(Vqe::U8CString& code, int objectType, bool java, Vqe::U8CString header);
    // Fails an object whose converted text is not its kind's definition:
    // named in the log and the report, its source written back commented.
    void RefuseConvertedText(std::shared_ptr<IVQDBObjectInfo> object, int kind, bool java,
                             const Vqe::U8CString& sourceText, Vqe::U8CString& script);
    // A MySQL-family view's converted text with the properties the
    // catalogue gives beyond its query, where the target has them; each
    // other one named for manual work, a definer that does not arrive named.
    void CarryViewProperties(const std::shared_ptr<IVQDBObjectInfo>& object, const DB_VERSION_INFO& target,
                             Vqe::U8CString& script);
    // A list ordered by SortByDepend regrouped table by table.
    VQDBObjectInfoList SortByTables(VQDBObjectInfoList list);
    // The dependency report of the objects, one line per object.
    Vqe::U8CString ViewDepend(const VQDBObjectInfoList& list);
    Vqe::U8CString GetObjectFullName(int kind, const char* schema, const char* name);
    static void NormalizeJavaFileName(Vqe::U8CString& path);
    // The names of an object-name list file as "a, b"; -1 when it cannot be
    // opened.
    int GetObjectsFromFile(Vqe::U8CString& list, Vqe::U8CString fileName, Vqe::U8CString typeWord);
    bool GetExcludedObjectOption(std::shared_ptr<IVQDBObjectInfo> object);
    VQDBObjectInfoList GetObjectList(VQDBObjectInfoList& list, const Vqe::U8CString& typeName);
    NamesKeeper* GetNamesKeeper() { return m_pNamesKeeper; }
    // The first lines of the run's log file.
    void WriteLogHeader();
    Vqe::U8CString GetBINOption(DB_VERSION_INFO& target);
    // The folder of the last extracted object that came from a file.
    const Vqe::U8CString& GetCurrentSourceFolder() const { return m_currentSourceFolder; }

protected:
    bool CheckDependencies(Ordering::DependencyPath& path, VQDBObjectInfoList& all, VQDBObjectInfoList& result,
                           std::shared_ptr<IVQDBObjectInfo> object, std::shared_ptr<IVQDBObjectInfo>& breakPoint);
    void SortRefs(VQDBObjectInfoList& all, VQDBObjectInfoList& result, std::shared_ptr<IVQDBObjectInfo> object);
    void SortBackRefs(VQDBObjectInfoList& all, VQDBObjectInfoList& result, std::shared_ptr<IVQDBObjectInfo> object);
    // True lets the object be converted; false after commenting it out.
    bool ConversionGate(int kind, std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString& script, bool java);
    // Steps of ExtractObjects.
    std::string ObjectSummary(const ExtractionItem& item, bool linesPiece, long seconds, std::size_t total,
                              unsigned long count);
    void ObjectStatusLine(const ExtractionItem& item, const std::string& summary);
    void ApplyEmbeddedSqlRule(const ExtractionItem& item);
    void ExtractRuleOrDefault(const std::shared_ptr<IVQDBObjectInfo>& object, int type);
    void SetSynonymAside(const std::shared_ptr<IVQDBObjectInfo>& object);
    void PrepareScriptObject(ExtractionItem& item);
    int WriteStoredProcedureToApplication(ExtractionItem& item, const Vqe::U8CString& schema,
                                          const Vqe::U8CString& name);
    void PrepareTranslator(IVQDBSQLTranslator* translator, const ExtractionItem& item);
    int ConvertAndWrite(ExtractionItem& item, std::size_t total, std::uint32_t count);
    void ConvertSybaseTypeToOracle(ExtractionItem& item);

public:

    // ---- entry and lifecycle (lifecycle/) ----
    // The single driver: made on the first call (which prints the banner),
    // the same object on every later call whatever the arguments.
    static Morvane* GetInstance(int argc, char** argv);
    // The whole run: 0 done or the usage text asked for, -1 a failed step
    // or the usage text of a start without arguments, -2 the passes
    // stopped, or the negative result of SetParams.
    int Make();
    // Releases the run's components; a second call finds nothing to release.
    void Destroy();
    Vqe::U8CString GetCopyrightMessage() const;
    // The usage text on standard output, naming the program as it was
    // started; with wait, then one key where a console window would close.
    static void PrintUsage(bool wait, const char* program);
    static std::string UsageText(const char* program);
    static Vqe::U8CString TraceFileNameOf(const Vqe::U8CString& logName);
    void InitLogSystem();
    void CreateNamesKeeper();
    void OpenProgressChannel();
    // The statement delimiter the session's options ask for, and the run
    // settings the plug-ins read from the session.
    void ApplyStatementDelimiter();
    void SetStatementDelimiter(const std::string& text);
    void CopySettingsToSession();
    // The steps after the converter plug-in exists: exporters, conversion
    // passes, frameworks, import script and summaries; started is the run's
    // time point for its elapsed time.
    int RunConversionSteps(time_t started);
    // The run's components (lifecycle/ComponentSetUp.cpp): 0, or -1 after
    // a trace line; each is made once.
    int InitTransformHelpers();
    int CreateDataModelForAnOutside();
    int CreateDataExporterManager();
    int CreateTableStatisticManager();
    int CreateConnectionManager();
    // Informix keeps its optimizer statistics only when asked: with the
    // session option IFMX_UPDATE_STATISTICS, "UPDATE STATISTICS" runs on the
    // source before the passes read its tables. Its outcome is traced only.
    void UpdateStatistics();
    // The project's files copied instead of converted, into the export
    // folder only; a copy that fails throws the file-system error.
    void CopyInconvertibleFilesToResult();
    // The conversion's scratch folders "tmp_convert_sql" of the export
    // folder and of the temporary folder, when they are this user's own.
    void RemoveTemporaryConvertFolders();

protected:
    // ---- the run's shared objects ----
    std::shared_ptr<IVQDBDatabaseSession> m_spDatabaseSession;
    std::shared_ptr<IVQDBDatabaseInfo2> m_spTargetDB;  // GetOutTargetDB reads its record
    std::shared_ptr<IVQDBManager2> m_spDatabaseManager;
    std::shared_ptr<IVQDBSQLConverter2> m_spSQLConverter;
    std::shared_ptr<IVQDBSQLTranslatorInfo> m_spTranslatorInfo;
    std::shared_ptr<PasswordManger> m_spPasswordManager;
    std::shared_ptr<IDBConnectionManager> m_spConnectionManager;
    std::shared_ptr<IVQDBObjectInfo> m_spCurrentObject;
    std::shared_ptr<ILog> m_spLog;
    std::shared_ptr<IProfiler> m_spProfiler;
    std::shared_ptr<IDataExporterManager> m_spDataExporterManager;
    std::shared_ptr<ITableStatisticExporterManager> m_spTableStatisticManager;
    std::shared_ptr<ITablesExporter> m_spTablesExporter;
    std::shared_ptr<IDataModelForAnOutside> m_spDataModelForAnOutside;
    std::shared_ptr<IEventSender> m_spEventSender;
    // The helper transforms of the built-in stylesheets; any may be missing
    // when its stylesheet failed to load.
    std::shared_ptr<xsltwrap::XMLTransform> m_transformGetTableColumnType;
    std::shared_ptr<xsltwrap::XMLTransform> m_transformTraceTableInfo;
    std::shared_ptr<xsltwrap::XMLTransform> m_transformReporting;
    std::shared_ptr<xsltwrap::XMLTransform> m_transformObjectList;
    std::shared_ptr<xsltwrap::XMLTransform> m_transformSelectOnlyTable;
    std::shared_ptr<xsltwrap::XMLTransform> m_transformReplicationControlReader;
    std::shared_ptr<xsltwrap::XMLTransform> m_transformFindExportedColumn;
    std::shared_ptr<XsltResourceManager> m_spXsltResources;
    NamesKeeper* m_pNamesKeeper = nullptr;  // made when the log is set up
    // Not owned here yet: they are made by the parts that build them.
    CVQCommandLineParser* m_pComLineParser = nullptr;  // m_comLineParser's
    std::unique_ptr<CVQCommandLineParser> m_comLineParser;
    PathManager* m_pathManager = nullptr;
    OptionIniReader m_iniReader;
    CSystemError m_sysError;
    UnexpectedToken m_unexpectedTokens;
    std::unique_ptr<StrColDelimiter> m_delimiter;
    std::unique_ptr<ProgressController> m_progressController;

    // ---- arguments, source, target and selections ----
    int m_argc = 0;
    char** m_argv = nullptr;
    Vqe::U8CString m_datasource;
    Vqe::U8CString m_userName;
    Vqe::U8CString m_password;
    Vqe::U8CString m_pdqPriority;
    DB_VERSION_INFO m_inSourceDB;
    Vqe::U8CString m_outTargetDBStr;
    Vqe::U8CString m_targetDBVersion;
    std::array<Vqe::U8CString, 17> m_objectSelections;      // per object type 0..16
    std::array<VQDBObjectInfoListPtr, 17> m_spObjectList; // per object type 0..16
    std::deque<VQDBObjectInfoListPtr> m_objectLists;      // the passes' object lists
    const char* m_selectClause = nullptr;      // the /S value or the /SF file's text
    const char* m_selectClauseFile = nullptr;  // the /SF value
    Vqe::U8CString m_selectClauseText;         // storage of the /SF file's text
    const char* m_tabLst = nullptr;            // the /TABLST value

    // ---- folders and files ----
    Vqe::U8CString m_iniFilePath;
    Vqe::U8CString m_dirExportFiles;
    Vqe::U8CString m_lobDir;
    Vqe::U8CString m_impDir;
    Vqe::U8CString m_impLobDir;
    Vqe::U8CString m_pathTableNamesFile;
    Vqe::U8CString m_outFilesName;
    const char* m_outTextFileNameSwitch = nullptr;  // the /OTF value
    std::unique_ptr<char[]> m_outTextFileName;      // made by NewOutTextFileName
    Vqe::U8CString m_generalCmdFile;
    Vqe::U8CString m_unixShellLocation;
    Vqe::U8CString m_logFileName;
    Vqe::U8CString m_reportFolder;
    Vqe::U8CString m_conflictDataFile;
    FileNamesMap m_fileNames;
    Vqe::U8CString m_cmdPrefix;

    // ---- data-file format ----
    KRV_OUT m_outFormat = CSV;
    char m_decimalPoint = 0;
    Vqe::U8CString m_dateFormat;
    Vqe::U8CString m_timeFormat;
    Vqe::U8CString m_datetimeFormat;
    std::array<char, 4096> m_replaceNewline{};
    std::array<char, 4096> m_stmtDelimiter{};
    Vqe::U8CString m_booleanRepresentation;
    Vqe::U8CString m_excludeColList;
    Vqe::U8CString m_codePage;
    long m_prefetchRows = 1000;
    long m_insCommitCount = 0;
    long m_startRow = 1;
    long m_maxRows = -1;
    long m_fixColumnGaps = 0;
    long m_dataFilePartSize = 0;
    long m_batchSize = 0;
    int m_dataFilePartCurrent = 0;
    int m_delDataFilePartCurrent = 0;
    bool m_useOdbcFloatConvert = true;
    bool m_resolveDelimiterConflicts = true;
    bool m_convertEmptyStringToNull = false;
    bool m_columnNamesFirstRow = false;
    bool m_placeLobsInsideText = false;
    bool m_removeTrailSpacesVarchar = false;
    bool m_removeNewline = false;
    bool m_saveTableInUtf16 = false;
    bool m_skipExportIfDataFilesExist = false;

    // ---- DDL, scripts and import ----
    short m_importSystem = IMPORT_SYSTEM_WINDOWS;
    // Keys, constraints and indexes after the data by default, as pg_dump
    // and pgloader load: each is built once over the loaded rows instead of
    // kept up row by row during the load.
    short m_importOrder = IMPORT_ORDER_FAST;
    Vqe::U8CString m_importOrderName;
    bool m_ddlOnly = false;
    bool m_noDDL = false;
    bool m_noCmd = false;
    bool m_nonStop = false;
    bool m_useConstraintNames = false;
    bool m_convertIdentityColumns = true;
    bool m_convertDefaults = true;
    bool m_convertIndexes = true;
    bool m_exportConstraintsForQueries = true;
    bool m_sqlplusToDate = true;
    bool m_sqlplusExitCmd = true;
    bool m_db2NativeTimestamp = true;
    bool m_generateVersionTimestamp = true;
    bool m_mySqlSynonymDelim = false;
    bool m_tableWithConstraints = false;
    bool m_tableWithIndexes = false;
    bool m_needDelFile = false;
    unsigned long m_totalTabCount = 0;

    // ---- run state ----
    bool m_traceMode = false;
    unsigned char m_traceLevel = 0;
    bool m_profiling = false;
    bool m_isTestEnvNear = false;
    bool m_generateReport = true;
    // Destroy ran: the destructor does not run it again.
    bool m_destroyed = false;
    bool m_childConversion = false;
    bool m_statInfoMode = false;
    bool m_assessmentComplexityReport = false;
    int m_statInfo = 0;
    int m_internalStageNumber = 0;
    // While a table's own script is made: the ids, each between commas, of
    // the script objects of its object list that are converted on their own.
    std::string m_scriptObjectsListedApart;
    int m_conversionPass = 0;
    time_t m_startTime = 0;
    time_t m_endTime = 0;
    Vqe::U8CString m_shortVersion;
    Vqe::U8CString m_toolkitVersion;
    Vqe::U8CString m_signVerInfo;
    std::unique_ptr<char[]> m_logMes;  // the last operation text
    // Object kinds the source cannot list (the structure reader adds a kind
    // when the access plug-in answers 300 for it); their scripts are skipped.
    std::unordered_set<long> m_notSupported;

    // ---- run settings kept by SetParams (settings/) ----
    friend class RunSettings;
    friend struct RunSettingsProbe;
    bool m_parseOnly = false;
    bool m_replicationConvert = false;
    bool m_fileNamesDump = false;
    Vqe::U8CString m_outputKind;            // /OUTPUT
    Vqe::U8CString m_defsFolder;            // /DEFS
    Vqe::U8CString m_confidentialityLevel;  // /CONFLV
    Vqe::U8CString m_parentProcessName;
    Vqe::U8CString m_sourceKind;            // canonical /SOURCE text
    Vqe::U8CString m_targetKind;            // /TARGET or [common] target, as given
    // The target login switches as given (null when absent); the password
    // may instead come from the environment (storage below).
    const char* m_targetHost = nullptr;
    // /TH=host:port (or [address]:port) split: m_targetHost then points at
    // the host part kept here, and the port wins over the ini's PORT.
    std::string m_targetHostPart;
    std::string m_targetPortGiven;
    const char* m_targetDatabase = nullptr;
    const char* m_targetUser = nullptr;
    const char* m_targetPassword = nullptr;
    std::string m_targetPasswordFromEnvironment;

    // ---- object reading and conversion (reading/, convert/) ----
    bool m_sourceReadFailed = false;
    // Files mode: a pattern of /F named no file (lifecycle/ExitCodes.h).
    bool m_inputReadNothing = false;
    // An object failed for its name before the conversion (RefuseObject).
    bool m_refusedObjects = false;
    bool m_listFetchFailed = false;         // a fetch of the current structure read stopped early
    // The enumerated types of a PostgreSQL source, read with the structure.
    reading::EnumTypes m_sourceEnums;
    // A PostgreSQL source's composite types (their attributes), which a
    // PostgreSQL target is given before its tables.
    reading::EnumTypes m_sourceComposites;
    // The source's domains (each with its definition), made by the types
    // script into PostgreSQL.
    reading::EnumTypes m_sourceDomains;
    // PostgreSQL into PostgreSQL, the statements that set again the table,
    // view and trigger properties the writers leave out, run last.
    std::map<std::string, std::string> m_carriedProperties;  // statements by the kind word of their objects
    // The schemas the run read tables of (where its enumerated types are made).
    std::set<std::string> m_readSchemas;
    Vqe::U8CString m_patternsLogFilePath;   // built once, when patterns are logged
    Vqe::U8CString m_defsFilesDirectory;    // where a new definitions file goes
    Vqe::U8CString m_resultInfoText;        // the entries of ConvResultInfo.xml
    DB_VERSION_INFO m_savedSourceDB;        // the source before a switch (unknown at start)
    bool m_sourceSwitched = false;

    // ---- output of converted objects (output/) ----
    OutObjectSet m_outObjects;
    Vqe::U8CString m_currentObjectFullName;
    std::shared_ptr<IObjectDDLGenerator> m_spObjectDDLGenerator;
    // File items written for a PostgreSQL target, per object type: a later
    // object of another type with the same item gets a number.
    std::map<int, std::vector<std::string>> m_writtenFileItems;

    // ---- import scripts (importscripts/) ----
    bool m_importScriptFailed = false;

    // ---- extraction and conversion loops (extraction/) ----
    Vqe::U8CString m_currentSourceFolder;
    bool m_binOptionRead = false;
    Vqe::U8CString m_binOption;
    Vqe::U8CString m_dependencyDocument;  // kept by MakeDepend for the run

    // ---- project file ----
    bool m_templatesInForce = false;
    bool m_isTableListCalled = false;
    std::string m_tableTypeName;
    Vqe::U8CString m_projectFileName;
    Vqe::U8CString m_projectDocument;
    Vqe::U8CString m_optionsDocument;
    std::vector<std::string> m_columnNames;
    std::vector<std::string> m_targetTypes;
    std::map<Vqe::U8CString, Vqe::U8CString> m_sourceFileNames;  // filled by BuildProjFile
    names::TextMap m_paramTargetNames;
};

// Capacity of the last-operation buffer, terminator included.
constexpr std::size_t kMorvaneLogMesSize = 163840;
