// Facts about the running system and the program's version resource, for
// the programs' information texts.
#pragma once

#include <string>

namespace Vqe {

// The operating system's display name: PRETTY_NAME of /etc/os-release
// (empty when the file or the line is missing).
std::string GetOSVersion();
// As GetOSVersion, from another os-release file (for tests).
std::string GetOSVersionFrom(const std::string& osReleasePath);

// Programs here carry no version resource: all four are 0, and false.
bool GetAppVersion(unsigned short* major, unsigned short* minor, unsigned short* build, unsigned short* revision);

// Reads a module's string parameters; on this platform there are none, and
// every query answers false with its outputs untouched.
class VQEResourceManager {
public:
    VQEResourceManager() = default;
    virtual ~VQEResourceManager();
    VQEResourceManager(const VQEResourceManager&) = delete;
    VQEResourceManager& operator=(const VQEResourceManager&) = delete;

    bool GetModuleStrParam(const char* name, std::string& value) const;
    bool GetVersion(unsigned short* major, unsigned short* minor, unsigned short* build,
                    unsigned short* revision) const;
    bool GetProductNameRu(std::string& value) const;
    bool GetLegalCopyrightRu(std::string& value) const;

private:
    void* m_buffer = nullptr;
};

} // namespace Vqe
