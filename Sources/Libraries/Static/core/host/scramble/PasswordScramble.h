// The reversible scramble of the passwords kept in option files (see
// PasswordScrambleKey.h): one pass turns each byte, XORed with a key
// character, into two lowercase hexadecimal digits; a key text runs one pass
// per character. Only printable ASCII (space to tilde) survives the way back.
// A restored password is a secret: callers never log or trace it.
#pragma once

#include <string>

// One pass with key character k; out is replaced. Always true.
bool EncryptPassword(std::string& out, const char* text, char k);
// One pass per key character, first to last; an empty key leaves out alone.
bool EncryptPassword(std::string& out, std::string text, const char* key);

// One unscrambling pass; false for odd length, a pair that is not
// hexadecimal, or a result outside space to tilde (out then holds a part
// that must not be used).
bool DecryptPassword(std::string& out, const char* text, char k);
// One pass per key character, first to last (give the key reversed); false
// at the first failing pass. An empty key leaves out alone.
bool DecryptPassword(std::string& out, std::string text, const char* key);
