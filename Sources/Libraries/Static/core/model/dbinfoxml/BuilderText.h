// Small reading helpers shared by the builder's writers: whole texts from
// the two getter shapes of the model, options by name, escaping.
#pragma once

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBList.h"
#include "interfaces/IVQDBOptionSet.h"
#include "objects/StrValue.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "strings/U8CString.h"
#include "texthelpers/TextFileHelpers.h"

#include <cstddef>
#include <string>

namespace VQDB::XmlBuilderDetail {

// A text of a session getter (size_t shape): length first, then the text.
template <class Getter>
Vqe::U8CString ReadSessionText(Getter getter)
{
    std::size_t needed = 0;
    if (getter(nullptr, 0, &needed) < 0)
        return {};
    std::string buffer(needed + 1, '\0');
    std::size_t got = 0;
    if (getter(buffer.data(), buffer.size(), &got) < 0)
        return {};
    buffer.resize(std::min(got, needed));
    return Vqe::U8CString(buffer);
}

// A text of a model getter (unsigned long shape).
template <class Getter>
Vqe::U8CString ReadText(Getter getter)
{
    return VQDB::ReadTextOut(getter);
}

// A text for an attribute value or element content. A tab, line feed or
// carriage return is written as a character reference: a reader turns each
// of them into a blank in an attribute, and a table named "a<line feed>b"
// would come back as "a b" in its CREATE TABLE while its constraints kept
// the line break.
inline Vqe::U8CString Esc(const Vqe::U8CString& text)
{
    Vqe::U8CString escaped = VQDBEscapeXML(text.c_str());
    escaped.Replace("\t", "&#x9;");
    escaped.Replace("\n", "&#xA;");
    escaped.Replace("\r", "&#xD;");
    return escaped;
}

inline Vqe::U8CString TextOption(IVQDBOptionSet* set, const char* name)
{
    Vqe::U8CString value;
    if (set)
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(set, name, value);
    return value;
}

// A flag held as text: "1" or "Yes" in any case is true.
inline bool TextFlag(IVQDBOptionSet* set, const char* name, bool absent)
{
    Vqe::U8CString value;
    if (!set || !CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(set, name, value))
        return absent;
    return value == "1" || value.CollateNoCase("yes") == 0;
}

// A failure with a model status, carried out of a list walk to the step
// that answers it.
struct StatusFailure {
    int status;
};

// Hands each object a list gives to visit, to the list's end (100); a step
// that gives no object (400) is passed over, a failing one (negative) ends
// the walk with a StatusFailure. An object may be null: visit decides.
template <class Item, class Visit>
void WalkList(IVQDBList<Item>& list, Visit&& visit)
{
    Item item;
    for (;;) {
        item = Item();
        const int status = list.get_Next(item);
        if (status == 100)
            return;
        if (status == 400)
            continue;
        if (status < 0)
            throw StatusFailure{status};
        visit(item);
    }
}

// Runs one step of the builder and answers its status: what the body
// returns, else the status a StatusFailure carries, else -1 for anything
// else thrown, which is traced under the step's name so that its cause is
// not lost. `failed` is told the failing status and answers the one to
// return; it empties a half-written text or adds the step's error entry.
template <class Failed, class Body>
int BuilderStep(const char* step, Failed&& failed, Body&& body)
{
    try {
        return body();
    } catch (const StatusFailure& failure) {
        return failed(failure.status);
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", step, Vqe::CurrentExceptionText().c_str());
        return failed(-1);
    }
}

// The `failed` of a step whose half-written text must not be kept.
inline auto EmptiedOnFailure(Vqe::U8CString& out)
{
    return [&out](int status) {
        out.Empty();
        return status;
    };
}

// The `failed` of a step that answers a failing status as it is.
inline int StatusAsIs(int status) { return status; }

} // namespace VQDB::XmlBuilderDetail
