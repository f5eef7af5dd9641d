/*
 * Keeps named options as a type tag plus a byte buffer, which SetOption fills and GetOption reads
 * back after checking the tag. Both text types are stored alike, as characters with their
 * terminating NUL, so either can be read as the other. The map owns the option objects, and the
 * destructor deletes them.
 */
#include "options/VQOptions.h"

#include "buffers/VQException.h"
#include "strings/VQEstring.h"

namespace Vqe {

namespace {

bool IsText(VQOptionType t) { return t == VQOPT_PSZ || t == VQOPT_STRING; }

} // namespace

VQOptions::~VQOptions() {
    for (auto& [name, option] : m_Options)
        delete option;
}

uint64_t VQOptions::GetValueSize(VQOptionType type) {
    switch (type) {
    case VQOPT_BOOL:
        return 1;
    case VQOPT_INT:
        return 4;
    default:
        return 0;
    }
}

int VQOptions::SetOption(VQOptionType type, const char* name, const void* value) {
    // Setting a name again reuses its entry, replacing type and value, but the map keeps the first
    // name pointer, which must stay valid.
    auto it = m_Options.find(name);
    if (it == m_Options.end())
        it = m_Options.emplace(name, new VQOption{type, VQBuffer()}).first;
    VQOption* option = it->second;
    option->m_eType = type;
    const char* text = nullptr;
    if (type == VQOPT_PSZ)
        text = static_cast<const char*>(value);
    else if (type == VQOPT_STRING && value)
        text = static_cast<const VQEstring*>(value)->c_str();
    if (IsText(type)) {
        if (!text)
            text = "";
        // The terminator is stored too: "abc" takes 4 bytes, and a null text becomes a single NUL.
        option->m_Value.Assign(text, std::strlen(text) + 1);
    } else if (type == VQOPT_BOOL || type == VQOPT_INT) {
        option->m_Value.Assign(value, GetValueSize(type));
    } else {
        option->m_Value.Assign(nullptr, 0);
    }
    return 0;
}

int VQOptions::SetOptionSafe(VQOptionType type, const char* name, const void* value) {
    int result = SetOption(type, name, value);
    if (result < 0)
        VQ_THROW(VQERR_OPTION_SET, "cannot set option: %s", name);
    return result;
}

int VQOptions::GetOption(VQOptionType type, const char* name, void* dest) {
    auto it = m_Options.find(name);
    if (it == m_Options.end())
        return -2;
    const VQOption* option = it->second;
    if (IsText(type) && IsText(option->m_eType)) {
        const VQBuffer& v = option->m_Value;
        std::string text(reinterpret_cast<const char*>(v.m_pData), v.m_nSize);
        *static_cast<VQEstring*>(dest) = text.c_str();
        return 0;
    }
    if (type != option->m_eType || IsText(type))
        return -3;
    // The stored size decides how much is written, so dest must have room for 1 byte for a bool or
    // 4 for an int.
    if (option->m_Value.m_nSize > 0)
        std::memcpy(dest, option->m_Value.m_pData, option->m_Value.m_nSize);
    return 0;
}

bool VQOptions::IsEmpty() { return m_Options.empty(); }

bool VQOptions::IsValid(const char* name) { return m_Options.count(name) > 0; }

} // namespace Vqe
