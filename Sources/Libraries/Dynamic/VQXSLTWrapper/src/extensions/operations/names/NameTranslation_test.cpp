// Object-name translation through real stylesheets: one table of calls per
// conversion direction, the converter of a catalogue session bound to its
// target as the translator binds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "extensions/testing/NameConversion.h"
#include "objects/ObjectInfo.h"
#include "lists/VQDBList.h"

namespace xsltwrap {
namespace {

using testing::Conversion;
using testing::Nodes;
using testing::Traces;
using testing::Value;

constexpr const char* M = "__VQ_DELIM_DOT__";

std::string Parts(std::initializer_list<const char*> parts)
{
    std::string text;
    bool first = true;
    for (const char* part : parts) {
        text += (first ? "" : M) + std::string(part);
        first = false;
    }
    return text;
}

struct Call {
    std::string expression;
    std::string expected;
};

void RunTable(Conversion& c, const std::vector<Call>& calls)
{
    for (const Call& call : calls)
        EXPECT_EQ(Value(c.context, call.expression), call.expected) << call.expression;
}

class TestSynonym : public CObjectInfoT<3, IVQDBSynonymInfo> {
public:
    enVQDB_DATABASE_OBJECT refType = static_cast<enVQDB_DATABASE_OBJECT>(0);
    enVQDB_DATABASE_OBJECT get_RefObjectType() override { return refType; }
    void set_RefObjectType(enVQDB_DATABASE_OBJECT type) override { refType = type; }
};

void CacheSynonym(testing::RecordingSession& session, const char* schema, const char* name, int refType)
{
    auto synonym = std::make_shared<TestSynonym>();
    synonym->set_SchemaName(schema);
    synonym->set_ObjectName(name);
    synonym->refType = static_cast<enVQDB_DATABASE_OBJECT>(refType);
    auto list = std::make_shared<CVQDBUnknownList>();
    list->Add(synonym);
    list->Reset();
    session.AddObjectsToCache(3, "", schema, name, list);
}

TEST(NameTranslation, OracleToPostgresKeepsTheSchemaOnlyWhenAsked) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    RunTable(c, {
        {"db:TranslateObjectNameStr('Table', 'SCOTT', 'EMP', '', '', '', '', 0, 0)", Parts({"", "EMP", ""})},
        {"db:TranslateObjectNameStr('Table', 'SCOTT', 'EMP', '', '', '', '', 0, 1)", Parts({"SCOTT", "EMP", ""})},
        {"db:TranslateObjectNameStr('Column', 'SCOTT', 'EMP', 'ENAME', '', '', '', 0, 0.5)",
         Parts({"SCOTT", "EMP", "ENAME"})},
        // "schema" stands for a table, "" for a script; "Unknown" converts nothing.
        {"db:TranslateObjectNameStr('schema', 'S', 'A b', '', '', '', '', 0, 1)", Parts({"S", "\"A b\"", ""})},
        {"db:TranslateObjectNameStr('', 'S', 'A b', '', '', '', '', 0, 1)", Parts({"S", "\"A b\"", ""})},
        {"db:TranslateObjectNameStr('Unknown', 'S', 'A b', '', '', '', '', 0, 1)", Parts({"S", "A b", ""})},
        {"db:TranslateObjectNameStr('Table', '', '', '', '', '', '', 0, 0)", Parts({"", "", ""})},
        {"db:TranslateQualifiedIdentifier('Table', '', '', '', '', '', '', '', '', '', '', '', 0, 0)",
         Parts({"", "", "", ""})},
    });
    // A name with markup characters stays raw in the text forms.
    EXPECT_EQ(Value(c.context, "db:TranslateObjectNameStr('Table', 'S', $a, '', '', '', '', 0, 1)", {"a<b"}),
              Parts({"S", "\"a<b\"", ""}));
}

TEST(NameTranslation, TheFragmentEscapesItsPartsAndWritesOnlyTheGivenOnes) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    const std::string open = "<sql_identifier translated=\"yes\"><regular_sql_identifier><T__REGULAR_SQL_IDENTIFIER>";
    const std::string close = "</T__REGULAR_SQL_IDENTIFIER></regular_sql_identifier></sql_identifier>";
    EXPECT_EQ(Nodes(c.context, "db:TranslateObjectName('Column', 'SCOTT', $a, 'C', '', '', '', 0, 1)", {"E&P"}),
              "<out><qualified_sql_identifier>" + open + "SCOTT" + close + "<T__DOT>.</T__DOT>" + open +
                  "\"E&amp;P\"" + close + "<T__DOT>.</T__DOT>" + open + "C" + close + "</qualified_sql_identifier></out>\n");
    EXPECT_EQ(Nodes(c.context, "db:TranslateObjectName('Table', 'SCOTT', 'EMP', '', '', '', '', 0, 0)"),
              "<out><qualified_sql_identifier>" + open + "EMP" + close + "</qualified_sql_identifier></out>\n");
    EXPECT_EQ(Nodes(c.context, "db:TranslateObjectName('Table', '', '', '', '', '', '', 0, 1)"),
              "<out><qualified_sql_identifier/></out>\n");
    EXPECT_EQ(Value(c.context, "string(db:TranslateObjectName('Table', 'S', $a, '', '', '', '', 0, 0))", {"a<b"}),
              "\"a<b\"");
    const std::string traces = Traces(c.context, "db:TranslateObjectName('Table', 'S', 'T', '', 'o', 'c', 'x', 0, 1)");
    EXPECT_NE(traces.find("TranslateName source: Table, S, T, , o, c, x, 1\n"), std::string::npos) << traces;
    EXPECT_NE(traces.find("TranslateName target: "), std::string::npos) << traces;
    EXPECT_NE(traces.find("TranslateObjectName, "), std::string::npos) << traces;
}

