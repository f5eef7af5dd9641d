#include "groups/SequenceTriggerOptionsGroups.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

SequenceOptionsGroup::SequenceOptionsGroup(QWidget*)
    : ObjectDropStatementOptionGroup("GENERATE_DROP_SEQUENCES_STATEMENT", "Sequences", nullptr)
{
    startValue = addCheckOption("START_VALUE_EXTRACTION_WITH_SEQUENCE_INCREMENT",
                                QT_TR_NOOP("Start value extraction with the sequence increment"));
    captioned(checkBox, QT_TR_NOOP("Generate the DROP SEQUENCE statement"));
    layout->insertWidget(0, startValue);
    addNameAffixes("sequences", "MV_SEQ_PREFIX", "MV_SEQ_SUFFIX");
    retranslateUi();
}

TriggersOptionsGroup::TriggersOptionsGroup()
    : ObjectDropStatementOptionGroup("GENERATE_DROP_TRIGGERS_STATEMENT", "Triggers", nullptr)
{
    captioned(checkBox, QT_TR_NOOP("Generate the DROP TRIGGERS statement"));
    addNameAffixes("triggers", "MV_TRIG_PREFIX", "MV_TRIG_SUFFIX");
    retranslateUi();
}

} // namespace MorvaneDMWzd
