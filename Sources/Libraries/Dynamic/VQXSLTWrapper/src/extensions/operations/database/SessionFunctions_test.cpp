// The live-source functions over a catalogue session with canned result
// documents (SQL Server, Oracle and MySQL forms): statements, catalogue
// queries, privileges, partitions, synonyms, routine parameters,
// connection strings, and the files they leave in the run folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "extensions/Extensions.h"
#include "lists/VQDBList.h"
#include "objects/ObjectInfo.h"
#include "records/CatalogueRecords.h"
#include "sections/SectionRules.h"
#include "extensions/testing/DatabaseCalls.h"

namespace xsltwrap {
namespace {

using testing::Nodes;
using testing::SourceSession;
using testing::Traces;
using testing::Value;

// DBMS numbers as SourceSession and the privilege cases take them.
constexpr int kMsSql = 2, kOracle = 1, kMySql = 5;

// A trigger whose parameter rows are filled in by hand. Its kind, 8, is the one LoadTriggers asks
// the session for, and the getter returns 0 because LoadTriggers skips a trigger on any other
// result.
class TestTrigger : public CObjectInfoT<8, IVQDBTriggerInfo> {
public:
    std::vector<std::shared_ptr<IVQDBTriggerParamInfo>> params;
    int get_TriggerParams(std::vector<std::shared_ptr<IVQDBTriggerParamInfo>>& out) override
    {
        out = params;
        return 0;
    }
};

// Puts one trigger with a single parameter row into the session's cache, in a list of its own.
// GetTriggerNameList compares the values of the parameter row, not those set on the trigger
// object, so both are given the same names.
void AddTrigger(testing::RecordingSession& session, const char* name, const char* schema, const char* table,
                const char* type)
{
    auto trigger = std::make_shared<TestTrigger>();
    trigger->set_SchemaName(schema);
    trigger->set_ObjectName(name);
    auto param = std::make_shared<CTriggerParamInfo>();
    param->m_TriggerName = Vqe::U8CString(name);
    param->m_RelationSchema = Vqe::U8CString(schema);
    param->m_RelationTable = Vqe::U8CString(table);
    param->m_TriggerType = Vqe::U8CString(type);
    trigger->params.push_back(param);
    auto list = std::make_shared<CVQDBUnknownList>();
    list->Add(trigger);
    list->Reset();
    session.AddObjectsToCache(8, "", schema, name, list);
    // The counter is static, so ids go on from 101 across calls and tests, and no two triggers get
    // the same one.
    static int id = 100;
    session.set_ObjectId(++id, trigger);
}

TEST(SessionFunctions, TriggerListsComeFromTheSessionsCachedTriggers) {
    TransformContext context;
    auto session = SourceSession(context, kMsSql);
    // TR_B is added before TR_A, yet the expected list starts with TR_A, as the names come out in
    // the order of the context's map. TR_C belongs to table t in lower case and must stay out of
    // the answers for T.
    AddTrigger(*session, "TR_B", "S", "T", "INSERT");
    AddTrigger(*session, "TR_A", "S", "T", "UPDATE,INSERT");
    AddTrigger(*session, "TR_C", "S", "t", "INSERT");
    EXPECT_EQ(Nodes(context, "db:GetTriggerNameList('S', 'T', 'INSERT')"),
              "<out><TriggerNameList><TriggerName name=\"TR_A\"/><TriggerName name=\"TR_B\"/></TriggerNameList></out>\n");
    // UPDATE occurs within the type text of TR_A, which is UPDATE,INSERT, and not in that of TR_B.
    EXPECT_EQ(Nodes(context, "db:GetTriggerNameList('S', 'T', 'UPDATE')"),
              "<out><TriggerNameList><TriggerName name=\"TR_A\"/></TriggerNameList></out>\n");
    // No match gives an empty list element, which differs from the error node of a missing
    // session.
    EXPECT_EQ(Nodes(context, "db:GetTriggerNameList('S', 'T', 'DELETE')"), "<out><TriggerNameList/></out>\n");
    // An empty type takes triggers of any type: TR_A and TR_B count, while TR_C is still held back
    // by its table name.
    EXPECT_EQ(Value(context, "count(db:GetTriggerNameList('S', 'T', '')/TriggerNameList/TriggerName)"), "2");
    // Triggers cached later are not seen, and the same answer is the same node.
    AddTrigger(*session, "TR_D", "S", "T", "INSERT");
    EXPECT_EQ(Value(context, "count(db:GetTriggerNameList('S', 'T', 'INSERT')/TriggerNameList/TriggerName)"), "2");
    // A union keeps a node once however often it is named, so a count of 1 shows that both calls
    // returned the same node.
    EXPECT_EQ(Value(context, "count(db:GetTriggerNameList('S', 'T', 'INSERT') | db:GetTriggerNameList('S', 'T', 'INSERT'))"), "1");
}

TEST(SessionFunctions, StatementsOnASourceWithoutReadOnlyTransactionsMustBeSingleSelects) {
    TransformContext context;
    auto session = SourceSession(context, kMsSql);
    // The session answers by the exact statement text. The second row holds a raw line break,
    // which an XML parser would turn into a space in an attribute; the character reference
    // expected below shows that it was kept.
    session->answers["SELECT a FROM t"] = "<Result><Row a=\"1\" /><Row a=\"x\ny\" /></Result>";
    const std::string rows = Nodes(context, "db:ExecuteQuery('SELECT a FROM t')");
    EXPECT_NE(rows.find("<Row a=\"1\"/><Row a=\"x&#10;y\"/>"), std::string::npos) << rows;
    // The repeat is answered from the session's store.
    Nodes(context, "db:ExecuteQuery('SELECT a FROM t')");
    EXPECT_EQ(std::count(session->executed.begin(), session->executed.end(), "SELECT a FROM t"), 1);
    // A changing statement, a select followed by a second statement, an update, and a word that
    // merely begins with SELECT. Each must give the error node without reaching the session.
    for (const char* refused : {"DELETE FROM t", "SELECT 1; DELETE FROM t", "UPDATE t SET a = 1", "SELECTx"}) {
        EXPECT_EQ(Nodes(context, std::string("db:ExecuteQuery('") + refused + "')"), "<out><Error/></out>\n") << refused;
        EXPECT_EQ(std::count(session->executed.begin(), session->executed.end(), refused), 0) << refused;
    }
    // Nothing was sent directly either, so no transaction was opened on this source.
    EXPECT_TRUE(session->direct.empty());
}

TEST(SessionFunctions, StatementsRunInAReadOnlyTransactionThatIsRolledBack) {
    TransformContext context;
    // On this source the statement is not judged by its text. The DELETE is passed on, and the
    // read-only transaction around it is what keeps the data unchanged.
    auto session = SourceSession(context, kMySql, 0, 8);
    session->answers["DELETE FROM t"] = "<Error/>";
    EXPECT_EQ(Nodes(context, "db:ExecuteQuery('DELETE FROM t')"), "<out><Error/></out>\n");
    // An assertion that stops the test, because the next lines index both entries.
    ASSERT_EQ(session->direct.size(), 2u);
    EXPECT_EQ(session->direct[0], "START TRANSACTION READ ONLY");
    // The rollback is sent although the statement itself answered with an error.
    EXPECT_EQ(session->direct[1], "ROLLBACK");
    // A text that does not parse is the context's error node too.
    session->answers["SELECT 2"] = "<Result><Row";
    EXPECT_EQ(Nodes(context, "db:ExecuteQuery('SELECT 2')"), "<out><Error/></out>\n");
}

TEST(SessionFunctions, ExternalXmlModeWritesTheRunFolderOnly) {
    // Declared outside the inner block so that the folder can still be checked after the context
    // has been destroyed.
    std::string folder;
    {
        TransformContext context;
        auto session = SourceSession(context, kMsSql);
        session->answers["SELECT 1 AS n"] = "<Result><Row n=\"1\" /></Result>";
        // Switches the Ex functions from returning nodes to writing files and returning the
        // information node.
        context.m_bOptimizationByPerformance = false;
        EXPECT_EQ(Nodes(context, "db:ExecuteQueryEx('SELECT 1 AS n')"), "<out><Info>Use external xml</Info></out>\n");
        // The function leaves the path in the variable map under this name. The at call throws if
        // the entry is missing, which fails the test.
        const std::string path = context.g_variableMap.at("ExecuteQuery_MORVA_VAR_DEL_ExecuteQuery").str();
        folder = context.m_strRunFolder.str();
        EXPECT_EQ(path, folder + "/ExecuteQuery.xml");
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("<Result><Row n=\"1\" /></Result>"), std::string::npos) << text;
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The mask keeps the permission bits: the owner may read and write, and nobody else has
        // access.
        EXPECT_EQ(info.st_mode & 0777, 0600u);

        // A link planted at the fixed name is replaced, never written through.
        const std::string outside = folder + "-outside";
        { std::ofstream(outside) << "keep"; }
        // The file just written gives way to a link of the same name that points outside the run
        // folder. The next call must leave the outside file with its old text and put a regular
        // file in place of the link.
        std::filesystem::remove(path);
        std::filesystem::create_symlink(outside, path);
        session->answers["SELECT 2 AS n"] = "<Result><Row n=\"2\" /></Result>";
        Nodes(context, "db:ExecuteQueryEx('SELECT 2 AS n')");
        std::ifstream kept(outside);
        std::string keptText((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_EQ(keptText, "keep");
        EXPECT_FALSE(std::filesystem::is_symlink(path));
        std::filesystem::remove(outside);

        // No run folder to write in: the rows themselves.
        context.m_strRunFolder = Vqe::U8CString("/proc/self");
        EXPECT_NE(Nodes(context, "db:ExecuteQueryEx('SELECT 1 AS n')").find("<Row n=\"1\"/>"), std::string::npos);
        // Restored before the block ends, because the last check expects this folder to be gone
        // together with the context.
        context.m_strRunFolder = Vqe::U8CString(folder.c_str());

        // In the other mode the same call returns the rows directly, even though the run folder
        // could be written.
        context.m_bOptimizationByPerformance = true;
        EXPECT_NE(Nodes(context, "db:ExecuteQueryEx('SELECT 1 AS n')").find("<Row n=\"1\"/>"), std::string::npos);
    }
    // The run folder does not outlive its context.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(SessionFunctions, ParameterTypesInExternalXmlModeAndTheSourceRebuiltFromItsOption) {
    std::string folder;
    {
        // Both halves use one context: first the file form of the parameter types, then the same
        // call in node form, and last the change of the source's DBMS record.
        TransformContext context;
        auto session = SourceSession(context, kMsSql);
        context.m_bOptimizationByPerformance = false;
        EXPECT_EQ(Nodes(context, "db:GetProcedureParamTypeEx('p')"), "<out><Info>Use external xml</Info></out>\n");
        const std::string path = context.g_variableMap.at("ProcedureParamType_MORVA_VAR_DEL_ProcedureParamType").str();
        folder = context.m_strRunFolder.str();
        EXPECT_EQ(path, folder + "/ProcedureParamType.xml");
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        context.m_bOptimizationByPerformance = true;
        // In node form the call returns the root element, whose ten data_type children are counted
        // here.
        EXPECT_EQ(Value(context, "count(db:GetProcedureParamTypeEx('p')/data_type)"), "10");

        // SOURCE names a position of the target list; the session takes its record.
        CVQDBOptionWrapper::SetParam<unsigned int>(session, "SOURCE", 1u);
        // The expected record is read from the target list at position 1, the same number that was
        // stored as SOURCE, so the test does not have to name a DBMS.
        DB_VERSION_INFO expected;
        GetTargetDbmsInfo(1, Vqe::U8CString(), &expected);
        EXPECT_EQ(Value(context, "db:UpdateSourceDatabaseFull()"), "0");
        DB_VERSION_INFO now;
        session->get_DbmsVersion(&now);
        EXPECT_EQ(now.dbmsType, expected.dbmsType);
        // The session is changed in place. The context must still hold the same object, not a new
        // one.
        EXPECT_EQ(context.GetDatabaseInfos().source.get(), session.get());
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(SessionFunctions, CatalogueQueriesByKindName) {
    TransformContext context;
    auto session = SourceSession(context, kMsSql);
    // The session fills %1 and %2 of a template with the schema and the object name, so the text
    // that comes back shows which arguments were passed and in which order.
    session->queryTemplates[VQDB_QUERY_TRIGGERLIST] = "SELECT name FROM sys.triggers WHERE s = '%1' AND t = '%2'";
    // A kind name that is not known gives an empty text, not an error element.
    EXPECT_EQ(Value(context, "db:GetQuery('NO_SUCH_KIND', 's', 't')"), "");
    EXPECT_EQ(Value(context, "db:GetQuery('VQDB_QUERY_TRIGGERLIST', 'dbo', 'T1')"),
              "SELECT name FROM sys.triggers WHERE s = 'dbo' AND t = 'T1'");
    // GetQuery builds the statement and returns it. It does not run it.
    EXPECT_TRUE(session->executed.empty());

    // With s and t the template becomes TS s.t, the key of the canned answer below. The function
    // returns the answer as text, not as nodes.
    session->queryTemplates[VQDB_QUERY_TABLESPACE] = "TS %1.%2";
    session->answers["TS s.t"] = "<Result><Row ts=\"USERS\" /></Result>";
    EXPECT_EQ(Value(context, "db:GetTableSpace('s', 't')"), "<Result><Row ts=\"USERS\" /></Result>");
    // With the canned answers gone, a second run of the query could not give the rows again.
    session->answers.clear();
    // The second call is answered from the stored result.
    EXPECT_EQ(Value(context, "db:GetTableSpace('s', 't')"), "<Result><Row ts=\"USERS\" /></Result>");
    // This kind has no template here, and the result is an empty text.
    EXPECT_EQ(Value(context, "db:GetIdentityMaxColumnValue('s', 't')"), "");
}

TEST(SessionFunctions, PrivilegesBecomeGrantLines) {
    // Each case gives the object type and name, the privilege list as the catalogue returns it,
    // and the GRANT lines expected. Empty items between commas vanish, grant becomes GRANT OPTION,
    // and the type is matched without regard to case or outer spaces. For MySQL the lines are in
    // lower case, the object is prefixed with the database, and a routine gets the word PROCEDURE.
    struct Case {
        int dbms;
        const char* type;
        const char* object;
        const char* privileges;
        const char* expected;
    } cases[] = {
        {kMsSql, "procedure", "t", "select", "GRANT SELECT ON t TO u;"},
        {kMsSql, "TABLE", "t", ",SELECT,INSERT,", "GRANT SELECT ON t TO u;\nGRANT INSERT ON t TO u;"},
        {kMsSql, "TABLE", "t", "SELECT,grant", "GRANT SELECT ON t TO u;\nGRANT GRANT OPTION ON t TO u;"},
        // Only privilege words reach a GRANT line; odd names are quoted.
        {kMsSql, "TABLE", "t", "SELECT;DROP TABLE x,INSERT", "GRANT INSERT ON t TO u;"},
        {kMsSql, "TABLE", "my t\"x", "SELECT", "GRANT SELECT ON \"my t\"\"x\" TO u;"},
        {kMySql, " table ", "t", "SELECT,INSERT", "grant select on db.t to u;\ngrant insert on db.t to u;"},
        {kMySql, "procedure", "p", "Execute,Grant",
         "grant execute on PROCEDURE db.p to u;\ngrant grant option on PROCEDURE db.p to u;"},
        {kMySql, "TABLE", "a`b c", "SELECT", "grant select on db.`a``b c` to u;"},
        {kMySql, "SEQUENCE", "t", "SELECT", ""},
        {kMsSql, "TABLE", "t", "", ""},
    };
    for (const Case& c : cases) {
        // A new context and session for each case, so a result cached by one case cannot answer
        // another.
        TransformContext context;
        auto session = SourceSession(context, c.dbms, 0, 8);
        // The kind number is part of the query text, so the answers below can be given for each
        // kind separately.
        for (int kind : {VQDB_QUERY_TABLE_PRIVILEGES, VQDB_QUERY_PROCEDURE_PRIVILEGES, VQDB_QUERY_OBJECT_PRIVILEGES})
            session->queryTemplates[kind] = "PRIV " + std::to_string(kind) + " %1 %2";
        // The privileges stand in the first attribute. The second one must leave no trace in the
        // GRANT lines.
        const std::string first = std::string("<Result><Row list=\"") + c.privileges + "\" other=\"x\" /></Result>";
        // For tables and routines the database takes %1 and %2 is empty, which leaves a space at
        // the end of the key. The object query gets the user and the object name instead.
        for (int kind : {VQDB_QUERY_TABLE_PRIVILEGES, VQDB_QUERY_PROCEDURE_PRIVILEGES})
            session->answers["PRIV " + std::to_string(kind) + " db "] = first;
        session->answers["PRIV " + std::to_string(VQDB_QUERY_OBJECT_PRIVILEGES) + " u " + c.object] = first;
        EXPECT_EQ(Value(context, "db:GetObjectLevelPrivileges($a, 'db', $b, 'u')", {c.type, c.object}), c.expected)
            << c.type << " " << c.privileges;
        // An object type without privileges on this source must not cost a query at all.
        if (std::string(c.type) == "SEQUENCE")
            EXPECT_TRUE(session->executed.empty());
    }
}

TEST(SessionFunctions, PartitionsAreCachedByTheirNamesFailuresToo) {
    TransformContext context;
    auto session = SourceSession(context, kMsSql);
    // With a third argument the function template is used, as in PF sch fn. When that argument is
    // empty the second one names a partition scheme, as in PS ps1 with a space at the end.
    session->queryTemplates[VQDB_QUERY_PARTITION_FUNCTION] = "PF %1 %2";
    session->queryTemplates[VQDB_QUERY_PARTITION_SCHEMA] = "PS %1 %2";
    session->answers["PF sch fn"] = "<Result><Row boundary=\"10\" /><Row boundary=\"20\" /></Result>";
    EXPECT_EQ(Nodes(context, "db:GetPartitionInfo('db', 'sch', 'fn')"),
              "<out><partition_function><Row boundary=\"10\"/><Row boundary=\"20\"/></partition_function></out>\n");
    // The schema in the next call differs, but the answer still comes from the cache, so the
    // schema is not part of what the entry is found by.
    session->answers.clear();
    const std::string again = Traces(context, "db:GetPartitionInfo('db', 'other', 'fn')");
    EXPECT_NE(again.find("FUNCTION - FOUND IN CACHE."), std::string::npos);
    EXPECT_EQ(Nodes(context, "db:GetPartitionInfo('db', 'ps1', '')"), "<out><Error/></out>\n");
    // The answer now exists, but the failure of the call before was stored, so the error node
    // comes back again.
    session->answers["PS ps1 "] = "<Result><Row a=\"1\" /></Result>";
    EXPECT_EQ(Nodes(context, "db:GetPartitionInfo('db', 'ps1', '')"), "<out><Error/></out>\n");
    // With neither name given there is nothing to look for, and the result is empty, not an error.
    EXPECT_EQ(Nodes(context, "db:GetPartitionInfo('db', '', '')"), "<out/>\n");
}

TEST(SessionFunctions, SynonymChainsEndAtTheirObjectAndStopOnACycle) {
    TransformContext context;
    auto session = SourceSession(context, kOracle, 0, 19);
    Extensions ext(context);
    // Each step of a chain is one query. S1 of a leads to S2 of b, that one to T of c, and the
    // empty result for T ends the chain.
    session->queryTemplates[VQDB_QUERY_TABLEBYSYNONYM] = "SYN %1.%2";
    session->answers["SYN a.S1"] = "<Result><Row schema=\"b\" object=\"S2\" /></Result>";
    session->answers["SYN b.S2"] = "<Result><Row schema=\"c\" object=\"T\" /></Result>";
    session->answers["SYN c.T"] = "<Result></Result>";
    EXPECT_EQ(ext.GetSynonymRefName(0, "a", "S1").str(), "c.T");
    // T is no synonym, so there is no referenced name to return. The end of a chain and a name
    // that never was a synonym are told apart this way.
    EXPECT_EQ(ext.GetSynonymRefName(0, "c", "T").str(), "");
    session->answers["SYN x.L1"] = "<Result><Row schema=\"x\" object=\"L2\" /></Result>";
    session->answers["SYN x.L2"] = "<Result><Row schema=\"x\" object=\"L1\" /></Result>";
    // L1 leads to L2 and L2 back to L1. The walk has to stop there, and it returns the name at
    // which the circle closed.
    EXPECT_EQ(ext.GetSynonymRefName(0, "x", "L1").str(), "x.L1");
    EXPECT_EQ(ext.GetSynonymRefType(0, "a", "S1"), -1);
}

TEST(SessionFunctions, RoutineOutputParametersGetTheirCompleteTypes) {
    TransformContext context;
    auto session = SourceSession(context, kMsSql);
    // The schema argument is empty in the first call, so %1 is filled with a percent sign and the
    // key of the answer is OUT %.p.
    session->queryTemplates[VQDB_QUERY_PROCEDURE_OUT_PARAMS] = "OUT %1.%2";
    session->answers["OUT %.p"] =
        "<Result><Row name=\"@a\" domain_name=\"NUMERIC\" width=\"10\" scale=\"2\" /><Row name=\"@b\" /></Result>";
    // The first row gives NUMERIC, 10 and 2, which are put together as NUMERIC(10,2). The second
    // row has a name and nothing else.
    const std::string out = Nodes(context, "db:GetProcedureOutParams('db', '', 'p')");
    EXPECT_NE(out.find("complete_name=\"NUMERIC(10,2)\""), std::string::npos) << out;
    // A row without the attributes keeps those of the row before.
    EXPECT_NE(out.find("complete_name"), out.rfind("complete_name"));
    // Without canned answers the rows can come from the result cache alone. The trace text tells a
    // cache hit from a new query.
    session->answers.clear();
    EXPECT_NE(Traces(context, "db:GetProcedureOutParams('db', '', 'p')").find("FOUND IN CACHE."), std::string::npos);
    // A failure is remembered as well.
    EXPECT_EQ(Nodes(context, "db:GetProcedureOutParams('db', 's', 'none')"), "<out><Error/></out>\n");
    // The routine now has an answer, but the stored failure is found first and the session is not
    // asked.
    session->answers["OUT s.none"] = "<Result><Row domain_name=\"INT\" /></Result>";
    EXPECT_EQ(Nodes(context, "db:GetProcedureOutParams('db', 's', 'none')"), "<out><Error/></out>\n");
    EXPECT_EQ(Value(context, "count(db:GetProcedureParamType('x')/data_type)"), "10");
}

TEST(SessionFunctions, ConnectionStringsAsXml) {
    TransformContext context;
    SourceSession(context, kMsSql);
    Extensions ext(context);
    // Semicolons separate parameters and commas separate the values of one parameter. The first
    // value loses its outer spaces, a later one keeps its leading space. A part without an equals
    // sign or without a name is dropped, and a quoted value that holds parameters itself becomes
    // nested param elements. An empty string gives an empty text.
    struct Case {
        const char* text;
        const char* xml;
    } cases[] = {
        {"Driver=X;Server= h1 , h2;Opt",
         "<connection_string><param><name>Driver</name><value>X</value></param><param><name>Server</name><value>h1</"
         "value><value> h2</value></param></connection_string>"},
        {"A=1;B=2,3;=x;Z",
         "<connection_string><param><name>A</name><value>1</value></param><param><name>B</name><value>2</"
         "value><value>3</value></param></connection_string>"},
        {"DSN=x;Opt=\";a=1;b=2\";UID=u",
         "<connection_string><param><name>DSN</name><value>x</value></param><param><name>Opt</name><value><param><"
         "name>a</name><value>1</value></param><param><name>b</name><value>2</value></param></value></"
         "param><param><name>UID</name><value>u</value></param></connection_string>"},
        // Names and values are text, whatever they hold.
        {"A<b>=</param>&", "<connection_string><param><name>A&lt;b&gt;</name><value>&lt;/param&gt;&amp;</value></"
                           "param></connection_string>"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ext.ConnectionStr2Xml(c.text, true).str(), c.xml) << c.text;
}

TEST(SessionFunctions, ParsedConnectionStringsKeepThePasswordOnlyInTheRunFolder) {
    TransformContext context;
    SourceSession(context, kMsSql);
    // File mode, so the parsed result goes to the run folder and its path to m_globalVariables.
    context.m_bOptimizationByPerformance = false;
    // The string carries the password key twice, the second time in other case and with a space
    // before the equals sign. Neither value may show up in the traces.
    testing::StylesheetRun run =
        testing::RunTextCall(context, testing::TextCall{"count(db:ParseConnectionString($a))", {"DSN=x;PWD=s3cret;Pwd =other"}});
    EXPECT_EQ(run.output, "1");
    EXPECT_EQ(run.traces.find("s3cret"), std::string::npos) << run.traces;
    EXPECT_EQ(run.traces.find("other"), std::string::npos) << run.traces;
    const std::string path = context.m_globalVariables.at("ParsedXmlPath_MORVA_VAR_DEL_ParsedXmlPath").str();
    EXPECT_EQ(path, context.m_strRunFolder.str() + "/ParseRes.xml");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The file does hold the values, so it must be readable by its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Found in the parse cache the second time.
    const std::string again = Traces(context, "count(db:ParseConnectionString($a))", {"DSN=x;PWD=s3cret;Pwd =other"});
    EXPECT_NE(again.find("Found in map: 1"), std::string::npos) << again;
    // An empty string is refused with an error text of its own before any parsing.
    EXPECT_NE(Traces(context, "db:ParseConnectionString('')").find("Failed <Error>Empty connection string</Error>"),
              std::string::npos);
}

TEST(SessionFunctions, DynamicMarkersAndPlaceholders) {
    // The first form must fill the whole text: a question mark, digits and a question mark. Hence
    // a letter in front, missing digits or a third question mark make it fail. The SDynId and
    // EDynExp markers count wherever they stand in the text.
    struct Case {
        const char* text;
        bool dynamic;
    } cases[] = {{"?12?", true}, {"x * SDynId y", true}, {"* EDynExp", true}, {"?12", false},
                 {"??", false},  {"a?12?", false},      {"?1?2?", false},    {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckDynamicRegex(c.text), c.dynamic) << c.text;
}

TEST(SessionFunctions, WithoutASessionTheLiveFunctionsAnswerTheirFailures) {
    TransformContext context;
    // The source is a database description without a live session. Each function has to notice
    // this and give its own kind of failure: Connect an error document, text functions an empty
    // text, node functions the error node.
    context.set_SourceDatabaseInfo(testing::MakeDatabase(2));
    EXPECT_EQ(Value(context, "db:Connect('dsn', 'u', 'p')"),
              "<ConnectionError><Errors>Database session is null.</Errors></ConnectionError>");
    EXPECT_EQ(Value(context, "db:GetQuery('VQDB_QUERY_TRIGGERLIST', 's', 't')"), "");
    EXPECT_EQ(Nodes(context, "db:ExecuteQuery('SELECT 1')"), "<out><Error/></out>\n");
    EXPECT_EQ(Value(context, "db:GetObjectLevelPrivileges('TABLE', 'd', 'o', 'u')"), "");
    EXPECT_EQ(Nodes(context, "db:GetTriggerNameList('s', 't', '')"), "<out><Error/></out>\n");
    EXPECT_EQ(Value(context, "db:GetOraDirectory('D')"), "");
    EXPECT_EQ(Value(context, "db:GetObjectBodyFromDB('', 's', 'o')"), "");
}

TEST(SessionFunctions, OracleDirectoryPath) {
    TransformContext context;
    auto session = SourceSession(context, kOracle, 0, 19);
    // The schema place of the query is filled with SYS, as the call passes nothing but the
    // directory name.
    session->queryTemplates[VQDB_QUERY_DIRECTORY] = "DIR %1 %2";
    session->answers["DIR SYS D1"] = "<Result><Row path=\"/u01/dumps\" /></Result>";
    session->answers["DIR SYS D2"] = "<Result></Result>";
    EXPECT_EQ(Value(context, "db:GetOraDirectory('D1')"), "/u01/dumps");
    // Without a row there is no path to take out, and the result text itself is returned.
    EXPECT_EQ(Value(context, "db:GetOraDirectory('D2')"), "<Result></Result>");
}

} // namespace
} // namespace xsltwrap
