// How the type maps are found: each map is an entry of a table that names
// its version (type, subtype, major and minor; the DBMS-to-neutral tables
// leave the version numbers at -1) and its rows. The manifest names the
// versions in the order of the build; FindMapSource finds each in the tables.
#pragma once

#include "dbms/DBMSTypes.h"

#include <span>

namespace VQDB::TypeMaps {

inline bool SameMapVersion(const DB_VERSION_INFO& a, const DB_VERSION_INFO& b)
{
    return a.dbmsType == b.dbmsType && a.dbmsSubType == b.dbmsSubType && a.majorVersion == b.majorVersion &&
           a.minorVersion == b.minorVersion;
}

// The first entry of `table` for the version; null when it names none.
template <class Source>
const Source* FindMapSource(std::span<const Source> table, const DB_VERSION_INFO& version)
{
    for (const Source& source : table)
        if (SameMapVersion(source.version, version))
            return &source;
    return nullptr;
}

} // namespace VQDB::TypeMaps
