#include "encoding/Utf8CharacterLocale.h"

namespace Vqe {

namespace {

// Made once for the process and never freed: threads may still be inside
// a scope when the process ends.
locale_t Utf8CharacterLocale()
{
    static const locale_t made = [] {
        locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (!utf8)
            utf8 = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
        return utf8;
    }();
    return made;
}

} // namespace

ScopedUtf8CharacterLocale::ScopedUtf8CharacterLocale()
{
    if (locale_t utf8 = Utf8CharacterLocale())
        m_previous = uselocale(utf8);
}

ScopedUtf8CharacterLocale::~ScopedUtf8CharacterLocale()
{
    if (m_previous)
        uselocale(m_previous);
}

} // namespace Vqe
