/*
 * Derives one row list from another by running edits on a copy, and keeps the result for later
 * calls. EditedSheaf looks up the edit list's address and, if it is new, has Apply find each
 * target through SameRow and change it. One mutex covers the look-up, the build and the store.
 */
#include "sheaves/SheafEdits.h"

#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace VQDB::TypeMaps {

namespace {

bool SameRow(const SVQDBToDBMSDataType& a, const SVQDBToDBMSDataType& b)
{
    // A null type name matches nothing, not even another null, which also keeps null away from
    // strcmp.
    return a.dataType == b.dataType && a.columnSize == b.columnSize && a.leadingPrecision == b.leadingPrecision &&
           a.minScale == b.minScale && a.maxScale == b.maxScale && a.typeName && b.typeName &&
           std::strcmp(a.typeName, b.typeName) == 0;
}

std::vector<SVQDBToDBMSDataType> Apply(std::span<const SVQDBToDBMSDataType> base, std::span<const SheafEdit> edits)
{
    std::vector<SVQDBToDBMSDataType> rows(base.begin(), base.end());
    for (const SheafEdit& edit : edits) {
        // The search starts afresh for each edit, since insert and erase invalidate iterators.
        auto it = rows.begin();
        while (it != rows.end() && !SameRow(*it, edit.at))
            ++it;
        if (it == rows.end())
            throw std::logic_error("type map edit: no row " + std::to_string(edit.at.dataType) + " " +
                                   std::to_string(edit.at.columnSize) + " " +
                                   (edit.at.typeName ? edit.at.typeName : "(null)") + " in its base map");
        switch (edit.kind) {
        case Replace:
            *it = edit.row;
            break;
        case InsertBefore:
            rows.insert(it, edit.row);
            break;
        case InsertAfter:
            rows.insert(it + 1, edit.row);
            break;
        case Erase:
            rows.erase(it);
            break;
        }
    }
    return rows;
}

} // namespace

std::span<const SVQDBToDBMSDataType> EditedSheaf(std::span<const SVQDBToDBMSDataType> base,
                                                 std::span<const SheafEdit> edits)
{
    // Keyed by the edit list: one list always derives one map. The rows
    // never move once built (a map node keeps its vector in place).
    static std::mutex lock;
    static std::map<const SheafEdit*, std::vector<SVQDBToDBMSDataType>> built;
    std::lock_guard<std::mutex> guard(lock);
    auto found = built.find(edits.data());
    // If Apply throws, nothing is stored, and the next call tries again.
    if (found == built.end())
        found = built.emplace(edits.data(), Apply(base, edits)).first;
    return found->second;
}

} // namespace VQDB::TypeMaps
