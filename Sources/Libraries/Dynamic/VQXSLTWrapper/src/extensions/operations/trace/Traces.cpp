// What a running stylesheet tells the people who watch the run: trace
// lines, the debug hook, the conversion log and the converted object's
// message lists, profiler blocks, the nesting check of named marks, the
// pattern brackets of the pattern profiler, and the request to stop.
#include "extensions/Extensions.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "context/TransformContext.h"
#include "extensions/operations/database/DatabaseAccess.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "access/CVQDBOptionWrapper.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

namespace xsltwrap {

namespace {

// The rules name their patterns with this prefix; the trace shows the bare
// name, the pattern profiler keeps the prefix.
Vqe::U8CString WithoutPatternPrefix(const Vqe::U8CString& name)
{
    std::string text = name.c_str();
    static const std::string prefix = "PATTERN_NAME__";
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
        text.erase(at, prefix.size());
    return Vqe::U8CString(text.c_str());
}

enum LogKind { kTerminate = 1, kError = 2, kWarning = 3, kInfoLine = 4, kInfo = 5 };

} // namespace

Vqe::U8CString Extensions::DebugString(const Vqe::U8CString& text)
{
    Vqe::OutputDebugStringEx(text);
    return text;
}

Vqe::U8CString Extensions::WriteTrace(const Vqe::U8CString& text)
{
    // Written as it stands: a percent sign in the rules' text is no format.
    CLogWrapper::WriteTrace((std::string(text.c_str()) + "\n").c_str());
    return Vqe::U8CString();
}

Vqe::U8CString Extensions::WriteStr2Trace(const Vqe::U8CString& text)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%2d:%2d:%2d", local.tm_hour, local.tm_min, local.tm_sec);
    for (char* c = clock; *c; ++c)
        if (*c == ' ')
            *c = '0';
    CLogWrapper::WriteTrace(std::string("\n") + clock + " " + text.c_str());
    return text;
}

Vqe::U8CString Extensions::WriteXml2Trace(Vqe::XmlNodeSet nodes)
{
    return WriteStr2Trace(Xml2String(nodes));
}

Vqe::U8CString Extensions::WriteStr2Log(const Vqe::U8CString& text, int kind)
{
    std::shared_ptr<IVQDBObjectInfo> object = database::ObjectById(m_context, m_context.m_nObjectId);
    switch (kind) {
    case kTerminate:
        Terminate(text);
        break;
    case kError:
        if (object) {
            object->add_ConvError(text.c_str());
            CVQDBOptionWrapper::SetParam(object, "ConvertStatus", -2);
        }
        break;
    case kWarning: {
        if (auto source = database::Source(m_context)) {
            // Without an object type the warning is still counted, under 0,
            // so that the run's total stays right.
            int type = 0;
            CVQDBOptionWrapper::GetParam(source, "CONVERTED_OBJECT_TYPE", type);
            std::map<std::int32_t, std::uint64_t> counts;
            CVQDBOptionWrapper::GetParam(source, "WARNINGS_COUNT", counts);
            ++counts[type];
            CVQDBOptionWrapper::SetParam(source, "WARNINGS_COUNT", counts);
        }
        if (object) {
            object->add_ConvWarning(text.c_str());
            CVQDBOptionWrapper::SetParam(object, "ConvertStatus", -3);
        }
        break;
    }
    case kInfoLine:
        CLogWrapper::WriteLog((std::string("Info: ") + text.c_str()).c_str());
        break;
    case kInfo:
        if (object)
            object->add_ConvInfo(text.c_str());
        break;
    default:
        break;
    }
    return "Ok";
}

Vqe::U8CString Extensions::prof_start(const Vqe::U8CString& name)
{
    const Vqe::VQEstring key(name.c_str());
    auto found = m_pprof.find(key);
    if (found == m_pprof.end())
        found = m_pprof.emplace(key, static_cast<int>(CProfilerWrapper::GetNextID(name))).first;
    m_pstack.push_front(found->second);
    CProfilerWrapper::EnterFunction(static_cast<std::uint64_t>(found->second));
    return Vqe::U8CString();
}

Vqe::U8CString Extensions::prof_end()
{
    // An end without a start leaves nothing: there is no block to close.
    if (m_pstack.empty())
        return Vqe::U8CString();
    CProfilerWrapper::LeaveFunction(static_cast<std::uint64_t>(m_pstack.front()));
    m_pstack.pop_front();
    return Vqe::U8CString();
}

Vqe::U8CString Extensions::Profiler_Profiler(const Vqe::U8CString& name, const Vqe::U8CString& mode)
{
    std::vector<Vqe::U8CString>& marks = m_context.m_profilingMarks;
    const std::string how = mode.c_str();
    if (how == "S" || how == "s") {
        marks.push_back(name);
        return "Ok";
    }
    if (how != "E" && how != "e")
        return "Error";
    // An end with no mark open is a mismatch too, and leaves the stack empty.
    if (marks.empty())
        return "Error";
    const std::string top = marks.back().c_str();
    marks.pop_back();
    const std::string given = name.c_str();
    if (!given.empty() && given != top)
        return "Error";
    if (given.empty() && !top.empty())
        return "Error";
    return "Ok";
}

Vqe::U8CString Extensions::StartPattern(const Vqe::U8CString& name)
{
    m_context.GetPatternProfiler().StartPattern(name.c_str());
    if (m_context.m_bTraceMode)
        CLogWrapper::WriteTraceF("\nTranslator> Started CR %s...", WithoutPatternPrefix(name).c_str());
    return Vqe::U8CString();
}

Vqe::U8CString Extensions::StopPattern(const Vqe::U8CString& name)
{
    m_context.GetPatternProfiler().StopPattern();
    if (m_context.m_bTraceMode)
        CLogWrapper::WriteTraceF("\nTranslator> Finished CR %s", WithoutPatternPrefix(name).c_str());
    return Vqe::U8CString();
}

// The running stylesheet goes on to its end; the translator stops the run
// after the current stage and refuses later runs, since the flag stays set.
Vqe::U8CString Extensions::Terminate(const Vqe::U8CString& message)
{
    m_context.m_strTerminateMessage = message;
    CLogWrapper::WriteTraceF("\nTranslator> Terminate has been called: %s", m_context.m_strTerminateMessage.c_str());
    m_context.m_bTerminate = true;
    return "S_OK";
}

} // namespace xsltwrap
