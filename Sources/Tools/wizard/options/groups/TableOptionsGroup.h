// The "Table Options" group: column name case, constraint names, defaults,
// identity columns, NOT NULL, CHECK and UNIQUE constraints, cascading
// actions, which indexes are converted, and the order in which the import
// script loads data, constraints and indexes.
#pragma once

#include "tabs/OptionGroup.h"

#include <QMap>
#include <QString>

namespace MorvaneDMWzd {

// Import-order name to its description, for all groups of the process;
// refilled in the current language on every construction and retranslation.
extern QMap<QString, QString> m_dynamicTextsMap;

class TableOptionsGroup : public OptionGroup {
    Q_OBJECT
public:
    explicit TableOptionsGroup(QWidget* parent);

    void retranslateUi() override;
    void loadSettings() override;
    void saveSettings() override;

    void refillDynamicTexts();
    // Shows the description of a known import-order name; any other text
    // leaves the label as it is.
    void changeSequenceLabelText(const QString& name);

    QLabel* importOrderDescription() const { return descriptionLabel; }

private:
    QLabel* indexesLabel;
    QLabel* importOrderLabel;
    QLabel* descriptionLabel;
    QCheckBox* changeCaseCheck;
    QComboBox* columnCaseCombo;
    QCheckBox* constraintNamesCheck;
    QCheckBox* defaultsCheck;
    QCheckBox* identityCheck;
    QCheckBox* pkNotNullCheck;
    QCheckBox* removeNotNullCheck;
    QCheckBox* checkConstraintsCheck;
    QCheckBox* uniqueConstraintsCheck;
    QCheckBox* cascadeNoActionCheck;
    QComboBox* indexesCombo;
    QComboBox* importOrderCombo;
};

} // namespace MorvaneDMWzd
