// The host the report tests give the report parts: a results folder and the
// run's source and target names.
#pragma once

#include "testing/HostStub.h"

#include <string>

namespace ReportTesting {

class ReportHost : public HostStub {
public:
    explicit ReportHost(std::string dir) : m_dir(std::move(dir)) {}
    const char* GetDirExportFiles() override { return m_dir.c_str(); }
    void GetRealSourceAndTargetNames(Vqe::U8CString& source, Vqe::U8CString& target) override
    {
        source = "SQL Server";
        target = "PostgreSQL";
    }

private:
    std::string m_dir;
};

} // namespace ReportTesting
