/*
 * Turns one dump file, whose path is fixed at construction, into a list of source paths. parse()
 * checks that the file exists, reads it as XML and selects its elements by XPath; the static
 * addFilePath() then decides for each one, by the path's ending and folder, whether it joins the
 * list.
 */
#include "reading/structure/FileNamesDumpParser.h"

#include "files/Path.h"
#include "xml/HandedInXml.h"
#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"

#include <libxml/xpath.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

FileNamesDumpParser::FileNamesDumpParser(const Vqe::U8CString& folder)
    : m_dumpPath(Vqe::Path::Combine(folder, "FileNamesDump.xml"))
{
}

bool FileNamesDumpParser::parse()
{
    // With an error_code, status() reports a failure as a value, so a run without a dump gets
    // false and no exception.
    std::error_code error;
    const auto status = std::filesystem::status(m_dumpPath.c_str(), error);
    if (error || status.type() == std::filesystem::file_type::not_found)
        return false;
    Vqe::XmlDocument document = Vqe::ParseHandedInXmlFile(Vqe::u8string(m_dumpPath.c_str()));
    if (document.isNull())
        return false;
    // The parsed document is ours to free.
    struct Release {
        Vqe::XmlDocument& document;
        ~Release() { Vqe::XmlRelease(document); }
    } release{document};
    Vqe::XmlElement root = document.getRootElement();
    if (root.isNull() || !root.hasChildren())
        return false;
    // A second successful parse replaces the list; a document without a match leaves it empty and
    // still returns true.
    m_paths.clear();
    xmlNodeSetPtr nodes = document.selectNodes("//SourceItem[@Path]");
    if (nodes) {
        m_paths.reserve(static_cast<std::size_t>(nodes->nodeNr));
        for (int i = 0; i < nodes->nodeNr; ++i)
            addFilePath(Vqe::XmlNode(nodes->nodeTab[i]).toElement(), m_paths,
                        {"statistics_tmp.xml", "statistics.xml"}, {"/ResultStatistics/"});
        // Frees the set alone: its nodes belong to the document, which Release frees on return.
        xmlXPathFreeNodeSet(nodes);
    }
    return true;
}

bool FileNamesDumpParser::addFilePath(const Vqe::XmlElement& element, std::vector<Vqe::U8CString>& paths,
                                      const std::vector<std::string>& excludedEndings,
                                      const std::vector<std::string>& excludedFolders)
{
    if (element.isNull())
        return false;
    const Vqe::XmlAttribute attribute = element.firstAttribute("Path");
    if (attribute.isNull())
        return false;
    const std::string value = attribute.getValue().c_str();
    // An ending need not be a whole file name: "a/mystatistics.xml" is dropped too, while
    // "a/Statistics.xml" stays.
    for (const auto& ending : excludedEndings)
        if (value.size() >= ending.size() && value.compare(value.size() - ending.size(), ending.size(), ending) == 0)
            return false;
    // toupper() is undefined for negative values, hence the unsigned char.
    auto upper = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return text;
    };
    const std::string upperValue = upper(value);
    for (const auto& folder : excludedFolders)
        if (upperValue.find(upper(folder)) != std::string::npos)
            return false;
    paths.emplace_back(value.c_str());
    return true;
}
