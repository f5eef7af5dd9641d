// Where stylesheets may write: files and folders they create (xsl:document,
// exsl:document and the like) go only below the running conversion's output
// folders and the temporary folder; network reads and writes are refused.
#pragma once

#include <libxslt/security.h>

#include <string>

namespace xsltwrap {

void InstallFileGuard(xsltSecurityPrefsPtr prefs);

// Whether path lies below one of the folders a stylesheet may write to.
bool IsWritablePath(const std::string& path, xsltTransformContextPtr ctxt);

} // namespace xsltwrap
