// Counts the source files of a file conversion from the file-name dump that
// an earlier pass left (FileNamesDump.xml in the object-information folder):
// every SourceItem with a Path, leaving out the statistics files the system
// writes itself.
#pragma once

#include "strings/U8CString.h"

#include <string>
#include <vector>

namespace Vqe {
class XmlElement;
}

class FileNamesDumpParser {
public:
    explicit FileNamesDumpParser(const Vqe::U8CString& folder);

    // True when the dump was read and its root has children; false (list
    // unchanged) when it is missing, is no XML or its root is empty.
    bool parse();
    std::vector<Vqe::U8CString> getFilePaths() const { return m_paths; }

    // True when the element's Path was appended: name endings compared
    // exactly, folder parts ignoring case.
    static bool addFilePath(const Vqe::XmlElement& element, std::vector<Vqe::U8CString>& paths,
                            const std::vector<std::string>& excludedEndings,
                            const std::vector<std::string>& excludedFolders);

private:
    Vqe::U8CString m_dumpPath;
    std::vector<Vqe::U8CString> m_paths;
};
