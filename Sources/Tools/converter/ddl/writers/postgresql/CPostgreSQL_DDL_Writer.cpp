#include "ddl/writers/postgresql/CPostgreSQL_DDL_Writer.h"

#include "dbms/VQDBObjectTypes.h"
#include "ddl/dispatch/WriterRegistry.h"
#include "ddl/files/ScriptDialect.h"
#include "ddl/writers/CCommon_DDL_Writer.h"
#include "ddl/writers/conventions/FreshPlaces.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "ddl/writers/postgresql/KeyIndexes.h"
#include "ddl/writers/postgresql/TransactionBlocks.h"
#include "files/WholeFile.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "encoding/SystemEncoding.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/StrColDelimiter.h"
#include "output/OutputPaths.h"
#include "platform/Compat.h"
#include "reader/OptionDefaultValues.h"
#include "runtime/rules/Compressor.h"

#include <strings.h>
#include <utility>
#include <vector>

namespace DDL {

const char* PostgreSQLClientEncoding(unsigned codePage)
{
    static const std::pair<unsigned, const char*> table[] = {
        {866, "WIN866"},     {874, "WIN874"},     {932, "SJIS"},       {949, "UHC"},        {950, "BIG5"},
        {1250, "WIN1250"},   {1251, "WIN1251"},   {1252, "WIN1252"},   {1253, "WIN1253"},   {1254, "WIN1254"},
        {1255, "WIN1255"},   {1256, "WIN1256"},   {1257, "WIN1257"},   {1258, "WIN1258"},   {1361, "JOHAB"},
        {20127, "SQL_ASCII"}, {20866, "KOI8R"},   {21866, "KOI8U"},    {28591, "LATIN1"},   {28592, "LATIN2"},
        {28593, "LATIN3"},   {28594, "LATIN4"},   {28595, "ISO_8859_5"}, {28596, "ISO_8859_6"},
        {28597, "ISO_8859_7"}, {28598, "ISO_8859_8"}, {28599, "LATIN5"}, {28603, "LATIN7"}, {28605, "LATIN9"},
        {51932, "EUC_JP"},   {51936, "EUC_CN"},   {51949, "EUC_KR"},   {54936, "GB18030"},  {65001, "UTF8"},
    };
    for (const auto& [page, name] : table)
        if (page == codePage)
            return name;
    return nullptr;
}

namespace {

WriterRegistration registration{"CPostgreSQL_DDL_Writer", PlainWriter<CPostgreSQL_DDL_Writer>()};

} // namespace
} // namespace DDL

void CPostgreSQL_DDL_Writer::WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix,
                                            bool announce, int objectType)
{
    script += WritePostgreSQLDDLScript(name, suffix, announce, objectType);
}

void CPostgreSQL_DDL_Writer::WriteLoadScript(Vqe::U8CString& script)
{
    script += WritePostgreSQLLoadScript();
}

std::string CPostgreSQL_DDL_Writer::ConnectionOptions(const DDL::TargetLogin& login, bool goOn)
{
    // psql goes on after a failed statement and ends with 0: the script's
    // "Exit code" line and the import's summary would read as a success.
    // Stopping at the first error of a file makes the exit code psql's 3.
    // A converted script of a files run is many objects in one file (its
    // foreign keys moved after its last statement): stopping there would
    // leave every statement after a refused one unrun and unnamed. psql
    // goes on through it instead and names each refused statement by its
    // line on its error output, which the import launcher counts as an
    // error each, so the import still fails. No psqlrc is read (-X): psql
    // runs it after the -v settings, so a user's \set ON_ERROR_STOP there
    // would stop the script at its first refused statement, and an
    // ON_ERROR_ROLLBACK would commit the blocks the script's notes name as
    // rolled back.
    const char* stop = goOn ? " -X -v ON_ERROR_STOP=0" : " -X -v ON_ERROR_STOP=1";
    return stop + DDL::PsqlLoginOptions(m_Morvane->GetImportSystem(), login);
}

bool CPostgreSQL_DDL_Writer::FilesRun()
{
    // The run's source is files of SQL (/F) rather than a database: the
    // set-up parts of a run from a database (the collation's) keep the stop.
    const char* source = m_Morvane->GetDatasource();
    return source != nullptr && strcasecmp(source, "FIXED") == 0;
}

Vqe::U8CString CPostgreSQL_DDL_Writer::PasswordRedirect()
{
    // Only "YES" means the server trusts the login; every other value asks
    // the password manager.
    if (m_Morvane->GetIniValueLogic(Section(), "trusted_connection") == 0)
        return {};
    return DDL::PsqlPasswordRedirect(*m_Morvane);
}

