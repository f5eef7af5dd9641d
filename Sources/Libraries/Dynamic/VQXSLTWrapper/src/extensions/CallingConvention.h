// The calling convention shared by every "urn:DatabaseInfo" binding:
//
//  1. No running transform (empty stack of extension objects): XPath error
//     22, whatever the arguments; nothing popped or pushed.
//  2. A function with arguments, and the few count-checking functions
//     without, need exactly their count: else XPath error 12, the stack
//     unchanged. The others leave surplus arguments below their result.
//  3. Arguments are popped last first and converted by kind, so the XPath
//     order is the operation's parameter order.
//  4. The operation of the innermost transform's extension object runs
//     once; its result is pushed by kind.
//  5. Whatever the operation throws becomes XPath error 9 with nothing
//     pushed: libxslt is C and must never be unwound through.
#pragma once

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "buffers/VQException.h"
#include "engine/XsltWrapper.h"
#include "extensions/Extensions.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap::binding {

enum class Result { String, Number, Boolean, Node, NodeSet, Empty };
enum class Count { Exact, Surplus };

// How one argument kind leaves the XPath stack. Pop returns false when the
// value on the stack is of the wrong type (only a node-set can be).
template <class Param>
struct Arg;

template <>
struct Arg<const Vqe::U8CString&> {
    Vqe::U8CString value;
    bool Pop(xmlXPathParserContextPtr ctxt)
    {
        xmlChar* text = xmlXPathPopString(ctxt);
        if (text)
            value = Vqe::U8CString(reinterpret_cast<const char*>(text));
        xmlFree(text);
        return true;
    }
    const Vqe::U8CString& Get() const { return value; }
};

template <>
struct Arg<double> {
    double value = 0;
    bool Pop(xmlXPathParserContextPtr ctxt)
    {
        value = xmlXPathPopNumber(ctxt);
        return true;
    }
    double Get() const { return value; }
};

