// The outcome of a migration run on one screen: the conversion-rate ring,
// its legend, the summary table, the note box and the controls that open
// the report, the two logs and the results folder. The completing page
// fills it from the execution page's counts each time it is entered.
#pragma once

#include "runs/ExecutionRun.h"
#include "runs/ResultFiles.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class QClickableLabel;

namespace VqQtWidgets {

class SPieChart;

// Registers the images of the summary pages, which a static library's
// resources need before their first use.
void initSummaryResources();

// The application that hosts the widget; only the wizard adds the link to
// the results folder.
enum ApplicationType : std::int32_t { Wizard = 0 };

struct SummaryInfo {
    VqQtApp::ExportImportStatistics statistics;
    VqQtApp::ProcessStatus importStatus = VqQtApp::NotStarted;
    // How the stages ended. A stage cut short (terminated, failed, crashed)
    // counts the objects it did not reach against the rate; one the user
    // terminated gets no advice on the conversion's quality.
    VqQtApp::StageEnd conversionEnd{VqQtApp::StageOutcome::Finished, 100, 0};
    VqQtApp::StageEnd importEnd;
    // What each stage did and what a stage cut short leaves, first in the
    // note box; empty when there was no run.
    QString stageNote;
    // Count formats with one %1: exported, migrated, failed objects, and
    // failed or not reached by a stage cut short.
    std::array<QString, 4> countTexts;
    QString lowRateMessage;
    QString importNotRunNote;
    QString importReportUnsupportedNote;
    QString targetName;
    // The run's tables from the report's data, each with its rows and the
    // failure's own message; not found when there was no run.
    MorvaneDMWzd::RunReport report;
    // The rate in percent at or below which the advice is shown.
    std::uint8_t lowRateThreshold = 0;
};

class SummaryWidget : public QWidget {
public:
    SummaryWidget(ApplicationType type, QWidget* parent);

    void setHeaderText(QString const& chartHeading, QString const& tableHeading);
    void initializeWidget(SummaryInfo const& info);
    // Nothing disables the log buttons again once a run or an import began.
    void enableExportBut();
    void enableImportBut();

    bool IsSupportLogImportAnalize(QString const& target) const;
    QString getMigrationSummaryTable(VqQtApp::ExportImportStatistics const& s, bool heading) const;
    // notConverted: the selected objects a conversion cut short did not
    // reach, a row of its own when there are some.
    QString getExportSummaryTable(VqQtApp::ExportImportStatistics const& s, VqQtApp::ProcessStatus status,
                                  std::uint64_t notConverted = 0) const;
    // The tables of the run, one row each: conversion and import status,
    // rows exported and loaded, the failure's message; headed by the source
    // and the target the report names. Empty without a report.
    // importRan: the import stage ran (whole or cut short), so a table
    // without a recorded count may hold rows: its count is "not known",
    // never "-", which stays for a table the import never reached.
    static QString tablesReport(MorvaneDMWzd::RunReport const& report, QString const& target, bool importRan);
    QString generateWizardReport(VqQtApp::ExportImportStatistics const& s, VqQtApp::ProcessStatus status,
                                 QString const& target, std::uint64_t notConverted = 0) const;

    QPushButton* conversionLogButton() const { return m_conversionLog; }
    QPushButton* importLogButton() const { return m_importLog; }
    QPushButton* fullReportButton() const { return m_fullReport; }
    QClickableLabel* exportFolderLink() const { return m_exportFolder; }
    SPieChart* chart() const { return m_chart; }
    QLabel* noteLabel() const { return m_note; }
    QLabel* noteIcon() const { return m_noteIcon; }
    QLabel* tablesLabel() const { return m_tables; }
    QWidget* noteBox() const { return m_noteBox; }

protected:
    // The note and the chart's legends wrap: at each width they are given,
    // they are as tall as their lines need (the path of a log, often the
    // note's last line, was cut off; a legend lost its last word).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitHeight(QLabel* label);

    QLabel* m_chartHeading;
    QLabel* m_tableHeading;
    SPieChart* m_chart;
    QLabel* m_successPercent;
    QLabel* m_failurePercent;
    QWidget* m_legend;
    QVBoxLayout* m_successColumn;
    QVBoxLayout* m_failureColumn;
    QHBoxLayout* m_legendLayout;
    QWidget* m_successRow;
    QHBoxLayout* m_successRowLayout;
    QLabel* m_successCount;
    QWidget* m_successMarker;
    QWidget* m_failureRow;
    QHBoxLayout* m_failureRowLayout;
    QLabel* m_failureCount;
    QWidget* m_failureMarker;
    QHBoxLayout* m_logButtons;
    QPushButton* m_conversionLog;
    QPushButton* m_importLog;
    QLabel* m_table;
    QLabel* m_tables;
    QPushButton* m_fullReport;
    QClickableLabel* m_exportFolder;
    QWidget* m_scrollContent;
    QVBoxLayout* m_mainLayout;
    QScrollArea* m_scroll;
    QVBoxLayout* m_scrollContentLayout;
    QGridLayout* m_grid;
    QWidget* m_chartFrame;
    QWidget* m_gridHolder;
    QVBoxLayout* m_chartFrameLayout;
    QWidget* m_noteBox;
    QHBoxLayout* m_noteBoxLayout;
    QLabel* m_note;
    QVBoxLayout* m_noteColumn;
    QLabel* m_noteIcon;
};

} // namespace VqQtWidgets
