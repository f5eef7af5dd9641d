#include "runtime/logging/LogWrapper.h"

#include <cstdarg>
#include <mutex>
#include <utility>
#include <vector>

std::shared_ptr<ILog> CLogWrapper::m_spLog;

namespace {

// The plain write methods, each with its own sink operation.
enum Channel { kLog, kScreen, kTrace, kLogFile, kProfile };

struct Pending {
    int channel;
    Vqe::U8CString text;
};

// WriteLogScreen and WriteTrace hold these for the whole call, so that lines
// of one kind reach the sink one at a time.
std::mutex _mutex_log;
std::mutex _mutex_trace;

// Guards the sink pointer and the pending lines. Recursive, because a sink
// that is handed the pending lines may itself write through the facade.
std::recursive_mutex _mutex_state;

// Lines written while no sink was attached, in the order they came; the
// text of consecutive calls of one method is joined, as one buffer would.
std::vector<Pending>& pendingLines()
{
    static std::vector<Pending> lines;
    return lines;
}

void deliver(ILog& sink, int channel, const char* text)
{
    switch (channel) {
    case kLog: sink.WriteLog(text); break;
    case kScreen: sink.WriteLogScreen(text); break;
    case kTrace: sink.WriteTrace(text); break;
    case kLogFile: sink.WriteLogFile(text); break;
    case kProfile: sink.WriteProfile(text); break;
    }
}

Vqe::U8CString formatV(const char* format, va_list args)
{
    Vqe::U8CString text;
    text.FormatV(format, false, args);
    return text;
}

} // namespace

std::shared_ptr<ILog> CLogWrapper::Sink()
{
    std::lock_guard<std::recursive_mutex> state(_mutex_state);
    return m_spLog;
}

void CLogWrapper::WritePlain(int channel, const char* text)
{
    std::shared_ptr<ILog> sink;
    {
        std::lock_guard<std::recursive_mutex> state(_mutex_state);
        if (!m_spLog) {
            if (text && *text) {
                std::vector<Pending>& lines = pendingLines();
                if (!lines.empty() && lines.back().channel == channel)
                    lines.back().text += text;
                else
                    lines.push_back(Pending{channel, Vqe::U8CString(text)});
            }
            return;
        }
        sink = m_spLog;
    }
    deliver(*sink, channel, text ? text : "");
}

void CLogWrapper::Init(std::shared_ptr<ILog> sink)
{
    std::lock_guard<std::recursive_mutex> state(_mutex_state);
    m_spLog = std::move(sink);
    if (!m_spLog)
        return;
    // Handed over while the state lock is held, so that no line written
    // after the attachment can overtake the ones written before it.
    std::vector<Pending> lines;
    lines.swap(pendingLines());
    std::shared_ptr<ILog> keep = m_spLog;
    for (const Pending& line : lines)
        deliver(*keep, line.channel, line.text.c_str());
}

void CLogWrapper::WriteLog(const char* text)
{
    WritePlain(kLog, text);
}

void CLogWrapper::WriteLogScreen(const char* text)
{
    std::lock_guard<std::mutex> lock(_mutex_log);
    WritePlain(kScreen, text);
}

void CLogWrapper::WriteTrace(const char* text)
{
    std::lock_guard<std::mutex> lock(_mutex_trace);
    WritePlain(kTrace, text);
}

void CLogWrapper::WriteLogFile(const char* text)
{
    WritePlain(kLogFile, text);
}

void CLogWrapper::WriteProfile(const char* text)
{
    WritePlain(kProfile, text);
}

void CLogWrapper::WriteLogF(const char* format, ...)
{
    if (!Sink())
        return;
    va_list args;
    va_start(args, format);
    Vqe::U8CString text = formatV(format, args);
    va_end(args);
    WriteLog(text.c_str());
}

