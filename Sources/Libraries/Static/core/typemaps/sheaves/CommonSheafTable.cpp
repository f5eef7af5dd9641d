// The common map: what every DBMS value without a neutral-to-DBMS map of its
// own reads. Its single VARCHAR row ends the VARCHAR fallback of the look-ups
// for those values, so it must exist before any look-up.
#include "sheaves/SheafTables.h"

namespace VQDB::TypeMaps {

namespace {
const SVQDBToDBMSDataType kCommonVQDBToDBMSDataTypes[] = {
    {1, 255, 0, 0, 0, "VARCHAR"},
};
} // namespace

std::span<const SVQDBToDBMSDataType> VQDBToDBMSDataTypeTableOf<VQDB_DB_COMMON, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0>::rows()
{
    return kCommonVQDBToDBMSDataTypes;
}

} // namespace VQDB::TypeMaps
