// Where stylesheets may write: files and folders they create (xsl:document,
// exsl:document and the like) go only below the running conversion's output
// folders and the temporary folder; network reads and writes are refused.
#pragma once

#include <libxml/globals.h>
#include <libxslt/security.h>

#include <string>

namespace xsltwrap {

void InstallFileGuard(xsltSecurityPrefsPtr prefs);

// Whether path lies below one of the folders a stylesheet may write to.
bool IsWritablePath(const std::string& path, xsltTransformContextPtr ctxt);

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
