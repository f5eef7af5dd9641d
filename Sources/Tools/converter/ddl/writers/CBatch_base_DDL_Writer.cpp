#include "ddl/writers/CBatch_base_DDL_Writer.h"

#include "ddl/writers/conventions/TargetPassword.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"

#include <string>

void CBatch_base_DDL_Writer::WriteSQLBatchDDLScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                                    bool announce, int, const char* section,
                                                    const char* statementDelimiter)
{
    script += DDL::Announcement(announce, "the Morvane SQL Batch Utility").c_str();
    std::string line = std::string("tolvrun.exe /SF=") + name + suffix + ".sql /STDEL=" + statementDelimiter;
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, section);
    if (!login.user.empty())
        line += std::string(" /U=") + login.user;
    // The password itself never stands in the script: the batch takes it
    // from the variable its password step exports, as the other writers do.
    if (!login.password.empty())
        line += " /P=" + DDL::TargetPasswordWord(m_Morvane->GetImportSystem());
    if (!login.database.empty())
        line += std::string(" /D=") + login.database;
    script += line.c_str();
}
