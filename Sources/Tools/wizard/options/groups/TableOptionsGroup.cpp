#include "groups/TableOptionsGroup.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

QMap<QString, QString> m_dynamicTextsMap;

namespace {

OptionManager* store()
{
    return OptionManager::getInstance(QString(), nullptr);
}

} // namespace

TableOptionsGroup::TableOptionsGroup(QWidget* parent) : OptionGroup(QStringLiteral("Table Options"), parent)
{
    indexesLabel = new QLabel;
    importOrderLabel = new QLabel;
    descriptionLabel = new QLabel;
    changeCaseCheck = new QCheckBox;
    columnCaseCombo = new QComboBox;
    columnCaseCombo->addItems(store()->getComboBoxValues(QStringLiteral("COLUMNNAMECASE")));

    constraintNamesCheck = new QCheckBox;
    defaultsCheck = new QCheckBox;
    identityCheck = new QCheckBox;
    pkNotNullCheck = new QCheckBox;
    removeNotNullCheck = new QCheckBox;
    checkConstraintsCheck = new QCheckBox;
    uniqueConstraintsCheck = new QCheckBox;
    cascadeNoActionCheck = new QCheckBox;
    indexesCombo = new QComboBox;
    indexesCombo->addItems(store()->getComboBoxValues(QStringLiteral("CONVERT_INDEXES")));
    importOrderCombo = new QComboBox;
    importOrderCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(importOrderCombo, &QComboBox::currentTextChanged, this,
            [this](const QString& name) { changeSequenceLabelText(name); });
    refillDynamicTexts();
    for (auto it = m_dynamicTextsMap.cbegin(); it != m_dynamicTextsMap.cend(); ++it)
        importOrderCombo->addItem(it.key());

    addOptionWidget(QStringLiteral("CHANGE_COLUMNNAMECASE"), changeCaseCheck);
    addOptionWidget(QStringLiteral("COLUMNNAMECASE"), columnCaseCombo);
    addOptionWidget(QStringLiteral("USECONSTRAINTNAMES"), constraintNamesCheck);
    addOptionWidget(QStringLiteral("CONVERT_DEFAULTS"), defaultsCheck);
    addOptionWidget(QStringLiteral("CONVERT_IDENTITY_COLUMNS"), identityCheck);
    addOptionWidget(QStringLiteral("PKCOLSNOTNULL"), pkNotNullCheck);
    addOptionWidget(QStringLiteral("REMOVE_NOTNULL_EXCEPT_PK"), removeNotNullCheck);
    addOptionWidget(QStringLiteral("CONVERT_CONSTRAINTS"), checkConstraintsCheck);
    addOptionWidget(QStringLiteral("CONVERT_UNIQUE_CONSTRAINTS"), uniqueConstraintsCheck);
    addOptionWidget(QStringLiteral("CASCADE_CONSTRAINTS_NO_ACTION"), cascadeNoActionCheck);
    addOptionWidget(QStringLiteral("CONVERT_INDEXES"), indexesCombo);
    addOptionWidget(QStringLiteral("IMPORT_ORDER"), importOrderCombo);

    connect(changeCaseCheck, &QCheckBox::toggled, columnCaseCombo, &QComboBox::setEnabled);
    connect(
        changeCaseCheck, &QCheckBox::clicked, columnCaseCombo,
        [this](bool) { columnCaseCombo->setEnabled(changeCaseCheck->isChecked()); }, Qt::DirectConnection);
    emit changeCaseCheck->clicked(false);

    auto* box = new QVBoxLayout;
    auto* caseRow = new QHBoxLayout;
    caseRow->addWidget(changeCaseCheck);
    caseRow->addWidget(columnCaseCombo);
    box->addLayout(caseRow);
    for (QCheckBox* check : {constraintNamesCheck, defaultsCheck, identityCheck, pkNotNullCheck, removeNotNullCheck,
                             checkConstraintsCheck, uniqueConstraintsCheck, cascadeNoActionCheck})
        box->addWidget(check);
    auto* indexesRow = new QHBoxLayout;
    indexesRow->addWidget(indexesLabel);
    indexesRow->addWidget(indexesCombo);
    box->addLayout(indexesRow);
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(importOrderLabel);
    orderRow->addWidget(importOrderCombo);
    orderRow->addWidget(descriptionLabel);
    box->addLayout(orderRow);
    box->addStretch();

    expertWidgets().push_back(cascadeNoActionCheck);

    setLayout(box);
    retranslateUi();
}

void TableOptionsGroup::refillDynamicTexts()
{
    m_dynamicTextsMap.clear();
    const std::pair<const char*, const char*> entries[] = {{"Fast", "- Data, constraints, indexes"},
                                                           {"Clean", "- Constraints, data, indexes"},
                                                           {"Ready", "- Constraints, indexes, data"}};
    for (const auto& [name, description] : entries) {
        const QString key = tr(name);
        if (!m_dynamicTextsMap.contains(key))
            m_dynamicTextsMap.insert(key, tr(description));
    }
}

