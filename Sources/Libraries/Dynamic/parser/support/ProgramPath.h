// Where grammar folders are installed: beside the running program.
#pragma once

#include <string>

namespace vqparser {

// The folder of a grammar module's scanner ("Lexer") or parser ("Parser"),
// with its trailing separator.
std::string GrammarFolder(const std::string& module, bool patternTool, const char* part);

} // namespace vqparser
