// System, locale and memory information for the converter's log header.
// Every query but the CPU count answers "nothing known" on this platform,
// and the log header then leaves those lines out.
#pragma once

#include "strings/U8CString.h"

#include <cstdint>
#include <memory>

namespace VQDB {

class SystemInfoHelper {
public:
    class SystemInfoHelperImpl {
    public:
        void Init() {}
        void FetchProcessMemoryInfoInitial() {}
        void FetchProcessMemoryInfoFinal() {}
        std::uint64_t GetProcessMemoryInfoDiff() const { return 0; }
    };

    static SystemInfoHelper& getInstance();

    // Creates the implementation object once; later calls do nothing.
    void Init();
    bool IsInitialized() const { return m_impl != nullptr; }
    void FetchProcessMemoryInfoInitial() {}
    void FetchProcessMemoryInfoFinal() {}
    std::uint64_t GetProcessMemoryInfoDiff() const { return 0; }
    bool IsWindowsX86() const { return false; }
    // Leaves the argument as it was.
    Vqe::U8CString GetOSName(Vqe::U8CString&) const { return Vqe::U8CString(); }
    Vqe::U8CString GetUserDefaultLocaleName() const { return Vqe::U8CString(); }
    Vqe::U8CString GetLocaleEnglishLanguageName() const { return Vqe::U8CString(); }
    Vqe::U8CString GetLocationName() const { return Vqe::U8CString(); }
    Vqe::U8CString GetCurrentLanguage() const { return Vqe::U8CString(); }
    Vqe::U8CString GetCurrentLanguageName() const { return Vqe::U8CString(); }
    Vqe::U8CString GetLocaleDefaultCodePage() const { return Vqe::U8CString(); }

    SystemInfoHelper(const SystemInfoHelper&) = delete;
    SystemInfoHelper& operator=(const SystemInfoHelper&) = delete;

private:
    SystemInfoHelper() = default;
    std::unique_ptr<SystemInfoHelperImpl> m_impl;
};

} // namespace VQDB

// The system lines of the converter's log header.
class LogHelper {
public:
    static void Init();
    static void WriteSystemCharacterisrics() {}
    static void WriteEncodingCharacterisrics() {}
    // Writes only the pieces the system names; none on this platform.
    static void WriteLocaleCharacterisrics();
    // "\n\nCPU:\nThreads: %u" to the log file only.
    static void WriteCpuCharacterisrics();
};

// A folder and a file mask; the mask is kept as the regular expression
// that the folder walk matches names against.
class VQDir {
public:
    void SetPath(const char* folder);
    // "." becomes "\." and then "*" becomes ".*"; every other character,
    // "?" included, keeps its regular-expression meaning.
    void SetWildCard(const char* mask);
    const Vqe::U8CString& GetPath() const { return m_path; }
    const Vqe::U8CString& GetWildCard() const { return m_mask; }

private:
    Vqe::U8CString m_path;
    Vqe::U8CString m_mask;
};
