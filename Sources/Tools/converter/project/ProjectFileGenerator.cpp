/*
 * Turns a list of paths and masks, separated by bars, into an XML project document with one Script
 * element per source file. Generate resolves each entry to folders, lists them and gathers the
 * matching files in a table keyed by folder and name without extension. Only when all entries are
 * read does GenerateFileElementScript write the elements, since script and DDL names depend on
 * which other files share a name. Files that are not converted go to the copy list instead. The
 * source and target versions steer suffixes and order, so they must be set before Generate; the
 * root folder carries over from one call to the next.
 */
#include "project/ProjectFileGenerator.h"

#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/PcreRegex.h"
#include "texthelpers/TextFileHelpers.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

// The null pointer ends the list for the loop in IsConvertibleFile, so new extensions go before
// it. Case does not matter in the comparison.
const char* const ProjectFileGenerator::g_NonConvertibleExtensions[] = {"gif", "jpg", "jpeg", "css", nullptr};

namespace {

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// All five characters that the attribute values of the document may not
// hold as they are: file names come from the user's disk.
std::string XmlAttributeText(const std::string& text) { return VQDBEscapeXMLMarkup(text).str(); }

// The mask as a whole-name pattern: dots literal, "*" any run; everything
// else keeps its meaning in the pattern, as the masks have always read.
std::unique_ptr<Vqe::Rules::PcreRegex> MaskPattern(const std::string& mask)
{
    // Without a pattern Generate takes no file from the entry.
    if (mask.empty())
        return nullptr;
    // As the shell reads a mask: "*" any characters, "?" one, every other
    // character itself. A name may hold any byte but "/", a line break too:
    // "." matches every byte, so that no file the mask selects is skipped.
    std::string pattern = "(?s)";
    // For example a*.sql becomes (?s)a.*\.sql, which takes ab.sql but not absql.
    for (char c : mask) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, pass into the pattern unescaped
        // and isalnum never gets a negative value.
        const auto u = static_cast<unsigned char>(c);
        if (c == '*')
            pattern += ".*";
        else if (c == '?')
            pattern += ".";
        else if (u < 0x80 && !std::isalnum(u))
            pattern += std::string("\\") + c;
        else
            pattern += c;
    }
    try {
        return std::make_unique<Vqe::Rules::PcreRegex>(pattern.c_str(), Vqe::Rules::PcreRegex::Mode::Whole);
    } catch (const std::logic_error& error) {
        // A pattern that cannot be built costs only its own entry: the null result makes Generate
        // skip the files and go on with the rest of the list.
        CLogWrapper::WriteTraceF("\nProject file generatory error: %s\n", error.what());
        return nullptr;
    }
}

// Identity of a folder on disk, so that a link back up the tree or two
// links to one folder are walked once.
bool FirstVisit(const std::string& folder, std::set<std::pair<dev_t, ino_t>>& visited)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return true;  // listing it will fail quietly
    // Device and inode are the same by whatever path the folder is reached. The call also records
    // the folder, so asking twice gives false the second time.
    return visited.insert({st.st_dev, st.st_ino}).second;
}

} // namespace

ProjectFileGenerator::ProjectFileGenerator() = default;

void ProjectFileGenerator::ExtractPathVBarSeparated(std::string& list, std::string& item)
{
    // Items come off the end, so Generate works through the list from right to left. From "a.sql|
    // b.sql" the first call takes "b.sql", without its leading blank, and leaves "a.sql"; the next
    // takes that and leaves the list empty, which ends the caller's loop.
    std::size_t bar = list.rfind('|');
    if (bar == std::string::npos) {
        item = list;
        list.clear();
        return;
    }
    item = list.substr(bar + 1);
    item.erase(0, item.find_first_not_of(' ') == std::string::npos ? item.size() : item.find_first_not_of(' '));
    list.erase(bar);
}

bool ProjectFileGenerator::ExtractLastDirName(std::string& path, std::string& name)
{
    // Either kind of slash counts, and the path keeps its last one: "/d/x.sql" becomes "/d/" and
    // "x.sql". Without a slash the path is emptied and the name is not touched, so the caller has
    // to set the name itself.
    std::size_t at = path.find_last_of("\\/");
    if (at == std::string::npos) {
        path.clear();
        return false;
    }
    name = path.substr(at + 1);
    path.erase(at + 1);
    return true;
}

