#include "shell/DMWizard.h"

#include "accessories/Accessories.h"
#include "accessories/HelpLinks.h"
#include "accessories/HelpViewer.h"
#include "pages/BasePage.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWzdLogger.h"
#include "shell/SignalHandlers.h"
#include "widgets/Mnemonics.h"
#include "connector/DBConnector.h"
#include "pages/welcome/WelcomePage.h"
#include "pages/source/SourceDbPage.h"
#include "pages/target/TargetPage.h"
#include "pages/objects/DbObjectsPage.h"
#include "page/ConversionOptionsPage.h"
#include "pages/summary/SummaryPage.h"
#include "runs/ExecutionPage.h"
#include "runs/ResultFiles.h"
#include "pages/summary/CompletingPage.h"
#include "platform/SystemInfo.h"
#include "files/WholeFile.h"
#include "resources/WizardResources.h"
#include "OptionManager.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTranslator>
#include <QTreeWidget>

#include <string>

#include <unistd.h>

namespace MorvaneDMWzd {

DMWizard* DMWizard::m_self = nullptr;
DBConnector* DMWizard::m_dbConnector = nullptr;

namespace {

struct LanguageAction {
    const char* code;
    const char* text;
    const char* icon;
};

const LanguageAction kLanguages[10] = {
    {"cn", "简体中文", ":/images/flags/cn.png"},  {"us", "English", ":/images/flags/us.png"},
    {"es", "Español", ":/images/flags/es.png"},   {"de", "Deutsch", ":/images/flags/de.png"},
    {"fr", "Français", ":/images/flags/fr.png"},  {"it", "Italiano", ":/images/flags/it.png"},
    {"pt", "Português", ":/images/flags/pt.png"}, {"ru", "Русский", ":/images/flags/ru.png"},
    {"ko", "Korean", ":/images/flags/kr.png"},    {"jp", "Japan", ":/images/flags/jp.png"},
};

const char* const kSwitches[] = {
    "/FIXED_PROJECT_DIR", "/FIXED_RESULTS_DIR", "/FIXED_SOURCE",      "/FIXED_TARGET",
    "/RESET_OPTIONS",     "/SKIP_CONVERSION",   "/NOTRUN_AUTO_IMPORT",
};

const char* const kTitle = "Velmora Morvane Wizard";

} // namespace

DMWizard::DMWizard(int argc, char** argv, QWidget* parent) : QWizard(parent), m_argc(argc), m_argv(argv)
{
    // What the wizard and the converter and launcher it starts make (the
    // settings, the lock, the project's files, the scripts and data files
    // of the import) never gets a write bit for the group or others, even
    // when the wizard was started under umask 000.
    Vqe::KeepOthersFromWriting();
    m_self = this;
    // A stop asked for while the pages are still being built is a cancel as
    // well: the handlers come first, the event loop reads their pipe later.
    installSignalHandlers();
    if (stopPipeReadEnd() >= 0) {
        auto* notifier = new QSocketNotifier(stopPipeReadEnd(), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &DMWizard::onStopRequested);
    }
    initWizardResources();
    parseCommandLineOptions(argc, argv);

    accessories::initBinOptions();
    RegistrySettings::Load();
    m_language = RegistrySettings::language;

    QString iniPath = QString("%0/%1").arg(RegistrySettings::projectsPaths.value(0), "morvane_db.ini");
    if (isCmdLineOptionExists("/RESET_OPTIONS") && !getCmdLineOption("/FIXED_PROJECT_DIR").isEmpty())
        iniPath = QString("%0/%1").arg(getCmdLineOption("/FIXED_PROJECT_DIR"), "morvane_db.ini");

    OptionManager* options = OptionManager::getInstance(":/options/options.xml", this);
    options->takeFor(this, ":/options/options.xml");
    options->setIniFilePath(iniPath);
    options->readIniFile();
    if (!options->isValidIni())
        return;

    m_dbConnector = new DBConnector(this);
    // The boxes and dialogs the wizard opens get Alt letters for their
    // buttons, as its pages do.
    assignDialogMnemonicsOnShow(this);
    createPages();

    // A 1024x768 screen holds the window with its frame; the pages' own
    // layouts set how small it may get.
    resize(1000, 700);
    setWizardStyle(QWizard::ModernStyle);
    setWindowTitle(kTitle);
    setWindowIcon(QIcon(":/icons/dmwzd.ico"));
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);

