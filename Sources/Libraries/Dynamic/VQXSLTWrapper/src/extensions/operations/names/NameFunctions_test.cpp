// Identifier preparation, splitting, the target registry, object links,
// global types and cursor indexes, each through a real stylesheet.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "extensions/Extensions.h"
#include "extensions/testing/NameConversion.h"
#include "lists/VQDBList.h"
#include "objects/ObjectInfo.h"

namespace xsltwrap {
namespace {

using testing::Conversion;
using testing::Nodes;
using testing::Traces;
using testing::Value;

TEST(IdentifierPreparation, DestinationNamesLoseTheirDelimitersAndKeepParameters) {
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    EXPECT_EQ(Value(c.context, "db:PrepareObjectNameDest('[Orders]', 'Table')"), "Orders");
    EXPECT_EQ(Value(c.context, "db:PrepareObjectNameDest($a, 'Table')", {"\"[Orders]\""}), "Orders");
    const std::string longName(80, 'p');
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(c.source, "TRIM_NAMES_EXCEEDING_MAX_LEN", Vqe::U8CString("1"));
    // Cut to the target's limit, except for a parameter.
    EXPECT_LT(Value(c.context, "db:PrepareObjectNameDest($a, 'Table')", {longName}).size(), longName.size());
    EXPECT_EQ(Value(c.context, "db:PrepareObjectNameDest($a, 'PARAMETER')", {longName}), longName);
    const std::string traces = Traces(c.context, "db:PrepareObjectNameDest('x', 'Table')");
    EXPECT_NE(traces.find("Translator> PrepareObjectNameDest source: x\n"), std::string::npos) << traces;
    EXPECT_NE(traces.find("Translator> PrepareObjectNameDest target: x\n"), std::string::npos) << traces;
}

TEST(IdentifierPreparation, HirdbProcedureNamesAndCobolNames) {
    Conversion h(VQDB_DB_ORA, VQDB_DB_HIRDB);
    EXPECT_EQ(Value(h.context, "db:PrepareIdentifier('StoredProcedure', 'p#a$b.c')"), "p_a_b_c");
    EXPECT_EQ(Value(h.context, "db:PrepareIdentifier('Function', 'p#a')"), "p#a");
    Conversion o(VQDB_DB_MSSQL, VQDB_DB_ORA);
    // 32 characters, four hyphens: within 30 once the hyphens are gone.
    const std::string cobol = "ALPHA-BRAVO-CHARL-DELTA-ECHOXYZW";
    ASSERT_EQ(cobol.size(), 32u);
    EXPECT_EQ(Value(o.context, "db:NormalizeCobolIdentifier($a, '0')", {cobol}), "ALPHABRAVOCHARLDELTAECHOXYZW");
    EXPECT_EQ(Value(o.context, "db:NormalizeCobolIdentifier($a, '10')", {cobol}), "ALPHABRAVOCHARLDELTA");
    EXPECT_EQ(Value(o.context, "db:NormalizeCobolIdentifier($a, '30')", {cobol}), cobol);
    EXPECT_EQ(Value(o.context, "db:NormalizeCobolIdentifier('SHORT-NAME', 'x')"), "SHORT-NAME");
    Conversion p(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    EXPECT_EQ(Value(p.context, "db:NormalizeCobolIdentifier($a, '0')", {cobol}), "");
    for (const auto& [count, expected] : std::vector<std::pair<std::string, std::string>>{
             {"1", "B-C"}, {"2", "C"}, {"3", "A-B-C"}, {"0", "A-B-C"}, {"-1", "A-B-C"}, {"1.9", "B-C"}})
        EXPECT_EQ(Value(p.context, "db:CorrectCOBOLName('A-B-C', '-', " + count + ")"), expected) << count;
    EXPECT_EQ(Value(p.context, "db:CorrectCOBOLName('A-B-C', '', 1)"), "A-B-C");
}

TEST(IdentifierPreparation, RemoveIdentifiersLetsANameBeGivenAgain) {
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_ORA);
    const auto& registry = c.source->GetIdentifierConverter()->sourceRegistry();
    Value(c.context, "db:TranslateObjectNameStr('Table', 'S', 'T1', '', '', '', '', 0, 1)");
    const size_t before = registry.size();
    Value(c.context, "db:TranslateObjectNameStr('Table', 'S', 'T2', '', '', '', '', 0, 1)");
    EXPECT_GT(registry.size(), before);
    EXPECT_EQ(Value(c.context, "db:RemoveIdentifiers('Table')"), "");
    EXPECT_LT(registry.size(), before);
}

TEST(IdentifierSplitting, PartsGetTheirKinds) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    auto kinds = [&](const std::string& kind, const std::string& identifier) {
        std::string out;
        const std::string path = "db:SplitIdentifier('" + kind + "', $a)/qualified_sql_identifier/sql_identifier";
        const std::string count = Value(c.context, "count(" + path + ")", {identifier});
        for (int i = 1; i <= std::stoi(count); ++i)
            out += Value(c.context, "string((" + path + ")[" + std::to_string(i) + "]/@identifier_type)", {identifier}) + ";";
        return out;
    };
    EXPECT_EQ(kinds("Column", "S.T.C"), "schema;Table;Column;");
    EXPECT_EQ(kinds("Table", "S.T"), "schema;Table;");
    EXPECT_EQ(kinds("Variable", "S.P.V"), "schema;StoredProcedure;Variable;");
    EXPECT_EQ(kinds("Unknown", "X"), ";");
    EXPECT_EQ(Nodes(c.context, "db:SplitIdentifier('Column', 'T.C')"), "<out><Error/></out>\n");
    EXPECT_EQ(Nodes(c.context, "db:SplitIdentifier('Table', 'A.B.C.D')"), "<out><Error/></out>\n");
    EXPECT_EQ(Nodes(c.context, "db:SplitIdentifier('Table', '')"), "<out><Error/></out>\n");
    EXPECT_EQ(Nodes(c.context, "db:SplitIdentifier('Table', $a)", {"S.a&b"}),
              "<out><qualified_sql_identifier><sql_identifier identifier_type=\"schema\"><T__REGULAR_SQL_IDENTIFIER "
              "type=\"TOKEN\">S</T__REGULAR_SQL_IDENTIFIER></sql_identifier><T__DOT type=\"TOKEN\">.</T__DOT>"
              "<sql_identifier identifier_type=\"Table\"><T__REGULAR_SQL_IDENTIFIER type=\"TOKEN\">a&amp;b"
              "</T__REGULAR_SQL_IDENTIFIER></sql_identifier></qualified_sql_identifier></out>\n");
    EXPECT_EQ(Value(c.context, "string(db:SplitIdentifier('Table', $a)//sql_identifier[2])", {"S.a&b"}), "a&b");
}

TEST(IdentifierSplitting, ExternalModeWritesTheFragmentIntoTheRunFolder) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    c.context.m_bOptimizationByPerformance = false;
    EXPECT_EQ(Nodes(c.context, "db:SplitIdentifierEx('Table', 'S.T')"), "<out><Info>Use external xml</Info></out>\n");
    const std::string path = c.context.GetVariable("SplitIdentifier", "SplitIdentifier").str();
    ASSERT_EQ(path, c.context.RunFolder().str() + "/SplitIdentifier.xml");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    Vqe::U8CString written;
    ASSERT_TRUE(ReadTextFile(Vqe::U8CString(path.c_str()), written, false));
    EXPECT_NE(written.str().find("<T__REGULAR_SQL_IDENTIFIER type=\"TOKEN\">T</T__REGULAR_SQL_IDENTIFIER>"),
              std::string::npos);
    EXPECT_EQ(Nodes(c.context, "db:SplitIdentifierEx('Column', 'T.C')"), "<out><Error/></out>\n");
    c.context.m_bOptimizationByPerformance = true;
    EXPECT_EQ(Value(c.context, "count(db:SplitIdentifierEx('Table', 'S.T')//sql_identifier)"), "2");
}

