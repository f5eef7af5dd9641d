// Log and trace output of the parser plug-in.
//
// The plug-in writes its traces ("\nVQGrammarKeeper: ...", "\nUnknown action:
// ...") and its error reports through one small facade, so that the whole
// library can be attached to the host's log sink in one place, and so that
// tests can see exactly what was written.
#pragma once

#include <functional>
#include <string>

namespace vqparser {

// Receives every message: isLog is true for log messages, false for traces.
using TraceSink = std::function<void(bool isLog, const std::string& text)>;

// Attaches a sink (an empty one detaches); returns the one attached before.
TraceSink SetTraceSink(TraceSink sink);

void WriteTraceF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void WriteLogF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void WriteTrace(const std::string& text);
void WriteLog(const std::string& text);

} // namespace vqparser
