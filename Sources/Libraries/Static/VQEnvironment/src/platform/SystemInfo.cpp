#include "platform/SystemInfo.h"

#include <cstdlib>
#include <fstream>

namespace Vqe {

std::string GetOSVersionFrom(const std::string& osReleasePath)
{
    std::ifstream in(osReleasePath);
    std::string line;
    static const std::string kKey = "PRETTY_NAME=\"";
    while (std::getline(in, line)) {
        // ^PRETTY_NAME="(.*)"$ : the text between the first quote after the
        // equals sign and the line's last character, itself a quote.
        if (line.size() > kKey.size() && line.compare(0, kKey.size(), kKey) == 0 && line.back() == '"')
            return line.substr(kKey.size(), line.size() - kKey.size() - 1);
    }
    return std::string();
}

std::string GetOSVersion()
{
    return GetOSVersionFrom("/etc/os-release");
}

bool GetAppVersion(unsigned short* major, unsigned short* minor, unsigned short* build, unsigned short* revision)
{
    for (unsigned short* part : {major, minor, build, revision}) {
        if (part)
            *part = 0;
    }
    return false;
}

VQEResourceManager::~VQEResourceManager()
{
    std::free(m_buffer);
}

bool VQEResourceManager::GetModuleStrParam(const char*, std::string&) const
{
    return false;
}

bool VQEResourceManager::GetVersion(unsigned short*, unsigned short*, unsigned short*, unsigned short*) const
{
    return false;
}

bool VQEResourceManager::GetProductNameRu(std::string&) const
{
    return false;
}

bool VQEResourceManager::GetLegalCopyrightRu(std::string&) const
{
    return false;
}

} // namespace Vqe