class TestTable : public CObjectInfoT<0, IVQDBTableInfo> {
public:
    int get_ObjectsFromCache(long, VQDBObjectListPtr&, const char*) override { return 100; }
    int get_Objects(long, VQDBObjectListPtr&, const char*) override { return 100; }
    int CreateObjects(long, VQDBObjectListPtr) override { return -3; }
    int CreateObjects(long, Vqe::U8CString) override { return -3; }
    Vqe::U8CString get_TableType() override { return {}; }
    int set_TableType(const Vqe::U8CString&) override { return 0; }
};

std::shared_ptr<IVQDBObjectInfo> Register(testing::RecordingSession& session, int id, long kind, const char* schema,
                                          const char* name)
{
    std::shared_ptr<IVQDBObjectInfo> object;
    if (kind == 0)
        object = std::make_shared<TestTable>();
    else
        session.create_new_object(object, static_cast<int>(kind));
    object->set_SchemaName(schema);
    object->set_ObjectName(name);
    CVQDBOptionWrapper::SetOptSetParam<int>(object.get(), "ObjectID", id);
    session.set_ObjectId(id, object);
    auto list = std::make_shared<CVQDBUnknownList>();
    list->Add(object);
    list->Reset();
    session.AddObjectsToCache(kind, "", schema, name, list);
    return object;
}

