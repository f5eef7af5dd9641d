/*
 * Tests the XML and error texts that CXMLDatabaseInfoBuilder produces from an in-memory catalogue,
 * and then the accessors of the error record. The helpers at the top make objects, columns,
 * scripts and rows, and Catalogue wires them into a FakeCatalogueSession for the builder to read.
 * A typical test changes the session or one object, calls a Build or Get method, and compares the
 * status, the XML and the errors. The builder keeps its last XML and errors until a later call
 * replaces them, so the order of calls inside a test matters. No test shares a session with
 * another.
 */
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"

#include "datatypes/DataTypeLookups.h"
#include "dbinfoxml/testing/FakeCatalogue.h"
#include "objects/ColumnInfo.h"
#include "objects/DataTypeInfo.h"
#include "optionhost/ModelOptions.h"
#include "access/CVQDBOptionWrapper.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace XmlBuilderTesting;

namespace {

// The common start of the fixtures: WithBody, Row and Catalogue build on it. T needs a default
// constructor and the two name setters; everything else about the object stays as its constructor
// left it.
template <class T>
std::shared_ptr<T> Named(const char* schema, const char* name)
{
    auto object = std::make_shared<T>();
    object->set_SchemaName(schema);
    object->set_ObjectName(name);
    return object;
}

// The number is not read: the object is made with kind 2 whatever is passed. What the session
// serves it as depends on the slot of session->lists, or the argument of Build, that it is put
// into, so the number at the call only tells the reader which kind is meant.
std::shared_ptr<CObjectInfoT<2, IVQDBObjectInfo> > WithBody(int, const char* schema, const char* name, const char* body)
{
    auto object = Named<CObjectInfoT<2, IVQDBObjectInfo> >(schema, name);
    VQDBModelOptions::SetText(object.get(), "BodyXML", body);
    return object;
}

// Makes a script node whose element name is kept in the XMLName option, not in the object's own
// name. Nodes are nested with ChildObjects_insert, and GetSQLScript then writes the tree.
std::shared_ptr<CPlainObjectInfo> Script(const char* element, std::map<std::string, std::string> attributes)
{
    auto object = std::make_shared<CPlainObjectInfo>();
    VQDBModelOptions::SetText(object.get(), "XMLName", element);
    // Cleared first so that the node carries just the attributes given by the caller, which lets a
    // test compare the whole element.
    object->get_XMLAttributes()->clear();
    // A std::map is walked in key order, so the attributes are set as name before unique however
    // the caller lists them. The expected scripts rely on that order.
    for (const auto& [key, value] : attributes)
        object->Set_XMLAttributes_attrib(key.c_str(), value.c_str());
    return object;
}

// Size 0 selects a number column and any other size a text column. The type name is stored as
// given and does not influence the data type: Column("ID", "NUMBER", 0) gets the name NUMBER, the
// BIGINT data type and size 19, while Column("NAME", "VARCHAR2", 40) gets VARCHAR and size 40.
std::shared_ptr<CColumnInfoBase> Column(const char* name, const char* type, long size)
{
    auto column = std::make_shared<CColumnInfoBase>();
    column->get_XMLAttributes()->clear();
    column->m_SchemaName = "HR";
    column->m_ObjectName = "ORDERS";
    column->m_ColumnName = name;
    auto dataType = std::make_shared<CDataTypeInfo>();
    dataType->get_XMLAttributes()->clear();
    dataType->m_TypeName = type;
    dataType->m_DataType = VQDB::GetVQDBDataType(Vqe::U8CString(size ? "VARCHAR" : "BIGINT"));
    dataType->m_Size = size ? size : 19;
    dataType->m_SizeKnown = true;
    // Only number columns have their scale marked as known; a text column leaves both flags as
    // constructed.
    if (!size) {
        dataType->m_MinScaleKnown = dataType->m_MaxScaleKnown = true;
    }
    column->m_DataType = dataType;
    return column;
}

// The text given here is what get_XmlBody returns; the column names and values of the row stay
// empty until a test fills them.
std::shared_ptr<FakeCatalogueRow> Row(const char* body)
{
    auto row = Named<FakeCatalogueRow>("HR", "ORDERS");
    row->body = body;
    return row;
}

// One small schema with a table, view, sequence, synonym and procedure, shared between the session
// and the test. The members are shared pointers to the same objects the session lists, so a test
// can alter table or id after construction and the builder will see the change.
struct Catalogue {
    std::shared_ptr<FakeCatalogueSession> session = std::make_shared<FakeCatalogueSession>();
    std::shared_ptr<FakeTable> table = Named<FakeTable>("HR", "ORDERS");
    std::shared_ptr<CColumnInfoBase> id = Column("ID", "NUMBER", 0);

