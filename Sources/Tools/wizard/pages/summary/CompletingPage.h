// Page 7 of the wizard: the outcome of the execution page's run in the
// summary widget, and the controls that open the report, the two logs and
// the results folder.
#pragma once

#include "pages/BasePage.h"
#include "runs/ExecutionRun.h"

namespace VqQtWidgets {
class SummaryWidget;
struct SummaryInfo;
}

namespace MorvaneDMWzd {

// The lines of the note that say how the conversion and the import ended,
// with what each did; a stage not run has none. manualWork: what a
// conversion that failed no object left for manual work ("kind: object
// (note)"). noRowsLoaded: the report shows that no table of the run got a
// row (each failed before its load, or was not reached).
QString stageNote(VqQtApp::StageEnd const& conversion, VqQtApp::StageEnd const& import,
                  VqQtApp::ExportImportStatistics const& s, qint64 rowsExported,
                  QStringList const& manualWork = {}, bool noRowsLoaded = false);

// The line of the note that says which files of the output folder belong
// to the run shown: a conversion leaves an earlier run's DDL, data and log
// files there, and only the run marker of a finished conversion lists the
// data files its scripts load.
QString runFilesNote(QString const& folder);

class CompletingPage : public BasePage {
    Q_OBJECT
public:
    CompletingPage(int pageId, QWidget* parent);

    void initializePage() override;
    void retranslateUi() override;
    QUrl helpUrl() override;
    void enableExportBut() override;
    void enableImportBut() override;

    VqQtWidgets::SummaryWidget* summaryWidget() const { return m_summary; }
    // The record that initializePage hands the widget.
    VqQtWidgets::SummaryInfo summaryInfo() const;

    // What each control opens, from the fields as they are now.
    QString fullReportPath() const;
    QString conversionLogPath() const;
    QString importLogPath() const;
    QString resultsFolderPath() const;

private:
    void initControls();
    QString text(const char* name) const;

    VqQtWidgets::SummaryWidget* m_summary = nullptr;
};

} // namespace MorvaneDMWzd
