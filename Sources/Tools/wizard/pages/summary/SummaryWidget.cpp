#include "pages/summary/SummaryWidget.h"

#include "accessories/Accessories.h"
#include "pages/summary/ClickableLabel.h"
#include "pages/summary/PieChart.h"

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

static void registerSummaryResources()
{
    Q_INIT_RESOURCE(summary);
}

namespace VqQtWidgets {

void initSummaryResources()
{
    static const bool once = (registerSummaryResources(), true);
    (void)once;
}

namespace {

const char* const kDisabledLogStyle =
    "QPushButton {background-color: #EEF1FA; border-radius: 3px; color: #9FA6B7; border-style: solid; "
    "border-color: #D9DFEE; border-width: 1px;}";
const char* const kEnabledLogStyle =
    "QPushButton {background-color: #EEF1FA; color:#203E69; border-radius: 3; border-style: solid; "
    "border-color: #D9DFEE; border-width: 1px;} QPushButton:hover {background-color: #EEF1FA; border-color: "
    "#BAC5E1;} QPushButton:pressed {background-color: #DDE3F2}";
const char* const kFullReportStyle =
    "QPushButton {background-color: #6479AE; border-radius: 3px; color: white;}"
    "QPushButton:hover {background-color: #3C5082;} QPushButton:pressed {background-color: #253662}";
const char* const kReportHead =
    "<!DOCTYPE html><html><head><style>table, td, th, tr {  border: 1px solid #EAEDF3;  padding:5px 5px;}table {  "
    "border-collapse: collapse;}.bordered {  border-radius:6px;}.align_column {  text-align:right;}</style></head>"
    "<body><center>";
const char* const kReportTail = "</center></body></html>";

// The targets whose import log the launcher analyses into import results.
// Beside the two product spellings of the PostgreSQL clouds, their
// direction names count too: the wizard passes direction names, so those
// targets always showed "-*" in their import rows.
const char* const kAnalysedTargets[] = {
    "PostgreSQL",
    "Postgres Pro",
    "Microsoft SQL Server",
    "Oracle",
    "Microsoft Azure SQL Database",
    "Google Cloud SQL for SQL Server",
    "Azure Synapse Analytics",
    "MySQL",
    "MariaDB",
    "Google Cloud SQL for MySQL",
    "GoogleCloudSQLforPostgreSQL",
    "AmazonAuroraPostgreSQL",
    "Amazon Aurora (compatibility with MySQL)",
    "Google Cloud SQL for PostgreSQL",
    "Amazon Aurora (compatibility with PostgreSQL)",
};

// Every figure of the page in one format, the locale's, as the notes and
// the bars write theirs.
QString number(std::uint64_t value)
{
    return QLocale().toString(qulonglong(value));
}

QString warnings(std::uint64_t count)
{
    if (count == 0)
        return QString();
    if (count == 1)
        return " (1 Warning)";
    return QString(" (%1 Warnings)").arg(number(count));
}

QString row(bool first, QString const& label, QString const& value)
{
    return QString(first ? "<tr style=\"background-color:#F7F8FA;\">" : "<tr>") + "<td>" + label + "</td>" +
           "<td class=\"align_column\">" + value + "</td></tr>";
}

QString frame(QString const& rows)
{
    return "<div><table width=100% class=\"bordered\">" + rows + "</table></div>";
}

QString selectedObjects(VqQtApp::ExportImportStatistics const& s)
{
    return number(s.totalObjects - s.additionalObjects) + ", " + number(s.additionalObjects) +
           " additional object(s)";
}

// A cell's text with a place to break in each long run without a space:
// rich text breaks lines only at spaces and a few signs, so a MySQL-family
// name ('app_user'@'db-host.example'), a path or a statement's text would
// keep its column as wide as the whole run and push the table past the
// window. A zero-width space after the signs that part such a run (and
// every kLongRun characters where none does) lets it wrap in its cell; the
// text read stays the same.
QString breakable(QString const& text)
{
    constexpr qsizetype kLongRun = 16;
    static const QString kParts = QStringLiteral("._@/\\:,;)]}'\"-=");
    const QChar zeroWidthSpace(0x200B);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].isSpace()) {
            out += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        // Only a run longer than a column's usual word is parted, so that
        // names and words of common length read as they are written.
        const bool part = end - i > kLongRun;
        qsizetype sinceBreak = 0;
        for (; i < end; ++i) {
            out += text[i];
            ++sinceBreak;
            if (part && i + 1 < end && (kParts.contains(text[i]) || sinceBreak >= kLongRun)) {
                out += zeroWidthSpace;
                sinceBreak = 0;
            }
        }
    }
    return out;
}

