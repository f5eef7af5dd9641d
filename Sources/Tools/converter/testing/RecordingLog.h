// A log sink for the converter's tests: keeps what reaches the screen and
// log file, the log file only, and the trace, each apart, while attached.
#pragma once

#include "runtime/logging/ILog.h"
#include "runtime/logging/LogWrapper.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

namespace morvane::testing {

class RecordingSink : public ILog {
public:
    std::string log;      // screen and log file
    std::string logFile;  // log file only
    std::string trace;

    void SetTraceMode(bool) override {}
    void WriteLog(const char* text) override { log += text; }
    void WriteLogScreen(const char* text) override { log += text; }
    void WriteTrace(const char* text) override { trace += text; }
    void WriteTraceFV(const char* format, va_list args) override
    {
        char buffer[8192];
        std::vsnprintf(buffer, sizeof buffer, format, args);
        trace += buffer;
    }
    void WriteTraceF(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        WriteTraceFV(format, args);
        va_end(args);
    }
    void WriteLogFile(const char* text) override { logFile += text; }
    void SetLog(bool) override {}
    void WriteProfile(const char*) override {}
    unsigned char GetTraceLevel() const override { return 3; }
};

// Attaches a fresh sink to this program's facade, and detaches it again.
class RecordingLog {
public:
    RecordingLog() : m_sink(std::make_shared<RecordingSink>()) { CLogWrapper::Init(m_sink); }
    ~RecordingLog() { CLogWrapper::Init(nullptr); }
    RecordingLog(const RecordingLog&) = delete;
    RecordingLog& operator=(const RecordingLog&) = delete;

    RecordingSink& sink() { return *m_sink; }

private:
    std::shared_ptr<RecordingSink> m_sink;
};

} // namespace morvane::testing
