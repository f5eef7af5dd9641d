#include "ddl/writers/nonstop/CHPNonStop_DDL_Writer.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/files/ScriptText.h"
#include "ddl/writers/conventions/TargetPassword.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/IVQDBObjectInterfaces.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace DDL {
namespace {

WriterRegistration nonstop{
    "CHPNonStop_DDL_Writer",
    {[](const WriterContext& c) { return std::make_shared<CHPNonStop_DDL_Writer>(c.morvane, c.exporter, c.table); },
     {},
     {}}};

constexpr const char* kSection = "HPNonStop";

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace
} // namespace DDL

CHPNonStop_DDL_Writer::~CHPNonStop_DDL_Writer()
{
    m_spTable.reset();
    m_spDataExporter.reset();
}

void CHPNonStop_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool, int)
{
    const short system = m_Morvane->GetImportSystem();
    const bool unix = system == DDL::kImportUnix;
    std::string folder = m_Morvane->GetIniValueString(DDL::kSection, "bin").c_str();
    // The folder ends in the separator of the import system; a Unix folder
    // gets a slash, not the Windows pair of backslashes.
    if (unix) {
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
    } else if (folder.size() > 2 && folder.compare(folder.size() - 2, 2, "\\\\") != 0) {
        folder += "\\\\";
    }
    Vqe::U8CString importSystem;
    CVQDBOptionWrapper::GetParam(m_Morvane->GetDatabaseSession(), "IMPORT_SYSTEM", importSystem);
    const bool remote = strcasecmp(importSystem.c_str(), "Remote") == 0;
    const std::string tool = folder + (remote ? (unix ? "rmxci" : "rmxci.cmd") : "mxci");
    const std::string script_ = std::string(name ? name : "") + (suffix ? suffix : "");
    std::string text = "\n";
    if (remote) {
        // rmxci.cmd is a command file: without call, cmd.exe would never
        // come back to the lines after it.
        text += (unix ? "" : "call ") + DDL::QuotedWord(system, tool) + " ";
        Vqe::U8CString dsn, user, password;
        m_Morvane->GetTargetDBLoginInfo(DDL::kSection, dsn, user, password);
        const std::string host = m_Morvane->GetTargetServerName(DDL::kSection).c_str();
        const std::string port = m_Morvane->GetTargetPort(DDL::kSection).c_str();
        if (!host.empty())
            text += " -h " + DDL::CommandWord(system, host);
        if (!user.IsEmpty())
            text += " -u " + DDL::CommandWord(system, user.c_str());
        if (!password.IsEmpty())
            text += " -p " + DDL::TargetPasswordWord(system);
        if (!port.empty())
            text += " -n " + DDL::CommandWord(system, port);
        if (!dsn.IsEmpty())
            text += " -dsn " + DDL::CommandWord(system, dsn.c_str());
        text += " -s " + DDL::CommandWord(system, script_ + ".sql");
    } else {
        // mxci reads the names inside its own double quotes, a quote in a
        // name written twice.
        std::string inner;
        for (char c : script_) {
            if (c == '"')
                inner += '"';
            inner += c;
        }
        if (unix) {
            // The here-document is quoted so that nothing in a file name is
            // expanded by the shell.
            text += DDL::QuotedWord(system, tool) + " << 'EOF'\nlog \"" + inner + ".log\" clear;\nobey \"" + inner +
                    ".sql\";\nexit;\nEOF";
        } else {
            // cmd.exe has no here-document: the commands are echoed, one
            // line each, into a command file of the script's own, which
            // becomes mxci's input. Each name stands inside double quotes,
            // where cmd.exe takes & | < > ^ ( ) as they are; only % still
            // expands, so it is written twice. Each line ends in ";", so no
            // digit stands before a redirection. A pipe is no way out: its
            // commands are read a second time, expanding % again.
            std::string echoed;
            for (char c : inner) {
                if (c == '%')
                    echoed += '%';
                echoed += c;
            }
            const std::string input = DDL::CommandWord(system, script_ + ".mxci");
            text += "echo log \"" + echoed + ".log\" clear;> " + input + "\necho obey \"" + echoed + ".sql\";>> " + input +
                    "\necho exit;>> " + input + "\n" + DDL::QuotedWord(system, tool) + " < " + input;
        }
    }
    script += text.c_str();
}

void CHPNonStop_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    const short system = m_Morvane->GetImportSystem();
    const std::string bin = m_Morvane->GetIniValueString(DDL::kSection, "bin").c_str();
    const std::string schema = m_Morvane->GetIniValueString("ddl", "outschema").c_str();
    auto table = std::static_pointer_cast<IVQDBObjectInfo>(m_spTable);
    const std::string name = DDL::Lower(
        schema.empty() ? std::string(m_Morvane->GetOutTableName(table, false, true).c_str())
                       : schema + "." + m_Morvane->GetOutTableName(table, true, true).c_str());
    const std::string folder = m_Morvane->GetImpDir() ? m_Morvane->GetImpDir() : "";
    std::string text = "the HPNonStop load tool\n\n";
    // One import per data part and one for the conflict file; each names
    // its own data, error and format files.
    bool first = true;
    DDL::WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool) {
        const std::string base = folder + DDL::ControlFileName(dataFile, "");
        if (!first)
            text += "\n";
        first = false;
        text += DDL::CommandWord(system, bin + "import") + " " + DDL::CommandWord(system, name) + " \\-I " +
                DDL::CommandWord(system, folder + dataFile) + " -E " + DDL::CommandWord(system, base + ".err") + " -U " +
                DDL::CommandWord(system, base + ".for") + " -W DELIM -T 500 -L 1000";
    });
    script += text.c_str();
}