bool ProjectFileGenerator::IsMask(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}

bool ProjectFileGenerator::IsConvertibleFile(const char* extension)
{
    // A null extension counts as an empty one, and such a file is convertible.
    for (const char* const* e = g_NonConvertibleExtensions; *e; ++e)
        if (strcasecmp(*e, extension ? extension : "") == 0)
            return false;
    return true;
}

void ProjectFileGenerator::EnumerateSubDir(const std::string& folder, std::list<std::string>& folders)
{
    try {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.is_directory())
                folders.push_back(entry.path().string() + "/");
    } catch (const std::exception& error) {
        // A folder that cannot be listed is logged and passed over; the folders added before the
        // error stay in the list.
        CLogWrapper::WriteTraceF("\nProject file generatory error: %s\n", error.what());
    }
}

void ProjectFileGenerator::AddFileElement(FileTable& table, KeySet& keys, const std::string& fileName,
                                          const std::string& folder, const std::string& baseFolder)
{
    // Only the last extension is split off. a.sql and a.prc in one folder therefore share a key,
    // and GenerateFileElementScript sees from this that their DDL names would be equal.
    std::size_t dot = fileName.rfind('.');
    std::string name = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
    std::string key = folder + "|" + name;
    keys.insert(key);
    table.emplace(key, std::make_pair(extension, baseFolder));
}

void ProjectFileGenerator::FormDdlName(const std::string& fileName, const bool& appendExtension,
                                       std::string& ddlName, std::string& extension) const
{
    // The split is at the last dot: a.b.sql gives a.b and sql, and with the suffix a.b_sql.
    // Without a dot the extension is left as the caller passed it.
    std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) {
        ddlName = fileName;
    } else {
        ddlName = fileName.substr(0, dot);
        extension = fileName.substr(dot + 1);
    }
    if (appendExtension &&
        !(m_sourceVer.dbmsType == VQDB_DB_4GL_PROGRESS && m_targetVer.dbmsType == VQDB_DB_JAVA && extension == "i"))
        ddlName += "_" + extension;
}

void ProjectFileGenerator::FormScriptName(const std::string& folder, const std::string& fileName,
                                          std::string& name, bool nameShared) const
{
    // The plain file name serves while it is unique in the run, and in multiprocess mode even when
    // it is shared.
    if (m_multiprocess || !nameShared) {
        name = fileName;
        return;
    }
    name.clear();
    // A shared name is told apart by its whole path: "/d/a b/x.sql" becomes "_d_a_b_x_sql". Colons
    // are dropped, so a drive letter stays without one.
    for (char c : folder + fileName) {
        if (c == '.' || c == '\\' || c == '/' || c == ' ' || c == '&')
            name += '_';
        else if (c != ':')
            name += c;
    }
}

void ProjectFileGenerator::FormFullFilePath(const std::string& folder, const std::string& fileName, std::string& path)
{
    // The escaping comes after the joining, so the result is ready for an attribute and must not
    // be escaped again.
    path = XmlAttributeText(folder + fileName);
}

