// The manifest of the data-type maps: every map of the core, named by its
// version, in the global order in which the registry is built. The registry's choices
// depend on this order (the sheaf choice prefers later-declared sheaves), so
// the manifest is the one place that states it; tests walk it.
#pragma once

#include "dbms/DBMSTypes.h"

#include <cstddef>
#include <span>

namespace VQDB::TypeMaps {

enum class enTypeMapKind {
    NeutralList,    // the canonical neutral data types
    DBMSToNeutral,  // a DBMS's type names and what they stand for
    NeutralToDBMS,  // a target version's type names for the neutral types
};

struct STypeMapManifestEntry {
    int object;                 // 1 to 208, the place in the build
    enTypeMapKind kind;
    DB_VERSION_INFO version;    // the table's key (type, subtype, major, minor)
    std::size_t rows;           // rows of a DBMS-to-neutral table or the neutral list
    const char* firstName;      // name of its first row
    const char* lastName;       // name of its last row
};

std::span<const STypeMapManifestEntry> GetTypeMapManifest();

} // namespace VQDB::TypeMaps
