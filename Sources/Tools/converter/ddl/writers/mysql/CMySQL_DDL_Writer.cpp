#include "ddl/writers/mysql/CMySQL_DDL_Writer.h"
#include "ddl/writers/mysql/CheckedForeignKeys.h"

#include "dbms/VQDBObjectTypes.h"
#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/writers/conventions/FreshPlaces.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "files/WholeFile.h"
#include "output/OutputPaths.h"
#include "runtime/rules/Compressor.h"
#include "interfaces/IMorvaneInternal.h"
#include "reader/OptionDefaultValues.h"
#include "runtime/logging/LogWrapper.h"

#include <cctype>
#include <charconv>
#include <strings.h>

namespace DDL {

const char* const g_MysqlAuthPluginValues[4] = {"mysql_native_password", "caching_sha2_password",
                                                "mysql_old_password", "sha256_password"};
const MySQLDataLoadOption g_MySQLDataLoadOption[3] = {{0, "", "Default"}, {1, "Replace", "Replace"},
                                                      {2, "Ignore", "Ignore"}};

namespace {

WriterRegistration mysql{"CMySQL_DDL_Writer", PlainWriter<CMySQL_DDL_Writer>()};
WriterRegistration mariadb{"CMariaDB_DDL_Writer", PlainWriter<CMariaDB_DDL_Writer>()};

} // namespace
} // namespace DDL

