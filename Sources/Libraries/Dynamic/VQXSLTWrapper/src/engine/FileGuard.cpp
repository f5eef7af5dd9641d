#include "engine/FileGuard.h"

#include <libxml/uri.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "context/TransformContext.h"
#include "extensions/Extensions.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap {

namespace fs = std::filesystem;

namespace {

// Symbolic links are resolved as far as the path exists, so that a link
// inside an allowed folder cannot lead outside it.
fs::path Resolved(const fs::path& p) {
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    if (ec)
        return {};
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}

bool IsBelow(const fs::path& path, const fs::path& root) {
    if (root.empty() || path.empty())
        return false;
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty())
            continue; // trailing separator
        if (p == path.end() || *p != *r)
            return false;
    }
    return true;
}

std::string LocalPath(const char* value) {
    std::string path = value ? value : "";
    if (path.rfind("file://", 0) == 0) {
        char* unescaped = xmlURIUnescapeString(path.c_str() + 7, 0, nullptr);
        if (unescaped) {
            path = unescaped;
            xmlFree(unescaped);
        }
    }
    return path;
}

int CheckWrite(xsltSecurityPrefsPtr, xsltTransformContextPtr ctxt, const char* value) {
    std::string path = LocalPath(value);
    if (IsWritablePath(path, ctxt))
        return 1;
    CLogWrapper::WriteLogF("\nXSLT: writing to \"%s\" is refused: stylesheets write only below the output and "
                           "temporary folders\n",
                           path.c_str());
    return 0;
}

} // namespace

bool IsWritablePath(const std::string& path, xsltTransformContextPtr) {
    if (path.empty() || path.find("://") != std::string::npos)
        return false;
    fs::path target = Resolved(path);
    std::vector<fs::path> roots;
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (!ec)
        roots.push_back(Resolved(temp));
    if (Extensions* ext = CurrentExtensions()) {
        const TransformContext& context = ext->Context();
        for (const Vqe::U8CString* folder : {&context.m_strOutputFolder, &context.m_strOutputFolderAtStart})
            if (!folder->IsEmpty())
                roots.push_back(Resolved(folder->c_str()));
    }
    for (const fs::path& root : roots)
        if (IsBelow(target, root))
            return true;
    return false;
}

void InstallFileGuard(xsltSecurityPrefsPtr prefs) {
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, CheckWrite);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, CheckWrite);
}

} // namespace xsltwrap
