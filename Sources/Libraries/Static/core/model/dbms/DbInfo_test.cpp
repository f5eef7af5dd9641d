/*
 * Checks the catalogue class itself: lookups by version record, by index, by exact type and
 * subtype, and by name, plus the row returned when nothing matches. The tests read one shared
 * instance through cat() and change nothing in it. Several of them compare addresses rather than
 * contents, because the not-found row carries the same index as a real row and an index alone
 * cannot tell the two apart.
 */
#include "dbms/DbInfo.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using VQDB::CDbInfo;

const CDbInfo& cat()
{
    return VQDB::DbinfoHelper::getInstance();
}

TEST(DbInfo, VersionLookupsPreferEditionRowsAndIgnoreVersions)
{
    struct Case {
        DB_VERSION_INFO version;
        const char* shortName;
        int index;
    };
    // An edition with its own row wins, as {4, 3} gives 57. One without falls back to a general
    // row: {4, 2} and {4, -1} both give 4. The versions 19.0 and 15.4 in the last two cases do not
    // alter the answer.
    const Case cases[] = {
        {{0, 1}, "DB2 OS390", 58},
        {{0, 2}, "DB2 AS400", 59},
        {{0, 0}, "DB2", 0},
        {{0, -1}, "DB2", 0},
        {{4, 3}, "SybaseIQ", 57},
        {{4, 1}, "SYBASE_ASE", 5},
        {{4, 0}, "SYBASE_ASA", 4},
        {{4, 2}, "SYBASE_ASA", 4},
        {{4, -1}, "SYBASE_ASA", 4},
        {{9, 0}, "ENTERPRISEDB_PPSS", 67},
        {{9, 1}, "ENTERPRISEDB_PPAS", 68},
        {{9, -1}, "ENTERPRISEDB", 69},
        {{5, 1}, "MySQL", 6},
        {{70, 0}, "4GL_INFORMIX", 24},
        {{70, 1}, "4GL_INFORMIX_FORM", 25},
        {{60, -1}, "UNKNOWN", 8},
        {{1, -1, 19, 0}, "ORA", 1},
        {{8, -1, 15, 4}, "POSTGRESQL", 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.version.dbmsType) + "/" + std::to_string(c.version.dbmsSubType));
        const DB_INFO_ROW& row = cat().findDbInfo(c.version);
        EXPECT_EQ(row.shortName, c.shortName);
        EXPECT_EQ(row.index, c.index);
    }
    // These records match no row at all, not even through the fallback by type, so the very object
    // of getNotFoundRow must come back.
    for (const DB_VERSION_INFO& v : {DB_VERSION_INFO{70, -1}, DB_VERSION_INFO{115, -1}, DB_VERSION_INFO{128, -1},
                                    DB_VERSION_INFO{118, 2}, DB_VERSION_INFO{-1, -1}}) {
        const DB_INFO_ROW& row = cat().findDbInfo(v);
        EXPECT_EQ(&row, &cat().getNotFoundRow()) << v.dbmsType;
    }
}

TEST(DbInfo, NotFoundRowIsNotARowButLooksUnknown)
{
    const DB_INFO_ROW& nf = cat().getNotFoundRow();
    // Index 8 also belongs to the real row UNKNOWN, so code that keeps just the index sees a
    // failed lookup as that row.
    EXPECT_EQ(nf.index, 8);
    EXPECT_EQ(nf.shortName, "UNKDB");
    EXPECT_EQ(nf.fullName, "UNKNOWN_DB");
    EXPECT_EQ(nf.wizardName, "UNKNOWN_DB");
    EXPECT_TRUE(nf.visibleName.IsEmpty());
    EXPECT_TRUE(nf.defaultExtension.IsEmpty());
    EXPECT_EQ(nf.version, DB_VERSION_INFO{});
    EXPECT_TRUE(CDbInfo::isUnknownDbInfo(nf));
    // The not-found row is not counted among the rows.
    EXPECT_EQ(cat().getRows().size(), 142u);
}

TEST(DbInfo, IndexesAreUniqueWithOneGap)
{
    std::set<std::int64_t> seen;
    for (const auto& row : cat().getRows())
        EXPECT_TRUE(seen.insert(row.index).second) << row.index;
    EXPECT_EQ(seen.count(136), 0u);
    // A set is ordered, so rbegin is the highest index. The numbers 0 to 142 without 136 make the
    // 142 rows.
    EXPECT_EQ(*seen.rbegin(), 142);
    EXPECT_EQ(&cat().findDbInfo(136), &cat().getNotFoundRow());
    EXPECT_EQ(&cat().findDbInfo(-1), &cat().getNotFoundRow());
    EXPECT_EQ(cat().findDbInfo(8).shortName, "UNKNOWN");
    EXPECT_EQ(cat().findDbInfo(65).defaultExtension, "XML");
}

