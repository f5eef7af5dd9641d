// The eight pages of the wizard as the shell needs them until each page's
// own code lands: the wizard fields, signals and slots the shell wires, and
// the project-folder choice of the welcome page. Each page's owner replaces
// its class here.
#pragma once

#include "pages/BasePage.h"
// Page 3 is built: the objects page.
#include "pages/objects/DbObjectsPage.h"
// Page 0 is built: the welcome page.
#include "pages/welcome/WelcomePage.h"
// Page 1 is built: the source page.
#include "pages/source/SourceDbPage.h"
// Page 2 is built: the target page.
#include "pages/target/TargetPage.h"
// Page 6 is built: the execution page.
#include "runs/ExecutionPage.h"
// Page 4 is built: the conversion-options page.
#include "page/ConversionOptionsPage.h"
// Pages 5 and 7 are built: the summary and completing pages.
#include "pages/summary/CompletingPage.h"
#include "pages/summary/SummaryPage.h"

#include "catalogues/XmlTargetReader.h"

#include <optional>

class QCheckBox;
class QComboBox;

namespace MorvaneDMWzd {

class DBConnector;
class DMObjectsModel;
class DMDatabase;

// A page whose completeness and validation the tests can set.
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
