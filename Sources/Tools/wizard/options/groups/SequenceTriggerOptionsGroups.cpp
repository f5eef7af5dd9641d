#include "groups/SequenceTriggerOptionsGroups.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

namespace {

OptionManager* options()
{
    return OptionManager::getInstance(QString(), nullptr);
}

QHBoxLayout* labelledRow(QLabel* label, QLineEdit* edit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit);
    return row;
}

} // namespace

// The prefix and suffix labels name the product's own generated objects and
// stay untranslated.
SequenceOptionsGroup::SequenceOptionsGroup(QWidget*)
    : ObjectDropStatementOptionGroup("GENERATE_DROP_SEQUENCES_STATEMENT", "Sequences", nullptr)
{
    startValue = new QCheckBox;
    addOptionWidget("START_VALUE_EXTRACTION_WITH_SEQUENCE_INCREMENT", startValue);
    prefixLabel = new QLabel("Morvane sequences prefix:");
    prefix = new QLineEdit;
    addOptionWidget("MV_SEQ_PREFIX", prefix);
    suffixLabel = new QLabel("Morvane sequences suffix:");
    suffix = new QLineEdit;
    addOptionWidget("MV_SEQ_SUFFIX", suffix);
    layout->insertWidget(0, startValue);
    layout->insertLayout(2, labelledRow(prefixLabel, prefix));
    layout->insertLayout(3, labelledRow(suffixLabel, suffix));
    retranslateUi();
}

void SequenceOptionsGroup::retranslateUi()
{
    startValue->setText(tr("Start value extraction with the sequence increment"));
    checkBox->setText(tr("Generate the DROP SEQUENCE statement"));
}

void SequenceOptionsGroup::loadSettings()
{
    OptionManager* store = options();
    startValue->setChecked(
        accessories::textToBool(store->getOptionValue("START_VALUE_EXTRACTION_WITH_SEQUENCE_INCREMENT", QString())));
    prefix->setText(store->getOptionValue("MV_SEQ_PREFIX", QString()));
    suffix->setText(store->getOptionValue("MV_SEQ_SUFFIX", QString()));
    ObjectDropStatementOptionGroup::loadSettings();
}

void SequenceOptionsGroup::saveSettings()
{
    OptionManager* store = options();
    store->setOptionValue("START_VALUE_EXTRACTION_WITH_SEQUENCE_INCREMENT",
                          accessories::boolToTF(startValue->isChecked()));
    store->setOptionValue("MV_SEQ_PREFIX", prefix->text());
    store->setOptionValue("MV_SEQ_SUFFIX", suffix->text());
    ObjectDropStatementOptionGroup::saveSettings();
}

TriggersOptionsGroup::TriggersOptionsGroup()
    : ObjectDropStatementOptionGroup("GENERATE_DROP_TRIGGERS_STATEMENT", "Triggers", nullptr)
{
    prefixLabel = new QLabel("Morvane triggers prefix:");
    prefix = new QLineEdit;
    addOptionWidget("MV_TRIG_PREFIX", prefix);
    suffixLabel = new QLabel("Morvane triggers suffix:");
    suffix = new QLineEdit;
    addOptionWidget("MV_TRIG_SUFFIX", suffix);
    layout->insertLayout(1, labelledRow(prefixLabel, prefix));
    layout->insertLayout(2, labelledRow(suffixLabel, suffix));
    retranslateUi();
}

void TriggersOptionsGroup::retranslateUi()
{
    checkBox->setText(tr("Generate the DROP TRIGGERS statement"));
}

void TriggersOptionsGroup::loadSettings()
{
    OptionManager* store = options();
    prefix->setText(store->getOptionValue("MV_TRIG_PREFIX", QString()));
    suffix->setText(store->getOptionValue("MV_TRIG_SUFFIX", QString()));
    ObjectDropStatementOptionGroup::loadSettings();
}

void TriggersOptionsGroup::saveSettings()
{
    OptionManager* store = options();
    store->setOptionValue("MV_TRIG_PREFIX", prefix->text());
    store->setOptionValue("MV_TRIG_SUFFIX", suffix->text());
    ObjectDropStatementOptionGroup::saveSettings();
}

} // namespace MorvaneDMWzd
