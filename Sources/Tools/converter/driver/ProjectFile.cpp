// The project-file step of the run: the project file the wizard wrote
// (/PRJF), or a project built from a list of source files (/F, /FF), or
// both merged; the target type and column lists and the table-list marker
// taken from its text; and the options document built over it.
#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "driver/ProjectXml.h"
#include "files/File.h"
#include "files/Path.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "options/XMLOptionsBuilder.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/PcreRegex.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* kGeneratedHeader = "<?xml version=\"1.0\" ?><DatabaseInfo><SelectedObjects>";

// In trace mode the merged project is kept for inspection under a name of
// its own: the wizard's project file may be morvane.xml in the same folder.
constexpr const char* kMergedProjectFile = "morvane_merged_project.xml";

} // namespace

void Morvane::SetTargetTypesFromXML(const Vqe::U8CString& text)
{
    m_columnNames.clear();
    m_targetTypes.clear();
    static const Vqe::Rules::PcreRegex pattern("name=\"([^\"]*)\"><DataType [^>]* target=\"([^\"]*)\"");
    const std::string_view subject = text.bytes();
    Vqe::Rules::PcreMatch match;
    std::size_t start = 0;
    while (start <= subject.size() && pattern.Search(subject, start, match)) {
        m_columnNames.emplace_back(match.group(subject, 1));
        m_targetTypes.emplace_back(match.group(subject, 2));
        // The next search starts right after the column name.
        start = match.end(1);
    }
}

void Morvane::SetIsTableListCalled(Vqe::U8CString text)
{
    static const Vqe::Rules::PcreRegex pattern("type_name=\"([^\"]*)\"");
    Vqe::Rules::PcreMatch match;
    if (pattern.Search(text.bytes(), 0, match)) {
        m_isTableListCalled = true;
        m_tableTypeName = std::string(match.group(text.bytes(), 1));
    } else {
        m_isTableListCalled = false;
    }
}

Vqe::U8CString Morvane::MergeProjectTexts(const Vqe::U8CString& project, const Vqe::U8CString& generated)
{
    if (project.IsEmpty())
        return generated;
    if (generated.IsEmpty())
        return project;
    std::string text = project.str();
    const auto selectedEnd = text.find("</SelectedObjects>");
    if (selectedEnd == std::string::npos)
        return generated;
    text.resize(selectedEnd);
    std::string kept;
    const auto script = text.find("<Script");
    if (script != std::string::npos) {
        // Resolved data types written after the scripts would be cut off
        // with them: that block moves in front of the generated scripts.
        const auto types = text.find("<ResolvedDataTypes>");
        if (types != std::string::npos && types > script) {
            static const std::string kEnd = "</ResolvedDataTypes>";
            const auto typesEnd = text.find(kEnd, types);
            if (typesEnd != std::string::npos)
                kept = text.substr(types, typesEnd + kEnd.size() - types);
        }
        text.resize(script);
    }
    std::string rest = generated.str();
    const std::string header = kGeneratedHeader;
    for (auto at = rest.find(header); at != std::string::npos; at = rest.find(header, at))
        rest.erase(at, header.size());
    return Vqe::U8CString(text + kept + rest);
}

Vqe::U8CString Morvane::SourceFileList(const char* files, const char* listFile)
{
    std::string list = files ? files : "";
    if (listFile && *listFile) {
        std::ifstream in(listFile);
        if (!in) {
            CLogWrapper::WriteTrace("Option FF can't open file");
        } else {
            static const char* const kBlanks = " \t\r\n\v\f";
            for (std::string line; std::getline(in, line);) {
                const auto first = line.find_first_not_of(kBlanks);
                if (first == std::string::npos)
                    continue;
                line = line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
                const auto q1 = line.find_first_not_of('"');
                if (q1 == std::string::npos)
                    continue;
                line = line.substr(q1, line.find_last_not_of('"') - q1 + 1);
                if (!list.empty())
                    list += '|';
                list += line;
            }
        }
    }
    for (char& c : list)
        if (c == '\\')
            c = '/';
    return Vqe::U8CString(list);
}

