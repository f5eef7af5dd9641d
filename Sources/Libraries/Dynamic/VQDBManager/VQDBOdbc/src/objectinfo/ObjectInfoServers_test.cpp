// The object-info layers on a throwaway PostgreSQL 15 through psqlODBC: a
// view listed without its body reads it back once from the catalogue (the
// view itself, not a look-alike that its name matches as a pattern), and a
// source whose query set has no dependency query answers 300.
#include "objectinfo/testing/TestKinds.h"
#include "testing/RegistrationScope.h"

#include "lists/testing/TestLists.h"
#include "support/OdbcTestSources.h"

#include "lists/VQDBList.h"
#include "optionhost/ModelOptions.h"
#include "texthelpers/TextFileHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace VQDBTesting;

// A view list over the session's own catalogue query, with or without the
// view text; each item carries its document as the object lists write it.
class ViewList : public CODBCObjectList {
public:
    ViewList(SessionLink session, bool bodies) : CODBCObjectList(std::move(session)), m_bodies(bodies) {}
    using CODBCObjectList::GetQuery;
    Vqe::U8CString GetQuery(const char* catalog, const char* schema, const char* object) override
    {
        return Session()->GetQuery(VQDB_QUERY_OBJECTLIST, VQDB_DBO_VIEW, catalog, schema, object, m_bodies, false);
    }
    int BindColumns() override
    {
        const int rc = CODBCObjectList::BindColumns();
        if (rc < 0 || !m_bodies)
            return rc;
        return Bind(static_cast<std::uint16_t>(m_attribute1.m_column), m_attribute1.m_wide,
                    sizeof m_attribute1.m_wide, &m_attribute1.m_indicator);
    }
    int CreateItem(Item& item) override
    {
        const int rc = CODBCObjectList::CreateItem(item);
        if (rc != 0)
            return rc;
        auto view = std::make_shared<TestViewItem>(m_pDatabaseSession);
        view->set_SchemaName(m_fetchedSchema.c_str());
        view->set_ObjectName(m_fetchedName.c_str());
        std::string document = "<View id=\"1\" schema=\"" + std::string(VQDBEscapeXML(m_fetchedSchema.c_str()).c_str()) +
                               "\" name=\"" + VQDBEscapeXML(m_fetchedName.c_str()).c_str() + "\">";
        if (m_bodies)
            document += std::string("<Body >") + VQDBEscapeXML(m_attribute1.m_text.c_str()).c_str() + "</Body>";
        document += "</View>";
        view->set_BodyXML_Option(document.c_str());
        item = view->cast<IVQDBObjectInfo>();
        return 0;
    }
    Vqe::U8CString GetTypeStr() override { return "TestViewList"; }

private:
    bool m_bodies;
};

unsigned long g_seenFlags = 0;

int ListViews(CODBCDatabaseSession& session, const char* catalog, const char* schema, const char* pattern,
              unsigned long flags, const char*, VQDBObjectListPtr& out)
{
    g_seenFlags = flags;
    auto list = std::make_shared<ViewList>(session.WeakSelf(), (flags & 1) != 0);
    const int rc = list->Load(catalog, schema, pattern);
    if (rc < 0 || rc == 300)
        return rc;
    auto objects = std::make_shared<CVQDBUnknownList>();
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        const int next = list->get_Next(item);
        if (next < 0)
            return next;
        if (next != 0)
            break;
        if (item)
            objects->Add(item);
    }
    out = objects;
    return 0;
}

std::shared_ptr<CODBCDatabaseSession> Postgres()
{
    auto session = std::make_shared<CODBCDatabaseSession>(false);
    session->set_DatabaseName(OdbcTestSources::instance().Postgres().c_str());
    session->set_UserName("postgres");
    session->set_Password("");
    EXPECT_EQ(session->Connect(), 0);
    return session;
}

TEST(ObjectInfoServers, PostgresViewReadsItsOwnBodyOnceAndListsWhatItReads)
{
    std::shared_ptr<CODBCDatabaseSession> session = Postgres();
    for (const char* sql : {"CREATE SCHEMA objinfo", "CREATE TABLE objinfo.t (a integer)",
                            "CREATE VIEW objinfo.\"v%%9\" AS SELECT a FROM objinfo.t WHERE a = 0",
                            "CREATE VIEW objinfo.\"v%9\" AS SELECT a FROM objinfo.t WHERE a = 9"})
        ASSERT_EQ(session->ExecuteDirect(sql), 0) << sql;
    VQDBTesting::RegistrationScope scope({VQDB_DBO_VIEW});
    CODBCDatabaseSession::RegisterObjectKind(VQDB_DBO_VIEW, {ListViews, nullptr, nullptr});

    // Listed without bodies, as a list of every view would.
    std::shared_ptr<IVQDBObjectInfo> listed;
    {
        auto list = std::make_shared<ViewList>(session->WeakSelf(), false);
        ASSERT_EQ(list->Load("", "objinfo", "v%9"), 0);
        int end = 0;
        std::vector<std::string> names;
        for (;;) {
            std::shared_ptr<IVQDBObjectInfo> item;
            end = list->get_Next(item);
            if (end != 0)
                break;
            if (item)
                names.push_back(item->get_ObjectName().str());
            if (item && item->get_ObjectName() == "v%9")
                listed = item;
        }
        // The name is a pattern that its look-alike matches too (listed
        // first where the server sorts bytewise).
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"v%%9", "v%9"}));
        ASSERT_TRUE(listed);
    }
    Vqe::U8CString body;
    ASSERT_EQ(listed->get_BodyXML_Option(body), 0);
    EXPECT_EQ(g_seenFlags, 17u);
    const std::string text = body.str();
    EXPECT_EQ(text.rfind("<View id=\"1\" schema=\"objinfo\" name=\"v%9\"><Body >", 0), 0u) << text;
    EXPECT_NE(text.find("= 9"), std::string::npos) << text;
    EXPECT_EQ(text.find("= 0"), std::string::npos) << text;

    // Kept: the view can go from the source, the answer stays.
    ASSERT_EQ(session->ExecuteDirect("DROP VIEW objinfo.\"v%9\""), 0);
    g_seenFlags = 0;
    EXPECT_EQ(listed->get_BodyXML_Option(body), 0);
    EXPECT_EQ(body.str(), text);
    EXPECT_EQ(g_seenFlags, 0u);

    // A view that is no longer there: 100, nothing kept.
    auto gone = std::make_shared<TestViewItem>(session->WeakSelf());
    gone->set_SchemaName("objinfo");
    gone->set_ObjectName("v%9");
    EXPECT_EQ(gone->get_BodyXML_Option(body), 100);
    EXPECT_FALSE(gone->IsOptionValid("BodyXML"));

    // The PostgreSQL query set lists what a view reads.
    auto kept = std::make_shared<TestViewItem>(session->WeakSelf());
    kept->set_SchemaName("objinfo");
    kept->set_ObjectName("v%%9");
    std::shared_ptr<ObjectInfoList> dependencies;
    ASSERT_EQ(kept->get_ViewDependencies(dependencies), 0);
    ASSERT_TRUE(dependencies);
    std::vector<std::string> reads;
    std::shared_ptr<IVQDBObjectInfo> read;
    while (dependencies->get_Next(read) == 0 && read)
        reads.push_back(read->get_SchemaName().str() + "." + read->get_ObjectName().str());
    EXPECT_EQ(reads, (std::vector<std::string>{"objinfo.t"}));
}

} // namespace
