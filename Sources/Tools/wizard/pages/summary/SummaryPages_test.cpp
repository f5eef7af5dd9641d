// The summary and completing pages inside a whole wizard: what the summary
// shows of the earlier pages, its command line, save and copy, the checks
// on leaving it; the completing page's figures and openers; the help links.
#include "pages/summary/ClickableLabel.h"
#include "pages/summary/CompletingPage.h"
#include "pages/summary/SummaryPage.h"
#include "pages/summary/SummaryWidget.h"

#include "OptionManager.h"
#include "accessories/HelpLinks.h"
#include "accessories/HelpViewer.h"
#include "connector/DBConnector.h"
#include "model/DMDatabase.h"
#include "model/DMObjectsModel.h"
#include "model/DMRootObject.h"
#include "model/DMSchema.h"
#include "model/DMTable.h"
#include "query/QueryModel.h"
#include "query/QueryWidget.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWizard.h"
#include "shell/SignalHandlers.h"
#include "pages/objects/DbObjectsPage.h"
#include "pages/source/SourceDbPage.h"
#include "runs/ExecutionPage.h"
#include "runs/ResultFiles.h"
#include "testing/WizardTestSupport.h"
#include "connector/testing/ConnectorTestSources.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::ModalAnswer;
using MorvaneDMWzd::testing::WizardHome;

namespace {

// Answers the save dialog once it opens: with a file name, or cancels.
class SaveDialogAnswer : public QObject {
public:
    explicit SaveDialogAnswer(QString file) : m_file(std::move(file))
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (proposed.isEmpty())
                proposed = dialog->selectedFiles().value(0);
            if (m_file.isEmpty()) {
                dialog->reject();
                return;
            }
            // The name is typed into the dialog's name box, as a user does:
            // selectFile() leaves the box alone once it has the focus, which
            // it gets when the window manager gets to it, on a busy machine
            // after the first tick or before it. The dialog's file model
            // fills on a thread of its own, so accept once the dialog says it
            // holds the name (a file it will not select, such as a read-only
            // one, after two seconds of trying), and here and now (QDialog's
            // public slot, the dialog's own accept): queued, it ran after
            // whatever the model delivered meanwhile.
            if (auto* box = dialog->findChild<QLineEdit*>("fileNameEdit"))
                box->setText(m_file);
            else
                dialog->selectFile(m_file);
            if (dialog->selectedFiles().value(0) == m_file || ++m_tries > 100)
                static_cast<QDialog*>(dialog)->accept();
        });
        timer->start(20);
    }
    QString proposed;

private:
    QString m_file;
    int m_tries = 0;
};

