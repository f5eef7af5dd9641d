// A log sink that keeps nothing, for the harnesses whose code writes
// through the log facade (CLogWrapper): with no sink attached the facade
// keeps every line until one is, so the parser's reports of a long
// campaign (an error report a malformed input) grew without end and ran
// the harness out of memory after some 50,000 inputs.
#pragma once

#include <cstdarg>
#include <memory>

#include "runtime/logging/ILog.h"
#include "runtime/logging/LogWrapper.h"

namespace morvanefuzz {

class DiscardingLog : public ILog {
public:
    void SetTraceMode(bool) override {}
    void WriteLog(const char*) override {}
    void WriteLogScreen(const char*) override {}
    void WriteTrace(const char*) override {}
    void WriteTraceFV(const char*, va_list) override {}
    void WriteTraceF(const char*, ...) override {}
    void WriteLogFile(const char*) override {}
    void SetLog(bool) override {}
    void WriteProfile(const char*) override {}
    unsigned char GetTraceLevel() const override { return 0; }
};

// Attaches a DiscardingLog to this program's facade once.
inline void DiscardLog()
{
    static const bool attached = [] {
        CLogWrapper::Init(std::make_shared<DiscardingLog>());
        return true;
    }();
    (void)attached;
}

} // namespace morvanefuzz
