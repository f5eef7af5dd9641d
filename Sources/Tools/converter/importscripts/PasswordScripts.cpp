// The target's password file: password_info.sh or password_info.bat sets
// the client tool's own password variable and MORVANE_TARGET_PWD, which
// the writers' command lines read, from MORVANE_TARGET_PASSWORD at import,
// so no password ever stands on a command line or stays in the output
// folder; old psql targets (before 8.1.4) get password.info instead, which
// their psql lines redirect. Every such file is readable by its owner
// alone from its creation, and no message names the password.
#include "driver/Morvane.h"

#include "ddl/files/ScriptText.h"
#include "importscripts/ImportScriptText.h"
#include "output/OutputPaths.h"
#include "passwords/PasswordManger.h"

#include <vector>

using namespace ImportScripts;

namespace {

std::vector<std::string> VariablesOf(const PasswordTarget& target)
{
    std::vector<std::string> variables;
    if (target.toolVariable)
        variables.emplace_back(target.toolVariable);
    variables.emplace_back("MORVANE_TARGET_PWD");
    return variables;
}

} // namespace

void Morvane::CreateTargetPasswordScript(const char* section)
{
    if (!section)
        return;
    PasswordTarget target = FindPasswordTarget(GetOutTargetDB());
    if (!target.section)
        target.section = section;
    Vqe::U8CString database, user, password;
    GetTargetDBLoginInfo(section, database, user, password);
    if (password.IsEmpty())
        return;
    const std::string dir = GetDirExportFiles();
    if (target.psqlFamily && !IsNewTargetVersion(GetIniValueString("common", "target_version").str())) {
        // psql before 8.1.4 reads no PGPASSWORD: its lines redirect this.
        const std::string path = Vqe::CreatePath(Vqe::U8CString(dir), Vqe::U8CString("password.info")).str();
        WriteScriptFile(*this, path, password.str(), 0600, "Creating password file");
        return;
    }
    Passwords::WritePasswordScript(dir, GetImportSystem(), VariablesOf(target), password.str());
}

void Morvane::CreatePostgreSQLPassordScript(const char* section)
{
    CreateTargetPasswordScript(section ? section : "postgre");
}

void Morvane::CreateEnterpriseDBPassordScript() { CreateTargetPasswordScript("enterprisedb"); }
void Morvane::CreateGreenplumPassordScript() { CreateTargetPasswordScript("greenplum"); }
void Morvane::CreateVPostgresPassordScript() { CreateTargetPasswordScript("vpostgres"); }
