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
