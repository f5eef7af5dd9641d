// Progress 4GL sources: include references expanded for a conversion to
// Java, transaction blocks read from the compiler listing of the converted
// file, and tilde escapes rewritten as the target's escapes.
#include "extensions/Extensions.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "encoding/CodePointLists.h"
#include "extensions/operations/files/FileAccess.h"
#include "extensions/operations/legacy/LegacyText.h"
#include "extensions/operations/text/ConversionSides.h"
#include "files/File.h"
#include "output/OutputPaths.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap {

namespace {

// A reference left in place stands in the text as this marker while the
// expansion goes on, so that the searches, which always find the last
// reference, move on to the others; the reference comes back at the end.
const char kKeptOpen = '\x02';
const char kKeptClose = '\x03';
// The content of an include is wrapped in these marks while the expansion
// runs, so that a reference can tell which includes it lies in.
const std::string kBegin = "\x04";
const std::string kEnd = "\x05";

std::string RegexEscaped(const std::string& text)
{
    static const std::string special = "\\^$.|?*+()[]{}";
    std::string out;
    for (char c : text) {
        if (special.find(c) != std::string::npos)
            out += '\\';
        out += c;
    }
    return out;
}

// The files whose content encloses the position.
std::vector<std::string> EnclosingIncludes(const std::string& text, size_t position)
{
    std::vector<std::string> open;
    for (size_t i = 0; i < position && i < text.size(); ++i) {
        if (text.compare(i, kBegin.size(), kBegin) == 0) {
            const size_t close = text.find(kEnd, i + 1);
            open.push_back(text.substr(i + 1, close == std::string::npos ? 0 : close - i - 1));
            i = close == std::string::npos ? text.size() : close;
        } else if (text[i] == '\x06' && !open.empty()) {
            open.pop_back();
        }
    }
    return open;
}

// Include files are looked for as the parser's Progress pre-formatter looks
// for them, so that both read the same files: below the input folder first,
// then the converted file's own folder and the configured include folders;
// a name not found as written is looked for by its last part.
std::vector<std::string> ProgressIncludeRoots(TransformContext& context)
{
    std::vector<std::string> roots = {context.m_strInputFolder.str()};
    if (!context.m_strConvertingFilePath.IsEmpty())
        roots.push_back(std::filesystem::path(context.m_strConvertingFilePath.str()).parent_path().string());
    const std::string folders = text::SourceOption(context, "PREPROCESSOR_ADDITIONAL_INCLUDE_DIRECTORIES").str();
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(';', start), folders.size());
        if (end > start)
            roots.push_back(folders.substr(start, end - start));
        start = end + 1;
    }
    return roots;
}

// The include's text; false when it must not be read (the reference then
// stays as written). A file found nowhere counts as empty.
bool ReadInclude(const std::vector<std::string>& roots, const std::string& rawName, std::string& content)
{
    content.clear();
    std::string name = rawName;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    const std::filesystem::path given(name);
    bool refused = given.is_absolute() || (name.size() > 1 && name[1] == ':');
    std::vector<std::filesystem::path> names;
    if (!refused) {
        names.push_back(given);
        if (given.has_parent_path())
            names.push_back(given.filename());
    }
    for (const std::filesystem::path& candidateName : names) {
        for (const std::string& root : roots) {
            if (root.empty())
                continue;
            const std::string candidate = root + "/" + candidateName.string();
            if (!files::IsBelowRoots(candidate, {root})) {
                refused = true;
                continue;
            }
            std::error_code ec;
            if (!std::filesystem::is_regular_file(candidate, ec))
                continue;
            std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(candidate.c_str(), "r"), &std::fclose);
            if (!file)
                return true;
            char buffer[65535];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
                content.append(buffer, n);
            return true;
        }
    }
    if (refused) {
        CLogWrapper::WriteTraceF("\nTranslator> ProcessProgress4GLScript: Include file %s is outside the source folder "
                                 "and the include folders; it is not read.",
                                 rawName.c_str());
        return false;
    }
    return true;
}

} // namespace

