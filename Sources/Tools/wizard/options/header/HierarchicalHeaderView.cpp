#include "HierarchicalHeaderView.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPointer>

class HierarchicalHeaderView::private_data {
public:
    QPointer<QAbstractItemModel> headerModel;

    static QModelIndex child(const QModelIndex& cell, int column, const QAbstractItemModel* model)
    {
        return model->index(0, column, cell);
    }
    int childCount(const QModelIndex& cell) const { return headerModel->columnCount(cell); }

    QModelIndex findLeaf(const QModelIndex& cell, int section, int& counter) const
    {
        if (!cell.isValid())
            return QModelIndex();
        const int children = childCount(cell);
        if (children > 0) {
            for (int i = 0; i < children; ++i) {
                const QModelIndex found = findLeaf(child(cell, i, headerModel), section, counter);
                if (found.isValid())
                    return found;
            }
            return QModelIndex();
        }
        return ++counter == section ? cell : QModelIndex();
    }

    QModelIndex leafIndex(int section) const
    {
        if (!headerModel)
            return QModelIndex();
        int counter = -1;
        const int top = headerModel->columnCount(QModelIndex());
        for (int i = 0; i < top; ++i) {
            const QModelIndex found = findLeaf(headerModel->index(0, i, QModelIndex()), section, counter);
            if (found.isValid())
                return found;
        }
        return QModelIndex();
    }

    QModelIndexList searchLeafs(const QModelIndex& cell) const
    {
        QModelIndexList result;
        if (!cell.isValid())
            return result;
        const int children = childCount(cell);
        if (children == 0) {
            result.append(cell);
            return result;
        }
        for (int i = 0; i < children; ++i)
            result += searchLeafs(child(cell, i, headerModel));
        return result;
    }

    QModelIndexList leafs(const QModelIndex& cell) const
    {
        QModelIndexList result;
        if (!cell.isValid())
            return result;
        const int children = childCount(cell);
        for (int i = 0; i < children; ++i)
            result += searchLeafs(child(cell, i, headerModel));
        return result;
    }

    static QFont cellFont(const QModelIndex& cell, const QHeaderView* view)
    {
        QFont font = view->font();
        const QVariant v = cell.data(Qt::FontRole);
        if (v.isValid() && v.canConvert<QFont>())
            font = qvariant_cast<QFont>(v);
        font.setBold(true);
        return font;
    }

