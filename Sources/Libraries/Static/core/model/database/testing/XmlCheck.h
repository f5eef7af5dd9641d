// Whether a text is well-formed XML, as xmllint judges it.
#pragma once

#include "support/Process.h"

#include <string>

namespace VQDBTesting {

inline std::string XmlLintErrors(const std::string& text)
{
    const auto result = morvane::testing::runProcess({"xmllint", "--noout", "-"}, text);
    return result.exitCode == 0 ? std::string() : result.err + " in: " + text;
}

} // namespace VQDBTesting
