// The driver as the writers' tests drive it: the generator's test host plus
// the data-file names, paths and database option that the export and
// import-script parts of the driver give a writer.
#pragma once

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/testing/DdlTestHost.h"
#include "interfaces/StrColDelimiter.h"
#include "passwords/PasswordManger.h"
#include "support/TempDir.h"

#include <memory>
#include <string>

namespace ddltest {

class WriterHost : public Host {
public:
    explicit WriterHost(const std::filesystem::path& folder) : Host(folder) {}

    bool utf8 = false;
    std::string sslDatabaseOption;  // when set, the answer of WriteDatabaseSSLOption
    std::string dataFolder;         // the folder the load commands name; GetDir when empty

    // The export's naming: orders.txt, orders2.txt ..., orders_del.txt,
    // orders_del2.txt ...
    Vqe::U8CString GetOutputDataFileName(int part) const override;
    Vqe::U8CString GetDataFilePath(const Vqe::U8CString& file) override;
    Vqe::U8CString WriteDatabaseSSLOption(const Vqe::U8CString& database) override;
    bool IsExportInUtf8() override { return utf8; }
    std::shared_ptr<PasswordManger> GetPasswordManger() const override { return passwords; }
    std::shared_ptr<PasswordManger> passwords = std::make_shared<PasswordManger>(this);

    void SetParts(int lastPart, bool conflict, int lastConflictPart = 0)
    {
        m_dataFilePartCurrent = lastPart;
        m_needDelFile = conflict;
        m_delDataFilePartCurrent = lastConflictPart;
    }
    void SetTarget(std::int64_t type, std::int64_t subtype = 0, std::int64_t major = 15, std::int64_t minor = 0)
    {
        target.dbmsType = type;
        target.dbmsSubType = subtype;
        target.majorVersion = major;
        target.minorVersion = minor;
    }
    void SetSynonymDelim(bool on) { m_mySqlSynonymDelim = on; }
    void SetImpDir(const char* folder) { m_impDir = folder; }
    // "FIXED" for a run that converts files of SQL.
    void SetDatasource(const char* dsn) { m_datasource = dsn; }
    void SetDecimalPoint(char point) { m_decimalPoint = point; }
    void SetLobFolder(const char* folder, bool insideText) { m_impLobDir = folder; m_placeLobsInsideText = insideText; }
    void SetFixColumnGaps(long gaps) { m_fixColumnGaps = gaps; }
    void SetDelimiters(const char* column, const char* line, const char* lineText);
    std::string extension = ".txt";
};

// A writer of the class registered under `writerClass`, made for `host`,
// with `section` as its options-file section; without one, the section of
// the class's first dispatch row, as a run gives it.
std::shared_ptr<IDataBaseDDLWriter> MakeWriter(const char* writerClass, WriterHost& host,
                                               std::shared_ptr<const IDataExporter> exporter = {},
                                               const char* section = nullptr);

} // namespace ddltest

#include "ddl/generator/CTableDDLGenerator.h"

namespace ddltest {

// A table, its exporter and objects and a writer host, for the writers'
// tests and for whole runs through the table DDL generator.
class WriterWorld {
public:
    WriterWorld();
    std::shared_ptr<CTableDDLGenerator> MakeGenerator();
    int Generate();
    std::string Read(const std::string& file) const;
    std::shared_ptr<Item> Add(const std::string& kind, const std::string& script);

    morvane::testing::TempDir dir;
    WriterHost host{dir.path()};
    std::shared_ptr<Session> session = std::make_shared<Session>();
    std::shared_ptr<Exporter> exporter = std::make_shared<Exporter>();
    std::shared_ptr<Table> table = MakeTable("public", "orders");
    VQDBObjectInfoList objects;
};

// Compares with the golden text writers/<family>/fixtures/<name>.
void ExpectWriterGolden(const std::string& family, const std::string& name, const std::string& text);

} // namespace ddltest
