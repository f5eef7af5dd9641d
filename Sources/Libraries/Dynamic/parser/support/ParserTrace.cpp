#include "support/ParserTrace.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

namespace vqparser {
namespace {

TraceSink& Sink()
{
    static TraceSink sink;
    return sink;
}

std::string FormatV(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

} // namespace

TraceSink SetTraceSink(TraceSink sink)
{
    return std::exchange(Sink(), std::move(sink));
}

void WriteTrace(const std::string& text)
{
    if (Sink())
        Sink()(false, text);
}

void WriteLog(const std::string& text)
{
    if (Sink())
        Sink()(true, text);
}

void WriteTraceF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    WriteTrace(text);
}

void WriteLogF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    WriteLog(text);
}

} // namespace vqparser
