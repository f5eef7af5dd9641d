// The wizard page of conversion options (page 4): the tree of the objects
// chosen for migration on the left, the option tabs of the node selected in
// it on the right. Every editor of every option group is a wizard field
// under its option's name, so that the command line and the later pages
// read option values through the wizard; four options without an editor on
// the page are fields too.
#pragma once

#include "pages/BasePage.h"

#include <QItemSelection>
#include <QString>

class QSplitter;
class QTabWidget;
class QTreeView;

namespace MorvaneDMWzd {

class DMAbstractObject;
class DMAbstractObjectsModel;
class DMObjectsModelWithQuery;
class OptionsTabsManager;

class ConversionOptionsPage : public BasePage {
    Q_OBJECT
public:
    ConversionOptionsPage(int pageId, QWidget* parent);
    ~ConversionOptionsPage() override;

    void initializePage() override;
    bool validatePage() override;
    void retranslateUi() override;
    QUrl helpUrl() override;
    void registerFields() override;
    void loadSettings() override;
    void saveSettings() override;
    void changeExpertMode(bool on) override;

    // The label, that is the name, of the tab shown in front; null with no tab.
    QString getActiveTabName() const;
    void setupModel(DMAbstractObjectsModel* model);

    OptionsTabsManager* tabs() const { return tabsManager; }
    QTabWidget* tabWidgetOfPage() const { return tabWidget; }
    QTreeView* tree() const { return objectsTree; }
    DMAbstractObjectsModel* shownModel() const { return objectsModel; }

public slots:
    // The target page's delimiter option changed; the "DDL" groups take
    // nothing from it.
    void updateDelimiterOptions();
    void disableTab(QString name);
    void enableTab(QString name);
    void setActiveTab(QString name);
    void disableAllTabs();
    void onTargetDirectionChanged();
    void onTargetComboItemChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initControls();
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    // The selected node, else the wizard's database node; null when neither.
    DMAbstractObject* nodeToShow() const;
    void resizeTreeColumns();

    DMAbstractObjectsModel* objectsModel = nullptr;
    DMObjectsModelWithQuery* queryModel = nullptr;
    QTreeView* objectsTree = nullptr;
    OptionsTabsManager* tabsManager = nullptr;
    QTabWidget* tabWidget = nullptr;
    QSplitter* splitter = nullptr;
    bool tabsExpanded = false;
};

} // namespace MorvaneDMWzd