void setMarkerColour(QWidget* marker, int r, int g, int b)
{
    marker->setStyleSheet(QString("background-color: rgb(%1, %2, %3);").arg(r).arg(g).arg(b));
}

} // namespace

SummaryWidget::SummaryWidget(ApplicationType type, QWidget* parent)
    : QWidget(parent),
      m_chartHeading(new QLabel),
      m_tableHeading(new QLabel),
      m_chart(new SPieChart),
      m_successPercent(new QLabel),
      m_failurePercent(new QLabel),
      m_legend(new QWidget),
      m_successColumn(new QVBoxLayout),
      m_failureColumn(new QVBoxLayout),
      m_legendLayout(new QHBoxLayout),
      m_successRow(new QWidget),
      m_successRowLayout(new QHBoxLayout),
      m_successCount(new QLabel),
      m_successMarker(new QWidget),
      m_failureRow(new QWidget),
      m_failureRowLayout(new QHBoxLayout),
      m_failureCount(new QLabel),
      m_failureMarker(new QWidget),
      m_logButtons(new QHBoxLayout),
      m_conversionLog(new QPushButton),
      m_importLog(new QPushButton),
      m_table(new QLabel),
      m_tables(new QLabel),
      m_fullReport(new QPushButton),
      m_exportFolder(new QClickableLabel),
      m_scrollContent(new QWidget),
      m_mainLayout(new QVBoxLayout),
      m_scroll(new QScrollArea),
      m_scrollContentLayout(new QVBoxLayout),
      m_grid(new QGridLayout),
      m_chartFrame(new QWidget),
      m_gridHolder(new QWidget),
      m_chartFrameLayout(new QVBoxLayout),
      m_noteBox(new QWidget),
      m_noteBoxLayout(new QHBoxLayout),
      m_note(new QLabel),
      m_noteColumn(new QVBoxLayout),
      m_noteIcon(new QLabel)
{
    initSummaryResources();
    m_successPercent->setObjectName("mr_sum_text_exp_perc");
    m_failurePercent->setObjectName("mr_sum_text_fail_perc");
    m_successCount->setObjectName("mr_sum_text_exp_qty");
    m_failureCount->setObjectName("mr_sum_text_fail_qty");
    m_table->setObjectName("mr_sum_table");
    m_note->setObjectName("mr_sum_table_text");
    m_tables->setObjectName("mr_sum_tables");

    setLayout(m_mainLayout);
    m_mainLayout->addWidget(m_scroll);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_scroll->setWidgetResizable(true);
    // A run of many tables lists them below the summary: the page scrolls;
    // only a window narrower than the summary's smallest width scrolls
    // sideways (see initializeWidget).
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollContent->setLayout(m_scrollContentLayout);
    m_scrollContentLayout->addWidget(m_gridHolder);
    m_gridHolder->setLayout(m_grid);
    m_scroll->setWidget(m_scrollContent);

    m_grid->setHorizontalSpacing(10);
    m_grid->addWidget(m_chartHeading, 0, 0, Qt::AlignHCenter);
    m_grid->addWidget(m_tableHeading, 0, 1, Qt::AlignHCenter);
    m_grid->addWidget(m_chartFrame, 1, 0, 4, 1);
    m_grid->addWidget(m_table, 1, 1);
    m_noteColumn->addWidget(m_noteBox);
    m_grid->addLayout(m_noteColumn, 2, 1, Qt::AlignTop);
    m_logButtons->addWidget(m_conversionLog);
    m_logButtons->addSpacing(8);
    m_logButtons->addWidget(m_importLog);
    m_grid->addLayout(m_logButtons, 3, 1);
    auto* reportColumn = new QVBoxLayout;
    reportColumn->addWidget(m_fullReport);
    if (type == Wizard) {
        reportColumn->addSpacing(3);
        reportColumn->addWidget(m_exportFolder, 0, Qt::AlignHCenter);
    }
    m_grid->addLayout(reportColumn, 4, 1);
    m_grid->addWidget(m_tables, 5, 0, 1, 2);
    m_tables->setWordWrap(true);
    m_tables->setTextFormat(Qt::RichText);
    m_tables->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    m_chartFrame->setObjectName("ChartFrame");
    m_chartFrame->setStyleSheet("QWidget#ChartFrame { border: 1px solid #EAEDF3; border-radius: 3px;}");
    m_chartFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_chartFrame->setLayout(m_chartFrameLayout);
    m_chartFrameLayout->setSpacing(0);
    m_chartFrameLayout->addWidget(m_chart, 0, Qt::AlignCenter);
    m_chartFrameLayout->addWidget(m_legend, 0, Qt::AlignHCenter);

    m_legend->setLayout(m_legendLayout);
    m_legendLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Each column as wide as its words: the longer legend ("Failed or not
    // reached 1 object(s)") was cut at half the chart's width; a legend
    // still too long for the chart's frame wraps rather than being cut.
    m_legendLayout->addLayout(m_successColumn);
    m_legendLayout->addLayout(m_failureColumn);
    m_successColumn->addWidget(m_successPercent);
    m_successColumn->addWidget(m_successRow);
    m_failureColumn->addWidget(m_failurePercent);
    m_failureColumn->addWidget(m_failureRow);
    for (auto [row, layout, marker, count] : {std::tuple{m_successRow, m_successRowLayout, m_successMarker, m_successCount},
                                              std::tuple{m_failureRow, m_failureRowLayout, m_failureMarker, m_failureCount}}) {
        row->setMinimumHeight(30);
        row->setLayout(layout);
        layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(marker);
        layout->addWidget(count);
        count->setWordWrap(true);
        count->installEventFilter(this);
        marker->setFixedSize(15, 15);
    }
    setMarkerColour(m_successMarker, 24, 163, 112);
    setMarkerColour(m_failureMarker, 252, 76, 82);
    m_successPercent->setStyleSheet("font-weight: bolder; font-size: 30px;");
    m_failurePercent->setStyleSheet("font-weight: bolder; font-size: 30px;");

    m_noteBox->setStyleSheet("background-color: #F7F8FA;");
    m_noteBox->setLayout(m_noteBoxLayout);
    m_noteIcon->setPixmap(QPixmap(":/images/Error.png"));
    m_noteIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_noteIcon->setContentsMargins(10, 0, 10, 0);
    m_noteBoxLayout->addWidget(m_noteIcon);
    m_noteBoxLayout->addWidget(m_note);
    m_note->setWordWrap(true);
    m_note->installEventFilter(this);

    for (QLabel* heading : {m_chartHeading, m_tableHeading}) {
        heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        heading->setStyleSheet("color: #101F34;");
        heading->setContentsMargins(0, 0, 0, 24);
    }
    m_table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_table->setContentsMargins(0, 0, 0, 10);

    for (QPushButton* log : {m_conversionLog, m_importLog}) {
        log->setEnabled(false);
        log->setStyleSheet(kDisabledLogStyle);
    }
    m_fullReport->setContentsMargins(0, 0, 0, 0);
    m_fullReport->setStyleSheet(kFullReportStyle);
    m_exportFolder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_chart->setMinimumSize(220, 220);
    m_chart->setBackgroundRole(QPalette::Base);
    m_chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_chart->failureColor = {252, 76, 82};
    m_chart->successColor = {24, 163, 112};
}

void SummaryWidget::setHeaderText(QString const& chartHeading, QString const& tableHeading)
{
    m_chartHeading->setText(chartHeading);
    m_tableHeading->setText(tableHeading);
}

bool SummaryWidget::IsSupportLogImportAnalize(QString const& target) const
{
    for (const char* name : kAnalysedTargets)
        if (target == QLatin1String(name))
            return true;
    return false;
}

void SummaryWidget::initializeWidget(SummaryInfo const& info)
{
    const VqQtApp::ExportImportStatistics& s = info.statistics;
    m_note->clear();
    std::uint64_t success = 0;
    std::uint64_t failure = 0;
    QString countFormat;
    QString failureFormat = info.countTexts[2];
    const VqQtApp::StageOutcome converted = info.conversionEnd.outcome;
    const bool conversionCut = converted == VqQtApp::StageOutcome::Terminated ||
                               converted == VqQtApp::StageOutcome::Failed ||
                               converted == VqQtApp::StageOutcome::Crashed;
    // A termination of the conversion marks the import terminated too: the
    // import ran only when its own stage says so.
    const bool importNotRun = info.importStatus == VqQtApp::NotStarted ||
                              (info.importStatus == VqQtApp::Terminated &&
                               info.importEnd.outcome == VqQtApp::StageOutcome::NotRun);
    const bool importEnded = info.importStatus == VqQtApp::Finished || info.importStatus == VqQtApp::Crashed ||
                             (info.importStatus == VqQtApp::Terminated && !importNotRun);
    std::uint64_t notConverted = 0;
    const std::uint64_t selected = s.totalObjects >= s.additionalObjects ? s.totalObjects - s.additionalObjects : 0;
    if (conversionCut && selected > s.convertedObjects + s.failedOnConversion)
        notConverted = selected - s.convertedObjects - s.failedOnConversion;
    const VqQtApp::StageOutcome imported = info.importEnd.outcome;
    const bool importCut = importEnded && (imported == VqQtApp::StageOutcome::Terminated ||
                                           imported == VqQtApp::StageOutcome::Failed ||
                                           imported == VqQtApp::StageOutcome::Crashed);
    QString importNote;
    if (importEnded && IsSupportLogImportAnalize(info.targetName)) {
        success = s.migratedObjects;
        failure = s.failedTotal;
        // An import cut short counts the converted objects it did not reach:
        // those of this session's conversion, or for an import of an earlier
        // session's run, the converted objects of its report, of every kind,
        // as the HTML report's chart counts them ("Not imported"): a view
        // the import never reached is not imported any more than a table.
        const std::uint64_t reached = s.migratedObjects + s.failedOnImport;
        std::uint64_t converted = s.convertedObjects;
        if (converted == 0)
            converted = std::uint64_t(std::max(info.report.convertedObjects, 0));
        if (importCut && converted > reached) {
            failure += converted - reached;
            if (!info.countTexts[3].isEmpty())
                failureFormat = info.countTexts[3];
        }
        countFormat = info.countTexts[1];
    } else {
        success = s.additionalObjects + s.convertedObjects;
        failure = s.failedOnConversion + notConverted;
        if (notConverted > 0 && !info.countTexts[3].isEmpty())
            failureFormat = info.countTexts[3];
        countFormat = info.countTexts[0];
        importNote = importEnded ? info.importReportUnsupportedNote : info.importNotRunNote;
    }
    QStringList notes;
    for (const QString& note : {info.stageNote, importNote})
        if (!note.isEmpty())
            notes << note;
    const std::uint64_t sum = success + failure;
    const std::uint64_t rate = sum == 0 ? 0 : success * 100 / sum;
    // The advice is on the conversion's quality: a stage the user stopped
    // says nothing of it.
    const bool stoppedByUser = converted == VqQtApp::StageOutcome::Terminated ||
                               (imported == VqQtApp::StageOutcome::Terminated && !importNotRun);
    if (info.lowRateThreshold >= rate && !stoppedByUser)
        notes << info.lowRateMessage;
    m_note->setText(notes.join("<br/><br/>"));
    m_noteBox->setVisible(!m_note->text().isEmpty());
    // The note's sign follows the run: a warning where something failed or
    // was cut short, an information where every object got through and the
    // note only says what was not run.
    const bool troubled = failure > 0 || conversionCut || importCut;
    m_noteIcon->setPixmap(troubled ? QPixmap(":/images/Error.png")
                                   : style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    m_noteIcon->setProperty("troubled", troubled);
    m_chart->successCount = success;
    m_chart->failureCount = failure;
    m_chart->update();
    m_successCount->setText(QString(countFormat).replace("%1", number(success)));
    m_failureCount->setText(QString(failureFormat).replace("%1", number(failure)));

    m_successPercent->setText(QString("%1%").arg(rate));
    // Nothing counted is no failure of 100 %.
    m_failurePercent->setText(QString("%1%").arg(sum == 0 ? 0 : 100 - rate));
    // An import of an earlier session's run (no conversion in this one)
    // has no counts of a conversion: the objects it imports are the
    // converted objects of the run's report, as the chart counts them.
    VqQtApp::ExportImportStatistics shown = s;
    if (converted == VqQtApp::StageOutcome::NotRun && importEnded && shown.totalObjects == 0)
        shown.totalObjects = std::uint64_t(std::max(info.report.convertedObjects, 0));
    m_table->setText(generateWizardReport(shown, importNotRun ? VqQtApp::NotStarted : info.importStatus,
                                          info.targetName, notConverted));
    m_table->setStyleSheet("border-radius: 4px;");
    m_tables->setText(tablesReport(info.report, info.targetName, importEnded));
    m_tables->setVisible(!m_tables->text().isEmpty());
    m_conversionLog->setMinimumHeight(26);
    m_importLog->setMinimumHeight(26);
    m_fullReport->setMinimumHeight(30);
    m_noteBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    for (QLabel* label : {m_note, m_successCount, m_failureCount})
        fitHeight(label);
    // The summary's tables are rich text: the layout would squeeze their
    // labels below the width of their rows' longest unbroken words and cut
    // the right column off. The run's tables wrap their cells (see
    // breakable), so a window of 1024x768 holds them whole; the content is
    // kept as wide as the labels need, and only a window narrower than that
    // scrolls sideways.
    const QMargins margins = m_grid->contentsMargins() + m_scrollContentLayout->contentsMargins();
    // The note beside the chart wraps at spaces only: a path it names may
    // be its widest word.
    int column = m_table->minimumSizeHint().width();
    if (!m_noteBox->isHidden())
        column = std::max(column, m_noteBox->minimumSizeHint().width());
    int needed = m_chartFrame->minimumSizeHint().width() + m_grid->horizontalSpacing() + column;
    if (!m_tables->isHidden())
        needed = std::max(needed, m_tables->minimumSizeHint().width());
    m_scrollContent->setMinimumWidth(needed + margins.left() + margins.right());
}

void SummaryWidget::fitHeight(QLabel* label)
{
    // The label's layout gives it the height of its size hint, which is for
    // a width other than the one the page has; the label asks for the
    // height its text needs at the width it has now.
    const int needed = label->text().isEmpty() ? 0 : label->heightForWidth(label->width());
    if (needed > 0 && needed != label->minimumHeight())
        label->setMinimumHeight(needed);
}

bool SummaryWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        for (QLabel* label : {m_note, m_successCount, m_failureCount})
            if (watched == label)
                fitHeight(label);
    return QWidget::eventFilter(watched, event);
}

void SummaryWidget::enableExportBut()
{
    m_conversionLog->setEnabled(true);
    m_conversionLog->setStyleSheet(kEnabledLogStyle);
}

void SummaryWidget::enableImportBut()
{
    m_importLog->setEnabled(true);
    m_importLog->setStyleSheet(kEnabledLogStyle);
}

QString SummaryWidget::getMigrationSummaryTable(VqQtApp::ExportImportStatistics const& s, bool heading) const
{
    QString rows = row(true, "Number of Selected Objects", selectedObjects(s)) +
                   row(false, "Failed on Conversion", number(s.failedOnConversion)) +
                   row(false, "Failed on Import", number(s.failedOnImport)) +
                   row(false, "Migrated Objects",
                       number(s.migratedObjects) + warnings(s.importWarnings + s.conversionWarnings));
    const QString table = frame(rows);
    return heading ? "<div class=\"table_name\"><h3>Migration Summary</h3></div>" + table : table;
}

QString SummaryWidget::getExportSummaryTable(VqQtApp::ExportImportStatistics const& s,
                                             VqQtApp::ProcessStatus status, std::uint64_t notConverted) const
{
    if (status == VqQtApp::FilesProcessed)
        return frame(row(true, "Number of Selected Files", number(s.totalObjects - s.addedFiles)) +
                     row(false, "Automatically Added Files", number(s.addedFiles)) +
                     row(false, "Additional Files", number(s.additionalObjects)) +
                     row(false, "Failed on Conversion", number(s.failedOnConversion) + warnings(s.conversionWarnings)) +
                     row(false, "Processed Files", number(s.additionalObjects + s.totalObjects - s.failedOnConversion)));
    return frame(row(true, "Number of Selected Objects", selectedObjects(s)) +
                 row(false, "Failed on Conversion", number(s.failedOnConversion) + warnings(s.conversionWarnings)) +
                 (notConverted > 0 ? row(false, "Not Converted", number(notConverted)) : QString()) +
                 row(false, "Failed on Import", "-*") + row(false, "Migrated Objects", "-*"));
}

QString SummaryWidget::tablesReport(MorvaneDMWzd::RunReport const& report, QString const& target, bool importRan)
{
    if (!report.found || report.tables.isEmpty())
        return {};
    const QString to = report.target.isEmpty() ? target : report.target;
    const QString from = report.source.isEmpty() ? QObject::tr("the source") : report.source;
    const auto rows = [](qint64 value) { return value < 0 ? QString("-") : number(std::uint64_t(value)); };
    // A stopped launcher writes the counts of the tables it finished and
    // marks those it did not reach "Not started"; an import that left no
    // count for a table that may hold rows (a launcher killed before it
    // wrote them) says so in words rather than as "-", the sign of a table
    // not loaded. A table that failed its conversion had nothing to load.
    const auto loaded = [&](MorvaneDMWzd::ReportTable const& table) {
        return table.loaded < 0 && importRan && table.conversion != "Failed" && table.import != "Not started"
                   ? QObject::tr("not known (see the import log)")
                   : rows(table.loaded);
    };
    QString html = "<h3>" + QObject::tr("Tables from %1 into %2").arg(from.toHtmlEscaped(), to.toHtmlEscaped()) +
                   "</h3><table width=100% class=\"bordered\"><tr style=\"background-color:#F7F8FA;\"><th>" +
                   QObject::tr("Table") + "</th><th>" + QObject::tr("Conversion") + "</th><th>" +
                   QObject::tr("Import") + "</th><th>" + QObject::tr("Rows exported") + "</th><th>" +
                   QObject::tr("Rows loaded") + "</th><th>" + QObject::tr("Message") + "</th></tr>";
    for (const MorvaneDMWzd::ReportTable& table : report.tables) {
        // A count that differs from the exported one is shown so.
        const bool short_ = table.loaded >= 0 && table.exported >= 0 && table.loaded != table.exported;
        html += "<tr><td>" + breakable(table.name).toHtmlEscaped() + "</td><td>" + table.conversion.toHtmlEscaped() +
                "</td><td>" + (table.import.isEmpty() ? QString("-") : table.import.toHtmlEscaped()) +
                "</td><td class=\"align_column\">" + rows(table.exported) + "</td><td class=\"align_column\">" +
                (short_ ? "<b>" + rows(table.loaded) + "</b>" : loaded(table)) + "</td><td>" +
                breakable(table.message).toHtmlEscaped().replace("\n", "<br/>") + "</td></tr>";
    }
    return kReportHead + html + "</table>" + kReportTail;
}

QString SummaryWidget::generateWizardReport(VqQtApp::ExportImportStatistics const& s, VqQtApp::ProcessStatus status,
                                            QString const& target, std::uint64_t notConverted) const
{
    const QString table = status != VqQtApp::NotStarted && IsSupportLogImportAnalize(target)
                              ? getMigrationSummaryTable(s, false)
                              : getExportSummaryTable(s, status, notConverted);
    return kReportHead + table + kReportTail;
}

} // namespace VqQtWidgets