Vqe::U8CString Extensions::ProcessProgress4GLScript(const Vqe::U8CString& input)
{
    Vqe::U8CString includeFiles("FALSE");
    if (const auto& info = m_context.GetDatabaseInfos().source)
        CVQDBOptionWrapper::GetParam(info, "INCLUDE_FILES", includeFiles);
    if (text::SourceSide(m_context).type != VQDB_DB_4GL_PROGRESS || text::TargetSide(m_context).type != VQDB_DB_JAVA ||
        includeFiles.CompareNoCase("YES") != 0)
        return input;
    static const boost::regex plainLower(".*[\n]*\\{[ ]*([^ \\}]*\\.i)[^\\}]*[\n]*.*[\n]*\\}");
    static const boost::regex plainUpper(".*[\n]*\\{[ ]*([^ \\}]*\\.I)[^\\}]*[\n]*.*[\n]*\\}");
    static const boost::regex argumentLower(".*[\n]*\\{([^ \\}]*\\.i)[^\\}]*[\n]*.*(&[^ ]*)[ ]*=[ ]*\"(.*)\"[^\\}]*[\n]*\\}");
    static const boost::regex argumentUpper(".*[\n]*\\{([^ \\}]*\\.I)[^\\}]*[\n]*.*(&[^ ]*)[ ]*=[ ]*\"(.*)\"[^\\}]*[\n]*\\}");
    const std::vector<std::string> roots = ProgressIncludeRoots(m_context);
    std::string text = input.str();
    std::vector<std::string> kept;
    auto keep = [&](size_t from, size_t to, const char* why) {
        CLogWrapper::WriteTraceF("\nTranslator> ProcessProgress4GLScript: %s; the reference %s is left in place.", why,
                                 text.substr(from, to - from).c_str());
        kept.push_back(text.substr(from, to - from));
        text.replace(from, to - from, std::string(1, kKeptOpen) + std::to_string(kept.size() - 1) + kKeptClose);
    };
    while (true) {
        boost::smatch m;
        bool argument = boost::regex_search(text, m, argumentLower) || boost::regex_search(text, m, argumentUpper);
        if (!argument && !boost::regex_search(text, m, plainLower) && !boost::regex_search(text, m, plainUpper))
            break;
        const std::string name = m.str(1);
        const std::string argName = argument ? m.str(2) : std::string();
        const std::string value = argument ? m.str(3) : std::string();
        const std::string escaped = RegexEscaped(name);
        const boost::regex replacement(argument ? "\\{[^\\}]*" + escaped + "[^\\}]*&[^\\}]*=[^\\}]*\\}"
                                                : "\\{[^=&\\}]*" + escaped + "[^=&\\}]*\\}");
        // The reference the search found: from its brace to the next closing brace.
        const size_t nameAt = static_cast<size_t>(m.position(std::size_t(1)));
        const size_t open = text.rfind('{', nameAt);
        size_t close = text.find('}', nameAt);
        close = close == std::string::npos ? text.size() : close + 1;
        std::string content;
        if (!ReadInclude(roots, name, content)) {
            keep(open, close, "include file refused");
            continue;
        }
        if (argument) {
            const boost::regex use("\\{[ ]*" + RegexEscaped(argName) + "[ ]*\\}");
            content = boost::regex_replace(content, use, value, boost::regex_constants::format_literal);
        }
        // Each occurrence on its own: one inside the content of the same
        // include would expand it again without end.
        std::string rewritten;
        size_t from = 0;
        bool replaced = false;
        std::vector<std::pair<size_t, size_t>> cyclic;
        for (boost::sregex_iterator it(text.begin(), text.end(), replacement), end; it != end; ++it) {
            const size_t at = static_cast<size_t>(it->position(std::size_t(0)));
            const size_t length = static_cast<size_t>(it->length(0));
            const std::vector<std::string> enclosing = EnclosingIncludes(text, at);
            rewritten += text.substr(from, at - from);
            if (std::find(enclosing.begin(), enclosing.end(), name) != enclosing.end()) {
                cyclic.emplace_back(rewritten.size(), length);
                rewritten += text.substr(at, length);
            } else {
                rewritten += kBegin + name + kEnd + content + "\x06";
                replaced = true;
            }
            from = at + length;
        }
        rewritten += text.substr(from);
        if (!replaced && cyclic.empty()) {
            keep(open, close, "its replacement pattern finds no reference");
            continue;
        }
        text = rewritten;
        for (auto it = cyclic.rbegin(); it != cyclic.rend(); ++it)
            keep(it->first, it->first + it->second, "include file includes itself");
    }
    // The marks go, the references left in place come back.
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, kBegin.size(), kBegin) == 0) {
            const size_t close = text.find(kEnd, i + 1);
            i = close == std::string::npos ? text.size() : close;
        } else if (text[i] == '\x06') {
        } else if (text[i] == kKeptOpen) {
            const size_t close = text.find(kKeptClose, i + 1);
            result += kept[std::stoul(text.substr(i + 1, close - i - 1))];
            i = close;
        } else {
            result += text[i];
        }
    }
    return Vqe::U8CString(result);
}