TEST(DbInfo, ResourceIndexNeedsTheRowsOwnSubtype)
{
    // Here {4, -1} means the row whose own subtype is -1, index 3, whereas findDbInfo gives row 4
    // for the same pair.
    EXPECT_EQ(cat().findResourceIndex(4, -1), 3);
    EXPECT_EQ(cat().findResourceIndex(4, 0), 4);
    EXPECT_EQ(cat().findResourceIndex(131, -1), 45);
    EXPECT_EQ(cat().findResourceIndex(4, 2), -1);
    // findDbInfo accepts {0, 0} and gives row 0, but no row has exactly this pair.
    EXPECT_EQ(cat().findResourceIndex(0, 0), -1);
    EXPECT_EQ(cat().findResourceIndex(70, -1), -1);
}

TEST(DbInfo, AnyNameLookupTriesWizardNamesLast)
{
    struct Case {
        const char* name;
        bool skipWizard;
        int index;
    };
    // Wizard names can change the winner: "db2" reaches row 58, whose wizard name is DB2, and with
    // those names skipped it reaches row 0, whose short name is DB2. Index 8 stands for no match,
    // as for "sql" and the empty name.
    const Case cases[] = {
        {"db2", false, 58},         {"db2", true, 0},       {"Sybase", false, 57}, {"Sybase", true, 3},
        {"EnterpriseDB", false, 67}, {"EnterpriseDB", true, 69}, {"Postgre", false, 18}, {"Postgre", true, 8},
        {"sql", false, 8},          {"", false, 8},         {"microsoft sql server", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.skipWizard ? " skip" : ""));
        EXPECT_EQ(cat().findDbInfoAnyNameIgnoreCase(c.name, c.skipWizard).index, c.index);
    }
    // The UNKNOWN row exists, but its names do not count as a hit.
    EXPECT_FALSE(cat().containsAnyNameIgnoreCase("unknown"));
    EXPECT_EQ(cat().findResourceIndexAnyNameIgnoreCase("Unknown", false), -1);
    EXPECT_TRUE(cat().containsAnyNameIgnoreCase("POSTGRESQL"));
    // The view covers six characters of a longer text with no terminator after them, so the lookup
    // has to respect the view's length.
    EXPECT_TRUE(VQDB::DbinfoHelper::isSupportedDbms(std::string_view("oracle, and more").substr(0, 6)));
    EXPECT_FALSE(VQDB::DbinfoHelper::isSupportedDbms("oracle, and more"));
}

TEST(DbInfo, CategoryLookupsCompareOneColumn)
{
    EXPECT_EQ(&cat().findDbInfo(CDbInfo::DBINFO_FULL_NAME, "oracle"), &cat().getNotFoundRow());
    EXPECT_EQ(cat().findDbInfo(CDbInfo::DBINFO_FULL_NAME, "Oracle").shortName, "ORA");
    EXPECT_EQ(cat().findDbInfoIgnoreCase(CDbInfo::DBINFO_FULL_NAME, "oracle").shortName, "ORA");
    EXPECT_EQ(cat().findDbInfo(CDbInfo::DBINFO_WIZARD_NAME, "Postgre").shortName, "POSTGRESQL");
    EXPECT_EQ(cat().findDbInfo(CDbInfo::DBINFO_VISIBLE_NAME, "C++").shortName, "CPP");
    // ORA is an existing short name, so the miss comes from the category value 4 and not from the
    // name.
    EXPECT_EQ(&cat().findDbInfo(static_cast<CDbInfo::DbInfoNameCategory>(4), "ORA"), &cat().getNotFoundRow());
    EXPECT_EQ(&cat().findDbInfoIgnoreCase(static_cast<CDbInfo::DbInfoNameCategory>(4), "ORA"),
              &cat().getNotFoundRow());
    EXPECT_TRUE(cat().containsName(CDbInfo::DBINFO_SHORT_NAME, "ORA"));
    EXPECT_FALSE(cat().containsName(CDbInfo::DBINFO_SHORT_NAME, "ora"));
    EXPECT_TRUE(cat().containsNameIgnoreCase(CDbInfo::DBINFO_SHORT_NAME, "ora"));
    EXPECT_FALSE(cat().containsName(CDbInfo::DBINFO_SHORT_NAME, "UNKNOWN"));
}

TEST(DbInfo, NonexistentDirectionsAreLeftOutOfTheIndexMap)
{
    EXPECT_TRUE(CDbInfo::IsNonExistentDirection("Sybase"));
    EXPECT_TRUE(CDbInfo::IsNonExistentDirection("sYBASE"));
    EXPECT_TRUE(CDbInfo::IsNonExistentDirection("ENTERPRISEDB"));
    EXPECT_FALSE(CDbInfo::IsNonExistentDirection("SYBASE_ASE"));
    EXPECT_FALSE(CDbInfo::IsNonExistentDirection(""));
    const auto names = cat().getIndexesFullnames();
    // The 142 rows less the indexes 3, 8 and 69 leave 139.
    EXPECT_EQ(names.size(), 139u);
    EXPECT_EQ(names.count(3), 0u);
    EXPECT_EQ(names.count(8), 0u);
    EXPECT_EQ(names.count(69), 0u);
    EXPECT_EQ(names.at(1), "Oracle");
}

} // namespace
