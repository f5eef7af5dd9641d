// Page 6 of the wizard: runs the converter and then the import launcher
// (ExecutionRun), and shows their output, the status tree, the progress bar
// and the buttons that start, stop and follow a migration.
#pragma once

#include "pages/BasePage.h"
#include "runs/ExecutionRun.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QTreeView;
class ProgressBarAnimated;

namespace MorvaneDMWzd {

class ImportOptionsDialog;

class ExecutionPage : public BasePage {
    Q_OBJECT
public:
    ExecutionPage(int pageId, QWidget* parent);
    ~ExecutionPage() override;

    void initializePage() override;
    bool isComplete() const override;
    void retranslateUi() override;
    QUrl helpUrl() override;

    QCheckBox* getImportDataChBox() const;
    VqQtApp::ProcessStatus getImportStatus() const { return m_run->getImportStatus(); }
    VqQtApp::ExportImportStatistics getExportImportStat() const { return m_run->getExportImportStat(); }
    ExecutionRun* run() const { return m_run.get(); }
    ImportOptionsDialog* importOptionsDialog() const { return m_importOptions; }
    TreeModel* treeModel() const { return m_tree; }

    void updateButtonsState();
    void updateButtonsNames();
    void updateButtonsProperties();

signals:
    void exportFinished();
    void importFinished();

public slots:
    void onProjectDirChanged();
    void changeView();
    void refreshConvTreeEditControls();
    void showAdvImportDialog();
    void changeImportState();

private:
    void initControls();
    void initDynConvTree();
    void loadDynConvTree();
    bool flag(const char* name) const;
    QString text(const char* name) const;
    void reconnect(QPushButton* button, void (ExecutionRun::*slot)());
    // The completing page (id 7), absent in a wizard that ends at the
    // summary.
    BasePage* completingPage() const;
    // The tables and views of the run that the target holds already, read
    // through the target page's client ("schema.name").
    QStringList existingTargetObjects();
    // The rows of the run's tables for the bar; 0 when unknown or when no
    // data is exported.
    qint64 estimateRunRows();
    // Asks whether they are replaced; on Replace the options file has the
    // run's DROP statements on.
    bool askReplaceExisting(QStringList const& existing);
    bool askImportDespiteFailures(QStringList const& failed);
    // The import offered after a conversion that left items for manual work.
    bool askImportWithManualWork(QStringList const& left);
    // The conversion pane's text before any run.
    void showStartHint();
    // Start Import of a run not made in this session for the page's target.
    bool askImportOtherRun(RunTarget const& run, RunTarget const& page);
    // Start Import into a target that holds objects of the run already.
    bool askImportOverExisting(QStringList const& existing);
    // Either of the two above: Replace (what it does: `replaceDoes`) or Stop.
    bool askReplaceOrStop(QStringList const& existing, const char* box, const char* buttons, QString const& replaceDoes);

    std::unique_ptr<ExecutionRun> m_run;
    ImportOptionsDialog* m_importOptions = nullptr;
    TreeModel* m_tree = nullptr;
    bool m_treeDdl = false;
    bool m_treeData = false;
    QTabWidget* m_tabs = nullptr;
    QTextEdit* m_conversionOutput = nullptr;
    QTextEdit* m_importOutput = nullptr;
    QTreeView* m_treeView = nullptr;
    QToolButton* m_outputViewButton = nullptr;
    QToolButton* m_treeViewButton = nullptr;
    QToolButton* m_refreshButton = nullptr;
    ProgressBarAnimated* m_bar = nullptr;
    QPushButton* m_startConversion = nullptr;
    QPushButton* m_startImport = nullptr;
    QPushButton* m_importOptionsButton = nullptr;
    QPushButton* m_resultsButton = nullptr;
    QPushButton* m_reportButton = nullptr;
};

} // namespace MorvaneDMWzd
