/*
 * Builds the shell or batch command text that runs DDL scripts and loads data parts for two
 * targets, one driven by hpnvs and jtrans, the other by vsql. Each writer reads its target's login
 * and tool path under its own section name, glues options onto the tool path, and appends the
 * result to the caller's script. The load methods walk the data parts, adding one command per part
 * and, for a Unix import system, having a control file created beside it. Both writers share the
 * control file helper, so a change to it reaches both targets.
 */
#include "ddl/writers/neoview/CNeoviewFamily_DDL_Writers.h"

#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/TargetPassword.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"

namespace DDL {
namespace {

// These namespace-scope objects register the writers during static initialization, so no call in
// this code does it. The quoted names are plain strings that the compiler does not check against
// the class names.
WriterRegistration neoview{"CNeoview_DDL_Writer", PlainWriter<CNeoview_DDL_Writer>()};
WriterRegistration vertica{"CVerticaAnalyticDatabase_DDL_Writer", PlainWriter<CVerticaAnalyticDatabase_DDL_Writer>()};

// Section names under which the login and the tool path are looked up; both lookups of a writer
// must use the same one.
constexpr const char* kNeoview = "neoview";
constexpr const char* kVertica = "VERTICA_ANALYTIC_DATABASE";

// The line delimiter of a part's control file: the conflict file's
// placeholder is written with its line feeds as \n.
std::string LineDelimiter(const StrColDelimiter* delimiter, bool conflict)
{
    // The result is the two characters backslash and n, not a real line feed.
    if (!delimiter)
        return "\\n";
    if (!conflict)
        return delimiter->m_lineDelimiterText;
    // Carriage returns are dropped and each line feed becomes backslash plus n, so a placeholder
    // of "||", CR, LF comes out as "||\n" in visible characters. Other characters pass through
    // unchanged.
    std::string out;
    for (char c : std::string(delimiter->m_linePlaceholder.c_str())) {
        if (c == '\r')
            continue;
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
}

// The Transporter control file of one data part or of the conflict file,
// with the target's login and the run's delimiters.
void CreatePartControlFile(CNeoview_base_DDL_Writer& writer, const StrColDelimiter* delimiter,
                           const std::string& dataFile, const std::string& control, const TargetLogin& login,
                           bool conflict)
{
    // Without a delimiter object the columns are split on a comma, matching the line feed fallback
    // of LineDelimiter. The temporary string behind the last argument lives until the call
    // returns, so its pointer must not be kept longer.
    writer.CreateNeoviewControlFile(dataFile.c_str(), control.c_str(), login.server.c_str(), login.user.c_str(),
                                    login.password.c_str(), delimiter ? delimiter->m_colDelimiterText : ",",
                                    LineDelimiter(delimiter, conflict).c_str());
}

} // namespace
} // namespace DDL

Vqe::U8CString CNeoview_DDL_Writer::WriteNeoviewDDLScript(const char* name, const char* suffix, bool announce)
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, DDL::kNeoview);
    std::string text = DDL::Announcement(announce, "the Neoview command line utility");
    // The Windows client is a command file: without "call" cmd.exe would
    // not come back to the lines after it.
    if (system != DDL::kImportUnix)
        text += "call ";
    text += DDL::ToolPath(*m_Morvane, DDL::kNeoview, "hpnvs.bat", "hpnvs.sh").c_str();
    text += DDL::SetOptions(system, {{" -h ", login.server}, {" -u ", login.user}});
    // With an empty password the option is left out altogether. Otherwise the word after -p is
    // made from the import system alone; the password's own text is not handed over here.
    if (!login.password.empty())
        text += " -p " + DDL::TargetPasswordWord(system);
    text += DDL::SetOptions(system, {{" -dsn ", login.database}});
    text += " -s " + DDL::FileWord(system, name, suffix, "sql") + " ";
    return text.c_str();
}

// The unnamed int belongs to the signature and has no effect here. The text is appended, so what
// the script already holds stays.
void CNeoview_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                         int)
{
    script += WriteNeoviewDDLScript(name, suffix, announce);
}

