#include "shell/DMWizard.h"

#include "accessories/HelpLinks.h"
#include "accessories/HelpViewer.h"
#include "database/DatabaseInfoHelper.h"
#include "model/DMDatabase.h"
#include "model/DMObject.h"
#include "model/DMRootObject.h"
#include "model/DMSchema.h"
#include "model/DMTable.h"
#include "settings/RegistrySettings.h"
#include "shell/SignalHandlers.h"
#include "connector/DBConnector.h"
#include "model/DMObjectsModel.h"
#include "query/QueryWidget.h"
#include "testing/StandInPage.h"
#include "pages/objects/DbObjectsPage.h"
#include "pages/source/SourceDbPage.h"
#include "pages/summary/SummaryPage.h"
#include "pages/welcome/WelcomePage.h"
#include "runs/ExecutionPage.h"
#include "runs/ImportOptionsDialog.h"
#include "pages/objects/FilterDialog.h"
#include "widgets/Mnemonics.h"
#include "runs/ResultFiles.h"
#include "connector/testing/ConnectorTestSources.h"
#include "testing/WizardTestSupport.h"
#include "support/ProgramRun.h"
#include "widgets/Mnemonics.h"
#include "widgets/StepPanel.h"

#include <QTextBrowser>
#include <QAbstractButton>
#include <QMessageBox>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QShowEvent>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QThread>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>
#include <QRadioButton>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::ModalAnswer;
using MorvaneDMWzd::testing::WizardHome;

namespace {

class WizardTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_wizard.reset();
        delete DMWizard::m_dbConnector;
        DMWizard::m_dbConnector = nullptr;
        setPreviousHandlers();
    }

    DMWizard& start(QStringList args = {})
    {
        m_args.clear();
        m_args.push_back("MorvaneWzd");
        for (const QString& a : args)
            m_args.push_back(a.toStdString());
        m_argv.clear();
        for (std::string& a : m_args)
            m_argv.push_back(a.data());
        m_argv.push_back(nullptr);
        // The source page connects on Next: a SQLite file of the test's own
        // is the source.
        if (!m_sourceListed) {
            MorvaneDMWzd::testing::addDataSource(home, "shell",
                                                 MorvaneDMWzd::testing::sqliteSection(home.path() / "shell.db"));
            m_sourceListed = true;
        }
        m_wizard = std::make_unique<DMWizard>(static_cast<int>(m_args.size()), m_argv.data(), nullptr);
        if (m_wizard->hasPages()) {
            // The target page lets the wizard pass only with a target.
            m_wizard->setField("TARGETDATABASE_TYPE", "PostgreSQL");
            m_wizard->show();
            QApplication::processEvents();
        }
        return *m_wizard;
    }
    StandInPage* page(int id) { return static_cast<StandInPage*>(m_wizard->specificPage(id)); }
    // The language menu (the pages hold menus of their own).
    static QMenu* languageMenu(QWidget& w)
    {
        for (QMenu* menu : w.findChildren<QMenu*>())
            if (menu->findChild<QAction*>("ru"))
                return menu;
        return nullptr;
    }
    DbObjectsPage* objectsPage() { return static_cast<DbObjectsPage*>(m_wizard->specificPage(3)); }
    SourceDbPage* sourcePage() { return static_cast<SourceDbPage*>(m_wizard->specificPage(1)); }
    // The objects page lets the wizard pass only with something selected;
    // the source page's catalogue read starts a new selection, which gets
    // the object again.
    void selectOneObject()
    {
        addOneObject();
        QObject::connect(sourcePage(), &SourceDbPage::readyBuildTrees, m_wizard.get(), [this] { addOneObject(); });
    }
    void addOneObject()
    {
        DMDatabase* database = m_wizard->targetObjectsModel()->dmDatabase();
        auto* tables = new DMRootObject("Tables", DbStruct::DbTypedObjectData{}, database);
        auto* schema = new DMSchema("Tables", "s", DbStruct::DbSchemaObjectData{}, tables);
        new DMTable(DbObject{"t1", Plain, "t1", {}, {}}, schema);
    }
    QString project() const { return home.userProjectDir(); }
    // The objects a test puts into the selection stand for those read from
    // the project's file, which a save then writes.
    void takeSelectionAsRead() { DMWizard::m_dbConnector->selectionReadFrom = m_wizard->projectFilePath(false); }
    std::vector<int> enabledSteps()
    {
        std::vector<int> rows;
        QTreeWidget* tree = static_cast<BasePage*>(m_wizard->currentPage())->naviagtionPanel();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            if (tree->topLevelItem(i)->flags() & Qt::ItemIsEnabled)
                rows.push_back(i);
        }
        return rows;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    BasePage* basePage(int id) { return m_wizard->specificPage(id); }
    // The project list holds remembered folders only: a new one is put on
    // top and chosen, as the browse button does.
    void chooseProject(const QString& folder)
    {
        QComboBox* list = static_cast<WelcomePage*>(basePage(0))->projectPathComboBox();
        list->insertItem(0, folder);
        list->setCurrentIndex(0);
    }

    WizardHome home;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    std::unique_ptr<DMWizard> m_wizard;
    bool m_sourceListed = false;
};

} // namespace

namespace {

// The messages Qt and the wizard print while it lives, apart from what the
// offscreen platform itself says about its limits.
class MessageCatcher {
public:
    MessageCatcher() { s_messages.clear(); m_previous = qInstallMessageHandler(&MessageCatcher::handle); }
    ~MessageCatcher() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return s_messages; }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (text.contains("propagateSizeHints") || text.contains("XDG_RUNTIME_DIR"))
            return;
        s_messages << text;
    }
    static inline QStringList s_messages;
    QtMessageHandler m_previous;
};

} // namespace

// A normal start says nothing on the console, and an idle wizard runs no
// timer: no style sheet it cannot parse, no debug lines, no animation.
TEST_F(WizardTest, ANormalStartIsQuietAndIdle)
{
    MessageCatcher catcher;
    DMWizard& w = start();
    ASSERT_TRUE(w.hasPages());
    for (int id = 0; id < 8; ++id)
        w.specificPage(id)->show();
    QApplication::processEvents();
    EXPECT_EQ(catcher.messages().join("\n").toStdString(), "");
    QStringList running;
    for (QTimer* timer : w.findChildren<QTimer*>())
        if (timer->isActive())
            running << timer->parent()->metaObject()->className() + QString(" ") + timer->objectName();
    EXPECT_EQ(running.join(", ").toStdString(), "");
}

TEST_F(WizardTest, SwitchesAreMatchedAsSubstrings)
{
    const struct {
        QStringList args;
        bool skip;
        QString value;
    } cases[] = {
        {{}, false, ""},
        {{"/SKIP_CONVERSION"}, true, ""},
        {{"/SKIP_CONVERSION=anything"}, true, "anything"},
        {{"x/SKIP_CONVERSION"}, false, ""},            // longer than the name, no "=" after it
        {{"/SKIP_CONVERSIONS", "/SKIP_CONVERSION"}, false, ""},  // hides the later one
        {{"/SKIP_CONVERSION=1", "/SKIP_CONVERSION=2"}, true, "1"},
    };
    for (const auto& c : cases) {
        DMWizard& w = start(c.args);
        EXPECT_EQ(w.isCmdLineOptionExists("/SKIP_CONVERSION"), c.skip) << c.args.join(" ").toStdString();
        EXPECT_EQ(w.getCmdLineOption("/SKIP_CONVERSION"), c.value);
        EXPECT_EQ(w.allPages().size(), c.skip ? 6 : 8);
        TearDown();
    }
}

