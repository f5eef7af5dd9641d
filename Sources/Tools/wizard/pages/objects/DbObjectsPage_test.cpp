// The objects page in a running wizard on the offscreen platform, over a
// PostgreSQL 15 database read through psqlODBC: objects moved by the
// buttons, double-clicks and drops, filter sets entered through the dialog,
// the refresh of one folder or of the whole database, the trigger warning,
// and the query files of "Use Query" mode.
#include "pages/objects/DbObjectsPage.h"

#include "connector/DBConnector.h"
#include "connector/testing/ConnectorTestSources.h"
#include "model/DMDatabase.h"
#include "model/DMObjectsModel.h"
#include "pages/objects/FilterDialog.h"
#include "query/QueryModel.h"
#include "query/QueryWidget.h"
#include "query/TestQueryMainWidget.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWizard.h"
#include "shell/SignalHandlers.h"
#include "support/DbServers.h"
#include "widgets/StepPanel.h"
#include "support/Process.h"
#include "testing/WizardTestSupport.h"
#include "OptionManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QDropEvent>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QContextMenuEvent>
#include <QAction>

#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;

namespace {

using Paths = std::set<std::string>;

Paths objectPaths(DMObjectsModel* model)
{
    Paths paths;
    DMDatabase* database = model->dmDatabase();
    if (!database)
        return paths;
    QSet<DMAbstractObject*> objects;
    database->objects(objects);
    for (DMAbstractObject* object : objects)
        paths.insert(object->uniquePath().replace('\n', '/').toStdString());
    return paths;
}

Paths ofFolder(const Paths& all, const std::string& folder)
{
    Paths out;
    for (const std::string& p : all)
        if (p.rfind(folder + "/", 0) == 0)
            out.insert(p);
    return out;
}

QModelIndex childNamed(QAbstractItemModel* model, const QModelIndex& parent, const QString& text)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString() == text)
            return index;
    }
    return {};
}

// The index at "Database/<folder>/<schema>/<object>" of a tree.
QModelIndex at(QAbstractItemModel* model, QStringList path)
{
    QModelIndex index = childNamed(model, {}, "Database");
    for (const QString& part : path)
        index = childNamed(model, index, part);
    return index;
}

void select(QTreeView* tree, const QList<QModelIndex>& indexes)
{
    tree->selectionModel()->clearSelection();
    for (const QModelIndex& index : indexes)
        tree->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (!indexes.isEmpty())
        tree->selectionModel()->setCurrentIndex(indexes.first(), QItemSelectionModel::NoUpdate);
}

