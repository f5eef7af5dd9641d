/*
 * Reads single resources out of the pack file through one process-wide manager. initResource has
 * to store the path first; getResource then opens the pack, takes offset and size from kPackTable
 * and copies that range into a string. The look-up by name only finds the number and leaves the
 * reading to the look-up by number.
 */
#include "resources/pack/MorvaneRcEx.h"

#include <fstream>
#include <stdexcept>

namespace MorvaneRcEx {

ResourceManager& ResourceManager::getInstance()
{
    static ResourceManager instance;
    return instance;
}

void ResourceManager::initResource(std::string_view path)
{
    if (path.empty())
        throw std::runtime_error("initResource: path to the external resource storage is empty");
    m_path.assign(path);
}

std::string ResourceManager::getResource(std::uint32_t id) const
{
    if (m_path.empty())
        throw std::runtime_error("getResource: path to the external resource storage is empty");
    std::ifstream pack(m_path, std::ios::binary);
    if (!pack)
        throw std::runtime_error("unable to open resource file");
    // Numbers start at 1, so 215 reads kPackTable[214]. Without this check, 0 would wrap around in
    // the subtraction below.
    if (id < 1 || id > kPackResourceCount)
        throw std::runtime_error("unknown resource id");
    const PackEntry& entry = kPackTable[id - 1];
    std::string bytes(static_cast<std::size_t>(entry.size), '\0');
    pack.seekg(static_cast<std::streamoff>(entry.offset), std::ios::beg);
    pack.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A pack shorter than its table would hand out zero bytes as if they
    // were the template or archive; a pack from another build must not pass
    // for this one.
    if (static_cast<std::uint64_t>(pack.gcount()) != entry.size)
        throw std::runtime_error("resource " + std::to_string(id) + " (" + entry.name + ") lies beyond the end of " +
                                 m_path + ": the pack is shorter than its table");
    return bytes;
}

std::string ResourceManager::getResource(std::string_view name) const
{
    // An unknown name fails before path and pack are looked at.
    for (std::uint32_t i = 0; i < kPackResourceCount; ++i)
        if (name == kPackTable[i].name)
            return getResource(i + 1);
    throw std::runtime_error("unknown resource id");
}

} // namespace MorvaneRcEx
