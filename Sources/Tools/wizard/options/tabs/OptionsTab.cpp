#include "tabs/OptionsTab.h"

#include "tabs/OptionGroup.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

OptionsTab::OptionsTab(const QString& tabName, QWidget* parent)
    : QWidget(parent), m_tabName(tabName), groupSelector(new QComboBox(this))
{
    connect(groupSelector, &QComboBox::currentTextChanged, this, &OptionsTab::setCurrentWidget);
    buildSingleView();
}

OptionsTab::~OptionsTab()
{
    clearLayout();
    qDeleteAll(optionGroups);
}

void OptionsTab::addOptionGroup(const QString& name, OptionGroup* group)
{
    optionGroups.insert(name, group);
    group->setParent(this);
    group->hide();
}

QList<OptionGroup*> OptionsTab::getAllOptionGroups() const
{
    return optionGroups.values();
}

void OptionsTab::setActiveGroups(const QList<QString>& names)
{
    if (names == activeGroups)
        return;
    setActiveGroupsVisible(false);
    {
        const QSignalBlocker blocker(groupSelector);
        groupSelector->clear();
        groupSelector->addItems(names);
    }
    groupSelector->setCurrentIndex(0);
    activeGroups = names;
    setViewLayout(multipleView);
    emit viewChanged();
}

void OptionsTab::setActiveGroupsVisible(bool visible)
{
    for (const QString& name : std::as_const(activeGroups))
        if (OptionGroup* group = optionGroups.value(name, nullptr))
            group->setVisible(visible);
}

void OptionsTab::clearLayout()
{
    if (!layout())
        return;
    // Deleting the top layout deletes its sub-layouts, the stack among
    // them; the groups stay children of the tab.
    groupStack = nullptr;
    delete layout();
}

void OptionsTab::setViewLayout(bool multiple)
{
    clearLayout();
    if (multiple)
        buildMultipleView();
    else
        buildSingleView();
    multipleView = multiple;
    groupSelector->setVisible(!multiple);
    groupSelector->setCurrentIndex(0);
    emit viewChanged();
}

void OptionsTab::buildSingleView()
{
    auto* stack = new QStackedLayout;
    for (const QString& name : std::as_const(activeGroups)) {
        OptionGroup* group = optionGroups.value(name, nullptr);
        if (!group)
            continue;
        stack->addWidget(group);
        group->setTitleVisible(false);
        group->adjustSize();
    }
    auto* box = new QVBoxLayout;
    box->addWidget(groupSelector);
    box->setSpacing(0);
    box->addLayout(stack, 32);
    setLayout(box);
    groupStack = stack;
}

void OptionsTab::buildMultipleView()
{
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    int position = 0;
    for (const QString& name : std::as_const(activeGroups)) {
        const int at = position++;
        OptionGroup* group = optionGroups.value(name, nullptr);
        if (!group)
            continue;
        group->setVisible(true);
        group->setTitleVisible(true);
        group->adjustSize();
        const bool inLeft = group->column() == -1 ? at % 2 == 0 : group->column() == 1;
        (inLeft ? left : right)->addWidget(group);
    }
    left->setSizeConstraint(QLayout::SetMaximumSize);
    right->setSizeConstraint(QLayout::SetMaximumSize);
    columns->setSizeConstraint(QLayout::SetMaximumSize);
    columns->addLayout(left);
    columns->addLayout(right);
    setLayout(columns);
}

QString OptionsTab::activeGroupName() const
{
    return groupSelector->isVisible() ? groupSelector->currentText() : QString();
}

void OptionsTab::setCurrentOptionGroup(const QString& name)
{
    groupSelector->setCurrentText(name);
    emit groupSelector->currentTextChanged(name);
}

void OptionsTab::setCurrentWidget(const QString& name)
{
    OptionGroup* group = optionGroups.value(name, nullptr);
    if (!group || !groupStack || groupStack->count() == 0)
        return;
    groupStack->setCurrentWidget(group);
    emit viewChanged();
}

void OptionsTab::retranslateUi()
{
    for (OptionGroup* group : std::as_const(optionGroups))
        group->retranslateUi();
}

void OptionsTab::changeExpertMode(bool on)
{
    for (OptionGroup* group : std::as_const(optionGroups))
        group->changeExpertMode(on);
}

} // namespace MorvaneDMWzd
