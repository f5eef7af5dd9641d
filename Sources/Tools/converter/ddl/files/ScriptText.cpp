#include "ddl/files/ScriptText.h"
#include "ddl/writers/conventions/WriterConventions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DDL {

std::string ShellQuote(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += "'";
    return out;
}

std::string BatchEchoEscape(const std::string& text)
{
    // Control characters first: a line break would end the echo line and
    // make the rest of the name a command of its own.
    std::string out;
    for (char c : ShownName(text)) {
        switch (c) {
        case '%':
            out += "%%";
            break;
        case '&':
        case '|':
        case '<':
        case '>':
        case '^':
        case '(':
        case ')':
            out += '^';
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, mode_t mode)
{
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp creates 0600; the final mode is set before any byte is in.
    if (fchmod(fd, mode) != 0) {
        int saved = errno;
        close(fd);
        unlink(temporary.c_str());
        errno = saved;
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int saved = errno;
            close(fd);
            unlink(temporary.c_str());
            errno = saved;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        int saved = errno;
        unlink(temporary.c_str());
        errno = saved;
        return false;
    }
    return true;
}

} // namespace DDL
