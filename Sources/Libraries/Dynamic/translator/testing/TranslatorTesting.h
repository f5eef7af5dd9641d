// Test support of the translator: a log sink that keeps what it is given,
// database infos of a DBMS and version, and a recorder of progress
// callbacks.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "runtime/logging/ILog.h"
#include "strings/U8CString.h"
#include "testing/TestDatabaseInfo.h"

namespace translator::testing {

class KeptLog : public ILog {
public:
    void SetTraceMode(bool) override {}
    void WriteLog(const char* text) override { logs += text ? text : ""; }
    void WriteLogScreen(const char* text) override { logs += text ? text : ""; }
    void WriteTrace(const char* text) override { traces += text ? text : ""; }
    void WriteTraceFV(const char* format, va_list args) override
    {
        char buffer[8192];
        std::vsnprintf(buffer, sizeof buffer, format, args);
        traces += buffer;
    }
    void WriteTraceF(const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        WriteTraceFV(format, args);
        va_end(args);
    }
    void WriteLogFile(const char* text) override { logs += text ? text : ""; }
    void SetLog(bool) override {}
    void WriteProfile(const char*) override {}
    unsigned char GetTraceLevel() const override { return 255; }

    std::string logs;
    std::string traces;
};

inline std::shared_ptr<morvane::testing::TestDatabaseInfo> Database(std::int64_t type, std::int64_t major = -1,
                                                                    std::int64_t minor = -1)
{
    auto info = std::make_shared<morvane::testing::TestDatabaseInfo>();
    info->version.dbmsType = type;
    info->version.dbmsSubType = -1;
    info->version.majorVersion = major;
    info->version.minorVersion = minor;
    return info;
}

struct Progress {
    std::uint64_t kind, count, repeat, index;
    std::string name;
};

struct ProgressLog {
    std::vector<Progress> calls;
    std::vector<std::uint64_t> Kinds() const
    {
        std::vector<std::uint64_t> kinds;
        for (const auto& c : calls)
            kinds.push_back(c.kind);
        return kinds;
    }
};

inline int RecordProgress(void* parameter, std::uint64_t kind, std::uint64_t count, Vqe::U8CString name,
                          std::uint64_t repeat, std::uint64_t index, std::uint64_t)
{
    static_cast<ProgressLog*>(parameter)->calls.push_back({kind, count, repeat, index, name.str()});
    return 0;
}

} // namespace translator::testing
