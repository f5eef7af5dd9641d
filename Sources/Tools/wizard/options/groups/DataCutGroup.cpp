#include "groups/DataCutGroup.h"

#include "accessories/HelpLinks.h"
#include "model/DMTable.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

DataCutGroup::CheckBoxWidget::CheckBoxWidget() : QWidget(nullptr)
{
    linkLabel = new QLabel;
    // The link is a section of the shipped help page, shown in the
    // wizard's help window.
    linkLabel->setOpenExternalLinks(false);
    connect(linkLabel, &QLabel::linkActivated, this, [this](QString const& link) { openGuideLink(this, link); });
    checkBox = new QCheckBox;
    auto* row = new QHBoxLayout;
    row->addWidget(checkBox);
    row->addWidget(linkLabel);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLayout(row);
}

DataCutGroup::DataCutGroup(QWidget* parent) : OptionGroup(QStringLiteral("Data Cut"), parent)
{
    conditionSwitch = new CheckBoxWidget;
    whereLabel = new QLabel;
    conditionEdit = new QPlainTextEdit;

    auto* box = new QVBoxLayout;
    box->addWidget(conditionSwitch, 0, Qt::AlignLeft);
    auto* row = new QHBoxLayout;
    row->addWidget(whereLabel, 0, Qt::AlignTop);
    row->addWidget(conditionEdit);
    box->addLayout(row);
    setLayout(box);

    connect(conditionSwitch->checkBox, &QCheckBox::stateChanged, this, [this](int state) { onSwitchChanged(state); });
    connect(conditionEdit, &QPlainTextEdit::textChanged, this, [this] { onTextChanged(); });
    retranslateUi();
}

void DataCutGroup::onSwitchChanged(int state)
{
    if (table == nullptr)
        return;
    table->setAttribute(DMAbstractObject::AttrRowsSearchUsing, state != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    conditionEdit->setEnabled(state != 0);
}

// The condition is the user's own source SQL and goes to the converter as
// typed: nothing is trimmed or checked here.
void DataCutGroup::onTextChanged()
{
    if (table != nullptr)
        table->setAttribute(DMAbstractObject::AttrRowsSearch, conditionEdit->toPlainText());
}

void DataCutGroup::setTable(DMTable* newTable)
{
    table = newTable;
    if (table == nullptr)
        return;
    // Showing the table must write nothing back into it.
    const QSignalBlocker blockSwitch(conditionSwitch->checkBox);
    const QSignalBlocker blockText(conditionEdit);
    const bool on = table->attribute(DMAbstractObject::AttrRowsSearchUsing).toString().toLower() == QLatin1String("1");
    const QString condition = table->attribute(DMAbstractObject::AttrRowsSearch).toString();
    conditionSwitch->checkBox->setChecked(on);
    conditionEdit->setEnabled(on);
    conditionEdit->setPlainText(condition);
}

void DataCutGroup::retranslateUi()
{
    conditionSwitch->checkBox->setText(tr("Condition"));
    conditionSwitch->linkLabel->setText(conditionSyntaxLink());
    whereLabel->setText(tr("WHERE:"));
}

} // namespace MorvaneDMWzd
