// The callbacks given to Artistic Style and the JSON pass of the script
// formatting, shared with their tests.
#pragma once

#include <string>

namespace xsltwrap {

// Writes the formatter's message to the trace; the number is not used.
void AStyleError(int number, const char* message);
// A buffer of size bytes from the non-throwing array new, or null; the
// caller frees it with delete[].
char* AStyleAlloc(unsigned long size);

// The JSON document pretty-printed with four spaces per level and its
// numbers as written; false when the text is not one JSON document.
bool FormatJsonDocument(const std::string& json, std::string& formatted);

} // namespace xsltwrap
