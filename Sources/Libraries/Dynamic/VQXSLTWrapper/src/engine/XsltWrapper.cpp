#include "engine/XsltWrapper.h"

#include <libxml/parser.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "context/TransformContext.h"
#include "engine/FileGuard.h"
#include "engine/XMLTransform.h"
#include "extensions/Extensions.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap {

namespace {

// The process-wide state lives in holders that are never destroyed, so the
// unload hook and the destruction of static objects may run in any order
// and still release the context and the stack entries exactly once.
struct State {
    bool initialized = false;
    xsltSecurityPrefsPtr secPrefs = nullptr;
    xsltDocLoaderFunc builtInLoader = nullptr;
    std::shared_ptr<TransformContext> localContext;
    // By thread; an entry stays once made (a thread's stack is empty
    // between its transforms), so that a reference to it stays good. A
    // lock and not thread-local storage: the library is loaded with dlopen.
    std::mutex stacksLock;
    std::map<std::thread::id, ExtensionStack> extensionFuncs;
};

State& GetState() {
    static State* state = new State();
    return *state;
}

// Documents loaded while stylesheets compile or run (xsl:import,
// document()) never reach the network and never pull in external entities
// or DTDs, whatever libxslt's defaults ask for.
xmlDocPtr SafeDocLoader(const xmlChar* uri, xmlDictPtr dict, int options, void* ctxt, xsltLoadType type) {
    options &= ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDVALID);
    options |= XML_PARSE_NONET | XML_PARSE_HUGE;
    xsltDocLoaderFunc loader = GetState().builtInLoader;
    return loader ? loader(uri, dict, options, ctxt, type) : nullptr;
}

} // namespace

void xmlGenericErrorFunc(void*, const char* format, ...) {
    char buffer[1024] = {};
    va_list args;
    va_start(args, format);
    // Longer messages are cut at 1023 bytes.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    CLogWrapper::WriteLog(buffer);
}

void Initialize() {
    State& state = GetState();
    if (state.initialized)
        return;
    state.initialized = true;
    xmlInitParser();
    xmlSetGenericErrorFunc(nullptr, xmlGenericErrorFunc);
    // libxml2 keeps the handler per thread: threads started later take it.
    xmlThrDefSetGenericErrorFunc(nullptr, xmlGenericErrorFunc);
    state.secPrefs = xsltNewSecurityPrefs();
    if (state.secPrefs)
        InstallFileGuard(state.secPrefs);
    xsltSetDefaultSecurityPrefs(state.secPrefs);
    xsltSetGenericErrorFunc(nullptr, xmlGenericErrorFunc);
    xsltSetLoaderFunc(nullptr);
    state.builtInLoader = xsltDocDefaultLoader;
    xsltSetLoaderFunc(SafeDocLoader);
    xsltExtensionsInit();
}

void Shutdown() {
    State& state = GetState();
    if (!state.initialized)
        return;
    state.initialized = false;
    state.localContext.reset();
    {
        std::lock_guard<std::mutex> hold(state.stacksLock);
        for (auto& [thread, stack] : state.extensionFuncs)
            while (!stack.empty())
                stack.pop_back();
    }
    xsltExtensionsShutdown();
    xsltCleanupGlobals();
    xsltSetGenericErrorFunc(nullptr, nullptr);
    xsltSetLoaderFunc(nullptr);
    // The default must not go on pointing at the freed preferences.
    xsltSetDefaultSecurityPrefs(nullptr);
    if (state.secPrefs) {
        xsltFreeSecurityPrefs(state.secPrefs);
        state.secPrefs = nullptr;
    }
    xmlCleanupParser();
    xmlMemoryDump();
    xmlSetGenericErrorFunc(nullptr, nullptr);
    xmlThrDefSetGenericErrorFunc(nullptr, nullptr);
}

bool IsInitialized() { return GetState().initialized; }

ExtensionStack& ExtensionFuncs() {
    State& state = GetState();
    std::lock_guard<std::mutex> hold(state.stacksLock);
    return state.extensionFuncs[std::this_thread::get_id()];
}

std::shared_ptr<TransformContext> localTransformContext() { return GetState().localContext; }

std::shared_ptr<XMLTransform> createTransform() { return std::make_shared<LIBXMLTransform>(); }

bool applyTransform(std::shared_ptr<XMLTransform> transform, TransformContext& context) {
    if (!transform)
        return false;
    auto* impl = dynamic_cast<LIBXMLTransform*>(transform.get());
    if (!impl)
        return false;
    return impl->Transform(context, false);
}

bool applyTransformDoc(std::shared_ptr<LIBXMLTransformDoc> transform, TransformContext& context) {
    if (!transform)
        return false;
    return transform->Transform(context);
}

namespace {

// Load and unload hooks: start-up first, then the process-wide context;
// the unload runs Shutdown, which does nothing when the converter has
// already called it.
struct LoadHook {
    LoadHook() {
        Initialize();
        GetState().localContext = std::make_shared<TransformContext>();
    }
    ~LoadHook() { Shutdown(); }
};

LoadHook g_loadHook;

} // namespace

} // namespace xsltwrap
