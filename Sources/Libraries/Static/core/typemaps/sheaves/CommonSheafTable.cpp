// The common map: what every DBMS value without a neutral-to-DBMS map of its
// own reads. Its single VARCHAR row ends the VARCHAR fallback of the look-ups
// for those values, so it must exist before any look-up.
#include "sheaves/SheafTables.h"

namespace VQDB::TypeMaps {

const SVQDBToDBMSDataType kCommonVQDBToDBMSDataTypes[] = {
    {1, 255, 0, 0, 0, "VARCHAR"},
};

} // namespace VQDB::TypeMaps
