// The writer of one non-table object's own import script: "<name>.bat" or
// "<name>.sh" in the results folder, which prints what it imports and runs
// the target's client tool on the object's DDL file through the command
// line of the target's DDL writer. The driver makes one with itself.
#pragma once

#include "dbms/DBMSTypes.h"
#include "ddl/dispatch/CDDLWriters.h"
#include "interfaces/IObjectDDLGenerator.h"
#include "strings/U8CString.h"

#include <memory>
#include <string>

class IMorvaneInternal;
namespace DDL {
class ScriptDialect;
}
class PasswordManger;

class DDLGenerator : public IObjectDDLGenerator {
public:
    explicit DDLGenerator(IMorvaneInternal* morvane);

    int CreateCmdFileForDatabaseObject(const char* name, int objectType, const char* typeLabel,
                                       const char* objectName, bool additional) override;
    int CreateBourneShellScriptForDatabaseObject(const char* name, int objectType, const char* typeLabel,
                                                 const char* objectName, bool additional) override;

    // The qualified name of the driver's current object, for a script that
    // is given no object name.
    std::string GetTableName(int objectType);

private:
    // Writes the script whole, the owner's alone (it may carry a connect
    // line); on failure the log line of `action` and -1.
    int Write(const std::string& path, const std::string& text, bool shell, const char* typeLabel);
    // What an object's script names.
    struct ObjectScript {
        DB_VERSION_INFO target;
        std::string name;   // the script's and the DDL file's stem
        int objectType;
        std::string shown;  // the object's name, or the current object's qualified name
        std::string label;  // the object type's label
        bool additional;
    };
    // The one frame of both forms: nothing for an application target or
    // without a name; otherwise the dialect's text, written whole.
    int WriteObjectScript(const DDL::ScriptDialect& dialect, const char* name, int objectType, const char* typeLabel,
                          const char* objectName, bool additional);
    std::string CmdFileText(const ObjectScript& script);
    std::string ShellScriptText(const ObjectScript& script);
    // The client lines of the object's script, the same in both import
    // systems: the DB2 connect line for a DB2 target, the writer's lines
    // for the DDL file and the DB2 disconnect line.
    std::string ClientCommands(const DDL::DDLScriptFunction& ddl, const ObjectScript& script);

    IMorvaneInternal* m_Morvane;  // not owned
    std::shared_ptr<PasswordManger> m_spPasswordManager;
    std::shared_ptr<DDL::CDDLWriters> m_spDDLWriters;
};
