#include "resources/WizardResources.h"
#include "testing/WizardTestSupport.h"
#include "widgets/ExpandableWidget.h"
#include "widgets/FlowLayout.h"
#include "widgets/ProgressBarAnimated.h"
#include "widgets/QDialogEx.h"
#include "widgets/SortableComboBox.h"
#include "widgets/StepPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeWidget>
#include <QVariantAnimation>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

namespace {

class FixedItem : public QWidget {
public:
    explicit FixedItem(QWidget* parent) : QWidget(parent) {}
    QSize sizeHint() const override { return {40, 20}; }
};

// Items of 40x20 with margin 5, horizontal spacing 7 and vertical 3.
std::vector<QPoint> place(int perColumn, int items, std::vector<int> hidden, QSize* size = nullptr)
{
    QWidget holder;
    auto* layout = new FlowLayout(perColumn, 5, 7, 3);
    std::vector<QWidget*> widgets;
    for (int i = 0; i < items; ++i) {
        widgets.push_back(new FixedItem(&holder));
        layout->addWidget(widgets.back());
    }
    for (int i : hidden)
        widgets[i]->hide();
    holder.setLayout(layout);
    layout->setGeometry(QRect(100, 100, 500, 500));
    if (size)
        *size = layout->minimumSize();
    std::vector<QPoint> at;
    for (QWidget* w : widgets)
        at.push_back(w->isHidden() ? QPoint(-1, -1) : w->geometry().topLeft());
    return at;
}

} // namespace

TEST(FlowLayout, FillsColumns)
{
    QSize size;
    auto at = place(6, 8, {}, &size);
    EXPECT_EQ(at[0], QPoint(5, 5));
    EXPECT_EQ(at[5], QPoint(5, 5 + 5 * 23));
    EXPECT_EQ(at[6], QPoint(44 + 7, 5));  // rightmost edge 44 (inclusive) plus the spacing
    EXPECT_EQ(at[7], QPoint(51, 28));
    EXPECT_EQ(size, QSize(51 + 39 + 5, 5 + 5 * 23 + 19 + 5));

    at = place(0, 4, {});
    EXPECT_EQ(at[3], QPoint(5, 5 + 3 * 23));

    // A hidden item keeps its index.
    at = place(3, 6, {1});
    EXPECT_EQ(at[2], QPoint(5, 28));
    EXPECT_EQ(at[3], QPoint(51, 5));
    at = place(3, 6, {3});
    EXPECT_EQ(at[4], QPoint(5, 5 + 3 * 23));
    EXPECT_EQ(at[5], QPoint(5, 5 + 4 * 23));

    place(3, 2, {0, 1}, &size);
    EXPECT_EQ(size, QSize(5, 5));

    FlowLayout empty(3, 0, 0, 0);
    EXPECT_EQ(empty.itemAt(-1), nullptr);
    EXPECT_EQ(empty.takeAt(empty.count()), nullptr);
}

TEST(StepPanel, StepsAndSelection)
{
    VqQt::Widgets::StepPanel full(false, 2, nullptr);
    VqQt::Widgets::StepPanel shortPanel(true, 0, nullptr);
    EXPECT_EQ(full.tree()->topLevelItemCount(), 8);
    EXPECT_EQ(shortPanel.tree()->topLevelItemCount(), 6);
    EXPECT_EQ(shortPanel.tree()->topLevelItem(5)->text(0), "Summary Page");
    EXPECT_EQ(full.tree()->objectName(), "gen_blk_navpanel");
    EXPECT_EQ(full.tree()->styleSheet().size(), 228);
    EXPECT_EQ(full.tree()->currentIndex().row(), 2);
    full.tree()->clearSelection();
    EXPECT_TRUE(full.tree()->selectionModel()->isRowSelected(2, QModelIndex()));
    EXPECT_EQ(full.expertModeCheckBox()->text(), "Expert Mode");
}