bool Morvane::WriteMergedProject(const Vqe::U8CString& folder, const Vqe::U8CString& project)
{
    // Whole or not at all: a half-written copy would mislead whoever reads
    // the trace.
    const Vqe::U8CString path = Vqe::Path::Combine(folder, kMergedProjectFile);
    const std::string temporary = path.str() + ".tmp";
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << project.str();
        out.close();
        written = static_cast<bool>(out);
    }
    if (written)
        written = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        std::remove(temporary.c_str());
        CLogWrapper::WriteTraceF("\nCannot write the merged project file %s", path.c_str());
    }
    return written;
}

int Morvane::SourceEncodingNumber(const char* value)
{
    if (!value)
        return -1;
    static const char* const kNames[4][2] = {
        {"ANSI", "ANSI_ENC"}, {"UTF8", "UTF8_ENC"}, {"UTF16BE", "UTF16BE_ENC"}, {"UTF16LE", "UTF16LE_ENC"}};
    const Vqe::U8CString text(value);
    for (int n = 0; n < 4; ++n)
        for (const char* name : kNames[n])
            if (text.CompareNoCase(name) == 0)
                return n;
    return -1;
}

void Morvane::BuildProjectDocument(const Vqe::U8CString& project, const char* projectPath)
{
    ProjectXml document(project);
    if (!document) {
        if (projectPath)
            CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "Project file \"%s\" couldn't be loaded.", projectPath);
    } else {
        m_projectDocument = project;
        CXMLOptionsBuilder::Build(project.c_str());
    }
    // A run without a project (tables and views chosen on the command line)
    // still needs the options document: the converter plug-in refuses to set
    // up without one.
    if (*CXMLOptionsBuilder::get_Xml() == '\0')
        CXMLOptionsBuilder::Build(nullptr);
    // Without a new build this is the document built before, from the
    // settings alone.
    m_optionsDocument = CXMLOptionsBuilder::get_Xml();
    Vqe::OutputDebugStringEx(m_optionsDocument);
}

void Morvane::BuildOptions()
{
    // 1. Object templates of the command line.
    m_templatesInForce = false;
    for (const auto& selection : m_objectSelections)
        if (!selection.IsEmpty())
            m_templatesInForce = true;

    // 2. The project file.
    Vqe::U8CString project;
    Vqe::U8CString projectPath;
    const char* projectSwitch = GetSwitchValue("/PRJF");
    const bool projectGiven = projectSwitch && *projectSwitch;
    if (projectGiven) {
        if (m_templatesInForce) {
            std::printf("%s\n",
                        "\n\n\nERROR: special arguments for DB objects are incompatible with /PRJF argument. \n"
                        "Either remove /PRJF or use only special arguments for command line interface.\n\n");
            throw std::logic_error("DB object templates and /PRJF are used together\n");
        }
        projectPath = Vqe::Path::GetFullPath(projectSwitch);
        if (!Vqe::File::Exists(projectPath))
            CLogWrapper::WriteLogF(TRACE_WARNING, "", 0, 0, "Project file \"%s\" doesn't exist.", projectPath.c_str());
        project = Vqe::File::ReadAllText(projectPath);
        SetTargetTypesFromXML(project);
        SetIsTableListCalled(project);
        SetParamTargetName(project);
        SetDblinkTargetName(project);
    }

    // 3 to 5. The source files to convert.
    const Vqe::U8CString files = SourceFileList(GetSwitchValue("/F"), GetSwitchValue("/FF"));
    Vqe::U8CString generated;
    if (!files.IsEmpty())
        BuildProjFile(files, generated);

    // 6. Merge.
    const bool merging = !project.IsEmpty() && !generated.IsEmpty();
    project = MergeProjectTexts(project, generated);
    if (merging && IsTraceMode())
        WriteMergedProject(m_dirExportFiles, project);

    // 7. Target schemas and names.
    SetTargetAttribute(project);

    // 8, 9. The document.
    BuildProjectDocument(project, projectGiven ? projectPath.c_str() : nullptr);

    // 10. Source encoding.
    const char* encoding = GetSwitchValue("/SOURCE_ENCODING");
    const int number = SourceEncodingNumber(encoding);
    if (number >= 0)
        CVQDBOptionWrapper::SetParam(m_spDatabaseSession, "SOURCE_ENCODING", number);
}
