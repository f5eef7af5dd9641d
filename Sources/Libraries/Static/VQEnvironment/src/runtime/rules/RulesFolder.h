// Where the conversion rules lie: beside the running program, either as the
// plain folder "rules" ("rules_MAW" when the run works for the assessment
// tool) or, when that folder is missing, as rule archives in "crs".
//
// Nothing is cached: the folder is looked up on every call, so a rules
// folder that appears or goes away while the program runs changes the mode
// of the next load.
#pragma once

#include "strings/U8CString.h"

#include <string>
#include <string_view>

// The running program's folder (for code inside a plug-in: the folder of the
// program that loaded it), "" when /proc/self/exe cannot be read.
std::string GetPathOfExe();

// "rules_MAW" or "rules", the name alone.
std::string GetRulesFolder();

// True when the rules folder of the current run does not exist beside the
// program, so the rules come from archives in "crs".
bool isCRSmode();

bool GetAssessorIsParentOpt();

// true sets the flag; false lets the parent process decide: the flag is set
// exactly when the parent's name ends with the assessment tool's name.
void SetAssessorIsParentOpt(bool on);

// Whether the parent process's name ends with name (case-insensitive).
bool CheckParentProcessName(std::string_view name);

// The first word of the process's command line (the program as it was
// started); "" when it cannot be read.
Vqe::U8CString GetProcessName(int processId);
Vqe::U8CString GetParentProcessName();

namespace Vqe::Rules {

// The folder the rule loaders read from, ending in "/": <program>/crs/ in
// archive mode, else <program>/rules/ (or rules_MAW/).
struct RuleLocation {
    std::string folder;
    bool archiveMode = false;
};

RuleLocation CurrentRuleLocation();

} // namespace Vqe::Rules
