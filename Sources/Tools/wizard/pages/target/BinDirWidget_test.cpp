/*
 * Checks the folder row for client tools by driving a real BinDirWidget against links to psql and
 * mysql in a scratch folder. The fixture resets the shared settings around each test, because
 * RegistrySettings and the OptionManager store outlive a single widget. Lookups may open a modal
 * message box and block, so a helper that will press a button is set up before such a call. The
 * tests follow a folder from typed text through acceptance or refusal into the list, and from
 * there into the stored option and the remembered paths.
 */
#include "pages/target/BinDirWidget.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "settings/RegistrySettings.h"
#include "testing/WizardTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::ModalAnswer;
using MorvaneDMWzd::testing::WizardHome;

namespace {

class BinDirWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are cleared here as well as in TearDown, so a switched-off warning or
        // remembered folders from an earlier test cannot change what this one sees.
        accessories::initBinOptions();
        MorvaneDMWzd::testing::resetRegistrySettings();
        // The store as the program first makes it, over the shipped table.
        OptionManager::getInstance(":/options/options.xml", nullptr);
        // A folder holding the real clients and one holding nothing.
        QDir().mkpath(tools());
        QDir().mkpath(empty());
        // The lookup needs files that really run, hence links to installed clients. The folder
        // name holds a space, so paths with spaces are covered too. A failed link ends SetUp and
        // the test body is not run.
        for (const char* name : {"psql", "mysql"})
            ASSERT_TRUE(QFile::link(QString("/usr/bin/") + name, tools() + "/" + name));
    }
    void TearDown() override { MorvaneDMWzd::testing::resetRegistrySettings(); }
    QString tools() const { return home.qpath() + "/client bin"; }
    QString empty() const { return home.qpath() + "/empty"; }
    QStringList items() const
    {
        QStringList list;
        for (int i = 0; i < widget.folderCombo()->count(); ++i)
            list << widget.folderCombo()->itemText(i);
        return list;
    }
    // Runs action on the message box once it is shown.
    static void onBox(std::function<void(QMessageBox*)> action)
    {
        // The box blocks its caller in its own event loop, so the timer is started beforehand and
        // polls every 20 ms until a message box is the active modal widget.
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, action] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Stopped before the action runs, since the action closes the box and must not be
                // repeated. The timer is inside its own signal here, so it is released with
                // deleteLater and not deleted at once.
                timer->stop();
                timer->deleteLater();
                action(box);
            }
        });
        timer->start(20);
    }

    // Members are destroyed in reverse order: the widget goes first and leaves its parent's child
    // list, so the parent does not try to delete a member object.
    WizardHome home;
    QWidget parent;
    BinDirWidget widget{&parent};
};

} // namespace

TEST_F(BinDirWidgetTest, ClientPathsForRealAndEmptyFolders)
{
    // The expected paths and the warning text below are built on these two names, so a changed
    // tool table stops the test here.
    ASSERT_EQ(accessories::getImportToolFilename("PostgreSQL"), "psql");
    ASSERT_EQ(accessories::getImportToolFilename("MariaDB"), "mysql");
    const struct {
        QString target;
        QString folder;
        QString path;
        bool warns;
    } cases[] = {
        {"PostgreSQL", "", "psql", false},  // no folder: the search path finds it
        {"PostgreSQL", tools(), tools() + "/psql", false},
        {"MariaDB", tools(), tools() + "/mysql", false},
        {"PostgreSQL", empty(), "", true},
        {"Java", empty(), "", false},
    };
    for (const auto& c : cases) {
        widget.folderCombo()->setEditText(c.folder);
        // A fresh helper for each row: answered() then speaks for this lookup alone, and a box
        // that appears where none is due fails just as a missing one does.
        ModalAnswer ignore("Ignore");
        EXPECT_EQ(widget.tryGetUtilityPath(c.target), c.path) << c.target.toStdString() << " " << c.folder.toStdString();
        EXPECT_EQ(ignore.answered(), c.warns) << c.target.toStdString();
        if (c.warns)
            EXPECT_TRUE(ignore.text().contains("<b>psql</b>")) << ignore.text().toStdString();
    }
    // Every accepted folder joined the list once, at the bottom.
    EXPECT_EQ(items(), QStringList({tools(), empty()}));
    // Ignore was pressed for the empty folder, and the row after it needs no tool, so nothing is
    // left to correct.
    EXPECT_TRUE(widget.pathAccepted());
    // Entry 0 is the tools folder, so picking a remembered folder must lead to the same client as
    // typing it did.
    widget.folderCombo()->setCurrentIndex(0);
    EXPECT_TRUE(QFileInfo(widget.tryGetUtilityPath("PostgreSQL")).isExecutable());
}