void CLogWrapper::WriteTraceF(const char* format, ...)
{
    if (!Sink())
        return;
    va_list args;
    va_start(args, format);
    Vqe::U8CString text = formatV(format, args);
    va_end(args);
    WriteTrace(text.c_str());
}

void CLogWrapper::WriteLogFileF(const char* format, ...)
{
    if (!Sink())
        return;
    va_list args;
    va_start(args, format);
    Vqe::U8CString text = formatV(format, args);
    va_end(args);
    WriteLogFile(text.c_str());
}

void CLogWrapper::WriteLogScreenF(const char* format, ...)
{
    std::shared_ptr<ILog> sink = Sink();
    if (!sink)
        return;
    va_list args;
    va_start(args, format);
    Vqe::U8CString text = formatV(format, args);
    va_end(args);
    sink->WriteLogScreen(text.c_str());
}

void CLogWrapper::WriteLogF(enTraceMessageType type, const char* file, int line, int code, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Vqe::U8CString message = formatV(format, args);
    va_end(args);
    WriteLog(FormMessageString(type, file, line, code, message.c_str()).c_str());
}

void CLogWrapper::WriteTraceF(enTraceMessageType type, const char* file, int line, int code, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Vqe::U8CString message = formatV(format, args);
    va_end(args);
    WriteTrace(FormMessageString(type, file, line, code, message.c_str()).c_str());
}

void CLogWrapper::WriteLogFileF(enTraceMessageType type, const char* file, int line, int code, const char* format,
                                ...)
{
    va_list args;
    va_start(args, format);
    Vqe::U8CString message = formatV(format, args);
    va_end(args);
    WriteLogFile(FormMessageString(type, file, line, code, message.c_str()).c_str());
}

void CLogWrapper::WriteTraceWithLevel(unsigned char level, const char* text)
{
    std::shared_ptr<ILog> sink = Sink();
    if (sink && level <= sink->GetTraceLevel())
        WriteTrace(text);
}

void CLogWrapper::WriteTraceFWithLevel(unsigned char level, const char* format, ...)
{
    std::shared_ptr<ILog> sink = Sink();
    if (!sink || level > sink->GetTraceLevel())
        return;
    va_list args;
    va_start(args, format);
    Vqe::U8CString text = formatV(format, args);
    va_end(args);
    WriteTrace(text.c_str());
}

void CLogWrapper::SetLog(bool on)
{
    if (std::shared_ptr<ILog> sink = Sink())
        sink->SetLog(on);
}

void CLogWrapper::WriteCallStackTrace()
{
}

Vqe::U8CString CLogWrapper::GetLogFormatError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Vqe::U8CString text = formatV(format, args);
    va_end(args);
    return text;
}

Vqe::U8CString CLogWrapper::FormMessageString(enTraceMessageType type, const char* file, int line, int code,
                                              const char* message)
{
    Vqe::U8CString text;
    if (!message)
        message = "";
    // Without a file the line is the message alone: no type word, no code.
    if (!file || !*file) {
        text.Format("\n%s", message);
        return text;
    }
    // The code is zero-padded to four digits; longer codes are written whole.
    switch (type) {
    case TRACE_DETAIL:
        if (line != 0)
            text.Format("\n\t%s(%d) : %s", file, line, message);
        else
            text.Format("\n\t%s : %s", file, message);
        break;
    case TRACE_INFO:
        if (line != 0)
            text.Format("\n%s(%d) : %s", file, line, message);
        else
            text.Format("\n%s : %s", file, message);
        break;
    case TRACE_WARNING:
        if (line != 0)
            text.Format("\n%s(%d) : warning W%0*d: %s", file, line, 4, code, message);
        else
            text.Format("\n%s : warning W%0*d: %s", file, 4, code, message);
        break;
    case TRACE_ERROR:
        if (line != 0)
            text.Format("\n%s(%d) : error E%0*d: %s", file, line, 4, code, message);
        else
            text.Format("\n%s : error E%0*d: %s", file, 4, code, message);
        break;
    }
    return text;
}
