#include "support/ProgramPath.h"

#include "runtime/rules/RulesFolder.h"

namespace vqparser {

std::string GrammarFolder(const std::string& module, bool patternTool, const char* part)
{
    return GetPathOfExe() + "/" + "Grammar" + (patternTool ? ".CR" : "") + "/" + module + "/" + part + "/";
}

} // namespace vqparser
