/*
 * Pins the texts and numbers that object kinds, identifier kinds and catalogue queries are stored
 * under. Object kinds and queries are looked up in both directions, and all the query names must
 * come back as the number they started from. Identifier kinds do not have that symmetry, so their
 * two directions are checked against separate expectations. The expected values are written as
 * literals, so renumbering an enumerator or renaming an entry fails here.
 */
#include "dbms/VQDBObjectTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectTypes, ObjectTypeNamesCoverOnlyZeroToSixteen)
{
    EXPECT_EQ(VQDB_DBO_TypeToString(0), "Table");
    EXPECT_EQ(VQDB_DBO_TypeToString(16), "Event");
    EXPECT_TRUE(VQDB_DBO_TypeToString(17).IsEmpty());
    // The parameter is unsigned, so -1 arrives as the largest 64-bit value and has to be refused
    // as too high; a test for negative numbers would not catch it.
    EXPECT_TRUE(VQDB_DBO_TypeToString(static_cast<std::uint64_t>(-1)).IsEmpty());
    EXPECT_EQ(StringToVQDB_DBO_Type("table"), 0);
    EXPECT_EQ(StringToVQDB_DBO_Type("STOREDPROCEDURE"), 6);
    // Column is an identifier kind (17) but no object kind, so this lookup does not know it.
    EXPECT_EQ(StringToVQDB_DBO_Type("Column"), -1);
    EXPECT_EQ(StringToVQDB_DBO_Type(""), -1);
}

TEST(ObjectTypes, IdentifierKindNamesAndTheirDepartures)
{
    EXPECT_EQ(VQDBIdentifierTypeToString(1), "DataType");
    // Kind 1 is written as "DataType", which reads back as 32, and 32 itself has no name: neither
    // number survives being written and read again.
    EXPECT_TRUE(VQDBIdentifierTypeToString(32).IsEmpty());
    EXPECT_EQ(VQDBIdentifierTypeToString(17), "Column");
    EXPECT_EQ(VQDBIdentifierTypeToString(36), "schema");
    for (std::uint64_t unnamed : {18, 19, 20, 26, 29, 38, 43})
        EXPECT_TRUE(VQDBIdentifierTypeToString(unnamed).IsEmpty()) << unnamed;
    EXPECT_TRUE(VQDBIdentifierTypeToString(static_cast<std::uint64_t>(-1)).IsEmpty());

    struct Case {
        const char* name;
        std::int64_t kind;
    };
    // 13 is both the script kind and the fallback, so a caller cannot tell an unknown name from a
    // script. "Label" falls back too, although the enumeration has a label kind (37).
    const Case cases[] = {
        {"DataType", 32}, {"DropIndex", 33}, {"Index", 33},         {"Unknown", -1},
        {"table", 13},    {"Table", 0},      {"", 13},              {"Physical File Key", 13},
        {"AdditionalObject", 13}, {"Label", 13}, {"Variable", 42},  {"schema", 36},
        {"Column", 17},   {"Cursor", 39},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VQDBIdentifierStringToType(c.name), c.kind) << c.name;
}

TEST(ObjectTypes, LogNamesSpellOutTheKind)
{
    EXPECT_EQ(VQDBGetLogObjectName(6), "stored procedure");
    EXPECT_EQ(VQDBGetLogObjectName(36), "schema");
    // The comparison is exact, so joining the two blanks into one fails here.
    EXPECT_EQ(VQDBGetLogObjectName(34), "physical  file  key");
    EXPECT_EQ(VQDBGetLogObjectName(12), "user defined type");
    EXPECT_TRUE(VQDBGetLogObjectName(-1).IsEmpty());
    EXPECT_TRUE(VQDBGetLogObjectName(32).IsEmpty());
}

TEST(ObjectTypes, BusinessLogicObjects)
{
    for (int t : {2, 6, 7, 8, 9, 13})
        EXPECT_TRUE(IsBusinessLogicObject(t)) << t;
    for (int t : {-2, -1, 0, 1, 14, 17, 42})
        EXPECT_FALSE(IsBusinessLogicObject(t)) << t;
}

TEST(ObjectTypes, QueryNamesAreExact)
{
    EXPECT_EQ(getVqdbQueryEnum("VQDB_QUERY_TABLELIST"), 32);
    EXPECT_EQ(getVqdbQueryEnum("VQDB_QUERY_SYNONYM"), 0);
    EXPECT_EQ(getVqdbQueryEnum("VQDB_QUERY_FOREIGNEY_DIFFDATA"), 5);
    EXPECT_EQ(getVqdbQueryEnum("VQDB_QUERY_DB2_AS400_SYSTEM_TABLE_NAMES"), 67);
    EXPECT_EQ(getVqdbQueryEnum("vqdb_query_tablelist"), 68);
    EXPECT_EQ(getVqdbQueryEnum(""), 68);
}

TEST(ObjectTypes, QueryNamesRoundTrip)
{
    // A missing name gives 68 and a name shared by two queries gives the same number twice, so
    // either fault fails at the query concerned.
    for (std::int64_t q = 0; q < kVQDBQueryCount; ++q)
        EXPECT_EQ(getVqdbQueryEnum(VQDBQueryTypeToString(q).str()), q);
    EXPECT_EQ(VQDBQueryTypeToString(8), "VQDB_QUERY_VIEWLIST");
    EXPECT_TRUE(VQDBQueryTypeToString(68).IsEmpty());
    EXPECT_TRUE(VQDBQueryTypeToString(-1).IsEmpty());
}

} // namespace