TEST(IdentifierSplitting, ObjectsByIdAndDottedSourceNames) {
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_ORA);
    Register(*c.source, 12, 0, "dbo", "Orders");
    EXPECT_EQ(Value(c.context, "db:GetSchemaName('12abc')"), "dbo");
    EXPECT_EQ(Value(c.context, "db:GetObjectName('12')"), "Orders");
    EXPECT_EQ(Value(c.context, "db:GetObjectName('x12')"), "");
    EXPECT_EQ(Value(c.context, "db:GetSchemaFromDotNameSource(' dbo . Orders')"), "dbo");
    EXPECT_EQ(Value(c.context, "db:GetObjectFromDotNameSource('dbo.Orders ')"), "Orders");
    // Bracketed parts lose both brackets, whatever the part holds.
    EXPECT_EQ(Value(c.context, "db:GetSchemaFromDotNameSource('[dbo].[Orders]')"), "dbo");
    EXPECT_EQ(Value(c.context, "db:GetObjectFromDotNameSource('[dbo].[Orders]')"), "Orders");
    EXPECT_EQ(Value(c.context, "db:GetObjectFromDotNameSource('[dbo].[Order.Lines]')"), "Order.Lines");
    EXPECT_EQ(Value(c.context, "db:GetObjectFromDotNameSource('dbo.[Orders]')"), "Orders");
    EXPECT_EQ(Value(c.context, "name(db:GetFullQualifiedIdentifier('Table', 'Orders')/*)"), "Objects");
}

TEST(TargetRegistry, TargetsTypesAndTableTargets) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    EXPECT_EQ(Value(c.context, "db:AddIdentifierTarget('Table', '', 'S', 'T', '', 'X1')"), "0");
    EXPECT_EQ(Value(c.context, "db:AddIdentifierTarget('Table', '', 'S', 'T', '', 'X2')"), "0");
    EXPECT_EQ(Value(c.context, "db:GetIdentifierTargetName('Table', '', 'S', 'T', '')"), "X2");
    EXPECT_EQ(Value(c.context, "db:FindIdentifierTarget('Table', '', 'S', 'T', '')"), "true");
    EXPECT_EQ(Value(c.context, "db:FindIdentifierTarget('Table', '', 'S', 'U', '')"), "false");
    EXPECT_EQ(Value(c.context, "db:GetIdentifierTargetName('Table', '', 'S', 'U', '')"), "");
    EXPECT_EQ(Value(c.context, "db:AddIdentifierType('n', 'CURSOR')"), "0");
    EXPECT_EQ(Value(c.context, "db:AddIdentifierType('n', 'RECORD')"), "-1");
    EXPECT_EQ(Value(c.context, "db:GetIdentifierType('n')"), "CURSOR");
    EXPECT_EQ(Value(c.context, "db:GetIdentifierType('m')"), "");
    EXPECT_EQ(Value(c.context, "db:AddTableTarget('S', 'A', 'T')"), "0");
    EXPECT_EQ(Value(c.context, "db:GetTableTarget('S.A')"), "T");
    EXPECT_EQ(Value(c.context, "db:MapFromManyTables('S.A')"), "false");
    EXPECT_EQ(Value(c.context, "db:AddTableTarget('S', 'B', 'T')"), "0");
    EXPECT_EQ(Value(c.context, "db:MapFromManyTables('S.A')"), "true");
    EXPECT_EQ(Value(c.context, "db:GetTableTarget('S.C')"), "");

    // The offline model records nothing and finds "not implemented".
    TransformContext offline;
    offline.set_SourceDatabaseInfo(testing::MakeDatabase(VQDB_DB_ORA));
    EXPECT_EQ(Value(offline, "db:AddIdentifierTarget('Table', '', 'S', 'T', '', 'X1')"), "-3");
    EXPECT_EQ(Value(offline, "db:GetIdentifierTargetName('Table', '', 'S', 'T', '')"), "");
    EXPECT_EQ(Value(offline, "db:FindIdentifierTarget('Table', '', 'S', 'T', '')"), "true");
    EXPECT_EQ(Value(offline, "db:GetTableTarget('S.A')"), "");
}

