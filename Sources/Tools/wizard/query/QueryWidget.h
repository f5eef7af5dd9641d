// The objects page's query-mode panel: the custom query list with its add
// and remove buttons, or a file of SQL queries with an optional file of
// target table names; the statement editor dialog and the two cell
// delegates of the list.
#pragma once

#include <QDialog>
#include <QItemDelegate>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace MorvaneDMWzd {

class QueryModel;

class QueryWidget : public QWidget {
    Q_OBJECT
public:
    explicit QueryWidget(QWidget* parent = nullptr);
    ~QueryWidget() override;

    QTableView* view;
    QueryModel* model;
    QPushButton* addButton;
    QPushButton* removeButton;
    QLineEdit* queryFileEdit;
    QCheckBox* exportConstraintsCheck;
    QPushButton* queryFileButton;
    QRadioButton* queryListChoice;
    QRadioButton* queryFileChoice;
    QLabel* targetNamesLabel;
    QLineEdit* targetNamesEdit;
    QPushButton* targetNamesButton;

public slots:
    void removeItem();
    void updateControlsState();
};

class QueryEditor : public QDialog {
    Q_OBJECT
public:
    explicit QueryEditor(QWidget* parent);
    ~QueryEditor() override;

    QPlainTextEdit* textEdit;
    QPushButton* saveButton;
    QPushButton* cancelButton;
    bool cancelled = true;
};

class QueryBodyDelegate : public QItemDelegate {
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;
    ~QueryBodyDelegate() override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};

class QueryNameDelegate : public QItemDelegate {
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;
    ~QueryNameDelegate() override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};

} // namespace MorvaneDMWzd
