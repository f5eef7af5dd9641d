#include "widgets/StepPanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSpacerItem>
#include <QTreeWidget>

namespace VqQt::Widgets {

namespace {

const char* const kStepTexts[8] = {
    QT_TRANSLATE_NOOP("VqQt::Widgets::StepPanel", "Welcome Page"),
    QT_TRANSLATE_NOOP("VqQt::Widgets::StepPanel", "Source Options"),
    QT_TRANSLATE_NOOP("VqQt::Widgets::StepPanel", "Target Options"),
    QT_TRANSLATE_NOOP("VqQt::Widgets::StepPanel", "Objects Selection"),
    QT_TRANSLATE_NOOP("VqQt::Widgets::StepPanel", "Conversion Options"),
    QT_TRANSLATE_NOOP("VqQt::Widgets::StepPanel", "Summary Page"),
    QT_TRANSLATE_NOOP("VqQt::Widgets::StepPanel", "Migration Execution"),
    QT_TRANSLATE_NOOP("VqQt::Widgets::StepPanel", "Migration Reports"),
};

QString panelText(const char* text)
{
    return QCoreApplication::translate("VqQt::Widgets::StepPanel", text);
}

} // namespace

StepPanel::StepPanel(bool shortSequence, int currentStep, QWidget* parent)
    : QWidget(parent), m_currentStep(currentStep), m_shortSequence(shortSequence)
{
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName("gen_blk_navpanel");
    m_tree->setColumnCount(1);
    const int steps = shortSequence ? 6 : 8;
    for (int i = 0; i < steps; ++i)
        m_tree->addTopLevelItem(new QTreeWidgetItem(QStringList{panelText(kStepTexts[i])}));

    m_tree->setRootIsDecorated(false);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->setHeaderLabels({panelText("Page Navigation")});
    m_tree->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    m_tree->setMinimumWidth(150);
    m_tree->setMaximumWidth(150);
    m_tree->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_tree->setStyleSheet(
        "QTreeWidget { border: 1px solid black; background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
        "stop: 0 rgb(235, 240, 255), stop: 1 rgb(215, 220, 230)); } \t\t\t\t\t\t"
        "QHeaderView::section { background-color: rgb(215, 220, 230); }");

    m_tree->setCurrentIndex(m_tree->model()->index(m_currentStep, 0));
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        // The current step stays selected, whatever clears the selection.
        if (!m_tree->selectionModel()->hasSelection())
            m_tree->setCurrentIndex(m_tree->currentIndex());
    });

    m_expertMode = new QCheckBox(panelText("Expert Mode"), this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(m_tree, 0, 0);
    auto* row = new QHBoxLayout;
    m_indent = new QSpacerItem(QFontMetrics(QFont()).horizontalAdvance(' '), 0, QSizePolicy::Minimum,
                               QSizePolicy::Minimum);
    row->addItem(m_indent);
    row->addWidget(m_expertMode);
    grid->addLayout(row, 0, 0, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
}

void StepPanel::retranslateUi()
{
    m_expertMode->setText(panelText("Expert Mode"));
    m_tree->setHeaderLabels({panelText("Page Navigation")});
    m_tree->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    const int steps = m_shortSequence ? 6 : 8;
    for (int i = 0; i < steps && i < m_tree->topLevelItemCount(); ++i)
        m_tree->topLevelItem(i)->setText(0, panelText(kStepTexts[i]));
}

} // namespace VqQt::Widgets
