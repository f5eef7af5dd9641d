// The node classes of the object tree: counting, paths and search, copies,
// the folder, schema and object builders and the elements they write.
#include "model/DMColumn.h"
#include "model/DMDataType.h"
#include "model/DMDatabase.h"
#include "model/DMObject.h"
#include "model/DMRootObject.h"
#include "model/DMSchema.h"
#include "model/DMTable.h"
#include "model/testing/ModelTestSupport.h"
#include "connector/DBConnector.h"
#include "shell/DMWizard.h"

#include <QDomDocument>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;
using A = DMAbstractObject;

namespace {

// Gives these tests their own suite name and takes its set-up from ModelTest.
class Nodes : public ModelTest {};

QDomElement element(QDomDocument& document, const QString& xml)
{
    // EXPECT is used because a gtest ASSERT needs a function returning void. After a parse failure
    // the test goes on with whatever element the document has. Each call replaces the content of
    // the caller's document.
    EXPECT_TRUE(document.setContent(xml)) << xml.toStdString();
    return document.documentElement();
}

QString attr(DMAbstractObject* node, A::DMAttributes slot)
{
    return node->attribute(slot).toString();
}

} // namespace

// Follows one small tree through adding, removing, searching and clearing. The object count of
// each ancestor must move together with the tables, so most steps check the count at the root as
// well.
TEST_F(Nodes, CountsPathsAndSearch)
{
    DMModelRootObject root(static_cast<DMAbstractObject*>(nullptr));
    DMDatabase* database = root.dmDatabase();
    // Declared after root and therefore destroyed before it, so the database goes while its parent
    // still exists.
    std::unique_ptr<DMDatabase> owned(database); // the root does not own it
    auto* folder = new DMRootObject("Tables", typed({{"HR", {row("EMPLOYEES")}}}), database);
    DMAbstractObject* hr = folder->childAt(0);
    ASSERT_NE(hr, nullptr);
    EXPECT_EQ(root.objectsCount(), 1);
    // The constructor attaches the table to its parent and counts it, which takes every ancestor
    // from 1 to 2 without a call to addChild.
    auto* table = new DMTable(row("JOBS"), hr);
    for (DMAbstractObject* node : {static_cast<A*>(&root), static_cast<A*>(database), static_cast<A*>(folder), hr})
        EXPECT_EQ(node->objectsCount(), 2);
    // The table is already a child, so adding it again is refused and the count stays at 2 instead
    // of rising to 3.
    EXPECT_FALSE(hr->addChild(table));
    EXPECT_EQ(root.objectsCount(), 2);
    EXPECT_TRUE(hr->removeChild(table));
    for (DMAbstractObject* node : {static_cast<A*>(&root), static_cast<A*>(database), static_cast<A*>(folder), hr})
        EXPECT_EQ(node->objectsCount(), 1);
    EXPECT_EQ(table->parent(), nullptr);
    // Once removed, the node has no parent that could free it, so the test has to.
    delete table;

    // A path starts at the folder, not at the database, and joins the names with line breaks. find
    // takes the same form from the database: it forgives a trailing separator, compares case
    // exactly and finds nothing for an empty path.
    EXPECT_EQ(folder->uniquePath(), "Tables");
    EXPECT_EQ(hr->childAt(0)->uniquePath(), "Tables\nHR\nEMPLOYEES");
    EXPECT_EQ(database->find("", 0), nullptr);
    EXPECT_EQ(database->find("Tables", 0), folder);
    EXPECT_EQ(database->find("Tables\n", 0), folder);
    EXPECT_EQ(database->find("Tables\nHR\nEMPLOYEES", 0), hr->childAt(0));
    EXPECT_EQ(database->find("Tables\nhr", 0), nullptr);
    // Equal names are allowed side by side, but their paths are equal too, so the second table
    // cannot be reached through find.
    new DMTable(row("EMPLOYEES"), hr);
    EXPECT_EQ(database->find("Tables\nHR\nEMPLOYEES", 0), hr->childAt(0)) << "the first of two equal names";
    EXPECT_EQ(hr->childAt(5), nullptr);
    EXPECT_EQ(hr->childAt(-1), nullptr);
    EXPECT_EQ(hr->childAt(1)->row(), 1);
    EXPECT_EQ(hr->childAt(1)->columnCount(), 1);
    EXPECT_EQ(hr->columnCount(), 2);
    // Counts nodes of every level below the root: the database, the folder, the schema and two
    // tables make 5, while objectsCount sees just the two tables.
    EXPECT_EQ(root.childsCount(true), 5);

    // Clearing a folder takes the objects below its schemas out of every
    // ancestor's count.
    folder->clear();
    EXPECT_EQ(root.objectsCount(), 0);
    EXPECT_EQ(database->objectsCount(), 0);
}

