// The driver's psql-family pieces that the writers and the helper scripts
// share: the database option with its SSL connection string, and the script
// and command-file operations of EnterpriseDB, Greenplum and vPostgres,
// which the family's writers build.
#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/files/ScriptText.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "ddl/writers/postgresql/CPostgreSQLFamily_DDL_Writers.h"

#include <strings.h>

namespace {

// Indexed directly by the session's SSL_MODE, so the order is part of the stored setting: 0 is
// disable and 5 is verify-full. The strings are the sslmode words that libpq accepts, and a new
// one would also need the range check in WriteDatabaseSSLOption changed.
const char* const g_SslModeValidValues[6] = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};

// A flag counts as set for "1", or for "true" and "yes" in any case. Everything else, the empty
// text included, means not set.
bool SessionFlag(const std::shared_ptr<IVQDBDatabaseSession>& session, const char* name)
{
    Vqe::U8CString text;
    CVQDBOptionWrapper::GetParam(session, name, text);
    const std::string value = text.c_str();
    return value == "1" || strcasecmp(value.c_str(), "true") == 0 || strcasecmp(value.c_str(), "yes") == 0;
}

std::string SessionText(const std::shared_ptr<IVQDBDatabaseSession>& session, const char* name)
{
    Vqe::U8CString text;
    CVQDBOptionWrapper::GetParam(session, name, text);
    return text.c_str();
}

} // namespace

// Builds the -d option with its leading blank, so that it can be appended to a command as it is.
// An empty database name gives an empty text and the session is not asked for at all.
Vqe::U8CString Morvane::WriteDatabaseSSLOption(const Vqe::U8CString& database)
{
    std::string text;
    const short system = GetImportSystem();
    if (!database.IsEmpty()) {
        const std::shared_ptr<IVQDBDatabaseSession> session = GetDatabaseSession();
        if (!SessionFlag(session, "USE_SSL")) {
            // Without SSL the name is a plain command word, quoted as the import system needs it:
            // "my db" becomes 'my db' on a Unix shell.
            text = " -d " + DDL::CommandWord(system, database.c_str());
        } else {
            int mode = 0;
            CVQDBOptionWrapper::GetParam<int>(session, "SSL_MODE", mode);
            const std::string root = SessionText(session, "ROOT_CERTIFICATE");
            std::string value = std::string("dbname=") + database.c_str();
            // Guards the index into the array of mode names. A number outside 0 to 5 must not
            // reach it, and no sslmode is written then.
            const bool known = mode >= 0 && mode <= 5;
            if (GetOutTargetDB().dbmsSubType == 0) {
                if (known)
                    value += std::string(" sslmode=") + g_SslModeValidValues[mode];
                // For sub-type 0 the root certificate depends on the mode being other than 0, not
                // on its being known. Mode 7 therefore gives "dbname=d sslrootcert=..." without an
                // sslmode.
                if (mode != 0 && !root.empty())
                    value += " sslrootcert=" + root;
            } else if (known) {
                // The other sub-types add nothing but the database name when the mode is unknown.
                // The root certificate waits for the two verify modes, 4 and 5, while the client
                // certificate and key are added from mode 1 on, each by itself if it is set. Mode
                // 2 thus carries sslcert and sslkey but no sslrootcert.
                value += std::string(" sslmode=") + g_SslModeValidValues[mode];
                if (mode >= 4 && !root.empty())
                    value += " sslrootcert=" + root;
                if (mode >= 1) {
                    const std::string certificate = SessionText(session, "CLIENT_CERTIFICATE");
                    const std::string key = SessionText(session, "CLIENT_KEY");
                    if (!certificate.empty())
                        value += " sslcert=" + certificate;
                    if (!key.empty())
                        value += " sslkey=" + key;
                }
            }
            // The connection string is one word in double quotes; a value
            // that the shell would still read inside them is single-quoted
            // instead.
            if (system == DDL::kImportUnix && value.find_first_of("\"$`\\!") != std::string::npos)
                text = " -d" + DDL::ShellQuote(value);
            else
                text = " -d\"" + value + "\"";
        }
    }
    // Doubling comes last, over the finished option, so it also covers backslashes in a plain
    // database name and those inside quotes. A root certificate C:\c\root.pem comes out as
    // C:\\c\\root.pem. Doing it before the quoting step would change the text that step examines.
    if (GetOutTargetDB().dbmsType == VQDB_DB_POSTGRESQL) {
        std::string doubled;
        for (char c : text)
            doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
        text = doubled;
    }
    return text.c_str();
}

// This and the two methods after it differ only in the PsqlTarget they pass. The command itself is
// put together in PsqlFamilyScriptCommand, so a change there reaches all three products.
Vqe::U8CString Morvane::WriteEnterpriseDBDDLScript(const Vqe::U8CString& name, const Vqe::U8CString& suffix,
                                                   bool title, int)
{
    return DDL::PsqlFamilyScriptCommand(*this, DDL::PsqlTarget::EnterpriseDB, name.c_str(), suffix.c_str(), title);
}

Vqe::U8CString Morvane::WriteGreenplumDDLScript(const Vqe::U8CString& name, const Vqe::U8CString& suffix, bool title,
                                                int)
{
    return DDL::PsqlFamilyScriptCommand(*this, DDL::PsqlTarget::Greenplum, name.c_str(), suffix.c_str(), title);
}

Vqe::U8CString Morvane::WriteVPostgresDDLScript(const Vqe::U8CString& name, const Vqe::U8CString& suffix, bool title,
                                                int)
{
    return DDL::PsqlFamilyScriptCommand(*this, DDL::PsqlTarget::VPostgres, name.c_str(), suffix.c_str(), title);
}

// The three LDI methods share one implementation in the same way, and dataPart is handed on
// unchanged to choose what it writes.
void Morvane::CreateEnterpriseDBLDIScript(Vqe::U8CString dataFile, Vqe::U8CString ldiFile, bool dataPart)
{
    DDL::CreatePsqlFamilyLDIScript(*this, DDL::PsqlTarget::EnterpriseDB, dataFile.c_str(), ldiFile.c_str(), dataPart);
}

void Morvane::CreateGreenplumLDIScript(Vqe::U8CString dataFile, Vqe::U8CString ldiFile, bool dataPart)
{
    DDL::CreatePsqlFamilyLDIScript(*this, DDL::PsqlTarget::Greenplum, dataFile.c_str(), ldiFile.c_str(), dataPart);
}

void Morvane::CreateVPostgresLDIScript(Vqe::U8CString dataFile, Vqe::U8CString ldiFile, bool dataPart)
{
    DDL::CreatePsqlFamilyLDIScript(*this, DDL::PsqlTarget::VPostgres, dataFile.c_str(), ldiFile.c_str(), dataPart);
}
