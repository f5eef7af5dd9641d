// Golden texts of the generator's tests, under fixtures/golden. With
// MORVANE_UPDATE_GOLDEN=1 in the environment a test writes the text it made
// instead of comparing, so a reviewed change is taken in one run.
#pragma once

#include "support/Process.h"

#include <string>
#include <vector>

namespace ddltest {

// Compares `text` with fixtures/golden/<name>; a gtest failure shows both.
void ExpectGolden(const std::string& name, const std::string& text);

// Runs a program to its end; the result holds its exit code and output.
morvane::testing::ProcessResult RunTool(const std::vector<std::string>& argv);

} // namespace ddltest
