#include "pages/summary/SummaryPage.h"

#include "pages/summary/SummaryWidget.h"

#include "OptionManager.h"
#include "accessories/HelpLinks.h"
#include "connector/DBConnector.h"
#include "dbms/vqdbDbNames.h"
#include "model/RuleSetTypes.h"
#include "shell/DMWizard.h"
#include "pages/target/TargetPage.h"
#include "widgets/FlowLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <ctime>

namespace MorvaneDMWzd {

namespace {

const char* const kLabelFormat = "<b>%1</b>";
// Made once at start-up in the general context: it does not follow a later
// change of language.
const char* const kTotalLabelFormat = QT_TRANSLATE_NOOP("QObject", "Total %1 object(s)");

const char* const kKinds[12] = {"Tables",   "Views",         "Stored Procedures", "Functions",
                                "Triggers", "Packages",      "Synonyms",          "User Accounts",
                                "User Defined Types", "Sequences", "Java",        "Queries"};
const char* const kKindObjectNames[12] = {"sp_fld_sel_tab",  "sp_fld_sel_view", "sp_fld_sel_proc", "sp_fld_sel_func",
                                          "sp_fld_sel_trig", "sp_fld_sel_pack", "sp_fld_sel_syn",  nullptr,
                                          "sp_fld_sel_udt",  "sp_fld_sel_seq",  nullptr,           nullptr};

const char* const kFieldStyle = "QLineEdit {  border: 1px solid #E7EAF4; border-radius: 2px;}";
const char* const kCommandStyle = "QTextEdit {  border: 1px solid #E7EAF4; border-radius: 2px;}";
const char* const kCopyStyle =
    "QPushButton{ background:url(:/images/BTN_COPY_normal.svg); background-repeat: no-repeat; border:0px; "
    "min-width: 44; min-height: 24; }QPushButton:hover{ background:url(:/images/BTN_COPY_hover.svg); "
    "background-repeat: no-repeat; border:0px; }QPushButton:pressed{ background:url(:/images/BTN_COPY_pressed.svg); "
    "background-repeat: no-repeat; position: relative; top: 1px; left: 1px; }";
const char* const kSaveStyle =
    "QPushButton{ background: url(:/images/BTN_SAVE_normal.svg); background-repeat: no-repeat; border:0px; "
    "min-width: 44; min-height: 24; }QPushButton:hover{ background: url(:/images/BTN_SAVE_hover.svg); "
    "background-repeat: no-repeat; border:0px; }QPushButton:pressed{ background: url(:/images/BTN_SAVE_pressed.svg); "
    "background-repeat: no-repeat; position: relative; top: 1px; left: 1px; }";

QWidget* separator()
{
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setStyleSheet("background-color: #E7EAF4;");
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return line;
}

QString optionValue(QString const& name)
{
    OptionManager* options = OptionManager::getInstance(QString(), nullptr);
    return options ? options->getOptionValue(name, QString()) : QString();
}

} // namespace

SummaryPage::SummaryPage(int pageId, QWidget* parent) : BasePage(pageId, parent)
{
    VqQtWidgets::initSummaryResources();
    initControls();
    setValidated(true);
}

SummaryPage::~SummaryPage() = default;

QStringList SummaryPage::kindNames()
{
    QStringList names;
    for (const char* kind : kKinds)
        names << QString::fromLatin1(kind);
    return names;
}

void SummaryPage::initControls()
{
    auto caption = [this](const char* text) { return addCaption(text, kLabelFormat); };
    m_title = captioned(new QLabel, QT_TR_NOOP("<b>Summary</b>"));
    // Each field of the chosen source and target under its caption, in the
    // order the two grids show them.
    const struct {
        QLabel* SummaryPage::*caption;
        QLineEdit* SummaryPage::*field;
        const char* text;
        bool source;
    } rows[] = {
        {&SummaryPage::m_sourceDbCaption, &SummaryPage::m_sourceDb, QT_TR_NOOP("Source database:"), true},
        {&SummaryPage::m_userCaption, &SummaryPage::m_user, QT_TR_NOOP("User name:"), true},
        {&SummaryPage::m_targetTypeCaption, &SummaryPage::m_targetType, QT_TR_NOOP("Target database type:"), false},
        {&SummaryPage::m_hostCaption, &SummaryPage::m_host, QT_TR_NOOP("Host:"), false},
        {&SummaryPage::m_serverCaption, &SummaryPage::m_server, QT_TR_NOOP("Server:"), false},
        {&SummaryPage::m_portCaption, &SummaryPage::m_port, QT_TR_NOOP("Port:"), false},
        {&SummaryPage::m_serviceCaption, &SummaryPage::m_service, QT_TR_NOOP("Service:"), false},
        {&SummaryPage::m_instanceCaption, &SummaryPage::m_instance, QT_TR_NOOP("Instance Number:"), false},
        {&SummaryPage::m_databaseCaption, &SummaryPage::m_database, QT_TR_NOOP("Database:"), false},
    };
    for (const auto& row : rows) {
        this->*row.caption = caption(row.text);
        this->*row.field = new QLineEdit;
        (row.source ? m_sourceFields : m_targetFields) << this->*row.field;
    }
    m_selectedCaption = caption(QT_TR_NOOP("Selected objects info:"));
    m_total = new QLabel;
    m_total->setObjectName("sp_text_total_obj_qty");
    for (int i = 0; i < 12; ++i) {
        auto* count = new QLineEdit;
        if (kKindObjectNames[i])
            count->setObjectName(kKindObjectNames[i]);
        m_countFields << count;
    }
    for (QLineEdit* field : m_sourceFields + m_targetFields + m_countFields) {
        field->setStyleSheet(kFieldStyle);
        field->setReadOnly(true);
        field->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        if (m_countFields.contains(field))
            field->setAlignment(Qt::AlignRight);
    }

    m_commandCaption = caption(QT_TR_NOOP("Command Line:"));
    m_copy = captioned(new QPushButton, nullptr, QT_TR_NOOP("Copy command line to clipboard"));
    m_copy->setObjectName("sp_btn_copy");
    m_copy->setStyleSheet(kCopyStyle);
    m_save = captioned(new QPushButton, nullptr, QT_TR_NOOP("Save summary info to file..."));
    m_save->setObjectName("sp_btn_save");
    m_save->setStyleSheet(kSaveStyle);
    connect(m_save, &QPushButton::clicked, this, &SummaryPage::browseSaveSummary);
    connect(m_copy, &QPushButton::clicked, this, &SummaryPage::copyCmdArgsToBuffer);

    m_command = new QTextEdit;
    m_command->setObjectName("sp_fld_cmd");
    m_command->setReadOnly(true);
    m_command->setLineWrapMode(QTextEdit::WidgetWidth);
    m_command->setStyleSheet(kCommandStyle);
    // The box is as tall as its wrapped line at the width it has: fitted
    // again whenever the text is laid out anew, also when the box gets
    // another width.
    connect(m_command->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &SummaryPage::fitCommandHeight);

    m_editProject =
        captioned(new QPushButton(QIcon(":/images/document_edit.png"), QString()), QT_TR_NOOP("Edit project file..."));
    m_editOptions = captioned(new QPushButton(QIcon(":/images/document_edit_green.png"), QString()),
                              QT_TR_NOOP("Edit options file..."));
    connect(m_editProject, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString("%0/morvane.xml").arg(field("PROJECT_DIR").toString())));
    });
    connect(m_editOptions, &QPushButton::clicked, this, [] {
        if (OptionManager* options = OptionManager::getInstance(QString(), nullptr))
            QDesktopServices::openUrl(QUrl::fromLocalFile(options->iniFilePath()));
    });

    auto* layout = new QVBoxLayout;
    layout->addWidget(m_title);
    layout->addSpacing(20);
    auto* grids = new QHBoxLayout;
    grids->setAlignment(Qt::AlignLeft);
    auto* sourceGrid = new QGridLayout;
    auto* targetGrid = new QGridLayout;
    int sourceRows = 0, targetRows = 0;
    for (const auto& row : rows) {
        QGridLayout* grid = row.source ? sourceGrid : targetGrid;
        const int at = row.source ? sourceRows++ : targetRows++;
        grid->addWidget(this->*row.caption, at, 0, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(this->*row.field, at, 1, Qt::AlignTop);
    }
    grids->addLayout(sourceGrid);
    grids->addLayout(targetGrid);
    layout->addLayout(grids);
    m_noRules = new QLabel(this);
    m_noRules->setObjectName("sp_text_no_rules");
    m_noRules->setWordWrap(true);
    m_noRules->hide();
    layout->addWidget(m_noRules);
    layout->addWidget(separator());

    auto* objects = new QGridLayout;
    objects->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* totals = new QVBoxLayout;
    totals->setAlignment(Qt::AlignRight | Qt::AlignTop);
    totals->addWidget(m_selectedCaption, 0, Qt::AlignRight | Qt::AlignTop);
    totals->addWidget(m_total, 0, Qt::AlignRight | Qt::AlignTop);
    totals->addStretch();
    objects->addLayout(totals, 1, 1, 2, 1);
    auto* counts = new QWidget;
    auto* flow = new FlowLayout(6, -1, -1, -1);
    for (QLineEdit* count : std::as_const(m_countFields))
        flow->addWidget(count);
    counts->setLayout(flow);
    counts->setMinimumSize(flow->minimumSize());
    counts->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    objects->addWidget(counts, 1, 2, 2, 1);
    layout->addLayout(objects);
    layout->addWidget(separator());

    auto* commandRow = new QHBoxLayout;
    auto* commandLeft = new QVBoxLayout;
    commandLeft->addWidget(m_commandCaption, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* commandButtons = new QHBoxLayout;
    commandButtons->addWidget(m_copy);
    commandButtons->addWidget(m_save);
    commandLeft->addLayout(commandButtons);
    commandLeft->addStretch();
    auto* commandRight = new QVBoxLayout;
    commandRight->addWidget(m_command);
    commandRight->addStretch();
    commandRow->addLayout(commandLeft);
    commandRow->addLayout(commandRight);
    layout->addLayout(commandRow);
    layout->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(2);
    bottom->addWidget(m_editProject, 1);
    bottom->addWidget(m_editOptions, 1);
    layout->addLayout(bottom);
    setContentLayout(layout);

    m_expertWidgets.push_back(m_editProject);
    m_expertWidgets.push_back(m_editOptions);
    retranslateUi();
}

void SummaryPage::setRowVisible(QLabel* caption, QLineEdit* field, bool visible)
{
    caption->setVisible(visible);
    field->setVisible(visible);
}

void SummaryPage::initializePage()
{
    OptionManager* options = OptionManager::getInstance(QString(), nullptr);
    if (options)
        options->readIniFile();
    DMWizard* wizard = dmWizard();
    // The run reads the options and project files this save writes: until
    // it succeeds, Next stays refused (a failed save was ignored before).
    m_lastSave = wizard && wizard->saveProject();
    emit completeChanged();
    if (wizard)
        wizard->checkAccessToDirectory(QDir::toNativeSeparators(field("OUTFILESDIR").toString()));

    std::optional<TargetControlSet> controls;
    if (wizard) {
        try {
            if (auto* target = qobject_cast<TargetPage*>(wizard->specificPage(2)))
                controls = target->getTargetControlSet(wizard->target());
        } catch (const Vqe::MorvaneError&) {
        }
    }
    const TargetControlSet set = controls.value_or(TargetControlSet{});
    setRowVisible(m_databaseCaption, m_database, set.database);
    setRowVisible(m_hostCaption, m_host, set.host);
    setRowVisible(m_serverCaption, m_server, set.server);
    setRowVisible(m_portCaption, m_port, set.port);
    setRowVisible(m_serviceCaption, m_service, set.service);
    setRowVisible(m_instanceCaption, m_instance, set.instance);

    m_sourceDb->setText(field("SOURCEDATABASE_DSN_TYPE").toBool() ? field("SOURCEDATABASE_DSN").toString()
                                                                  : field("SOURCEDATABASE_DSN_FILE").toString());
    m_user->setText(field("SOURCEDATABASE_USERNAME").toString());
    m_targetType->setText(field("TARGETDATABASE_TYPE").toString());
    // A project file may name a target that the target list offers only
    // under "Needs rule data": the run into it converts nothing, and the
    // page says so before the run starts.
    const QString targetName = field("TARGETDATABASE_TYPE").toString();
    const long targetType = DBConnector::IdentifyTargetDbmsType(targetName);
    const bool noRules = !targetName.isEmpty() &&
                         targetType != VQDB::NamesHelper::getInstance().GetDBType("VQDB_DB_UNKNOWN") &&
                         !rulesConvertInto(installedRulesFolder(), targetType);
    m_noRules->setText(noRules ? tr("<b>Nothing will be converted:</b> no installed rule set converts into %1; its "
                                    "conversion needs rule data, and the run into it stops before it writes anything.")
                                     .arg(targetName.toHtmlEscaped())
                               : QString());
    m_noRules->setVisible(noRules);
    m_host->setText(field("HOST").toString());
    m_port->setText(field("PORT").toString());
    m_database->setText(field("DATABASE").toString());
    m_server->setText(field("SERVER_NAME").toString());
    m_service->setText(field("SERVICE_NAME").toString());
    m_instance->setText(field("INSTANCE_NUMBER").toString());

    const QList<QPair<QString, int>> counts = wizard ? wizard->getSelectedObjectsCount() : QList<QPair<QString, int>>();
    m_total->setText(QString(kLabelFormat).arg(QString(kTotalLabelFormat).arg(counts.isEmpty() ? 0 : counts[0].second)));
    QList<QLineEdit*> visible;
    for (auto const& [name, count] : counts) {
        if (count == 0)
            continue;
        for (int i = 0; i < 12; ++i) {
            if (name == QLatin1String(kKinds[i])) {
                m_countFields[i]->setText(QString("%1: %2").arg(name).arg(count));
                visible << m_countFields[i];
                break;
            }
        }
    }
    for (QLineEdit* count : std::as_const(m_countFields))
        count->hide();
    for (QLineEdit* count : std::as_const(visible))
        count->show();
    fitWidths(visible);
    fitWidths(m_sourceFields);
    fitWidths(m_targetFields);

    if (wizard) {
        const CommandLine line = wizard->composeCmdLine(true, false, true);
        m_command->show();
        m_command->setText(line.oneLine());
    }
}

bool SummaryPage::isComplete() const
{
    return m_lastSave;
}

void SummaryPage::fitWidths(QList<QLineEdit*> const& fields)
{
    if (fields.isEmpty())
        return;
    QLineEdit* widest = fields.first();
    int widestAdvance = widest->fontMetrics().horizontalAdvance(widest->text());
    for (QLineEdit* field : fields) {
        const int advance = field->fontMetrics().horizontalAdvance(field->text());
        if (advance > widestAdvance) {
            widest = field;
            widestAdvance = advance;
        }
    }
    const QFontMetrics metrics = widest->fontMetrics();
    const int width = int(metrics.horizontalAdvance(widest->text()) * 1.1);
    const int height = int(metrics.height() * 1.4);
    for (QLineEdit* field : fields) {
        field->setMinimumWidth(width);
        field->setMinimumHeight(height);
    }
}

void SummaryPage::showEvent(QShowEvent* event)
{
    BasePage::showEvent(event);
    fitCommandHeight();
}

void SummaryPage::fitCommandHeight()
{
    // Not while the page is hidden: its text is set before the page is laid
    // out, when the box still has the narrow width of a widget never shown,
    // and a height fitted to that would make the window taller than a
    // screen as the page is shown.
    if (!m_command->isVisible())
        return;
    const int document = int(std::lround(m_command->document()->size().height()));
    const int margin = m_command->contentsMargins().top();
    if (document > 0)
        m_command->setFixedHeight(document + 3 * margin);
    else
        m_command->setFixedHeight(4 * (m_command->fontMetrics().height() + 3 * margin));
}

void SummaryPage::copyCmdArgsToBuffer()
{
    // Composed as the child's line is: the passwords travel in the child's
    // environment, so the copy holds none; user names stay in clear.
    if (DMWizard* wizard = dmWizard())
        QApplication::clipboard()->setText(wizard->composeCmdLine(true, false, false).oneLine());
}

QString SummaryPage::summaryText() const
{
    DMWizard* wizard = dmWizard();
    return wizard ? wizard->getCommandLineInfo() : QString();
}

void SummaryPage::browseSaveSummary()
{
    char stamp[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%F %H-%M-%S", &local);
    const QString proposal =
        field("PROJECT_DIR").toString() + "/" + "command_line " + QString::fromLatin1(stamp) + ".txt";
    const QString name =
        QFileDialog::getSaveFileName(this, tr("Save File"), proposal, tr("Text files (*.txt);;All files (*.*)"));
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QMessageBox box(QMessageBox::Critical, QString(), tr("Could not open file for writing."), QMessageBox::Ok, this);
        box.setTextFormat(Qt::RichText);
        box.exec();
        return;
    }
    file.write(summaryText().toUtf8());
    file.flush();
    file.close();
}

bool SummaryPage::validatePage()
{
    if (!m_lastSave) {
        DMWizard* wizard = dmWizard();
        m_lastSave = wizard && wizard->saveProject();
        emit completeChanged();
        if (!m_lastSave)
            return false;
    }
    if (field("USEQUERYFOREXPORT").toBool()) {
        QString queries;
        QString names;
        if (field("EXPORTQUERYFROMFILE").toBool()) {
            queries = QDir::toNativeSeparators(optionValue("EXPORTQUERYFILE"));
            names = QDir::toNativeSeparators(optionValue("EXPORTQUERYTARGETNAMESFILE"));
        } else {
            const QString project = QDir::toNativeSeparators(field("PROJECT_DIR").toString());
            queries = project + "/" + "morvane_db_select.sql";
            names = project + "/" + "morvane_table_names.sql";
        }
        // The target-names file of a query file is optional: without one the
        // converter names the tables itself, so an empty option is no error.
        QStringList files{queries};
        if (!(field("EXPORTQUERYFROMFILE").toBool() && names.isEmpty()))
            files << names;
        for (const QString& path : std::as_const(files)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                QMessageBox::critical(this, tr("Error.."),
                                      tr("File '%0' couldn't be opened.\nError string: %1").arg(path, file.errorString()),
                                      QMessageBox::Ok);
                return false;
            }
            file.close();
        }
    }
    OptionManager* options = OptionManager::getInstance(QString(), nullptr);
    if (!options)
        return false;
    options->readIniFile();
    if (!options->isValidIni())
        return false;
    setValidated(true);
    emit pageValidated();
    return true;
}

void SummaryPage::retranslateUi()
{
    setHeaderLabelText(tr("Review the selections"),
                       tr("You have successfully specified the information required to start migration."));
    const QString format = QString::fromLatin1(kLabelFormat);
    m_total->setText(format.arg(QString(kTotalLabelFormat).arg(0)));
    BasePage::retranslateUi();
}

QUrl SummaryPage::helpUrl()
{
    return wizardHelpUrl(kHelpSummary);
}

} // namespace MorvaneDMWzd