// A copy either takes everything or follows a second tree that names what to keep. The copied
// counts must describe the copy and not its source.
TEST_F(Nodes, CopiesAndFilteredDeepCopy)
{
    DMTable table(row("T"), nullptr);
    DMView view(row("V"), nullptr);
    table.setAttribute(A::AttrTargetName, "T2");
    view.copyData(&table);
    // The view keeps V, the target name it got from its own source name, because a table's data
    // does not apply to it.
    EXPECT_EQ(attr(&view, A::AttrTargetName), "V") << "copies only between nodes of one type";

    DbStruct read;
    QList<DbObject> hr, sales;
    // Five objects in HR and seven in SALES give the 12 below; the uneven numbers let a mixed-up
    // schema show in the counts.
    for (int i = 0; i < 5; ++i)
        hr << row(QString("H%1").arg(i));
    for (int i = 0; i < 7; ++i)
        sales << row(QString("S%1").arg(i));
    read["Tables"] = typed({{"HR", hr}, {"SALES", sales}});
    DMDatabase source(read, nullptr);
    EXPECT_EQ(source.objectsCount(), 12);

    DbStruct chosen;
    chosen["Tables"] = typed({{"HR", {row("H1"), row("H3")}}});
    DMDatabase filter(chosen, nullptr);
    // The copy has no parent, so the unique_ptr owns it. The filter names H1 and H3 only, which
    // leaves 2 of the 12 objects and drops the SALES schema entirely instead of keeping it empty.
    std::unique_ptr<DMAbstractObject> copy(source.deepCopy(nullptr, &filter));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->objectsCount(), 2);
    DMAbstractObject* folder = copy->find("Tables", 0);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->objectsCount(), 2);
    EXPECT_EQ(folder->childsCount(false), 1);
    EXPECT_EQ(copy->find("Tables\nHR", 0)->objectsCount(), 2);
    EXPECT_EQ(copy->find("Tables\nSALES", 0), nullptr);

    // Without a filter the whole tree is copied, so both the objects and the nodes of all levels
    // must match the source.
    std::unique_ptr<DMAbstractObject> whole(source.deepCopy(nullptr, nullptr));
    EXPECT_EQ(whole->objectsCount(), 12);
    EXPECT_EQ(whole->childsCount(true), source.childsCount(true));
}

// Types 2 to 11 give a node that reports the same type, 12 gives one that reports type 3, and the
// other numbers tried give null, which the loop reads as 0.
TEST_F(Nodes, FactoryMakesTheClassOfEachType)
{
    const struct {
        int type;
        int made; // 0: none
    } cases[] = {{0, 0},  {1, 0},  {2, 2},   {3, 3},   {4, 4},  {5, 5},  {6, 6}, {7, 7},
                 {8, 8},  {9, 9},  {10, 10}, {11, 11}, {12, 3}, {13, 0}, {14, 0}, {-1, 0}};
    for (const auto& c : cases) {
        std::unique_ptr<DMAbstractObject> node(DMObjectFactory::Create(c.type, nullptr));
        EXPECT_EQ(node ? node->type() : 0, c.made) << c.type;
    }
    DMRootObject folder(static_cast<DMAbstractObject*>(nullptr));
    // The result is not kept because the folder given as parent has taken the node as its child.
    // Code that needs the object count to include such a node has to see to that itself.
    DMObjectFactory::Create(9, &folder);
    EXPECT_EQ(folder.childsCount(false), 1);
    EXPECT_EQ(folder.objectsCount(), 0) << "the factory attaches without counting";
}

