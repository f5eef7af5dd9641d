// What the general import scripts, the per-object scripts and the target
// helper scripts share: the separators and launcher lines, the object
// filter and status test, the password targets, the version rule, the call
// words of both import systems, and whole-file writes that report a
// failure as the driver's CreateOutFile does.
#pragma once

#include "dbms/DBMSTypes.h"
#include "ddl/generator/GeneratorText.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "strings/U8CString.h"

#include <memory>
#include <string>
#include <sys/types.h>

class IMorvaneInternal;

namespace ImportScripts {

// 39 number signs: "#" + this is the line of 40 signs.
inline constexpr const char* kShellSeparator = "#######################################";
// 62 hyphens; command files write "rem " before it.
inline constexpr const char* kCmdSeparator = "--------------------------------------------------------------";

// The launcher reads these lines from the scripts' output to follow which
// script runs; the start line opens every called script.
inline constexpr const char* VQIMLA_SCRIPT_CALL = ". ./";
inline constexpr const char* VQIMLA_IMPORT_SCRIPT_START_FORMAT_STR = "\necho Starting import script %s.sh\n";
inline constexpr const char* VQIMLA_IMPORT_SCRIPT_FINISH_FORMAT_STR = "\necho Import script %s finished\n";

// Keeps, in list order, the objects whose option (true for "1" or "Yes" in
// any case) equals the wanted value and whose "ReplicationTabSkipped" is
// not "Yes".
class GetObjByStrOption {
public:
    GetObjByStrOption(const char* option, bool wanted) : m_option(option), m_wanted(wanted) {}
    void operator()(const std::shared_ptr<IVQDBObjectInfo>& object);
    const VQDBObjectInfoList& Objects() const { return m_objects; }

private:
    std::string m_option;
    bool m_wanted;
    VQDBObjectInfoList m_objects;
};

// True only when the object's "ConvertStatus" is 0.
bool ConvertStatusOkP(const std::shared_ptr<IVQDBObjectInfo>& object);
// The object's text option, empty when absent (an empty object traces).
std::string ObjectText(const std::shared_ptr<IVQDBObjectInfo>& object, const char* name);
// The schema and name the object has in the target: its TargetObjectName
// and TargetObjectSchema options when the name is set, else the catalogue's.
void TargetSchemaAndName(const std::shared_ptr<IVQDBObjectInfo>& object, std::string& schema, std::string& name);
// "Yes" in any case.
bool IsYes(const std::string& text);

// The version rule of the password file: "target_version" empty, or not
// lower than 8.1.4 compared number by number (a component counts by its
// leading digits; none, or a missing component, is 0).
bool IsNewTargetVersion(const std::string& version);

// Where a target keeps its login and which variables its password file
// sets: the client tool's own variable where it has one, and
// MORVANE_TARGET_PWD, which the writers' command lines read.
struct PasswordTarget {
    const char* section = nullptr;   // null: the target has no login section
    const char* toolVariable = nullptr;
    bool psqlFamily = false;         // the version rule may choose password.info
};
PasswordTarget FindPasswordTarget(const DB_VERSION_INFO& target);

// printf into a std::string, and ctime's text of a time with its own line
// feed, as the table scripts' generator writes them.
using DDL::CTimeLine;
using DDL::Printf;

// Writes the file whole (temporary file, then rename) with `mode` from its
// creation, so a file that holds a password is never readable by others,
// even when a file of that name was there before. On failure logs "Failed"
// and the system error of `action`, as CreateOutFile does, and returns
// false.
bool WriteScriptFile(IMorvaneInternal& host, const std::string& path, const std::string& text, mode_t mode,
                     const char* action);
// Logs "Failed" and the error line of `action` with the last system error.
void LogFileFailure(IMorvaneInternal& host, const char* action);

// Adds the owner-execute bit; traces "Can't set file ... permissions" when
// that fails.
void MakeExecutable(const std::string& path);

} // namespace ImportScripts

namespace ImportScripts {
// The mode of a file without a secret: a script 0700; another file as the
// process's file-creation mask allows, never writable by others.
mode_t PlainFileMode(bool script);
} // namespace ImportScripts