    m_infoButton = new QPushButton(formInfoStr());
    m_infoButton->setEnabled(false);
    setButtonText(QWizard::CustomButton3, formInfoStr());
    m_infoButton->setFlat(true);
    QFont font = m_infoButton->font();
    font.setPointSize(font.pointSize() - 1);
    m_infoButton->setFont(font);
    setButton(QWizard::CustomButton3, m_infoButton);
    setOption(QWizard::HaveCustomButton3, true);

    m_navPanelButton = new QPushButton;
    m_navPanelButton->setCheckable(true);
    m_navPanelButton->setObjectName("gen_btn_navpanel");
    setButton(QWizard::CustomButton1, m_navPanelButton);
    setOption(QWizard::HaveCustomButton1, true);
    setOption(QWizard::HaveHelpButton, true);

    m_languageButton = new QPushButton;
    m_languageButton->setFixedWidth(25);
    setButton(QWizard::CustomButton2, m_languageButton);
    setOption(QWizard::HaveCustomButton2, true);
    m_languageMenu = new QMenu(m_languageButton);
    m_languageGroup = new QActionGroup(m_languageMenu);
    for (const LanguageAction& l : kLanguages) {
        auto* action = new QAction(QIcon(l.icon), QString::fromUtf8(l.text), m_languageMenu);
        action->setObjectName(l.code);
        action->setCheckable(true);
        m_languageGroup->addAction(action);
        m_languageActions.append(action);
    }
    m_languageButton->setStyleSheet("QPushButton::menu-indicator { image: url(noimg); border-width: 0px; }");
    m_languageButton->setMenu(m_languageMenu);
    m_languageMenu->addActions(m_languageActions);
    connect(m_languageMenu, &QMenu::triggered, this, &DMWizard::onLanguageTriggered);

    // The language button stands beside the information text so that the
    // menu stays reachable on every page.
    setButtonLayout({QWizard::CustomButton1, QWizard::Stretch, QWizard::CustomButton3, QWizard::CustomButton2,
                     QWizard::Stretch, QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton,
                     QWizard::CancelButton, QWizard::HelpButton});

    // Help is the user's page on the wizard installed with the program, at
    // the section of the page shown, read offline in the wizard's own help
    // window; a missing one is said with the place it was looked for.
    connect(this, &QWizard::helpRequested, this, [this] {
        auto* page = qobject_cast<BasePage*>(currentPage());
        showHelp(this, page ? page->helpUrl() : wizardHelpUrl(kHelpWelcome));
    });
    connect(m_navPanelButton, &QPushButton::clicked, this, [this] {
        if (auto* page = qobject_cast<BasePage*>(currentPage()))
            page->setStepPanelHidden(m_navPanelButton->isChecked());
    });

    changeExpertMode(RegistrySettings::expertMode);

    QAction* initial = m_languageMenu->findChild<QAction*>(m_language);
    if (!initial)
        initial = m_languageMenu->findChild<QAction*>("us");
    initial->setChecked(true);
    emit m_languageMenu->triggered(initial);

}

DMWizard::~DMWizard()
{
    if (m_self == this)
        m_self = nullptr;
}

DBConnector* DMWizard::dbConnector()
{
    if (!m_dbConnector)
        throw Vqe::MorvaneError("the source database", "reaching its connection", "no source database is connected");
    return m_dbConnector;
}

