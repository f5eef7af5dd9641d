// The "Formats" group of the Data tab: how values are written into the data
// files. Each of the datetime, date and time patterns applies only while
// its own box is on; the wizard keeps the typed pattern meanwhile.
#pragma once

#include "tabs/OptionGroup.h"

namespace MorvaneDMWzd {

class TablesDataFormatsGroup : public OptionGroup {
    Q_OBJECT
public:
    explicit TablesDataFormatsGroup(QWidget* parent);

    void loadSettings() override;
    void saveSettings() override;
    // Reads the wizard fields "EXPORTDATA" and "TEXTFILESFORMAT", then
    // applies the rules.
    void updateSettingsEffect(QObject* sender) override;
    void applyRules(bool exportData, const QString& fileFormat);

private:
    QLabel* fractionLabel;
    QLabel* decimalPointLabel;
    QCheckBox* useDatetimeFormatCheck;
    QLineEdit* datetimeFormatEdit;
    QComboBox* fractionCombo;
    QCheckBox* useDateFormatCheck;
    QLineEdit* dateFormatEdit;
    QCheckBox* useTimeFormatCheck;
    QLineEdit* timeFormatEdit;
    QCheckBox* odbcFloatCheck;
    QCheckBox* signSpaceCheck;
    QCheckBox* emptyToNullCheck;
    QLineEdit* decimalPointEdit;
};

} // namespace MorvaneDMWzd
