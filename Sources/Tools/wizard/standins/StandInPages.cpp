#include "standins/StandInPages.h"

#include "accessories/HelpLinks.h"
#include "model/DMDatabase.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWizard.h"
#include "shell/DMWzdLogger.h"
#include "model/DMObjectsModel.h"
#include "OptionManager.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

namespace {

QUrl helpAddress(std::string_view text)
{
    return QUrl(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace

StandInPage::StandInPage(int pageId, QWidget* parent, const char* title, QUrl help)
    : BasePage(pageId, parent), m_title(title), m_help(std::move(help))
{
}

bool StandInPage::validatePage()
{
    ++m_validations;
    if (!m_validationResult) {
        setValidated(false);
        return false;
    }
    return BasePage::validatePage();
}

bool StandInPage::isComplete() const
{
    return m_complete;
}

void StandInPage::setComplete(bool complete)
{
    m_complete = complete;
    emit completeChanged();
}

void StandInPage::retranslateUi()
{
    setHeaderLabelText(tr(m_title), tr("This page is not built yet."));
    BasePage::retranslateUi();
}

WelcomePage::WelcomePage(int pageId, QWidget* parent)
    : StandInPage(pageId, parent, QT_TR_NOOP("Welcome Page"), helpAddress(kUrlHelpWelcome))
{
    auto* layout = new QVBoxLayout;
    layout->addWidget(new QLabel(tr("Project folder:")));
    m_projectDir = new QComboBox;
    m_projectDir->setObjectName("wp_dd_project");
    m_projectDir->setEditable(true);
    layout->addWidget(m_projectDir);
    layout->addStretch();
    setContentLayout(layout);
    registerFields();
    connect(m_projectDir, &QComboBox::currentTextChanged, this, &WelcomePage::onProjectDirChanged);
}

void WelcomePage::registerFields()
{
    registerField("PROJECT_DIR", m_projectDir, "currentText", SIGNAL(currentTextChanged(QString)));
}

void WelcomePage::loadSettings()
{
    {
        const QSignalBlocker block(m_projectDir);
        m_projectDir->clear();
        m_projectDir->addItems(RegistrySettings::projectsPaths);
        const QString fixed = dmWizard() ? dmWizard()->getCmdLineOption("/FIXED_PROJECT_DIR") : QString();
        if (!fixed.isEmpty()) {
            m_projectDir->clear();
            m_projectDir->addItem(fixed);
            m_projectDir->setEnabled(false);
        }
    }
    onProjectDirChanged(m_projectDir->currentText());
}

void WelcomePage::saveSettings()
{
    const QString folder = m_projectDir->currentText();
    if (folder.isEmpty())
        return;
    RegistrySettings::projectsPaths.removeAll(folder);
    RegistrySettings::projectsPaths.prepend(folder);
}

void WelcomePage::onProjectDirChanged(const QString& folder)
{
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    DMWzdLogger::getInstance().open(folder + "/morvane_db.trc", QIODevice::WriteOnly | QIODevice::Append);
    OptionManager* options = OptionManager::getInstance(QString(), nullptr);
    options->setIniFilePath(folder + "/morvane_db.ini");
    options->readIniFile();
    if (dmWizard()) {
        for (BasePage* page : dmWizard()->allPages()) {
            if (page != this)
                page->loadSettingsSafely();
        }
    }
    emit projectDirChanged();
}

SourceDbPage::SourceDbPage(DBConnector*, int pageId, QWidget* parent)
    : StandInPage(pageId, parent, QT_TR_NOOP("Source Options"), helpAddress(kUrlHelpSource))
{
}

TargetPage::TargetPage(int pageId, QWidget* parent)
    : StandInPage(pageId, parent, QT_TR_NOOP("Target Options"), helpAddress(kUrlHelpTarget))
{
    setValidated(true);
    auto* layout = new QVBoxLayout;
    m_target = new QComboBox;
    m_target->setObjectName("to_dd_target");
    m_target->addItems({"PostgreSQL", "Microsoft SQL Server", "Oracle"});
    layout->addWidget(m_target);
    layout->addStretch();
    setContentLayout(layout);
    registerFields();
}

void TargetPage::registerFields()
{
    registerField("TARGETDATABASE_TYPE", m_target, "currentText", SIGNAL(currentTextChanged(QString)));
}

QString TargetPage::getTargetDirection() const
{
    return m_target->currentText();
}

DbObjectsPage::DbObjectsPage(DBConnector*, int pageId, QWidget* parent)
    : StandInPage(pageId, parent, QT_TR_NOOP("Objects Selection"), helpAddress(kUrlHelpObjects)),
      m_targetModel(new DMObjectsModel(false, this)), m_targetDatabase(new DMDatabase(nullptr))
{
    initDefaultStepState(true);
    m_targetModel->setupData(m_targetDatabase, false);
    auto* layout = new QVBoxLayout;
    m_mode = new QComboBox;
    m_mode->addItems({"Specify Objects", "Use Query"});
    layout->addWidget(m_mode);
    layout->addStretch();
    setContentLayout(layout);
    registerFields();
}

DbObjectsPage::~DbObjectsPage()
{
    delete m_targetDatabase;
}

void DbObjectsPage::registerFields()
{
    registerField("USEQUERYFOREXPORT", m_mode, "currentIndex", SIGNAL(currentIndexChanged(int)));
}

ConversionOptionsPage::ConversionOptionsPage(int pageId, QWidget* parent)
    : StandInPage(pageId, parent, QT_TR_NOOP("Conversion Options"), helpAddress(kUrlHelpConversion))
{
    setValidated(true);
    initDefaultStepState(true);
}

SummaryPage::SummaryPage(int pageId, QWidget* parent)
    : StandInPage(pageId, parent, QT_TR_NOOP("Summary Page"), helpAddress(kUrlHelpSummary))
{
    setValidated(true);
}

void SummaryPage::initializePage()
{
    // Entering the summary saves the run; a failed save keeps the user here.
    m_lastSave = dmWizard() && dmWizard()->saveProject();
    setComplete(m_lastSave);
}

ExecutionPage::ExecutionPage(int pageId, QWidget* parent)
    : StandInPage(pageId, parent, QT_TR_NOOP("Migration Execution"), helpAddress(kUrlHelpExecution))
{
}

CompletingPage::CompletingPage(int pageId, QWidget* parent)
    : StandInPage(pageId, parent, QT_TR_NOOP("Migration Reports"), helpAddress(kUrlHelpCompleting))
{
    setValidated(true);
}

} // namespace MorvaneDMWzd
