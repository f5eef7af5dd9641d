#include "extensions/Extensions.h"

#include <libexslt/exslt.h>
#include <libxslt/extensions.h>

#include <vector>

#include "context/TransformContext.h"
#include "extensions/Bindings.h"
#include "runtime/logging/ProfilerWrapper.h"

namespace xsltwrap {

namespace {

std::vector<ExtensionRegistrar>& Registrars() {
    // Never destroyed: registrars may be added from other libraries' static
    // objects, in any order relative to ours.
    static auto* registrars = new std::vector<ExtensionRegistrar>();
    return *registrars;
}

} // namespace

Extensions::Extensions(TransformContext& context)
    : m_context(context), m_pprof(context.g_pprof), m_pstack(context.g_pstack)
{
    // The profiler blocks of the rules go to the translator's sink, which
    // another translator of the process may have replaced meanwhile.
    if (context.m_spProfilerSink)
        CProfilerWrapper::Init(context.m_spProfilerSink);
}

Extensions::~Extensions() = default;

void AddExtensionRegistrar(ExtensionRegistrar registrar) {
    if (!registrar)
        return;
    Registrars().push_back(registrar);
    // A family loaded after start-up still gets its functions.
    if (IsInitialized())
        registrar();
}

void xsltExtensionsInit() {
    exsltRegisterAll();
    RegisterBindings();
    for (ExtensionRegistrar registrar : Registrars())
        registrar();
}

// The EXSLT modules and the registrars' functions go with libxslt's global
// clean-up, which the shut-down runs next.
void xsltExtensionsShutdown() { UnregisterBindings(); }

Extensions* CurrentExtensions() {
    ExtensionStack& stack = ExtensionFuncs();
    return stack.empty() ? nullptr : stack.back().get();
}

} // namespace xsltwrap
