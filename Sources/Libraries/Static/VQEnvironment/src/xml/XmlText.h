// Crossing between `Vqe::u8string` and libxml2's xmlChar texts, for the
// DOM and stylesheet units only.
#pragma once

#include <libxml/xmlstring.h>

#include <cstddef>
#include <string>

#include "strings/u8string.h"

namespace Vqe::xmltext {

// libxml2 measures texts with int: anything of 2^31 bytes or more is
// refused before it reaches the library.
constexpr size_t kMaxBytes = size_t(1) << 31;

inline bool Refused(const u8string& s) { return s.bytes() >= kMaxBytes; }

inline const xmlChar* X(const u8string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

inline u8string FromX(const xmlChar* s) { return s ? u8string(reinterpret_cast<const char*>(s)) : u8string(); }

inline u8string FromBytes(const char* p, size_t n) {
    if (!p || n == 0)
        return u8string();
    return u8string(std::string(p, n));
}

} // namespace Vqe::xmltext
