// Assessment mode: the folder of the definitions file, the file written from
// the built-in template when it is missing, and whether it covers the target.
#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DbInfoAccessors.h"
#include "files/File.h"
#include "files/LegacyFiles.h"
#include "files/Path.h"
#include "output/OutputPaths.h"
#include "report/assessment/TargetsAnalyzer.h"
#include "resources/definitions/DefinitionsFileManager.h"
#include "runtime/logging/LogWrapper.h"

#include <string>

// Settles where the assessment definitions live and leaves the result in driver fields that the
// steps share. The folder search fills m_defsFilesDirectory, which the writing step reads only
// while m_defsFolder is empty, so in that case the search has to run first. m_defsFolder holds the
// path of the file itself and ends up empty when writing fails. The rules path is separate and
// goes straight to the shared TargetsAnalyzer instance.
void Morvane::SetDefsFilesDefaultDirectory()
{
    Vqe::U8CString folder;
    const char* ini = GetSwitchValue("/INI");
    const char* dir = GetSwitchValue("/DIR");
    if (ini && *ini) {
        // The switch only selects this branch; the folder comes from m_iniFilePath, which must
        // already be set. A non-empty /INI wins over /DIR.
        folder = Vqe::Path::GetDirectory(m_iniFilePath);
    } else if (dir && *dir) {
        folder = dir;
    } else {
        Vqe::U8CString common = GetIniValueString("common", "dir");
        if (!common.IsEmpty()) {
            common.Replace("\\\\", "\\");
            folder = Vqe::PrepareDir(common, false);
        } else {
            folder = Vqe::Path::Combine(Vqe::VQGetUserProfileDir(), "Velmora/Morvane 10/");
            Vqe::VQMakeFullDir(folder.c_str());
            folder = Vqe::PrepareDir(folder, false);
        }
    }
    std::string text = folder.c_str();
    // Trailing slashes go, so "/tmp/out//" becomes "/tmp/out", but the size check keeps a lone "/"
    // as the root folder.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    m_defsFilesDirectory = text.c_str();
    CLogWrapper::WriteTraceF("\nAssessment definition file directory set to %s.\n", text.c_str());
}

void Morvane::WriteAssessmentDefsFile()
{
    Vqe::U8CString target;
    Vqe::U8CString targetDatabase;
    CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "TARGET", target);
    CVQDBOptionWrapper::GetParam(m_spDatabaseSession, "TARGET_DB", targetDatabase);
    DefinitionsFileManager manager(m_inSourceDB.dbmsType, m_inSourceDB.dbmsSubType, target, targetDatabase);
    if (!manager.IsSourceDBSupported()) {
        CLogWrapper::WriteLog(
            CLogWrapper::GetLogFormatError("\nAssessment detailed report for source database %s is not supported.\n",
                                           GetDbVisibleName(m_inSourceDB).c_str())
                .c_str());
        // Leaves before m_defsFolder and m_assessmentComplexityReport are touched, so both keep
        // their earlier values.
        return;
    }
    auto writeError = [&](const Vqe::U8CString& path) {
        CLogWrapper::WriteLog(CLogWrapper::GetLogFormatError("\nAssessment definition file %s write error [%d], %s.\n",
                                                             path.c_str(), static_cast<int>(manager.GetErrorCode()),
                                                             manager.GetErrorMessage().c_str())
                                  .c_str());
    };
    // 0: written, and said so; 1: the manager's error is logged; any other
    // answer is quiet. Without the file the run has no definitions path.
    const auto report = [&](int answer, const char* done) {
        if (answer == 0) {
            CLogWrapper::WriteLog(CLogWrapper::GetLogFormatError(
                                      "\nAssessment definition file %s has been successfully %s.\n",
                                      m_defsFolder.c_str(), done)
                                      .c_str());
            return;
        }
        // The error text names m_defsFolder, so it has to be logged before the path is emptied
        // below.
        if (answer == 1)
            writeError(m_defsFolder);
        m_defsFolder.Empty();
    };
    if (!m_defsFolder.IsEmpty()) {
        // A file that already exists is neither rewritten nor logged, and its path stays set.
        if (!Vqe::File::Exists(m_defsFolder))
            report(manager.ReWriteFile(m_defsFolder), "written");
    } else {
        const int answer = manager.WriteFile(m_defsFilesDirectory);
        // The path is stored before the answer is reported, because the report prints it on
        // success or error and clears it on failure.
        m_defsFolder = manager.getDefFilePath(m_defsFilesDirectory);
        report(answer, "created");
    }
    m_assessmentComplexityReport = manager.IsTargetDBSupported();
}

void Morvane::SetDefsRulesPath(const Vqe::U8CString& path)
{
    TargetsAnalyzer::GetInstance().set_DefsRulesPath(path.c_str());
}
