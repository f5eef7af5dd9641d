#include "ddl/writers/splice/CSpliceMachine_DDL_Writer.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"

namespace DDL {
namespace {

WriterRegistration splice{
    "CSpliceMachine_DDL_Writer",
    {[](const WriterContext& c) { return std::make_shared<CSpliceMachine_DDL_Writer>(c.morvane, c.exporter); },
     {},
     {}}};

constexpr const char* kSection = "SPLICE_MACHINE";

} // namespace
} // namespace DDL

Vqe::U8CString CSpliceMachine_DDL_Writer::WriteSpliceMachineDDLScript(const char* name, const char* suffix,
                                                                      bool announce)
{
    const short system = m_Morvane->GetImportSystem();
    std::string text;
    if (announce)
        text += "the Splice Machine command line utility\n\n";
    text += DDL::ToolPath(*m_Morvane, DDL::kSection, "psql.exe", "psql").c_str();
    Vqe::U8CString database, user, password;
    m_Morvane->GetTargetDBLoginInfo(DDL::kSection, database, user, password);
    const std::string server = m_Morvane->GetTargetServerName(DDL::kSection).c_str();
    const std::string port = m_Morvane->GetTargetPort(DDL::kSection).c_str();
    if (!server.empty())
        text += " -h " + DDL::CommandWord(system, server);
    if (!user.IsEmpty())
        text += " -U " + DDL::CommandWord(system, user.c_str());
    if (!port.empty())
        text += " -p " + DDL::CommandWord(system, port);
    if (!database.IsEmpty())
        text += " -d " + DDL::CommandWord(system, database.c_str());
    text += " --file " + DDL::FileWord(system, name, suffix, "sql") + " >> " + DDL::FileWord(system, name, "", "log");
    // Unless the connection is trusted, psql may be fed the password of
    // this section the way the psql family decides it.
    if (m_Morvane->GetIniValueLogic(DDL::kSection, "trusted_connection") != 0)
        text += DDL::PsqlPasswordRedirect(*m_Morvane, DDL::kSection).c_str();
    return text.c_str();
}

void CSpliceMachine_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                               bool announce, int)
{
    Vqe::U8CString text = WriteSpliceMachineDDLScript(name, suffix, announce);
    if (!text.IsEmpty())
        script += text;
}

void CSpliceMachine_DDL_Writer::WriteLoadScript(Vqe::U8CString&) {}