namespace {

void ConstructProgressTransactionMap(TransformContext& context)
{
    const std::string converting = context.m_strConvertingFilePath.str();
    const std::string listing = Vqe::PathRemoveExtension(Vqe::U8CString(converting)).str() + ".list";
    if (!Vqe::File::Exists(Vqe::U8CString(listing))) {
        CLogWrapper::WriteTraceF("\nTranslator> ConstructProgressTransactionMap: .list file is not found (%s).",
                                 listing.c_str());
        return;
    }
    auto& map = context.m_progressTransactionLines;
    try {
        static const boost::regex header("^\\s*File Name\\s+Line Blk. Type\\s+Tran\\s+Blk. Label\\s*$",
                                         boost::regex::perl | boost::regex::icase);
        // The converted file's name is matched as written, whatever it holds.
        const std::string name = RegexEscaped(std::filesystem::path(converting).filename().string());
        const boost::regex row("^.*" + name + "\\s+(\\d+)\\s+\\w+\\s+(Yes|No)(?:[ \\t]+(.*))?$",
                               boost::regex::perl | boost::regex::icase);
        std::ifstream in(listing);
        std::string line;
        bool inTable = false;
        std::vector<std::string> batch;
        // Until the header is found, lines are searched in batches of 1001.
        auto searchBatch = [&] {
            for (const std::string& l : batch) {
                if (inTable) {
                    boost::smatch m;
                    if (boost::regex_match(l, m, row))
                        map[std::stoi(m.str(1))] = m.str(2) == "Yes";
                } else if (boost::regex_search(l, header)) {
                    inTable = true;
                }
            }
            batch.clear();
        };
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (inTable) {
                boost::smatch m;
                if (boost::regex_match(line, m, row))
                    map[std::stoi(m.str(1))] = m.str(2) == "Yes";
                continue;
            }
            batch.push_back(line);
            if (batch.size() == 1001)
                searchBatch();
        }
        searchBatch();
        CLogWrapper::WriteTraceF("\nTranslator> ConstructProgressTransactionMap: map size = %d", static_cast<int>(map.size()));
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTraceF("\nTranslator> ConstructProgressTransactionMap Failed. Unknown error.");
    }
}

} // namespace

int16_t Extensions::IsProgressTransactionLine(int line)
{
    if (!m_context.m_strConvertingFilePath.IsEmpty() &&
        !(m_context.m_strConvertingFilePath == m_context.m_strProgressTransactionFile)) {
        m_context.m_strProgressTransactionFile = m_context.m_strConvertingFilePath;
        m_context.m_progressTransactionLines.clear();
        ConstructProgressTransactionMap(m_context);
    }
    const auto found = m_context.m_progressTransactionLines.find(line);
    return found != m_context.m_progressTransactionLines.end() && found->second ? 1 : 0;
}

Vqe::U8CString Extensions::EscapeProgressNonAsciiSymbols(const Vqe::U8CString& input)
{
    static const boost::regex escape("~([\\d][\\d][\\d])");
    std::string text = input.str();
    boost::smatch m;
    while (boost::regex_search(text, m, escape)) {
        const std::string digits = m.str(1);
        std::string with;
        if (digits == "010")
            with = "\\b";
        else if (digits == "011")
            with = "\\t";
        else if (digits == "012")
            with = "\\n";
        else if (digits == "014")
            with = "\\f";
        else if (digits == "015")
            with = "\\r";
        else {
            const int byte = ((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0')) % 256;
            with = VQDB::CP1252ToUnicode(static_cast<unsigned char>(byte), '0', 4);
        }
        text.replace(static_cast<size_t>(m.position(std::size_t(0))), static_cast<size_t>(m.length(0)), with);
    }
    for (size_t at = text.find("~u001b"); at != std::string::npos; at = text.find("~u001b", at))
        text.replace(at, 6, "~E");
    return Vqe::U8CString(text);
}

} // namespace xsltwrap
