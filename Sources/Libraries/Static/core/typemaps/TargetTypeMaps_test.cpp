// The neutral-to-DBMS maps as the targets know them: every map declared in
// the manifest's order with its rows, the sheaf each version reaches, and
// look-ups by neutral type, size and scale with the answers the maps are
// known by.
#include "TypeMapManifest.h"

#include "datatypes/DataTypeMapping.h"
#include "datatypes/DataTypeRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

using namespace VQDB::TypeMaps;

namespace {

// The subtype that most requests here carry. A map's subtype is part of its declared version, so
// the tables below have to write it out even where a DBMS has no variants.
constexpr std::int64_t U = VQDB_DB_SUB_TYPE_UNKNOWN;
// The largest 64-bit size, 18446744073709551615. Read as a signed number it would be -1 and could
// pass for a small size, so the look-ups use it to prove that sizes stay unsigned: neutral type 25
// on MySQL 5.1 has to give DOUBLE for it, not the DECIMAL that a size of 40 gets.
constexpr std::uint64_t kAllBits = ~std::uint64_t{0};

// Builds the version used as a request or as the expected map. Leaving out major and minor gives
// -1, which means unset and differs from 0: MySQL at -1.-1 reaches the 5.1 map, while 0.0 reaches
// the 4.0 map. The field secondDbmsType is not set here, so it keeps whatever a fresh
// DB_VERSION_INFO holds.
DB_VERSION_INFO V(std::int64_t type, std::int64_t subtype = U, std::int64_t major = -1, std::int64_t minor = -1)
{
    // Starting from a declared object and assigning by name keeps this independent of the field
    // order in DB_VERSION_INFO.
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subtype;
    v.majorVersion = major;
    v.minorVersion = minor;
    return v;
}

// Runs the look-up under test and returns the bare type name as std::string, so that EXPECT_EQ
// against a literal compares text and not pointers. The fixed 0 is the argument between size and
// scale, which no case here varies.
std::string Name(const DB_VERSION_INFO& v, std::int64_t id, std::uint64_t size, std::int64_t scale = 0)
{
    return VQDB::VQDBToDBMSDataType2(v, id, size, 0, scale).str();
}

// Renders the four fields that identify a map, so that one EXPECT_EQ compares them together and a
// failure prints both sides readably: type 2, subtype 1, version 8.1 becomes "2/1/8.1". They are
// the same fields that SameMapVersion compares; secondDbmsType is not among them and needs its own
// check.
std::string Key(const DB_VERSION_INFO& v)
{
    return std::to_string(v.dbmsType) + "/" + std::to_string(v.dbmsSubType) + "/" + std::to_string(v.majorVersion) +
           "." + std::to_string(v.minorVersion);
}

} // namespace

// Ties the manifest to the declared maps by position: the nth neutral-to-DBMS entry has to be
// sheaf n. Adding, removing or moving a map on one side alone shifts every later pair, so one slip
// may show up as many failures; the first one reported is the place to look.
TEST(TargetTypeMaps, EveryMapIsDeclaredInManifestOrderWithItsRows)
{
    // Index of the sheaf expected for the current entry. It advances once per neutral-to-DBMS
    // entry and not per manifest entry, which is why entries of another kind are skipped before it
    // is touched.
    std::size_t sheaf = 0;
    for (const auto& entry : GetTypeMapManifest()) {
        if (entry.kind != enTypeMapKind::NeutralToDBMS)
            continue;
        // Adds the entry's object number to each failure in this round of the loop, including
        // those from the index maps, whose own messages name just the neutral id.
        SCOPED_TRACE("object " + std::to_string(entry.object));
        // Stops the test when the manifest holds more maps than are declared, because the next
        // lines use the index to fetch a version and rows.
        ASSERT_LT(sheaf, VQDB::GetVQDBToDBMSDataTypeSheafCount());
        const DB_VERSION_INFO& declared = VQDB::GetVQDBToDBMSDataTypeSheafVersion(sheaf);
        EXPECT_EQ(Key(declared), Key(entry.version));
        // Checked separately since Key leaves this field out. The value 60 is a DBMS number that
        // no map in the manifest has as its type, as
        // DBMSValuesWithoutAMapAnswerThroughTheCommonMap asserts below.
        EXPECT_EQ(declared.secondDbmsType, 60);
        const auto& rows = VQDB::GetVQDBToDBMSDataTypeSheafRows(sheaf);
        // An assertion that ends the test, since front() and back() below need a non-empty list: a
        // list that came out empty against a manifest count above zero stops here.
        ASSERT_EQ(rows.size(), entry.rows);
        // EXPECT_STREQ compares the characters of the two C strings; EXPECT_EQ would compare their
        // addresses. Checking the first and last names also catches a list that has the right
        // length but starts or ends with the wrong row.
        EXPECT_STREQ(rows.front().typeName, entry.firstName);
        EXPECT_STREQ(rows.back().typeName, entry.lastName);

        // The index maps point at each id's first and last row, and nothing else.
        std::unordered_map<std::int64_t, std::pair<std::uint64_t, std::uint64_t>> spans;
        // Rebuilds from the rows what the index maps should hold. For rows with the ids 1, 1, 8, 1
        // the spans become 1 -> (0, 3) and 8 -> (2, 2).
        for (std::uint64_t p = 0; p < rows.size(); ++p) {
            // try_emplace inserts (p, p) when the id is new and otherwise leaves the stored pair
            // alone, so the first position survives later rows of the same id.
            auto [it, fresh] = spans.try_emplace(rows[p].dataType, p, p);
            // Runs for new and known ids alike, so after the loop it holds the last position at
            // which the id occurs.
            it->second.second = p;
        }
        const auto& exact = entry.version;
        // The index maps are fetched by version and not by sheaf number, so they go through
        // version selection. They describe these rows only if the declared version selects this
        // very sheaf; for a version that resolves to another sheaf the comparison would set one
        // map's positions against another map's rows, so it is left out.
        if (VQDB::GetIndex(exact) == static_cast<std::int64_t>(sheaf)) {
            const auto& first = VQDB::GetVQDBToDBMSDataTypeMapFirst(exact);
            const auto& last = VQDB::GetVQDBToDBMSDataTypeMapLast(exact);
            // Equal sizes together with a successful at() for every span prove that the index maps
            // hold no extra ids. An id that is absent makes at() throw std::out_of_range, which
            // GoogleTest reports as a failure of this test.
            EXPECT_EQ(first.size(), spans.size());
            EXPECT_EQ(last.size(), spans.size());
            for (const auto& [id, span] : spans) {
                EXPECT_EQ(first.at(id), span.first) << id;
                EXPECT_EQ(last.at(id), span.second) << id;
            }
        }
        // Every map answers neutral VARCHAR, the fallback of every look-up.
        EXPECT_TRUE(spans.count(1)) << "no VARCHAR row";
        // Reached once the entry is fully checked, so that the index and the manifest's
        // neutral-to-DBMS entries stay in step.
        ++sheaf;
    }
    // The two totals catch different slips. The first counts manifest entries; the second counts
    // declared maps, and so notices a map declared after the last one in the manifest, which the
    // loop would not visit. Adding a map means raising both numbers.
    EXPECT_EQ(sheaf, 112u);
    EXPECT_EQ(VQDB::GetVQDBToDBMSDataTypeSheafCount(), 112u);
}

