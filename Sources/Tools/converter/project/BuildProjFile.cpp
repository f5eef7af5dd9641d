// The driver's step from /F and /FF to the generated project text.
#include "driver/Morvane.h"
#include "project/ProjectFileGenerator.h"

#include "access/CVQDBOptionWrapper.h"

#include <strings.h>

void Morvane::BuildProjFile(const Vqe::U8CString& files, Vqe::U8CString& project)
{
    Vqe::U8CString uiType;
    // Without a session the type stays empty and the generator gets an empty text.
    if (m_spDatabaseSession)
        CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "UI_TYPE", uiType);

    ProjectFileGenerator generator;
    generator.SetSourceVer(m_inSourceDB);
    generator.SetTargetVer(GetOutTargetDB());
    // Only "Yes", in any letter case, turns this on; a missing or different value leaves it off.
    generator.SetMultiprocess(strcasecmp(GetIniValueString("common", "MULTIPROCESS_CONVERSION").c_str(), "Yes") == 0);
    generator.SetUIType(uiType);
    generator.SetRootFolder(GetIniValueString("common", "dsn"));

    std::string text;
    ProjectFileGenerator::CopyList copyList;
    generator.Generate(files.c_str(), text, copyList);
    // The generator's copies are merged into the driver's map: a source already there gets the new
    // target, and other entries stay.
    for (const auto& [source, target] : copyList)
        m_sourceFileNames[Vqe::U8CString(source)] = Vqe::U8CString(target);
    project = text;
}
