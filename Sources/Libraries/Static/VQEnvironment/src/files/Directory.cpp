#include "files/Directory.h"
#include "files/WholeFile.h"

#include <glib.h>

#include <boost/regex.hpp>
#include <exception>
#include <filesystem>
#include <string>

#include "files/Path.h"

namespace Vqe {

namespace fs = std::filesystem;

namespace {

// Masks are matched over characters, not bytes, so that '.' stands for one
// character whatever its UTF-8 length.
std::wstring Wide(const std::string& text) {
    glong count = 0;
    gunichar* ucs = g_utf8_to_ucs4_fast(text.c_str(), static_cast<glong>(text.size()), &count);
    std::wstring out;
    if (ucs) {
        out.reserve(static_cast<size_t>(count));
        for (glong i = 0; i < count; ++i)
            out.push_back(static_cast<wchar_t>(ucs[i]));
        g_free(ucs);
    }
    return out;
}

} // namespace

bool Directory::Exists(const U8CString& path) {
    std::error_code ec;
    return fs::is_directory(fs::path(path.str()), ec) && !ec;
}

bool Directory::Create(const U8CString& path) {
    if (path.IsEmpty() || Exists(path))
        return false;
    // The folders hold what the run writes: not writable by others,
    // whatever the umask.
    return MakeOutputFolders(path.str());
}

bool Directory::Delete(const U8CString& path, bool recursive) {
    if (!Exists(path))
        return false;
    std::error_code ec;
    if (recursive) {
        auto removed = fs::remove_all(fs::path(path.str()), ec);
        return !ec && removed != static_cast<std::uintmax_t>(-1) && removed > 0;
    }
    return fs::remove(fs::path(path.str()), ec) && !ec;
}

std::vector<U8CString> Directory::GetFiles(const U8CString& directoryAndMask) {
    std::vector<U8CString> found;
    try {
        U8CString dir = Path::GetDirectory(directoryAndMask);
        U8CString mask = Path::GetFileName(directoryAndMask);
        boost::wregex expr(Wide(mask.str()), boost::regex::ECMAScript);
        for (const auto& entry : fs::directory_iterator(fs::path(dir.str()))) {
            std::error_code ec;
            if (!entry.is_regular_file(ec) || ec)
                continue;
            std::string name = entry.path().filename().string();
            if (boost::regex_match(Wide(name), expr))
                found.push_back(Path::Combine(dir, U8CString(name)));
        }
    } catch (const std::exception&) {
        // A missing directory or a mask that does not compile ends the list.
    }
    return found;
}

std::vector<U8CString> Directory::GetFiles(const U8CString&, const U8CString&) {
    throw "Vqe::Directory::GetFiles not implemented!";
}

} // namespace Vqe
