// A small map from option names to typed values, the base of `Vqe::VQFile`
// (its "ReadOnly" and "DeleteOnClose" switches) and of the import
// launcher's log analyser. Unrelated to the conversion option system.
//
// Names are kept by pointer, not copied: callers pass string literals.
// Two pointers to equal texts name the same option.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>

#include "buffers/VQBuffer.h"

namespace Vqe {

enum VQOptionType : int32_t {
    VQOPT_BOOL = 0,    // pointer to a bool
    VQOPT_INT = 1,     // pointer to a 32-bit int
    VQOPT_PSZ = 2,     // set: the NUL-terminated text itself; get: pointer to a VQEstring
    VQOPT_STRING = 3,  // pointer to a VQEstring
};

struct VQOption {
    VQOptionType m_eType;
    VQBuffer m_Value;
};

struct VQLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

class VQOptions {
public:
    VQOptions() = default;
    VQOptions(const VQOptions&) = delete;
    VQOptions& operator=(const VQOptions&) = delete;
    virtual ~VQOptions();

    virtual int SetOption(VQOptionType type, const char* name, const void* value);
    // As SetOption, raising -972 "cannot set option: %s" on a negative result.
    virtual int SetOptionSafe(VQOptionType type, const char* name, const void* value);
    // 0 on success; -2 when the option is not set; -3 when its type does not
    // fit the requested one (the two text types fit each other).
    virtual int GetOption(VQOptionType type, const char* name, void* dest);
    virtual bool IsEmpty();
    virtual bool IsValid(const char* name);

    static uint64_t GetValueSize(VQOptionType type);

private:
    std::map<const char*, VQOption*, VQLess> m_Options;
};

} // namespace Vqe
