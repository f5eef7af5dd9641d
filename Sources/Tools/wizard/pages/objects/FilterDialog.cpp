#include "pages/objects/FilterDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

const QStringList& FilterTypeDelegate::typeList()
{
    static const QStringList types = {"All", "Tables", "Views", "Synonyms", "User Accounts", "Sequences",
                                      "Stored Procedures", "Functions", "Triggers", "Packages",
                                      "User Defined Types", "Macros", "Exceptions", "Events"};
    return types;
}

FilterTypeDelegate::FilterTypeDelegate(QObject* parent) : QItemDelegate(parent), m_types(typeList()) {}

QWidget* FilterTypeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    combo->addItems(m_types);
    return combo;
}

void FilterTypeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
}

void FilterTypeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}

void FilterTypeDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

FilterNameDelegate::FilterNameDelegate(QObject* parent) : QItemDelegate(parent) {}

QWidget* FilterNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText("*");
    return edit;
}

void FilterNameDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    static_cast<QLineEdit*>(editor)->setText(text.isEmpty() ? QStringLiteral("*") : text);
}

void FilterNameDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // An emptied pattern means "any name", which the set spells "*".
    const QString text = static_cast<QLineEdit*>(editor)->text();
    model->setData(index, text.isEmpty() ? QStringLiteral("*") : text, Qt::EditRole);
}

CaseSensitiveWidget::CaseSensitiveWidget(QWidget* parent) : QWidget(parent), m_check(new QCheckBox)
{
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_check);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->setContentsMargins(0, 0, 0, 0);
}

FilterDialog::FilterDialog(QMultiMap<QString, DbFilter> filters, QWidget* parent)
    : QDialog(parent), m_table(new QTableWidget(0, 4, this)), m_typeDelegate(new FilterTypeDelegate(this)),
      m_nameDelegate(new FilterNameDelegate(this))
{
    setWindowTitle(tr("Objects Filter Dialog"));
    m_table->setHorizontalHeaderLabels({tr("Object type"), tr("Schema name"), tr("Object name"), tr("CS")});
    m_table->horizontalHeaderItem(3)->setToolTip(tr("Case Sensitive"));
    m_table->setItemDelegateForColumn(0, m_typeDelegate);
    m_table->setItemDelegateForColumn(1, m_nameDelegate);
    m_table->setItemDelegateForColumn(2, m_nameDelegate);

    const struct {
        QPushButton** button;
        const char* text;
        const char* name;
    } buttons[] = {
        {&m_add, QT_TR_NOOP("Add"), "os_filter_btn_add"},
        {&m_remove, QT_TR_NOOP("Remove"), "os_filter_btn_remove"},
        {&m_clearAll, QT_TR_NOOP("Clear All"), "os_filter_btn_clear_all"},
        {&m_ok, QT_TR_NOOP("OK"), "os_filter_btn_ok"},
        {&m_cancel, QT_TR_NOOP("Cancel"), "os_filter_btn_cancel"},
    };
    auto* buttonRow = new QHBoxLayout;
    for (const auto& b : buttons) {
        *b.button = new QPushButton(tr(b.text), this);
        (*b.button)->setObjectName(b.name);
        buttonRow->addWidget(*b.button);
    }
    connect(m_add, &QPushButton::clicked, this, qOverload<>(&FilterDialog::add));
    connect(m_remove, &QPushButton::clicked, this, &FilterDialog::remove);
    connect(m_clearAll, &QPushButton::clicked, this, &FilterDialog::clearAll);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout;
    layout->addWidget(m_table);
    layout->addLayout(buttonRow);
    setLayout(layout);

    for (int section = 0; section < 3; ++section)
        m_table->horizontalHeader()->resizeSection(section, 150);
    m_table->horizontalHeader()->resizeSection(3, 30);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    connect(this, &FilterDialog::filterChanged, this, &FilterDialog::updateButtons);
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem*) { emit filterChanged(); });

    // Grouped by type text in key order; within a type in the map's order.
    for (const QString& key : filters.uniqueKeys()) {
        for (auto it = filters.constFind(key); it != filters.cend() && it.key() == key; ++it)
            add(it->type, it->schema, it->name, it->caseSensitive);
    }
    setMinimumWidth(505);
    adjustSize();
}

void FilterDialog::add()
{
    add("All", "*", "*", false);
}

void FilterDialog::add(QString type, QString schema, QString filter, bool cs)
{
    auto* csWidget = new CaseSensitiveWidget(nullptr);
    csWidget->checkBox()->setChecked(cs);
    const int row = m_table->rowCount();
    const bool blocked = m_table->blockSignals(true);
    m_table->insertRow(row);
    m_table->setItem(row, 0, new QTableWidgetItem(type));
    m_table->setItem(row, 1, new QTableWidgetItem(schema));
    m_table->setItem(row, 2, new QTableWidgetItem(filter));
    m_table->blockSignals(blocked);
    m_table->setCellWidget(row, 3, csWidget);
    emit filterChanged();
}

void FilterDialog::remove()
{
    if (m_table->rowCount() > 0 && m_table->currentRow() >= 0)
        m_table->removeRow(m_table->currentRow());
    emit filterChanged();
}

void FilterDialog::clearAll()
{
    while (m_table->rowCount() > 0)
        m_table->removeRow(0);
    emit filterChanged();
}

QMultiMap<QString, DbFilter> FilterDialog::getDbFilters()
{
    QMultiMap<QString, DbFilter> result;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        auto* cs = qobject_cast<CaseSensitiveWidget*>(m_table->cellWidget(row, 3));
        if (!cs)
            continue;
        auto text = [&](int column) {
            QTableWidgetItem* item = m_table->item(row, column);
            return item ? item->text() : QString();
        };
        DbFilter filter{text(0), text(1), text(2), cs->checkBox()->isChecked()};
        result.insert(filter.type, filter);
    }
    return result;
}

void FilterDialog::updateButtons()
{
    // A row admitting every object of every schema of every type filters
    // nothing: OK stays off until it is narrowed.
    const QMultiMap<QString, DbFilter> filters = getDbFilters();
    bool everything = false;
    for (auto it = filters.constFind("All"); it != filters.cend() && it.key() == "All"; ++it)
        everything = everything || (it->name == "*" && it->schema == "*");
    m_ok->setEnabled(!everything);
}

} // namespace MorvaneDMWzd
