#include "options/XMLOptionsBuilder.h"

#include "access/SecretOptions.h"
#include "inimap/IniOptionMap.h"
#include "reader/OptionDefaultValues.h"
#include "texthelpers/TextFileHelpers.h"

#include <string>

Vqe::U8CString CXMLOptionsBuilder::m_strXml;
Vqe::U8CString CXMLOptionsBuilder::m_strErrors;

namespace {

constexpr int kLastOptionNumber = 738;
constexpr int kExcludedColumnsOption = 140;
constexpr int kProjectFileOption = 732;

// The project text without its XML declaration.
std::string ProjectContent(const char* project)
{
    std::string text(project);
    if (text.size() >= 5 && Vqe::U8CString(text.substr(0, 5)).CompareNoCase("<?xml") == 0) {
        const auto next = text.find('<', 1);
        return next == std::string::npos ? std::string() : text.substr(next);
    }
    return text;
}

void AppendOption(std::string& xml, int id, const std::string& section, const std::string& name,
                  const std::string& escapedValue, const std::string& children = std::string(), bool element = false)
{
    xml += "<Option id=\"" + std::to_string(id) + "\" section=\"" + section + "\" name=\"" + name + "\" value=\"" +
           escapedValue + "\"";
    if (element)
        xml += ">" + children + "</Option>";
    else
        xml += "/>";
}

} // namespace

Vqe::U8CString CXMLOptionsBuilder::EscapeValue(const Vqe::U8CString& value)
{
    return VQDBEscapeXMLBytes(value.bytes());
}

long CXMLOptionsBuilder::Build(const char* project)
{
    std::string xml = "<Options>";
    for (int n = 0; n <= kLastOptionNumber; ++n) {
        const auto index = static_cast<enKRVFOWZDOPTIONS>(n);
        const Vqe::U8CString section = GetOptionSection(index);
        const Vqe::U8CString name = GetOptionName(index);
        if (n == kProjectFileOption && project) {
            xml += "<Option id=\"" + std::to_string(n) + "\" section=\"\" name=\"PROJECTFILE\">" +
                   ProjectContent(project) + "</Option>";
            continue;
        }
        // A secret option (a password, a key) keeps its place but never its
        // value: the document reaches stylesheets, traces and rule output.
        const Vqe::U8CString value = Vqo::ShownOptionValue(name, g_INIOptionsDefaultMap.GetValue(section, name));
        const std::string escaped = EscapeValue(value).str();
        if (n == kExcludedColumnsOption) {
            std::string columns;
            int position = 0;
            for (Vqe::U8CString item = value.Tokenize(",", position); position >= 0;
                 item = value.Tokenize(",", position)) {
                item.Trim();
                if (!item.IsEmpty())
                    columns += "<Column name=\"" + EscapeValue(item).str() + "\"/>";
            }
            AppendOption(xml, n, section.str(), name.str(), escaped, columns, true);
            continue;
        }
        if (section.IsEmpty())
            continue;
        AppendOption(xml, n, section.str(), name.str(), escaped);
    }
    int id = kLastOptionNumber + 1;
    for (const VQOptionInfo& entry : g_INIOptionsDefaultMap.options) {
        if (!entry.iniOnly)
            continue;
        const Vqe::U8CString value = Vqo::ShownOptionValue(entry.name, entry.defaultValue);
        // Section and key come from the user's file: escaped, so that no key
        // can change the document's structure.
        AppendOption(xml, id++, VQDBEscapeXMLMarkup(entry.iniFileSectionName.bytes()).str(),
                     VQDBEscapeXMLMarkup(entry.name.bytes()).str(), VQDBEscapeXMLMarkup(value.bytes()).str());
    }
    xml += "</Options>";
    m_strXml = Vqe::U8CString(xml);
    m_strErrors = "<Errors></Errors>";
    return 0;
}
