// Test support for the text functions: one XPath call through a real
// transform, its texts handed in as stylesheet parameters $a, $b, $c ... so
// that line feeds, tabs and multi-byte characters reach the function as
// they are.
#pragma once

#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "extensions/testing/StylesheetHarness.h"

namespace xsltwrap::testing {

struct TextCall {
    std::string expression;          // e.g. "db:Find($a, $b)"
    std::vector<std::string> texts;  // bound to $a, $b, ... in order
    std::string source = "<r/>";
};

// The string value of the expression; the run itself for the errors and traces.
StylesheetRun RunTextCall(TransformContext& context, const TextCall& call);

} // namespace xsltwrap::testing