TEST(TargetRegistry, ObjectIdsFollowSynonymsAndStopOnACycle) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    Register(*c.source, 41, 0, "HR", "EMP");
    Register(*c.source, 42, 2, "HR", "V");
    EXPECT_EQ(Value(c.context, "db:GetObjectID('Table', 'HR', 'EMP')"), "41");
    EXPECT_EQ(Value(c.context, "db:GetObjectID('View', 'HR', 'EMP')"), "41");
    EXPECT_EQ(Value(c.context, "db:GetObjectID('Table', 'HR', 'V')"), "42");
    c.source->queryTemplates[VQDB_QUERY_TABLEBYSYNONYM] = "SYN %1.%2";
    c.source->answers["SYN SCOTT.S1"] = "<Result><Row schema=\"HR\" object=\"EMP\" /></Result>";
    EXPECT_EQ(Value(c.context, "db:GetObjectID('Table', 'SCOTT', 'S1')"), "41");
    c.source->answers["SYN %.S9"] = "<Result><Row schema=\"HR\" object=\"EMP\" /></Result>";
    EXPECT_EQ(Value(c.context, "db:GetObjectID('Table', '', 'S9')"), "41");
    c.source->answers["SYN A.C1"] = "<Result><Row schema=\"A\" object=\"C2\" /></Result>";
    c.source->answers["SYN A.C2"] = "<Result><Row schema=\"A\" object=\"C1\" /></Result>";
    const testing::StylesheetRun run =
        testing::RunTextCall(c.context, testing::TextCall{"db:GetObjectID('Table', 'A', 'C1')", {}});
    EXPECT_EQ(run.output, "-1");
    EXPECT_NE(run.traces.find("GetObjectID: the synonym chain of A.C1 returns to A.C1"), std::string::npos) << run.traces;
    c.source->answers["SYN A.SELF"] = "<Result><Row schema=\"a\" object=\"self\" /></Result>";
    EXPECT_EQ(Value(c.context, "db:GetObjectID('Table', 'A', 'SELF')"), "-1");

    // From MySQL the schema is not part of the look-up; to MySQL nothing is asked.
    Conversion m(VQDB_DB_MySQL, VQDB_DB_POSTGRESQL);
    Register(*m.source, 7, 8, "", "trg");
    EXPECT_EQ(Value(m.context, "db:GetObjectID('Trigger', 'any', 'trg')"), "7");
    Conversion t(VQDB_DB_ORA, VQDB_DB_MySQL);
    t.source->queryTemplates[VQDB_QUERY_TABLEBYSYNONYM] = "SYN %1.%2";
    EXPECT_EQ(Value(t.context, "db:GetObjectID('Table', 'X', 'Y')"), "-1");
    EXPECT_TRUE(t.source->executed.empty());
}

TEST(TargetRegistry, ObjectTargetNamesFollowOracleSynonymChains) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    c.source->queryTemplates[VQDB_QUERY_TABLEBYSYNONYM] = "SYN %1.%2";
    c.source->answers["SYN SCOTT.S1"] = "<Result><Row schema=\"B\" object=\"S2\" /></Result>";
    c.source->answers["SYN B.S2"] = "<Result><Row schema=\"C\" object=\"T\" /></Result>";
    c.source->answers["SYN C.T"] = "<Result></Result>";
    EXPECT_EQ(Value(c.context, "db:GetObjectTargetName('Table', 'scott', 's1')"), "C.T");
    const size_t asked = c.source->executed.size();
    EXPECT_EQ(Value(c.context, "db:GetObjectTargetName('Table', 'SCOTT', 'S1')"), "C.T");
    EXPECT_EQ(c.source->executed.size(), asked);
    // A cycle, or an answer naming no object, ends the walk.
    c.source->answers["SYN L.L1"] = "<Result><Row schema=\"L\" object=\"L2\" /></Result>";
    c.source->answers["SYN L.L2"] = "<Result><Row schema=\"L\" object=\"L1\" /></Result>";
    const testing::StylesheetRun cycle =
        testing::RunTextCall(c.context, testing::TextCall{"db:GetObjectTargetName('Table', 'L', 'L1')", {}});
    EXPECT_EQ(cycle.output, "");
    EXPECT_NE(cycle.traces.find("synonym chain of L.L1 returns to L.L1"), std::string::npos) << cycle.traces;
    c.source->answers["SYN N.N1"] = "<Result><Row schema=\"N\" object=\"N2\" /></Result>";
    c.source->answers["SYN N.N2"] = "<Result><Row other=\"1\" /></Result>";
    EXPECT_EQ(Value(c.context, "db:GetObjectTargetName('Table', 'N', 'N1')"), "N.N2");
    c.source->answers["SYN E.E1"] = "<Error/>";
    EXPECT_EQ(Value(c.context, "db:GetObjectTargetName('Table', 'E', 'E1')"), "");

    Conversion p(VQDB_DB_POSTGRESQL, VQDB_DB_ORA);
    EXPECT_EQ(Value(p.context, "db:GetObjectTargetName('Table', 'Sales', 'Orders')"), "Sales.Orders");
    TransformContext offline;
    offline.set_SourceDatabaseInfo(testing::MakeDatabase(VQDB_DB_ORA));
    EXPECT_EQ(Value(offline, "db:GetObjectTargetName('Table', 'S', 'T')"), "");
}

