#include "ddl/writers/seabase/CSeaBase_DDL_Writer.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"

namespace DDL {
namespace {

WriterRegistration seabase{
    "CSeaBase_DDL_Writer",
    {[](const WriterContext& c) { return std::make_shared<CSeaBase_DDL_Writer>(c.morvane, c.exporter); }, {}, {}}};

constexpr const char* kSection = "SeaBase";

} // namespace
} // namespace DDL

void CSeaBase_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                         int)
{
    const short system = m_Morvane->GetImportSystem();
    const std::string tool = DDL::ToolPath(*m_Morvane, DDL::kSection, "dbaccess.exe", "dbaccess").c_str();
    std::string text;
    if (announce)
        text += "the SeaBase DBACCESS utility\n\n";
    const std::string server = m_Morvane->GetTargetServerName(DDL::kSection).c_str();
    Vqe::U8CString database, user, password;
    m_Morvane->GetTargetDBLoginInfo(DDL::kSection, database, user, password);
    const std::string file = DDL::FileWord(system, name, suffix, "sql");
    if (!database.IsEmpty() && user.IsEmpty() && server.empty())
        text += tool + " " + DDL::CommandWord(system, database.c_str()) + " " + file;
    else
        text += tool + " - " + file;
    script += text.c_str();
}

void CSeaBase_DDL_Writer::WriteLoadScript(Vqe::U8CString&) {}
