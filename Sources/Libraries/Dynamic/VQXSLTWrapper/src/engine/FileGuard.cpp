/*
 * Decides which files a conversion may touch and carries out the guarded writes and deletes. Two
 * layers cover the stylesheet's own output: CheckWrite answers libxslt's security question, and
 * GuardedOutput, installed by OutputGuardScope, checks again when libxml2 opens the file.
 * Extension functions go through the ByRules checks instead, which take their folders from a given
 * TransformContext. Both routes resolve the path first and then compare it with the allowed roots
 * part by part, so any new check should use Resolved and IsBelow in that order.
 */
#include "engine/FileGuard.h"

#include <fcntl.h>
#include <libxml/uri.h>
#include <libxml/xmlIO.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "context/TransformContext.h"
#include "extensions/Extensions.h"
#include "files/WholeFile.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap {

namespace fs = std::filesystem;

// weakly_canonical resolves the part of the path that exists and normalizes the rest, so a file
// still to be created can be checked. If that fails, "." and ".." are removed by text alone,
// without following links.
fs::path Resolved(const fs::path& p) {
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    if (ec)
        return {};
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : canonical;
}

// Comparing whole parts keeps "/output/a.xml" from counting as below "/out", which a plain prefix
// test would accept. An empty path or root matches nothing, so a failed Resolved leads to refusal.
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

namespace {

void LogRefusal(const std::string& path) {
    CLogWrapper::WriteLogF("\nXSLT: writing to \"%s\" is refused: stylesheets write only below the output and "
                           "temporary folders\n",
                           path.c_str());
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

// Callback for libxslt, where 1 permits the operation and 0 forbids it.
int CheckWrite(xsltSecurityPrefsPtr, xsltTransformContextPtr ctxt, const char* value) {
    std::string path = LocalPath(value);
    if (IsWritablePath(path, ctxt))
        return 1;
    LogRefusal(path);
    return 0;
}

// The name libxml2's writer opens for a URI: for a local reference the
// whole text unescaped (query and fragment included), without the file
// scheme's prefix. False for a reference to anything but a local file.
bool OpenedName(const char* uri, std::string& name) {
    name = uri ? uri : "";
    if (name.empty())
        return false;
    // Text that does not parse as a URI skips this block and is taken literally as a file name.
    if (xmlURIPtr parsed = xmlParseURI(uri)) {
        bool local = parsed->scheme == nullptr || xmlStrEqual(reinterpret_cast<const xmlChar*>(parsed->scheme),
                                                              reinterpret_cast<const xmlChar*>("file"));
        xmlFreeURI(parsed);
        if (!local)
            return false;
        if (char* unescaped = xmlURIUnescapeString(uri, 0, nullptr)) {
            name = unescaped;
            xmlFree(unescaped);
        }
    }
    if (name.compare(0, 17, "file://localhost/") == 0)
        name.erase(0, 16);
    else if (name.compare(0, 8, "file:///") == 0)
        name.erase(0, 7);
    return !name.empty() && name.find("://") == std::string::npos;
}

// Write callback for libxml2; the descriptor travels inside the context pointer. One write may
// take only part of the buffer, so the loop goes on from there: if 4 of 10 bytes are written, the
// next call offers the other 6. An interrupted call is repeated, and a result of 0 counts as
// failure so that the loop cannot spin.
int WriteFd(void* context, const char* buffer, int length) {
    int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(context));
    int done = 0;
    while (done < length) {
        ssize_t n = ::write(fd, buffer + done, static_cast<size_t>(length - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        done += static_cast<int>(n);
    }
    return done;
}

int CloseFd(void* context) {
    return ::close(static_cast<int>(reinterpret_cast<std::intptr_t>(context))) == 0 ? 0 : -1;
}

// Opens exactly the checked file: the resolved name, not followed through a
// link in its last part. Like libxml2's own writer it leaves the encoder to
// the caller when it fails.
xmlOutputBufferPtr GuardedOutput(const char* uri, xmlCharEncodingHandlerPtr encoder, int) {
    std::string name;
    if (!OpenedName(uri, name) || !IsWritablePath(name, nullptr)) {
        // The name can be empty when the URI was refused early; the raw text is logged then.
        LogRefusal(name.empty() ? std::string(uri ? uri : "") : name);
        return nullptr;
    }
    // The same resolution IsWritablePath used, so the name opened is the one that was checked.
    // Should the last part have become a link since, O_NOFOLLOW makes the open fail.
    fs::path target = Resolved(name);
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    xmlOutputBufferPtr out =
        xmlOutputBufferCreateIO(WriteFd, CloseFd, reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)), encoder);
    // Without a buffer nobody would call CloseFd, so the descriptor is closed here; otherwise the
    // buffer closes it.
    if (!out)
        ::close(fd);
    return out;
}

} // namespace