void ProjectFileGenerator::FormFileLine(const std::string& folder, const std::string& fileName,
                                        const std::string& baseFolder, std::string& output,
                                        const bool& sameNameInFolder, CopyList& copyList, bool nameShared) const
{
    std::string relative;
    // Gives the folder of the DDL file below the base: with base "/src/" and folder "/src/app/" it
    // is "app/", and with equal folders it is empty. The cut goes by length alone and relies on
    // the folder starting with the base.
    if (fs::path(folder).has_root_directory()) {
        if (!baseFolder.empty() && baseFolder != folder) {
            std::string base = baseFolder, ignored;
            if (IsMask(base))
                ExtractLastDirName(base, ignored);
            relative = base.size() < folder.size() ? folder.substr(base.size()) : std::string();
        }
    } else {
        relative = folder;
    }

    std::string scriptName, ddlName, extension;
    FormScriptName(folder, fileName, scriptName, nameShared);
    // With the extension in the name, a.sql and a.prc of one folder write to a_sql and a_prc
    // rather than both to a.
    const bool append = m_sourceVer.dbmsType == VQDB_DB_4GL_PROGRESS || sameNameInFolder;
    FormDdlName(fileName, append, ddlName, extension);

    if (!IsConvertibleFile(extension.c_str())) {
        // Returns before a DDL name is taken, so copied files use up none. The full path is the
        // key, which keeps a file met twice to one item.
        copyList[folder + fileName] = relative + ddlName;
        return;
    }
    // A DDL file another script of the document writes already gets a
    // number of its own.
    const auto folded = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    // The insert both tests and reserves the name, without regard to case. Set_Properties.sql in
    // the base folder meets the reserved set_properties and gets Set_Properties_2, and the next
    // file to want that name gets _3.
    if (!m_ddlFilesTaken.insert(folded(relative + ddlName)).second) {
        int n = 2;
        while (!m_ddlFilesTaken.insert(folded(relative + ddlName + "_" + std::to_string(n))).second)
            ++n;
        ddlName += "_" + std::to_string(n);
    }
    std::string file, ddlFile;
    FormFullFilePath(folder, fileName, file);
    FormFullFilePath(relative, ddlName, ddlFile);
    // The script name is escaped only here; the two paths already come escaped from
    // FormFullFilePath.
    output += "<Script name=\"" + XmlAttributeText(scriptName) + "\" file=\"" + file + "\" DDLFile=\"" + ddlFile +
              "\" />";
}

bool ProjectFileGenerator::IsDeferred(const std::string& extension) const
{
    // Files for which this is true are written after all others of the document. The extensions
    // are compared with case, unlike the UI type.
    switch (m_sourceVer.dbmsType) {
    case VQDB_DB_4GL_PROGRESS:
        return extension == "i";
    case VQDB_DB_PLI:
        return extension != "pl1";
    case VQDB_DB_PBScripts:
        if (m_targetVer.dbmsType == VQDB_DB_JAVA && strcasecmp(m_uiType.c_str(), "GWT") == 0)
            return extension == "sra";
        return false;
    case VQDB_DB_4GL_INFORMIX:
        if (m_sourceVer.dbmsSubType == 0)
            return extension != "per";
        return false;
    default:
        return false;
    }
}

void ProjectFileGenerator::GenerateFileElementScript(const FileTable& table, const KeySet& keys,
                                                     std::string& output, CopyList& copyList) const
{
    std::string deferred;
    // The taken names hold for one document only; without this a second run would number files
    // that clash with nothing.
    m_ddlFilesTaken.clear();
    // A script's import part is named after its DDL file (`x.sql`, `x.sh`):
    // a script named as one of the run's own parts would have its part
    // replaced by that one (or replace it), and the import would run the
    // wrong file twice. Those names are taken from the start.
    for (const char* own : {"morvane_all", "password_info", "create_lang", "create_types", "create_collation", "set_properties",
                            "set_view_properties", "set_trigger_properties",
                            "create_extension_postgis", "create_extension_dblink", "create_extension_pgcrypto"})
        m_ddlFilesTaken.insert(own);
    // The file names of the run, in lower case, and how many files have each.
    const auto fileNameOf = [](const std::string& key, const std::string& extension) {
        // Undoes the split made in AddFileElement: the name follows the last bar of the key, and
        // the dot returns only if there is an extension.
        const std::string name = key.substr(key.rfind('|') + 1);
        return extension.empty() ? name : name + "." + extension;
    };
    const auto folded = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    std::map<std::string, int> uses;
    // Counts over all folders and without regard to case, so /a/X.sql and /b/x.sql make two uses
    // of one name and both scripts get names made from their paths. The count must be complete
    // before the first element is written.
    for (const auto& [key, value] : table)
        ++uses[folded(fileNameOf(key, value.first))];
    for (const std::string& key : keys) {
        auto [first, last] = table.equal_range(key);
        // More than one file under a key means equal names with different extensions in one
        // folder, while the uses counted above are of full file names in any folder.
        const bool sameName = std::distance(first, last) > 1;
        std::size_t bar = key.rfind('|');
        std::string folder = key.substr(0, bar);
        for (auto it = first; it != last; ++it) {
            const std::string& extension = it->second.first;
            const std::string fileName = fileNameOf(key, extension);
            FormFileLine(folder, fileName, it->second.second, IsDeferred(extension) ? deferred : output, sameName,
                         copyList, uses[folded(fileName)] > 1);
        }
    }
    // Deferred elements keep their order among themselves.
    output += deferred;
}

