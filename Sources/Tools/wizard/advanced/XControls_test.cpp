#include "LineEdit.h"
#include "XControls.h"
#include "testing/AdvancedTestApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::advancedApplication;
using MorvaneDMWzd::testing::elementOf;

namespace {

// A root layout read from text and built; the host widget owns every Qt
// object, as the dialog does.
struct Tree {
    explicit Tree(const QString& xml, bool build = true)
    {
        advancedApplication();
        root = std::make_unique<XLayout>(nullptr);
        root->buildX(elementOf(document, xml));
        if (build) {
            host = std::make_unique<QWidget>();
            host->setLayout(static_cast<QLayout*>(root->buildQ()));
        }
    }
    template <class T> T* control(const QString& controlName) const
    {
        return dynamic_cast<T*>(root->getXWidgetByName(controlName));
    }
    QDomDocument document;
    std::unique_ptr<QWidget> host;  // destroyed after the tree: declared first
    std::unique_ptr<XLayout> root;
    ~Tree() { root.reset(); host.reset(); }
};

} // namespace

TEST(XControls, ReadsTheVocabularyAndSkipsUnknownTags)
{
    Tree tree(R"(<Layout direction="vertical" controlName="ROOT">
        <!-- a comment -->
        <Label text="Size" controlName="L"/>
        <Unknown optionName="NOPE" widgetName="nope"/>
        <GroupBox title="Files" controlName="G" direction="Vertical">
          <LineEdit optionName="OPT_A" widgetName="a" controlName="A"/>
          <Layout controlName="INNER"><CheckBox optionName="OPT_B" widgetName="b" controlName="B"/></Layout>
        </GroupBox>
        <ComboBox optionName="OPT_C" controlName="C"/>
        <BrowseButton controlName="BR"/>
        <RadioButton optionName="OPT_D" controlName="D"/>
      </Layout>)");
    const XLayout& root = *tree.root;
    ASSERT_EQ(root.childControls().size(), 5);  // the unknown element made nothing
    const int types[] = {4, 5, 9, 6, 7};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(root.childControls()[i]->xType(), types[i]);
    EXPECT_FALSE(root.childControls()[1]->isLayout());  // a group box is not a plain layout
    EXPECT_EQ(root.getDirection(), QBoxLayout::TopToBottom);
    EXPECT_EQ(tree.root->getXLayoutByName(QStringLiteral("G"))->getDirection(), QBoxLayout::LeftToRight);
    EXPECT_EQ(tree.root->getXLayoutByName(QStringLiteral("ROOT")), tree.root.get());
    EXPECT_NE(tree.root->getXLayoutByName(QStringLiteral("INNER")), nullptr);
    EXPECT_EQ(tree.root->getXLayoutByName(QStringLiteral("A")), nullptr);
    EXPECT_EQ(root.getXWidgetByName(QStringLiteral("G")), nullptr);

    // The maps cover the whole tree; widget names play no part in lookups.
    EXPECT_EQ(root.optionsMap().keys(), (QStringList{"OPT_A", "OPT_B", "OPT_C", "OPT_D"}));
    EXPECT_EQ(root.widgetsMap().keys(), (QStringList{"a", "b"}));
    EXPECT_EQ(root.getXWidgetByName(QStringLiteral("a")), nullptr);
    EXPECT_EQ(root.getXWidgetByName(QStringLiteral("B")), root.optionsMap().value("OPT_B"));

    auto* groupBox = tree.host->findChild<QGroupBox*>();
    ASSERT_NE(groupBox, nullptr);
    EXPECT_EQ(groupBox->title(), QStringLiteral("Files"));
    EXPECT_TRUE(groupBox->objectName().isEmpty());
    EXPECT_EQ(root.getXWidgetByName("A")->getQWidget()->objectName(), QStringLiteral("A"));
    EXPECT_EQ(root.getXWidgetByName("A")->getQWidget()->accessibleName(), QStringLiteral("A"));
}

TEST(XControls, LaterElementWinsTheOptionMap)
{
    Tree tree(R"(<Layout><LineEdit optionName="X" controlName="FIRST"/><Layout><LineEdit optionName="X" controlName="SECOND"/></Layout></Layout>)",
              false);
    EXPECT_EQ(tree.root->optionsMap().value("X")->getControlName(), QStringLiteral("SECOND"));
}