// Catches the local files the pages hand to the desktop.
class FileUrlCatcher : public QObject {
    Q_OBJECT
public:
    FileUrlCatcher() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~FileUrlCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QStringList paths;
public slots:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

class SummaryPagesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_wizard.reset();
        delete DMWizard::m_dbConnector;
        DMWizard::m_dbConnector = nullptr;
        setPreviousHandlers();
    }
    DMWizard& start()
    {
        // The source page connects on Next: a SQLite file of the test's own
        // is the source, named by a data source and by a DSN file.
        if (!QFile::exists(dsnFile())) {
            const std::string source = MorvaneDMWzd::testing::sqliteSection(home.path() / "shop.db");
            MorvaneDMWzd::testing::addDataSource(home, "shop", source);
            QFile file(dsnFile());
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("[ODBC]\n") + source.c_str());
        }
        m_args = {"MorvaneWzd"};
        m_argv = {m_args[0].data(), nullptr};
        m_wizard = std::make_unique<DMWizard>(1, m_argv.data(), nullptr);
        // The target page lets the wizard pass only with a target.
        m_wizard->setField("TARGETDATABASE_TYPE", "PostgreSQL");
        m_wizard->show();
        QApplication::processEvents();
        return *m_wizard;
    }
    SummaryPage* summary() { return static_cast<SummaryPage*>(m_wizard->specificPage(5)); }
    CompletingPage* completing() { return static_cast<CompletingPage*>(m_wizard->specificPage(7)); }
    QString dsnFile() const { return home.qpath() + "/shop.dsn"; }
    // Objects of a kind in the target selection, in a folder of that name;
    // the source page's catalogue read starts a new selection, which gets
    // them again.
    void select(const QString& kind, int count)
    {
        addObjects(kind, count);
        QObject::connect(static_cast<SourceDbPage*>(m_wizard->specificPage(1)), &SourceDbPage::readyBuildTrees,
                         m_wizard.get(), [this, kind, count] { addObjects(kind, count); });
    }
    void addObjects(const QString& kind, int count)
    {
        DMDatabase* database = m_wizard->targetObjectsModel()->dmDatabase();
        auto* folder = new DMRootObject(kind, DbStruct::DbTypedObjectData{}, database);
        auto* schema = new DMSchema(kind, "s", DbStruct::DbSchemaObjectData{}, folder);
        for (int i = 0; i < count; ++i) {
            const QString name = QString("%1_%2").arg(kind).arg(i);
            new DMTable(DbObject{name, Plain, name, {}, {}}, schema);
        }
    }
    void goToSummary()
    {
        while (m_wizard->currentId() < 5) {
            const int before = m_wizard->currentId();
            m_wizard->next();
            if (m_wizard->currentId() == before)
                break;
        }
        ASSERT_EQ(m_wizard->currentId(), 5);
    }
    void setTarget(const QString& name)
    {
        auto* combo = m_wizard->findChild<QComboBox*>("to_dd_target");
        if (combo->findText(name) < 0)
            combo->addItem(name);
        combo->setCurrentText(name);
    }
    QLineEdit* edit(const char* name) { return summary()->findChild<QLineEdit*>(name); }
    QString command() { return summary()->findChild<QTextEdit*>("sp_fld_cmd")->toPlainText(); }
    // The visible target fields' texts, in the page's row order.
    QStringList visibleTargetRows()
    {
        QStringList rows;
        for (QLabel* label : summary()->findChildren<QLabel*>()) {
            const QString text = label->text();
            if (label->isVisibleTo(summary()) &&
                QStringList({"<b>Target database type:</b>", "<b>Host:</b>", "<b>Port:</b>", "<b>Database:</b>",
                             "<b>Server:</b>", "<b>Service:</b>", "<b>Instance Number:</b>"})
                    .contains(text))
                rows << text.mid(3, text.size() - 7);
        }
        rows.sort();
        return rows;
    }
    QStringList visibleCounts()
    {
        QStringList counts;
        for (QLineEdit* e : summary()->findChildren<QLineEdit*>())
            if (e->isVisibleTo(summary()) && e->alignment() & Qt::AlignRight)
                counts << e->text();
        counts.sort();
        return counts;
    }

    WizardHome home;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    std::unique_ptr<DMWizard> m_wizard;
};

} // namespace

