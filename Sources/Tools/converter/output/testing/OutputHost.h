// The driver as the output tests drive it: the real driver with known
// settings, a session whose options a test sets, a fixed target, and a
// recording writer of per-object import scripts.
#pragma once

#include "ddl/testing/DdlTestHost.h"
#include "driver/PathManager.h"
#include "interfaces/IObjectDDLGenerator.h"
#include "objects/ObjectInfo.h"
#include "testing/TestMorvane.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace outputtest {

// A converted object of any kind; its kind is the "XMLName" a test sets.
class Object : public CObjectInfoT<13, IVQDBObjectInfo> {};

std::shared_ptr<Object> MakeObject(const std::string& kind, const std::string& schema, const std::string& name,
                                   const std::string& script = std::string());
void SetText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* option, const std::string& value);
void SetFlag(const std::shared_ptr<IVQDBObjectInfo>& object, const char* option, bool value);
std::string GetText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* option);

struct Registration {
    std::string form;  // "cmd" or "sh"
    std::string name;
    int type = 0;
    std::string label;
    std::string logName;
    bool additional = false;
};

class RecordingGenerator : public IObjectDDLGenerator {
public:
    int CreateCmdFileForDatabaseObject(const char* name, int type, const char* label, const char* logName,
                                       bool additional) override
    {
        calls.push_back({"cmd", name ? name : "", type, label ? label : "", logName ? logName : "", additional});
        return result;
    }
    int CreateBourneShellScriptForDatabaseObject(const char* name, int type, const char* label, const char* logName,
                                                 bool additional) override
    {
        calls.push_back({"sh", name ? name : "", type, label ? label : "", logName ? logName : "", additional});
        return result;
    }
    std::vector<Registration> calls;
    int result = 0;  // what each call answers (-1: the script could not be written)
};

// A fresh folder below the test temporary folder.
std::filesystem::path FreshFolder(const std::string& name);
std::string ReadFile(const std::filesystem::path& path);
// Compares `text` with output/fixtures/<name>; MORVANE_UPDATE_GOLDEN=1 writes
// it instead, so that a reviewed change is taken in one run.
void ExpectGolden(const std::string& name, const std::string& text);

class Host : public morvane::testing::TestMorvane {
public:
    explicit Host(const std::filesystem::path& folder = {});
    using Morvane::m_generateVersionTimestamp;
    using Morvane::m_importSystem;
    using Morvane::m_inSourceDB;
    using Morvane::m_sqlplusExitCmd;
    using Morvane::m_statInfoMode;
    using Morvane::m_traceMode;
    using Morvane::m_writtenFileItems;

    void SetFolder(const std::string& folder) { m_dirExportFiles = folder; }
    void SetDelimiter(const char* d) { std::snprintf(m_stmtDelimiter.data(), m_stmtDelimiter.size(), "%s", d); }
    void SetDDLOnly(bool on)
    {
        m_ddlOnly = on;
        pathManager_.SetMorvaneData(this, on);
    }

    DB_VERSION_INFO GetOutTargetDB() const override { return target; }
    Vqe::U8CString GetOutTargetDBStr() const override { return targetText.c_str(); }
    Vqe::U8CString GetHeaderCommandsForSQLfiles() override { return headerCommands.c_str(); }
    Vqe::U8CString TranslateScript(const Vqe::U8CString& text) const override { return text; }
    Vqe::U8CString GetTranslatedObjectName(const char* name, unsigned long) const override { return name; }
    Vqe::U8CString GetObjectLogName(std::shared_ptr<IVQDBObjectInfo> object) override;
    Vqe::U8CString GetOutTableName(std::shared_ptr<IVQDBObjectInfo> object, bool, bool) const override
    {
        return object ? object->get_ObjectName() : Vqe::U8CString();
    }

    DB_VERSION_INFO target;
    std::string targetText = "PostgreSQL";
    std::string headerCommands;
    std::shared_ptr<ddltest::Session> session;
    std::shared_ptr<RecordingGenerator> generator;

private:
    PathManager pathManager_;
};

} // namespace outputtest
