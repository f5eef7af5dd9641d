/*
 * Supplies the shared steps of the import script writers: reading an object's options, choosing
 * which objects a script covers, describing how a target takes its password, and writing the
 * finished files. Option reads take a possibly empty object pointer, trace when it is empty and
 * fall back to a neutral value, so callers can run them over a whole list. The filter and the
 * naming function build on the same text lookup. File writes report failure through the host's
 * system error and a false result, while a failed permission change is only traced and the run
 * goes on.
 */
#include "importscripts/ImportScriptText.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/files/ScriptText.h"
#include "files/File.h"
#include "files/WholeFile.h"
#include "interfaces/IMorvaneInternal.h"
#include "passwords/PasswordManger.h"
#include "runtime/logging/LogWrapper.h"
#include "text/SystemError.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <system_error>

namespace ImportScripts {

namespace {

const char* TypeNameOf(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    return object ? "IVQDBObjectInfo" : "null";
}

} // namespace

std::string ObjectText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name)
{
    Vqe::U8CString value;
    if (!object) {
        CLogWrapper::WriteTraceF("\nFAILED to get param. Unsupported object type (type: %s)", TypeNameOf(object));
        return {};
    }
    CVQDBOptionWrapper::GetParam(object, name, value);
    return value.c_str();
}

// The name option decides where both values come from, so the two sources never mix: with a target
// name set but no target schema, the schema comes back empty instead of taking the catalogue's.
// For an empty object both strings end empty, whatever they held before.
void TargetSchemaAndName(const std::shared_ptr<IVQDBObjectInfo>& object, std::string& schema, std::string& name)
{
    name = ObjectText(object, "TargetObjectName");
    schema.clear();
    if (name.empty()) {
        if (object) {
            schema = object->get_SchemaName().c_str();
            name = object->get_ObjectName().c_str();
        }
    } else {
        schema = ObjectText(object, "TargetObjectSchema");
    }
}

bool IsYes(const std::string& text)
{
    return strcasecmp(text.c_str(), "Yes") == 0;
}

void GetObjByStrOption::operator()(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    bool value = false;
    if (!object) {
        CLogWrapper::WriteTraceF("\nFAILED to get str param. Unsupported object type (type: %s)", TypeNameOf(object));
    } else {
        Vqe::U8CString text;
        // The match with "1" is exact and the one with "Yes" ignores case: "YES" counts as true,
        // while "true" and "01" do not. When GetParam reports no option the value stays false, so
        // a filter that wants false also keeps objects that never had the option.
        if (CVQDBOptionWrapper::GetParam(object, m_option.c_str(), text))
            value = std::string(text.c_str()) == "1" || IsYes(text.c_str());
    }
    const std::string skipped = ObjectText(object, "ReplicationTabSkipped");
    if (value == m_wanted && !IsYes(skipped))
        m_objects.push_back(object);
}

bool ConvertStatusOkP(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    if (!object) {
        CLogWrapper::WriteTraceF("\nFAILED to get param. Unsupported object type (type: %s)", TypeNameOf(object));
        return false;
    }
    // Starts at a value other than 0, so an object whose status is not filled in fails the test
    // and is not taken for a converted one.
    int status = -1;
    CVQDBOptionWrapper::GetParam<int>(object, "ConvertStatus", status);
    return status == 0;
}

bool IsNewTargetVersion(const std::string& version)
{
    // Number by number, "10.2" is not lower than "8.1.4", although plain text order would put it
    // first; "8.1.3" is lower and gives false.
    return version.empty() || !Passwords::VersionLower(version, "8.1.4");
}

PasswordTarget FindPasswordTarget(const DB_VERSION_INFO& target)
{
    switch (target.dbmsType) {
    case VQDB_DB_POSTGRESQL:
        return {target.dbmsSubType == 2 ? "postgrespro" : "postgre", "PGPASSWORD", true};
    case VQDB_DB_ENTERPRISEDB:
        return {"enterprisedb", "PGPASSWORD", true};
    case VQDB_DB_GREENPLUM:
        return {"greenplum", "PGPASSWORD", true};
    case VQDB_DB_VPOSTGRES:
        return {"vpostgres", "PGPASSWORD", true};
    // Redshift shares the PGPASSWORD variable with the PostgreSQL family above, but its flag is
    // false, so the version rule does not apply to it.
    case VQDB_DB_REDSHIFT:
        return {"Redshift", "PGPASSWORD", false};
    case VQDB_DB_MySQL:
        return {target.dbmsSubType == VQDB_MySQL_FOR_MariaDB ? "MariaDB" : "mysql", "MYSQL_PWD", false};
    case VQDB_DB_SingleStoreDB:
        return {"singlestoredb", "MYSQL_PWD", false};
    case VQDB_DB_MSSQL:
        return {"mssql", "SQLCMDPASSWORD", false};
    case VQDB_DB_VERTICA_ANALYTIC_DATABASE:
        return {"vertica", "VSQL_PASSWORD", false};
    case VQDB_DB_NETEZZA:
        return {"netezza", "NZ_PASSWORD", false};
    // From here down the targets have a login section but no client variable; callers must test
    // toolVariable for null before using it as text.
    case VQDB_DB_DB2:
        return {"db2", nullptr, false};
    case VQDB_DB_ORA:
        return {"oracle", nullptr, false};
    case VQDB_DB_SYBASE:
        return {"sybase", nullptr, false};
    case VQDB_DB_INFORMIX:
        return {"informix", nullptr, false};
    case VQDB_DB_INGRES:
        return {"ingres", nullptr, false};
    case VQDB_DB_TERADATA:
        return {"teradata", nullptr, false};
    case VQDB_DB_SAP_HANA:
        return {"saphana", nullptr, false};
    // An unlisted target gets the struct's defaults, and the null section is how callers recognise
    // it.
    default:
        return {};
    }
}

void LogFileFailure(IMorvaneInternal& host, const char* action)
{
    CLogWrapper::WriteLog("Failed");
    CSystemError error = host.GetSysError();
    CLogWrapper::WriteLogF(TRACE_ERROR, "", 0, 0, "%s", error.GetErrorMessage(action));
}

bool WriteScriptFile(IMorvaneInternal& host, const std::string& path, const std::string& text, mode_t mode,
                     const char* action)
{
    if (DDL::WriteWholeFile(path, text, mode))
        return true;
    LogFileFailure(host, action);
    return false;
}

void MakeExecutable(const std::string& path)
{
    struct stat status {};
    // The mask drops the file type bits that stat returns with the mode and keeps the permission
    // bits: 0100644 becomes 0644, and with owner-execute 0744. chmod runs only after stat has
    // succeeded, so errno belongs to whichever call failed.
    if (stat(path.c_str(), &status) != 0 || chmod(path.c_str(), (status.st_mode & 07777) | S_IXUSR) != 0) {
        // Turned into text before the trace call, which could itself change errno.
        const std::string message = std::system_category().message(errno);
        CLogWrapper::WriteTraceF("\nCan't set file %s permissions: %s.", path.c_str(), message.c_str());
    }
}

} // namespace ImportScripts

namespace ImportScripts {

mode_t PlainFileMode(bool script)
{
    // A script the run writes is run later as it stands: only its owner
    // may change or run it, whatever the umask.
    return script ? 0700 : Vqe::CreationMode(0666);
}

} // namespace ImportScripts
