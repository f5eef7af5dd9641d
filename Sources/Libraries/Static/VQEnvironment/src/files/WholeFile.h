// Generated files are written whole or not at all. Every writer of a whole
// file (the converter's scripts and documents, the stylesheets' output
// files) goes through this one step, so that none of them leaves a
// half-written file behind after a full disk, a signal or a crash.
#pragma once

#include <fstream>

#include <cstdio>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace Vqe {

// The write bits no file or folder of a run carries, whatever the umask:
// neither the owner's group nor any other user may change what a later step
// reads or runs.
inline constexpr mode_t kOthersWrite = 0022;

// Adds kOthersWrite to the process's umask, keeping its other bits: every
// file and folder a program makes from then on (also through a library or
// a child it starts) has no write bit for the group or others, whatever
// umask it was started under. Called first thing by a program's main.
void KeepOthersFromWriting();

// Writes bytes as the whole file at path. They go into a new file beside it
// (created exclusively, close-on-exec) that has its final mode before any
// byte is in, is flushed to the disk and only then renamed over path. The
// file at path is never opened: a link planted at that name is replaced,
// not written through. A write cut short or interrupted by a signal goes on
// where it stopped.
// `mode` is the file's mode as given (no umask applies; see CreationMode).
// On failure: false, no file left beside path, errno as the failed step set
// it, and `error` (when given) set to "<path>: <step> failed: <reason>" with
// control characters of the path escaped.
bool WriteWholeFile(const std::string& path, std::string_view bytes, mode_t mode, std::string* error = nullptr);

// The same writer in steps, for a file written as a stream or put in place
// together with others: the new file beside path (created exclusively,
// close-on-exec, its final mode before any byte) takes its bytes through
// Write() or through Stream() (one or the other), Finish() flushes it to the
// disk and closes it, and PutInPlace() renames it over path. A staged file
// not put in place is removed when it goes, so a set of files of which one
// failed leaves every earlier file of those names as it was. Each step
// answers false on failure, with errno as the failed step set it and
// Error() as WriteWholeFile words it; once a step failed the temporary file
// is gone and the later steps fail too.
class StagedFile {
public:
    StagedFile(std::string path, mode_t mode);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    bool Opened() const { return m_descriptor >= 0; }
    // Writes every byte, going on after an interrupted or short write.
    bool Write(std::string_view bytes);
    // A buffered stream over the new file, made on the first call; null
    // when the file or the stream could not be made.
    FILE* Stream();
    bool Finish();
    bool PutInPlace();
    const std::string& Path() const { return m_path; }
    const std::string& Error() const { return m_error; }

private:
    bool Fail(const char* step);
    void Close();

    std::string m_path;
    std::string m_temporary;  // empty once renamed or removed
    int m_descriptor = -1;    // open until Finish
    FILE* m_stream = nullptr; // holds m_descriptor once made
    bool m_finished = false;
    std::string m_error;
};

// mode with the process's umask applied, as open(2) would create it, and
// never writable by the group or others: for a file that is to be as readable as any
// other the process makes.
mode_t CreationMode(mode_t mode);

// Makes the file at `path` (creating it empty where it is not there) not
// writable by others, before a stream of the caller opens it by name: a
// stream creates its file 0666 under the umask, which may be 000. Never
// follows a symbolic link: one in the file's place is replaced by the file;
// false when the file cannot be so made.
bool PrepareOutputFile(const std::string& path);

// PrepareOutputFile, and the file emptied where it holds bytes, for a caller
// that then opens it without truncating it. A truncate on open costs even an
// empty file a lot on ext4: its close starts writing the whole file back,
// and the next fsync of any file on the disk waits for that.
bool PrepareEmptyOutputFile(const std::string& path);

// The file at `path` opened for writing with `flags` (O_TRUNC, O_APPEND,
// ...), created with `mode` under the umask and never writable by others.
// A symbolic link in its place is replaced by the file, never followed, and
// a FIFO, socket or folder there is refused: a log or trace opened by
// name in a folder others can write would otherwise write through a link
// planted before the run; a character device (/dev/null) is opened as it
// is. -1 with errno set when it cannot be so opened.
int OpenOutputDescriptor(const std::string& path, int flags, mode_t mode);

// OpenOutputDescriptor for a stream that writes by name: the stream opens
// the very file the descriptor holds, whatever is put at `path` meanwhile.
bool OpenOutputStream(std::ofstream& stream, const std::string& path, std::ios::openmode mode);

// The folder at `path`, its missing parents too, none of them made writable
// by others; false when one cannot be made.
bool MakeOutputFolders(const std::string& path);

} // namespace Vqe
