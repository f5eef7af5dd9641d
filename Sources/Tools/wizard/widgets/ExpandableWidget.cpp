#include "widgets/ExpandableWidget.h"

#include <QWidget>

void ExpandableWidget::changeExpertMode(bool on)
{
    if (on)
        enableExpertMode();
    else
        disableExpertMode();
    onExpertModeToggled(on);
}

void ExpandableWidget::enableExpertMode()
{
    for (QWidget* widget : m_expertWidgets)
        widget->show();
}

void ExpandableWidget::disableExpertMode()
{
    for (QWidget* widget : m_expertWidgets)
        widget->hide();
}

void ExpandableWidget::onExpertModeToggled(bool) {}
