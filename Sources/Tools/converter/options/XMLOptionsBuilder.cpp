#include "options/XMLOptionsBuilder.h"

#include "access/SecretOptions.h"
#include "inimap/IniOptionMap.h"
#include "reader/OptionDefaultValues.h"
#include "texthelpers/TextFileHelpers.h"

#include <string>
#include <string_view>
#include <unordered_map>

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

// The option table's look-up by section and key (or wizard name), made once
// for the document's seven hundred look-ups: each of the table's own scans
// its eight hundred records. The first record that matches wins, as there.
class FirstRecords {
public:
    explicit FirstRecords(const VQDBOptionDefaultValues& table)
    {
        for (const VQOptionInfo& record : table.options) {
            Add(record.iniFileSectionName.bytes(), record.name.bytes(), record);
            Add(record.iniFileSectionName.bytes(), record.nameWzd.bytes(), record);
        }
    }

    Vqe::U8CString Value(const Vqe::U8CString& section, const Vqe::U8CString& name) const
    {
        // The table compares with the text up to a NUL, as a C string.
        const auto found = m_first.find(Key(section.c_str(), name.c_str()));
        return found == m_first.end() ? Vqe::U8CString() : found->second->defaultValue;
    }

private:
    static std::string Key(std::string_view section, std::string_view name)
    {
        std::string key(section);
        key += '\0';
        key += name;
        return key;
    }

    // A key holds one NUL but where a record's own text holds one too, and
    // such a record matches no look-up.
    void Add(std::string_view section, std::string_view name, const VQOptionInfo& record)
    {
        m_first.emplace(Key(section, name), &record);
    }

    std::unordered_map<std::string, const VQOptionInfo*> m_first;
};

} // namespace

Vqe::U8CString CXMLOptionsBuilder::EscapeValue(const Vqe::U8CString& value)
{
    return VQDBEscapeXMLBytes(value.bytes());
}

long CXMLOptionsBuilder::Build(const char* project)
{
    std::string xml = "<Options>";
    const FirstRecords table(g_INIOptionsDefaultMap);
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
        const Vqe::U8CString value = Vqo::ShownOptionValue(name, table.Value(section, name));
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
