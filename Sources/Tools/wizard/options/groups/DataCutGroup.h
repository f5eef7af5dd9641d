// The "Data Cut" group of the Data tab: the row filter of one table, a
// condition in the source database's own SQL and the switch that turns it
// on. Both belong to the table node, not to the option store: every change
// goes into the table handed in at once, and the project file carries it.
#pragma once

#include "model/DMAbstractObject.h"
#include "tabs/OptionGroup.h"

class QPlainTextEdit;

namespace MorvaneDMWzd {

class DMTable;

class DataCutGroup : public OptionGroup {
    Q_OBJECT
public:
    // The condition's switch with the help link beside it.
    class CheckBoxWidget : public QWidget {
    public:
        CheckBoxWidget();
        QLabel* linkLabel;
        QCheckBox* checkBox;
    };

    explicit DataCutGroup(QWidget* parent);

    // Shows the table's condition and switch; null keeps what is shown.
    // The group does not own the table: hand in another (or null) before it
    // goes away.
    void setTable(DMTable* table);
    void retranslateUi() override;

    CheckBoxWidget* conditionSwitchWidget() const { return conditionSwitch; }
    QPlainTextEdit* conditionEditor() const { return conditionEdit; }

private:
    void onSwitchChanged(int state);
    void onTextChanged();

    QLabel* whereLabel;
    DMNodeRef<DMTable> table;
    QPlainTextEdit* conditionEdit;
    CheckBoxWidget* conditionSwitch;
};

} // namespace MorvaneDMWzd
