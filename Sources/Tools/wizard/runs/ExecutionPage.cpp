/*
 * Builds the migration page and ties it to an ExecutionRun, which does the converting and
 * importing. The run asks back through hooks for options, login checks and the user's decisions,
 * and reports through signals that switch tabs and lead to updateButtonsState, where its stage
 * decides what the two start buttons do. The page owns the tree of objects, while the run and the
 * tree view just point at it, so both are detached before the tree is deleted. Entering the page
 * through initializePage refreshes the buttons and rebuilds the tree where the selection has
 * changed.
 */
#include "runs/ExecutionPage.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "accessories/HelpLinks.h"
#include "model/DMDatabase.h"
#include "model/DMObjectsModel.h"
#include "connector/DBConnector.h"
#include "pages/source/SourceDbPage.h"
#include "pages/target/TargetPage.h"
#include "runs/ImportOptionsDialog.h"
#include "runs/RowEstimates.h"
#include "shell/DMWizard.h"
#include "widgets/ProgressBarAnimated.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// The page's images live in the static library's own resource file, which
// must be registered before its first use.
static void registerRunsResources()
{
    // The macro declares a function at global scope, so it may not be used inside a namespace.
    // That is why this wrapper stands outside.
    Q_INIT_RESOURCE(runs);
}

