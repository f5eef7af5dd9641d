#include "pages/summary/CompletingPage.h"

#include "accessories/HelpLinks.h"
#include "pages/summary/ClickableLabel.h"
#include "pages/summary/SummaryWidget.h"
#include "runs/ExecutionPage.h"
#include "runs/ResultFiles.h"
#include "shell/DMWizard.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace MorvaneDMWzd {

namespace {

QString count(qint64 value)
{
    return QLocale().toString(value);
}

// How a stage ended, in words: "finished", "terminated by the user at 33%".
QString ending(VqQtApp::StageEnd const& end)
{
    switch (end.outcome) {
    case VqQtApp::StageOutcome::Finished:
        return QObject::tr("finished");
    case VqQtApp::StageOutcome::Failed:
        return QObject::tr("failed with exit code %1 at %2%").arg(end.exitCode).arg(end.percent);
    case VqQtApp::StageOutcome::Crashed:
        return QObject::tr("crashed at %1%").arg(end.percent);
    case VqQtApp::StageOutcome::Terminated:
        return QObject::tr("was terminated by the user at %1%").arg(end.percent);
    case VqQtApp::StageOutcome::Running:
        return QObject::tr("is still running");
    case VqQtApp::StageOutcome::NotRun:
        break;
    }
    return {};
}

} // namespace

QString stageNote(VqQtApp::StageEnd const& conversion, VqQtApp::StageEnd const& import,
                  VqQtApp::ExportImportStatistics const& s, qint64 rowsExported, QStringList const& manualWork, bool noRowsLoaded)
{
    QStringList lines;
    if (conversion.outcome != VqQtApp::StageOutcome::NotRun) {
        const qint64 selected = qint64(s.totalObjects) - qint64(s.additionalObjects);
        lines << QObject::tr("The conversion %1: %2 of %3 selected object(s) converted, %4 failed, %5 row(s) exported.")
                     .arg(ending(conversion), count(qint64(s.convertedObjects)), count(std::max<qint64>(selected, 0)),
                          count(qint64(s.failedOnConversion)), count(rowsExported));
        // A run that failed no object but left parts of the source for
        // manual work finished: what is left is named, not counted failed.
        if (!manualWork.isEmpty()) {
            const int shown = 10;
            QStringList items;
            for (QString const& item : manualWork.mid(0, shown))
                items << item.toHtmlEscaped();
            QString list = items.join("; ");
            if (manualWork.size() > shown)
                list += "; " + QObject::tr("and %n more", nullptr, int(manualWork.size() - shown));
            lines << QObject::tr("%n item(s) are left for manual work (the report names each): %1", nullptr,
                                 int(manualWork.size()))
                         .arg(list);
        }
    }
    if (import.outcome != VqQtApp::StageOutcome::NotRun) {
        QString line = QObject::tr("The import %1: %2 object(s) migrated, %3 failed.")
                           .arg(ending(import), count(qint64(s.migratedObjects)), count(qint64(s.failedOnImport)));
        const bool reached = s.migratedObjects + s.failedOnImport > 0;
        if (import.outcome != VqQtApp::StageOutcome::Finished && reached && noRowsLoaded)
            // Every table it reached failed before its rows (a CREATE the
            // target refused): nothing is partly there.
            line += " " + QObject::tr("No table of the run got a row: each one it reached failed before its load. "
                                      "Running the import again (Start Import on the execution page) loads them "
                                      "once the cause is mended.");
        else if (import.outcome != VqQtApp::StageOutcome::Finished && reached)
            // The general script drops what the run creates before it
            // creates and loads it again.
            line += " " + QObject::tr("The tables it was loading may be partly loaded; running the import again "
                                      "(Start Import on the execution page) replaces them and loads them whole.");
        else if (import.outcome != VqQtApp::StageOutcome::Finished)
            // It ended before its first object (no password, a refused
            // login, no client): nothing of the run was loaded.
            line += " " + QObject::tr("It ended before it reached any object of the run: nothing was loaded.");
        lines << line;
    }
    return lines.join("<br/>");
}

