// A log sink for tests: keeps what the facade writes to the log and to the
// trace, attached for the lifetime of the object.
#pragma once

#include <memory>
#include <string>

#include "runtime/logging/ILog.h"

namespace morvane::testing {

class CapturedLog : public ILog {
 public:
  std::string log;
  std::string trace;

  void SetTraceMode(bool) override {}
  void WriteLog(const char* text) override { log += text; }
  void WriteLogScreen(const char* text) override { log += text; }
  void WriteTrace(const char* text) override { trace += text; }
  void WriteTraceFV(const char* format, va_list args) override;
  void WriteTraceF(const char* format, ...) override;
  void WriteLogFile(const char* text) override { log += text; }
  void SetLog(bool) override {}
  void WriteProfile(const char*) override {}
  unsigned char GetTraceLevel() const override { return 0; }
};

// Attaches a fresh sink to the facade and detaches it again.
class CaptureLog {
 public:
  CaptureLog();
  ~CaptureLog();
  CaptureLog(const CaptureLog&) = delete;
  CaptureLog& operator=(const CaptureLog&) = delete;

  const std::string& log() const { return sink_->log; }
  const std::string& trace() const { return sink_->trace; }
  void clear() {
    sink_->log.clear();
    sink_->trace.clear();
  }

 private:
  std::shared_ptr<CapturedLog> sink_;
};

}  // namespace morvane::testing