// "Unknown" leaves the converter out, so only the qualify rule decides.
TEST(NameTranslation, QualifyingSourcesKeepTheSchema) {
    Conversion c(VQDB_DB_MySQL, VQDB_DB_POSTGRESQL);
    RunTable(c, {
        {"db:TranslateObjectNameStr('Unknown', 'shop', 'orders', '', '', '', '', 0, 0)", Parts({"shop", "orders", ""})},
        {"db:TranslateObjectNameExt('Unknown', 'shop', 'orders', '', 'shop', 'orders', '', '', '', '', 0, 0)",
         Parts({"shop", "orders", ""})},
        {"string(db:TranslateObjectName('Unknown', 'shop', 'orders', '', '', '', '', 0, 0))", "shop.orders"},
        // The converter itself drops a MySQL database part for PostgreSQL.
        {"db:TranslateObjectNameStr('Table', 'shop', 'orders', '', '', '', '', 0, 0)", Parts({"", "orders", ""})},
    });
    Conversion o(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    EXPECT_EQ(Value(o.context, "db:TranslateObjectNameStr('Unknown', 'SCOTT', 'EMP', '', '', '', '', 0, 0)"),
              Parts({"", "EMP", ""}));
    // The option qualifies every other source the same way.
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(o.source, "FULLY_QUALIFY_IDENTIFIERS", Vqe::U8CString("1"));
    EXPECT_EQ(Value(o.context, "db:TranslateObjectNameStr('Unknown', 'SCOTT', 'EMP', '', '', '', '', 0, 0)"),
              Parts({"SCOTT", "EMP", ""}));
}

TEST(NameTranslation, QualifiedIdentifierKeepsTheSchemaAndFillsTheDatabase) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(c.source, "DATABASE_NAME", Vqe::U8CString("ORCL"));
    EXPECT_EQ(Value(c.context, "db:TranslateQualifiedIdentifier('Unknown', '', 'SCOTT', 'EMP', '', '', 'SCOTT', 'EMP', '', "
                               "'', '', '', 0, 0)"),
              Parts({"", "SCOTT", "EMP", ""}));
    // The converter receives the database filled from the option; a given
    // one stands.
    const std::string traces = Traces(
        c.context, "db:TranslateQualifiedIdentifier('Table', '', 'SCOTT', 'EMP', '', '', 'SCOTT', 'EMP', '', '', '', '', 0, 0)");
    EXPECT_NE(traces.find("TranslateQualifiedIdentifier target: "), std::string::npos) << traces;
    EXPECT_EQ(Value(c.context, "db:TranslateQualifiedIdentifier('Unknown', 'DB1', 'S', 'T', '', '', '', '', '', '', '', '', 0, 0)"),
              Parts({"DB1", "S", "T", ""}));
}

TEST(NameTranslation, JavaClassNamesComeBackInLowerCaseExceptQualified) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_JAVA);
    RunTable(c, {
        {"db:TranslateObjectNameStr('Class', '', 'EmpRecord', '', '', '', '', 0, 0)", Parts({"", "emprecord", ""})},
        {"db:TranslateObjectNameExt('Class', '', 'EmpRecord', '', '', 'EmpRecord', '', '', '', '', 0, 0)",
         Parts({"", "emprecord", ""})},
        {"string(db:TranslateObjectName('Class', '', 'EmpRecord', '', '', '', '', 0, 0))", "emprecord"},
        {"db:TranslateObjectNameStr('Table', '', 'EmpRecord', '', '', '', '', 0, 0)", Parts({"", "EmpRecord", ""})},
    });
    EXPECT_EQ(Value(c.context, "db:TranslateQualifiedIdentifier('Unknown', '', '', 'EmpRecord', '', '', '', '', '', '', "
                               "'', '', 0, 0)"),
              Parts({"", "", "EmpRecord", ""}));
}

