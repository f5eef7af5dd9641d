#include "groups/NamingOptionsGroup.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "groups/WizardAccess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

namespace {

// The one option of the group that its box shows inverted.
const QString kRemovePrefix = QStringLiteral("REMOVE_VARIABLEPREFIX");

OptionManager* store()
{
    return OptionManager::getInstance(QString(), nullptr);
}

QHBoxLayout* row(std::initializer_list<std::pair<QWidget*, int>> items)
{
    auto* box = new QHBoxLayout;
    for (const auto& [widget, stretch] : items) {
        if (widget == nullptr)
            box->addStretch(stretch);
        else
            box->addWidget(widget, stretch);
    }
    return box;
}

} // namespace

QString defaultVariablePrefix(const DB_VERSION_INFO& target)
{
    if (target.dbmsType == VQDB_DB_MSSQL)
        return {};
    if (target.dbmsType == VQDB_DB_SYBASE && target.dbmsSubType == VQDB_SYBASE_IQ)
        return {};
    if (target.dbmsType == VQDB_DB_DB2 && target.dbmsSubType == VQDB_DB2_UDB_FOR_LUW)
        return {};
    return QStringLiteral("v_");
}

NamingOptionsGroup::NamingOptionsGroup(QWidget* parent) : OptionGroup(QStringLiteral("Naming Options"), parent)
{
    firstPositionCheck = new QCheckBox;
    firstPositionCheck->setChecked(true);
    firstPositionEdit = new QLineEdit;
    laterPositionsCheck = new QCheckBox;
    laterPositionsCheck->setChecked(true);
    laterPositionsEdit = new QLineEdit;
    trimCheck = new QCheckBox;
    alphanumOnlyCheck = new QCheckBox;
    reservedWordsCheck = new QCheckBox;
    reservedWordsCombo = new QComboBox;
    reservedWordsCombo->addItems(store()->getComboBoxValues(QStringLiteral("OBJECTNAMEREPLACERESERVEDWORDS")));
    reservedWordsCombo->setEditable(true);
    quoteCombo = new QComboBox;
    quoteCombo->addItems(store()->getComboBoxValues(QStringLiteral("QUOTE_IDENTIFIERS")));
    variablePrefixCheck = new QCheckBox;
    variablePrefixCheck->setChecked(true);
    variablePrefixEdit = new QLineEdit;
    ansiQuotedCombo = new QComboBox;
    ansiQuotedCombo->addItems(store()->getComboBoxValues(QStringLiteral("ANSIQUOTEDIDENTIFIERS")));
    systemColumnNamesCheck = new QCheckBox;

    addOptionWidget(QStringLiteral("OBJECTNAMEREMOVENOTALLOWEDCHARSINFIRSTPOSITION"), firstPositionCheck);
    addOptionWidget(QStringLiteral("OBJECTNAMEREMOVENOTALLOWEDCHARS"), laterPositionsCheck);
    addOptionWidget(QStringLiteral("OBJECTNAMENOTALLOWEDCHARACTERSINFIRSTPOSITION_WZD"), firstPositionEdit);
    addOptionWidget(QStringLiteral("OBJECTNAMENOTALLOWEDCHARSINSUBSEQUENTPOSITION_WZD"), laterPositionsEdit);
    addOptionWidget(QStringLiteral("OBJECTNAMETRIMNAMESEXCEEDINGMAXLEN"), trimCheck);
    addOptionWidget(QStringLiteral("OBJECTNAMETRIMRULEALPHANUMONLY"), alphanumOnlyCheck);
    addOptionWidget(QStringLiteral("OBJECTNAMEREPLACERESERVEDWORDS_WZD"), reservedWordsCheck);
    addOptionWidget(QStringLiteral("OBJECTNAMEREPLACERESERVEDWORDS"), reservedWordsCombo);
    addOptionWidget(QStringLiteral("QUOTE_IDENTIFIERS"), quoteCombo);
    addOptionWidget(kRemovePrefix, variablePrefixCheck);
    addOptionWidget(QStringLiteral("__DM_WZD_VARIABLE_PREFIX"), variablePrefixEdit);
    addOptionWidget(QStringLiteral("ANSIQUOTEDIDENTIFIERS"), ansiQuotedCombo);
    addOptionWidget(QStringLiteral("USE_SYSTEM_COLUMN_NAME"), systemColumnNamesCheck);

    replaceLabel = new QLabel;
    quoteLabel = new QLabel;
    ansiLabel = new QLabel;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             replaceLabel, quoteLabel, ansiLabel, firstPositionCheck, laterPositionsCheck, firstPositionEdit,
             laterPositionsEdit, trimCheck, alphanumOnlyCheck, reservedWordsCheck, reservedWordsCombo, quoteCombo,
             variablePrefixCheck, variablePrefixEdit, ansiQuotedCombo, systemColumnNamesCheck}) {
        widget->setMinimumHeight(16);
        widget->setMaximumHeight(24);
    }

    auto* box = new QVBoxLayout;
    box->addWidget(replaceLabel);
    box->addLayout(row({{nullptr, 1}, {firstPositionCheck, 7}, {firstPositionEdit, 8}}));
    box->addLayout(row({{nullptr, 1}, {laterPositionsCheck, 7}, {laterPositionsEdit, 8}}));
    box->addWidget(trimCheck);
    box->addLayout(row({{nullptr, 1}, {alphanumOnlyCheck, 15}}));
    box->addLayout(row({{reservedWordsCheck, 1}, {reservedWordsCombo, 1}}));
    box->addLayout(row({{quoteLabel, 1}, {quoteCombo, 1}}));
    box->addLayout(row({{ansiLabel, 1}, {ansiQuotedCombo, 1}}));
    box->addLayout(row({{variablePrefixCheck, 1}, {variablePrefixEdit, 1}}));
    box->addWidget(systemColumnNamesCheck);
    box->addStretch();
    setLayout(box);
    retranslateUi();
}

