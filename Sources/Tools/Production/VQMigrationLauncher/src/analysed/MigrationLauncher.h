// The analysing launcher, for the targets with built-in rule sets
// (PostgreSQL, SQL Server, Oracle and MySQL families). Init reads the
// switches, prepares the report and the log analyzer and refuses a missing
// script; Make runs the script, hands every line it prints to the analyzer
// (whose actions write the HTML import log, the report data and the
// events) and fails when errors were found. A signal that stops the import
// makes the launcher exit with 128 plus its number, as a shell reports a
// program that the signal ended.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analyzer/LogAnalyzer.h"
#include "entry/IMigrationLauncher.h"
#include "generic/ChildProcess.h"

namespace Vqa {

class MigrationLauncher : public IMigrationLauncher {
public:
    MigrationLauncher() = default;
    ~MigrationLauncher() override = default;

    int Init(Vqe::VQEstring title) override;
    int Make() override;
    // Runs the script; the number of errors counted.
    std::int32_t RunImportScript();
    int WriteEchoLogFile(const Vqe::VQEstring& path, const Vqe::VQEstring& text);

    const Vqe::U8CString& ScriptPath() const { return m_scriptPath; }
    const std::vector<Vqe::VQEstring>& ScriptArgs() const { return m_scriptArgs; }
    const Vqe::VQEstring& WorkDir() const { return m_workDir; }
    std::shared_ptr<LogAnalyzer> Analyzer() const { return m_analyzer; }

    // The ARG value split at every ";" (empty pieces kept).
    static std::vector<Vqe::VQEstring> SplitArgs(const std::string& value);

private:
    std::shared_ptr<ImpLogAnalyzerActionManager> Actions() const;

    Vqe::U8CString m_scriptPath;
    Vqe::U8CString m_echoLogPath;
    std::vector<Vqe::VQEstring> m_scriptArgs;
    Vqe::VQEstring m_workDir;
    Vqe::VQEstring m_reportLogName;
    Vqe::VQEstring m_targetDb;
    Vqe::VQEstring m_targetHost;
    Vqe::VQEstring m_reportDir;
    // Option values live as long as the analyzer reads them.
    Vqe::VQEstring m_title;
    Vqe::VQEstring m_scriptFolder;
    std::shared_ptr<LogAnalyzer> m_analyzer;
    // The output folder's import lock, from Init to the launcher's end.
    std::unique_ptr<ImportLock> m_lock;
    // The signal that stopped the import, 0 when none did.
    int m_stopSignal = 0;
};

// The text of the error that a missing import script raises.
std::string MissingScriptError(const std::string& path);
// The refusal of a general script that its run marker does not back.
std::string RunMarkerError(const std::string& problem);

} // namespace Vqa
