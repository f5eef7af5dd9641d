// Keys, name scopes and look-ups of the converted-name registries, the
// report key and the binding of identifiers.
#include "names/registry/ConvertedNames.h"
#include "names/testing/ConverterSetup.h"
#include "runtime/errors/MorvaneError.h"

#include <gtest/gtest.h>

namespace {

using names::testing::Conversion;

// Sets the type alone; the scopes tested here do not depend on the subtype.
DB_VERSION_INFO dbms(std::int64_t type)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    return v;
}

TEST(ConvertedNameRegistry, KeySpellsEveryLevelAndFoldsCaseOnlyForMixedCaseDbms)
{
    Repositary2 registry;
    registry.Init(dbms(VQDB_DB_ORA), 3, false);
    Vqe::U8CString key;
    registry.GetValidKey({38, 36, 0}, {"morvaneempty", "HR", "Emp"}, key, "");
    EXPECT_EQ("_/38/_morvaneempty_/36/_HR_/0/_Emp", key.str());
    registry.GetValidKey({38, 36, 0}, {"morvaneempty", "HR", "Emp"}, key, "T1");
    EXPECT_EQ("_/38/_morvaneempty_/36/_HR_/0/_Emp|T1", key.str());

    CConvertedName found;
    registry.SetObject({38, 36, 0}, {"m", "HR", "Emp"}, {"EMP", 0}, "");
    // Both case codes are 3 here, so "Emp" and "EMP" make different keys.
    EXPECT_FALSE(registry.GetObjectStr({38, 36, 0}, {"m", "HR", "EMP"}, found, ""));
    registry.setIdentifierCase(4);
    // The record is stored again because the first one was filed under an unfolded key, which a
    // folded look-up cannot match.
    registry.SetObject({38, 36, 0}, {"m", "HR", "Emp"}, {"EMP", 0}, "");
    EXPECT_TRUE(registry.GetObjectStr({38, 36, 0}, {"m", "HR", "EMP"}, found, ""));
    // Two kinds with one name are refused before a key is built.
    EXPECT_FALSE(registry.SetObject({38, 36}, {"m"}, {"x", 0}, ""));
}

TEST(ConvertedNameRegistry, ScopesFollowTheDbms)
{
    CConvertedName found;
    Repositary2 oracle;
    oracle.Init(dbms(VQDB_DB_ORA), 3, false);
    oracle.SetObject({38, 36, 0}, {"m", "S", "X"}, {"X", 0}, "");
    // Kinds 0 and 2 share one Oracle scope, and the result is the kind the record was stored
    // under, not the one asked for.
    EXPECT_EQ(0, oracle.GetObjectType({38, 36, 2}, {"m", "S", "X"}, found, ""));  // a view finds the table
    EXPECT_FALSE(oracle.GetObjectStr({38, 36, 33}, {"m", "S", "X"}, found, ""));  // an index does not

    Repositary2 postgres;
    postgres.Init(dbms(VQDB_DB_POSTGRESQL), 3, false);
    postgres.SetObject({38, 36, 8}, {"m", "S", "X"}, {"X", 0}, "");
    // The scope of kind 0 includes 8, but kind 8 resolves to the earlier set {8}, which is why the
    // reverse look-up below finds nothing.
    EXPECT_TRUE(postgres.GetObjectStr({38, 36, 0}, {"m", "S", "X"}, found, ""));  // a table finds the trigger
    Repositary2 postgres2;
    postgres2.Init(dbms(VQDB_DB_POSTGRESQL), 3, false);
    postgres2.SetObject({38, 36, 0}, {"m", "S", "X"}, {"X", 0}, "");
    EXPECT_FALSE(postgres2.GetObjectStr({38, 36, 8}, {"m", "S", "X"}, found, ""));  // a trigger does not
    EXPECT_EQ((std::set<int>{6, 7}), postgres2.GetGroup(6));
    // Kind 41 is in none of the PostgreSQL sets.
    EXPECT_TRUE(postgres2.GetGroup(41).empty());

    // A schema level shares DB2's object scope, yet a table never finds
    // itself as its own schema.
    Repositary2 db2;
    db2.Init(dbms(VQDB_DB_DB2), 3, false);
    db2.SetObject({38, 36}, {"m", "X"}, {"X", 0}, "");
    EXPECT_FALSE(db2.GetObjectStr({38, 36, 0}, {"m", "X", "X"}, found, ""));
}

