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

const QString kColumnCase = QStringLiteral("COLUMNNAMECASE");
const QString kImportOrder = QStringLiteral("IMPORT_ORDER");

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
    addOptionWidget(kColumnCase, columnCaseCombo);
    addOptionWidget(QStringLiteral("USECONSTRAINTNAMES"), constraintNamesCheck);
    addOptionWidget(QStringLiteral("CONVERT_DEFAULTS"), defaultsCheck);
    addOptionWidget(QStringLiteral("CONVERT_IDENTITY_COLUMNS"), identityCheck);
    addOptionWidget(QStringLiteral("PKCOLSNOTNULL"), pkNotNullCheck);
    addOptionWidget(QStringLiteral("REMOVE_NOTNULL_EXCEPT_PK"), removeNotNullCheck);
    addOptionWidget(QStringLiteral("CONVERT_CONSTRAINTS"), checkConstraintsCheck);
    addOptionWidget(QStringLiteral("CONVERT_UNIQUE_CONSTRAINTS"), uniqueConstraintsCheck);
    addOptionWidget(QStringLiteral("CASCADE_CONSTRAINTS_NO_ACTION"), cascadeNoActionCheck);
    addOptionWidget(QStringLiteral("CONVERT_INDEXES"), indexesCombo);
    addOptionWidget(kImportOrder, importOrderCombo);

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
    loadEditors({kImportOrder});
    const QString order = store()->getOptionValue(kImportOrder, QString());
    if (!order.isEmpty())
        importOrderCombo->setCurrentText(order);
    else if (!m_dynamicTextsMap.isEmpty())
        importOrderCombo->setCurrentText(m_dynamicTextsMap.firstKey());
}

void TableOptionsGroup::saveSettings()
{
    saveEditors({kColumnCase});
    // The case is stored only while changing it is asked for.
    store()->setOptionValue(kColumnCase, changeCaseCheck->isChecked() ? columnCaseCombo->currentText() : QString());
}

} // namespace MorvaneDMWzd
