// Conversions between text options and options of the other value types.
//
// A whole number is read as a base-10 signed 64-bit number: leading white
// space, an optional sign, digits up to the first other character; no digits
// give 0 and values beyond the range give the nearest limit. Narrower types
// take the lower bits. A text that is not a number is no failure: it reads
// as 0.
#pragma once

#include <cstdint>
#include <type_traits>

#include "strings/U8CString.h"

namespace Vqo {

std::int64_t ReadWholeNumber(const char* text);
double ReadFloatingNumber(const char* text);
// "1", or "Yes" in any case.
bool ReadFlag(const Vqe::U8CString& text);

Vqe::U8CString WriteNumber(bool value);
Vqe::U8CString WriteNumber(int value);
Vqe::U8CString WriteNumber(unsigned int value);
Vqe::U8CString WriteNumber(long value);
Vqe::U8CString WriteNumber(unsigned long value);
Vqe::U8CString WriteNumber(unsigned long long value);
// Rounded to a whole number, without a decimal point.
Vqe::U8CString WriteNumber(double value);

// The value types that a text option can be read as.
template <class T>
inline constexpr bool kReadsFromText =
    std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, unsigned int> ||
    std::is_same_v<T, long> || std::is_same_v<T, unsigned long> || std::is_same_v<T, unsigned long long> ||
    std::is_same_v<T, double>;

// The value types that can be written into a text option.
template <class T>
inline constexpr bool kWritesAsText = std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                                      std::is_same_v<T, unsigned int> || std::is_same_v<T, long> ||
                                      std::is_same_v<T, unsigned long> || std::is_same_v<T, double>;

template <class T>
T FromText(const Vqe::U8CString& text) {
  static_assert(kReadsFromText<T>);
  if constexpr (std::is_same_v<T, bool>) {
    return ReadFlag(text);
  } else if constexpr (std::is_same_v<T, double>) {
    return ReadFloatingNumber(text.c_str());
  } else {
    // Cut to the width of T; unsigned types take the 64 bits as they are.
    return static_cast<T>(static_cast<std::uint64_t>(ReadWholeNumber(text.c_str())));
  }
}

}  // namespace Vqo
