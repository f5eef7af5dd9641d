#include "ddl/writers/saphana/CSAPHANA_DDL_Writer.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/VQDBObjectTypes.h"
#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/generator/GeneratorText.h"
#include "ddl/writers/conventions/TargetPassword.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"
#include "passwords/PasswordManger.h"
#include "runtime/logging/LogWrapper.h"

#include <filesystem>
#include <strings.h>

namespace {

DDL::WriterRegistration saphana{"CSAPHANA_DDL_Writer", DDL::PlainWriter<CSAPHANA_DDL_Writer>()};

} // namespace

std::string CSAPHANA_DDL_Writer::Option(const char* name) const { return DDL::SessionText(m_Morvane, name); }

std::string CSAPHANA_DDL_Writer::ImportFolder() const
{
    const std::string folder = m_Morvane->GetIniValueString("common", "import_dir").c_str();
    return folder.empty() ? "." : folder;
}

std::string CSAPHANA_DDL_Writer::ToolAndConnection() const
{
    const short system = m_Morvane->GetImportSystem();
    const bool unix = system == DDL::kImportUnix;
    Vqe::U8CString prefix = m_Morvane->GetCmdPrefix();
    m_Morvane->GetBinDirectory(m_szTargetSection, prefix, "", nullptr);
    std::string tool = "hdbsql";
    std::string folder = prefix.c_str();
    if (!folder.empty()) {
        folder.erase(0, folder.find_first_not_of('"'));
        const std::size_t last = folder.find_last_not_of('"');
        folder.erase(last == std::string::npos ? 0 : last + 1);
        tool = folder + (unix ? "/" : "\\") + "hdbsql";
    }
    // The tool path is quoted once as a whole: in single quotes for a shell
    // script, so that nothing in a folder name is expanded.
    std::string text = DDL::QuotedWord(system, tool);
    const std::string server = m_Morvane->GetTargetServerName(m_szTargetSection).c_str();
    const std::string port = m_Morvane->GetTargetPort(m_szTargetSection).c_str();
    const std::string instance = Option("INSTANCE_NUMBER");
    const std::string user = m_Morvane->GetIniValueString(m_szTargetSection, "user").c_str();
    std::string password;
    if (auto passwords = m_Morvane->GetPasswordManger())
        password = passwords->GetDestPassword("SAPHANA").c_str();
    std::string address = server;
    if (!port.empty())
        address += ":" + port;
    if (!server.empty())
        text += " -n " + DDL::CommandWord(system, address);
    else if (!port.empty())
        text += DDL::CommandWord(system, ":" + port);
    if (!instance.empty())
        text += " -i " + DDL::CommandWord(system, instance);
    if (!user.empty()) {
        text += " -u " + DDL::CommandWord(system, user);
        if (!password.empty())
            text += " -p " + DDL::TargetPasswordWord(system);
    }
    const char* delimiter = m_Morvane->GetStmtDel();
    if (delimiter && delimiter[0] != '\0')
        text += " -c " + DDL::QuotedWord(system, delimiter);
    return text;
}

void CSAPHANA_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                         int)
{
    const short system = m_Morvane->GetImportSystem();
    std::string text = DDL::Announcement(announce, "the SAPHANA hdbsql utility");
    text += ToolAndConnection();
    text += " -I " + DDL::CommandWord(system, ImportFolder() + "/" + (name ? name : "") + (suffix ? suffix : "") + ".sql");
    script += text.c_str();
    if (suffix && std::string(suffix) == "_ddl" && Option("GENERATE_CDS") == "1")
        GenerateHanaCDSFile();
}

void CSAPHANA_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    const short system = m_Morvane->GetImportSystem();
    std::string text = "the SAPHANA IMPORT command\n\n" + ToolAndConnection();
    const std::string base = m_Morvane->GetOutFilesName() ? m_Morvane->GetOutFilesName() : "";
    const std::filesystem::path folder = m_Morvane->GetDirExportFiles() ? m_Morvane->GetDirExportFiles() : "";
    const std::string control = base + ".ctl";
    const char* delimiterText = m_Morvane->GetStmtDel();
    const std::string terminator = delimiterText && delimiterText[0] != '\0' ? delimiterText : ";";
    std::string serverFolder = m_Morvane->GetIniValueString("common", "import_dir").c_str();
    if (serverFolder.empty()) {
        std::string appliance = Option("APPLIANCE_DIR");
        if (!appliance.empty()) {
            appliance.erase(0, appliance.find_first_not_of('/'));
            const std::size_t last = appliance.find_last_not_of('/');
            appliance.erase(last == std::string::npos ? 0 : last + 1);
            serverFolder = "/" + appliance;
        }
    }
    const std::string load = "IMPORT FROM CONTROL FILE '" + DDL::SqlLiteral(serverFolder + "/" + control) + "'" +
                             terminator;
    if (!DDL::WriteControlFile(*m_Morvane, (folder / (base + ".ldi")).string(), load.c_str(),
                               "Creating ldi file for object")) {
        script += text.c_str();
        return;
    }
    Vqe::U8CString kind;
    CVQDBOptionWrapper::GetParam(m_Morvane->GetCurrentObject(), "XMLName", kind);
    std::string table = m_Morvane
                            ->TranslateScript(m_Morvane->GetTranslatedObjectName(
                                m_Morvane->GetOutTableName(m_Morvane->GetCurrentObject(), false, false).c_str(),
                                static_cast<unsigned long>(VQDBIdentifierStringToType(kind))))
                            .c_str();
    const std::string schema = Option("OUTSCHEMA");
    if (!schema.empty() && table.size() > schema.size() && table[schema.size()] == '.' &&
        strncasecmp(table.c_str(), schema.c_str(), schema.size()) == 0)
        table.erase(0, schema.size() + 1);
    bool emptySchema = false;
    CVQDBOptionWrapper::GetParam<bool>(m_Morvane->GetDatabaseSession(), "EMPTY_SCHEMA", emptySchema);
    if (!emptySchema && !schema.empty())
        table = schema + "." + table;
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    const std::string quote = delimiter && delimiter->m_quote ? std::string(1, delimiter->m_quote) : "\"";
    const std::string controlText =
        "import data\ninto table " + table + "\nfrom '" + DDL::SqlLiteral(m_Morvane->GetOutputDataFileName(0).c_str()) +
        "'\n\trecord delimited by '" + DDL::SqlLiteral(delimiter ? delimiter->m_lineDelimiterText : "\\n") +
        "'\n\tfield delimited by '" + DDL::SqlLiteral(delimiter ? delimiter->m_colDelimiterText : ",") +
        "'\n\toptionally enclosed by '" + DDL::SqlLiteral(quote) + "'\nerror log '" + DDL::SqlLiteral(base + ".err") +
        "'";
    if (!DDL::WriteControlFile(*m_Morvane, (folder / control).string(), controlText.c_str(),
                               "Creating ctl file for object")) {
        script += text.c_str();
        return;
    }
    text += " -I " + DDL::CommandWord(system, ImportFolder() + "/" + base + ".ldi");
    script += text.c_str();
}
