#include "groups/TablesDataFilesGroup.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "groups/WizardAccess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

namespace {

const char* const kCsv = "Column delimited (CSV)";
const char* const kFixed = "Fixed length";
const char* const kTab = "TAB delimited";
const char* const kInserts = "INSERT statements";
const char* const kBtrieve = "Btrieve data file";
const char* const kIxf = "PC/IXF";

// The stored names of the LOB choices, in item order.
const char* const kLobChoices[] = {"Default", "Yes"};

} // namespace

QString defaultDataFormatForTarget(const DB_VERSION_INFO& target)
{
    switch (target.dbmsType) {
    case VQDB_DB_ORA:
    case VQDB_DB_POSTGRESQL:
    case VQDB_DB_ENTERPRISEDB:
    case VQDB_DB_GREENPLUM:
    case VQDB_DB_HIRDB:
    case VQDB_DB_NETEZZA:
    case VQDB_DB_SAP_HANA:
    case VQDB_DB_VPOSTGRES:
    case VQDB_DB_ADABAS:
    case VQDB_DB_4DSQLSERVER:
        return kCsv;
    case VQDB_DB_DB2:
        if (target.dbmsSubType == VQDB_DB2_UDB_FOR_LUW)
            return kCsv;
        if (target.dbmsSubType == VQDB_DB2_UDB_FOR_zOS_AND_OS390 ||
            target.dbmsSubType == VQDB_DB2_UDB_FOR_AS400_AND_iSERIES)
            return kIxf;
        return {};
    case VQDB_DB_SYBASE:
        if (target.dbmsSubType == VQDB_SYBASE_IQ)
            return kCsv;
        if (target.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE ||
            target.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE)
            return kTab;
        return {};
    case VQDB_DB_MSSQL:
    case VQDB_DB_MySQL:
    case VQDB_DB_INFORMIX:
    case VQDB_DB_TERADATA:
    case VQDB_DB_INGRES:
    case VQDB_DB_SEABASE:
    case VQDB_DB_SingleStoreDB:
        return kTab;
    case VQDB_DB_PERVASIVE:
        return kBtrieve;
    case VQDB_DB_ACCESS:
    case VQDB_DB_HPNonStop:
        return kInserts;
    default:
        return {};
    }
}

bool targetAllowsSeparateLobFiles(const DB_VERSION_INFO& target)
{
    switch (target.dbmsType) {
    case VQDB_DB_MSSQL:
    case VQDB_DB_SYBASE:
    case VQDB_DB_MySQL:
    case VQDB_DB_INGRES:
    case VQDB_DB_SingleStoreDB:
        return false;
    default:
        return true;
    }
}

TablesDataFilesGroup::TablesDataFilesGroup(QWidget* parent) : OptionGroup(QStringLiteral("Files"), parent)
{
    defaultFormatCheck = addCheckOption(QStringLiteral("TDB_DEFAULT_OUTFORMAT"), QT_TR_NOOP("Default for the target"));
    defaultFormatCheck->setMinimumWidth(135);
    formatCombo = addComboOption(QStringLiteral("TEXTFILESFORMAT"));
    formatCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    blanksCountEdit = addEditOption(QStringLiteral("BLANKSCOUNT"));
    commitCountEdit = addEditOption(QStringLiteral("COMMITCOUNT"));
    columnDelimiterEdit = addEditOption(QStringLiteral("COLUMNDELIMITER"));
    lineDelimiterEdit = addEditOption(QStringLiteral("LINEDELIMITER"));
    newlineReplacementEdit = addEditOption(QStringLiteral("NEWLINEREPLACEMENT"));
    removeNewlineCheck = addCheckOption(QStringLiteral("REMOVENEWLINE"), QT_TR_NOOP("Remove newline"));
    resolveConflictsCheck =
        addCheckOption(QStringLiteral("RESOLVEDELIMITERCONFLICTS"), QT_TR_NOOP("Resolve delimiter conflicts"));
    columnNamesCheck = addCheckOption(QStringLiteral("SHOWCOLUMNSINDATA"),
                                      QT_TR_NOOP("Output column names in the first row of data file"));
    lobDirEdit = addEditOption(QStringLiteral("LOBDIR"));
    // The LOB choices are shown translated: not the catalogue's values.
    lobInFileCombo = new QComboBox;
    for (const char* name : kLobChoices)
        lobInFileCombo->addItem(tr(name));
    addOptionWidget(QStringLiteral("LOBIN"), lobInFileCombo);
    lobSubdirCheck =
        addCheckOption(QStringLiteral("SEPARATELOBDIR"), QT_TR_NOOP("Create a LOB subdirectory for each table"));
    lobDirBrowseButton = new QPushButton(QIcon(QStringLiteral(":/images/open.png")), QString());
    lobDirBrowseButton->setMaximumSize(25, 25);

    columnDelimiterLabel = addCaption(QT_TR_NOOP("Column delimiter:"));
    blanksCountLabel = addCaption(QT_TR_NOOP("Blanks count:"));
    commitCountLabel = addCaption(QT_TR_NOOP("Commit count:"));
    lineDelimiterLabel = addCaption(QT_TR_NOOP("Line delimiter:"));
    newlineReplacementLabel = addCaption(QT_TR_NOOP("Replace newline:"));
    for (QLabel* label : {columnDelimiterLabel, blanksCountLabel, commitCountLabel, lineDelimiterLabel,
                          newlineReplacementLabel})
        label->setMinimumWidth(135);
    lobInFileLabel = addCaption(QT_TR_NOOP("With the LOB data inside the text file:"));
    lobDirLabel = addCaption(QT_TR_NOOP("Directory for LOB files:"));

    auto* box = new QVBoxLayout;
    box->addLayout(row({defaultFormatCheck, formatCombo}));
    const std::pair<QLabel*, QLineEdit*> rows[] = {{columnDelimiterLabel, columnDelimiterEdit},
                                                   {blanksCountLabel, blanksCountEdit},
                                                   {commitCountLabel, commitCountEdit},
                                                   {lineDelimiterLabel, lineDelimiterEdit},
                                                   {newlineReplacementLabel, newlineReplacementEdit}};
    for (const auto& [label, edit] : rows)
        box->addLayout(row({label, edit}));
    box->addWidget(removeNewlineCheck);
    box->addWidget(resolveConflictsCheck);
    box->addWidget(columnNamesCheck);
    auto* lobBox = new QVBoxLayout;
    auto* grid = new QGridLayout;
    grid->addWidget(lobDirLabel, 0, 0);
    grid->addLayout(row({lobDirEdit, lobDirBrowseButton}), 0, 1);
    grid->addLayout(row({lobInFileLabel, lobInFileCombo}), 1, 1);
    grid->addWidget(lobSubdirCheck, 2, 1);
    grid->setRowMinimumHeight(8, 10);
    lobBox->addLayout(grid);
    lobBox->addItem(new QSpacerItem(1, 720, QSizePolicy::Expanding, QSizePolicy::Maximum));
    box->addLayout(lobBox);
    box->addStretch();
    setLayout(box);

    connect(
        lobDirBrowseButton, &QPushButton::clicked, lobDirBrowseButton,
        [this](bool) { accessories::setExistingDir(this, lobDirEdit, tr("Browse for folder")); }, Qt::DirectConnection);
    connect(
        lobInFileCombo, &QComboBox::currentTextChanged, lobInFileCombo, [this](const QString&) { applyLobDirRule(); },
        Qt::DirectConnection);
    retranslateUi();
}