TEST(NameTranslation, OracleSynonymsToPostgresResolveOnceThroughTheRegistry) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    c.source->queryTemplates[VQDB_QUERY_TABLEBYSYNONYM] = "SYN %1.%2";
    c.source->answers["SYN SCOTT.S1"] = "<Result><Row schema=\"HR\" object=\"EMPLOYEES\" /></Result>";
    c.source->answers["SYN HR.EMPLOYEES"] = "<Result></Result>";
    const std::string call = "db:TranslateObjectNameExt('Synonym', 'SCOTT', 'S1', '', 'SCOTT', 'S1', '', '', '', '', 0, 1)";
    EXPECT_EQ(Value(c.context, call), Parts({"HR", "EMPLOYEES", ""}));
    const size_t asked = c.source->executed.size();
    // Recorded as the synonym's target: the second call asks no query.
    EXPECT_EQ(Value(c.context, call), Parts({"HR", "EMPLOYEES", ""}));
    EXPECT_EQ(c.source->executed.size(), asked);
    EXPECT_EQ(Value(c.context, "db:GetIdentifierTargetName('Synonym', '', 'SCOTT', 'S1', '')"), "HR.EMPLOYEES");
    // Unqualified, the resolved schema stays unless EMPTY_SCHEMA is 1.
    const std::string bare = "db:TranslateObjectNameExt('Synonym', 'SCOTT', 'S1', '', 'SCOTT', 'S1', '', '', '', '', 0, 0)";
    EXPECT_EQ(Value(c.context, bare), Parts({"HR", "EMPLOYEES", ""}));
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(c.source, "EMPTY_SCHEMA", Vqe::U8CString("1"));
    EXPECT_EQ(Value(c.context, bare), Parts({"", "EMPLOYEES", ""}));
    // A synonym of a table turned into a view is not resolved.
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(c.source, "SYNONYM_TO_VIEW", Vqe::U8CString("1"));
    CacheSynonym(*c.source, "SCOTT", "S2", 0);
    c.source->answers["SYN SCOTT.S2"] = "<Result><Row schema=\"HR\" object=\"JOBS\" /></Result>";
    // (EMPTY_SCHEMA 1 has the converter drop the schema.)
    EXPECT_EQ(Value(c.context, "db:TranslateObjectNameExt('Synonym', 'SCOTT', 'S2', '', 'SCOTT', 'S2', '', '', '', '', 0, 1)"),
              Parts({"", "S2", ""}));
    EXPECT_EQ(Value(c.context, "db:FindIdentifierTarget('Synonym', '', 'SCOTT', 'S2', '')"), "false");
}

TEST(NameTranslation, SqlServerToOracleKeepsDynamicIdentifiersAndPlaceholders) {
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_ORA);
    const std::string traces = Traces(
        c.context, "db:TranslateQualifiedIdentifier('Table', '', 'dbo', '?12?', '', '', 'dbo', '?12?', '', '', '', '', 0, 1)");
    EXPECT_NE(traces.find("Dynamic identifiers source:\n[?12?] -> [strSecond_"), std::string::npos) << traces;
    RunTable(c, {
        // The converter drops dbo; the placeholder comes back as it was.
        {"db:TranslateQualifiedIdentifier('Table', '', 'dbo', '?12?', '', '', 'dbo', '?12?', '', '', '', '', 0, 1)",
         Parts({"", "", "?12?", ""})},
        {"db:TranslateQualifiedIdentifier('Table', '', 'S', '* SDynId x', '', '', 'S', '* SDynId x', '', '', '', '', 0, 1)",
         Parts({"", "S", "* SDynId x", ""})},
        // Not a placeholder: the question marks must enclose the digits alone.
        {"db:TranslateQualifiedIdentifier('Table', '', 'dbo', 'a?12?', '', '', 'dbo', 'a?12?', '', '', '', '', 0, 1)",
         Parts({"", "", "\"a?12?\"", ""})},
    });
    const std::string name = Value(c.context, "db:PrepareObjectNameDest('?7?', 'Table')");
    EXPECT_EQ(name, "?7?");
}

