#include "pages/welcome/WelcomePage.h"

#include "OptionManager.h"
#include "connector/DBConnector.h"
#include "pages/target/TargetPage.h"
#include "widgets/SortableComboBox.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWizard.h"
#include "shell/SignalHandlers.h"
#include "testing/WizardTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '[' << list.join(", ").toStdString() << ']';
}
QT_END_NAMESPACE

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::ModalAnswer;
using MorvaneDMWzd::testing::WizardHome;

namespace {

class WelcomePageTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_wizard.reset();
        delete DMWizard::m_dbConnector;
        DMWizard::m_dbConnector = nullptr;
        setPreviousHandlers();
        MorvaneDMWzd::testing::resetRegistrySettings();
    }

    // Remembers the folders as a previous run would have, then starts.
    DMWizard& start(QStringList folders, QStringList args = {}, QMap<QString, QString> results = {})
    {
        MorvaneDMWzd::testing::resetRegistrySettings();
        // The default folder ends the list, so the store adds none.
        if (!folders.contains(home.userProjectDir()))
            folders.append(home.userProjectDir());
        RegistrySettings::projectsPaths = folders;
        // As a previous run leaves them: each folder has its results folder.
        for (const QString& folder : folders) {
            if (!results.contains(folder))
                results.insert(folder, folder + "/Export");
        }
        RegistrySettings::exportPaths = results;
        RegistrySettings::Save();
        MorvaneDMWzd::testing::resetRegistrySettings();
        m_args = {"MorvaneWzd"};
        for (const QString& a : args)
            m_args.push_back(a.toStdString());
        m_argv.clear();
        for (std::string& a : m_args)
            m_argv.push_back(a.data());
        m_argv.push_back(nullptr);
        m_wizard = std::make_unique<DMWizard>(static_cast<int>(m_args.size()), m_argv.data(), nullptr);
        m_wizard->show();
        QApplication::processEvents();
        return *m_wizard;
    }
    WelcomePage* page() { return static_cast<WelcomePage*>(m_wizard->specificPage(0)); }
    QString dir(const QString& name) const { return home.qpath() + "/" + name; }
    QStringList listed()
    {
        QStringList items;
        for (int i = 0; i < page()->projectPathComboBox()->count(); ++i)
            items << page()->projectPathComboBox()->itemText(i);
        return items;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    WizardHome home;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    std::unique_ptr<DMWizard> m_wizard;
};

} // namespace

TEST_F(WelcomePageTest, StartsOnTheFirstRememberedFolder)
{
    DMWizard& w = start({dir("a"), dir("b"), dir("c")});
    EXPECT_EQ(listed(), QStringList({dir("a"), dir("b"), dir("c"), home.userProjectDir()}));
    EXPECT_FALSE(page()->projectPathComboBox()->isEditable());
    EXPECT_EQ(page()->currentProjectDir(), dir("a"));
    EXPECT_EQ(w.field("PROJECT_DIR").toString(), dir("a"));
    EXPECT_EQ(w.field("OUTFILESDIR").toString(), dir("a") + "/Export");
    EXPECT_EQ(page()->exportDirEdit()->objectName(), "wp_fld_exp_dir");
    EXPECT_EQ(OptionManager::getInstance(QString(), nullptr)->iniFilePath(), dir("a") + "/morvane_db.ini");
    // The trace starts in the first folder with the wizard.
    EXPECT_TRUE(QFile::exists(dir("a") + "/morvane_db.trc"));
    // A results folder typed in is that project's at once.
    page()->exportDirEdit()->setText(dir("out"));
    EXPECT_EQ(page()->exportDirs().value(dir("a")), dir("out"));
    MorvaneDMWzd::testing::keepScreenshot(&w, "welcome-page");
}

