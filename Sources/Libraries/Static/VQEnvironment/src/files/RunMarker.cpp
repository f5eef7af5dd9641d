/*
 * Ties a general script and its data files to one run through an id that stands in the script's
 * run line, in its end line and in the marker file. Write stores the id with the size and name of
 * each data file, and Check reads all of it back and reports the first thing that does not fit.
 * Both sides share the line words and the name encoding, so a change to one side needs the same
 * change in the other. Nothing is kept in memory between calls; the files in the folder carry
 * everything.
 */
#include "files/RunMarker.h"
#include "strings/HexDigit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace Vqe::RunMarker {

namespace {

// An empty folder gives the bare name, since a slash in front would turn it into a path at the
// root.
std::string Joined(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Check splits a data line at whitespace, so a name may not hold any: "a b.csv" is written as
// a%20b.csv. The percent sign is encoded as well, so a name that really holds %20 becomes %2520
// and comes back unchanged.
std::string Encoded(const std::string& name)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned, because a UTF-8 byte from 0x80 up could be negative as a
    // plain char and would then count as below 0x20.
    for (unsigned char c : name) {
        if (c <= 0x20 || c == 0x7F || c == '%') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A percent sign without two hexadecimal digits after it is kept as it stands, so "50%" stays
// "50%".
std::string Decoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && Vqe::HexDigitValue(text[i + 1]) >= 0 && Vqe::HexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(Vqe::HexDigitValue(text[i + 1]) * 16 + Vqe::HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The path relative to the folder when it lies below it, else as given.
std::string Relative(const std::string& folder, const std::string& path)
{
    if (path.empty() || path[0] != '/' || folder.empty())
        return path;
    // The slash at the end keeps sibling folders apart: for the folder /out, /out/a.csv becomes
    // a.csv, while /output/a.csv stays absolute.
    std::string base = folder;
    if (base.back() != '/')
        base += '/';
    return path.compare(0, base.size(), base) == 0 ? path.substr(base.size()) : path;
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    // One write may take just a part of the text, so the loop goes on from the first byte not yet
    // written.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The id on the run line of a script, or "" when it has none. Only the
// head of the script is read: the line stands among its first lines.
std::string ScriptRunId(const std::string& scriptPath)
{
    std::ifstream in(scriptPath, std::ios::binary);
    std::string line;
    for (int count = 0; count < 64 && std::getline(in, line); ++count) {
        // In a file with CR LF line ends the CR would become part of the id, which would then
        // match no marker.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (const char* lead : {"# ", "rem "}) {
            const std::string prefix = std::string(lead) + kWord + " ";
            if (line.compare(0, prefix.size(), prefix) == 0)
                return line.substr(prefix.size());
        }
    }
    return {};
}

// Whether the script's last line is the end line of the run `id`. Only
// the tail of the script is read.
bool EndsWithEndLine(const std::string& scriptPath, const std::string& id)
{
    std::ifstream in(scriptPath, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    // An end line with an id from NewRunId has at most 48 characters ("rem morvane-end " and 32
    // digits), so 256 bytes hold it with its line break. A shorter script is read whole.
    const std::streamoff tail = std::min<std::streamoff>(size, 256);
    std::string text(static_cast<std::size_t>(tail), '\0');
    in.seekg(size - tail);
    if (!in.read(text.data(), tail))
        return false;
    // The line breaks at the end go first, or the last line would come out empty.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    const std::size_t start = text.rfind('\n');
    const std::string last = start == std::string::npos ? text : text.substr(start + 1);
    for (const char* lead : {"# ", "rem "})
        if (last == std::string(lead) + kEndWord + " " + id)
            return true;
    return false;
}

// "a.sh" gives ".", "/a.sh" gives "/" and "/out/a.sh" gives "/out".
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::string NewRunId()
{
    unsigned char bytes[16] = {};
    std::ifstream random("/dev/urandom", std::ios::binary);
    random.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    if (random.gcount() != static_cast<std::streamsize>(sizeof bytes)) {
        // No random source: the time and the process still tell runs apart.
        const unsigned long long mix = static_cast<unsigned long long>(::time(nullptr)) * 1000003ULL ^
                                       static_cast<unsigned long long>(::getpid());
        std::memcpy(bytes, &mix, sizeof mix);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 15];
    }
    return id;
}

std::string ScriptLine(const std::string& id, bool commandFile)
{
    return std::string(commandFile ? "rem " : "# ") + kWord + " " + id + "\n";
}

std::string EndLine(const std::string& id, bool commandFile)
{
    return std::string(commandFile ? "rem " : "# ") + kEndWord + " " + id + "\n";
}

bool Write(const std::string& folder, const std::string& id,
           const std::vector<std::pair<std::string, unsigned long long>>& dataFiles, std::string& error)
{
    std::string text = std::string(kWord) + " " + id + "\n";
    for (const auto& [path, size] : dataFiles)
        text += "data " + std::to_string(size) + " " + Encoded(Relative(folder, path)) + "\n";
    const std::string target = Joined(folder, kFileName);
    // The temporary file stands in the same folder, so the rename stays on one file system and
    // replaces an old marker in one step.
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // mkostemp creates the file for its owner alone, so fchmod lets others read it. fsync comes
    // before the rename, so that the final name does not appear after a crash with text that never
    // reached the disk.
    bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    // close may change errno, so the reason of an earlier failure is kept here.
    const int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    // When ok still holds, the rename failed and errno has its reason; it is read before unlink
    // can change it.
    error = std::strerror(ok ? errno : saved);
    ::unlink(temporary.c_str());
    return false;
}

bool Remove(const std::string& folder, std::string& error)
{
    const std::string path = Joined(folder, kFileName);
    // A marker that is already gone counts as removed, so the first run into a new folder passes.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return true;
    error = std::strerror(errno);
    return false;
}

// The order matters: a script without a run line is let through before a marker is looked for, and
// the ids are compared before the data lines are read, as those lines describe the files of the
// marker's own run.
std::string Check(const std::string& scriptPath, std::vector<std::string>* changed)
{
    const std::string id = ScriptRunId(scriptPath);
    if (id.empty())
        return {};
    const std::string folder = FolderOf(scriptPath);
    const std::string markerPath = Joined(folder, kFileName);
    std::ifstream marker(markerPath, std::ios::binary);
    if (!marker)
        return "the conversion run that wrote " + scriptPath +
               " did not finish (its run marker " + markerPath +
               " is missing): the scripts and data files in the folder may be incomplete. Run the conversion again.";
    std::string line;
    std::getline(marker, line);
    const std::string head = std::string(kWord) + " ";
    if (line.compare(0, head.size(), head) != 0 || line.substr(head.size()) != id)
        return "the general script " + scriptPath +
               " belongs to another conversion run than the run marker " + markerPath +
               ": the folder mixes the files of two runs. Run the conversion again.";
    if (!EndsWithEndLine(scriptPath, id))
        return "the general script " + scriptPath + " is cut short: it does not end with the end line \"" + kEndWord + " " + id +
               "\" that its conversion run wrote last. Run the conversion again.";
    while (std::getline(marker, line)) {
        if (line.compare(0, 5, "data ") != 0)
            continue;
        std::istringstream fields(line.substr(5));
        unsigned long long size = 0;
        std::string name;
        if (!(fields >> size >> name))
            return "the run marker " + markerPath + " is damaged. Run the conversion again.";
        name = Decoded(name);
        // Write leaves a path outside the folder absolute, and such a path is used as it is. The
        // others are joined to the folder where the script stands now, so the folder can be moved
        // as a whole.
        const std::string path = name[0] == '/' ? name : Joined(folder, name);
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0)
            return "the data file " + path + " of the conversion run is missing. Run the conversion again.";
        if (static_cast<unsigned long long>(info.st_size) != size && changed)
            changed->push_back("the data file " + path + " was changed after the conversion run (" +
                               std::to_string(info.st_size) + " bytes instead of " + std::to_string(size) + ")");
    }
    return {};
}

} // namespace Vqe::RunMarker
