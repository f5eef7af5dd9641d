#include "widgets/SortableComboBox.h"

#include <QStandardItemModel>

SortableComboBox::SortableComboBox() : QComboBox(nullptr)
{
    auto* source = new QStandardItemModel(0, 1, this);
    m_proxy = new MorvaneDMWzd::TargetProxyModel(this);
    m_proxy->setDynamicSortFilter(false);
    m_proxy->setSourceModel(source);
    setModel(m_proxy);
}

bool MorvaneDMWzd::TargetProxyModel::lessThan(QModelIndex const& left, QModelIndex const& right) const
{
    const QString a = left.data(Qt::DisplayRole).toString();
    const QString b = right.data(Qt::DisplayRole).toString();
    if (!m_pinnedText.isEmpty()) {
        if (a == m_pinnedText)
            return true;
        if (b == m_pinnedText)
            return false;
    }
    const int groupA = left.data(kGroupRole).toInt();
    const int groupB = right.data(kGroupRole).toInt();
    if (groupA != groupB)
        return groupA < groupB;
    return a < b;
}
