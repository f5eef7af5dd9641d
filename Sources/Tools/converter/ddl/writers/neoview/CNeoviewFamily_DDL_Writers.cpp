#include "ddl/writers/neoview/CNeoviewFamily_DDL_Writers.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/TargetPassword.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"

namespace DDL {
namespace {

WriterRegistration neoview{
    "CNeoview_DDL_Writer",
    {[](const WriterContext& c) { return std::make_shared<CNeoview_DDL_Writer>(c.morvane, c.exporter); }, {}, {}}};
WriterRegistration vertica{
    "CVerticaAnalyticDatabase_DDL_Writer",
    {[](const WriterContext& c) { return std::make_shared<CVerticaAnalyticDatabase_DDL_Writer>(c.morvane, c.exporter); },
     {},
     {}}};

constexpr const char* kNeoview = "neoview";
constexpr const char* kVertica = "VERTICA_ANALYTIC_DATABASE";

// The line delimiter of a part's control file: the conflict file's
// placeholder is written with its line feeds as \n.
std::string LineDelimiter(const StrColDelimiter* delimiter, bool conflict)
{
    if (!delimiter)
        return "\\n";
    if (!conflict)
        return delimiter->m_lineDelimiterText;
    std::string out;
    for (char c : std::string(delimiter->m_linePlaceholder.c_str())) {
        if (c == '\r')
            continue;
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
}

} // namespace
} // namespace DDL

Vqe::U8CString CNeoview_DDL_Writer::WriteNeoviewDDLScript(const char* name, const char* suffix, bool announce)
{
    const short system = m_Morvane->GetImportSystem();
    Vqe::U8CString database, user, password;
    m_Morvane->GetTargetDBLoginInfo(DDL::kNeoview, database, user, password);
    const std::string server = m_Morvane->GetTargetServerName(DDL::kNeoview).c_str();
    std::string text;
    if (announce)
        text += "the Neoview command line utility\n\n";
    // The Windows client is a command file: without "call" cmd.exe would
    // not come back to the lines after it.
    if (system != DDL::kImportUnix)
        text += "call ";
    text += DDL::ToolPath(*m_Morvane, DDL::kNeoview, "hpnvs.bat", "hpnvs.sh").c_str();
    if (!server.empty())
        text += " -h " + DDL::CommandWord(system, server);
    if (!user.IsEmpty())
        text += " -u " + DDL::CommandWord(system, user.c_str());
    if (!password.IsEmpty())
        text += " -p " + DDL::TargetPasswordWord(system);
    if (!database.IsEmpty())
        text += " -dsn " + DDL::CommandWord(system, database.c_str());
    text += " -s " + DDL::FileWord(system, name, suffix, "sql") + " ";
    return text.c_str();
}

void CNeoview_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                         int)
{
    Vqe::U8CString text = WriteNeoviewDDLScript(name, suffix, announce);
    if (!text.IsEmpty())
        script += text;
}

Vqe::U8CString CNeoview_DDL_Writer::WriteNeoviewLoadScript()
{
    const short system = m_Morvane->GetImportSystem();
    const bool unix = system == DDL::kImportUnix;
    Vqe::U8CString database, user, password;
    m_Morvane->GetTargetDBLoginInfo(DDL::kNeoview, database, user, password);
    const std::string server = m_Morvane->GetTargetServerName(DDL::kNeoview).c_str();
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    const std::string tool = DDL::ToolPath(*m_Morvane, DDL::kNeoview, "jtrans.bat", "jtrans.sh").c_str();
    std::string text = "the Neoview load tool\n\n";
    DDL::WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool conflict) {
        const std::string control = DDL::ControlFileName(dataFile, ".ctl");
        text += tool + " -run " + DDL::CommandWord(system, unix ? "./" + control : dataFile);
        if (unix)
            CreateNeoviewControlFile(dataFile.c_str(), control.c_str(), server.c_str(), user, password,
                                     delimiter ? delimiter->m_colDelimiterText : ",",
                                     DDL::LineDelimiter(delimiter, conflict).c_str());
        text += "\n\n";
    });
    return m_Morvane->TranslateScript(text.c_str());
}