// Runs the operations that reach through the whole database: order of folders, target schema, omit
// flag and the summary of counts.
TEST_F(Nodes, DatabaseMassOperationsAndSelectionInfo)
{
    DbStruct read;
    read["Tables"] = typed({{"dbo", {row("a"), row("b"), row("c")}}});
    read["Views"] = typed({{"", {row("v1"), row("v2")}}});
    // A folder without objects is still a folder: containsRootType finds it, and the summary below
    // lists it with 0.
    read["Stored Procedures"] = typed({});
    DMDatabase database(read, nullptr);
    database.sort();
    EXPECT_TRUE(database.containsRootType("Stored Procedures"));
    EXPECT_FALSE(database.containsRootType("stored procedures"));
    EXPECT_EQ(attr(database.childAt(0), A::AttrName), "Tables") << "folders in the object-type order";

    DMSchema* dbo = database.schemas().value(0);
    ASSERT_NE(dbo, nullptr);
    // The new name goes to the schema and on to the objects in it. An empty name puts the source
    // name dbo back in both places instead of leaving them empty.
    database.replaceSchemaName("NEW");
    EXPECT_EQ(attr(dbo, A::AttrTargetName), "NEW");
    EXPECT_EQ(attr(dbo->childAt(0), A::AttrTargetSchema), "NEW");
    database.replaceSchemaName("");
    EXPECT_EQ(attr(dbo, A::AttrTargetName), "dbo");
    EXPECT_EQ(attr(dbo->childAt(2), A::AttrTargetSchema), "dbo");
    database.omitSchemaName("yes");
    EXPECT_EQ(attr(dbo->childAt(1), A::AttrOmitSchema), "yes");

    // Made on the heap so that it can be deleted while the database, a local variable, lives on.
    // The root must detach the database and not delete it.
    DMModelRootObject* root = new DMModelRootObject(&database);
    const QList<QPair<QString, int>> info = root->getSelectionInfo();
    // The total is 3 tables plus 2 views. Queries is listed with 0 although the database was built
    // without such a folder.
    const QList<QPair<QString, int>> expected = {
        {"Total", 5}, {"Queries", 0}, {"Tables", 3}, {"Views", 2}, {"Stored Procedures", 0}};
    EXPECT_EQ(info, expected);
    delete root;
    EXPECT_EQ(database.parent(), nullptr);
    EXPECT_EQ(database.objectsCount(), 5) << "the database node survives its root";
}

// Known texts turn into a number and read back unchanged. The match is exact: Table gives 4, while
// table is unknown and gives 0 with an empty text.
TEST_F(Nodes, SubtypeTextsOfObjects)
{
    DMTable table(row("CUSTOMER"), nullptr);
    const struct {
        const char* text;
        int subtype;
        const char* readBack;
    } cases[] = {{"Table", 4, "Table"},       {"table", 0, ""},          {"Physical File", 3, "Physical File"},
                 {"bitemporal", 8, "bitemporal"}, {"Logical File", 1, "Logical File"}, {"", 0, ""}};
    // The kind and the table's type are one subtype, set through either.
    for (const A::DMAttributes set : {A::AttrTableKind, A::AttrTableType}) {
        for (const auto& c : cases) {
            // Starting each case from a known kind shows that an unknown or empty text really
            // clears the subtype and does not just leave it alone.
            table.setAttribute(A::AttrTableKind, "Logical File");
            table.setAttribute(set, c.text);
            EXPECT_EQ(table.catalogueRow().subtype, c.subtype) << c.text;
            EXPECT_EQ(attr(&table, A::AttrTableKind), c.readBack) << c.text;
            EXPECT_EQ(attr(&table, A::AttrTableType), c.readBack) << c.text;
        }
    }
    DMObject plain(row("X", Overloaded), nullptr);
    EXPECT_EQ(attr(&plain, A::AttrTableKind), "") << "kind 5 has no text";
}

// The target rule of every object element, as a table: where the object
// lies, its names and flag, and the attributes written.
TEST_F(Nodes, TargetRuleOfObjectElements)
{
    const struct {
        const char* schema; // empty: directly under the folder
        const char* targetSchema;
        const char* targetName;
        const char* omit;
        const char* expected;
    } cases[] = {
        {"", "", "t1", "no", R"x(<Table name="t1" rows_search="" rows_search_using="0"/>)x"},
        {"", "", "T1", "no", R"x(<Table name="t1" target_name="T1" rows_search="" rows_search_using="0"/>)x"},
        {"dbo", "dbo", "t1", "no", R"x(<Table schema="dbo" name="t1" rows_search="" rows_search_using="0"/>)x"},
        {"dbo", "dbo", "T1", "no",
         R"x(<Table schema="dbo" name="t1" target_schema="dbo" target_name="T1" rows_search="" rows_search_using="0"/>)x"},
        {"dbo", "sales", "t1", "no",
         R"x(<Table schema="dbo" name="t1" target_schema="sales" target_name="t1" rows_search="" rows_search_using="0"/>)x"},
        {"dbo", "sales", "t1", "YES", R"x(<Table schema="dbo" name="t1" rows_search="" rows_search_using="0"/>)x"},
        {"dbo", "sales", "T1", "Yes",
         R"x(<Table schema="dbo" name="t1" target_name="T1" rows_search="" rows_search_using="0"/>)x"},
        {"dbo", "", "", "no", R"x(<Table schema="dbo" name="t1" target_name="" rows_search="" rows_search_using="0"/>)x"},
    };
    for (const auto& c : cases) {
        DMDatabase database(nullptr);
        DbStruct read;
        read["Tables"] = typed({{c.schema, {row("t1")}}});
        database.build(read);
        // An object without a schema hangs directly under the folder, so its path has two parts
        // instead of three.
        DMAbstractObject* table = database.find(QString(c.schema).isEmpty() ? "Tables\nt1" : QString("Tables\n%1\nt1").arg(c.schema), 0);
        ASSERT_NE(table, nullptr) << c.expected;
        table->setAttribute(A::AttrTargetSchema, c.targetSchema);
        table->setAttribute(A::AttrTargetName, c.targetName);
        table->setAttribute(A::AttrOmitSchema, c.omit);
        EXPECT_EQ(written(table), c.expected);
    }
}

