#include "ddl/writers/hirdb/CHiRDB_DDL_Writer.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/TargetPassword.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "ddl/writers/db2/ClpLoadScript.h"
#include "interfaces/IMorvaneInternal.h"

namespace {

DDL::WriterRegistration hirdb{"CHiRDB_DDL_Writer", DDL::PlainWriter<CHiRDB_DDL_Writer>()};

} // namespace

void CHiRDB_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                       int)
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    std::string text = DDL::Announcement(announce, "the HiRDB CLP utility");
    text += DDL::ToolPath(*m_Morvane, m_szTargetSection, "pdsql", "pdsql").c_str();
    // pdsql takes user/password as one argument, each half in double
    // quotes of its own; the password half is the password script's
    // variable, so the shell puts the argument together.
    const bool unix = system == DDL::kImportUnix;
    if (!login.user.empty())
        text += unix ? " -u '\"'" + DDL::CommandWord(system, login.user) + "'\"'" : " -u \\\"" + login.user + "\\\"";
    if (!login.password.empty())
        text += unix ? "/'\"'\"$MORVANE_TARGET_PWD\"'\"'" : "/\\\"%MORVANE_TARGET_PWD%\\\"";
    text += DDL::SetOptions(system, {{" -h ", login.server}, {" -n ", login.port}});
    text += " < " + DDL::FileWord(system, name, suffix, "sql") + " > " + DDL::FileWord(system, name, suffix, "log");
    script += text.c_str();
}

void CHiRDB_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    script += DDL::WriteClpLoadScript(*m_Morvane, m_spDataExporter, {"hirdb", "hirdb", "HiRDB", false});
}