QString runFilesNote(QString const& folder)
{
    const QString where = QDir::toNativeSeparators(folder).toHtmlEscaped();
    QFile marker(QDir(folder).filePath(QStringLiteral("morvane_run.marker")));
    if (!marker.open(QIODevice::ReadOnly))
        return QObject::tr("The Export Folder (%1) holds no morvane_run.marker: this conversion did not finish, "
                           "its data files may be partial, and the other files there may be an earlier run's; "
                           "the import loads none of them until a conversion finishes.")
            .arg(where);
    qint64 data = 0;
    while (!marker.atEnd())
        if (marker.readLine().startsWith("data "))
            ++data;
    return QObject::tr("The Export Folder (%1) may also hold files of earlier runs: morvane_run.marker lists the "
                       "%2 data file(s) of this run, and the import loads only those.")
        .arg(where, count(data));
}

CompletingPage::CompletingPage(int pageId, QWidget* parent) : BasePage(pageId, parent)
{
    initControls();
    setValidated(true);
}

QString CompletingPage::text(const char* name) const
{
    return field(QString::fromLatin1(name)).toString();
}

QString CompletingPage::fullReportPath() const
{
    return conversionReportPath(text("OUTFILESDIR"));
}

QString CompletingPage::conversionLogPath() const
{
    return QDir::toNativeSeparators(text("OUTFILESDIR")) + "/" + text("LOGFILENAME");
}

QString CompletingPage::importLogPath() const
{
    return MorvaneDMWzd::importLogPath(text("OUTFILESDIR"), text("RPTFILENAME"));
}

QString CompletingPage::resultsFolderPath() const
{
    return QDir::toNativeSeparators(text("OUTFILESDIR"));
}

void CompletingPage::initControls()
{
    auto* layout = new QVBoxLayout;
    m_summary = new VqQtWidgets::SummaryWidget(VqQtWidgets::Wizard, nullptr);
    m_summary->setHeaderText(tr("<h3>Objects Conversion Rate:</h3>"), tr("<h3>Migration Summary:</h3>"));
    QPushButton* full = m_summary->fullReportButton();
    full->setText(tr("Review Full Report"));
    full->setObjectName("mr_sum_btn_full");
    connect(full, &QPushButton::clicked, this, [this] {
        openResultFile(this, fullReportPath(),
                       tr("No report was found: the converter writes it at the end of a conversion."));
    });
    QPushButton* conversion = m_summary->conversionLogButton();
    conversion->setText(tr("Review Conversion Log"));
    conversion->setObjectName("mr_sum_btn_conv_log");
    connect(conversion, &QPushButton::clicked, this, [this] {
        openResultFile(this, conversionLogPath(), tr("No conversion log was found."));
    });
    QPushButton* import = m_summary->importLogButton();
    import->setText(tr("Review Import Log"));
    import->setObjectName("mr_sum_btn_imp_log");
    connect(import, &QPushButton::clicked, this, [this] {
        openResultFile(this, importLogPath(),
                       tr("No import log was found: the import launcher writes it while an import runs."));
    });
    QClickableLabel* folder = m_summary->exportFolderLink();
    folder->setText(tr("<a href=\"Export Folder\">Export Folder</a>"));
    connect(folder, &QClickableLabel::clicked, this, [this] {
        openResultFile(this, resultsFolderPath(), tr("The results folder does not exist."));
    });
    layout->addWidget(m_summary);
    setContentLayout(layout);
    retranslateUi();
}

