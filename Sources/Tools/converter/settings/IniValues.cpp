// The driver's readers of the options ini file and the connection settings
// built on them. Nothing here caches: every call asks the ini reader again,
// so a value is always the one the loaded file holds. A switch comes first
// for the target, the source session or the run's own login for the source.
#include "driver/Morvane.h"
#include "tables/parallel/MorvaneProxyHub.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "scramble/PasswordScramble.h"
#include "scramble/PasswordScrambleKey.h"

#include <strings.h>

namespace {

bool Given(const char* value)
{
    return value && *value;
}

bool IsOneOf(const char* section, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (strcasecmp(section, name) == 0)
            return true;
    return false;
}

// The "pwd" of a section as the converter uses it: the wizard writes it
// scrambled in its password sections, and a hand-written value that is no
// scramble is taken as written.
Vqe::U8CString PasswordOf(const Morvane& driver, const char* section)
{
    section = section ? section : "";
    const Vqe::U8CString stored = driver.GetIniValueString(section, "pwd");
    bool scrambledSection = false;
    for (const char* name : morvane::scramble::kScrambledPasswordSections)
        scrambledSection = scrambledSection || strcasecmp(section, name) == 0;
    if (!scrambledSection || stored.IsEmpty())
        return stored;
    std::string plain;
    if (DecryptPassword(plain, stored.str(), morvane::scramble::kReversedKey))
        return Vqe::U8CString(plain);
    return stored;
}

DB_VERSION_INFO VersionOf(const std::shared_ptr<IVQDBDatabaseInfo>& database)
{
    return database ? GetDbInfo(database) : DB_VERSION_INFO{};
}

} // namespace

const char* Morvane::GetSwitchValue(const char* name) const
{
    return m_pComLineParser ? m_pComLineParser->GetValue(name) : nullptr;
}

std::string Morvane::GetComposedCommandLine(bool masked) const
{
    return m_pComLineParser ? m_pComLineParser->GetComposedCommandLine(masked) : std::string();
}

Vqe::U8CString Morvane::GetIniValueString(const char* section, const char* key) const
{
    return m_iniReader.GetIniValue(section ? section : "", key ? key : "");
}

bool Morvane::GetIniValueStringIfExist(const char* section, const char* key, Vqe::U8CString& value) const
{
    return m_iniReader.GetIniValueIfExists(section ? section : "", key ? key : "", value);
}

long Morvane::GetIniValueLogic(const char* section, const char* key) const
{
    Vqe::U8CString text = GetIniValueString(section, key);
    if (text.IsEmpty())
        return -1;
    if (strcasecmp(text.c_str(), "YES") == 0)
        return 0;
    if (strcasecmp(text.c_str(), "NO") == 0)
        return 1;
    if (strcasecmp(text.c_str(), "AUTO") == 0)
        return 2;
    return -1;
}

Vqe::U8CString Morvane::GetTargetServerName(const char* section)
{
    // These targets name a server (an interfaces or sqlhosts entry, a SQL
    // Server instance), not a host and port: /TH stays as it was given.
    const bool serverName = IsOneOf(section, {"sybase", "mssql", "msazuresql", "msazuresqlwarehouse", "informix"});
    if (serverName && Given(GetSwitchValue("/TH")))
        return Vqe::U8CString(GetSwitchValue("/TH"));
    if (Given(m_targetHost))
        return Vqe::U8CString(m_targetHost);
    if (serverName)
        return GetIniValueString(section, "server_name");
    return GetIniValueString(section, "HOST");
}

Vqe::U8CString Morvane::GetTargetPort(const char* section)
{
    // The port of /TH=host:port comes before the options file's.
    if (!m_targetPortGiven.empty())
        return Vqe::U8CString(m_targetPortGiven);
    return GetIniValueString(section, "PORT");
}

