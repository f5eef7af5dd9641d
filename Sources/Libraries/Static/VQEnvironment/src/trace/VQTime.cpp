/*
 * Takes stamps from the system clock and forms their texts by cutting fixed columns out of what
 * ctime_r writes. GetTime and GetLogTime both end in GetTimeStr, while GetDate cuts its own
 * columns. The texts are in local time, but GetTimeStruct breaks the same seconds down in UTC, so
 * the two can differ by the zone offset.
 */
#include "trace/VQTime.h"

#include <string>
#include <sys/time.h>

namespace Vqe {

namespace {

// ctime_r's 26 bytes: "Www Mmm dd hh:mm:ss yyyy\n".
std::string CTimeText(std::time_t t)
{
    char buffer[64] = {};
    // A time that ctime_r cannot express gives an empty text, which the callers' length checks
    // turn into an empty VQEstring.
    if (!::ctime_r(&t, buffer))
        return {};
    return buffer;
}

} // namespace

void VQTime::SetCurrentTime()
{
    struct timeval now {};
    ::gettimeofday(&now, nullptr);
    m_seconds = static_cast<std::uint64_t>(now.tv_sec);
    // tv_usec stays below 1000000, so the quotient is 0 to 999 and fits 16 bits.
    m_milliseconds = static_cast<std::uint16_t>(now.tv_usec / 1000);
}

void VQTime::SetTime(std::uint64_t seconds, std::uint16_t milliseconds)
{
    m_seconds = seconds;
    m_milliseconds = milliseconds;
}

double VQTime::DifTime(const VQTime& later) const
{
    const std::uint64_t seconds = later.m_seconds - m_seconds;
    // Signed, because the later stamp may have the smaller millisecond part: from 43200.250 to
    // 43201.100 this is -150, and 1 - 0.150 gives 0.85.
    const int millis = static_cast<int>(later.m_milliseconds) - static_cast<int>(m_milliseconds);
    return static_cast<double>(seconds) + millis / 1000.0;
}

VQEstring VQTime::GetTimeStr() const
{
    const std::string text = CTimeText(static_cast<std::time_t>(m_seconds));
    if (text.size() < 24)
        return VQEstring();
    return VQEstring(text.substr(4, 20).c_str());
}

struct tm VQTime::GetTimeStruct() const
{
    struct tm out {};
    const std::time_t t = static_cast<std::time_t>(m_seconds);
    ::gmtime_r(&t, &out);
    return out;
}

VQEstring VQTime::GetTime()
{
    VQTime now;
    now.SetCurrentTime();
    return now.GetTimeStr();
}

VQEstring VQTime::GetDate()
{
    // For "Wed Dec  9 08:41:08 2026" the columns cut below give "26 Dec  9"; the blank-padded day
    // keeps the length at 9.
    const std::string text = CTimeText(std::time(nullptr));
    if (text.size() < 24)
        return VQEstring();
    // "yy" from the year, then "Mmm dd" as ctime writes them.
    const std::string date = text.substr(22, 2) + " " + text.substr(4, 6);
    return VQEstring(date.c_str());
}

VQEstring GetLogTime()
{
    return VQTime::GetTime();
}

} // namespace Vqe
