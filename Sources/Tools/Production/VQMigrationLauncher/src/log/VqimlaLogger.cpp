#include "log/VqimlaLogger.h"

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

void VqimlaLogger::Write(Vqe::VQTraceLevel level, const char* source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    try {
        Vqe::VQTrace::GetInstance()->Write(level, source, format, args);
        if (Passes(level))
            WriteHtml(level, source, format, copy);
    } catch (...) {
        va_end(copy);
        va_end(args);
        throw;
    }
    va_end(copy);
    va_end(args);
}

void VqimlaLogger::Write(Vqe::VQTraceLevel level, std::uint64_t code, const char* source, const char* format, ...)
{
    if (!Passes(level))
        return;
    va_list args;
    va_start(args, format);
    try {
        WriteHtml(level, code, source, format, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void VqimlaLogger::Error(std::uint64_t code, const char* source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    try {
        Vqe::VQTrace::GetInstance()->Write(Vqe::TraceError, code, source, format, args);
        if (Passes(Vqe::TraceError))
            WriteHtml(Vqe::TraceError, code, source, format, copy);
    } catch (...) {
        va_end(copy);
        va_end(args);
        throw;
    }
    va_end(copy);
    va_end(args);
}

void VqimlaLogger::Warning(std::uint64_t code, const char* source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    try {
        Vqe::VQTrace::GetInstance()->Write(Vqe::TraceWarning, source, format, args);
        if (Passes(Vqe::TraceWarning))
            WriteHtml(Vqe::TraceWarning, code, source, format, copy);
    } catch (...) {
        va_end(copy);
        va_end(args);
        throw;
    }
    va_end(copy);
    va_end(args);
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
