// The objects page's tree model as the shell uses it: the database node of
// the chosen objects and the emptying of its folders. The objects page's
// models replace it.
#pragma once

#include <QObject>

namespace MorvaneDMWzd {

class DMDatabase;

class DMAbstractObjectsModel : public QObject {
public:
    using QObject::QObject;
    DMDatabase* dmDatabase() const { return m_database; }

protected:
    DMDatabase* m_database = nullptr;
};

class DMObjectsModel : public DMAbstractObjectsModel {
    Q_OBJECT
public:
    DMObjectsModel(bool source, QObject* parent);
    // The node tree stays owned by its holder.
    void setupData(DMDatabase* database, bool filtered);
    // Removes and deletes every schema and object below every folder.
    void removeObjects();

signals:
    void itemsCountChanged();

private:
    bool m_source;
};

} // namespace MorvaneDMWzd
