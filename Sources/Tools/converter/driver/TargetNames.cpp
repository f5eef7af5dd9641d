// The target names a project file gives for the parameters of selected
// stored procedures and for database links; the converter set-up and the
// name normaliser read them later.
#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "driver/ProjectXml.h"
#include "interfaces/IVQDBDatabaseInfo.h"

// Fills m_paramTargetNames from scratch: each parameter is stored twice, under the procedure's
// source name and under its target name, so a lookup works by either. With VAR_PREFIX "v_" kept,
// parameter id of PROC1, renamed NEWPROC, gives "PROC1.v_id" and "NEWPROC.v_id".
void Morvane::SetParamTargetName(const Vqe::U8CString& projectText)
{
    Vqe::U8CString prefix;
    bool removePrefix = false;
    // A failed read of REMOVE_VAR_PREFIX counts as not removing, so VAR_PREFIX is still asked for;
    // without either option the prefix is empty.
    if (!CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "REMOVE_VAR_PREFIX", removePrefix) || !removePrefix)
        if (!CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "VAR_PREFIX", prefix))
            prefix.Empty();

    // Cleared before parsing, so unreadable text leaves an empty map, not the names of an earlier
    // project.
    m_paramTargetNames.clear();
    ProjectXml project(projectText);
    if (!project)
        return;
    for (xmlNodePtr procedure : project.Select("//SelectedObjects/StoredProcedures/StoredProcedure")) {
        const Vqe::U8CString name = ProjectXml::Attribute(procedure, "name");
        const Vqe::U8CString target = ProjectXml::Attribute(procedure, "target_name");
        for (xmlNodePtr parameter : project.Select("Parameters/Parameter", procedure)) {
            const Vqe::U8CString key = Vqe::U8CString(prefix) + ProjectXml::Attribute(parameter, "name");
            const Vqe::U8CString value = ProjectXml::Attribute(parameter, "target");
            m_paramTargetNames[name + "." + key] = value;
            m_paramTargetNames[target + "." + key] = value;
        }
    }
}

void Morvane::SetDblinkTargetName(const Vqe::U8CString& projectText)
{
    ProjectXml project(projectText);
    if (!project)
        return;
    names::TextMap links;
    // For a repeated link name the last target wins.
    for (xmlNodePtr link : project.Select("//MappingOptions/DBLinks/DBLink"))
        links[ProjectXml::Attribute(link, "name")] = ProjectXml::Attribute(link, "target");
    // Runs for an empty map too, which replaces links stored earlier.
    CVQDBOptionWrapper::SetParam(m_spDatabaseSession, "DBLINK_TARGET_NAME", links);
}
