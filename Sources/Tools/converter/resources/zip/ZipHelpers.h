// Zip helpers over zlib's minizip: unpacking an archive held in memory into
// a folder (the report pages and the framework archives), and packing a
// folder into an archive file.
//
// Every failure is a std::logic_error with one of the texts "Unable to open
// zip buffer.", "Unable to unzip archive.", "Unable to open zip file for
// writing" or "Unable to add path to archive"; the library's objects are
// closed and freed on every path.
#pragma once

#include <cstdint>
#include <string>

// The settings of one call. Only the method, the name encoding and the
// existing-file flag are read.
struct mz_zip_settings {
    std::int16_t compress_level = -1;  // the library's default
    std::uint8_t compress_method = 8;  // deflate
    std::uint8_t overwrite = 1;        // replace files, append to archives
    std::int32_t encoding = 0;         // names taken as they are stored
};

// The results of the overwrite callbacks.
constexpr std::int32_t MZ_OK = 0;
constexpr std::int32_t MZ_EXIST_ERROR = -107;

// Owns one reader or writer of the library; destroying it frees the object.
class mz_zip_handle {
public:
    mz_zip_handle(mz_zip_settings* settings, void* handle, bool reader)
        : m_settings(settings), m_handle(handle), m_reader(reader)
    {
    }
    ~mz_zip_handle();
    mz_zip_handle(const mz_zip_handle&) = delete;
    mz_zip_handle& operator=(const mz_zip_handle&) = delete;

    void* get() const { return m_handle; }
    // Closes and frees the object now; the destructor then does nothing.
    void reset();
    // Hands the object to the caller, who closes it.
    void* release()
    {
        void* handle = m_handle;
        m_handle = nullptr;
        return handle;
    }

    // Asked before an entry is written over an existing file: MZ_OK
    // replaces it (flag on), MZ_EXIST_ERROR skips the entry (flag off).
    static std::int32_t mz_extract_overwrite_cb(void* handle, void* userdata, void* file_info, const char* path);
    // Asked when the archive to write exists: MZ_EXIST_ERROR opens it for
    // appending (flag on), MZ_OK starts a new one (flag off).
    static std::int32_t mz_new_overwrite_cb(void* handle, void* userdata, const char* path);

private:
    mz_zip_settings* m_settings;
    void* m_handle;
    bool m_reader;
};

// Unpacks every entry of the archive (bytes kept alive by the caller) below
// the folder, creating the folders the entries need and replacing existing
// files. An archive with an entry whose path is absolute, holds a ".." part
// or is a symbolic link is refused before anything is written.
void unzip(const char* data, int size, const std::string& folder);

// Packs the files and subfolders of path into the archive, named relative to
// path itself; an existing archive is appended to.
void zip(const std::string& path, const std::string& archive);
