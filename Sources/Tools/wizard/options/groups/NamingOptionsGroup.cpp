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

QHBoxLayout* stretchedRow(std::initializer_list<std::pair<QWidget*, int>> items)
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
    firstPositionCheck =
        addCheckOption(QStringLiteral("OBJECTNAMEREMOVENOTALLOWEDCHARSINFIRSTPOSITION"), QT_TR_NOOP("at first position"));
    firstPositionCheck->setChecked(true);
    laterPositionsCheck =
        addCheckOption(QStringLiteral("OBJECTNAMEREMOVENOTALLOWEDCHARS"), QT_TR_NOOP("in subsequent positions"));
    laterPositionsCheck->setChecked(true);
    firstPositionEdit = addEditOption(QStringLiteral("OBJECTNAMENOTALLOWEDCHARACTERSINFIRSTPOSITION_WZD"));
    laterPositionsEdit = addEditOption(QStringLiteral("OBJECTNAMENOTALLOWEDCHARSINSUBSEQUENTPOSITION_WZD"));
    trimCheck = addCheckOption(QStringLiteral("OBJECTNAMETRIMNAMESEXCEEDINGMAXLEN"),
                               QT_TR_NOOP("Trim object names exceeding max length"));
    alphanumOnlyCheck =
        addCheckOption(QStringLiteral("OBJECTNAMETRIMRULEALPHANUMONLY"), QT_TR_NOOP("Keep alphanumeric characters only"));
    reservedWordsCheck =
        addCheckOption(QStringLiteral("OBJECTNAMEREPLACERESERVEDWORDS_WZD"), QT_TR_NOOP("Replace reserved words"));
    reservedWordsCombo = addComboOption(QStringLiteral("OBJECTNAMEREPLACERESERVEDWORDS"));
    reservedWordsCombo->setEditable(true);
    quoteCombo = addComboOption(QStringLiteral("QUOTE_IDENTIFIERS"));
    variablePrefixCheck = addCheckOption(kRemovePrefix, QT_TR_NOOP("Use variable prefix"));
    variablePrefixCheck->setChecked(true);
    variablePrefixEdit = addEditOption(QStringLiteral("__DM_WZD_VARIABLE_PREFIX"));
    ansiQuotedCombo = addComboOption(QStringLiteral("ANSIQUOTEDIDENTIFIERS"));
    systemColumnNamesCheck =
        addCheckOption(QStringLiteral("USE_SYSTEM_COLUMN_NAME"), QT_TR_NOOP("Use system column names"));

    replaceLabel = addCaption(QT_TR_NOOP("Replace not allowed characters with"));
    quoteLabel = addCaption(QT_TR_NOOP("Quote identifiers"));
    ansiLabel = addCaption(QT_TR_NOOP("ANSI quoted identifier"));
    for (QWidget* widget : std::initializer_list<QWidget*>{
             replaceLabel, quoteLabel, ansiLabel, firstPositionCheck, laterPositionsCheck, firstPositionEdit,
             laterPositionsEdit, trimCheck, alphanumOnlyCheck, reservedWordsCheck, reservedWordsCombo, quoteCombo,
             variablePrefixCheck, variablePrefixEdit, ansiQuotedCombo, systemColumnNamesCheck}) {
        widget->setMinimumHeight(16);
        widget->setMaximumHeight(24);
    }

    auto* box = new QVBoxLayout;
    box->addWidget(replaceLabel);
    box->addLayout(stretchedRow({{nullptr, 1}, {firstPositionCheck, 7}, {firstPositionEdit, 8}}));
    box->addLayout(stretchedRow({{nullptr, 1}, {laterPositionsCheck, 7}, {laterPositionsEdit, 8}}));
    box->addWidget(trimCheck);
    box->addLayout(stretchedRow({{nullptr, 1}, {alphanumOnlyCheck, 15}}));
    box->addLayout(stretchedRow({{reservedWordsCheck, 1}, {reservedWordsCombo, 1}}));
    box->addLayout(stretchedRow({{quoteLabel, 1}, {quoteCombo, 1}}));
    box->addLayout(stretchedRow({{ansiLabel, 1}, {ansiQuotedCombo, 1}}));
    box->addLayout(stretchedRow({{variablePrefixCheck, 1}, {variablePrefixEdit, 1}}));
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
