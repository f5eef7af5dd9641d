#include "resources/zip/ZipHelpers.h"

#include "runtime/logging/LogWrapper.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kOpenBuffer = "Unable to open zip buffer.";
constexpr const char* kUnzip = "Unable to unzip archive.";
constexpr const char* kOpenFile = "Unable to open zip file for writing";
constexpr const char* kAddPath = "Unable to add path to archive";

// ---- the archive in memory, as minizip's stream ----

struct MemoryStream {
    const char* data;
    ZPOS64_T size;
    ZPOS64_T position = 0;
};

voidpf ZCALLBACK MemoryOpen(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK MemoryRead(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* s = static_cast<MemoryStream*>(stream);
    const ZPOS64_T left = s->position < s->size ? s->size - s->position : 0;
    const uLong n = static_cast<uLong>(std::min<ZPOS64_T>(left, size));
    std::memcpy(buffer, s->data + s->position, n);
    s->position += n;
    return n;
}

uLong ZCALLBACK MemoryWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK MemoryTell(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->position; }

long ZCALLBACK MemorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* s = static_cast<MemoryStream*>(stream);
    ZPOS64_T base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->size; break;
    default: return -1;
    }
    if (base + offset > s->size)
        return -1;
    s->position = base + offset;
    return 0;
}

int ZCALLBACK MemoryClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemoryError(voidpf, voidpf) { return 0; }

// ---- entries ----

struct Entry {
    std::string name;
    bool directory = false;
};

// An entry's path must stay below the target folder: no absolute path, no
// drive letter, no ".." part, and no symbolic link (a link could point the
// next entry anywhere).
bool IsSafeEntry(const std::string& name, const unz_file_info64& info)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    const unsigned host = (info.version >> 8) & 0xff;
    if (host == 3 /* Unix */ && S_ISLNK(static_cast<mode_t>(info.external_fa >> 16)))
        return false;
    return true;
}

std::vector<Entry> ListEntries(unzFile file)
{
    std::vector<Entry> entries;
    for (int rc = unzGoToFirstFile(file); rc == UNZ_OK; rc = unzGoToNextFile(file)) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw std::logic_error(kUnzip);
        std::string name(info.size_filename, '\0');
        if (unzGetCurrentFileInfo64(file, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr,
                                    0) != UNZ_OK)
            throw std::logic_error(kUnzip);
        if (!IsSafeEntry(name, info)) {
            CLogWrapper::WriteTraceF("\nERROR: zip entry \"%s\" would leave the target folder; the archive is refused",
                                     name.c_str());
            throw std::logic_error(kUnzip);
        }
        std::replace(name.begin(), name.end(), '\\', '/');
        Entry entry;
        entry.directory = !name.empty() && name.back() == '/';
        entry.name = std::move(name);
        entries.push_back(std::move(entry));
    }
    return entries;
}