TEST(XControls, SecondReadAppendsAndTakesDirectionAndName)
{
    Tree tree(R"(<Layout direction="vertical" controlName="ONE"><LineEdit optionName="A"/></Layout>)", false);
    QDomDocument more;
    tree.root->buildX(elementOf(more, R"(<Layout controlName="TWO"><LineEdit optionName="B"/></Layout>)"));
    EXPECT_EQ(tree.root->childControls().size(), 2);
    EXPECT_EQ(tree.root->getDirection(), QBoxLayout::LeftToRight);
    EXPECT_EQ(tree.root->getControlName(), QStringLiteral("TWO"));
    EXPECT_EQ(tree.root->optionsMap().keys(), (QStringList{"A", "B"}));
}

TEST(XControls, LineEditValidatorsDisableAndWidths)
{
    Tree tree(R"(<Layout>
        <LineEdit controlName="U" valueType="UINT" fixedWidth="120" minimumWidth="junk"/>
        <LineEdit controlName="S" valueType="BSTR" enabled="false" tooltip="tip" placeholder="path"/>
        <LineEdit controlName="Z" enabled="0"/>
        <LineEdit controlName="Y" disable="yes" fixedWidth="99999999999"/>
      </Layout>)");
    LineEdit* u = tree.control<XLineEdit>("U")->getLineEdit();
    ASSERT_NE(u->validator(), nullptr);
    int pos = 0;
    QString text = QStringLiteral("1000000");
    EXPECT_EQ(u->validator()->validate(text, pos), QValidator::Acceptable);
    text = QStringLiteral("1000001");
    EXPECT_NE(u->validator()->validate(text, pos), QValidator::Acceptable);
    text = QStringLiteral("-1");
    EXPECT_NE(u->validator()->validate(text, pos), QValidator::Acceptable);
    EXPECT_EQ(u->maximumWidth(), 120);

    LineEdit* s = tree.control<XLineEdit>("S")->getLineEdit();
    EXPECT_EQ(s->validator(), nullptr);
    EXPECT_TRUE(s->isEnabled());  // only "0" disables
    EXPECT_EQ(s->toolTip(), QStringLiteral("tip"));
    EXPECT_EQ(s->placeholderText(), QStringLiteral("path"));
    EXPECT_FALSE(tree.control<XLineEdit>("Z")->getLineEdit()->isEnabled());
    EXPECT_FALSE(tree.control<XLineEdit>("Y")->getLineEdit()->isEnabled());
    EXPECT_NE(tree.control<XLineEdit>("Y")->getLineEdit()->maximumWidth(), 0);  // out of range: no constraint
}

