/*
 * Formats trace text for the sink and attaches it to the log facade. The destructor passes null,
 * so an earlier sink is not restored.
 */
#include "testing/CaptureLog.h"

#include <cstdarg>
#include <cstdio>

#include "runtime/logging/LogWrapper.h"

namespace morvane::testing {

void CapturedLog::WriteTraceFV(const char* format, va_list args) {
  // Longer messages are cut to 4095 characters plus the terminator.
  char buffer[4096];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  trace += buffer;
}

void CapturedLog::WriteTraceF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteTraceFV(format, args);
  va_end(args);
}

CaptureLog::CaptureLog() : sink_(std::make_shared<CapturedLog>()) { CLogWrapper::Init(sink_); }

CaptureLog::~CaptureLog() { CLogWrapper::Init(nullptr); }

}  // namespace morvane::testing
