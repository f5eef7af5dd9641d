// A run's end as the import-script tests stage it: the driver with known
// settings (the writers' test host), converted objects, exported tables
// with their per-table script names, and the writers of the real targets.
// Dependency order is the order the test adds objects in.
#pragma once

#include <optional>

#include "ddl/testing/WriterHost.h"
#include "driver/ITablesExporter.h"
#include "support/RecordingLog.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace importtest {

class Tables : public ITablesExporter {
public:
    int ExportTables(VQDBObjectInfoListPtr) override { return 0; }
    TableList GetTableLists() override { return list; }
    std::uint64_t GetTotalTabExported() override { return list.size(); }
    TableList list;
};

class ImportHost : public ddltest::WriterHost {
public:
    explicit ImportHost(const std::filesystem::path& folder);

    VQDBObjectInfoList SortByDepend(VQDBObjectInfoList list) override { return list; }
    Vqe::U8CString GetReferenceString(std::shared_ptr<IVQDBObjectInfo>, Vqe::U8CString) override { return {}; }
    VQDBObjectInfoList CreateTableObjectList(std::shared_ptr<IVQDBTableInfo> table) override;
    // The driver's own pieces in place of the generator host's stand-ins.
    Vqe::U8CString GetHeaderCommandsForSQLfiles() override { return Morvane::GetHeaderCommandsForSQLfiles(); }
    FILE* CreateOutFile(const char* path, const char* action) override { return Morvane::CreateOutFile(path, action); }
    void WriteConstraintsFileHeader(Vqe::U8CString& text, const Vqe::U8CString& target, time_t time) override
    {
        Morvane::WriteConstraintsFileHeader(text, target, time);
    }
    void WriteAnalyzeStats(Vqe::U8CString& text) override { Morvane::WriteAnalyzeStats(text); }
    void SetSequenceNameInObjectList(const Vqe::U8CString& name) override
    {
        Morvane::SetSequenceNameInObjectList(name);
    }
    Vqe::U8CString GetGeometryMetadataInsert(const Vqe::U8CString& c) override
    {
        return Morvane::GetGeometryMetadataInsert(c);
    }
    void WriteDB2DisconnectScript(Vqe::U8CString& text) override { Morvane::WriteDB2DisconnectScript(text); }
    Vqe::U8CString WriteDatabaseSSLOption(const Vqe::U8CString& database) override
    {
        return Morvane::WriteDatabaseSSLOption(database);
    }
    // Client tools by name, or under the section's "bin" folder.
    void GetBinDirectory(const char* section, Vqe::U8CString& text, const char* program, const char*) override;

    // A converted object of `kind` whose script is `file`.sql; without a
    // status the object carries no "ConvertStatus" at all.
    std::shared_ptr<ddltest::Item> AddObject(const std::string& kind, const std::string& name,
                                             const std::string& file, std::optional<int> status = 0,
                                             bool init = false);
    // An exported table and its per-table script name (none: not recorded).
    std::shared_ptr<ddltest::Table> AddTable(const std::string& schema, const std::string& name,
                                             const std::string& script, int status = 0);
    void SetTotalTables(unsigned long count) { m_totalTabCount = count; }
    void SetGeneralName(const std::string& name) { m_generalCmdFile = name.c_str(); }
    void SetTargetLogin(const std::string& section, const std::string& password);
    void SetSequences(VQDBObjectInfoListPtr list) { m_spObjectList[5] = std::move(list); }
    void SetNoCmd(bool on) { m_noCmd = on; }
    using Morvane::m_pComLineParser;

    std::shared_ptr<Tables> tables = std::make_shared<Tables>();
    std::map<std::shared_ptr<IVQDBTableInfo>, VQDBObjectInfoList> members;
};

// A recording log of this test alone. Lines written while no log is
// attached wait in the log facade for the next log attached; in a test
// program those are earlier tests' lines (a writer test that attaches
// none), which this test would read as its own, so they are dropped here.
class OwnLog : public morvane::testing::RecordingLog {
public:
    OwnLog() { sink().clear(); }
};

// A fresh folder with a host over it and a session of the target.
struct ImportWorld {
    ImportWorld();
    std::string Read(const std::string& file) const;
    bool Exists(const std::string& file) const;
    unsigned Mode(const std::string& file) const;

    morvane::testing::TempDir dir;
    ImportHost host{dir.path()};
    std::shared_ptr<ddltest::Session> session = std::make_shared<ddltest::Session>();
};

// Compares with importscripts/fixtures/<name>; MORVANE_UPDATE_GOLDEN=1
// writes the text instead.
void ExpectGolden(const std::string& name, const std::string& text);

// bash -n and shellcheck -S warning -e SC2034 on a script; empty when both
// pass, else what they said.
std::string ShellFindings(const std::filesystem::path& script);

} // namespace importtest