TEST(XControls, SecretOptionsAreMasked)
{
    Tree tree(R"(<Layout>
        <LineEdit controlName="K" optionName="TDB_REDSHIFT_ADV_SECRET_ACCESS_KEY"/>
        <LineEdit controlName="I" optionName="TDB_REDSHIFT_ADV_ACCESS_KEY_ID"/>
        <LineEdit controlName="P" optionName="TDB_REDSHIFT_ADV_CLOUD_PATH"/>
      </Layout>)");
    EXPECT_EQ(tree.control<XLineEdit>("K")->getLineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(tree.control<XLineEdit>("I")->getLineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(tree.control<XLineEdit>("P")->getLineEdit()->echoMode(), QLineEdit::Normal);
    // Masked on screen only: the value still goes to the store as typed.
    tree.control<XLineEdit>("K")->setOptionValue(QStringLiteral("s3cr3t"));
    EXPECT_EQ(tree.control<XLineEdit>("K")->getOptionValue().toString(), QStringLiteral("s3cr3t"));
}

TEST(XControls, ComboBoxItemsPolicyAndValues)
{
    Tree tree(R"(<Layout>
        <ComboBox controlName="CP" values=";ACM;OEM;RAW;UTF-16"/>
        <ComboBox controlName="NONE"/>
        <ComboBox controlName="ED" values="a;b" editable="1" hint="type" tooltip="tip" insertPolicy="0"/>
        <ComboBox controlName="BAD" insertPolicy="x"/>
        <ComboBox controlName="OFF" enabled="0"/>
      </Layout>)");
    QComboBox* cp = tree.control<XComboBox>("CP")->getComboBox();
    EXPECT_EQ(cp->count(), 5);
    EXPECT_EQ(cp->itemText(0), QString());
    EXPECT_EQ(cp->currentIndex(), 0);
    EXPECT_EQ(tree.control<XComboBox>("NONE")->getComboBox()->count(), 1);
    EXPECT_EQ(tree.control<XComboBox>("NONE")->getComboBox()->insertPolicy(), QComboBox::InsertAtBottom);
    EXPECT_EQ(tree.control<XComboBox>("BAD")->getComboBox()->insertPolicy(), QComboBox::NoInsert);
    EXPECT_FALSE(tree.control<XComboBox>("OFF")->getComboBox()->isEnabled());

    // Exact item text selects it; anything else keeps a non-editable box.
    tree.control<XComboBox>("CP")->setOptionValue(QStringLiteral("RAW"));
    EXPECT_EQ(cp->currentText(), QStringLiteral("RAW"));
    tree.control<XComboBox>("CP")->setOptionValue(QStringLiteral("raw"));
    EXPECT_EQ(cp->currentText(), QStringLiteral("RAW"));

    QComboBox* ed = tree.control<XComboBox>("ED")->getComboBox();
    EXPECT_EQ(ed->lineEdit()->placeholderText(), QStringLiteral("type"));
    EXPECT_EQ(ed->toolTip(), QStringLiteral("tip"));  // tooltip applied after the hint
    struct Case { const char* typed; const char* shown; int index; };
    const Case cases[] = {{"b", "b", 1}, {"zzz", "b", 1}, {"A", "b", 1}, {"a", "a", 0}};
    for (const Case& c : cases) {
        ed->lineEdit()->setText(QString::fromLatin1(c.typed));
        emit ed->lineEdit()->editingFinished();
        EXPECT_EQ(ed->lineEdit()->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(ed->currentIndex(), c.index) << c.typed;
    }
}

TEST(XControls, DefaultsBySelector)
{
    Tree tree(R"(<Layout>
        <LineEdit controlName="N" default="10"/>
        <LineEdit controlName="S" default="5;20[K]"/>
        <LineEdit controlName="E" default=""/>
        <LineEdit controlName="B" default="BLOCKCOMPRESSION=YES;"/>
        <ComboBox controlName="C" values="x;y;z" default="x;y[LINUX]"/>
        <CheckBox controlName="X" default="1"/>
      </Layout>)");
    tree.control<XLineEdit>("N")->setDefaults(QString());
    EXPECT_EQ(tree.control<XLineEdit>("N")->getOptionValue().toString(), QStringLiteral("10"));
    tree.control<XLineEdit>("S")->setDefaults(QStringLiteral("K"));
    EXPECT_EQ(tree.control<XLineEdit>("S")->getOptionValue().toString(), QStringLiteral("20"));
    tree.control<XLineEdit>("S")->setDefaults(QStringLiteral("OTHER"));
    EXPECT_EQ(tree.control<XLineEdit>("S")->getOptionValue().toString(), QStringLiteral("5"));
    tree.control<XLineEdit>("E")->setOptionValue(QStringLiteral("typed"));
    tree.control<XLineEdit>("E")->setDefaults(QString());
    EXPECT_EQ(tree.control<XLineEdit>("E")->getOptionValue().toString(), QString());
    tree.control<XLineEdit>("B")->setDefaults(QString());
    EXPECT_EQ(tree.control<XLineEdit>("B")->getOptionValue().toString(), QStringLiteral("BLOCKCOMPRESSION=YES"));
    tree.control<XComboBox>("C")->setDefaults(QStringLiteral("LINUX"));
    EXPECT_EQ(tree.control<XComboBox>("C")->getOptionValue().toString(), QStringLiteral("y"));
    // Check boxes take no defaults from the call.
    tree.control<XCheckBox>("X")->getCheckBox()->setChecked(false);
    tree.control<XCheckBox>("X")->setDefaults(QString());
    EXPECT_FALSE(tree.control<XCheckBox>("X")->getCheckBox()->isChecked());
}

TEST(XControls, CheckBoxAndRadioValues)
{
    Tree tree(R"(<Layout>
        <CheckBox controlName="ONE" default="1"/>
        <CheckBox controlName="WORD" default="true"/>
        <RadioButton controlName="R1" default="1"/>
        <RadioButton controlName="R2"/>
      </Layout>)");
    XCheckBox* one = tree.control<XCheckBox>("ONE");
    EXPECT_TRUE(one->getCheckBox()->isChecked());
    EXPECT_FALSE(tree.control<XCheckBox>("WORD")->getCheckBox()->isChecked());
    struct Case { const char* value; bool checked; const char* read; };
    const Case cases[] = {{"TRUE", true, "True"}, {"1", false, "False"}, {"Yes", true, "True"}, {"", false, "False"}};
    for (const Case& c : cases) {
        one->setOptionValue(QString::fromLatin1(c.value));
        EXPECT_EQ(one->getCheckBox()->isChecked(), c.checked) << c.value;
        EXPECT_EQ(one->getOptionValue().toString(), QString::fromLatin1(c.read)) << c.value;
    }
    XRadioButton* r1 = tree.control<XRadioButton>("R1");
    EXPECT_EQ(r1->getOptionValue().toString(), QStringLiteral("true"));
    r1->setOptionValue(QStringLiteral("false"));  // Qt keeps the checked button of the group
    EXPECT_TRUE(r1->getRadioButton()->isChecked());
    tree.control<XRadioButton>("R2")->setOptionValue(QStringLiteral("TRUE"));
    EXPECT_FALSE(r1->getRadioButton()->isChecked());
    EXPECT_EQ(tree.control<XRadioButton>("R2")->getOptionValue().toString(), QStringLiteral("true"));
}

TEST(XControls, CheckBoxTargetsMakeRequestsAndCheckStateFollowsTheDefault)
{
    for (const char* def : {"1", ""}) {
        const QString xml = QStringLiteral(R"(<Layout>
            <CheckBox widgetName="box" controlName="BOX" target="one;two" default="%1"/>
            <LineEdit widgetName="one" controlName="ONE"/>
            <ComboBox widgetName="two" controlName="TWO"/>
            <BrowseButton widgetName="br" controlName="BR" target="one" image="find.png"/>
          </Layout>)").arg(QString::fromLatin1(def));
        Tree tree(xml);
        const QList<ConnectInfo> infos = tree.root->getConnectInfos();
        ASSERT_EQ(infos.size(), 3);
        EXPECT_EQ(infos[0].receiverName, QStringLiteral("one"));
        EXPECT_EQ(infos[1].receiverName, QStringLiteral("two"));
        EXPECT_EQ(infos[1].signalSignature, QStringLiteral("2toggled(bool)"));
        EXPECT_EQ(infos[1].slotSignature, QStringLiteral("1setEnabled(bool)"));
        EXPECT_EQ(infos[2].signalSignature, QStringLiteral("2clicked()"));
        EXPECT_EQ(infos[2].slotSignature, QStringLiteral("1browseDir()"));

        XCheckBox* box = tree.control<XCheckBox>("BOX");
        QWidget* one = tree.control<XLineEdit>("ONE")->getQWidget();
        QWidget* two = tree.control<XComboBox>("TWO")->getQWidget();
        for (int i = 0; i < 2; ++i)
            QObject::connect(box->getQWidget(), infos[i].signalSignature.toLatin1().constData(),
                             tree.root->widgetsMap().value(infos[i].receiverName)->getQWidget(),
                             infos[i].slotSignature.toLatin1().constData());
        box->checkState();
        EXPECT_EQ(one->isEnabled(), *def == '1') << def;
        EXPECT_EQ(two->isEnabled(), *def == '1') << def;
        box->getCheckBox()->setChecked(true);
        box->getCheckBox()->setChecked(false);
        EXPECT_FALSE(one->isEnabled());
        EXPECT_FALSE(two->isEnabled());
    }
}

TEST(XControls, RetranslateTextsButNotItems)
{
    Tree tree(R"(<Layout>
        <GroupBox title="Files"><Label controlName="L" text="Size"/></GroupBox>
        <BrowseButton controlName="B" text="..."/>
        <ComboBox controlName="C" values="Size"/>
      </Layout>)");
    tree.root->retranslate(nullptr, "MorvaneDMWzd::Advanced");
    EXPECT_EQ(static_cast<QLabel*>(tree.control<XLabel>("L")->getQWidget())->text(), QStringLiteral("Size"));
    // Without a translator a browse button keeps its empty text.
    EXPECT_TRUE(tree.control<XBrowseButton>("B")->getButton()->text().isEmpty());
    QTranslator empty;
    tree.root->retranslate(&empty, "MorvaneDMWzd::Advanced");
    EXPECT_EQ(tree.control<XBrowseButton>("B")->getButton()->text(), QStringLiteral("..."));
    EXPECT_EQ(tree.control<XComboBox>("C")->getComboBox()->itemText(0), QStringLiteral("Size"));
    EXPECT_EQ(tree.host->findChild<QGroupBox*>()->title(), QStringLiteral("Files"));
}

TEST(XControls, WidgetBaseAndLabelValues)
{
    Tree tree(R"(<Layout><Label controlName="L" optionName="O" text="x"/><BrowseButton controlName="B"/></Layout>)", false);
    EXPECT_EQ(tree.control<XLabel>("L")->getOptionValue().toString(), QString());
    EXPECT_EQ(tree.control<XLabel>("L")->getQWidget(), nullptr);  // nothing built yet
    XWidget base(nullptr);
    EXPECT_EQ(base.getOptionValue().toString(), QStringLiteral("EMPTY"));
    EXPECT_EQ(base.xType(), 2);
}