TEST_F(SummaryPagesTest, ShowsTheChoicesTheTargetsRowsAndTheCounts)
{
    DMWizard& w = start();
    select("Tables", 3);
    select("Views", 2);
    select("Packages", 0);
    select("Java Classes", 4);  // not a kind the page counts: only the total
    w.setField("SOURCEDATABASE_DSN", "shop");
    w.setField("SOURCEDATABASE_DSN_FILE", dsnFile());
    w.setField("SOURCEDATABASE_USERNAME", "alice");
    w.setField("SOURCEDATABASE_USERPASSWORD", "s3cret-source");

    struct Case {
        const char* target;
        bool userDsn;
        QStringList rows;
        QString source;
        bool noRules;  // a target the list offers under "Needs rule data", as a project file may name it
    };
    const Case cases[] = {
        {"PostgreSQL", true, {"Database:", "Host:", "Port:", "Target database type:"}, "shop", false},
        {"Oracle", false, {"Port:", "Service:", "Target database type:"}, dsnFile(), true},
        {"Microsoft SQL Server", true, {"Database:", "Server:", "Target database type:"}, "shop", true},
        {"No such direction", true, {"Target database type:"}, "shop", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        w.changePage(0);
        setTarget(c.target);
        // Typed after the choice: a new target empties the connection fields.
        w.setField("HOST", "db.example");
        w.setField("PORT", "5433");
        w.setField("DATABASE", "warehouse");
        w.setField("SERVICE_NAME", "orcl");
        w.setField("USER", "bob");
        w.setField("PWD", "s3cret-target");
        w.setField("SOURCEDATABASE_DSN_TYPE", c.userDsn);
        if (c.noRules) {
            // The target page refuses it before the summary: its Next names
            // the target, and the wizard stays there.
            MorvaneDMWzd::testing::ModalAnswer refused("OK");
            while (w.currentId() < 5) {
                const int before = w.currentId();
                w.next();
                if (w.currentId() == before)
                    break;
            }
            EXPECT_EQ(w.currentId(), 2);
            EXPECT_TRUE(refused.text().startsWith(QString("No installed rule set converts into %1").arg(c.target)))
                << refused.text().toStdString();
            continue;
        }
        goToSummary();
        EXPECT_EQ(visibleTargetRows(), c.rows);
        // What the run will do, said before it starts.
        const QLabel* noRules = summary()->findChild<QLabel*>("sp_text_no_rules");
        ASSERT_NE(noRules, nullptr);
        EXPECT_EQ(noRules->isVisibleTo(summary()), c.noRules) << noRules->text().toStdString();
        if (c.noRules)
            EXPECT_EQ(noRules->text(), QString("<b>Nothing will be converted:</b> no installed rule set converts into "
                                               "%1; its conversion needs rule data, and the run into it stops before "
                                               "it writes anything.")
                                           .arg(c.target));
        EXPECT_EQ(edit("sp_fld_sel_tab")->text(), "Tables: 3");
        EXPECT_EQ(visibleCounts(), QStringList({"Tables: 3", "Views: 2"}));
        EXPECT_EQ(summary()->findChild<QLabel*>("sp_text_total_obj_qty")->text(), "<b>Total 9 object(s)</b>");
        QStringList texts;
        for (QLineEdit* e : summary()->findChildren<QLineEdit*>())
            texts << e->text();
        EXPECT_TRUE(texts.contains(c.source));
        EXPECT_TRUE(texts.contains("alice"));
        EXPECT_TRUE(texts.contains(c.target));
        // An Oracle target keeps no database of its own: entering the target
        // page again brings back only what its section holds.
        if (QString(c.target) != "Oracle")
            EXPECT_TRUE(texts.contains("warehouse")) << "hidden fields are filled too";
        for (const QString& t : texts)
            EXPECT_FALSE(t.contains("s3cret")) << t.toStdString();
        // The shown converter line: user names readable, so the line can be
        // used; no password.
        const QString line = command();
        EXPECT_EQ(line, w.getCommandLineInfo());
        EXPECT_TRUE(line.contains("/U=alice"));
        EXPECT_FALSE(line.contains("s3cret"));
        EXPECT_TRUE(line.startsWith("Morvane /")) << line.toStdString();
    }
    MorvaneDMWzd::testing::keepScreenshot(&w, "summary-page");
}

TEST_F(SummaryPagesTest, QueryModeCountsItsQueries)
{
    DMWizard& w = start();
    RegistrySettings::expertMode = true;
    w.changeExpertMode(true);
    select("Tables", 2);
    auto* objects = static_cast<DbObjectsPage*>(w.specificPage(3));
    objects->modeSelector()->setCurrentIndex(1);
    QueryModel* model = objects->queryWidget()->model;
    // The list starts with one query of its own.
    ASSERT_EQ(model->rowCount(), 1);
    model->addItem();
    model->addItem();
    ASSERT_EQ(objects->queryCount(), 3);
    EXPECT_EQ(w.getSelectedObjectsCount().value(1), qMakePair(QString("Queries"), 3));
    goToSummary();
    EXPECT_TRUE(visibleCounts().contains("Queries: 3"));
    // The total is the selected objects (query mode empties the target
    // tree) plus the three queries.
    const QList<QPair<QString, int>> counts = w.getSelectedObjectsCount();
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_GE(counts[0].second, 3);
    EXPECT_EQ(summary()->findChild<QLabel*>("sp_text_total_obj_qty")->text(),
              QString("<b>Total %1 object(s)</b>").arg(counts[0].second));
    RegistrySettings::expertMode = false;
}

TEST_F(SummaryPagesTest, CopyAndSave)
{
    DMWizard& w = start();
    select("Tables", 1);
    w.setField("SOURCEDATABASE_USERNAME", "alice");
    w.setField("SOURCEDATABASE_USERPASSWORD", "s3cret-source");
    w.setField("USER", "bob");
    w.setField("PWD", "s3cret-target");
    goToSummary();

    summary()->findChild<QPushButton*>("sp_btn_copy")->click();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied, w.composeCmdLine(true, false, false).oneLine());
    EXPECT_TRUE(copied.contains("/U=alice")) << "user names stay in clear in the copy";
    EXPECT_FALSE(copied.contains("s3cret"));

    const QString project = w.field("PROJECT_DIR").toString();
    {
        SaveDialogAnswer saved(home.qpath() + "/line.txt");
        summary()->browseSaveSummary();
        EXPECT_TRUE(saved.proposed.startsWith(project + "/command_line ")) << saved.proposed.toStdString();
        EXPECT_TRUE(saved.proposed.endsWith(".txt"));
    }
    QFile file(home.qpath() + "/line.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(QString::fromUtf8(bytes), w.getCommandLineInfo());
    EXPECT_FALSE(bytes.endsWith('\n'));
    EXPECT_TRUE(bytes.contains("/U=alice"));
    EXPECT_FALSE(bytes.contains("s3cret"));

    // Cancelled: nothing written, nothing shown.
    {
        SaveDialogAnswer cancelled("");
        ModalAnswer none("OK");
        summary()->browseSaveSummary();
        EXPECT_FALSE(none.answered());
    }
    // Unwritable (a read-only attribute file, which not even root may
    // open for writing): the box, and the file as it was.
    const QString readOnly = "/sys/devices/system/cpu/online";
    if (QFile::exists(readOnly)) {
        SaveDialogAnswer saved(readOnly);
        ModalAnswer replace("&Yes");
        ModalAnswer ok("OK");
        summary()->browseSaveSummary();
        EXPECT_TRUE(ok.answered());
        EXPECT_EQ(ok.text(), "Could not open file for writing.");
    }
}

// Leaving the page in query mode opens the query files; with queries from
// a file the target-names file is optional.
TEST_F(SummaryPagesTest, QueryFilesCheckedOnLeaving)
{
    DMWizard& w = start();
    RegistrySettings::expertMode = true;
    w.changeExpertMode(true);
    select("Tables", 1);
    OptionManager* options = OptionManager::getInstance(QString(), nullptr);
    const QString queries = home.qpath() + "/queries.sql";
    const QString names = home.qpath() + "/names.sql";
    QFile(queries).open(QIODevice::WriteOnly);
    struct Case {
        const char* name;
        bool fromFile;
        QString queryOption;
        QString namesOption;
        bool namesInProject;
        bool passes;
        QString namedInBox;  // the file the refusal names
    };
    const QString project = w.field("PROJECT_DIR").toString();
    const std::vector<Case> cases = {
        {"from file, no names file", true, queries, "", false, true, ""},
        {"from file, names file missing", true, queries, names, false, false, names},
        {"from file, query file missing", true, home.qpath() + "/none.sql", "", false, false, home.qpath() + "/none.sql"},
        {"typed queries without the names file", false, "", "", false, false, project + "/morvane_table_names.sql"},
        {"typed queries with both files", false, "", "", true, true, ""},
    };
    auto* objects = static_cast<DbObjectsPage*>(w.specificPage(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.changePage(0);
        objects->modeSelector()->setCurrentIndex(1);
        if (c.fromFile)
            objects->queryWidget()->queryFileChoice->setChecked(true);
        else
            objects->queryWidget()->queryListChoice->setChecked(true);
        objects->queryWidget()->queryFileEdit->setText(queries);
        goToSummary();
        // The objects page writes the typed queries' files on leaving.
        if (!c.fromFile && !c.namesInProject)
            QFile::remove(project + "/morvane_table_names.sql");
        options->setOptionValue("EXPORTQUERYFILE", c.queryOption);
        options->setOptionValue("EXPORTQUERYTARGETNAMESFILE", c.namesOption);
        ModalAnswer ok("OK");
        EXPECT_EQ(summary()->validatePage(), c.passes);
        EXPECT_EQ(ok.answered(), !c.passes);
        if (!c.passes)
            EXPECT_TRUE(ok.text().startsWith("File '" + c.namedInBox + "' couldn't be opened.\nError string: "))
                << ok.text().toStdString();
    }
    // Query mode off: no file is looked at.
    w.changePage(0);
    objects->modeSelector()->setCurrentIndex(0);
    select("Tables", 1);
    goToSummary();
    options->setOptionValue("EXPORTQUERYFILE", home.qpath() + "/none.sql");
    EXPECT_TRUE(summary()->validatePage());
    RegistrySettings::expertMode = false;
}

namespace {

// The section's heading is in view: at the window's top, or below it where
// the page ends before a window's height.
void expectSectionAtTop(HelpViewer* viewer)
{
    QTextBrowser* browser = viewer->browser();
    const QTextBlock heading = browser->textCursor().block();
    EXPECT_EQ(heading.text(), viewer->section());
    const QRectF at = browser->document()->documentLayout()->blockBoundingRect(heading);
    const int scrolled = browser->verticalScrollBar()->value();
    EXPECT_GE(at.top(), scrolled);
    EXPECT_LE(at.bottom(), scrolled + browser->viewport()->height());
    EXPECT_TRUE(scrolled == browser->verticalScrollBar()->maximum() || int(at.top()) == scrolled)
        << scrolled << " " << at.top();
}

} // namespace

// The first help window of a session, opened at a section far down its page,
// shows that section at its top once the window has its size.
TEST_F(SummaryPagesTest, TheFirstHelpOpensAtItsSection)
{
    DMWizard& w = start();
    ASSERT_EQ(w.findChild<HelpViewer*>("help_viewer"), nullptr);
    const QUrl url = w.specificPage(6)->helpUrl();
    ASSERT_FALSE(url.fragment().isEmpty());
    HelpViewer* viewer = showHelp(w.specificPage(6), url);
    ASSERT_NE(viewer, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(headingAnchor(viewer->section()), url.fragment());
    EXPECT_GT(viewer->browser()->verticalScrollBar()->value(), 0);
    expectSectionAtTop(viewer);
    MorvaneDMWzd::testing::keepScreenshot(viewer, "help-first-at-its-section");
}

TEST_F(SummaryPagesTest, CompletingPageFiguresOpenersAndLogButtons)
{
    DMWizard& w = start();
    select("Tables", 1);
    FileUrlCatcher files;
    goToSummary();
    w.next();
    w.changePage(7);  // stays on the execution page: no run yet
    ASSERT_EQ(w.currentId(), 6);
    w.next();
    ASSERT_EQ(w.currentId(), 7);
    VqQtWidgets::SummaryWidget* widget = completing()->summaryWidget();
    EXPECT_EQ(widget->findChild<QLabel*>("mr_sum_table_text")->text().left(27), "*No import ran, so no impor");
    EXPECT_EQ(widget->findChild<QLabel*>("mr_sum_text_exp_perc")->text(), "0%");
    const QString table = widget->findChild<QLabel*>("mr_sum_table")->text();
    EXPECT_TRUE(table.contains("<td>Failed on Import</td><td class=\"align_column\">-*</td>"));
    MorvaneDMWzd::testing::keepScreenshot(&w, "completing-page");
    const VqQtWidgets::SummaryInfo info = completing()->summaryInfo();
    EXPECT_EQ(info.lowRateThreshold, 50);
    // They point to the run's own files and the docs, not to an address.
    EXPECT_TRUE(info.lowRateMessage.contains("/reports/index.html")) << info.lowRateMessage.toStdString();
    EXPECT_TRUE(info.importReportUnsupportedNote.contains("/morvane_imp.log"))
        << info.importReportUnsupportedNote.toStdString();
    EXPECT_FALSE(info.lowRateMessage.contains("mailto:"));
    EXPECT_FALSE(info.importReportUnsupportedNote.contains("mailto:"));
    EXPECT_EQ(info.targetName, "PostgreSQL");

    const QString out = w.field("OUTFILESDIR").toString();
    // The files the converter and the launcher write.
    EXPECT_EQ(completing()->fullReportPath(), out + "/reports/index.html");
    EXPECT_EQ(completing()->importLogPath(),
              out + "/" + w.field("RPTFILENAME").toString() + "/Import/import_log.html");
    {
        // Before a run there is no report: the box names the file.
        ModalAnswer ok("OK");
        widget->findChild<QPushButton*>("mr_sum_btn_full")->click();
        EXPECT_TRUE(ok.answered());
        EXPECT_TRUE(ok.text().endsWith("Looked for: " + completing()->fullReportPath())) << ok.text().toStdString();
        EXPECT_TRUE(files.paths.isEmpty());
    }
    QDir().mkpath(out + "/reports");
    QDir().mkpath(QFileInfo(completing()->importLogPath()).absolutePath());
    for (const QString& path : {completing()->fullReportPath(), completing()->importLogPath()}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    widget->findChild<QPushButton*>("mr_sum_btn_full")->click();
    widget->exportFolderLink()->clicked();
    ASSERT_EQ(files.paths.size(), 2);
    EXPECT_EQ(files.paths[0], completing()->fullReportPath());
    EXPECT_EQ(files.paths[1], completing()->resultsFolderPath());
    EXPECT_EQ(files.paths[1], out);

    // The log buttons wait for the execution page's runs.
    auto* conversionLog = widget->findChild<QPushButton*>("mr_sum_btn_conv_log");
    auto* importLog = widget->findChild<QPushButton*>("mr_sum_btn_imp_log");
    EXPECT_FALSE(conversionLog->isEnabled());
    EXPECT_FALSE(importLog->isEnabled());
    auto* execution = static_cast<ExecutionPage*>(w.specificPage(6));
    execution->run()->startImport();  // no import script: nothing runs
    EXPECT_TRUE(importLog->isEnabled());
    EXPECT_FALSE(conversionLog->isEnabled());
    importLog->click();
    ASSERT_EQ(files.paths.size(), 3);
    EXPECT_EQ(files.paths[2], completing()->importLogPath());
}

// After a conversion the note says which files of the Export Folder are the
// run's: a finished run's marker lists its data files, among files an
// earlier run may have left; a folder without a marker holds a run that did
// not finish, whose files the import does not load.
TEST(CompletingPageNote, TheRunsFilesAreNamedByItsMarker)
{
    struct Case {
        const char* name;
        const char* marker;  // nullptr: none
        const char* says;
    };
    const Case cases[] = {
        {"a finished run of two data files",
         "morvane-run 0123456789abcdef0123456789abcdef\ndata 10 shop.orders.txt\ndata 4 shop.o%25dd.txt\n",
         "may also hold files of earlier runs: morvane_run.marker lists the 2 data file(s) of this run, and the "
         "import loads only those."},
        {"a finished run of no data", "morvane-run 0123456789abcdef0123456789abcdef\n",
         "morvane_run.marker lists the 0 data file(s) of this run"},
        {"a run that did not finish", nullptr,
         "holds no morvane_run.marker: this conversion did not finish, its data files may be partial, and the "
         "other files there may be an earlier run's; the import loads none of them until a conversion finishes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // An earlier run's data file stays beside this run's.
        QFile old(folder.filePath("shop.archive.txt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.close();
        if (c.marker) {
            QFile marker(folder.filePath("morvane_run.marker"));
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
            marker.write(c.marker);
        }
        const QString note = MorvaneDMWzd::runFilesNote(folder.path());
        EXPECT_TRUE(note.contains(c.says)) << note.toStdString();
        EXPECT_TRUE(note.contains("(" + QDir::toNativeSeparators(folder.path()).toHtmlEscaped() + ")"))
            << note.toStdString();
    }
}

// Help from each of the eight pages opens the shipped page on the wizard,
// installed beside the program, in the wizard's help window at the page's
// own section: one "##" section per page, each page's its own. The source
// and target pages' guides and the options' condition link open sections
// of it too; no web address anywhere.
TEST_F(SummaryPagesTest, HelpOfEveryPageOpensItsSectionOfTheShippedPage)
{
    DMWizard& w = start();
    MorvaneDMWzd::testing::HelpCatcher web;
    QList<QUrl> opened;
    const DesktopOpener kept = desktopOpener();
    desktopOpener() = [&](QUrl const& url) {
        opened << url;
        return true;
    };
    const QString page = wizardHelpPage();
    EXPECT_EQ(QFileInfo(page).absoluteFilePath(),
              QDir(QStringLiteral(MORVANE_BIN_DIR) + "/../share/doc/morvane/docs").absoluteFilePath("wizard.md"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    QStringList sections;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("## "))
            sections << headingAnchor(QString::fromUtf8(line.mid(3)));

    // The Help button on the page shown.
    w.button(QWizard::HelpButton)->click();
    auto* viewer = w.findChild<HelpViewer*>("help_viewer");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->file(), page);
    EXPECT_EQ(viewer->section(), "Project");
    MorvaneDMWzd::testing::keepScreenshot(viewer, "help-project");

    QStringList helped;
    for (int id = 0; id < 8; ++id) {
        SCOPED_TRACE(id);
        const QUrl url = w.specificPage(id)->helpUrl();
        EXPECT_TRUE(url.isLocalFile()) << url.toString().toStdString();
        EXPECT_EQ(url.toLocalFile(), page);
        EXPECT_TRUE(sections.contains(url.fragment())) << url.fragment().toStdString();
        EXPECT_EQ(showHelp(w.specificPage(id), url), viewer) << "one help window";
        EXPECT_EQ(viewer->file(), page);
        EXPECT_EQ(headingAnchor(viewer->section()), url.fragment());
        expectSectionAtTop(viewer);
        helped << url.fragment();
    }
    helped.removeDuplicates();
    EXPECT_EQ(helped.size(), 8) << helped.join(",").toStdString();
    EXPECT_EQ(sections, helped);

    const struct {
        int page;
        const char* label;
        QString text;
        const char* words;
        const char* section;
    } links[] = {{1, "so_lnk_odbc", odbcGuideLink(), "How to tune ODBC connection?", "Source"},
                 {2, "to_lnk_bin_dir", binDirGuideLink(), "How to find Bin Directory?", "Target"}};
    for (const auto& link : links) {
        SCOPED_TRACE(link.label);
        auto* label = w.specificPage(link.page)->findChild<QLabel*>(link.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), link.text);
        EXPECT_FALSE(label->openExternalLinks());
        EXPECT_TRUE(link.text.endsWith(QString(">") + link.words + "</a>"));
        const qsizetype from = link.text.indexOf("href=\"") + 6;
        const QString href = link.text.mid(from, link.text.indexOf('"', from) - from);
        emit label->linkActivated(href);
        EXPECT_EQ(viewer->file(), page);
        EXPECT_EQ(viewer->section(), link.section);
    }
    desktopOpener() = kept;
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(web.urls().isEmpty());
}

// The copy and save buttons are drawn only by their style sheets' images:
// each of them must load (the SVG ones need Qt's SVG image plugin).
TEST(SummaryPageImages, EveryButtonImageLoads)
{
    VqQtWidgets::initSummaryResources();
    for (const char* name : {":/images/BTN_COPY_normal.svg", ":/images/BTN_COPY_hover.svg", ":/images/BTN_COPY_pressed.svg",
                             ":/images/BTN_SAVE_normal.svg", ":/images/BTN_SAVE_hover.svg", ":/images/BTN_SAVE_pressed.svg",
                             ":/images/document_edit.png", ":/images/document_edit_green.png", ":/images/Error.png"})
        EXPECT_FALSE(QPixmap(name).isNull()) << name;
}

TEST_F(SummaryPagesTest, TextsFollowTheLanguageAndTheTotalRestartsAtZero)
{
    DMWizard& w = start();
    select("Tables", 2);
    goToSummary();
    EXPECT_EQ(summary()->findChild<QLabel*>("sp_text_total_obj_qty")->text(), "<b>Total 2 object(s)</b>");
    w.setLanguage("ru");
    EXPECT_EQ(summary()->findChild<QLabel*>("sp_text_total_obj_qty")->text(), "<b>Total 0 object(s)</b>")
        << "kept as made at start-up, with 0 until the next entry";
    w.setLanguage("us");
    EXPECT_TRUE(summary()->headerLabel()->text().contains("Review the selections"));
    EXPECT_TRUE(completing()->headerLabel()->text().contains("Migration Reports"));
    EXPECT_TRUE(summary()->isComplete());

    // A single count field takes its own text's width, times 1.1.
    ASSERT_EQ(visibleCounts(), QStringList({"Tables: 2"}));
    QLineEdit* tables = edit("sp_fld_sel_tab");
    EXPECT_EQ(tables->minimumWidth(), int(tables->fontMetrics().horizontalAdvance("Tables: 2") * 1.1));
    EXPECT_EQ(tables->minimumHeight(), int(tables->fontMetrics().height() * 1.4));
}

#include "SummaryPages_test.moc"