bool dropOn(QTreeView* view, QMimeData* mime)
{
    const QPoint bottom(5, view->viewport()->height() - 3);
    QDragEnterEvent enter(bottom, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(bottom, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QDropEvent drop(bottom, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    return drop.isAccepted();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ObjectsPageTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_wizard.reset();
        delete DMWizard::m_dbConnector;
        DMWizard::m_dbConnector = nullptr;
        setPreviousHandlers();
    }

    // A wizard whose objects page shows the seeded database.
    DbObjectsPage* start(const std::string& database)
    {
        auto& pg = morvane::testing::PgServer::instance();
        pg.query("CREATE DATABASE " + database);
        pg.query(R"(
            CREATE SCHEMA hr;
            CREATE SCHEMA "HR";
            CREATE TABLE hr.employees (id int primary key);
            CREATE TABLE hr.departments (id int);
            CREATE TABLE "HR"."EMPLOYEES" (id int);
            CREATE TABLE "HR"."DEPARTMENTS" (id int);
            CREATE TABLE public."a.b" (id int);
            CREATE TABLE public.axb (id int);
            CREATE VIEW hr.emp_v AS SELECT * FROM hr.employees;
            CREATE VIEW public.v2 AS SELECT 1 AS x;
            CREATE FUNCTION hr.calc(a int) RETURNS int LANGUAGE sql AS 'SELECT a';
            CREATE FUNCTION hr.calc(a text) RETURNS text LANGUAGE sql AS 'SELECT a';
            CREATE FUNCTION hr.trg() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END';
            CREATE TRIGGER emp_t BEFORE INSERT ON hr.employees FOR EACH ROW EXECUTE FUNCTION hr.trg();
        )", database);
        addDataSource(home, "pgobjects", postgresSection(database));
        m_args = {"MorvaneWzd"};
        m_argv = {m_args[0].data(), nullptr};
        m_wizard = std::make_unique<DMWizard>(1, m_argv.data(), nullptr);
        m_wizard->show();
        QApplication::processEvents();
        DBConnector* connector = DMWizard::m_dbConnector;
        EXPECT_TRUE(connector->Connect("pgobjects", "postgres", ""));
        connector->FillObjectsList();
        connector->Disconnect();
        // As the source page's first read: the project's selection (none
        // yet) is read for the catalogue.
        connector->LoadFromPreviousProject();
        auto* page = static_cast<DbObjectsPage*>(m_wizard->specificPage(3));
        page->setupModel();
        return page;
    }

    WizardHome home;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    std::unique_ptr<DMWizard> m_wizard;
};

} // namespace

TEST_F(ObjectsPageTest, ButtonsDoubleClicksAndDropsBuildTheTargetTree)
{
    DbObjectsPage* page = start("objmoves");
    DMObjectsModel* source = page->sourceModel();
    DMObjectsModel* target = page->targetModel();
    const Paths all = objectPaths(source);
    EXPECT_EQ(ofFolder(all, "Tables"), (Paths{"Tables/hr/employees", "Tables/hr/departments", "Tables/HR/EMPLOYEES",
                                              "Tables/HR/DEPARTMENTS", "Tables/public/\"a.b\"", "Tables/public/axb"}));
    EXPECT_EQ(ofFolder(all, "Triggers").size(), 1u);
    EXPECT_EQ(ofFolder(all, "Functions").size(), 3u);  // the overloads and the trigger function
    EXPECT_TRUE(objectPaths(target).empty());
    EXPECT_FALSE(page->isComplete());
    keepScreenshot(m_wizard.get(), "objects-page-loaded");
    // The move buttons show their images.
    for (const char* image : {"arrow_single_right", "arrow_double_right", "arrow_single_left", "arrow_double_left"})
        EXPECT_FALSE(QPixmap(QString(":/images/%1.png").arg(image)).isNull()) << image;

    page->findChild<QPushButton*>("os_btn_add_all")->click();
    EXPECT_EQ(objectPaths(target), all);
    EXPECT_TRUE(page->isComplete());
    page->findChild<QPushButton*>("os_btn_add_all")->click();
    EXPECT_EQ(objectPaths(target), all);

    // A schema selected in the target tree goes with all its objects.
    page->targetTree()->expandAll();
    select(page->targetTree(), {at(target, {"Tables", "hr"})});
    page->findChild<QPushButton*>("os_btn_rem_sel")->click();
    EXPECT_EQ(ofFolder(objectPaths(target), "Tables"),
              (Paths{"Tables/HR/EMPLOYEES", "Tables/HR/DEPARTMENTS", "Tables/public/\"a.b\"", "Tables/public/axb"}));
    EXPECT_FALSE(at(target, {"Tables", "hr"}).isValid());
    EXPECT_TRUE(at(target, {"Tables"}).isValid());

    // Add all again brings back just what is missing.
    page->findChild<QPushButton*>("os_btn_add_all")->click();
    EXPECT_EQ(objectPaths(target), all);

    page->findChild<QPushButton*>("os_btn_rem_all")->click();
    EXPECT_TRUE(objectPaths(target).empty());
    EXPECT_FALSE(page->isComplete());
    EXPECT_TRUE(at(target, {"Tables"}).isValid());

    // The database node among the selection adds everything.
    page->sourceTree()->expandAll();
    select(page->sourceTree(), {at(source, {"Tables", "hr", "employees"}), at(source, {})});
    page->findChild<QPushButton*>("os_btn_add_sel")->click();
    EXPECT_EQ(objectPaths(target), all);
    page->removeAllObjects();

    // Double-clicks: on an object it travels, on a folder nothing happens.
    emit page->sourceTree()->doubleClicked(at(source, {"Views"}));
    EXPECT_TRUE(objectPaths(target).empty());
    emit page->sourceTree()->doubleClicked(at(source, {"Views", "hr", "emp_v"}));
    EXPECT_EQ(objectPaths(target), (Paths{"Views/hr/emp_v"}));
    page->targetTree()->expandAll();
    emit page->targetTree()->doubleClicked(at(target, {"Views", "hr", "emp_v"}));
    EXPECT_TRUE(objectPaths(target).empty());

    // A drop on the target tree adds the source selection, whatever the
    // payload carried.
    select(page->sourceTree(), {at(source, {"Tables", "public"})});
    std::unique_ptr<QMimeData> other(source->mimeData({at(source, {"Views", "public", "v2"})}));
    EXPECT_TRUE(dropOn(page->targetTree(), other.get()));
    EXPECT_EQ(objectPaths(target), (Paths{"Tables/public/\"a.b\"", "Tables/public/axb"}));
    keepScreenshot(m_wizard.get(), "objects-page-selected");

    // A drop of target objects on the source tree removes them.
    page->targetTree()->expandAll();
    std::unique_ptr<QMimeData> back(target->mimeData({at(target, {"Tables", "public", "axb"})}));
    dropOn(page->sourceTree(), back.get());
    EXPECT_EQ(objectPaths(target), (Paths{"Tables/public/\"a.b\""}));

    // The project file lists exactly the moved objects and is well formed.
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QFile::remove(m_wizard->projectFilePath(false));
    QApplication::sendEvent(m_wizard.get(), &f2);
    ASSERT_TRUE(QFile::exists(m_wizard->projectFilePath(false)));
    const QString xml = QString::fromUtf8(readAll(m_wizard->projectFilePath(false)));
    EXPECT_TRUE(xml.contains("a.b")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("axb"));
    EXPECT_FALSE(xml.contains("employees"));
    EXPECT_EQ(morvane::testing::runProcess({"xmllint", "--noout", m_wizard->projectFilePath(false).toStdString()}, "")
                  .exitCode,
              0);
}

TEST_F(ObjectsPageTest, FilterSetsEnteredThroughTheDialog)
{
    DbObjectsPage* page = start("objfilters");
    DMObjectsModel* source = page->sourceModel();
    const Paths all = objectPaths(source);
    struct Row {
        QString type, schema, name;
        bool cs;
    };
    const struct {
        const char* what;
        QList<Row> rows;
        Paths expected;
    } cases[] = {
        {"empty set", {}, all},
        {"All HR EMP* with Tables H* DEPT*",
         {{"All", "HR", "EMP*", false}, {"Tables", "H*", "DEPT*", false}},
         {"Tables/hr/employees", "Tables/HR/EMPLOYEES", "Views/hr/emp_v", "Triggers/hr/emp_t"}},
        {"A.B literal dot", {{"Tables", "*", "*A.B*", false}}, {"Tables/public/\"a.b\""}},
        {"case-sensitive HR", {{"Tables", "hx", "*", false}, {"Tables", "HR", "*", true}},
         {"Tables/HR/EMPLOYEES", "Tables/HR/DEPARTMENTS"}},
        {"Tables alone", {{"Tables", "*", "*", false}}, ofFolder(all, "Tables")},
    };
    for (const auto& c : cases) {
        page->runFilterDialog = [&](FilterDialog& dialog) {
            dialog.clearAll();
            for (const Row& r : c.rows)
                dialog.add(r.type, r.schema, r.name, r.cs);
            return dialog.okButton()->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        page->filterButton()->click();
        EXPECT_EQ(objectPaths(source), c.expected) << c.what;
        EXPECT_EQ(source->rootItem()->attribute(DMAbstractObject::AttrName).toString(),
                  c.rows.isEmpty() ? "Objects" : "Objects (filtered)")
            << c.what;
        EXPECT_EQ(page->filters().size(), c.rows.size()) << c.what;
    }
    keepScreenshot(m_wizard.get(), "objects-page-filtered");

    // A rejected dialog changes nothing; an emptied one shows everything.
    page->runFilterDialog = [](FilterDialog& dialog) {
        dialog.clearAll();
        return int(QDialog::Rejected);
    };
    page->filterButton()->click();
    EXPECT_EQ(objectPaths(source), ofFolder(all, "Tables"));
    page->runFilterDialog = [](FilterDialog& dialog) {
        dialog.clearAll();
        return int(QDialog::Accepted);
    };
    page->filterButton()->click();
    EXPECT_EQ(objectPaths(source), all);
    EXPECT_TRUE(page->filters().isEmpty());
}

TEST_F(ObjectsPageTest, RefreshOfAFolderAndOfTheDatabase)
{
    DbObjectsPage* page = start("objrefresh");
    DMObjectsModel* source = page->sourceModel();
    DMObjectsModel* target = page->targetModel();
    page->addAllObjects();
    const Paths before = objectPaths(target);
    page->sourceTree()->expand(at(source, {"Views"}));
    page->sourceTree()->expand(at(source, {"Views", "hr"}));
    page->sourceTree()->expand(at(source, {"Tables"}));
    morvane::testing::PgServer::instance().query("CREATE TABLE hr.added (id int); CREATE TABLE public.added2 (id int)", "objrefresh");

    select(page->sourceTree(), {at(source, {"Tables"})});
    ASSERT_EQ(page->sourceTree()->selectionModel()->selection().indexes().size(), 2);
    page->reloadDbObjects();
    EXPECT_TRUE(objectPaths(source).count("Tables/hr/added"));
    EXPECT_TRUE(objectPaths(source).count("Tables/public/added2"));
    EXPECT_EQ(ofFolder(objectPaths(source), "Tables").size(), 8u);
    EXPECT_TRUE(page->sourceTree()->isExpanded(at(source, {"Views"})));
    EXPECT_TRUE(page->sourceTree()->isExpanded(at(source, {"Views", "hr"})));
    EXPECT_FALSE(page->sourceTree()->isExpanded(at(source, {"Tables"})));
    // The selection of the refreshed folder stays: every object is still in
    // the source.
    EXPECT_EQ(ofFolder(objectPaths(target), "Tables"), ofFolder(before, "Tables"));
    EXPECT_EQ(ofFolder(objectPaths(target), "Views"), ofFolder(before, "Views"));

    // Objects gone from the source leave the selection, and the user is
    // told which.
    morvane::testing::PgServer::instance().query("DROP TABLE hr.departments; DROP VIEW public.v2", "objrefresh");
    select(page->sourceTree(), {at(source, {})});
    {
        ModalAnswer box("OK");
        page->reloadDbObjects();
        EXPECT_TRUE(box.answered());
        EXPECT_TRUE(box.text().contains("\nTables: hr.departments\nViews: public.v2")) << box.text().toStdString();
        EXPECT_FALSE(box.text().contains("EMPLOYEES")) << box.text().toStdString();
    }
    Paths kept = before;
    kept.erase("Tables/hr/departments");
    kept.erase("Views/public/v2");
    EXPECT_EQ(objectPaths(target), kept);
    EXPECT_TRUE(objectPaths(source).count("Tables/hr/added"));
}

TEST_F(ObjectsPageTest, SynapseTargetWarnsOnEachRiseOfTriggers)
{
    DbObjectsPage* page = start("objsynapse");
    DMObjectsModel* source = page->sourceModel();
    OptionManager::getInstance(QString(), nullptr)->setOptionValue("TARGETDATABASE_TYPE", "Azure Synapse Analytics");
    page->sourceTree()->expandAll();
    const QModelIndex trigger = at(source, {"Triggers", "hr"}).model()
                                    ? source->index(0, 0, at(source, {"Triggers", "hr"}))
                                    : QModelIndex();
    ASSERT_TRUE(trigger.isValid());
    BoxCatcher boxes("OK");
    emit page->sourceTree()->doubleClicked(trigger);
    QApplication::processEvents();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0], "Triggers will be commented since Azure Synapse Analytics does not support them.");
    page->removeAllObjects();
    page->addSelectedObjects();  // nothing selected: no rise
    emit page->sourceTree()->doubleClicked(trigger);
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts().size(), 2);

    OptionManager::getInstance(QString(), nullptr)->setOptionValue("TARGETDATABASE_TYPE", "PostgreSQL");
    page->removeAllObjects();
    emit page->sourceTree()->doubleClicked(trigger);
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts().size(), 2);
}

