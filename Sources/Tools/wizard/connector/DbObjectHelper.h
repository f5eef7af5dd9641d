// Catalogue row readers: bind a listing query's schema, name and extra
// columns to fixed wide-character buffers and turn each fetched row into a
// DbObject filed under its schema. CreateDbObject picks the reader for an
// object kind and the source DBMS.
#pragma once

#include "connector/DbStruct.h"
#include "connector/NameHelper.h"
#include "dbms/DBMSTypes.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <sql.h>
#include <sqlext.h>

#include <array>

namespace MorvaneDMWzd {

struct DbColumnData {
    static constexpr SQLLEN kBytes = 1024;
    alignas(SQLWCHAR) unsigned char data[kBytes] = {};
    SQLLEN indicator = -1;  // byte length or SQL_NULL_DATA, as the driver writes it
};

// The column's text; never reads past the buffer: a value the driver had
// to cut (indicator above the buffer, or SQL_NO_TOTAL) gives what it wrote.
QString SqlWcharToUTF8QString(const DbColumnData& column);
// Whether the driver cut the column's value to fit the buffer.
bool isColumnCut(const DbColumnData& column);

class DbObjectHelperInterface {
public:
    virtual ~DbObjectHelperInterface() = default;
    virtual SQLRETURN bindColumns(void* statement) = 0;
    // Files the current row's record; returns its schema key and name.
    virtual QPair<QString, QString> createObject(DbStruct::DbTypedObjectData& data,
                                                 const NameHelper& helper) const = 0;
    // Whether a bound schema or name column of the current row came back cut.
    virtual bool rowCut() const = 0;
    // The buffer of column i (schema, name, extra), null past the reader's
    // columns: what a fetch fills.
    virtual DbColumnData* columnBuffer(int i) = 0;
};

template <int N, int K>
class DbObjectHelperBase : public DbObjectHelperInterface {
public:
    DbObjectHelperBase(const DB_VERSION_INFO& version, const NameHelper& helper)
        : nameHelper(&helper), versionInfo(version)
    {
    }

    SQLRETURN bindColumns(void* statement) override
    {
        if constexpr (K < 0 || K > 13) {
            (void)statement;
            return SQL_ERROR;
        } else {
            for (int i = 0; i < N; ++i) {
                const int index = g_DbObjectQueryIndexs[K][i];
                const SQLRETURN rc =
                    SQLBindCol(statement, static_cast<SQLUSMALLINT>(index + 1), SQL_C_WCHAR, columns[i].data,
                               DbColumnData::kBytes, &columns[i].indicator);
                if (rc != SQL_SUCCESS)
                    return rc;
            }
            return SQL_SUCCESS;
        }
    }

    bool rowCut() const override { return isColumnCut(columns[0]) || isColumnCut(columns[1]); }
    DbColumnData* columnBuffer(int i) override { return i >= 0 && i < N ? &columns[i] : nullptr; }

protected:
    // The current row's schema and name, trimmed where the source pads them.
    QPair<QString, QString> schemaAndName(const NameHelper& helper) const
    {
        QString schema = SqlWcharToUTF8QString(columns[0]);
        QString name = SqlWcharToUTF8QString(columns[1]);
        if (helper.trim) {
            schema = schema.trimmed();
            name = name.trimmed();
        }
        return {schema, name};
    }

    std::array<DbColumnData, N> columns;
    const NameHelper* nameHelper;
    DB_VERSION_INFO versionInfo;
};

template <int K>
class DbObjectHelperDefault : public DbObjectHelperBase<2, K> {
public:
    DbObjectHelperDefault(const DB_VERSION_INFO& version, const NameHelper& helper, int kind = -1)
        : DbObjectHelperBase<2, K>(version, helper), objectKind(kind)
    {
    }

