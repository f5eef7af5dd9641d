// The project file: a fixture tree with every kind of mapping written
// byte for byte as its golden file, accepted by xmllint, read back and
// written again unchanged; the preview document; failures that name the
// object instead of leaving an ill-formed file.
#include "model/ProjectFile.h"

#include "connector/DBConnector.h"
#include "model/DMColumn.h"
#include "model/DMDataType.h"
#include "model/DMDatabase.h"
#include "model/DMObject.h"
#include "model/DMRootObject.h"
#include "model/DMSchema.h"
#include "model/DMTable.h"
#include "model/testing/ModelTestSupport.h"
#include "shell/DMWizard.h"

#include <QDomDocument>
#include <QFile>
#include <QProcess>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;
using A = DMAbstractObject;

namespace {

// The same path is read for the comparison and, when MORVANE_UPDATE_GOLDEN is set, written, so
// such a run changes the stored fixture itself.
const QString kGolden = QString(MORVANE_FIXTURES_DIR) + "/model/morvane.xml";

// These values become root attributes, so changing one changes the golden bytes.
// WriteReadWriteIsIdentical also expects "shop", "2" and "shop_dsn" to be read back.
ProjectSourceFacts facts()
{
    ProjectSourceFacts f;
    f.databaseName = "shop";
    f.dbmsType = "2";
    f.dbmsName = "Microsoft SQL Server";
    f.dbmsVersion = "15.00.2000";
    f.majorDbmsVersion = "15";
    f.minorDbmsVersion = "00";
    f.dataDriverName = "libmsodbcsql.so";
    f.dataDriverVersion = "17.10";
    f.odbcVersion = "03.80";
    f.dataSourceName = "shop_dsn";
    return f;
}

// The connector, the default system schemas and the global mapping all take this one value, so
// they agree on the source.
DB_VERSION_INFO sqlServer()
{
    DB_VERSION_INFO v;
    v.dbmsType = VQDB_DB_MSSQL;
    v.majorVersion = 15;
    return v;
}

DB_VERSION_INFO postgres()
{
    DB_VERSION_INFO v;
    v.dbmsType = VQDB_DB_POSTGRESQL;
    v.majorVersion = 15;
    return v;
}

class ProjectFileTest : public ModelTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the next line dereferences the connector, which must
        // exist by then.
        ModelTest::SetUp();
        DMWizard::m_dbConnector->versionInfo = sqlServer();
    }

    // Every mapping the file can carry, on a SQL Server source.
    std::unique_ptr<DMDatabase> fixtureTree()
    {
        // The rows make twelve objects: 3 tables, 2 views, 2 functions, 3 triggers, 1 procedure
        // and 1 sequence. WriteReadWriteIsIdentical expects that number, so a new row here changes
        // both it and the golden file.
        DbStruct read;
        // The name "a.b" holds a dot. Tree paths separate their parts with a newline, so the dot
        // remains part of the table's name.
        read["Tables"] = typed({{"public", {row("orders"), row("customers"), row("a.b")}}});
        read["Views"] = typed({{"dbo", {row("v_sales"), row("v_plain")}}});
        // Two overloads share the name "f" and differ in their third and fourth values, and each
        // counts as an object of its own.
        read["Functions"] = typed({{"dbo", {row("f", Overloaded, "f_1", "(1)"), row("f", Overloaded, "f_2", "(2)")}}});
        read["Triggers"] = typed({{"dbo", {row("trg", Overloaded, "trg_t1", "(t1)", "t1"),
                                           row("trg", Overloaded, "trg_t2", "(t2)", "t2"), row("solo")}}});
        read["Stored Procedures"] = typed({{"dbo", {row("p_load")}}});
        // The empty schema name puts the sequence directly under its folder, so its path has two
        // parts, "Sequences\nseq_orders", and no schema level.
        read["Sequences"] = typed({{"", {row("seq_orders")}}});
        read["Synonyms"] = typed({});
        auto database = std::make_unique<DMDatabase>(read, nullptr);
        // The rows above are not in name order (orders comes before customers). A byte comparison
        // needs one settled order, so the tree is sorted before anything is written.
        database->sort();
        database->dbLinks()["remote"] = "remote_pg";

        database->find("Tables\npublic", 0)->setAttribute(A::AttrTargetName, "shop");
        database->find("Tables\npublic\norders", 0)->setAttribute(A::AttrTargetName, "orders_2024");
        auto* customers = static_cast<DMTable*>(database->find("Tables\npublic\ncustomers", 0));
        // The condition contains <, > and single quotes to exercise escaping.
        // PreviewHoldsOneObject expects it as id &gt; 10 AND name &lt;&gt; 'x'.
        customers->setAttribute(A::AttrRowsSearch, "id > 10 AND name <> 'x'");
        customers->setAttribute(A::AttrRowsSearchUsing, "1");
        QDomDocument columns;
        // Each column covers one case: id stays unmapped, c1 is renamed, c2 is left out of the
        // export and c3, the one with a DataType child, gets another target type.
        columns.setContent(QString(R"x(<Columns>
            <Column name="id" nullable="NO"/>
            <Column name="c1" nullable="YES"/>
            <Column name="c2" nullable="YES"/>
            <Column name="c3" nullable="YES"><DataType name="varchar" type="VARCHAR" length="50" createParams="max length"/></Column>
        </Columns>)x"));
        // The new pointer is not kept because the constructor attaches the column to customers,
        // which is why find("c1", 0) reaches it below.
        for (QDomElement e = columns.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            new DMColumn(e, customers);
        customers->find("c1", 0)->setAttribute(A::AttrTargetName, "first_name");
        customers->find("c2", 0)->setAttribute(A::AttrExport, "No");
        static_cast<DMColumn*>(customers->find("c3", 0))->dataType()->setAttribute(A::AttrTargetType, "TEXT");

        DMAbstractObject* views = database->find("Views\ndbo", 0);
        // The file does not carry this flag, so the round trip has to set it again on the tree it
        // reads before it builds the second document.
        views->setAttribute(A::AttrOmitSchema, "yes");
        database->find("Views\ndbo\nv_sales", 0)->setAttribute(A::AttrTargetName, "sales_view");
        // The pairs run from source name to target name, and the assignment replaces the whole
        // list. The procedure's parameters below work the same way.
        static_cast<DMView*>(database->find("Views\ndbo\nv_sales", 0))->columnTargets() = {{"amt", "amount"}, {"cust", "customer"}};
        // The path spells the folder without the space that its key "Stored Procedures" has above.
        // The folder's name attribute keeps the space, as the round trip checks.
        static_cast<DMStoredProcedure*>(database->find("StoredProcedures\ndbo\np_load", 0))->parameters() = {
            {"@from", "p_from"}, {"@to", "p_to"}};
        database->find("Sequences\nseq_orders", 0)->setAttribute(A::AttrTargetName, "orders_seq");

        // This has to come before the loop, which searches the data types that the global mapping
        // supplies.
        database->loadGlobalMapping(sqlServer(), postgres(), {});
        for (DMDataType* type : database->getDataTypes()) {
            if (type->attribute(A::AttrTypeName).toString().compare("datetime", Qt::CaseInsensitive) == 0) {
                // Another target than the default TIMESTAMP(3): a mapping the
                // user changed, which the project file carries.
                type->setAttribute(A::AttrTargetType, "TIMESTAMP(0)");
                // Only the first match is changed. Were there none, the loop would end quietly and
                // the preview test would miss its TIMESTAMP(0).
                break;
            }
        }
        return database;
    }

    // A failed build is reported with its error text and the bytes are returned anyway. EXPECT is
    // used because GoogleTest's ASSERT macros need a function that returns void.
    QByteArray build(DMDatabase* database)
    {
        QByteArray bytes;
        QString error;
        EXPECT_TRUE(projectFile::buildFull(facts(), projectFile::defaultSystemSchemas(sqlServer()), database, bytes, error))
            << error.toStdString();
        return bytes;
    }

    // Opening with WriteOnly truncates, so table-driven cases can reuse one file name. The QFile
    // is closed on return, which means the caller's reader finds the complete text.
    QString save(const QByteArray& bytes, const QString& name = "morvane.xml")
    {
        const QString path = home->qpath() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

int xmllint(const QString& path, QString* errors = nullptr)
{
    QProcess lint;
    // With --noout the tool parses the file without printing it. That checks well-formedness only,
    // since no validation against a schema or DTD is requested.
    lint.start("xmllint", {"--noout", path});
    lint.waitForFinished();
    if (errors)
        *errors = QString::fromUtf8(lint.readAllStandardError());
    // After a crash the exit code means nothing, so -1 takes its place and fails the caller's
    // comparison with 0.
    return lint.exitStatus() == QProcess::NormalExit ? lint.exitCode() : -1;
}

} // namespace

TEST_F(ProjectFileTest, FixtureTreeMatchesItsGoldenFile)
{
    const std::unique_ptr<DMDatabase> database = fixtureTree();
    const QByteArray bytes = build(database.get());
    const QString path = save(bytes);
    // In this mode the file is rewritten before it is compared, so the byte comparison sets the
    // output against itself and only the later checks still judge it. The inner QFile closes with
    // its block, which flushes the bytes before the same path is opened for reading.
    if (qEnvironmentVariableIsSet("MORVANE_UPDATE_GOLDEN")) {
        QFile golden(kGolden);
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(bytes);
    }
    QFile golden(kGolden);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << kGolden.toStdString();
    EXPECT_EQ(bytes.toStdString(), golden.readAll().toStdString());
    QString errors;
    EXPECT_EQ(xmllint(path, &errors), 0) << errors.toStdString();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" ?>\n<DatabaseInfo "));
    // A second declaration inside the document would make it ill-formed, which could happen if
    // separately serialized parts were joined.
    EXPECT_EQ(bytes.count("<?xml"), 1);
    EXPECT_EQ(bytes.count("<SelectedObjects>"), 1) << "found by its literal tag";
    EXPECT_EQ(bytes.count("<ResolvedDataTypes>"), 1);
}

