// Which rows each declared version reads (the row lists are defined in the
// units of their families, named in the comments), and the one reader of
// that table: it finds a version's entry and gives its rows, following a
// chain of edited maps back to the rows as written.
#include "sheaves/SheafTables.h"

#include "MapSource.h"

#include <stdexcept>
#include <string>

namespace VQDB::TypeMaps {

namespace {

// Gives the text by which RowsOf names a version in its errors. Type and subtype come out as their
// numeric values, not as the names of their constants, so a message has to be matched against
// those values.
std::string VersionText(const DB_VERSION_INFO& v)
{
    // The minor version is not padded: major 12 and minor 5 give a text ending in " 12.5", and 8
    // and 0 give " 8.0".
    return std::to_string(v.dbmsType) + "/" + std::to_string(v.dbmsSubType) + " " + std::to_string(v.majorVersion) +
           "." + std::to_string(v.minorVersion);
}

// `depth` counts the edited maps met on the way from `asked` to the rows as
// written; a chain that long can only be a loop of bases.
std::span<const SVQDBToDBMSDataType> RowsOf(const DB_VERSION_INFO& asked, const DB_VERSION_INFO& version,
                                            std::span<const SSheafSource> sources, std::size_t depth)
{
    // The look-up uses `version`, which moves one base down with each recursive call, while
    // `asked` stays at the version the caller began with and serves only the loop message below.
    const SSheafSource* source = FindSheafSource(version, sources);
    // A version without an entry is not an error at this point. For the version first asked about,
    // the caller simply gets an empty span. For a base further down the chain, the calling RowsOf
    // sees the empty result and throws.
    if (!source)
        return {};
    // An empty edit list marks a map as written in full, and this is where the recursion ends
    // well. The entry's base is not read in that case, so an entry with a base but no edits yields
    // its own rows and not those of the base. The depth is not looked at either, because such an
    // entry cannot carry a loop on.
    if (source->edits.empty())
        return source->rows;
    // The test stands before the recursive call, so a loop ends in this error and not in a stack
    // overflow. Depth starts at 0 and grows by one per base, so 65 edited maps in a row (depths 0
    // to 64) are accepted and the next one throws. For Oracle 10.2 the count stays small: 10.2 is
    // at 0, 9.2 at 1, and 8.3 at 2 returns its rows before reaching this line. An entry that names
    // itself as its base would go round until depth 65.
    if (depth > 64)
        throw std::logic_error("type map " + VersionText(asked) + ": its chain of base maps is a loop");
    // An edited map whose base has no entry is a slip in the table:
    // fail it loudly rather than edit nothing.
    const auto base = RowsOf(asked, source->base, sources, depth + 1);
    // Besides a base without an entry, this catches a base whose entry has neither rows nor edits,
    // and one whose own edits erased all its rows. The message names the broken link and not the
    // version first asked about: with the 8.3 entry gone, a request for Oracle 10.2 would report
    // 9.2 as the map and 8.3 as its missing base.
    if (base.empty())
        throw std::logic_error("type map " + VersionText(version) + ": its base map " + VersionText(source->base) +
                               " has no rows");
    // The base is complete by now, so edits run from the written rows upwards. For SEA 4GL, the
    // Informix 4GL rows first lose their ARRAY and RECORD rows through kAccellEdits, and the
    // result then loses its DECIMAL(32) row through kSea4GLEdits. EditedSheaf takes its lock only
    // after the recursion has returned, so the lock is not held while a base is being built.
    return EditedSheaf(base, source->edits);
}

// An entry has one of two forms: a version with its rows, or a version with a base and edits and
// no rows. A base may stand below the entry that uses it, as ACCELL does below SEA 4GL, because
// bases are looked up on request. Entries that name the same row list share it, so a changed row
// in kAnsiToDBMSDataTypes shows in each of them. Entries that share an edit list must also share a
// base, as SEA 4GL and Gupta SAL do: EditedSheaf keeps one result per edit list, and a second base
// would be ignored.
const SSheafSource kSheafSources[] = {
    // AnsiSheafTables.cpp
    {{VQDB_DB_SQLBase, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_XML, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_ASP, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_WSDL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_HTML, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_IBM_CL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_OPENEDGE_ABL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_ORACLE_FORMS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_OracleCTL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_OracleUtilCL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_PACBASE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_PBScripts, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_ProgressDF, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_TELON_COBOL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_ADABAS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_4DSQLSERVER, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_SQR, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_4GL_PROGRESS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_4D, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_4DWEB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_IBM_RPG, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_JCL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_ProgressWSM, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_NATURAL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_ABAP4, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_COBOL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},
    {{VQDB_DB_ANSI, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAnsiToDBMSDataTypes},

    // CommonSheafTable.cpp
    {{VQDB_DB_COMMON, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kCommonVQDBToDBMSDataTypes},

    // DesktopSheafTables.cpp
    {{VQDB_DB_SOLID, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kSolidToDBMSDataTypes},
    {{VQDB_DB_ACCESS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAccessToDBMSDataTypes},
    {{VQDB_DB_PROGRESS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kProgressToDBMSDataTypes},
    {{VQDB_DB_PERVASIVE, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 0}, kPervasiveToDBMSDataTypes},
    {{VQDB_DB_INTERBASE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kInterBaseToDBMSDataTypes},
    {{VQDB_DB_ANTS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kParadoxToDBMSDataTypes},
    {{VQDB_DB_PARADOX, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kParadoxToDBMSDataTypes},
    {{VQDB_DB_FIREBIRD, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kFirebirdToDBMSDataTypes},
    {{VQDB_DB_FOXPRO_PROGRAMS, VQDB_DB_SUB_TYPE_UNKNOWN, 11, 0}, kFoxProProgramsToDBMSDataTypes},

    // GenericSheafTables.cpp
    {{VQDB_DB_FOXPRO_REPORTS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kGenericToDBMSDataTypes},
    {{VQDB_DB_VISUAL_FOXPRO, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kGenericToDBMSDataTypes},
    {{VQDB_DB_PERL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kGenericToDBMSDataTypes},
    {{VQDB_DB_KSH, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kGenericToDBMSDataTypes},
    {{VQDB_DB_AUTOLISP, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kGenericToDBMSDataTypes},
    {{VQDB_DB_PYTHON, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kGenericToDBMSDataTypes},
    {{VQDB_DB_PHP, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kGenericToDBMSDataTypes},

    // IbmSheafTables.cpp
    {.version = {VQDB_DB_DB2, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 1},
     .base = {VQDB_DB_DB2, VQDB_DB2_UDB_FOR_zOS_AND_OS390, 8, 1},
     .edits = kDB2Edits},
    {{VQDB_DB_DB2, VQDB_DB2_UDB_FOR_zOS_AND_OS390, 8, 1}, kDB2zOSToDBMSDataTypes},
    {{VQDB_DB_4GL_INFORMIX, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kInformix4GLToDBMSDataTypes},
    {.version = {VQDB_DB_DB2, VQDB_DB2_UDB_FOR_AS400_AND_iSERIES, 8, 1},
     .base = {VQDB_DB_DB2, VQDB_DB2_UDB_FOR_zOS_AND_OS390, 8, 1},
     .edits = kDB2AS400Edits},
    {{VQDB_DB_GBASE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kGBaseToDBMSDataTypes},
    {{VQDB_DB_INFORMIX, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kInformixToDBMSDataTypes},

    // LanguagesSheafTables.cpp
    {{VQDB_DB_ORACLE_SQL_FORMS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kOracleSqlFormsToDBMSDataTypes},
    {{VQDB_DB_VB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kVBToDBMSDataTypes},
    {{VQDB_DB_VBFORCRYSTAL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kVBForCrystalToDBMSDataTypes},
    {{VQDB_DB_VBNET, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kVBNetToDBMSDataTypes},
    {{VQDB_DB_CPP, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kCFamilyToDBMSDataTypes},
    {{VQDB_DB_CPP_RC, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kCFamilyToDBMSDataTypes},
    {{VQDB_DB_C, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kCFamilyToDBMSDataTypes},
    {{VQDB_DB_OBJECTIVEC, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kCFamilyToDBMSDataTypes},
    {{VQDB_DB_IPHONE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kCFamilyToDBMSDataTypes},
    {{VQDB_DB_POWERSHELL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kPowerShellToDBMSDataTypes},
    {{VQDB_DB_WINDOWS_PHONE_XNA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kPowerShellToDBMSDataTypes},
    {{VQDB_DB_WINDOWS_PHONE_SILVERLIGHT, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kPowerShellToDBMSDataTypes},
    {{VQDB_DB_JAVASCRIPT, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kJavaScriptToDBMSDataTypes},
    {{VQDB_DB_CS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kCSharpToDBMSDataTypes},
    {{VQDB_DB_ANDROID, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAndroidToDBMSDataTypes},
    {{VQDB_DB_JPL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kAndroidToDBMSDataTypes},
    {{VQDB_DB_JAVA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kJavaToDBMSDataTypes},

    // LegacySheafTables.cpp
    {.version = {VQDB_DB_4GL_SEA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0},
     .base = {VQDB_DB_4GL_ACCELL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0},
     .edits = kSea4GLEdits},
    {.version = {VQDB_DB_GUPTA_SAL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0},
     .base = {VQDB_DB_4GL_ACCELL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0},
     .edits = kSea4GLEdits},
    {.version = {VQDB_DB_4GL_ACCELL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0},
     .base = {VQDB_DB_4GL_INFORMIX, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0},
     .edits = kAccellEdits},
    {.version = {VQDB_DB_4GL_ACCELL_FORM, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0},
     .base = {VQDB_DB_4GL_INFORMIX, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0},
     .edits = kAccellEdits},

    // MySqlFamilySheafTables.cpp
    {{VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 0, 0}, kMariaDBToDBMSDataTypes},
    {{VQDB_DB_SingleStoreDB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kSingleStoreToDBMSDataTypes},
    {{VQDB_DB_SingleStoreDB, VQDB_DB_SUB_TYPE_UNKNOWN, 7, 0}, kSingleStoreToDBMSDataTypes},
    {{VQDB_DB_MySQL, VQDB_DB_SUB_TYPE_UNKNOWN, 4, 0}, kMySQL40ToDBMSDataTypes},
    {{VQDB_DB_MySQL, VQDB_DB_SUB_TYPE_UNKNOWN, 4, 1}, kMySQL41ToDBMSDataTypes},
    {{VQDB_DB_MySQL, VQDB_DB_SUB_TYPE_UNKNOWN, 5, 0}, kMySQL50ToDBMSDataTypes},
    {{VQDB_DB_MySQL, VQDB_DB_SUB_TYPE_UNKNOWN, 5, 1}, kMySQL51ToDBMSDataTypes},

    // OracleSheafTables.cpp
    {{VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 3}, kOracle83ToDBMSDataTypes},
    {.version = {VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 9, 2},
     .base = {VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 3},
     .edits = kOracle92Edits},
    {.version = {VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 10, 2},
     .base = {VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 9, 2},
     .edits = kOracle102Edits},

    // PostgresFamilySheafTables.cpp
    {{VQDB_DB_ENTERPRISEDB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kEnterpriseDBToDBMSDataTypes},
    {{VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPSS, 0, 0}, kEnterpriseDBToDBMSDataTypes},
    {{VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPAS, 0, 0}, kEnterpriseDBToDBMSDataTypes},
    {{VQDB_DB_VPOSTGRES, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kVPostgresToDBMSDataTypes},
    {{VQDB_DB_GREENPLUM, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kGreenplumToDBMSDataTypes},
    {{VQDB_DB_POSTGRESQL, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 4}, kPostgreSQL84ToDBMSDataTypes},
    {{VQDB_DB_POSTGRESQL, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 2}, kPostgreSQL82ToDBMSDataTypes},
    {{VQDB_DB_REDSHIFT, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kRedshiftToDBMSDataTypes},

    // ServersSheafTables.cpp
    {{VQDB_DB_HPNonStop, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kNonStopSQLToDBMSDataTypes},
    {{VQDB_DB_NEOVIEW, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kNeoviewToDBMSDataTypes},
    {{VQDB_DB_TERADATA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kTeradataToDBMSDataTypes},
    {{VQDB_DB_NETEZZA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kNetezzaToDBMSDataTypes},
    {{VQDB_DB_VERTICA_ANALYTIC_DATABASE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kVerticaToDBMSDataTypes},
    {{VQDB_DB_SPLICE_MACHINE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kSpliceMachineToDBMSDataTypes},
    {{VQDB_DB_NUODB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kNuoDBToDBMSDataTypes},
    {{VQDB_DB_HIRDB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kHiRDBToDBMSDataTypes},
    {{VQDB_DB_SAP_HANA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kSapHanaToDBMSDataTypes},
    {{VQDB_DB_CACHE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kCacheToDBMSDataTypes},
    {{VQDB_DB_SEABASE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kSeaBaseToDBMSDataTypes},
    {{VQDB_DB_INGRES, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kIngresToDBMSDataTypes},
    {{VQDB_DB_SNOWFLAKE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, kSnowflakeToDBMSDataTypes},

    // SqlServerSheafTables.cpp
    {{VQDB_DB_MSSQL, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 0}, kMSSQL80ToDBMSDataTypes},
    {{VQDB_DB_MSSQL, VQDB_DB_SUB_TYPE_UNKNOWN, 9, 0}, kMSSQL90ToDBMSDataTypes},
    {{VQDB_DB_MSSQL, VQDB_DB_SUB_TYPE_UNKNOWN, 10, 0}, kMSSQL100ToDBMSDataTypes},
    {{VQDB_DB_MSSQL, VQDB_DB_SUB_TYPE_UNKNOWN, 11, 0}, kMSSQL110ToDBMSDataTypes},

    // SybaseSheafTables.cpp
    {{VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE, 12, 0}, kSybaseASA120ToDBMSDataTypes},
    {{VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE, 9, 0}, kSybaseASA90ToDBMSDataTypes},
    {{VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE, 12, 5}, kSybaseASE125ToDBMSDataTypes},
    {{VQDB_DB_SYBASE, VQDB_DB_SUB_TYPE_UNKNOWN, 12, 5}, kSybase125ToDBMSDataTypes},
    {{VQDB_DB_SYBASE, VQDB_DB_SUB_TYPE_UNKNOWN, 9, 0}, kSybase90ToDBMSDataTypes},
    {{VQDB_DB_SYBASE, VQDB_SYBASE_IQ, 9, 0}, kSybaseIQ90ToDBMSDataTypes},
};

} // namespace

// Hands out the table, which is local to this unit, so that callers can walk the entries or pass
// them as `sources` to the two functions below. Those work on whatever table they are given and do
// not reach for this one themselves.
std::span<const SSheafSource> SheafSources()
{
    // This is a view and not a copy. The table has static storage, so entries reached through the
    // span stay valid for the life of the process.
    return kSheafSources;
}

// Finds the entry as it was declared, without following its base. For an edited map the entry's
// `rows` is therefore empty, and a caller that wants the finished rows has to go through
// SheafRows. The result can be null, and RowsOf tests for that before using it.
const SSheafSource* FindSheafSource(const DB_VERSION_INFO& version, std::span<const SSheafSource> sources)
{
    // The arguments change places here: FindMapSource takes the table first and the version
    // second.
    return FindMapSource(sources, version);
}

// Resolves a version to its finished rows. An empty span means that the version has no entry, or
// that its rows really are empty. A loop of bases, a base without rows, or an edit whose target
// row is gone throws std::logic_error. Rows of a map written in full are those its entry points
// to, while rows of an edited map belong to EditedSheaf's store.
std::span<const SVQDBToDBMSDataType> SheafRows(const DB_VERSION_INFO& version, std::span<const SSheafSource> sources)
{
    // The version goes in twice because the walk begins at the version asked for, with no edited
    // maps met so far. The store of built maps is shared by the whole process and knows nothing of
    // `sources`: a different table that reuses an edit list gets the rows built the first time,
    // even if it gives that list another base.
    return RowsOf(version, version, sources, 0);
}

} // namespace VQDB::TypeMaps