void Morvane::GetTargetDBLoginInfo(const char* section, Vqe::U8CString& database, Vqe::U8CString& user,
                                   Vqe::U8CString& password) const
{
    if (Given(m_targetDatabase))
        database = m_targetDatabase;
    else
        database = GetIniValueString(section, strcasecmp(section, "oracle") == 0 ? "service_name" : "database");
    user = Given(m_targetUser) ? Vqe::U8CString(m_targetUser) : GetIniValueString(section, "user");
    password = Given(m_targetPassword) ? Vqe::U8CString(m_targetPassword) : PasswordOf(*this, section);
}

void Morvane::GetSourceDBConnectionInfo(const char* section, Vqe::U8CString& host, Vqe::U8CString& database,
                                        Vqe::U8CString& port, Vqe::U8CString& user, Vqe::U8CString& password)
{
    auto sessionText = [this](const char* option) {
        Vqe::U8CString value;
        if (m_spDatabaseSession)
            CVQDBOptionWrapper::GetParam(m_spDatabaseSession, option, value);
        return value;
    };
    host = sessionText("HOST_NAME");
    if (host.IsEmpty())
        host = GetIniValueString(section, "host");
    database = sessionText("DATABASE_NAME");
    if (database.IsEmpty())
        database = GetIniValueString(section, "database");
    user = !m_userName.IsEmpty() ? m_userName : GetIniValueString(section, "user");
    password = !m_password.IsEmpty() ? m_password : PasswordOf(*this, section);
    port = sessionText("PORT_NUMBER");
    if (port.IsEmpty())
        port = GetIniValueString(section, "port");
}

namespace {

// The user's switch of the parallel export: No switches it off.
bool ParallelSwitchedOff(const Morvane& driver)
{
    return driver.GetIniValueLogic("data", "USE_MULTIPROCESS_EXPORT") == 1 ||
           driver.GetIniValueLogic("data", "USE_MULTIPROCESS_EXPORT_ZUZ_TEST") == 1;
}

} // namespace

bool Morvane::CheckEnableMultiExport() const
{
    // Whether the row pipeline writes the data files (its pairs take it
    // unless it is switched off): the export library and the script writers
    // ask, since its files differ from the serial export's.
    if (ParallelSwitchedOff(*this))
        return false;
    DB_VERSION_INFO source = VersionOf(m_spDatabaseSession);
    DB_VERSION_INFO target = VersionOf(m_spTargetDB);
    // These sources' tables are read side by side by the serial exporter:
    // the files are those of a serial run.
    if (MorvaneProxyHub::SerialTableExport(source))
        return false;
    switch (target.dbmsType) {
    case VQDB_DB_POSTGRESQL:
        return source.dbmsType == VQDB_DB_INFORMIX || source.dbmsType == VQDB_DB_ORA ||
               source.dbmsType == VQDB_DB_MSSQL || (source.dbmsType == VQDB_DB_DB2 && source.dbmsSubType == 0);
    case VQDB_DB_MySQL:
        return source.dbmsType == VQDB_DB_ORA || source.dbmsType == VQDB_DB_MSSQL;
    case VQDB_DB_MSSQL:
        return source.dbmsType == VQDB_DB_INFORMIX;
    case VQDB_DB_ORA:
        return source.dbmsType == VQDB_DB_MSSQL;
    default:
        return false;
    }
}

bool Morvane::ExportTablesSideBySide() const
{
    if (CheckEnableMultiExport())
        return true;
    // The sources whose tables are read side by side, each by the serial
    // data exporter on a connection of its own (PostgreSQL, the MySQL family
    // and SQLite allow concurrent sessions), take it whatever the target
    // unless USE_MULTIPROCESS_EXPORT=No switches it off. The serial export
    // keeps the runs whose steps only it has: custom SELECT statements, a
    // table list written instead of the data (/TABLST), no DDL (/NODDL) and
    // notebooks as the target.
    if (ParallelSwitchedOff(*this) || m_selectClause || m_selectClauseFile || (m_tabLst && *m_tabLst) || m_noDDL ||
        VersionOf(m_spTargetDB).dbmsType == VQDB_DB_JUPYTER_NOTEBOOKS)
        return false;
    return MorvaneProxyHub::SerialTableExport(VersionOf(m_spDatabaseSession));
}
