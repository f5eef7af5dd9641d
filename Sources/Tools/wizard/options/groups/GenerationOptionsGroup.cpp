#include "groups/GenerationOptionsGroup.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "shell/DMWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

namespace {

const QString kKeyIndexes = QStringLiteral("GENERATEPKUNIQUEINDEXES");

} // namespace

bool targetCascadesDropTable(const DB_VERSION_INFO& target)
{
    switch (target.dbmsType) {
    case VQDB_DB_ORA:
    case VQDB_DB_MSSQL:
    case VQDB_DB_POSTGRESQL:
    case VQDB_DB_ENTERPRISEDB:
    case VQDB_DB_GREENPLUM:
    case VQDB_DB_NETEZZA:
    case VQDB_DB_VPOSTGRES:
    case VQDB_DB_MARIADB:
        return true;
    case VQDB_DB_MySQL:
        // The wizard names MariaDB as MySQL of its MariaDB subtype.
        return target.dbmsSubType == 1;
    default:
        return false;
    }
}

GenerationOptionsGroup::GenerationOptionsGroup(QWidget* parent)
    : ObjectDropStatementOptionGroup("GENERATEDROPTABLESTATEMENT", "Generation", parent)
{
    // The drop switch is one row among this group's own: take it and the
    // base's stretch out of the base's layout.
    layout->removeWidget(checkBox);
    checkBox->setParent(nullptr);
    if (layout->count() > 0 && layout->itemAt(0)->spacerItem())
        delete layout->takeAt(0);

    captioned(checkBox, QT_TR_NOOP("Generate the DROP TABLE statement"));
    generateDdl = addCheckOption("EXPORTDDL", QT_TR_NOOP("Generate DDL"));
    fkSelectedOnly =
        addCheckOption("GENERATE_FK_TO_SELECTED_TABLES_ONLY", QT_TR_NOOP("Export references to selected tables only"));
    dropIndex = addCheckOption("GENERATEDROPINDEXSTATEMENT", QT_TR_NOOP("Generate the DROP INDEX statement"));
    identity = addComboOption("TDB_ORACLE_GENERATE_AUTO_INCREMENT_COLUMN");
    keyIndexes = addCheckOption(kKeyIndexes, QT_TR_NOOP("Generate index on primary keys and unique constraints"));
    statistics =
        addCheckOption("GENERATESTATISTICSSTATEMENTS", QT_TR_NOOP("Generate statistics statements on tables"));
    removeSpecial = addCheckOption("REMOVESPECIALCOLUMNS", QT_TR_NOOP("Remove columns with special data types"));
    replication = addCheckOption("REPLICATION_CONVERT", QT_TR_NOOP("Generate replication scripts"));
    excluded = addEditOption("EXCLUDEDCOLUMNS");
    cascade =
        addCheckOption("DROP_TABLE_CASCADE_CONSTRAINTS", QT_TR_NOOP("Cascade referential integrity constraints"));
    identityLabel = addCaption(QT_TR_NOOP("Generate identity columns"));
    excludedLabel = addCaption(QT_TR_NOOP("Exclude columns"));

    layout->addWidget(generateDdl);
    layout->addLayout(row({identityLabel, identity}, 20));
    layout->addLayout(row({fkSelectedOnly}, 20));
    layout->addLayout(row({dropIndex}, 20));
    layout->addLayout(row({checkBox}, 20));
    layout->addLayout(row({cascade}, 40));
    layout->addLayout(row({keyIndexes}, 20));
    layout->addLayout(row({statistics}, 20));
    layout->addLayout(row({removeSpecial}, 20));
    layout->addLayout(row({replication}, 20));
    layout->addLayout(row({excludedLabel, excluded}, 20));
    layout->addStretch();
    retranslateUi();
}

DB_VERSION_INFO GenerationOptionsGroup::targetVersion() const
{
    DMWizard* wizard = DMWizard::instance();
    if (!wizard)
        return {};
    try {
        return wizard->targetDbVersion();
    } catch (const Vqe::MorvaneError&) {
        return {};
    }
}

void GenerationOptionsGroup::updateSettingsEffect(QObject* sender)
{
    ObjectDropStatementOptionGroup::updateSettingsEffect(sender);
    const bool ddl = generateDdl->isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(identity), static_cast<QWidget*>(identityLabel),
                            static_cast<QWidget*>(fkSelectedOnly), static_cast<QWidget*>(dropIndex),
                            static_cast<QWidget*>(checkBox), static_cast<QWidget*>(keyIndexes),
                            static_cast<QWidget*>(statistics), static_cast<QWidget*>(removeSpecial)})
        widget->setEnabled(ddl);

    const bool cascadeOffered = ddl && checkBox->isChecked() && targetCascadesDropTable(targetVersion());
    if (!cascadeOffered) {
        cascade->setEnabled(false);
        cascade->setChecked(false);
        return;
    }
    // The catalogue default is offered when the row becomes available; a
    // box the user cleared while it was available stays cleared over later
    // changes elsewhere on the page.
    if (!cascade->isEnabled()) {
        cascade->setEnabled(true);
        WzdOption* option = store()->getOption("DROP_TABLE_CASCADE_CONSTRAINTS");
        cascade->setChecked(option && accessories::textToBool(option->defaultValue));
    }
}

void GenerationOptionsGroup::onTargetComboItemChanged()
{
    const DB_VERSION_INFO target = targetVersion();
    const bool shown = target.dbmsType == VQDB_DB_ORA && (target.majorVersion == -1 || target.majorVersion > 11);
    identity->setVisible(shown);
    identityLabel->setVisible(shown);
}

void GenerationOptionsGroup::loadSettings()
{
    loadSwitch();
    // The key indexes are "ALWAYS" or "No".
    loadEditors({optionName, kKeyIndexes});
    keyIndexes->setChecked(store()->getOptionValue(kKeyIndexes, QString()).toUpper() == QLatin1String("ALWAYS"));
}

void GenerationOptionsGroup::saveSettings()
{
    saveSwitch();
    saveEditors({optionName, kKeyIndexes});
    store()->setOptionValue(kKeyIndexes, keyIndexes->isChecked() ? "ALWAYS" : "No");
}

} // namespace MorvaneDMWzd
