// The map initializers: empty classes whose only work is their constructor,
// which puts one table into the data-type registry. The manifest defines one
// static object of each, in the global order; nothing else constructs them.
//
// The rows of a table are found through a trait specialised for its DBMS
// type and subtype (and version, for the neutral-to-DBMS maps), so one row
// list can serve several DBMS values: each value still gets a record or sheaf
// of its own, filled from the same constant rows.
#pragma once

#include "datatypes/DataTypeRegistry.h"

#include <span>

namespace VQDB::TypeMaps {

// Rows of the DBMS-to-neutral table of DBMS type N, subtype M; specialised
// in params/DataTypeParamsTables.h.
template <int N, int M>
struct DataTypeParamsTableOf;

// Rows of the neutral-to-DBMS map of a DBMS version; specialised in
// sheaves/SheafTables.h.
template <int Type, int SubType, int Major, int Minor>
struct VQDBToDBMSDataTypeTableOf;

} // namespace VQDB::TypeMaps

// Fills the canonical neutral data-type list and its id index.
class CVQDBDataTypeParamsMapInitializer {
public:
    CVQDBDataTypeParamsMapInitializer();
};

// Fills the DBMS-to-neutral table of DBMS type N, subtype M (-1: any).
template <int N, int M>
class CDataTypeParamsMapInitializer {
public:
    CDataTypeParamsMapInitializer()
    {
        DB_VERSION_INFO version;
        version.dbmsType = N;
        version.dbmsSubType = M;
        VQDB::RegisterDBMSDataTypeParams(version, VQDB::TypeMaps::DataTypeParamsTableOf<N, M>::rows());
    }
};

// Declares and fills the sheaf {Type, SubType, Major, Minor}. A map whose
// rows have not been written yet declares nothing: a sheaf without its
// VARCHAR row would break the VARCHAR fallback of the look-ups.
template <int Type, int SubType, int Major, int Minor>
class CVQDBToDBMSDataTypeMapInitializer {
public:
    CVQDBToDBMSDataTypeMapInitializer()
    {
        const auto rows = VQDB::TypeMaps::VQDBToDBMSDataTypeTableOf<Type, SubType, Major, Minor>::rows();
        if (rows.empty())
            return;
        DB_VERSION_INFO version;
        version.dbmsType = Type;
        version.dbmsSubType = SubType;
        version.majorVersion = Major;
        version.minorVersion = Minor;
        VQDB::RegisterVQDBToDBMSDataTypeSheaf(version, rows);
    }
};
