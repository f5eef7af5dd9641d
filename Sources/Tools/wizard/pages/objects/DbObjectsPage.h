// Page 3 of the wizard: the user chooses what to migrate. The source tree
// (objects read from the source database) and the target tree (objects
// chosen for migration) sit side by side; objects travel with four buttons,
// double-clicks and drag and drop. In expert mode two further views give
// export queries instead of objects, or try queries on the source.
#pragma once

#include "model/DbFilter.h"
#include "pages/BasePage.h"

#include <QMultiMap>
#include <QSet>
#include <QString>
#include <QMimeData>
#include <QTreeView>

#include <functional>

class QComboBox;
class QMimeData;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace MorvaneDMWzd {

class DBConnector;
class DMAbstractObject;
class DMObjectsModel;
class FilterDialog;
class QueryWidget;
class TestQueryMainWidget;

// The target tree: whatever is dropped on it, the objects page adds the
// source tree's current selection.
class DbObjectsView : public QTreeView {
    Q_OBJECT
public:
    explicit DbObjectsView(QWidget* parent);

protected:
    void dropEvent(QDropEvent* event) override;
};

class DbObjectsPage : public BasePage {
    Q_OBJECT
public:
    DbObjectsPage(DBConnector* connector, int pageId, QWidget* parent);
    ~DbObjectsPage() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void initializePage() override;
    bool validatePage() override;
    bool isComplete() const override;
    void retranslateUi() override;
    QUrl helpUrl() override;
    void registerFields() override;
    void saveSettings() override;
    void loadSettings() override;
    void changeExpertMode(bool on) override;

    TestQueryMainWidget* getTestQueryWidget() const { return m_testQueryWidget; }
    QList<QPair<QString, int>> getSelectedObjectsCount() const;
    void reloadDbObjects();
    bool saveQueryFiles();

    // What the shell and the model read of the page.
    DMObjectsModel* sourceModel() const { return m_sourceModel; }
    DMObjectsModel* targetModel() const { return m_targetModel; }
    QComboBox* modeSelector() const { return m_viewModeCombo; }
    QueryWidget* queryWidget() const { return m_queryWidget; }
    QTreeView* sourceTree() const { return m_sourceTree; }
    DbObjectsView* targetTree() const { return m_targetTree; }
    QPushButton* filterButton() const { return m_filterButton; }
    const QMultiMap<QString, DbFilter>& filters() const { return m_filters; }
    // The typed export queries of "Use Query" mode.
    int queryCount() const;

    // Runs the filter dialog; tests replace it to fill the dialog before it
    // is accepted or rejected. The result is the dialog's exec() answer.
    std::function<int(FilterDialog&)> runFilterDialog;

signals:
    void filterChanged();
    void targetChanged(const QMimeData* data = nullptr);

public slots:
    void addSelectedObjects();
    void addAllObjects();
    void removeSelectedObjects();
    void removeAllObjects();
    void setupModel();
    void filterDialog();
    void updateFilterButton();
    void switchViewMode();
    void applyFilter() {}
    void resizeToContent() {}

private:
    void buildControls();
    void addFromSource(const QModelIndexList& indexes);
    void onSourceDoubleClicked(const QModelIndex& index);
    void onTargetDoubleClicked(const QModelIndex& index);
    void warnOfTriggers();
    void setHeaderModes(QTreeView* tree);
    void expandDatabaseNode(QTreeView* tree, DMObjectsModel* model);
    // Expanded nodes outside the refreshed folders, kept as type and unique
    // path: the model indexes do not survive the rebuild.
    QSet<QString> expandedPaths(const QList<QString>& refreshed) const;
    void expandPaths(const QSet<QString>& paths);
    // Takes out of the selection the objects of the refreshed folders the
    // source no longer lists; their names, for the user.
    QStringList keepSelectionOf(const QList<QString>& folders);
    bool writeQueryFile(const QString& path, const QStringList& lines);
    QString fileMessage();

    DMObjectsModel* m_sourceModel;
    DMObjectsModel* m_targetModel;
    DBConnector* m_connector;
    QMultiMap<QString, DbFilter> m_filters;
    QComboBox* m_viewModeCombo = nullptr;
    QStackedWidget* m_viewStack = nullptr;
    QWidget* m_objectsPanel = nullptr;
    QueryWidget* m_queryWidget = nullptr;
    TestQueryMainWidget* m_testQueryWidget = nullptr;
    QTreeView* m_sourceTree = nullptr;
    DbObjectsView* m_targetTree = nullptr;
    QPushButton* m_addSelectedButton = nullptr;
    QPushButton* m_addAllButton = nullptr;
    QPushButton* m_removeSelectedButton = nullptr;
    QPushButton* m_removeAllButton = nullptr;
    QPushButton* m_filterButton = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QString m_fileMessage;
    // Triggers in the target tree at the last count change.
    int m_triggerCount = 0;
};

} // namespace MorvaneDMWzd