TEST(ObjectLinks, DependenciesChildrenAndReferredLists) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    auto view = Register(*c.source, 1, 2, "S", "V");
    auto table = Register(*c.source, 2, 0, "S", "T");
    EXPECT_EQ(Value(c.context, "db:AddDepend('1', '2x', '5')"), "");
    EXPECT_EQ(Value(c.context, "db:AddDepend('1', '99', '5')"), "");
    EXPECT_EQ(Value(c.context, "db:AddChildObject(2, 1)"), "");
    EXPECT_EQ(Value(c.context, "db:AddChildObject(2, 99)"), "");
    ASSERT_TRUE(view->get_RefObjects());
    EXPECT_EQ(view->get_RefObjects()->size(), 1u);
    int weight = 0;
    EXPECT_EQ(view->RefObjects_GetWeight(table, &weight), 0);
    EXPECT_EQ(weight, 5);
    ASSERT_TRUE(table->get_ChildObjects());
    EXPECT_EQ(table->get_ChildObjects()->size(), 1u);
    c.source->addObjectRefID(1, 2);
    EXPECT_EQ(Value(c.context, "db:ClearRefOjectsInfo()"), "");
    EXPECT_TRUE(c.source->getReferObjectsID().empty());
    EXPECT_TRUE(c.source->getFkObjectsID().empty());
}

TEST(ObjectLinks, GlobalTypesGetUniqueNamesAndOneScript) {
    Conversion c(VQDB_DB_4GL_INFORMIX, VQDB_DB_ORA);
    auto script = Register(*c.source, 5, 13, "", "g_types");
    const std::string first = Value(c.context, "db:GlobalTypes('RECORD a INT END RECORD', 'g_my_type')");
    EXPECT_EQ(first.rfind("mytype", 0), 0u) << first;
    EXPECT_EQ(Value(c.context, "db:GlobalTypes('RECORD a INT END RECORD', 'other')"), first);
    const std::string second = Value(c.context, "db:GlobalTypes('RECORD b CHAR END RECORD', 'g_my_type')");
    EXPECT_NE(second, first);
    EXPECT_NE(second, "g_my_type");
    Vqe::U8CString body;
    ASSERT_TRUE(CVQDBOptionWrapper::GetParam(script, "BodyXML", body));
    EXPECT_EQ(body.str(), "<Script><Body>GLOBALS \nDEFINE \n" + first + " RECORD a INT END RECORD,\n" + second +
                              " RECORD b CHAR END RECORD\nEND GLOBALS</Body></Script>");
    // Without the script object the name is still given.
    Conversion n(VQDB_DB_4GL_INFORMIX, VQDB_DB_ORA);
    EXPECT_FALSE(Value(n.context, "db:GlobalTypes('x', 'l_a_b')").empty());
}

TEST(ObjectLinks, CursorIndexesFollowTheBranches) {
    TransformContext context;
    std::string seen;
    for (const char* word : {"IF", "SELECT", "ELSE", "SELECT", "SELECT", "END", "SELECT"})
        seen += Value(context, std::string("db:RefCursorIndex('") + word + "')") + ",";
    EXPECT_EQ(seen, "0,1,0,1,2,2,3,");
    EXPECT_EQ(Value(context, "db:RefCursorIndex('if')"), "3");
    EXPECT_EQ(Value(context, "db:RefCursorIndex('IF')"), "3");
    EXPECT_EQ(Value(context, "db:RefCursorIndex('NULL')"), "0");
    EXPECT_TRUE(context.g_refcursorstack.empty());
    // Branch ends without their IF read no stack.
    seen.clear();
    for (const char* word : {"SELECT", "ELSE", "ELSEIF", "END", "SELECT"})
        seen += Value(context, std::string("db:RefCursorIndex('") + word + "')") + ",";
    EXPECT_EQ(seen, "1,1,1,1,2,");
}

} // namespace
} // namespace xsltwrap