TEST_F(ObjectsPageTest, QueryFilesOfUseQueryMode)
{
    DbObjectsPage* page = start("objqueries");
    page->stepPanel()->findChild<QCheckBox*>()->setChecked(true);
    ASSERT_TRUE(RegistrySettings::expertMode);
    page->modeSelector()->setCurrentIndex(1);
    QueryWidget* queries = page->queryWidget();
    queries->queryListChoice->setChecked(true);
    QueryModel* model = queries->model;
    while (model->rowCount() > 0)
        model->removeQuery(0);
    emit model->queryChanged();
    EXPECT_FALSE(page->isComplete());
    for (const char* body : {"select length('\\n') as n from hr.employees", "  ", "select 2 as two;"}) {
        model->addItem();
        model->setData(model->index(model->rowCount() - 1, 0), QString::fromUtf8(body));
    }
    EXPECT_TRUE(page->isComplete());
    page->addAllObjects();
    const auto summary = page->getSelectedObjectsCount();
    ASSERT_GE(summary.size(), 2);
    EXPECT_EQ(summary[1], qMakePair(QString("Queries"), 2));
    EXPECT_EQ(summary[0].second, page->targetModel()->dmDatabase()->objectsCount() + 2);
    page->removeAllObjects();
    const QString project = m_wizard->field("PROJECT_DIR").toString();
    ASSERT_FALSE(project.isEmpty());
    QDir().mkpath(project);
    EXPECT_TRUE(page->validatePage());
    const QByteArray select = readAll(project + "/morvane_db_select.sql");
    EXPECT_EQ(select, "select length('\\n') as n from hr.employees;\nselect 2 as two;");
    const QByteArray names = readAll(project + "/morvane_table_names.sql");
    EXPECT_EQ(names.count('\n'), 1) << names.toStdString();
    EXPECT_TRUE(names.startsWith("employees")) << names.toStdString();

    // The file as psql runs it answers as typed: the backslash-n is two
    // characters.
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("INSERT INTO hr.employees VALUES (1)", "objqueries");
    const auto run = morvane::testing::runProcess(
        {"psql", "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U", "postgres", "-d", "objqueries", "-At",
         "-v", "ON_ERROR_STOP=1", "-f", (project + "/morvane_db_select.sql").toStdString()},
        "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "2\n2\n");

    // A folder in the file's place: the message, and the page stays.
    QFile::remove(project + "/morvane_db_select.sql");
    QDir().mkpath(project + "/morvane_db_select.sql");
    {
        BoxCatcher boxes("OK");
        EXPECT_FALSE(page->validatePage());
        QApplication::processEvents();
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].contains("File '" + project + "/morvane_db_select.sql' couldn't be opened"))
            << boxes.texts()[0].toStdString();
    }
    EXPECT_TRUE(QFileInfo(project + "/morvane_db_select.sql").isDir());

    // With the file option nothing is written.
    QFile::remove(project + "/morvane_table_names.sql");
    queries->queryFileChoice->setChecked(true);
    queries->queryFileEdit->setText(project + "/mine.sql");
    EXPECT_TRUE(page->isComplete());
    EXPECT_TRUE(page->validatePage());
    EXPECT_FALSE(QFile::exists(project + "/morvane_table_names.sql"));

    // "Test Query" twice gives one tab, and the page is never complete.
    page->modeSelector()->setCurrentIndex(2);
    page->modeSelector()->setCurrentIndex(0);
    page->modeSelector()->setCurrentIndex(2);
    EXPECT_EQ(page->getTestQueryWidget()->tabsCount(), 1);
    EXPECT_FALSE(page->isComplete());
    keepScreenshot(m_wizard.get(), "objects-page-test-query");
    page->modeSelector()->setCurrentIndex(1);
    keepScreenshot(m_wizard.get(), "objects-page-use-query");
    m_wizard->changeExpertMode(false);
    EXPECT_EQ(page->modeSelector()->currentIndex(), 0);
    EXPECT_TRUE(page->findChild<QPushButton*>("os_btn_filter")->isEnabled());
}

