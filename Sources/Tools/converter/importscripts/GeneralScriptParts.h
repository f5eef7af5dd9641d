// The parts that the Unix shell script and the Windows command file write
// alike: the usage entries, the type sections, the initialization objects,
// the password step's condition and the per-table script names.
#pragma once

#include "ddl/files/ScriptDialect.h"
#include "importscripts/ImportScriptText.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "strings/U8CString.h"

#include <string>
#include <utility>
#include <vector>

class Morvane;
class IVQDBTableInfo;

namespace ImportScripts {

// The head of the general script's usage text: the rule, "How to use this
// script:", one entry for each word the script takes in the run, and the
// words of the object types.
std::string GeneralScriptUsage(const DDL::ScriptDialect& dialect, const std::string& shownName, bool noDDL,
                               unsigned long totalTables, short importOrder);

// The objects of types 0 to 16 marked for the import initialization, each
// type after the previous ones, ordered by dependency.
VQDBObjectInfoList InitializationObjects(Morvane& morvane);

// One object type's section: its objects outside the initialization, in
// dependency order, up to the last object of that very type.
void WriteTypeSection(Morvane& morvane, int type, Vqe::U8CString& text, const char* extension, const char* prefix,
                      const char* afterLine, const char* separator, const char* commentMark);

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

} // namespace ImportScripts
