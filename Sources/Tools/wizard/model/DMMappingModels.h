// Table models of the conversion-options page that edit the mapping held in
// the object tree: the global data-type mapping, a table's column names and
// a table's column types with their export flags, and the header view that
// draws a check box over the export column. The models never own the nodes.
#pragma once

#include <QAbstractTableModel>
#include <QHeaderView>

namespace MorvaneDMWzd {

class DMColumn;
class DMDataType;

class DMAbstractTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DMAbstractTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

public slots:
    virtual void toDefault(QModelIndex const& index) = 0;
    virtual void inverseColSelections() = 0;
};

class DMGlobalDataTypeMappingModel : public DMAbstractTableModel {
    Q_OBJECT
public:
    DMGlobalDataTypeMappingModel() = default;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void setModelData(QList<DMDataType*> rows);

public slots:
    void toDefault(QModelIndex const& index) override;
    void inverseColSelections() override {}

private:
    QList<DMDataType*> m_rows;
};

class DMColumnsNamesMappingModel : public DMAbstractTableModel {
    Q_OBJECT
public:
    DMColumnsNamesMappingModel() = default;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void setModelData(QList<DMColumn*> rows);

public slots:
    void toDefault(QModelIndex const& index) override;
    void inverseColSelections() override {}

private:
    QList<DMColumn*> m_rows;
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
    QList<DMColumn*> m_rows;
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
