// The identity (auto-numbered) columns of a table (object kind 19): the
// list that reads them with the DBMS's identity query, and its items.
#pragma once

#include "table/ColumnRowsList.h"

#include "interfaces/IVQDBObjectInterfaces.h"
#include "objects/StrValue.h"

#include <cstdint>
#include <memory>

class CODBCColumnIdentityInfo : public IVQDBColumnIdentityInfo {
public:
    int get_ColumnIdentityColumnName(char* b, unsigned long s, unsigned long* l) override
    {
        return VQDBGetStrValue(m_columnName.c_str(), b, s, l);
    }
    int get_ColumnIdentityStart(double* start) override { return Value(start, m_start, m_startIndicator); }
    int get_ColumnIdentityInc(double* increment) override { return Value(increment, m_increment, m_incrementIndicator); }
    int get_ColumnIdentityGenerated(char* b, unsigned long s, unsigned long* l) override
    {
        return VQDBGetStrValue(m_generated.c_str(), b, s, l);
    }
    int get_ColumnIdentityMin(long* minimum) override
    {
        return Value(minimum, static_cast<long>(m_minimum), m_minimumIndicator);
    }
    int get_ColumnIdentityMax(long* maximum) override
    {
        return Value(maximum, static_cast<long>(m_maximum), m_maximumIndicator);
    }
    int get_ColumnIdentityCycl(char* b, unsigned long s, unsigned long* l) override
    {
        return VQDBGetStrValue(m_cycle.c_str(), b, s, l);
    }

    Vqe::U8CString m_columnName, m_generated, m_cycle;
    // PostgreSQL: where the identity's sequence stands as the server holds
    // it (last_value, and is_called as "true" or "false"), empty where the
    // reading account may not read it. Read within this library only: the
    // column list carries them on as the column's options.
    Vqe::U8CString m_lastValue, m_isCalled;
    double m_start = -1, m_increment = -1;
    std::int64_t m_minimum = -1, m_maximum = -1;
    long m_startIndicator = -1, m_incrementIndicator = -1, m_minimumIndicator = -1, m_maximumIndicator = -1;

private:
    // -4 for a null output, 100 (output untouched) for a NULL source value.
    template <class T>
    static int Value(T* out, T value, long indicator)
    {
        if (!out)
            return -4;
        if (indicator == -1)
            return 100;
        *out = value;
        return 0;
    }
};

class CODBCColumnIdentityList : public CODBCColumnRowsListT<IVQDBColumnIdentityInfo> {
public:
    explicit CODBCColumnIdentityList(SessionLink session);

    int CreateItem(Item& item) override;

protected:
    int RowFetched(CODBCDatabaseSession&) override { return 0; }

private:
    int m_nameColumn = kNone, m_startColumn = kNone, m_incrementColumn = kNone, m_generatedColumn = kNone,
        m_minimumColumn = kNone, m_maximumColumn = kNone, m_cycleColumn = kNone, m_lastValueColumn = kNone,
        m_isCalledColumn = kNone;
};

// The highest value an identity column of the table holds (object kind 20).
class CODBCColumnIdentityMaxInfo : public IVQDBColumnIdentityMaxInfo {
public:
    int get_ColumnIdentityMax(double* maximum) override
    {
        if (!maximum)
            return -4;
        if (m_indicator == -1)
            return 100;
        *maximum = m_value;
        return 0;
    }

    long m_indicator = -1;
    double m_value = 0;
};

// One row: the maximum of the table's identity column, in column 1 of the
// maximum query, for the table given to Load. The identity column comes
// from the table's identities (kind 19), read first when not yet cached.
class CODBCColumnIdentityMaxList : public CODBCColumnRowsListT<IVQDBColumnIdentityMaxInfo> {
public:
    CODBCColumnIdentityMaxList(SessionLink session, std::shared_ptr<IVQDBTableInfo> table);

    Vqe::U8CString GetQuery() override;
    int CreateItem(Item& item) override;

protected:
    int RowFetched(CODBCDatabaseSession&) override { return 0; }
    // The rows carry no names: they are the table's.
    void Trim(CODBCDatabaseSession&, Vqe::U8CString& schema, Vqe::U8CString& table) override
    {
        schema = m_schema;
        table = m_objectName;
    }

private:
    std::shared_ptr<IVQDBTableInfo> m_pTableInfo;
    bool m_queryMade = false;
    Vqe::U8CString m_query;
};
