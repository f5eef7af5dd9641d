// These rows are the source of the type maps: they were written once by a
// script that is not kept, and are edited here by hand now. A row moved,
// added or removed changes a look-up or the registry's order: the
// landmark rows and counts are held by DataTypeParamsTables_test.cpp,
// TargetTypeMaps_test.cpp and TypeMapManifest_test.cpp.

// The DBMS-to-neutral data-type tables. One row list may serve several
// DBMS values; each value registers it into a record of its own.
#pragma once

#include "datatypes/DataTypeParams.h"
#include "dbms/DBMSTypes.h"

#include <span>

namespace VQDB::TypeMaps {

// The rows of one DBMS type and subtype (VQDB_DB_SUB_TYPE_UNKNOWN: the
// type's record for any subtype).
struct SParamsSource {
    DB_VERSION_INFO version;
    std::span<const SDataTypeParams> rows;
};

// The canonical neutral list, in registration order.
std::span<const SDataTypeParams> NeutralDataTypes();

// The DBMS-to-neutral tables, one entry per DBMS type and subtype.
std::span<const SParamsSource> DBMSToNeutralTables();

// The rows of the version's DBMS-to-neutral table (by type and subtype);
// empty when no table names it.
std::span<const SDataTypeParams> DBMSToNeutralRows(const DB_VERSION_INFO& version);

} // namespace VQDB::TypeMaps
