// The project document of a run over source files (/F, /FF): one Script
// element per convertible file below the given folders and masks, and a
// copy list of the files that go to the results unconverted.
#pragma once

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>

class ProjectFileGenerator {
public:
    using FileTable = std::multimap<std::string, std::pair<std::string, std::string>>;
    using KeySet = std::set<std::string>;
    using CopyList = std::map<std::string, std::string>;

    static const char* const g_NonConvertibleExtensions[];

    ProjectFileGenerator();

    void SetSourceVer(DB_VERSION_INFO version) { m_sourceVer = version; }
    void SetTargetVer(DB_VERSION_INFO version) { m_targetVer = version; }
    void SetUIType(const Vqe::U8CString& type) { m_uiType = type; }
    void SetRootFolder(const Vqe::U8CString& folder) { m_rootFolder = folder; }
    void SetMultiprocess(bool on) { m_multiprocess = on; }

    void Generate(const char* paths, std::string& project, CopyList& copyList);

    static void ExtractPathVBarSeparated(std::string& list, std::string& item);
    static bool ExtractLastDirName(std::string& path, std::string& name);
    static bool IsMask(const std::string& text);
    static bool IsConvertibleFile(const char* extension);
    static void EnumerateSubDir(const std::string& folder, std::list<std::string>& folders);
    static void AddFileElement(FileTable& table, KeySet& keys, const std::string& fileName,
                               const std::string& folder, const std::string& baseFolder);
    void FormDdlName(const std::string& fileName, const bool& appendExtension, std::string& ddlName,
                     std::string& extension) const;
    // A script is named by its file's own name; where another file of the
    // run has the same name (in any case), by its folder and name, so that
    // no two scripts share one.
    void FormScriptName(const std::string& folder, const std::string& fileName, std::string& name,
                        bool nameShared = true) const;
    static void FormFullFilePath(const std::string& folder, const std::string& fileName, std::string& path);
    void FormFileLine(const std::string& folder, const std::string& fileName, const std::string& baseFolder,
                      std::string& output, const bool& sameNameInFolder, CopyList& copyList,
                      bool nameShared = true) const;
    void GenerateFileElementScript(const FileTable& table, const KeySet& keys, std::string& output,
                                   CopyList& copyList) const;

private:
    // The DDL files the scripts of one generated document write (in lower
    // case): two files of one name from two listed folders would write the
    // same one, and the later would take the earlier's place.
    mutable std::set<std::string> m_ddlFilesTaken;

    // True when a file of this extension goes after all the others.
    bool IsDeferred(const std::string& extension) const;

    DB_VERSION_INFO m_sourceVer;
    DB_VERSION_INFO m_targetVer;
    Vqe::U8CString m_uiType;
    Vqe::U8CString m_rootFolder;
    bool m_multiprocess = false;
};