Vqe::U8CString CPostgreSQL_DDL_Writer::WritePostgreSQLDDLScript(const char* name, const char* suffix, bool announce,
                                                                int objectType)
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::ScriptDialect& dialect = DDL::ScriptDialect::For(system);
    std::string text = DDL::Announcement(announce, "the PostgreSQL command line utility");
    // psql reads a file in the locale's encoding (SQL_ASCII or LATIN1
    // where none is UTF-8). A table's, a view's or an index's script says
    // "\encoding UTF8" at its top; a converted file of SQL and a data
    // file of INSERT statements are the source's statements and rows
    // alone, whose lines psql's messages name, so the client is told on
    // its line instead.
    const bool insertRows = m_Morvane->GetOutFormat() == INS && suffix && *suffix == '\0' && objectType == -1;
    if (objectType == VQDB_DBO_SCRIPT || insertRows)
        text += dialect.IsCmd() ? "set PGCLIENTENCODING=UTF8\n" : "PGCLIENTENCODING=UTF8 ";
    text += DDL::ToolPath(*m_Morvane, Section(), "psql.exe", "psql").c_str();
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, Section());
    const bool goOn = objectType == VQDB_DBO_SCRIPT && FilesRun();
    const std::string sqlFile = DDL::FileWord(system, name, suffix, "sql");
    const std::string logFile = DDL::FileWord(system, name, "", "log");
    // The part of a script that goes on past a refused statement keeps
    // psql's error output, to end with a failing code when it holds an
    // error; the command file as the shell script does.
    const bool watched = goOn;
    const std::string errFile = DDL::FileWord(system, name, "", "err");
    if (watched && !dialect.IsCmd())
        text = "morvane_log_from=0\ntest -f " + logFile + " && morvane_log_from=$(wc -l < " + logFile + ")\n" + text;
    // The converted script, read once: for the places it creates afresh
    // and for its transaction blocks below. Byte for byte: the script's
    // rows are its own, whatever bytes they hold.
    const std::string base = std::string(name ? name : "") + (suffix ? suffix : "") + ".sql";
    std::string script;
    const bool read = watched && ReadRegularFile(Vqe::CreatePath(m_Morvane->GetDirExportFiles(), base.c_str()).str(),
                                                 script) && !script.empty();
    if (read) {
        // The check stands in a file of its own, which the general script
        // runs before anything of the run is imported (FreshPlaces.h).
        const std::string outSchema = g_INIOptionsDefaultMap.GetValue("DDL", "OUTSCHEMA").str();
        const std::vector<std::string> fresh = DDL::FreshPlacesOf(script, true, {"public", outSchema});
        const std::string part = std::string(name ? name : "") + (suffix ? suffix : "");
        const std::string command =
            std::string(dialect.IsCmd() ? "set PGCLIENTENCODING=UTF8\n" : "PGCLIENTENCODING=UTF8 ") +
            DDL::ToolPath(*m_Morvane, Section(), "psql.exe", "psql").c_str() + ConnectionOptions(login, false) +
            m_Morvane->WriteDatabaseSSLOption(login.database.c_str()).c_str() + " -At --file " +
            DDL::FileWord(system, (part + "_places").c_str(), "", "sql") + PasswordRedirect().c_str();
        text = DDL::WriteFreshPlacesCheck(m_Morvane->GetDirExportFiles(), dialect.IsCmd(), part, base, fresh,
                                          true, command) +
               text;
    }
    text += ConnectionOptions(login, goOn);
    text += m_Morvane->WriteDatabaseSSLOption(login.database.c_str()).c_str();
    text += " --file " + sqlFile + " >> " + logFile;
    if (watched)
        text += " 2> " + errFile;
    text += PasswordRedirect().c_str();
    text += "\n";
    // The script's transaction blocks name their statements when PostgreSQL
    // rolls them back (ddl/writers/postgresql/TransactionBlocks.h); the
    // part's own word on rolled-back blocks is for a script some of whose
    // blocks could not be given the notes.
    bool everyBlockNoted = false;
    if (watched) {
        const Vqe::U8CString path = Vqe::CreatePath(m_Morvane->GetDirExportFiles(), base.c_str());
        if (read) {
            const DDL::NotedBlocks noted = DDL::NoteTransactionBlocks(std::move(script), base);
            if (noted.blocks == 0 || Vqe::WriteWholeFile(path.str(), noted.text, 0600))
                everyBlockNoted = noted.whole;
        }
    }
    if (watched && dialect.IsCmd()) {
        // The same for cmd.exe: psql's exit code is taken first (a
        // connection that fails is psql's 2), its error output shown, and
        // 3 when it holds an error. find is the command every Windows has
        // that reads a file for a string as grep does, with its exit code
        // (0 when found); the names are the words FileWord quotes for
        // cmd.exe, which reads no operator inside the quotes and gives
        // back each doubled percent sign. No goto: cmd.exe can miss a label
        // of a file whose lines end in a line feed alone. The part ends
        // with the code (DDLGenerator).
        const std::string findError = "find \"ERROR:\" < " + errFile + " > nul\n";
        text += "set morvane_part_exit=%errorlevel%\n"
                "type " + errFile + " 1>&2\n" + findError +
                "if not errorlevel 1 if \"%morvane_part_exit%\"==\"0\" set morvane_part_exit=3\n";
        if (!everyBlockNoted) {
            // Not counted, as the shell script's part counts them: find
            // takes no whole line, and the log holds the query results
            // too. Its own setlocal, before find, which sets the exit code
            // the echo reads: an exclamation mark of a name is shown as it
            // is where delayed expansion is on.
            const std::string said = "psql:" + std::string(name ? name : "") + (suffix ? suffix : "") +
                                     ".sql: ERROR:  any transaction block of the script that held a refused statement "
                                     "was rolled back at its COMMIT: no statement of such a block was imported, "
                                     "those before the refused one included (its log, " +
                                     std::string(name ? name : "") + ".log, shows ROLLBACK for each such block)";
            text += "setlocal disabledelayedexpansion\n" + findError + "if not errorlevel 1 echo " +
                    DDL::ScriptDialect::Cmd().Literal(said) + " 1>&2\nendlocal\n";
        }
        return text.c_str();
    }
    if (watched) {
        // psql that goes on past a refused statement ends with 0 whatever
        // it refused, and a statement that ran inside a transaction block
        // which a later refused statement aborted is rolled back at the
        // block's COMMIT without a word on the error output (the COMMIT's
        // tag in the log is ROLLBACK). The part keeps psql's error output,
        // shows it, ends with 3 when it holds an error, and names every
        // block that was rolled back, so that neither the launcher nor a
        // user who runs the part by hand takes the script for imported.
        text += "morvane_part_exit=$?\n"
                "cat " + errFile + " >&2\n"
                "if grep -q 'ERROR:' " + errFile + "; then\n"
                "    test $morvane_part_exit -ne 0 || morvane_part_exit=3\n"
                + std::string(everyBlockNoted ? "" :
                "    morvane_rolled_back=$(tail -n +$((morvane_log_from + 1)) " + logFile + " | grep -cx ROLLBACK)\n"
                "    if test \"$morvane_rolled_back\" -gt 0; then\n"
                "        echo 'psql:'" + sqlFile + "': ERROR:  '\"$morvane_rolled_back\"' transaction block(s) of the "
                "script rolled back at their COMMIT after a refused statement: no statement of such a block was "
                "imported, those before the refused one included (its log, '" + logFile + "', shows ROLLBACK for "
                "each block)' >&2\n"
                "    fi\n") +
                "fi\n"
                "\necho Exit code = $morvane_part_exit\n";
        return text.c_str();
    }
    if (!dialect.IsCmd())
        text += std::string("\necho Exit code = ") + dialect.LastExitCode() + "\n";
    else if (objectType == -1 || objectType == 0)
        text += std::string("\nset /A exit_code+=") + dialect.LastExitCode();
    return text.c_str();
}

