#include "driver/PathManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DBMSTypes.h"
#include "files/File.h"
#include "interfaces/IMorvaneInternal.h"
#include "output/OutputPaths.h"

#include <cstdio>

namespace {
// The single DDL file's base name.
const std::string gFileNameOut = "db_sql_all";
} // namespace

void PathManager::SetMorvaneData(IMorvaneInternal* morvane, bool ddlOnly)
{
    m_morvane = morvane;
    m_ddlOnly = ddlOnly;
}

bool PathManager::IsOptionUnionDDLSet() const
{
    // The single file exists only for runs that write DDL alone.
    if (!m_ddlOnly || m_morvane == nullptr)
        return false;
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(m_morvane->GetDatabaseSession(), "TARGET_FILES_GROUPING", value);
    value.MakeLower();
    return value == std::string("all");
}

std::string PathManager::GetSqlFileName() const { return gFileNameOut + ".sql"; }

void PathManager::GetSqlFileNameEx(std::string& out) const { out = gFileNameOut; }

void PathManager::GetOpenMode(std::string& mode) const
{
    if (IsOptionUnionDDLSet())
        mode = "a+";
}

Vqe::U8CString PathManager::StemPath(const std::string& folder, const std::string& stem, const char* suffix) const
{
    return Vqe::CreatePath(folder.c_str(), (stem + suffix).c_str(), false);
}

Vqe::U8CString PathManager::CreateDDLPath(bool ddl, const std::string& folder, const std::string& stem) const
{
    if (IsOptionUnionDDLSet())
        return CreateUnionFilePath(folder, stem);
    return StemPath(folder, stem, ddl ? "_ddl.sql" : "_tab.sql");
}

Vqe::U8CString PathManager::CreateCNSPath(const std::string& folder, const std::string& stem) const
{
    if (IsOptionUnionDDLSet())
        return CreateUnionFilePath(folder, stem);
    return StemPath(folder, stem, "_cns.sql");
}

Vqe::U8CString PathManager::CreateIDXPath(const std::string& folder, const std::string& stem) const
{
    if (IsOptionUnionDDLSet())
        return CreateUnionFilePath(folder, stem);
    return StemPath(folder, stem, "_idx.sql");
}

Vqe::U8CString PathManager::CreateTemporalPath(const std::string& folder, const std::string& stem) const
{
    return StemPath(folder, stem, "_tmprl.sql");
}

Vqe::U8CString PathManager::CreateUnionFilePath(const std::string& folder, const std::string&) const
{
    return Vqe::CreatePath(folder.c_str(), GetSqlFileName().c_str(), false);
}

bool PathManager::CreateUnionFilePathEx(const std::string& folder, std::string& out) const
{
    if (!IsOptionUnionDDLSet())
        return false;
    out = CreateUnionFilePath(folder, {}).c_str();
    return true;
}

void PathManager::DeleteUnionFile(const std::string& folder) const
{
    Vqe::File::Delete((folder + GetSqlFileName()).c_str());
}

void PathManager::PreProcces(const std::string& folder) const
{
    if (IsOptionUnionDDLSet() && !m_unionFileCleared.exchange(true))
        DeleteUnionFile(folder);
}

void PathManager::PostProcces(const std::string& folder, const std::string& delimiter)
{
    if (!IsOptionUnionDDLSet())
        return;
    // psql has no EXIT statement: "psql -f" sends it to the server, which
    // fails the script's last statement (and the whole run under
    // ON_ERROR_STOP). The file ends by itself there.
    switch (m_morvane->GetOutTargetDB().dbmsType) {
    case VQDB_DB_POSTGRESQL:
    case VQDB_DB_ENTERPRISEDB:
    case VQDB_DB_GREENPLUM:
    case VQDB_DB_VPOSTGRES:
    case VQDB_DB_REDSHIFT:
        return;
    default:
        AddExitInToScript(folder, delimiter);
    }
}

void PathManager::AddExitInToScript(const std::string& folder, const std::string& delimiter)
{
    FILE* file = std::fopen((folder + GetSqlFileName()).c_str(), "r+");
    if (file == nullptr)
        return;
    std::fseek(file, 0, SEEK_END);
    std::fputs(("EXIT" + delimiter).c_str(), file);
    std::fclose(file);
}
