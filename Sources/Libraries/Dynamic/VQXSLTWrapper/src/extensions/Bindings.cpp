#include "extensions/Bindings.h"

#include <libxslt/extensions.h>
#include <libxslt/extra.h>

#include <string_view>

#include "extensions/CallingConvention.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap {

using binding::Count;
using binding::Result;

namespace {

// nodeset given nodes rather than a text: they go to libxslt's node-set
// conversion and the operation, which parses texts, does not run. The
// running transform and the count are checked first, as for any binding.
bool HandsNodesToLibxslt(xmlXPathParserContextPtr ctxt, int nargs)
{
    if (!ctxt || ExtensionFuncs().empty() || nargs != 1 || !ctxt->value)
        return false;
    if (ctxt->value->type != XPATH_NODESET && ctxt->value->type != XPATH_XSLT_TREE)
        return false;
    xsltFunctionNodeSet(ctxt, nargs);
    return true;
}

} // namespace

#define MORVANE_XPATH_FUNCTION(xpath, operation, result, count, returns, ...)                              \
    void wrap##operation(xmlXPathParserContextPtr ctxt, int nargs)                                         \
    {                                                                                                      \
        if constexpr (std::string_view(#operation) == "nodeset") {                                         \
            if (HandsNodesToLibxslt(ctxt, nargs))                                                          \
                return;                                                                                    \
        }                                                                                                  \
        binding::Call<Result::result, Count::count>(ctxt, nargs, &Extensions::operation, #operation);      \
    }
#include "extensions/ExtensionFunctions.def"
#undef MORVANE_XPATH_FUNCTION

// node-set needs no transform: a node-set or result-tree fragment goes to
// libxslt's own conversion (which checks the count); any other value stays
// where it is and is the result.
void msNodeSet(xmlXPathParserContextPtr ctxt, int nargs)
{
    if (!ctxt || !ctxt->value)
        return;
    if (ctxt->value->type == XPATH_NODESET || ctxt->value->type == XPATH_XSLT_TREE)
        xsltFunctionNodeSet(ctxt, nargs);
}

namespace {

std::string PopText(xmlXPathParserContextPtr ctxt)
{
    xmlChar* text = xmlXPathPopString(ctxt);
    std::string value = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return value;
}

void UpperAscii(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

template <class Returns, class... Params>
constexpr int ArityOf(Returns (Extensions::*)(Params...))
{
    return static_cast<int>(sizeof...(Params));
}

} // namespace

// Byte order of the two texts; the options "i" folds ASCII letters, the
// language is read and ignored.
void msStringCompare(xmlXPathParserContextPtr ctxt, int nargs)
{
    if (!ctxt)
        return;
    if (nargs < 2 || nargs > 4) {
        xmlXPathErr(ctxt, XPATH_INVALID_ARITY);
        return;
    }
    std::string options = nargs == 4 ? PopText(ctxt) : std::string();
    if (nargs >= 3)
        PopText(ctxt);
    std::string b = PopText(ctxt);
    std::string a = PopText(ctxt);
    if (options == "i") {
        UpperAscii(a);
        UpperAscii(b);
    }
    int order = 0;
    size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common && order == 0; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x != y)
            order = x < y ? -1 : 1;
    }
    if (order == 0 && a.size() != b.size())
        order = a.size() < b.size() ? -1 : 1;
    valuePush(ctxt, xmlXPathNewFloat(order));
}

const std::vector<RegisteredFunction>& RegisteredFunctions()
{
    static const std::vector<RegisteredFunction> functions = {
        {"string-compare", kMsXsltNamespace, msStringCompare, -1, true},
        {"node-set", kMsXsltNamespace, msNodeSet, -1, false},
#define MORVANE_XPATH_FUNCTION(xpath, operation, result, count, returns, ...) \
    {#xpath, kDatabaseInfoNamespace, wrap##operation, ArityOf(&Extensions::operation), Count::count == Count::Exact},
#include "extensions/ExtensionFunctions.def"
#undef MORVANE_XPATH_FUNCTION
    };
    return functions;
}

void RegisterBindings()
{
    for (const RegisteredFunction& f : RegisteredFunctions()) {
        if (xsltRegisterExtModuleFunction(reinterpret_cast<const xmlChar*>(f.name),
                                          reinterpret_cast<const xmlChar*>(f.uri), f.function) != 0)
            CLogWrapper::WriteTraceF("\nXSLT ERROR: the extension function {%s}%s was not registered", f.uri, f.name);
    }
}

void UnregisterBindings()
{
    for (const RegisteredFunction& f : RegisteredFunctions())
        xsltUnregisterExtModuleFunction(reinterpret_cast<const xmlChar*>(f.name),
                                        reinterpret_cast<const xmlChar*>(f.uri));
}

} // namespace xsltwrap
