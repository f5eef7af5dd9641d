// Escapes inside the string literals of Progress 4GL source, so that the
// parser sees control and non-ASCII bytes in the language's own ~ forms.
#pragma once

#include <string>

namespace Passes {

// Rewrites every literal of `text` and then the control bytes 0x18-0x1F of
// the whole text into their placeholders.
void EscapeProgress4GlLiterals(std::string& text);

} // namespace Passes
