// What frames a run: the first lines of its log, the command that starts a
// target's client tool, and the totals of the conversion report.
#include "extraction/RunFrame.h"

#include "driver/Morvane.h"
#include "resources/system/SystemInfoHelper.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"

#include <string>
#include <utility>

ConvertedObject::ConvertedObject(ConvertedObject&& other) noexcept
{
    *this = std::move(other);
}

ConvertedObject& ConvertedObject::operator=(ConvertedObject&& other) noexcept
{
    if (this == &other)
        return *this;
    schemaName = std::move(other.schemaName);
    objectName = std::move(other.objectName);
    detail = std::move(other.detail);
    typeName = std::move(other.typeName);
    other.schemaName.Empty();
    other.objectName.Empty();
    other.detail.Empty();
    other.typeName.Empty();
    convertTime = other.convertTime;
    exportTime = other.exportTime;
    logicalLines = other.logicalLines;
    rows = other.rows;
    warnings = other.warnings;
    size = other.size;
    status = other.status;
    invalid = other.invalid;
    encrypted = other.encrypted;
    fileKind = other.fileKind;
    return *this;
}

ConvertedObject GetTotalInfo(const std::vector<ConvertedObject>& rows, unsigned long& good)
{
    ConvertedObject total;
    good = 0;
    for (const ConvertedObject& row : rows) {
        total.convertTime += row.convertTime;
        total.exportTime += row.exportTime;
        total.logicalLines += row.logicalLines;
        total.rows += row.rows;
        total.size += row.size;
        if (row.status == 0 || row.status == 3)
            ++good;
    }
    return total;
}

void Morvane::WriteLogHeader()
{
    CLogWrapper::WriteLogFile(GetCopyrightMessage().c_str());
    CLogWrapper::WriteLogFile(("\nTimestamp: " + SetStartTime().str()).c_str());
    LogHelper::WriteSystemCharacterisrics();
    LogHelper::WriteEncodingCharacterisrics();
    LogHelper::WriteLocaleCharacterisrics();
    // Passwords never reach the log: the command line is the masked copy.
    CLogWrapper::WriteLogFile("\n\nCommand Prompt:");
    CLogWrapper::WriteLogFile(GetComposedCommandLine(true).c_str());
    CLogWrapper::WriteLogFile(("\nIni file path: " + GetIniFilePath().str()).c_str());
    const char* project = GetSwitchValue("/PRJF");
    if (!project || !*project)
        CLogWrapper::WriteLogFile("\n\nProject file path: none\n");
    const std::string datasource = GetDatasource() ? GetDatasource() : "";
    if (datasource != "FIXED") {
        CLogWrapper::WriteLogFile(("\nDatasource alias: " + datasource).c_str());
        const char* target = GetSwitchValue("/TARGET");
        if (target && *target)
            CLogWrapper::WriteLogFile(
                ("\nTarget database: " + std::string(target) + " " + GetTargetDBVersion()).c_str());
        CLogWrapper::WriteLogFile(GetImportSystem() == IMPORT_SYSTEM_UNIX ? "\nImport system: Unix"
                                                                            : "\nImport system: Windows");
    }
    LogHelper::WriteCpuCharacterisrics();
}

Vqe::U8CString Morvane::GetBINOption(DB_VERSION_INFO&)
{
    // No client tool folder is built in for any target: the tools are found
    // through the search path unless the options file names their folder.
    if (!m_binOptionRead) {
        m_binOption.Empty();
        m_binOptionRead = true;
    }
    return m_binOption;
}

void Morvane::GetBinDirectory(const char* section, Vqe::U8CString& text, const char* program, const char* subfolder)
{
    Vqe::U8CString folder = (section && *section) ? GetIniValueString(section, "bin") : Vqe::U8CString();
    const bool windows = GetImportSystem() != IMPORT_SYSTEM_UNIX;
    if (folder.IsEmpty() && windows && GetIniValueLogic("_wzd_common", "RUN_IMPORT_REMOTLY") == 0) {
        CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "BIN", folder);
        if (folder.IsEmpty()) {
            DB_VERSION_INFO target = GetOutTargetDB();
            folder = GetBINOption(target);
            CVQDBOptionWrapper::SetParam(m_spDatabaseSession, "BIN", folder);
        }
    }
    Vqe::U8CString command = folder;
    if (!command.IsEmpty() && subfolder && *subfolder)
        Vqe::PathAppendEx(command, Vqe::U8CString(subfolder));
    if (program && *program)
        Vqe::PathAppendEx(command, Vqe::U8CString(program));
    const auto separators = [windows](Vqe::U8CString& part) {
        if (windows)
            part.Replace("/", "\\");
        else
            part.Replace("\\", "/");
    };
    separators(text);
    separators(command);
    // The folder comes from an options file or the wizard's field: it is one
    // word of the load line whatever it holds, as every other word there.
    // A caller that asks for the folder alone quotes its own path.
    if (!command.IsEmpty())
        text += (program && *program) ? Vqe::U8CString(DDL::CommandWord(GetImportSystem(), command.str()).c_str())
                                      : command;
}