TEST(NameTranslation, SqlServerToPostgresQuotesADynamicSchema) {
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    RunTable(c, {
        {"db:TranslateObjectNameExt('Table', '* SDynId Sch', 'T', '', '* SDynId Sch', 'T', '', '', '', '', 0, 1)",
         Parts({"\"* SDynId Sch\"", "T", ""})},
        // All in lower case already: left as it is.
        {"db:TranslateObjectNameExt('Unknown', '* sdynid sch', 'T', '', '', '', '', '', '', '', 0, 1)",
         Parts({"* sdynid sch", "T", ""})},
        {"db:TranslateObjectNameExt('Table', 'dbo', 'Order Details', '', 'dbo', 'Order Details', '', '', '', '', 0, 1)",
         Parts({"", "\"Order Details\"", ""})},
    });
    // An object target without a column target is ignored, with the reason.
    const std::string traces = Traces(
        c.context, "db:TranslateObjectNameExt('Table', 'dbo', 'T', '', 'dbo', 'T', '', 'X', '', '', 0, 1)");
    EXPECT_NE(traces.find("'object_target' param is ignored."), std::string::npos) << traces;
    EXPECT_NE(traces.find("TranslateNameExt target: , X, , , , , 1\n"), std::string::npos) << traces;
}

TEST(NameTranslation, SameDbmsConversionsGiveBackTheSourceForms) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_ORA);
    EXPECT_EQ(Value(c.context, "db:TranslateObjectNameExt('Table', 'SCOTT', 'EMP', '', 'Scott', '\"Emp\"', '', '', '', '', 0, 1)"),
              Parts({"Scott", "\"Emp\"", ""}));
}

TEST(NameTranslation, QuotedOracleNamesForHirdbStayAsTheSourceWroteThem) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_HIRDB);
    RunTable(c, {
        {"db:TranslateObjectNameExt('Table', 'S', 'T', '', 'S', '\"Mixed\"', '', '', '', '', 0, 1)",
         Parts({"S", "\"Mixed\"", ""})},
        // An index loses its name part, an alias its schema.
        {"db:TranslateObjectNameExt('Index', 'S', 'T', 'I', 'S', 'T', '\"Ix\"', '', '', '', 0, 1)",
         Parts({"S", "", "\"Ix\""})},
        {"db:TranslateObjectNameExt('Alias', 'S', 'A', '', '\"S\"', 'A', '', '', '', '', 0, 1)",
         Parts({"", "A", ""})},
    });
}

// DB2 for AS/400 tables go by their system names, read from the catalogue
// with the names handed to the query builder as values.
class As400Session : public testing::RecordingSession {
public:
    std::vector<std::map<Vqe::U8CString, Vqe::U8CString>> asked;
    Vqe::U8CString GetQuery(enVQDB_QUERY query, std::map<Vqe::U8CString, Vqe::U8CString> params) override
    {
        if (query != VQDB_QUERY_DB2_AS400_SYSTEM_TABLE_NAMES)
            return {};
        asked.push_back(params);
        return Vqe::U8CString(("SYSNAMES " + params[Vqe::U8CString("SchemaPattern")].str() + "." +
                               params[Vqe::U8CString("ObjectPattern")].str())
                                  .c_str());
    }
    using testing::RecordingSession::GetQuery;
};

TEST(NameTranslation, As400TablesTakeTheirSystemNames) {
    TransformContext context;
    auto source = std::make_shared<As400Session>();
    DB_VERSION_INFO version;
    version.dbmsType = VQDB_DB_DB2;
    version.dbmsSubType = 2;
    version.majorVersion = 7;
    source->Connected(version, "u");
    context.set_SourceDatabaseInfo(source);
    auto target = testing::MakeDatabase(VQDB_DB_POSTGRESQL, 15);
    context.set_TargetDatabaseInfo(target);
    source->GetIdentifierConverter()->Init(source, target);
    source->answers["SYSNAMES LIB.CUSTOMER_MASTER"] =
        "<Result><Row TABLE_SCHEMA=\"MYLIB\" TABLE_NAME=\"CUSTM00001\" /></Result>";
    const std::string out = Value(
        context, "db:TranslateObjectNameExt('Table', 'x', 'y', '', 'LIB', 'CUSTOMER_MASTER', '', '', '', '', 0, 1)");
    EXPECT_EQ(out, Parts({"MYLIB", "CUSTM00001", ""}));
    ASSERT_EQ(source->asked.size(), 1u);
    // Without an answer the source forms stand.
    EXPECT_EQ(Value(context, "db:TranslateObjectNameExt('Table', 'x', 'y', '', 'LIB', 'OTHER', '', '', '', '', 0, 1)"),
              Parts({"LIB", "OTHER", ""}));
    // A name with a quote reaches the builder as a value, not as SQL text.
    Value(context, "db:TranslateObjectNameExt('Table', 'x', 'y', '', 'LIB', $a, '', '', '', '', 0, 1)", {"O'Brien"});
    EXPECT_EQ(source->asked.back()[Vqe::U8CString("ObjectPattern")].str(), "O'Brien");
    source->GetIdentifierConverter()->Init(nullptr, nullptr);
}

} // namespace
} // namespace xsltwrap
