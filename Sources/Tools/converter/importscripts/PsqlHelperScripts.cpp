// The helper files of the psql-family targets that the general script runs
// in its target steps: the plpgsql language script, the ICU collations of
// case-insensitive data, the extension scripts, and the Netezza DDL
// command. Every word a command line takes from the options (server, user,
// port, database) stays one word of the shell or of cmd.exe.
#include "driver/Morvane.h"

#include "ddl/files/ScriptDialect.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "importscripts/ImportScriptText.h"
#include "output/OutputPaths.h"
#include "passwords/PasswordManger.h"

using namespace ImportScripts;

namespace {

enum class DatabaseWord { SslOption, Plain };

struct ToolCommand {
    const char* section;
    DatabaseWord database;
};

std::string PsqlCommand(Morvane& morvane, const ToolCommand& command)
{
    const short system = morvane.GetImportSystem();
    Vqe::U8CString database, user, password;
    morvane.GetTargetDBLoginInfo(command.section, database, user, password);
    std::string text = DDL::ToolPath(morvane, command.section, "psql.exe", "psql").c_str();
    const std::string server = morvane.GetTargetServerName(command.section).c_str();
    if (!server.empty())
        text += " -h " + DDL::CommandWord(system, server);
    if (!user.IsEmpty())
        text += " -U " + DDL::CommandWord(system, user.c_str());
    // The section's port, or that of /TH=host:port: every psql-family
    // client line names it.
    const std::string port = morvane.GetTargetPort(command.section).c_str();
    if (!port.empty())
        text += " -p " + DDL::CommandWord(system, port);
    if (command.database == DatabaseWord::SslOption)
        text += morvane.WriteDatabaseSSLOption(database).c_str();
    else if (!database.IsEmpty())
        text += " -d " + DDL::CommandWord(system, database.c_str());
    return text;
}

bool Windows(Morvane& morvane)
{
    return morvane.GetImportSystem() == IMPORT_SYSTEM_WINDOWS;
}

std::string Folder(Morvane& morvane)
{
    return morvane.GetDirExportFiles() ? morvane.GetDirExportFiles() : "";
}

std::string PathOf(Morvane& morvane, const std::string& name)
{
    return Vqe::CreatePath(Vqe::U8CString(Folder(morvane)), Vqe::U8CString(name)).str();
}

// The language runner and its SQL file; `finishing` adds the exit-code
// line of the PostgreSQL form, `orReplace` the OR REPLACE of servers after
// 8.
void WriteLanguageScripts(Morvane& morvane, const std::string& command, bool postgresqlForm, bool orReplace)
{
    const bool windows = Windows(morvane);
    const DDL::ScriptDialect& dialect = DDL::ScriptDialect::For(morvane.GetImportSystem());
    std::string runner = command + " --file create_lang.sql >> crt_plpgsql.log";
    if (postgresqlForm)
        runner += std::string("\n\necho Finishing create language script import with exit code ") +
                  dialect.LastExitCode() + "\n\n";
    else
        runner += "\n";
    runner += dialect.Comment("End script");
    const std::string name = std::string("create_lang") + dialect.Extension();
    const std::string path = PathOf(morvane, name);
    if (WriteScriptFile(morvane, path, runner, PlainFileMode(postgresqlForm && !windows), "Creating language file") &&
        postgresqlForm && !windows)
        MakeExecutable(path);
    WriteScriptFile(morvane, PathOf(morvane, "create_lang.sql"),
                    Printf("CREATE%s LANGUAGE plpgsql; \n", orReplace ? " OR REPLACE" : ""), PlainFileMode(false),
                    "Creating language sql file");
}

bool AboveEight(std::int64_t major)
{
    return static_cast<std::uint64_t>(major) > 8;
}

} // namespace

void Morvane::CreatePostgreSQLLanguageScript(const char* section)
{
    const std::string command = PsqlCommand(*this, {section ? section : "postgre", DatabaseWord::SslOption});
    WriteLanguageScripts(*this, command, true, AboveEight(GetOutTargetDB().majorVersion));
}

void Morvane::CreateEnterpriseDBLanguageScript()
{
    const std::string command = PsqlCommand(*this, {"enterprisedb", DatabaseWord::SslOption});
    WriteLanguageScripts(*this, command, false, AboveEight(GetOutTargetDB().majorVersion));
}

void Morvane::CreateGreenplumLanguageScript()
{
    const std::string command = PsqlCommand(*this, {"greenplum", DatabaseWord::SslOption});
    WriteLanguageScripts(*this, command, false, false);
}

void Morvane::CreateVPostgresLanguageScript()
{
    const std::string command = PsqlCommand(*this, {"vpostgres", DatabaseWord::Plain});
    WriteLanguageScripts(*this, command, false, false);
}

void Morvane::CreatePostgreSQLCollationScript()
{
    static const char* const kCollations =
        "CREATE COLLATION IF NOT EXISTS mvcol_ci_nondet (provider = icu, locale = 'und-u-ks-level2', deterministic = "
        "false);\nCREATE COLLATION IF NOT EXISTS mvcol_ci_det(provider = icu, locale = 'und-u-ks-level2', "
        "deterministic = true); ";
    WriteScriptFile(*this, PathOf(*this, "create_collation.sql"), kCollations, PlainFileMode(false),
                    "Creating collation file");
}

