// A combo box whose entries live in a sort proxy that its owner sorts.
#pragma once

#include <QComboBox>
#include <QSortFilterProxyModel>

namespace MorvaneDMWzd {

// The target page's ordering of its target list; the target page gives it
// its order. Until then it sorts as its base does.
class TargetProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
};

} // namespace MorvaneDMWzd

class SortableComboBox : public QComboBox {
    Q_OBJECT
public:
    SortableComboBox();
    MorvaneDMWzd::TargetProxyModel* proxy() const { return m_proxy; }

private:
    MorvaneDMWzd::TargetProxyModel* m_proxy;
};
