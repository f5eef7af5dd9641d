// Text of any bytes as code points, and back, byte for byte.
//
// A byte that does not begin a well-formed UTF-8 sequence (a stray or foreign
// byte, an overlong form, a surrogate, a value past U+10FFFF) becomes the lone
// low surrogate U+DC80 to U+DCFF that carries its value; the encoder turns
// those back into the byte. Layout code can then count and cut columns of a
// text in a legacy encoding without changing one byte of it.
#pragma once

#include <string>
#include <string_view>

namespace Vqe {

std::u32string decode_keeping_bytes(std::string_view text);
std::string encode_keeping_bytes(std::u32string_view points);

} // namespace Vqe