// The welcome text names what this build converts: the targets are the
// target list's first choices, the sources those of them the rule set reads
// and SQLite; nothing the rules do not convert.
TEST_F(WelcomePageTest, NamesOnlyWhatTheInstalledRulesConvert)
{
    DMWizard& w = start({dir("a")});
    auto* description = page()->findChild<QLabel*>("wp_txt_description");
    ASSERT_NE(description, nullptr);
    const QString text = description->text();
    const qsizetype of = text.indexOf(" converts databases of "), into = text.lastIndexOf(" into ");
    ASSERT_GT(of, 0) << text.toStdString();
    ASSERT_GT(into, of) << text.toStdString();
    ASSERT_TRUE(text.endsWith('.'));
    const QStringList sources = text.mid(of + 23, into - of - 23).split(", ");
    QStringList targets = text.mid(into + 6).chopped(1).split(", ");

    auto* target = static_cast<TargetPage*>(w.specificPage(2));
    QStringList offered;
    for (int i = 1; i < target->targetCombo()->count(); ++i) {
        if (target->targetCombo()->itemText(i) == target->needsRuleDataHeading())
            break;
        offered << target->targetCombo()->itemText(i);
    }
    std::sort(offered.begin(), offered.end());
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, offered);
    for (const char* name : {"PostgreSQL", "MySQL", "MariaDB", "SQLite"})
        EXPECT_TRUE(sources.contains(name)) << name;
    EXPECT_FALSE(targets.contains("SQLite"));
    for (const char* name : {"Oracle", "Microsoft SQL Server", "IBM DB2", "Sybase", "Teradata", "etc."})
        EXPECT_FALSE(text.contains(name)) << name;
}

// Cancel right after the start, in a new project and in one saved before,
// ends without asking and writes nothing.
TEST_F(WelcomePageTest, CancelWithNothingChangedAsksNothing)
{
    for (const char* folder : {"new", "saved"}) {
        SCOPED_TRACE(folder);
        if (std::string(folder) == "saved") {
            DMWizard& first = start({dir(folder)});
            ASSERT_TRUE(first.writeIniFile());
            m_wizard.reset();
            delete DMWizard::m_dbConnector;
            DMWizard::m_dbConnector = nullptr;
        }
        DMWizard& w = start({dir(folder)});
        const QByteArray before = read(dir(folder) + "/morvane_db.ini");
        ModalAnswer unexpected("No");
        QTimer::singleShot(0, &w, [&] { w.reject(); });
        EXPECT_EQ(QApplication::exec(), 1000);
        EXPECT_FALSE(unexpected.answered()) << unexpected.text().toStdString();
        EXPECT_EQ(read(dir(folder) + "/morvane_db.ini"), before);
        EXPECT_FALSE(QFile::exists(dir(folder) + "/morvane.xml"));
        m_wizard.reset();
        delete DMWizard::m_dbConnector;
        DMWizard::m_dbConnector = nullptr;
    }
}

