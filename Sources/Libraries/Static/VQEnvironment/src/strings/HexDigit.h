// The value of one hexadecimal digit, in either case; -1 for any other
// character. The one reader of hexadecimal text that the scramblers, the
// run markers, the string helpers and the rules' text functions share.
#pragma once

namespace Vqe {

constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace Vqe