TEST_F(ProjectFileTest, WriteReadWriteIsIdentical)
{
    const std::unique_ptr<DMDatabase> database = fixtureTree();
    const QByteArray first = build(database.get());
    // This constructor takes a path and reads the file, whereas fixtureTree passes the rows
    // themselves.
    DMDatabase read(save(first), nullptr);
    EXPECT_EQ(read.attribute(A::AttrDatabaseName).toString(), "shop");
    EXPECT_EQ(read.attribute(A::AttrDbmsType).toString(), "2");
    EXPECT_EQ(read.attribute(A::AttrDataSourceName).toString(), "shop_dsn");
    EXPECT_EQ(read.dbLinks().value("remote"), "remote_pg");
    EXPECT_EQ(read.find("Tables\npublic", 0)->attribute(A::AttrTargetName).toString(), "shop");
    EXPECT_EQ(read.find("StoredProcedures", 0)->attribute(A::AttrName).toString(), "Stored Procedures");
    EXPECT_EQ(read.objectsCount(), 12);
    // The remove-schema flag is not stored: the options set it on every run.
    read.find("Views\ndbo", 0)->setAttribute(A::AttrOmitSchema, "yes");
    // The second build takes facts() and the default schemas afresh, so equal bytes prove that the
    // tree survived the round trip. The root attributes are covered by the separate checks above.
    const QByteArray second = build(&read);
    EXPECT_EQ(second.toStdString(), first.toStdString());
}

