// Dependency ordering of converted objects: the pieces of the walks that are
// no driver members. The walks themselves (SortByDepend, SortByTables and
// their helpers) are methods of the driver.
#pragma once

#include "strings/U8CString.h"

#include <list>
#include <memory>
#include <string>
#include <utility>

class IVQDBObjectInfo;

namespace Ordering {

// Sort states kept in an object's "SortStatus" while a sort runs.
enum : int {
    KRV_UNSORTED_ITEM = 0,
    KRV_SORTED_ITEM = 1,
    KRV_PARSED_ITEM = 2,
    KRV_DEFERRED_ITEM = 3,
};

// The objects being walked with the largest weight met on the way to each.
using DependencyPath = std::list<std::pair<std::shared_ptr<IVQDBObjectInfo>, int> >;

} // namespace Ordering

// A table is an object whose "XMLName" is "Table"; an empty object is none.
bool ObjectTableP(const std::shared_ptr<IVQDBObjectInfo>& object);
// A table is its own parent; a member's parent is its "Parent" (the table
// that owns a column, key, index or constraint); else none.
std::shared_ptr<IVQDBObjectInfo> GetObjectParent(const std::shared_ptr<IVQDBObjectInfo>& object);

// Gathers the dependency report, one line per object with references.
class GetObjectDependStringRecord {
public:
    void operator()(const std::shared_ptr<IVQDBObjectInfo>& object);
    // " (XMLName, shown name, Exclude )" + ": " in a field of 50; empty for
    // an object without type name and references.
    static std::string GetObjectStringRecord(const std::shared_ptr<IVQDBObjectInfo>& object);
    // A member shows its table's name, anything else schema.name.
    static std::string GetOutObjectName(const std::shared_ptr<IVQDBObjectInfo>& object);
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};