// Here writing a view also changes it: the quoted name is stored in the node. The second write
// therefore finds a name that is already quoted and must leave it alone.
TEST_F(Nodes, SqlServerDottedNamesAreQuotedOnce)
{
    // The source has to be set before the folders are built, because a table takes its quoted name
    // at construction.
    setSource(VQDB_DB_MSSQL);
    DMRootObject folder("Views", typed({{"", {row("a.b"), row("plain")}}}), nullptr);
    DMAbstractObject* dotted = folder.childAt(0);
    const std::string first = written(dotted);
    // The target name holds plain quotation marks; they appear as entities because the text is an
    // XML attribute.
    EXPECT_EQ(first, R"x(<View name="a.b" target_name="&quot;a.b&quot;"/>)x");
    EXPECT_EQ(attr(dotted, A::AttrTargetName), "\"a.b\"") << "the node keeps the quoted name";
    EXPECT_EQ(written(dotted), first) << "a second write does not quote again";
    EXPECT_EQ(written(folder.childAt(1)), R"x(<View name="plain"/>)x");

    // A table is quoted when it is made; a procedure never.
    DMRootObject tables("Tables", typed({{"", {row("x.y")}}}), nullptr);
    EXPECT_EQ(attr(tables.childAt(0), A::AttrTargetName), "\"x.y\"");
    DMRootObject procedures("Stored Procedures", typed({{"", {row("p.q")}}}), nullptr);
    EXPECT_EQ(written(procedures.childAt(0)), R"x(<StoredProcedure name="p.q" specific_name="p.q"/>)x");

    // The same dotted view name is left unquoted for PostgreSQL, so the rule depends on the
    // source.
    setSource(VQDB_DB_POSTGRESQL);
    DMRootObject other("Views", typed({{"", {row("c.d")}}}), nullptr);
    EXPECT_EQ(written(other.childAt(0)), R"x(<View name="c.d"/>)x");
}

// Writing a view and making a table both need the connector and throw without it. Databases and
// empty folders can be made without one, which lets the test build a parent for the failing table.
TEST_F(Nodes, WritersNeedTheConnector)
{
    // The folder and its view are made while the connector still exists, so the exception below
    // can come only from writing.
    DMRootObject folder("Views", typed({{"", {row("v")}}}), nullptr);
    delete DMWizard::m_dbConnector;
    // The pointer is static and is not cleared by delete; left as it was, the code under test
    // would use freed memory instead of finding null.
    DMWizard::m_dbConnector = nullptr;
    EXPECT_THROW(written(folder.childAt(0)), Vqe::MorvaneError);
    EXPECT_THROW(DMTable(row("t"), nullptr), Vqe::MorvaneError);
    DMDatabase holder(nullptr);
    auto* tables = new DMRootObject("Tables", DbStruct::DbTypedObjectData{}, &holder);
    // When a constructor throws, C++ destroys the finished base part and frees the memory. An
    // entry left in the folder would then point to nothing, so both the child list and the count
    // must be back at 0.
    EXPECT_THROW(new DMTable(row("t"), tables), Vqe::MorvaneError);
    EXPECT_EQ(tables->childsCount(false), 0) << "a table that could not be made leaves no dangling child";
    EXPECT_EQ(holder.objectsCount(), 0);
    // The static pointer outlives the test, so a connector is put back. The checks above are
    // EXPECT, which lets this line run even if one of them fails.
    DMWizard::m_dbConnector = new DBConnector(nullptr);
}

