// The import launcher's own trace, apart from the converter's logging
// facade: one process-wide VQTrace hands every message to its outputers
// (console, trace file, in-memory text), each of which lays the message out
// as one line and writes it when the message's level reaches its own.
//
// Text that comes from a child process or a client tool is always passed as
// an argument of "%s", never as the format.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "files/VQFile.h"
#include "strings/VQEstring.h"
#include "trace/VQCriticalSection.h"
#include "trace/VQTime.h"

namespace Vqe {

enum VQTraceLevel : int {
    TraceDebug = 0,
    TraceInfo = 1,
    TraceNotice = 2,
    TraceWarning = 3,
    TraceError = 4,
    TraceCritical = 5,
    TraceAlert = 6,
    TraceEmergency = 7,
    TraceMessage = 8,
    // Only as an outputer's level: lets nothing through.
    TraceNone = 9,
};

enum VQOutputerType : int {
    OutputerConsole = 0,
    OutputerTextFile = 2,
    OutputerString = 3,
};

// One destination of the trace. The argument lists are the caller's; every
// operation works on its own copy, so one list can go to several outputers.
class VQTraceOutputer {
public:
    VQTraceOutputer() = default;
    virtual ~VQTraceOutputer();

    virtual VQOutputerType GetType() const = 0;
    virtual void Write(VQTraceLevel level, const char* source, const char* format, va_list args) = 0;
    virtual void Write(VQTraceLevel level, std::uint64_t code, const char* source, const char* format,
                       va_list args) = 0;
    virtual VQTraceLevel GetMessageLevel() const;
    virtual void SetMessageLevel(VQTraceLevel level);
    // One laid-out line, ending with CR LF.
    virtual VQEstring GetMsgString(VQTraceLevel level, const char* source, const char* format, va_list args);
    virtual VQEstring GetMsgString(VQTraceLevel level, std::uint64_t code, const char* source,
                                   const char* format, va_list args);
    // What starts a line: the local time.
    virtual VQEstring GetMsgInfo();
    virtual VQEstring GetMsgLevelString(VQTraceLevel level);
    virtual VQEstring GetMsgLevelString(VQTraceLevel level, std::uint64_t code);

protected:
    VQEstring Layout(const VQEstring& levelText, const char* source, const char* format, va_list args);

    VQTraceLevel m_level = TraceNone;
};

// Standard output, flushed after every line; no time stamp.
class VQConsoleTraceOutputer : public VQTraceOutputer {
public:
    VQOutputerType GetType() const override { return OutputerConsole; }
    void Write(VQTraceLevel level, const char* source, const char* format, va_list args) override;
    void Write(VQTraceLevel level, std::uint64_t code, const char* source, const char* format,
               va_list args) override;
    VQEstring GetMsgInfo() override;
    VQEstring GetMsgLevelString(VQTraceLevel level) override;
    VQEstring GetMsgLevelString(VQTraceLevel level, std::uint64_t code) override;
};

// The trace file. A message that reaches it before OpenFile raises the
// file's write error, as a failed write does.
class VQTextFileTraceOutputer : public VQTraceOutputer {
public:
    VQOutputerType GetType() const override { return OutputerTextFile; }
    void Write(VQTraceLevel level, const char* source, const char* format, va_list args) override;
    void Write(VQTraceLevel level, std::uint64_t code, const char* source, const char* format,
               va_list args) override;
    // Creates the file or empties it (owner read and write only).
    virtual void OpenFile(const char* path);

private:
    VQFile m_file;
};

// Collects the lines in memory (the log analyzer's view of the trace).
class VQStringTraceOutputer : public VQTraceOutputer {
public:
    VQOutputerType GetType() const override { return OutputerString; }
    void Write(VQTraceLevel level, const char* source, const char* format, va_list args) override;
    void Write(VQTraceLevel level, std::uint64_t code, const char* source, const char* format,
               va_list args) override;
    virtual VQEstring GetString();

private:
    // Appended to for every line of a run: kept as a growing string, not
    // rebuilt per line.
    std::string m_text;
};

class VQTrace {
public:
    VQTrace() = default;
    VQTrace(const VQTrace&) = delete;
    VQTrace& operator=(const VQTrace&) = delete;
    virtual ~VQTrace();

    // The single trace; made on first use with a console and a text-file
    // outputer, both silent until a level is set.
    static VQTrace* GetInstance();
    // Installs `trace` (the previous one, when another object, is destroyed).
    static void SetInstance(VQTrace* trace);

    void AddOutputer(std::shared_ptr<VQTraceOutputer> outputer);
    std::shared_ptr<VQTraceOutputer> GetOutputer(VQOutputerType type) const;
    void SetTraceLevel(VQTraceLevel level);
    void SetTraceLevel(VQOutputerType type, VQTraceLevel level);
    void OpenTraceFile(const char* path);
    // 0, 1, 2, 3 give the trace file 9, 4, 2, 1; more gives 0 (everything).
    // The console shows notices and above. Detail 0 switches the profiler on.
    void SetDetailingLevel(unsigned detail);

    void Write(VQTraceLevel level, const char* source, const char* format, va_list args);
    void Write(VQTraceLevel level, std::uint64_t code, const char* source, const char* format, va_list args);

    void Write(VQTraceLevel level, const char* source, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Write(const char* source, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void Write(VQTraceLevel level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Debug(const char* source, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void Info(const char* source, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void Notice(const char* source, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void Warning(const char* source, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void Error(const char* source, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void Critical(const char* source, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // Timed actions: begin pushes a stamp, end pops it and writes the
    // elapsed seconds. Texts longer than 65,535 bytes are cut.
    void WriteActionBegin(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteActionEnd(const char* format, ...) __attribute__((format(printf, 2, 3)));

    static VQTrace* m_trace;

private:
    std::vector<std::shared_ptr<VQTraceOutputer>> m_outputers;
    std::deque<VQTime> m_actions;
    VQCriticalSection m_lock;
};

} // namespace Vqe