namespace {

// MySQL and SingleStore take the authentication plug-in, the client
// character set and the user's own options; MariaDB's load line asks for
// local files.
constexpr CMySQL_base_DDL_Writer::ClientForm kMySqlClient{true, true, false, false};
constexpr CMySQL_base_DDL_Writer::ClientForm kMariaDbClient{false, false, true, true};

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string CMySQL_base_DDL_Writer::AuthenticationOption()
{
    const std::string text = SessionText("DEFAULT_AUTH_PLUGIN");
    if (text.empty())
        return {};
    int index = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (error != std::errc() || end != text.data() + text.size() || index < 0 || index > 3) {
        CLogWrapper::WriteLogF(TRACE_WARNING, "", 0, 0,
                               "\nDEFAULT_AUTH_PLUGIN \"%s\" names no authentication plug-in; the client's own "
                               "default is used",
                               text.c_str());
        return {};
    }
    return std::string(" --default-auth=") + DDL::g_MysqlAuthPluginValues[index];
}

std::string CMySQL_base_DDL_Writer::HostAndUser(const ClientForm& form, short importSystem,
                                                const DDL::TargetLogin& login)
{
    std::string out;
    if (!login.server.empty())
        out += " --host=" + DDL::CommandWord(importSystem, login.server);
    if (form.authentication)
        out += AuthenticationOption();
    if (!login.user.empty())
        out += " --user=" + DDL::CommandWord(importSystem, login.user);
    return out;
}

void CMySQL_base_DDL_Writer::WriteClientDDLScript(const ClientForm& form, Vqe::U8CString& script, const char* name,
                                                  const char* suffix, bool announce, int objectType)
{
    const short system = m_Morvane->GetImportSystem();
    const char* section = Section();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, section);
    std::string text = DDL::Announcement(announce, "the MySQL command line utility");
    const std::size_t clientAt = text.size();
    text += DDL::ToolPath(*m_Morvane, section, "mysql.exe", "mysql").c_str();
    // Every script, live source or file of SQL, holds its names, literals
    // and rows in UTF-8, whatever the locale the import runs in (see
    // MySqlClientCharacterSet); a CLIENT_CHARACTER_SET the user gives has
    // the last word on the line.
    const bool fromFile = objectType == VQDB_DBO_SCRIPT;
    text += std::string(" --default-character-set=") + DDL::MySqlClientCharacterSet(m_Morvane->GetOutTargetDB());
    text += HostAndUser(form, system, login);
    const std::string clientSet = form.clientOptions ? SessionText("CLIENT_CHARACTER_SET") : std::string();
    if (!clientSet.empty())
        text += " --default-character-set=" + DDL::CommandWord(system, clientSet);
    // A script's INSERTs, and the data file of a run that writes its rows as
    // INSERT statements (the table's file without a suffix), give their
    // keys as the source held them: a 0 in an AUTO_INCREMENT column stays 0
    // (a script's own SET of sql_mode, as mariadb-dump writes, still has the
    // last word).
    const bool insertRows = m_Morvane->GetOutFormat() == INS && suffix && *suffix == '\0' && objectType == -1;
    // A file of SQL's client also lists each statement's warnings, as many
    // as the server keeps, so that the import can tell a value the server
    // changed from a note that changes none (a generated column's value it
    // ignores, as a native load of the same script does).
    if (fromFile || insertRows)
        text += " " + DDL::CommandWord(system, std::string("--init-command=SET SESSION sql_mode = CONCAT_WS(',', "
                                                           "NULLIF(@@SESSION.sql_mode, ''), 'NO_AUTO_VALUE_ON_ZERO')") +
                                                   (fromFile ? ", SESSION max_error_count = 65535" : ""));
    if (fromFile)
        text += " --show-warnings";
    // A stored program's comments are part of the text the server keeps
    // of it: without the option the client strips them on the way.
    const bool program = objectType == VQDB_DBO_STOREDPROCEDURE || objectType == VQDB_DBO_FUNCTION ||
                         objectType == VQDB_DBO_TRIGGER;
    if (m_Morvane->GetIniValueLogic(section, "preserve_comments") == 0 || program)
        text += " --comments";
    if (!login.port.empty())
        text += " --port=" + DDL::CommandWord(system, login.port);
    if (form.clientOptions) {
        // The user's own options, as the user wrote them.
        const std::string own = m_Morvane->GetIniValueString(section, "import_client_options").c_str();
        if (!own.empty())
            text += " " + own;
    }
    text += SslOptions();
    // A converted script's objects are named into the database /OSN names,
    // but what the script leaves unnamed (a view's or a routine's body, an
    // INSERT ... SELECT) is read in the client's database: that is the one
    // the script's own objects are in. So is the table that a data file of
    // INSERT statements names without its database.
    const std::string placed =
        fromFile || insertRows ? g_INIOptionsDefaultMap.GetValue("DDL", "OUTSCHEMA").str() : std::string();
    const std::string& databaseName = placed.empty() ? login.database : placed;
    const std::string database = databaseName.empty() ? std::string() : DDL::CommandWord(system, databaseName);
    if (objectType == DDL::kForeignKeyCheckPartLine) {
        // Stops at the first error, so that its exit code says whether
        // the part passed; the full check after a failed part speaks.
        text += " " + std::string(GetMySQLDelimiterForScript(objectType).c_str()) +
                " --batch \"--init-command=SET @morvane_part = $morvane_fk_part, @morvane_parts = $morvane_fk_parts\" " +
                database + " < " + DDL::FileWord(system, name, suffix, "sql") + " > /dev/null 2>&1";
        script += text.c_str();
        return;
    }
    // A converted file of SQL that creates databases afresh: the target is
    // asked first whether it holds any of them (FreshPlaces.h), by the same
    // client and login, without --force.
    if (fromFile) {
        const std::string base = std::string(name ? name : "") + (suffix ? suffix : "");
        std::string written;
        if (ReadRegularFile(Vqe::CreatePath(m_Morvane->GetDirExportFiles(), (base + ".sql").c_str()).str(), written) &&
            !written.empty()) {
            const std::vector<std::string> fresh = DDL::FreshPlacesOf(written, false, {databaseName});
            const std::string command = text.substr(clientAt) + " --batch --skip-column-names " + database + " < " +
                                        DDL::FileWord(system, (base + "_places").c_str(), "", "sql");
            text = text.substr(0, clientAt) +
                   DDL::WriteFreshPlacesCheck(m_Morvane->GetDirExportFiles(), system != DDL::kImportUnix, base,
                                              base + ".sql", fresh, false, command) +
                   text.substr(clientAt);
        }
    }
    text += " " + std::string(GetMySQLDelimiterForScript(objectType).c_str()) + " --force -vvv " + database + " < " +
            DDL::FileWord(system, name, suffix, "sql") + " >> " + DDL::FileWord(system, name, "", "log");
    script += text.c_str();
}

