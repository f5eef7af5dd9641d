// A file of SQL is one object whose whole text the object holds more than
// once: as its body ("BodyXML", the text the run read), as the source made
// of it ("SourceScript") and, once converted, as its "TargetScript". While
// its source is made from its body, and while the script is converted and
// written, a long script's texts stand packed on the side, and whoever
// reads one of them in that time is lent it (LentText); they are put back
// as they were once that step is done, unless something wrote the option
// meanwhile.
#pragma once

#include "encoding/PackedText.h"
#include "strings/U8CString.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class IVQDBObjectInfo;

namespace extraction {

// The texts a script's object holds before its conversion.
inline constexpr const char* kScriptSourceTexts[] = {"BodyXML", "SourceScript"};
// The body alone, which its reading stylesheet has its own copy of.
inline constexpr const char* kScriptBody[] = {"BodyXML"};
// The converted text, which its writer has its own copy of.
inline constexpr const char* kScriptTargetText[] = {"TargetScript"};

class ScriptTextsAside {
public:
    // Sets the named texts of a script file's object aside (an object read
    // from a catalogue, or a short text, is left as it is).
    ScriptTextsAside(std::shared_ptr<IVQDBObjectInfo> object, std::span<const char* const> names);
    // Puts them back.
    ~ScriptTextsAside();
    ScriptTextsAside(const ScriptTextsAside&) = delete;
    ScriptTextsAside& operator=(const ScriptTextsAside&) = delete;

    // How many texts stand aside.
    int Aside() const { return static_cast<int>(m_kept.size()); }
    // Leaves the texts on the side once this ends, for as long as the
    // object lives, instead of putting them back: a script's step that is
    // its last read of them (its conversion, once written) keeps them from
    // standing whole to the end of the run. They are lent as before.
    void StayAside();
    // The object's text of that name on the side, or null.
    const Vqe::KeptText* Find(const IVQDBObjectInfo* object, const char* name) const;

private:
    ScriptTextsAside() = default;

    struct Kept {
        const char* name = nullptr;
        Vqe::KeptText text;
    };
    std::shared_ptr<IVQDBObjectInfo> m_object;
    std::vector<Kept> m_kept;
    // Of texts that stay aside: the object they are the texts of, which
    // they do not keep alive.
    std::weak_ptr<IVQDBObjectInfo> m_staying;
    const IVQDBObjectInfo* m_stayingOf = nullptr;
};

// The object's text option, read back from the side where it stands there;
// false where the object holds none.
bool LentText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name, Vqe::U8CString& text);
// Sets the object's text option to the text, taking its bytes over (up to
// a NUL, as the option's readers read it): a script's text would stand
// twice while it was copied.
void GiveText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name, std::string text);
// Whether the option holds a text that is not empty, where it stands or on
// the side, without a copy of it.
bool HoldsText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name);

} // namespace extraction