TEST_F(ProjectFileTest, ReaderEdgeCases)
{
    const struct {
        const char* text;
        int folders;
        int types;
    } cases[] = {
        {"not xml", 0, 0},
        {"<Other><SelectedObjects><Tables><Table name=\"t\"/></Tables></SelectedObjects></Other>", 0, 0},
        {"<databaseINFO><SelectedObjects><Tables><Table name=\"t\"/></Tables><Custom/></SelectedObjects></databaseINFO>", 1, 0},
        {"<DatabaseInfo><SelectedObjects><Tables/></SelectedObjects><x><SelectedObjects/></x></DatabaseInfo>", 0, 0},
        {"<DatabaseInfo><SelectedObjects><ResolvedDataTypes><!-- c --><DataType name=\"a\" target=\"b\"/></ResolvedDataTypes></SelectedObjects></DatabaseInfo>", 0, 2},
    };
    // The root name matches in any letter case, so "databaseINFO" gives one folder (Tables, while
    // the unknown Custom is not counted) and "Other" gives none. In the last case the XML comment
    // counts as a type row beside the real DataType, hence 2 types and no folder.
    for (const auto& c : cases) {
        DMDatabase read(save(c.text, "read.xml"), nullptr);
        EXPECT_EQ(read.childsCount(false), c.folders) << c.text;
        EXPECT_EQ(read.getDataTypes().size(), c.types) << c.text;
    }
    // An absent file does not throw: it leaves a tree with no folders that still bears the name
    // "Database".
    DMDatabase missing(home->qpath() + "/absent.xml", nullptr);
    EXPECT_EQ(missing.childsCount(false), 0);
    EXPECT_EQ(missing.attribute(A::AttrName).toString(), "Database");

    // A comment row carries no choice and is never written back.
    DMDatabase withComment(save(cases[4].text, "read.xml"), nullptr);
    // Two rows were read but one is written. The space in the searched text limits the count to
    // DataType elements with attributes.
    const QByteArray bytes = build(&withComment);
    EXPECT_EQ(bytes.count("<DataType "), 1) << bytes.toStdString();
}

