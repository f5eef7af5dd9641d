// These rows are the source of the type maps: they were written once by a
// script that is not kept, and are edited here by hand now. A row moved,
// added or removed changes a look-up or the registry's order: the
// landmark rows and counts are held by DataTypeParamsTables_test.cpp,
// TargetTypeMaps_test.cpp and TypeMapManifest_test.cpp.

// The maps of SEA 4GL (shared with Gupta SAL) and ACCELL (4GL and forms),
// written as edits: ACCELL of the Informix 4GL map, SEA 4GL of ACCELL.
#include "sheaves/SheafTables.h"

namespace VQDB::TypeMaps {

// SEA 4GL and Gupta SAL: the ACCELL map without its DECIMAL(32) row.
const SheafEdit kSea4GLEdits[] = {
    {Erase, {60, 32, 0, 0, 32, "DECIMAL"}, {}},
};

// ACCELL: the Informix 4GL map without its ARRAY and RECORD rows.
const SheafEdit kAccellEdits[] = {
    {Erase, {115, 10485760, 0, 0, 0, "ARRAY[] OF SMALLINT"}, {}},
    {Erase, {141, 0, 0, 0, 0, "RECORD ID SMALLINT END RECORD"}, {}},
};

} // namespace VQDB::TypeMaps
