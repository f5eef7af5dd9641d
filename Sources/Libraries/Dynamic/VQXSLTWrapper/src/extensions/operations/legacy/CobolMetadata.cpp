// COBOL record metadata: the small text files beside the converted sources
// that describe a record as a table (name, language, columns, keys, lists),
// read into the "Table" element the column look-ups of the rules cache.
#include <boost/regex.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "extensions/operations/files/FileAccess.h"
#include "extensions/operations/legacy/LegacyText.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap::legacy {

std::string InputFileBelow(const std::string& folder, const std::string& name, const std::vector<std::string>& roots,
                           const char* caller)
{
    const std::filesystem::path given(name);
    std::string path;
    if (!given.is_absolute())
        path = Vqe::GetFullPathNameEx(Vqe::U8CString(folder), Vqe::U8CString(name)).str();
    if (path.empty() || !files::IsBelowRoots(path, roots)) {
        CLogWrapper::WriteTraceF("\nTranslator> %s: \"%s\" is outside the input folders; it is not read.", caller,
                                 name.c_str());
        return std::string();
    }
    return path;
}

namespace {

enum Block { TABLE, LANGUAGE, COLUMNS, KEY, ROUTINE, LIST, NONE };

const char* const kBlockNames[] = {"Table", "Language", "Columns", "Keys", "Routines", "Lists", "Error"};

struct Header {
    Block kind;
    boost::regex pattern;
};

const std::vector<Header>& BlocksDesc()
{
    static const std::vector<Header> blocks = {
        {TABLE, boost::regex("^\\s*@TABLE")},     {LANGUAGE, boost::regex("^\\s*@LANGUAGE")},
        {COLUMNS, boost::regex("^\\s*@COLUMNS")}, {KEY, boost::regex("^\\s*@KEY\\s*\\d+")},
        {ROUTINE, boost::regex("^\\s*@ROUTINE")}, {LIST, boost::regex("^\\s*@LIST")},
    };
    return blocks;
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsWhite(static_cast<unsigned char>(text[i])))
            ++i;
        size_t j = i;
        while (j < text.size() && !IsWhite(static_cast<unsigned char>(text[j])))
            ++j;
        if (j > i)
            words.push_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

std::vector<std::string> Tokens(const std::string& line)
{
    static const boost::regex token("[^\\s\\(]+(?:\\s*\\(\\s*\\d*\\s*\\))?");
    std::vector<std::string> tokens;
    for (boost::sregex_iterator it(line.begin(), line.end(), token), end; it != end; ++it)
        tokens.push_back(it->str());
    return tokens;
}

bool Blank(const std::string& line)
{
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

} // namespace

bool ParseCobolMetalDatFile(TransformContext& context, const std::string& record, std::string& result)
{
    static const boost::regex numbered("X\\d\\d");
    const std::string base = boost::regex_search(record, numbered) ? "table" + record : record;
    const std::string folder =
        context.m_strAbsoluteInputFolder.IsEmpty() ? context.m_strInputFolder.str() : context.m_strAbsoluteInputFolder.str();
    const std::string path = InputFileBelow(folder, base + ".dat", {folder}, "GetCobolTableColumns");
    std::ifstream in;
    if (!path.empty())
        in.open(path);
    if (!in) {
        CLogWrapper::WriteTraceF("\nTranslator>GetCobolTableColumns - can not open .dat file.");
        return false;
    }
    Block kind = NONE;
    std::array<std::vector<std::string>, NONE> lists;
    std::string building;
    Block buildingKind = NONE;
    bool tableNamed = false;
    std::string tableName, language;
    bool hasLanguage = false;
    auto close = [&] {
        if (buildingKind == KEY)
            lists[KEY].push_back(building + "</Key>");
        else if (buildingKind == LIST)
            lists[LIST].push_back(building + "</Columns>");
        building.clear();
        buildingKind = NONE;
    };
    std::string line;
    while (std::getline(in, line)) {
        if (Blank(line))
            continue;
        bool header = false;
        for (const Header& h : BlocksDesc()) {
            boost::smatch m;
            if (!boost::regex_search(line, m, h.pattern))
                continue;
            header = true;
            kind = h.kind;
            if (kind == KEY || kind == LIST) {
                close();
                const std::vector<std::string> words = Words(line.substr(static_cast<size_t>(m.position(std::size_t(0)) + m.length(0))));
                if (kind == KEY) {
                    building = "<Key";
                    for (const std::string& w : words)
                        building += " " + w + "=\"1\"";
                } else {
                    building = "<Columns";
                    for (const std::string& w : words)
                        building += " name=\"" + w + "\" alias=\"" + record + "_" + w + "\"";
                }
                building += " >";
                buildingKind = kind;
            }
            break;
        }
        if (header)
            continue;
        if (kind == NONE) {
            CLogWrapper::WriteTraceF("\nTranslator>GetCobolTableColumns - can not parse .dat file.");
            break;
        }
        const std::vector<std::string> tokens = Tokens(line);
        if (tokens.empty())
            continue;
        switch (kind) {
        case TABLE:
            tableName = tokens[0];
            tableNamed = true;
            break;
        case LANGUAGE:
            language = tokens[0];
            hasLanguage = true;
            break;
        case COLUMNS: {
            std::string column = "<Column name=\"" + tokens[0] + "\"";
            if (tokens.size() > 1)
                column += " datatype=\"" + tokens[1] + "\"";
            lists[COLUMNS].push_back(column + "/>");
            break;
        }
        case KEY:
        case LIST:
            if (tokens[0] != "@DUP_PRIME_KEY" && buildingKind != NONE) {
                building += "<Column name=\"" + tokens[0] + "\"";
                for (size_t k = 1; k < tokens.size(); ++k)
                    building += " " + tokens[k] + "=\"1\"";
                building += " />";
            }
            break;
        default:
            break;
        }
    }
    close();
    if (!tableNamed)
        return false;
    std::string xml = "<Table name=\"" + tableName + "\"";
    if (hasLanguage)
        xml += " language=\"" + language + "\"";
    xml += ">";
    for (int k = TABLE; k < NONE; ++k) {
        if (lists[static_cast<size_t>(k)].empty())
            continue;
        xml += std::string("<") + kBlockNames[k];
        if (k == COLUMNS)
            xml += " alias=\"" + record + "_ALL\"";
        xml += ">";
        for (const std::string& element : lists[static_cast<size_t>(k)])
            xml += element;
        xml += std::string("</") + kBlockNames[k] + ">";
    }
    xml += "</Table>";
    result = xml;
    return true;
}

} // namespace xsltwrap::legacy