void CMySQL_base_DDL_Writer::WriteClientLoadScript(const ClientForm& form, Vqe::U8CString& script)
{
    const short system = m_Morvane->GetImportSystem();
    const char* section = Section();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, section);
    std::string connection = DDL::ToolPath(*m_Morvane, section, "mysql.exe", "mysql").c_str();
    // The load's command file names its table and reads the server's
    // warnings in the client's character set, whatever LOAD DATA's own
    // CHARACTER SET says of the rows.
    connection += std::string(" --default-character-set=") + DDL::MySqlClientCharacterSet(m_Morvane->GetOutTargetDB());
    if (form.localInfile)
        connection += " --local-infile";
    connection += HostAndUser(form, system, login);
    if (!login.port.empty())
        connection += " --port=" + DDL::CommandWord(system, login.port);
    connection += SslOptions();
    script += DDL::CheckedLoadLines(
        *m_Morvane, LoadScript(connection, SessionFlag("ENABLE_LOCAL_LOAD"), form.pieces && system == DDL::kImportUnix));
}

void CMySQL_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                       int objectType)
{
    WriteClientDDLScript(kMySqlClient, script, name, suffix, announce, objectType);
}

void CMySQL_DDL_Writer::WriteLoadScript(Vqe::U8CString& script) { WriteClientLoadScript(kMySqlClient, script); }

void CMySQL_DDL_Writer::LDI_loadDataInFile(Vqe::U8CString& scratch, Vqe::U8CString& content,
                                           const Vqe::U8CString& table, const Vqe::U8CString& dataFile)
{
    std::string option = Upper(m_Morvane->GetIniValueString(Section(), "data_load_option").c_str());
    if (!option.empty()) {
        const bool known = option.find("REPLACE") != std::string::npos || option.find("IGNORE") != std::string::npos;
        option = known ? " " + option + "\n" : std::string();
    }
    const std::string local = m_Morvane->GetIniValueLogic(Section(), "import_from_client") == 1 ? "" : " LOCAL";
    scratch = ("LOAD DATA" + local + " INFILE '" + DataFileLiteral(dataFile) + "'\n" + option + " INTO TABLE " +
               table.c_str() + "\n")
                  .c_str();
    content += scratch;
}

void CMySQL_DDL_Writer::LDI_setForeignKeyChecks2(Vqe::U8CString& content, bool)
{
    // After the load and its warnings, a statement of its own: in the
    // load's SET clause the name would be taken for a column.
    content += ForeignKeyChecksOff() ? "\nSET FOREIGN_KEY_CHECKS=1;" : "\n";
}

void CMariaDB_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                         bool announce, int objectType)
{
    WriteClientDDLScript(kMariaDbClient, script, name, suffix, announce, objectType);
}

void CMariaDB_DDL_Writer::WriteLoadScript(Vqe::U8CString& script) { WriteClientLoadScript(kMariaDbClient, script); }

void CMariaDB_DDL_Writer::LDI_loadDataInFile(Vqe::U8CString& scratch, Vqe::U8CString& content,
                                             const Vqe::U8CString& table, const Vqe::U8CString& dataFile)
{
    scratch = ("LOAD DATA LOCAL INFILE '" + DataFileLiteral(dataFile) + "'\n INTO TABLE " + std::string(table.c_str()) +
               "\n")
                  .c_str();
    content += scratch;
}

void CMariaDB_DDL_Writer::LDI_setForeignKeyChecks2(Vqe::U8CString& content, bool)
{
    content += ForeignKeyChecksOff() ? "\nSET FOREIGN_KEY_CHECKS=1;" : "\n";
}
