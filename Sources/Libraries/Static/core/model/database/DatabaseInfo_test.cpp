/*
 * Checks the behaviour that database descriptions share: version data, the object registry,
 * reference pairs, identifier cases, the query cache and dependency runs. Most tests use an
 * offline description, which has no connection; a fake session steps in where queries, a
 * transformer or driver facts are needed. Objects are created into the registry under an id, then
 * fetched by that id or selected by type, and their options show what the factory and the
 * selections did with them.
 */
#include "database/NormalizeIdentifier.h"
#include "database/VQDBDatabaseInfo.h"
#include "session/testing/FakeCatalogueSession.h"

#include <gtest/gtest.h>

namespace {

DB_VERSION_INFO Version(std::int64_t type, std::int64_t subType = -1, std::int64_t major = -1, std::int64_t minor = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subType;
    v.majorVersion = major;
    v.minorVersion = minor;
    return v;
}

std::shared_ptr<CVQDBDatabaseInfo> Offline(std::int64_t type)
{
    return std::make_shared<CVQDBDatabaseInfo>(Version(type));
}

Vqe::U8CString Option(IVQDBOptionSet* set, const char* name)
{
    // When the option is absent the text is expected to stay empty, which the factory test uses to
    // recognise an object without an XMLName.
    Vqe::U8CString text;
    VQDBModelOptions::GetText(set, name, text);
    return text;
}

TEST(OfflineDescription, VersionRecordAndCasts)
{
    // The unsigned all-ones value comes back as -1 in the signed record, the same value that
    // Version uses for a part not given.
    auto db = std::make_shared<CVQDBDatabaseInfo>(1, static_cast<std::uint64_t>(-1), 10, 2,
                                                  static_cast<std::uint64_t>(-1));
    DB_VERSION_INFO v;
    ASSERT_EQ(db->get_DbmsVersion(&v), 0);
    EXPECT_EQ(v, Version(1, -1, 10, 2));
    EXPECT_EQ(db->GetDbmsType(), 1);
    EXPECT_EQ(db->GetMajorVersion(), 10);
    EXPECT_EQ(db->GetMinorVersion(), 2);
    EXPECT_EQ(db->get_DbmsVersion(nullptr), -1);
    EXPECT_FALSE(db->cast<IVQDBDatabaseSession>());
    EXPECT_FALSE(db->get_DatabaseSession());
    // A null description yields a default record, so callers may ask for the version without
    // testing the pointer first.
    EXPECT_EQ(GetDbInfo(std::shared_ptr<IVQDBDatabaseInfo>()), DB_VERSION_INFO());

    // The 7 and "abc" are markers: the first call sets the length to 0 but leaves the buffer as it
    // was.
    std::size_t length = 7;
    char buffer[4] = "abc";
    db->GetDbmsName(buffer, sizeof buffer, &length);
    EXPECT_EQ(length, 0u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(db->get_DbmsName(buffer, sizeof buffer, &length), -3);
    EXPECT_EQ(db->MakeDepend("<a/>", 1), -1);
    EXPECT_EQ(db->GetTableTarget("a.b"), "");
}

TEST(OfflineDescription, CreateObjectRegistersLinksAndNames)
{
    auto db = Offline(1);
    // The returned id is the registry key, so the object can be fetched with it at once.
    const int id = db->CreateObject("Table", "HR", "EMP", 0);
    std::shared_ptr<IVQDBObjectInfo> object;
    ASSERT_EQ(db->get_ObjectId(id, object), 0);
    EXPECT_EQ(object->get_SchemaName(), "HR");
    EXPECT_EQ(object->get_ObjectName(), "EMP");
    EXPECT_EQ(Option(object.get(), "XMLName"), "Table");
    // The link is made from the description cast to a session. An offline description is none, so
    // the link is null although the object is registered here.
    EXPECT_EQ(object->GetDatabaseInfo(), nullptr);
    bool created = false;
    // The getter's return value tells whether the option exists. With 0 as last argument it is not
    // set at all, rather than set to false; with 1, below, it is present and true.
    EXPECT_FALSE(CVQDBOptionWrapper::GetOptSetParam<bool>(object.get(), "TargetObjectCreatedInTranslator", created));

    const int marked = db->CreateObject("NoSuchKind", "", "x", 1);
    ASSERT_EQ(db->get_ObjectId(marked, object), 0);
    // A kind that is not known still gives an object, and its name is kept as written.
    EXPECT_EQ(Option(object.get(), "XMLName"), "NoSuchKind");
    ASSERT_TRUE(CVQDBOptionWrapper::GetOptSetParam<bool>(object.get(), "TargetObjectCreatedInTranslator", created));
    EXPECT_TRUE(created);
}

TEST(DatabaseTemplate, RegistryAndFactory)
{
    auto db = Offline(8);
    std::shared_ptr<IVQDBObjectInfo> out;
    EXPECT_EQ(db->get_ObjectId(123456, out), 100);
    EXPECT_FALSE(out);

    struct Case { int type; bool column; bool table; };
    // One case for each branch of create_new_object: 17 gives a column, 0 a table, and 5 falls
    // through to the plain object, which has no XMLName.
    for (const Case c : {Case{17, true, false}, Case{0, false, true}, Case{5, false, false}}) {
        std::shared_ptr<IVQDBObjectInfo> made;
        ASSERT_EQ(db->create_new_object(made, c.type), 0);
        int id = 0;
        ASSERT_TRUE(VQDBModelOptions::GetInt(made.get(), "ObjectID", id));
        // The factory registers the object under its own ObjectID option, so the id read from the
        // object must lead back to the same instance.
        ASSERT_EQ(db->get_ObjectId(id, out), 0);
        EXPECT_EQ(out, made);
        EXPECT_EQ(static_cast<bool>(made->cast<IVQDBColumnInfo>()), c.column) << c.type;
        EXPECT_EQ(Option(made.get(), "XMLName"), c.column ? "Column" : c.table ? "Table" : "") << c.type;
        EXPECT_EQ(made->GetDatabaseInfo(), nullptr);
    }

    auto first = std::make_shared<CPlainObjectInfo>();
    auto second = std::make_shared<CPlainObjectInfo>();
    // Setting an id again replaces the earlier object. A null object is refused with -1 before the
    // registry is touched, so the second one is still there afterwards.
    EXPECT_EQ(db->set_ObjectId(-5, first), 0);
    EXPECT_EQ(db->set_ObjectId(-5, second), 0);
    EXPECT_EQ(db->set_ObjectId(-5, nullptr), -1);
    db->get_ObjectId(-5, out);
    EXPECT_EQ(out, second);
    // Removing answers success; an id that is not there is "not found".
    EXPECT_EQ(db->unset_ObjectId(-5), 0);
    EXPECT_EQ(db->unset_ObjectId(-5), 100);
}

TEST(DatabaseTemplate, ReferencePairs)
{
    auto db = Offline(8);
    // The two lists run in parallel: position i of both makes one pair, here 1 to 2 and 3 to 2.
    // Repeated ids are kept, since dropping one would shift the pairs, and clearing empties both
    // lists together.
    db->addObjectRefID(1, 2);
    db->addObjectRefID(3, 2);
    EXPECT_EQ(db->getReferObjectsID(), (std::vector<double>{1, 3}));
    EXPECT_EQ(db->getFkObjectsID(), (std::vector<double>{2, 2}));
    db->clearReferObjectsID();
    EXPECT_TRUE(db->getReferObjectsID().empty());
    EXPECT_TRUE(db->getFkObjectsID().empty());
}

std::vector<std::shared_ptr<IVQDBObjectInfo> > ReadAll(const VQDBObjectInfoListPtr& list)
{
    std::vector<std::shared_ptr<IVQDBObjectInfo> > all;
    std::shared_ptr<IVQDBObjectInfo> item;
    // Reading moves the list's own position, so a list is read through once; each selection
    // returns a new list, reset to its start.
    while (list->get_Next(item) == 0)
        all.push_back(item);
    return all;
}

TEST(DatabaseTemplate, SelectionsFromTheRegistry)
{
    auto db = Offline(1);
    const int t1 = db->CreateObject("Table", "S", "A", 0);
    db->CreateObject("View", "S", "V", 0);
    const int t2 = db->CreateObject("Table", "S", "B", 0);
    const int t3 = db->CreateObject("Table", "S", "C", 0);

    VQDBObjectInfoListPtr list;
    db->GetObjectsFromCache(list, VQDB_DBO_TABLE);
    // The registry is ordered by id, and so are the selections; here that matches the order of
    // creation.
    auto tables = ReadAll(list);
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0]->get_ObjectName(), "A");
    EXPECT_EQ(tables[2]->get_ObjectName(), "C");

