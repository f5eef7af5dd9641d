#include "extraction/ScriptTextsAside.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/IVQDBOptionSet.h"
#include "runtime/logging/LogWrapper.h"
#include "strings/U8CString.h"

#include <string>
#include <utility>

namespace extraction {

namespace {

// The text the object holds under the name, in place: a copy of it would
// stand beside it, and writing it through the option set would keep its
// room.
Vqe::U8CString* HeldText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name)
{
    auto* set = object ? static_cast<IVQDBOptionSet*>(object.get()) : nullptr;
    void* held = nullptr;
    if (!set || set->GetOptValue(name, kVQDBTextTypeKey, &held) != 0 || !held)
        return nullptr;
    return static_cast<Vqe::U8CString*>(held);
}

} // namespace

ScriptTextsAside::ScriptTextsAside(std::shared_ptr<IVQDBObjectInfo> object) : m_object(std::move(object))
{
    m_kept[0].name = "BodyXML";
    m_kept[1].name = "SourceScript";
    Vqe::U8CString path;
    if (!m_object || !CVQDBOptionWrapper::GetParam(m_object, "FilePath", path) || path.IsEmpty())
        return;
    for (Kept& kept : m_kept) {
        Vqe::U8CString* text = HeldText(m_object, kept.name);
        if (!text || text->GetLengthBytes() < Vqe::KeptText::kPackFrom)
            continue;
        kept.text.Keep(text->str());
        if (!kept.text.Packed()) {
            kept.text.Clear();
            continue;
        }
        std::string none;
        text->TakeBytes(none);
        kept.aside = true;
    }
}

ScriptTextsAside::~ScriptTextsAside()
{
    for (Kept& kept : m_kept) {
        if (!kept.aside)
            continue;
        Vqe::U8CString* text = HeldText(m_object, kept.name);
        // Something wrote the option while the script converted: what it
        // wrote stands.
        if (!text || !text->IsEmpty())
            continue;
        std::string bytes;
        if (!kept.text.Text(bytes)) {
            CLogWrapper::WriteLog((std::string("\nERROR: the script's option ") + kept.name +
                                   ", kept packed while it converted, cannot be read back")
                                      .c_str());
            continue;
        }
        text->TakeBytes(bytes);
    }
}

int ScriptTextsAside::Aside() const
{
    int aside = 0;
    for (const Kept& kept : m_kept)
        aside += kept.aside ? 1 : 0;
    return aside;
}

} // namespace extraction
