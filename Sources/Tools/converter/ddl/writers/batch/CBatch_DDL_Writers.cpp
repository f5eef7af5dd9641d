#include "ddl/writers/batch/CBatch_DDL_Writers.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/TargetPassword.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"

#include <filesystem>

namespace DDL {
namespace {

WriterRegistration access{"CAccess_DDL_Writer", PlainWriter<CAccess_DDL_Writer>()};
WriterRegistration ansi{"CAnsi_DDL_Writer", PlainWriter<CAnsi_DDL_Writer>()};
WriterRegistration pervasive{"CPervasive_DDL_Writer", PlainWriter<CPervasive_DDL_Writer>()};

const char* StatementDelimiter(IMorvaneInternal& host) { return host.GetStmtDel() ? host.GetStmtDel() : ""; }

} // namespace
} // namespace DDL

void CAccess_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                        int objectType)
{
    WriteSQLBatchDDLScript(script, name, suffix, announce, objectType, "odbc", DDL::StatementDelimiter(*m_Morvane));
}

void CAccess_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    // Every data part gets its statement file and command: loading only
    // the current part would leave the others out of the table. The
    // conflict file cannot be read by the text driver and is not loaded.
    // A line break would end the statement file's INSERT INTO line.
    if (DDL::TableNameHoldsLineBreak(*m_Morvane)) {
        script += DDL::NotLoadedLine(m_Morvane->GetImportSystem()).c_str();
        return;
    }
    bool first = true;
    DDL::WalkDataParts(*m_Morvane, false, [&](const std::string& dataFile, bool) {
        const std::string base = DDL::ControlFileName(dataFile, "");
        if (!first)
            script += "\n\n";
        first = false;
        WriteSQLBatchDDLScript(script, base.c_str(), "_load", true, -1, "odbc", "$");
        CreateAccessLDIScript(dataFile.c_str(), (base + "_load.sql").c_str());
    });
}

void CAccess_DDL_Writer::CreateAccessLDIScript(Vqe::U8CString dataFile, Vqe::U8CString statementFile)
{
    const std::string path =
        (std::filesystem::path(m_Morvane->GetDirExportFiles() ? m_Morvane->GetDirExportFiles() : "") /
         statementFile.c_str())
            .string();
    const std::string table = m_Morvane->GetTranslatedObjectName(
        m_Morvane->GetOutTableName(m_Morvane->GetCurrentObject(), false, true).c_str(), 0).c_str();
    const std::string text = "INSERT INTO " + table + " SELECT * FROM [Text;FMT=Delimited;HDR=" +
                             (m_Morvane->ColumnNamesFirstRow() ? "YES" : "NO") + ";DATABASE=" +
                             (m_Morvane->GetImpDir() ? m_Morvane->GetImpDir() : "") + ";].[" + dataFile.c_str() +
                             "]$\n";
    DDL::WriteControlFile(*m_Morvane, path, m_Morvane->TranslateScript(text.c_str()), "Creating INSERT INTO sql file");
}

void CAnsi_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                      int objectType)
{
    WriteSQLBatchDDLScript(script, name, suffix, announce, objectType, "odbc", DDL::StatementDelimiter(*m_Morvane));
}

void CAnsi_DDL_Writer::WriteLoadScript(Vqe::U8CString&) {}

void CPervasive_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                           bool announce, int objectType)
{
    WriteSQLBatchDDLScript(script, name, suffix, announce, objectType, "pervasive",
                           DDL::StatementDelimiter(*m_Morvane));
}

void CPervasive_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    if (m_Morvane->GetOutFormat() != 6)
        return;
    const short system = m_Morvane->GetImportSystem();
    const std::string tool = DDL::ToolPath(*m_Morvane, "pervasive", "butil.exe", "butil.exe").c_str();
    const std::string base = m_Morvane->GetOutFilesName() ? m_Morvane->GetOutFilesName() : "";
    const std::string folder = m_Morvane->GetIniValueString("pervasive", "data_dir").c_str();
    // The folder is joined with the separator of the import system.
    std::string microKernel = folder;
    if (!microKernel.empty() && microKernel.back() != '/' && microKernel.back() != '\\')
        microKernel += system == DDL::kImportUnix ? "/" : "\\";
    microKernel += base;
    script += ("the Pervasive BUTIL utility\n\n" + tool + " -load " + DDL::QuotedWord(system, base + ".txt") +
               " " + DDL::QuotedWord(system, microKernel + ".mkd"))
                  .c_str();
}
