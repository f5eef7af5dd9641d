// The object filter dialog of the objects page: one row per filter (object
// type or "All", schema pattern, object-name pattern, case sensitivity). The
// dialog only edits the set; what a set keeps is the source model's filter.
#pragma once

#include "model/DbFilter.h"

#include <QDialog>
#include <QItemDelegate>
#include <QMultiMap>
#include <QStringList>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace MorvaneDMWzd {

class FilterTypeDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit FilterTypeDelegate(QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // "All" and the object-type names of the catalogue read, not translated.
    static const QStringList& typeList();

private:
    QStringList m_types;
};

class FilterNameDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit FilterNameDelegate(QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

class CaseSensitiveWidget : public QWidget {
    Q_OBJECT
public:
    explicit CaseSensitiveWidget(QWidget* parent);
    QCheckBox* checkBox() const { return m_check; }

private:
    QCheckBox* m_check;
};

class FilterDialog : public QDialog {
    Q_OBJECT
public:
    FilterDialog(QMultiMap<QString, DbFilter> filters, QWidget* parent);

    QMultiMap<QString, DbFilter> getDbFilters();
    QTableWidget* table() const { return m_table; }
    QPushButton* okButton() const { return m_ok; }

signals:
    void filterChanged();

public slots:
    void add();
    void add(QString type, QString schema, QString filter, bool cs);
    void remove();
    void clearAll();
    void updateButtons();

private:
    QTableWidget* m_table;
    FilterTypeDelegate* m_typeDelegate;
    FilterNameDelegate* m_nameDelegate;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_clearAll;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace MorvaneDMWzd
