// The reader of the framework resource pack Frameworks.bin: the templates
// and archives that the framework generators place into the results. The
// pack has no index of its own; the table built with it (FrameworksTable.cpp,
// written by the build from res/pack.list) gives every resource's name,
// offset and size, so pack and table always describe the same bytes.
//
// Nothing is cached: every read opens the pack, seeks once and reads the
// resource whole, so concurrent reads are safe once the path is set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace MorvaneRcEx {

struct PackEntry {
    const char* name;
    std::uint64_t offset;
    std::uint64_t size;
};

constexpr std::uint32_t kPackResourceCount = 215;
extern const PackEntry kPackTable[kPackResourceCount];
// The pack's length: the sum of the sizes.
extern const unsigned long long kPackSize;

class ResourceManager {
public:
    static ResourceManager& getInstance();

    // Stores the pack path without opening it. An empty path throws a
    // std::runtime_error created with new (the catcher owns it) and keeps
    // the path stored before.
    void initResource(std::string_view path);

    // The bytes of a resource, exactly its table size long. Checks, in this
    // order: a path was stored (else a std::runtime_error thrown by pointer),
    // the pack opens ("unable to open resource file"), the number is 1 to
    // 215 ("unknown resource id"), the pack holds the whole resource (else
    // an error naming the resource and the pack).
    std::string getResource(std::uint32_t id) const;
    // The same for a name, compared exactly (length and bytes).
    std::string getResource(std::string_view name) const;

    const std::string& path() const { return m_path; }
    // Test support: forgets the path, as before the driver stored it.
    void forgetPathForTests() { m_path.clear(); }

    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

private:
    ResourceManager() = default;
    ~ResourceManager() = default;

    std::string m_path;
};

} // namespace MorvaneRcEx
