#include "ddl/writers/splice/CSpliceMachine_DDL_Writer.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"

namespace {

DDL::WriterRegistration splice{"CSpliceMachine_DDL_Writer", DDL::PlainWriter<CSpliceMachine_DDL_Writer>()};

} // namespace

Vqe::U8CString CSpliceMachine_DDL_Writer::WriteSpliceMachineDDLScript(const char* name, const char* suffix,
                                                                      bool announce)
{
    const short system = m_Morvane->GetImportSystem();
    std::string text = DDL::Announcement(announce, "the Splice Machine command line utility");
    text += DDL::ToolPath(*m_Morvane, m_szTargetSection, "psql.exe", "psql").c_str();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    text += DDL::PsqlLoginOptions(system, login);
    if (!login.database.empty())
        text += " -d " + DDL::CommandWord(system, login.database);
    text += " --file " + DDL::FileWord(system, name, suffix, "sql") + " >> " + DDL::FileWord(system, name, "", "log");
    // Unless the connection is trusted, psql may be fed the password of
    // this section the way the psql family decides it.
    if (m_Morvane->GetIniValueLogic(m_szTargetSection, "trusted_connection") != 0)
        text += DDL::PsqlPasswordRedirect(*m_Morvane, m_szTargetSection).c_str();
    return text.c_str();
}

void CSpliceMachine_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                               bool announce, int)
{
    script += WriteSpliceMachineDDLScript(name, suffix, announce);
}

void CSpliceMachine_DDL_Writer::WriteLoadScript(Vqe::U8CString&) {}
