#include "log/VqimlaLogger.h"

#include <exception>
#include <filesystem>
#include <string>

#include "files/Directory.h"

#ifndef MORVANE_IMPORT_LOG_CREDIT
#define MORVANE_IMPORT_LOG_CREDIT "Morvane import launcher"
#endif

namespace Vqa {

namespace {

constexpr std::size_t kMaxActionText = 65535;

std::string Formatted(const char* format, va_list args)
{
    Vqe::VQEstring text;
    text.FormatArgs(format ? format : "", args);
    return text.str();
}

} // namespace

VqimlaLogger* VqimlaLogger::m_HtmlLogger = nullptr;

VqimlaLogger* VqimlaLogger::GetInstance()
{
    if (!m_HtmlLogger)
        m_HtmlLogger = new VqimlaLogger();
    return m_HtmlLogger;
}

VqimlaLogger::~VqimlaLogger() = default;

std::string VqimlaLogger::Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool IsSafeReportFolder(const std::string& folder)
{
    if (folder.empty())
        return false;
    const std::filesystem::path path(folder);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory() || folder.find('\\') != std::string::npos)
        return false;
    for (const auto& part : path)
        if (part == "..")
            return false;
    return true;
}

void VqimlaLogger::Put(const std::string& text)
{
    m_file.Write(text.data(), text.size());
}

void VqimlaLogger::CreateAndOpenReportLog(const Vqe::VQEstring& baseFolder, const Vqe::VQEstring&,
                                          const Vqe::VQEstring& database, const Vqe::VQEstring& service,
                                          const char* fileName, Vqe::VQTraceLevel level,
                                          const Vqe::VQEstring& reportFolder)
{
    const std::string folder = baseFolder.str() + "/" + reportFolder.str() + "/Import";
    m_open = true;
    m_level = level;
    Vqe::Directory::Create(Vqe::U8CString(folder));
    m_path = (folder + "/" + (fileName ? fileName : "")).c_str();
    m_file.Create(m_path.c_str());
    AddHtmlHeader(database, service);
}

void VqimlaLogger::AddHtmlHeader(const Vqe::VQEstring& database, const Vqe::VQEstring& service)
{
    std::string head = "<HTML>\n"
                       "<head>\n"
                       "<title>Morvane Import Log</title>\n"
                       "<link rel = \"stylesheet\" type = \"text/css\" href = \"../css/stylesheet.css\">\n"
                       "<script type=\"text/javascript\">\n"
                       "        function markByID() {\n"
                       "            var line = document.getElementById(window.location.hash.substr(1));\n"
                       "\t\t\tline.className = \"selected\";\n"
                       "        }\n"
                       "        window.onload = markByID;\n"
                       "</script>\n"
                       "</head>\n"
                       "<body class = \"background\">\n"
                       "<div class = \"main\">\n"
                       "<font face = \"Arial\">\n"
                       "<center><br><strong>Morvane Import Log</strong><br>\n"
                       " </center><br>\n\n"
                       "<br><center><strong>Import Database: </strong>";
    head += Escape(database.str());
    head += "<span style=\"padding:0px 10px\"/><strong>Service: </strong>";
    head += Escape(service.str());
    head += "</center><br><text>\n";
    // The system encoding is UTF-8 here: the bytes go out as they are.
    Put(head);
}

void VqimlaLogger::FinishReportLog(const Vqe::VQEstring& version)
{
    AddHtmlFooter(version);
}

void VqimlaLogger::AddHtmlFooter(const Vqe::VQEstring& version)
{
    if (!m_open)
        return;
    std::string foot = "</text><br />\n<center><a href = \"../ImportReport.html\"><strong>View Import "
                       "Report</strong></a><br /><br />";
    foot += Escape(MORVANE_IMPORT_LOG_CREDIT);
    foot += " ";
    foot += Escape(version.str());
    foot += "<br />\nTimestamp: ";
    foot += Vqe::VQTime::GetTime().str();
    foot += "</center></font></div></body></HTML>";
    Put(foot);
}

void VqimlaLogger::CloseReportLog()
{
    m_file.Close();
}

