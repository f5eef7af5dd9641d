// What the psql, mysql, Ingres and Informix writers share: the client
// tool's path, the names of a table's script, log and command files as they
// stand in a command line, the walk over the data-file parts, SQL literals
// for file names, and the log line of a command file that cannot be made.
//
// Names come from the source database and from the user's folders, so every
// word a writer puts into a command line or a SQL literal goes through
// CommandWord or one of the literal functions here: a name with a quote, a
// blank or a shell character stays one word and runs nothing.
#pragma once

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class IColumnDescription;
class IDataExporter;
class IMorvaneInternal;
class IVQDBObjectInfo;

namespace DDL {

// The import systems of the run (GetImportSystem).
inline constexpr short kImportWindows = 1;
inline constexpr short kImportUnix = 2;

// The columns the table's data file holds, in their order: those up to the
// last one not skipped that are not excluded. None without an exporter.
std::vector<std::shared_ptr<IColumnDescription>> LoadedColumns(const IDataExporter* exporter);

// The line a DDL script's commands open with when the script asks for it:
// the client by name ("the Solid command line utility"), then a blank line;
// nothing otherwise.
std::string Announcement(bool announce, const std::string& client);

// Command prefix, then the tool under the section's "bin" folder; the Unix
// name of the tool on the Unix import system.
Vqe::U8CString ToolPath(IMorvaneInternal& host, const char* section, const char* windowsTool,
                        const char* unixTool);

// base + suffix + "." + extension, in double quotes when a blank stands
// after its first character.
Vqe::U8CString EncloseObject(const char* base, const char* suffix, const char* extension);

// One word of a command line: as it is when every character is one of
// [A-Za-z0-9_./:=@+-]; otherwise single-quoted for a shell script, or
// double-quoted with % doubled for a Windows command file.
std::string CommandWord(short importSystem, const std::string& text);
// The script or log file of a DDL command as one command word.
std::string FileWord(short importSystem, const char* base, const char* suffix, const char* extension);
// The body of a double-quoted word of the import system's script: for the
// shell \ " $ ` escaped, for cmd % doubled.
std::string InDoubleQuotes(short importSystem, const std::string& text);

// The --delimiter option of a DDL script's client line (mysql, and the
// Ingres client, which reads it alike): none for code objects (types 6 to
// 9) or the plain semicolon, "//" for synonyms on servers after 4 when the
// run asks for it, else the run's statement delimiter as one word.
Vqe::U8CString ClientDelimiterOption(IMorvaneInternal& host, int objectType);

// The body of a single-quoted SQL literal: ' doubled.
std::string SqlLiteral(const std::string& text);
// The same for the MySQL family, which also reads \ as an escape.
std::string MySqlLiteral(const std::string& text);
// A whole PostgreSQL string constant of the text (E'...', ' and \ doubled),
// which reads the same whatever standard_conforming_strings says.
std::string PgLiteral(const std::string& text);

// The value of a character-set option (`option` names it) as LOAD DATA's
// CHARACTER SET takes it: letters, digits and underscores only; anything
// else throws, naming the option.
std::string CharacterSetName(const std::string& option, const std::string& value);

// A marker or delimiter as the load tools' options and clauses spell it
// (bcp's -t and -r, SQL*Loader's "str"): no raw line break, CR left out
// and LF written as \n.
std::string LineBreaksEscaped(const std::string& text);

// The command file beside a data file: a final ".txt" cut, then `extension`.
std::string ControlFileName(const std::string& dataFile, const char* extension = ".ldi");

// The command file of the two pieces of the current table's one data file:
// "<stem>_pieces.ldi", named among the run's files the first time, so that
// no object's file has that name, and kept with the table.
std::string PiecesControlFile(IMorvaneInternal& host, const std::string& dataFile);

// Whether the target's SQL files open with a header that holds the password
// (an Informix target's CONNECT): such files are the owner's alone (0600).
bool SqlFilesHoldAPassword(IMorvaneInternal& host);

// Walks the data-file parts of the current table, then its conflict file
// when the run writes one and `withConflict` is set. `visit` gets the data
// file's name and whether it is the conflict file. The current part is the
// same afterwards.
void WalkDataParts(IMorvaneInternal& host, bool withConflict,
                   const std::function<void(const std::string& dataFile, bool conflict)>& visit);

// Walks the data-file parts of the current table, then the parts of its
// conflict file, numbered on from the data parts, and, when the run writes
// one, the conflict file past them. `visit` gets the data file's name and
// whether it is a conflict file. The current part is the last afterwards.
void WalkDataAndConflictParts(IMorvaneInternal& host,
                              const std::function<void(const std::string& dataFile, bool conflict)>& visit);

// The target's login for a section, read once for a command line: the
// database, user and password the run gives (GetTargetDBLoginInfo), and
// the server and port.
struct TargetLogin {
    std::string database;
    std::string user;
    std::string password;
    std::string server;
    std::string port;
};
TargetLogin ReadTargetLogin(IMorvaneInternal& host, const char* section);

// One option of a client line: its flag as the line spells it (" -h ",
// " --host=") and its value, which the line carries as one command word.
struct OptionWord {
    const char* flag;
    const std::string& value;
};
// The options whose value is set, in the order given.
std::string SetOptions(short importSystem, std::initializer_list<OptionWord> options);

// The login options of a psql-family client line: " -h <server>",
// " -U <user>" and " -p <port>", each only when set.
std::string PsqlLoginOptions(short importSystem, const TargetLogin& login);

// The current table's name as the target's SQL names it (schema and table,
// translated), and the same as the run's scripts spell it (TranslateScript).
std::string TargetTableName(IMorvaneInternal& host);
std::string ScriptTableName(IMorvaneInternal& host);

// The current table's load lines as its import script holds them, for a
// target of the MySQL family or PostgreSQL: the writer's `text` through the
// rules' script translation, then the last look at them
// (CheckLoadScriptWords). Lines the rules changed, or gave back empty, are
// refused with a RefusedScript: the table fails by name and its import
// script is not written, so that no shell runs what the rules made of a
// name.
Vqe::U8CString CheckedLoadLines(IMorvaneInternal& host, const std::string& text);

// The last look at the current table's load file `path` (its LOAD DATA or
// \COPY command) for a target of the MySQL family (`mySqlFamily`) or
// PostgreSQL, as at the table's script: the table's schema and name in the
// other family's quoting are refused with a std::runtime_error that names
// the file and the name, and the file is not written.
void CheckLoadFileQuoting(IMorvaneInternal& host, const std::string& path, const std::string& text, bool mySqlFamily);

// The names an object's scripts may give it where the rules place and
// spell it: its schema and name as the source gives them, the schema or
// database the run places its objects in (/OSN), and the parts of the
// project's target name for it.
std::vector<std::string> PlacedObjectNames(IMorvaneInternal& host, const std::shared_ptr<IVQDBObjectInfo>& object);

// The dbaccess command of the Informix family (Informix, GBase, SeaBase)
// that runs `fileWord`: "<tool> <database> <file>" for a plain local login
// (a database, no user, no server), else "<tool> - <file>", where the
// script's own CONNECT chooses the database.
std::string DbAccessCommand(IMorvaneInternal& host, const char* section, const std::string& fileWord);

// The client character set statement a converted file of SQL or a data
// file of INSERT statements opens with for a MySQL-family target, the
// scripts' own (GetHeaderCommandsForSQLfiles) followed by a space, to stand
// in front of the file's first line on that line: the line numbers the
// client and the import's log give for a refused statement stay the
// file's own. Empty for the other targets.
std::string OpeningOnFirstLine(IMorvaneInternal& host);

// The script with the opening put in front of its first line. The mysql
// client takes a DELIMITER command only at a line's start: a script that
// opens with such lines gets the opening in front of the first line after
// them, ended by the delimiter they set, so that they stay commands.
std::string WithOpeningOnFirstLine(const std::string& opening, const std::string& script);

// Where WithOpeningOnFirstLine puts the opening into the script (a byte
// offset, at a line's start or the script's end) and what it puts there;
// no text where it puts none. A writer of a long script writes the text
// between its two parts, where the script with it would stand whole once
// more beside the script.
struct OpeningPlace {
    std::size_t at = 0;
    std::string text;
};
OpeningPlace OpeningOnFirstLinePlace(const std::string& opening, const std::string& script);

// The error line of a command file that could not be written, with the OS
// error; the command that names the file is written all the same.
void LogControlFileFailure(IMorvaneInternal& host, const char* context);

// Writes a control file whole (never half a file); on failure logs the
// context line. `secret` files are readable by their owner alone.
bool WriteControlFile(IMorvaneInternal& host, const std::string& path, const Vqe::U8CString& text,
                      const char* context, bool secret = false);

// A name as a comment or an echo line shows it: every control character
// written as an escape (\n, \r, \t, \x01), so that the name cannot end the
// comment's line and start a command or a statement of its own; "*/"
// becomes "*\/" for the block comments.
std::string ShownName(const std::string& text);

// Whether the current table's name (schema or table, as the catalogue
// stores it) holds a line break. psql's \COPY and the client's LOAD DATA
// command lines cannot carry one: the writers then write no load command
// for the table, and the DDL generator fails it with a message that names it.
bool TableNameHoldsLineBreak(IMorvaneInternal& host);
// The message of such a table.
inline constexpr const char* kLineBreakInName = "name holds a line break: load it by hand";
// The echo line a writer writes instead of the load command of such a
// table.
std::string NotLoadedLine(short importSystem);

} // namespace DDL

namespace DDL {

// The redirection " < password.info" of a psql line, or nothing, as the
// run's password manager decides for the section (null: "postgre"). Every
// psql-family writer asks here, so the rule is held in one place.
Vqe::U8CString PsqlPasswordRedirect(IMorvaneInternal& host, const char* section = nullptr);

} // namespace DDL

namespace DDL {

// The character set in which every MySQL-family client a generated script
// starts reads and writes: the scripts and data files hold UTF-8 whatever
// the locale, and the client's own default (latin1 without a UTF-8 locale,
// or the server's three-byte "utf8") would store each non-ASCII byte of a
// name, a default or a row as a character of its own, or refuse a
// character beyond U+FFFF. "utf8mb4" wherever the server knows it (MariaDB,
// MySQL from 5.5 on, a target of no version), "utf8" before.
const char* MySqlClientCharacterSet(const DB_VERSION_INFO& target);
// The statement that opens every .sql file such a client runs, so that a
// file run by hand, or by a client of other options, is read the same way.
std::string MySqlClientCharacterSetStatement(const DB_VERSION_INFO& target);

} // namespace DDL
