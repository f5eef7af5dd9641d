// The driver as the DDL generator's tests drive it: the real driver class
// with known settings, and simple, visible answers for the operations that
// other parts of the driver build (names, object export, files).
#pragma once

#include <functional>

#include "driver/PathManager.h"
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "objects/ColumnInfo.h"
#include "objects/ObjectInfo.h"
#include "testing/FakeSession.h"
#include "testing/TestMorvane.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ddltest {

class Table : public CObjectInfoT<0, IVQDBTableInfo> {
public:
    int get_ObjectsFromCache(long, std::shared_ptr<VQDBObjectList>&, const char*) override { return 0; }
    int get_Objects(long, std::shared_ptr<VQDBObjectList>&, const char*) override { return 0; }
    int CreateObjects(long, std::shared_ptr<VQDBObjectList>) override { return 0; }
    int CreateObjects(long, Vqe::U8CString) override { return 0; }
    Vqe::U8CString get_TableType() override { return "TABLE"; }
    int set_TableType(const Vqe::U8CString&) override { return 0; }
};

// A converted object of the table: its kind, its converted text and, for
// keys and indexes, the table it belongs to (option "Parent").
class Item : public CObjectInfoT<25, IVQDBObjectInfo> {};

std::shared_ptr<Table> MakeTable(const std::string& schema, const std::string& name);
std::shared_ptr<Item> MakeItem(const std::string& kind, const std::string& script, const std::string& parent);
void SetText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name, const std::string& value);
std::string GetText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name);

class Column : public CColumnInfoBase {};

class ColumnDescription : public IColumnDescription {
public:
    ColumnDescription(std::string name, std::string type, std::shared_ptr<IVQDBColumnInfo> info = {})
        : name_(std::move(name)), type_(std::move(type)), info_(std::move(info))
    {
    }
    const char* GetColName() const override { return name_.c_str(); }
    const char* GetTypeName() const override { return type_.c_str(); }
    short GetDataType() const override { return 12; }
    std::shared_ptr<IVQDBColumnInfo> GetColumnInfo() const override { return info_; }
    bool IsExcluded() const override { return excluded; }
    bool IsLongData() const override { return false; }
    int GetLOBType() const override { return 1; }
    long GetMaxDataLen() const override { return maxDataLen; }
    long GetDisplaySize() const override { return displaySize; }
    long GetColSize() const override { return 20; }
    short GetDataTypeNoODBC() const override { return noOdbcType; }
    short GetNullable() const override { return nullable; }
    bool IsDefinesPrimaryKey() const override { return false; }
    bool IsConvert(CONVERT_TYPE) const override { return true; }

    bool excluded = false;
    long displaySize = 10;
    long maxDataLen = 0;
    short noOdbcType = 0;
    short nullable = 1;

private:
    std::string name_, type_;
    std::shared_ptr<IVQDBColumnInfo> info_;
};

class Exporter : public IDataExporter {
public:
    int Initialization(IMorvane*, std::shared_ptr<IVQDBDatabaseSession>, IDataExporterOwner*,
                       std::shared_ptr<ILog>) override
    {
        return 0;
    }
    void InitAddConnection(std::shared_ptr<IDBConnection>) override {}
    int ExportData(std::shared_ptr<IVQDBTableInfo>, const Vqe::U8CString&) override { return 0; }
    int ExportDataDdlOnly(std::shared_ptr<IVQDBTableInfo>, bool, const Vqe::U8CString&) override { return 0; }
    unsigned long GetLOBFilesCount() const override { return lobFiles; }
    unsigned long lobFiles = 0;
    unsigned long GetLastNotSkippedCol() const override { return static_cast<unsigned long>(columns.size()); }
    std::shared_ptr<IVQDBColumnInfo> GetIdentityColumn() const override { return identity; }
    std::shared_ptr<IColumnDescription> GetColumnDescription(unsigned long i) const override { return columns.at(i); }
    int GetCountColumnLong() const override { return 0; }

    std::vector<std::shared_ptr<IColumnDescription>> columns;
    std::shared_ptr<IVQDBColumnInfo> identity;
};

class Session : public VQDBTesting::FakeSession {
public:
    void SetText(const char* name, const std::string& value);
    void SetInt(const char* name, int value);
    int get_DbmsVersion(DB_VERSION_INFO* version) override
    {
        if (version)
            *version = dbms;
        return 0;
    }
    DB_VERSION_INFO dbms;
};

class Host : public morvane::testing::TestMorvane {
public:
    explicit Host(const std::filesystem::path& folder);