Vqe::U8CString CPostgreSQL_DDL_Writer::WritePostgreSQLLoadScript()
{
    const short system = m_Morvane->GetImportSystem();
    const DDL::ScriptDialect& dialect = DDL::ScriptDialect::For(system);
    const Vqe::U8CString tool = DDL::ToolPath(*m_Morvane, Section(), "psql.exe", "psql");
    const DDL::TargetLogin login = DDL::ReadTargetLogin(*m_Morvane, Section());
    std::string text = "the PostgreSQL COPY command\n\n";
    if (DDL::TableNameHoldsLineBreak(*m_Morvane))
        return (text + DDL::NotLoadedLine(system)).c_str();

    // The data files load in one lane, the delimiter-conflict files in
    // another: both COPY into the table, which two sessions may do at once.
    std::string lanes[2];
    std::vector<std::string> dataFiles;
    const std::string client = tool.c_str() + ConnectionOptions(login, false) +
                               m_Morvane->WriteDatabaseSSLOption(login.database.c_str()).c_str();
    DDL::WalkDataAndConflictParts(*m_Morvane, [&](const std::string& dataFile, bool conflict) {
        const std::string ldi = DDL::ControlFileName(dataFile);
        std::string& lane = lanes[conflict ? 1 : 0];
        lane += client;
        lane += " --file " + DDL::CommandWord(system, ldi);
        lane += PasswordRedirect().c_str();
        lane += dialect.IsCmd() ? std::string("\n\nset /A exit_code+=") + dialect.LastExitCode() + "\n\n"
                                : std::string("\necho Exit code = ") + dialect.LastExitCode() + "\n";
        CreatePostgreLDIScript(dataFile, ldi);
        if (!conflict)
            dataFiles.push_back(dataFile);
    });
    // One data file (the data in one part) may load in two pieces side by
    // side; a client that takes its password on its input cannot.
    if (!dialect.IsCmd() && dataFiles.size() == 1 && PasswordRedirect().IsEmpty()) {
        const std::string pieces = DDL::PiecesControlFile(*m_Morvane, dataFiles[0]);
        CreatePostgreLDIScript(dataFiles[0], pieces, true);
        lanes[0] = DDL::DataInTwoPieces(DDL::CommandWord(system, m_Morvane->GetDataFilePath(dataFiles[0].c_str()).c_str()),
                                        client + " --file " + DDL::CommandWord(system, pieces), lanes[0]);
    }
    if (dialect.IsCmd() || lanes[0].empty() || lanes[1].empty())
        return DDL::CheckedLoadLines(*m_Morvane, text + lanes[0] + lanes[1]);
    text += DDL::SideBySideSteps(lanes[0], lanes[1]);
    return DDL::CheckedLoadLines(*m_Morvane, text);
}