TEST_F(ProjectFileTest, EmptyTreeQueryShapesAndSystemSchemas)
{
    DMDatabase empty(nullptr);
    const QByteArray bytes = build(&empty);
    // With nothing selected both elements are still written, the types one in its self-closing
    // form. The text is matched with its indentation because the layout is part of the fixed
    // bytes.
    EXPECT_TRUE(bytes.contains("<SelectedObjects>\n        <ResolvedDataTypes/>\n    </SelectedObjects>"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("<MappingOptions/>"));

    DB_VERSION_INFO oracle;
    oracle.dbmsType = VQDB_DB_ORA;
    // Names are joined by a semicolon, a space, a line break and eight spaces. The last name has
    // no semicolon, and the four spaces after it indent the closing tag.
    const QString schemas = projectFile::defaultSystemSchemas(oracle);
    EXPECT_TRUE(schemas.startsWith("\n        ANONYMOUS; \n        APEX_PUBLIC_USER; \n"));
    EXPECT_TRUE(schemas.endsWith("XS$NULL\n    "));
    // PostgreSQL has no names to list, so only the line breaks and the closing indent remain.
    EXPECT_EQ(projectFile::defaultSystemSchemas(postgres()), "\n\n    ");

    const struct {
        const char* previous;
        bool missing;
        const char* text;
    } cases[] = {{"<DatabaseInfo><SystemSchemas>SYS; X</SystemSchemas></DatabaseInfo>", false, "SYS; X"},
                 {"<databaseinfo><a><SystemSchemas/></a></databaseinfo>", false, ""},
                 {"<DatabaseInfo/>", true, ""},
                 {"<Other><SystemSchemas>A</SystemSchemas></Other>", true, ""},
                 {"not xml", true, ""}};
    // An element that exists but is empty gives {false, ""}, so callers must look at the flag, not
    // the text, to tell it from a missing one. The second case also shows the element being found
    // below another element.
    for (const auto& c : cases) {
        const auto [missing, text] = projectFile::readSystemSchemas(save(c.previous, "previous.xml"));
        EXPECT_EQ(missing, c.missing) << c.previous;
        EXPECT_EQ(text, c.text) << c.previous;
    }
}

TEST_F(ProjectFileTest, PreviewHoldsOneObject)
{
    const std::unique_ptr<DMDatabase> database = fixtureTree();
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(projectFile::buildPreview(facts(), database.get(), "Tables\npublic\ncustomers", bytes, error))
        << error.toStdString();
    EXPECT_FALSE(bytes.contains("SystemSchemas"));
    EXPECT_FALSE(bytes.contains("MappingOptions"));
    EXPECT_EQ(bytes.count("<Table "), 1);
    // The match ends in "/>", so it also proves that the table element was written without
    // content, although customers has four columns in the tree.
    EXPECT_TRUE(bytes.contains("rows_search=\"id &gt; 10 AND name &lt;&gt; 'x'\" rows_search_using=\"1\"/>"))
        << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("<Column ")) << "the object's children are not copied";
    EXPECT_TRUE(bytes.contains("target=\"TIMESTAMP(0)\"")) << "the global mapping travels with it";
    // A two-part path is enough for an object without a schema, and its element then sits directly
    // inside the folder's element.
    ASSERT_TRUE(projectFile::buildPreview(facts(), database.get(), "Sequences\nseq_orders", bytes, error));
    EXPECT_TRUE(bytes.contains("<Sequences>\n            <Sequence name=\"seq_orders\" target_name=\"orders_seq\"/>"))
        << bytes.toStdString();
    // The two failures differ: a path with too few parts throws, while a well-formed path to an
    // object that is not in the tree returns false with a reason.
    EXPECT_THROW(projectFile::buildPreview(facts(), database.get(), "Tables", bytes, error), Vqe::MorvaneError);
    EXPECT_FALSE(projectFile::buildPreview(facts(), database.get(), "Tables\nnone\nx", bytes, error));
    EXPECT_FALSE(error.isEmpty());
}

