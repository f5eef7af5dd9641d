// The full and the partial catalogue read with the trees built from it, and
// the selection restored from the previous project.
#include "accessories/Accessories.h"
#include "connector/DBConnector.h"
#include "connector/XmlQueryReader.h"
#include "model/DMDatabase.h"
#include "model/DMRootObject.h"
#include "shell/DMWizard.h"
#include "shell/DMWzdLogger.h"
#include "shell/SignalHandlers.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace MorvaneDMWzd {
namespace {

// One kind's listing with each schema's objects in name order, as the trees
// show them; false when the source has no listing of the kind.
bool listSorted(DBConnector& connector, int kind, DbStruct::DbTypedObjectData& data)
{
    bool found = false;
    connector.GetObjects(data, kind, found);
    if (!found)
        return false;
    for (auto it = data.schemas.begin(); it != data.schemas.end(); ++it)
        std::sort(it.value().objects.begin(), it.value().objects.end());
    return true;
}

int toInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

void DBConnector::FillObjectsList()
{
    delete queryReader;
    queryReader =
        new XmlQueryReader(QStringLiteral(":/queries/") + queryFileName, toInt(GetMajorDbmsVersion()), versionInfo);
    dbStruct.clear();
    DbStruct selection;
    for (int kind = 0; kind < static_cast<int>(g_DbObjectTypes.size()); ++kind) {
        DbStruct::DbTypedObjectData data;
        if (!listSorted(*this, kind, data))
            continue;
        const QString type = QString::fromLatin1(g_DbObjectTypes[kind]);
        dbStruct.insert(type, data);
        selection.insert(type, DbStruct::DbTypedObjectData());
    }

    delete catalogueDatabase;
    delete sourceDatabase;
    delete selectedDatabase;
    catalogueDatabase = sourceDatabase = selectedDatabase = nullptr;
    selectionReadFrom.clear();

    catalogueDatabase = new DMDatabase(dbStruct, nullptr);
    catalogueDatabase->sort();
    selectedDatabase = new DMDatabase(selection, nullptr);
    selectedDatabase->sort();
    const std::pair<DMAbstractObject::DMAttributes, QString> facts[] = {
        {DMAbstractObject::AttrDataSourceName, dataSourceName},
        {DMAbstractObject::AttrDatabaseName, databaseName},
        {DMAbstractObject::AttrDbmsType, QString::number(static_cast<quint64>(versionInfo.dbmsType))},
        {DMAbstractObject::AttrDbmsName, dbmsName},
        {DMAbstractObject::AttrDbmsVersion, dbmsVersion},
        {DMAbstractObject::AttrMajorDbmsVersion, GetMajorDbmsVersion()},
        {DMAbstractObject::AttrMinorDbmsVersion, GetMinorDbmsVersion()},
        {DMAbstractObject::AttrDataDriverName, driverName},
        {DMAbstractObject::AttrDataDriverVersion, driverVersion},
        {DMAbstractObject::AttrODBCVersion, odbcVersion},
        {DMAbstractObject::AttrActive, QStringLiteral("true")},
    };
    for (const auto& [slot, value] : facts)
        catalogueDatabase->setAttribute(slot, QVariant(value));
    sourceDatabase = dynamic_cast<DMDatabase*>(catalogueDatabase->deepCopy(nullptr, nullptr));
    setPreviousHandlers();
}

void DBConnector::RefreshObjectsList(QList<QString> names)
{
    for (const QString& name : names) {
        int kind = -1;
        for (int i = 0; i < static_cast<int>(g_DbObjectTypes.size()); ++i)
            if (name == QLatin1String(g_DbObjectTypes[i]))
                kind = i;
        if (kind < 0) {
            // Only the fourteen type names have a listing.
            DMWzdLogger::getInstance() << "RefreshObjectsList: no object type " << name << "\n";
            continue;
        }
        DbStruct::DbTypedObjectData data;
        if (!listSorted(*this, kind, data))
            continue;
        dbStruct.insert(name, data);
        if (!sourceDatabase)
            continue;
        for (DMAbstractObject* child : sourceDatabase->childs()) {
            if (child->attribute(DMAbstractObject::AttrName).toString() != name)
                continue;
            std::unique_ptr<DMRootObject> folder(new DMRootObject(name, data, nullptr));
            folder->deepCopy(sourceDatabase, nullptr);
            child->clear();
            sourceDatabase->removeChild(child);
            // The replaced folder is no one's child now: it goes.
            delete child;
            break;
        }
    }
    if (!sourceDatabase)
        return;
    std::unique_ptr<DMDatabase> fresh(new DMDatabase(dbStruct, nullptr));
    sourceDatabase->copyData(fresh.get());
    sourceDatabase->sort();
}

void DBConnector::LoadFromPreviousProject()
{
    LoadFromProjectFile(DMWizard::instance() ? DMWizard::instance()->projectFilePath(false) : QString());
}

void DBConnector::LoadFromProjectFile(const QString& path)
{
    delete selectedDatabase;
    delete previousDatabase;
    selectedDatabase = previousDatabase = nullptr;
    selectionReadFrom.clear();

    previousDatabase = new DMDatabase(path, nullptr);
    projectReadError = previousDatabase->readError();
    DbStruct empty;
    for (auto it = dbStruct.constBegin(); it != dbStruct.constEnd(); ++it)
        empty.insert(it.key(), DbStruct::DbTypedObjectData());
    for (auto it = dbStruct.constBegin(); it != dbStruct.constEnd(); ++it)
        if (!previousDatabase->containsRootType(it.key()))
            new DMRootObject(it.key(), DbStruct::DbTypedObjectData(), previousDatabase);
    selectedDatabase = new DMDatabase(empty, nullptr);
    previousDatabase->sort();
    selectedDatabase->sort();
    if (sourceDatabase)
        sourceDatabase->sort();
    if (sourceDatabase && projectReadError.isEmpty() && IsValidPreviousDmDatabase()) {
        DMDatabase* restored = dynamic_cast<DMDatabase*>(previousDatabase->deepCopy(nullptr, catalogueDatabase));
        if (restored) {
            delete selectedDatabase;
            selectedDatabase = restored;
            selectionReadFrom = path;
        }
    } else if (sourceDatabase && !path.isEmpty() && !QFileInfo::exists(path)) {
        selectionReadFrom = path;
    }
}

bool DBConnector::IsValidPreviousDmDatabase()
{
    if (!previousDatabase || !sourceDatabase)
        return false;
    for (const auto slot : {DMAbstractObject::AttrDatabaseName, DMAbstractObject::AttrDbmsType,
                            DMAbstractObject::AttrDbmsName, DMAbstractObject::AttrDataSourceName})
        if (previousDatabase->attribute(slot).toString() != sourceDatabase->attribute(slot).toString())
            return false;
    return true;
}

} // namespace MorvaneDMWzd