void CPostgreSQL_DDL_Writer::CreatePostgreLDIScript(const std::string& dataFile, const std::string& ldiFile,
                                                    bool fromInput)
{
    const StrColDelimiter* delimiter = m_Morvane->GetDelim();
    const std::string lineEnd = delimiter ? delimiter->m_lineDelimiter : "\n";
    std::string text;
    // The \COPY line names the table in UTF-8, and a data file written
    // in UTF-8 is read so whatever the locale psql runs in.
    if (const char* encoding = DDL::PostgreSQLClientEncoding(Vqe::Compat::GetACP()))
        text += std::string("\\encoding ") + encoding + lineEnd;
    else if (m_Morvane->IsExportInUtf8())
        text += "\\encoding UTF8" + lineEnd;
    std::string clause;
    if (m_Morvane->IsExportInUtf8()) {
        const DB_VERSION_INFO target = m_Morvane->GetOutTargetDB();
        const bool old = target.majorVersion < 8 || (target.majorVersion == 8 && target.minorVersion == 0);
        clause = old ? " ENCODING 'UNICODE' " : " ENCODING 'UTF8' ";
    }
    const std::string table = DDL::CopyTableName(*m_Morvane, m_Morvane->GetCurrentObject());
    const std::string dataPath = m_Morvane->GetDataFilePath(dataFile.c_str()).c_str();
    const std::string options = "     WITH" + clause + "      DELIMITER AS '" +
                                DDL::SqlLiteral(delimiter ? delimiter->m_colDelimiterText : "") + "'";
    text += "\\COPY " + table + " FROM " + (fromInput ? std::string("pstdin") : "'" + DDL::SqlLiteral(dataPath) + "'") +
            options + lineEnd;
    std::string translated = m_Morvane->TranslateScript(text.c_str()).str();
    if (fromInput) {
        // A piece's script: its \COPY, with the table and options as the
        // translation gave them, inside the load that keeps the two pieces
        // together (see PieceLoad).
        const std::size_t copy = translated.find("\\COPY ");
        const std::size_t from = translated.find(" FROM pstdin", copy);
        const std::size_t end = translated.find(lineEnd, from);
        if (copy != std::string::npos && from != std::string::npos && end != std::string::npos)
            translated = translated.substr(0, copy) +
                         DDL::PieceLoad(translated.substr(copy + 6, from - copy - 6),
                                        translated.substr(from + 12, end - from - 12), lineEnd) +
                         translated.substr(end + lineEnd.size());
    }
    // The last look at the load file, as at the MySQL family's: the table's
    // names stand in PostgreSQL's double quotes or bare, never in the MySQL
    // family's back quotes (which PostgreSQL does not read as a name),
    // whatever the rules did. A refused load file fails its table's import
    // script by name.
    const std::string path = Vqe::CreatePath(m_Morvane->GetDir(), ldiFile.c_str(), false).c_str();
    DDL::CheckLoadFileQuoting(*m_Morvane, path, translated, false);
    const Vqe::U8CString bytes = Vqe::UTF8ToSystem(Vqe::U8CString(translated.c_str()));
    DDL::WriteControlFile(*m_Morvane, path, bytes, "Creating LOAD DATA command file");
}
