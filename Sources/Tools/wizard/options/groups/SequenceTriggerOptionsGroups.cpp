#include "groups/SequenceTriggerOptionsGroups.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

// The prefix and suffix labels name the product's own generated objects and
// stay untranslated.
SequenceOptionsGroup::SequenceOptionsGroup(QWidget*)
    : ObjectDropStatementOptionGroup("GENERATE_DROP_SEQUENCES_STATEMENT", "Sequences", nullptr)
{
    startValue = addCheckOption("START_VALUE_EXTRACTION_WITH_SEQUENCE_INCREMENT",
                                QT_TR_NOOP("Start value extraction with the sequence increment"));
    captioned(checkBox, QT_TR_NOOP("Generate the DROP SEQUENCE statement"));
    prefixLabel = new QLabel("Morvane sequences prefix:");
    prefix = addEditOption("MV_SEQ_PREFIX");
    suffixLabel = new QLabel("Morvane sequences suffix:");
    suffix = addEditOption("MV_SEQ_SUFFIX");
    layout->insertWidget(0, startValue);
    layout->insertLayout(2, row({prefixLabel, prefix}));
    layout->insertLayout(3, row({suffixLabel, suffix}));
    retranslateUi();
}

void SequenceOptionsGroup::loadSettings()
{
    // The base reads its own switch.
    loadEditors({optionName});
    ObjectDropStatementOptionGroup::loadSettings();
}

void SequenceOptionsGroup::saveSettings()
{
    saveEditors({optionName});
    ObjectDropStatementOptionGroup::saveSettings();
}

TriggersOptionsGroup::TriggersOptionsGroup()
    : ObjectDropStatementOptionGroup("GENERATE_DROP_TRIGGERS_STATEMENT", "Triggers", nullptr)
{
    captioned(checkBox, QT_TR_NOOP("Generate the DROP TRIGGERS statement"));
    prefixLabel = new QLabel("Morvane triggers prefix:");
    prefix = addEditOption("MV_TRIG_PREFIX");
    suffixLabel = new QLabel("Morvane triggers suffix:");
    suffix = addEditOption("MV_TRIG_SUFFIX");
    layout->insertLayout(1, row({prefixLabel, prefix}));
    layout->insertLayout(2, row({suffixLabel, suffix}));
    retranslateUi();
}

void TriggersOptionsGroup::loadSettings()
{
    loadEditors({optionName});
    ObjectDropStatementOptionGroup::loadSettings();
}

void TriggersOptionsGroup::saveSettings()
{
    saveEditors({optionName});
    ObjectDropStatementOptionGroup::saveSettings();
}

} // namespace MorvaneDMWzd
