// Everything written to the trace while a scope lives, as one text.
#pragma once

#include "runtime/logging/ILog.h"
#include "runtime/logging/LogWrapper.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

namespace VQDBTesting {

// Trace text and log text go to separate strings, and Has searches only the trace, so a message
// sent through WriteLog, WriteLogScreen or WriteLogFile is not found by it.
class TraceText : public ILog {
public:
    void SetTraceMode(bool) override {}
    void WriteLog(const char* text) override { log += text; }
    void WriteLogScreen(const char* text) override { log += text; }
    void WriteTrace(const char* text) override { trace += text; }
    void WriteTraceFV(const char* format, va_list args) override
    {
        char buffer[8192];
        // vsnprintf writes at most 8191 characters and a terminator here, so a longer message is
        // added cut short instead of running past the buffer.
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
    void WriteLogFile(const char* text) override { log += text; }
    void SetLog(bool) override {}
    void WriteProfile(const char*) override {}
    unsigned char GetTraceLevel() const override { return 255; }

    bool Has(const std::string& text) const { return trace.find(text) != std::string::npos; }

    std::string trace;
    std::string log;
};

struct TraceCapture {
    std::shared_ptr<TraceText> sink = std::make_shared<TraceText>();
    TraceCapture() { CLogWrapper::Init(sink); }
    // Passes null and does not put back a sink that was installed before, so scopes of this type
    // are not to be nested.
    ~TraceCapture() { CLogWrapper::Init(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
};

} // namespace VQDBTesting
