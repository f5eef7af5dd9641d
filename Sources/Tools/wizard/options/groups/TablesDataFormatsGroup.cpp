#include "groups/TablesDataFormatsGroup.h"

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

OptionManager* store()
{
    return OptionManager::getInstance(QString(), nullptr);
}

QHBoxLayout* row(QWidget* first, QWidget* second)
{
    auto* box = new QHBoxLayout;
    box->addWidget(first);
    box->addWidget(second);
    return box;
}

} // namespace

TablesDataFormatsGroup::TablesDataFormatsGroup(QWidget* parent) : OptionGroup(QStringLiteral("Formats"), parent)
{
    useDatetimeFormatCheck = new QCheckBox;
    useDatetimeFormatCheck->setMinimumWidth(135);
    datetimeFormatEdit = new QLineEdit(tr("YYYY-MM-DD HH24:MI:SS.FFF"));
    fractionCombo = new QComboBox;
    fractionCombo->addItems(store()->getComboBoxValues(QStringLiteral("DATETIMEFRACTION")));
    fractionCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    useDateFormatCheck = new QCheckBox;
    dateFormatEdit = new QLineEdit(tr("YYYY-MM-DD"));
    useTimeFormatCheck = new QCheckBox;
    timeFormatEdit = new QLineEdit(tr("HH24:MI:SS"));
    odbcFloatCheck = new QCheckBox;
    signSpaceCheck = new QCheckBox;
    emptyToNullCheck = new QCheckBox;
    decimalPointEdit = new QLineEdit;

    addOptionWidget(QStringLiteral("USE_DATETIMEFORMAT"), useDatetimeFormatCheck);
    addOptionWidget(QStringLiteral("__DM_WZD_DATETIMEFORMAT"), datetimeFormatEdit);
    addOptionWidget(QStringLiteral("DATETIMEFRACTION"), fractionCombo);
    addOptionWidget(QStringLiteral("USE_DATEFORMAT"), useDateFormatCheck);
    addOptionWidget(QStringLiteral("__DM_WZD_DATEFORMAT"), dateFormatEdit);
    addOptionWidget(QStringLiteral("USE_TIMEFORMAT"), useTimeFormatCheck);
    addOptionWidget(QStringLiteral("__DM_WZD_TIMEFORMAT"), timeFormatEdit);
    addOptionWidget(QStringLiteral("ODBCFLOATCONVERSION"), odbcFloatCheck);
    addOptionWidget(QStringLiteral("ALLOCATE_SPACE_FOR_SIGN"), signSpaceCheck);
    addOptionWidget(QStringLiteral("EMPTY_STRINGS_TO_NULL"), emptyToNullCheck);
    addOptionWidget(QStringLiteral("DECIMALPOINT"), decimalPointEdit);

    fractionLabel = new QLabel;
    fractionLabel->setMinimumWidth(135);
    decimalPointLabel = new QLabel;
    decimalPointLabel->setMinimumWidth(135);
    useDateFormatCheck->setFixedWidth(135);
    useTimeFormatCheck->setFixedWidth(135);

    auto* box = new QVBoxLayout;
    box->addLayout(row(useDatetimeFormatCheck, datetimeFormatEdit));
    box->addLayout(row(fractionLabel, fractionCombo));
    box->addLayout(row(useDateFormatCheck, dateFormatEdit));
    box->addLayout(row(useTimeFormatCheck, timeFormatEdit));
    box->addWidget(odbcFloatCheck);
    box->addWidget(signSpaceCheck);
    box->addWidget(emptyToNullCheck);
    box->addLayout(row(decimalPointLabel, decimalPointEdit));
    box->addStretch();

    // Each pattern field is usable exactly while its box is on, whether the
    // user or loading sets the box.
    const std::pair<QCheckBox*, QLineEdit*> pairs[] = {{useDatetimeFormatCheck, datetimeFormatEdit},
                                                       {useDateFormatCheck, dateFormatEdit},
                                                       {useTimeFormatCheck, timeFormatEdit}};
    for (const auto& [check, edit] : pairs) {
        connect(check, &QCheckBox::toggled, edit, &QLineEdit::setEnabled);
        QCheckBox* source = check;
        QLineEdit* field = edit;
        connect(check, &QCheckBox::clicked, edit, [source, field](bool) { field->setEnabled(source->isChecked()); });
    }
    for (QCheckBox* check : {useDatetimeFormatCheck, useDateFormatCheck, useTimeFormatCheck})
        emit check->clicked(false);

    setLayout(box);
    retranslateUi();
}

void TablesDataFormatsGroup::retranslateUi()
{
    useDatetimeFormatCheck->setText(tr("Use datetime format"));
    useDateFormatCheck->setText(tr("Use date format"));
    useTimeFormatCheck->setText(tr("Use time format"));
    odbcFloatCheck->setText(tr("Use ODBC float conversion"));
    signSpaceCheck->setText(tr("Allocate space for sign in data file"));
    emptyToNullCheck->setText(tr("Empty strings to NULL"));
    fractionLabel->setText(tr("Save datetime fraction"));
    decimalPointLabel->setText(tr("Decimal point"));
}

void TablesDataFormatsGroup::loadSettings()
{
    loadEditors();
}

void TablesDataFormatsGroup::saveSettings()
{
    saveEditors();
    OptionManager* options = store();
    // The converter's patterns carry a pattern only while its box is on.
    options->setOptionValue(QStringLiteral("DATETIMEFORMAT"),
                            useDatetimeFormatCheck->isChecked() ? datetimeFormatEdit->text() : QString());
    options->setOptionValue(QStringLiteral("DATEFORMAT"),
                            useDateFormatCheck->isChecked() ? dateFormatEdit->text() : QString());
    options->setOptionValue(QStringLiteral("TIMEFORMAT"),
                            useTimeFormatCheck->isChecked() ? timeFormatEdit->text() : QString());
}

void TablesDataFormatsGroup::applyRules(bool exportData, const QString& fileFormat)
{
    signSpaceCheck->setEnabled(fileFormat == QLatin1String("Fixed length"));
    setEnabled(exportData);
}

void TablesDataFormatsGroup::updateSettingsEffect(QObject* sender)
{
    Q_UNUSED(sender);
    applyRules(groups::wizardField(QStringLiteral("EXPORTDATA")).toBool(),
               groups::wizardField(QStringLiteral("TEXTFILESFORMAT")).toString());
}

} // namespace MorvaneDMWzd
