#include "accessories/Accessories.h"
#include "accessories/HelpLinks.h"
#include "model/DMDatabase.h"
#include "model/DMObject.h"
#include "model/DMRootObject.h"
#include "resources/WizardResources.h"
#include "strings/U8CString.h"
#include "support/TempDir.h"

#include <QImage>
#include <QPixmap>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::accessories;

TEST(Accessories, WordBooleans)
{
    const struct {
        const char* text;
        bool value;
    } cases[] = {{"yes", true}, {"True", true}, {"YES", true}, {"tRuE", true}, {"Y", false},
                 {"1", false},  {"", false},    {"no", false}, {" yes", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(textToBool(c.text), c.value) << c.text;
        EXPECT_EQ(textToYN(c.text), c.value ? "Yes" : "No") << c.text;
    }
    EXPECT_FALSE(textToBool(QString()));
    EXPECT_EQ(boolToTF(true), "true");
    EXPECT_EQ(boolToYN(false), "No");
}

TEST(Accessories, ObjectTypeGroups)
{
    EXPECT_EQ(typeNameByTag("UserDefinedTypes"), "User Defined Types");
    EXPECT_EQ(typeNameByTag("Foo Bar"), "FooBar");
    EXPECT_EQ(objectIndex("Events"), 12);
    EXPECT_EQ(objectIndex("Stored Procedures"), 2);
    EXPECT_EQ(objectIndex("StoredProcedures"), 2);
    EXPECT_EQ(objectIndex("tables"), -1);
    EXPECT_TRUE(containsGroup("Stored Procedures"));
    EXPECT_FALSE(containsGroup("Custom"));
}

TEST(Accessories, TreeSortComparators)
{
    DMDatabase database(nullptr);
    for (const char* name : {"Views", "Tables", "Custom"})
        new DMRootObject(name, DbStruct::DbTypedObjectData{}, &database);
    QList<DMAbstractObject*> groups = database.childs();
    std::sort(groups.begin(), groups.end(), dmRootObjectLessThan);
    QStringList order;
    for (DMAbstractObject* g : groups)
        order << g->attribute(DMAbstractObject::AttrName).toString();
    EXPECT_EQ(order, QStringList({"Custom", "Tables", "Views"}));

    // Overloads of one target name order by their specific names.
    DMOverloadedObject<DMAbstractObject::TypeOverloadedObject> f1(DbObject{"P1", Overloaded, "P1_B", "(2)", {}}, nullptr);
    DMOverloadedObject<DMAbstractObject::TypeOverloadedObject> f2(DbObject{"p1", Overloaded, "p1_a", "(1)", {}}, nullptr);
    EXPECT_TRUE(dmAbstractObjectLessThan(&f2, &f1));
    EXPECT_FALSE(dmAbstractObjectLessThan(&f1, &f2));
    DMObject table(DbObject{"P1", Plain, "P1", {}, {}}, nullptr);
    EXPECT_FALSE(dmAbstractObjectLessThan(&table, &f1));
    EXPECT_FALSE(dmAbstractObjectLessThan(&f1, &table));
}

TEST(Accessories, TreeIconsAreTilesOfTheStrip)
{
    initWizardResources();
    const QImage strip = QPixmap(":/images/tree.bmp").toImage();
    ASSERT_EQ(strip.size(), QSize(448, 17));
    auto tileOf = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_RGB32); };
    auto tile = [&](int n) { return strip.copy(16 * n, 0, 16, 16).convertToFormat(QImage::Format_RGB32); };
    EXPECT_EQ(tileOf(getIcon("Tables", false)), tile(3));
    EXPECT_EQ(tileOf(getIcon("Tables", true)), tile(4));
    EXPECT_EQ(tileOf(getIcon("StoredProcedures", true)), tile(11));
    EXPECT_EQ(tileOf(getIcon("Java", false)), tile(27));
    EXPECT_TRUE(getIcon("tables", false).isNull());
}

