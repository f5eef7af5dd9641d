/*
 * Reads option texts as numbers and flags, and writes numbers back as texts. Both number readers
 * skip white space and take the sign themselves, then parse as far as the text fits, so trailing
 * characters are ignored. The writers other than the bool one share one printf-style helper with a
 * fixed buffer.
 */
#include "access/OptionConversions.h"

#include <cctype>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <limits>

namespace Vqo {

std::int64_t ReadWholeNumber(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Accumulated as a negative number, whose range holds the lowest value.
  std::int64_t value = 0;
  const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  bool overflow = false;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    int digit = *p - '0';
    // Tests before multiplying, since signed overflow is undefined. With value at
    // -922337203685477580, digit 8 gives exactly the lowest value and passes, while digit 9 sets
    // the flag.
    if (value < (lowest + digit) / 10) {
      overflow = true;
      continue;
    }
    value = value * 10 - digit;
  }
  if (overflow) return negative ? lowest : std::numeric_limits<std::int64_t>::max();
  if (negative) return value;
  return value == lowest ? std::numeric_limits<std::int64_t>::max() : -value;
}

double ReadFloatingNumber(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Digits, a decimal point and an exponent only: no hexadecimal, no
  // infinity or NaN words.
  if (!std::isdigit(static_cast<unsigned char>(*p)) && !(*p == '.' && std::isdigit(static_cast<unsigned char>(p[1]))))
    return 0;
  double value = 0;
  const char* end = p;
  while (*end) ++end;
  // A tail that does not parse is ignored, so "1.5abc" gives 1.5. A result out of range leaves
  // value at 0.
  std::from_chars(p, end, value, std::chars_format::general);
  return negative ? -value : value;
}

bool ReadFlag(const Vqe::U8CString& text) { return text == "1" || text.CollateNoCase("Yes") == 0; }

namespace {

template <class... Args>
Vqe::U8CString Printed(const char* format, Args... args) {
  // The longest text is the largest double under "%.0f": 309 digits, a sign and the terminator,
  // 311 bytes.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return Vqe::U8CString(buffer);
}

}  // namespace

Vqe::U8CString WriteNumber(bool value) { return Vqe::U8CString(value ? "1" : "0"); }
Vqe::U8CString WriteNumber(int value) { return Printed("%d", value); }
Vqe::U8CString WriteNumber(unsigned int value) { return Printed("%u", value); }
Vqe::U8CString WriteNumber(long value) { return Printed("%ld", value); }
Vqe::U8CString WriteNumber(unsigned long value) { return Printed("%lu", value); }
Vqe::U8CString WriteNumber(unsigned long long value) { return Printed("%llu", value); }
// In the default rounding mode ties go to the even number: 2.5 gives "2", 3.5 gives "4".
Vqe::U8CString WriteNumber(double value) { return Printed("%.0f", value); }

}  // namespace Vqo
