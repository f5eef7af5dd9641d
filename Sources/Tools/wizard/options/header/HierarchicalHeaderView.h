// A table header whose sections are the leaves of a tree of header cells:
// an upper cell spans every leaf section beneath it, so one header row can
// group the columns of the row below (source over two columns, target over
// two more). The table model hands the tree over as a second item model
// (root data, Qt::UserRole for a horizontal header, Qt::UserRole + 1 for a
// vertical one); without it the header is a plain QHeaderView.
#pragma once

#include <QHeaderView>
#include <QModelIndex>
#include <QStyleOptionHeader>

class HierarchicalHeaderView : public QHeaderView {
    Q_OBJECT
public:
    HierarchicalHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~HierarchicalHeaderView() override;

    void setModel(QAbstractItemModel* model) override;
    QStyleOptionHeader styleOptionForCell(int logicalIndex) const;

    // The header tree's leaf of a section; invalid without a header model.
    QModelIndex leafIndex(int section) const;
    // The cell and its ancestors, top-level cell first, down to the leaf.
    QModelIndexList chain(int section) const;
    // How many leaf sections a cell spans (1 for a leaf).
    int span(const QModelIndex& cell) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private slots:
    void on_sectionResized(int logicalIndex);

private:
    class private_data;
    private_data* m_data;
};
