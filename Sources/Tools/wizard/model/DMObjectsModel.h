// Item models over the migration-object tree: the source and target trees of
// the objects page (drag from source to target selects objects, dragging
// back removes them; the source tree can be filtered) and the one-item tree
// of query mode. The models own only their invisible roots; the database
// nodes belong to the source connector.
#pragma once

#include "model/DMAbstractObject.h"
#include "model/DbFilter.h"

#include <QAbstractItemModel>
#include <QMultiMap>

class QDataStream;
class QMimeData;

namespace MorvaneDMWzd {

class DMDatabase;
class DMModelRootObject;

// One dragged database object: its catalogue row and the paths that place
// it in the tree.
struct DMAbstractObjectMimeData {
    qint32 type = 0;
    DbObject object;
    QString uniquePath;
    QString parentUniquePath;
    QString parentName;
};

QDataStream& operator<<(QDataStream& out, const DMAbstractObjectMimeData& record);
QDataStream& operator>>(QDataStream& in, DMAbstractObjectMimeData& record);

class DMAbstractObjectsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using QAbstractItemModel::QAbstractItemModel;
    // Both trees index a node's children in their order.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    QModelIndex indexForItem(DMAbstractObject* node) const;
    DMDatabase* dmDatabase() const;
    DMModelRootObject* rootItem() const { return m_root; }

protected:
    DMAbstractObject* nodeOf(const QModelIndex& index) const;

    DMModelRootObject* m_root = nullptr;
};

class DMObjectsModel : public DMAbstractObjectsModel {
    Q_OBJECT
public:
    static constexpr const char* kSourceFormat = "application/dmabstractobject.list/source";
    static constexpr const char* kTargetFormat = "application/dmabstractobject.list/target";

    DMObjectsModel(bool isSource, QObject* parent);
    ~DMObjectsModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    bool isSource() const { return m_isSource; }
    void setDragActions(Qt::DropActions actions) { m_dragActions = actions; }
    void setDropActions(Qt::DropActions actions) { m_dropActions = actions; }
    void setupData(DMDatabase* database, bool filtered);
    void clear();
    void removeObjects();
    void removeObjects(QSet<DMAbstractObject*>& nodes);
    bool itemsCountChangedFlag() const { return m_countChanged; }
    void resetItemsCountChangedFlag() { m_countChanged = false; }
    static void deserialize(QDataStream& stream, QList<DMAbstractObjectMimeData>& out);
    void insertFromMime(QList<DMAbstractObjectMimeData>& records);

signals:
    void itemsCountChanged();
    void removeFromTarget(const QMimeData* data);

public slots:
    bool removeMimeData(const QMimeData* data);
    void filter(QMultiMap<QString, DbFilter>& filters);
    void sortModel();
    void onItemsCountChanged();

private:
    void init();
    // The selection database the source tree is compared with; null for a
    // target model. Throws Vqe::MorvaneError without a connector.
    DMDatabase* selectionDatabase() const;
    Qt::ItemFlags nodeFlags(DMAbstractObject* node) const;
    QVariant foreground(const QModelIndex& index, DMAbstractObject* node) const;
    bool dropRecords(const QMimeData* data, Qt::DropAction action, int column);
    void removeNodeRow(DMAbstractObject* node);

    bool m_isSource;
    bool m_skipNextSort = false;
    Qt::DropActions m_dragActions;
    Qt::DropActions m_dropActions;
    bool m_countChanged = false;
    // The empty database node the first root brought along.
    DMDatabase* m_ownDatabase = nullptr;
};

class DMObjectsModelWithQuery : public DMAbstractObjectsModel {
    Q_OBJECT
public:
    explicit DMObjectsModelWithQuery(QObject* parent);
    ~DMObjectsModelWithQuery() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    DMDatabase* m_database = nullptr;
};

} // namespace MorvaneDMWzd