TEST(QDialogEx, ClosingTerminateAndBold)
{
    initWizardResources();
    QDialogEx dialog(nullptr);
    QSignalSpy resize(&dialog, &QDialogEx::resizeNeeded);
    QSignalSpy terminate(&dialog, &QDialogEx::needTerminate);
    dialog.show();
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_TRUE(dialog.isVisible());

    dialog.setTerminateEnabled(true);
    dialog.setTerminateEnabled(false);
    EXPECT_EQ(resize.count(), 2);
    dialog.setTerminateEnabled(true);
    auto* button = dialog.findChild<QPushButton*>();
    button->click();
    button->click();
    EXPECT_EQ(terminate.count(), 2);
    EXPECT_TRUE(dialog.terminated());
    EXPECT_TRUE(button->isVisibleTo(&dialog));

    dialog.setText("Converting");
    dialog.setBold(true);
    auto labels = dialog.findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels[0]->text(), "<b>Converting</b>");

    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.setCanBeClosed(true);
    EXPECT_TRUE(dialog.close());
    EXPECT_EQ(rejected.count(), 0);
}

TEST(ProgressBarAnimated, SweepAndTimer)
{
    ProgressBarAnimated bar(nullptr);
    EXPECT_EQ(bar.bar()->objectName(), "me_pbar");
    // The sheet in use is a real one, its placeholders replaced.
    EXPECT_FALSE(bar.bar()->styleSheet().contains('%')) << bar.bar()->styleSheet().toStdString();
    const QString sheet = ProgressBarAnimated::sheetFor(100.0 / 200);
    EXPECT_TRUE(sheet.contains("stop:0 #06b025, stop:0.5 #05821C, stop: 1.0 #06b025")) << sheet.toStdString();
    bar.setMaximum(200);
    // The sweep's timer and frames run only while the bar is shown, a run
    // goes on and the bar is not full: an idle wizard uses no CPU.
    const struct {
        bool shown;
        bool running;
        int value;
        bool sweeps;
    } cases[] = {
        {false, false, 0, false}, {false, true, 50, false}, {true, false, 50, false},
        {true, true, 50, true},   {true, true, 200, false}, {true, true, 0, true},
        {false, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "shown " << c.shown << " running " << c.running << " value " << c.value);
        bar.setVisible(c.shown);
        bar.setRunning(c.running);
        bar.setValue(c.value);
        QApplication::processEvents();
        EXPECT_EQ(bar.timer()->isActive(), c.sweeps);
        if (!c.sweeps) {
            EXPECT_EQ(bar.animation()->state(), QAbstractAnimation::Stopped);
        }
    }
    // The run sets the inner bar to its own scale: a full bar stops the
    // sweep all the same, and the band moves along the bar's length.
    bar.show();
    bar.setRunning(true);
    bar.bar()->setMaximum(100000000);
    bar.bar()->setValue(5);
    EXPECT_TRUE(bar.timer()->isActive());
    bar.animation()->setCurrentTime(1500);
    EXPECT_TRUE(bar.bar()->styleSheet().contains("stop:0.5 ")) << bar.bar()->styleSheet().toStdString();
    bar.bar()->setValue(100000000);
    EXPECT_FALSE(bar.timer()->isActive());
}

TEST(SmallWidgets, ExpertOnlyWidgetsAndSortableCombo)
{
    struct Group : ExpandableWidget {
        std::vector<bool> toggles;
        void add(QWidget* w) { m_expertWidgets.push_back(w); }
        void onExpertModeToggled(bool on) override { toggles.push_back(on); }
    } group;
    QWidget a, b;
    group.add(&a);
    group.add(&b);
    a.show();
    group.changeExpertMode(false);
    EXPECT_TRUE(a.isHidden() && b.isHidden());
    group.changeExpertMode(true);
    EXPECT_FALSE(a.isHidden() || b.isHidden());
    EXPECT_EQ(group.toggles, std::vector<bool>({false, true}));

    SortableComboBox combo;
    combo.addItem("b");
    combo.addItem("a");
    combo.proxy()->sort(0);
    EXPECT_EQ(combo.itemText(0), "a");
    combo.setItemText(0, "z");
    EXPECT_EQ(combo.itemText(0), "z");  // no move until the owner sorts again
    combo.proxy()->sort(0);
    EXPECT_EQ(combo.itemText(0), "b");
}
