// The HTML import log "import_log.html": a head block, one element per
// message of the analysed run (script actions and timings, the errors and
// warnings the analyze actions find) and a footer that links to the import
// report. Error and warning elements carry the log position of their line
// as id, so that the report's links can mark them. Texts from outside
// (tool output, names, versions) are escaped: a tool message holding "<"
// must show as text, never start an element.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <exception>
#include <optional>

#include "files/VQFile.h"
#include "strings/VQEstring.h"
#include "trace/VQETrace.h"

namespace Vqa {

class VqimlaLogger {
public:
    static VqimlaLogger* GetInstance();
    virtual ~VqimlaLogger();

    // Creates base/reportFolder/Import/fileName (emptied when it exists)
    // and writes the head block. The second text is not used.
    void CreateAndOpenReportLog(const Vqe::VQEstring& baseFolder, const Vqe::VQEstring& unused,
                                const Vqe::VQEstring& database, const Vqe::VQEstring& service, const char* fileName,
                                Vqe::VQTraceLevel level, const Vqe::VQEstring& reportFolder);
    void AddHtmlHeader(const Vqe::VQEstring& database, const Vqe::VQEstring& service);
    void FinishReportLog(const Vqe::VQEstring& version);
    void AddHtmlFooter(const Vqe::VQEstring& version);
    void CloseReportLog();

    // To the trace and, when open and not below the log's level, the page.
    void Write(Vqe::VQTraceLevel level, const char* source, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // To the page only, with `code` as the id of the element.
    void Write(Vqe::VQTraceLevel level, std::uint64_t code, const char* source, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    void Error(std::uint64_t code, const char* source, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void Warning(std::uint64_t code, const char* source, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void WriteHtml(Vqe::VQTraceLevel level, const char* source, const char* format, va_list args);
    void WriteHtml(Vqe::VQTraceLevel level, std::uint64_t code, const char* source, const char* format,
                   va_list args);
    void WriteActionBegin(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteActionEnd(const char* format, ...) __attribute__((format(printf, 2, 3)));
    Vqe::VQEstring GetMsgInfo() const;

    bool IsOpen() const { return m_open; }
    // The page's full path, empty before CreateAndOpenReportLog.
    const Vqe::VQEstring& Path() const { return m_path; }

    // "&", "<" and ">" as entities.
    static std::string Escape(const std::string& text);

    static VqimlaLogger* m_HtmlLogger;

private:
    // Which trace line a message makes: none (the page only), a plain one,
    // or one with the message's code.
    enum class Trace { None, Plain, WithCode };

    VqimlaLogger() = default;
    // The one form under Write, Error and Warning: the trace line, then the
    // page's element when the log is open and the level passes (`code` as
    // its id when given, else the last one). What either throws comes back
    // as the result, so that the caller can end its argument list first.
    std::exception_ptr Send(Vqe::VQTraceLevel level, Trace trace, std::optional<std::uint64_t> code,
                            const char* source, const char* format, va_list args);
    void Put(const std::string& text);
    bool Passes(Vqe::VQTraceLevel level) const { return m_open && level >= m_level; }

    Vqe::VQFile m_file;
    Vqe::VQTraceLevel m_level = Vqe::TraceInfo;
    std::uint64_t m_id = 0;
    bool m_open = false;
    Vqe::VQTime m_actionStart;
    Vqe::VQTime m_actionEnd;
    Vqe::VQEstring m_path;
};

// A report folder name that keeps the report inside the work folder: not
// empty, relative, without ".." parts.
bool IsSafeReportFolder(const std::string& folder);

} // namespace Vqa
