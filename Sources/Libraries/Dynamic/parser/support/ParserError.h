// The error type of the grammar-table readers and the scanner.
//
// Table readers throw texts beginning "\nVQParser ERROR: " as the system's
// text type; they reach the creator of the lexer or parser, which reports
// them as a failed load. A fatal scanner condition (an action verb the lexer
// does not know, a jammed automaton, a buffer that cannot grow) is a
// ScannerError: the parse that met it fails, the process goes on.
#pragma once

#include <stdexcept>
#include <string>

#include "strings/U8CString.h"

namespace vqparser {

using ParserErrorText = Vqe::U8CString;

[[noreturn]] inline void ThrowParserError(const std::string& text)
{
    throw Vqe::U8CString(text.c_str());
}

class ScannerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vqparser
