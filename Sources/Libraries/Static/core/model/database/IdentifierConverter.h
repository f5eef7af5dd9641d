// The identifier converter that every database description holds by value.
// The converter itself belongs to the name normalisation; until its header
// is part of the tree the description holds an empty stand-in, so that the
// descriptions can be built and handed out in the meantime.
#pragma once

#if __has_include("names/converter/NormalizeName.h")
#include "names/converter/NormalizeName.h"
#else
class CNormalizeName {
public:
    CNormalizeName() = default;
    CNormalizeName(const CNormalizeName&) = delete;
    CNormalizeName& operator=(const CNormalizeName&) = delete;
};
#endif
