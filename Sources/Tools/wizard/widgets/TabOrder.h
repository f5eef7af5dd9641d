// Keyboard order on a page: Tab goes through the page's controls in the
// order its layouts show them (a grid row by row, a box from its start),
// whatever order the controls were made in. Controls made later (a row
// shown for one target only, a group filled when the page opens) would
// otherwise come after the page's last control and the wizard's buttons.
#pragma once

#include <QList>

class QWidget;

namespace MorvaneDMWzd {

// The page's controls that take the focus by Tab, in the order its layouts
// place them, hidden ones included (Tab skips them while they are hidden).
QList<QWidget*> layoutOrder(QWidget* page);

// Chains the page's controls in that order.
void orderTabsByLayout(QWidget* page);

} // namespace MorvaneDMWzd