TEST(Accessories, ThousandSeparatedNumbers)
{
    const struct {
        unsigned long value;
        char sep;
        const char* text;
    } cases[] = {{0, ',', "0"},           {999, ' ', "999"},        {1000, ' ', "1 000"},
                 {123456, ',', "123,456"}, {1234567, ',', "1,234,567"}, {4294967296UL, '.', "4.294.967.296"}};
    for (const auto& c : cases)
        EXPECT_EQ(VqQtApp::accessories::getThousandSeparatedNumber(c.value, c.sep), c.text);
}

TEST(Accessories, EditionText)
{
    EXPECT_EQ(getEditionStr(false, false), "Velmora Morvane Wizard 10.48.7876.0 (x64)");
    EXPECT_EQ(getEditionStr(true, true), QString("Velmora <b>Morvane</b>") + QChar(0xAE) + " Wizard 10.48.7876.0 (x64)");
}

TEST(Accessories, DecodingDriverBuffers)
{
    QVarLengthArray<unsigned char, 256> buffer;
    for (char c : std::string("ab\xc3\xa9"))
        buffer.append(static_cast<unsigned char>(c));
    buffer.append(0);
    buffer.append('x');
    EXPECT_EQ(fromSQLTCHAR(buffer, -1), QString::fromUtf8("ab\xc3\xa9"));
    EXPECT_EQ(fromSQLTCHAR(buffer, 5), QString::fromUtf8("ab\xc3\xa9"));  // one trailing zero dropped
    EXPECT_EQ(fromSQLTCHAR(buffer, 2), "ab");
    EXPECT_EQ(fromSQLTCHAR(buffer, 1000).size(), 5);  // never past the buffer
}

// Help is a section of the shipped page on the wizard, by the anchor of its
// heading: a file address, never one of the web.
TEST(HelpLinks, Addresses)
{
    const QUrl welcome = wizardHelpUrl(kHelpWelcome);
    EXPECT_TRUE(welcome.isLocalFile());
    EXPECT_EQ(welcome.toLocalFile(), wizardHelpPage());
    EXPECT_EQ(welcome.fragment(), "project");
    EXPECT_TRUE(wizardHelpPage().endsWith("/share/doc/morvane/docs/wizard.md")) << wizardHelpPage().toStdString();
    const std::pair<const char*, const char*> anchors[] = {
        {"Project", "project"},
        {"The source: an ODBC data source", "the-source-an-odbc-data-source"},
        {"  Start -- Import  ", "start-import"},
        {"Reports", "reports"},
    };
    for (const auto& [heading, anchor] : anchors)
        EXPECT_EQ(headingAnchor(heading), anchor) << heading;
    for (const QString& link : {odbcGuideLink(), binDirGuideLink(), conditionSyntaxLink()}) {
        SCOPED_TRACE(link.toStdString());
        EXPECT_TRUE(link.startsWith("<a href=\"file://")) << link.toStdString();
        EXPECT_FALSE(link.contains("http")) << link.toStdString();
    }
    EXPECT_TRUE(conditionSyntaxLink().endsWith("#options\">(specify using source DB syntax)</a>"))
        << conditionSyntaxLink().toStdString();
}

TEST(Accessories, EnvironmentTextAndFolders)
{
    Vqe::U8CString text("na\xc3\xafve \xf0\x9f\x98\x80");
    EXPECT_EQ(VQDBCstringToQString(text), QString::fromUtf8("na\xc3\xafve \xf0\x9f\x98\x80"));
    morvane::testing::TempDir dir;
    const QString deep = QString::fromStdString((dir.path() / "a/b/c").string());
    EXPECT_TRUE(mkpath(deep));
    EXPECT_TRUE(mkpath(deep));  // already there
    dir.write("file", "x");
    EXPECT_FALSE(mkpath(QString::fromStdString((dir.path() / "file/below").string())));
}
