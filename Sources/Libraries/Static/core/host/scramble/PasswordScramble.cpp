#include "scramble/PasswordScramble.h"
#include "strings/HexDigit.h"

#include <cstring>

bool EncryptPassword(std::string& out, const char* text, char k)
{
    static const char kDigits[] = "0123456789abcdef";
    out.clear();
    if (!text)
        return true;
    for (const char* p = text; *p; ++p) {
        const auto value = static_cast<unsigned char>(static_cast<unsigned char>(*p) ^ static_cast<unsigned char>(k));
        out += kDigits[value >> 4];
        out += kDigits[value & 0x0f];
    }
    return true;
}

bool EncryptPassword(std::string& out, std::string text, const char* key)
{
    if (!key || !*key)
        return true;
    for (const char* k = key; *k; ++k) {
        EncryptPassword(out, text.c_str(), *k);
        text = out;
    }
    return true;
}

bool DecryptPassword(std::string& out, const char* text, char k)
{
    out.clear();
    if (!text)
        return true;
    const std::size_t length = std::strlen(text);
    for (std::size_t i = 0; i < length; i += 2) {
        if (i + 1 >= length)
            return false;
        const int high = Vqe::HexDigitValue(text[i]);
        const int low = Vqe::HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        const int c = ((high << 4) | low) ^ static_cast<unsigned char>(k);
        if (c < ' ' || c > '~')
            return false;
        out += static_cast<char>(c);
    }
    return true;
}

bool DecryptPassword(std::string& out, std::string text, const char* key)
{
    if (!key || !*key)
        return true;
    for (const char* k = key; *k; ++k) {
        if (!DecryptPassword(out, text.c_str(), *k))
            return false;
        text = out;
    }
    return true;
}