void CNeoview_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    Vqe::U8CString text = WriteNeoviewLoadScript();
    if (!text.IsEmpty())
        script += text;
}

// vsql reads the password from VSQL_PASSWORD, which the password script
// exports, so no -w option stands on its lines.
std::string CVerticaAnalyticDatabase_DDL_Writer::Connection() const
{
    const short system = m_Morvane->GetImportSystem();
    Vqe::U8CString database, user, password;
    m_Morvane->GetTargetDBLoginInfo(DDL::kVertica, database, user, password);
    const std::string server = m_Morvane->GetTargetServerName(DDL::kVertica).c_str();
    std::string port = m_Morvane->GetTargetPort(DDL::kVertica).c_str();
    if (port.empty())
        port = "5433";
    std::string text;
    if (!server.empty())
        text += " -h " + DDL::CommandWord(system, server);
    text += " -p " + DDL::CommandWord(system, port);
    if (!user.IsEmpty())
        text += " -U " + DDL::CommandWord(system, user.c_str());
    if (!database.IsEmpty())
        text += " -d " + DDL::CommandWord(system, database.c_str());
    return text;
}

Vqe::U8CString CVerticaAnalyticDatabase_DDL_Writer::WriteVerticaAnalyticDatabaseDDLScript(const char* name,
                                                                                          const char* suffix,
                                                                                          bool announce)
{
    const short system = m_Morvane->GetImportSystem();
    std::string text;
    if (announce)
        text += "the Vertica Analytic Database command line utility\n\n";
    text += DDL::ToolPath(*m_Morvane, DDL::kVertica, "vsql.exe", "vsql").c_str();
    text += Connection() + " -f " + DDL::FileWord(system, name, suffix, "sql") + " ";
    return text.c_str();
}

void CVerticaAnalyticDatabase_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                                         bool announce, int)
{
    Vqe::U8CString text = WriteVerticaAnalyticDatabaseDDLScript(name, suffix, announce);
    if (!text.IsEmpty())
        script += text;
}

Vqe::U8CString CVerticaAnalyticDatabase_DDL_Writer::WriteVerticaAnalyticDatabaseLoadScript()
{
    const short system = m_Morvane->GetImportSystem();
    const bool unix = system == DDL::kImportUnix;
    Vqe::U8CString database, user, password;
    m_Morvane->GetTargetDBLoginInfo(DDL::kVertica, database, user, password);
    const std::string server = m_Morvane->GetTargetServerName(DDL::kVertica).c_str();
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    const std::string tool = DDL::ToolPath(*m_Morvane, DDL::kVertica, "vsql.exe", "vsql").c_str();
    const std::string connection = Connection();
    std::string text = "the Vertica Analytic Database load tool\n\n";
    DDL::WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool conflict) {
        const std::string control = DDL::ControlFileName(dataFile, ".ctl");
        std::string loadFile = dataFile;
        for (std::size_t at = loadFile.find(".txt"); at != std::string::npos; at = loadFile.find(".txt", at + 4))
            loadFile.replace(at, 4, ".ldi");
        text += tool + connection + " -f " + DDL::CommandWord(system, loadFile) + " ";
        if (unix)
            CreateNeoviewControlFile(dataFile.c_str(), control.c_str(), server.c_str(), user, password,
                                     delimiter ? delimiter->m_colDelimiterText : ",",
                                     DDL::LineDelimiter(delimiter, conflict).c_str());
        text += "\n\n";
        m_Morvane->CreateVerticaAnalyticDatabaseLDIScript(dataFile.c_str(), loadFile.c_str(), !conflict);
    });
    return m_Morvane->TranslateScript(text.c_str());
}

void CVerticaAnalyticDatabase_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    Vqe::U8CString text = WriteVerticaAnalyticDatabaseLoadScript();
    if (!text.IsEmpty())
        script += text;
}
