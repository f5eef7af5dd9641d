// The run settings of a driver as "name=value" lines, for the tests that
// compare what SetParams made with the examples.
#pragma once

#include "driver/Morvane.h"

#include "database/VQDBDatabaseInfo.h"

#include <map>
#include <string>

struct RunSettingsProbe {
    static std::map<std::string, std::string> Dump(const Morvane& driver);
    // Driver fields a test sets directly.
    static void SetOutFormat(Morvane& driver, KRV_OUT format) { driver.m_outFormat = format; }
    static void SetSession(Morvane& driver, std::shared_ptr<IVQDBDatabaseSession> session)
    {
        driver.m_spDatabaseSession = std::move(session);
    }
    static void SetTarget(Morvane& driver, DB_VERSION_INFO target)
    {
        driver.m_spTargetDB = std::make_shared<CVQDBDatabaseInfo>(target);
    }
    static void SetReplication(Morvane& driver, bool on) { driver.m_replicationConvert = on; }
    static void SetParentProcessName(Morvane& driver, const char* name) { driver.m_parentProcessName = name; }
    static const Vqe::U8CString& Password(const Morvane& driver) { return driver.m_password; }
};