void NamingOptionsGroup::updateSettingsEffect(QObject* sender)
{
    Q_UNUSED(sender);
    laterPositionsEdit->setEnabled(laterPositionsCheck->isChecked());
    firstPositionEdit->setEnabled(firstPositionCheck->isChecked());
    variablePrefixEdit->setEnabled(variablePrefixCheck->isChecked());
}

void NamingOptionsGroup::retranslateUi()
{
    firstPositionCheck->setText(tr("at first position"));
    laterPositionsCheck->setText(tr("in subsequent positions"));
    trimCheck->setText(tr("Trim object names exceeding max length"));
    alphanumOnlyCheck->setText(tr("Keep alphanumeric characters only"));
    reservedWordsCheck->setText(tr("Replace reserved words"));
    variablePrefixCheck->setText(tr("Use variable prefix"));
    systemColumnNamesCheck->setText(tr("Use system column names"));
    replaceLabel->setText(tr("Replace not allowed characters with"));
    quoteLabel->setText(tr("Quote identifiers"));
    ansiLabel->setText(tr("ANSI quoted identifier"));
}

void NamingOptionsGroup::loadSettings()
{
    loadEditors({kRemovePrefix});
    // The box asks the opposite of the option: "use" against "remove".
    variablePrefixCheck->setChecked(!accessories::textToBool(store()->getOptionValue(kRemovePrefix, QString())));
}

void NamingOptionsGroup::saveSettings()
{
    saveEditors({kRemovePrefix});
    OptionManager* options = store();
    options->setOptionValue(kRemovePrefix, accessories::boolToTF(!variablePrefixCheck->isChecked()));
    // What the converter reads: each text only while its box is on.
    options->setOptionValue(QStringLiteral("VARIABLE_PREFIX"),
                            variablePrefixCheck->isChecked() ? variablePrefixEdit->text() : QString());
    options->setOptionValue(QStringLiteral("OBJECTNAMENOTALLOWEDCHARACTERSINFIRSTPOSITION"),
                            firstPositionCheck->isChecked() ? firstPositionEdit->text() : QString());
    options->setOptionValue(QStringLiteral("OBJECTNAMENOTALLOWEDCHARACTERS"),
                            laterPositionsCheck->isChecked() ? laterPositionsEdit->text() : QString());
}

void NamingOptionsGroup::onTargetDirectionChanged()
{
    applyTargetDirection(groups::wizardTarget());
}

// The prefix edit is the page's field "__DM_WZD_VARIABLE_PREFIX": reading
// and setting the edit is reading and setting the field.
void NamingOptionsGroup::applyTargetDirection(const DB_VERSION_INFO& target)
{
    if (!variablePrefixEdit->text().isEmpty())
        return;
    variablePrefixEdit->setText(defaultVariablePrefix(target));
}

} // namespace MorvaneDMWzd