// The setter returns the function it replaces, and the destructor puts that one back. Nested
// scopes must therefore end in reverse order, as local objects do.
OutputGuardScope::OutputGuardScope() : m_previous(xmlOutputBufferCreateFilenameDefault(GuardedOutput)) {}

OutputGuardScope::~OutputGuardScope() { xmlOutputBufferCreateFilenameDefault(m_previous); }

// Gathers the roots afresh on each call, because the output and run folders can change during a
// conversion. Anything that still holds "://" is refused before it could be taken for a relative
// file name.
bool IsWritablePath(const std::string& path, xsltTransformContextPtr) {
    if (path.empty() || path.find("://") != std::string::npos)
        return false;
    fs::path target = Resolved(path);
    std::vector<fs::path> roots;
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (!ec)
        roots.push_back(Resolved(temp));
    // With no current extensions, only the temporary folder is writable.
    if (Extensions* ext = CurrentExtensions()) {
        const TransformContext& context = ext->Context();
        for (const Vqe::U8CString* folder :
             {&context.m_strOutputFolder, &context.m_strOutputFolderAtStart, &context.m_strRunFolder})
            if (!folder->IsEmpty())
                roots.push_back(Resolved(folder->c_str()));
    }
    for (const fs::path& root : roots)
        if (IsBelow(target, root))
            return true;
    return false;
}

namespace {

// Unlike IsWritablePath, this does not add the temporary folder: only the folders passed in count,
// and one that is empty is skipped.
bool BelowAny(const std::string& path, std::initializer_list<const Vqe::U8CString*> folders) {
    if (path.empty() || path.find("://") != std::string::npos)
        return false;
    fs::path target = Resolved(path);
    for (const Vqe::U8CString* folder : folders)
        if (!folder->IsEmpty() && IsBelow(target, Resolved(folder->c_str())))
            return true;
    return false;
}

} // namespace

bool IsReadableByRules(const std::string& path, const TransformContext& context) {
    return BelowAny(path, {&context.m_strInputFolder, &context.m_strAbsoluteInputFolder});
}

bool IsWritableByRules(const std::string& path, const TransformContext& context) {
    return BelowAny(path, {&context.m_strOutputFolder, &context.m_strOutputFolderAtStart, &context.m_strRunFolder});
}

bool WriteWholeFile(const std::string& path, std::string_view text, const TransformContext& context) {
    // The folder is resolved, not the name itself: the rename replaces a
    // link at that name instead of following it.
    const fs::path given(path);
    // A bare name such as "a.xml" has no parent path and is placed in the current folder.
    const fs::path folder = given.parent_path().empty() ? fs::path(".") : given.parent_path();
    fs::path target = Resolved(folder) / given.filename();
    // A path ending in a separator has no file name, and ".." names a folder, so neither can be
    // written as a file.
    if (given.filename().empty() || given.filename() == ".." || !IsWritableByRules(target.parent_path().string() + "/.", context)) {
        LogRefusal(path);
        return false;
    }
    // Longer text is refused before any file is created, and this case is not logged.
    if (text.size() > static_cast<size_t>(INT32_MAX))
        return false;
    return ReplaceFileWhole(target, text);
}

// Does no check of its own; the caller must have approved target, as WriteWholeFile does.
bool ReplaceFileWhole(const fs::path& target, std::string_view bytes) {
    return Vqe::WriteWholeFile(target.string(), bytes, 0600);
}

bool RemoveGuardedFile(const std::string& path, const TransformContext& context) {
    if (!IsWritableByRules(path, context)) {
        LogRefusal(path);
        return false;
    }
    // Only the parent is resolved and the last name is kept as given, since unlink acts on a link
    // itself. A missing file makes unlink fail and the result false.
    fs::path parent = Resolved(fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path());
    return ::unlink((parent / fs::path(path).filename()).c_str()) == 0;
}

// Must be applied to the preferences the transformation really uses. Reading local files is not
// restricted by these settings; creating folders goes through the same check as writing files.
void InstallFileGuard(xsltSecurityPrefsPtr prefs) {
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, CheckWrite);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, CheckWrite);
}

} // namespace xsltwrap
