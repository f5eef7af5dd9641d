// What the converter generates for tables besides their definitions: DDL at
// all, Oracle identity columns, references to selected tables only, DROP
// INDEX and DROP TABLE (the latter the drop switch of this group, so it
// follows the master DROP switch), cascading constraints on DROP TABLE for
// the targets that have it, key indexes, statistics, special columns,
// replication scripts and excluded columns.
#pragma once

#include "groups/ObjectDropStatementOptionGroup.h"

#include "dbms/DBMSTypes.h"

namespace MorvaneDMWzd {

class GenerationOptionsGroup : public ObjectDropStatementOptionGroup {
    Q_OBJECT
public:
    explicit GenerationOptionsGroup(QWidget* parent);

    void loadSettings() override;
    void saveSettings() override;
    void onTargetComboItemChanged();

public slots:
    void updateSettingsEffect(QObject* sender) override;

protected:
    // The target chosen in the wizard; an unknown target without a wizard.
    virtual DB_VERSION_INFO targetVersion() const;

private:
    QCheckBox* cascade;
    QCheckBox* generateDdl;
    QComboBox* identity;
    QLabel* identityLabel;
    QCheckBox* fkSelectedOnly;
    QCheckBox* dropIndex;
    QCheckBox* keyIndexes;
    QCheckBox* statistics;
    QCheckBox* removeSpecial;
    QCheckBox* replication;
    QLineEdit* excluded;
    QLabel* excludedLabel;
};

// Whether DROP TABLE can cascade the referential constraints on the target.
bool targetCascadesDropTable(const DB_VERSION_INFO& target);

} // namespace MorvaneDMWzd
