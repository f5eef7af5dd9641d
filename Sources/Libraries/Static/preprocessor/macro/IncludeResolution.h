// How a header name becomes a file: search order, path normalisation, the
// name a path has on disk, and the process-wide caches behind them.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "macro/Checker.h"

namespace MacroPreprocessorChecker {

struct NonExistingFilesCache {
    std::set<std::string> paths;
    std::recursive_mutex mutex;
};

struct RealFileNameMap {
    std::map<std::string, std::string> names;
    std::recursive_mutex mutex;
};

extern NonExistingFilesCache nonExistingFilesCache;
extern RealFileNameMap realFileNameMap;
extern RealFileNameMap realFilePathMap;

namespace internal {

bool isAbsolutePath(const std::string& path);

std::string getFileName(const std::map<std::string, std::shared_ptr<TokenList>>& loadedFiles,
                        const std::string& sourceFile, const std::string& header, const DefaultPresetValues& presets,
                        bool systemHeader);
std::string openHeader(std::ifstream& stream, const DefaultPresetValues& presets, const std::string& sourceFile,
                       const std::string& header, bool systemHeader);
std::string _openHeader(std::ifstream& stream, const std::string& path);
std::string simplifyPath(std::string path);
std::string realFilename(const std::string& path);
bool realFileName(const std::string& path, std::string* realName);

// The name under which the last component of `path` is stored on disk: the
// component itself when the path exists as written, else the one entry of its
// folder that equals it with letter case ignored. False when there is none.
bool lookUpNameOnDisk(const std::string& path, std::string* realName);

}  // namespace internal
}  // namespace MacroPreprocessorChecker
