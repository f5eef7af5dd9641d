// A page for the shell's tests in place of a real one: its completeness and
// validation are set by the test, which counts the validations.
#pragma once

#include "pages/BasePage.h"

#include <QUrl>

namespace MorvaneDMWzd {

class StandInPage : public BasePage {
    Q_OBJECT
public:
    StandInPage(int pageId, QWidget* parent, const char* title, QUrl help);
    bool validatePage() override;
    bool isComplete() const override;
    QUrl helpUrl() override { return m_help; }
    void retranslateUi() override;

    void setComplete(bool complete);
    void setValidationResult(bool ok) { m_validationResult = ok; }
    int validations() const { return m_validations; }
    // Lets a test present the page as one whose settings were never loaded.
    void setSettingsNeverLoaded(bool never) { m_neverLoaded = never; }
    bool isSettingsLoaded() const override { return !m_neverLoaded && BasePage::isSettingsLoaded(); }

protected:
    // A hidden line edit under the page that only holds a field's value.
    void holdTextField(const char* name, const char* initial = "");

private:
    const char* m_title;
    QUrl m_help;
    bool m_complete = true;
    bool m_validationResult = true;
    int m_validations = 0;
    bool m_neverLoaded = false;
};

} // namespace MorvaneDMWzd