QHash<QString, QString> TablesDataFilesGroup::translateByName() const
{
    QHash<QString, QString> map;
    for (const char* name : kLobChoices)
        map.insert(QString::fromLatin1(name), tr(name));
    return map;
}

QHash<QString, QString> TablesDataFilesGroup::nameByTranslate() const
{
    QHash<QString, QString> map;
    for (const char* name : kLobChoices)
        map.insert(tr(name), QString::fromLatin1(name));
    return map;
}

// The LOB folder, its browse button and the per-table subfolder matter only
// while the target takes separate LOB files and the LOBs are not inside the
// data file.
void TablesDataFilesGroup::applyLobDirRule()
{
    const QString choice = nameByTranslate().value(lobInFileCombo->currentText());
    const bool separate = separateLobFiles && choice != QLatin1String("Yes");
    lobDirEdit->setEnabled(separate);
    lobDirBrowseButton->setEnabled(separate);
    lobSubdirCheck->setEnabled(separate);
}

void TablesDataFilesGroup::applyRules(bool exportData, bool defaultFormat, bool removeNewline,
                                      const DB_VERSION_INFO& target)
{
    setEnabled(exportData);
    if (!defaultFormat) {
        formatCombo->setEnabled(true);
    } else {
        formatCombo->setEnabled(false);
        const QString format = defaultDataFormatForTarget(target);
        if (!format.isEmpty())
            formatCombo->setCurrentText(format);
    }
    const QString format = formatCombo->currentText();
    columnDelimiterEdit->setEnabled(format == QLatin1String(kCsv));
    blanksCountEdit->setEnabled(format == QLatin1String(kFixed));
    commitCountEdit->setEnabled(format == QLatin1String(kInserts));
    newlineReplacementEdit->setEnabled(!removeNewline);
    separateLobFiles = targetAllowsSeparateLobFiles(target);
    lobInFileCombo->setEnabled(separateLobFiles);
    applyLobDirRule();
}

void TablesDataFilesGroup::updateSettingsEffect(QObject* sender)
{
    Q_UNUSED(sender);
    const bool exportData = groups::wizardField(QStringLiteral("EXPORTDATA")).toBool();
    const bool defaultFormat = groups::wizardField(QStringLiteral("TDB_DEFAULT_OUTFORMAT")).toBool();
    const bool removeNewline = groups::wizardField(QStringLiteral("REMOVENEWLINE")).toBool();
    applyRules(exportData, defaultFormat, removeNewline, groups::wizardTarget());
}

void TablesDataFilesGroup::retranslateUi()
{
    OptionGroup::retranslateUi();
    for (int i = 0; i < lobInFileCombo->count() && i < int(std::size(kLobChoices)); ++i)
        lobInFileCombo->setItemText(i, tr(kLobChoices[i]));
}

void TablesDataFilesGroup::loadSettings()
{
    // The LOB options take their defaults when empty; the LOB choice is
    // stored by name and shown translated.
    loadEditors({QStringLiteral("SEPARATELOBDIR"), QStringLiteral("LOBIN"), QStringLiteral("LOBDIR")});
    OptionManager* options = store();
    lobSubdirCheck->setChecked(accessories::textToBool(options->getOptionValue(QStringLiteral("SEPARATELOBDIR"), true)));
    // A stored name that is no LOB choice leaves the combo where it is.
    const QString shown = translateByName().value(options->getOptionValue(QStringLiteral("LOBIN"), true));
    const int index = lobInFileCombo->findText(shown);
    if (!shown.isEmpty() && index >= 0)
        lobInFileCombo->setCurrentIndex(index);
    lobDirEdit->setText(options->getOptionValue(QStringLiteral("LOBDIR"), true));
}

void TablesDataFilesGroup::saveSettings()
{
    saveEditors({QStringLiteral("LOBIN")});
    store()->setOptionValue(QStringLiteral("LOBIN"), nameByTranslate().value(lobInFileCombo->currentText()));
}

} // namespace MorvaneDMWzd
