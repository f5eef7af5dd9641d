// The parts that the Unix shell script and the Windows command file write
// alike: the usage entries, the type sections, the initialization objects,
// the password step's condition and the per-table script names.
#pragma once

#include "ddl/files/ScriptDialect.h"
#include "driver/ITablesExporter.h"
#include "importscripts/ImportScriptText.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "strings/U8CString.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Morvane;
class IVQDBTableInfo;
class IVQDBDatabaseSession;

namespace ImportScripts {

// The head of the general script's usage text: the rule, "How to use this
// script:", one entry for each word the script takes in the run, and the
// words of the object types.
std::string GeneralScriptUsage(const DDL::ScriptDialect& dialect, const std::string& shownName, bool noDDL,
                               unsigned long totalTables, short importOrder);

// The words that choose object types in both general scripts' arguments.
extern const char* const kObjectTypeWords[6];
// The words of both general scripts' arguments that choose table steps:
// each is handed on to the per-table scripts.
extern const char* const kTableStepWords[5];

// The PostgreSQL extensions a session option asks for: the option, the
// echo line before the step and the script's base name.
struct PostgreSqlExtension {
    const char* option;
    const char* echo;
    const char* script;
};
extern const PostgreSqlExtension kPostgreSqlExtensions[3];

// One target step of a general script: its echo line and the script it
// calls (base name). The shell script sends the step's client output to
// the launcher (`clientOutput`) and closes most steps with a rule.
struct TargetStep {
    const char* echo;
    std::string script;
    bool clientOutput;
    bool ruleAfter;
    // The kind word (table, view, trigger) whose import flag the step waits
    // for; empty for a step of every run.
    std::string kind = {};
};
// The psql-family target steps that come before the objects: the plpgsql
// language script, the source's enumerated types (before the tables whose
// columns use them), the collations of case-insensitive data and the
// extensions the session asks for. Writes the scripts the steps call, in
// the dialect's form, and returns the steps in order; none for other
// targets.
std::vector<TargetStep> PsqlFamilyTargetSteps(Morvane& morvane, const DDL::ScriptDialect& dialect);

// The psql-family steps that come after every object: PostgreSQL into
// PostgreSQL, the table, view and trigger properties the writers leave out,
// set once the rows are loaded and the triggers made (a trigger's state
// must not change what the load writes).
std::vector<TargetStep> PsqlFamilyClosingSteps(Morvane& morvane, const DDL::ScriptDialect& dialect);

// A text option of the run's session; empty without a session.
std::string SessionText(const std::shared_ptr<IVQDBDatabaseSession>& session, const char* name);

// The objects of types 0 to 16 marked for the import initialization, each
// type after the previous ones, ordered by dependency; without the
// functions and triggers (types 7 and 8) when `withoutFunctionsAndTriggers`.
VQDBObjectInfoList InitializationObjects(Morvane& morvane, bool withoutFunctionsAndTriggers = false);

// One object type's section: its objects outside the initialization, in
// dependency order, up to the last object of that very type.
void WriteTypeSection(Morvane& morvane, int type, Vqe::U8CString& text, const char* extension, const char* prefix,
                      const char* afterLine, const char* separator, const char* commentMark);

// The type sections that both general scripts write after the target
// steps, through `section`: the defaults (11) of a run between Sybase ASE
// and SQL Server, the rules (10) of a Sybase or SQL Server target, the
// user-defined types (12) and a PostgreSQL target's sequences (5), each
// only when the run has objects of the type.
void WriteObjectTypeSections(Morvane& morvane, const std::function<void(int)>& section);

// The script base names of the converted tables whose foreign keys have a
// script of their own, in list order; none in a run without DDL. The
// command file leaves out the tables a replication run skips
// (`skipReplicated`), as it leaves out their table calls.
std::vector<std::string> ForeignKeyTableScripts(Morvane& morvane, const ITablesExporter::TableList& tables,
                                                bool skipReplicated);

// The value of one of the object's catalogue attributes; empty when it has
// none.
std::string ObjectAttribute(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name);

// Whether a foreign key of another table of `tables` (one with a foreign
// key script) refers to `table`; by the source's schema and table names.
bool ReferredToByAnotherTable(Morvane& morvane, const ITablesExporter::TableList& tables,
                              const std::shared_ptr<IVQDBTableInfo>& table);

// Which of a table's own indexes (not its primary key or a unique
// constraint: SQLite keeps a UNIQUE as such an index) a foreign key that
// refers to the table needs: PostgreSQL's keys a unique index of exactly
// the key's columns, InnoDB's any index whose first columns they are.
enum class KeyIndexNeed { UniqueOfTheColumns, AnyLeadingWithTheColumns };

// Whether a foreign key of another table of `tables` refers to columns
// that one of the table's own indexes holds as `need` says, which must
// then be built before the key is added.
bool ReferredToThroughAnIndex(Morvane& morvane, const ITablesExporter::TableList& tables,
                              const std::shared_ptr<IVQDBTableInfo>& table, KeyIndexNeed need);

// The words of the general scripts that add the foreign keys once every
// table is loaded: the words that create the tables' keys in the import
// order `importOrder`. In the Fast order the word table makes the tables
// without their keys, which a foreign key needs on the table it refers to.
std::vector<const char*> ForeignKeyWords(short importOrder);

// True when the run wrote password_info.sh / .bat for the target: its login
// is not trusted, it has a password and, for the psql family when
// `versionRule` holds, the target version is not below 8.1.4.
bool PasswordStepWanted(Morvane& morvane, const PasswordTarget& target, bool versionRule);

// The per-table script base name that the table export recorded; throws -1
// after an error line naming the table when there is none.
std::string TableScriptName(Morvane& morvane, const std::shared_ptr<IVQDBTableInfo>& table);

// Writes the general script whole; on failure logs the error line of
// `action` and removes a stale script of that name, so no launcher runs an
// old one. True when written.
bool WriteGeneralScript(Morvane& morvane, const std::string& path, const std::string& text, bool shell,
                        const char* action);

// Debian's psql is its wrapper of the installed clients, a Perl program
// whose start costs tens of milliseconds, and the run starts psql many
// times, most of them on the way of the largest table's load. Told a host
// (as every psql line of the run is, the target's server being named) the
// wrapper runs the newest installed psql with PGSYSCONFDIR defaulting to
// its folder; so does the function the run calls psql through, which the
// table scripts, sourced by this one, call too. A psql that is not the
// wrapper, or a client named by a path, is run as it is. These are the
// general script's lines that define that function.
std::string DirectPsql();

// The lines of the general shell script that run the check of every file
// of SQL of the run that creates schemas or databases afresh (ddl/writers/
// conventions/FreshPlaces.h), before the first part of the run imports
// anything: where any place stands the import ends there with 1 and
// nothing of any file has run, not only nothing of that file and after
// it. Once every check passed the parts leave theirs to it. Empty where no
// file of the run has a check. (No general command file is written for a
// run of files of SQL.)
std::string FreshPlacesChecks(Morvane& morvane);

} // namespace ImportScripts
