// A file of SQL is one object whose whole text the object holds twice, as
// its body ("BodyXML", the text the run read) and as the source made of it
// ("SourceScript"). Nothing reads either while the script converts: the
// conversion has its own copy, and the writer reads the source only once
// the script is converted. For that time a long script's two texts stand
// packed, and they are put back as they were, unless something wrote the
// option meanwhile.
#pragma once

#include "encoding/PackedText.h"

#include <memory>

class IVQDBObjectInfo;

namespace extraction {

class ScriptTextsAside {
public:
    // Sets the texts of a script file's object aside (an object read from a
    // catalogue, or a short script, keeps them).
    explicit ScriptTextsAside(std::shared_ptr<IVQDBObjectInfo> object);
    // Puts them back.
    ~ScriptTextsAside();
    ScriptTextsAside(const ScriptTextsAside&) = delete;
    ScriptTextsAside& operator=(const ScriptTextsAside&) = delete;

    // How many texts stand aside (0, 1 or 2).
    int Aside() const;

private:
    struct Kept {
        const char* name = nullptr;
        Vqe::KeptText text;
        bool aside = false;
    };
    std::shared_ptr<IVQDBObjectInfo> m_object;
    Kept m_kept[2];
};

} // namespace extraction