TEST(ConvertedNameRegistry, RemoveRecordsDropsEveryPathThroughTheKind)
{
    Repositary2 registry;
    registry.Init(dbms(VQDB_DB_MSSQL), 3, false);
    registry.SetObject({38, 36, 0}, {"m", "S", "T"}, {"T", 0}, "");
    registry.SetObject({38, 36, 0, 17}, {"m", "S", "T", "C"}, {"C", 0}, "");
    registry.SetObject({38, 36, 1}, {"m", "S", "D"}, {"D", 0}, "");
    // Takes the record of kind 0 and the one of kind 17 beneath it, whose key also passes through
    // kind 0. The record of kind 1 is the one left.
    registry.RemoveRecords(0);
    EXPECT_EQ(1u, registry.size());
    registry.RemoveRecords(1);
    EXPECT_EQ(0u, registry.size());
}

TEST(ConvertedNameRegistry, SmallHelpers)
{
    CObjects key;
    key.name = "EMP";
    key.kind = 17;
    updateHashValue(key);
    EXPECT_EQ("EMP17", key.hashKey);
    // The two escaped bytes are one non-ASCII letter. The literal is split because "B" is a
    // hexadecimal digit and would otherwise be read as part of the second escape.
    EXPECT_FALSE(ContainsLower("\xC3\x84" "B"));
    EXPECT_TRUE(ContainsLower("Ab"));
    EXPECT_EQ("0+a1+b", MakeKey({0, 1}, {"a", "b"}).str());
    EXPECT_TRUE(MakeKey({0}, {}).IsEmpty());
}

TEST(BoundIdentifiers, LongestBoundPrefixIsReplaced)
{
    Conversion conversion(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    CNormalizeName& converter = conversion.bind();
    // The target name comes first and the source name second.
    converter.BindIdentifier({"S2", "T2"}, {"S", "T"});
    const auto bound = converter.GetIdentifiers({"S", "T", "K"}, 0, 3);
    EXPECT_EQ((std::vector<Vqe::U8CString>{"S2", "T2", "K"}), bound);
    // The first part differs from the bound source, so the name comes back unchanged although "T"
    // matches.
    const auto unbound = converter.GetIdentifiers({"A", "T", "K"}, 0, 3);
    EXPECT_EQ((std::vector<Vqe::U8CString>{"A", "T", "K"}), unbound);

    converter.BindIdentifier({"A", "B", "C"}, {"a", "b", "c"});
    // Only {"a", "b", "c"} was bound, yet its first two parts are replaced here too: a binding
    // also serves the shorter prefixes of its source.
    EXPECT_EQ((std::vector<Vqe::U8CString>{"A", "B", "x"}), converter.GetIdentifiers({"a", "b", "x"}, 0, 3));
    try {
        converter.BindIdentifier({"A"}, {"s", "t"});
        // Reached only when the call does not throw, so a missing exception fails the test instead
        // of passing silently.
        ADD_FAILURE() << "names of different lengths were bound";
    } catch (const Vqe::MorvaneError& error) {
        // The message joins the source parts with a dot and gives both lengths, source first.
        EXPECT_EQ("s.t: binding it to a target name failed: the source name has 2 parts and the target name 1",
                  std::string(error.what()));
    }
    EXPECT_THROW(converter.BindIdentifier({"A"}, {}), Vqe::MorvaneError);
}

} // namespace