// Fetches each list by version, so a wrong count can come from the rows or from the version
// selecting another map. A change to the rows of a listed map has to be made here as well as in
// the manifest.
TEST(TargetTypeMaps, StatedRowCounts)
{
    // The counts as the maps are described, independent of the manifest.
    const struct {
        // A request rather than a declared version. Many entries leave major and minor unset and
        // rely on selection: the Pervasive entry asks for -1.-1 and gets the 52 rows of the map
        // declared as 8.0.
        DB_VERSION_INFO version;
        std::size_t rows;
    } cases[] = {
        {V(VQDB_DB_ORA, U, 8, 3), 98}, {V(VQDB_DB_ORA, U, 9, 2), 99}, {V(VQDB_DB_ORA, U, 10, 2), 107},
        {V(VQDB_DB_MSSQL, U, 8, 0), 92}, {V(VQDB_DB_MSSQL, U, 9, 0), 95}, {V(VQDB_DB_MSSQL, U, 10, 0), 114},
        {V(VQDB_DB_MSSQL, U, 11, 0), 121}, {V(VQDB_DB_MySQL, U, 4, 0), 100}, {V(VQDB_DB_MySQL, U, 4, 1), 100},
        {V(VQDB_DB_MySQL, U, 5, 0), 101}, {V(VQDB_DB_MySQL, U, 5, 1), 101},
        {V(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 0, 0), 91}, {V(VQDB_DB_SingleStoreDB, U, 0, 0), 99},
        {V(VQDB_DB_SingleStoreDB, U, 7, 0), 99}, {V(VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPAS, 0, 0), 57},
        {V(VQDB_DB_VPOSTGRES, U, 0, 0), 58}, {V(VQDB_DB_GREENPLUM, U, 0, 0), 58},
        {V(VQDB_DB_POSTGRESQL, U, 8, 4), 93}, {V(VQDB_DB_POSTGRESQL, U, 8, 2), 93}, {V(VQDB_DB_REDSHIFT), 73},
        {V(VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE, 12, 0), 52},
        {V(VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE, 9, 0), 53},
        {V(VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE, 12, 5), 71}, {V(VQDB_DB_SYBASE, U, 12, 5), 66},
        {V(VQDB_DB_SYBASE, U, 9, 0), 66}, {V(VQDB_DB_SYBASE, VQDB_SYBASE_IQ, 9, 0), 63},
        {V(VQDB_DB_DB2, U, 8, 1), 70}, {V(VQDB_DB_DB2, VQDB_DB2_UDB_FOR_zOS_AND_OS390, 8, 1), 70},
        {V(VQDB_DB_DB2, VQDB_DB2_UDB_FOR_AS400_AND_iSERIES, 8, 1), 71}, {V(VQDB_DB_4GL_INFORMIX), 61},
        {V(VQDB_DB_GBASE), 90}, {V(VQDB_DB_INFORMIX), 90}, {V(VQDB_DB_HPNonStop), 48}, {V(VQDB_DB_NEOVIEW), 52},
        {V(VQDB_DB_TERADATA), 61}, {V(VQDB_DB_NETEZZA), 62}, {V(VQDB_DB_VERTICA_ANALYTIC_DATABASE), 62},
        {V(VQDB_DB_SPLICE_MACHINE), 67}, {V(VQDB_DB_NUODB), 68}, {V(VQDB_DB_HIRDB), 68}, {V(VQDB_DB_SAP_HANA), 72},
        {V(VQDB_DB_CACHE), 78}, {V(VQDB_DB_SEABASE), 86}, {V(VQDB_DB_INGRES), 89}, {V(VQDB_DB_SNOWFLAKE), 92},
        {V(VQDB_DB_ACCESS), 52}, {V(VQDB_DB_PROGRESS), 52}, {V(VQDB_DB_PERVASIVE), 52}, {V(VQDB_DB_SOLID), 47},
        {V(VQDB_DB_INTERBASE), 56}, {V(VQDB_DB_FOXPRO_REPORTS), 47}, {V(VQDB_DB_VISUAL_FOXPRO), 47},
        {V(VQDB_DB_SQLBase), 51}, {V(VQDB_DB_PARADOX), 56}, {V(VQDB_DB_ANTS), 56}, {V(VQDB_DB_FIREBIRD), 57},
        {V(VQDB_DB_GUPTA_SAL), 58}, {V(VQDB_DB_4GL_SEA), 58}, {V(VQDB_DB_FOXPRO_PROGRAMS), 108},
        {V(VQDB_DB_JAVA), 39}, {V(VQDB_DB_ANDROID), 36}, {V(VQDB_DB_JPL), 36}, {V(VQDB_DB_CPP), 10},
        {V(VQDB_DB_C), 10}, {V(VQDB_DB_IPHONE), 10}, {V(VQDB_DB_VB), 10}, {V(VQDB_DB_VBFORCRYSTAL), 9},
        {V(VQDB_DB_VBNET), 9}, {V(VQDB_DB_CS), 20}, {V(VQDB_DB_JAVASCRIPT), 19}, {V(VQDB_DB_POWERSHELL), 17},
        {V(VQDB_DB_WINDOWS_PHONE_SILVERLIGHT), 17}, {V(VQDB_DB_COMMON), 1}, {V(VQDB_DB_ORACLE_SQL_FORMS), 1},
        {V(VQDB_DB_PERL), 47}, {V(VQDB_DB_KSH), 47}, {V(VQDB_DB_PHP), 47}, {V(VQDB_DB_XML), 51},
        {V(VQDB_DB_ANSI), 51}, {V(VQDB_DB_COBOL), 51}, {V(VQDB_DB_IBM_RPG), 51}, {V(VQDB_DB_TELON_COBOL), 51},
        {V(VQDB_DB_4GL_ACCELL), 59}, {V(VQDB_DB_4GL_ACCELL_FORM), 59},
    };
    // EXPECT lets the loop run on, so one run lists every map whose count is off, each named by
    // its key.
    for (const auto& c : cases)
        EXPECT_EQ(VQDB::GetVQDBToDBMSDataTypeList(c.version).size(), c.rows) << Key(c.version);
}

