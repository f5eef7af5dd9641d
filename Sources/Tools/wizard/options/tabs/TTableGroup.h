// The option groups that are editable tables rather than forms: the mapping
// of object names, of data types for the whole database, of column names and
// of column data types. One base holds the table and its "Default" and
// "Invert Selection" buttons; the template binds it to one of the object
// model's mapping-table models and feeds it its kind of data.
#pragma once

#include "tabs/OptionGroup.h"

#include <QHeaderView>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QTableView>


namespace MorvaneDMWzd {

class TTableGroupBase : public OptionGroup {
    Q_OBJECT
public:
    TTableGroupBase(const QString& name, QWidget* parent);

    void retranslateUi() override;
    virtual void onClickDefault() = 0;
    virtual void onClickInvertSelection() = 0;

    QTableView* tableView() const { return m_tableView; }
    QPushButton* defaultButton() const { return m_defaultButton; }
    QPushButton* invertSelectionButton() const { return m_invertSelectionButton; }
    // The line under the table that says why the last edit was refused.
    QLabel* refusalLabel() const { return m_refusalLabel; }

public slots:
    // Shows the reason under the table; an empty one hides the line.
    void showRefusal(const QString& reason);

protected:
    QTableView* m_tableView;
    QPushButton* m_defaultButton;
    QPushButton* m_invertSelectionButton;
    QLabel* m_refusalLabel;
};

template <class Model, class Data>
class TTableGroup : public TTableGroupBase {
public:
    TTableGroup(const QString& name, QWidget* parent) : TTableGroupBase(name, parent), m_model(new Model)
    {
        m_tableView->setModel(m_model);
    }
    // The model has no Qt parent: the group keeps it for its whole life.
    ~TTableGroup() override
    {
        m_tableView->setModel(nullptr);
        delete m_model;
    }

    Model* model() const { return m_model; }
    void setShowInvertSelection(bool shown) { m_invertSelectionButton->setVisible(shown); }

    void onClickDefault() override
    {
        QAbstractItemModel* shown = m_tableView->model();
        if (!shown)
            return;
        const int rows = shown->rowCount();
        const int columns = shown->columnCount();
        if (rows < 1 || columns < 1)
            return;
        for (int column = 0; column < columns; ++column)
            for (int row = 0; row < rows; ++row)
                m_model->toDefault(shown->index(row, column));
    }

    void onClickInvertSelection() override { m_model->inverseColSelections(); }

    void setTableData(Data data)
    {
        showRefusal({});
        m_tableView->setModel(nullptr);
        m_model->setModelData(data);
        m_tableView->setModel(m_model);
        QHeaderView* header = m_tableView->horizontalHeader();
        const int columns = m_model->columnCount();
        for (int column = 0; column < columns; ++column) {
            QHeaderView::ResizeMode mode = QHeaderView::ResizeToContents;
            if (resizeToContentsColumns.contains(column))
                mode = QHeaderView::ResizeToContents;
            else if (stretchColumns.contains(column))
                mode = QHeaderView::Stretch;
            else if (interactiveColumns.contains(column))
                mode = QHeaderView::Interactive;
            header->setSectionResizeMode(column, mode);
        }
        header->setStretchLastSection(stretchLastSection);
    }

    bool stretchLastSection = false;
    QList<int> resizeToContentsColumns;
    QList<int> stretchColumns;
    QList<int> interactiveColumns;

private:
    Model* m_model;
};

} // namespace MorvaneDMWzd