void ExtractCurrent(unzFile file, const fs::path& target)
{
    if (unzOpenCurrentFile(file) != UNZ_OK)
        throw std::logic_error(kUnzip);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    std::vector<char> buffer(64 * 1024);
    int read = 0;
    bool ok = static_cast<bool>(out);
    while (ok && (read = unzReadCurrentFile(file, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
        ok = static_cast<bool>(out.write(buffer.data(), read));
    // The CRC is checked when the entry is closed.
    const int closed = unzCloseCurrentFile(file);
    out.close();
    if (!ok || read < 0 || closed != UNZ_OK || !out)
        throw std::logic_error(kUnzip);
}

} // namespace

// ---- mz_zip_handle ----

mz_zip_handle::~mz_zip_handle() { reset(); }

void mz_zip_handle::reset()
{
    if (!m_handle)
        return;
    if (m_reader)
        unzClose(static_cast<unzFile>(m_handle));
    else
        zipClose(static_cast<zipFile>(m_handle), nullptr);
    m_handle = nullptr;
}

std::int32_t mz_zip_handle::mz_extract_overwrite_cb(void*, void* userdata, void*, const char*)
{
    return static_cast<mz_zip_settings*>(userdata)->overwrite ? MZ_OK : MZ_EXIST_ERROR;
}

std::int32_t mz_zip_handle::mz_new_overwrite_cb(void*, void* userdata, const char*)
{
    return static_cast<mz_zip_settings*>(userdata)->overwrite ? MZ_EXIST_ERROR : MZ_OK;
}

// ---- unzip ----

void unzip(const char* data, int size, const std::string& folder)
{
    mz_zip_settings settings;
    if (!data || size <= 0)
        throw std::logic_error(kOpenBuffer);
    MemoryStream stream{data, static_cast<ZPOS64_T>(size)};
    zlib_filefunc64_def functions{MemoryOpen,  MemoryRead,  MemoryWrite, MemoryTell,
                                  MemorySeek, MemoryClose, MemoryError, &stream};
    mz_zip_handle reader(&settings, unzOpen2_64("", &functions), true);
    const auto file = static_cast<unzFile>(reader.get());
    if (!file)
        throw std::logic_error(kOpenBuffer);

    // Every entry is checked before the first is written.
    const std::vector<Entry> entries = ListEntries(file);
    const fs::path root(folder);
    std::size_t index = 0;
    for (int rc = unzGoToFirstFile(file); rc == UNZ_OK && index < entries.size();
         rc = unzGoToNextFile(file), ++index) {
        const Entry& entry = entries[index];
        const fs::path target = root / fs::path(entry.name).relative_path();
        std::error_code error;
        if (entry.directory) {
            fs::create_directories(target, error);
            if (error)
                throw std::logic_error(kUnzip);
            continue;
        }
        fs::create_directories(target.parent_path(), error);
        if (fs::exists(target, error) &&
            mz_zip_handle::mz_extract_overwrite_cb(nullptr, &settings, nullptr, target.c_str()) != MZ_OK)
            continue;
        ExtractCurrent(file, target);
    }
}

// ---- zip ----

namespace {

zip_fileinfo FileInfo(const fs::path& path)
{
    zip_fileinfo info{};
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        std::tm tm{};
        localtime_r(&st.st_mtime, &tm);
        info.tmz_date.tm_sec = static_cast<uInt>(tm.tm_sec);
        info.tmz_date.tm_min = static_cast<uInt>(tm.tm_min);
        info.tmz_date.tm_hour = static_cast<uInt>(tm.tm_hour);
        info.tmz_date.tm_mday = static_cast<uInt>(tm.tm_mday);
        info.tmz_date.tm_mon = static_cast<uInt>(tm.tm_mon);
        info.tmz_date.tm_year = static_cast<uInt>(tm.tm_year + 1900);
        info.external_fa = static_cast<uLong>(st.st_mode) << 16;
    }
    return info;
}

bool AddFile(zipFile file, const fs::path& source, const std::string& name, int method)
{
    zip_fileinfo info = FileInfo(source);
    if (zipOpenNewFileInZip64(file, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                              Z_DEFAULT_COMPRESSION, 1) != ZIP_OK)
        return false;
    std::ifstream in(source, std::ios::binary);
    std::vector<char> buffer(64 * 1024);
    bool ok = static_cast<bool>(in);
    while (ok && in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto n = in.gcount();
        if (n > 0 && zipWriteInFileInZip(file, buffer.data(), static_cast<unsigned>(n)) != ZIP_OK)
            ok = false;
    }
    if (in.bad())
        ok = false;
    return zipCloseFileInZip(file) == ZIP_OK && ok;
}

} // namespace

void zip(const std::string& path, const std::string& archive)
{
    mz_zip_settings settings;
    std::error_code error;
    int append = APPEND_STATUS_CREATE;
    if (fs::exists(archive, error) &&
        mz_zip_handle::mz_new_overwrite_cb(nullptr, &settings, archive.c_str()) == MZ_EXIST_ERROR)
        append = APPEND_STATUS_ADDINZIP;
    zipFile file = zipOpen64(archive.c_str(), append);
    if (!file)
        throw std::logic_error(kOpenFile);
    mz_zip_handle writer(&settings, file, false);

    const fs::path root(path);
    bool ok = fs::is_directory(root, error);
    std::vector<fs::path> items;
    if (ok) {
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
            items.push_back(it->path());
        ok = !error;
    }
    std::sort(items.begin(), items.end());
    const int method = settings.compress_method == 8 ? Z_DEFLATED : 0;
    for (const fs::path& item : items) {
        if (!ok)
            break;
        std::string name = item.lexically_relative(root).generic_string();
        if (fs::is_directory(item, error)) {
            zip_fileinfo info = FileInfo(item);
            name += '/';
            ok = zipOpenNewFileInZip64(file, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) ==
                     ZIP_OK &&
                 zipCloseFileInZip(file) == ZIP_OK;
        } else if (fs::is_regular_file(item, error)) {
            ok = AddFile(file, item, name, method);
        }
    }
    const int closed = zipClose(static_cast<zipFile>(writer.release()), nullptr);
    if (!ok || closed != ZIP_OK)
        throw std::logic_error(kAddPath);
}
