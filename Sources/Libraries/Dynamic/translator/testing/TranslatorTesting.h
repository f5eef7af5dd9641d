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
#include "support/RecordingLog.h"
#include "strings/U8CString.h"
#include "testing/TestDatabaseInfo.h"

namespace translator::testing {

// The plug-ins' log sink: the tests' recording sink at the full trace level.
using KeptLog = morvane::testing::RecordingSink;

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
