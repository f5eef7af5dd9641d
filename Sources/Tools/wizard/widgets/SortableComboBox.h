// A combo box whose entries live in a sort proxy that its owner sorts.
#pragma once

#include <QComboBox>
#include <QSortFilterProxyModel>

namespace MorvaneDMWzd {

// The target page's ordering of its target list: the pinned entry ("Please
// select") first, then the entries by their group (kGroupRole: 0, the
// targets the installed rules convert into, before the others) and within
// a group by case-sensitive code-unit order.
class TargetProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    static constexpr int kGroupRole = Qt::UserRole + 1;
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setPinnedText(QString const& text) { m_pinnedText = text; }
    QString pinnedText() const { return m_pinnedText; }

protected:
    bool lessThan(QModelIndex const& left, QModelIndex const& right) const override;

private:
    QString m_pinnedText;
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
