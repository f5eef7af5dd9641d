// Conditional sections of the global-variable stylesheets.
//
// One stylesheet of global variables serves every rule set and every pair of
// source and target; the parts meant for some of them stand between a
// condition comment and an end comment:
//
//   <!-- Condition: RuleSet/Target [Source1; Source2] -->
//   ...
//   <!-- End Condition -->
//
// The target may be "*", the source list may hold "*". Before such a
// stylesheet is inlined, the sections whose condition holds are kept, the
// others dropped, and the condition comments themselves removed.
#pragma once

#include <string>

// Filters text for the rule-set, source and target names (compared without
// regard to ASCII letter case). Throws std::runtime_error on a misplaced or
// unrecognised condition comment.
std::string ProcessGlobalVariables(const std::string& text, const std::string& ruleSet,
                                   const std::string& source, const std::string& target);