// Several targets are meant to have identical lists while each keeps a map of its own. The test
// checks both halves: equal rows, position by position, and distinct sheaf numbers. Giving one of
// these targets a row of its own means taking it out of its group here.
TEST(TargetTypeMaps, SharedRowListsAreTheSameRowsUnderEveryTarget)
{
    // The first type of each group is the base with which the others are compared. The order of
    // the rest does not matter, but a type listed twice would make the count of distinct sheaves
    // come out too small.
    const std::int64_t ansi[] = {VQDB_DB_ANSI, VQDB_DB_SQLBase, VQDB_DB_XML, VQDB_DB_ASP, VQDB_DB_WSDL, VQDB_DB_HTML,
                                 VQDB_DB_IBM_CL, VQDB_DB_OPENEDGE_ABL, VQDB_DB_ORACLE_FORMS, VQDB_DB_OracleCTL,
                                 VQDB_DB_OracleUtilCL, VQDB_DB_PACBASE, VQDB_DB_PBScripts, VQDB_DB_ProgressDF,
                                 VQDB_DB_TELON_COBOL, VQDB_DB_ADABAS, VQDB_DB_4DSQLSERVER, VQDB_DB_SQR,
                                 VQDB_DB_4GL_PROGRESS, VQDB_DB_4D, VQDB_DB_4DWEB, VQDB_DB_IBM_RPG, VQDB_DB_JCL,
                                 VQDB_DB_ProgressWSM, VQDB_DB_NATURAL, VQDB_DB_ABAP4, VQDB_DB_COBOL};
    const std::int64_t generic[] = {VQDB_DB_FOXPRO_REPORTS, VQDB_DB_VISUAL_FOXPRO, VQDB_DB_PERL, VQDB_DB_KSH,
                                    VQDB_DB_AUTOLISP, VQDB_DB_PYTHON, VQDB_DB_PHP};
    const std::int64_t sea[] = {VQDB_DB_4GL_SEA, VQDB_DB_GUPTA_SAL};
    // The assertions inside return from this lambda and not from the test, so a group that fails
    // early does not keep the next groups from being checked. This needs a lambda that returns
    // void, as GoogleTest's ASSERT macros do.
    const auto same = [](std::span<const std::int64_t> types, std::size_t rows) {
        const auto& base = VQDB::GetVQDBToDBMSDataTypeList(V(types[0]));
        // Pins the base to a known length. Without it the group could agree on a wrong list, since
        // every other check is relative to the base.
        ASSERT_EQ(base.size(), rows);
        // Collects the sheaf number each target resolves to. For the 27 types of the first group
        // it has to end with 27 members; two targets that share a sheaf, or fall through to a
        // common one, leave it smaller.
        std::set<std::int64_t> sheaves;
        for (const std::int64_t type : types) {
            SCOPED_TRACE(type);
            sheaves.insert(VQDB::GetIndex(V(type)));
            const auto& list = VQDB::GetVQDBToDBMSDataTypeList(V(type));
            // Has to stop the lambda on a mismatch, because the loop below indexes the list up to
            // the expected number of rows.
            ASSERT_EQ(list.size(), rows);
            for (std::size_t i = 0; i < rows; ++i) {
                // Rows are compared by position, so the same rows in another order fail. Order
                // counts because the index maps record positions in the list.
                EXPECT_EQ(list[i].dataType, base[i].dataType);
                EXPECT_STREQ(list[i].typeName, base[i].typeName);
            }
        }
        EXPECT_EQ(sheaves.size(), types.size()); // each target its own sheaf
    };
    // These lengths also stand in StatedRowCounts for some members of each group, so a row added
    // to a shared list changes both places.
    same(ansi, 51);
    same(generic, 47);
    same(sea, 58);
}