    // With true the type is ignored, so the view is counted along with the three tables.
    db->GetObjectsFromCache(list, VQDB_DBO_TABLE, true);
    EXPECT_EQ(ReadAll(list).size(), 4u);

    // With false a table needs a reason to be chosen: NeedCreateDDL must be exactly "1", or
    // NeedConvert must be true. A meets the first and C the second, while B's "yes" does not
    // count.
    std::shared_ptr<IVQDBObjectInfo> object;
    db->get_ObjectId(t1, object);
    VQDBModelOptions::SetText(object.get(), "NeedCreateDDL", Vqe::U8CString("1"));
    db->get_ObjectId(t2, object);
    VQDBModelOptions::SetText(object.get(), "NeedCreateDDL", Vqe::U8CString("yes"));
    db->get_ObjectId(t3, object);
    CVQDBOptionWrapper::SetOptSetParam<bool>(object.get(), "NeedConvert", true);
    db->GetObjectsFromCache(list, VQDB_DBO_TABLE, false);
    tables = ReadAll(list);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->get_ObjectName(), "A");
    EXPECT_EQ(tables[1]->get_ObjectName(), "C");
}

TEST(DatabaseTemplate, IdentifierCases)
{
    auto db = Offline(8);
    long code = 0;
    EXPECT_EQ(db->get_IdentifierCase(nullptr), -4);
    // No option is set yet, so both codes come from the defaults for the DBMS type. Once set, the
    // stored options take precedence.
    ASSERT_EQ(db->get_IdentifierCase(&code), 0);
    EXPECT_EQ(code, 2);
    ASSERT_EQ(db->get_QuotedIdentifierCase(&code), 0);
    EXPECT_EQ(code, 3);
    db->SetIdentifierCase(4);
    db->SetQuotedIdentifierCase(1);
    db->get_IdentifierCase(&code);
    EXPECT_EQ(code, 4);
    db->get_QuotedIdentifierCase(&code);
    EXPECT_EQ(code, 1);
}