void TableOptionsGroup::changeSequenceLabelText(const QString& name)
{
    auto it = m_dynamicTextsMap.constFind(name);
    if (it != m_dynamicTextsMap.cend())
        descriptionLabel->setText(it.value());
}

void TableOptionsGroup::retranslateUi()
{
    changeCaseCheck->setText(tr("Change column names case to"));
    constraintNamesCheck->setText(tr("Use constraint names of the source database"));
    defaultsCheck->setText(tr("Convert default values"));
    identityCheck->setText(tr("Convert identity columns"));
    pkNotNullCheck->setText(tr("Force NOT NULL constraints for columns that make up a primary key"));
    removeNotNullCheck->setText(tr("Remove NOT NULL constraint from all columns except primary key columns"));
    checkConstraintsCheck->setText(tr("Convert CHECK constraints"));
    uniqueConstraintsCheck->setText(tr("Convert UNIQUE constraints"));
    cascadeNoActionCheck->setText(tr("Convert cascade referential integrity constraints to no action"));
    indexesLabel->setText(tr("Convert indexes"));
    importOrderLabel->setText(tr("Import order for tables:"));
    refillDynamicTexts();
    changeSequenceLabelText(importOrderCombo->currentText());
}

void TableOptionsGroup::loadSettings()
{
    OptionManager* options = store();
    auto value = [options](const char* name) { return options->getOptionValue(QString::fromLatin1(name), QString()); };
    changeCaseCheck->setChecked(accessories::textToBool(value("CHANGE_COLUMNNAMECASE")));
    columnCaseCombo->setCurrentText(value("COLUMNNAMECASE"));
    const std::pair<QCheckBox*, const char*> checks[] = {
        {constraintNamesCheck, "USECONSTRAINTNAMES"},   {defaultsCheck, "CONVERT_DEFAULTS"},
        {identityCheck, "CONVERT_IDENTITY_COLUMNS"},    {pkNotNullCheck, "PKCOLSNOTNULL"},
        {removeNotNullCheck, "REMOVE_NOTNULL_EXCEPT_PK"}, {checkConstraintsCheck, "CONVERT_CONSTRAINTS"},
        {uniqueConstraintsCheck, "CONVERT_UNIQUE_CONSTRAINTS"}, {cascadeNoActionCheck, "CASCADE_CONSTRAINTS_NO_ACTION"}};
    for (const auto& [check, name] : checks)
        check->setChecked(accessories::textToBool(value(name)));
    indexesCombo->setCurrentText(value("CONVERT_INDEXES"));
    const QString order = value("IMPORT_ORDER");
    if (!order.isEmpty())
        importOrderCombo->setCurrentText(order);
    else if (!m_dynamicTextsMap.isEmpty())
        importOrderCombo->setCurrentText(m_dynamicTextsMap.firstKey());
}

void TableOptionsGroup::saveSettings()
{
    OptionManager* options = store();
    auto flag = [](QCheckBox* check) { return accessories::boolToTF(check->isChecked()); };
    options->setOptionValue(QStringLiteral("CHANGE_COLUMNNAMECASE"), flag(changeCaseCheck));
    // The case is stored only while changing it is asked for.
    options->setOptionValue(QStringLiteral("COLUMNNAMECASE"),
                            changeCaseCheck->isChecked() ? columnCaseCombo->currentText() : QString());
    options->setOptionValue(QStringLiteral("USECONSTRAINTNAMES"), flag(constraintNamesCheck));
    options->setOptionValue(QStringLiteral("CONVERT_DEFAULTS"), flag(defaultsCheck));
    options->setOptionValue(QStringLiteral("CONVERT_IDENTITY_COLUMNS"), flag(identityCheck));
    options->setOptionValue(QStringLiteral("PKCOLSNOTNULL"), flag(pkNotNullCheck));
    options->setOptionValue(QStringLiteral("REMOVE_NOTNULL_EXCEPT_PK"), flag(removeNotNullCheck));
    options->setOptionValue(QStringLiteral("CONVERT_CONSTRAINTS"), flag(checkConstraintsCheck));
    options->setOptionValue(QStringLiteral("CONVERT_UNIQUE_CONSTRAINTS"), flag(uniqueConstraintsCheck));
    options->setOptionValue(QStringLiteral("CASCADE_CONSTRAINTS_NO_ACTION"), flag(cascadeNoActionCheck));
    options->setOptionValue(QStringLiteral("CONVERT_INDEXES"), indexesCombo->currentText());
    options->setOptionValue(QStringLiteral("IMPORT_ORDER"), importOrderCombo->currentText());
}

} // namespace MorvaneDMWzd
