// Where the DDL scripts of a table go, and whether the whole run's DDL goes
// into one file instead (DDL-only runs whose session option
// TARGET_FILES_GROUPING is "all"). Held by the driver; every writer asks
// here so that the naming of DDL scripts is decided in one place.
#pragma once

#include "strings/U8CString.h"

#include <atomic>
#include <string>

class IMorvaneInternal;

class PathManager {
public:
    PathManager() = default;
    void SetMorvaneData(IMorvaneInternal* morvane, bool ddlOnly);

    bool IsOptionUnionDDLSet() const;
    bool IsUnionDDL() const { return IsOptionUnionDDLSet(); }
    std::string GetSqlFileName() const;
    void GetSqlFileNameEx(std::string& out) const;
    void GetOpenMode(std::string& mode) const;

    Vqe::U8CString CreateDDLPath(bool ddl, const std::string& folder, const std::string& stem) const;
    Vqe::U8CString CreateCNSPath(const std::string& folder, const std::string& stem) const;
    Vqe::U8CString CreateIDXPath(const std::string& folder, const std::string& stem) const;
    Vqe::U8CString CreateTemporalPath(const std::string& folder, const std::string& stem) const;
    Vqe::U8CString CreateUnionFilePath(const std::string& folder, const std::string& stem) const;
    bool CreateUnionFilePathEx(const std::string& folder, std::string& out) const;

    void DeleteUnionFile(const std::string& folder) const;
    void PreProcces(const std::string& folder) const;
    void PostProcces(const std::string& folder, const std::string& delimiter);
    void AddExitInToScript(const std::string& folder, const std::string& delimiter);

private:
    Vqe::U8CString StemPath(const std::string& folder, const std::string& stem, const char* suffix) const;

    IMorvaneInternal* m_morvane = nullptr;  // not owned
    bool m_ddlOnly = false;
    // Every table export asks to start the single file afresh; only the
    // first of the run may delete it, or each table would erase the DDL of
    // the tables before it.
    mutable std::atomic<bool> m_unionFileCleared{false};
};