    QPair<QString, QString> createObject(DbStruct::DbTypedObjectData& data, const NameHelper& helper) const override;

protected:
    int objectKind;
};

class DbObjectHelperDefaultUnknown : public DbObjectHelperDefault<-1> {
public:
    using DbObjectHelperDefault<-1>::DbObjectHelperDefault;
};

template <int K>
class DbObjectHelperSpecific : public DbObjectHelperBase<3, K> {
public:
    using DbObjectHelperBase<3, K>::DbObjectHelperBase;
    QPair<QString, QString> createObject(DbStruct::DbTypedObjectData& data, const NameHelper& helper) const override;
    virtual void setSpecificObjectParams(QList<DbObject>& objects, DbObject& object) const
    {
        (void)objects;
        (void)object;
    }

protected:
    QString text(int column) const { return SqlWcharToUTF8QString(this->columns[column]); }
};

// DB2 objects: schema and name only, always enclosed.
template <int K>
class DbObjectDB2 : public DbObjectHelperSpecific<K> {
public:
    using DbObjectHelperSpecific<K>::DbObjectHelperSpecific;
    SQLRETURN bindColumns(void* statement) override
    {
        for (int i = 0; i < 2; ++i) {
            const SQLRETURN rc = SQLBindCol(statement, static_cast<SQLUSMALLINT>(g_DbObjectQueryIndexs[K][i] + 1),
                                            SQL_C_WCHAR, this->columns[i].data, DbColumnData::kBytes,
                                            &this->columns[i].indicator);
            if (rc != SQL_SUCCESS)
                return rc;
        }
        return SQL_SUCCESS;
    }
};

// DB2 for AS/400 tables (kind 0) and the base of its views (kind 1): three
// columns; the table reader files physical files and SQL tables.
template <int K>
class DbTableDB2_AS400 : public DbObjectDB2<K> {
public:
    using DbObjectDB2<K>::DbObjectDB2;
    SQLRETURN bindColumns(void* statement) override
    {
        return DbObjectHelperBase<3, K>::bindColumns(statement);
    }
    void setSpecificObjectParams(QList<DbObject>& objects, DbObject& object) const override
    {
        (void)objects;
        if constexpr (K == 0) {
            const QString flag = this->text(2);
            if (flag == QLatin1String("1"))
                object.subtype = PhysicalFile;
            else if (flag == QLatin1String("0"))
                object.subtype = SqlTable;
        } else {
            (void)object;
        }
    }
};

template <int K>
class DbViewDB2_AS400 : public DbTableDB2_AS400<K> {
public:
    using DbTableDB2_AS400<K>::DbTableDB2_AS400;
    void setSpecificObjectParams(QList<DbObject>& objects, DbObject& object) const override
    {
        (void)objects;
        const QString flag = this->text(2);
        if (flag == QLatin1String("1"))
            object.subtype = LogicalFile;
        else if (flag == QLatin1String("0"))
            object.subtype = SqlView;
    }
};

class DbTemporalTable : public DbObjectHelperSpecific<0> {
public:
    using DbObjectHelperSpecific<0>::DbObjectHelperSpecific;
    void setSpecificObjectParams(QList<DbObject>& objects, DbObject& object) const override;
};

// Routines that share a name: numbered display suffixes; the unique name
// from the extra column (the specific name, the procedure id).
template <int K>
class DbOverloadedObject : public DbObjectHelperSpecific<K> {
public:
    using DbObjectHelperSpecific<K>::DbObjectHelperSpecific;
    void setSpecificObjectParams(QList<DbObject>& objects, DbObject& object) const override
    {
        object.subtype = Overloaded;
        object.uniqueName = uniqueNameOf();
        const QString specific = specificName();
        qsizetype n = 0;
        for (const DbObject& other : objects)
            if (other == object.name)
                ++n;
        if (n > 0)
            suffix(object, n, specific);
    }

protected:
    virtual QString uniqueNameOf() const { return this->text(2); }
    virtual QString specificName() const { return {}; }
    virtual void suffix(DbObject& object, qsizetype n, const QString& specific) const
    {
        (void)specific;
        object.displayName = QStringLiteral("(%1)").arg(n + 1);
    }
};

template <int K>
class DbOverloadedDB2 : public DbOverloadedObject<K> {
public:
    using DbOverloadedObject<K>::DbOverloadedObject;

protected:
    // The name as read, before trimming and enclosing.
    QString uniqueNameOf() const override { return this->text(1); }
};

template <int K>
class DbOverloadedDB2_AS400 : public DbOverloadedObject<K> {
public:
    using DbOverloadedObject<K>::DbOverloadedObject;

protected:
    QString uniqueNameOf() const override { return this->text(1); }
    QString specificName() const override { return this->text(2); }
    void suffix(DbObject& object, qsizetype n, const QString& specific) const override
    {
        (void)n;
        if (!specific.isEmpty())
            object.displayName = QStringLiteral("(%1)").arg(specific);
    }
};

// Sybase Adaptive Server Anywhere triggers: a name repeated across tables
// gets the table as suffix and in its unique name.
class DbOverloadedTrigger : public DbObjectHelperSpecific<4> {
public:
    using DbObjectHelperSpecific<4>::DbObjectHelperSpecific;
    void setSpecificObjectParams(QList<DbObject>& objects, DbObject& object) const override;
};

// SQL Server user-defined types: a row repeating an earlier schema and name
// is dropped.
class DbObjectMSSQL : public DbObjectHelperDefault<7> {
public:
    using DbObjectHelperDefault<7>::DbObjectHelperDefault;
    QPair<QString, QString> createObject(DbStruct::DbTypedObjectData& data, const NameHelper& helper) const override;
    static const QString& placeholder();

private:
    mutable QSet<QString> seenKeys;
};

// MySQL-family accounts are a user and a host: each row is named
// 'user'@'host' as the converter names the account (each part an escaped
// literal, "%" for no host), so that an anonymous account is not a blank row
// and a user of several hosts is not one name repeated.
class DbAccountMySqlFamily : public DbObjectHelperBase<2, 6> {
public:
    using DbObjectHelperBase<2, 6>::DbObjectHelperBase;
    SQLRETURN bindColumns(void* statement) override;
    QPair<QString, QString> createObject(DbStruct::DbTypedObjectData& data, const NameHelper& helper) const override;
};

// Never null; the caller owns the reader. It keeps the helper's address.
DbObjectHelperInterface* CreateDbObject(int kind, const DB_VERSION_INFO& version, const NameHelper& helper);

} // namespace MorvaneDMWzd