    // Settings of a run.
    DB_VERSION_INFO target;
    std::string targetText = "PostgreSQL";
    std::map<std::string, std::string> ini;       // "section/key"
    std::map<std::string, std::string> login;     // "section/database|user|pwd"
    std::vector<std::string> markedSequences;
    std::vector<std::string> log;                 // CreateOutFile failures
    int conversionResult = 0;
    void SetSource(DB_VERSION_INFO source) { m_inSourceDB = source; }
    void SetOrder(short order) { m_importOrder = order; }
    void SetSystem(short system) { m_importSystem = system; }
    void SetDDLOnly(bool on) { m_ddlOnly = on; pathManager_.SetMorvaneData(this, on); }
    void SetNoDDL(bool on) { m_noDDL = on; }
    void SetSelect(const char* clause) { m_selectClause = clause; }
    void SetFormat(KRV_OUT format) { m_outFormat = format; }
    void SetIdentityConversion(bool on) { m_convertIdentityColumns = on; }
    void SetSqlplusExit(bool on) { m_sqlplusExitCmd = on; }
    void SetVersionStamp(bool on) { m_generateVersionTimestamp = on; m_signVerInfo = "Morvane 1.0"; m_endTime = 0; }
    void SetFolder(const std::string& folder) { m_dirExportFiles = folder; }
    void SetSession(std::shared_ptr<IVQDBDatabaseSession> session) { m_spDatabaseSession = std::move(session); }
    void SetConnections(std::shared_ptr<IDBConnectionManager> manager) { m_spConnectionManager = std::move(manager); }
    void SetConverter(std::shared_ptr<IVQDBSQLConverter2> converter) { m_spSQLConverter = std::move(converter); }
    void SetTestEnvNear(bool on) { m_isTestEnvNear = on; }
    void SetDelimiter(const char* d) { std::snprintf(m_stmtDelimiter.data(), m_stmtDelimiter.size(), "%s", d); }

    DB_VERSION_INFO GetOutTargetDB() const override { return target; }
    Vqe::U8CString GetOutTargetDBStr() const override { return targetText.c_str(); }
    Vqe::U8CString GetOutTableName(std::shared_ptr<IVQDBObjectInfo> object, bool, bool) const override;
    Vqe::U8CString GetObjectLogName(std::shared_ptr<IVQDBObjectInfo> object) override;
    Vqe::U8CString GetTranslatedObjectName(const char* name, unsigned long) const override { return name; }
    Vqe::U8CString GetTranslatedColName(const char* column, const char*) const override { return column; }
    Vqe::U8CString TranslateScript(const Vqe::U8CString& text) const override
    {
        return translateScript ? translateScript(text) : text;
    }
    // What the rules make of a generated text; unchanged when empty.
    std::function<Vqe::U8CString(const Vqe::U8CString&)> translateScript;
    Vqe::U8CString ValidateOutput(Vqe::U8CString text) override;
    Vqe::U8CString GetHeaderCommandsForSQLfiles() override { return {}; }
    int ExportObject(Vqe::U8CString& text, VQDBObjectInfoList::iterator first,
                     VQDBObjectInfoList::iterator last) override;
    int ConvertObjectsI(VQDBObjectInfoList::iterator, VQDBObjectInfoList::iterator) override
    {
        return conversionResult;
    }
    FILE* CreateOutFile(const char* path, const char* action) override;
    long WriteObject(FILE* file, Vqe::U8CString& text) override;
    using Morvane::WriteObject;
    void WriteConstraintsFileHeader(Vqe::U8CString& text, const Vqe::U8CString& target, time_t time) override;
    void WriteAnalyzeStats(Vqe::U8CString&) override {}
    Vqe::U8CString GetGeometryMetadataInsert(const Vqe::U8CString& column) override;
    void GetBinDirectory(const char*, Vqe::U8CString& text, const char* program, const char*) override
    {
        text += program;
    }
    void WriteDB2DisconnectScript(Vqe::U8CString& text) override { text += "db2 disconnect current"; }
    void SetSequenceNameInObjectList(const Vqe::U8CString& name) override { markedSequences.push_back(name.c_str()); }
    Vqe::U8CString GetTableColumnType(const char*, std::shared_ptr<IColumnDescription> column) override;
    Vqe::U8CString GetIniValueString(const char* section, const char* key) const override;
    void GetTargetDBLoginInfo(const char* section, Vqe::U8CString& database, Vqe::U8CString& user,
                              Vqe::U8CString& password) const override;
    PathManager* GetPathManager() override { return &pathManager_; }
    bool CheckNeedConvertRowAndCmd() override { return true; }
    int GetObjectConversionStatus(std::shared_ptr<IVQDBObjectInfo> object) override;
    Vqe::U8CString ConversionStatusToString(int status) override { return status == 0 ? "Ok" : "Failed"; }

private:
    PathManager pathManager_;
};

} // namespace ddltest
