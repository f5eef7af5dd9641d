// The per-transform object through which the XPath extension functions
// reach the transform context, and the start-up hook that registers them.
//
// Every operation a stylesheet can call is declared here once, from the
// binding table (ExtensionFunctions.def). Their bodies live one family per
// file under operations/; an operation whose family is not built yet throws
// NotBuiltYet, which its binding turns into an XPath error.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/XsltWrapper.h"
#include "strings/U8CString.h"
#include "strings/VQEstring.h"
#include "xml/XmlNode.h"
#include "xml/XmlNodeSet.h"

namespace xsltwrap {

class TransformContext;

// The C++ parameter of each argument kind of the binding table.
using XPathString = const Vqe::U8CString&;
using XPathNumber = double;
using XPathInteger = int;
using XPathBoolean = bool;
using XPathNodeSet = Vqe::XmlNodeSet;

// Thrown by an operation whose body has not been written yet, so that a
// stylesheet calling it fails loudly instead of getting a made-up answer.
class NotBuiltYet : public std::logic_error {
public:
    explicit NotBuiltYet(const char* operation) : std::logic_error(std::string(operation) + " is not built yet") {}
};

class XSLTWRAP_API Extensions {
public:
    explicit Extensions(TransformContext& context);
    Extensions(const Extensions&) = delete;
    Extensions& operator=(const Extensions&) = delete;
    virtual ~Extensions();

    TransformContext& Context() const { return m_context; }

    // Each transform starts from the context's profiled blocks; the
    // extension functions change only these copies.
    std::map<Vqe::VQEstring, int>& ProfiledBlocks() { return m_pprof; }
    std::deque<int>& OpenProfiledBlocks() { return m_pstack; }

    // The operations of the XPath functions, one per row of the table.
#define MORVANE_XPATH_FUNCTION(xpath, operation, result, count, returns, ...) returns operation(__VA_ARGS__);
#include "extensions/ExtensionFunctions.def"
#undef MORVANE_XPATH_FUNCTION

    // The comment block naming the build and the time of generation that
    // goes in front of a written file; "" when none is due for the target,
    // the file name and its extension (without the dot).
    Vqe::U8CString GenerateVersionTimestampComment(const Vqe::U8CString& fileName, const Vqe::U8CString& extension);
    // The core of MakeUniqueLabel; label and scope may be rewritten in place.
    Vqe::U8CString PrivMakeUniqueLabel(Vqe::U8CString& label, Vqe::U8CString& scope);

private:
    TransformContext& m_context;
    std::map<Vqe::VQEstring, int> m_pprof;
    std::deque<int> m_pstack;
};

// Registers the EXSLT modules, then the system's own extension functions
// (ExtensionRegistrars); the shut-down hook undoes it.
void xsltExtensionsInit();
void xsltExtensionsShutdown();

// The families of extension functions add their registration here; each
// function is called at every start-up, after the EXSLT modules.
using ExtensionRegistrar = void (*)();
XSLTWRAP_API void AddExtensionRegistrar(ExtensionRegistrar registrar);

// The entry on top of the stack, or null when no transform runs.
Extensions* CurrentExtensions();

} // namespace xsltwrap
