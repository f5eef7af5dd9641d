// Settings common to every generated SQL script: the master DROP switch the
// drop-statement groups follow, the removal and replacement of schema names
// (also set at once on the schema nodes of the source model, which the
// object page's names come from) and the converter's trace mode.
#pragma once

#include "tabs/OptionGroup.h"

namespace MorvaneDMWzd {

class DMDatabase;

class SQLScriptsGroup : public OptionGroup {
    Q_OBJECT
public:
    explicit SQLScriptsGroup(QWidget* parent);

    void loadSettings() override;
    void saveSettings() override;
    void updateSettingsEffect(QObject*) override {}
    void onTargetDirectionChanged() override;
    void onTargetComboItemChanged() {}

private:
    void onOmitSchemaChanged(const QString& text);
    void onSchemaNameEdited();

    QCheckBox* dropStatements;
    QComboBox* omitSchema;
    QLineEdit* schemaName;
    QCheckBox* traceMode;
    QLabel* omitLabel;
    QLabel* schemaLabel;
};

// The database node the wizard's connector holds for the selection, or null
// (no connector, or no source read yet).
DMDatabase* connectorDatabase();

} // namespace MorvaneDMWzd
