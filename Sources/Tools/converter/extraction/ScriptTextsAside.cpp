#include "extraction/ScriptTextsAside.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/IVQDBOptionSet.h"
#include "runtime/logging/LogWrapper.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <mutex>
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

// The texts on the side, by object: a reader finds them by the object it
// reads.
std::mutex g_asideLock;
std::vector<const ScriptTextsAside*> g_aside;

// The kept text of the option whole, or nothing and a line in the log
// where it cannot be read back.
bool ReadBack(const Vqe::KeptText& kept, const char* name, std::string& bytes)
{
    if (kept.Text(bytes))
        return true;
    CLogWrapper::WriteLog(
        (std::string("\nERROR: the script's option ") + name + ", kept packed meanwhile, cannot be read back").c_str());
    return false;
}

// Reads the option's text on the side, under the lock that keeps it there,
// unless the option was written since; false where it stands on no side.
template <class Read>
bool ReadAside(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name, const Read& read)
{
    const Vqe::U8CString* held = HeldText(object, name);
    if (held && !held->IsEmpty())
        return false;
    const std::lock_guard<std::mutex> lock(g_asideLock);
    // The latest set aside first: a text that stayed aside and was made
    // again since (a script converted once more) stands aside twice.
    for (auto at = g_aside.rbegin(); at != g_aside.rend(); ++at)
        if (const Vqe::KeptText* kept = (*at)->Find(object.get(), name)) {
            read(*kept);
            return true;
        }
    return false;
}

} // namespace

ScriptTextsAside::ScriptTextsAside(std::shared_ptr<IVQDBObjectInfo> object, std::span<const char* const> names)
    : m_object(std::move(object))
{
    Vqe::U8CString path;
    if (!m_object || !CVQDBOptionWrapper::GetParam(m_object, "FilePath", path) || path.IsEmpty())
        return;
    for (const char* name : names) {
        Vqe::U8CString* text = HeldText(m_object, name);
        if (!text || text->GetLengthBytes() < Vqe::KeptText::kPackFrom)
            continue;
        Kept kept;
        kept.name = name;
        kept.text.Keep(text->str());
        if (!kept.text.Packed())
            continue;
        std::string none;
        text->TakeBytes(none);
        m_kept.push_back(std::move(kept));
    }
    if (!m_kept.empty()) {
        const std::lock_guard<std::mutex> lock(g_asideLock);
        g_aside.push_back(this);
    }
}

// The texts that stay aside, each under the object they are of; never
// freed, so that nothing is put back or unlinked while the process ends.
static std::vector<std::unique_ptr<ScriptTextsAside>>& Staying()
{
    static auto* staying = new std::vector<std::unique_ptr<ScriptTextsAside>>;
    return *staying;
}

ScriptTextsAside::~ScriptTextsAside()
{
    if (m_kept.empty() || m_stayingOf)
        return;
    {
        const std::lock_guard<std::mutex> lock(g_asideLock);
        g_aside.erase(std::remove(g_aside.begin(), g_aside.end(), this), g_aside.end());
    }
    // The work on the script freed far more than its texts take, on the
    // heaps of every thread that did it: that room goes back to the system
    // before they come back, or it would stand beside them.
    malloc_trim(0);
    for (Kept& kept : m_kept) {
        Vqe::U8CString* text = HeldText(m_object, kept.name);
        // Something wrote the option meanwhile: what it wrote stands.
        if (!text || !text->IsEmpty())
            continue;
        std::string bytes;
        if (ReadBack(kept.text, kept.name, bytes))
            text->TakeBytes(bytes);
    }
}

void ScriptTextsAside::StayAside()
{
    if (m_kept.empty() || m_stayingOf)
        return;
    std::unique_ptr<ScriptTextsAside> staying(new ScriptTextsAside());
    staying->m_staying = m_object;
    staying->m_stayingOf = m_object.get();
    staying->m_kept = std::move(m_kept);
    m_kept.clear();
    {
        const std::lock_guard<std::mutex> lock(g_asideLock);
        std::replace(g_aside.begin(), g_aside.end(), static_cast<const ScriptTextsAside*>(this),
                     static_cast<const ScriptTextsAside*>(staying.get()));
        // An object that is gone has no reader: its texts go with the next
        // that stays; so do the object's texts that stayed before these,
        // made again since.
        auto& all = Staying();
        for (auto& earlier : all)
            if (earlier->m_stayingOf == staying->m_stayingOf)
                std::erase_if(earlier->m_kept, [&](const Kept& old) {
                    return std::any_of(staying->m_kept.begin(), staying->m_kept.end(),
                                       [&](const Kept& now) { return std::strcmp(now.name, old.name) == 0; });
                });
        for (auto at = all.begin(); at != all.end();) {
            if ((*at)->m_staying.expired() || (*at)->m_kept.empty()) {
                g_aside.erase(std::remove(g_aside.begin(), g_aside.end(), at->get()), g_aside.end());
                at = all.erase(at);
            } else {
                ++at;
            }
        }
        all.push_back(std::move(staying));
    }
    // The room the step freed goes back to the system, as where the texts
    // come back.
    malloc_trim(0);
}

const Vqe::KeptText* ScriptTextsAside::Find(const IVQDBObjectInfo* object, const char* name) const
{
    // Texts that stay aside are of a live object only: another may since
    // stand where a gone one stood.
    if (m_stayingOf ? (m_stayingOf != object || m_staying.expired()) : m_object.get() != object)
        return nullptr;
    for (const Kept& kept : m_kept)
        if (std::strcmp(kept.name, name) == 0)
            return &kept.text;
    return nullptr;
}

bool LentText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name, Vqe::U8CString& text)
{
    bool read = true;
    if (ReadAside(object, name, [&](const Vqe::KeptText& kept) {
            std::string bytes;
            read = ReadBack(kept, name, bytes);
            text.TakeBytes(bytes);
        }))
        return read;
    return CVQDBOptionWrapper::GetParam(object, name, text);
}

void GiveText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name, std::string text)
{
    Vqe::U8CString* held = HeldText(object, name);
    if (!held) {
        CVQDBOptionWrapper::SetParam(object, name, Vqe::U8CString());
        held = HeldText(object, name);
    }
    if (held)
        held->TakeBytes(text);
    else
        CVQDBOptionWrapper::SetParam(object, name, Vqe::U8CString(text.c_str()));
}

bool HoldsText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name)
{
    bool holds = false;
    if (ReadAside(object, name, [&](const Vqe::KeptText& kept) { holds = kept.Bytes() > 0; }))
        return holds;
    if (const Vqe::U8CString* held = HeldText(object, name))
        return !held->IsEmpty();
    Vqe::U8CString text;
    return CVQDBOptionWrapper::GetParam(object, name, text) && !text.IsEmpty();
}

} // namespace extraction