TEST_F(WizardTest, FullAndShortSequences)
{
    DMWizard& full = start();
    EXPECT_EQ(full.windowTitle(), "Velmora Morvane Wizard");
    // No fixed floor beyond what the pages' layouts need: a 1024x768 screen
    // holds it (see EveryPageFitsTheScreensItIsWalkedOn).
    EXPECT_LE(full.minimumSize().width(), 1024);
    EXPECT_LE(full.minimumSize().height(), 768);
    EXPECT_EQ(static_cast<BasePage*>(full.currentPage())->naviagtionPanel()->topLevelItemCount(), 8);
    EXPECT_EQ(full.button(QWizard::NextButton)->objectName(), "gen_btn_next");
    EXPECT_EQ(full.nextId(), 1);
    TearDown();

    DMWizard& brief = start({"/SKIP_CONVERSION"});
    selectOneObject();
    EXPECT_EQ(static_cast<BasePage*>(brief.currentPage())->naviagtionPanel()->topLevelItemCount(), 6);
    try {
        brief.specificPage(6);
        ADD_FAILURE() << "page 6 found in the brief sequence";
    } catch (const Vqe::MorvaneError& error) {
        EXPECT_STREQ(error.what(), "wizard page 6: finding the page failed: the wizard has no such page");
    }
    for (int id = 0; id < 5; ++id) {
        MorvaneDMWzd::testing::keepScreenshot(&brief, QString("short-page-%1").arg(id));
        brief.next();
    }
    EXPECT_EQ(brief.currentId(), 5);
    EXPECT_EQ(brief.nextId(), -1);
    EXPECT_TRUE(brief.button(QWizard::FinishButton)->isVisible());
}

TEST_F(WizardTest, NavigationThroughTheStepPanel)
{
    DMWizard& w = start();
    selectOneObject();
    int objectsValidations = 0;
    QObject::connect(objectsPage(), &BasePage::pageValidated, [&] { ++objectsValidations; });
    MorvaneDMWzd::testing::keepScreenshot(&w, "page-0");
    // The source page was never validated: a jump to step 3 stops on it.
    w.changePage(3);
    EXPECT_EQ(w.currentId(), 1);
    MorvaneDMWzd::testing::keepScreenshot(&w, "page-1");

    // An incomplete current page disables every later step.
    sourcePage()->findChild<QComboBox*>("so_dd_src_sys_dsn")->setCurrentIndex(-1);
    EXPECT_EQ(enabledSteps(), std::vector<int>({0, 1}));
    sourcePage()->findChild<QComboBox*>("so_dd_src_sys_dsn")->setCurrentIndex(0);
    // The execution page is complete only once a run has ended: before any
    // run the completing page cannot be reached from the panel.
    EXPECT_EQ(enabledSteps(), std::vector<int>({0, 1, 2, 3, 4, 5, 6}));

    w.next();
    w.next();
    w.next();
    EXPECT_EQ(w.currentId(), 4);
    for (int id = 2; id <= 4; ++id)
        MorvaneDMWzd::testing::keepScreenshot(&w, QString("page-%1").arg(id));

    // Back to the start, then step 4: pages 0 to 3 validate in turn.
    w.changePage(0);
    EXPECT_EQ(w.currentId(), 0);
    const int before = objectsValidations;
    w.changePage(4);
    EXPECT_EQ(w.currentId(), 4);
    EXPECT_EQ(objectsValidations, before + 1);

    // A failing validation ends the jump on that page: the target page
    // without a target.
    w.changePage(0);
    w.setField("TARGETDATABASE_TYPE", "Please select");
    {
        MorvaneDMWzd::testing::ModalAnswer ok("OK");
        w.changePage(5);
        EXPECT_EQ(ok.text(), "Please specify target direction");
    }
    EXPECT_EQ(w.currentId(), 2);
    w.setField("TARGETDATABASE_TYPE", "PostgreSQL");

    // A press on another step puts the panel back on the page's own row.
    BasePage* current = basePage(2);
    current->naviagtionPanel()->setCurrentIndex(current->naviagtionPanel()->model()->index(0, 0));
    current->changePage();
    EXPECT_EQ(w.currentId(), 0);
    EXPECT_EQ(current->naviagtionPanel()->currentIndex().row(), 2);
    EXPECT_EQ(basePage(0)->naviagtionPanel()->currentIndex().row(), 0);
    // Its own step does nothing.
    basePage(0)->changePage();
    EXPECT_EQ(w.currentId(), 0);

    // Page 2 failed its last validation: a jump passes it no more until it
    // is validated again, which the next jump from it does.
    w.changePage(5);
    EXPECT_EQ(w.currentId(), 2);
    w.changePage(5);
    EXPECT_EQ(w.currentId(), 5);
    // A jump past the execution page stops on it; Next waits for a run.
    w.changePage(7);
    EXPECT_EQ(w.currentId(), 6);
    MorvaneDMWzd::testing::keepScreenshot(&w, "page-6");
    EXPECT_FALSE(basePage(6)->isComplete());
    EXPECT_FALSE(w.button(QWizard::NextButton)->isEnabled());
    EXPECT_EQ(enabledSteps(), std::vector<int>({0, 1, 2, 3, 4, 5, 6}));
    // The end of an import moves the wizard on as next() does.
    w.next();
    MorvaneDMWzd::testing::keepScreenshot(&w, "page-7");
    EXPECT_EQ(w.currentId(), 7);
    EXPECT_EQ(enabledSteps(), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(WizardTest, ExpertModeAndQueryMode)
{
    DMWizard& w = start();
    basePage(2)->stepPanel()->findChild<QCheckBox*>()->setChecked(true);
    EXPECT_TRUE(RegistrySettings::expertMode);
    for (BasePage* p : w.allPages())
        EXPECT_TRUE(p->stepPanel()->findChild<QCheckBox*>()->isChecked());

    objectsPage()->modeSelector()->setCurrentIndex(1);
    w.changePage(1);
    w.next();
    w.changePage(2);
    EXPECT_EQ(w.currentId(), 2);
    w.changeExpertMode(false);
    EXPECT_EQ(w.currentId(), 2);

    // Leaving expert mode went back to objects mode; query mode with a
    // query file lets the objects page pass.
    w.changeExpertMode(true);
    EXPECT_EQ(objectsPage()->modeSelector()->currentIndex(), 0);
    objectsPage()->modeSelector()->setCurrentIndex(1);
    objectsPage()->queryWidget()->queryFileChoice->setChecked(true);
    objectsPage()->queryWidget()->queryFileEdit->setText(home.qpath() + "/queries.sql");
    w.next();
    w.next();
    w.next();
    ASSERT_EQ(w.currentId(), 5);
    w.changeExpertMode(false);
    EXPECT_EQ(w.currentId(), 3);
}

TEST_F(WizardTest, HelpAndLanguages)
{
    MorvaneDMWzd::testing::HelpCatcher web;
    QList<QUrl> opened;
    const DesktopOpener kept = desktopOpener();
    desktopOpener() = [&](QUrl const& url) {
        opened << url;
        return true;
    };
    DMWizard& w = start();
    w.button(QWizard::HelpButton)->click();
    desktopOpener() = kept;
    // The page on the wizard installed beside the program, in the wizard's
    // own window: no web address, no file handed to the desktop.
    EXPECT_TRUE(web.urls().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    auto* viewer = w.findChild<HelpViewer*>("help_viewer");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->file(), wizardHelpPage());
    EXPECT_EQ(QFileInfo(wizardHelpPage()).absolutePath(),
              QDir(QStringLiteral(MORVANE_BIN_DIR) + "/../share/doc/morvane/docs").absolutePath());
    // Shown as formatted text, not as the Markdown it is written in.
    EXPECT_TRUE(viewer->browser()->toPlainText().contains("The migration wizard"));
    EXPECT_FALSE(viewer->browser()->toPlainText().contains("## "));
    EXPECT_TRUE(QFileInfo(documentationFolder() + "/docs/architecture.md").isFile());

    QMenu* menu = languageMenu(w);
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>("ru")->trigger();
    EXPECT_EQ(w.language(), "ru");
    EXPECT_EQ(w.buttonText(QWizard::NextButton), QString::fromUtf8("&Далее >"));
    EXPECT_EQ(basePage(0)->naviagtionPanel()->topLevelItem(1)->text(0), QString::fromUtf8("Источник"));
    MorvaneDMWzd::testing::keepScreenshot(&w, "language-ru");

    menu->findChild<QAction*>("ko")->trigger();
    EXPECT_EQ(w.language(), "ko");
    EXPECT_EQ(w.buttonText(QWizard::NextButton), "&Next >");
    const QImage flag = QIcon(":/images/flags/kr.png").pixmap(16, 11).toImage();
    EXPECT_EQ(w.button(QWizard::CustomButton2)->icon().pixmap(16, 11).toImage(), flag);
    MorvaneDMWzd::testing::keepScreenshot(&w, "language-ko");

    // The code is kept for the next start; an unknown one starts in English.
    w.saveSettings();
    TearDown();
    RegistrySettings::language = "xx";
    RegistrySettings::Save();
    MorvaneDMWzd::testing::resetRegistrySettings();
    DMWizard& again = start();
    EXPECT_EQ(again.language(), "us");
    EXPECT_TRUE(languageMenu(again)->findChild<QAction*>("us")->isChecked());
}

TEST_F(WizardTest, FinishWritesTheRunFiles)
{
    DMWizard& w = start({"/SKIP_CONVERSION"});
    // Past the source page, whose Next reads the source anew.
    w.next();
    w.next();
    ASSERT_EQ(w.currentId(), 2);
    DMWizard::m_dbConnector->versionInfo.dbmsType = VQDB_DB_POSTGRESQL;
    DMWizard::m_dbConnector->databaseName = "shop";
    DMWizard::m_dbConnector->dbmsVersion = "15.4";
    auto* tables = new DMRootObject("Tables", DbStruct::DbTypedObjectData{}, w.targetObjectsModel()->dmDatabase());
    auto* schema = new DMSchema("Tables", "public", DbStruct::DbSchemaObjectData{}, tables);
    new DMTable(DbObject{"orders & <lines>", Plain, "orders & <lines>", {}, {}}, schema);

    while (w.currentId() != 5)
        w.next();
    EXPECT_TRUE(static_cast<SummaryPage*>(basePage(5))->lastSaveResult());
    w.accept();
    EXPECT_EQ(w.result(), QDialog::Accepted);

    const QString ini = project() + "/morvane_db.ini";
    ASSERT_TRUE(QFile::exists(ini));
    EXPECT_EQ(QFile::permissions(ini) & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(ini) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    const QByteArray xml = read(project() + "/morvane.xml");
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" ?>\n<DatabaseInfo DatabaseName=\"shop\" DbmsType=\"8\""))
        << xml.left(120).toStdString();
    EXPECT_TRUE(xml.contains("MajorDbmsVersion=\"15\" MinorDbmsVersion=\"4\""));
    EXPECT_TRUE(xml.contains("name=\"orders &amp; &lt;lines&gt;\""));
    QProcess lint;
    lint.start("xmllint", {"--noout", project() + "/morvane.xml"});
    ASSERT_TRUE(lint.waitForFinished());
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(RegistrySettings::settingsFilePath()));
}