// Each element is read, checked in its catalogue form and written again. A trigger with a table
// becomes an overload named after both, so trg on t1 is trg_t1 with display name (t1), and its own
// specific name is ignored. An object type of 300 comes back as 44, which is 300 - 256, the part
// that fits into eight bits. One that is not a number becomes 0 and is not written.
TEST_F(Nodes, OverloadsTriggersProceduresAndViewsReadBack)
{
    QDomDocument document;
    const struct {
        const char* folder;
        const char* xml;
        int type;
        const char* unique;
        const char* display;
        int subtype;
        const char* rewritten;
    } cases[] = {
        {"Functions", R"x(<Function name="f" specific_name="f_2" display_name="(2)"/>)x", 6, "f_2", "(2)", 5,
         R"x(<Function name="f" specific_name="f_2" display_name="(2)"/>)x"},
        {"Triggers", R"x(<Trigger name="trg" table="t1"/>)x", 8, "trg_t1", "(t1)", 5,
         R"x(<Trigger name="trg" table="t1"/>)x"},
        {"Triggers", R"x(<Trigger name="solo"/>)x", 8, "solo", "", 0, R"x(<Trigger name="solo"/>)x"},
        {"Triggers", R"x(<Trigger name="trg" specific_name="s" table="t2"/>)x", 8, "trg_t2", "(t2)", 5,
         R"x(<Trigger name="trg" table="t2"/>)x"},
        {"Sequences", R"x(<Sequence name="s" object_type="300"/>)x", 5, "s", "", 44, R"x(<Sequence name="s" object_type="44"/>)x"},
        {"Sequences", R"x(<Sequence name="s" object_type="x"/>)x", 5, "s", "", 0, R"x(<Sequence name="s"/>)x"},
        {"Java", R"x(<Jav name="cls"/>)x", 5, "cls", "", 0, R"x(<Jav name="cls"/>)x"},
    };
    for (const auto& c : cases) {
        // An XML tag cannot contain a space but a folder name can, so the text is parsed without
        // spaces and the element gets its real name afterwards. A new case with such a folder name
        // works unchanged.
        const QString xml = QString("<%1>%2</%1>").arg(QString(c.folder).remove(' '), c.xml);
        QDomElement folderElement = element(document, xml);
        folderElement.setTagName(c.folder);
        DMRootObject folder(folderElement, nullptr);
        DMAbstractObject* node = folder.childAt(0);
        ASSERT_NE(node, nullptr) << c.xml;
        EXPECT_EQ(node->type(), c.type) << c.xml;
        EXPECT_EQ(node->uniqueName(), c.unique) << c.xml;
        EXPECT_EQ(node->catalogueRow().displayName, c.display) << c.xml;
        EXPECT_EQ(node->catalogueRow().subtype, c.subtype) << c.xml;
        EXPECT_EQ(written(node), c.rewritten) << c.xml;
        EXPECT_EQ(folder.objectsCount(), 1);
    }

    // A catalogue trigger without schemas is an overload, written as one.
    DMRootObject listed("Triggers", typed({{"", {row("trg", Overloaded, "trg_t1", "(t1)", "t1")}}}), nullptr);
    EXPECT_EQ(listed.childAt(0)->type(), 8);
    EXPECT_EQ(written(listed.childAt(0)), R"x(<Trigger name="trg" specific_name="trg_t1" display_name="(t1)"/>)x");
    // Under a schema the same catalogue row is written with its table instead of its specific and
    // display names, so the form depends on where the trigger lies.
    DMRootObject underSchema("Triggers", typed({{"s", {row("trg", Overloaded, "trg_t1", "(t1)", "t1")}}}), nullptr);
    EXPECT_EQ(written(underSchema.childAt(0)->childAt(0)), R"x(<Trigger schema="s" name="trg" table="t1"/>)x");
    EXPECT_EQ(attr(underSchema.childAt(0)->childAt(0), A::AttrTriggerTable), "t1");
}

