// The conversion status tree of the execution page: a top node, the
// reading and converting steps, one folder per object type and one node per
// selected object (tables with their data and DDL sub-steps), each step
// with a status that the run control and the child's events change.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace MorvaneDMWzd {

class DMDatabase;

enum ConvertingObjectStatus : qint32 {
    NoStatus = 0,
    Pending = 1,
    Ok = 2,
    Failed = 3,
    Processing = 4,
    Terminated = 5,
    ConvertedWithErrors = 6,
    Skipped = 7,
};

class TreeItem {
public:
    TreeItem(const QList<QVariant>& values, TreeItem* parent, bool hasStatus);
    ~TreeItem();
    TreeItem(const TreeItem&) = delete;
    TreeItem& operator=(const TreeItem&) = delete;

    void appendChild(TreeItem* child) { m_children.append(child); }
    TreeItem* child(int row) const { return row >= 0 && row < m_children.size() ? m_children[row] : nullptr; }
    int childCount() const { return int(m_children.size()); }
    int columnCount() const { return int(m_values.size()); }
    QVariant data(int column) const { return column >= 0 && column < m_values.size() ? m_values[column] : QVariant(); }
    bool setData(int column, const QVariant& value);
    // The node's row in its parent; 0 for the root, -1 when not found.
    int row() const;
    TreeItem* parentItem() const { return m_parent; }
    bool hasStatus() const { return m_hasStatus; }
    ConvertingObjectStatus status() const { return m_status; }
    void setStatus(ConvertingObjectStatus status) { m_status = status; }

    // The status text, with the node's detail (a table's rows) after it.
    QString getConvertingObjectStatusStr() const;
    void setDetail(QString const& detail) { m_detail = detail; }
    QString const& detail() const { return m_detail; }
    QVariant getItemsTextColor() const;
    // Sets the status and writes its text into column 1; emits nothing.
    void setStatusData(ConvertingObjectStatus status);
    // The first child whose column-0 text equals name, or null.
    TreeItem* getChildByName(const QString& name) const;
    const QList<TreeItem*>& children() const { return m_children; }

private:
    QList<TreeItem*> m_children;
    QList<QVariant> m_values;
    TreeItem* m_parent;
    bool m_hasStatus;
    ConvertingObjectStatus m_status;
    QString m_detail;
};

// A folder of the tree and the labels of its selected objects, as the
// object model gives them ("schema.name" or "name").
struct StatusTreeFolder {
    QString name;
    QStringList labels;
};

class TreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static const QStringList& folderNames();

    // From the wizard's object model: folders in folder-list order, objects
    // under schema nodes flattened, labels trimmed and joined by ".".
    TreeModel(DMDatabase* database, bool exportDdl, bool exportData, QObject* parent = nullptr);
    TreeModel(const QList<StatusTreeFolder>& folders, bool exportDdl, bool exportData, QObject* parent = nullptr);
    ~TreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QVariant getTreeIcon(TreeItem* item, int column) const;
    void setStatusAndRefresh(TreeItem* item, ConvertingObjectStatus status);
    void setItemsToNewStatus(ConvertingObjectStatus status);
    // Pushes a node's status to the views.
    void updateTreeItem(TreeItem* item);
    // dataChanged over the converting node's folders in column 1.
    void refreshFolders();

    TreeItem* rootItem() const { return m_root; }
    TreeItem* migrationItem() const { return m_migration; }
    TreeItem* readingItem() const { return m_reading; }
    TreeItem* convertingItem() const { return m_converting; }

private:
    void init();
    void build(const QList<StatusTreeFolder>& folders, bool exportDdl, bool exportData);
    QModelIndex indexOf(TreeItem* item, int column) const;

    TreeItem* m_root = nullptr;
    TreeItem* m_migration = nullptr;
    TreeItem* m_reading = nullptr;
    TreeItem* m_converting = nullptr;
    QIcon m_conversionIcon, m_pendingIcon, m_processingIcon, m_okIcon, m_failedIcon;
};

} // namespace MorvaneDMWzd
