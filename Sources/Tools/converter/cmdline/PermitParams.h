// The table of switches the converter accepts (see PermitParams.cpp).
#pragma once

#include <cstddef>

inline constexpr std::size_t kPermitParamCount = 92;

// The names with their leading slash, in slot order, ended by a null entry.
extern const char* const PermitParams[];
