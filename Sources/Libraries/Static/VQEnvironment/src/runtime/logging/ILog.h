// The log sink: what the host program creates and attaches to the logging
// facade (CLogWrapper::Init) of each deliverable it runs. It writes the
// screen, the log file and the trace file.
//
// All texts are NUL-terminated UTF-8 and carry their own line breaks; an
// empty text is nothing to write.
#pragma once

#include <cstdarg>

class ILog {
public:
    virtual void SetTraceMode(bool on) = 0;
    // The screen and the log file (and the trace file when tracing).
    virtual void WriteLog(const char* text) = 0;
    virtual void WriteLogScreen(const char* text) = 0;
    virtual void WriteTrace(const char* text) = 0;
    virtual void WriteTraceFV(const char* format, va_list args) = 0;
    virtual void WriteTraceF(const char* format, ...) = 0;
    // The log file (and the trace file when tracing), not the screen.
    virtual void WriteLogFile(const char* text) = 0;
    // Switches all output of the sink on or off.
    virtual void SetLog(bool on) = 0;
    virtual void WriteProfile(const char* text) = 0;
    virtual unsigned char GetTraceLevel() const = 0;
    virtual ~ILog() = default;
};