TEST(DatabaseTemplate, QueryCacheKeepsOnlyResultsOfQueriesThatRan)
{
    auto session = std::make_shared<VQDBTesting::FakeCatalogueSession>();
    session->answers["SELECT 1"] = "<row a=\"1\"/>";
    Vqe::U8CString result;
    EXPECT_EQ(session->ExecuteQuery("SELECT 1", result, true), 0);
    EXPECT_EQ(session->ExecuteQuery("SELECT 1", result, true), 0);
    EXPECT_EQ(result, "<row a=\"1\"/>");
    // The fake records each query that reaches it, so one entry for two calls means the second was
    // answered from the cache.
    EXPECT_EQ(session->executed.size(), 1u);

    // A failed query is asked again, never answered later as a success.
    EXPECT_EQ(session->ExecuteQuery("SELECT broken", result, true), -1);
    EXPECT_EQ(session->ExecuteQuery("SELECT broken", result, true), -1);
    // The text of a failed query still reaches the caller; it is merely not kept.
    EXPECT_EQ(result, "<Error/>");
    EXPECT_EQ(session->executed.size(), 3u);

    session->answers["SELECT 2"] = "two";
    session->ExecuteQuery("SELECT 2", result, false);
    session->ExecuteQuery("SELECT 2", result, false);
    session->TryExecuteQuery("SELECT 1", result);
    // Three earlier runs, two of SELECT 2 because it was not to be cached, and one of SELECT 1,
    // since TryExecuteQuery passes the cache by: 3 + 2 + 1 = 6.
    EXPECT_EQ(session->executed.size(), 6u);

    auto offline = Offline(1);
    // A description without a connection refuses both calls with -3, but ExecuteQuery leaves the
    // result as given while CallProcedure empties it.
    result = Vqe::U8CString("given");
    EXPECT_EQ(offline->ExecuteQuery("q", result, true), -3);
    EXPECT_EQ(result, "given");
    EXPECT_EQ(offline->CallProcedure(PROCEDURE_CALL_OBJECT(), result), -3);
    EXPECT_EQ(result, "");
}