namespace MorvaneDMWzd {

namespace {

QString option(QString const& name, QString const& fallback)
{
    OptionManager* options = OptionManager::getInstance(QString(), nullptr);
    // Without an option manager the caller's fallback answers, so callers need no null check of
    // their own.
    return options ? options->getOptionValue(name, fallback) : fallback;
}

} // namespace

ExecutionPage::ExecutionPage(int pageId, QWidget* parent) : BasePage(pageId, parent)
{
    // A local static is initialised once in the program's life, however many pages are made, and
    // here before initControls loads the first icon.
    static const bool resources = (registerRunsResources(), true);
    (void)resources;
    ImportOptionsDialog::Hooks dialogHooks;
    dialogHooks.field = [this](QString const& name) { return field(name); };
    // The option's default is to start the import by itself.
    dialogHooks.autoStartOption = [] { return option("AUTOSTARTIMPORT", "TRUE"); };
    dialogHooks.setAutoStartOption = [](QString const& value) {
        if (OptionManager* options = OptionManager::getInstance(QString(), nullptr))
            options->setOptionValue("AUTOSTARTIMPORT", value);
    };
    // The tool tip of Start Conversion says whether the import follows by itself, so it is renewed
    // when the dialog may have changed that.
    dialogHooks.afterOk = [this] { updateButtonsNames(); };
    // Must exist before initControls, which sets the button texts and for that asks the dialog for
    // the automatic start.
    m_importOptions = new ImportOptionsDialog(this, dialogHooks);
    initControls();
}

ExecutionPage::~ExecutionPage()
{
    // The run holds a pointer to the tree and writes to the page's widgets, so it goes first,
    // while both still exist.
    m_run.reset();
    delete m_tree;
}

bool ExecutionPage::flag(const char* name) const
{
    // A field that is not registered gives an invalid QVariant, which reads as false here and as
    // an empty string in text.
    return field(QString::fromLatin1(name)).toBool();
}

QString ExecutionPage::text(const char* name) const
{
    return field(QString::fromLatin1(name)).toString();
}

void ExecutionPage::initControls()
{
    m_tabs = new QTabWidget(this);
    auto* conversionPane = new QWidget(m_tabs);
    auto* conversionLayout = new QVBoxLayout(conversionPane);
    m_conversionOutput = new QTextEdit(conversionPane);
    m_conversionOutput->setObjectName("me_box_conv_out");
    m_conversionOutput->setReadOnly(true);
    showStartHint();
    auto makeTool = [conversionPane](const char* name, const char* icon, bool checkable) {
        auto* button = new QToolButton(conversionPane);
        button->setObjectName(name);
        button->setIcon(QIcon(icon));
        button->setCheckable(checkable);
        return button;
    };
    // QT_TR_NOOP just marks a text for the translation tools, so captioned receives the
    // untranslated source text.
    m_outputViewButton = captioned(makeTool("me_btn_conv_out_view", ":/images/list_view.png", true), nullptr,
                                   QT_TR_NOOP("Conversion output view"));
    m_outputViewButton->setChecked(true);
    m_treeViewButton = captioned(makeTool("me_btn_obj_tree_view", ":/images/tree_view.png", true), nullptr,
                                 QT_TR_NOOP("Objects tree view"));
    m_refreshButton =
        captioned(makeTool("me_btn_refresh", ":/images/refresh.png", false), nullptr, QT_TR_NOOP("Refresh"));
    auto* group = new QButtonGroup(this);
    // Exactly one of the two view buttons stays checked, which lets changeView look at one of them
    // and conclude the other.
    group->setExclusive(true);
    group->addButton(m_outputViewButton);
    group->addButton(m_treeViewButton);
    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(0);
    tools->addWidget(m_outputViewButton);
    tools->addSpacing(5);
    tools->addWidget(m_treeViewButton);
    tools->addSpacing(5);
    tools->addWidget(m_refreshButton);
    tools->addStretch();
    m_treeView = new QTreeView(conversionPane);
    // Matches the output button being checked from the start; clicked is not emitted by
    // setChecked, so changeView does not run here.
    m_treeView->hide();
    conversionLayout->addWidget(m_conversionOutput);
    conversionLayout->addLayout(tools);
    conversionLayout->addWidget(m_treeView);
    connect(m_outputViewButton, &QToolButton::clicked, this, &ExecutionPage::changeView);
    connect(m_treeViewButton, &QToolButton::clicked, this, &ExecutionPage::changeView);
    connect(m_refreshButton, &QToolButton::clicked, this, &ExecutionPage::refreshConvTreeEditControls);

    auto* importPane = new QWidget(m_tabs);
    auto* importLayout = new QVBoxLayout(importPane);
    m_importOutput = new QTextEdit(importPane);
    m_importOutput->setObjectName("me_box_imp_out");
    m_importOutput->setReadOnly(true);
    importLayout->addWidget(m_importOutput);
    // Added without titles, which retranslateUi sets by index. The order matters beyond that: the
    // run's signals switch to 0 for the conversion and 1 for the import.
    m_tabs->addTab(conversionPane, QString());
    m_tabs->addTab(importPane, QString());

    m_bar = new ProgressBarAnimated(this);
    m_bar->bar()->setObjectName("me_pbar");
    auto makeButton = [this](const char* name, const char* icon) {
        auto* button = new QPushButton(this);
        button->setObjectName(name);
        if (icon)
            button->setIcon(QIcon(icon));
        return button;
    };
    m_startConversion = makeButton("me_btn_conv_start", nullptr);
    m_startImport = makeButton("me_btn_imp_start", nullptr);
    m_importOptionsButton = captioned(makeButton("me_btn_iopts", nullptr), QT_TR_NOOP("Import Options..."),
                                      QT_TR_NOOP("Options to tune the import process"));
    m_resultsButton = captioned(makeButton("me_btn_result", ":/images/open_folder.png"), QT_TR_NOOP("Export Folder..."),
                                QT_TR_NOOP("Open folder with the logs and files containing converted code"));
    m_reportButton = captioned(makeButton("me_btn_report", ":/images/statistics.png"), QT_TR_NOOP("Open Report..."),
                               QT_TR_NOOP("Review Full Report"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_startConversion, m_startImport, m_importOptionsButton, m_resultsButton, m_reportButton})
        buttons->addWidget(b);
    auto* bottom = new QVBoxLayout;
    bottom->addWidget(m_bar);
    bottom->addLayout(buttons);
    auto* content = new QVBoxLayout;
    content->addWidget(m_tabs);
    content->addLayout(bottom);
    setContentLayout(content);

    // The hooks capture the page itself. This holds because the page owns the run and destroys it
    // before its own members go.
    ExecutionRun::Hooks hooks;
    hooks.inputs = [this] {
        if (DMWizard* wizard = dmWizard())
            return wizard->cmdLineInputs();
        // Outside a DMWizard the run gets inputs with nothing but the field reader set.
        CmdLineInputs in;
        in.field = [this](QString const& name) { return field(name); };
        return in;
    };
    hooks.option = [](QString const& name, QString const& fallback) { return option(name, fallback); };
    hooks.autoStartImport = [this] { return m_importOptions->getAutoStartImport(); };
    hooks.accessCheck = [this](QString const& folder) {
        // Without a wizard there is nothing to check the folder with, and the answer is yes.
        return dmWizard() ? dmWizard()->checkAccessToDirectory(folder) : true;
    };
    // Both login hooks answer with the reason for stopping, and an empty string means go on. A
    // missing page or an unfinished check therefore does not hold up the run.
    hooks.checkTargetLogin = [this]() -> QString {
        auto* target = dmWizard() ? qobject_cast<TargetPage*>(dmWizard()->specificPage(2)) : nullptr;
        if (!target)
            return QString();
        const TargetPage::LoginCheck check = target->checkTargetLogin();
        // Only a client that ran and refused stops the run: without the
        // client here the scripts may still be imported elsewhere.
        const bool refused = check.tested && check.clientFound && !check.loggedIn;
        // A refusal without a message gets a text of its own, because an empty one would be taken
        // for a successful login.
        return refused ? (check.error.isEmpty() ? tr("the client gave no answer") : check.error) : QString();
    };
    hooks.checkSourceLogin = [this]() -> QString {
        auto* source = dmWizard() ? qobject_cast<SourceDbPage*>(dmWizard()->specificPage(1)) : nullptr;
        if (!source)
            return QString();
        QString name, user, password;
        source->getConnectionOptions(name, user, password);
        // With no connection name there is nothing to log in to, and the check is passed over.
        return name.isEmpty() ? QString() : DBConnector::CheckLogin(name, user, password);
    };
    hooks.existingTargetObjects = [this] { return existingTargetObjects(); };
    hooks.replaceExisting = [this](QStringList const& existing) { return askReplaceExisting(existing); };
    hooks.estimateRows = [this] { return estimateRunRows(); };
    hooks.importDespiteFailures = [this](QStringList const& failed) { return askImportDespiteFailures(failed); };
    hooks.importWithManualWork = [this](QStringList const& left) { return askImportWithManualWork(left); };
    // No target page gives nullopt, which is different from a page whose target is empty.
    hooks.pageTarget = [this]() -> std::optional<RunTarget> {
        auto* target = dmWizard() ? qobject_cast<TargetPage*>(dmWizard()->specificPage(2)) : nullptr;
        if (!target)
            return std::nullopt;
        return target->runTarget();
    };
    hooks.importOtherRun = [this](RunTarget const& run, RunTarget const& page) { return askImportOtherRun(run, page); };
    hooks.importOverExisting = [this](QStringList const& existing) { return askImportOverExisting(existing); };
    // Made after the output boxes and the bar, since it takes pointers to them, and before
    // updateButtonsState, which does nothing without a run.
    m_run = std::make_unique<ExecutionRun>(hooks, m_conversionOutput, m_importOutput, m_bar->bar());
    connect(m_run.get(), &ExecutionRun::completeChanged, this, &ExecutionPage::completeChanged);
    // A change of stage, such as Idle to Export, is what turns a start button into a terminate
    // button and back.
    connect(m_run.get(), &ExecutionRun::stageChanged, this, &ExecutionPage::updateButtonsState);
    connect(m_run.get(), &ExecutionRun::exportFinished, this, [this] {
        m_tabs->setCurrentIndex(1);
        emit exportFinished();
    });
    connect(m_run.get(), &ExecutionRun::migrationStarting, this, [this] {
        m_tabs->setCurrentIndex(0);
        if (BasePage* completing = completingPage())
            completing->enableExportBut();
    });
    connect(m_run.get(), &ExecutionRun::importStarting, this, [this] {
        m_tabs->setCurrentIndex(1);
        if (BasePage* completing = completingPage())
            completing->enableImportBut();
    });
    connect(m_run.get(), &ExecutionRun::importRunEnded, this, [this] {
        // Draws attention to the window in case the user went elsewhere during a long import, then
        // moves on to the next page.
        QApplication::alert(wizard(), 0);
        if (wizard())
            wizard()->next();
    });
    connect(m_importOptionsButton, &QPushButton::clicked, this, &ExecutionPage::showAdvImportDialog);
    connect(m_resultsButton, &QPushButton::clicked, this, [this] { m_run->openResultsFolder(this); });
    connect(m_reportButton, &QPushButton::clicked, this, [this] { m_run->openReport(this); });
    updateButtonsState();
    retranslateUi();
}

// The number of rows the run will carry, for the scale of its progress. 0 stands for unknown as
// well as for none, so it is the answer whenever something needed for the estimate is missing.
qint64 ExecutionPage::estimateRunRows()
{
    // A run that exports no data moves no rows, and the source need not be asked.
    if (!accessories::textToBool(option("EXPORTDATA", QString())))
        return 0;
    auto* source = dmWizard() ? qobject_cast<SourceDbPage*>(dmWizard()->specificPage(1)) : nullptr;
    DMObjectsModel* objects = dmWizard() ? dmWizard()->targetObjectsModel() : nullptr;
    DMDatabase* database = objects ? objects->dmDatabase() : nullptr;
    DMAbstractObject* folder = database ? database->find(QStringLiteral("Tables"), 0) : nullptr;
    if (!source || !folder)
        return 0;
    QString name, user, password;
    source->getConnectionOptions(name, user, password);
    if (name.isEmpty())
        return 0;
    // The tables of the run by their source names.
    QList<SourceTable> tables;
    // The folder can hold schemas with tables below them or tables directly. A table orders under
    // the schema sales becomes sales and orders; one directly in the folder gets an empty schema.
    for (DMAbstractObject* child : folder->childs()) {
        if (child->type() != DMAbstractObject::TypeSchema) {
            tables << SourceTable{QString(), child->attribute(DMAbstractObject::AttrName).toString()};
            continue;
        }
        const QString schema = child->attribute(DMAbstractObject::AttrName).toString();
        for (DMAbstractObject* table : child->childs())
            tables << SourceTable{schema, table->attribute(DMAbstractObject::AttrName).toString()};
    }
    // On a login of its own, as the source check before it: the page's
    // connection was closed once the catalogue was read.
    if (!DMWizard::m_dbConnector)
        return 0;
    const enVQDB_DATABASE_TYPE type =
        static_cast<enVQDB_DATABASE_TYPE>(DMWizard::m_dbConnector->versionInfo.dbmsType);
    // Filled inside the callback, which captures it by reference. If the callback is not run, the
    // list stays empty and the estimate is 0.
    QList<qint64> figures;
    DBConnector::WithLogin(name, user, password,
                           [&](SQLHDBC connection) { figures = estimateRows(connection, type, tables); });
    if (figures.isEmpty())
        return 0;
    // Figures of 100 and 250 give 350, while 100 and -1 give 0 and not 100.
    qint64 total = 0;
    for (qint64 rows : std::as_const(figures)) {
        // One table the source could not say for leaves the whole unknown:
        // a bar that reached the end early would tell less than none.
        if (rows < 0)
            return 0;
        total += rows;
    }
    return total;
}

// Compares what the run would create with what the target holds and returns the matches as
// schema.name. An empty list means no clash was found, which includes the cases where there was
// nothing to compare with.
QStringList ExecutionPage::existingTargetObjects()
{
    auto* target = dmWizard() ? qobject_cast<TargetPage*>(dmWizard()->specificPage(2)) : nullptr;
    DMObjectsModel* objects = dmWizard() ? dmWizard()->targetObjectsModel() : nullptr;
    DMDatabase* database = objects ? objects->dmDatabase() : nullptr;
    if (!target || !database)
        return {};
    // The tables and views the run creates, by the names the target gets.
    QList<DMAbstractObject*> created;
    for (const char* folderName : {"Tables", "Views"}) {
        DMAbstractObject* folder = database->find(QString::fromLatin1(folderName), 0);
        if (!folder)
            continue;
        for (DMAbstractObject* child : folder->childs()) {
            // A schema contributes its children and not itself; anything else in the folder is
            // taken as an object to create.
            if (child->type() == DMAbstractObject::TypeSchema)
                created << child->childs();
            else
                created << child;
        }
    }
    // Asking the target for its relations is spared when the run creates neither tables nor views.
    if (created.isEmpty())
        return {};
    // A target that cannot be read says so later, on import; the check is
    // not a reason to stop.
    const TargetPage::TargetRelations relations = target->targetRelations();
    QStringList existing;
    for (DMAbstractObject* object : std::as_const(created)) {
        // The target name wins; an object that was given none is created under its source name.
        QString name = object->attribute(DMAbstractObject::AttrTargetName).toString().trimmed();
        if (name.isEmpty())
            name = object->attribute(DMAbstractObject::AttrName).toString().trimmed();
        const QString schema = object->attribute(DMAbstractObject::AttrTargetSchema).toString().trimmed();
        // Unquoted names fold on the target, so a name differing in case
        // is the same object there.
        for (auto const& [relationSchema, relationName] : relations.relations) {
            if (relationName.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            // Schemas are compared only where they can tell objects apart. Sales.Orders matches
            // sales.orders but not hr.orders, while an object without a target schema, or a target
            // marked oneDatabase, matches orders in whatever schema it is found.
            if (!relations.oneDatabase && !schema.isEmpty() &&
                relationSchema.compare(schema, Qt::CaseInsensitive) != 0)
                continue;
            // Listed as the target spells it, so the user can find the object there.
            existing << relationSchema + "." + relationName;
        }
    }
    // Two objects of the run can match the same relation, for instance when neither names a
    // schema; the question should list it once.
    existing.removeDuplicates();
    return existing;
}

bool ExecutionPage::askImportDespiteFailures(QStringList const& failed)
{
    QMessageBox box(QMessageBox::Question, tr("Objects failed on conversion"), QString(), QMessageBox::NoButton,
                    dmWizard() ? static_cast<QWidget*>(dmWizard()) : this);
    box.setObjectName("me_box_partial_import");
    // Object names are shown as they are; with automatic detection a name containing markup could
    // be rendered instead of read.
    box.setTextFormat(Qt::PlainText);
    // Keeps the box on the screen: of 23 objects the first 20 are listed, followed by a line for
    // the 3 left over.
    const int shown = 20;
    QString list = QStringList(failed.mid(0, shown)).join("\n");
    if (failed.size() > shown)
        list += "\n" + tr("and %n more", nullptr, int(failed.size() - shown));
    box.setText(tr("The conversion failed for %n object(s):", nullptr, int(failed.size())) + "\n\n" + list + "\n\n" +
                tr("Its output is whole for the other objects. Import loads them into the target without the failed "
                   "ones; Stop imports nothing (Start Import can import them later)."));
    QPushButton* import = box.addButton(tr("&Import"), QMessageBox::AcceptRole);
    import->setObjectName("me_btn_partial_import");
    QPushButton* stop = box.addButton(tr("&Stop"), QMessageBox::RejectRole);
    stop->setObjectName("me_btn_partial_stop");
    // Pressing Enter without reading must not load an incomplete run, so Stop is the default.
    box.setDefaultButton(stop);
    box.exec();
    // Closing the box or pressing Escape does not count as Import, so the answer is then false.
    return box.clickedButton() == import;
}

bool ExecutionPage::askImportWithManualWork(QStringList const& left)
{
    QMessageBox box(QMessageBox::Information, tr("Work left for manual handling"), QString(), QMessageBox::NoButton,
                    dmWizard() ? static_cast<QWidget*>(dmWizard()) : this);
    box.setObjectName("me_box_manual_work");
    box.setTextFormat(Qt::PlainText);
    const int shown = 20;
    QString list = QStringList(left.mid(0, shown)).join("\n");
    if (left.size() > shown)
        list += "\n" + tr("and %n more", nullptr, int(left.size() - shown));
    box.setText(tr("The conversion finished and no object failed; %n item(s) are left for manual work:", nullptr,
                   int(left.size())) +
                "\n\n" + list + "\n\n" +
                tr("Import loads the whole run into the target, as after any finished conversion; the items above "
                   "are to be made there by hand. Stop imports nothing (Start Import can import it later)."));
    QPushButton* import = box.addButton(tr("&Import"), QMessageBox::AcceptRole);
    import->setObjectName("me_btn_manual_import");
    QPushButton* stop = box.addButton(tr("&Stop"), QMessageBox::RejectRole);
    stop->setObjectName("me_btn_manual_stop");
    // Import is the default here, unlike in the question about failed objects: nothing failed, and
    // the items are to be done by hand either way.
    box.setDefaultButton(import);
    box.exec();
    return box.clickedButton() == import;
}

// Puts the question for a finished run that this session did not make, in one of three wordings,
// and returns true for Import.
bool ExecutionPage::askImportOtherRun(RunTarget const& run, RunTarget const& page)
{
    QMessageBox box(QMessageBox::Question, tr("The run is for another target"), QString(), QMessageBox::NoButton,
                    dmWizard() ? static_cast<QWidget*>(dmWizard()) : this);
    box.setObjectName("me_box_other_run");
    box.setTextFormat(Qt::PlainText);
    QString text;
    // The unrecorded target is dealt with first, because an empty one has nothing to compare or to
    // show. After that the run is either for the target on the page or for another one, and in the
    // last case both are named so that the user sees where the rows would go.
    if (run.isEmpty())
        text = tr("The results folder holds a finished run that this wizard did not make: which target its scripts "
                  "import into is not recorded.") +
               "\n\n" + tr("Target page: %1").arg(page.describe()) + "\n\n" +
               tr("Import runs its scripts into the target they name, whatever the target page says; Stop imports "
                  "nothing.");
    else if (run.sameAs(page))
        text = tr("The results folder holds a finished run of an earlier session, made for the target on the "
                  "target page:") +
               "\n\n" + run.describe() + "\n\n" +
               tr("Import loads it: the objects of the run are dropped and created again where its scripts say "
                  "so. Stop imports nothing.");
    else
        text = tr("The finished run in the results folder was made for another target than the one on the target "
                  "page:") +
               "\n\n" + tr("Run's target: %1").arg(run.describe()) + "\n" +
               tr("Target page: %1").arg(page.describe()) + "\n\n" +
               tr("Its scripts import into the run's target, not the page's. Import loads the run into %1 (its "
                  "objects there are dropped and created again where the scripts say so); Stop imports nothing: "
                  "start the conversion to make the scripts for the target page.")
                   .arg(run.describe());
    // The title says which of the three the folder holds: only a run for
    // another target is one "for another target".
    box.setWindowTitle(run.isEmpty()        ? tr("The run's target is not recorded")
                       : run.sameAs(page) ? tr("A run of an earlier session")
                                          : tr("The run is for another target"));
    // The buttons mean the same in the three cases, so they are set up once below.
    box.setText(text);
    QPushButton* import = box.addButton(tr("&Import"), QMessageBox::AcceptRole);
    import->setObjectName("me_btn_other_run_import");
    QPushButton* stop = box.addButton(tr("&Stop"), QMessageBox::RejectRole);
    stop->setObjectName("me_btn_other_run_stop");
    box.setDefaultButton(stop);
    box.exec();
    return box.clickedButton() == import;
}

bool ExecutionPage::askImportOverExisting(QStringList const& existing)
{
    // The scripts of this run are already written, so unlike in askReplaceExisting no option is
    // changed: whether objects are dropped depends on the statements the scripts contain.
    return askReplaceOrStop(existing, "me_box_import_existing", "me_btn_import_existing",
                            tr("Replace runs the run's scripts over them: where the run made DROP statements they "
                               "are dropped and created again with the run's rows, and what they hold now is lost; "
                               "where it made none, their creation fails. Stop starts nothing."));
}

// The question of both kinds of run over objects that exist in the target:
// the first of them listed, what Replace does, Stop the default. The
// box is named `box`, its buttons `buttons` with _replace and _stop.
bool ExecutionPage::askReplaceOrStop(QStringList const& existing, const char* box, const char* buttons,
                                     QString const& replaceDoes)
{
    QMessageBox question(QMessageBox::Question, tr("Objects exist in the target"), QString(), QMessageBox::NoButton,
                         dmWizard() ? static_cast<QWidget*>(dmWizard()) : this);
    question.setObjectName(QString::fromLatin1(box));
    question.setTextFormat(Qt::PlainText);
    const int shown = 20;
    QString list = QStringList(existing.mid(0, shown)).join("\n");
    if (existing.size() > shown)
        list += "\n" + tr("and %n more", nullptr, int(existing.size() - shown));
    question.setText(
        tr("%n object(s) of this run exist in the target database already:", nullptr, int(existing.size())) +
        "\n\n" + list + "\n\n" + replaceDoes);
    QPushButton* replace = question.addButton(tr("&Replace"), QMessageBox::AcceptRole);
    // The names are built from the caller's prefix: me_btn_rerun gives me_btn_rerun_replace and
    // me_btn_rerun_stop, which keeps the two uses of the box apart.
    replace->setObjectName(QString::fromLatin1(buttons) + "_replace");
    QPushButton* stop = question.addButton(tr("&Stop"), QMessageBox::RejectRole);
    stop->setObjectName(QString::fromLatin1(buttons) + "_stop");
    question.setDefaultButton(stop);
    question.exec();
    return question.clickedButton() == replace;
}

bool ExecutionPage::askReplaceExisting(QStringList const& existing)
{
    if (!askReplaceOrStop(existing, "me_box_rerun", "me_btn_rerun",
                          tr("Replace drops them and creates them again with the rows of the source; what they "
                             "hold now is lost. Stop starts nothing.")))
        return false;
    // Replacing is the scripts' DROP statements: turned on where the
    // options had them off, and the options file the converter reads
    // written again.
    OptionManager* options = OptionManager::getInstance(QString(), nullptr);
    // With no options to change, the user's answer stands alone.
    if (!options)
        return true;
    // Remembers whether an option was really switched, so that an options file that already says
    // the right thing is left alone.
    bool changed = false;
    for (const char* name : {"GENERATE_DROP_STATEMENTS", "GENERATEDROPTABLESTATEMENT", "GENERATE_DROP_VIEWS_STATEMENT"}) {
        if (!accessories::textToBool(options->getOptionValue(QString::fromLatin1(name), QString()))) {
            options->setOptionValue(QString::fromLatin1(name), accessories::boolToTF(true));
            changed = true;
        }
    }
    // False when the options file could not be written: the converter would then read the old
    // settings and leave out the DROP statements the user has just agreed to. Nothing changed, or
    // no wizard to write through, counts as success.
    return !changed || !dmWizard() || dmWizard()->writeIniFile();
}

// Finds the page with the number 7 among the wizard's pages. Callers have to expect null, both
// outside a DMWizard and when no page has that number.
BasePage* ExecutionPage::completingPage() const
{
    DMWizard* wizard = dmWizard();
    if (!wizard)
        return nullptr;
    for (BasePage* page : wizard->allPages())
        if (page->pageId() == 7)
            return page;
    return nullptr;
}

void ExecutionPage::reconnect(QPushButton* button, void (ExecutionRun::*slot)())
{
    // Removes whatever was connected to the button's signals. The state is updated many times in a
    // session, and connections piling up would start or terminate a run several times on one
    // click.
    disconnect(button, nullptr, nullptr, nullptr);
    // Queued, because the slot can change the stage and so bring control back to reconnect for the
    // same button; the click is finished by then.
    connect(button, &QPushButton::clicked, m_run.get(), slot, Qt::QueuedConnection);
}

// Runs when the user enters the page going forward, so that choices made on earlier pages take
// effect.
void ExecutionPage::initializePage()
{
    m_resultsButton->setEnabled(QDir(text("OUTFILESDIR")).exists());
    updateButtonsState();
    initDynConvTree();
    // A run from a query has no tree of objects to show, so the buttons that switch to it and
    // refresh it are hidden.
    const bool queries = field("USEQUERYFOREXPORT").toInt() != 0;
    for (QToolButton* b : {m_outputViewButton, m_treeViewButton, m_refreshButton})
        b->setVisible(!queries);
}

bool ExecutionPage::isComplete() const
{
    // Next stays disabled while a child process runs. The run's completeChanged is passed on so
    // that the wizard asks again.
    return m_run && m_run->processState() == QProcess::NotRunning;
}

QUrl ExecutionPage::helpUrl()
{
    return wizardHelpUrl(kHelpExecution);
}

QCheckBox* ExecutionPage::getImportDataChBox() const
{
    return m_importOptions ? m_importOptions->box("me_iopts_tab_cb_data") : nullptr;
}

void ExecutionPage::updateButtonsState()
{
    // The page may be asked to update before initControls has made the run.
    if (!m_run)
        return;
    // The bar's sweep goes only while a child runs.
    m_bar->setRunning(m_run->stage() != ExecutionRun::Idle);
    const bool scripts = flag("GENERATEIMPORTSCRIPTS");
    m_importOptionsButton->setEnabled(scripts);
    // Takes both the wish for import scripts and the run's own conditions, so the button stays off
    // when either is missing.
    const bool importReady = scripts && m_run->checkStartImportConditions();
    switch (m_run->stage()) {
    case ExecutionRun::Idle:
        m_startConversion->setEnabled(true);
        reconnect(m_startConversion, &ExecutionRun::start);
        m_startImport->setEnabled(importReady);
        // Connected just when it can be used; the button keeps its old connection otherwise, which
        // does no harm while it is disabled.
        if (importReady)
            reconnect(m_startImport, &ExecutionRun::startImport);
        m_refreshButton->setEnabled(true);
        break;
    case ExecutionRun::Export:
        m_startConversion->setEnabled(true);
        // The same button now ends what it started. The connection is replaced here, and the text
        // follows in updateButtonsNames.
        reconnect(m_startConversion, &ExecutionRun::terminateProcess);
        m_resultsButton->setEnabled(true);
        // An import would read scripts the converter is still writing.
        m_startImport->setEnabled(false);
        m_refreshButton->setEnabled(false);
        break;
    case ExecutionRun::Import:
        // While the import runs its own button is the one that terminates, and a new conversion
        // has to wait.
        m_startConversion->setEnabled(false);
        m_resultsButton->setEnabled(true);
        m_startImport->setEnabled(true);
        reconnect(m_startImport, &ExecutionRun::terminateProcess);
        break;
    }
    // The order counts: names sets the tool tips anew, properties can take the import button away
    // again, and the special tips below need the final state of the button and must not be
    // overwritten.
    updateButtonsNames();
    updateButtonsProperties();
    // A run of an earlier session for another target is not offered: the
    // button says why.
    if (m_run->stage() == ExecutionRun::Idle && scripts) {
        // A refusal comes before the message about a conversion that did not start, since it
        // explains why the button cannot be used at all.
        if (const QString refusal = m_run->importTargetRefusal(); !refusal.isEmpty())
            m_startImport->setToolTip(tr("Start Import is not available: %1.").arg(refusal));
        // A conversion that did not start left the folder's earlier run:
        // that is what the button would import, and it says so.
        else if (m_run->conversionNotStarted())
            m_startImport->setToolTip(
                m_startImport->isEnabled()
                    ? tr("Imports the earlier run in the results folder, written %1; the last conversion did not "
                         "start and wrote nothing.")
                          .arg(m_run->finishedRunWritten())
                    : tr("Start Import is not available: the last conversion did not start, and the results "
                         "folder holds no finished run to import."));
    }
}

void ExecutionPage::updateButtonsNames()
{
    // The tool tip promises an automatic import or tells the user to start it, according to the
    // setting in the import options.
    const bool automatic = m_importOptions->getAutoStartImport();
    const QString tipA = automatic ? tr("Start conversion of all the selected objects and files. Import will be "
                                        "initiated automatically")
                                   : tr("Start conversion of all the selected objects and files. After the "
                                        "conversion you will need to start import process");
    const QIcon right(":/images/arrow_single_right.png");
    const QIcon stop(":/images/stop.png");
    const QString importTip = tr("Import converted objects into target database");
    auto look = [](QPushButton* button, const QIcon& icon, const QString& text, const QString& tip) {
        button->setIcon(icon);
        button->setText(text);
        button->setToolTip(tip);
    };
    // Before the run exists the page is treated as idle, so the buttons have texts from the
    // beginning.
    switch (m_run ? m_run->stage() : ExecutionRun::Idle) {
    case ExecutionRun::Idle:
        look(m_startConversion, right, tr("Start Conversion"), tipA);
        look(m_startImport, right, tr("Start Import"), importTip);
        // With the automatic start off the next step is the user's, so the window asks for
        // attention; otherwise the import follows without them.
        if (!automatic && wizard())
            QApplication::alert(wizard(), 0);
        break;
    case ExecutionRun::Export:
        look(m_startConversion, stop, tr("Terminate Conversion"), tr("Terminates conversion process"));
        // The button keeps its text during a conversion. The tip is put back because an earlier
        // idle state may have left a reason for refusal there.
        m_startImport->setToolTip(importTip);
        break;
    case ExecutionRun::Import:
        look(m_startConversion, right, tr("Start Conversion"), tipA);
        look(m_startImport, stop, tr("Terminate Import"),
             tr("Terminates import of converted object into target database."));
        break;
    }
    // After the texts, since setText replaces the whole caption and with it any mnemonic.
    assignPageMnemonics();
}

void ExecutionPage::updateButtonsProperties()
{
    const QDir folder(QDir::toNativeSeparators(text("OUTFILESDIR")));
    // Can take the import away but does not grant it, and so belongs after the switch on the
    // stage. Hidden and system files count as content, while the entries . and .. do not, as with
    // them no folder would be empty.
    if (!folder.exists() || folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        m_startImport->setEnabled(false);
}

void ExecutionPage::changeView()
{
    const bool output = m_outputViewButton->isChecked();
    m_conversionOutput->setVisible(output);
    m_treeView->setVisible(!output);
}

void ExecutionPage::refreshConvTreeEditControls()
{
    m_conversionOutput->clear();
    // The output box is cleared even when no tree has been built yet.
    if (!m_tree)
        return;
    // Takes the marks of the last run off the tree without rebuilding it, so that the user's
    // expanded branches stay open.
    m_tree->setItemsToNewStatus(Pending);
    m_tree->readingItem()->setStatus(Pending);
    m_tree->updateTreeItem(m_tree->readingItem());
}

void ExecutionPage::showAdvImportDialog()
{
    if (m_importOptions)
        m_importOptions->open();
}

void ExecutionPage::changeImportState()
{
    // The same conditions as after a run: scripts asked for, and a
    // finished conversion's script in the results folder.
    updateButtonsState();
}

void ExecutionPage::showStartHint()
{
    m_conversionOutput->setHtml(tr("Please click <b>\"Start Conversion\"</b> button to initiate conversion of "
                                   "selected objects or files"));
    // Set after the text: setHtml replaces the document, and the alignment applies to the
    // paragraph the cursor is in.
    m_conversionOutput->setAlignment(Qt::AlignCenter);
}

void ExecutionPage::onProjectDirChanged()
{
    // The hint replaces the old output just when the run says there was an earlier project to
    // forget; otherwise the box is left as it is.
    if (m_run->forgetEarlierProject())
        showStartHint();
    // The run and the view let go of the tree before it is deleted; a report or a repaint reaching
    // a deleted model would crash.
    m_run->setTreeModel(nullptr);
    m_treeView->setModel(nullptr);
    delete m_tree;
    // With the pointer null the next call of initDynConvTree builds a tree for the new project.
    m_tree = nullptr;
}

void ExecutionPage::loadDynConvTree()
{
    // The old tree is detached from both users first, as in onProjectDirChanged, and the new one
    // is handed to both once it is complete.
    m_run->setTreeModel(nullptr);
    m_treeView->setModel(nullptr);
    delete m_tree;
    DMObjectsModel* objects = dmWizard() ? dmWizard()->targetObjectsModel() : nullptr;
    DMDatabase* database = objects ? objects->dmDatabase() : nullptr;
    // The database may be null here, which is why the migration item is tested before its rows are
    // expanded.
    m_tree = new TreeModel(database, accessories::textToBool(option("EXPORTDDL", QString())),
                           accessories::textToBool(option("EXPORTDATA", QString())));
    m_treeView->setModel(m_tree);
    m_run->setTreeModel(m_tree);
    if (m_tree->migrationItem()) {
        // Opens the top row and the second row below it, so that the user sees that branch without
        // clicking.
        const QModelIndex migration = m_tree->index(0, 0);
        m_treeView->expand(migration);
        m_treeView->expand(m_tree->index(1, 0, migration));
    }
    m_treeView->resizeColumnToContents(0);
}

void ExecutionPage::initDynConvTree()
{
    const bool ddl = accessories::textToBool(option("EXPORTDDL", QString()));
    const bool data = accessories::textToBool(option("EXPORTDATA", QString()));
    if (!m_tree) {
        m_treeDdl = ddl;
        m_treeData = data;
    }
    DMObjectsModel* objects = dmWizard() ? dmWizard()->targetObjectsModel() : nullptr;
    // A tree whose objects have not changed can be kept, together with the statuses it shows, when
    // the user leaves the page and comes back.
    const bool changed = objects && objects->itemsCountChangedFlag();
    if (!m_tree || changed) {
        loadDynConvTree();
        // Cleared after the rebuild, so that the next visit does not build the same tree again and
        // lose its statuses.
        if (changed)
            objects->resetItemsCountChangedFlag();
    } else if (ddl != m_treeDdl || data != m_treeData) {
        loadDynConvTree();
    }
}

void ExecutionPage::retranslateUi()
{
    setHeaderLabelText(tr("Migration"),
                       tr("Here you can initiate migration by starting Conversion and Import Processes"));
    m_tabs->setTabText(0, tr("Conversion output"));
    m_tabs->setTabText(1, tr("Import output"));
    // The texts of the start buttons depend on the stage, so they are worked out again instead of
    // being translated from a fixed caption.
    updateButtonsNames();
    BasePage::retranslateUi();
}

} // namespace MorvaneDMWzd