// Checks how a requested version, which need not be declared anywhere, is brought to a declared
// map. The result is compared by the chosen sheaf's version and not by its number, so reordering
// the maps leaves this table valid.
TEST(TargetTypeMaps, VersionSelection)
{
    const struct {
        // The version as a caller might give it, including unset (-1) and zero ones. A partly
        // unset version is a case of its own: MySQL 4 with minor -1 goes to the 4.1 map, although
        // 4.0 goes to the 4.0 map.
        DB_VERSION_INFO request;
        // The declared version of the map that has to be chosen, written exactly as declared.
        // Oracle 19.0, for instance, expects 10.2, the newest Oracle map in this table.
        DB_VERSION_INFO sheaf;
    } cases[] = {
        // Oracle: 0-8 to 8.3, 9 to 9.2, 10 and beyond or unset to 10.2, other subtypes to 10.2.
        {V(VQDB_DB_ORA, U, 7, 3), V(VQDB_DB_ORA, U, 8, 3)}, {V(VQDB_DB_ORA, U, 8, 1), V(VQDB_DB_ORA, U, 8, 3)},
        {V(VQDB_DB_ORA, U, 9, 0), V(VQDB_DB_ORA, U, 9, 2)}, {V(VQDB_DB_ORA, U, 11, 2), V(VQDB_DB_ORA, U, 10, 2)},
        {V(VQDB_DB_ORA, U, 19, 0), V(VQDB_DB_ORA, U, 10, 2)}, {V(VQDB_DB_ORA, U, -1, -1), V(VQDB_DB_ORA, U, 10, 2)},
        {V(VQDB_DB_ORA, 0, 8, 3), V(VQDB_DB_ORA, U, 10, 2)},
        // SQL Server.
        {V(VQDB_DB_MSSQL, U, 7, 0), V(VQDB_DB_MSSQL, U, 8, 0)}, {V(VQDB_DB_MSSQL, U, 8, 5), V(VQDB_DB_MSSQL, U, 8, 0)},
        {V(VQDB_DB_MSSQL, U, 9, 3), V(VQDB_DB_MSSQL, U, 9, 0)}, {V(VQDB_DB_MSSQL, U, 10, 50), V(VQDB_DB_MSSQL, U, 10, 0)},
        {V(VQDB_DB_MSSQL, U, 15, 0), V(VQDB_DB_MSSQL, U, 11, 0)}, {V(VQDB_DB_MSSQL, U, -1, -1), V(VQDB_DB_MSSQL, U, 11, 0)},
        {V(VQDB_DB_MSSQL, 1, 8, 0), V(VQDB_DB_MSSQL, U, 11, 0)},
        // MySQL, MariaDB, SingleStore.
        {V(VQDB_DB_MySQL, U, 3, 23), V(VQDB_DB_MySQL, U, 4, 0)}, {V(VQDB_DB_MySQL, U, 0, 0), V(VQDB_DB_MySQL, U, 4, 0)},
        {V(VQDB_DB_MySQL, U, 4, 2), V(VQDB_DB_MySQL, U, 4, 1)}, {V(VQDB_DB_MySQL, U, 4, -1), V(VQDB_DB_MySQL, U, 4, 1)},
        {V(VQDB_DB_MySQL, U, 5, 0), V(VQDB_DB_MySQL, U, 5, 0)}, {V(VQDB_DB_MySQL, U, 5, 5), V(VQDB_DB_MySQL, U, 5, 1)},
        {V(VQDB_DB_MySQL, U, 5, 7), V(VQDB_DB_MySQL, U, 5, 1)}, {V(VQDB_DB_MySQL, U, 8, 0), V(VQDB_DB_MySQL, U, 5, 1)},
        {V(VQDB_DB_MySQL, U, -1, -1), V(VQDB_DB_MySQL, U, 5, 1)},
        {V(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 10, 6), V(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 0, 0)},
        {V(VQDB_DB_MySQL, 0, 4, 0), V(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 0, 0)},
        {V(VQDB_DB_SingleStoreDB, U, 0, 5), V(VQDB_DB_SingleStoreDB, U, 0, 0)},
        {V(VQDB_DB_SingleStoreDB, U, 8, 0), V(VQDB_DB_SingleStoreDB, U, 7, 0)},
        {V(VQDB_DB_SingleStoreDB, 1, 0, 0), V(VQDB_DB_SingleStoreDB, U, 7, 0)},
        // PostgreSQL: 8.2 and below 8 to 8.2, the rest to 8.4.
        {V(VQDB_DB_POSTGRESQL, U, 7, 4), V(VQDB_DB_POSTGRESQL, U, 8, 2)},
        {V(VQDB_DB_POSTGRESQL, U, 0, 0), V(VQDB_DB_POSTGRESQL, U, 8, 2)},
        {V(VQDB_DB_POSTGRESQL, U, 8, 3), V(VQDB_DB_POSTGRESQL, U, 8, 4)},
        {V(VQDB_DB_POSTGRESQL, U, 8, 0), V(VQDB_DB_POSTGRESQL, U, 8, 4)},
        {V(VQDB_DB_POSTGRESQL, U, 16, 0), V(VQDB_DB_POSTGRESQL, U, 8, 4)},
        {V(VQDB_DB_POSTGRESQL, U, -1, -1), V(VQDB_DB_POSTGRESQL, U, 8, 4)},
        {V(VQDB_DB_POSTGRESQL, 0, 7, 4), V(VQDB_DB_POSTGRESQL, U, 8, 4)},
        // EnterpriseDB subtypes.
        {V(VQDB_DB_ENTERPRISEDB, 1, 9, 5), V(VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPAS, 0, 0)},
        {V(VQDB_DB_ENTERPRISEDB, 0, 8, 4), V(VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPSS, 0, 0)},
        {V(VQDB_DB_ENTERPRISEDB, U, 0, 0), V(VQDB_DB_ENTERPRISEDB, U, 0, 0)},
        {V(VQDB_DB_ENTERPRISEDB, 2, 0, 0), V(VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPAS, 0, 0)},
        // Sybase.
        {V(VQDB_DB_SYBASE, 2, 8, 0), V(VQDB_DB_SYBASE, 2, 9, 0)}, {V(VQDB_DB_SYBASE, 2, 10, 0), V(VQDB_DB_SYBASE, 2, 12, 0)},
        {V(VQDB_DB_SYBASE, 2, 17, 0), V(VQDB_DB_SYBASE, 2, 12, 0)}, {V(VQDB_DB_SYBASE, 2, -1, -1), V(VQDB_DB_SYBASE, 2, 12, 0)},
        {V(VQDB_DB_SYBASE, 3, 16, 0), V(VQDB_DB_SYBASE, 3, 9, 0)}, {V(VQDB_DB_SYBASE, 1, 15, 7), V(VQDB_DB_SYBASE, 1, 12, 5)},
        // DB2 subtypes.
        {V(VQDB_DB_DB2, 1, 12, 0), V(VQDB_DB_DB2, 1, 8, 1)}, {V(VQDB_DB_DB2, 2, 7, 1), V(VQDB_DB_DB2, 2, 8, 1)},
        {V(VQDB_DB_DB2, U, 11, 5), V(VQDB_DB_DB2, U, 8, 1)},
        // A map declared for one version serves every version of its DBMS.
        {V(VQDB_DB_PERVASIVE, U, 9, 0), V(VQDB_DB_PERVASIVE, U, 8, 0)},
        {V(VQDB_DB_FOXPRO_PROGRAMS, U, 9, 0), V(VQDB_DB_FOXPRO_PROGRAMS, U, 11, 0)},
        {V(VQDB_DB_SAP_HANA, 0, 2, 0), V(VQDB_DB_SAP_HANA, U, 0, 0)},
        {V(VQDB_DB_GREENPLUM, 2, 6, 1), V(VQDB_DB_GREENPLUM, U, 0, 0)},
    };
    for (const auto& c : cases) {
        const std::int64_t sheaf = VQDB::GetIndex(c.request);
        // The index is signed, and a negative one names no sheaf. Cast to std::size_t it would
        // turn into a huge position, so the test ends here before the cast on the next line.
        ASSERT_GE(sheaf, 0) << Key(c.request);
        EXPECT_EQ(Key(VQDB::GetVQDBToDBMSDataTypeSheafVersion(static_cast<std::size_t>(sheaf))), Key(c.sheaf))
            << "request " << Key(c.request);
    }
}

// Takes the DBMS numbers that no map has as its type and checks that each reaches the common map,
// whatever version or neutral type is asked for.
TEST(TargetTypeMaps, DBMSValuesWithoutAMapAnswerThroughTheCommonMap)
{
    // Gathered from the manifest and not written out, so a DBMS that gains a map drops out of the
    // loop below by itself.
    std::set<std::int64_t> mapped;
    for (const auto& entry : GetTypeMapManifest())
        if (entry.kind == enTypeMapKind::NeutralToDBMS)
            mapped.insert(entry.version.dbmsType);
    // The common map's own sheaf number, which serves as the expected value below, so the test
    // does not depend on where that map stands in the order.
    const std::int64_t common = VQDB::GetIndex(V(VQDB_DB_COMMON, U, 0, 0));
    std::size_t without = 0;
    // Covers 0 to 130 inclusive. A DBMS number above 130 has to be brought in by raising this
    // bound.
    for (std::int64_t type = 0; type <= 130; ++type) {
        if (mapped.count(type))
            continue;
        ++without;
        SCOPED_TRACE(type);
        EXPECT_EQ(VQDB::GetIndex(V(type, U, 3, 1)), common);
        // The common map has a single row, as StatedRowCounts says, and every map has a row for
        // neutral type 1, so that is the one it holds. Types 0, 53 and 25 have no row of their own
        // there and take the VARCHAR fallback; the differing sizes and scales show that these do
        // not matter to it.
        EXPECT_EQ(Name(V(type), 0, 10), "VARCHAR");
        EXPECT_EQ(Name(V(type), 53, 26, 6), "VARCHAR");
        EXPECT_EQ(Name(V(type), 25, 5000, 3), "VARCHAR");
    }
    // Keeps the test from passing without having checked anything, which would happen if every
    // number in the range were mapped.
    EXPECT_GT(without, 0u);
    // A spot check of the set itself: a type known to have a map is in it, and 60 is not.
    // LookupsOfTheOtherTargets relies on the second half, using 60 as its DBMS without a map.
    EXPECT_TRUE(mapped.count(VQDB_DB_ORA) && !mapped.count(60));
}