TEST_F(WelcomePageTest, ProjectChangeReloadsTheOptionsOnce)
{
    DMWizard& w = start({dir("a")});
    // A results folder in Unix form stays out of rule 3, which only takes
    // drive-letter and backslash paths.
    OptionManager::getInstance(QString(), nullptr)->setOptionValue("OUTFILESDIR", "/elsewhere/results");
    QSignalSpy changed(page(), &WelcomePage::projectDirChanged);
    // A folder the store does not know yet, as the browse button adds it.
    page()->projectPathComboBox()->insertItem(0, dir("b"));
    page()->projectPathComboBox()->setCurrentIndex(0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(OptionManager::getInstance(QString(), nullptr)->iniFilePath(), dir("b") + "/morvane_db.ini");
    EXPECT_EQ(w.field("OUTFILESDIR").toString(), dir("b") + "/Export");
    // The same text again changes nothing.
    page()->onProjectDirChanged(dir("b"));
    EXPECT_EQ(changed.count(), 1);

    // For a folder the store does not know, a typed results folder does not
    // come back: the rules compute it again.
    page()->exportDirEdit()->setText(dir("typed"));
    EXPECT_EQ(page()->exportDirs().value(dir("b")), dir("typed"));
    page()->projectPathComboBox()->setCurrentIndex(1);
    EXPECT_EQ(w.field("OUTFILESDIR").toString(), dir("a") + "/Export");
    page()->projectPathComboBox()->setCurrentIndex(0);
    EXPECT_EQ(w.field("OUTFILESDIR").toString(), dir("b") + "/Export");
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(WelcomePageTest, RememberedResultsFolderWins)
{
    DMWizard& w = start({dir("a"), dir("b")}, {}, {{dir("b"), dir("kept")}});
    page()->projectPathComboBox()->setCurrentIndex(1);
    EXPECT_EQ(w.field("OUTFILESDIR").toString(), dir("kept"));
    page()->exportDirEdit()->setText(dir("typed"));
    page()->projectPathComboBox()->setCurrentIndex(0);
    EXPECT_EQ(w.field("OUTFILESDIR").toString(), dir("a") + "/Export");
    page()->projectPathComboBox()->setCurrentIndex(1);
    EXPECT_EQ(w.field("OUTFILESDIR").toString(), dir("typed"));
}

TEST_F(WelcomePageTest, NextStoresTheCurrentFolderFirst)
{
    DMWizard& w = start({dir("first"), dir("second"), dir("third")});
    page()->projectPathComboBox()->setCurrentIndex(2);
    w.next();
    ASSERT_EQ(w.currentId(), 1);
    EXPECT_EQ(RegistrySettings::projectsPaths,
              QStringList({dir("third"), dir("second"), dir("first"), home.userProjectDir()}));
    EXPECT_EQ(RegistrySettings::exportPaths.value(dir("third")), dir("third") + "/Export");
    EXPECT_EQ(OptionManager::getInstance(QString(), nullptr)->getOptionValue("OUTFILESDIR", QString()),
              dir("third") + "/Export");
    EXPECT_TRUE(page()->isValidated());
    EXPECT_TRUE(QDir(dir("third") + "/Export").exists());
}

TEST_F(WelcomePageTest, AcceptedProjectTakesItsTraceAlong)
{
    DMWizard& w = start({dir("a"), dir("b")});
    w.next();
    ASSERT_EQ(w.currentId(), 1);
    const QByteArray before = read(dir("a") + "/morvane_db.trc");
    ASSERT_FALSE(before.isEmpty());
    w.back();
    // A stale trace in the new folder is replaced by the moving one.
    QDir().mkpath(dir("b"));
    QFile stale(dir("b") + "/morvane_db.trc");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale trace\n");
    stale.close();
    page()->projectPathComboBox()->setCurrentIndex(1);
    const QByteArray moved = read(dir("b") + "/morvane_db.trc");
    EXPECT_TRUE(moved.startsWith(before));
    EXPECT_FALSE(moved.contains("stale trace"));
    EXPECT_TRUE(moved.contains("\nProject path was set to " + dir("b").toUtf8() + "\n"));
}

TEST_F(WelcomePageTest, FixedFoldersFromTheCommandLine)
{
    const QString fixedProject = dir("fixed");
    const QString fixedResults = dir("results");
    DMWizard& w = start({dir("a")}, {"/FIXED_PROJECT_DIR=" + fixedProject, "/FIXED_RESULTS_DIR=" + fixedResults});
    EXPECT_EQ(listed(), QStringList({fixedProject}));
    EXPECT_FALSE(page()->projectPathComboBox()->isEnabled());
    EXPECT_FALSE(page()->findChild<QPushButton*>("wp_btn_proj_dir")->isEnabled());
    EXPECT_FALSE(page()->exportDirEdit()->isEnabled());
    EXPECT_FALSE(page()->findChild<QPushButton*>("wp_btn_exp_dir")->isEnabled());
    EXPECT_EQ(w.field("OUTFILESDIR").toString(), fixedResults);
    w.next();
    ASSERT_EQ(w.currentId(), 1);
    // Neither the remembered folders nor the results option change.
    EXPECT_EQ(RegistrySettings::projectsPaths, QStringList({dir("a"), home.userProjectDir()}));
    EXPECT_FALSE(RegistrySettings::exportPaths.contains(fixedProject));
    EXPECT_NE(OptionManager::getInstance(QString(), nullptr)->getOptionValue("OUTFILESDIR", QString()), fixedResults);
}

TEST_F(WelcomePageTest, InaccessibleFoldersKeepThePage)
{
    QFile plain(dir("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    DMWizard& w = start({dir("a"), dir("plain") + "/p"});
    {
        // The previous project stays loaded, though the list shows the choice.
        ModalAnswer ok("OK");
        page()->projectPathComboBox()->setCurrentIndex(1);
        EXPECT_TRUE(ok.answered());
    }
    EXPECT_EQ(page()->currentProjectDir(), dir("a"));
    EXPECT_EQ(OptionManager::getInstance(QString(), nullptr)->iniFilePath(), dir("a") + "/morvane_db.ini");
    page()->projectPathComboBox()->setCurrentIndex(0);

    page()->exportDirEdit()->setText(dir("plain") + "/results");
    {
        ModalAnswer ok("OK");
        w.next();
        EXPECT_TRUE(ok.answered());
        EXPECT_TRUE(ok.text().startsWith("Access denied to " + dir("plain") + "/results")) << ok.text().toStdString();
    }
    EXPECT_EQ(w.currentId(), 0);
    EXPECT_FALSE(page()->isValidated());
}

// A folder field that is empty or holds no full path names no folder of the
// user's: an empty one would be probed at the root of the file system, a
// relative one made below wherever the wizard was started. Each is refused
// by name with the project open, and nothing is made anywhere.
TEST_F(WelcomePageTest, AFolderThatIsEmptyOrNoFullPathIsRefusedByName)
{
    DMWizard& w = start({dir("a")});
    ASSERT_EQ(page()->currentProjectDir(), dir("a"));
    const QString started = QDir::currentPath();
    const auto listing = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList rootBefore = listing("/");
    const QStringList startedBefore = listing(started);
    struct Case {
        const char* results;
        QString said;
    };
    const Case cases[] = {
        {"", "No folder is named: the path is empty."},
        {"   ", "No folder is named: the path is empty."},
        {"Export", "The folder \"Export\" is not a full path: it would be made below the folder the wizard was "
                   "started in (" + started + ")."},
        {"results/run", "The folder \"results/run\" is not a full path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.results);
        page()->exportDirEdit()->setText(c.results);
        {
            ModalAnswer ok("OK");
            w.next();
            EXPECT_TRUE(ok.answered());
            EXPECT_TRUE(ok.text().startsWith(c.said)) << ok.text().toStdString();
        }
        EXPECT_EQ(w.currentId(), 0);
        EXPECT_FALSE(page()->isValidated());
        EXPECT_EQ(listing("/"), rootBefore);
        EXPECT_EQ(listing(started), startedBefore);
    }
    // A project folder chosen so is refused as well, and the one open stays.
    page()->projectPathComboBox()->insertItem(0, "project");
    {
        ModalAnswer ok("OK");
        page()->projectPathComboBox()->setCurrentIndex(0);
        EXPECT_TRUE(ok.answered());
        EXPECT_TRUE(ok.text().startsWith("The folder \"project\" is not a full path")) << ok.text().toStdString();
    }
    EXPECT_EQ(page()->currentProjectDir(), dir("a"));
    EXPECT_EQ(listing(started), startedBefore);
    // The full path is taken as before.
    page()->projectPathComboBox()->setCurrentIndex(1);
    page()->exportDirEdit()->setText(dir("a") + "/results");
    w.next();
    EXPECT_EQ(w.currentId(), 1);
    EXPECT_TRUE(QFileInfo(dir("a") + "/results").isDir());
}

// The store keeps an empty results entry for a project saved without one;
// read back, it names no folder, and the project's default is offered (an
// empty field once went on to the root of the file system).
TEST_F(WelcomePageTest, AProjectStoredWithAnEmptyResultsFolderIsOfferedItsDefault)
{
    DMWizard& w = start({dir("a"), dir("b")}, {}, {{dir("a"), ""}});
    ASSERT_EQ(RegistrySettings::exportPaths.value(dir("a"), "unset"), "");
    EXPECT_EQ(page()->exportDirEdit()->text(), dir("a") + "/Export");
    page()->projectPathComboBox()->setCurrentIndex(1);
    page()->projectPathComboBox()->setCurrentIndex(0);
    EXPECT_EQ(w.field("OUTFILESDIR").toString(), dir("a") + "/Export");
    w.next();
    EXPECT_EQ(w.currentId(), 1);
    EXPECT_TRUE(QFileInfo(dir("a") + "/Export").isDir());
}

// Folders given on the command line are taken from the shell's folder, as
// the user who typed them meant, so the pages never see a relative path.
TEST_F(WelcomePageTest, RelativeFoldersOnTheCommandLineAreTakenFromTheShellsFolder)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(dir("shell")));
    ASSERT_TRUE(QDir::setCurrent(dir("shell")));
    DMWizard& w = start({dir("a")}, {"/FIXED_PROJECT_DIR=fixed", "/FIXED_RESULTS_DIR=out/results"});
    QDir::setCurrent(before);
    EXPECT_EQ(listed(), QStringList({dir("shell") + "/fixed"}));
    EXPECT_EQ(w.field("OUTFILESDIR").toString(), dir("shell") + "/out/results");
    w.next();
    EXPECT_EQ(w.currentId(), 1);
    EXPECT_TRUE(QFileInfo(dir("shell") + "/out/results").isDir());
}

// A second wizard on a project that a running wizard has open says so and
// leaves the project alone; once the first has gone, the project opens.
TEST_F(WelcomePageTest, ASecondWizardOnAnOpenProjectSaysSoAndOpensItNot)
{
    ASSERT_TRUE(QDir().mkpath(dir("shared")));
    // The first wizard: the real program, on the project it remembers.
    MorvaneDMWzd::testing::resetRegistrySettings();
    RegistrySettings::projectsPaths = {dir("shared"), home.userProjectDir()};
    RegistrySettings::exportPaths = {{dir("shared"), dir("shared") + "/Export"}};
    RegistrySettings::Save();
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(MORVANE_BIN_DIR) + "/MorvaneWzd", {});
    ASSERT_TRUE(first.waitForStarted(30000));
    const QString lockPath = WelcomePage::projectLockPath(dir("shared"));
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(lockPath) && first.state() == QProcess::Running && waited.elapsed() < 60000)
        QTest::qWait(50);
    ASSERT_TRUE(QFileInfo::exists(lockPath)) << first.readAllStandardError().toStdString();

    {
        ModalAnswer box("OK");
        start({dir("shared")});
        EXPECT_TRUE(box.answered());
        EXPECT_TRUE(box.text().contains(QString("is open in another wizard (process %1").arg(first.processId())))
            << box.text().toStdString();
    }
    EXPECT_NE(page()->currentProjectDir(), dir("shared"));
    EXPECT_NE(m_wizard->field("PROJECT_DIR").toString(), dir("shared"));
    MorvaneDMWzd::testing::keepScreenshot(m_wizard.get(), "welcome-project-open-elsewhere");
    // Refused at its start, this wizard has no project: it offers no
    // results folder ("/Export" once), and Next stays on the page, saying
    // why, with nothing made or written in the other wizard's project.
    EXPECT_EQ(page()->projectPathComboBox()->currentText(), "");
    EXPECT_EQ(page()->exportDirEdit()->text(), "");
    const auto listing = [this] {
        return QDir(dir("shared")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList before = listing();
    {
        ModalAnswer ok("OK");
        m_wizard->next();
        EXPECT_TRUE(ok.answered());
        EXPECT_TRUE(ok.text().startsWith("No project is open in this wizard")) << ok.text().toStdString();
    }
    EXPECT_EQ(m_wizard->currentId(), 0);
    EXPECT_EQ(listing(), before);
    // A results folder typed meanwhile is not made either.
    page()->exportDirEdit()->setText(dir("typed") + "/Export");
    {
        ModalAnswer ok("OK");
        m_wizard->next();
        EXPECT_TRUE(ok.answered());
    }
    EXPECT_EQ(m_wizard->currentId(), 0);
    EXPECT_FALSE(QFileInfo::exists(dir("typed")));

    // The first wizard ends: its lock is stale, and the project opens here.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(30000));
    page()->projectPathComboBox()->setCurrentIndex(page()->projectPathComboBox()->findText(dir("shared")));
    EXPECT_EQ(page()->currentProjectDir(), dir("shared"));
}

// Two wizards started with /PRJD= of one project: the first opens it; the
// second is refused it and has no project at all, opening, locking and
// writing nothing (neither the asked project nor the first one of its
// recent list, whose trace keeps what it held). A free folder named so is
// opened before any recent project, which stays untouched too.
TEST_F(WelcomePageTest, ProjectOfTheCommandLineIsOpenedBeforeAnyRecentOne)
{
    const QString shared = dir("shared project");
    const QString recent = dir("recent");
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_TRUE(QDir().mkpath(recent));
    {
        QFile trace(recent + "/morvane_db.trc");
        ASSERT_TRUE(trace.open(QIODevice::WriteOnly));
        trace.write("the recent project's trace\n");
    }
    const auto listing = [](const QString& folder) {
        QStringList entries;
        for (const QFileInfo& info :
             QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            entries << info.fileName() + " " + QString::number(info.size()) + " " +
                           info.lastModified().toString(Qt::ISODateWithMs);
        return entries;
    };
    const QStringList recentBefore = listing(recent);

    // The first wizard: the real program, on the folder of its command line.
    MorvaneDMWzd::testing::resetRegistrySettings();
    RegistrySettings::projectsPaths = {recent, home.userProjectDir()};
    RegistrySettings::exportPaths = {{recent, recent + "/Export"}};
    RegistrySettings::Save();
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(MORVANE_BIN_DIR) + "/MorvaneWzd", {"/PRJD=" + shared});
    ASSERT_TRUE(first.waitForStarted(30000));
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(WelcomePage::projectLockPath(shared)) && first.state() == QProcess::Running &&
           waited.elapsed() < 60000)
        QTest::qWait(50);
    ASSERT_TRUE(QFileInfo::exists(WelcomePage::projectLockPath(shared))) << first.readAllStandardError().toStdString();
    // The first wizard opened only the folder it was asked for.
    EXPECT_EQ(listing(recent), recentBefore);
    QTest::qWait(200);
    const QStringList sharedBefore = listing(shared);

    {
        ModalAnswer box("OK");
        start({recent}, {"/PRJD=" + shared});
        EXPECT_TRUE(box.answered());
        EXPECT_TRUE(box.text().contains(QString("is open in another wizard (process %1").arg(first.processId())))
            << box.text().toStdString();
    }
    EXPECT_EQ(page()->currentProjectDir(), "");
    EXPECT_EQ(page()->projectPathComboBox()->currentText(), "");
    EXPECT_EQ(page()->exportDirEdit()->text(), "");
    EXPECT_EQ(listing(shared), sharedBefore);
    EXPECT_EQ(listing(recent), recentBefore);
    EXPECT_EQ(read(recent + "/morvane_db.trc"), "the recent project's trace\n");
    {
        ModalAnswer ok("OK");
        m_wizard->next();
        EXPECT_TRUE(ok.answered());
    }
    EXPECT_EQ(m_wizard->currentId(), 0);
    EXPECT_EQ(listing(shared), sharedBefore);
    EXPECT_EQ(listing(recent), recentBefore);
    first.kill();
    ASSERT_TRUE(first.waitForFinished(30000));
    m_wizard.reset();
    delete DMWizard::m_dbConnector;
    DMWizard::m_dbConnector = nullptr;

    // A free folder of the command line (a hostile name among them) is
    // the one opened; the recent project stays as it was.
    const QString free = dir("free $(touch x) 'q'\"");
    start({recent}, {"/PRJD=" + free});
    EXPECT_EQ(page()->currentProjectDir(), free);
    EXPECT_EQ(m_wizard->field("PROJECT_DIR").toString(), free);
    EXPECT_TRUE(QFileInfo::exists(WelcomePage::projectLockPath(free)));
    EXPECT_EQ(listing(recent), recentBefore);
    EXPECT_EQ(listed().value(0), free);
}
