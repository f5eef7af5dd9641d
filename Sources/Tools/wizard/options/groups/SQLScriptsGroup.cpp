#include "groups/SQLScriptsGroup.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "connector/DBConnector.h"
#include "groups/ObjectDropStatementOptionGroup.h"
#include "model/DMDatabase.h"
#include "shell/DMWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

DMDatabase* connectorDatabase()
{
    try {
        return DMWizard::dbConnector()->selectedDatabase;
    } catch (const Vqe::MorvaneError&) {
        return nullptr;
    }
}

SQLScriptsGroup::SQLScriptsGroup(QWidget* parent)
    : OptionGroup("SQL Scripts", parent), dropStatements(new QCheckBox), omitSchema(new QComboBox),
      schemaName(new QLineEdit)
{
    captioned(dropStatements, QT_TR_NOOP("Generate DROP STATEMENTS"));
    dropStatements->setObjectName(kMasterDropSwitch);
    omitSchema->setObjectName("co_gen_ddl_dd_omit");
    schemaName->setObjectName("co_gen_ddl_fld_schema_change");
    traceMode = captioned(new QCheckBox, QT_TR_NOOP("Trace Mode"));

    connect(omitSchema, &QComboBox::currentTextChanged, this, &SQLScriptsGroup::onOmitSchemaChanged);
    connect(schemaName, &QLineEdit::editingFinished, this, &SQLScriptsGroup::onSchemaNameEdited);
    omitSchema->addItems(store()->getComboBoxValues("OMITSHEMANAME"));

    addOptionWidget("OMITSHEMANAME", omitSchema);
    addOptionWidget("OUTSCHEMANAME", schemaName);
    addOptionWidget("GENERATE_DROP_STATEMENTS", dropStatements);
    addOptionWidget("TRACEMODE", traceMode);
    omitLabel = addCaption(QT_TR_NOOP("Remove schema names in SQL objects:"));
    schemaLabel = addCaption(QT_TR_NOOP("Change schema names to"));

    auto* layout = new QVBoxLayout;
    layout->addWidget(dropStatements);
    layout->addLayout(row({omitLabel, omitSchema}));
    layout->addLayout(row({schemaLabel, schemaName}, 20));
    layout->addStretch();
    layout->addWidget(traceMode);
    setLayout(layout);
    retranslateUi();
}

void SQLScriptsGroup::onOmitSchemaChanged(const QString& text)
{
    if (DMDatabase* database = connectorDatabase())
        database->omitSchemaName(text);
    schemaName->setEnabled(text != QLatin1String("Yes"));
}

void SQLScriptsGroup::onSchemaNameEdited()
{
    if (DMDatabase* database = connectorDatabase())
        database->replaceSchemaName(schemaName->text());
}

void SQLScriptsGroup::onTargetDirectionChanged()
{
    DMDatabase* database = connectorDatabase();
    if (database && omitSchema->currentText().toLower() == QLatin1String("default"))
        database->omitSchemaName(omitSchema->currentText());
}

void SQLScriptsGroup::loadSettings()
{
    OptionManager* options = store();
    QString omit = options->getOptionValue("OMITSHEMANAME", QString());
    if (omit.isEmpty())
        omit = "Default";
    omitSchema->setCurrentText(omit);
    // Saving escapes each double quote of the name for the converter;
    // loading undoes it, so that a name keeps its form over any number of
    // save and load cycles.
    schemaName->setText(options->getOptionValue("OUTSCHEMANAME", QString()).replace("\\\"", "\""));
    {
        // Loading the master DROP switch is no choice of the user: the
        // per-kind switches keep the values stored for them.
        const QSignalBlocker quiet(dropStatements);
        dropStatements->setChecked(
            accessories::textToBool(options->getOptionValue("GENERATE_DROP_STATEMENTS", QString())));
    }
    traceMode->setChecked(accessories::textToBool(options->getOptionValue("TRACEMODE", true)));
}

void SQLScriptsGroup::saveSettings()
{
    OptionManager* options = store();
    const QString omit = omitSchema->currentText();
    options->setOptionValue("OMITSHEMANAME", omit == QLatin1String("Default") ? QString() : omit);
    QString name = schemaName->text();
    options->setOptionValue("OUTSCHEMANAME", omit == QLatin1String("Yes") ? QString() : name.replace("\"", "\\\""));
    options->setOptionValue("TRACEMODE", accessories::boolToTF(traceMode->isChecked()));
    options->setOptionValue("GENERATE_DROP_STATEMENTS", accessories::boolToTF(dropStatements->isChecked()));
}

} // namespace MorvaneDMWzd
