/*
 * Decides where a converted file may go, who may read it, and puts it on disk. A caller turns a
 * relative name into a full path with PreparePathInside, which makes the folders, refuses what
 * resolves to a place outside the output folder and refuses files noted by AddRunInput.
 * HoldsSecret or HoldsSecretAround looks at the text, and the answer is passed to WriteFile as its
 * secret argument. The inputs of the run are the one state shared here, guarded by a mutex; they
 * must be added before outputs are prepared, or they are not recognised.
 */
#include "output/OutputFile.h"
#include "output/RunFolder.h"
#include "files/WholeFile.h"
#include "strings/AsciiCase.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace output {
namespace {

// An empty folder means the working directory. An empty result means the folder could not be
// resolved, and the callers take that as a refusal.
std::string RealFolder(const std::string& folder)
{
    char buffer[PATH_MAX];
    const char* name = folder.empty() ? "." : folder.c_str();
    if (!realpath(name, buffer))
        return {};
    return buffer;
}

// Both paths must be resolved already, since this compares text only. The slash after the base
// matters: /out2/x begins with /out but is not below it. The root is handled first because it ends
// in that slash itself.
bool Below(const std::string& base, const std::string& path)
{
    if (base == "/")
        return true;
    return path == base || (path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
                            path[base.size()] == '/');
}

// The mask can only be read by setting it, so it is set to 0 and put back at once.
mode_t CurrentUmask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

} // namespace

namespace {

// The object type whose files count as secret whatever their text says.
constexpr int kUserAccount = 4;

// Whether a text holds a password or a connect line.
bool TextHoldsSecret(std::string_view text)
{
    // Read in place, the ASCII letters in any case: a converted file of SQL
    // is the longest text written, and a lowered copy stood beside it.
    if (Vqe::AsciiContainsNoCase(text, "identified by") || Vqe::AsciiContainsNoCase(text, "password"))
        return true;
    // Only the start of a line counts, after blanks and tabs. In "  CONNECT TO db" the first other
    // character is at 2 and the next seven match; "-- connect" does not match. On an empty line
    // the search stops at the line break and finds nothing.
    constexpr std::string_view connect = "connect";
    std::size_t line = 0;
    while (line < text.size()) {
        const std::size_t first = text.find_first_not_of(" \t", line);
        if (first != std::string::npos && Vqe::AsciiSameNoCase(text.substr(first, connect.size()), connect))
            return true;
        const std::size_t next = text.find('\n', line);
        if (next == std::string::npos)
            break;
        line = next + 1;
    }
    return false;
}

} // namespace

bool HoldsSecret(int objectType, const std::string& text, bool withHeaderCommands)
{
    if (objectType == kUserAccount || withHeaderCommands)
        return true;
    return TextHoldsSecret(text);
}

bool HoldsSecretAround(int objectType, const std::string& text, std::size_t at, const std::string& inserted)
{
    if (inserted.empty())
        return HoldsSecret(objectType, text, false);
    if (objectType == kUserAccount)
        return true;
    // Read in three parts, none of the text copied: what stands before the
    // inserted text (whole lines), the inserted text with the rest of its
    // line, and the lines after. A word looked for holds no line break, so
    // none is found across two parts that a line break parts.
    const std::string_view whole(text);
    // A position past the end is taken as the end, where substr would throw. The rest of the line
    // is joined to the inserted text because a word can form across the seam: "pass" put in front
    // of "word" has to be found.
    at = std::min(at, whole.size());
    const std::size_t eol = whole.find('\n', at);
    const std::size_t lineEnd = eol == std::string_view::npos ? whole.size() : eol + 1;
    const std::string line = inserted + std::string(whole.substr(at, lineEnd - at));
    return TextHoldsSecret(whole.substr(0, at)) || TextHoldsSecret(line) || TextHoldsSecret(whole.substr(lineEnd));
}

bool IsInside(const std::string& folder, const std::string& path)
{
    // The folder that holds the file must exist, because realpath fails on a missing one and the
    // answer is then no. PreparePathInside therefore makes the folders before it asks.
    const std::string base = RealFolder(folder);
    if (base.empty())
        return false;
    // The deepest existing folder of the path decides: links are resolved.
    std::string probe = path;
    const std::size_t slash = probe.rfind('/');
    probe = slash == std::string::npos ? std::string(".") : probe.substr(0, slash == 0 ? 1 : slash);
    char buffer[PATH_MAX];
    if (!realpath(probe.c_str(), buffer))
        return false;
    if (!Below(base, buffer))
        return false;
    // The file itself must not be a link that points elsewhere.
    struct stat info {};
    // lstat looks at the link itself. A link whose target does not exist can't be resolved and is
    // refused; a name not yet taken passes.
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (!realpath(path.c_str(), buffer))
            return false;
        return Below(base, buffer);
    }
    return true;
}

