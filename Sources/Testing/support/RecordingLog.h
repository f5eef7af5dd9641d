// The log sink of the tests: attached to this program's log facade
// (CLogWrapper) for the life of a RecordingLog, or handed to a plug-in
// that takes a log, it keeps what reaches the screen and the log file, the
// log file alone, all that the log file gets, and the trace, each apart,
// and every call in the order it came (calls()). Writes may come from
// several threads (and from plug-ins, which are given
// the sink itself); read the texts once the writers are done, or through
// traces(), which takes the lock. A null text is nothing to write.
#pragma once

#include "runtime/logging/ILog.h"
#include "runtime/logging/LogWrapper.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace morvane::testing {

class RecordingSink : public ILog {
public:
    // The trace level the sink reports: traces written with a higher level
    // (CLogWrapper::WriteTraceWithLevel) are left out.
    explicit RecordingSink(unsigned char traceLevel = 3) : m_traceLevel(traceLevel) {}

    std::string log;      // WriteLog and WriteLogScreen: the screen and the log file
    std::string logFile;  // WriteLogFile: the log file alone
    std::string file;     // all that the log file gets (the two above), in order
    std::string trace;    // every trace text, one after the other

    void SetTraceMode(bool) override {}
    void WriteLog(const char* text) override { Append("log", log, text); }
    void WriteLogScreen(const char* text) override { Append("screen", log, text); }
    void WriteTrace(const char* text) override
    {
        if (!text)
            return;
        std::lock_guard<std::mutex> hold(m_mutex);
        trace += text;
        m_traces.emplace_back(text);
        m_calls.emplace_back("trace", text);
    }
    void WriteTraceFV(const char* format, va_list args) override
    {
        va_list copy;
        va_copy(copy, args);
        const int size = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
        if (size > 0)
            std::vsnprintf(text.data(), text.size() + 1, format, args);
        WriteTrace(text.c_str());
    }
    void WriteTraceF(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        WriteTraceFV(format, args);
        va_end(args);
    }
    void WriteLogFile(const char* text) override { Append("file", logFile, text); }
    void SetLog(bool on) override { Record("setlog", on ? "1" : "0"); }
    void WriteProfile(const char* text) override { Record("profile", text); }
    unsigned char GetTraceLevel() const override { return m_traceLevel; }

    // Each trace write apart, in order.
    std::vector<std::string> traces() const
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_traces;
    }
    // Every call as (what it wrote: log, screen, trace, file, profile or
    // setlog; its text, or 1 and 0 for setlog), in the order they came.
    std::vector<std::pair<std::string, std::string> > calls() const
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_calls;
    }
    // Each write that the log file got apart, in order.
    std::vector<std::string> fileWrites() const
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_fileWrites;
    }
    // Copies of all that the log file got and of the trace, taken under the
    // lock: for a test that reads while writers may still run.
    std::string FileText() const
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        return file;
    }
    std::string TraceText() const
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        return trace;
    }
    bool Has(const std::string& text) const { return trace.find(text) != std::string::npos; }
    void clear()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        log.clear();
        logFile.clear();
        file.clear();
        trace.clear();
        m_traces.clear();
        m_fileWrites.clear();
        m_calls.clear();
    }

private:
    void Append(const char* call, std::string& to, const char* text)
    {
        if (!text)
            return;
        std::lock_guard<std::mutex> hold(m_mutex);
        to += text;
        file += text;
        m_fileWrites.emplace_back(text);
        m_calls.emplace_back(call, text);
    }
    void Record(const char* call, const char* text)
    {
        if (!text)
            return;
        std::lock_guard<std::mutex> hold(m_mutex);
        m_calls.emplace_back(call, text);
    }

    const unsigned char m_traceLevel;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_traces;
    std::vector<std::string> m_fileWrites;
    std::vector<std::pair<std::string, std::string> > m_calls;
};

// Attaches a fresh sink to this program's log facade, and detaches it again.
class RecordingLog {
public:
    // The facade keeps the lines written while no sink is attached and
    // hands them to the next one. Those are an earlier test's of the same
    // process, so they go to a sink of their own, unless a test wrote them
    // itself before attaching (Earlier::Take) to see them handed over.
    enum class Earlier { Drop, Take };

    explicit RecordingLog(unsigned char traceLevel = 3, Earlier earlier = Earlier::Drop)
        : m_sink(std::make_shared<RecordingSink>(traceLevel))
    {
        if (earlier == Earlier::Drop)
            CLogWrapper::Init(std::make_shared<RecordingSink>(traceLevel));
        CLogWrapper::Init(m_sink);
    }
    ~RecordingLog() { CLogWrapper::Init(nullptr); }
    RecordingLog(const RecordingLog&) = delete;
    RecordingLog& operator=(const RecordingLog&) = delete;

    RecordingSink& sink() { return *m_sink; }

private:
    std::shared_ptr<RecordingSink> m_sink;
};

} // namespace morvane::testing
