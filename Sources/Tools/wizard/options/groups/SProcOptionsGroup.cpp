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

SProcOptionsGroup::SProcOptionsGroup(QWidget* parent) : OptionGroup("SP and Function Options", parent)
{
    returnStatus = addComboOption("CONVERT_SP_RETSTATUS_OUTPARAM");
    temporaryTables = addCheckOption("CONVERT_TEMPORARY_TABLES_TO_PERMANENT_TABLES");
    resultSetName = addEditOption("REFCUR_NAME_FOR_RESULT_SETS");
    onePackage = addCheckOption("CONVERT_ALL_SP_TO_PACKAGE");
    globalVariables = new QCheckBox;
    globalVariables->setEnabled(false);
    dropProcedures = new QCheckBox;
    dropFunctions = new QCheckBox;

    returnStatusLabel = new QLabel;
    resultSetLabel = new QLabel;
    auto* layout = new QVBoxLayout;
    layout->addLayout(row({returnStatusLabel, returnStatus}));
    layout->addWidget(globalVariables);
    layout->addWidget(temporaryTables);
    layout->addLayout(row({resultSetLabel, resultSetName}));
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
    auto value = [](const char* name) { return store()->getOptionValue(QString::fromLatin1(name), QString()); };
    dropFunctions->setChecked(accessories::textToBool(value("GENERATE_DROP_FUNCTIONS_STATEMENT")));
    dropProcedures->setChecked(accessories::textToBool(value("GENERATE_DROP_PROCEDURES_STATEMENT")));
}

void SProcOptionsGroup::saveSettings()
{
    saveEditors();
    auto tf = [](QCheckBox* box) { return accessories::boolToTF(box->isChecked()); };
    store()->setOptionValue("GENERATE_DROP_FUNCTIONS_STATEMENT", tf(dropFunctions));
    store()->setOptionValue("GENERATE_DROP_PROCEDURES_STATEMENT", tf(dropProcedures));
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