// Truncated toward zero. NaN gives 0 and values beyond the 32-bit range
// stop at its ends, where a plain conversion would be undefined.
inline int TruncateToInt(double number)
{
    if (std::isnan(number))
        return 0;
    if (number >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(number);
}

template <>
struct Arg<int> {
    int value = 0;
    bool Pop(xmlXPathParserContextPtr ctxt)
    {
        value = TruncateToInt(xmlXPathPopNumber(ctxt));
        return true;
    }
    int Get() const { return value; }
};

template <>
struct Arg<bool> {
    bool value = false;
    bool Pop(xmlXPathParserContextPtr ctxt)
    {
        value = xmlXPathPopBoolean(ctxt) != 0;
        return true;
    }
    bool Get() const { return value; }
};

// The set is lent to the operation and freed after the call: the set only,
// its nodes belong to their documents.
template <>
struct Arg<Vqe::XmlNodeSet> {
    xmlNodeSetPtr set = nullptr;
    Arg() = default;
    Arg(const Arg&) = delete;
    Arg& operator=(const Arg&) = delete;
    ~Arg()
    {
        if (set)
            xmlXPathFreeNodeSet(set);
    }
    bool Pop(xmlXPathParserContextPtr ctxt)
    {
        // Raises XPATH_INVALID_TYPE and leaves a value of another type on
        // the stack.
        set = xmlXPathPopNodeSet(ctxt);
        return ctxt->error == XPATH_EXPRESSION_OK;
    }
    Vqe::XmlNodeSet Get() const { return Vqe::XmlNodeSet(set); }
};

template <Result R, class Value>
void Push(xmlXPathParserContextPtr ctxt, Value&& value)
{
    if constexpr (R == Result::String) {
        static_assert(std::is_same_v<std::decay_t<Value>, Vqe::U8CString>);
        // Up to the first NUL byte, which c_str() ends at.
        valuePush(ctxt, xmlXPathNewString(reinterpret_cast<const xmlChar*>(value.c_str())));
    } else if constexpr (R == Result::Number) {
        static_assert(std::is_arithmetic_v<std::decay_t<Value>>);
        valuePush(ctxt, xmlXPathNewFloat(static_cast<double>(value)));
    } else if constexpr (R == Result::Boolean) {
        static_assert(std::is_same_v<std::decay_t<Value>, bool>);
        valuePush(ctxt, xmlXPathNewBoolean(value ? 1 : 0));
    } else if constexpr (R == Result::Node) {
        static_assert(std::is_same_v<std::decay_t<Value>, Vqe::XmlNode>);
        // The node itself, not a copy; null gives an empty set.
        valuePush(ctxt, xmlXPathNewNodeSet(value.getNode()));
    } else if constexpr (R == Result::NodeSet) {
        static_assert(std::is_same_v<std::decay_t<Value>, Vqe::XmlNodeSet>);
        // The XPath value owns the set from here on.
        valuePush(ctxt, xmlXPathWrapNodeSet(value.get()));
    }
}

inline void ReportFailure(xmlXPathParserContextPtr ctxt, const char* operation, const char* what)
{
    CLogWrapper::WriteTraceF("\nTranslator> %s failed: %s", operation, what ? what : "");
    xmlXPathErr(ctxt, XPATH_UNKNOWN_FUNC_ERROR);
}

// Pops the arguments last first into their holders. After a node-set of
// the wrong type the earlier arguments stay on the stack too: popping on
// would hand the operation values from the wrong positions.
template <class Holders, std::size_t... I>
void PopAll([[maybe_unused]] xmlXPathParserContextPtr ctxt, [[maybe_unused]] Holders& holders,
            std::index_sequence<I...>)
{
    constexpr std::size_t n = sizeof...(I);
    [[maybe_unused]] bool ok = true;
    ((ok = ok && std::get<n - 1 - I>(holders).Pop(ctxt)), ...);
}

template <Result R, class Returns, class Target, class Holders, std::size_t... I>
void Invoke(xmlXPathParserContextPtr ctxt, Extensions& ext, Target target, Holders& holders, std::index_sequence<I...>)
{
    if constexpr (std::is_void_v<Returns>) {
        static_assert(R == Result::Empty);
        std::invoke(target, ext, std::get<I>(holders).Get()...);
        valuePush(ctxt, xmlXPathNewCString(""));
    } else {
        static_assert(R != Result::Empty);
        Push<R>(ctxt, std::invoke(target, ext, std::get<I>(holders).Get()...));
    }
}

template <Result R, Count C, class Returns, class... Params, class Target>
void CallTarget(xmlXPathParserContextPtr ctxt, int nargs, Target target, const char* operation)
{
    if (!ctxt)
        return;
    ExtensionStack& stack = ExtensionFuncs();
    if (stack.empty()) {
        xmlXPathErr(ctxt, XPATH_INVALID_CTXT);
        return;
    }
    if constexpr (C == Count::Exact) {
        if (nargs != static_cast<int>(sizeof...(Params))) {
            xmlXPathErr(ctxt, XPATH_INVALID_ARITY);
            return;
        }
    }
    if (ctxt->valueNr < static_cast<int>(sizeof...(Params))) {
        xmlXPathErr(ctxt, XPATH_STACK_ERROR);
        return;
    }
    // Held for the call: a nested transform started by the operation pushes
    // and pops its own entry above this one.
    std::shared_ptr<Extensions> ext = stack.back();
    std::tuple<Arg<Params>...> holders;
    PopAll(ctxt, holders, std::index_sequence_for<Params...>{});
    try {
        Invoke<R, Returns>(ctxt, *ext, target, holders, std::index_sequence_for<Params...>{});
    } catch (const std::exception& e) {
        ReportFailure(ctxt, operation, e.what());
    } catch (const Vqe::U8CString& text) {
        ReportFailure(ctxt, operation, text.c_str());
    } catch (Vqe::VQException* e) {
        ReportFailure(ctxt, operation, e ? e->ErrMsg() : nullptr);
        delete e;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        ReportFailure(ctxt, operation, "an unknown exception");
    }
}

// An operation of the extension object.
template <Result R, Count C, class Returns, class... Params>
void Call(xmlXPathParserContextPtr ctxt, int nargs, Returns (Extensions::*method)(Params...), const char* operation)
{
    CallTarget<R, C, Returns, Params...>(ctxt, nargs, method, operation);
}

// A free function over the extension object, called the same way.
template <Result R, Count C, class Returns, class... Params>
void Call(xmlXPathParserContextPtr ctxt, int nargs, Returns (*function)(Extensions&, Params...), const char* operation)
{
    CallTarget<R, C, Returns, Params...>(ctxt, nargs, function, operation);
}

} // namespace xsltwrap::binding
