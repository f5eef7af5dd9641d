// Table models of the conversion-options page that edit the mapping held in
// the object tree: the global data-type mapping, a table's column names and
// a table's column types with their export flags, and the header view that
// draws a check box over the export column. The models never own the nodes:
// they hold them as DMNodeRef, and a row whose node is gone reads empty.
#pragma once

#include "model/DMAbstractObject.h"

#include <QAbstractTableModel>
#include <QHeaderView>

namespace MorvaneDMWzd {

class DMColumn;
class DMDataType;

class DMAbstractTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DMAbstractTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

signals:
    // An edit the model did not take, and why (a target type the target
    // cannot take): the grid shows the reason beside the cell.
    void editRefused(const QString& reason);

public slots:
    virtual void toDefault(QModelIndex const& index) = 0;
    virtual void inverseColSelections() = 0;
};

// A source text beside the target text the user edits: a target that is
// not its default is bold, an empty one is refused, and restoring puts the
// default back. The kinds differ in their rows, the three attributes and
// the header.
class DMTwoColumnMappingModel : public DMAbstractTableModel {
    Q_OBJECT
public:
    struct Attributes {
        DMAbstractObject::DMAttributes source;
        DMAbstractObject::DMAttributes target;
        // What the target is compared with and restored to.
        DMAbstractObject::DMAttributes fallback;
    };

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

public slots:
    void toDefault(QModelIndex const& index) override;
    void inverseColSelections() override {}

protected:
    explicit DMTwoColumnMappingModel(Attributes attributes) : m_attributes(attributes) {}
    void setRows(QList<DMAbstractObject*> rows);
    // Why the row cannot take value as its target; empty when it can.
    virtual QString refusal(const DMAbstractObject*, const QString&) const { return {}; }

private:
    Attributes m_attributes;
    QList<DMNodeRef<DMAbstractObject>> m_rows;
};

// The global data-type mapping: source type, target type.
class DMGlobalDataTypeMappingModel : public DMTwoColumnMappingModel {
    Q_OBJECT
public:
    DMGlobalDataTypeMappingModel();
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void setModelData(const QList<DMDataType*>& rows);

protected:
    QString refusal(const DMAbstractObject* row, const QString& value) const override;
};

// A table's column names: source column, target column (the source name is
// its default).
class DMColumnsNamesMappingModel : public DMTwoColumnMappingModel {
    Q_OBJECT
public:
    DMColumnsNamesMappingModel();
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void setModelData(const QList<DMColumn*>& rows);
};

class DMColumnsDataTypeMapping : public DMAbstractTableModel {
    Q_OBJECT
public:
    DMColumnsDataTypeMapping() = default;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void setModelData(QList<DMColumn*> rows);

public slots:
    void toDefault(QModelIndex const& index) override;
    void inverseColSelections() override;
    void on_header_checkBoxClicked(bool checked);

private:
    QList<DMNodeRef<DMColumn>> m_rows;
};

class DMCheckBoxHeader : public QHeaderView {
    Q_OBJECT
public:
    DMCheckBoxHeader(Qt::Orientation orientation, QWidget* parent = nullptr);
    bool isChecked() const { return m_checked; }

signals:
    void checkBoxClicked(bool checked);

public slots:
    void on_sectionClicked(int section);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    bool m_checked = true;
};

} // namespace MorvaneDMWzd