TEST_F(WizardTest, SystemSchemasOfThePreviousProjectFile)
{
    DMWizard& w = start();
    takeSelectionAsRead();
    DMWizard::m_dbConnector->versionInfo.dbmsType = VQDB_DB_ORA;
    const QString file = project() + "/morvane.xml";
    auto schemasAfterWrite = [&](const QByteArray& previous) {
        QFile::remove(file);
        if (!previous.isNull()) {
            QFile f(file);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(previous);
        }
        EXPECT_TRUE(w.writeXmlFile());
        return w.readSystemSchemasFromProjectFile();
    };
    auto kept = schemasAfterWrite("<DatabaseInfo><SystemSchemas>SYS; X</SystemSchemas></DatabaseInfo>");
    EXPECT_FALSE(kept.first);
    EXPECT_EQ(kept.second, "SYS; X");
    auto empty = schemasAfterWrite("<DatabaseInfo><SystemSchemas/></DatabaseInfo>");
    EXPECT_FALSE(empty.first);
    EXPECT_EQ(empty.second, "");
    auto otherCase = schemasAfterWrite("<DATABASEINFO><SystemSchemas>A</SystemSchemas></DATABASEINFO>");
    EXPECT_EQ(otherCase.second, "A");

    QStringList lines;
    for (const auto& name : CDatabaseInfoHelper::GetDefaultSystemSchemas(DB_VERSION_INFO{VQDB_DB_ORA}, false))
        lines << "        " + QString::fromUtf8(name.c_str());
    ASSERT_FALSE(lines.isEmpty());
    const QString defaults = "\n" + lines.join("; \n") + "\n    ";
    EXPECT_EQ(schemasAfterWrite(QByteArray()).second, defaults);
    EXPECT_EQ(schemasAfterWrite("<Other><SystemSchemas>A</SystemSchemas></Other>").second, defaults);
    EXPECT_EQ(schemasAfterWrite("<DatabaseInfo/>").second, defaults);
    EXPECT_EQ(schemasAfterWrite("not xml").second, defaults);
}

TEST_F(WizardTest, QueryModeAndPreviewFiles)
{
    DMWizard& w = start();
    takeSelectionAsRead();
    DMDatabase* database = w.targetObjectsModel()->dmDatabase();
    auto* views = new DMRootObject("Views", DbStruct::DbTypedObjectData{}, database);
    new DMView(DbObject{"v1", Plain, "v1", {}, {}}, views);
    auto* tables = new DMRootObject("Tables", DbStruct::DbTypedObjectData{}, database);
    auto* schema = new DMSchema("Tables", "s", DbStruct::DbSchemaObjectData{}, tables);
    new DMTable(DbObject{"t1", Plain, "t1", {}, {}}, schema);

    QDir().mkpath(project() + "/dmtmp");
    EXPECT_THROW(w.writeXmlFileForConverter("Views"), Vqe::MorvaneError);
    EXPECT_FALSE(QFile::exists(project() + "/dmtmp/morvane.xml"));
    EXPECT_TRUE(w.writeXmlFileForConverter("Views\nv1"));
    QByteArray preview = read(project() + "/dmtmp/morvane.xml");
    EXPECT_TRUE(preview.contains("<Views>\n            <View name=\"v1\"/>")) << preview.toStdString();
    EXPECT_FALSE(preview.contains("SystemSchemas"));
    EXPECT_FALSE(preview.contains("Tables"));
    EXPECT_TRUE(w.writeXmlFileForConverter("Tables\ns\nt1"));
    preview = read(project() + "/dmtmp/morvane.xml");
    EXPECT_TRUE(preview.contains("<Table schema=\"s\" name=\"t1\" rows_search=\"\" rows_search_using=\"0\"/>"))
        << preview.toStdString();
    EXPECT_FALSE(preview.contains("Views"));
    EXPECT_TRUE(w.writeIniFileForConvert());
    EXPECT_TRUE(QFile::exists(project() + "/dmtmp/morvane_db.ini"));

    // Query mode empties the target tree before it is written.
    objectsPage()->modeSelector()->setCurrentIndex(1);
    EXPECT_TRUE(w.writeXmlFile());
    EXPECT_EQ(database->objectsCount(), 0);
    EXPECT_EQ(database->childs().size(), 2);
    const QByteArray xml = read(project() + "/morvane.xml");
    EXPECT_FALSE(xml.contains("name=\"t1\""));
    EXPECT_FALSE(xml.contains("name=\"v1\""));
}

TEST_F(WizardTest, SavesStopAtAPageNeverLoaded)
{
    DMWizard& w = start();
    w.specificPage(4)->clearSettingsLoaded();
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(&w, &f2);
    EXPECT_FALSE(QFile::exists(project() + "/morvane_db.ini"));
    EXPECT_FALSE(QFile::exists(project() + "/morvane.xml"));
    EXPECT_TRUE(QFile::exists(RegistrySettings::settingsFilePath()));  // the user settings are saved

    {
        // Nothing could be saved: Cancel ends without asking.
        ModalAnswer unexpected("Yes");
        QTimer::singleShot(0, &w, [&] { w.reject(); });
        EXPECT_EQ(QApplication::exec(), 1000);
        EXPECT_FALSE(unexpected.answered());
    }
    EXPECT_FALSE(QFile::exists(project() + "/morvane.xml"));

    w.specificPage(4)->loadSettingsSafely();
    QApplication::sendEvent(&w, &f2);
    EXPECT_TRUE(QFile::exists(project() + "/morvane_db.ini"));
    // No source read yet: there is no selection to write.
    EXPECT_FALSE(QFile::exists(project() + "/morvane.xml"));
}

