// The XML data files of a conversion (project objects, object and program
// information, statistics, globals ...): found by name where each
// direction keeps them, parsed once per run and name, and handed to the
// rules as nodes or, for large ones, through a file of the run folder.
//
// A data file is read only below the folders of the conversion, and parsed
// without entity expansion, DTD loading or network access.
#include "extensions/Extensions.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/operations/files/FileAccess.h"
#include "extensions/operations/text/ConversionSides.h"
#include "extensions/operations/text/CrossReferenceText.h"
#include "files/Path.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/RulesFolder.h"
#include "runtime/rules/StylesheetLoader.h"
#include "strings/AsciiCase.h"

namespace xsltwrap {

namespace {

namespace fs = std::filesystem;
using Text = Vqe::U8CString;

using files::Exists;
using files::Full;

// A folder and a name joined with one "/".
std::string Joined(const std::string& folder, const std::string& name)
{
    if (folder.empty() || name.empty() || folder.back() == '/' || name.front() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string Parent(const std::string& folder) { return fs::path(folder).parent_path().string(); }

struct Located {
    std::string text = "<Error/>";
    std::string sourcePath;
    bool isFile = true;
    // Folders the located file may lie in, beyond the conversion's own.
    std::vector<std::string> extraRoots;
};

std::vector<std::string> DataRoots(const TransformContext& context, const Located& located)
{
    const std::string F = context.m_strInputFolder.str();
    const std::string O = context.m_strOutputFolderAtStart.IsEmpty() ? context.m_strOutputFolder.str()
                                                                     : context.m_strOutputFolderAtStart.str();
    std::vector<std::string> roots = {F, context.m_strAbsoluteInputFolder.str(), O, context.m_strExecuteFolder.str(),
                                      context.m_strOutputFolder.str()};
    roots.insert(roots.end(), located.extraRoots.begin(), located.extraRoots.end());
    return roots;
}

} // namespace

Vqe::U8CString Extensions::GetXMLFileImpl(const Vqe::U8CString& nameText, Vqe::U8CString& sourcePath, bool& isFile)
{
    Located r;
    const std::string name = nameText.str();
    const std::string F = m_context.m_strInputFolder.str();
    const std::string A = m_context.m_strAbsoluteInputFolder.str();
    const std::string O = m_context.m_strOutputFolderAtStart.IsEmpty() ? m_context.m_strOutputFolder.str()
                                                                       : m_context.m_strOutputFolderAtStart.str();
    const std::string E = m_context.m_strExecuteFolder.str();
    const int64_t source = text::SourceSide(m_context).type;
    const int64_t target = text::TargetSide(m_context).type;
    auto option = [&](const char* n) { return text::SourceOption(m_context, n).str(); };
    auto isYes = [](const std::string& v) { return Vqe::AsciiLower(v) == "yes"; };
    const std::string parentSource = option("PARENT_SOURCE");
    const std::string lower = Vqe::AsciiLower(name);
    auto begins = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    auto checked = [&](const std::string& path) {
        if (Exists(path)) {
            r.text = path;
        } else {
            r.text = "<Error/>";
            r.isFile = false;
        }
    };
    auto readIfThere = [&](const std::string& folder, const std::string& path) {
        if (!folder.empty() && Exists(path))
            r.text = path;
        else {
            r.text.clear();
            r.isFile = false;
        }
    };

    static const int64_t kApplications[] = {VQDB_DB_4GL_PROGRESS, VQDB_DB_ADABAS, VQDB_DB_4D, VQDB_DB_4DSQLSERVER,
                                            VQDB_DB_4GL_INFORMIX, VQDB_DB_4GL_SEA, VQDB_DB_PASCAL, VQDB_DB_CRYSTAL,
                                            VQDB_DB_PROGRESS_REPORTS, VQDB_DB_KSH, VQDB_DB_CPP, VQDB_DB_C,
                                            VQDB_DB_OBJECTIVEC, VQDB_DB_IPHONE, VQDB_DB_GUPTA_SAL};
    bool application = false;
    for (int64_t s : kApplications)
        application = application || s == source;
    const bool pascal = source == VQDB_DB_PASCAL;
    const bool progressToJava = source == VQDB_DB_4GL_PROGRESS && target == VQDB_DB_JAVA;

    if (name == "Asa2Ora_Error_mapping.dat") {
        r.isFile = false;
        const std::string file = isCRSmode() ? name : ".dat/" + name;
        Text content;
        LoadXMLFromFile(content, Text(file.c_str()));
        r.text = content.str();
        r.sourcePath = file;
    } else if (lower == "project_objects.xml") {
        checked(Full(name, O));
    } else if ((application && !F.empty()) || (parentSource == "4GL_INFORMIX" && !A.empty())) {
        std::string path;
        if (pascal && target == VQDB_DB_PASCAL && begins("uses_info/") && isYes(option("USES_INFO")) &&
            isYes(option("UNDEFINED_INFO")))
            path = Full(name, O);
        else if (((pascal && target == VQDB_DB_PASCAL) || source == VQDB_DB_C) && name == "statistics_tmp.xml" &&
                 isYes(option("OBJECT_INFO")))
            path = Full(name, O);
        else if (pascal && begins("uses_info/") && isYes(option("USES_INFO")))
            path = Full(name, F);
        else if (progressToJava && name == "PkgInfo.xml")
            path = Full(name, O);
        else if ((pascal || progressToJava) && name == "statistics.xml")
            path = Full(name, A);
        else if ((source == VQDB_DB_4GL_INFORMIX || parentSource == "4GL_INFORMIX") && name == "ObjectsInfo.xml")
            path = target == VQDB_DB_MSSQL ? Full(name, A) : Full(name, O);
        else if (progressToJava && name == "DaoIndexMapping.xml")
            path = Full(name, A);
        else if (source == VQDB_DB_4GL_INFORMIX && name == "ObjectFuncs.xml")
            path = Full(name, O);
        else if ((pascal || source == VQDB_DB_CRYSTAL || source == VQDB_DB_KSH || source == VQDB_DB_CPP ||
                  source == VQDB_DB_C) &&
                 A.empty())
            path = Full(name, F);
        else if (A.empty()) {
            path = Full(Joined("..", name), F);
            r.extraRoots.push_back(Parent(F)); // these sources keep their data files there
        }
        else
            path = Joined(A, name);
        checked(path);
        if (r.isFile && progressToJava && isYes(option("ESCAPE_XREF_SYMBOLS"))) {
            if (files::IsBelowRoots(r.text, DataRoots(m_context, r))) {
                const std::string escaped = ReplaceXMLInvalidSymbols(Text(r.text.c_str()));
                if (!escaped.empty()) {
                    r.sourcePath = r.text;
                    r.text = escaped;
                    r.isFile = false;
                }
            }
        }
    } else if (source == VQDB_DB_ORA && !F.empty() && target != VQDB_DB_HPNonStop && target != VQDB_DB_ANDROID) {
        if (target == VQDB_DB_JAVA)
            r.text = Exists(Full(name, F)) ? Full(name, F) : Full(name, O);
        else
            r.text = Full(name, F);
    } else if ((source == VQDB_DB_JAVA || source == VQDB_DB_JPL || source == VQDB_DB_ANDROID) &&
               target == VQDB_DB_CS && (!E.empty() || !F.empty())) {
        r.text = !F.empty() && Exists(Full(name, F)) ? Full(name, F) : Full(name, E);
    } else if (source == VQDB_DB_VB && target == VQDB_DB_CS && name == "ObjectInfo.xml" &&
               Vqe::AsciiLower(parentSource) == "asp" && Vqe::AsciiLower(option("PARENT_TARGET")) == "aspnet") {
        const std::string folder = Parent(fs::current_path().string());
        r.extraRoots.push_back(folder);
        r.text = Full(name, folder);
    } else if (source == VQDB_DB_ASP && target == VQDB_DB_ASPNET && name == "ObjectInfo.xml" && !O.empty()) {
        r.extraRoots.push_back(Parent(O));
        r.text = Full(name, Parent(O));
    } else if (source == VQDB_DB_PBScripts &&
               (target == VQDB_DB_JAVA || target == VQDB_DB_CS || target == VQDB_DB_ASPNET) &&
               (lower == "globals.xml" || lower == "vo_information.xml")) {
        const std::string folder = target == VQDB_DB_CS ? A : F;
        readIfThere(folder, Full(name, folder));
    } else if (source == VQDB_DB_PBScripts && lower == "vo_information_temp.xml") {
        r.isFile = false;
        r.text.clear();
        const std::string path = Full(name, O);
        std::string content;
        if (!O.empty() && Exists(path) && files::IsBelowRoots(path, DataRoots(m_context, r)) &&
            ReadFromFile(content, path) == 0) {
            r.sourcePath = path;
            r.text = content;
        }
    } else if (source == VQDB_DB_VB && target == VQDB_DB_CS && lower == "forminfo.xml") {
        readIfThere(A, Full(name, A));
    } else if (source == VQDB_DB_COBOL && lower == "programinfo.xml") {
        readIfThere(A, Full(name, A));
    } else if ((source == VQDB_DB_VBNET && target == VQDB_DB_JAVA && lower == "class_info.xml") ||
               (source == VQDB_DB_PHP && target == VQDB_DB_CS && lower == "statistics.xml")) {
        readIfThere(A, Full(name, A));
    } else {
        r.text = Exists(Full(name, F)) ? Full(name, F) : Full(name, O);
    }
    if (r.isFile) {
        // A located file outside the conversion's folders is not read.
        if (r.text != "<Error/>" && !r.text.empty() && !files::IsBelowRoots(r.text, DataRoots(m_context, r))) {
            CLogWrapper::WriteTraceF("\nTranslator> \"%s\" is outside the conversion's folders; it is not read",
                                     r.text.c_str());
            r.text = "<Error/>";
            r.isFile = false;
        } else {
            r.sourcePath = r.text;
        }
    }
    sourcePath = Text(r.sourcePath.c_str());
    isFile = r.isFile;
    return Text(r.text.c_str());
}

Vqe::XmlNode OpenXmlFile(TransformContext& context, const Vqe::U8CString& path)
{
    if (!Exists(path.str()))
        return context.GetErrorNode();
    Vqe::XmlNode node = context.ParseXMLFile(path);
    return node.isNull() ? context.GetErrorNode() : node;
}

Vqe::XmlNode Extensions::GetXMLFile(const Vqe::U8CString& nameText)
{
    std::string key = nameText.str();
    for (char& c : key)
        if (c == '\\')
            c = '/';
    const Text name(key.c_str());
    CLogWrapper::WriteTraceF("\nTranslator> Open XML File [%s]...", key.c_str());
    auto stored = m_context.m_xmlFileCache.find(name);
    if (stored != m_context.m_xmlFileCache.end()) {
        CLogWrapper::WriteTraceF("\nTranslator> Open XML File [%s] From map [Result: %08X]", key.c_str(), 0);
        return Vqe::XmlNode(stored->second);
    }
    Text sourcePath;
    bool isFile = true;
    const Text located = GetXMLFileImpl(name, sourcePath, isFile);
    Vqe::XmlNode result;
    int code = 0;
    if (located.str() == "<Error/>") {
        result = m_context.GetErrorNode();
        code = -1;
    } else {
        if (isFile) {
            result = OpenXmlFile(m_context, located);
        } else {
            result = nodeset(located);
            CLogWrapper::WriteTraceF("\nTranslator> GetXMLFile, %d symbols nodeset",
                                     static_cast<int>(files::CharacterCount(located.str())));
        }
        if (!sourcePath.IsEmpty() && Exists(sourcePath.str()))
            SaveSourceItem(sourcePath);
    }
    CLogWrapper::WriteTraceF("\nTranslator> Open XML File(%d) [%s] [Result: %d]", isFile ? 1 : 0, key.c_str(), code);
    if (isFile)
        CLogWrapper::WriteTraceF(" [%s]", located.c_str());
    xmlNodePtr node = result.getNode();
    xmlNodePtr copy = node->type == XML_DOCUMENT_NODE
                          ? reinterpret_cast<xmlNodePtr>(xmlCopyDoc(reinterpret_cast<xmlDocPtr>(node), 1))
                          : xmlCopyNode(node, 1);
    m_context.m_xmlFileCache[name] = copy;
    return result;
}

Vqe::XmlNode Extensions::GetXMLFileEx(const Vqe::U8CString& nameText)
{
    std::string key = nameText.str();
    for (char& c : key)
        if (c == '\\')
            c = '/';
    const Text name(key.c_str());
    if (m_context.m_bOptimizationByPerformance)
        return GetXMLFile(name);
    Text path;
    auto known = m_context.m_xmlFileExCache.find(name);
    if (known != m_context.m_xmlFileExCache.end()) {
        path = known->second;
    } else {
        Text sourcePath;
        bool isFile = true;
        const Text located = GetXMLFileImpl(name, sourcePath, isFile);
        if (located.str() == "<Error/>")
            return m_context.GetErrorNode();
        std::string xml = located.str();
        // A data file that is not there or cannot be read hands nothing over.
        if (isFile && (!files::IsBelowRoots(xml, DataRoots(m_context, Located{})) || !Exists(xml) ||
                       !files::ReadBytes(located.str(), xml))) {
            CLogWrapper::WriteTraceF("\nTranslator> GetXMLFileEx: [%s] cannot be read", located.c_str());
            return m_context.GetErrorNode();
        }
        // One hand-over file per name: a name met before is answered with
        // its own data, whatever other names were asked for since.
        const Text folder = CreateDirInResultFolder();
        path = folder.IsEmpty() ? Text() : GenerateUniqueFileName(folder, "_GetXmlFile.xml");
        if (path.IsEmpty() || path.str() == "_GetXmlFile.xml" || !WriteToFile(path, Text(xml.c_str()))) {
            CLogWrapper::WriteTraceF("\nTranslator> GetXMLFileEx: no hand-over file for [%s]", key.c_str());
            return m_context.GetErrorNode();
        }
        if (!sourcePath.IsEmpty() && Exists(sourcePath.str()))
            SaveSourceItem(sourcePath);
        m_context.m_xmlFileExCache[name] = path;
    }
    m_context.g_variableMap[Text("GetXmlFile_MORVA_VAR_DEL_GetXmlFile")] = path;
    return m_context.GetInfoUseExternalXmlNode();
}

} // namespace xsltwrap
