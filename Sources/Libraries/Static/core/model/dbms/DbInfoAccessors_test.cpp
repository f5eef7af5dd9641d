/*
 * Pins the answers of the catalogue's free accessor functions to literal values: names and
 * extensions of a version record, row indexes, section names of the options file and the
 * description XML. Each test calls the functions with records built in place, so the tests share
 * no state of their own and may run in any order. The literals repeat catalogue data, so a change
 * to a row they name has to be carried over here.
 */
#include "dbms/DbInfoAccessors.h"

#include <gtest/gtest.h>

namespace {

// The accessors take unsigned numbers while the records hold -1 for "not given"; the cast turns
// that -1 into the same bit pattern.
constexpr std::uint64_t kNoVersion = static_cast<std::uint64_t>(-1);

TEST(DbInfoAccessors, NamesOfAVersionRecord)
{
    EXPECT_EQ(GetDbTypedName(0, 1, kNoVersion, kNoVersion, DBNAME_WIZARD), "DB2");
    EXPECT_EQ(GetDbTypedName(0, 1, kNoVersion, kNoVersion, DBNAME_FULL), "DB2 OS390");
    EXPECT_TRUE(GetDbTypedName(0, 1, kNoVersion, kNoVersion, static_cast<DbNameType>(0)).IsEmpty());
    EXPECT_TRUE(GetDbTypedName(0, 1, kNoVersion, kNoVersion, static_cast<DbNameType>(5)).IsEmpty());
    EXPECT_EQ(GetDbShortName({4, 2}), "SYBASE_ASA");
    EXPECT_EQ(GetDbVisibleName({2, -1}), "Microsoft SQL Server");
    // Type 70 without a subtype has no row, so the answers come from the not-found row, which has
    // an empty visible name.
    EXPECT_EQ(GetDbFullName({70, -1}), "UNKNOWN_DB");
    EXPECT_EQ(GetDbShortName({70, -1}), "UNKDB");
    EXPECT_EQ(GetDbWzdName({70, -1}), "UNKNOWN_DB");
    EXPECT_TRUE(GetDbVisibleName({70, -1}).IsEmpty());
}

TEST(DbInfoAccessors, ExtensionsAndIndexes)
{
    EXPECT_EQ(GetDbDefaultExtension(70, 1, kNoVersion, kNoVersion), "per");
    EXPECT_EQ(GetDbDefaultExtension(DB_VERSION_INFO{99, -1}), "XML");
    EXPECT_TRUE(GetDbDefaultExtension(DB_VERSION_INFO{115, -1}).IsEmpty());
    EXPECT_EQ(GetDbResourceIdx(4, kNoVersion), 3);
    // An exact match is asked for here, so {4, 2} gives -1, although the more lenient GetDbInfo
    // settles on row 4 for the same pair.
    EXPECT_EQ(GetDbResourceIdx(4, 2), -1);
    EXPECT_EQ(GetDbInfo({4, 2}).index, 4);
    EXPECT_EQ(GetDbIndexByName("db2"), 0);
    // The catalogue has a row named UNKNOWN, yet asking for it by name counts as not found.
    EXPECT_EQ(GetDbIndexByName("Unknown"), -1);
    EXPECT_EQ(GetDbIndexByName("Microsoft SQL Server"), 2);
    // "Postgre" is only a wizard name, and this lookup leaves those out.
    EXPECT_EQ(GetDbIndexByName("Postgre"), -1);
    // No row has the index 136, so the not-found row answers.
    EXPECT_EQ(GetDbIndexInfo(136).shortName, "UNKDB");
    EXPECT_EQ(GetDbIndexInfo(1).shortName, "ORA");
    EXPECT_EQ(GetDbIndexCount(), 142u);
    EXPECT_EQ(GetFullNameDbInfo("oracle", false).shortName, "ORA");
    // "ORA" is a short name, so a search by full name misses it.
    EXPECT_EQ(GetFullNameDbInfo("ORA", true).shortName, "UNKDB");
}

TEST(DbInfoAccessors, OptionsFileSections)
{
    struct Case {
        std::int64_t type, sub;
        const char* section;
    };
    // The subtype can change the section: {8, 2} has one of its own, while {4, 3} shares SYBASE.
    // Types 82 and 83 share PASCAL.
    const Case cases[] = {
        {8, -1, "POSTGRE"},       {8, 2, "POSTGRESPRO"},  {129, -1, "PostgresPro"}, {5, 1, "MARIADB"},
        {5, -1, "MySQL"},         {45, -1, "MariaDB"},    {2, 0, "MSAZURESQL"},     {2, 1, "MSAZURESQLWAREHOUSE"},
        {2, -1, "MSSQL"},         {122, -1, "MSAZURESQL"}, {123, -1, "MSAZURESQLWAREHOUSE"},
        {82, -1, "PASCAL"},       {83, -1, "PASCAL"},     {70, 0, "4GL_INFORMIX"},  {70, -1, "UNKDB"},
        {60, -1, "UNKNOWN"},      {115, -1, "UNKDB"},     {0, 2, "DB2"},            {1, -1, "ORACLE"},
        {4, 3, "SYBASE"},         {9, 0, "ENTERPRISEDB"}, {72, -1, "PROGRESS4GL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetIniSectionName(DB_VERSION_INFO{c.type, c.sub}), c.section) << c.type << "/" << c.sub;
}

TEST(DbInfoAccessors, DescriptionXml)
{
    // Neither record names a second DBMS, so both "2" groups still appear, filled with the unknown
    // names.
    EXPECT_EQ(GetDbInfoXml(DB_VERSION_INFO{1, -1}, DB_VERSION_INFO{8, -1}),
              "<DB><SourceDataBase value='ORA'/><SourceDataBaseFull value='Oracle'/>"
              "<SourceDataBase2 value='UNKNOWN'/><SourceDataBaseFull2 value='Unknown'/>"
              "<TargetDataBase value='POSTGRESQL'/><TargetDataBaseFull value='PostgreSQL'/>"
              "<TargetDataBase2 value='UNKNOWN'/><TargetDataBaseFull2 value='Unknown'/></DB>");

    DB_VERSION_INFO source{2, -1};
    source.secondDbmsType = 1;
    DB_VERSION_INFO target{8, -1};
    target.secondDbmsType = 1;
    const Vqe::U8CString xml = GetDbInfoXml(source, target);
    // Just the parts for the second DBMS are searched for, so this half does not depend on their
    // order.
    for (const char* part : {"<SourceDataBase2 value='ORA'/>", "<SourceDataBaseFull2 value='Oracle'/>",
                             "<TargetDataBase2 value='ORA'/>", "<TargetDataBaseFull2 value='Oracle'/>"})
        EXPECT_NE(xml.str().find(part), std::string::npos) << part;
}

} // namespace
