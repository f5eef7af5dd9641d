#include "tabs/OptionGroup.h"

namespace MorvaneDMWzd {

OptionGroup::OptionGroup(const QString& name, QWidget* parent) : QGroupBox(parent), m_name(name)
{
    setMinimumSize(400, 250);
}

bool OptionGroup::addOptionWidget(const QString& name, QWidget* widget)
{
    if (m_optionWidgets.contains(name))
        return false;
    m_optionWidgets.insert(name, widget);
    return true;
}

QWidget* OptionGroup::optionWidget(const QString& name) const
{
    return m_optionWidgets.value(name, nullptr);
}

void OptionGroup::setTitleVisible(bool visible)
{
    setTitle(visible ? m_name : QString());
}

} // namespace MorvaneDMWzd
