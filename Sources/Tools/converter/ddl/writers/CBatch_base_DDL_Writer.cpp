#include "ddl/writers/CBatch_base_DDL_Writer.h"

#include "ddl/writers/conventions/TargetPassword.h"
#include "interfaces/IMorvaneInternal.h"

#include <string>

void CBatch_base_DDL_Writer::WriteSQLBatchDDLScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                                    bool announce, int, const char* section,
                                                    const char* statementDelimiter)
{
    if (announce)
        script += "the Morvane SQL Batch Utility\n\n";
    std::string line = std::string("tolvrun.exe /SF=") + name + suffix + ".sql /STDEL=" + statementDelimiter;
    Vqe::U8CString database, user, password;
    m_Morvane->GetTargetDBLoginInfo(section, database, user, password);
    if (!user.IsEmpty())
        line += std::string(" /U=") + user.c_str();
    // The password itself never stands in the script: the batch takes it
    // from the variable its password step exports, as the other writers do.
    if (!password.IsEmpty())
        line += " /P=" + DDL::TargetPasswordWord(m_Morvane->GetImportSystem());
    if (!database.IsEmpty())
        line += std::string(" /D=") + database.c_str();
    script += line.c_str();
}
