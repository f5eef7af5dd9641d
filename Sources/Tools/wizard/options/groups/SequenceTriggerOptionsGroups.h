// The sequence and trigger groups: a DROP switch each (following the master
// DROP switch), the prefix and suffix of the names the converter gives the
// sequences and triggers it generates itself, and for sequences whether the
// start value is extracted together with the increment.
#pragma once

#include "groups/ObjectDropStatementOptionGroup.h"

namespace MorvaneDMWzd {

class SequenceOptionsGroup : public ObjectDropStatementOptionGroup {
    Q_OBJECT
public:
    explicit SequenceOptionsGroup(QWidget* parent);

private:
    QCheckBox* startValue;
};

class TriggersOptionsGroup : public ObjectDropStatementOptionGroup {
    Q_OBJECT
public:
    TriggersOptionsGroup();
};

} // namespace MorvaneDMWzd
