/*
 * Turns printf-style calls into single lines and hands them to the outputers whose level the
 * message reaches. The variadic forms lead to the va_list Write without a code, which holds the
 * trace lock, gives each outputer its own copy of the arguments and lets an outputer's exception
 * pass on. An outputer builds its line through GetMsgString and Layout, where the virtual
 * GetMsgInfo and GetMsgLevelString supply what differs between the destinations. Timed actions
 * keep their start stamps on a stack in the trace, under the same lock.
 */
#include "trace/VQETrace.h"

#include <cstdio>
#include <string>

#include "trace/VQProfiler.h"

namespace Vqe {

namespace {

// Indexed by VQTraceLevel, so the order must follow the enum. TraceMessage (8) and TraceNone (9)
// have no text.
const char* const kLevelTexts[] = {"[DBG]", "[INF]", "[NTC]", "[WRN]", "[ERR]",
                                   "[CRI]", "[ALR]", "[EMR]", "",      ""};
// Same indexing; on the console debug and info lines carry no level text either.
const char* const kConsoleTexts[] = {"", "", "Notice:", "Warning:", "Error:",
                                     "Critical:", "Alert:", "Emergency:", "", ""};

const char* TableText(const char* const* table, VQTraceLevel level)
{
    // A number cast to the enum from outside 0 to 9 gives an empty text instead of a read past the
    // table.
    if (level < TraceDebug || level > TraceNone)
        return "";
    return table[level];
}

// Action texts are cut, as one line of the trace should stay readable.
constexpr std::size_t kMaxActionText = 65535;

VQEstring ActionText(const char* format, va_list args)
{
    // The whole text is formatted first and cut afterwards, so 70,000 bytes come out as 65,535.
    VQEstring text;
    text.FormatArgs(format, args);
    if (text.size() > kMaxActionText)
        text = text.str().substr(0, kMaxActionText);
    return text;
}

} // namespace

// Owned through SetInstance, which deletes the object it replaces: an installed trace must come
// from new.
VQTrace* VQTrace::m_trace = nullptr;

VQTraceOutputer::~VQTraceOutputer() = default;

VQTraceLevel VQTraceOutputer::GetMessageLevel() const
{
    return m_level;
}

void VQTraceOutputer::SetMessageLevel(VQTraceLevel level)
{
    m_level = level;
}

VQEstring VQTraceOutputer::GetMsgInfo()
{
    return GetLogTime();
}

VQEstring VQTraceOutputer::GetMsgLevelString(VQTraceLevel level)
{
    return VQEstring(TableText(kLevelTexts, level));
}

// The code is dropped here; the console's override is the one that shows it.
VQEstring VQTraceOutputer::GetMsgLevelString(VQTraceLevel level, std::uint64_t)
{
    return GetMsgLevelString(level);
}

// Joins time, level text, source and message, as in "<time> [WRN] src> msg 7". The blank after the
// level text is added whenever the line already holds something, so a timed line without a level
// text has two blanks after the time, while a console line without one starts right at its source
// or message.
VQEstring VQTraceOutputer::Layout(const VQEstring& levelText, const char* source, const char* format,
                                  va_list args)
{
    std::string line = GetMsgInfo().str();
    if (!line.empty())
        line += ' ';
    line += levelText.str();
    if (!line.empty())
        line += ' ';
    // Null and empty sources are treated alike: neither leaves a lone "> " in the line.
    if (source && *source) {
        line += source;
        line += "> ";
    }
    VQEstring message;
    message.FormatArgs(format, args);
    line += message.str();
    // Blanks first, then line feeds, then carriage returns: a message that
    // ends in a blank and CR LF keeps its blank.
    for (char c : {' ', '\n', '\r'}) {
        // Finds the last character to keep; npos means that the line holds nothing but c, and it
        // is emptied. For "x \r\n" the blank pass changes nothing, the line feed pass leaves "x
        // \r" and the carriage return pass leaves "x ".
        const std::size_t end = line.find_last_not_of(c);
        line.erase(end == std::string::npos ? 0 : end + 1);
    }
    line += "\r\n";
    VQEstring out;
    out = line;
    return out;
}

VQEstring VQTraceOutputer::GetMsgString(VQTraceLevel level, const char* source, const char* format, va_list args)
{
    return Layout(GetMsgLevelString(level), source, format, args);
}

VQEstring VQTraceOutputer::GetMsgString(VQTraceLevel level, std::uint64_t code, const char* source,
                                        const char* format, va_list args)
{
    return Layout(GetMsgLevelString(level, code), source, format, args);
}

// An empty text makes Layout leave out both the time and the blank after it.
VQEstring VQConsoleTraceOutputer::GetMsgInfo()
{
    return VQEstring();
}

VQEstring VQConsoleTraceOutputer::GetMsgLevelString(VQTraceLevel level)
{
    return VQEstring(TableText(kConsoleTexts, level));
}

// Only TraceError shows the code, as in "Error(id=17):"; the other levels fall back to the table.
VQEstring VQConsoleTraceOutputer::GetMsgLevelString(VQTraceLevel level, std::uint64_t code)
{
    if (level != TraceError)
        return GetMsgLevelString(level);
    VQEstring text;
    text.Format("Error(id=%llu):", static_cast<unsigned long long>(code));
    return text;
}

void VQConsoleTraceOutputer::Write(VQTraceLevel level, const char* source, const char* format, va_list args)
{
    const VQEstring line = GetMsgString(level, source, format, args);
    // Written by length and not through printf, so percent signs in the finished line are not read
    // as a format.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void VQConsoleTraceOutputer::Write(VQTraceLevel level, std::uint64_t code, const char* source,
                                   const char* format, va_list args)
{
    const VQEstring line = GetMsgString(level, code, source, format, args);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// The level is not tested here: VQTrace::Write filters before it calls, and a direct call writes
// whatever the level.
void VQTextFileTraceOutputer::Write(VQTraceLevel level, const char* source, const char* format, va_list args)
{
    const VQEstring line = GetMsgString(level, source, format, args);
    m_file.Write(line.data(), line.size());
}

void VQTextFileTraceOutputer::Write(VQTraceLevel level, std::uint64_t, const char* source, const char* format,
                                    va_list args)
{
    // The file shows no code, so the coded form gives the same line as the plain one.
    Write(level, source, format, args);
}

void VQTextFileTraceOutputer::OpenFile(const char* path)
{
    m_file.Create(path);
}

void VQStringTraceOutputer::Write(VQTraceLevel level, const char* source, const char* format, va_list args)
{
    m_text += GetMsgString(level, source, format, args).str();
}

void VQStringTraceOutputer::Write(VQTraceLevel level, std::uint64_t, const char* source, const char* format,
                                  va_list args)
{
    Write(level, source, format, args);
}

// Returns a copy of the lines collected so far and keeps them, so a later call gives the earlier
// lines again.
VQEstring VQStringTraceOutputer::GetString()
{
    VQEstring text;
    text = m_text;
    return text;
}

VQTrace::~VQTrace() = default;

VQTrace* VQTrace::GetInstance()
{
    if (!m_trace) {
        auto* trace = new VQTrace();
        auto console = std::make_shared<VQConsoleTraceOutputer>();
        auto file = std::make_shared<VQTextFileTraceOutputer>();
        // TraceNone (9) lies above TraceMessage (8), the highest level of a message, so nothing
        // passes until a level is set.
        console->SetMessageLevel(TraceNone);
        file->SetMessageLevel(TraceNone);
        trace->AddOutputer(console);
        trace->AddOutputer(file);
        // Set last, so an exception while the outputers are made leaves m_trace null and the next
        // call starts afresh.
        m_trace = trace;
    }
    return m_trace;
}

// Installing the current object again leaves it alive. Null deletes the current one, and the next
// GetInstance builds a new default trace.
void VQTrace::SetInstance(VQTrace* trace)
{
    if (m_trace && m_trace != trace)
        delete m_trace;
    m_trace = trace;
}

void VQTrace::AddOutputer(std::shared_ptr<VQTraceOutputer> outputer)
{
    // Null is ignored, so the loops over m_outputers can call through each entry without a test.
    if (outputer)
        m_outputers.push_back(std::move(outputer));
}

// Gives the first outputer of the type in the order of adding, or an empty pointer. A second one
// of the same type still gets messages but cannot be reached this way.
std::shared_ptr<VQTraceOutputer> VQTrace::GetOutputer(VQOutputerType type) const
{
    for (const auto& outputer : m_outputers)
        if (outputer->GetType() == type)
            return outputer;
    return {};
}

void VQTrace::SetTraceLevel(VQTraceLevel level)
{
    for (const auto& outputer : m_outputers)
        outputer->SetMessageLevel(level);
}

void VQTrace::SetTraceLevel(VQOutputerType type, VQTraceLevel level)
{
    if (auto outputer = GetOutputer(type))
        outputer->SetMessageLevel(level);
}

void VQTrace::OpenTraceFile(const char* path)
{
    // Without a text-file outputer the cast yields an empty pointer and no file is opened.
    if (auto outputer = std::dynamic_pointer_cast<VQTextFileTraceOutputer>(GetOutputer(OutputerTextFile)))
        outputer->OpenFile(path);
}

void VQTrace::SetDetailingLevel(unsigned detail)
{
    {
        VQLockGuard guard(m_lock);
        static const VQTraceLevel kFileLevels[] = {TraceNone, TraceError, TraceNotice, TraceInfo};
        // Details past the table share the lowest level: 2 gives TraceNotice, while 4 and 7 both
        // give TraceDebug.
        const VQTraceLevel fileLevel = detail < 4 ? kFileLevels[detail] : TraceDebug;
        if (auto file = GetOutputer(OutputerTextFile))
            file->SetMessageLevel(fileLevel);
        if (auto console = GetOutputer(OutputerConsole))
            console->SetMessageLevel(TraceNotice);
    }
    // Outside the trace lock: the profiler writes to the trace under its own
    // lock, so taking the two in the other order here could deadlock.
    if (detail == 0)
        VQProfiler::GetInstance().SetEnabled(true);
}

// Runs under the lock, so lines of different threads do not mix. An outputer that throws ends the
// loop: those added after it do not get the message.
void VQTrace::Write(VQTraceLevel level, const char* source, const char* format, va_list args)
{
    VQLockGuard guard(m_lock);
    for (const auto& outputer : m_outputers) {
        // An outputer at TraceWarning (3) skips TraceNotice (2) and takes TraceError (4).
        // TraceMessage (8) passes at every level but TraceNone.
        if (level < outputer->GetMessageLevel())
            continue;
        va_list copy;
        // A list that has been walked once cannot be walked again, so each outputer needs a fresh
        // copy.
        va_copy(copy, args);
        try {
            outputer->Write(level, source, format, copy);
        } catch (...) {
            // Every va_copy needs its va_end in the same function, also when the outputer throws;
            // the guard then releases the lock.
            va_end(copy);
            throw;
        }
        va_end(copy);
    }
}

// The same path for a message with a code. No variadic form leads here: the caller starts and ends
// the list itself.
void VQTrace::Write(VQTraceLevel level, std::uint64_t code, const char* source, const char* format, va_list args)
{
    VQLockGuard guard(m_lock);
    for (const auto& outputer : m_outputers) {
        if (level < outputer->GetMessageLevel())
            continue;
        va_list copy;
        va_copy(copy, args);
        try {
            outputer->Write(level, code, source, format, copy);
        } catch (...) {
            va_end(copy);
            throw;
        }
        va_end(copy);
    }
}

// The variadic forms: each starts its list, hands it on and ends it also
// when an outputer throws.
#define VQ_TRACE_FORWARD(last, level, source)                                                                 \
    va_list args;                                                                                             \
    va_start(args, last);                                                                                     \
    try {                                                                                                     \
        Write(level, source, format, args);                                                                   \
    } catch (...) {                                                                                           \
        va_end(args);                                                                                         \
        throw;                                                                                                \
    }                                                                                                         \
    va_end(args)

void VQTrace::Write(VQTraceLevel level, const char* source, const char* format, ...)
{
    // With a va_list as fourth argument the macro's call picks the va_list overload, as a match by
    // type beats the ellipsis.
    VQ_TRACE_FORWARD(format, level, source);
}

void VQTrace::Write(const char* format, ...)
{
    VQ_TRACE_FORWARD(format, TraceMessage, nullptr);
}

// A string as second argument selects this overload: Write("%s", "x") takes "%s" as the source and
// "x" as the format.
void VQTrace::Write(const char* source, const char* format, ...)
{
    VQ_TRACE_FORWARD(format, TraceMessage, source);
}

// Chosen only when the argument after the format is not a string; otherwise the overload with a
// source matches better.
void VQTrace::Write(VQTraceLevel level, const char* format, ...)
{
    VQ_TRACE_FORWARD(format, level, nullptr);
}

// Its first string is the format whatever follows, so Trace("plain %s", "x") writes "plain x".
void VQTrace::Trace(const char* format, ...)
{
    VQ_TRACE_FORWARD(format, TraceMessage, nullptr);
}

void VQTrace::Debug(const char* source, const char* format, ...)
{
    VQ_TRACE_FORWARD(format, TraceDebug, source);
}

void VQTrace::Info(const char* source, const char* format, ...)
{
    VQ_TRACE_FORWARD(format, TraceInfo, source);
}

void VQTrace::Notice(const char* source, const char* format, ...)
{
    VQ_TRACE_FORWARD(format, TraceNotice, source);
}

void VQTrace::Warning(const char* source, const char* format, ...)
{
    VQ_TRACE_FORWARD(format, TraceWarning, source);
}

void VQTrace::Error(const char* source, const char* format, ...)
{
    VQ_TRACE_FORWARD(format, TraceError, source);
}

void VQTrace::Critical(const char* source, const char* format, ...)
{
    VQ_TRACE_FORWARD(format, TraceCritical, source);
}

#undef VQ_TRACE_FORWARD

void VQTrace::WriteActionBegin(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VQEstring text;
    try {
        text = ActionText(format, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
    // The text is already formatted; passed as the format, its percent signs would be expanded a
    // second time.
    Write(TraceMessage, "Action begin", "%s", text.c_str());
    // Stamped after the begin line is written, so the time for writing that line is not counted.
    VQTime now;
    now.SetCurrentTime();
    // Locked only once Write has returned: Write takes the same non-recursive mutex itself.
    VQLockGuard guard(m_lock);
    m_actions.push_back(now);
}

// Closes the latest open begin, whatever its text: after begin A and begin B, the first end
// measures B and the second A. The stack belongs to the trace, not to a thread.
void VQTrace::WriteActionEnd(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VQEstring text;
    try {
        text = ActionText(format, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
    double elapsed = 0.0;
    {
        // Stamped before the end line is written, and the lock's scope closes before the Write
        // calls below, which lock again.
        VQTime now;
        now.SetCurrentTime();
        VQLockGuard guard(m_lock);
        // An end without a begin has nothing to measure: it reports 0.
        if (!m_actions.empty()) {
            elapsed = m_actions.back().DifTime(now);
            m_actions.pop_back();
        }
    }
    Write(TraceMessage, "Action end", "%s", text.c_str());
    // Layout strips the line feed of the format, so 2.34 seconds are written as "2.3 seconds" on
    // one line.
    Write(TraceMessage, "Action time", "%2.1f seconds\n", elapsed);
}

} // namespace Vqe
