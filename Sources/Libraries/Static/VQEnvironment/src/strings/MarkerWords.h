// Control characters inside the string literals of source text travel
// through parsing and the rule stages as marker words, one word per
// character. HandleMorvaneReplaceSymbols turns them into code for the
// converted text: inside every double-quoted literal it cuts the literal at
// each marker word and joins the pieces with " + " and the named constant
// of the generated code (Sep.A to Sep.H), the whole expression put in
// parentheses.
#pragma once

#include <string>

namespace VQDB {

void HandleMorvaneReplaceSymbols(std::string& text);

} // namespace VQDB
