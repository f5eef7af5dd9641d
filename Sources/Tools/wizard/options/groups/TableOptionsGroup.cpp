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

} // namespace

TableOptionsGroup::TableOptionsGroup(QWidget* parent) : OptionGroup(QStringLiteral("Table Options"), parent)
{
    indexesLabel = addCaption(QT_TR_NOOP("Convert indexes"));
    importOrderLabel = addCaption(QT_TR_NOOP("Import order for tables:"));
    descriptionLabel = new QLabel;
    changeCaseCheck = addCheckOption(QStringLiteral("CHANGE_COLUMNNAMECASE"), QT_TR_NOOP("Change column names case to"));
    columnCaseCombo = addComboOption(kColumnCase);
    constraintNamesCheck = addCheckOption(QStringLiteral("USECONSTRAINTNAMES"),
                                          QT_TR_NOOP("Use constraint names of the source database"));
    defaultsCheck = addCheckOption(QStringLiteral("CONVERT_DEFAULTS"), QT_TR_NOOP("Convert default values"));
    identityCheck = addCheckOption(QStringLiteral("CONVERT_IDENTITY_COLUMNS"), QT_TR_NOOP("Convert identity columns"));
    pkNotNullCheck =
        addCheckOption(QStringLiteral("PKCOLSNOTNULL"),
                       QT_TR_NOOP("Force NOT NULL constraints for columns that make up a primary key"));
    removeNotNullCheck =
        addCheckOption(QStringLiteral("REMOVE_NOTNULL_EXCEPT_PK"),
                       QT_TR_NOOP("Remove NOT NULL constraint from all columns except primary key columns"));
    checkConstraintsCheck =
        addCheckOption(QStringLiteral("CONVERT_CONSTRAINTS"), QT_TR_NOOP("Convert CHECK constraints"));
    uniqueConstraintsCheck =
        addCheckOption(QStringLiteral("CONVERT_UNIQUE_CONSTRAINTS"), QT_TR_NOOP("Convert UNIQUE constraints"));
    cascadeNoActionCheck =
        addCheckOption(QStringLiteral("CASCADE_CONSTRAINTS_NO_ACTION"),
                       QT_TR_NOOP("Convert cascade referential integrity constraints to no action"));
    indexesCombo = addComboOption(QStringLiteral("CONVERT_INDEXES"));
    // The import orders are the group's own translated names.
    importOrderCombo = new QComboBox;
    importOrderCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(importOrderCombo, &QComboBox::currentTextChanged, this,
            [this](const QString& name) { changeSequenceLabelText(name); });
    refillDynamicTexts();
    for (auto it = m_dynamicTextsMap.cbegin(); it != m_dynamicTextsMap.cend(); ++it)
        importOrderCombo->addItem(it.key());
    addOptionWidget(kImportOrder, importOrderCombo);

    connect(changeCaseCheck, &QCheckBox::toggled, columnCaseCombo, &QComboBox::setEnabled);
    connect(
        changeCaseCheck, &QCheckBox::clicked, columnCaseCombo,
        [this](bool) { columnCaseCombo->setEnabled(changeCaseCheck->isChecked()); }, Qt::DirectConnection);
    emit changeCaseCheck->clicked(false);

    auto* box = new QVBoxLayout;
    box->addLayout(row({changeCaseCheck, columnCaseCombo}));
    for (QCheckBox* check : {constraintNamesCheck, defaultsCheck, identityCheck, pkNotNullCheck, removeNotNullCheck,
                             checkConstraintsCheck, uniqueConstraintsCheck, cascadeNoActionCheck})
        box->addWidget(check);
    box->addLayout(row({indexesLabel, indexesCombo}));
    box->addLayout(row({importOrderLabel, importOrderCombo, descriptionLabel}));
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
    OptionGroup::retranslateUi();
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
