/*
 * Checks the session base through a fake session that is told its DBMS type and user instead of
 * connecting. One group covers the texts, the default schema, the reset and the data types; the
 * other fills the object cache and name maps and reads them back. The type number given to Session
 * matters throughout, because it decides the default schema and whether letter case counts in
 * look-ups.
 */
#include "report/ConversionReportModel.h"
#include "session/testing/FakeCatalogueSession.h"

#include <gtest/gtest.h>

namespace {

using VQDBTesting::FakeCatalogueSession;

DB_VERSION_INFO Version(std::int64_t type, std::int64_t subType = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subType;
    return v;
}

// The default-schema test reads the schema straight from the session made here, so Connected has
// to derive it as well as store the version and user.
std::shared_ptr<FakeCatalogueSession> Session(std::int64_t type, const char* user = "")
{
    auto session = std::make_shared<FakeCatalogueSession>();
    session->Connected(Version(type), user);
    return session;
}

TEST(DatabaseSession, SettersAndTextGetters)
{
    auto session = Session(8);
    session->set_UserName("scott");
    // Null must leave the name set one line earlier.
    session->set_UserName(nullptr);
    EXPECT_STREQ(session->get_UserName(), "scott");
    session->SetDriverFacts("ORACLE", "\"");

    std::size_t length = 0;
    // Filled beforehand, so that a call that writes nothing can be told from one that writes an
    // empty text.
    char buffer[8] = "zzzzzzz";
    // With size 0 the call only measures: "ORACLE" has 6 characters, and the buffer stays as it
    // was.
    EXPECT_EQ(session->get_DbmsName(buffer, 0, &length), 0);
    EXPECT_EQ(length, 6u);
    EXPECT_STREQ(buffer, "zzzzzzz");
    // Four bytes hold three characters and the terminator, and the length is now the 3 characters
    // copied, not the full 6.
    EXPECT_EQ(session->get_DbmsName(buffer, 4, &length), 0);
    EXPECT_STREQ(buffer, "ORA");
    EXPECT_EQ(length, 3u);
    // Eight bytes would hold the whole text, so it is the missing length alone that causes the -1.
    EXPECT_EQ(session->get_DbmsName(buffer, 8, nullptr), -1);
    EXPECT_EQ(session->ExecuteDirect("x"), -1);
    EXPECT_EQ(session->SetCurCatalog("x"), -3);
    EXPECT_EQ(session->get_DatabaseSession().get(), session.get());
    // With several base classes the interface's address may differ from the object's, so the
    // expected pointer is converted before the comparison.
    EXPECT_EQ(session->cast<IVQDBDatabaseInfo2>().get(), static_cast<IVQDBDatabaseInfo2*>(session.get()));
}

TEST(DatabaseSession, DefaultSchemaByDbmsAndUser)
{
    struct Case { std::int64_t type; const char* user; const char* schema; };
    // Covers each path: "sa" in either letter case, a user without a rule on type 2, user names
    // brought to upper case, a type without a rule, and the early return for an empty user.
    for (const Case c : {Case{2, "SA", "dbo"}, Case{4, "sa", "dbo"}, Case{2, "bob", ""}, Case{1, "scott", "SCOTT"},
                         Case{0, "db2inst", "DB2INST"}, Case{8, "pg", ""}, Case{1, "", ""}}) {
        auto session = Session(c.type, c.user);
        EXPECT_STREQ(session->get_DefaultSchema(), c.schema) << c.type << " " << c.user;
    }
}

TEST(DatabaseSession, ResetKeepsCachesAndDataTypesAreMadeAnew)
{
    auto session = Session(8, "pg");
    session->CreateObject("Table", "public", "t", 0);
    // Must clear the version and user but leave the table made one line above in the cache.
    session->ResetConnectionInfo();
    DB_VERSION_INFO v;
    session->get_DbmsVersion(&v);
    EXPECT_EQ(v, DB_VERSION_INFO());
    EXPECT_STREQ(session->get_UserName(), "");
    VQDBObjectInfoListPtr list;
    EXPECT_EQ(session->GetObjectsFromCache(VQDB_DBO_TABLE, "", "public", "t", list, 0), 0);

    // The reset has cleared the version, so the session is connected again before its data types
    // are read.
    session->Connected(Version(8));
    VQDBObjectListPtr first;
    VQDBObjectListPtr second;
    ASSERT_EQ(session->get_DataTypes(first), 0);
    ASSERT_EQ(session->get_DataTypes(second), 0);
    EXPECT_NE(first, second);
    std::shared_ptr<IVQDBObject> type;
    int rc = 0;
    // Entries answered with 400 are passed over; the first other code ends the loop and must be 0,
    // with an object to look at.
    while ((rc = first->get_Next(type)) == 400) {
    }
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(type->cast<IVQDBDataTypeInfo>());
}

// Makes a list with the objects in the order given; an empty one is allowed and is used below.
std::shared_ptr<CVQDBUnknownList> ListOf(std::initializer_list<std::shared_ptr<IVQDBObject> > objects)
{
    auto list = std::make_shared<CVQDBUnknownList>();
    for (const auto& object : objects)
        list->Add(object);
    return list;
}

TEST(SessionCache, KeysFollowTheQuotedIdentifierCase)
{
    auto session = Session(2);  // quoted case 4: look-ups ignore case
    auto table = std::make_shared<CPlainObjectInfo>();
    // Under case code 4 these names make the key "|SALES|0|ORDERS", which "SALES" and "orders"
    // reach too.
    session->AddObjectsToCache(0, "", "Sales", "Orders", ListOf({table}));
    VQDBObjectInfoListPtr list;
    EXPECT_EQ(session->GetObjectsFromCache(0, "", "SALES", "orders", list, 0), 0);
    // The names are spelled exactly as they were added, so the miss comes from the flag value 16
    // alone. The list still holds the previous result, which shows that a miss resets it.
    EXPECT_EQ(session->GetObjectsFromCache(0, "", "Sales", "Orders", list, 16), 100);
    EXPECT_FALSE(list);

    // The stored key stays upper-cased, but the look-up is no longer folded: "|SALES|0|orders"
    // does not equal "|SALES|0|ORDERS".
    session->SetQuotedIdentifierCase(3);
    EXPECT_EQ(session->GetObjectsFromCache(0, "", "SALES", "orders", list, 0), 100);
}

TEST(SessionCache, AnySchemaMatchesNamesLiterally)
{
    auto session = Session(8);
    auto a = std::make_shared<CPlainObjectInfo>();
    auto b = std::make_shared<CPlainObjectInfo>();
    // Added before "alpha", so getting a first shows that key order decides and not the order of
    // adding.
    session->AddObjectsToCache(0, "", "zeta", "t", ListOf({b}));
    session->AddObjectsToCache(0, "", "alpha", "t", ListOf({a}));
    session->AddObjectsToCache(0, "", "s", "a.b", ListOf({b}));
    VQDBObjectInfoListPtr list;
    ASSERT_EQ(session->GetObjectsFromCache(0, "", "%", "t", list, 0), 0);
    std::shared_ptr<IVQDBObjectInfo> item;
    list->get_Next(item);
    EXPECT_EQ(item, a);
    // Names are not pattern text: "a.b" does not find "axb", nor ".*" anything.
    session->AddObjectsToCache(0, "", "s", "axb", ListOf({a}));
    ASSERT_EQ(session->GetObjectsFromCache(0, "", "%", "a.b", list, 0), 0);
    list->get_Next(item);
    EXPECT_EQ(item, b);
    EXPECT_EQ(session->GetObjectsFromCache(0, "", "%", ".*", list, 0), 100);
    // The bar also separates the parts of a key, so a name that ends in one must not match the
    // entry for "t".
    EXPECT_EQ(session->GetObjectsFromCache(0, "", "%", "t|", list, 0), 100);
    // The kind is part of the key: "t" was cached under kind 0 only.
    EXPECT_EQ(session->GetObjectsFromCache(5, "", "%", "t", list, 0), 100);
}

TEST(SessionCache, EveryReaderHasItsOwnCursor)
{
    auto session = Session(8);
    auto a = std::make_shared<CPlainObjectInfo>();
    auto b = std::make_shared<CPlainObjectInfo>();
    session->AddObjectsToCache(0, "", "s", "t", ListOf({a, b}));
    VQDBObjectInfoListPtr outer;
    VQDBObjectInfoListPtr inner;
    session->GetObjectsFromCache(0, "", "s", "t", outer, 0);
    std::vector<std::shared_ptr<IVQDBObjectInfo> > seen;
    std::shared_ptr<IVQDBObjectInfo> item;
    while (outer->get_Next(item) == 0) {
        // Kept before the inner loop runs, since that loop reads into the same item.
        seen.push_back(item);
        session->GetObjectsFromCache(0, "", "s", "t", inner, 0);
        // Runs its own reader to the end. With a shared cursor the outer loop would stop after the
        // first object, and seen would hold a alone.
        while (inner->get_Next(item) == 0) {
        }
    }
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<IVQDBObjectInfo> >{a, b}));
}