void ProjectFileGenerator::Generate(const char* paths, std::string& project, CopyList& copyList)
{
    // The project text is replaced, while the copy list is only added to.
    project = "<?xml version=\"1.0\" ?><DatabaseInfo><SelectedObjects><Scripts>";
    std::string root = m_rootFolder.str();
    std::string list = paths ? paths : "";
    FileTable table;
    KeySet keys;

    while (!list.empty()) {
        std::string entry;
        ExtractPathVBarSeparated(list, entry);
        std::string entryFolder = entry, filePart;
        // A name without a folder ("shop.sql", "*.sql") is one of the
        // current folder, as a shell reads it.
        if (!ExtractLastDirName(entryFolder, filePart))
            filePart = entry;
        // An entry that ends in a slash names no file and is passed over.
        if (filePart.empty())
            continue;
        if (!fs::path(entryFolder).has_root_directory()) {
            if (entryFolder.rfind(".\\", 0) == 0)
                entryFolder.erase(0, 2);
            entryFolder.erase(0, entryFolder.find_first_not_of('\\') == std::string::npos
                                     ? entryFolder.size()
                                     : entryFolder.find_first_not_of('\\'));
            // Makes a relative entry absolute, after a leading ".\" or backslashes are gone. For
            // "shop.sql" the folder part is empty and the result is the current folder with a
            // slash.
            entryFolder = fs::current_path().string() + "/" + entryFolder;
        }
        std::unique_ptr<Vqe::Rules::PcreRegex> mask = MaskPattern(filePart);
        const bool recursive = IsMask(filePart);
        if (entryFolder.size() > 1 && entryFolder[0] == '\\' && entryFolder[1] != '\\')
            entryFolder.erase(0, 1);

        std::list<std::string> folders;
        if (IsMask(entryFolder))
            EnumerateSubDir(entryFolder, folders);
        else
            folders.push_back(entryFolder);

        // Kept per entry, so that a later entry can search the same folder with another mask.
        std::set<std::pair<dev_t, ino_t>> visited;
        // The list grows while it is walked: EnumerateSubDir appends subfolders that later rounds
        // reach. This needs a std::list, whose iterators stay valid when elements are added.
        for (auto it = folders.begin(); it != folders.end(); ++it) {
            const std::string folder = *it;
            if (folder.empty() || !FirstVisit(folder, visited))
                continue;
            if (recursive)
                EnumerateSubDir(folder, folders);
            if (!mask)
                continue;
            std::error_code error;
            // With the error code, a folder that cannot be opened is skipped instead of ending the
            // whole run with an exception.
            fs::directory_iterator listing(folder, error);
            if (error)
                continue;
            std::vector<std::string> names;
            for (; listing != fs::directory_iterator(); listing.increment(error)) {
                if (error)
                    break;
                std::string name = listing->path().filename().string();
                // Folders are never taken as files, even if their names fit the mask.
                if (name == "." || name == ".." || listing->is_directory(error))
                    continue;
                if (mask->Matches(name))
                    names.push_back(name);
            }
            for (const std::string& name : names) {
                // The folder of the first entry with a match becomes the root if none is set yet.
                if (root.empty())
                    root = entryFolder;
                // An entry whose folder lies under the root is measured from the root. With root
                // "/src/" and entry "/src/app/x.sql" the base becomes "/src/", and the DDL file
                // keeps its subfolder as "app/x".
                if (folder == entryFolder && Upper(entryFolder).find(Upper(root)) != std::string::npos)
                    entryFolder = root;
                AddFileElement(table, keys, name, folder, entryFolder);
            }
        }
    }

    GenerateFileElementScript(table, keys, project, copyList);
    project += "</Scripts></SelectedObjects></DatabaseInfo>";
    // Kept for the next call, whose DDL paths then start from the same root.
    m_rootFolder = root;
}
