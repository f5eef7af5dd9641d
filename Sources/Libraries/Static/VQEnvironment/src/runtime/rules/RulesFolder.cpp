/*
 * Works out where the rules lie from the program's own path, the assessment flag and whether the
 * rules folder exists. The flag is process-wide state that selects the folder name, and through it
 * the archive mode, so SetAssessorIsParentOpt has to run before the location is asked for.
 */
#include "runtime/rules/RulesFolder.h"

#include "files/Directory.h"
#include "files/Path.h"

#include <cstdio>
#include <unistd.h>

#ifndef MORVANE_ASSESSOR_PROCESS_NAME
#error "MORVANE_ASSESSOR_PROCESS_NAME must be set by the build"
#endif

namespace {

// One copy per deliverable: each program and plug-in decides for itself
// whether it works for the assessment tool.
bool g_AssessorIsParent = false;

const char kRules[] = "rules";
const char kAssessmentRules[] = "rules_MAW";
const char kArchives[] = "crs";

bool endsWithNoCase(const Vqe::U8CString& text, const char* name)
{
    Vqe::U8CString wanted(name);
    return text.Right(wanted.GetLength()).CollateNoCase(wanted.c_str()) == 0;
}

} // namespace

std::string GetPathOfExe()
{
    return Vqe::Path::GetDirectory(Vqe::Path::GetExePath()).str();
}

std::string GetRulesFolder()
{
    return g_AssessorIsParent ? kAssessmentRules : kRules;
}

bool isCRSmode()
{
    return !Vqe::Directory::Exists(Vqe::Path::Combine(GetPathOfExe(), GetRulesFolder()));
}

bool GetAssessorIsParentOpt()
{
    return g_AssessorIsParent;
}

void SetAssessorIsParentOpt(bool on)
{
    // With on true the parent's name is not read at all. With false an earlier true is overwritten
    // by what the parent's name says.
    g_AssessorIsParent = on || endsWithNoCase(GetParentProcessName(), MORVANE_ASSESSOR_PROCESS_NAME);
}

bool CheckParentProcessName(std::string_view name)
{
    return endsWithNoCase(GetParentProcessName(), std::string(name).c_str());
}

Vqe::U8CString GetProcessName(int processId)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/cmdline", processId);
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return {};
    char buffer[8192];
    std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    // /proc gives an empty command line for kernel threads and zombies.
    if (n == 0)
        return {};
    if (buffer[n - 1] == '\n')
        buffer[n - 1] = '\0';
    // Arguments in cmdline are separated by NUL bytes, so the first one ends the program name. A
    // name that fills the whole buffer ends at n.
    std::size_t end = 0;
    while (end < n && buffer[end] != '\0')
        ++end;
    return Vqe::U8CString(buffer, end);
}

Vqe::U8CString GetParentProcessName()
{
    return GetProcessName(static_cast<int>(getppid()));
}

namespace Vqe::Rules {

RuleLocation CurrentRuleLocation()
{
    RuleLocation location;
    location.archiveMode = isCRSmode();
    // The slash at the end is part of the contract, because the loaders append the file name
    // directly.
    location.folder = GetPathOfExe() + "/" + (location.archiveMode ? std::string(kArchives) : GetRulesFolder()) + "/";
    return location;
}

} // namespace Vqe::Rules