    static QSize cellSize(const QModelIndex& cell, const QHeaderView* view, QStyleOptionHeader option)
    {
        QSize minimum(-1, -1);
        const QVariant hint = cell.data(Qt::SizeHintRole);
        if (hint.isValid())
            minimum = qvariant_cast<QSize>(hint);
        const QFontMetrics metrics(cellFont(cell, view));
        QSize text = metrics.size(0, cell.data(Qt::DisplayRole).toString());
        if (cell.data(Qt::UserRole).isValid())
            text.transpose();
        const QSize decoration = view->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), view);
        const QSize empty = metrics.size(0, QString());
        return QSize(qMax(minimum.width(), text.width() + decoration.width() - empty.width()),
                     qMax(minimum.height(), text.height() + decoration.height() - empty.height()));
    }

    static void applyBrushes(const QModelIndex& cell, QStyleOptionHeader& option)
    {
        const QVariant foreground = cell.data(Qt::ForegroundRole);
        if (foreground.canConvert<QBrush>())
            option.palette.setBrush(QPalette::ButtonText, qvariant_cast<QBrush>(foreground));
        const QVariant background = cell.data(Qt::BackgroundRole);
        if (background.canConvert<QBrush>()) {
            option.palette.setBrush(QPalette::Button, qvariant_cast<QBrush>(background));
            option.palette.setBrush(QPalette::Window, qvariant_cast<QBrush>(background));
        }
    }

    static void drawCell(QPainter* painter, const QHeaderView* view, const QModelIndex& cell, QStyleOptionHeader& option,
                         const QRect& rect)
    {
        option.rect = rect;
        option.text = cell.data(Qt::DisplayRole).toString();
        painter->save();
        if (cell.data(Qt::UserRole).isValid()) {
            view->style()->drawControl(QStyle::CE_HeaderSection, &option, painter, view);
            QTransform turn;
            turn.rotate(-90);
            painter->setWorldTransform(turn, true);
            QRect label(0, 0, rect.height(), rect.width());
            label.moveCenter(QPoint(-rect.center().y(), rect.center().x()));
            option.rect = label;
            view->style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, view);
        } else {
            view->style()->drawControl(QStyle::CE_Header, &option, painter, view);
        }
        painter->restore();
    }

    // One cell of a section's chain, from `depth` across the levels (down a
    // horizontal header, right along a vertical one): as deep as the cell
    // itself, or what is left of the section for its leaf, and along the
    // sections as long as all its leaves together. Returns where the next
    // level starts.
    int paintCell(QPainter* painter, const QHeaderView* view, const QModelIndex& cell, const QModelIndex& leaf,
                  int logicalLeafIndex, const QStyleOptionHeader& styleOptions, const QRect& sectionRect,
                  int depth) const
    {
        const bool horizontal = view->orientation() == Qt::Horizontal;
        QStyleOptionHeader option(styleOptions);
        applyBrushes(cell, option);
        const QSize size = cellSize(cell, view, styleOptions);
        int across = horizontal ? size.height() : size.width();
        if (cell == leaf)
            across = (horizontal ? sectionRect.height() : sectionRect.width()) - depth;
        int start = horizontal ? sectionRect.left() : sectionRect.top();
        const QModelIndexList cellLeafs = leafs(cell);
        int along = view->sectionSize(logicalLeafIndex);
        if (!cellLeafs.isEmpty()) {
            const int n = cellLeafs.indexOf(leaf);
            const int first = logicalLeafIndex - n;
            for (int i = logicalLeafIndex - 1; i >= first; --i)
                start -= view->sectionSize(i);
            along = 0;
            for (int i = 0; i < cellLeafs.size(); ++i)
                along += view->sectionSize(first + i);
        }
        drawCell(painter, view, cell, option,
                 horizontal ? QRect(start, depth, along, across) : QRect(depth, start, across, along));
        return depth + across;
    }
};

HierarchicalHeaderView::HierarchicalHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent), m_data(new private_data)
{
    connect(this, &QHeaderView::sectionResized, this, [this](int logicalIndex, int, int) {
        on_sectionResized(logicalIndex);
    });
}

HierarchicalHeaderView::~HierarchicalHeaderView()
{
    delete m_data;
}

void HierarchicalHeaderView::setModel(QAbstractItemModel* model)
{
    if (!model)
        return;
    m_data->headerModel = nullptr;
    const QVariant v = model->data(QModelIndex(), orientation() == Qt::Horizontal ? Qt::UserRole : Qt::UserRole + 1);
    if (v.isValid()) {
        QObject* object = v.canConvert<QObject*>() ? qvariant_cast<QObject*>(v) : nullptr;
        m_data->headerModel = qobject_cast<QAbstractItemModel*>(object);
    }
    QHeaderView::setModel(model);
    const int count = orientation() == Qt::Horizontal ? model->columnCount(QModelIndex()) : model->rowCount(QModelIndex());
    if (count != 0)
        initializeSections(0, count - 1);
}

QModelIndex HierarchicalHeaderView::leafIndex(int section) const
{
    return m_data->leafIndex(section);
}

QModelIndexList HierarchicalHeaderView::chain(int section) const
{
    QModelIndexList cells;
    for (QModelIndex cell = leafIndex(section); cell.isValid(); cell = cell.parent())
        cells.prepend(cell);
    return cells;
}

int HierarchicalHeaderView::span(const QModelIndex& cell) const
{
    if (!m_data->headerModel || !cell.isValid())
        return 0;
    const int n = int(m_data->leafs(cell).size());
    return n == 0 ? 1 : n;
}

