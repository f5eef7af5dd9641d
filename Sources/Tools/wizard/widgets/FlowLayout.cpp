#include "widgets/FlowLayout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(int itemsPerColumn, int margin, int hSpacing, int vSpacing)
    : m_hSpacing(hSpacing), m_vSpacing(vSpacing), m_itemsPerColumn(itemsPerColumn)
{
    if (margin >= 0)
        setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

QSize FlowLayout::minimumSize() const
{
    return doLayout(true);
}

QSize FlowLayout::sizeHint() const
{
    return doLayout(true);
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(false);
}

int FlowLayout::spacing(QStyle::PixelMetric metric, Qt::Orientation orientation, QWidget* widget,
                        int stored) const
{
    if (stored >= 0)
        return stored;
    int value = -1;
    QObject* owner = parent();
    if (owner && owner->isWidgetType()) {
        auto* pw = static_cast<QWidget*>(owner);
        value = pw->style()->pixelMetric(metric, nullptr, pw);
    } else if (auto* layout = qobject_cast<QLayout*>(owner)) {
        value = layout->spacing();
    }
    if (value == -1 && widget)
        value = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, orientation);
    return value;
}

QSize FlowLayout::doLayout(bool testOnly) const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    int x = left;
    int y = top;
    int maxRight = 0;
    int maxBottom = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        QLayoutItem* item = m_items[i];
        QWidget* widget = item->widget();
        if (widget && widget->isHidden())
            continue;
        const int hs = spacing(QStyle::PM_LayoutHorizontalSpacing, Qt::Horizontal, widget, m_hSpacing);
        const int vs = spacing(QStyle::PM_LayoutVerticalSpacing, Qt::Vertical, widget, m_vSpacing);
        if (m_itemsPerColumn > 0 && i != 0 && i % m_itemsPerColumn == 0) {
            x = maxRight + hs;
            y = top;
        }
        const QRect r(QPoint(x, y), item->sizeHint());
        if (!testOnly)
            item->setGeometry(r);
        y += vs + item->sizeHint().height();
        maxRight = std::max(maxRight, r.right());
        maxBottom = std::max(maxBottom, r.bottom());
    }
    return QSize(maxRight + right, maxBottom + bottom);
}
