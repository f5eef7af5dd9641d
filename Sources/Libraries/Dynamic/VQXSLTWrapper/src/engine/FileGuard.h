// Where stylesheets may write: files and folders they create (xsl:document,
// exsl:document and the like) go only below the running conversion's output
// folders and the temporary folder; network reads and writes are refused.
#pragma once

#include <libxml/globals.h>
#include <libxslt/security.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace xsltwrap {

class TransformContext;

void InstallFileGuard(xsltSecurityPrefsPtr prefs);

// Whether path lies below one of the folders a stylesheet may write to.
bool IsWritablePath(const std::string& path, xsltTransformContextPtr ctxt);

// A path with its symbolic links resolved as far as it exists, so that a
// link inside an allowed folder cannot lead outside it; empty when it
// cannot be made absolute.
std::filesystem::path Resolved(const std::filesystem::path& path);
// Whether path lies at or below root, part by part (both resolved).
bool IsBelow(const std::filesystem::path& path, const std::filesystem::path& root);

// The files the extension functions themselves touch. Links and ".." are
// resolved before the check. Reads go only below the conversion's input
// folders (the input and the absolute input folder); writes and deletes
// only below the output folders and the run folder.
bool IsReadableByRules(const std::string& path, const TransformContext& context);
bool IsWritableByRules(const std::string& path, const TransformContext& context);

// Writes the text whole to path: into a new file beside it (O_EXCL,
// O_NOFOLLOW, mode 0600) that is renamed over path only once every byte is
// written. False, with nothing left behind, when the path is refused or the
// text cannot be written whole.
bool WriteWholeFile(const std::string& path, std::string_view text, const TransformContext& context);
// The step of every such write once the target is checked: the bytes go
// into a new file beside target (mkostemp, mode 0600), renamed over target
// only once every byte is written. The target itself is never opened, so a
// link planted at its name is replaced, not written through. False, with
// nothing left behind, when the bytes cannot be written whole.
bool ReplaceFileWhole(const std::filesystem::path& target, std::string_view bytes);
// Removes the file at path when the guard allows writing there; a link is
// removed itself, never what it points at.
bool RemoveGuardedFile(const std::string& path, const TransformContext& context);

// While it lives, every output file libxml2 opens on this thread (the
// documents of exsl:document and its kin) goes through the guard with the
// name the file is really opened by. libxslt's own check sees only the path
// part of the URI; the writer unescapes and opens the whole reference, query
// and fragment included, so the check alone can be led outside the allowed
// folders. Scopes nest.
class OutputGuardScope {
public:
    OutputGuardScope();
    ~OutputGuardScope();
    OutputGuardScope(const OutputGuardScope&) = delete;
    OutputGuardScope& operator=(const OutputGuardScope&) = delete;

private:
    xmlOutputBufferCreateFilenameFunc m_previous = nullptr;
};

} // namespace xsltwrap