TEST_F(BinDirWidgetTest, OkLeavesTheFolderForCorrection)
{
    parent.show();
    widget.folderCombo()->setEditText(empty());
    // "Don't show again" then Ok: empty this time, silent from then on.
    onBox([](QMessageBox* box) {
        // Ticked before the click, because the click ends the box and the lookup goes on at once.
        box->checkBox()->setChecked(true);
        // Which button comes first depends on the platform style, so Ok is found by its text with
        // the mnemonic mark removed.
        box->buttons().at(0)->text().remove('&') == "Ok" ? box->buttons().at(0)->click() : box->buttons().at(1)->click();
    });
    EXPECT_EQ(widget.tryGetUtilityPath("PostgreSQL"), "");
    // An empty path has two meanings, and pathAccepted() tells them apart: false here after Ok,
    // true below when the same lookup passes without a box.
    EXPECT_FALSE(widget.pathAccepted());
    EXPECT_TRUE(RegistrySettings::isDisabledNotificationImportUtilityIncorrectPath);
    // The refused folder stays in the edit, selected, so that typing replaces it, and it does not
    // join the list.
    EXPECT_EQ(widget.folderCombo()->lineEdit()->selectedText(), empty());
    EXPECT_EQ(items(), QStringList());

    ModalAnswer none("Ok");
    EXPECT_EQ(widget.tryGetUtilityPath("PostgreSQL"), "");
    EXPECT_FALSE(none.answered());
    EXPECT_TRUE(widget.pathAccepted());
}

TEST_F(BinDirWidgetTest, RememberedFoldersPerOption)
{
    OptionManager* options = OptionManager::getInstance(QString(), nullptr);
    const QString option = accessories::getWizardOptionName("PostgreSQL");
    ASSERT_EQ(option, "TDB_POSTGRESQL_ADV_BIN");
    // No option name means no folder row; TargetPage hides the row on this result.
    EXPECT_FALSE(widget.show(""));

    RegistrySettings::binPaths[option] = {"/a", "/b"};
    options->setOptionValue(option, "/b");
    EXPECT_TRUE(widget.show(option));
    EXPECT_EQ(items(), QStringList({"/a", "/b"}));
    EXPECT_EQ(widget.folderCombo()->currentText(), "/b");
    // A stored folder not remembered selects the first one.
    options->setOptionValue(option, "/b/");
    // Folders are compared as plain text: "/b/" is not the remembered "/b", so the choice falls
    // back to "/a".
    widget.show(option);
    EXPECT_EQ(widget.folderCombo()->currentText(), "/a");

    // A typed folder is appended at the bottom when the target is saved.
    widget.folderCombo()->setEditText(tools());
    widget.saveTargetSettings("PostgreSQL");
    EXPECT_EQ(options->getOptionValue(option, QString()), tools());
    EXPECT_EQ(RegistrySettings::binPaths[option], QStringList({"/a", "/b", tools()}));

    // A target without a client-tool option changes nothing.
    const auto before = RegistrySettings::binPaths;
    widget.saveTargetSettings("Jupyter Notebooks");
    EXPECT_EQ(RegistrySettings::binPaths, before);
    EXPECT_EQ(options->getOptionValue(option, QString()), tools());
}
