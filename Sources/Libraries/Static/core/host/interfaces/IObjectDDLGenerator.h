// The writer of one object's own import script: a Windows command file
// ("<name>.bat") or a Unix shell script ("<name>.sh") in the results folder
// that runs the target's client tool on the object's DDL file. The object
// writers register every file they write through it; the import scripts'
// part implements it. Never reorder the slots.
#pragma once

class IObjectDDLGenerator {
public:
    virtual ~IObjectDDLGenerator() = default;
    // `name` is the output file item (no extension, relative to the results
    // folder); `objectName` null takes the driver's current object.
    // 0 written, -1 nothing written.
    virtual int CreateCmdFileForDatabaseObject(const char* name, int objectType, const char* typeLabel,
                                               const char* objectName, bool additional) = 0;
    virtual int CreateBourneShellScriptForDatabaseObject(const char* name, int objectType, const char* typeLabel,
                                                         const char* objectName, bool additional) = 0;
};
