#include "extensions/operations/files/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/regex.hpp>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "context/TransformContext.h"
#include "files/Path.h"
#include "strings/AsciiCase.h"
#include "engine/FileGuard.h"
#include "unicode/CodePoint.h"

namespace xsltwrap::files {

namespace fs = std::filesystem;

namespace {

std::string WildcardExpression(const std::string& name)
{
    std::string expression;
    for (char c : name) {
        if (c == '*')
            expression += ".*";
        else if (c == '?')
            expression += '.';
        else if (std::string("\\^$.|+()[]{}").find(c) != std::string::npos)
            expression += std::string("\\") + c;
        else
            expression += c;
    }
    return expression;
}

} // namespace

std::vector<Vqe::U8CString> ListFiles(const std::string& folder, const std::string& name, bool ignoreCase)
{
    std::vector<Vqe::U8CString> found;
    if (name.empty())
        return found;
    try {
        const std::string pattern = name[0] == '*' ? WildcardExpression(name) : name;
        const boost::regex expression(pattern, ignoreCase ? boost::regex::ECMAScript | boost::regex::icase
                                                              : boost::regex::ECMAScript);
        std::error_code ec;
        const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (!it->is_regular_file(typeError) || typeError)
                continue;
            const std::string file = it->path().filename().string();
            if (boost::regex_match(file, expression))
                found.emplace_back((folder.empty() ? file : (fs::path(folder) / file).string()).c_str());
        }
    } catch (const std::exception&) {
        // A name that is no expression lists nothing more.
    }
    return found;
}

std::vector<Vqe::U8CString> ListMask(const std::string& mask)
{
    const fs::path p(mask);
    return ListFiles(p.parent_path().string(), p.filename().string());
}

bool IsBelowRoots(const std::string& path, const std::vector<std::string>& roots)
{
    if (path.empty() || path.find("://") != std::string::npos)
        return false;
    const fs::path target = Resolved(path);
    for (const std::string& root : roots)
        if (!root.empty() && IsBelow(target, Resolved(root)))
            return true;
    return false;
}

std::vector<std::string> WriteRoots(const TransformContext& context)
{
    return {context.m_strOutputFolder.str(), context.m_strOutputFolderAtStart.str(), context.m_strRunFolder.str()};
}

bool WriteBelow(const std::string& path, std::string_view bytes, const std::vector<std::string>& roots)
{
    const fs::path given(path);
    if (given.filename().empty() || given.filename() == ".." || given.filename() == ".")
        return false;
    const fs::path folder = Resolved(given.parent_path().empty() ? fs::path(".") : given.parent_path());
    if (!IsBelowRoots(folder.string(), roots))
        return false;
    return ReplaceFileWhole(folder / given.filename(), bytes);
}

bool ReadBytes(const std::string& path, std::string& bytes)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    bytes.clear();
    char buffer[65535];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, n);
    return !std::ferror(file.get());
}

size_t CharacterCount(const std::string& text)
{
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string DropLastCharacters(const std::string& text, size_t count)
{
    size_t end = text.size();
    while (count > 0 && end > 0) {
        --end;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        --count;
    }
    return text.substr(0, end);
}

std::string Latin1ToUtf8(const std::string& bytes)
{
    return Vqe::latin1_to_utf8(bytes);
}

bool IsOn(const std::string& value)
{
    const std::string v = Vqe::AsciiLower(value);
    return v == "1" || v == "yes" || v == "true";
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::string Full(const std::string& name, const std::string& base)
{
    try {
        return Vqe::Path::GetFullPath(Vqe::U8CString(name.c_str()), Vqe::U8CString(base.c_str())).str();
    } catch (const std::exception&) {
        return name;
    }
}

} // namespace xsltwrap::files
