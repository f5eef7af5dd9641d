/*
 * Checks the body lookup against a fake catalogue session whose cache the tests fill, so no
 * database is needed. The fake is passed as the database and also yields the session that the
 * lookup asks it for. Expected texts are compared whole, error texts included, because callers
 * receive errors through the same return value as bodies.
 */
#include "bodies/ObjectBody.h"

#include "database/VQDBDatabaseInfo.h"
#include "database/testing/XmlCheck.h"
#include "session/testing/FakeCatalogueSession.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

namespace {

using VQDBTesting::FakeCatalogueSession;

DB_VERSION_INFO Version(std::int64_t type)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    return v;
}

// An object of the session's cache whose description is the given element.
void Cache(FakeCatalogueSession& session, long kind, const char* schema, const char* name, const char* element)
{
    auto object = std::make_shared<CPlainObjectInfo>();
    object->set_SchemaName(schema);
    object->set_ObjectName(name);
    // The description is stored ready-made as an option, so a test controls the exact XML that the
    // lookup has to cut up.
    VQDBModelOptions::SetText(object.get(), "BodyXML", Vqe::U8CString(element));
    auto list = std::make_shared<CVQDBUnknownList>();
    list->Add(object);
    session.AddObjectsToCache(kind, "", schema, name, list);
}

TEST(ObjectBody, BodiesComeBackUnescapedAndTrimmed)
{
    auto session = std::make_shared<FakeCatalogueSession>();
    session->Connected(Version(VQDB_DB_MSSQL));
    // Covers the steps in one text: line breaks and blanks at both ends go, the entities become <
    // and &&, and the marker becomes the byte 0x10.
    Cache(*session, VQDB_DBO_STOREDPROCEDURE, "dbo", "p",
          "<StoredProcedure name=\"p\"><Body>\n  IF a &lt; 1 &amp;&amp; b MORVANE_DATA_LINK_ESCAPE_REPLACER\n</Body></StoredProcedure>");
    EXPECT_EQ(VQDBGetObjectBody(Vqe::U8CString("StoredProcedure"), Vqe::U8CString("dbo"), Vqe::U8CString("p"), session),
              "IF a < 1 && b \x10");

    // A rule is written from its attributes, its clause among them.
    auto rule = std::make_shared<CPlainObjectInfo>();
    VQDBModelOptions::SetText(rule.get(), "XMLName", Vqe::U8CString("Rule"));
    // The quotes inside the clause are the point: they must come back as part of it and not be
    // taken for the end of the attribute.
    rule->Set_XMLAttributes_attrib("rule_clause", "@v > \"x\"");
    auto rules = std::make_shared<CVQDBUnknownList>();
    rules->Add(rule);
    session->AddObjectsToCache(VQDB_DBO_RULE, "", "dbo", "r", rules);
    EXPECT_EQ(VQDBGetObjectBody(Vqe::U8CString("Rule"), Vqe::U8CString("dbo"), Vqe::U8CString("r"), session),
              "@v > \"x\"");
}

TEST(ObjectBody, ErrorTexts)
{
    // The sink has to be installed before the lookups, as the last one is expected to leave its
    // error text in the trace.
    auto log = std::make_shared<morvane::testing::RecordingSink>(0);
    CLogWrapper::Init(log);
    EXPECT_EQ(VQDBGetObjectBody(Vqe::U8CString("View"), Vqe::U8CString("s"), Vqe::U8CString("v"), nullptr),
              "Error GetDbInfoSource");
    // This database info has a version but no session, which gets the lookup past the first check
    // and stops it at the second.
    EXPECT_EQ(VQDBGetObjectBody(Vqe::U8CString("View"), Vqe::U8CString("s"), Vqe::U8CString("v"),
                                std::make_shared<CVQDBDatabaseInfo>(Version(VQDB_DB_ORA))),
              "Error QueryInterface");
    auto session = std::make_shared<FakeCatalogueSession>();
    session->Connected(Version(VQDB_DB_ORA));
    // Nothing is cached under the name. The capitals show that the message carries the names as
    // normalised for Oracle.
    EXPECT_EQ(VQDBGetObjectBody(Vqe::U8CString("View"), Vqe::U8CString("hr"), Vqe::U8CString("v"), session),
              "Error GetBody schema='HR' object='V'");
    bool traced = false;
    for (const auto& line : log->traces())
        traced = traced || line == "Error GetBody schema='HR' object='V'";
    EXPECT_TRUE(traced);
    // The logger is global, so the sink is taken out again to keep later tests from writing to it.
    CLogWrapper::Init(nullptr);
}

TEST(ObjectBody, ConstraintsAreFoundOnTheFirstCachedTableThatDeclaresThem)
{
    auto session = std::make_shared<FakeCatalogueSession>();
    session->Connected(Version(VQDB_DB_POSTGRESQL));
    auto addTable = [&](const char* schema, const char* name, const char* key) {
        const int id = session->CreateObject("Table", schema, name, 0);
        std::shared_ptr<IVQDBObjectInfo> table;
        // CreateObject gives only an id, so the table is fetched back by it to hang the key below
        // it as a child.
        session->get_ObjectId(id, table);
        auto pk = std::make_shared<CPlainObjectInfo>();
        VQDBModelOptions::SetText(pk.get(), "XMLName", Vqe::U8CString("PrimaryKey"));
        pk->Set_XMLAttributes_attrib("pk_name", key);
        table->ChildObjects_insert(pk);
    };
    // The first table has a different key and must be passed over; the next two share one, so the
    // answer "b" proves that the search stops at the first match.
    addTable("s", "a", "other_pk");
    addTable("s", "b", "orders_pk");
    addTable("s", "c", "orders_pk");
    const Vqe::U8CString found =
        VQDBGetObjectBody(Vqe::U8CString("Constraint"), Vqe::U8CString("s"), Vqe::U8CString("ORDERS_PK"), session);
    EXPECT_NE(std::string(found.c_str()).find("<Table schema=\"s\" name=\"b\"/>"), std::string::npos) << found.c_str();
    EXPECT_EQ(VQDBTesting::XmlLintErrors(found.c_str()), "");
    EXPECT_EQ(VQDBGetObjectBody(Vqe::U8CString("Constraint"), Vqe::U8CString("s"), Vqe::U8CString("none"), session),
              "Error GetBody schema='s' object='none'");
}

} // namespace
