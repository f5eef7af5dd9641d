// The folder below which the driver's own stylesheets may read source
// files: the file-list pass reads every script of the project, and the
// transform context reads nothing outside its input folders.
#pragma once

#include <string>

namespace morvane {

// From the run's file list (SourceFileList: entries joined by "|", forward
// slashes), else from the project file's path; relative names are taken
// from `currentFolder`. Several entries give the folder that holds them
// all, but never the file system's root unless an entry names it: files
// spread over the whole system keep the first entry's folder as the only
// one readable. "" when neither is given.
std::string RunInputFolder(const std::string& fileList, const std::string& projectFile,
                           const std::string& currentFolder);

} // namespace morvane
