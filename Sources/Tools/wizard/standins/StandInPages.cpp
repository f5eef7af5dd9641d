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

void StandInPage::holdTextField(const char* name, const char* initial)
{
    auto* edit = new QLineEdit(this);
    // The default goes in the edit itself: setField does nothing before the
    // wizard has taken the page.
    edit->setText(QString::fromLatin1(initial));
    edit->hide();
    edit->setObjectName(QString::fromLatin1(name));
    registerField(QString::fromLatin1(name), edit);
}

} // namespace MorvaneDMWzd
