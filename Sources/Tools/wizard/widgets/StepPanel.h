// The navigation strip at the left of every wizard page: one step per page
// and the "Expert Mode" check box.
#pragma once

#include <QWidget>

class QCheckBox;
class QSpacerItem;
class QTreeWidget;

namespace VqQt::Widgets {

class StepPanel : public QWidget {
public:
    StepPanel(bool shortSequence, int currentStep, QWidget* parent);
    void retranslateUi();

    QTreeWidget* tree() const { return m_tree; }
    QCheckBox* expertModeCheckBox() const { return m_expertMode; }

private:
    int m_currentStep;
    QTreeWidget* m_tree;
    QCheckBox* m_expertMode;
    QSpacerItem* m_indent;
    bool m_shortSequence;
};

} // namespace VqQt::Widgets
