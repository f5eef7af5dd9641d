/*
 * Writes a run's texts to standard output, a log file and a trace file. WriteLog feeds the screen
 * and WriteLogFile, which in turn feeds the trace; the writers end in Put, which flushes and
 * reports a stream's first failure. One recursive mutex guards the switches and the streams, while
 * the quiet flag is kept per thread and is tested before locking.
 */
#include "sinks/Log.h"

#include "sinks/LoggedErrors.h"

#include "files/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

namespace {

// With the folder /out, run.log becomes /out/run.log and /tmp/run.log stays as it is; with an
// empty folder, run.log stays relative.
std::filesystem::path InFolder(const std::filesystem::path& folder, const Vqe::U8CString& name)
{
    std::filesystem::path path(name.str());
    if (!name.str().starts_with('/'))
        path = folder / path;
    return path;
}

} // namespace

CLog::CLog(const Vqe::U8CString& folder, const Vqe::U8CString& logFileName, const Vqe::U8CString& traceFileName,
           bool profile, unsigned char traceLevel)
    : m_folder(folder.str()),
      m_logPath(logFileName.str()),
      m_tracePath(traceFileName.str()),
      m_traceLevel(traceLevel),
      m_profile(profile),
      m_trace(!traceFileName.IsEmpty())
{
    Init();
}

CLog::~CLog() = default;

void CLog::Init()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The log and the trace are the run's record: no other user may
    // change them, whatever the umask.
    if (!m_folder.empty() && !Vqe::MakeOutputFolders(m_folder.string()))
        throw std::filesystem::filesystem_error("cannot create the log folder", m_folder,
                                                std::error_code(errno, std::generic_category()));
    // Stored back, so that the getter and the failure message name the file actually opened.
    m_logPath = InFolder(m_folder, Vqe::U8CString(m_logPath.string()));
    if (!Vqe::OpenOutputStream(m_logFile, m_logPath.string(), std::ios::out | std::ios::trunc)) {
        std::cout << "\n\nError: unable to create log file." << std::flush;
        // Leaves before the trace file is opened: without a log file there is no trace file
        // either, and only the screen takes texts.
        return;
    }
    if (!m_trace)
        return;
    m_tracePath = InFolder(m_folder, Vqe::U8CString(m_tracePath.string()));
    if (!Vqe::OpenOutputStream(m_traceFile, m_tracePath.string(), std::ios::out | std::ios::trunc | std::ios::binary))
        std::cout << "\n\nError: unable to create trace file." << std::flush;
}

void CLog::Put(std::ostream& stream, bool& reported, const char* what, const char* bytes, std::size_t length)
{
    if (!stream)
        return;
    stream.write(bytes, static_cast<std::streamsize>(length));
    stream.flush();
    if (!stream && !reported) {
        reported = true;
        std::fprintf(stderr, "\nError: writing to %s failed; it takes no more text.\n", what);
    }
}

namespace {
thread_local bool t_quiet = false;
}

// Remembers the flag it found, so that a nested scope ending inside an outer one leaves the thread
// quiet.
CLog::Quiet::Quiet() : m_was(t_quiet)
{
    t_quiet = true;
}

CLog::Quiet::~Quiet()
{
    t_quiet = m_was;
}

// Sets the switch alone; a trace file not opened by Init stays closed and trace texts are still
// dropped.
void CLog::SetTraceMode(bool on)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_trace = on;
}

void CLog::WriteLog(const char* text)
{
    if (t_quiet)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_log)
        return;
    WriteLogScreen(text);
    WriteLogFile(text);
}

void CLog::WriteLogScreen(const char* text)
{
    if (t_quiet)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_log || !text)
        return;
    Put(std::cout, m_screenFailReported, "standard output", text, std::strlen(text));
}

void CLog::WriteLogFile(const char* text)
{
    if (t_quiet)
        return;
    // Comes after the quiet test, so dropped texts are not noted, but before the m_log test: a
    // direct call notes its error line even with the log switched off.
    LoggedErrors::Note(text);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_log)
        return;
    if (text && m_logFile.is_open())
        Put(m_logFile, m_logFailReported, m_logPath.c_str(), text, std::strlen(text));
    // A log file that has failed does not keep the text from the trace.
    WriteTrace(text);
}

void CLog::WriteTrace(const char* text)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_log || !m_trace || !text || !m_traceFile.is_open())
        return;
    Put(m_traceFile, m_traceFailReported, m_tracePath.c_str(), text, std::strlen(text));
}

void CLog::WriteTraceFV(const char* format, va_list args)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_log || !m_trace || !format || !m_traceFile.is_open() || !m_traceFile)
        return;
    // Short trace texts are the common case: one pass into a small buffer,
    // and a doubled buffer only for the texts that did not fit.
    std::size_t size = 20;
    // vsnprintf returns the length without the closing NUL, so a result equal to the size was cut.
    // A text of 21 characters fails at 20 and fits at 40. Each pass needs a fresh copy, as
    // vsnprintf uses up the list it is given.
    for (;;) {
        std::unique_ptr<char[]> buffer(new char[size]);
        va_list copy;
        va_copy(copy, args);
        const int length = std::vsnprintf(buffer.get(), size, format, copy);
        va_end(copy);
        if (length < 0)
            return;
        if (static_cast<std::size_t>(length) < size) {
            Put(m_traceFile, m_traceFailReported, m_tracePath.c_str(), buffer.get(), static_cast<std::size_t>(length));
            return;
        }
        size *= 2;
    }
}

void CLog::WriteTraceF(const char* format, ...)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_log)
        return;
    va_list args;
    va_start(args, format);
    WriteTraceFV(format, args);
    va_end(args);
}

void CLog::SetLog(bool on)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_log = on;
}

void CLog::WriteProfile(const char* text)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_log || !m_trace || !m_profile || !text || !m_traceFile.is_open())
        return;
    Put(m_traceFile, m_traceFailReported, m_tracePath.c_str(), text, std::strlen(text));
}

unsigned char CLog::GetTraceLevel() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_traceLevel;
}
