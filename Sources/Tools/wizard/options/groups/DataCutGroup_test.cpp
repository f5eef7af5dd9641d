#include "groups/DataCutGroup.h"

#include "accessories/HelpLinks.h"

#include "connector/DBConnector.h"
#include "model/DMDatabase.h"
#include "model/DMTable.h"
#include "model/ProjectFile.h"
#include "shell/DMWizard.h"
#include "testing/WidgetTestApp.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace MorvaneDMWzd;
using A = DMAbstractObject;

namespace {

class DataCut : public ::testing::Test {
protected:
    void SetUp() override
    {
        MorvaneDMWzd::testing::widgetApplication();
        group = std::make_unique<DataCutGroup>(nullptr);
        box = group->conditionSwitchWidget()->checkBox;
        edit = group->conditionEditor();
    }
    QString condition(DMTable& t) { return t.attribute(A::AttrRowsSearch).toString(); }
    QString used(DMTable& t) { return t.attribute(A::AttrRowsSearchUsing).toString(); }

    std::unique_ptr<DataCutGroup> group;
    QCheckBox* box = nullptr;
    QPlainTextEdit* edit = nullptr;
};

} // namespace

TEST_F(DataCut, RegistersNoOptionAndShowsItsTexts)
{
    EXPECT_EQ(group->name(), "Data Cut");
    EXPECT_TRUE(group->optionWidgets().isEmpty());
    EXPECT_EQ(box->text(), "Condition");
    EXPECT_TRUE(group->conditionSwitchWidget()->linkLabel->text().contains("(specify using source DB syntax)"));
    // A section of the shipped help page, opened in the wizard's window.
    EXPECT_EQ(group->conditionSwitchWidget()->linkLabel->text(), conditionSyntaxLink());
    EXPECT_FALSE(group->conditionSwitchWidget()->linkLabel->openExternalLinks());
}

TEST_F(DataCut, ShowsTheTableWithoutWritingIntoIt)
{
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"0", false}, {"", false}, {"true", false}, {"TRUE", false}};
    for (const auto& [flag, on] : cases) {
        DMTable table(nullptr);
        table.setAttribute(A::AttrRowsSearch, "qty > 0");
        table.setAttribute(A::AttrRowsSearchUsing, flag);
        group->setTable(&table);
        EXPECT_EQ(box->isChecked(), on) << flag;
        EXPECT_EQ(edit->isEnabled(), on) << flag;
        EXPECT_EQ(edit->toPlainText(), "qty > 0") << flag;
        EXPECT_EQ(used(table), flag) << "showing wrote the flag";
        EXPECT_EQ(condition(table), "qty > 0");
        group->setTable(nullptr);
    }
}

TEST_F(DataCut, SwitchAndTypingGoIntoTheTableAtOnce)
{
    DMTable table(nullptr);
    table.setAttribute(A::AttrRowsSearch, "id < 5");
    table.setAttribute(A::AttrRowsSearchUsing, "0");
    group->setTable(&table);
    box->click();
    EXPECT_EQ(used(table), "1");
    EXPECT_TRUE(edit->isEnabled());
    box->click();
    EXPECT_EQ(used(table), "0");
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(condition(table), "id < 5");

    box->click();
    edit->clear();
    EXPECT_EQ(condition(table), "");
    QStringList seen;
    const QString typed = "a = 'x'";
    for (const QChar c : typed) {
        QTest::keyClicks(edit, QString(c));
        seen.append(condition(table));
    }
    EXPECT_EQ(seen, QStringList({"a", "a ", "a =", "a = ", "a = '", "a = 'x", "a = 'x'"}));
    edit->setPlainText("line1\n  line2  ");
    EXPECT_EQ(condition(table), "line1\n  line2  ") << "kept as typed";
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(condition(table), "");
    group->setTable(nullptr);
}

TEST_F(DataCut, WithoutATableNothingIsStored)
{
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(edit->isEnabled());
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(edit->isEnabled()) << "the field follows the box only for a table";
    edit->setPlainText("x = 1");

    DMTable table(nullptr);
    table.setAttribute(A::AttrRowsSearchUsing, "0");
    group->setTable(&table);
    EXPECT_EQ(condition(table), "");
    EXPECT_FALSE(box->isChecked());
    group->setTable(nullptr);
}

TEST_F(DataCut, EachTableKeepsItsOwnCondition)
{
    DMTable first(nullptr), second(nullptr);
    group->setTable(&first);
    box->click();
    edit->setPlainText("a > 1");
    group->setTable(&second);
    EXPECT_FALSE(box->isChecked());
    edit->setPlainText("b > 2");
    group->setTable(&first);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(edit->toPlainText(), "a > 1");
    EXPECT_EQ(condition(second), "b > 2");
    EXPECT_EQ(used(second), "0");
    group->setTable(nullptr);
}

// The condition and its switch reach the converter through the project file.
TEST_F(DataCut, ConditionLandsInTheProjectFile)
{
    delete DMWizard::m_dbConnector;
    DMWizard::m_dbConnector = new DBConnector(nullptr);
    DMWizard::m_dbConnector->versionInfo.dbmsType = VQDB_DB_POSTGRESQL;

    DbStruct read;
    DbStruct::DbTypedObjectData tables;
    tables.schemas["public"].objects = {DbObject{"orders", 0, "orders", {}, {}}, DbObject{"items", 0, "items", {}, {}}};
    read["Tables"] = tables;
    auto database = std::make_unique<DMDatabase>(read, nullptr);
    auto* orders = static_cast<DMTable*>(database->find("Tables\npublic\norders", 0));
    ASSERT_NE(orders, nullptr);

    group->setTable(orders);
    box->click();
    edit->setPlainText("total > 100 AND note <> 'a&b'");
    group->setTable(nullptr);

    ProjectSourceFacts facts;
    facts.databaseName = "shop";
    facts.dbmsType = "8";
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(projectFile::buildFull(facts, projectFile::defaultSystemSchemas(DMWizard::m_dbConnector->versionInfo),
                                       database.get(), bytes, error))
        << error.toStdString();
    QTemporaryDir dir;
    QFile file(dir.filePath("morvane.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    auto xpath = [&](const QString& expression) {
        QProcess lint;
        lint.start("xmllint", {"--xpath", expression, file.fileName()});
        EXPECT_TRUE(lint.waitForFinished(60000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
        QString out = QString::fromUtf8(lint.readAllStandardOutput());
        if (out.endsWith('\n'))
            out.chop(1);  // xmllint ends the string with a line feed
        return out;
    };
    EXPECT_EQ(xpath("string(//Table[@name='orders']/@rows_search)"), "total > 100 AND note <> 'a&b'");
    EXPECT_EQ(xpath("string(//Table[@name='orders']/@rows_search_using)"), "1");
    EXPECT_EQ(xpath("string(//Table[@name='items']/@rows_search_using)"), "0");

    database.reset();
    delete DMWizard::m_dbConnector;
    DMWizard::m_dbConnector = nullptr;
}