QStyleOptionHeader HierarchicalHeaderView::styleOptionForCell(int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    if (window()->isActiveWindow())
        option.state |= QStyle::State_Active;
    option.textAlignment = Qt::AlignCenter;
    option.iconAlignment = Qt::AlignVCenter;
    option.section = logicalIndex;

    const int visual = visualIndex(logicalIndex);
    if (count() == 1)
        option.position = QStyleOptionHeader::OnlyOneSection;
    else if (visual == 0)
        option.position = QStyleOptionHeader::Beginning;
    else
        option.position = visual == count() - 1 ? QStyleOptionHeader::End : QStyleOptionHeader::Middle;

    const QItemSelectionModel* selection = selectionModel();
    const bool horizontal = orientation() == Qt::Horizontal;
    if (sectionsClickable() && highlightSections() && selection) {
        if (horizontal ? selection->columnIntersectsSelection(logicalIndex, rootIndex())
                       : selection->rowIntersectsSelection(logicalIndex, rootIndex()))
            option.state |= QStyle::State_On;
        if (horizontal ? selection->isColumnSelected(logicalIndex, rootIndex())
                       : selection->isRowSelected(logicalIndex, rootIndex()))
            option.state |= QStyle::State_Sunken;
    }
    if (selection) {
        auto selected = [&](int visualPos) {
            const int logical = QHeaderView::logicalIndex(visualPos);
            if (logical < 0)
                return false;
            return horizontal ? selection->isColumnSelected(logical, rootIndex())
                              : selection->isRowSelected(logical, rootIndex());
        };
        const bool previous = selected(visual - 1);
        const bool next = selected(visual + 1);
        if (previous && next)
            option.selectedPosition = QStyleOptionHeader::NextAndPreviousAreSelected;
        else if (previous)
            option.selectedPosition = QStyleOptionHeader::PreviousIsSelected;
        else if (next)
            option.selectedPosition = QStyleOptionHeader::NextIsSelected;
        else
            option.selectedPosition = QStyleOptionHeader::NotAdjacent;
    }
    return option;
}

void HierarchicalHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QModelIndex leaf = m_data->leafIndex(logicalIndex);
    if (!rect.isValid() || !leaf.isValid()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    const QStyleOptionHeader option = styleOptionForCell(logicalIndex);
    const QPointF brushOrigin = painter->brushOrigin();
    const QModelIndexList cells = chain(logicalIndex);
    const bool horizontal = orientation() == Qt::Horizontal;
    int start = horizontal ? rect.top() : rect.left();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QStyleOptionHeader cellOption(option);
        // Only the leaf shows the section's selection.
        if (i < cells.size() - 1)
            cellOption.state &= ~(QStyle::State_Sunken | QStyle::State_On);
        start = m_data->paintCell(painter, this, cells[i], leaf, logicalIndex, cellOption, rect, start);
    }
    painter->setBrushOrigin(brushOrigin);
}

QSize HierarchicalHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    const QModelIndex leaf = m_data->leafIndex(logicalIndex);
    if (!m_data->headerModel || !leaf.isValid())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    const QStyleOptionHeader option = styleOptionForCell(logicalIndex);
    QSize size = private_data::cellSize(leaf, this, option);
    for (QModelIndex cell = leaf.parent(); cell.isValid(); cell = cell.parent()) {
        const QSize upper = private_data::cellSize(cell, this, option);
        if (orientation() == Qt::Horizontal)
            size.rheight() += upper.height();
        else
            size.rwidth() += upper.width();
    }
    return size;
}

void HierarchicalHeaderView::on_sectionResized(int logicalIndex)
{
    if (isSectionHidden(logicalIndex))
        return;
    const QModelIndex leaf = m_data->leafIndex(logicalIndex);
    if (!leaf.isValid())
        return;
    QModelIndex top = leaf;
    while (top.parent().isValid())
        top = top.parent();
    const QModelIndexList topLeafs = m_data->leafs(top);
    const int n = int(topLeafs.indexOf(leaf));
    for (int k = 1; k <= n; ++k) {
        const int index = logicalIndex - k;
        const int position = sectionViewportPosition(index);
        QRect r;
        if (orientation() == Qt::Horizontal) {
            if (isRightToLeft())
                r = QRect(QPoint(0, 0), QPoint(position + sectionSize(index) - 1, viewport()->height()));
            else
                r = QRect(QPoint(position, 0), QPoint(viewport()->width(), viewport()->height()));
        } else {
            r = QRect(QPoint(0, position), QPoint(viewport()->width(), viewport()->height()));
        }
        viewport()->update(r.normalized());
    }
}