TEST(SessionCache, NeedToCacheAfterATableListWasCached)
{
    auto session = Session(3 /* case code 3 */);
    EXPECT_EQ(session->NeedToCache(0, "", "x", "y"), 1);
    EXPECT_EQ(session->NeedToCache(17, "", "Sales", "Orders"), 0);
    // An empty list is enough: what counts is that a table list was cached under these names, not
    // what it holds.
    session->AddObjectsToCache(0, "", "Sales", "Orders", ListOf({}));
    // Found in another letter case although code 3 does not fold cache keys, so this look-up
    // ignores case by itself.
    EXPECT_EQ(session->NeedToCache(17, "", "SALES", "orders"), 1);
    EXPECT_EQ(session->NeedToCache(17, "", "Sales", "Other"), 0);
}

TEST(SessionCache, IdentifierTypesAndTargets)
{
    auto mssql = Session(2);
    EXPECT_EQ(mssql->AddIdentifierType("Cust", "Table"), 0);
    // Type 2 folds names, so this is "Cust" again: it is refused, and "Table" stays.
    EXPECT_EQ(mssql->AddIdentifierType("CUST", "View"), -1);
    Vqe::U8CString type;
    EXPECT_EQ(mssql->GetIdentifierType("cust", type), 0);
    EXPECT_EQ(type, "Table");
    // On type 1 letter case counts: "Cust" and "CUST" are two entries, and "cust" matches neither.
    auto oracle = Session(1);
    EXPECT_EQ(oracle->AddIdentifierType("Cust", "Table"), 0);
    EXPECT_EQ(oracle->AddIdentifierType("CUST", "View"), 0);
    EXPECT_EQ(oracle->GetIdentifierType("cust", type), 100);

    // Given a value beforehand to show that a failed look-up does not write to it.
    Vqe::U8CString target("untouched");
    EXPECT_EQ(oracle->GetIdentifierTarget(17, "db", "s", "t", "c", target), -1);
    EXPECT_EQ(target, "untouched");
    oracle->AddIdentifierTarget(17, "db", "s", "t", "c", "C1");
    oracle->AddIdentifierTarget(17, "db", "s", "t", "c", "C2");
    EXPECT_EQ(oracle->GetIdentifierTarget(17, "db", "s", "t", "c", target), 0);
    EXPECT_EQ(target, "C2");

    oracle->AddTableTarget("s", "a", "T");
    EXPECT_EQ(oracle->GetTableTarget("s.a"), "T");
    // A single source leads to "T" so far; adding "s.b" below changes the answer for "s.a" as
    // well.
    EXPECT_FALSE(oracle->MapFromManyTables("s.a"));
    oracle->AddTableTarget("s", "b", "T");
    EXPECT_TRUE(oracle->MapFromManyTables("s.a"));
    EXPECT_TRUE(oracle->MapFromManyTables("s.b"));
    EXPECT_EQ(oracle->GetTableTarget("S.A"), "");
    EXPECT_EQ(oracle->GetTableTarget(""), "");
}