namespace {

// One look-up with its known answer, shared by the two large tables below. The initializers there
// are positional, so the order of these fields must not change.
struct Lookup {
    DB_VERSION_INFO version;
    std::int64_t id;
    // Unsigned and 64 bits wide because the cases pass the limits of 32 bits. On Oracle 8.3, type
    // 136 gives CLOB at 2147483647 and LONG at 2147483648; a signed 32-bit size would hold the
    // second as a negative number.
    std::uint64_t size;
    // Signed, since negative scales are legitimate requests: HiRDB still answers DEC for type 25
    // with a scale of -90.
    std::int64_t scale;
    // The bare name from the map. Empty parentheses, as in "CHAR() BINARY", are part of that name;
    // size and scale are not filled in at this stage, as they go separately to FormatDBMSDataType
    // when a declaration is built.
    const char* expected;
};

} // namespace

// Holds the limits at which a server's map moves from one name to the next. A failure after an
// edit to the rows usually means that a limit or the order of the rows for that neutral type has
// changed.
TEST(TargetTypeMaps, LookupsOfTheDatabaseServers)
{
    const DB_VERSION_INFO ora83 = V(VQDB_DB_ORA, U, 8, 3), ora102 = V(VQDB_DB_ORA, U, 10, 2);
    const DB_VERSION_INFO ms8 = V(VQDB_DB_MSSQL, U, 8, 0), ms9 = V(VQDB_DB_MSSQL, U, 9, 0);
    const DB_VERSION_INFO ms10 = V(VQDB_DB_MSSQL, U, 10, 0), ms11 = V(VQDB_DB_MSSQL, U, 11, 0);
    const DB_VERSION_INFO my40 = V(VQDB_DB_MySQL, U, 4, 0), my41 = V(VQDB_DB_MySQL, U, 4, 1);
    const DB_VERSION_INFO my50 = V(VQDB_DB_MySQL, U, 5, 0), my51 = V(VQDB_DB_MySQL, U, 5, 1);
    const DB_VERSION_INFO maria = V(VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 0, 0);
    const DB_VERSION_INFO s2 = V(VQDB_DB_SingleStoreDB, U, 7, 0);
    const DB_VERSION_INFO pg84 = V(VQDB_DB_POSTGRESQL, U, 8, 4), pg82 = V(VQDB_DB_POSTGRESQL, U, 8, 2);
    // Neither request has to match its map exactly: the first leaves the version unset, and the
    // second asks for 9.5, which VersionSelection shows going to a map declared as 0.0. A failure
    // in their cases can therefore come from selection as well as from the rows.
    const DB_VERSION_INFO gp = V(VQDB_DB_GREENPLUM), edb = V(VQDB_DB_ENTERPRISEDB, 1, 9, 5);
    // The subtypes here and for DB2 below are plain numbers and not the named constants, so they
    // would not follow a renumbering of those constants.
    const DB_VERSION_INFO asa12 = V(VQDB_DB_SYBASE, 2, 12, 0), ase = V(VQDB_DB_SYBASE, 1, 12, 5);
    const DB_VERSION_INFO syb125 = V(VQDB_DB_SYBASE, U, 12, 5), syb90 = V(VQDB_DB_SYBASE, U, 9, 0);
    const DB_VERSION_INFO iq = V(VQDB_DB_SYBASE, 3, 9, 0);
    const DB_VERSION_INFO db2 = V(VQDB_DB_DB2, U, 8, 1), zos = V(VQDB_DB_DB2, 1, 8, 1), as400 = V(VQDB_DB_DB2, 2, 8, 1);
    const DB_VERSION_INFO i4gl = V(VQDB_DB_4GL_INFORMIX), ifx = V(VQDB_DB_INFORMIX), gbase = V(VQDB_DB_GBASE);
    // Many cases come in pairs, at a limit and one past it: type 0 on Oracle 8.3 is CHAR at 2000,
    // VARCHAR2 at 2001 and CLOB at 4001. Others vary the scale alone: type 59 on SQL Server 8.0
    // with size 19 is MONEY at scale 4 and DECIMAL at scale 2. A character type asked for with a
    // scale skips its sized names, so type 1 with size 10 and scale 2 gives TEXT there.
    const Lookup cases[] = {
        // Oracle.
        {ora83, 0, 2000, 0, "CHAR"}, {ora83, 0, 2001, 0, "VARCHAR2"}, {ora83, 0, 4001, 0, "CLOB"},
        {ora83, 136, 2147483647, 0, "CLOB"}, {ora83, 136, 2147483648, 0, "LONG"}, {ora83, 60, 4000, 0, "VARCHAR2"},
        {ora83, 60, 4001, 0, "CLOB"}, {ora102, 8, 1000, 0, "NCHAR"}, {ora102, 8, 1001, 0, "NVARCHAR2"},
        {ora102, 8, 2001, 0, "NCLOB"}, {ora102, 16, 2000, 0, "RAW"}, {ora102, 16, 2001, 0, "BLOB"},
        {ora102, 43, 15, 0, "BINARY_FLOAT"}, {ora102, 43, 16, 0, "BINARY_DOUBLE"}, {ora102, 46, 0, 0, "NUMBER"},
        {ora102, 46, 1, 0, "BINARY_DOUBLE"},
        // SQL Server.
        {ms8, 0, 8000, 0, "CHAR"}, {ms8, 0, 8001, 0, "TEXT"}, {ms8, 9, 4001, 0, "NTEXT"}, {ms8, 1, 10, 2, "TEXT"},
        {ms8, 1, kAllBits, 0, "TEXT"}, {ms8, 125, 40000, 0, "VARBINARY(MAX)"}, {ms8, 59, 19, 4, "MONEY"},
        {ms8, 59, 19, 2, "DECIMAL"}, {ms8, 14, 2, 0, "SMALLINT"}, {ms8, 14, 3, 0, "INT"}, {ms8, 7, 9000, 0, "TEXT"},
        {ms9, 1, 8001, 0, "VARCHAR(MAX)"}, {ms9, 9, 4001, 0, "NVARCHAR(MAX)"}, {ms9, 4, 10, 0, "VARCHAR(MAX)"},
        {ms9, 17, 8001, 0, "VARBINARY(MAX)"}, {ms9, 110, 0, 0, "XML"}, {ms9, 77, 10, 0, "DATE"},
        {ms9, 48, 10, 0, "DATETIME"}, {ms10, 48, 10, 0, "DATE"}, {ms10, 49, 8, 0, "TIME"},
        {ms10, 53, 27, 7, "DATETIME2"}, {ms10, 61, 2, 0, "TINYINT"}, {ms10, 61, 10, 0, "BIGINT"},
        {ms10, 74, 18, 3, "NUMERIC"}, {ms11, 0, 8001, 0, "VARCHAR(MAX)"}, {ms11, 79, 16, 0, "DATETIME2"},
        {ms11, 31, 8001, 0, "CHAR"}, {ms11, 115, 20000000, 0, "ARRAY[] OF SMALLINT"},
        {ms11, 141, 50, 0, "RECORD ID SMALLINT END RECORD"}, {ms11, 7, 100000, 0, "VARCHAR(MAX)"},
        // MySQL family: 4.0 and 4.1 differ in the short binary types only.
        {my40, 16, 255, 0, "CHAR() BINARY"}, {my41, 16, 255, 0, "BINARY"}, {my40, 17, 255, 0, "VARCHAR() BINARY"},
        {my41, 17, 255, 0, "VARBINARY"}, {my40, 16, 256, 0, "BLOB"}, {my41, 0, 256, 0, "TEXT"},
        {my41, 8, 128, 0, "TEXT"}, {my41, 136, 300, 0, "TEXT"}, {my41, 25, 65, 40, "DECIMAL"},
        {my41, 27, 1, 1, "BIT"}, {my41, 14, 3, 0, "MEDIUMINT"}, {my41, 127, 4294967296, 0, "JSON"},
        {my41, 7, 70000, 0, "MEDIUMTEXT"}, {my50, 25, 40, 10, "DOUBLE"}, {my51, 25, 40, 10, "DECIMAL"},
        {my50, 26, 38, 2, "DOUBLE"}, {my51, 26, 38, 2, "NUMERIC"}, {my51, 25, 65, 66, "DOUBLE"},
        {my51, 25, kAllBits, 0, "DOUBLE"}, {my51, 20, 255, 0, "TINYBLOB"}, {my51, 20, 65536, 0, "MEDIUMBLOB"},
        {my51, 20, 10, 2, "LONGBLOB"}, {my51, 24, 0, 0, "LONGBLOB"}, {my51, 2, 70000, 0, "MEDIUMTEXT"},
        {maria, 0, 65536, 0, "MEDIUMTEXT"}, {maria, 0, 10, 2, "LONGTEXT"}, {maria, 25, kAllBits, 0, "DOUBLE"},
        {s2, 1, 65535, 0, "VARCHAR"}, {s2, 1, 70000, 0, "MEDIUMTEXT"}, {s2, 1, 10, 3, "LONGTEXT"},
        // PostgreSQL family.
        {pg84, 0, 10485760, 0, "CHAR"}, {pg84, 0, 10485761, 0, "TEXT"}, {pg84, 1, 10, 2, "TEXT"},
        {pg84, 8, 2000000000, 0, "TEXT"}, {pg84, 4, 10485760, 0, "VARCHAR"}, {pg84, 136, 20000000, 0, "TEXT"},
        {pg84, 27, 2, 0, "BIT"}, {pg84, 14, 2, 0, "SMALLINT"}, {pg84, 14, 2, 1, "INTEGER"},
        {pg84, 25, 40, 35, "DECIMAL"}, {pg84, 127, 5, 0, "JSON"}, {pg84, 36, 10, 0, "VARCHAR"},
        {pg82, 0, 10, 2, "TEXT"}, {pg82, 8, 2000000000, 0, "TEXT"}, {pg82, 27, 1, 0, "BOOLEAN"},
        {pg82, 14, 3, 0, "INTEGER"}, {gp, 46, 0, 0, "NUMERIC"}, {gp, 46, 53, 0, "DOUBLE PRECISION"},
        {gp, 58, 3, 0, "MONEY"}, {gp, 59, 3, 0, "NUMERIC"}, {gp, 67, 5, 0, "INTERVAL()"}, {gp, 28, 1, 0, "VARCHAR"},
        {gp, 112, 8, 0, "BYTEA"}, {edb, 0, 1, 2, "TEXT"}, {edb, 1, 4294967295, 0, "TEXT"},
        // Sybase.
        {asa12, 0, 32767, 0, "CHAR"}, {asa12, 0, 32768, 0, "TEXT"}, {asa12, 16, 32768, 0, "IMAGE"},
        {ase, 1, 16291, 0, "TEXT"}, {ase, 17, 1960, 0, "VARBINARY"}, {ase, 17, 1961, 0, "IMAGE"},
        {ase, 0, 10, -1, "TEXT"}, {syb125, 0, 1961, 0, "TEXT"}, {syb125, 1, 4000, 0, "VARCHAR"},
        {syb125, 9, 4001, 0, "NTEXT"}, {syb90, 1, 32768, 0, "TEXT"}, {syb90, 9, 16382, 0, "VARCHAR"},
        {iq, 35, 9, 0, "INT"}, {iq, 35, 10, 0, "INTEGER"}, {iq, 14, 10, 0, "BIGINT"}, {iq, 37, 19, 0, "DECIMAL"},
        // IBM and Informix.
        {db2, 0, 254, 0, "CHAR"}, {db2, 0, 255, 0, "VARCHAR"}, {db2, 0, 32673, 0, "LONG VARCHAR"},
        {db2, 0, 32701, 0, "CLOB"}, {db2, 8, 127, 0, "GRAPHIC"}, {db2, 8, 16351, 0, "DBCLOB"},
        {zos, 16, 254, 0, "CHAR() FOR BIT DATA"}, {zos, 16, 255, 0, "VARCHAR() FOR BIT DATA"},
        {zos, 16, 32673, 0, "BLOB"}, {zos, 23, 10, 0, "BLOB"}, {as400, 0, 32673, 0, "LONG VARCHAR"},
        {as400, 9, 16370, 0, "VARGRAPHIC"}, {as400, 9, 100, 1, "DBCLOB"}, {i4gl, 1, 256, 0, "LVARCHAR"},
        {i4gl, 1, 32740, 0, "CLOB"}, {i4gl, 34, kAllBits, 0, "SMALLINT"}, {ifx, 1, 32739, 0, "LVARCHAR"},
        {ifx, 9, 255, 0, "NVARCHAR"}, {ifx, 9, 16351, 0, "CLOB"}, {gbase, 0, 10, 2, "LONGTEXT"},
        {gbase, 1, 65535, 0, "VARCHAR"}, {gbase, 35, 4, 1, "INT"},
    };
    // All fields of the request go into the message because a version and neutral type occur in
    // several cases that differ just in size or scale.
    for (const auto& c : cases)
        EXPECT_EQ(Name(c.version, c.id, c.size, c.scale), c.expected)
            << Key(c.version) << " id " << c.id << " size " << c.size << " scale " << c.scale;
}

