// The top of every object tree: the invisible model root a Qt tree model sits
// on, and the database node below it. The database node groups the
// object-type folders, holds the connection facts read from a project file,
// the database-link mapping and the data-type mapping of the migration, and
// is the node the project file is written from and read into.
#pragma once

#include "dbms/DBMSTypes.h"
#include "model/DMAbstractObject.h"

#include <QMap>
#include <QPair>

#include <array>

namespace MorvaneDMWzd {

class DMDataType;
class DMSchema;

class DMDatabase : public DMAbstractObject {
public:
    explicit DMDatabase(DMAbstractObject* parent);
    DMDatabase(const DbStruct& read, DMAbstractObject* parent);
    // Reads the project file at the path; an unreadable file, one that is not
    // XML or has another root gives an empty node.
    DMDatabase(QString path, DMAbstractObject* parent);
    ~DMDatabase() override;

    void build(const DbStruct& read);
    QList<DMSchema*> schemas() const;
    void omitSchemaName(QString value);
    void replaceSchemaName(QString value);
    bool containsRootType(QString name);

    QVariant attribute(DMAttributes attr) const override;
    bool setAttribute(DMAttributes attr, QVariant value) override;
    void copyData(DMAbstractObject* other) override;
    void write(QXmlStreamWriter& writer) override;
    void writeGlobalSchemasMapping(QXmlStreamWriter& writer);
    void sort() override;
    int type() const override { return TypeDatabase; }

    QList<DMDataType*> getDataTypes() const { return m_dataTypes; }
    // The nodes stay owned by whoever owned them.
    void setDataTypes(QList<DMDataType*> types) { m_dataTypes = types; }
    void loadGlobalMapping(DB_VERSION_INFO source, DB_VERSION_INFO target, QList<DMDataType*> previous);
    QMap<QString, QString>& dbLinks() { return m_dbLinks; }

    // Why the project file this tree was made from could not be read whole
    // (named with its path and the fault), empty when it was read or is not
    // there: of a file that does not read whole nothing is taken.
    QString readError() const { return m_readError; }

private:
    void readProjectFile(const QString& path);
    void releaseDataTypes();

    std::array<QString, 11> m_facts;
    QMap<QString, DMDataType*> m_typeMap;
    QList<DMDataType*> m_dataTypes;
    QMap<QString, QString> m_dbLinks;
    // Rows read from a project file's ResolvedDataTypes: owned here, as the
    // global rows are through the type map.
    QList<DMDataType*> m_readTypes;
    QString m_readError;
};

class DMModelRootObject : public DMAbstractObject {
public:
    // Brings its own empty database node (not owned either).
    explicit DMModelRootObject(DMAbstractObject* parent);
    explicit DMModelRootObject(DMDatabase* database);
    ~DMModelRootObject() override;

    DMDatabase* dmDatabase() const;
    int type() const override { return TypeModelRoot; }
    void write(QXmlStreamWriter&) override {}
    void sort() override;
    // ("Total", n), ("Queries", n), then one pair per folder.
    QList<QPair<QString, int>> getSelectionInfo() const;

private:
    DMDatabase* m_database = nullptr;
};

} // namespace MorvaneDMWzd
