// The "General" group of the Data tab: whether table data is exported at
// all (the tab's master switch), the row range, the boolean form in the data
// files, dividing a data file into parts, and skipping tables whose data
// files exist already.
#pragma once

#include "tabs/OptionGroup.h"

namespace MorvaneDMWzd {

class TablesDataGeneralGroup : public OptionGroup {
    Q_OBJECT
public:
    explicit TablesDataGeneralGroup(QWidget* parent);

    void loadSettings() override;
    void saveSettings() override;
    void updateSettingsEffect(QObject* sender) override;

    // The part-size edit is usable exactly while dividing is on.
    void updateDataSizeEditState();

private:
    void onExportDataClicked(bool checked);

    QLabel* startRowLabel;
    QLabel* rowsCountLabel;
    QLabel* booleanLabel;
    QCheckBox* exportDataCheck;
    QLineEdit* startRowEdit;
    QLineEdit* rowsCountEdit;
    QComboBox* booleanCombo;
    QCheckBox* skipExistingCheck;
    QCheckBox* divideFileCheck;
    QLineEdit* partSizeEdit;
};

} // namespace MorvaneDMWzd
