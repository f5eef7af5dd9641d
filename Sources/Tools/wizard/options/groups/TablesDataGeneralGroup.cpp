#include "groups/TablesDataGeneralGroup.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "runs/ExecutionPage.h"
#include "shell/DMWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

namespace {

constexpr int kExecutionPageId = 6;

} // namespace

TablesDataGeneralGroup::TablesDataGeneralGroup(QWidget* parent) : OptionGroup(QStringLiteral("General"), parent)
{
    exportDataCheck = addCheckOption(QStringLiteral("EXPORTDATA"), QT_TR_NOOP("Export Data"));
    exportDataCheck->setObjectName(QStringLiteral("co_table_data_cb_export_data"));
    startRowEdit = addEditOption(QStringLiteral("STARTROW"));
    startRowEdit->setObjectName(QStringLiteral("co_table_data_fld_start_row"));
    rowsCountEdit = addEditOption(QStringLiteral("ROWSCOUNT"));
    rowsCountEdit->setObjectName(QStringLiteral("co_table_data_fld_row_num"));
    booleanCombo = addComboOption(QStringLiteral("BOOLEAN_REPRESENTATION"));
    booleanCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    divideFileCheck = addCheckOption(QStringLiteral("DIVIDEDATAFILE"), QT_TR_NOOP("Divide data file into parts of"));
    divideFileCheck->setObjectName(QStringLiteral("co_table_data_cb_divide"));
    partSizeEdit = addEditOption(QStringLiteral("__DM_WZD_DIVIDEDATAFILEPARTSIZE"));
    partSizeEdit->setObjectName(QStringLiteral("co_table_data_fld_divide"));
    skipExistingCheck = addCheckOption(QStringLiteral("SKIPEXPORTIFDATAFILESEXIST"),
                                       QT_TR_NOOP("Skip data export if data files already exist"));
    skipExistingCheck->setObjectName(QStringLiteral("co_table_data_cb_skip"));

    startRowLabel = addCaption(QT_TR_NOOP("Start row:"));
    rowsCountLabel = addCaption(QT_TR_NOOP("Number of rows:"));
    booleanLabel = addCaption(QT_TR_NOOP("Boolean representation:"));
    for (QLabel* label : {startRowLabel, rowsCountLabel, booleanLabel})
        label->setMinimumWidth(130);

    auto* box = new QVBoxLayout;
    box->addWidget(exportDataCheck);
    box->addLayout(row({startRowLabel, startRowEdit}, 20));
    box->addLayout(row({rowsCountLabel, rowsCountEdit}, 20));
    box->addLayout(row({booleanLabel, booleanCombo}, 20));
    auto* grid = new QGridLayout;
    grid->addLayout(row({divideFileCheck, partSizeEdit}), 0, 1);
    grid->addWidget(skipExistingCheck, 1, 1);
    grid->setRowMinimumHeight(4, 10);
    box->addLayout(grid);
    box->addStretch();
    setLayout(box);

    connect(divideFileCheck, &QCheckBox::clicked, this, [this](bool) { updateDataSizeEditState(); });
    connect(exportDataCheck, &QCheckBox::clicked, this, [this](bool checked) { onExportDataClicked(checked); });

    partSizeEdit->setEnabled(divideFileCheck->isChecked());
    retranslateUi();
}

void TablesDataGeneralGroup::updateDataSizeEditState()
{
    partSizeEdit->setEnabled(divideFileCheck->isChecked());
}

// Turning the export of data on also asks for its import; turning it off
// leaves the execution page as the user set it.
void TablesDataGeneralGroup::onExportDataClicked(bool checked)
{
    if (!checked)
        return;
    DMWizard* wizard = DMWizard::instance();
    if (wizard == nullptr)
        return;
    auto* execution = qobject_cast<ExecutionPage*>(wizard->specificPage(kExecutionPageId));
    if (execution == nullptr)
        return;
    if (QCheckBox* importData = execution->getImportDataChBox())
        importData->setChecked(true);
}

void TablesDataGeneralGroup::loadSettings()
{
    // Dividing and skipping take their defaults when empty.
    loadEditors({QStringLiteral("__DM_WZD_DIVIDEDATAFILEPARTSIZE"), QStringLiteral("DIVIDEDATAFILE"),
                 QStringLiteral("SKIPEXPORTIFDATAFILESEXIST")});
    OptionManager* options = store();
    partSizeEdit->setText(options->getOptionValue(QStringLiteral("__DM_WZD_DIVIDEDATAFILEPARTSIZE"), true));
    divideFileCheck->setChecked(accessories::textToBool(options->getOptionValue(QStringLiteral("DIVIDEDATAFILE"), true)));
    skipExistingCheck->setChecked(
        accessories::textToBool(options->getOptionValue(QStringLiteral("SKIPEXPORTIFDATAFILESEXIST"), true)));
    updateDataSizeEditState();
}

void TablesDataGeneralGroup::saveSettings()
{
    saveEditors();
    // The converter's size carries a size only while dividing is on; the
    // wizard's own copy keeps what was typed.
    store()->setOptionValue(QStringLiteral("DIVIDEDATAFILEPARTSIZE"),
                            divideFileCheck->isChecked() ? partSizeEdit->text() : QString());
}

void TablesDataGeneralGroup::updateSettingsEffect(QObject* sender)
{
    Q_UNUSED(sender);
    updateDataSizeEditState();
}

} // namespace MorvaneDMWzd
