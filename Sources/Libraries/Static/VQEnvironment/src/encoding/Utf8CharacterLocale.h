// A scope in which the calling thread classifies characters as UTF-8.
//
// The ODBC driver manager fixes, when a connection handle is allocated, how
// it turns 16-bit text into the narrow text of a driver that has no wide
// entry points (and back): by the character encoding of the calling
// thread's locale. The programs run in the "C" locale, where that encoding
// is ASCII and every character beyond it is cut to one byte, so a table
// named "Ünïcøde" reaches such a driver (Debian's SQLite driver is one) as
// other bytes and is "no such table". The narrow text of this code base is
// UTF-8: connection handles are allocated inside this scope. Only the
// thread's character class changes, and only until the scope ends; numbers,
// messages and other threads are untouched.
#pragma once

#include <locale.h>

namespace Vqe {

class ScopedUtf8CharacterLocale {
public:
    ScopedUtf8CharacterLocale();
    ~ScopedUtf8CharacterLocale();
    ScopedUtf8CharacterLocale(const ScopedUtf8CharacterLocale&) = delete;
    ScopedUtf8CharacterLocale& operator=(const ScopedUtf8CharacterLocale&) = delete;

    // Whether the UTF-8 locale could be made (C.UTF-8 is part of the C
    // library on Debian); without it the scope changes nothing.
    bool Active() const { return m_previous != nullptr; }

private:
    locale_t m_previous = nullptr;
};

} // namespace Vqe
