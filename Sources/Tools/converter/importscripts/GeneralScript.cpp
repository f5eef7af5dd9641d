// The end of a run's import side: the target's password file first, so the
// general script can source it, then the general import script of the
// run's import system. Nothing here stops the run: a writer that fails has
// reported itself, and the run ends with a failing status.
#include "driver/Morvane.h"

#include "driver/PathManager.h"
#include "files/File.h"
#include "output/OutputPaths.h"
#include "importscripts/ImportScriptText.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <exception>

using namespace ImportScripts;

void Morvane::CreateGeneralCmdOrScript()
{
    if (GetNoCmd())
        return;

    const DB_VERSION_INFO target = GetOutTargetDB();
    const PasswordTarget password = FindPasswordTarget(target);
    if (password.section && GetIniValueLogic(password.section, "trusted_connection") != 0) {
        switch (target.dbmsType) {
        case VQDB_DB_POSTGRESQL:
            CreatePostgreSQLPassordScript(password.section);
            break;
        case VQDB_DB_VPOSTGRES:
            CreateVPostgresPassordScript();
            break;
        case VQDB_DB_GREENPLUM:
            CreateGreenplumPassordScript();
            break;
        case VQDB_DB_ENTERPRISEDB:
            CreateEnterpriseDBPassordScript();
            break;
        default:
            // Redshift and every other target: the same file, with the
            // tool's own variable and MORVANE_TARGET_PWD, which the
            // writers' command lines read instead of a password.
            CreateTargetPasswordScript(password.section);
            break;
        }
    }

    PathManager* paths = GetPathManager();
    if (paths && paths->IsUnionDDL())
        return;

    const bool windows = GetImportSystem() == IMPORT_SYSTEM_WINDOWS;
    try {
        if (windows)
            CreateGeneralCmd();
        else
            CreateGeneralShellScript();
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        // A script that cannot be written whole is not left behind, nor an
        // older one of that name that a launcher would run instead.
        m_importScriptFailed = true;
        Vqe::File::Delete(Vqe::CreatePath(GetDirExportFiles(), GetGeneralCmdFile()));
        CLogWrapper::WriteTraceF("\nERROR: %s() is completed uncorrectly: %s",
                                 windows ? "CreateGeneralCmd" : "CreateGeneralShellScript",
                                 Vqe::CurrentExceptionText().c_str());
    }
}
