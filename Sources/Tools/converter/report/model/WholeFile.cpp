/*
 * Fills a sibling file with ".tmp" added to its name and renames it over the target; the string
 * overload is one fwrite passed to the callback overload.
 */
#include "report/model/WholeFile.h"

#include "files/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

bool WriteFileWhole(const std::filesystem::path& path, const std::string& text)
{
    return WriteFileWhole(path, [&](std::FILE* file) {
        return std::fwrite(text.data(), 1, text.size(), file) == text.size();
    });
}

bool WriteFileWhole(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& write)
{
    const std::filesystem::path temporary = path.string() + ".tmp";
    // Read by whoever opens the report: no other user may change it.
    std::FILE* file = Vqe::PrepareOutputFile(temporary.string()) ? std::fopen(temporary.c_str(), "wb") : nullptr;
    if (!file)
        return false;
    // The flush brings out errors of buffered bytes before the file is judged complete.
    const bool written = write(file) && std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        // std::remove may change errno, which the caller reads for the reason.
        const int error = errno;
        std::remove(temporary.c_str());
        errno = error;
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        errno = error;
        return false;
    }
    return true;
}
