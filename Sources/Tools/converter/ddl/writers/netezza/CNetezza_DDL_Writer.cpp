#include "ddl/writers/netezza/CNetezza_DDL_Writer.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/TargetPassword.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"
#include "passwords/PasswordManger.h"
#include "runtime/logging/LogWrapper.h"

namespace {

DDL::WriterRegistration netezza{"CNetezza_DDL_Writer", DDL::PlainWriter<CNetezza_DDL_Writer>()};

} // namespace

void CNetezza_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                         int objectType)
{
    script += m_Morvane->WriteNetezzaDDLScript(name ? name : "", suffix ? suffix : "", announce, objectType);
}

Vqe::U8CString CNetezza_DDL_Writer::WriteNetezzaLoadScript()
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    const bool trusted = m_Morvane->GetIniValueLogic(m_szTargetSection, "trusted_connection") == 1;
    const std::string table = DDL::TargetTableName(*m_Morvane);
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    std::string passwordPiece;
    if (!trusted)
        if (std::shared_ptr<PasswordManger> passwords = m_Morvane->GetPasswordManger())
            passwordPiece = passwords->GetNetezzaPassordScript().c_str();

    std::string text = "the Netezza COPY command\n\n";
    DDL::WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool conflict) {
        // The data files are separated by the run's delimiter, the conflict
        // file by its placeholder; nzload takes a single character only.
        std::string separator = delimiter ? delimiter->m_colDelimiter : ",";
        if (conflict && delimiter)
            separator = delimiter->m_colPlaceholder.c_str();
        std::string line = DDL::ToolPath(*m_Morvane, m_szTargetSection, "nzload.exe", "nzload").c_str();
        line += DDL::SetOptions(system, {{" -host ", login.server},
                                         {" -u ", login.user},
                                         {" -p ", login.port},
                                         {" -db ", login.database}});
        line += " -t " + DDL::CommandWord(system, table);
        line += " -delim " + DDL::QuotedWord(system, separator);
        line += " -df " + DDL::CommandWord(system, dataFile);
        line += passwordPiece;
        if (separator.size() != 1) {
            CLogWrapper::WriteLogF(TRACE_WARNING, "", 0, 0,
                                   "\nnzload takes a one-character delimiter only: load %s by hand",
                                   dataFile.c_str());
            line = DDL::RemarkMark(system) + line;
        }
        text += line + "\n\n";
    });
    return m_Morvane->TranslateScript(text.c_str());
}

void CNetezza_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    script += WriteNetezzaLoadScript();
}
