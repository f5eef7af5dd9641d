// The "<SQL>" document that a generated script reaches the translation
// rules in: the script's text escaped, and the identifier elements that
// the DDL writers marked kept as elements.
#pragma once

#include <string>

namespace Passes {

std::string TranslationDocument(const std::string& script);

} // namespace Passes