TEST(TargetTypeMaps, GraphicOfDB2ForAS400StaysGraphic)
{
    // Both GRAPHIC rows stand together, so a sized GRAPHIC no longer walks
    // the rows of other types between them (DBCLOB, BLOB, DECIMAL...).
    const DB_VERSION_INFO as400 = V(VQDB_DB_DB2, VQDB_DB2_UDB_FOR_AS400_AND_iSERIES, 8, 1);
    // The sizes run from 1 to the largest possible, and the name must not change along the way.
    // Other types do change within this range: on DB2, type 8 is already DBCLOB at 16351.
    for (const std::uint64_t size : std::initializer_list<std::uint64_t>{1, 16328, 16329, 16351, 16382, 2000000000, kAllBits})
        EXPECT_EQ(Name(as400, 124, size), "GRAPHIC") << size;
    // A scale does not belong to a GRAPHIC, yet it must not push the look-up on to another type's
    // name either.
    EXPECT_EQ(Name(as400, 124, 10, 2), "GRAPHIC");
    const auto& first = VQDB::GetVQDBToDBMSDataTypeMapFirst(as400);
    const auto& last = VQDB::GetVQDBToDBMSDataTypeMapLast(as400);
    // States the layout that the results above depend on: exactly two rows for this type, next to
    // each other. A row of another type placed between them would put the last position at first +
    // 2.
    EXPECT_EQ(last.at(124), first.at(124) + 1);
}