TEST(SessionCache, CreateObjectFindsOrMakesAndAnnounces)
{
    auto session = Session(8);
    // The session holds the model only weakly, so this local pointer has to keep it alive through
    // the test.
    auto model = std::make_shared<ConversionReport::CModel>();
    session->set_DataModelForAnOutside(model);
    const int id = session->CreateObject("Table", "s", "t", 0);
    EXPECT_GT(id, 0);
    // Other flags, but the same names: the object is found, not made a second time.
    EXPECT_EQ(session->CreateObject("Table", "s", "t", 1), id);
    std::shared_ptr<IVQDBObjectInfo> object;
    ASSERT_EQ(session->get_ObjectId(id, object), 0);
    bool marked = false;
    CVQDBOptionWrapper::GetOptSetParam<bool>(object.get(), "TargetObjectCreatedInTranslator", marked);
    EXPECT_TRUE(marked);
    // The object leads back to the session that made it.
    EXPECT_EQ(object->GetDatabaseInfo(), session.get());
    auto* list = model->Root("ObjectsInformation")->Get("objects")->cast<IDataModelElementArray>();
    // One entry after two calls: only the making of the object is announced, not the later
    // finding.
    ASSERT_EQ(list->GetSize(), 1u);
    EXPECT_EQ(list->GetValue(0)->Get("type")->cast<IDataModelElementNumber>()->GetValue(), 13u);
}

TEST(SessionCache, ASessionAndItsObjectsGoWithTheLastUser)
{
    std::weak_ptr<FakeCatalogueSession> gone;
    {
        // The only owner, gone at the end of the block. The cached object refers back to the
        // session, and if that reference owned it, the two would keep each other alive and gone
        // would not expire.
        auto session = Session(8);
        session->CreateObject("Table", "s", "t", 0);
        gone = session;
    }
    EXPECT_TRUE(gone.expired());
}

} // namespace
