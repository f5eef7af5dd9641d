// The folder of the running program, where grammar folders are installed.
#pragma once

#include <string>

namespace vqparser {

// Without a trailing separator; empty when it cannot be found.
std::string ProgramDirectory();

// The folder of a grammar module's scanner ("Lexer") or parser ("Parser").
std::string GrammarFolder(const std::string& module, bool patternTool, const char* part);

} // namespace vqparser
