/*
 * Writes the bytes to a uniquely named temporary file, flushes it and renames it over the target,
 * so a reader sees the old content or the new.
 */
#include "reading/helpers/WholeFileWrite.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace reading {

bool WriteWholeFile(const Vqe::U8CString& path, const std::string& bytes)
{
    std::string temporary = std::string(path.c_str()) + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    // mkstemp makes the file private; a generated file is as readable as any
    // other the program writes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; an error
    // leaves the count short.
    while (written < bytes.size()) {
        const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    const bool complete = written == bytes.size() && ::fsync(descriptor) == 0;
    // close comes first so that the descriptor is released even after a short write.
    if (::close(descriptor) != 0 || !complete || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace reading
