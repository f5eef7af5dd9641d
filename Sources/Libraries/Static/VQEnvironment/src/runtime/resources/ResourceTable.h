// Look-up in a table of built-in resources (data files compiled into a
// deliverable by morvane_add_resource, see cmake/MorvaneResources.cmake).
// The generated resource managers of every namespace use these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Vqe::Resources {

struct Entry {
    unsigned int id;
    std::string_view name;
    const unsigned char* data;
    std::size_t size;
};

// A fresh copy of the resource's bytes. Names compare exactly (length and
// bytes; no case folding, no path normalisation). Throws std::runtime_error
// "unknown resource id" for an id or name not in the table.
std::string Find(const Entry* const* table, std::size_t count, unsigned int id);
std::string Find(const Entry* const* table, std::size_t count, std::string_view name);

} // namespace Vqe::Resources
