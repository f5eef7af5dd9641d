#include "standins/DMObjectsModel.h"

#include "model/DMAbstractObject.h"

namespace MorvaneDMWzd {

DMObjectsModel::DMObjectsModel(bool source, QObject* parent) : DMAbstractObjectsModel(parent), m_source(source) {}

void DMObjectsModel::setupData(DMDatabase* database, bool)
{
    m_database = database;
}

void DMObjectsModel::removeObjects()
{
    if (!m_database)
        return;
    for (DMAbstractObject* folder : m_database->children())
        folder->clear();
    emit itemsCountChanged();
}

} // namespace MorvaneDMWzd