void DMWizard::parseCommandLineOptions(int argc, char** argv)
{
    for (const char* name : kSwitches) {
        const QString key = QString::fromUtf8(name);
        for (int i = 1; i < argc; ++i) {
            const QString arg = QString::fromUtf8(argv[i]);
            const qsizetype at = arg.indexOf(key);
            if (at < 0)
                continue;
            if (arg.size() == key.size())
                m_switches[key] = QString();
            else if (arg.size() > key.size() && arg[key.size()] == '=')
                m_switches[key] = arg.mid(key.size() + 1);
            // A folder typed on the command line is relative to the shell's
            // folder, which the pages would not know any more.
            if (key.startsWith(QLatin1String("/FIXED_")) && key.endsWith(QLatin1String("_DIR")) &&
                !m_switches[key].isEmpty())
                m_switches[key] = QDir(m_switches[key]).absolutePath();
            break;
        }
    }
    // The project folder the wizard was started on. The welcome page opens
    // it before any project of the recent list: a project held by another
    // wizard leaves this one with none, never with the first one listed.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromUtf8(argv[i]);
        const qsizetype at = arg.indexOf(QLatin1String("/PRJD="));
        if (at < 0)
            continue;
        const QString folder = arg.mid(at + 6);
        if (!folder.isEmpty())
            m_projectSwitch = QDir::toNativeSeparators(QDir(folder).absolutePath());
        break;
    }
}

bool DMWizard::isCmdLineOptionExists(QString const& name) const
{
    return m_switches.count(name) != 0;
}

QString DMWizard::getCmdLineOption(QString const& name) const
{
    const auto it = m_switches.find(name);
    return it == m_switches.end() ? QString() : it->second;
}

void DMWizard::onLanguageTriggered(QAction* action)
{
    m_languageButton->setIcon(action->icon());
    setLanguage(action->objectName());
}

void DMWizard::setLanguage(QString code)
{
    m_language = code;
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        m_translator = nullptr;
    }
    if (code != "us") {
        m_translator = new QTranslator(this);
        if (!m_translator->load(QString("MorvaneDMWzd_%1").arg(code), ":/translations"))
            qWarning() << "No translation for language" << code;
        QCoreApplication::installTranslator(m_translator);
    }
    retranslateUi();
}

void DMWizard::retranslateUi()
{
    for (BasePage* page : std::as_const(m_pages))
        page->retranslateUi();
    setWindowTitle(kTitle);
    setButtonText(QWizard::CustomButton1, tr("  Navigation &Panel  "));
    setButtonText(QWizard::BackButton, tr("< &Back"));
    setButtonText(QWizard::NextButton, tr("&Next >"));
    setButtonText(QWizard::CancelButton, tr("Cancel"));
    setButtonText(QWizard::HelpButton, tr("&Help"));
    setButtonText(QWizard::FinishButton, tr("&Finish"));
    button(QWizard::BackButton)->setObjectName("gen_btn_back");
    button(QWizard::NextButton)->setObjectName("gen_btn_next");
    button(QWizard::CancelButton)->setObjectName("gen_btn_cancel");
    button(QWizard::HelpButton)->setObjectName("gen_btn_help");
}

QString DMWizard::formInfoStr() const
{
    return accessories::getEditionStr(false, true) + "\n" + QString::fromStdString(Vqe::GetOSVersion());
}

void DMWizard::traceLocaleInfo()
{
    DMWzdLogger::getInstance() << accessories::getEditionStr(false, false) + " \n" + "OS: " +
                                      QString::fromStdString(Vqe::GetOSVersion()) + "\n";
}

void DMWizard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2)
        saveProject();
    QWizard::keyPressEvent(event);
}

bool DMWizard::event(QEvent* event)
{
    const bool handled = QWizard::event(event);
    if (event->type() == QEvent::LayoutRequest)
        keepMinimumToCurrentPage();
    return handled;
}

void DMWizard::keepMinimumToCurrentPage()
{
    // QWizard takes its smallest size from the current page when it changes
    // pages only: the first page, measured before its texts were set, and a
    // page whose rows come and go while it is shown (a target's fields, a
    // wrapped message) would let the window shrink over their controls. A
    // page whose needs change posts a layout request up to the wizard;
    // setting the title format again has QWizard measure the page anew.
    // Only for a change: QWizard's measuring itself may post another
    // request, which would come back here for ever.
    QWizardPage* page = currentPage();
    const QSize needed = page ? page->minimumSizeHint() : QSize();
    if (page == m_measuredPage && needed == m_measuredSize)
        return;
    m_measuredPage = page;
    m_measuredSize = needed;
    setTitleFormat(titleFormat());
}

bool DMWizard::nativeEvent(QByteArray const& eventType, void* message, qintptr* result)
{
    return QWidget::nativeEvent(eventType, message, result);
}

