// Pretty-printing of the generated C#, Java, JavaScript and C scripts with
// Artistic Style, and the run option that turns it off.
#pragma once

#include "strings/U8CString.h"

#include <memory>

class IVQDBDatabaseSession;

namespace Passes {

enum ScriptFormat { kCSharp = 0, kJava = 1, kJavaScript = 2, kC = 3 };

// The Artistic Style options of a script format (C# for an unknown one).
const char* AStyleOptions(int format);

// Whether FORMAT_TARGET_SCRIPTS leaves formatting on: anything but "No".
bool FormattingOn(const std::shared_ptr<IVQDBDatabaseSession>& session);

// Formats `script` in place when formatting is on and the formatter
// succeeds; otherwise it stays as it was. Never throws.
void FormatTargetScript(const std::shared_ptr<IVQDBDatabaseSession>& session, Vqe::U8CString& script, int format);

} // namespace Passes

// The formatter's text as a new array (free with delete[]), or null on
// failure. Anything the formatter throws becomes std::runtime_error.
char* AStyleRun(const char* source, const char* options);
