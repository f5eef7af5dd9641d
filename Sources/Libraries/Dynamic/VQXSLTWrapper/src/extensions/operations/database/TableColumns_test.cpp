// Table columns for the rules over a catalogue session: the Table element
// the database-info builder writes, kept in the result cache, synonyms of
// the sources that have them (cycles end as not found), temporary tables,
// user groups, the tables-script schema and the file mode.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "database/DatabaseInfoHelper.h"
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "extensions/Extensions.h"
#include "extensions/testing/NameConversion.h"
#include "lists/VQDBList.h"

namespace xsltwrap {
namespace {

using testing::Conversion;
using testing::Nodes;
using testing::Traces;
using testing::Value;

void AddTable(testing::RecordingSession& session, const std::string& schema, const std::string& table,
              const std::vector<std::string>& columns)
{
    for (const std::string& column : columns)
        session.catalogue.push_back({schema, table, column, "VARCHAR2", 20, -1, -1});
}

std::string BuilderTable(const std::shared_ptr<testing::RecordingSession>& session, const char* schema, const char* table)
{
    CDatabaseInfoHelper helper(session, nullptr);
    auto found = helper.GetTable(schema, table, false);
    if (!found)
        return "(none)";
    CXMLDatabaseInfoBuilder builder;
    builder.SetDatabaseSession(session);
    Vqe::U8CString text;
    builder.GetTable(found, text, false);
    return text.str();
}

// The element without its object ids (each builder run numbers anew) and
// with empty elements written short, as the serialiser writes them.
std::string Canonical(std::string text)
{
    for (size_t at = text.find(" id=\""); at != std::string::npos; at = text.find(" id=\"", at)) {
        const size_t end = text.find('"', at + 5);
        text.erase(at, end + 1 - at);
    }
    for (size_t at = text.find("  "); at != std::string::npos; at = text.find("  "))
        text.erase(at, 1);
    for (size_t at = text.find(" />"); at != std::string::npos; at = text.find(" />"))
        text.erase(at, 1);
    for (size_t at = text.find("></"); at != std::string::npos; at = text.find("></", at + 1)) {
        const size_t open = text.rfind('<', at);
        const size_t nameEnd = text.find_first_of(" >", open);
        const std::string name = text.substr(open + 1, nameEnd - open - 1);
        if (text.compare(at + 3, name.size() + 1, name + ">") == 0)
            text.replace(at, name.size() + 4, "/>");
    }
    return text;
}

std::string Out(const std::string& nodes)
{
    const std::string open = "<out>", close = "</out>\n";
    if (nodes.rfind(open, 0) != 0 || nodes.size() < open.size() + close.size())
        return nodes;
    return nodes.substr(open.size(), nodes.size() - open.size() - close.size());
}

class TestSynonym : public CObjectInfoT<3, IVQDBSynonymInfo> {
public:
    enVQDB_DATABASE_OBJECT get_RefObjectType() override { return static_cast<enVQDB_DATABASE_OBJECT>(0); }
    void set_RefObjectType(enVQDB_DATABASE_OBJECT) override {}
};

void CacheSynonym(testing::RecordingSession& session, const char* schema, const char* name, const std::string& target)
{
    auto synonym = std::make_shared<TestSynonym>();
    synonym->set_SchemaName(schema);
    synonym->set_ObjectName(name);
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(
        synonym, "BodyXML", Vqe::U8CString(("CREATE SYNONYM " + std::string(name) + " FOR " + target).c_str()));
    auto list = std::make_shared<CVQDBUnknownList>();
    list->Add(synonym);
    list->Reset();
    session.AddObjectsToCache(3, "", schema, name, list);
}

TEST(TableColumns, TheBuildersTableElementOnceThenFromTheCache) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    AddTable(*c.source, "HR", "EMP", {"ID", "NAME"});
    const std::string first = Out(Nodes(c.context, "db:GetTableColumns('HR', 'EMP')"));
    EXPECT_EQ(Canonical(first), Canonical(BuilderTable(c.source, "HR", "EMP")));
    const int reads = c.source->catalogueReads;
    const std::string traces = Traces(c.context, "db:GetTableColumns('HR', 'EMP')");
    EXPECT_NE(traces.find("(HIT(|HR|0|EMP))"), std::string::npos) << traces;
    EXPECT_EQ(traces.find("Get Table Columns"), std::string::npos) << traces;
    EXPECT_EQ(c.source->catalogueReads, reads);
    EXPECT_EQ(Out(Nodes(c.context, "db:GetTableColumnsEx('', 'HR', 'EMP')")), first);
    c.context.m_bOptimizationByPerformance = true;
    EXPECT_EQ(Value(c.context, "count(db:GetTableColumnsEx2('', 'HR', 'EMP')/Table/Columns/Column)"), "2");
    EXPECT_EQ(Nodes(c.context, "db:GetTableColumns('HR', 'NONE')"), "<out><Error/></out>\n");
    EXPECT_NE(Traces(c.context, "db:GetTableColumns('HR', 'NONE')").find(" NOT FOUND Translator> Get Table Columns"),
              std::string::npos);
    EXPECT_EQ(Nodes(c.context, "db:GetTableColumns('', '')"), "<out><Error/></out>\n");
}

TEST(TableColumns, SqlServerTemporaryTablesAreNeverLookedUp) {
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    AddTable(*c.source, "dbo", "#tmp", {"a"});
    EXPECT_EQ(Nodes(c.context, "db:GetTableColumns('dbo', '#tmp')"), "<out><Error/></out>\n");
    EXPECT_EQ(c.source->catalogueReads, 0);
}

TEST(TableColumns, AfterATablesScriptAnySchemaFindsTheScriptsTable) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    AddTable(*c.source, "HR", "T", {"A"});
    c.context.m_tablesScriptProcessed = true;
    ASSERT_EQ(Value(c.context, "count(db:GetTableColumns('HR', 'T')/Table)"), "1");
    const std::string traces = Traces(c.context, "db:GetTableColumns('ANY', 'T')");
    EXPECT_NE(traces.find("(HIT(|MORVANE_SCHEMA|0|T))"), std::string::npos) << traces;
}