TEST_F(ObjectsPageTest, RefreshMenuOnTheDatabaseAndItsFoldersOnly)
{
    DbObjectsPage* page = start("objmenu");
    DMObjectsModel* source = page->sourceModel();
    page->sourceTree()->expandAll();
    auto menuFor = [&](const QModelIndex& index) {
        select(page->sourceTree(), {index});
        QStringList shown;
        QTimer::singleShot(50, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                for (QAction* action : popup->actions())
                    shown << action->text();
                popup->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
        QApplication::sendEvent(page->sourceTree(), &event);
        QApplication::processEvents();
        return shown;
    };
    EXPECT_EQ(menuFor(at(source, {})), QStringList{"Refresh"});
    EXPECT_EQ(menuFor(at(source, {"Views"})), QStringList{"Refresh"});
    EXPECT_TRUE(menuFor(at(source, {"Views", "hr"})).isEmpty());
    EXPECT_TRUE(menuFor(at(source, {"Views", "hr", "emp_v"})).isEmpty());
}

TEST_F(ObjectsPageTest, SettingsOfTheQueryMode)
{
    DbObjectsPage* page = start("objsettings");
    OptionManager* store = OptionManager::getInstance(QString(), nullptr);
    const struct {
        const char* stored;
        int mode;
    } cases[] = {{"true", 1}, {"YES", 1}, {"True", 1}, {"1", 0}, {"false", 0}, {"", 0}};
    for (const auto& c : cases) {
        store->setOptionValue("USEQUERYFOREXPORT", c.stored);
        page->loadSettings();
        EXPECT_EQ(page->modeSelector()->currentIndex(), c.mode) << c.stored;
    }
    // "Test Query" is saved as "Use Query".
    page->modeSelector()->setCurrentIndex(2);
    page->queryWidget()->queryFileChoice->setChecked(true);
    page->queryWidget()->queryFileEdit->setText("/q/one.sql");
    page->saveSettings();
    EXPECT_EQ(store->getOptionValue("USEQUERYFOREXPORT", QString()).toLower(), "true");
    EXPECT_EQ(store->getOptionValue("EXPORTQUERYFILE", QString()), "/q/one.sql");
    EXPECT_EQ(store->getOptionValue("EXPORTQUERYFROMFILE", QString()).toLower(), "true");
    page->modeSelector()->setCurrentIndex(0);
    page->queryWidget()->queryFileEdit->clear();
    page->loadSettings();
    EXPECT_EQ(page->modeSelector()->currentIndex(), 1);
    EXPECT_EQ(page->queryWidget()->queryFileEdit->text(), "/q/one.sql");
    EXPECT_TRUE(page->queryWidget()->queryFileChoice->isChecked());
    EXPECT_EQ(m_wizard->field("USEQUERYFOREXPORT").toInt(), 1);
    EXPECT_EQ(m_wizard->field("EXPORTQUERYFILE").toString(), "/q/one.sql");
}
