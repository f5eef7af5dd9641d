// The writer of one non-table object's own import script: "<name>.bat" or
// "<name>.sh" in the results folder, which prints what it imports and runs
// the target's client tool on the object's DDL file through the command
// line of the target's DDL writer. The driver makes one with itself.
#pragma once

#include "ddl/dispatch/CDDLWriters.h"
#include "interfaces/IObjectDDLGenerator.h"
#include "strings/U8CString.h"

#include <memory>
#include <string>

class IMorvaneInternal;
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

    IMorvaneInternal* m_Morvane;  // not owned
    std::shared_ptr<PasswordManger> m_spPasswordManager;
    std::shared_ptr<DDL::CDDLWriters> m_spDDLWriters;
};
