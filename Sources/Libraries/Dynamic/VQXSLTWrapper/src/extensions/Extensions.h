// The per-transform object through which the XPath extension functions
// reach the transform context, and the start-up hook that registers them.
#pragma once

#include <deque>
#include <map>

#include "engine/XsltWrapper.h"
#include "strings/VQEstring.h"

namespace xsltwrap {

class TransformContext;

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