TEST(TableColumns, OracleSynonymChainsInTheModelEndAtTheirTableOrAtACycle) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    AddTable(*c.source, "HR", "T", {"A", "B"});
    CacheSynonym(*c.source, "SCOTT", "S1", "HR.S2");
    CacheSynonym(*c.source, "HR", "S2", "HR.T");
    EXPECT_EQ(Value(c.context, "string(db:GetTableColumnsEx('', 'SCOTT', 'S1')/Table/@name)"), "T");
    CacheSynonym(*c.source, "SCOTT", "L1", "SCOTT.L2");
    CacheSynonym(*c.source, "SCOTT", "L2", "SCOTT.L1");
    const testing::StylesheetRun run =
        testing::RunTextCall(c.context, testing::TextCall{"name(db:GetTableColumnsEx('', 'SCOTT', 'L1')/*)", {}});
    EXPECT_EQ(run.output, "Error");
    EXPECT_NE(run.traces.find("the synonym chain of SCOTT.L1 returns to SCOTT.L1"), std::string::npos) << run.traces;
}

TEST(TableColumns, CatalogueSynonymsOfSqlServerAndInformix) {
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    AddTable(*c.source, "sales", "orders", {"id"});
    c.source->queryTemplates[VQDB_QUERY_TABLEBYSYNONYM] = "SYN %1.%2";
    c.source->answers["SYN dbo.o"] = "<Result><Row schema=\"dbo\" object=\"[shop].[sales].[orders]\" /></Result>";
    EXPECT_EQ(Value(c.context, "string(db:GetTableColumnsEx('', 'dbo', 'o')/Table/@schema)"), "sales");
    // A cycle of synonyms finds nothing and asks each query once.
    c.source->answers["SYN dbo.c1"] = "<Result><Row schema=\"dbo\" object=\"dbo.c2\" /></Result>";
    c.source->answers["SYN dbo.c2"] = "<Result><Row schema=\"dbo\" object=\"dbo.c1\" /></Result>";
    const testing::StylesheetRun run =
        testing::RunTextCall(c.context, testing::TextCall{"name(db:GetTableColumnsEx('', 'dbo', 'c1')/*)", {}});
    EXPECT_EQ(run.output, "Error");
    EXPECT_NE(run.traces.find("synonym chain of dbo.c1 returns to dbo.c1"), std::string::npos) << run.traces;

    Conversion i(VQDB_DB_INFORMIX, VQDB_DB_POSTGRESQL);
    i.source->queryTemplates[VQDB_QUERY_TABLEBYSYNONYM] = "SYN %1.%2";
    i.source->answers["SYN %.syn"] = "<Result><Row schema=\"owner\" object=\"base\" /></Result>";
    i.source->answers["SYN owner.base"] = "<Result></Result>";
    EXPECT_EQ(Nodes(i.context, "db:GetTableColumnsEx('', '', 'syn')"),
              "<out><Table schema=\"owner\" name=\"base\"><Columns><Column/></Columns></Table></out>\n");
}

