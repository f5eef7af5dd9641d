#include "ddl/writers/db2/CDB2_DDL_Writer.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "ddl/writers/db2/ClpLoadScript.h"
#include "interfaces/IMorvaneInternal.h"

namespace DDL {
namespace {

WriterRegistration db2{"CDB2_DDL_Writer", PlainWriter<CDB2_DDL_Writer>()};

} // namespace
} // namespace DDL

void CDB2_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                     int objectType)
{
    const short system = m_Morvane->GetImportSystem();
    const std::string delimiter = m_Morvane->GetStmtDel() ? m_Morvane->GetStmtDel() : "";
    std::string options = "-tf";
    if (delimiter != ";")
        options = DDL::CommandWord(system, "-td" + delimiter) + " -f";
    else if (objectType >= 6 && objectType <= 9)
        options = DDL::CommandWord(system, "-td#") + " -f";
    std::string text = DDL::Announcement(announce, "the DB2 CLP utility");
    text += DDL::ToolPath(*m_Morvane, "db2", "db2", "db2").c_str();
    text += " -v " + options + " " + DDL::FileWord(system, name, suffix, "sql") + " -l " +
            DDL::FileWord(system, name, "", "log");
    script += text.c_str();
}

void CDB2_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    script += DDL::WriteClpLoadScript(*m_Morvane, m_spDataExporter, {"db2", "db2", "DB2", true});
}
