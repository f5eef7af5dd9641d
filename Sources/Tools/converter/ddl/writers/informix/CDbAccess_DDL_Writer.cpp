#include "ddl/writers/informix/CDbAccess_DDL_Writer.h"

#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"

#include <string>

void CDbAccess_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                          bool announce, int)
{
    script += DDL::Announcement(announce, std::string("the ") + m_product + " DBACCESS utility").c_str();
    script += DDL::DbAccessCommand(*m_Morvane, m_section, DDL::FileWord(m_Morvane->GetImportSystem(), name, suffix, "sql"));
}

void CDbAccess_DDL_Writer::WriteLoadScript(Vqe::U8CString&) {}
