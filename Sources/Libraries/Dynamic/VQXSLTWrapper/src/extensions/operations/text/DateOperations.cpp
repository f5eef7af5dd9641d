// Dates, random values and identifiers for generated code and comments.
// Date-time texts are read by fixed positions (YYYY-MM-DD hh:mm:ss) as
// local times of the process's time zone.
#include "extensions/Extensions.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "extensions/operations/text/CodePoints.h"

namespace xsltwrap {

namespace {

int Field(const std::vector<std::string>& points, size_t from, size_t count)
{
    const std::string digits = text::Join(points, from, from + count);
    return static_cast<int>(std::strtol(digits.c_str(), nullptr, 10));
}

// A text that is no date gives the fields 0, which mktime normalises.
// Daylight saving time follows the zone's rules for the day.
std::tm ReadDateTime(const Vqe::U8CString& text)
{
    const std::vector<std::string> points = text::SplitCodePoints(text.bytes());
    std::tm time{};
    time.tm_year = Field(points, 0, 4) - 1900;
    time.tm_mon = Field(points, 5, 2) - 1;
    time.tm_mday = Field(points, 8, 2);
    time.tm_hour = Field(points, 11, 2);
    time.tm_min = Field(points, 14, 2);
    time.tm_sec = Field(points, 17, 2);
    time.tm_isdst = -1;
    return time;
}

} // namespace

Vqe::U8CString Extensions::GetCurrentDatetime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return buffer;
}

// Kept for the rule sets that still call it; it never had a text to give.
Vqe::U8CString Extensions::GetDateStr() { return Vqe::U8CString(); }

double Extensions::GetDiffDate(const Vqe::U8CString& from, const Vqe::U8CString& to)
{
    std::tm a = ReadDateTime(from), b = ReadDateTime(to);
    const std::time_t start = std::mktime(&a), end = std::mktime(&b);
    return std::difftime(end, start) / 86400.0;
}

// A result longer than 127 characters gives the empty text.
Vqe::U8CString Extensions::GetFormattedDatetime(const Vqe::U8CString& dateTime, const Vqe::U8CString& format)
{
    std::tm time = ReadDateTime(dateTime);
    const std::time_t seconds = std::mktime(&time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[128];
    const size_t written = std::strftime(buffer, sizeof buffer, format.c_str(), &local);
    return std::string(buffer, written);
}

// The process-wide generator of the standard library, reseeded from the
// clock only when asked, so that a run's sequence can be repeated.
double Extensions::GetRandomValue(double range, bool reseed)
{
    if (reseed)
        std::srand(static_cast<unsigned>(std::time(nullptr)));
    const int r = std::rand();
    return r * range / 2147483647.0 + 1;
}

// Version 4 identifiers from the system's random source.
Vqe::U8CString Extensions::GenGuid()
{
    boost::uuids::random_generator generate;
    return boost::uuids::to_string(generate());
}

} // namespace xsltwrap
