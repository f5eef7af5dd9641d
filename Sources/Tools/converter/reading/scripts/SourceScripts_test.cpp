// Target names of the project's selected objects, the project objects file's
// nodes, and the cached source text of an object.
#include "reading/testing/ReadingFixture.h"

#include "access/CVQDBOptionWrapper.h"

#include <gtest/gtest.h>

using namespace readingtest;

namespace {

std::string WithTargets(const std::string& selected, const std::string& mapping, bool emptySchema = false)
{
    ReadingDriver driver;
    auto session = std::make_shared<ScriptedSession>();
    driver.m_spDatabaseSession = session;
    if (emptySchema)
        CVQDBOptionWrapper::SetParam(std::shared_ptr<IVQDBDatabaseSession>(session), "EMPTY_SCHEMA", true);
    Vqe::U8CString project(("<DatabaseInfo><SelectedObjects><Tables>" + selected +
                            "</Tables></SelectedObjects><MappingOptions><Tables><Schemas>" + mapping +
                            "</Schemas></Tables></MappingOptions></DatabaseInfo>")
                               .c_str());
    driver.SetTargetAttribute(project);
    const std::string text = project.c_str();
    const std::size_t from = text.find("<Tables>") + 8;
    return text.substr(from, text.find("</Tables>") - from);
}

TEST(TargetAttribute, TargetsComeFromTheObjectTheSchemaMappingOrTheTargetName)
{
    const std::string dbo = "<Schema name=\"dbo\" target=\"sales\"/>";
    EXPECT_EQ(WithTargets("<Table schema=\"dbo\" name=\"t1\"/>", dbo),
              "<Table schema=\"dbo\" name=\"t1\" target=\"sales.t1\"/>");
    EXPECT_EQ(WithTargets("<Table schema=\"dbo\" name=\"t1\"/>", dbo, true), "<Table schema=\"dbo\" name=\"t1\"/>");
    EXPECT_EQ(WithTargets("<Table schema=\"dbo\" name=\"t1\" target_name=\"T2x\"/>", dbo, true),
              "<Table schema=\"dbo\" name=\"t1\" target_name=\"T2x\" target=\"dbo.T2x\"/>");
    EXPECT_EQ(WithTargets("<Table schema=\"dbo\" name=\"t1\" target_schema=\"hr\"/>", dbo),
              "<Table schema=\"dbo\" name=\"t1\" target_schema=\"hr\" target=\"hr.t1\"/>");
    EXPECT_EQ(WithTargets("<Table schema=\"dbo\" name=\"t1\" target=\"kept.t\"/>", dbo),
              "<Table schema=\"dbo\" name=\"t1\" target=\"kept.t\"/>");
    // Without a schema a new name is still the target; without one there
    // is none.
    EXPECT_EQ(WithTargets("<Table name=\"t1\" target_name=\"t2\"/>", dbo),
              "<Table name=\"t1\" target_name=\"t2\" target=\"t2\"/>");
    EXPECT_EQ(WithTargets("<Table schema=\"\" name=\"t1\" target_name=\"T1\"/>", dbo),
              "<Table schema=\"\" name=\"t1\" target_name=\"T1\"/>");
    // A schema mapped to itself is no mapping.
    EXPECT_EQ(WithTargets("<Table schema=\"dbo\" name=\"t1\"/>", "<Schema name=\"dbo\" target=\"dbo\"/>"),
              "<Table schema=\"dbo\" name=\"t1\"/>");
}

TEST(TargetAttribute, ASchemaNameWithQuotesIsComparedNotEvaluated)
{
    // As XPath text this name would select every mapping entry.
    const std::string hostile = "x' or '1'='1";
    EXPECT_EQ(WithTargets("<Table schema=\"" + hostile + "\" name=\"t\"/>", "<Schema name=\"dbo\" target=\"sales\"/>"),
              "<Table schema=\"x' or '1'='1\" name=\"t\"/>");
    EXPECT_EQ(WithTargets("<Table schema=\"a&apos;b\" name=\"t\"/>", "<Schema name=\"a'b\" target=\"q\"/>"),
              "<Table schema=\"a'b\" name=\"t\" target=\"q.t\"/>");
    ReadingDriver driver;
    Vqe::U8CString notXml = "<DatabaseInfo><";
    driver.SetTargetAttribute(notXml);
    EXPECT_EQ(notXml, "<DatabaseInfo><");
}

TEST(ProjectObjects, AFilePathBecomesItsFolderAndFileNode)
{
    EXPECT_EQ(Morvane::AddProjectObjectsFileNode(" \\work\\src\\main.srs "),
              "<folder path=\"\\work\" name=\"src\"><file name=\"main\" ext=\"srs\"/></folder>");
    EXPECT_EQ(Morvane::AddProjectObjectsFileNode("main.srf"),
              "<folder path=\"\" name=\"\"><file name=\"main\" ext=\"srf\"/></folder>");
    EXPECT_EQ(Morvane::AddProjectObjectsFileNode("a&b\\c\"d\\f<.srs"),
              "<folder path=\"a&amp;b\" name=\"c&quot;d\"><file name=\"f&lt;\" ext=\"srs\"/></folder>");
}

TEST(SourceScript, ACleanObjectGivesItsCachedTextAndAnExcludedOneNothing)
{
    ReadingDriver driver;
    auto object = std::make_shared<CPlainObjectInfo>();
    std::shared_ptr<IVQDBObjectInfo> shared = object;
    CVQDBOptionWrapper::SetParam(shared, "SourceScript", Vqe::U8CString("  cached text \n"));
    CVQDBOptionWrapper::SetParam(shared, "BodyXML", Vqe::U8CString("<Script><Body>changed</Body></Script>"));
    Vqe::U8CString text;
    ASSERT_EQ(driver.GetSourceScript(shared, text), 0);
    EXPECT_EQ(text, "  cached text \n");
    CVQDBOptionWrapper::SetParam(shared, "Exclude", Vqe::U8CString("yes"));
    ASSERT_EQ(driver.GetSourceScript(shared, text), 0);
    EXPECT_EQ(text, "");
    // A dirty object without its session cannot be transformed.
    CVQDBOptionWrapper::SetParam(shared, "Exclude", Vqe::U8CString("0"));
    CVQDBOptionWrapper::SetParam(shared, "Dirty", true);
    EXPECT_EQ(driver.GetSourceScript(shared, text), -1);
}

TEST(SourceScript, ADirtyObjectIsMadeByItsSessionsTransformerAndSqlServerNamesAreSpaced)
{
    LogCapture capture;
    ReadingDriver driver;
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15, 0};
    auto session = std::make_shared<ScriptedSession>();
    session->objectTransformer = FixtureTransform("bodies.xslt");
    std::shared_ptr<IVQDBDatabaseSession> owner = session;
    auto object = std::make_shared<CPlainObjectInfo>();
    object->set_SchemaName("dbo");
    object->set_ObjectName("ok");
    std::shared_ptr<IVQDBObjectInfo> shared = object;
    CVQDBOptionWrapper::SetParam(shared, "DatabaseInfo", owner);
    CVQDBOptionWrapper::SetParam(shared, "Dirty", true);
    // A letter before "[", a letter after "]", the same inside a literal,
    // and a no-break space and a full-width comma to clean.
    CVQDBOptionWrapper::SetParam(
        shared, "BodyXML",
        Vqe::U8CString("<Script><Body>select a[b]c\xC2\xA0" "from t where x = 'a[b]c'\xEF\xBC\x8C" " y</Body></Script>"));
    Vqe::U8CString text;
    ASSERT_EQ(driver.GetSourceScript(shared, text), 0) << capture.Trace();
    EXPECT_EQ(text, "-- dbo.ok\nselect a [b] c from t where x = 'a[b]c', y");
}

TEST(LogicalFiles, WithoutTheirFolderOrTheirSourceTheBodyStaysEmpty)
{
    LogCapture capture;
    ReadingDriver driver;
    auto session = std::make_shared<ScriptedSession>();
    driver.m_spDatabaseSession = session;
    Vqe::U8CString name = "LF1", body = "old";
    driver.CreateLogicalTableBody(name, body);
    EXPECT_EQ(body, "");
    EXPECT_NE(capture.Log().find("\nPath to the logical files is not specified. "), std::string::npos);
    CVQDBOptionWrapper::SetParam(std::shared_ptr<IVQDBDatabaseSession>(session), "LOGICAL_FILES_PATH",
                                 Vqe::U8CString(capture.dir().path().string().c_str()));
    driver.CreateLogicalTableBody(name, body);
    EXPECT_EQ(body, "");
    EXPECT_NE(capture.Trace().find("\nCan not find or open logical file. "), std::string::npos);
}

} // namespace
