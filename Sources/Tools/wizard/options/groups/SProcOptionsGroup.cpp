#include "groups/SProcOptionsGroup.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "groups/ObjectDropStatementOptionGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

namespace {

OptionManager* options()
{
    return OptionManager::getInstance(QString(), nullptr);
}

} // namespace

SProcOptionsGroup::SProcOptionsGroup(QWidget* parent) : OptionGroup("SP and Function Options", parent)
{
    returnStatus = new QComboBox;
    returnStatus->addItems(options()->getComboBoxValues("CONVERT_SP_RETSTATUS_OUTPARAM"));
    globalVariables = new QCheckBox;
    globalVariables->setEnabled(false);
    temporaryTables = new QCheckBox;
    resultSetName = new QLineEdit;
    onePackage = new QCheckBox;
    dropProcedures = new QCheckBox;
    dropFunctions = new QCheckBox;

    addOptionWidget("CONVERT_SP_RETSTATUS_OUTPARAM", returnStatus);
    addOptionWidget("CONVERT_TEMPORARY_TABLES_TO_PERMANENT_TABLES", temporaryTables);
    addOptionWidget("REFCUR_NAME_FOR_RESULT_SETS", resultSetName);
    addOptionWidget("CONVERT_ALL_SP_TO_PACKAGE", onePackage);

    returnStatusLabel = new QLabel;
    resultSetLabel = new QLabel;
    auto* layout = new QVBoxLayout;
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(returnStatusLabel);
    statusRow->addWidget(returnStatus);
    layout->addLayout(statusRow);
    layout->addWidget(globalVariables);
    layout->addWidget(temporaryTables);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(resultSetLabel);
    nameRow->addWidget(resultSetName);
    layout->addLayout(nameRow);
    layout->addWidget(onePackage);
    layout->addWidget(dropFunctions);
    layout->addWidget(dropProcedures);
    layout->addStretch(0);
    setLayout(layout);
    retranslateUi();
}

void SProcOptionsGroup::retranslateUi()
{
    returnStatusLabel->setText(tr("Convert procedures return status to out parameter"));
    resultSetLabel->setText(tr("Refcur name for result sets:"));
    globalVariables->setText(tr("Convert global variables to local"));
    temporaryTables->setText(tr("Convert temporary tables to permanent tables"));
    onePackage->setText(tr("Convert all procedures and functions to one package"));
    dropFunctions->setText(tr("Generate the DROP FUNCTIONS statement"));
    dropProcedures->setText(tr("Generate the DROP STORED PROCEDURES statement"));
}

void SProcOptionsGroup::loadSettings()
{
    loadEditors();
    OptionManager* store = options();
    auto value = [store](const char* name) { return store->getOptionValue(QString::fromLatin1(name), QString()); };
    dropFunctions->setChecked(accessories::textToBool(value("GENERATE_DROP_FUNCTIONS_STATEMENT")));
    dropProcedures->setChecked(accessories::textToBool(value("GENERATE_DROP_PROCEDURES_STATEMENT")));
}

void SProcOptionsGroup::saveSettings()
{
    saveEditors();
    OptionManager* store = options();
    auto tf = [](QCheckBox* box) { return accessories::boolToTF(box->isChecked()); };
    store->setOptionValue("GENERATE_DROP_FUNCTIONS_STATEMENT", tf(dropFunctions));
    store->setOptionValue("GENERATE_DROP_PROCEDURES_STATEMENT", tf(dropProcedures));
}

void SProcOptionsGroup::updateSettingsEffect(QObject* sender)
{
    bool checked = false;
    if (!isMasterDropSwitch(sender, checked))
        return;
    dropFunctions->setChecked(checked);
    dropProcedures->setChecked(checked);
}

} // namespace MorvaneDMWzd