// Checks the name-to-target maps that procedures and views carry, and what becomes of them when
// the object is written or copied.
TEST_F(Nodes, ParameterAndColumnMaps)
{
    QDomDocument document;
    QDomElement procedures = element(document, R"x(<StoredProcedures>
        <StoredProcedure schema="s" name="p" display_name="(1)">
            <Parameters><Parameter name="p1" target="t1"/><Parameter name="p2" target="x"/><Parameter name="p2" target="t2"/></Parameters>
        </StoredProcedure></StoredProcedures>)x");
    // The folder is known by its name with the space, which the parsed text could not contain.
    procedures.setTagName("Stored Procedures");
    DMRootObject folder(procedures, nullptr);
    auto* procedure = dynamic_cast<DMStoredProcedure*>(folder.childAt(0)->childAt(0));
    ASSERT_NE(procedure, nullptr);
    // The parameter p2 occurs twice and the later target, t2, replaces x.
    EXPECT_EQ(procedure->parameters(), (QHash<QString, QString>{{"p1", "t1"}, {"p2", "t2"}}));
    EXPECT_FALSE(procedure->isOverloadedObject());
    // The missing specific name is filled with the plain name. The parameters are held in a QHash,
    // which has no fixed order, so this exact text also needs the writer to put p1 before p2.
    EXPECT_EQ(written(procedure), std::string(R"x(<StoredProcedure schema="s" name="p" specific_name="p" display_name="(1)">
    <Parameters>
        <Parameter name="p1" target="t1"/>
        <Parameter name="p2" target="t2"/>
    </Parameters>
</StoredProcedure>)x"));
    DMStoredProcedure copy(static_cast<DMAbstractObject*>(nullptr));
    copy.copyData(procedure);
    EXPECT_EQ(copy.parameters().size(), 2);
    EXPECT_EQ(copy.catalogueRow().displayName, "(1)") << "the copy keeps the row a slot cannot carry";

    QDomElement views = element(document, R"x(<Views><View name="v"><Columns/></View></Views>)x");
    DMRootObject viewFolder(views, nullptr);
    auto* view = dynamic_cast<DMView*>(viewFolder.childAt(0));
    ASSERT_NE(view, nullptr);
    // An empty list of columns leaves no trace: the map is empty and the view is written without
    // the element.
    EXPECT_TRUE(view->columnTargets().isEmpty());
    EXPECT_EQ(written(view), R"x(<View name="v"/>)x");

    // A query has a fixed name and writes nothing. Its target schema is an invalid QVariant, not
    // an empty text.
    DMQuery query(nullptr);
    EXPECT_EQ(attr(&query, A::AttrName), "Query");
    EXPECT_EQ(written(&query), "");
    EXPECT_EQ(query.attribute(A::AttrTargetSchema), QVariant());
}

// Covers the two levels above the objects: how a folder orders its children and names their
// elements, and how a schema passes its settings on.
TEST_F(Nodes, FoldersAndSchemas)
{
    DMRootObject procedures("Stored Procedures", typed({{"HR", {row("p")}}, {"hr", {row("q")}}, {"", {row("r")}}}), nullptr);
    EXPECT_EQ(attr(&procedures, A::AttrTypeTag), "StoredProcedures");
    ASSERT_EQ(procedures.childsCount(false), 3);
    EXPECT_EQ(procedures.childAt(0)->type(), 7) << "objects without schema first (empty key)";
    // The keys sort by character code, so the empty one comes first and HR stands before hr. The
    // two spellings stay separate schemas.
    EXPECT_EQ(attr(procedures.childAt(1), A::AttrName), "HR") << "upper case before lower case";
    EXPECT_EQ(attr(procedures.childAt(2), A::AttrName), "hr");
    EXPECT_EQ(attr(procedures.childAt(1), A::AttrTypeTag), "StoredProcedure");
    EXPECT_EQ(attr(procedures.childAt(0), A::AttrTargetSchema), "");
    EXPECT_EQ(attr(procedures.childAt(1)->childAt(0), A::AttrTargetSchema), "HR");

    // A folder built from no data writes nothing, but one that has a schema, even without objects,
    // writes its empty element.
    DMRootObject empty("Views", DbStruct::DbTypedObjectData{}, nullptr);
    EXPECT_EQ(written(&empty), "");
    DMRootObject emptySchema("Views", typed({{"s", {}}}), nullptr);
    EXPECT_EQ(written(&emptySchema), "<Views/>");
    DMRootObject java("Java", typed({{"s", {row("c")}}}), nullptr);
    // An object's tag is the folder's tag without its last letter: StoredProcedures gives
    // StoredProcedure, and Java gives Jav.
    EXPECT_EQ(attr(java.childAt(0), A::AttrTypeTag), "Jav");
    EXPECT_EQ(written(&java), "<Java>\n    <Jav schema=\"s\" name=\"c\"/>\n</Java>");

    auto* schema = static_cast<DMSchema*>(procedures.childAt(1));
    // Setting the target name as an attribute carries it on to the objects, and an empty text
    // restores the source name in both places. setTargetSchemaAttribute differs: it ignores an
    // empty text and changes the schema alone, so the object still says HR after OTHER.
    schema->setAttribute(A::AttrTargetName, "NEW");
    EXPECT_EQ(attr(schema->childAt(0), A::AttrTargetSchema), "NEW");
    schema->setAttribute(A::AttrTargetName, "");
    EXPECT_EQ(attr(schema, A::AttrTargetName), "HR");
    EXPECT_EQ(attr(schema->childAt(0), A::AttrTargetSchema), "HR");
    schema->setTargetSchemaAttribute("");
    EXPECT_EQ(attr(schema, A::AttrTargetName), "HR");
    schema->setTargetSchemaAttribute("OTHER");
    EXPECT_EQ(attr(schema, A::AttrTargetName), "OTHER");
    EXPECT_EQ(attr(schema->childAt(0), A::AttrTargetSchema), "HR");
    // The call returns false although the flag does reach the objects, so its result does not tell
    // whether they changed.
    EXPECT_FALSE(schema->setAttribute(A::AttrOmitSchema, "yes"));
    EXPECT_EQ(attr(schema->childAt(0), A::AttrOmitSchema), "yes");
    EXPECT_EQ(written(schema->childAt(0)), R"x(<StoredProcedure schema="HR" name="p" specific_name="p"/>)x");
}

// A column is worth writing when its target differs from its name or its export flag is not yes.
// An empty flag reads as Yes, and NO keeps its spelling. The tag is matched without regard to
// case, so COLUMN is read, but Col is not and leaves the column empty.
TEST_F(Nodes, ColumnsReadWrittenAndCopied)
{
    QDomDocument document;
    DMTable table(row("T"), nullptr);
    const struct {
        const char* xml;
        const char* target;
        const char* exportFlag;
        bool needed;
        const char* rewritten;
    } cases[] = {
        {R"x(<Column name="c" nullable="YES"/>)x", "c", "Yes", false, R"x(<Column NeedDepend="1" name="c" nullable="YES"/>)x"},
        {R"x(<Column name="c" export=""/>)x", "c", "Yes", false, R"x(<Column NeedDepend="1" name="c" nullable=""/>)x"},
        {R"x(<Column name="c" export="NO"/>)x", "c", "NO", true, R"x(<Column NeedDepend="1" name="c" nullable="" export="NO"/>)x"},
        {R"x(<Column name="c" export="No"/>)x", "c", "No", true, R"x(<Column NeedDepend="1" name="c" nullable="" export="No"/>)x"},
        {R"x(<COLUMN name="c" target="d"/>)x", "d", "Yes", true, R"x(<Column NeedDepend="1" name="c" target="d" nullable=""/>)x"},
        {R"x(<Col name="c"/>)x", "", "", false, R"x(<Column NeedDepend="1" name="" nullable=""/>)x"},
    };
    for (const auto& c : cases) {
        // The table is the parent of each column, yet its object count stays at 0, as checked
        // after the loop.
        auto* column = new DMColumn(element(document, c.xml), &table);
        EXPECT_EQ(attr(column, A::AttrTargetName), c.target) << c.xml;
        EXPECT_EQ(attr(column, A::AttrExport), c.exportFlag) << c.xml;
        EXPECT_EQ(column->needWrite(), c.needed) << c.xml;
        EXPECT_EQ(written(column), c.rewritten) << c.xml;
    }
    EXPECT_EQ(table.objectsCount(), 0) << "columns are never counted";

    // A factory column has no reference name: any target name makes it needed.
    auto* made = new DMColumn(&table);
    made->setAttribute(A::AttrName, "m");
    made->setAttribute(A::AttrTargetName, "m");
    EXPECT_TRUE(made->needWrite());
    // The column counts as needed, but its element has no target attribute because the target
    // equals the name.
    EXPECT_EQ(written(made), R"x(<Column NeedDepend="1" name="m" nullable=""/>)x");

    // A column whose type needs writing is written with it.
    auto* typed = new DMColumn(element(document, R"x(<Column name="n"><DataType name="VARCHAR2" type="VARCHAR" length="100" createParams="LENGTH" target="TEXT"/></Column>)x"), &table);
    ASSERT_NE(typed->dataType(), nullptr);
    typed->dataType()->setAttribute(A::AttrTargetType, "TEXT");
    EXPECT_TRUE(typed->needWrite());
    // Only the beginning of the type element is compared, so attributes that follow the target do
    // not matter here.
    EXPECT_NE(written(typed).find(R"x(<DataType name="VARCHAR2" type="VARCHAR" length="100" createParams="LENGTH" target="TEXT")x"), std::string::npos)
        << written(typed);

    // Copying: a column without type gets its own copy; one of the same type
    // takes the other's choice.
    DMColumn bare(nullptr);
    bare.copyData(typed);
    ASSERT_NE(bare.dataType(), nullptr);
    // The copy must have a type node of its own: with a shared one, an edit in one column would
    // change the other too.
    EXPECT_NE(bare.dataType(), typed->dataType());
    EXPECT_EQ(bare.dataType()->uniqueName(), typed->dataType()->uniqueName());
    EXPECT_EQ(attr(bare.dataType(), A::AttrTargetType), "TEXT");
}

// Columns come from the source on demand and are merged with choices already read from an element.
// The requests are recorded, which shows when the source was asked and under which name.
TEST_F(Nodes, TableColumnsLoadAndMerge)
{
    // The table below is named with these characters, and the request must go out without them:
    // [a.b] in dbo is asked for as dbo.a.b.
    DMWizard::m_dbConnector->nameHelper.encloseOpen = '[';
    DMWizard::m_dbConnector->nameHelper.encloseClose = ']';
    columns["dbo.a.b"] = R"x(<Columns><Column name="C1"/><Column name="C2"/><Column name="C3"/></Columns>)x";
    columns["s.T"] = R"x(<Columns><Column name="C1"/><Column name="C2"/><Column name="C3"/></Columns>)x";

    DMRootObject tables("Tables", typed({{"dbo", {row("[a.b]")}}}), nullptr);
    auto* dotted = static_cast<DMTable*>(tables.childAt(0)->childAt(0));
    dotted->loadColumns();
    EXPECT_EQ(columnRequests, QStringList{"dbo.a.b"}) << "enclose characters removed from the names";
    EXPECT_EQ(dotted->columns().size(), 3);
    dotted->loadColumns();
    EXPECT_EQ(columnRequests.size(), 1) << "a loaded table is not read again";

    QDomDocument document;
    document.setContent(QString(R"x(<Tables><Table schema="s" name="T" rows_search="id &gt; 1" rows_search_using="1">
        <Columns><Column name="C2" target="X2" nullable=""/></Columns></Table></Tables>)x"));
    DMRootObject read(document.documentElement(), nullptr);
    auto* table = static_cast<DMTable*>(read.childAt(0)->childAt(0));
    EXPECT_EQ(attr(table, A::AttrRowsSearch), "id > 1");
    EXPECT_EQ(attr(table, A::AttrRowsSearchUsing), "1");
    // The single column C2 comes from the element and does not make the table count as loaded, so
    // the next call still asks for the full list.
    ASSERT_EQ(table->columns().size(), 1);
    table->loadColumns();
    QStringList names, targets;
    for (DMColumn* column : table->columns()) {
        names << attr(column, A::AttrName);
        targets << attr(column, A::AttrTargetName);
    }
    EXPECT_EQ(names, (QStringList{"C1", "C2", "C3"}));
    // Loading takes the order and the extra columns from the source and keeps the choice already
    // made, so C2 still has the target X2. Reloading drops it, and the target is C2 again.
    EXPECT_EQ(targets, (QStringList{"C1", "X2", "C3"}));
    table->reloadColumns();
    targets.clear();
    for (DMColumn* column : table->columns())
        targets << attr(column, A::AttrTargetName);
    EXPECT_EQ(targets, (QStringList{"C1", "C2", "C3"}));

    // A failed read leaves the table as it was and is tried again.
    DMRootObject other("Tables", typed({{"x", {row("gone")}}}), nullptr);
    auto* missing = static_cast<DMTable*>(other.childAt(0)->childAt(0));
    columns["x.gone"] = "<NotColumns/>";
    // Two calls give two requests, because an answer that is not a list of columns leaves the
    // table marked as not loaded.
    missing->loadColumns();
    missing->loadColumns();
    EXPECT_FALSE(missing->columnsLoaded());
    EXPECT_EQ(columnRequests.count("x.gone"), 2);
    // So does an empty list: the grid is not left empty for good.
    columns["x.gone"] = "<Columns/>";
    missing->loadColumns();
    EXPECT_FALSE(missing->columnsLoaded());
    columns["x.gone"] = R"x(<Columns><Column name="C1"/></Columns>)x";
    missing->loadColumns();
    EXPECT_TRUE(missing->columnsLoaded());
    EXPECT_EQ(missing->columns().size(), 1);

    // Table elements under another tag keep no data-cut and no columns.
    document.setContent(QString(R"x(<Views><View name="T" rows_search="a"><Columns><Column name="C"/></Columns></View></Views>)x"));
    QDomElement wrong = document.documentElement().firstChildElement();
    // The table class is given a View element on purpose; it must not take the row filter or the
    // columns from it.
    DMTable odd(wrong, nullptr);
    EXPECT_EQ(attr(&odd, A::AttrRowsSearch), "");
    EXPECT_EQ(odd.columns().size(), 0);

    // Element forms of the columns list.
    DMRootObject none("Tables", typed({{"", {row("N")}}}), nullptr);
    EXPECT_EQ(written(none.childAt(0)), R"x(<Table name="N" rows_search="" rows_search_using="0"/>)x");
    // The new column has nothing that needs writing, but the table now has a column, so an empty
    // Columns element appears. Without any column the element is left out, as the line before
    // shows.
    new DMColumn(static_cast<DMAbstractObject*>(none.childAt(0)));
    EXPECT_EQ(written(none.childAt(0)), "<Table name=\"N\" rows_search=\"\" rows_search_using=\"0\">\n    <Columns/>\n</Table>");
}