// The same kind of check for the remaining servers, desktop databases, languages and tools. For
// the languages the answers are the names of variable types, so upper and lower case is part of
// what is tested.
TEST(TargetTypeMaps, LookupsOfTheOtherTargets)
{
    const DB_VERSION_INFO nonstop = V(VQDB_DB_HPNonStop), neoview = V(VQDB_DB_NEOVIEW), tera = V(VQDB_DB_TERADATA);
    const DB_VERSION_INFO netezza = V(VQDB_DB_NETEZZA), vertica = V(VQDB_DB_VERTICA_ANALYTIC_DATABASE);
    const DB_VERSION_INFO splice = V(VQDB_DB_SPLICE_MACHINE), nuodb = V(VQDB_DB_NUODB), hirdb = V(VQDB_DB_HIRDB);
    // The subtype and version 2.0 match no declared map; VersionSelection expects this same
    // request to reach the one map of that DBMS, declared as 0.0.
    const DB_VERSION_INFO hana = V(VQDB_DB_SAP_HANA, 0, 2, 0), cache = V(VQDB_DB_CACHE), seabase = V(VQDB_DB_SEABASE);
    const DB_VERSION_INFO ingres = V(VQDB_DB_INGRES), snow = V(VQDB_DB_SNOWFLAKE);
    const DB_VERSION_INFO foxrep = V(VQDB_DB_FOXPRO_REPORTS), solid = V(VQDB_DB_SOLID), sqlbase = V(VQDB_DB_SQLBase);
    const DB_VERSION_INFO access = V(VQDB_DB_ACCESS), progress = V(VQDB_DB_PROGRESS), pervasive = V(VQDB_DB_PERVASIVE, U, 9, 0);
    const DB_VERSION_INFO interbase = V(VQDB_DB_INTERBASE), paradox = V(VQDB_DB_PARADOX, 0, 7, 0), ants = V(VQDB_DB_ANTS);
    const DB_VERSION_INFO firebird = V(VQDB_DB_FIREBIRD), gupta = V(VQDB_DB_GUPTA_SAL), fox = V(VQDB_DB_FOXPRO_PROGRAMS);
    // Two ways to a map with a single row: the first DBMS has its own, whatever subtype and
    // version are asked for, while number 60 has none and is answered by the common map. Both give
    // VARCHAR for every type tried.
    const DB_VERSION_INFO forms = V(VQDB_DB_ORACLE_SQL_FORMS, 3, 12, 5), unknown = V(60);
    // Three close maps that are easily mixed up. Type 35 is "INTEGER" in the first and "Integer"
    // in the third, while type 47 is "DOUBLE" in the first and "String" in the second.
    const DB_VERSION_INFO vb = V(VQDB_DB_VB), vbc = V(VQDB_DB_VBFORCRYSTAL), vbnet = V(VQDB_DB_VBNET);
    const DB_VERSION_INFO c = V(VQDB_DB_C), cpp = V(VQDB_DB_CPP), ps = V(VQDB_DB_POWERSHELL), js = V(VQDB_DB_JAVASCRIPT);
    const DB_VERSION_INFO cs = V(VQDB_DB_CS), android = V(VQDB_DB_ANDROID), java = V(VQDB_DB_JAVA), ksh = V(VQDB_DB_KSH);
    const DB_VERSION_INFO python = V(VQDB_DB_PYTHON), xml = V(VQDB_DB_XML), cobol = V(VQDB_DB_COBOL);
    // Subtype and version are filled in on purpose for these two, to show that they do not disturb
    // a DBMS whose map is reached without them elsewhere in this file.
    const DB_VERSION_INFO natural = V(VQDB_DB_NATURAL, 2, 9, 1), p4gl = V(VQDB_DB_4GL_PROGRESS, 3, 10, 2);
    const DB_VERSION_INFO sea = V(VQDB_DB_4GL_SEA, 3, 9, 1), accell = V(VQDB_DB_4GL_ACCELL_FORM);
    // Shows how size and scale work together. Type 26 on Netezza is BYTEINT at size 2, BIGINT at
    // 18 and NUMERIC at 19. Type 37 in Java is Long at 19 but BigDecimal at 20, and also at size
    // 10 with scale -1. Size 0 can have a name of its own: type 64 on Vertica is "INTERVAL DAY" at
    // 0 and "INTERVAL DAY()" at 5. The size 4294967296 for type 0 would become 0 if cut to 32
    // bits, and so look like a short CHAR instead of a CLOB.
    const Lookup cases[] = {
        // Other servers.
        {nonstop, 8, 32708, 0, "NCHAR"}, {nonstop, 8, 32709, 0, "TEXT"}, {nonstop, 10, 100, 0, "NCHAR VARYING"},
        {nonstop, 8, 10, 2, "TEXT"}, {neoview, 8, 32709, 0, "TEXT"}, {neoview, 9, 32708, 0, "NCHAR VARYING"},
        {tera, 1, 65344, 0, "VARCHAR"}, {tera, 1, 65345, 0, "CLOB"}, {tera, 1, 10, 2, "CLOB"},
        {tera, 9, 64000, 0, "VARCHAR() CHARACTER SET UNICODE"}, {tera, 10, 64001, 0, "CLOB CHARACTER SET UNICODE"},
        {netezza, 25, 5, 0, "INTEGER"}, {netezza, 25, 5, 2, "DECIMAL"}, {netezza, 26, 2, 0, "BYTEINT"},
        {netezza, 26, 18, 0, "BIGINT"}, {netezza, 26, 19, 0, "NUMERIC"}, {netezza, 26, 40, 35, "NUMERIC"},
        {netezza, 1, 100, 1, "TEXT"}, {vertica, 33, 0, 0, "FLOAT"}, {vertica, 33, 0, 2, "INT"},
        {vertica, 37, 18, 0, "INT"}, {vertica, 37, 19, 0, "NUMERIC"}, {vertica, 64, 0, 0, "INTERVAL DAY"},
        {vertica, 64, 5, 0, "INTERVAL DAY()"}, {vertica, 74, 0, 3, "INTERVAL SECOND()"},
        {splice, 0, 10485761, 0, "TEXT"}, {splice, 136, 1000, 0, "VARCHAR"}, {splice, 136, 20000000, 0, "TEXT"},
        {nuodb, 0, 254, 0, "CHAR"}, {nuodb, 0, 32673, 0, "LONG VARCHAR"}, {nuodb, 0, 32701, 0, "CLOB"},
        {nuodb, 8, 128, 0, "VARGRAPHIC"}, {nuodb, 8, 2000000000, 0, "DBCLOB"}, {nuodb, 136, 40000, 0, "TEXT"},
        {hirdb, 25, 50, -90, "DEC"}, {hirdb, 62, 7, 0, "INTERVAL YEAR TO DAY"},
        {hirdb, 67, 0, 0, "INTERVAL HOUR TO SECOND"}, {hirdb, 2, 0, 0, "MVARCHAR"}, {hirdb, 2, 9, 0, "MVARCHAR"},
        {hana, 0, 255, 0, "VARCHAR"}, {hana, 0, 32701, 0, "CLOB"}, {hana, 1, 5000, 0, "VARCHAR"},
        {hana, 1, 5001, 0, "CLOB"}, {cache, 0, 8001, 0, "TEXT"}, {cache, 8, 2147483647, 0, "NTEXT"},
        {cache, 61, 3, 0, "SMALLINT"}, {cache, 61, 19, 0, "BIGINT"}, {seabase, 1, 256, 0, "LVARCHAR"},
        {seabase, 1, 32740, 0, "CLOB"}, {seabase, 9, 16351, 0, "CLOB"}, {ingres, 0, 256, 0, "TEXT"},
        {ingres, 1, 65536, 0, "MEDIUMTEXT"}, {ingres, 0, 10, 2, "LONGTEXT"}, {snow, 0, 1, 0, "CHAR"},
        {snow, 0, 2, 0, "VARCHAR"}, {snow, 0, 1, 2, "VARCHAR"}, {snow, 2, 8001, 0, "VARCHAR(MAX)"},
        {snow, 124, 4001, 0, "NVARCHAR(MAX)"},
        // Desktop databases.
        {foxrep, 8, 32708, 0, "NCHAR"}, {foxrep, 9, 32709, 0, "TEXT"}, {solid, 1, 2147483648, 0, "VARCHAR"},
        {solid, 136, 10, 0, "LONG VARCHAR"}, {solid, 10, 10, 0, "LONG WVARCHAR"}, {sqlbase, 0, 256, 0, "CLOB"},
        {sqlbase, 8, 256, 0, "NCLOB"}, {access, 0, 256, 0, "TEXT"}, {access, 8, 255, 0, "CHAR"},
        {progress, 9, 256, 0, "NCLOB"}, {pervasive, 0, 256, 0, "LONGVARCHAR"}, {pervasive, 8, 128, 0, "LONGVARCHAR"},
        {interbase, 0, 2001, 0, "VARCHAR"}, {interbase, 9, 2001, 0, "CLOB"}, {paradox, 1, 60001, 0, "CLOB"},
        {ants, 4, 100, 0, "VARCHAR"}, {ants, 8, 2000000000, 0, "CLOB"}, {firebird, 1, 32765, 0, "VARCHAR"},
        {firebird, 1, 32766, 0, "CLOB"}, {firebird, 8, 1001, 0, "VARCHAR"}, {firebird, 8, 2001, 0, "NCLOB"},
        {firebird, 16, 2000, 0, "BLOB"}, {firebird, 28, 1, 0, "VARCHAR"}, {gupta, 1, 32739, 0, "LVARCHAR"},
        {gupta, 9, 16351, 0, "CLOB"}, {fox, 0, 3, 0, "CHAR"}, {fox, 1, 8001, 0, "VARCHAR(MAX)"},
        {fox, 59, 19, 2, "DECIMAL"}, {fox, 61, 2, 0, "TINYINT"}, {fox, 72, 20, 0, "BIGINT"},
        // Languages and the one-row maps.
        {forms, 35, 10, 0, "VARCHAR"}, {forms, 25, 18, 4, "VARCHAR"}, {unknown, 53, 0, -84, "VARCHAR"},
        {unknown, 140, 2147483647, 127, "VARCHAR"}, {vb, 0, 1000, 0, "String"}, {vb, 33, 10, 0, "INTEGER"},
        {vb, 35, 19, 2, "INTEGER"}, {vbnet, 35, 19, 2, "Integer"}, {vbnet, 33, 10, 0, "INTEGER"},
        {vb, 47, 10, 0, "DOUBLE"}, {vbc, 47, 10, 0, "String"}, {vbnet, 46, 10, 0, "DOUBLE"},
        {c, 0, 1000, 0, "char"}, {cpp, 35, 19, 0, "int"}, {c, 37, 38, 4, "LONG"}, {c, 34, 5, 0, "char"},
        {c, 46, 53, 0, "double"}, {c, 23, 10, 0, "char"}, {ps, 35, 11, 0, "int"}, {ps, 1, 2147483647, 0, "string"},
        {ps, 25, 38, 10, "double"}, {ps, 59, 19, 33, "decimal"}, {ps, 60, 19, 2, "string"}, {js, 60, 19, 33, "decimal"},
        {cs, 14, 38, 10, "int"}, {cs, 37, 19, 0, "string"}, {cs, 25, 18, 2, "double"}, {cs, 26, 18, 2, "string"},
        {android, 8, 10485761, 0, "String"}, {java, 37, 19, 0, "Long"}, {java, 37, 20, 0, "BigDecimal"},
        {java, 37, 10, -1, "BigDecimal"}, {java, 41, 25, 0, "Long"}, {java, 129, 4, 0, "Integer"},
        {java, 26, 5, 0, "BigDecimal"}, {ksh, 8, 32709, 0, "TEXT"}, {ksh, 0, 100000, 0, "CHAR"},
        {ksh, 10, 2147483647, 0, "TEXT"}, {python, 10, 100, 0, "NCHAR VARYING"}, {python, 8, kAllBits, 0, "TEXT"},
        // The ANSI map and the legacy tools.
        {xml, 0, 256, 0, "CLOB"}, {xml, 0, 10, -1, "CLOB"}, {xml, 1, 4000, 0, "CLOB"}, {xml, 10, 10, 0, "NCLOB"},
        {cobol, 136, 1, 0, "CLOB"}, {p4gl, 0, 4294967296, 0, "CLOB"}, {p4gl, 0, 255, 0, "CHAR"},
        {natural, 25, 30, 0, "DECIMAL"}, {natural, 53, 26, 3, "TIMESTAMP"}, {natural, 37, 19, 0, "DOUBLE PRECISION"},
        {natural, 105, 8000, 0, "BIT VARYING"}, {natural, 14, 300, 0, "CLOB"}, {natural, 2, 100, 0, "VARCHAR"},
        {sea, 1, 256, 0, "LVARCHAR"}, {sea, 1, 100, 3, "CLOB"}, {sea, 53, 26, 0, "DATETIME YEAR TO SECOND"},
        {sea, 53, 26, 3, "DATETIME YEAR TO FRACTION()"}, {sea, 14, 20, 5, "INTEGER"},
        {accell, 1, kAllBits, 0, "CLOB"}, {accell, 136, 40000, 0, "CLOB"}, {accell, 103, 5, 0, "CHAR"},
    };
    // Compares the whole name, case and empty parentheses included, and carries on after a failure
    // so that one run shows every case that a changed row affects.
    for (const auto& lookup : cases)
        EXPECT_EQ(Name(lookup.version, lookup.id, lookup.size, lookup.scale), lookup.expected)
            << Key(lookup.version) << " id " << lookup.id << " size " << lookup.size << " scale " << lookup.scale;
}