// Cancel asks when there is something to save: a setting changed since the
// project was loaded or saved, or a selection of objects the project file
// does not hold yet (a start with nothing changed: the welcome page's
// tests).
TEST_F(WizardTest, CancelAnswers)
{
    DMWizard& w = start();
    auto* results = static_cast<WelcomePage*>(basePage(0))->exportDirEdit();
    auto cancelWithoutAsking = [&] {
        ModalAnswer unexpected("No");
        QTimer::singleShot(0, &w, [&] { w.reject(); });
        EXPECT_EQ(QApplication::exec(), 1000);
        EXPECT_FALSE(unexpected.answered()) << unexpected.text().toStdString();
    };
    results->setText(home.qpath() + "/elsewhere");
    {
        ModalAnswer cancel("Cancel");
        w.reject();
        EXPECT_TRUE(cancel.answered());
        EXPECT_EQ(cancel.text(), "Save settings made after the last conversion process?");
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(QFile::exists(project() + "/morvane.xml"));
    }
    {
        ModalAnswer no("No");
        QTimer::singleShot(0, &w, [&] { w.reject(); });
        EXPECT_EQ(QApplication::exec(), 1000);
        EXPECT_TRUE(no.answered());
        EXPECT_FALSE(QFile::exists(project() + "/morvane_db.ini"));
    }
    {
        // Past the source page, which connects: the objects chosen are
        // saved too.
        w.next();
        w.next();
        ASSERT_EQ(w.currentId(), 2);
        addOneObject();
        ModalAnswer yes("Yes");
        QTimer::singleShot(0, &w, [&] { w.reject(); });
        EXPECT_EQ(QApplication::exec(), 1000);
        EXPECT_TRUE(yes.answered());
        EXPECT_TRUE(read(project() + "/morvane_db.ini").contains("elsewhere"));
        EXPECT_TRUE(read(project() + "/morvane.xml").contains("name=\"t1\""));
    }
    {
        SCOPED_TRACE("all saved");
        cancelWithoutAsking();
    }
    // One more object chosen, the options as saved: the project file would
    // change.
    new DMTable(DbObject{"t2", Plain, "t2", {}, {}},
                static_cast<DMSchema*>(w.targetObjectsModel()->dmDatabase()->childs().back()->childs().back()));
    ModalAnswer asked("Cancel");
    w.reject();
    EXPECT_TRUE(asked.answered());
}

