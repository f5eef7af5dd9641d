// What the wizard's own catalogue read found in the source: the object
// kinds with their listing queries and result columns, one record per listed
// object, and the read by object type and schema. The migration-object
// nodes are built from these records and keep a copy of every field.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <cstdint>

namespace MorvaneDMWzd {

// The fourteen type names (g_DbObjectTypes) are declared with the shell's
// helpers; the query names and column indexes run parallel to them.
extern const std::array<const char*, 14> g_DbObjectQueryNames;
// 0-based result columns per kind: schema, name, extra (-1 for none). The
// readers bind column index + 1.
extern const std::array<std::array<int, 3>, 14> g_DbObjectQueryIndexs;

enum DbObjectSubtype : std::uint8_t {
    Plain = 0,
    LogicalFile = 1,
    SqlView = 2,
    PhysicalFile = 3,
    SqlTable = 4,
    Overloaded = 5,
    ValidTimeTable = 6,
    TransactionTimeTable = 7,
    BitemporalTable = 8,
};

struct DbObject {
    QString name;
    std::uint8_t subtype = Plain;
    QString uniqueName;
    QString displayName;
    QString tableName;

    // Smaller subtype first, then the lower-cased names code unit by code
    // unit.
    bool operator<(const DbObject& other) const
    {
        if (subtype != other.subtype)
            return subtype < other.subtype;
        return name.toLower() < other.name.toLower();
    }
    // The lower-cased names are equal.
    bool operator==(const QString& other) const { return name.toLower() == other.toLower(); }
};

// One schema of one object type, and one object type of the read.
struct DbSchemaObjectDataRecord {
    QString note;  // shown after the schema's name; keeps it from being dragged
    QList<DbObject> objects;
};
struct DbTypedObjectDataRecord {
    QString error;  // the driver's text when the type's query failed
    QMap<QString, DbSchemaObjectDataRecord> schemas;  // by schema key
};

// The read: object-type name to the data read for it. A type is present
// exactly when its read was attempted with a query or a fallback.
class DbStruct : public QMap<QString, DbTypedObjectDataRecord> {
public:
    using DbSchemaObjectData = DbSchemaObjectDataRecord;
    using DbTypedObjectData = DbTypedObjectDataRecord;
};

} // namespace MorvaneDMWzd