Vqe::U8CString CNeoview_DDL_Writer::WriteNeoviewLoadScript()
{
    const short system = m_Morvane->GetImportSystem();
    const bool unix = system == DDL::kImportUnix;
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, DDL::kNeoview);
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    const std::string tool = DDL::ToolPath(*m_Morvane, DDL::kNeoview, "jtrans.bat", "jtrans.sh").c_str();
    std::string text = "the Neoview load tool\n\n";
    // The callback appends to text by reference, so the commands stand in the order in which the
    // parts are visited.
    DDL::WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool conflict) {
        const std::string control = DDL::ControlFileName(dataFile, ".ctl");
        // On Unix the command names the control file with "./" in front, for example
        // "./orders.ctl"; the same name without the prefix goes to CreatePartControlFile, and the
        // two must stay in step.
        text += tool + " -run " + DDL::CommandWord(system, unix ? "./" + control : dataFile);
        if (unix)
            DDL::CreatePartControlFile(*this, delimiter, dataFile, control, login, conflict);
        text += "\n\n";
    });
    // Translation is applied once to the finished text, heading and all commands together, and not
    // part by part.
    return m_Morvane->TranslateScript(text.c_str());
}

void CNeoview_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    script += WriteNeoviewLoadScript();
}

// vsql reads the password from VSQL_PASSWORD, which the password script
// exports, so no -w option stands on its lines.
std::string CVerticaAnalyticDatabase_DDL_Writer::Connection() const
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, DDL::kVertica);
    std::string text;
    // vsql's own default port when the section names none.
    const std::string port = login.port.empty() ? std::string("5433") : login.port;
    // Here -p carries the port, while on the hpnvs line -p carries the password. Each option
    // starts with a space, which lets callers append the result directly to the tool path.
    text += DDL::SetOptions(system,
                            {{" -h ", login.server}, {" -p ", port}, {" -U ", login.user}, {" -d ", login.database}});
    return text;
}

Vqe::U8CString CVerticaAnalyticDatabase_DDL_Writer::WriteVerticaAnalyticDatabaseDDLScript(const char* name,
                                                                                          const char* suffix,
                                                                                          bool announce)
{
    const short system = m_Morvane->GetImportSystem();
    std::string text = DDL::Announcement(announce, "the Vertica Analytic Database command line utility");
    text += DDL::ToolPath(*m_Morvane, DDL::kVertica, "vsql.exe", "vsql").c_str();
    text += Connection() + " -f " + DDL::FileWord(system, name, suffix, "sql") + " ";
    return text.c_str();
}

void CVerticaAnalyticDatabase_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                                         bool announce, int)
{
    script += WriteVerticaAnalyticDatabaseDDLScript(name, suffix, announce);
}

Vqe::U8CString CVerticaAnalyticDatabase_DDL_Writer::WriteVerticaAnalyticDatabaseLoadScript()
{
    const short system = m_Morvane->GetImportSystem();
    const bool unix = system == DDL::kImportUnix;
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, DDL::kVertica);
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    const std::string tool = DDL::ToolPath(*m_Morvane, DDL::kVertica, "vsql.exe", "vsql").c_str();
    // The connection options are the same for every part, so they are built once before the walk.
    const std::string connection = Connection();
    std::string text = "the Vertica Analytic Database load tool\n\n";
    DDL::WalkDataParts(*m_Morvane, true, [&](const std::string& dataFile, bool conflict) {
        const std::string control = DDL::ControlFileName(dataFile, ".ctl");
        std::string loadFile = dataFile;
        // Every ".txt" in the name is replaced, not just the last: "a.txt.txt" becomes
        // "a.ldi.ldi". Both extensions have four characters, so resuming at at + 4 lands right
        // after the replacement.
        for (std::size_t at = loadFile.find(".txt"); at != std::string::npos; at = loadFile.find(".txt", at + 4))
            loadFile.replace(at, 4, ".ldi");
        text += tool + connection + " -f " + DDL::CommandWord(system, loadFile) + " ";
        if (unix)
            DDL::CreatePartControlFile(*this, delimiter, dataFile, control, login, conflict);
        text += "\n\n";
        // This call is made for both import systems, unlike the control file. It gets the same
        // loadFile that the -f option names, but without the command line quoting, and its last
        // argument is true for ordinary parts and false for the conflict file.
        m_Morvane->CreateVerticaAnalyticDatabaseLDIScript(dataFile.c_str(), loadFile.c_str(), !conflict);
    });
    return m_Morvane->TranslateScript(text.c_str());
}

void CVerticaAnalyticDatabase_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    script += WriteVerticaAnalyticDatabaseLoadScript();
}
