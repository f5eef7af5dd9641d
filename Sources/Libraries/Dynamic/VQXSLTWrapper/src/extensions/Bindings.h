// The XPath bindings of the extension functions: one libxslt extension
// function per row of the binding table (wrap<Operation>), the two
// functions of the Microsoft-compatible namespace, and their registration
// at start-up and unregistration at shut-down.
#pragma once

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <vector>

namespace xsltwrap {

inline constexpr char kDatabaseInfoNamespace[] = "urn:DatabaseInfo";
inline constexpr char kMsXsltNamespace[] = "urn:schemas-microsoft-com:xslt";

#define MORVANE_XPATH_FUNCTION(xpath, operation, result, count, returns, ...) \
    void wrap##operation(xmlXPathParserContextPtr ctxt, int nargs);
#include "extensions/ExtensionFunctions.def"
#undef MORVANE_XPATH_FUNCTION

void msNodeSet(xmlXPathParserContextPtr ctxt, int nargs);
void msStringCompare(xmlXPathParserContextPtr ctxt, int nargs);

// One registered function. An arity of -1 takes any count (node-set, and
// string-compare, which checks its own range of 2 to 4).
struct RegisteredFunction {
    const char* name;
    const char* uri;
    xmlXPathFunction function;
    int arity;
    bool countTested;
};

// Every function in registration order: the two of the Microsoft-compatible
// namespace, then those of "urn:DatabaseInfo" in table order.
const std::vector<RegisteredFunction>& RegisteredFunctions();

// Registration with libxslt's process-wide table; a registration libxslt
// refuses is traced and the others go on.
void RegisterBindings();
void UnregisterBindings();

} // namespace xsltwrap
