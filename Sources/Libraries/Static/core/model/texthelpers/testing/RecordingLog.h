// A log sink for tests that keeps every trace line.
#pragma once

#include "runtime/logging/ILog.h"
#include "runtime/logging/LogWrapper.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace morvane::testing {

class RecordingLog : public ILog {
public:
    void SetTraceMode(bool) override {}
    void WriteLog(const char*) override {}
    void WriteLogScreen(const char*) override {}
    void WriteTrace(const char* text) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        traces_.emplace_back(text);
    }
    void WriteTraceFV(const char*, va_list) override {}
    void WriteTraceF(const char*, ...) override {}
    void WriteLogFile(const char*) override {}
    void SetLog(bool) override {}
    void WriteProfile(const char*) override {}
    unsigned char GetTraceLevel() const override { return 0; }

    std::vector<std::string> traces() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return traces_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> traces_;
};

// Attaches a recording sink for the life of the object.
class RecordingLogScope {
public:
    RecordingLogScope() : log_(std::make_shared<RecordingLog>()) { CLogWrapper::Init(log_); }
    ~RecordingLogScope() { CLogWrapper::Init(nullptr); }
    RecordingLog& log() { return *log_; }

private:
    std::shared_ptr<RecordingLog> log_;
};

} // namespace morvane::testing
