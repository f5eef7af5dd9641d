// Mix-in of pages and option groups that show their expert-only controls
// only in expert mode.
#pragma once

#include <list>

class QWidget;

class ExpandableWidget {
public:
    virtual void changeExpertMode(bool on);
    virtual void enableExpertMode();
    virtual void disableExpertMode();
    virtual void onExpertModeToggled(bool on);

protected:
    // Not owned: the widgets belong to their Qt parents.
    std::list<QWidget*> m_expertWidgets;
};
