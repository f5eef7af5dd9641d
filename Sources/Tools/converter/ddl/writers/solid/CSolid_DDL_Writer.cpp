#include "ddl/writers/solid/CSolid_DDL_Writer.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/TargetPassword.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"

#include <filesystem>

namespace DDL {
namespace {

WriterRegistration solid{"CSolid_DDL_Writer", PlainWriter<CSolid_DDL_Writer>()};

// The connect argument and the login words, shared by solsql and solload.
std::string LoginWords(short system, const TargetLogin& login)
{
    std::string text;
    if (!login.database.empty())
        text += " " + QuotedWord(system, login.database);
    if (!login.user.empty())
        text += " " + CommandWord(system, login.user);
    if (!login.password.empty())
        text += " " + TargetPasswordWord(system);
    return text;
}

} // namespace
} // namespace DDL

Vqe::U8CString CSolid_DDL_Writer::WriteSolidDDLScript(const char* name, const char* suffix, bool announce)
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    std::string text = DDL::Announcement(announce, "the Solid command line utility");
    text += DDL::ToolPath(*m_Morvane, m_szTargetSection, "solsql.exe", "solsql").c_str();
    text += " -f" + DDL::FileWord(system, name, suffix, "sql") + " -o" + DDL::FileWord(system, name, "", "log");
    text += DDL::LoginWords(system, login);
    return text.c_str();
}

void CSolid_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                       int)
{
    script += WriteSolidDDLScript(name, suffix, announce);
}

Vqe::U8CString CSolid_DDL_Writer::WriteSolidLoadScript()
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    const std::string tool = DDL::ToolPath(*m_Morvane, m_szTargetSection, "solload.exe", "solload").c_str();
    std::string text = "the Solid load tool\n\n";
    DDL::WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool conflict) {
        const std::string control = DDL::ControlFileName(dataFile, ".ctr");
        text += tool + DDL::LoginWords(system, login) + " " + DDL::CommandWord(system, control) +
                "\n\n";
        CreateSolidLDIScript(dataFile, control, !conflict);
    });
    return m_Morvane->TranslateScript(text.c_str());
}

void CSolid_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    script += WriteSolidLoadScript();
}

void CSolid_DDL_Writer::CreateSolidLDIScript(const std::string& dataFile, const std::string& controlFile,
                                             bool dataPart)
{
    const std::string path = (std::filesystem::path(m_Morvane->GetDirExportFiles()) / controlFile).string();
    const std::string table = DDL::TargetTableName(*m_Morvane);
    std::string text = "LOAD DATA NOCNV INFILE '" +
                       DDL::SqlLiteral(m_Morvane->GetDataFilePath(dataFile.c_str()).c_str()) + "'\n INTO TABLE " +
                       table + "\n";
    const KRV_OUT format = m_Morvane->GetOutFormat();
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    // The conflict file separates its values by the placeholder, not by the
    // run's delimiter.
    std::string column = delimiter ? delimiter->m_colDelimiterText : ",";
    if (!dataPart && delimiter)
        column = delimiter->m_colPlaceholder.c_str();
    if (format == CSV)
        text += " FIELDS TERMINATED BY '" + DDL::SqlLiteral(column) + "'\n";
    else if (format == TAB)
        text += " FIELDS TERMINATED BY '\\t'\n";
    if (format == CSV || format == TAB)
        text += " OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n";
    DDL::WriteControlFile(*m_Morvane, path, m_Morvane->TranslateScript(text.c_str()),
                          "Creating LOAD DATA command file");
}
