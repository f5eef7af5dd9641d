// The "Naming Options" group: how the converter forms target identifiers
// (replacement of characters the target does not allow, trimming of long
// names, reserved words, quoting, the variable prefix, system column names).
// Three options the converter reads are derived from a box and an edit each.
#pragma once

#include "tabs/OptionGroup.h"

#include "dbms/DBMSTypes.h"

namespace MorvaneDMWzd {

// The variable prefix a target starts with when none was given: none for
// SQL Server, Sybase IQ and DB2 for Linux, Unix and Windows.
QString defaultVariablePrefix(const DB_VERSION_INFO& target);

class NamingOptionsGroup : public OptionGroup {
    Q_OBJECT
public:
    explicit NamingOptionsGroup(QWidget* parent);

    void loadSettings() override;
    void saveSettings() override;
    void updateSettingsEffect(QObject* sender) override;
    void onTargetDirectionChanged() override;
    // An empty prefix field takes the target's default prefix; a prefix the
    // user or the options file gave stays.
    void applyTargetDirection(const DB_VERSION_INFO& target);

private:
    QLabel* replaceLabel;
    QLabel* quoteLabel;
    QLabel* ansiLabel;
    QCheckBox* firstPositionCheck;
    QCheckBox* laterPositionsCheck;
    QLineEdit* firstPositionEdit;
    QLineEdit* laterPositionsEdit;
    QCheckBox* trimCheck;
    QCheckBox* alphanumOnlyCheck;
    QCheckBox* reservedWordsCheck;
    QComboBox* reservedWordsCombo;
    QComboBox* quoteCombo;
    QCheckBox* variablePrefixCheck;
    QLineEdit* variablePrefixEdit;
    QComboBox* ansiQuotedCombo;
    QCheckBox* systemColumnNamesCheck;
};

} // namespace MorvaneDMWzd
