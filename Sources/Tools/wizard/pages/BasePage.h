// The base of every wizard page: header banner, step panel, content area,
// expert-mode plumbing and the hooks through which the wizard loads and
// saves page settings.
#pragma once

#include "shell/IRetranslateAble.h"
#include "widgets/Captions.h"
#include "widgets/ExpandableWidget.h"

#include <QUrl>
#include <QWizardPage>

class QLabel;
class QLayout;
class QTreeWidget;

namespace VqQt::Widgets {
class StepPanel;
}

namespace MorvaneDMWzd {

class DMWizard;

class BasePage : public QWizardPage, public IRetranslateAble, public ExpandableWidget {
    Q_OBJECT
public:
    BasePage(int pageId, QWidget* parent);
    ~BasePage() override;

    void cleanupPage() override;
    bool validatePage() override;
    // As tall as the page's wrapped texts need at the width it has. The
    // wizard keeps its smallest size from this; a layout's own minimum
    // leaves out the lines a wrapped label takes at a narrow width, and a
    // long message squeezed the controls below it to nothing.
    QSize minimumSizeHint() const override;
    Q_INVOKABLE bool isComplete() const override;

    // Sets the captions given below and the step panel's texts.
    void retranslateUi() override;
    virtual bool saveSettingsSafely();
    virtual bool loadSettingsSafely();
    virtual bool isSkipped();
    virtual QUrl helpUrl() = 0;
    virtual bool tryChangeCurrentPage(bool flag, int id);
    virtual void enableExportBut();
    virtual void enableImportBut();
    void onExpertModeToggled(bool on) override;
    virtual void registerFields();
    virtual void saveSettings();
    virtual void loadSettings();
    virtual bool isSettingsLoaded() const;
    // The page's settings count as never loaded again: the wizard's saves
    // stop at the page until it loads them.
    void clearSettingsLoaded() { m_settingsLoaded = false; }

    int pageId() const { return m_pageId; }
    DMWizard* dmWizard() const { return m_wizard; }
    bool isValidated() const { return m_validated; }

    void setContentLayout(QLayout* layout);
    void initDefaultStepState(bool hidden);
    bool isStepPanelHidden() const { return m_stepPanelHidden; }
    void setStepPanelHidden(bool hidden);
    QTreeWidget* naviagtionPanel() const;
    VqQt::Widgets::StepPanel* stepPanel() const { return m_stepPanel; }
    QLabel* headerLabel() const { return m_header; }
    // The rule under the header, which some pages hide.
    QLabel* separatorLabel() const { return m_separator; }

    void setHeaderLabelText(QString title, QString subtitle);
    void setHeaderLabelText(QString title, QString subtitle1, QString subtitle2);

signals:
    void pageValidated();

public slots:
    void changePage();
    void hideStepPanel(bool hidden);
    void setNavigationPanelIndex(int id);

protected:
    void setValidated(bool validated) { m_validated = validated; }
    // Gives each button and field label of the page that has none an
    // Alt+letter (see Mnemonics); called again by a page that changes a
    // text after its captions are set.
    void assignPageMnemonics();
    // A page's texts may change between its captions and its showing (a
    // target's rows, a mode's button): the letters are given again then.
    void showEvent(QShowEvent* event) override;
    // A narrower page wraps its texts onto more lines: the wizard is told
    // that the page needs another height.
    void resizeEvent(QResizeEvent* event) override;
    // The widget's text and tool tip, source texts of the page's own
    // context (see Captions); either may be null.
    template <class Widget>
    Widget* captioned(Widget* widget, const char* text, const char* tip = nullptr)
    {
        m_captions.add(widget, text, tip);
        return widget;
    }
    // A label of the caption wrapped in `format` ("<b>%1</b>").
    QLabel* addCaption(const char* text, const char* format);

private:
    void onExpertModeChecked(bool on);

    Captions m_captions;
    int m_pageId;
    bool m_validated = false;
    bool m_stepPanelHidden = false;
    QLabel* m_separator;
    QLabel* m_header;
    QWidget* m_content;
    VqQt::Widgets::StepPanel* m_stepPanel;
    bool m_settingsLoaded = false;
    DMWizard* m_wizard;
};

} // namespace MorvaneDMWzd
