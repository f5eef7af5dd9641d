// The driver as the tests make it: constructed with a plain argument list,
// with its protected run settings reachable so that a test can give it known
// settings the way the run-setting steps would.
#pragma once

#include "driver/Morvane.h"

namespace morvane::testing {

class TestMorvane : public Morvane {
public:
    TestMorvane() : Morvane(1, const_cast<char**>(kArgv)) {}
    using Morvane::m_spDatabaseSession;
    using Morvane::m_spTargetDB;
    using Morvane::m_objectSelections;
    using Morvane::m_inSourceDB;
    using Morvane::m_notSupported;
    using Morvane::m_fileNames;
    using Morvane::m_outTextFileNameSwitch;

    // Every setting that IMorvane reads, each to a value no default has.
    void GiveKnownSettings();

private:
    static constexpr const char* kArgv[] = {"Morvane", nullptr};
};

} // namespace morvane::testing
