/*
 * Finds a built-in resource by number or exact name, scanning from the start of the table, so the
 * first of several matches wins.
 */
#include "runtime/resources/ResourceTable.h"

#include <stdexcept>

namespace Vqe::Resources {

namespace {

std::string copyOf(const Entry& entry)
{
    // The stored size sets the length, so NUL bytes inside the data are copied too.
    return std::string(reinterpret_cast<const char*>(entry.data), entry.size);
}

} // namespace

std::string Find(const Entry* const* table, std::size_t count, unsigned int id)
{
    for (std::size_t i = 0; i < count; ++i)
        if (table[i]->id == id)
            return copyOf(*table[i]);
    throw std::runtime_error("unknown resource id");
}

std::string Find(const Entry* const* table, std::size_t count, std::string_view name)
{
    for (std::size_t i = 0; i < count; ++i)
        if (table[i]->name == name)
            return copyOf(*table[i]);
    throw std::runtime_error("unknown resource id");
}

} // namespace Vqe::Resources
