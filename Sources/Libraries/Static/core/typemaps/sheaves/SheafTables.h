// These rows are the source of the type maps: they were written once by a
// script that is not kept, and are edited here by hand now. A row moved,
// added or removed changes a look-up or the registry's order: the
// landmark rows and counts are held by DataTypeParamsTables_test.cpp,
// TargetTypeMaps_test.cpp, TypeMapManifest_test.cpp and every row by
// TypeMapRegistryDigest_test.cpp.

// The neutral-to-DBMS maps, one per declared DBMS version. Each unit of this
// folder holds the row lists of one family of targets; one table
// (SheafSources.cpp) says which rows each version reads, and the manifest in
// which order the versions are declared. A row list several targets share is
// written once and named by each of them.
#pragma once

#include "dbms/DBMSTypes.h"
#include "sheaves/SheafEdits.h"

#include <span>

namespace VQDB::TypeMaps {

// The map of one version (type, subtype, major and minor are read): its rows
// as written, or the rows of the version `base` changed by `edits`.
struct SSheafSource {
    DB_VERSION_INFO version;
    std::span<const SVQDBToDBMSDataType> rows = {};
    DB_VERSION_INFO base = {};
    std::span<const SheafEdit> edits = {};
};

// The row lists and edit lists, each defined in the unit of its family.

// AnsiSheafTables.cpp
extern const SVQDBToDBMSDataType kAnsiToDBMSDataTypes[51];

// CommonSheafTable.cpp
extern const SVQDBToDBMSDataType kCommonVQDBToDBMSDataTypes[1];

// DesktopSheafTables.cpp
extern const SVQDBToDBMSDataType kSolidToDBMSDataTypes[47];
extern const SVQDBToDBMSDataType kAccessToDBMSDataTypes[52];
extern const SVQDBToDBMSDataType kProgressToDBMSDataTypes[52];
extern const SVQDBToDBMSDataType kPervasiveToDBMSDataTypes[52];
extern const SVQDBToDBMSDataType kInterBaseToDBMSDataTypes[56];
extern const SVQDBToDBMSDataType kParadoxToDBMSDataTypes[56];
extern const SVQDBToDBMSDataType kFirebirdToDBMSDataTypes[57];
extern const SVQDBToDBMSDataType kFoxProProgramsToDBMSDataTypes[108];

// GenericSheafTables.cpp
extern const SVQDBToDBMSDataType kGenericToDBMSDataTypes[47];

// IbmSheafTables.cpp
extern const SVQDBToDBMSDataType kDB2zOSToDBMSDataTypes[70];
extern const SheafEdit kDB2Edits[6];
extern const SVQDBToDBMSDataType kInformix4GLToDBMSDataTypes[61];
extern const SheafEdit kDB2AS400Edits[11];
extern const SVQDBToDBMSDataType kGBaseToDBMSDataTypes[90];
extern const SVQDBToDBMSDataType kInformixToDBMSDataTypes[90];

// LanguagesSheafTables.cpp
extern const SVQDBToDBMSDataType kOracleSqlFormsToDBMSDataTypes[1];
extern const SVQDBToDBMSDataType kVBToDBMSDataTypes[10];
extern const SVQDBToDBMSDataType kVBForCrystalToDBMSDataTypes[9];
extern const SVQDBToDBMSDataType kVBNetToDBMSDataTypes[9];
extern const SVQDBToDBMSDataType kCFamilyToDBMSDataTypes[10];
extern const SVQDBToDBMSDataType kPowerShellToDBMSDataTypes[17];
extern const SVQDBToDBMSDataType kJavaScriptToDBMSDataTypes[19];
extern const SVQDBToDBMSDataType kCSharpToDBMSDataTypes[20];
extern const SVQDBToDBMSDataType kAndroidToDBMSDataTypes[36];
extern const SVQDBToDBMSDataType kJavaToDBMSDataTypes[39];

// LegacySheafTables.cpp
extern const SheafEdit kSea4GLEdits[1];
extern const SheafEdit kAccellEdits[2];

// MySqlFamilySheafTables.cpp
extern const SVQDBToDBMSDataType kMariaDBToDBMSDataTypes[91];
extern const SVQDBToDBMSDataType kSingleStoreToDBMSDataTypes[99];
extern const SVQDBToDBMSDataType kMySQL40ToDBMSDataTypes[100];
extern const SVQDBToDBMSDataType kMySQL41ToDBMSDataTypes[100];
extern const SVQDBToDBMSDataType kMySQL50ToDBMSDataTypes[101];
extern const SVQDBToDBMSDataType kMySQL51ToDBMSDataTypes[101];

// OracleSheafTables.cpp
extern const SVQDBToDBMSDataType kOracle83ToDBMSDataTypes[98];
extern const SheafEdit kOracle92Edits[6];
extern const SheafEdit kOracle102Edits[16];

// PostgresFamilySheafTables.cpp
extern const SVQDBToDBMSDataType kEnterpriseDBToDBMSDataTypes[57];
extern const SVQDBToDBMSDataType kVPostgresToDBMSDataTypes[58];
extern const SVQDBToDBMSDataType kGreenplumToDBMSDataTypes[58];
extern const SVQDBToDBMSDataType kPostgreSQL84ToDBMSDataTypes[93];
extern const SVQDBToDBMSDataType kPostgreSQL82ToDBMSDataTypes[93];
extern const SVQDBToDBMSDataType kRedshiftToDBMSDataTypes[73];

// ServersSheafTables.cpp
extern const SVQDBToDBMSDataType kNonStopSQLToDBMSDataTypes[48];
extern const SVQDBToDBMSDataType kNeoviewToDBMSDataTypes[52];
extern const SVQDBToDBMSDataType kTeradataToDBMSDataTypes[61];
extern const SVQDBToDBMSDataType kNetezzaToDBMSDataTypes[62];
extern const SVQDBToDBMSDataType kVerticaToDBMSDataTypes[62];
extern const SVQDBToDBMSDataType kSpliceMachineToDBMSDataTypes[67];
extern const SVQDBToDBMSDataType kNuoDBToDBMSDataTypes[68];
extern const SVQDBToDBMSDataType kHiRDBToDBMSDataTypes[68];
extern const SVQDBToDBMSDataType kSapHanaToDBMSDataTypes[72];
extern const SVQDBToDBMSDataType kCacheToDBMSDataTypes[78];
extern const SVQDBToDBMSDataType kSeaBaseToDBMSDataTypes[86];
extern const SVQDBToDBMSDataType kIngresToDBMSDataTypes[89];
extern const SVQDBToDBMSDataType kSnowflakeToDBMSDataTypes[92];

// SqlServerSheafTables.cpp
extern const SVQDBToDBMSDataType kMSSQL80ToDBMSDataTypes[92];
extern const SVQDBToDBMSDataType kMSSQL90ToDBMSDataTypes[95];
extern const SVQDBToDBMSDataType kMSSQL100ToDBMSDataTypes[114];
extern const SVQDBToDBMSDataType kMSSQL110ToDBMSDataTypes[121];

// SybaseSheafTables.cpp
extern const SVQDBToDBMSDataType kSybaseASA120ToDBMSDataTypes[52];
extern const SVQDBToDBMSDataType kSybaseASA90ToDBMSDataTypes[53];
extern const SVQDBToDBMSDataType kSybaseASE125ToDBMSDataTypes[71];
extern const SVQDBToDBMSDataType kSybase125ToDBMSDataTypes[66];
extern const SVQDBToDBMSDataType kSybase90ToDBMSDataTypes[66];
extern const SVQDBToDBMSDataType kSybaseIQ90ToDBMSDataTypes[63];

// Every declared version's map: where its rows come from.
std::span<const SSheafSource> SheafSources();

// The entry of the version (by type, subtype, major and minor) in `sources`;
// null when none names it.
const SSheafSource* FindSheafSource(const DB_VERSION_INFO& version,
                                    std::span<const SSheafSource> sources = SheafSources());

// The rows of the version's map: its own, or its base's with its edits
// applied (built once, kept for the life of the process). Empty when no
// entry names the version, which then declares no sheaf. Throws
// std::logic_error naming the version when it is edited from a base no entry
// gives rows for, or its bases lead back to it.
std::span<const SVQDBToDBMSDataType> SheafRows(const DB_VERSION_INFO& version,
                                               std::span<const SSheafSource> sources = SheafSources());

} // namespace VQDB::TypeMaps