// On success full is set, on failure only error. The folder itself must exist; the folders named
// in relative are made on the way, and those made before a later refusal stay.
bool PreparePathInside(const std::string& folder, const std::string& relative, std::string& full, std::string& error)
{
    if (relative.find('\0') != std::string::npos) {
        error = "the file name holds a NUL character";
        return false;
    }
    if (relative.empty()) {
        error = "the file name is empty";
        return false;
    }
    if (relative[0] == '/') {
        error = "the file name is an absolute path: " + relative;
        return false;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= relative.size()) {
        // Both slashes separate parts. Empty parts and single dots are dropped, so "./a//b"
        // becomes a and b.
        std::size_t end = relative.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = relative.size();
        const std::string part = relative.substr(start, end - start);
        if (part == "..") {
            error = "the file name leads out of the output folder: " + relative;
            return false;
        }
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    if (parts.empty()) {
        error = "the file name is empty";
        return false;
    }
    const std::string base = RealFolder(folder);
    if (base.empty()) {
        error = "the output folder cannot be reached: " + folder;
        return false;
    }
    std::string path = folder.empty() ? std::string() : folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        path += parts[i];
        // One level is made and resolved before the next is begun. Making them all first could
        // create folders behind a link that leads elsewhere. A folder that exists already is fine.
        if (mkdir(path.c_str(), 0777 & ~Vqe::kOthersWrite) != 0 && errno != EEXIST) {
            error = "cannot create the folder " + path + ": " + std::strerror(errno);
            return false;
        }
        char buffer[PATH_MAX];
        if (!realpath(path.c_str(), buffer) || !Below(base, buffer)) {
            error = "the folder " + path + " leads out of the output folder";
            return false;
        }
        path += '/';
    }
    path += parts.back();
    if (!IsInside(folder, path)) {
        error = "the file " + path + " leads out of the output folder";
        return false;
    }
    std::string input;
    if (IsRunInput(path, input)) {
        error = "the output file " + path + " is the input file " + input +
                " of this run, which is never written over; choose another output folder (/DIR)";
        return false;
    }
    full = path;
    return true;
}

namespace {

struct RunInputs {
    std::mutex mutex;
    // Keyed by device and inode, which stay the same whatever name a file is reached by.
    std::map<std::pair<dev_t, ino_t>, std::string> files;
};

RunInputs& Inputs()
{
    static RunInputs inputs;
    return inputs;
}

} // namespace

void AddRunInput(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return;
    RunInputs& inputs = Inputs();
    std::lock_guard<std::mutex> lock(inputs.mutex);
    // emplace keeps the entry that is there, so a file added twice is reported under its first
    // name.
    inputs.files.emplace(std::make_pair(info.st_dev, info.st_ino), path);
}

bool IsRunInput(const std::string& path, std::string& input)
{
    // The same file under any name (a link, another spelling of the path).
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return false;
    RunInputs& inputs = Inputs();
    std::lock_guard<std::mutex> lock(inputs.mutex);
    const auto found = inputs.files.find(std::make_pair(info.st_dev, info.st_ino));
    if (found == inputs.files.end())
        return false;
    input = found->second;
    return true;
}

// Append adds to the file in place. Otherwise the text goes to a temporary file beside the target
// and is renamed over it, so a failed write leaves an old file as it was. On a write error errno
// tells the caller why.
bool WriteFile(const std::string& path, FileMode mode, bool secret, const std::function<void(FILE*)>& write)
{
    if (mode == FileMode::Append) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, secret ? 0600 : 0666);
        if (fd < 0)
            return false;
        struct stat status {};
        // The mode given to open counts only when the file is created, so one that exists already
        // is tightened here, before anything is added.
        if (secret)
            fchmod(fd, 0600);
        else if (fstat(fd, &status) == 0 && (status.st_mode & Vqe::kOthersWrite))
            fchmod(fd, status.st_mode & 07777 & ~Vqe::kOthersWrite);
        FILE* file = fdopen(fd, "ab");
        if (!file) {
            close(fd);
            return false;
        }
        write(file);
        const bool failed = std::fflush(file) != 0 || std::ferror(file);
        const int saved = errno;
        // fclose stands first so that it runs even after a failed write; the other way round the
        // file would stay open.
        if (std::fclose(file) != 0 || failed) {
            errno = failed ? (saved ? saved : EIO) : errno;
            return false;
        }
        return true;
    }
    std::string temporary = path + ".XXXXXX";
    // Not whole until renamed: a stop meanwhile removes it.
    const int fd = RunFolder::MakeStaged(temporary);  // 0600 from creation
    if (fd < 0)
        return false;
    // Tells RunFolder on each way out from here that the temporary file is dealt with, renamed or
    // removed.
    struct Settled {
        const std::string& path;
        ~Settled() { RunFolder::Written(path); }
    } settled{temporary};
    // fchmod ignores the umask, so it is applied by hand: with 022, 0666 becomes 0644. A secret
    // file keeps the 0600 it was created with.
    if (!secret)
        fchmod(fd, 0666 & ~CurrentUmask() & ~Vqe::kOthersWrite);
    FILE* file = fdopen(fd, "w+b");
    if (!file) {
        const int saved = errno;
        close(fd);
        unlink(temporary.c_str());
        errno = saved;
        return false;
    }
    write(file);
    bool failed = std::fflush(file) != 0 || std::ferror(file);
    int saved = failed ? (errno ? errno : EIO) : 0;
    // Closing can still report a lost write, so the rename waits for it. The first error is the
    // one kept.
    if (std::fclose(file) != 0 && !failed) {
        failed = true;
        saved = errno;
    }
    if (!failed && std::rename(temporary.c_str(), path.c_str()) != 0) {
        failed = true;
        saved = errno;
    }
    if (failed) {
        unlink(temporary.c_str());
        errno = saved;
        return false;
    }
    return true;
}

} // namespace output