void DMWizard::onStopRequested()
{
    char bytes[16];
    while (::read(stopPipeReadEnd(), bytes, sizeof bytes) > 0) {
    }
    // A SIGINT or SIGTERM ends the wizard as a cancel without saving does.
    QCoreApplication::exit(1000);
}

void DMWizard::createPages()
{
    const bool full = !isCmdLineOptionExists("/SKIP_CONVERSION");
    m_welcomePage = new WelcomePage(0, this);
    m_sourcePage = new SourceDbPage(m_dbConnector, 1, this);
    m_targetPage = new TargetPage(2, this);
    m_objectsPage = new DbObjectsPage(m_dbConnector, 3, this);
    m_conversionPage = new ConversionOptionsPage(4, this);
    m_summaryPage = new SummaryPage(5, this);
    m_pages = {m_welcomePage, m_sourcePage, m_targetPage, m_objectsPage, m_conversionPage, m_summaryPage};
    if (full) {
        m_executionPage = new ExecutionPage(6, this);
        m_completingPage = new CompletingPage(7, this);
        m_pages.append(m_executionPage);
        m_pages.append(m_completingPage);
    }

    connect(m_welcomePage, &WelcomePage::projectDirChanged, m_sourcePage, &SourceDbPage::needReloadLastProject);
    connect(m_sourcePage, &SourceDbPage::readyBuildTrees, m_objectsPage, &DbObjectsPage::setupModel);
    connect(m_sourcePage, &SourceDbPage::readyBuildTrees, this, [this] { m_selectionShownFor.clear(); });
    connect(m_sourcePage, &SourceDbPage::connected, m_targetPage, &TargetPage::collectGlobalDataTypeMapping);
    connect(m_targetPage, &TargetPage::targetChanged, m_conversionPage,
            &ConversionOptionsPage::onTargetDirectionChanged);
    connect(m_targetPage, &TargetPage::targetComboItemChanged, m_conversionPage,
            &ConversionOptionsPage::onTargetComboItemChanged);
    if (m_executionPage)
        connect(m_welcomePage, &WelcomePage::projectDirChanged, m_executionPage, &ExecutionPage::onProjectDirChanged);

    for (BasePage* page : std::as_const(m_pages)) {
        setPage(page->pageId(), page);
        connect(page, &QWizardPage::completeChanged, this, &DMWizard::updateStepPanel, Qt::DirectConnection);
    }
    connect(this, &QWizard::currentIdChanged, this, &DMWizard::onCurrentIdChanged);
    setStartId(0);
    // What a project's files hold once it is loaded is what Cancel compares
    // with.
    connect(m_welcomePage, &WelcomePage::projectDirChanged, this, &DMWizard::keepOptionsAsSaved);
    m_welcomePage->loadSettingsSafely();
}

void DMWizard::onCurrentIdChanged()
{
    updateStepPanel();
    if (auto* page = qobject_cast<BasePage*>(currentPage())) {
        page->hideStepPanel(page->isStepPanelHidden());
        if (m_navPanelButton)
            m_navPanelButton->setChecked(page->isStepPanelHidden());
        page->setNavigationPanelIndex(page->pageId());
    }
    if (m_objectsPage && currentPage() == m_objectsPage)
        m_selectionShownFor = projectFilePath(false);
}

int DMWizard::lastPageId() const
{
    return isCmdLineOptionExists("/SKIP_CONVERSION") ? 5 : 7;
}

int DMWizard::nextId() const
{
    const int id = currentId();
    if (id >= 0 && id < 5)
        return id + 1;
    if ((id == 5 || id == 6) && lastPageId() == 7)
        return id + 1;
    return -1;
}

void DMWizard::changePage(int id)
{
    auto* target = qobject_cast<BasePage*>(page(id));
    if (!target || target->isSkipped()) {
        updateStepPanel();
        return;
    }
    if (id < currentId()) {
        while (currentId() != id && currentId() > 0)
            back();
    } else {
        while (currentId() < id) {
            if (!currentPage() || !currentPage()->isComplete())
                break;
            const int before = currentId();
            next();
            if (currentId() == before)
                break;
            auto* now = qobject_cast<BasePage*>(currentPage());
            if (!now || !now->isComplete() || !now->isValidated())
                break;
        }
    }
    updateStepPanel();
}