TEST(TableColumns, SybaseAnywhereTablesOfTheUsersGroups) {
    Conversion c(VQDB_DB_SYBASE, VQDB_DB_MSSQL, 2);
    AddTable(*c.source, "grp2", "t", {"a"});
    std::shared_ptr<IVQDBObjectInfo> user;
    c.source->create_new_object(user, 4);
    user->set_ObjectName("joe");
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(user, "USER_GROUP_LIST", Vqe::U8CString("grp1,grp2"));
    auto list = std::make_shared<CVQDBUnknownList>();
    list->Add(user);
    list->Reset();
    c.source->AddObjectsToCache(4, "", "", "joe", list);
    EXPECT_EQ(Value(c.context, "string(db:GetTableColumnsEx('', 'joe', 't')/Table/@schema)"), "grp2");
}

TEST(TableColumns, FileModeWritesUtf8TheDocumentFunctionReadsBack) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    AddTable(*c.source, "HR", "T", {"Gr\xC3\xB6\xC3\x9F" "e", "ID"});
    c.context.m_bOptimizationByPerformance = false;
    EXPECT_EQ(Nodes(c.context, "db:GetTableColumnsEx2('', 'HR', 'T')"), "<out><Info>Use external xml</Info></out>\n");
    const Vqe::U8CString path = c.context.m_globalVariables[Vqe::U8CString("SavedXmlPath_MORVA_VAR_DEL_SavedXmlPath")];
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_EQ(c.context.m_globalVariablesSize, path.bytes().size());
    EXPECT_EQ(path.str().rfind(c.context.RunFolder().str() + "/", 0), 0u) << path.str();
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    Vqe::U8CString written;
    ASSERT_TRUE(ReadTextFile(path, written, false));
    EXPECT_EQ(written.str().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Table", 0), 0u) << written.str();
    EXPECT_EQ(Value(c.context, "string(document($a)/Table/Columns/Column[1]/@name)", {path.str()}),
              "Gr\xC3\xB6\xC3\x9F" "e");
    // The second call finds the file and names it again.
    c.context.m_globalVariables.clear();
    c.context.m_globalVariablesSize = 0;
    EXPECT_EQ(Nodes(c.context, "db:GetTableColumnsEx2('', 'HR', 'T')"), "<out><Info>Use external xml</Info></out>\n");
    EXPECT_EQ(c.context.m_globalVariables[Vqe::U8CString("SavedXmlPath_MORVA_VAR_DEL_SavedXmlPath")], path);
    EXPECT_EQ(Nodes(c.context, "db:GetTableColumnsEx2('', 'HR', 'NONE')"), "<out><Error/></out>\n");
}

TEST(TableColumns, CatalogueTableColumnsSwitchTheCatalogueForOneLookUp) {
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    AddTable(*c.source, "dbo", "t", {"a"});
    EXPECT_EQ(Value(c.context, "count(db:GetCatTableColumns('db1', 'dbo', 't')/Table)"), "1");
    EXPECT_EQ(Value(c.context, "count(db:GetCatTableColumns('', 'dbo', 't')/Table)"), "1");
    TransformContext offline;
    offline.set_SourceDatabaseInfo(testing::MakeDatabase(VQDB_DB_MSSQL));
    EXPECT_EQ(Value(offline, "count(db:GetCatTableColumns('db1', 'dbo', 't'))"), "0");
    EXPECT_EQ(Nodes(offline, "db:GetTableColumns('dbo', 't')"), "<out><Error/></out>\n");
}

} // namespace
} // namespace xsltwrap
