// A name longer than its database keeps, cut so that it fits and stays
// apart from every other name that begins alike.
#pragma once

#include <string>
#include <string_view>

namespace names {

// The MD5 of the bytes, as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

// How a database measures the length of a name.
enum class LengthUnit { Bytes, Characters };

// The name as it is when it fits `limit`; otherwise cut at a character to
// `limit - 9` units and ended with "_" and the first 8 hexadecimal digits
// of the MD5 of the whole name: two names that agree in all the units the
// database keeps still get two names. A result of this fits, and is kept
// as it is when it is fitted again. A limit of 9 or less keeps the name.
std::string FitName(const std::string& name, std::size_t limit, LengthUnit unit);

} // namespace names
