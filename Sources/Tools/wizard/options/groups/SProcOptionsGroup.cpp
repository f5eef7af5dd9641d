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
    temporaryTables = addCheckOption("CONVERT_TEMPORARY_TABLES_TO_PERMANENT_TABLES",
                                     QT_TR_NOOP("Convert temporary tables to permanent tables"));
    resultSetName = addEditOption("REFCUR_NAME_FOR_RESULT_SETS");
    onePackage = addCheckOption("CONVERT_ALL_SP_TO_PACKAGE",
                                QT_TR_NOOP("Convert all procedures and functions to one package"));
    globalVariables = captioned(new QCheckBox, QT_TR_NOOP("Convert global variables to local"));
    globalVariables->setEnabled(false);
    dropProcedures = captioned(new QCheckBox, QT_TR_NOOP("Generate the DROP STORED PROCEDURES statement"));
    dropFunctions = captioned(new QCheckBox, QT_TR_NOOP("Generate the DROP FUNCTIONS statement"));

    returnStatusLabel = addCaption(QT_TR_NOOP("Convert procedures return status to out parameter"));
    resultSetLabel = addCaption(QT_TR_NOOP("Refcur name for result sets:"));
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
