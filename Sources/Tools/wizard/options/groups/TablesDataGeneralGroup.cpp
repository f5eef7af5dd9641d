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

OptionManager* store()
{
    return OptionManager::getInstance(QString(), nullptr);
}

QHBoxLayout* indentedRow(QWidget* label, QWidget* editor)
{
    auto* row = new QHBoxLayout;
    row->addSpacing(20);
    row->addWidget(label);
    row->addWidget(editor);
    return row;
}

constexpr int kExecutionPageId = 6;

} // namespace

TablesDataGeneralGroup::TablesDataGeneralGroup(QWidget* parent) : OptionGroup(QStringLiteral("General"), parent)
{
    exportDataCheck = new QCheckBox;
    exportDataCheck->setObjectName(QStringLiteral("co_table_data_cb_export_data"));
    startRowEdit = new QLineEdit;
    startRowEdit->setObjectName(QStringLiteral("co_table_data_fld_start_row"));
    rowsCountEdit = new QLineEdit;
    rowsCountEdit->setObjectName(QStringLiteral("co_table_data_fld_row_num"));
    booleanCombo = new QComboBox;
    booleanCombo->addItems(store()->getComboBoxValues(QStringLiteral("BOOLEAN_REPRESENTATION")));
    booleanCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    skipExistingCheck = new QCheckBox;
    skipExistingCheck->setObjectName(QStringLiteral("co_table_data_cb_skip"));
    divideFileCheck = new QCheckBox;
    divideFileCheck->setObjectName(QStringLiteral("co_table_data_cb_divide"));
    partSizeEdit = new QLineEdit;
    partSizeEdit->setObjectName(QStringLiteral("co_table_data_fld_divide"));

    addOptionWidget(QStringLiteral("EXPORTDATA"), exportDataCheck);
    addOptionWidget(QStringLiteral("STARTROW"), startRowEdit);
    addOptionWidget(QStringLiteral("ROWSCOUNT"), rowsCountEdit);
    addOptionWidget(QStringLiteral("BOOLEAN_REPRESENTATION"), booleanCombo);
    addOptionWidget(QStringLiteral("DIVIDEDATAFILE"), divideFileCheck);
    addOptionWidget(QStringLiteral("__DM_WZD_DIVIDEDATAFILEPARTSIZE"), partSizeEdit);
    addOptionWidget(QStringLiteral("SKIPEXPORTIFDATAFILESEXIST"), skipExistingCheck);

    startRowLabel = new QLabel;
    rowsCountLabel = new QLabel;
    booleanLabel = new QLabel;
    for (QLabel* label : {startRowLabel, rowsCountLabel, booleanLabel})
        label->setMinimumWidth(130);

    auto* box = new QVBoxLayout;
    box->addWidget(exportDataCheck);
    box->addLayout(indentedRow(startRowLabel, startRowEdit));
    box->addLayout(indentedRow(rowsCountLabel, rowsCountEdit));
    box->addLayout(indentedRow(booleanLabel, booleanCombo));
    auto* grid = new QGridLayout;
    auto* divideRow = new QHBoxLayout;
    divideRow->addWidget(divideFileCheck);
    divideRow->addWidget(partSizeEdit);
    grid->addLayout(divideRow, 0, 1);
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

void TablesDataGeneralGroup::retranslateUi()
{
    exportDataCheck->setText(tr("Export Data"));
    startRowLabel->setText(tr("Start row:"));
    rowsCountLabel->setText(tr("Number of rows:"));
    booleanLabel->setText(tr("Boolean representation:"));
    skipExistingCheck->setText(tr("Skip data export if data files already exist"));
    divideFileCheck->setText(tr("Divide data file into parts of"));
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