reading::SchemaPlacement Morvane::EnumPlacement() const
{
    return [this](const std::string& schema, const std::string& name) {
        return PlacedSchema(Vqe::U8CString(schema.c_str()), Vqe::U8CString(name.c_str())).str();
    };
}

bool Morvane::CreatePostgreSQLEnumTypesScript()
{
    if (m_inSourceDB.dbmsType != VQDB_DB_POSTGRESQL ||
        (m_sourceEnums.empty() && m_sourceComposites.empty() && m_sourceDomains.empty()))
        return false;
    // The enumerated types first: a domain or a composite type's attribute
    // may take one.
    const std::string text = reading::PostgresEnumScript(m_sourceEnums, m_readSchemas, EnumPlacement()) +
                             reading::PostgresDomainScript(m_sourceDomains, m_readSchemas, EnumPlacement()) +
                             reading::PostgresCompositeScript(m_sourceComposites, m_readSchemas, EnumPlacement());
    if (text.empty())
        return false;
    return WriteScriptFile(*this, PathOf(*this, "create_types.sql"), text, PlainFileMode(false),
                           "Creating the enumerated types file");
}

std::vector<std::pair<std::string, std::string>> Morvane::CreatePostgreSQLPropertiesScripts()
{
    std::vector<std::pair<std::string, std::string>> written;
    if (m_inSourceDB.dbmsType != VQDB_DB_POSTGRESQL)
        return written;
    // Tables first: a view's or a trigger's step runs after the tables'.
    for (const char* kind : {"table", "view", "trigger"}) {
        const auto part = m_carriedProperties.find(kind);
        if (part == m_carriedProperties.end() || part->second.empty())
            continue;
        const std::string name = std::string(kind) == "table" ? "set_properties" : "set_" + std::string(kind) + "_properties";
        if (!WriteScriptFile(*this, PathOf(*this, name + ".sql"), part->second, PlainFileMode(false),
                             ("Creating the " + std::string(kind) + " properties file").c_str()))
            return {};
        written.emplace_back(kind, name);
    }
    return written;
}

void Morvane::CreatePostgreSQLCreateExtScript(const char* name, const char* section)
{
    if (!name)
        return;
    const bool windows = Windows(*this);
    const DDL::ScriptDialect& dialect = DDL::ScriptDialect::For(GetImportSystem());
    const std::string command = PsqlCommand(*this, {section ? section : "postgre", DatabaseWord::SslOption});
    std::string text;
    if (windows)
        text += "@echo off\nif %MORVANE_CMD_ECHO%==on (@echo on)\n";
    text += "echo Importing create extension script to PostgreSQL\n";
    if (GetGenerateVersionTimestamp())
        text += dialect.GeneratedBy(GetSignVerInfo().c_str(), GetEndTime()) + "\n";
    // The command files' rule of hyphens, in both dialects.
    text += dialect.Remark() + std::string(kCmdSeparator) + "\n\n";
    text += command + " --file " + dialect.Word(std::string(name) + ".sql") + " >> " +
            dialect.Word(std::string(name) + ".log") + "\n";
    text += std::string("\necho Finishing create extension script import with exit code ") + dialect.LastExitCode() +
            "\n";
    text += "\n" + dialect.Comment("End script");
    const std::string path = PathOf(*this, std::string(name) + dialect.Extension());
    if (WriteScriptFile(*this, path, text, PlainFileMode(!windows), "Creating extension file") && !windows)
        MakeExecutable(path);
}

Vqe::U8CString Morvane::WriteNetezzaDDLScript(const Vqe::U8CString& name, const Vqe::U8CString& suffix, bool title,
                                              int)
{
    const short system = GetImportSystem();
    const bool unix = system == IMPORT_SYSTEM_UNIX;
    Vqe::U8CString database, user, password;
    GetTargetDBLoginInfo("netezza", database, user, password);
    std::string text;
    if (title)
        text += "the Netezza command line utility\n\n";
    text += DDL::ToolPath(*this, "netezza", "nzsql.exe", "nzsql").c_str();
    const std::string server = GetTargetServerName("netezza").c_str();
    if (!server.empty())
        text += " -host " + DDL::CommandWord(system, server);
    if (!user.IsEmpty())
        text += " -u " + DDL::CommandWord(system, user.c_str());
    const std::string port = GetTargetPort("netezza").c_str();
    if (!port.empty())
        text += " -p " + DDL::CommandWord(system, port);
    if (!database.IsEmpty())
        text += " -d " + DDL::CommandWord(system, database.c_str());
    std::string script = std::string(name.c_str()) + suffix.c_str() + ".sql";
    std::string log = std::string(name.c_str()) + ".log";
    if (unix) {
        script = GetDataFilePath(script.c_str()).c_str();
        log = GetDataFilePath(log.c_str()).c_str();
    }
    text += " -f " + DDL::CommandWord(system, script) + " -o " + DDL::CommandWord(system, log);
    // nzsql takes the password from NZ_PASSWORD, which the password file
    // sets; the piece is empty so no password stands on the command line.
    if (std::shared_ptr<PasswordManger> passwords = GetPasswordManger())
        text += passwords->GetNetezzaPassordScript().c_str();
    return text.c_str();
}
