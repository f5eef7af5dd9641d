// CLog: the run's log sink. The converter makes one per run and hands it to
// the logging facade of every deliverable it drives; the sink puts each text,
// exactly as the facade formed it, onto the screen, into the log file and, in
// trace mode, into the trace file.
//
// The sink adds nothing to a text (no time, no level, no line break) and
// flushes every write, so that the files are complete up to the last call
// even when the process dies.
//
// Several facades (one per deliverable, each with locks of its own) share one
// sink, so their locks cannot serialise its writers: the sink holds one
// recursive mutex of its own around every operation (recursive, because the
// compound writes call the other operations through their virtual slots).
#pragma once

#include "runtime/logging/ILog.h"
#include "strings/U8CString.h"

#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <mutex>

class CLog : public ILog {
public:
    // A relative log or trace file name is placed in the folder; an empty
    // trace file name means no trace mode. The folder and its missing parents
    // are created first: a folder that cannot be made throws the file
    // system's error, and no sink exists.
    CLog(const Vqe::U8CString& folder, const Vqe::U8CString& logFileName, const Vqe::U8CString& traceFileName,
         bool profile, unsigned char traceLevel);
    ~CLog() override;
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    void SetTraceMode(bool on) override;
    void WriteLog(const char* text) override;
    void WriteLogScreen(const char* text) override;
    void WriteTrace(const char* text) override;
    void WriteTraceFV(const char* format, va_list args) override;
    void WriteTraceF(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void WriteLogFile(const char* text) override;
    void SetLog(bool on) override;
    void WriteProfile(const char* text) override;
    unsigned char GetTraceLevel() const override;

    // While one stands, the texts the log, the screen and the log file are
    // given on this thread are dropped (the trace file still takes what is
    // written to it alone): work done only to learn something ahead of its
    // own step (a table's CREATE TABLE converted for its rows' checks) says
    // nothing, and its step says what it finds, once. Thread-local, as other
    // threads of a run (the parallel export's) keep writing meanwhile; every
    // deliverable's facade writes through the one sink, so one scope holds
    // for the plug-ins' texts too.
    class Quiet {
    public:
        Quiet();
        ~Quiet();
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        bool m_was;
    };

    const std::filesystem::path& GetLogFilePath() const { return m_logPath; }
    const std::filesystem::path& GetTraceFilePath() const { return m_tracePath; }

protected:
    // Opens the log file and, in trace mode, the trace file; a file that
    // cannot be opened is said on standard output and its texts are dropped.
    void Init();

private:
    // Puts the bytes into the stream and flushes; a stream that fails is
    // said once on standard error and takes no more text.
    void Put(std::ostream& stream, bool& reported, const char* what, const char* bytes, std::size_t length);

    std::ofstream m_logFile;
    std::ofstream m_traceFile;
    std::filesystem::path m_folder;
    std::filesystem::path m_logPath;
    std::filesystem::path m_tracePath;
    unsigned char m_traceLevel;
    bool m_log = true;
    bool m_profile;
    bool m_trace;

    mutable std::recursive_mutex m_mutex;
    bool m_screenFailReported = false;
    bool m_logFailReported = false;
    bool m_traceFailReported = false;
};
