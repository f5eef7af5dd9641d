// One fragment converted by a child run of the converter: the fragment and
// a project file naming it go to the work folder, the child converts it
// there, and its result file is the answer. Only the result file counts:
// the child's exit status says nothing the parent could rely on.
#include "extensions/Extensions.h"

#include <stdexcept>
#include <string>

#include "context/TransformContext.h"
#include "dbms/DbInfoAccessors.h"
#include "extensions/operations/conversion/NestedRun.h"
#include "files/Path.h"
#include "extensions/operations/text/ConversionSides.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/TextFileHelpers.h"

namespace xsltwrap {

namespace {

std::string ShortName(const DB_VERSION_INFO* version)
{
    return version ? GetDbShortName(*version).str() : GetDbShortName(DB_VERSION_INFO{}).str();
}

std::string ResultName(const std::string& source, const std::string& target, const std::string& uiType)
{
    if (source == "Pascal FRM" && target == "VBNET" && Vqe::U8CString(uiType.c_str()).CollateNoCase("WINFORMS") == 0)
        return "_sqlresult.designer.vb";
    if (source == "Pascal FRM" && target != "JAVA")
        return "_sqlresult.xaml";
    if (target == "CS")
        return "_sqlresult.cs";
    if (target == "JAVA")
        return "_sqlresult.java";
    return "_sqlresult.sql";
}

Vqe::U8CString ConvertQueryImpl(TransformContext& context, Vqe::U8CString sql, Vqe::U8CString source,
                                Vqe::U8CString target, const Vqe::U8CString& extraSwitches)
{
    std::string result;
    std::string status = "Ok";
    try {
        const std::string parentSource = ShortName(context.GetSourceVersion());
        const std::string parentTarget = ShortName(context.GetTargetVersion());
        const std::string uiType = text::SourceOption(context, "UI_TYPE").str();
        CLogWrapper::WriteTraceF("\nTranslator> ConvertQuery from [%s] to [%s]...\nQuery: '%s' ", source.c_str(),
                                 target.c_str(), sql.c_str());

        const std::string program = nested::ProgramPath(context);
        std::string outputFolder = nested::BaseFolder(context);
        const std::string work = nested::WorkFolder(context);
        if (work.empty())
            throw std::runtime_error("no work folder");
        text::Side from = text::SourceSide(context), to = text::TargetSide(context);
        if (from.type == VQDB_DB_PASCAL && to.type == VQDB_DB_JAVA && !outputFolder.empty() && outputFolder[0] != '/')
            outputFolder = Vqe::Path::GetFullPath(Vqe::U8CString(outputFolder)).str();

        const std::string query = nested::FileToken(context.m_strQueryName.str());
        nested::WriteWorkFile(work + "/" + query + "_sqlsource.sql", std::string(sql.bytes()));
        const std::string escaped = VQDBEscapeXML(query.c_str()).str();
        nested::WriteWorkFile(work + "/" + query + "_sqlsource.xml",
                              "<?xml version=\"1.0\" ?><DatabaseInfo><SelectedObjects><Scripts><Script name=\"" +
                                  escaped + "_sqlsource\" file=\"" + escaped + "_sqlsource.sql" + "\" DDLFile=\"" +
                                  escaped + "_sqlresult\" /></Scripts></SelectedObjects></DatabaseInfo>");

        target.MakeUpper();
        const std::string sourceText = source.str(), targetText = target.str();
        const std::string resultPath = work + "/" + query + ResultName(sourceText, targetText, uiType);
        const std::string ini = sourceText == "Progress 4GL" && targetText == "CS" ? " " : context.m_strIniFilePath.str();
        std::string childSource = sourceText;
        if (text::SourceOption(context, "PARENT_SRC_DELPHI").str() == "Yes" && sourceText == "Pascal FRM")
            childSource = "Delphi DFM";
        nested::RemoveWorkFile(resultPath);
        // Nor is the tree of an earlier run taken for this one's.
        if (!extraSwitches.IsEmpty())
            nested::RemoveWorkFile(work + "/" + query + "_sqlresult.xml");

        std::string line = program + " /MORVCHLD /D=FIXED /SOURCE=" + childSource + " /TARGET=" + targetText +
                           " /PARENT_SOURCE=\"" + parentSource + "\" /PARENT_TARGET=\"" + parentTarget +
                           "\" /OUTPUT_FOLDER=\"" + outputFolder + "\" /DIR=. /PRJF=\"" + query +
                           "_sqlsource.xml\" /INI=\"" + ini + "\" /NODDL /NOCMD /TRACE";
        if (!extraSwitches.IsEmpty())
            line += " " + extraSwitches.str();
        const std::string tablesDdl = text::SourceOption(context, "TablesDDL").str();
        if (!tablesDdl.empty())
            line += " /TBLDDL=" + tablesDdl;
        if (target.Collate("MSSQL") == 0)
            line += " /TVER=9.x";
        CLogWrapper::WriteTraceF("\nTranslator> run separate process: %s\n", line.c_str());

        nested::ChildRun run;
        run.commandLine = line;
        run.workFolder = work;
        run.timeLimit = nested::TimeLimit(context);
        if (nested::RunChild(run) == nested::ChildEnd::Killed) {
            CLogWrapper::WriteTraceF("\nTranslator> the nested conversion of '%s' did not end within %lld seconds and "
                                     "was stopped",
                                     query.c_str(), static_cast<long long>(run.timeLimit.count()));
            throw std::runtime_error("time limit");
        }
        if (!nested::ReadResultFile(resultPath, result))
            throw std::runtime_error("no result file");
    } catch (const std::exception&) {
        status = "FAILED (Unknown error)";
    }
    CLogWrapper::WriteTraceF(" %s", status.c_str());
    return Vqe::U8CString(result);
}

} // namespace

Vqe::U8CString Extensions::ConvertStrQuery(const Vqe::U8CString& sql, const Vqe::U8CString& source,
                                           const Vqe::U8CString& target)
{
    return ConvertQueryImpl(m_context, sql, source, target, Vqe::U8CString());
}

Vqe::XmlNode Extensions::ConvertStrQueryToNodeset(const Vqe::U8CString& sql, const Vqe::U8CString& source,
                                                  const Vqe::U8CString& target)
{
    Vqe::XmlNode node = m_context.ParseXML(ConvertQueryImpl(m_context, sql, source, target, Vqe::U8CString()));
    return node.getNode() ? node : m_context.GetErrorNode();
}

Vqe::XmlNode Extensions::ConvertStrQueryToNodesetEx(const Vqe::U8CString& sql, const Vqe::U8CString& source,
                                                    const Vqe::U8CString& target)
{
    ConvertQueryImpl(m_context, sql, source, target, "/OUTPUT=xml");
    const std::string work = nested::WorkFolderPath(m_context);
    if (work.empty())
        return m_context.GetErrorNode();
    const std::string path = work + "/" + nested::FileToken(m_context.m_strQueryName.str()) + "_sqlresult.xml";
    std::string bytes;
    // Read through the same guard as the text result: a link planted there is
    // no result of ours.
    if (!nested::ReadResultFile(path, bytes))
        return m_context.GetErrorNode();
    Vqe::XmlNode node = m_context.ParseXMLFile(Vqe::U8CString(path.c_str()));
    return node.getNode() ? node : m_context.GetErrorNode();
}

} // namespace xsltwrap