void DMWizard::updateStepPanel()
{
    auto* current = qobject_cast<BasePage*>(currentPage());
    if (!current)
        return;
    const int last = lastPageId();
    const int cur = currentId();
    int reach = cur;
    if (cur != last) {
        // Forward up to the first incomplete page, which is itself reachable.
        for (int id = cur; id <= last; ++id) {
            QWizardPage* p = page(id);
            if (!p)
                continue;
            reach = id;
            if (!p->isComplete())
                break;
        }
    }
    QTreeWidget* tree = current->naviagtionPanel();
    for (int row = 0; row <= last && row < tree->topLevelItemCount(); ++row) {
        auto* p = qobject_cast<BasePage*>(page(row));
        const bool enabled = row <= reach && p && !p->isSkipped();
        tree->topLevelItem(row)->setFlags(enabled ? (Qt::ItemIsSelectable | Qt::ItemIsEnabled) : Qt::NoItemFlags);
    }
}

void DMWizard::changeExpertMode(bool expert)
{
    const bool queryMode = m_objectsPage && m_objectsPage->modeSelector()->currentIndex() != 0;
    const bool leaveQuery = queryMode && !expert;
    for (BasePage* page : std::as_const(m_pages))
        page->changeExpertMode(expert);
    if (leaveQuery) {
        for (BasePage* page : std::as_const(m_pages)) {
            if (page->tryChangeCurrentPage(false, currentId()))
                break;
        }
    }
}

BasePage* DMWizard::specificPage(int id) const
{
    for (BasePage* page : m_pages) {
        if (page->pageId() == id)
            return page;
    }
    throw Vqe::MorvaneError("wizard page " + std::to_string(id), "finding the page", "the wizard has no such page");
}

QVariant DMWizard::fieldValue(QString name) const
{
    return field(name);
}

QString DMWizard::target() const
{
    return m_targetPage ? m_targetPage->getTargetDirection() : QString();
}

DB_VERSION_INFO DMWizard::sourceDbVersion() const
{
    return dbConnector()->versionInfo;
}

DB_VERSION_INFO DMWizard::targetDbVersion() const
{
    dbConnector();
    const QString name = field("TARGETDATABASE_TYPE").toString();
    DB_VERSION_INFO version;
    const enVQDB_DATABASE_TYPE type = DBConnector::IdentifyTargetDbmsType(name);
    version.dbmsType = type;
    version.dbmsSubType = DBConnector::IdentifyTargetDbmsSubType(
        type, m_targetPage ? m_targetPage->getTargetSubType(name, false) : QString());
    return version;
}

DMObjectsModel* DMWizard::targetObjectsModel() const
{
    return m_objectsPage ? m_objectsPage->targetModel() : nullptr;
}

QList<QPair<QString, int>> DMWizard::getSelectedObjectsCount() const
{
    return m_objectsPage ? m_objectsPage->getSelectedObjectsCount() : QList<QPair<QString, int>>();
}

void DMWizard::accept()
{
    if (saveSettings()) {
        // Finish stays open when the run's files could not be written.
        if (!writeIniFile() || !writeXmlFile())
            return;
    }
    QWizard::accept();
}

void DMWizard::reject()
{
    // Nothing changed since the project was loaded or saved: nothing to
    // ask.
    if (!hasUnsavedSettings()) {
        QCoreApplication::exit(1000);
        return;
    }
    QString question = tr("Save settings made after the last conversion process?");
    const QString kept = selectionNotSaved();
    if (!kept.isEmpty() && QFileInfo::exists(projectFilePath(false)))
        question += "\n\n" + tr("The project's selection of objects stays as saved: %1.").arg(kept);
    QMessageBox box(QMessageBox::Question, kTitle, question, QMessageBox::NoButton, this);
    QPushButton* yes = box.addButton(tr("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(tr("&No"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(tr("&Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == no) {
        QCoreApplication::exit(1000);
        return;
    }
    if (box.clickedButton() == yes) {
        if (saveSettings()) {
            writeIniFile();
            writeXmlFile();
        }
        QCoreApplication::exit(1000);
    }
}

} // namespace MorvaneDMWzd
