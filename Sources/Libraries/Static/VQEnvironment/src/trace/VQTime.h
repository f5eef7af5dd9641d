// Time stamps of the import launcher's trace and import log: seconds since
// the epoch and milliseconds, and the ctime-style texts every trace line
// and log line starts with.
#pragma once

#include <cstdint>
#include <ctime>

#include "strings/VQEstring.h"

namespace Vqe {

class VQTime {
public:
    VQTime() = default;

    // From the system clock (microseconds divided by 1000).
    void SetCurrentTime();
    void SetTime(std::uint64_t seconds, std::uint16_t milliseconds);
    std::uint64_t GetSeconds() const { return m_seconds; }
    std::uint16_t GetMilliseconds() const { return m_milliseconds; }

    // Seconds from this stamp to the later one. The seconds are subtracted
    // as unsigned numbers, so an earlier `later` gives no meaningful value.
    double DifTime(const VQTime& later) const;

    // Local time as the 20 characters "Mmm dd hh:mm:ss yyyy" (ctime without
    // the weekday and the line break). The text is returned as a copy, so
    // two threads may build it at once.
    VQEstring GetTimeStr() const;
    // Broken-down UTC time.
    struct tm GetTimeStruct() const;

    // The current local time in the form of GetTimeStr.
    static VQEstring GetTime();
    // The current date as the 9 characters "yy Mmm dd".
    static VQEstring GetDate();

private:
    std::uint64_t m_seconds = 0;
    std::uint16_t m_milliseconds = 0;
};

// The current local time in the form of VQTime::GetTimeStr, for trace lines.
VQEstring GetLogTime();

} // namespace Vqe
