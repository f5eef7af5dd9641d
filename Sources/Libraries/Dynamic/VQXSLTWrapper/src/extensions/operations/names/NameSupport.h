// What the name functions share: identifier kinds by name, the DBMS records
// of both sides, source options read as the option layer reads them, the
// part marker of text results and the markers of dynamic identifiers.
#pragma once

#include <cstdint>
#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "dbms/VQDBObjectTypes.h"
#include "extensions/operations/database/DatabaseAccess.h"
#include "strings/U8CString.h"

namespace xsltwrap::names {

inline constexpr const char kPartMarker[] = "__VQ_DELIM_DOT__";

// The markers earlier stages leave inside a name built at run time.
inline bool HoldsDynamicMarker(const Vqe::U8CString& identifier)
{
    for (const char* marker : {"* SDynExp", "* SDynId", "* EDynExp", "* EDynId"})
        if (identifier.bytes().find(marker) != std::string_view::npos)
            return true;
    return false;
}

// The context's table of kind names first ("schema" stands for a table
// there), then the catalogue's names; an unknown text is a script (13).
inline int64_t KindOf(TransformContext& context, const Vqe::U8CString& name)
{
    auto found = context.m_objectTypeByName.find(name);
    if (found != context.m_objectTypeByName.end())
        return found->second;
    return VQDBIdentifierStringToType(name);
}

// Only the context's table: a name outside it is no kind (-1).
inline int64_t KindOfTableOnly(TransformContext& context, const Vqe::U8CString& name)
{
    auto found = context.m_objectTypeByName.find(name);
    return found == context.m_objectTypeByName.end() ? -1 : found->second;
}

inline DB_VERSION_INFO SourceVersion(TransformContext& context) { return database::VersionOf(database::Source(context)); }
inline DB_VERSION_INFO TargetVersion(TransformContext& context) { return database::VersionOf(database::Target(context)); }

// A flag of the source read as text ("1", "Yes", "TRUE"); the fallback when
// the source has no such option.
inline bool SourceFlag(TransformContext& context, const char* name, bool fallback)
{
    auto source = database::Source(context);
    bool value = fallback;
    if (!source || !CVQDBOptionWrapper::GetStrParam(source, name, value))
        return fallback;
    return value;
}

// A source option as text; false when it cannot be read.
inline bool SourceText(TransformContext& context, const char* name, Vqe::U8CString& value)
{
    auto source = database::Source(context);
    return source && CVQDBOptionWrapper::GetParam(source, name, value);
}

inline Vqe::U8CString Joined(std::initializer_list<const Vqe::U8CString*> parts)
{
    std::string text;
    bool first = true;
    for (const Vqe::U8CString* part : parts) {
        if (!first)
            text += kPartMarker;
        first = false;
        text += part->str();
    }
    return Vqe::U8CString(text.c_str());
}

// A decimal integer read from the start of the text (blanks and a sign
// allowed), 0 when it does not start with one.
inline long long LeadingInteger(const Vqe::U8CString& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

inline bool SameNoCase(const Vqe::U8CString& a, const Vqe::U8CString& b) { return a.CompareNoCase(b.c_str()) == 0; }

// The text in upper case, as the synonym walks compare the names they pass.
inline std::string Upper(const Vqe::U8CString& text)
{
    Vqe::U8CString upper = text;
    upper.MakeUpper();
    return upper.str();
}

} // namespace xsltwrap::names
