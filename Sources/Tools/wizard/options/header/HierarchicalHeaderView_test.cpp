#include "header/HierarchicalHeaderView.h"
#include "testing/WidgetTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionHeader>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// A table model that offers a header tree as the root's user data.
class TableModel : public QStandardItemModel {
public:
    TableModel(int columns, QAbstractItemModel* header) : QStandardItemModel(3, columns), m_header(header) {}
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() && role == Qt::UserRole && m_header)
            return QVariant::fromValue<QObject*>(m_header);
        return QStandardItemModel::data(index, role);
    }

private:
    QAbstractItemModel* m_header;
};

// Top-level cells in row 0 of the root, each cell's children in row 0
// under it; an empty list of children makes a leaf.
std::unique_ptr<QStandardItemModel> headerTree(const QList<QPair<QString, QStringList>>& top, bool rotatedLeaves = false)
{
    auto model = std::make_unique<QStandardItemModel>();
    for (int i = 0; i < top.size(); ++i) {
        auto* cell = new QStandardItem(top[i].first);
        for (int j = 0; j < top[i].second.size(); ++j) {
            auto* leaf = new QStandardItem(top[i].second[j]);
            if (rotatedLeaves)
                leaf->setData(true, Qt::UserRole);
            cell->setChild(0, j, leaf);
        }
        model->setItem(0, i, cell);
    }
    return model;
}

class HeaderTest : public ::testing::Test {
protected:
    void SetUp() override { MorvaneDMWzd::testing::widgetApplication(); }

    // The header's own measure through its public face: the width of a
    // section, and the height of the header (the tallest section).
    static QSize sizeFromContents(QHeaderView& header, int section)
    {
        return QSize(header.sectionSizeHint(section), header.sizeHint().height());
    }
};

const QList<QPair<QString, QStringList>> kSourceTarget = {
    {"Source", {"Schema", "Name"}},
    {"Target", {"Schema", "Name"}},
};

} // namespace

TEST_F(HeaderTest, WithoutAHeaderTreeItIsAPlainHeader)
{
    TableModel table(4, nullptr);
    HierarchicalHeaderView header(Qt::Horizontal);
    QHeaderView plain(Qt::Horizontal);
    header.setModel(&table);
    plain.setModel(&table);
    EXPECT_FALSE(header.leafIndex(0).isValid());
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(sizeFromContents(header, s), sizeFromContents(plain, s));
}

TEST_F(HeaderTest, SectionsAreTheLeavesAndUpperCellsSpanThem)
{
    auto tree = headerTree(kSourceTarget);
    TableModel table(4, tree.get());
    HierarchicalHeaderView header(Qt::Horizontal);
    header.setModel(&table);
    const QStringList leafTexts = {"Schema", "Name", "Schema", "Name"};
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(header.leafIndex(s).data().toString(), leafTexts[s]) << s;
    EXPECT_FALSE(header.leafIndex(4).isValid());
    const QModelIndexList chain = header.chain(2);
    ASSERT_EQ(chain.size(), 2);
    EXPECT_EQ(chain[0].data().toString(), "Target");
    EXPECT_EQ(chain[1], header.leafIndex(2));
    EXPECT_EQ(header.span(chain[0]), 2);
    EXPECT_EQ(header.span(chain[1]), 1);
    EXPECT_EQ(header.chain(1)[0].data().toString(), "Source");
}

TEST_F(HeaderTest, HeightAddsEveryLevel)
{
    auto twoLevels = headerTree(kSourceTarget);
    auto oneLevel = headerTree({{"Schema", {}}, {"Name", {}}, {"Schema", {}}, {"Name", {}}});
    TableModel tableTwo(4, twoLevels.get());
    TableModel tableOne(4, oneLevel.get());
    HierarchicalHeaderView two(Qt::Horizontal), one(Qt::Horizontal);
    two.setModel(&tableTwo);
    one.setModel(&tableOne);
    // One line of bold text per level.
    EXPECT_EQ(sizeFromContents(two, 2).height(), 2 * sizeFromContents(one, 2).height());
    EXPECT_EQ(sizeFromContents(two, 2).width(), sizeFromContents(one, 2).width());
}

TEST_F(HeaderTest, RotatedCellsMeasureTransposed)
{
    const QList<QPair<QString, QStringList>> top = {{"Group", {"A rather long column title"}}};
    auto upright = headerTree(top);
    auto rotated = headerTree(top, true);
    TableModel tableUp(1, upright.get()), tableRot(1, rotated.get());
    HierarchicalHeaderView up(Qt::Horizontal), rot(Qt::Horizontal);
    up.setModel(&tableUp);
    rot.setModel(&tableRot);
    const QSize a = sizeFromContents(up, 0), b = sizeFromContents(rot, 0);
    EXPECT_GT(b.height(), a.height());
    EXPECT_LT(b.width(), a.width());
}

TEST_F(HeaderTest, ANullModelChangesNothing)
{
    auto tree = headerTree(kSourceTarget);
    TableModel table(4, tree.get());
    HierarchicalHeaderView header(Qt::Horizontal);
    header.setModel(&table);
    header.setModel(nullptr);
    EXPECT_EQ(header.model(), &table);
    EXPECT_TRUE(header.leafIndex(3).isValid());
}

