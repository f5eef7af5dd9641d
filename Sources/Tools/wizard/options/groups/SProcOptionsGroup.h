// Options of stored procedures and functions: the return status as an out
// parameter, temporary tables made permanent, the cursor type of result
// sets, one package for all routines, and the DROP switches of functions
// and procedures, which follow the master DROP switch.
#pragma once

#include "tabs/OptionGroup.h"

namespace MorvaneDMWzd {

class SProcOptionsGroup : public OptionGroup {
    Q_OBJECT
public:
    explicit SProcOptionsGroup(QWidget* parent);

    void loadSettings() override;
    void saveSettings() override;
    void updateSettingsEffect(QObject* sender) override;

private:
    QLabel* returnStatusLabel;
    QLabel* resultSetLabel;
    QComboBox* returnStatus;
    // Shown for completeness of the converter's choices; no option backs it.
    QCheckBox* globalVariables;
    QCheckBox* temporaryTables;
    QLineEdit* resultSetName;
    QCheckBox* onePackage;
    QCheckBox* dropFunctions;
    QCheckBox* dropProcedures;
};

} // namespace MorvaneDMWzd