void VqimlaLogger::WriteHtml(Vqe::VQTraceLevel level, const char* source, const char* format, va_list args)
{
    std::string line = "<br><tmstp>" + Vqe::VQTime::GetTime().str() + " </tmstp> ";
    const char* close = "</line>";
    if (level == Vqe::TraceError) {
        line += "<error id=\"" + std::to_string(m_id) + "\">[ERR] ";
        close = "</error>";
    } else if (level == Vqe::TraceWarning) {
        line += "<warning id=\"" + std::to_string(m_id) + "\">[WRN] ";
        close = "</warning>";
    } else {
        line += "<line>  <exec>";
    }
    if (source && *source)
        line += Escape(source) + "> ";
    line += "</exec>";
    line += Escape(Formatted(format, args));
    line += close;
    line += "\r\n";
    Put(line);
}

void VqimlaLogger::WriteHtml(Vqe::VQTraceLevel level, std::uint64_t code, const char* source, const char* format,
                             va_list args)
{
    m_id = code;
    WriteHtml(level, source, format, args);
}

std::exception_ptr VqimlaLogger::Send(Vqe::VQTraceLevel level, Trace trace, std::optional<std::uint64_t> code,
                                      const char* source, const char* format, va_list args)
{
    // The trace and the page each format the arguments: each gets a list
    // of its own.
    va_list copy;
    va_copy(copy, args);
    std::exception_ptr failure;
    try {
        if (trace == Trace::Plain)
            Vqe::VQTrace::GetInstance()->Write(level, source, format, args);
        else if (trace == Trace::WithCode)
            Vqe::VQTrace::GetInstance()->Write(level, code.value_or(0), source, format, args);
        if (Passes(level)) {
            if (code)
                WriteHtml(level, *code, source, format, copy);
            else
                WriteHtml(level, source, format, copy);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    va_end(copy);
    return failure;
}

// Each variadic entry ends its own argument list before a failure goes on
// (va_end belongs to the function that called va_start).
void VqimlaLogger::Write(Vqe::VQTraceLevel level, const char* source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::exception_ptr failure = Send(level, Trace::Plain, std::nullopt, source, format, args);
    va_end(args);
    if (failure)
        std::rethrow_exception(failure);
}

void VqimlaLogger::Write(Vqe::VQTraceLevel level, std::uint64_t code, const char* source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::exception_ptr failure = Send(level, Trace::None, code, source, format, args);
    va_end(args);
    if (failure)
        std::rethrow_exception(failure);
}

void VqimlaLogger::Error(std::uint64_t code, const char* source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::exception_ptr failure = Send(Vqe::TraceError, Trace::WithCode, code, source, format, args);
    va_end(args);
    if (failure)
        std::rethrow_exception(failure);
}

// A warning's code marks its element on the page; the trace line has none.
void VqimlaLogger::Warning(std::uint64_t code, const char* source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::exception_ptr failure = Send(Vqe::TraceWarning, Trace::Plain, code, source, format, args);
    va_end(args);
    if (failure)
        std::rethrow_exception(failure);
}

void VqimlaLogger::WriteActionBegin(const char* format, ...)
{
    m_actionStart.SetCurrentTime();
    va_list args;
    va_start(args, format);
    std::string text = Formatted(format, args);
    va_end(args);
    if (text.size() > kMaxActionText)
        text.resize(kMaxActionText);
    Write(Vqe::TraceMessage, "Action begin", "%s", text.c_str());
}

void VqimlaLogger::WriteActionEnd(const char* format, ...)
{
    m_actionEnd.SetCurrentTime();
    const double seconds = m_actionStart.DifTime(m_actionEnd);
    va_list args;
    va_start(args, format);
    std::string text = Formatted(format, args);
    va_end(args);
    if (text.size() > kMaxActionText)
        text.resize(kMaxActionText);
    Write(Vqe::TraceMessage, "Action end", "%s", text.c_str());
    Write(Vqe::TraceMessage, "Action time", "%2.1f seconds\n", seconds);
}

Vqe::VQEstring VqimlaLogger::GetMsgInfo() const
{
    return Vqe::VQTime::GetTime();
}

} // namespace Vqa