TEST(DatabaseTemplate, MakeDependLoadsItsDocumentOnce)
{
    auto session = std::make_shared<VQDBTesting::FakeCatalogueSession>();
    const char* document = "<Depend><Object id=\"1\"/></Depend>";
    EXPECT_EQ(session->MakeDepend(document, 1), 0);
    EXPECT_EQ(session->MakeDepend(document, 2), 0);
    EXPECT_EQ(session->MakeDepend(document, -7), 0);
    // Only the selected_object parameter changes between the three calls, so the document is
    // handed over once.
    EXPECT_EQ(session->transformer->sourcesLoaded, 1);
    EXPECT_EQ(session->transformer->params["selected_object"], "-7");
    EXPECT_EQ(session->MakeDepend("<Other/>", 3), 0);
    EXPECT_EQ(session->transformer->sourcesLoaded, 2);
    EXPECT_EQ(session->transformer->lastSource, "<Other/>");

    // The remembered document changes only after the transformer accepts a new one. After the
    // refusal it is still <Other/>, so the last call loads nothing and the count stays at 2.
    session->transformer->acceptSource = false;
    EXPECT_EQ(session->MakeDepend("<Third/>", 3), -1);
    session->transformer->acceptSource = true;
    EXPECT_EQ(session->MakeDepend("<Other/>", 3), 0);
    EXPECT_EQ(session->transformer->sourcesLoaded, 2);
}

TEST(NormalizeIdentifierWithDescriptions, ReadsTheRulesOfTheSource)
{
    // Without a source there are no rules to apply, and the name comes back unchanged.
    EXPECT_EQ(NormalizeIdentifier("emp", nullptr, nullptr), "emp");
    auto oracle = Offline(1);
    auto hirdb = Offline(11);
    EXPECT_EQ(NormalizeIdentifier("emp", oracle, nullptr), "EMP");
    // The offline description has no quote text: the DBMS's own is taken.
    EXPECT_EQ(NormalizeIdentifier("\"Emp\"", oracle, nullptr), "Emp");
    // The target has a say as well: the same name and source give EMP without a target, but emp
    // with this one.
    EXPECT_EQ(NormalizeIdentifier("emp", oracle, hirdb), "emp");
    EXPECT_EQ(NormalizeIdentifier("`Emp`", Offline(5), nullptr), "Emp");
    // MariaDB, its own DBMS type, quotes as MySQL does.
    EXPECT_EQ(NormalizeIdentifier("`Emp`", Offline(VQDB_DB_MARIADB), nullptr), "Emp");
    EXPECT_EQ(NormalizeIdentifier("Emp", Offline(8), nullptr), "emp");

    // A session's quote text is the one its driver reported.
    auto session = std::make_shared<VQDBTesting::FakeCatalogueSession>();
    session->Connected(Version(8));
    // The reported quote differs from the double quote usual for this DBMS, so the result shows
    // that the driver's answer is used.
    session->SetDriverFacts("PostgreSQL", "'");
    EXPECT_EQ(NormalizeIdentifier("'Emp'", session, nullptr), "Emp");
    EXPECT_EQ(NormalizeIdentifier("Emp", session, nullptr), "emp");
}

} // namespace
