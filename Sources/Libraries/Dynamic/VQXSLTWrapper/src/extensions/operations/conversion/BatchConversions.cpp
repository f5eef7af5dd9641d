// Many fragments converted together: the rules collect them as source
// files of the work folder, then one child run of the converter takes up
// to a hundred of them from a project file, with the parent's source
// connection, and the converted texts are filed under the fragments' names
// for GetConvertStrNum.
//
// The source password reaches the child in its environment, never on its
// command line, which every local user can read in /proc/<pid>/cmdline.
#include "extensions/Extensions.h"

#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "dbms/DbInfoAccessors.h"
#include "extensions/operations/conversion/NestedRun.h"
#include "extensions/operations/files/FileAccess.h"
#include "extensions/operations/text/ConversionSides.h"
#include "runtime/PasswordVariables.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RulesFolder.h"
#include "texthelpers/TextFileHelpers.h"

namespace xsltwrap {

namespace {

constexpr std::size_t kScriptsPerRun = 100;

bool SameNoCase(const std::string& a, const char* b) { return Vqe::U8CString(a).CollateNoCase(b) == 0; }

std::string ResultExtension(const std::string& parentSource, const std::string& parentTarget,
                            const std::string& source, const std::string& target, const std::string& uiType)
{
    if (SameNoCase(parentSource, "ASP") && SameNoCase(parentTarget, "ASPNET") && SameNoCase(target, "CS"))
        return ".cs";
    if (SameNoCase(source, "PASCAL FRM") && SameNoCase(target, "VBNET"))
        return SameNoCase(uiType, "WINFORMS") ? ".vb" : ".xaml";
    if (SameNoCase(source, "INFORMIX") && SameNoCase(target, "INFORMIX 4GL"))
        return ".4gl";
    return ".sql";
}

// A switch value in double quotes, so that " /" inside it adds no switch; a
// value that holds a quote itself cannot be passed that way.
std::string Quoted(const std::string& value)
{
    if (value.find('"') != std::string::npos)
        throw std::runtime_error("a connection value holds a double quote");
    return "\"" + value + "\"";
}

// The command line as the trace shows it: any /P value masked.
std::string Masked(const std::string& line)
{
    std::string shown = line;
    for (std::size_t at = shown.find(" /P="); at != std::string::npos; at = shown.find(" /P=", at + 1)) {
        const std::size_t begin = at + 4;
        std::size_t end = begin;
        if (end < shown.size() && shown[end] == '"')
            end = shown.find('"', end + 1) == std::string::npos ? shown.size() : shown.find('"', end + 1) + 1;
        else
            end = std::min(shown.find(' ', begin), shown.size());
        shown.replace(begin, end - begin, "*****");
    }
    return shown;
}

std::string ProjectText(const std::string& head, const std::vector<Vqe::U8CString>& names, std::size_t first,
                        std::size_t last)
{
    std::string text = head + "<Scripts>\n";
    for (std::size_t i = first; i < last; ++i) {
        const std::string e = VQDBEscapeXML(nested::FileToken(names[i].str()).c_str()).str();
        text += "<Script name=\"Src_" + e + ".sql\" file=\"Src_" + e + ".sql\" DDLFile=\"Trg_" + e + "\" />\n";
    }
    return text + "</Scripts></SelectedObjects></DatabaseInfo>";
}

} // namespace

Vqe::U8CString Extensions::CollectConvertXml(const Vqe::U8CString& text, const Vqe::U8CString& name)
{
    try {
        const std::string work = nested::WorkFolder(m_context);
        if (work.empty())
            return Vqe::U8CString();
        std::string plain = name.str();
        plain.erase(std::remove(plain.begin(), plain.end(), ':'), plain.end());
        nested::WriteWorkFile(work + "/Src_" + nested::FileToken(plain) + ".sql", text.c_str());
        m_context.g_Files.push_back(Vqe::U8CString(plain));
    } catch (const std::exception&) {
        // The fragment is not collected; the rules learn it from
        // GetConvertStrNum, which has no text for it.
    }
    return Vqe::U8CString();
}

Vqe::U8CString Extensions::ConvertStrQueryFromXml(const Vqe::U8CString& source, const Vqe::U8CString& targetType,
                                                  const Vqe::U8CString& reportName)
{
    const std::string target = targetType.CollateNoCase("SYBASEASA") == 0 ? "SYBASE_ASA" : targetType.str();
    std::string announce = "\nPrepare to run separate process.";
    if (!source.IsEmpty())
        announce += " SOURCE=" + source.str();
    announce += " TARGET=" + target + "\n";
    CLogWrapper::WriteTrace(announce);

    std::string head = "<?xml version=\"1.0\" ?><DatabaseInfo><SelectedObjects>";
    std::string parentSource = "Unknown", parentTarget = "Unknown", project;
    try {
        if (const DB_VERSION_INFO* version = m_context.GetSourceVersion())
            parentSource = GetDbShortName(*version).str();
        if (const DB_VERSION_INFO* version = m_context.GetTargetVersion())
            parentTarget = GetDbShortName(*version).str();
        project = text::SourceOption(m_context, "DATABASE_PRJ").str();
    } catch (const std::exception&) {
        return Vqe::U8CString();
    }
    // The report name is a file name in the work folder, as the fragments' are.
    const std::string report = nested::FileToken(reportName.str());
    try {
        std::string bytes;
        if (!project.empty() && files::ReadBytes(project, bytes) && !bytes.empty()) {
            const std::size_t end = bytes.find("</SelectedObjects>");
            if (end != std::string::npos)
                head = bytes.substr(0, end);
        }

        const std::string dataSource = text::SourceOption(m_context, "CMD_DATASOURCE").str();
        const std::string user = text::SourceOption(m_context, "CMD_USERNAME").str();
        const std::string password = text::SourceOption(m_context, "CMD_PASSWORD").str();
        const std::string uiType = text::SourceOption(m_context, "UI_TYPE").str();
        std::string connection = "FIXED";
        nested::ChildRun run;
        if (!dataSource.empty() && !user.empty()) {
            connection = Quoted(dataSource) + " /U=" + Quoted(user);
            if (password.empty())
                connection += " /P=";
            else
                run.environment.emplace_back(kSourcePasswordVariable, password);
        } else if (!dataSource.empty()) {
            const text::Side side = text::SourceSide(m_context);
            if (side.type == VQDB_DB_SYBASE && side.subType == VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE)
                connection = Quoted(dataSource);
        }

        const std::string program = nested::ProgramPath(m_context);
        const std::string work = nested::WorkFolder(m_context);
        if (work.empty())
            throw std::runtime_error("no work folder");
        run.workFolder = work;
        run.timeLimit = nested::TimeLimit(m_context);
        const std::string extension =
            ResultExtension(parentSource, parentTarget, source.str(), target, uiType);

        std::vector<Vqe::U8CString>& names = m_context.g_Files;
        for (std::size_t first = 0; first < names.size(); first += kScriptsPerRun) {
            const std::size_t last = std::min(names.size(), first + kScriptsPerRun);
            nested::WriteWorkFile(work + "/sqlsource.xml", ProjectText(head, names, first, last));
            std::string childSource = source.str();
            if (text::SourceOption(m_context, "PARENT_SRC_DELPHI").str() == "Yes" && childSource == "Pascal FRM")
                childSource = "Delphi DFM";
            std::string line = program + " /MORVCHLD /D=" + connection + " ";
            if (!childSource.empty())
                line += "/SOURCE=" + childSource + " ";
            line += "/TARGET=" + target + " /PARENT_SOURCE=\"" + parentSource + "\" /PARENT_TARGET=\"" + parentTarget +
                    "\" /DIR=\".\" /PRJF=\"sqlsource.xml\" /INI=\"" + m_context.m_strIniFilePath.str() + "\" /RPT=\"" +
                    report + ".html\" /NODDL /NOCMD /NSTOP /TRACE ";
            const std::string tablesDdl = text::SourceOption(m_context, "TablesDDL").str();
            if (!tablesDdl.empty())
                line += " /TBLDDL=" + tablesDdl;
            const std::string targetVersion = text::SourceOption(m_context, "TARGET_DB_VERSION").str();
            if (!targetVersion.empty())
                line += " /TVER=" + targetVersion;
            if (text::SourceSide(m_context).type == VQDB_DB_COBOL && !m_context.m_strInputFolder.IsEmpty())
                line += " /INPUT_FOLDER=" + m_context.m_strInputFolder.str();
            if (GetAssessorIsParentOpt())
                line += " /MORVMA_WZD";
            line += " /SOURCE_ENCODING=UTF8 ";
            line += " /TARGET_ENCODING=UTF8 ";
            CLogWrapper::WriteTraceF("\nrun separate process: %s\n", Masked(line).c_str());

            // A result left by an earlier run of the same name is no answer
            // of this one.
            for (std::size_t i = first; i < last; ++i)
                nested::RemoveWorkFile(work + "/Trg_" + nested::FileToken(names[i].str()) + extension);
            run.commandLine = line;
            if (nested::RunChild(run) == nested::ChildEnd::Killed) {
                CLogWrapper::WriteTraceF("\nTranslator> the nested conversion of '%s' to '%s' (%zu scripts) did not "
                                         "end within %lld seconds and was stopped; its results are not read\n",
                                         names[first].c_str(), names[last - 1].c_str(), last - first,
                                         static_cast<long long>(run.timeLimit.count()));
                continue;
            }
            for (std::size_t i = first; i < last; ++i) {
                const std::string token = nested::FileToken(names[i].str());
                const std::string resultPath = work + "/Trg_" + token + extension;
                const std::string sourcePath = work + "/Src_" + token + ".sql";
                std::string converted;
                if (!nested::ReadResultFile(resultPath, converted)) {
                    CLogWrapper::WriteTraceF("\nERROR: file %s does not exist\n", resultPath.c_str());
                    continue;
                }
                m_context.g_FilesStr[names[i]] = Vqe::U8CString(converted);
                if (!m_context.m_bTraceMode) {
                    nested::RemoveWorkFile(resultPath);
                    nested::RemoveWorkFile(sourcePath);
                }
            }
        }
        names.clear();
        return Vqe::U8CString(work + "/" + report + ".html");
    } catch (const std::exception&) {
        return Vqe::U8CString();
    }
}

Vqe::U8CString Extensions::GetTmpConvertXML(const Vqe::U8CString& name)
{
    const std::string work = nested::WorkFolderPath(m_context);
    if (work.empty())
        return Vqe::U8CString();
    std::string path = work + "/Trg_" + nested::FileToken(name.str()) + ".xml";
    std::replace(path.begin(), path.end(), '\\', '/');
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? Vqe::U8CString(path) : Vqe::U8CString();
}

} // namespace xsltwrap