VqQtWidgets::SummaryInfo CompletingPage::summaryInfo() const
{
    VqQtWidgets::SummaryInfo info{};
    info.lowRateThreshold = 50;
    DMWizard* wizard = dmWizard();
    ExecutionPage* execution = nullptr;
    if (wizard) {
        for (BasePage* page : wizard->allPages())
            if (page->pageId() == 6)
                execution = qobject_cast<ExecutionPage*>(page);
    }
    if (execution) {
        info.statistics = execution->getExportImportStat();
        info.importStatus = execution->getImportStatus();
        info.conversionEnd = execution->run()->conversionEnd();
        info.importEnd = execution->run()->importEnd();
        // The report's tables tell whether any row reached the target.
        const RunReport report = readRunReport(runReportDataPath(text("OUTFILESDIR")));
        bool noRowsLoaded = report.found && !report.tables.isEmpty();
        for (const ReportTable& table : report.tables)
            noRowsLoaded = noRowsLoaded && (table.loaded == 0 || (table.loaded < 0 && (table.import == "Failed" ||
                                                                                   table.import == "Not started")));
        info.stageNote =
            stageNote(info.conversionEnd, info.importEnd, info.statistics, execution->run()->rowsExported(),
                      execution->run()->manualWork(), noRowsLoaded);
        if (info.conversionEnd.outcome != VqQtApp::StageOutcome::NotRun)
            info.stageNote += "<br/>" + runFilesNote(text("OUTFILESDIR"));
    }
    info.countTexts = {tr("Exported %1 object(s)"), tr("Migrated %1 object(s)"), tr("Failed %1 object(s)"),
                       tr("Failed or not reached %1 object(s)")};
    // Where the user finds the causes: the run's own report and log, and the
    // docs' list of what the converter does not convert.
    info.lowRateMessage =
        QObject::tr("Conversion result is worse than it should be. The report (%1) and the conversion log name "
                    "each object that failed and why; docs/limits.md says what the converter does not convert.")
            .arg(QDir::toNativeSeparators(conversionReportPath(text("OUTFILESDIR"))).toHtmlEscaped());
    info.importNotRunNote =
        QObject::tr("*No import ran, so no import issues or migrated objects are counted.");
    info.importReportUnsupportedNote =
        QObject::tr("*For current migration direction generation of import report is not supported. However, "
                    "import log is generated and can be analyzed: %1")
            .arg(QDir::toNativeSeparators(importEchoLogPath(text("OUTFILESDIR"))).toHtmlEscaped());
    info.targetName = wizard ? wizard->target() : QString();
    // The run's tables, once a conversion or an import ran into this
    // folder (an import alone imports an earlier session's run).
    if (execution && (info.conversionEnd.outcome != VqQtApp::StageOutcome::NotRun ||
                      info.importEnd.outcome != VqQtApp::StageOutcome::NotRun))
        info.report = readRunReport(runReportDataPath(text("OUTFILESDIR")));
    // Every failure an import failure: the cause is the target's, not the
    // conversion's; the advice names it from the import log. So is an
    // import that failed before any object, and any failure of an import
    // where no conversion ran in this session.
    const bool importEnded = info.importStatus == VqQtApp::Finished || info.importStatus == VqQtApp::Crashed;
    const bool importFailed = info.importEnd.outcome == VqQtApp::StageOutcome::Failed ||
                              info.importEnd.outcome == VqQtApp::StageOutcome::Crashed;
    if (importEnded && info.statistics.failedOnConversion == 0 &&
        (info.statistics.failedOnImport > 0 || importFailed)) {
        const QString path = importEchoLogPath(text("OUTFILESDIR"));
        QFile log(path);
        const QString content = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.read(8 << 20)) : QString();
        info.lowRateMessage = importFailureAdvice(content, path);
    }
    return info;
}

void CompletingPage::initializePage()
{
    m_summary->initializeWidget(summaryInfo());
}

void CompletingPage::enableExportBut()
{
    m_summary->enableExportBut();
}

void CompletingPage::enableImportBut()
{
    m_summary->enableImportBut();
}

void CompletingPage::retranslateUi()
{
    QString subtitle = tr("You can view summary report, generated during migration process.");
    // A translation may name the wizard; the English text does not.
    if (subtitle.contains("%1"))
        subtitle = subtitle.arg("Velmora Morvane Wizard");
    setHeaderLabelText(tr("Migration Reports"), subtitle);
    BasePage::retranslateUi();
}

QUrl CompletingPage::helpUrl()
{
    return wizardHelpUrl(kHelpCompleting);
}

} // namespace MorvaneDMWzd
