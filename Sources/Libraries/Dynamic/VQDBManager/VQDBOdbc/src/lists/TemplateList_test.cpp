// Template lists of one object kind on the scripted driver API: which names
// are looked up, which become placeholders, and the flags in between. The
// catalogue lookup is a kind registered by the test, which records what it
// is asked and finds what the test says.
#include "lists/TemplateList.h"
#include "testing/RegistrationScope.h"
#include "lists/testing/ScriptedSession.h"
#include "lists/testing/TestLists.h"

#include "access/CVQDBOptionWrapper.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

using namespace VQDBTesting;

struct Lookup {
    std::string schema, object, qualifier;
    unsigned long flags;
    bool operator==(const Lookup&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Lookup& l)
{
    return out << "(" << l.schema << ", " << l.object << ", " << l.qualifier << ", " << l.flags << ")";
}

// The catalogue of kind 6 while the scope lives.
struct Catalogue {
    VQDBTesting::RegistrationScope scope{6};  // first, so that kind 6 is put back last
    std::vector<Lookup> lookups;
    std::map<std::string, std::vector<std::pair<std::string, std::string> > > objects;  // by "schema.pattern"

    Catalogue()
    {
        CODBCDatabaseSession::ObjectKind kind;
        kind.byPattern = [this](CODBCDatabaseSession& session, const char*, const char* schema, const char* pattern,
                                unsigned long flags, const char* qualifier, VQDBObjectListPtr& out) {
            lookups.push_back({schema, pattern, qualifier ? qualifier : "", flags});
            auto list = std::make_shared<CVQDBUnknownList>();
            for (const auto& [s, n] : objects[std::string(schema) + "." + pattern]) {
                auto item = std::make_shared<TestItem<6> >(session.WeakSelf());
                item->set_SchemaName(s.c_str());
                item->set_ObjectName(n.c_str());
                item->set_DatabaseName("found");
                list->Add(item);
            }
            out = list;
            return 0;
        };
        CODBCDatabaseSession::RegisterObjectKind(6, kind);
    }
};

using Procedures = CODBCTemplateList<6, TestItem<6> >;

std::vector<ReadItem> Items(Procedures& list)
{
    int end = 0;
    std::vector<ReadItem> items = ReadAll(list, end);
    EXPECT_EQ(end, 100);
    return items;
}

struct Case {
    DB_VERSION_INFO version;
    const char* names;
    unsigned long flags;
    std::vector<Lookup> lookups;
    std::vector<ReadItem> items;
    int init = 0;
};

void Expect(const Case& c, const char* found = nullptr, std::vector<std::pair<std::string, std::string> > rows = {},
         const bool* template_ = nullptr)
{
    Catalogue catalogue;
    if (found)
        catalogue.objects[found] = rows;
    ScriptedSession s(c.version);
    if (template_)
        CVQDBOptionWrapper::SetOptSetParam<bool>(s.session.get(), "OBJECT_NAME_IS_TEMPLATE", *template_);
    Procedures list(s.session->WeakSelf());
    EXPECT_EQ(list.Init(c.names, c.flags), c.init) << c.names;
    EXPECT_EQ(catalogue.lookups, c.lookups) << c.names << " flags " << c.flags;
    EXPECT_EQ(Items(list), c.items) << c.names << " flags " << c.flags;
}

const DB_VERSION_INFO kOracle = Version(VQDB_DB_ORA, -1, 19);

TEST(TemplateList, UnqualifiedNamesAreLookedUpAndNeverBecomePlaceholders)
{
    Expect({kOracle, "EMP_PROC", 0, {{"", "EMP_PROC", "", 0}}, {}});
    Expect({kOracle, "EMP_PROC", 2, {{"", "EMP_PROC", "", 3}}, {{"HR", "EMP_PROC", "found"}}}, ".EMP_PROC",
        {{"HR", "EMP_PROC"}});
}

TEST(TemplateList, QualifiedNamesBecomePlaceholdersUnlessLookedUpFirst)
{
    // No lookup: the placeholder carries the normalised names, and the
    // flags carry 8 from then on.
    Expect({kOracle, "scott.emp_proc|HR.P*", 0, {{"HR", "P%", "", 8}}, {{"SCOTT", "EMP_PROC", ""}}});
    // Looked up first with 4: found, no placeholder; not found, one.
    Expect({kOracle, "SCOTT.P1", 4, {{"SCOTT", "P1", "", 12}}, {{"SCOTT", "P1", "found"}}}, "SCOTT.P1",
        {{"SCOTT", "P1"}});
    Expect({kOracle, "SCOTT.P1", 4, {{"SCOTT", "P1", "", 12}}, {{"SCOTT", "P1", ""}}});
    Expect({kOracle, "SCOTT.P1", 1, {{"SCOTT", "P1", "", 9}}, {{"SCOTT", "P1", ""}}});
    // 64: a qualified name not found gets nothing.
    Expect({kOracle, "SCOTT.P1", 68, {{"SCOTT", "P1", "", 76}}, {}});
}

TEST(TemplateList, StarsArePatternsOnlyWhileNamesAreTemplates)
{
    const bool yes = true, no = false;
    Expect({kOracle, "HR.EMP*", 0, {{"HR", "EMP%", "", 0}}, {}}, nullptr, {}, &yes);
    Expect({kOracle, "HR.EMP*", 0, {}, {{"HR", "EMP*", ""}}}, nullptr, {}, &no);
}

TEST(TemplateList, NamesAreSplitAtBarsAndLoseTheirLeadingBlanksButTheFirst)
{
    Expect({kOracle, " A| B||C|", 0, {{"", " A", "", 0}, {"", "B", "", 0}, {"", "C", "", 0}}, {}});
    Catalogue catalogue;
    ScriptedSession s(kOracle);
    Procedures none(s.session->WeakSelf());
    std::shared_ptr<IVQDBObjectInfo> item;
    EXPECT_EQ(none.get_Next(item), -1);  // not initialised
    EXPECT_EQ(none.Init(nullptr, 0), -1);
    Procedures empty(s.session->WeakSelf());
    EXPECT_EQ(empty.Init("||", 0), -1);
    EXPECT_EQ(empty.get_Next(item), 100);
    Procedures reset(s.session->WeakSelf());
    EXPECT_EQ(reset.Reset(), 0);
    EXPECT_EQ(reset.get_Next(item), 100);
}

TEST(TemplateList, DbmsRulesForQuotesSchemasAndNameParts)
{
    // SQL Server: the quote characters go before the placeholder is made.
    Expect({Version(VQDB_DB_MSSQL, -1, 15), "[dbo].[My Proc]", 0, {}, {{"dbo", "My Proc", ""}}});
    // MySQL has no schemas: an unqualified name is handled as qualified.
    Expect({Version(VQDB_DB_MySQL, 1, 10), "p_one", 0, {}, {{"", "p_one", ""}}});
    Expect({Version(VQDB_DB_MySQL, 1, 10), "p_one", 4, {{"", "p_one", "", 12}}, {{"", "p_one", ""}}});
    // A MySQL name part in backquotes is the name inside them; a quote
    // inside a bare part is a character of the name.
    Expect({Version(VQDB_DB_MySQL, 1, 10), "`d``b 'x\"`.`p.q`", 0, {}, {{"d`b 'x\"", "p.q", ""}}});
    Expect({Version(VQDB_DB_MySQL, 1, 10), "d`b 'x\".p", 0, {}, {{"d`b 'x\"", "p", ""}}});
    // DB2 for AS/400: three parts give the qualifier to the lookup; one part
    // is a schema without an object.
    const DB_VERSION_INFO as400 = Version(VQDB_DB_DB2, 2, 7);
    Expect({as400, "LIB.PROC.SPECIFIC_P", 4, {{"LIB", "PROC", "SPECIFIC_P", 12}}, {{"LIB", "PROC", ""}}});
    Expect({as400, "LIB", 0, {}, {{"LIB", "", ""}}});
}

TEST(TemplateList, PlaceholdersAreRegisteredWithTheSession)
{
    Catalogue catalogue;
    ScriptedSession s(kOracle);
    {
        Procedures list(s.session->WeakSelf());
        ASSERT_EQ(list.Init("SCOTT.P1", 0), 0);
    }
    // Cached under the split names: a later request finds it without a
    // lookup.
    VQDBObjectInfoListPtr cached;
    ASSERT_EQ(s.session->get_Objects(6, "", "SCOTT", "P1", cached, 0, ""), 0);
    ASSERT_TRUE(cached);
    std::shared_ptr<IVQDBObjectInfo> item;
    ASSERT_EQ(cached->get_Next(item), 0);
    EXPECT_EQ(item->get_ObjectName().str(), "P1");
    EXPECT_TRUE(catalogue.lookups.empty());
}

TEST(TemplateList, ScriptsAreFoundInTheObjectCacheOnly)
{
    ScriptedSession s(kOracle);
    auto script = std::make_shared<TestItem<13> >(s.session->WeakSelf());
    script->set_ObjectName("nightly load");
    auto cached = std::make_shared<CVQDBUnknownList>();
    cached->Add(script);
    s.session->AddObjectsToCache(13, "", "", "nightly load", cached);
    CODBCTemplateList<13, TestItem<13> > scripts(s.session->WeakSelf());
    EXPECT_EQ(scripts.Init("nightly load|other", 0), 100);
    int end = 0;
    EXPECT_EQ(ReadAll(scripts, end), (std::vector<ReadItem>{{"", "nightly load", ""}}));
}

} // namespace
