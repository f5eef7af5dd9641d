#include "ddl/writers/ants/CANTS_DDL_Writer.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/TargetPassword.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"
#include "runtime/logging/LogWrapper.h"

namespace DDL {
namespace {

WriterRegistration ants{"CANTS_DDL_Writer", PlainWriter<CANTS_DDL_Writer>()};

Vqe::U8CString ToolIn(IMorvaneInternal& host, const char* section, const char* windowsTool, const char* unixTool,
                      const char* folder)
{
    Vqe::U8CString path = host.GetCmdPrefix();
    host.GetBinDirectory(section, path, host.GetImportSystem() == kImportUnix ? unixTool : windowsTool, folder);
    return path;
}

std::string LoginOptions(short system, const TargetLogin& login)
{
    std::string text;
    if (!login.database.empty())
        text += " -d " + CommandWord(system, login.database);
    if (!login.user.empty())
        text += " -u " + CommandWord(system, login.user);
    if (!login.password.empty())
        text += " -p " + TargetPasswordWord(system);
    return text;
}

} // namespace
} // namespace DDL

Vqe::U8CString CANTS_DDL_Writer::WriteANTSDDLScript(const char* name, const char* suffix, bool announce,
                                                    int objectType)
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    std::string text = DDL::Announcement(announce, "the ANTs command line utility");
    text += DDL::ToolIn(*m_Morvane, m_szTargetSection, "antscmd.exe", "antscmd", "antscmd").c_str();
    text += DDL::LoginOptions(system, login);
    // A routine's body holds semicolons, so its script separates by GO. A
    // bare ";" would end the command in a shell script.
    if (objectType >= 6 && objectType <= 9)
        text += " -t GO ";
    else
        text += system == DDL::kImportUnix ? " -t ';' " : " -t ; ";
    text += " -v -k ";
    text += " -i " + DDL::FileWord(system, name, suffix, "sql") + " -o " + DDL::FileWord(system, name, "", "log");
    return text.c_str();
}

void CANTS_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                      int objectType)
{
    script += WriteANTSDDLScript(name, suffix, announce, objectType);
}

Vqe::U8CString CANTS_DDL_Writer::WriteANTSLoadScript()
{
    const short system = m_Morvane->GetImportSystem();
    const std::string table = DDL::ScriptTableName(*m_Morvane);
    const std::string tool = DDL::ToolIn(*m_Morvane, m_szTargetSection, "impexp.exe", "impexp", "impexp").c_str();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, m_szTargetSection);
    std::string text = "the ANTs import/export utlity\n\n";
    // impexp finds the table's data file itself and has no option naming a
    // file, so the same line repeated per part would load that one file
    // again each time. The table is imported once; every further part and
    // the conflict file is named in a remark and in the log for loading by
    // hand.
    DDL::WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool conflict) {
        if (m_Morvane->GetDataFilePartCurrent() == 0 && !conflict) {
            text += tool + DDL::LoginOptions(system, login) + " -K -C -D . -i " +
                    DDL::CommandWord(system, table) + "\n\n";
            return;
        }
        CLogWrapper::WriteLogF(TRACE_WARNING, "", 0, 0, "\nimpexp loads one data file per table: load %s by hand",
                               dataFile.c_str());
        std::string shown = dataFile;
        for (char& c : shown)
            if (c == '\n' || c == '\r')
                c = ' ';
        text += std::string(DDL::RemarkMark(system)) + "load by hand: " + shown + "\n\n";
    });
    return m_Morvane->TranslateScript(text.c_str());
}

void CANTS_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    script += WriteANTSLoadScript();
}
