#include "ddl/writers/gbase/CGBase_DDL_Writer.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"

namespace DDL {
namespace {

WriterRegistration gbase{
    "CGBase_DDL_Writer",
    {[](const WriterContext& c) { return std::make_shared<CGBase_DDL_Writer>(c.morvane, c.exporter); }, {}, {}}};

constexpr const char* kSection = "GBase";

} // namespace
} // namespace DDL

void CGBase_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                       int)
{
    const short system = m_Morvane->GetImportSystem();
    Vqe::U8CString database, user, password;
    m_Morvane->GetTargetDBLoginInfo(DDL::kSection, database, user, password);
    const std::string server = m_Morvane->GetTargetServerName(DDL::kSection).c_str();
    std::string text;
    if (announce)
        text += "the GBase DBACCESS utility\n\n";
    text += DDL::ToolPath(*m_Morvane, DDL::kSection, "dbaccess.exe", "dbaccess").c_str();
    // dbaccess names the database itself only for a plain local login;
    // otherwise "-" lets the script's own CONNECT choose it.
    if (!database.IsEmpty() && user.IsEmpty() && server.empty())
        text += " " + DDL::CommandWord(system, database.c_str());
    else
        text += " -";
    text += " " + DDL::FileWord(system, name, suffix, "sql");
    script += text.c_str();
}

void CGBase_DDL_Writer::WriteLoadScript(Vqe::U8CString&) {}
