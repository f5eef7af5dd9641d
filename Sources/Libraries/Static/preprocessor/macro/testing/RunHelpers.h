// Runs the macro pass over a text for the checker's tests.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "macro/Checker.h"

namespace MacroPreprocessorChecker::testing {

// Outcome of one pass. The default initializer gives each new Run a report map of its own, so runs
// don't mix.
struct Run {
    bool ok = false;
    std::string result;
    std::string errors;
    std::shared_ptr<std::map<std::string, std::string>> report = std::make_shared<std::map<std::string, std::string>>();
};

inline Run runPass(const std::string& text, int32_t function, const DefaultPresetValues& presets = {},
                   const std::string& fileName = "t.c")
{
    Run run;
    // A marker value: a test that still finds it in result knows the pass wrote no output.
    run.result = "<untouched>";
    Command command;
    command.function = function;
    run.ok = Checker::PreprocessFile(fileName, text, run.result, command, presets, run.errors, run.report);
    return run;
}

}  // namespace MacroPreprocessorChecker::testing
