#include "xml/ObjectLists.h"

#include "database/VQDBDatabaseInfo.h"
#include "database/testing/XmlCheck.h"
#include "objects/ColumnInfo.h"
#include "session/testing/FakeCatalogueSession.h"

#include <gtest/gtest.h>

namespace {

using VQDBTesting::FakeCatalogueSession;

std::shared_ptr<IVQDBObjectInfo> Named(const char* xmlName, const char* isView = nullptr)
{
    auto object = std::make_shared<CPlainObjectInfo>();
    VQDBModelOptions::SetText(object.get(), "XMLName", Vqe::U8CString(xmlName));
    if (isView)
        VQDBModelOptions::SetText(object.get(), "IsObjectView", Vqe::U8CString(isView));
    return object;
}

TEST(ObjectLists, SelectionByKindName)
{
    auto view = Named("View");
    auto flagged = Named("Synonym", "1");
    auto synonym = Named("Synonym");
    auto table = Named("Table");
    std::list<std::shared_ptr<IVQDBObjectInfo> > all = {view, flagged, synonym, table};
    EXPECT_EQ(VQDBGetObjectList(all, Vqe::U8CString("View")),
              (std::list<std::shared_ptr<IVQDBObjectInfo> >{view, flagged}));
    EXPECT_EQ(VQDBGetObjectList(all, Vqe::U8CString("Synonym")), (std::list<std::shared_ptr<IVQDBObjectInfo> >{synonym}));
    EXPECT_TRUE(VQDBGetObjectList(all, Vqe::U8CString("table")).empty());
}

TEST(ObjectLists, ChildrenDepthFirst)
{
    auto root = Named("Table");
    auto unknown = Named("Unknown");
    auto grandChild = Named("Index");
    auto drop = Named("DropTable");
    root->ChildObjects_insert(unknown);
    unknown->ChildObjects_insert(grandChild);
    root->ChildObjects_insert(drop);
    EXPECT_EQ(VQDBGetChildObjectsList(root), (std::list<std::shared_ptr<IVQDBObjectInfo> >{grandChild, drop}));
    EXPECT_TRUE(VQDBGetChildObjectsList(grandChild).empty());
}

TEST(ObjectLists, ObjectListsAndExtendedInfo)
{
    DB_VERSION_INFO pg;
    pg.dbmsType = VQDB_DB_POSTGRESQL;
    EXPECT_EQ(GetObjectsList(Vqe::U8CString("View"), Vqe::U8CString("s"), Vqe::U8CString("v"), nullptr),
              "<Error>GetDbInfoSource</Error>");
    EXPECT_EQ(GetObjectsList(Vqe::U8CString("View"), Vqe::U8CString("s"), Vqe::U8CString("v"),
                             std::make_shared<CVQDBDatabaseInfo>(pg)),
              "<Error>QueryInterface</Error>");

    auto session = std::make_shared<FakeCatalogueSession>();
    session->Connected(pg);
    EXPECT_EQ(GetObjectsList(Vqe::U8CString("View"), Vqe::U8CString("s"), Vqe::U8CString("v"), session),
              "<Error>GetBody</Error>");

    // A function whose schema holds characters that XML and SQL quote.
    auto function = std::make_shared<CPlainObjectInfo>();
    function->set_SchemaName("o'k&co");
    function->set_ObjectName("f");
    auto list = std::make_shared<CVQDBUnknownList>();
    list->Add(function);
    session->AddObjectsToCache(VQDB_DBO_FUNCTION, "", "o'k&co", "f", list);
    session->queryTemplates[VQDB_QUERY_FUNCTIONPARAMSLIST] = "SELECT p FROM params WHERE s = '%1' AND n = '%2'";
    session->answers["SELECT p FROM params WHERE s = 'o''k&co' AND n = 'f'"] = "<row p=\"x\"/>";
    const Vqe::U8CString info = GetExtendedObjectsInfo(Vqe::U8CString("Function"), Vqe::U8CString("f"), session);
    EXPECT_EQ(info, "<Objects><Object type=\"Function\" database=\"\" schema=\"o&apos;k&amp;co\" name=\"f\">"
                    "<row p=\"x\"/></Object></Objects>")
        << info.c_str();
    EXPECT_EQ(VQDBTesting::XmlLintErrors(info.c_str()), "");

    // A function whose name holds a line break and a tab: the list writes
    // them as character references, and the parameters' query asks for the
    // name itself.
    auto broken = std::make_shared<CPlainObjectInfo>();
    broken->set_SchemaName("s");
    broken->set_ObjectName("f\nx\ty");
    auto brokenList = std::make_shared<CVQDBUnknownList>();
    brokenList->Add(broken);
    session->AddObjectsToCache(VQDB_DBO_FUNCTION, "", "s", "f\nx\ty", brokenList);
    session->answers["SELECT p FROM params WHERE s = 's' AND n = 'f\nx\ty'"] = "<row p=\"y\"/>";
    const Vqe::U8CString brokenInfo = GetExtendedObjectsInfo(Vqe::U8CString("Function"), Vqe::U8CString("f\nx\ty"), session);
    EXPECT_NE(std::string(brokenInfo.c_str()).find("<row p=\"y\"/>"), std::string::npos) << brokenInfo.c_str();

    auto noSchema = std::make_shared<FakeCatalogueSession>();
    noSchema->Connected(pg);
    auto bare = std::make_shared<CPlainObjectInfo>();
    bare->set_ObjectName("g");
    auto bareList = std::make_shared<CVQDBUnknownList>();
    bareList->Add(bare);
    noSchema->AddObjectsToCache(VQDB_DBO_FUNCTION, "", "", "g", bareList);
    EXPECT_EQ(GetExtendedObjectsInfo(Vqe::U8CString("Function"), Vqe::U8CString("g"), noSchema), "<Objects></Objects>");
}

TEST(ObjectLists, DependencyInputAndDataTypes)
{
    Vqe::U8CString second("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DatabaseInfo/>");
    const Vqe::U8CString joined = VQDBBuildDependXML(Vqe::U8CString("<?xml version=\"1.0\"?>\n<Project/>"), second);
    EXPECT_EQ(joined, "<ROOT><ProjectFile><Project/></ProjectFile><DatabaseInfo/></ROOT>");
    EXPECT_EQ(VQDBTesting::XmlLintErrors(joined.c_str()), "");

    auto from = std::make_shared<CColumnInfoBase>();
    auto to = std::make_shared<CColumnInfoBase>();
    auto type = std::make_shared<CDataTypeInfo>();
    from->set_DataTypeInfo(type);
    ResetDatatypeInfo(from, to);
    std::shared_ptr<IVQDBDataTypeInfo> shared;
    ASSERT_EQ(to->get_DataTypeInfo(shared), 0);
    EXPECT_EQ(shared, type);
    auto untouched = std::make_shared<CColumnInfoBase>();
    ResetDatatypeInfo(Named("Table"), untouched);
    EXPECT_EQ(untouched->get_DataTypeInfo(shared), -1);
}

TEST(ObjectLists, MatchesAsNodeSets)
{
    const auto items = [](const char* text, const char* pattern, const char* options = "") {
        return std::string(VQDBRegExp2Nodeset(Vqe::U8CString(text), Vqe::U8CString(pattern), Vqe::U8CString(options)).c_str());
    };
    EXPECT_EQ(items("a=1;b=2", "(\\w)=(\\d)"),
              "<Items><Item res0='a=1' res1='a' res2='1' ></Item><Item res0='b=2' res1='b' res2='2' ></Item></Items>");
    EXPECT_EQ(items("x<y", "<"), "<Items><Item res0='&lt;' ></Item></Items>");
    EXPECT_EQ(items("éé abc", "abc"), "<Items><Item res0='abc' ></Item></Items>");
    EXPECT_EQ(items("abc", "("), "<Items></Items>");
    EXPECT_EQ(items("ABC", "b", "i"), "<Items><Item res0='B' ></Item></Items>");
    // Empty matches move the scan on: one per position, and it ends.
    EXPECT_EQ(items("ab", "x*"),
              "<Items><Item res0='' ></Item><Item res0='' ></Item><Item res0='' ></Item></Items>");
    EXPECT_EQ(items("é", "(?=)"), "<Items><Item res0='' ></Item><Item res0='' ></Item></Items>");
    for (const char* text : {"a=1;b=2", "ab"})
        EXPECT_EQ(VQDBTesting::XmlLintErrors(items(text, "(\\w)?")), "");
}

} // namespace
