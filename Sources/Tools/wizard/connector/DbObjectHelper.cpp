#include "connector/DbObjectHelper.h"

#include "database/SqlLiteral.h"
#include "encoding/SqlWchar.h"

#include <algorithm>

namespace MorvaneDMWzd {
namespace {

// The readers' common record: trimmed when the source wants it, filed
// under its schema (inserted when new).
DbStruct::DbSchemaObjectData& schemaEntry(DbStruct::DbTypedObjectData& data, const QString& schema, QString& key)
{
    auto it = data.schemas.find(schema);
    if (it == data.schemas.end())
        it = data.schemas.insert(schema, DbStruct::DbSchemaObjectData());
    key = it.key();
    return it.value();
}

DbObject record(const QString& name)
{
    DbObject object;
    object.name = name;
    object.uniqueName = name;
    return object;
}

} // namespace

QString SqlWcharToUTF8QString(const DbColumnData& column)
{
    if (column.indicator <= 0 && column.indicator != SQL_NO_TOTAL)
        return {};
    // The driver writes at most the buffer less its terminator; a longer
    // length or SQL_NO_TOTAL says the value was cut there.
    constexpr SQLLEN kUsable = DbColumnData::kBytes - static_cast<SQLLEN>(sizeof(SQLWCHAR));
    SQLLEN bytes = column.indicator == SQL_NO_TOTAL ? kUsable : std::min(column.indicator, kUsable);
    if (column.indicator == SQL_NO_TOTAL || column.indicator > kUsable) {
        // Only what the driver wrote: up to its terminator.
        const auto* units = reinterpret_cast<const SQLWCHAR*>(column.data);
        SQLLEN n = 0;
        while (n < kUsable / 2 && units[n] != 0)
            ++n;
        bytes = n * 2;
    }
    const Vqe::U8CString utf8 =
        Vqe::SqlWcharToUTF8String(reinterpret_cast<const Vqe::SqlWchar*>(column.data), static_cast<long>(bytes));
    return QString::fromUtf8(utf8.str().data(), static_cast<qsizetype>(utf8.str().size()));
}

bool isColumnCut(const DbColumnData& column)
{
    return column.indicator == SQL_NO_TOTAL ||
           column.indicator > DbColumnData::kBytes - static_cast<SQLLEN>(sizeof(SQLWCHAR));
}

template <int K>
QPair<QString, QString> DbObjectHelperDefault<K>::createObject(DbStruct::DbTypedObjectData& data,
                                                                 const NameHelper& helper) const
{
    auto [schema, name] = this->schemaAndName(helper);
    if (this->versionInfo.dbmsType == VQDB_DB_MSSQL) {
        // SQL Server keeps its schemas, table and function names as read.
        if (objectKind != 0 && objectKind != 3)
            this->nameHelper->enclose(name);
    } else {
        this->nameHelper->enclose(schema);
        this->nameHelper->enclose(name);
    }
    QString key;
    DbStruct::DbSchemaObjectData& entry = schemaEntry(data, schema, key);
    entry.objects.append(record(name));
    return {key, entry.objects.last().name};
}

template <int K>
QPair<QString, QString> DbObjectHelperSpecific<K>::createObject(DbStruct::DbTypedObjectData& data,
                                                                  const NameHelper& helper) const
{
    auto [schema, name] = this->schemaAndName(helper);
    this->nameHelper->enclose(schema);
    this->nameHelper->enclose(name);
    DbObject object = record(name);
    QString key;
    DbStruct::DbSchemaObjectData& entry = schemaEntry(data, schema, key);
    setSpecificObjectParams(entry.objects, object);
    entry.objects.append(object);
    return {key, entry.objects.last().name};
}

void DbTemporalTable::setSpecificObjectParams(QList<DbObject>& objects, DbObject& object) const
{
    (void)objects;
    const QString property = text(2);
    if (property.isEmpty())
        return;
    const QChar first = property.at(0);
    if (first == QLatin1Char('V'))
        object.subtype = ValidTimeTable;
    else if (first == QLatin1Char('T'))
        object.subtype = TransactionTimeTable;
    else if (first == QLatin1Char('B'))
        object.subtype = BitemporalTable;
}

void DbOverloadedTrigger::setSpecificObjectParams(QList<DbObject>& objects, DbObject& object) const
{
    object.subtype = Overloaded;
    object.tableName = text(2);
    auto earlier = std::find_if(objects.begin(), objects.end(),
                                [&](const DbObject& other) { return other == object.name; });
    if (earlier == objects.end())
        return;
    if (earlier->displayName.isEmpty()) {
        earlier->displayName = QLatin1Char('(') + earlier->tableName + QLatin1Char(')');
        earlier->uniqueName = earlier->name + QLatin1Char('_') + earlier->tableName;
    }
    object.displayName = QLatin1Char('(') + object.tableName + QLatin1Char(')');
    object.uniqueName = object.name + QLatin1Char('_') + object.tableName;
}

const QString& DbObjectMSSQL::placeholder()
{
    static const QString text = QStringLiteral("--skipped--");
    return text;
}

QPair<QString, QString> DbObjectMSSQL::createObject(DbStruct::DbTypedObjectData& data,
                                                     const NameHelper& helper) const
{
    auto [schema, name] = schemaAndName(helper);
    nameHelper->enclose(name);
    QString key;
    DbStruct::DbSchemaObjectData& entry = schemaEntry(data, schema, key);
    const qsizetype before = seenKeys.size();
    seenKeys.insert(schema + name);
    if (seenKeys.size() == before)
        return {placeholder(), placeholder()};
    entry.objects.append(record(name));
    return {key, entry.objects.last().name};
}

template class DbObjectHelperSpecific<0>;
template class DbObjectHelperSpecific<1>;
template class DbObjectHelperSpecific<2>;
template class DbObjectHelperSpecific<3>;
template class DbObjectHelperSpecific<4>;
template class DbObjectHelperSpecific<5>;
template class DbObjectHelperSpecific<6>;
template class DbObjectHelperSpecific<7>;
template class DbObjectHelperSpecific<8>;
template class DbObjectHelperSpecific<9>;
template class DbObjectHelperSpecific<10>;
template class DbObjectHelperSpecific<11>;
template class DbObjectHelperSpecific<12>;
template class DbObjectHelperSpecific<13>;
template class DbObjectHelperDefault<-1>;
template class DbObjectHelperDefault<0>;
template class DbObjectHelperDefault<1>;
template class DbObjectHelperDefault<2>;
template class DbObjectHelperDefault<3>;
template class DbObjectHelperDefault<4>;
template class DbObjectHelperDefault<5>;
template class DbObjectHelperDefault<6>;
template class DbObjectHelperDefault<7>;
template class DbObjectHelperDefault<8>;
template class DbObjectHelperDefault<9>;
template class DbObjectHelperDefault<10>;
template class DbObjectHelperDefault<11>;
template class DbObjectHelperDefault<12>;
template class DbObjectHelperDefault<13>;

namespace {

template <template <int> class Reader, int... Ks>
DbObjectHelperInterface* byKind(int kind, const DB_VERSION_INFO& version, const NameHelper& helper,
                                std::integer_sequence<int, Ks...>)
{
    DbObjectHelperInterface* reader = nullptr;
    ((kind == Ks ? (reader = new Reader<Ks>(version, helper), true) : false) || ...);
    return reader;
}

template <int K>
using Default = DbObjectHelperDefault<K>;

} // namespace

SQLRETURN DbAccountMySqlFamily::bindColumns(void* statement)
{
    // The user (the query's first column) and its host (the second).
    for (int i = 0; i < 2; ++i) {
        const SQLRETURN rc = SQLBindCol(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_C_WCHAR, columns[i].data,
                                        DbColumnData::kBytes, &columns[i].indicator);
        if (rc != SQL_SUCCESS)
            return rc;
    }
    return SQL_SUCCESS;
}

QPair<QString, QString> DbAccountMySqlFamily::createObject(DbStruct::DbTypedObjectData& data,
                                                           const NameHelper& helper) const
{
    (void)helper;
    const QString user = SqlWcharToUTF8QString(columns[0]);
    const QString host = SqlWcharToUTF8QString(columns[1]);
    const auto literal = [this](QString const& text) {
        return QString::fromStdString(
            VQDBEscapeSqlLiteral(Vqe::U8CString(text.toUtf8().constData()), versionInfo).str());
    };
    const QString name = "'" + literal(user) + "'@'" + literal(host.isEmpty() ? QStringLiteral("%") : host) + "'";
    QString key;
    DbStruct::DbSchemaObjectData& entry = schemaEntry(data, QString(), key);
    entry.objects.append(record(name));
    return {key, entry.objects.last().name};
}

DbObjectHelperInterface* CreateDbObject(int kind, const DB_VERSION_INFO& version, const NameHelper& helper)
{
    const auto type = version.dbmsType;
    const auto subtype = version.dbmsSubType;
    if (kind == 6 && (type == VQDB_DB_MySQL || type == VQDB_DB_MARIADB))
        return new DbAccountMySqlFamily(version, helper);
    const bool db2 = type == VQDB_DB_DB2;
    const bool as400 = db2 && subtype == 2;
    switch (kind) {
    case 0:
        if (type == VQDB_DB_TERADATA) {
            const bool temporal =
                version.majorVersion > 13 || (version.majorVersion == 13 && version.minorVersion > 9);
            if (temporal)
                return new DbTemporalTable(version, helper);
            return new DbObjectHelperDefault<0>(version, helper, 0);
        }
        if (as400)
            return new DbTableDB2_AS400<0>(version, helper);
        if (db2)
            return new DbObjectDB2<0>(version, helper);
        return new DbObjectHelperDefault<0>(version, helper, 0);
    case 1:
        if (as400)
            return new DbViewDB2_AS400<1>(version, helper);
        if (db2)
            return new DbObjectDB2<1>(version, helper);
        return new DbObjectHelperDefault<1>(version, helper);
    case 2:
        if (type == VQDB_DB_INFORMIX || type == VQDB_DB_POSTGRESQL)
            return new DbOverloadedObject<2>(version, helper);
        if (db2)
            return new DbOverloadedDB2<2>(version, helper);
        return new DbObjectHelperDefault<2>(version, helper);
    case 3:
        if (type == VQDB_DB_INFORMIX || type == VQDB_DB_POSTGRESQL)
            return new DbOverloadedObject<3>(version, helper);
        if (as400)
            return new DbOverloadedDB2_AS400<3>(version, helper);
        if (db2)
            return new DbOverloadedDB2<3>(version, helper);
        return new DbObjectHelperDefault<3>(version, helper, 3);
    case 4:
        if (type == VQDB_DB_SYBASE && subtype == 2)
            return new DbOverloadedTrigger(version, helper);
        if (db2)
            return new DbObjectDB2<4>(version, helper);
        return new DbObjectHelperDefault<4>(version, helper);
    case 7:
        if (db2)
            return new DbObjectDB2<7>(version, helper);
        if (type == VQDB_DB_MSSQL)
            return new DbObjectMSSQL(version, helper);
        return new DbObjectHelperDefault<7>(version, helper);
    default:
        break;
    }
    if (kind >= 5 && kind <= 13) {
        if (db2)
            return byKind<DbObjectDB2>(kind, version, helper, std::integer_sequence<int, 5, 6, 8, 9, 10, 11, 12, 13>());
        return byKind<Default>(kind, version, helper, std::integer_sequence<int, 5, 6, 8, 9, 10, 11, 12, 13>());
    }
    return new DbObjectHelperDefaultUnknown(version, helper);
}

} // namespace MorvaneDMWzd
