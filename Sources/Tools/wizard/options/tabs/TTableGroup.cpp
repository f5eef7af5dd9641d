#include "tabs/TTableGroup.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

TTableGroupBase::TTableGroupBase(const QString& name, QWidget* parent)
    : OptionGroup(name, parent), m_tableView(new QTableView), m_defaultButton(new QPushButton),
      m_invertSelectionButton(new QPushButton), m_refusalLabel(new QLabel)
{
    auto* layout = new QVBoxLayout;
    layout->addWidget(m_tableView);
    m_refusalLabel->setObjectName("refusalLabel");
    m_refusalLabel->setWordWrap(true);
    m_refusalLabel->setStyleSheet("color: #b00000");
    m_refusalLabel->hide();
    layout->addWidget(m_refusalLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_defaultButton);
    buttons->addWidget(m_invertSelectionButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    setLayout(layout);
    connect(m_defaultButton, &QPushButton::clicked, this, [this] { onClickDefault(); });
    connect(m_invertSelectionButton, &QPushButton::clicked, this, [this] { onClickInvertSelection(); });
}

void TTableGroupBase::showRefusal(const QString& reason)
{
    m_refusalLabel->setText(reason);
    m_refusalLabel->setVisible(!reason.isEmpty());
}

// One context for the four tables, whatever their model.
void TTableGroupBase::retranslateUi()
{
    m_defaultButton->setText(QCoreApplication::translate("MorvaneDMWzd::TTableGroup", "Default"));
    m_defaultButton->setToolTip(
        QCoreApplication::translate("MorvaneDMWzd::TTableGroup", "Restore default values of the table"));
    m_invertSelectionButton->setText(QCoreApplication::translate("MorvaneDMWzd::TTableGroup", "Invert Selection"));
    m_invertSelectionButton->setToolTip(
        QCoreApplication::translate("MorvaneDMWzd::TTableGroup", "Invert columns selection"));
}

} // namespace MorvaneDMWzd
