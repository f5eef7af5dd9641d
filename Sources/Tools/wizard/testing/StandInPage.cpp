#include "testing/StandInPage.h"

#include <QLineEdit>

namespace MorvaneDMWzd {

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