// A saved project reopened: until the source is read again the wizard
// holds none of the project's objects, and a save (Cancel's Yes, the
// window's close button, after Next and Back) keeps the project file as it
// is, saying so; once the source is read the selection saved is the file's.
TEST_F(WizardTest, SaveBeforeTheSourceIsReadKeepsTheProjectFile)
{
    const auto made = morvane::testing::runProcess(
        {"sqlite3", "-bail", (home.path() / "shell.db").string(), "CREATE TABLE \"it's\" (id INTEGER PRIMARY KEY);"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    {
        DMWizard& w = start();
        w.next();
        w.next();
        ASSERT_EQ(w.currentId(), 2);
        objectsPage()->addAllObjects();
        ASSERT_TRUE(w.saveProject());
    }
    const QByteArray saved = read(project() + "/morvane.xml");
    ASSERT_TRUE(saved.contains("name=\"it's\"")) << saved.toStdString();

    enum class Way { Cancel, CloseButton, NextAndBack, SourceRead, SourcePassedTwice };
    const struct {
        const char* name;
        Way way;
    } cases[] = {{"Cancel", Way::Cancel},
                 {"close button", Way::CloseButton},
                 {"Next and Back", Way::NextAndBack},
                 {"source read", Way::SourceRead},
                 {"source page passed twice", Way::SourcePassedTwice}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_wizard.reset();
        delete DMWizard::m_dbConnector;
        DMWizard::m_dbConnector = nullptr;
        DMWizard& w = start();
        const QString elsewhere = home.qpath() + "/results-" + QString::number(static_cast<int>(c.way));
        static_cast<WelcomePage*>(basePage(0))->exportDirEdit()->setText(elsewhere);
        if (c.way == Way::NextAndBack) {
            w.next();
            ASSERT_EQ(w.currentId(), 1);
            w.back();
        } else if (c.way == Way::SourceRead || c.way == Way::SourcePassedTwice) {
            w.next();
            w.next();
            ASSERT_EQ(w.currentId(), 2);
            if (c.way == Way::SourcePassedTwice) {
                w.back();
                w.next();
                ASSERT_EQ(w.currentId(), 2);
            }
        }
        ModalAnswer yes("Yes");
        QTimer::singleShot(0, &w, [&] {
            if (c.way == Way::CloseButton)
                w.close();
            else
                w.reject();
        });
        EXPECT_EQ(QApplication::exec(), 1000);
        EXPECT_TRUE(yes.answered());
        const bool sourceRead = c.way == Way::SourceRead || c.way == Way::SourcePassedTwice;
        EXPECT_EQ(yes.text().contains("selection of objects stays as saved"), !sourceRead) << yes.text().toStdString();
        EXPECT_TRUE(read(project() + "/morvane_db.ini").contains(elsewhere.toUtf8()));
        const QByteArray now = read(project() + "/morvane.xml");
        if (sourceRead) {
            // Written again from the selection read back.
            const auto selection = [](const QByteArray& xml) {
                const qsizetype from = xml.indexOf("<SelectedObjects>");
                return from < 0 ? QByteArray() : xml.mid(from, xml.indexOf("</SelectedObjects>") - from);
            };
            EXPECT_TRUE(selection(saved).contains("<Table "));
            EXPECT_EQ(selection(now).toStdString(), selection(saved).toStdString());
        } else {
            EXPECT_EQ(now.toStdString(), saved.toStdString());
        }
    }
}

// The objects read for one project are not the selection of another the
// welcome page turns to: its file stays as it is until the objects page
// shows them for it.
TEST_F(WizardTest, AnotherProjectKeepsItsFile)
{
    DMWizard& w = start();
    w.next();
    w.next();
    ASSERT_EQ(w.currentId(), 2);
    addOneObject();
    w.back();
    w.back();
    ASSERT_EQ(w.currentId(), 0);
    const QString other = home.qpath() + "/other project";
    ASSERT_TRUE(QDir().mkpath(other));
    const QByteArray own = "<DatabaseInfo DataSourceName=\"another\"><SelectedObjects/></DatabaseInfo>\n";
    {
        QFile f(other + "/morvane.xml");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(own);
    }
    auto* welcome = static_cast<WelcomePage*>(basePage(0));
    welcome->projectPathComboBox()->insertItem(0, other);
    welcome->projectPathComboBox()->setCurrentIndex(0);
    welcome->exportDirEdit()->setText(other + "/results");
    ModalAnswer yes("Yes");
    QTimer::singleShot(0, &w, [&] { w.reject(); });
    EXPECT_EQ(QApplication::exec(), 1000);
    EXPECT_TRUE(yes.answered());
    EXPECT_TRUE(yes.text().contains("selection of objects stays as saved")) << yes.text().toStdString();
    EXPECT_TRUE(read(other + "/morvane_db.ini").contains("results"));
    EXPECT_EQ(read(other + "/morvane.xml"), own);
    EXPECT_FALSE(QFile::exists(project() + "/morvane.xml"));
}

TEST_F(WizardTest, ProjectFolderBelowARegularFile)
{
    DMWizard& w = start();
    QFile plain(home.qpath() + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString below = home.qpath() + "/plain/project";
    {
        ModalAnswer ok("OK");
        EXPECT_FALSE(w.checkAccessToDirectory(below));
        EXPECT_TRUE(ok.answered());
        EXPECT_EQ(ok.text(), "Access denied to " + below +
                                 ".<br/>Please check the user privileges or select another folder.");
    }
    EXPECT_TRUE(w.checkAccessToDirectory(home.qpath() + "/new/deeper"));
    EXPECT_TRUE(QDir(home.qpath() + "/new/deeper").entryList(QDir::Files | QDir::Hidden).isEmpty());

    {
        // The folder is refused at once; the previous project stays loaded.
        ModalAnswer denied("OK");
        chooseProject(below);
        EXPECT_TRUE(denied.answered());
    }
    ModalAnswer ok("OK");
    EXPECT_FALSE(w.saveProject());
    EXPECT_TRUE(ok.answered());
    EXPECT_TRUE(ok.text().contains(below + "/morvane_db.ini")) << ok.text().toStdString();
    EXPECT_FALSE(QFile::exists(below + "/morvane.xml"));
}

TEST_F(WizardTest, NoRunFilesWithoutPagesOrProjectFolder)
{
    QDir().mkpath(project());
    QFile bad(project() + "/morvane_db.ini");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is not an options file\n");
    bad.close();
    {
        ModalAnswer ok("OK");
        DMWizard& w = start();
        EXPECT_TRUE(ok.answered());
        EXPECT_FALSE(w.hasPages());
        EXPECT_EQ(DMWizard::m_dbConnector, nullptr);
        EXPECT_FALSE(w.writeIniFile());
        EXPECT_FALSE(w.writeXmlFile());
        EXPECT_FALSE(w.saveProject());
    }
    TearDown();
    QFile::remove(project() + "/morvane_db.ini");
    DMWizard& w = start();
    chooseProject("");
    EXPECT_FALSE(w.writeIniFile());
    EXPECT_FALSE(w.writeXmlFile());
    EXPECT_FALSE(QFile::exists("/morvane_db.ini"));
    EXPECT_FALSE(QFile::exists("/morvane.xml"));
}

TEST_F(WizardTest, OptionsFileChosenAtStartUp)
{
    // An unreadable options file in a fixed project folder counts only with
    // /RESET_OPTIONS; the recent project's file is read otherwise.
    const QString fixed = home.qpath() + "/fixed";
    QDir().mkpath(fixed);
    QFile bad(fixed + "/morvane_db.ini");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("garbage\n");
    bad.close();
    {
        // The welcome page then reads the fixed folder's file, and says so.
        ModalAnswer ok("OK");
        EXPECT_TRUE(start({"/FIXED_PROJECT_DIR=" + fixed}).hasPages());
        EXPECT_TRUE(ok.answered());
    }
    TearDown();
    EXPECT_TRUE(start({"/RESET_OPTIONS", "/FIXED_PROJECT_DIR="}).hasPages());
    TearDown();
    ModalAnswer ok("OK");
    EXPECT_FALSE(start({"/RESET_OPTIONS", "/FIXED_PROJECT_DIR=" + fixed}).hasPages());
    EXPECT_TRUE(ok.answered());
}

TEST_F(WizardTest, FinishAndSummaryStopOnAFailedWrite)
{
    DMWizard& w = start({"/SKIP_CONVERSION"});
    selectOneObject();
    QFile plain(home.qpath() + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    while (w.currentId() != 4)
        w.next();
    {
        ModalAnswer denied("OK");
        chooseProject(home.qpath() + "/plain/p");
    }
    {
        ModalAnswer ok("OK");
        w.next();
        EXPECT_TRUE(ok.answered());
    }
    ASSERT_EQ(w.currentId(), 5);
    EXPECT_FALSE(basePage(5)->isComplete());
    {
        ModalAnswer ok("OK");
        w.accept();
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_NE(w.result(), QDialog::Accepted);
}

TEST_F(WizardTest, InformationTextAndTrace)
{
    DMWizard& w = start();
    EXPECT_TRUE(w.formInfoStr().startsWith(QString("Velmora Morvane") + QChar(0xAE) + " Wizard 10.48.7876.0 (x64)\n"));
    EXPECT_EQ(w.buttonText(QWizard::CustomButton3), w.formInfoStr());
    w.traceLocaleInfo();
    QFile trace(project() + "/morvane_db.trc");
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    EXPECT_TRUE(trace.readAll().startsWith("Velmora Morvane Wizard 10.48.7876.0 (x64) \nOS: "));
}

TEST_F(WizardTest, PageBaseHooks)
{
    DMWizard& w = start();
    selectOneObject();
    BasePage* welcome = basePage(0);
    welcome->setHeaderLabelText("<i>T</i>", "");
    EXPECT_EQ(welcome->headerLabel()->text(), "<b><i>T</i></b><br>&nbsp;&nbsp;&nbsp;&nbsp;<br>");
    welcome->setHeaderLabelText("T", "a %1", "b");
    EXPECT_EQ(welcome->headerLabel()->text(), "<b>T</b><br>&nbsp;&nbsp;&nbsp;&nbsp;a %1<br>&nbsp;&nbsp;&nbsp;&nbsp;b");

    EXPECT_FALSE(welcome->tryChangeCurrentPage(true, 2));
    EXPECT_EQ(w.currentId(), 0);
    EXPECT_TRUE(welcome->tryChangeCurrentPage(false, 2));
    EXPECT_EQ(w.currentId(), 1);  // the source page stops the way, as a step press would
    w.next();
    w.next();
    EXPECT_TRUE(basePage(2)->tryChangeCurrentPage(false, 6));
    EXPECT_EQ(w.currentId(), 3);

    objectsPage()->setNavigationPanelIndex(1);
    EXPECT_EQ(objectsPage()->naviagtionPanel()->currentIndex().row(), 3);

    // The objects page starts with its panel hidden, the others shown; the
    // navigation button follows and changes the current page's state.
    EXPECT_TRUE(objectsPage()->isStepPanelHidden());
    EXPECT_TRUE(w.button(QWizard::CustomButton1)->isChecked());
    w.back();
    EXPECT_FALSE(w.button(QWizard::CustomButton1)->isChecked());
    w.button(QWizard::CustomButton1)->click();
    EXPECT_TRUE(basePage(2)->isStepPanelHidden());
    EXPECT_TRUE(basePage(2)->stepPanel()->isHidden());

    // Back keeps the fields of the page it leaves; Next refuses a target
    // that no installed rule set converts into, and stays.
    w.setField("TARGETDATABASE_TYPE", "Oracle");
    {
        ModalAnswer refused("OK");
        w.next();
        EXPECT_TRUE(refused.answered());
        EXPECT_TRUE(refused.text().startsWith("No installed rule set converts into Oracle")) << refused.text().toStdString();
    }
    EXPECT_EQ(w.currentId(), 2);
    w.back();
    EXPECT_EQ(w.field("TARGETDATABASE_TYPE").toString(), "Oracle");
    EXPECT_EQ(w.target(), "Oracle");
    EXPECT_EQ(w.targetDbVersion().dbmsType, VQDB_DB_ORA);
    EXPECT_EQ(w.targetDbVersion().majorVersion, -1);
}

namespace {

// The events a change of a page's needs posts, handled: each widget on the
// way up to the window posts the next one's layout request, which the next
// pass of the event loop handles.
void settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

// The wizard at the smallest size it lets the user give it: a resize below
// it is held at it, and a page whose wrapped texts need more height at that
// width raises it, so the shrinking is repeated until the size holds.
void shrinkToSmallest(DMWizard& w)
{
    for (int i = 0; i < 5; ++i) {
        settle();
        if (i > 0 && w.size() == w.minimumSize())
            return;
        w.resize(1, 1);
    }
    settle();
}

// The input controls of the wizard shown now that the user cannot reach:
// a control must lie whole inside every widget that holds it, once a
// scroll area holding it has brought it into view, and keep at least its
// own smallest height. The parts of a combo or spin box and what an item
// view shows of its rows are the view's own to scroll.
QStringList unreachableControls(DMWizard& w)
{
    QStringList lost;
    for (QWidget* control : w.findChildren<QWidget*>()) {
        const bool input = qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                           qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractSpinBox*>(control);
        if (!input || !control->isVisible())
            continue;
        bool own = true;
        for (QWidget* holder = control->parentWidget(); holder && holder != &w; holder = holder->parentWidget())
            own = own && !qobject_cast<QComboBox*>(holder) && !qobject_cast<QAbstractSpinBox*>(holder) &&
                  !qobject_cast<QAbstractItemView*>(holder);
        if (!own)
            continue;
        for (QWidget* holder = control->parentWidget(); holder && holder != &w; holder = holder->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(holder))
                area->ensureWidgetVisible(control, 0, 0);
        const QString name = QString("%1 %2 \"%3\"")
                                 .arg(control->metaObject()->className(), control->objectName(),
                                      qobject_cast<QAbstractButton*>(control)
                                          ? static_cast<QAbstractButton*>(control)->text()
                                          : QString());
        const QRect at(control->mapTo(&w, QPoint(0, 0)), control->size());
        for (QWidget* holder = control->parentWidget(); holder; holder = holder->parentWidget()) {
            const QRect shown(holder == &w ? QPoint(0, 0) : holder->mapTo(&w, QPoint(0, 0)), holder->size());
            if (!shown.contains(at)) {
                lost << QString("%1 at %2,%3 %4x%5 outside %6 %7")
                            .arg(name)
                            .arg(at.x())
                            .arg(at.y())
                            .arg(at.width())
                            .arg(at.height())
                            .arg(holder->metaObject()->className(), holder->objectName());
                break;
            }
            if (holder == &w)
                break;
        }
        if (control->height() < control->minimumSizeHint().height())
            lost << QString("%1 squeezed to %2 px").arg(name).arg(control->height());
    }
    return lost;
}

} // namespace

// The screens the wizard was walked on, a small one and a large one, hold
// every page whole: the window takes the screen's size, the window's and
// each page's smallest size fit it, every control of a page the wizard
// lets the user reach lies whole in the window, and each page is kept as a
// picture at that size.
TEST_F(WizardTest, EveryPageFitsTheScreensItIsWalkedOn)
{
    for (const QSize screen : {QSize(1024, 768), QSize(1600, 1000)}) {
        const QString size = QString("%1x%2").arg(screen.width()).arg(screen.height());
        SCOPED_TRACE(size.toStdString());
        DMWizard& w = start();
        selectOneObject();
        w.resize(screen);
        settle();
        EXPECT_LE(w.minimumSizeHint().width(), screen.width());
        EXPECT_LE(w.minimumSizeHint().height(), screen.height());
        EXPECT_LE(w.minimumSize().width(), screen.width());
        EXPECT_LE(w.minimumSize().height(), screen.height());
        EXPECT_EQ(w.size(), screen);
        for (BasePage* page : w.allPages()) {
            SCOPED_TRACE(page->pageId());
            EXPECT_LE(page->minimumSizeHint().width(), screen.width());
            EXPECT_LE(page->minimumSizeHint().height(), screen.height());
            // The page as the user meets it where the wizard lets it be
            // reached, else the page by itself at the size the wizard gives it.
            w.changePage(page->pageId());
            settle();
            if (w.currentId() == page->pageId()) {
                EXPECT_EQ(w.size(), screen);
                EXPECT_EQ(unreachableControls(w).join("\n").toStdString(), "");
                MorvaneDMWzd::testing::keepScreenshot(&w, QString("fit-%1-page-%2").arg(size).arg(page->pageId()));
            } else {
                page->resize(w.currentPage()->size());
                MorvaneDMWzd::testing::keepScreenshot(page, QString("fit-%1-page-%2").arg(size).arg(page->pageId()));
            }
        }
        TearDown();
    }
}

// At the smallest size the wizard allows, every control of every page can
// be reached: each page as the user meets it on the way (the first page as
// it first shows, every target's rows on the target page, a long message
// under the source page's test button), in the normal and the expert mode,
// which shows more buttons. The report page scrolls.
TEST_F(WizardTest, EveryControlIsReachableAtTheSmallestSize)
{
    const QString longMessage =
        QString("[unixODBC][Driver Manager]Data source name not found and no default driver specified. ").repeated(6);
    for (const bool expert : {false, true}) {
        SCOPED_TRACE(expert ? "expert mode" : "normal mode");
        DMWizard& w = start();
        selectOneObject();
        w.changeExpertMode(expert);
        auto check = [&](QString const& state, bool picture = true) {
            // Reaching the page kept the window on the screen.
            settle();
            EXPECT_LE(w.height(), 768) << state.toStdString();
            shrinkToSmallest(w);
            EXPECT_EQ(w.size(), w.minimumSize()) << state.toStdString();
            // A 1024x768 screen holds the wizard at its smallest.
            EXPECT_LE(w.minimumHeight(), 768) << state.toStdString();
            EXPECT_LE(w.minimumWidth(), 1024) << state.toStdString();
            EXPECT_EQ(unreachableControls(w).join("\n").toStdString(), "") << state.toStdString();
            if (picture)
                MorvaneDMWzd::testing::keepScreenshot(
                    &w, QString("smallest-%1-%2").arg(expert ? "expert" : "normal", state));
        };
        check("page-0");
        w.next();
        ASSERT_EQ(w.currentId(), 1);
        check("page-1");
        w.findChild<QLabel*>("so_txt_test_conn")->setText(longMessage);
        check("page-1-message");
        w.next();
        ASSERT_EQ(w.currentId(), 2);
        auto* targets = w.findChild<QComboBox*>("to_dd_target");
        for (int i = 0; i < targets->count(); ++i) {
            targets->setCurrentIndex(i);
            check("page-2 " + targets->currentText(), false);
        }
        targets->setCurrentText("PostgreSQL");
        check("page-2");
        for (int id = 3; id <= 7; ++id) {
            w.next();
            ASSERT_EQ(w.currentId(), id);
            check("page-" + QString::number(id));
        }
        TearDown();
    }
}

// Tab goes through each page's controls as the page shows them: never up
// to a control above the last one in the same column. On the target page
// the PostgreSQL rows, made and shown after the page's first controls,
// come in their rows, before the user and password below them and before
// the wizard's buttons; each of their labels has its letter at once.
TEST_F(WizardTest, TabGoesThroughEveryPageInTheOrderItShows)
{
    DMWizard& w = start();
    selectOneObject();
    // At the screens the wizard is walked on (where a wide one lays a flow
    // of fields out in fewer rows) and at the smallest size it allows,
    // where a flow of fields may wrap and a scroll area holds the report.
    struct Size {
        const char* name;
        QSize screen;
        bool smallest;
    };
    for (const Size& size : {Size{"1024x768", {1024, 768}, false}, Size{"1600x1000", {1600, 1000}, false},
                             Size{"smallest size", {1024, 768}, true}}) {
        const bool smallest = size.smallest;
        SCOPED_TRACE(size.name);
        w.resize(size.screen);
        for (BasePage* page : w.allPages()) {
            SCOPED_TRACE(page->pageId());
            w.changePage(page->pageId());
            // The report page, which the step panel offers after a run only,
            // is reached by Next.
            if (w.currentId() != page->pageId() && w.nextId() == page->pageId())
                w.next();
            QApplication::processEvents();
            if (w.currentId() != page->pageId())
                continue;
            if (page->pageId() == 2) {
                w.findChild<QComboBox*>("to_dd_target")->setCurrentText("PostgreSQL");
                QApplication::processEvents();
            }
            if (smallest)
                shrinkToSmallest(w);
            auto takes = [page](QWidget* widget) {
                return widget != page && page->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
                       (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy();
            };
            auto at = [page](QWidget* widget) { return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size()); };
            QList<QWidget*> controls;
            for (QWidget* widget : page->findChildren<QWidget*>())
                if (takes(widget))
                    controls << widget;
            ASSERT_FALSE(controls.isEmpty());
            // From the top control, as Tab goes.
            QWidget* first = *std::min_element(controls.begin(), controls.end(), [&](QWidget* a, QWidget* b) {
                return std::pair(at(a).top(), at(a).left()) < std::pair(at(b).top(), at(b).left());
            });
            QList<QWidget*> sequence{first};
            for (QWidget* next = first->nextInFocusChain(); next != first && sequence.size() < controls.size();
                 next = next->nextInFocusChain())
                if (takes(next))
                    sequence << next;
            EXPECT_EQ(sequence.size(), controls.size());
            QStringList upward;
            for (qsizetype i = 1; i < sequence.size(); ++i) {
                const QRect from = at(sequence[i - 1]);
                const QRect to = at(sequence[i]);
                const bool column = to.left() < from.right() && from.left() < to.right();
                if (column && to.bottom() < from.top())
                    upward << sequence[i - 1]->objectName() + " > " + sequence[i]->objectName();
            }
            EXPECT_EQ(upward.join(", ").toStdString(), "");
            // Past the page's last control Tab reaches the wizard's bar
            // (Back, Next, Cancel, Help, ...), then comes round to the page.
            QStringList bar;
            for (QAbstractButton* button : w.findChildren<QAbstractButton*>())
                if (!page->isAncestorOf(button) && button->isVisible() && button->isEnabled() &&
                    (button->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
                    bar << button->text();
            QStringList reached;
            QWidget* step = first->nextInFocusChain();
            for (int guard = 0; step != first && guard < 10000; ++guard, step = step->nextInFocusChain())
                if (auto* button = qobject_cast<QAbstractButton*>(step); button && bar.contains(button->text()) &&
                                                                         !page->isAncestorOf(button))
                    reached << button->text();
            EXPECT_EQ(step, first) << "Tab comes round to the page's first control";
            for (const QString& button : std::as_const(bar))
                EXPECT_TRUE(reached.contains(button)) << button.toStdString() << " of " << bar.join(", ").toStdString();
            // As the keys go: a control that keeps Tab for itself (a grid
            // moving between its cells, a text pane) must not hold the user
            // inside the page.
            QApplication::setActiveWindow(&w);
            first->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QStringList pressed;
            for (qsizetype i = 0; i < 4 * controls.size() + 40 && QApplication::focusWidget(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
                    button && !page->isAncestorOf(button))
                    pressed << button->text();
            }
            QStringList held;
            for (int i = 0; i < 6 && QApplication::focusWidget(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                held << QString::fromLatin1(QApplication::focusWidget()->metaObject()->className()) + "#" +
                            QApplication::focusWidget()->objectName();
            }
            for (const QString& button : std::as_const(bar))
                EXPECT_TRUE(pressed.contains(button))
                    << "Tab never reached " << button.toStdString() << "; it stays in " << held.join(", ").toStdString();
            // Side by side, the left comes first: the source's objects, then
            // those chosen.
            if (page->pageId() == 3) {
                QStringList order;
                for (QWidget* widget : std::as_const(sequence))
                    order << widget->objectName();
                EXPECT_LT(order.indexOf("os_src_tree"), order.indexOf("os_trg_tree")) << order.join(", ").toStdString();
                EXPECT_GE(order.indexOf("os_src_tree"), 0) << order.join(", ").toStdString();
            }
            if (page->pageId() != 2)
                continue;
            QStringList names;
            for (QWidget* widget : std::as_const(sequence))
                names << widget->objectName();
            const QStringList rows = {"to_dd_target", "to_dd_version", "to_fld_host",      "to_fld_port",
                                      "to_fld_db",    "to_fld_bin_dir", "to_fld_user_name", "to_fld_user_pass"};
            qsizetype last = -1;
            for (const QString& row : rows) {
                const qsizetype index = names.indexOf(row);
                EXPECT_GT(index, last) << row.toStdString() << " in " << names.join(", ").toStdString();
                last = index;
            }
            for (const char* field : {"to_fld_host", "to_fld_port", "to_fld_db", "to_fld_user_name"}) {
                bool lettered = false;
                for (QLabel* label : page->findChildren<QLabel*>())
                    lettered = lettered || (label->buddy() && label->buddy()->objectName() == field &&
                                            !MorvaneDMWzd::mnemonicOf(label->text()).isNull());
                EXPECT_TRUE(lettered) << field;
            }
            MorvaneDMWzd::testing::keepScreenshot(&w, smallest ? "target-page-tab-order-smallest"
                                                               : "target-page-tab-order");
        }
    }
}

// The keyboard reaches every control: Return in a field presses Next, and
// each button and field label of a page has an Alt+letter of its own.
TEST_F(WizardTest, ReturnPressesNextAndEveryControlHasItsLetter)
{
    DMWizard& w = start();
    selectOneObject();
    auto* results = w.findChild<QLineEdit*>("wp_fld_exp_dir");
    ASSERT_NE(results, nullptr);
    results->setFocus();
    QTest::keyClick(results, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w.currentId(), 1);

    for (BasePage* page : w.allPages()) {
        SCOPED_TRACE(page->pageId());
        // Each page as it is shown: where the wizard lets it be reached, else
        // by itself.
        w.changePage(page->pageId());
        QApplication::processEvents();
        if (w.currentId() != page->pageId()) {
            QShowEvent shown;
            QApplication::sendEvent(page, &shown);
        }
        QStringList letters;
        for (int button : {QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton, QWizard::HelpButton,
                           QWizard::CustomButton1})
            letters << QString(MorvaneDMWzd::mnemonicOf(w.buttonText(QWizard::WizardButton(button))));
        QStringList missing;
        auto check = [&](QString const& kind, QString const& text) {
            const QChar letter = MorvaneDMWzd::mnemonicOf(text);
            if (letter.isNull()) {
                if (!text.contains('&'))
                    missing << kind + " " + text;
                return;
            }
            letters << QString(letter);
        };
        // What the page shows: a hidden tab, group or mode gets its letters
        // when it is shown.
        QApplication::processEvents();
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
            if (button->isVisibleTo(page) && !button->text().trimmed().isEmpty() &&
                !qobject_cast<QAbstractItemView*>(button->parentWidget()))
                check("button", button->text());
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->isVisibleTo(page) && label->buddy() && label->textFormat() != Qt::RichText &&
                !Qt::mightBeRichText(label->text()))
                check("label", label->text());
        EXPECT_EQ(missing.join(" | ").toStdString(), "") << letters.join(",").toStdString();
        // Every field the user types into or chooses in is reached by its
        // label's letter (the outputs one only reads are not fields).
        QStringList unreachable;
        for (QWidget* field : page->findChildren<QWidget*>()) {
            if (!field->isVisibleTo(page) || !field->isEnabled() || field->focusPolicy() == Qt::NoFocus)
                continue;
            const bool editable = (qobject_cast<QLineEdit*>(field) && !qobject_cast<QLineEdit*>(field)->isReadOnly() &&
                                   !qobject_cast<QComboBox*>(field->parentWidget()) &&
                                   !qobject_cast<QAbstractSpinBox*>(field->parentWidget())) ||
                                  qobject_cast<QComboBox*>(field) || qobject_cast<QAbstractSpinBox*>(field);
            if (!editable)
                continue;
            bool reached = false;
            for (QLabel* label : page->findChildren<QLabel*>())
                reached = reached || (label->buddy() == field && label->isVisibleTo(page) &&
                                      !MorvaneDMWzd::mnemonicOf(label->text()).isNull());
            // A mode button leads on to its field.
            for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
                reached = reached || (MorvaneDMWzd::fieldLedTo(button) == field && button->isVisibleTo(page) &&
                                      !MorvaneDMWzd::mnemonicOf(button->text()).isNull());
            if (!reached)
                unreachable << field->objectName();
        }
        EXPECT_EQ(unreachable.join(" | ").toStdString(), "");
        // Letters repeat only when a page has more controls than letters.
        if (letters.size() <= 26) {
            QStringList unique = letters;
            unique.removeDuplicates();
            EXPECT_EQ(unique.size(), letters.size()) << letters.join(",").toStdString();
        }
    }
}

TEST(WizardProgram, ProjectFolderFromTheCommandLine)
{
    WizardHome home;
    const QString folder = home.qpath() + "/from command line";
    QProcess wizard;
    wizard.setEnvironment(MorvaneDMWzd::testing::wizardEnvironment(home));
    wizard.start(MorvaneDMWzd::testing::wizardProgram(), {"/PRJD=" + folder});
    ASSERT_TRUE(wizard.waitForStarted());
    for (int i = 0; i < 600 && !QFile::exists(folder + "/morvane_db.trc"); ++i)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(folder + "/morvane_db.trc"));
    wizard.terminate();
    EXPECT_TRUE(wizard.waitForFinished(30000));
    EXPECT_EQ(wizard.exitCode(), 232);
}

TEST_F(WizardTest, ProjectFileThatCannotBeWrittenKeepsTheOldOne)
{
    DMWizard& w = start();
    takeSelectionAsRead();
    auto* tables = new DMRootObject("Tables", DbStruct::DbTypedObjectData{}, w.targetObjectsModel()->dmDatabase());
    auto* table = new DMTable(DbObject{"ok", Plain, "ok", {}, {}}, tables);
    ASSERT_TRUE(w.writeXmlFile());
    const QByteArray before = read(project() + "/morvane.xml");

    // A name XML cannot carry: the save fails naming the object, and the
    // file of the last save stays as it was.
    table->setAttribute(DMAbstractObject::AttrTargetName, QString::fromUtf8("bad\x01"));
    {
        ModalAnswer ok("OK");
        EXPECT_FALSE(w.writeXmlFile());
        EXPECT_TRUE(ok.answered());
        EXPECT_TRUE(ok.text().contains("Tables/ok")) << ok.text().toStdString();
    }
    EXPECT_EQ(read(project() + "/morvane.xml"), before);

    // Without a connector the writers fail instead of throwing into Qt.
    table->setAttribute(DMAbstractObject::AttrTargetName, "ok");
    DBConnector* connector = DMWizard::m_dbConnector;
    DMWizard::m_dbConnector = nullptr;
    EXPECT_FALSE(w.writeXmlFile());
    EXPECT_FALSE(w.writeXmlFileForConverter("Tables\nok"));
    DMWizard::m_dbConnector = connector;
    EXPECT_EQ(read(project() + "/morvane.xml"), before);
}

namespace {

// Marks every text of the one context it answers for.
class ContextTranslator : public QTranslator {
public:
    explicit ContextTranslator(const char* context) : m_context(QString::fromLatin1(context)) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (QLatin1String(context) != m_context)
            return {};
        return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
    }

private:
    QString m_context;
};

} // namespace

// The pages' texts and tool tips are looked up in each page's own
// translation context and follow a change of language both ways.
TEST_F(WizardTest, PageTextsFollowTheLanguageInThePagesOwnContext)
{
    DMWizard& w = start();
    const struct {
        int page;
        const char* context;
        const char* widget;  // object name
        const char* text;    // null: the widget's text is not checked
        const char* tip;     // null: the tool tip is not checked
    } cases[] = {
        {1, "MorvaneDMWzd::SourceDbPage", "so_cb_src_sys_dsn", "User/System DSN:", nullptr},
        {1, "MorvaneDMWzd::SourceDbPage", "so_btn_src_file_dsn", nullptr, "Choose source file DSN"},
        {1, "MorvaneDMWzd::SourceDbPage", "so_btn_advanced", "Advanced...", nullptr},
        {3, "MorvaneDMWzd::DbObjectsPage", "os_btn_add_sel", "Add selected", "add selected objects"},
        {3, "MorvaneDMWzd::DbObjectsPage", "os_btn_filter", "Filter objects", nullptr},
        {6, "MorvaneDMWzd::ExecutionPage", "me_btn_result", "Export Folder...",
         "Open folder with the logs and files containing converted code"},
        {6, "MorvaneDMWzd::ExecutionPage", "me_btn_refresh", nullptr, "Refresh"},
    };
    auto marked = [](const char* source) { return QStringLiteral("<%1>").arg(QString::fromLatin1(source)); };
    for (const auto& c : cases) {
        QWidget* page = w.specificPage(c.page);
        auto* widget = page->findChild<QAbstractButton*>(QString::fromLatin1(c.widget));
        ASSERT_NE(widget, nullptr) << c.widget;
        ContextTranslator language(c.context);
        for (bool translated : {true, false}) {
            if (translated)
                QCoreApplication::installTranslator(&language);
            else
                QCoreApplication::removeTranslator(&language);
            w.retranslateUi();
            // The page puts its Alt+letter into the text it is given.
            if (c.text != nullptr)
                EXPECT_EQ(widget->text().remove('&'), translated ? marked(c.text) : QString::fromLatin1(c.text))
                    << c.widget;
            if (c.tip != nullptr)
                EXPECT_EQ(widget->toolTip(), translated ? marked(c.tip) : QString::fromLatin1(c.tip)) << c.widget;
        }
    }
    // Labels, found by their texts: one with a tool tip, one whose caption
    // is set inside the page's bold form.
    const struct {
        int page;
        const char* context;
        const char* text;
        const char* format;
        const char* tip;
    } labels[] = {
        {0, "MorvaneDMWzd::WelcomePage", "Project Directory", "%1",
         "Here will be stored all the settings of current migration project"},
        {5, "MorvaneDMWzd::SummaryPage", "Host:", "<b>%1</b>", ""},
    };
    for (const auto& c : labels) {
        ContextTranslator language(c.context);
        QCoreApplication::installTranslator(&language);
        w.retranslateUi();
        QStringList tips;
        for (QLabel* label : w.specificPage(c.page)->findChildren<QLabel*>()) {
            if (QString(label->text()).remove('&') == QString::fromLatin1(c.format).arg(marked(c.text)))
                tips << label->toolTip();
        }
        const QString tip = QString::fromLatin1(c.tip);
        EXPECT_EQ(tips, QStringList{c.tip[0] ? marked(c.tip) : tip}) << c.text;
        QCoreApplication::removeTranslator(&language);
        w.retranslateUi();
    }
}

// Every dialog the wizard opens has an Alt letter on each of its buttons,
// one letter each: a message box of Qt's own buttons ("OK", "Cancel" have
// none of their own), Import Options and the objects filter.
TEST_F(WizardTest, EveryDialogsButtonsHaveTheirOwnLetters)
{
    DMWizard& w = start();
    const auto check = [](QWidget* dialog, const char* name) {
        SCOPED_TRACE(name);
        ASSERT_NE(dialog, nullptr);
        QApplication::processEvents();
        QStringList missing, letters;
        int buttons = 0;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(dialog) || button->text().trimmed().isEmpty())
                continue;
            ++buttons;
            const QChar letter = MorvaneDMWzd::mnemonicOf(button->text());
            if (letter.isNull())
                missing << button->text();
            else
                letters << QString(letter);
        }
        EXPECT_GE(buttons, 2);
        EXPECT_EQ(missing.join(" | ").toStdString(), "");
        const qsizetype all = letters.size();
        letters.removeDuplicates();
        EXPECT_EQ(letters.size(), all) << letters.join(",").toStdString();
    };
    {
        QMessageBox box(QMessageBox::Question, "Velmora Morvane Wizard", "Go on?",
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Retry, &w);
        box.open();
        check(&box, "message box");
        EXPECT_EQ(box.button(QMessageBox::Ok)->text().remove('&'), "OK");
        box.close();
    }
    {
        auto* execution = static_cast<ExecutionPage*>(w.specificPage(6));
        execution->showAdvImportDialog();
        check(execution->importOptionsDialog(), "import options");
        for (const char* name : {"me_iopts_btn_ok", "me_iopts_btn_cancel"})
            EXPECT_FALSE(MorvaneDMWzd::mnemonicOf(
                             execution->importOptionsDialog()->findChild<QPushButton*>(name)->text())
                             .isNull())
                << name;
        execution->importOptionsDialog()->reject();
    }
    {
        bool shown = false;
        objectsPage()->runFilterDialog = [&](FilterDialog& dialog) {
            dialog.show();
            check(&dialog, "filter");
            shown = true;
            return int(QDialog::Rejected);
        };
        objectsPage()->filterDialog();
        EXPECT_TRUE(shown);
    }
}