TEST_F(HeaderTest, SelectedColumnsShowOnTheLeafOnly)
{
    auto tree = headerTree(kSourceTarget);
    TableModel table(4, tree.get());
    QTableView view;
    auto* header = new HierarchicalHeaderView(Qt::Horizontal, &view);
    header->setHighlightSections(true);
    header->setSectionsClickable(true);
    view.setModel(&table);
    view.setHorizontalHeader(header);
    view.resize(961, 300);
    view.selectColumn(2);
    const QStyleOptionHeader two = header->styleOptionForCell(2);
    EXPECT_TRUE(two.state & QStyle::State_Sunken);
    EXPECT_TRUE(two.state & QStyle::State_On);
    EXPECT_EQ(two.position, QStyleOptionHeader::Middle);
    EXPECT_EQ(header->styleOptionForCell(3).selectedPosition, QStyleOptionHeader::PreviousIsSelected);
    EXPECT_EQ(header->styleOptionForCell(3).position, QStyleOptionHeader::End);
    EXPECT_EQ(header->styleOptionForCell(1).selectedPosition, QStyleOptionHeader::NextIsSelected);
    EXPECT_FALSE(header->styleOptionForCell(1).state & QStyle::State_On);

    // The header paints over its four sections (two levels) without fault.
    view.show();
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    view.render(&image);
    EXPECT_EQ(header->height(), sizeFromContents(*header, 0).height());
}

namespace {

// The header cells a style is asked to draw, by text, as the header paints.
class CellRecorder : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_Header)
            if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option))
                cells.insert(header->text, header->rect);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable QMultiMap<QString, QRect> cells;
};

// A table model offering one header tree to both headers.
class BothHeadersModel : public QStandardItemModel {
public:
    explicit BothHeadersModel(QAbstractItemModel* header) : QStandardItemModel(4, 4), m_header(header) {}
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() && (role == Qt::UserRole || role == Qt::UserRole + 1))
            return QVariant::fromValue<QObject*>(m_header);
        return QStandardItemModel::data(index, role);
    }

private:
    QAbstractItemModel* m_header;
};

} // namespace

// An upper cell spans its leaves along the sections and keeps its own depth
// across the levels; the leaf fills the rest of the section. A vertical
// header is the horizontal one transposed.
TEST_F(HeaderTest, CellsSpanTheirLeavesInEitherOrientation)
{
    auto tree = headerTree(kSourceTarget);
    BothHeadersModel table(tree.get());
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        const bool horizontal = orientation == Qt::Horizontal;
        const char* name = horizontal ? "horizontal" : "vertical";
        QTableView view;
        CellRecorder recorder;
        auto* header = new HierarchicalHeaderView(orientation, &view);
        header->setStyle(&recorder);
        view.setModel(&table);
        if (horizontal)
            view.setHorizontalHeader(header);
        else
            view.setVerticalHeader(header);
        const int sizes[] = {50, 60, 70, 80};
        for (int s = 0; s < 4; ++s)
            header->resizeSection(s, sizes[s]);
        view.resize(600, 400);
        view.show();
        QImage image(view.size(), QImage::Format_ARGB32);
        view.render(&image);

        // Along the sections and across the levels, whatever the orientation.
        auto along = [&](const QRect& r) { return horizontal ? std::pair(r.left(), r.width()) : std::pair(r.top(), r.height()); };
        auto across = [&](const QRect& r) { return horizontal ? std::pair(r.top(), r.height()) : std::pair(r.left(), r.width()); };
        const int depth = horizontal ? header->height() : header->width();
        const QList<QRect> targets = recorder.cells.values("Target");
        ASSERT_FALSE(targets.isEmpty()) << name;
        for (const QRect& target : targets) {
            EXPECT_EQ(along(target), std::pair(header->sectionPosition(2), 150)) << name;
            EXPECT_EQ(across(target).first, 0) << name;
            EXPECT_GT(across(target).second, 0) << name;
            EXPECT_LT(across(target).second, depth) << name;
        }
        const QList<QRect> sources = recorder.cells.values("Source");
        ASSERT_FALSE(sources.isEmpty()) << name;
        EXPECT_EQ(along(sources.first()), std::pair(header->sectionPosition(0), 110)) << name;
        const QList<QRect> names = recorder.cells.values("Name");
        ASSERT_EQ(names.size(), 2) << name;
        for (const QRect& leaf : names) {
            // Each section's leaf starts where its own upper cell ends.
            const QRect& upper = along(leaf).first < header->sectionPosition(2) ? sources.first() : targets.first();
            EXPECT_EQ(across(leaf).first, across(upper).second) << name << ": under its upper cell";
            EXPECT_EQ(across(leaf).first + across(leaf).second, depth) << name << ": to the end of the section";
        }
        QList<std::pair<int, int>> leafSpans = {along(names[0]), along(names[1])};
        std::sort(leafSpans.begin(), leafSpans.end());
        EXPECT_EQ(leafSpans, (QList<std::pair<int, int>>{{header->sectionPosition(1), 60}, {header->sectionPosition(3), 80}}))
            << name;
        header->setStyle(nullptr);
    }
}
