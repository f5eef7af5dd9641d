// CLogWrapper: the one door through which every component writes log,
// screen, trace and profile lines.
//
// Each deliverable (program, shared library, plug-in) has its own facade
// state; the host attaches its sink with Init and hands the same sink to each
// plug-in (set_Log), which attaches it to the plug-in's own facade.
//
// Until a sink is attached, the plain write methods and the typed diagnostic
// methods keep their text; attaching the sink hands it over at once, in the
// order it was written, so nothing written during start-up is lost. The
// printf-style methods without a message type write nothing without a sink
// (their arguments are not even formatted).
//
// All methods may be called from several threads: the facade state is
// guarded. Calls into the sink are not serialised beyond what the table of
// locks below says (WriteLogScreen and WriteTrace each hold their own lock).
#pragma once

#include "runtime/logging/ILog.h"
#include "strings/U8CString.h"

#include <memory>
#include <string>

enum enTraceMessageType : int {
    TRACE_DETAIL = 0,
    TRACE_INFO = 1,
    TRACE_WARNING = 2,
    TRACE_ERROR = 3,
};

class CLogWrapper {
public:
    // Attaches, replaces or (with an empty pointer) detaches the sink.
    static void Init(std::shared_ptr<ILog> sink);

    static void WriteLog(const char* text);
    static void WriteLogScreen(const char* text);
    static void WriteTrace(const char* text);
    static void WriteTrace(const std::string& text) { WriteTrace(text.c_str()); }
    static void WriteLogFile(const char* text);
    static void WriteProfile(const char* text);
    static void WriteProfile(const std::string& text) { WriteProfile(text.c_str()); }

    static void WriteLogF(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void WriteTraceF(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void WriteLogFileF(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void WriteLogScreenF(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Diagnostic lines: the message is formatted, then shaped by
    // FormMessageString and written through WriteLog, WriteTrace or
    // WriteLogFile (and so kept until a sink is attached).
    static void WriteLogF(enTraceMessageType type, const char* file, int line, int code, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    static void WriteTraceF(enTraceMessageType type, const char* file, int line, int code, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    static void WriteLogFileF(enTraceMessageType type, const char* file, int line, int code, const char* format, ...)
        __attribute__((format(printf, 5, 6)));

    // Written only when the sink's trace level is at least level.
    static void WriteTraceWithLevel(unsigned char level, const char* text);
    static void WriteTraceFWithLevel(unsigned char level, const char* format, ...)
        __attribute__((format(printf, 2, 3)));

    static void SetLog(bool on);
    static void WriteCallStackTrace();

    static Vqe::U8CString GetLogFormatError(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // "\n<file>(<line>) : error E0042: <message>" and its relatives; see the
    // implementation for every form.
    static Vqe::U8CString FormMessageString(enTraceMessageType type, const char* file, int line, int code,
                                            const char* message);

    template <class... Args>
    static void WriteLogConversionError(const char* format, const Args&... args)
    {
        Vqe::U8CString text;
        text.Format(format, args...);
        WriteLog(text.c_str());
    }

private:
    static std::shared_ptr<ILog> Sink();
    static void WritePlain(int channel, const char* text);

    static std::shared_ptr<ILog> m_spLog;
};
