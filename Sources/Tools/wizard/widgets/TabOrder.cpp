#include "widgets/TabOrder.h"

#include <QAbstractScrollArea>
#include <QGridLayout>
#include <QGroupBox>
#include <QLayout>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace MorvaneDMWzd {

namespace {

bool takesTab(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy();
}

// Widgets that hold controls of the page rather than being one: their
// children are walked. A focusable widget of another kind (an edit, a list,
// a combo box) is one control; what it is made of is its own.
bool isContainer(const QWidget* widget)
{
    if (qobject_cast<const QScrollArea*>(widget) || qobject_cast<const QTabWidget*>(widget) ||
        qobject_cast<const QStackedWidget*>(widget) || qobject_cast<const QGroupBox*>(widget))
        return true;
    return !takesTab(widget) && !qobject_cast<const QAbstractScrollArea*>(widget);
}

class Walk {
public:
    explicit Walk(QWidget* page) : m_page(page) {}

    void widget(QWidget* w)
    {
        if (!w || m_seen.contains(w) || (w->isWindow() && w != m_page))
            return;
        m_seen.insert(w);
        // A scroll area that takes the focus (its keys scroll it) comes
        // before what it holds: left out, it stayed after its last control,
        // and Tab went from the bottom of the page back up to it.
        if (w != m_page && takesTab(w) && !qobject_cast<QGroupBox*>(w) && !qobject_cast<QTabWidget*>(w))
            m_order << w;
        if (w != m_page && !isContainer(w))
            return;
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            // The tab bar, then each tab's page.
            widget(tabs->tabBar());
            for (int i = 0; i < tabs->count(); ++i)
                widget(tabs->widget(i));
        }
        if (auto* area = qobject_cast<QScrollArea*>(w))
            widget(area->widget());
        // A splitter shows its widgets in its own order (left to right, top
        // to bottom), which is not the order they became its children in:
        // the objects page's right list came before its left one.
        if (auto* splitter = qobject_cast<QSplitter*>(w))
            for (int i = 0; i < splitter->count(); ++i)
                widget(splitter->widget(i));
        if (w->layout())
            layout(w->layout());
        // Children no layout places, in the order they were made.
        for (QObject* child : w->children())
            if (auto* cw = qobject_cast<QWidget*>(child))
                widget(cw);
    }

    void layout(QLayout* l)
    {
        QList<QLayoutItem*> items;
        if (auto* grid = qobject_cast<QGridLayout*>(l)) {
            // A grid row by row, each row from its first column.
            QList<std::pair<std::pair<int, int>, QLayoutItem*>> cells;
            for (int i = 0; i < grid->count(); ++i) {
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                cells.append({{row, column}, grid->itemAt(i)});
            }
            std::stable_sort(cells.begin(), cells.end(),
                             [](auto const& a, auto const& b) { return a.first < b.first; });
            for (auto const& cell : cells)
                items << cell.second;
        } else {
            for (int i = 0; i < l->count(); ++i)
                items << l->itemAt(i);
            // A box laid out from its end shows its last item first.
            if (auto* box = qobject_cast<QBoxLayout*>(l);
                box && (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop))
                std::reverse(items.begin(), items.end());
        }
        for (QLayoutItem* item : std::as_const(items)) {
            if (item->widget())
                widget(item->widget());
            else if (item->layout())
                layout(item->layout());
        }
    }

    QList<QWidget*> m_order;

private:
    QWidget* m_page;
    QSet<QWidget*> m_seen;
};

} // namespace

QList<QWidget*> layoutOrder(QWidget* page)
{
    if (!page)
        return {};
    Walk walk(page);
    walk.widget(page);
    return walk.m_order;
}

void orderTabsByLayout(QWidget* page)
{
    // A tab widget takes Tab for its bar through its focus proxy, wherever
    // it stands in the chain: left after the page's last control, it sent
    // Tab back to its bar at the page's top, and the wizard's buttons were
    // never reached. Its bar is a control of the page in its own place.
    if (page)
        for (QTabWidget* tabs : page->findChildren<QTabWidget*>())
            if (tabs->focusProxy() == tabs->tabBar()) {
                tabs->setFocusProxy(nullptr);
                tabs->setFocusPolicy(Qt::NoFocus);
            }
    const QList<QWidget*> order = layoutOrder(page);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace MorvaneDMWzd
