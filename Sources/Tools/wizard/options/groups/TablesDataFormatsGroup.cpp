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

TablesDataFormatsGroup::TablesDataFormatsGroup(QWidget* parent) : OptionGroup(QStringLiteral("Formats"), parent)
{
    useDatetimeFormatCheck = addCheckOption(QStringLiteral("USE_DATETIMEFORMAT"), QT_TR_NOOP("Use datetime format"));
    useDatetimeFormatCheck->setMinimumWidth(135);
    datetimeFormatEdit = addEditOption(QStringLiteral("__DM_WZD_DATETIMEFORMAT"));
    datetimeFormatEdit->setText(tr("YYYY-MM-DD HH24:MI:SS.FFF"));
    fractionCombo = addComboOption(QStringLiteral("DATETIMEFRACTION"));
    fractionCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    useDateFormatCheck = addCheckOption(QStringLiteral("USE_DATEFORMAT"), QT_TR_NOOP("Use date format"));
    dateFormatEdit = addEditOption(QStringLiteral("__DM_WZD_DATEFORMAT"));
    dateFormatEdit->setText(tr("YYYY-MM-DD"));
    useTimeFormatCheck = addCheckOption(QStringLiteral("USE_TIMEFORMAT"), QT_TR_NOOP("Use time format"));
    timeFormatEdit = addEditOption(QStringLiteral("__DM_WZD_TIMEFORMAT"));
    timeFormatEdit->setText(tr("HH24:MI:SS"));
    odbcFloatCheck = addCheckOption(QStringLiteral("ODBCFLOATCONVERSION"), QT_TR_NOOP("Use ODBC float conversion"));
    signSpaceCheck =
        addCheckOption(QStringLiteral("ALLOCATE_SPACE_FOR_SIGN"), QT_TR_NOOP("Allocate space for sign in data file"));
    emptyToNullCheck = addCheckOption(QStringLiteral("EMPTY_STRINGS_TO_NULL"), QT_TR_NOOP("Empty strings to NULL"));
    decimalPointEdit = addEditOption(QStringLiteral("DECIMALPOINT"));

    fractionLabel = addCaption(QT_TR_NOOP("Save datetime fraction"));
    fractionLabel->setMinimumWidth(135);
    decimalPointLabel = addCaption(QT_TR_NOOP("Decimal point"));
    decimalPointLabel->setMinimumWidth(135);
    useDateFormatCheck->setFixedWidth(135);
    useTimeFormatCheck->setFixedWidth(135);

    auto* box = new QVBoxLayout;
    box->addLayout(row({useDatetimeFormatCheck, datetimeFormatEdit}));
    box->addLayout(row({fractionLabel, fractionCombo}));
    box->addLayout(row({useDateFormatCheck, dateFormatEdit}));
    box->addLayout(row({useTimeFormatCheck, timeFormatEdit}));
    box->addWidget(odbcFloatCheck);
    box->addWidget(signSpaceCheck);
    box->addWidget(emptyToNullCheck);
    box->addLayout(row({decimalPointLabel, decimalPointEdit}));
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