// Safe forms: a text XML cannot carry fails the build naming the object; no
// connector fails it with the connector's text.
TEST_F(ProjectFileTest, UnwritableTextsAndMissingConnectorFail)
{
    // XML 1.0 excludes the control characters 0x01 and 0x0B. The bytes EF BF BE are UTF-8 for
    // U+FFFE, which lies just past the permitted range ending at U+FFFD.
    const struct {
        const char* slotText;
        A::DMAttributes slot;
    } cases[] = {{"bad\x01name", A::AttrTargetName}, {"id = '\x0b'", A::AttrRowsSearch}, {"x\xef\xbf\xbe", A::AttrTargetSchema}};
    for (const auto& c : cases) {
        // Every case gets a fresh tree, so the text it plants is the only bad one and the error
        // must name that object.
        const std::unique_ptr<DMDatabase> database = fixtureTree();
        database->find("Tables\npublic\norders", 0)->setAttribute(c.slot, QString::fromUtf8(c.slotText));
        QByteArray bytes;
        QString error;
        EXPECT_FALSE(projectFile::buildFull(facts(), "", database.get(), bytes, error));
        // The message joins the path with slashes, unlike the newlines used for find.
        EXPECT_TRUE(error.contains("Tables/public/orders")) << error.toStdString();
        EXPECT_TRUE(bytes.isEmpty());
    }
    {
        const std::unique_ptr<DMDatabase> database = fixtureTree();
        // A link belongs to no object in the tree, so the message has to identify it by its kind.
        database->dbLinks()["bad\x02"] = "x";
        QByteArray bytes;
        QString error;
        EXPECT_FALSE(projectFile::buildFull(facts(), "", database.get(), bytes, error));
        EXPECT_TRUE(error.contains("database link")) << error.toStdString();
    }
    const std::unique_ptr<DMDatabase> database = fixtureTree();
    delete DMWizard::m_dbConnector;
    // The pointer is cleared as well as deleted, because the build would otherwise follow a
    // dangling pointer instead of seeing that no connector exists.
    DMWizard::m_dbConnector = nullptr;
    QByteArray bytes;
    QString error;
    EXPECT_FALSE(projectFile::buildFull(facts(), "", database.get(), bytes, error));
    // The reason the wizard shows names what is missing and why.
    EXPECT_EQ(error, "the source database: reaching its connection failed: no source database is connected");
    EXPECT_TRUE(bytes.isEmpty());
    // The connector is shared static state that SetUp dereferences, so it is put back for later
    // tests. The checks since its deletion are all EXPECT, as a failing ASSERT would return before
    // reaching this line.
    DMWizard::m_dbConnector = new DBConnector(nullptr);
}
