#include "standins/StandInPages.h"

#include "accessories/HelpLinks.h"
#include "model/DMDatabase.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWizard.h"
#include "shell/DMWzdLogger.h"
#include "model/DMObjectsModel.h"
#include "OptionManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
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

void StandInPage::holdTextField(const char* name)
{
    auto* edit = new QLineEdit(this);
    edit->hide();
    edit->setObjectName(QString::fromLatin1(name));
    registerField(QString::fromLatin1(name), edit);
}

SourceDbPage::SourceDbPage(DBConnector*, int pageId, QWidget* parent)
    : StandInPage(pageId, parent, QT_TR_NOOP("Source Options"), helpAddress(kUrlHelpSource))
{
    registerHeldFields();
}

void SourceDbPage::registerHeldFields()
{
    auto* userDsn = new QCheckBox(this);
    userDsn->hide();
    userDsn->setChecked(true);
    registerField("SOURCEDATABASE_DSN_TYPE", userDsn);
    for (const char* name : {"SOURCEDATABASE_DSN", "SOURCEDATABASE_DSN_FILE", "SOURCEDATABASE_USERNAME",
                             "SOURCEDATABASE_USERPASSWORD"})
        holdTextField(name);
}

void SourceDbPage::clearOptions()
{
    OptionManager::getInstance(QString(), nullptr)->setOptionValue("TRIM_BLANK_SPACES", "Default");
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
    // The field's box is never shown: the target page sets it from the
    // chosen target.
    m_importScripts = new QCheckBox(this);
    m_importScripts->hide();
    m_importScripts->setChecked(true);
    layout->addStretch();
    setContentLayout(layout);
    registerFields();
}

void TargetPage::registerFields()
{
    registerField("TARGETDATABASE_TYPE", m_target, "currentText", SIGNAL(currentTextChanged(QString)));
    registerField("GENERATEIMPORTSCRIPTS", m_importScripts);
    for (const char* name : {"HOST", "PORT", "DATABASE", "SERVER_NAME", "SERVICE_NAME", "INSTANCE_NUMBER", "USER", "PWD"})
        holdTextField(name);
}

QString TargetPage::getTargetDirection() const
{
    return m_target->currentText();
}

std::optional<TargetControlSet> TargetPage::getTargetControlSet(QString const& name) const
{
    XmlTargetReader reader(":/options/targetdirections.xml");
    for (TargetDirectionInfo const& direction : reader.getTargetList())
        if (direction.dbmsName == name)
            return direction.controls;
    return std::nullopt;
}

ConversionOptionsPage::ConversionOptionsPage(int pageId, QWidget* parent)
    : StandInPage(pageId, parent, QT_TR_NOOP("Conversion Options"), helpAddress(kUrlHelpConversion))
{
    setValidated(true);
    initDefaultStepState(true);
    // The run's options at their defaults, which the command line reads.
    for (const char* name : {"EXPORTDATA", "EXPORTDDL"}) {
        auto* box = new QCheckBox(this);
        box->hide();
        box->setChecked(true);
        registerField(QString::fromLatin1(name), box);
    }
    const std::pair<const char*, const char*> texts[] = {
        {"IMPORT_ORDER", "Fast"}, {"LOGFILENAME", "morvane.log"}, {"RPTFILENAME", "reports"}};
    for (auto const& [name, value] : texts) {
        holdTextField(name);
        setField(QString::fromLatin1(name), QString::fromLatin1(value));
    }
}

} // namespace MorvaneDMWzd