    Catalogue()
    {
        // Oracle 19.0 with no particular edition is the default for the tests. Those about another
        // DBMS overwrite this field.
        session->version = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
        auto text = std::make_shared<CDataTypeInfo>();
        text->get_XMLAttributes()->clear();
        text->m_TypeName = "varchar2";
        text->m_DataType = VQDB::GetVQDBDataType(Vqe::U8CString("VARCHAR"));
        text->m_Size = 4000;
        text->m_SizeKnown = true;
        session->dataTypes->items.push_back(text);

        table->get_XMLAttributes()->clear();
        table->Set_XMLAttributes_attrib("tablespace", "USERS");
        VQDBModelOptions::SetText(id.get(), "IsIdentity", "Yes");
        VQDBModelOptions::SetText(id.get(), "IdentityStart", "1");
        VQDBModelOptions::SetText(id.get(), "IdentityInc", "1");
        // This is 2 to the power 53. The next start value, 9007199254740993, has no exact double,
        // so the full document also shows whether the identity arithmetic stays in integers.
        VQDBModelOptions::SetText(id.get(), "IdentityMax", "9007199254740992");
        VQDBModelOptions::SetText(id.get(), "Nullable", "0");
        auto name = Column("NAME", "VARCHAR2", 40);
        name->m_DefaultValue = "'none'";
        // The keys of items are the kinds that get_Objects is asked for: 17 gives the columns, and
        // further down 26 gives the partitions. A kind with no entry yields an empty list, not an
        // error.
        table->items[17] = {id, name};
        // The ampersand has to be escaped in the attribute, otherwise the WellFormed check on the
        // full document fails.
        table->items[26] = {std::make_shared<CPartitionInfo>("RANGE", "ID", "P1", "VALUES LESS THAN (1000) & more")};
        // The foreign key, the index and the comment exist in two forms: here as rows with a ready
        // XML body, and below as child scripts of the table. A change to one form does not reach
        // the other, so keep the two in step.
        table->items[22] = {Row("<ForeignKey name=\"FK_CUSTOMER\"/>")};
        table->items[33] = {Row("<Index name=\"IX_NAME\"/>")};
        table->items[27] = {Row("<Comment text=\"Orders\"/>")};
        table->ChildObjects_insert(Script("ForeignKey", {{"name", "FK_CUSTOMER"}, {"ref_table", "CUSTOMERS"}}));
        table->ChildObjects_insert(Script("Index", {{"name", "IX_NAME"}, {"unique", "0"}}));
        // The line break matters: an XML parser turns a raw line break inside an attribute into a
        // blank, so it survives only if it is written as character references.
        table->ChildObjects_insert(Script("Comment", {{"text", "Orders of\r\nthe shop"}}));

        // The index is the kind number, and Build takes the same number as a bit: lists[2] is
        // asked for by 0x4 and lists[5] by 0x20.
        session->lists[0] = std::make_shared<InfoList>();
        session->lists[0]->items = {table};
        session->lists[2] = std::make_shared<InfoList>();
        session->lists[2]->items = {WithBody(2, "HR", "V_ORDERS", "<View schema=\"HR\" name=\"V_ORDERS\"><Text>SELECT * FROM ORDERS</Text></View>")};
        session->lists[5] = std::make_shared<InfoList>();
        session->lists[5]->items = {WithBody(5, "HR", "SEQ_ORDERS", "<Sequence schema=\"HR\" name=\"SEQ_ORDERS\" start=\"1\"/>")};
        session->lists[3] = std::make_shared<InfoList>();
        session->lists[3]->items = {WithBody(3, "PUBLIC", "ORD", "<Synonym schema=\"PUBLIC\" name=\"ORD\">CREATE SYNONYM ORD FOR HR.ORDERS </Synonym>")};
        session->lists[6] = std::make_shared<InfoList>();
        session->lists[6]->items = {WithBody(6, "HR", "ADD_ORDER", "<StoredProcedure schema=\"HR\" name=\"ADD_ORDER\"><Text>BEGIN NULL; END;</Text></StoredProcedure>")};
    }
};

// Opened in binary so that line ends inside the file are compared as they are stored. A file that
// cannot be opened gives an empty string, so the comparison fails instead of the helper.
std::string ReadFixture(const char* name)
{
    std::ifstream in(std::string(MORVANE_FIXTURES_DIR) + "/dbinfoxml/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // The golden file is written with one line feed after the XML, which the builder's text does
    // not have. Line ends at the tail are therefore dropped, however many there are.
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// Without the recover option the parser returns null for any text that is not well-formed, so the
// pointer alone is the answer. The options also keep libxml2 off the network and stop it from
// printing its messages. xmlFreeDoc accepts null, so the failed case needs no branch.
bool WellFormed(const char* text)
{
    xmlDocPtr doc = xmlReadMemory(text, static_cast<int>(strlen(text)), "doc.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    bool ok = doc != nullptr;
    xmlFreeDoc(doc);
    return ok;
}

TEST(XMLDatabaseInfoBuilder, FullDocumentOfACatalogueEqualsTheGoldenFile)
{
    Catalogue catalogue;
    CXMLDatabaseInfoBuilder builder(catalogue.session);
    // The mask sets bits 0 to 9, 11, 12 and 14 to 16. The second argument is false for whole
    // bodies and true for the names-only form.
    ASSERT_EQ(builder.Build(0x1DBFF, false), 0);
    // Set this variable to a path to have the current XML written there. The comparison below
    // still runs against the stored fixture, so the run that writes a changed file fails until
    // that file is put in the fixture's place.
    if (const char* out = std::getenv("MORVANE_WRITE_GOLDEN"))
        std::ofstream(out) << builder.get_Xml() << "\n";
    EXPECT_EQ(std::string(builder.get_Xml()), ReadFixture("catalogue_full.xml"));
    EXPECT_TRUE(WellFormed(builder.get_Xml()));
    EXPECT_STREQ(builder.get_Errors(), "<Errors></Errors>");
    // Keys, indexes and comments went back to the table.
    EXPECT_EQ(catalogue.table->handedBack[22], "<Result><ForeignKey name=\"FK_CUSTOMER\"/></Result>");
    // Build also leaves a mark on the table itself: a table with a foreign key has the TAB_WITH_FK
    // option set to 1 afterwards.
    Vqe::U8CString flag;
    VQDBModelOptions::GetText(catalogue.table.get(), "TAB_WITH_FK", flag);
    EXPECT_STREQ(flag.c_str(), "1");
    // The objects written can be asked for again.
    ASSERT_EQ(builder.BuildSequenceBody("HR", "SEQ_ORDERS"), 0);
    EXPECT_STREQ(builder.get_Xml(), "<Sequence schema=\"HR\" name=\"SEQ_ORDERS\" start=\"1\"/>");
}

// The start written is the larger of the stored start and the stored maximum plus one, so that new
// rows follow the existing ones. With start 5 and maximum 41 it is 42; with start 50 and maximum
// 41 it stays 50; with both texts empty it is 1.
TEST(XMLDatabaseInfoBuilder, IdentityStartsAbove2To53StayExact)
{
    struct Case {
        const char* start;
        const char* max;
        const char* expected;
    };
    // The first two rows give 9007199254740993, which a double would round to 9007199254740992. In
    // the last row 2.5 + 1 is 3.5, which is written as 4.
    const Case cases[] = {
        {"9007199254740993", "", "9007199254740993"},
        {"1", "9007199254740992", "9007199254740993"},
        {"5", "41", "42"},
        {"50", "41", "50"},
        {"", "", "1"},
        {"1.5", "2.5", "4"},  // not integers: the number reading of the texts
    };
    for (const Case& c : cases) {
        Catalogue catalogue;
        CXMLDatabaseInfoBuilder builder(catalogue.session);
        auto column = Column("ID", "NUMBER", 0);
        VQDBModelOptions::SetText(column.get(), "IsIdentity", "1");
        VQDBModelOptions::SetText(column.get(), "IdentityStart", c.start);
        VQDBModelOptions::SetText(column.get(), "IdentityMax", c.max);
        Vqe::U8CString out;
        ASSERT_EQ(builder.GetTableColumn(column, catalogue.table, out), 0);
        // The leading blank and the closing quote pin the whole attribute: a value of 421 would
        // not pass for an expected 42, nor would another attribute whose name ends in
        // identity_start.
        EXPECT_NE(out.str().find(std::string(" identity_start=\"") + c.expected + "\""), std::string::npos)
            << c.start << " / " << c.max << ": " << out.c_str();
    }
}

// For subtype 0 the maximum counts only if the table has rows: with none the start stays 7, with
// five and a maximum of 100 it becomes 101. For subtype 1 the stored start is kept even though
// there are rows.
TEST(XMLDatabaseInfoBuilder, Db2IdentityStartFollowsRowsAndSubtype)
{
    struct Case {
        long subtype;
        unsigned long rows;
        const char* max;
        const char* expected;
    };
    // The third case reaches the limit exactly: 999 + 1 is 1000, equal to IdentityMaxVal, and is
    // still written.
    const Case cases[] = {{0, 0, "100", "7"}, {0, 5, "100", "101"}, {0, 5, "999", "1000"}, {1, 5, "999", "7"}};
    for (const Case& c : cases) {
        Catalogue catalogue;
        catalogue.session->version = DB_VERSION_INFO{VQDB_DB_DB2, c.subtype, 11, 5};
        CXMLDatabaseInfoBuilder builder(catalogue.session);
        auto column = Column("ID", "BIGINT", 0);
        VQDBModelOptions::SetText(column.get(), "IsIdentity", "1");
        VQDBModelOptions::SetText(column.get(), "IdentityStart", "7");
        VQDBModelOptions::SetText(column.get(), "IdentityInc", "1");
        VQDBModelOptions::SetText(column.get(), "IdentityMax", c.max);
        VQDBModelOptions::SetText(column.get(), "IdentityMaxVal", "1000");
        // The row count is set as an unsigned long option on the table, not on the column, which
        // is why GetTableColumn needs both.
        CVQDBOptionWrapper::SetOptSetParam<unsigned long>(catalogue.table.get(), "RowsCount", c.rows);
        Vqe::U8CString out;
        builder.GetTableColumn(column, catalogue.table, out);
        EXPECT_NE(out.str().find(std::string(" identity_start=\"") + c.expected + "\""), std::string::npos) << out.c_str();
    }
}

TEST(XMLDatabaseInfoBuilder, NamesOnlyFormWritesEmptyElementsEscaped)
{
    Catalogue catalogue;
    auto view = Named<CObjectInfoT<2, IVQDBObjectInfo> >("H&R", "V\"1");
    view->get_XMLAttributes()->clear();
    // Replaces the items of the list the session already holds, so the view with special
    // characters in both names is the only one served.
    catalogue.session->lists[2]->items = {view};
    auto sequence = Named<CObjectInfoT<5, IVQDBObjectInfo> >("HR", "S");
    catalogue.session->lists[5]->items = {sequence};
    CXMLDatabaseInfoBuilder builder(catalogue.session);
    // 0x24 is 0x20 + 0x4, the sequences and the views. They come out as separate sections, each
    // found on its own below.
    ASSERT_EQ(builder.Build(0x24, true), 0);
    // The ids are read back from the objects and put into the expected text, so the test does not
    // depend on which numbers they have.
    int id = 0;
    VQDBModelOptions::GetInt(view.get(), "ObjectID", id);
    int sequenceId = 0;
    VQDBModelOptions::GetInt(sequence.get(), "ObjectID", sequenceId);
    std::string xml = builder.get_Xml();
    EXPECT_NE(xml.find("<Views><View id=\"" + std::to_string(id) + "\" schema=\"H&amp;R\" name=\"V&quot;1\" /></Views>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<Sequences><Sequence id=\"" + std::to_string(sequenceId) +
                       "\" schema=\"HR\" name=\"S\" restart=\"\" /></Sequences>"),
              std::string::npos)
        << xml;
    EXPECT_TRUE(WellFormed(builder.get_Xml()));
}

// A list that cannot be read does not fail Build: it returns 0, the section is left out and the
// failure goes into the errors text.
TEST(XMLDatabaseInfoBuilder, AFailedListIsRecordedWithOrWithoutASessionError)
{
    Catalogue catalogue;
    // Only the negative status counts as a failure. The 300 for the procedures adds no entry, as
    // the expected text has just the one for the views.
    catalogue.session->statuses[2] = -5;
    catalogue.session->statuses[6] = 300;
    CXMLDatabaseInfoBuilder builder(catalogue.session);
    ASSERT_EQ(builder.Build(0x44, true), 0);
    EXPECT_EQ(std::string(builder.get_Xml()).find("<Views>"), std::string::npos);
    // With no last error in the session the entry falls back to code -1 and an empty NativeInfo.
    EXPECT_STREQ(builder.get_Errors(),
                 "<Errors><ErrorInfo Code=\"-1\" Description=\"Cannot retrieve list of views.\" NativeInfo=\"\"></ErrorInfo></Errors>");

    // With a last error, its code, native text and query are used, but the description stays the
    // builder's own and not "invalid identifier". The query loses its trailing blank and has its
    // angle brackets escaped.
    catalogue.session->lastError = std::make_shared<CVQDBErrorInfoT<IVQDBErrorInfo> >(
        904, "  invalid identifier ", "ORA-00904", "SELECT <x> FROM y ");
    // The second Build starts with a fresh errors text; otherwise the entry of the first one would
    // still be in front.
    ASSERT_EQ(builder.Build(0x4, true), 0);
    EXPECT_STREQ(builder.get_Errors(),
                 "<Errors><ErrorInfo Code=\"904\" Description=\"Cannot retrieve list of views.\" NativeInfo=\"ORA-00904\">"
                 "<FailedQuery>SELECT &lt;x&gt; FROM y</FailedQuery></ErrorInfo></Errors>");
}

// When the API object reports type 2, a failed list of views gives an empty Views element. Tables
// are treated differently: their section is missing and the failure is recorded.
TEST(XMLDatabaseInfoBuilder, BackEndOfKind2TurnsListFailuresIntoEmptySections)
{
    // The session keeps only a raw pointer to this object. It is declared before the catalogue and
    // so is destroyed after it.
    struct KindTwo : CDatabaseApi {
        int type() override { return 2; }
    } api;
    Catalogue catalogue;
    catalogue.session->api = &api;
    catalogue.session->statuses[0] = -5;
    catalogue.session->statuses[2] = -5;
    CXMLDatabaseInfoBuilder builder(catalogue.session);
    ASSERT_EQ(builder.Build(0x5, true), 0);
    std::string xml = builder.get_Xml();
    EXPECT_EQ(xml.find("<Tables>"), std::string::npos);
    EXPECT_NE(xml.find("<Views></Views>"), std::string::npos);
    EXPECT_NE(std::string(builder.get_Errors()).find("Cannot retrieve list of tables."), std::string::npos);
}

TEST(XMLDatabaseInfoBuilder, EmptyTypeSetAndASessionWithoutTexts)
{
    // The plain FakeSession has no catalogue behind it. Of the five bits asked for, only the data
    // types leave a section, which is empty, together with an error entry; the root element has no
    // attributes.
    auto session = std::make_shared<VQDBTesting::FakeSession>();
    CXMLDatabaseInfoBuilder builder(session);
    ASSERT_EQ(builder.Build(0x2 | 0x400 | 0x800 | 0x2000 | (std::int64_t{1} << 20), true), 0);
    EXPECT_STREQ(builder.get_Xml(), "<DatabaseInfo ><DataTypes></DataTypes></DatabaseInfo>");
    EXPECT_STREQ(builder.get_Errors(),
                 "<Errors><ErrorInfo Code=\"-1\" Description=\"Cannot retrieve list of data types.\" NativeInfo=\"\">"
                 "</ErrorInfo></Errors>");
}

TEST(XMLDatabaseInfoBuilder, ListsFormWritesEveryKindItWasGiven)
{
    Catalogue catalogue;
    CXMLDatabaseInfoBuilder builder(catalogue.session);
    // Makes a list that exists but is empty when given null. That differs from passing nullptr to
    // Build: an empty list gives an empty section such as <Views></Views>, and a null list gives
    // no section.
    auto list = [](std::shared_ptr<IVQDBObjectInfo> object) {
        auto made = std::make_shared<InfoList>();
        if (object)
            made->items.push_back(object);
        return made;
    };
    auto account = WithBody(4, "", "SCOTT", "<UserAccount name=\"SCOTT\"/>");
    auto udt = WithBody(12, "HR", "ADDRESS", "<UserDefinedType name=\"ADDRESS\"/>");
    auto exception = WithBody(15, "HR", "E1", "<Exception name=\"E1\"/>");
    auto event = WithBody(16, "HR", "EV", "<Event name=\"EV\"/>");
    // The lists are told apart by position alone. The null ones in between matter to the check
    // below, which expects the sections to follow each other with nothing between them.
    ASSERT_EQ(builder.Build(nullptr, list(nullptr), nullptr, nullptr, nullptr, nullptr, list(account), nullptr,
                            list(udt), nullptr, list(exception), list(event), false),
              0);
    std::string xml = builder.get_Xml();
    EXPECT_NE(xml.find("<Views></Views><UserAccounts><UserAccount name=\"SCOTT\"/></UserAccounts>"
                       "<UserDefinedTypes><UserDefinedType name=\"ADDRESS\"/></UserDefinedTypes>"
                       "<Exceptions><Exception name=\"E1\"/></Exceptions><Events><Event name=\"EV\"/></Events></DatabaseInfo>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(xml.find("<Tables>"), std::string::npos);
}

TEST(XMLDatabaseInfoBuilder, TypeFormRefusesKindsWithoutLists)
{
    Catalogue catalogue;
    CXMLDatabaseInfoBuilder builder(catalogue.session);
    Vqe::U8CString out;
    EXPECT_EQ(builder.GetObjects(17, out, true, "%", "%"), -1);
    EXPECT_EQ(builder.GetObjects(-1, out, true, "%", "%"), -1);
    EXPECT_EQ(builder.GetObjects(10, out, true, "%", "%"), 0);
    // Three calls but one cache request: the kinds 17 and -1 are turned down before the session is
    // asked. Kind 10 has no objects here and still succeeds.
    EXPECT_EQ(catalogue.session->cacheCalls, 1);
}

TEST(XMLDatabaseInfoBuilder, DependencyWritersCheckTheKind)
{
    Catalogue catalogue;
    CXMLDatabaseInfoBuilder builder(catalogue.session);
    auto procedure = Named<FakeProcedure>("HR", "P");
    // The dependency is an object of kind 0, yet it is written as a StoredProcedure element, so
    // the element name does not come from the dependency's own kind.
    procedure->dependencies->items = {Named<CObjectInfoT<0, IVQDBObjectInfo> >("HR", "A&B")};
    Vqe::U8CString out;
    EXPECT_EQ(builder.GetStoredProcedureDependencies(procedure, out), 0);
    EXPECT_STREQ(out.c_str(), "<StoredProcedure schema=\"HR\" name=\"A&amp;B\"/>");
    // A view asked for as a procedure has no dependency list: a failure, not a crash.
    auto view = Named<FakeView>("HR", "V");
    EXPECT_LT(builder.GetStoredProcedureDependencies(view, out), 0);
    EXPECT_LT(builder.GetFunctionDependencies(procedure, out), 0);
    // A view without dependencies is a success with an empty text, unlike the wrong kind above,
    // which gives a negative status.
    EXPECT_EQ(builder.GetViewDependencies(view, out), 0);
    EXPECT_STREQ(out.c_str(), "");
    // A positive status from the object is passed on to the caller unchanged.
    procedure->status = 300;
    EXPECT_EQ(builder.GetStoredProcedureDependencies(procedure, out), 300);
}

TEST(XMLDatabaseInfoBuilder, SynonymTargetsAreReadFromTheBodyAndQuotedInTheQuery)
{
    struct Case {
        const char* body;
        const char* schema;
        const char* name;
    };
    const Case cases[] = {
        {"CREATE SYNONYM S FOR HR.ORDERS tail", "HR", "ORDERS"},
        {"CREATE SYNONYM S FOR ORDERS", "ORDER", ""},
        {"create synonym S for HR.ORDERS", "keep", "keep"},
    };
    Catalogue catalogue;
    CXMLDatabaseInfoBuilder builder(catalogue.session);
    for (const Case& c : cases) {
        auto synonym = WithBody(3, "PUBLIC", "S", c.body);
        // Both outputs start as "keep" to show whether they were written. In the lower-case body
        // the target is not recognised, and the call returns 0 with both left as they were.
        Vqe::U8CString schema("keep"), name("keep"), a, b;
        EXPECT_EQ(builder.GetSynonymRefObject(synonym, schema, name, a, b), 0);
        EXPECT_STREQ(schema.c_str(), c.schema) << c.body;
        EXPECT_STREQ(name.c_str(), c.name) << c.body;
    }
    // The schema part contains quotes. The fake's GetQuery pastes names in as it gets them, so the
    // doubled quotes in the recorded query are the builder's work.
    auto hostile = WithBody(3, "PUBLIC", "S", "CREATE SYNONYM S FOR X'OR'1'='1.T");
    catalogue.session->answer = "<Row object_type=\"view\"/>";
    enVQDB_DATABASE_OBJECT type;
    EXPECT_EQ(builder.GetSynonymRefObjectType(hostile, type), 0);
    // The answer "view" in lower case is mapped to 2, the kind under which views are listed. A
    // type name with no matching kind, such as INDEX, gives -1 both as status and as type.
    EXPECT_EQ(type, 2);
    // An ASSERT and not an EXPECT, because the next line indexes the vector and must not run when
    // it is empty.
    ASSERT_EQ(catalogue.session->queries.size(), 1u);
    EXPECT_EQ(catalogue.session->queries[0], "SELECT object_type FROM objects WHERE owner = 'X''OR''1''=''1' AND name = 'T'");
    catalogue.session->answer = "<Row object_type=\"INDEX\"/>";
    EXPECT_EQ(builder.GetSynonymRefObjectType(hostile, type), -1);
    EXPECT_EQ(type, -1);
}

TEST(XMLDatabaseInfoBuilder, ScriptsPartitionsAndRows)
{
    Catalogue catalogue;
    CXMLDatabaseInfoBuilder builder(catalogue.session);
    auto parent = Script("Index", {{"name", "IX"}, {"unique", "1"}});
    parent->ChildObjects_insert(Script("Column", {{"name", "A\nB"}}));
    Vqe::U8CString out;
    builder.GetSQLScript(parent, nullptr, out);
    // NeedDepend is added by the writer to parent and child alike. The line feed in the child's
    // name becomes &#xA; and an element without children still gets a separate end tag.
    EXPECT_STREQ(out.c_str(), "<Index NeedDepend=\"1\" name=\"IX\" unique=\"1\" ><Column NeedDepend=\"1\" name=\"A&#xA;B\" ></Column></Index>");
    builder.GetSQLScript(Script("", {}), nullptr, out);
    EXPECT_STREQ(out.c_str(), "< ></>");

    // A null partition is refused with -1, while a default constructed one is written with all
    // four attributes present and empty.
    EXPECT_EQ(builder.GetTablePartition(nullptr, nullptr, out), -1);
    builder.GetTablePartition(std::make_shared<CPartitionInfo>(), nullptr, out);
    EXPECT_STREQ(out.c_str(), "<Partition partition_type=\"\" partition_column=\"\" partition_name=\"\" partition_text=\"\" />");

    auto row = Row("");
    // Two names but one value: the column without a value is written with an empty one.
    row->names = {"NAME  ", "KIND"};
    row->values = {"PK  "};
    builder.GetTableExecuteDatabase(row, out);
    EXPECT_STREQ(out.c_str(), "<Row NAME  =\"PK  \" KIND=\"\" />");
    // The builder already exists when the version changes, and the next call follows the new one.
    // Trailing blanks of names and values are kept for Oracle and removed for Firebird.
    catalogue.session->version = DB_VERSION_INFO{VQDB_DB_FIREBIRD, -1, 3, 0};
    builder.GetTableExecuteDatabase(row, out);
    EXPECT_STREQ(out.c_str(), "<Row NAME=\"PK\" KIND=\"\" />");
}

// Looking a table up by name works only on tables the builder has already listed. Before that the
// call returns 0 with an empty XML and no error, so the status alone does not tell a caller that
// the table was not found.
TEST(XMLDatabaseInfoBuilder, TableColumnsByNameNeedAnEarlierListing)
{
    Catalogue catalogue;
    CXMLDatabaseInfoBuilder builder(catalogue.session);
    EXPECT_EQ(builder.BuildTableColumns("HR", "ORDERS"), 0);
    EXPECT_STREQ(builder.get_Xml(), "");
    EXPECT_STREQ(builder.get_Errors(), "<Errors></Errors>");
    Vqe::U8CString out;
    builder.GetObjects(0, out, true, "%", "%");
    EXPECT_EQ(builder.BuildTableColumns("HR", "ORDERS"), 0);
    // Searching backwards from position 0 can match only at the very start, so this is a "begins
    // with" check that leaves the rest of the columns open.
    EXPECT_EQ(std::string(builder.get_Xml()).rfind("<Columns><Column  name=\"ID\"", 0), 0u) << builder.get_Xml();
}

TEST(XMLDatabaseInfoBuilder, DelimitedForms)
{
    Catalogue catalogue;
    CXMLDatabaseInfoBuilder builder(catalogue.session);
    auto table = Named<FakeTable>("HR", "T");
    table->get_XMLAttributes()->clear();
    Vqe::U8CString out;
    builder.GetTableStr(table, out, false);
    // Every value follows its marker directly, and an empty value shows as two markers side by
    // side, as after __VQ_DELIM_TABLE_ID__.
    EXPECT_STREQ(out.c_str(), "__VQ_DELIM_TABLE_ID____VQ_DELIM_SCHEMA__HR__VQ_DELIM_TABLE_NAME__T");
    auto column = Column("C", "VARCHAR2", 10);
    VQDBModelOptions::SetText(column.get(), "IsIdentity", "1");
    table->items[17] = {column};
    builder.GetColumnsStr(table, out);
    // The markers are compared letter for letter, LENGHT and DELIMETR included. The identity
    // column has no start, increment or maximum, so those three are empty, and the type name
    // VARCHAR2 appears apart from the type VARCHAR.
    EXPECT_EQ(out.str().rfind("__VQ_DELIM_COLUMN____VQ_DELIMETR_COLUMN_NAME__C__IDENTITY_START____IDENTITY_INC____IDENTITY_MAX__"
                              "__DATATYPE_NAME__VARCHAR2__TYPE__VARCHAR__LENGHT__10",
                              0),
              0u)
        << out.c_str();
    // This row has no column names, no values and a body without attributes, and gives an empty
    // text.
    table->items[21] = {Row("<PrimaryKey/>")};
    builder.PrimaryKeysStr(table, out);
    EXPECT_STREQ(out.c_str(), "");
}

// A size of 0 only asks for the length, so the buffer may be null: "abcd" gives 4. With a size of
// 4 there is room for three characters and the terminator, and the length reports the 3 copied.
// The length pointer is required; without it the call returns -1.
TEST(ErrorAndPartitionRecords, TextsFollowTheAccessorRule)
{
    CVQDBErrorInfoT<IVQDBErrorInfo> error(7, "abcd");
    unsigned long length = 0;
    EXPECT_EQ(error.get_Description(nullptr, 0, &length), 0);
    EXPECT_EQ(length, 4u);
    char buffer[8] = {};
    error.get_Description(buffer, 4, &length);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(error.get_Description(buffer, 4, nullptr), -1);
    EXPECT_EQ(error.get_Code(nullptr), -4);
    CVQDBErrorInfoT<IVQDBErrorInfo> fresh;
    // Preset to 1 so that the 0 read back must have come from the record.
    long code = 1;
    fresh.get_Code(&code);
    EXPECT_EQ(code, 0);
}

} // namespace
