// CODBCObjectList: the catalogue list whose rows name an object by
// catalogue, schema and name; the base of every object-kind list and of the
// dependency lists. It binds the naming columns (schema 1, name 2, the
// catalogue only when one was asked for), copies the fetched names out of
// each row, ends the list at the first row without names, and records and
// replays each row. It makes no items: its derived lists do.
//
// CODBCSqlStatement runs one given SQL statement through the same steps;
// the session uses it for statements without rows.
#pragma once

#include "lists/BindBuffers.h"
#include "lists/ODBCListT.h"

#include "interfaces/IVQDBObjectInfo.h"

#include <memory>

using CODBCObjectListBase = CODBCListT<IVQDBList<std::shared_ptr<IVQDBObjectInfo> >, IVQDBObjectInfo>;

class CODBCObjectList : public CODBCObjectListBase {
public:
    static constexpr std::int64_t kNameCharacters = 2049;

    explicit CODBCObjectList(SessionLink session);

    Vqe::U8CString GetQuery() override;
    int BindColumns() override;
    int PreFetch() override;
    int PostFetch() override;
    int Fetch() override;
    int Serialize(Vqe::VQInputStream* in) override;
    int Serialize(Vqe::VQOutputStream* out) override;

    // An empty text here: a plain object list lists nothing (300).
    virtual Vqe::U8CString GetQuery(const char* catalog, const char* schema, const char* object);
    virtual int Load(const char* schema, const char* object);
    virtual int Load(const char* catalog, const char* schema, const char* object);

    const Vqe::U8CString& FetchedCatalog() const { return m_fetchedCatalog; }
    const Vqe::U8CString& FetchedSchema() const { return m_fetchedSchema; }
    const Vqe::U8CString& FetchedName() const { return m_fetchedName; }

protected:
    using CODBCObjectListBase::Load;
    int Bind(std::uint16_t column, Vqe::SqlWchar* buffer, long bytes, long* indicator);

    bool m_bindCatalog = false;
    std::unique_ptr<CODBWCharBindColumn> m_catalogColumn;
    std::unique_ptr<CODBWCharBindColumn> m_schemaColumn;
    std::unique_ptr<CODBWCharBindColumn> m_nameColumn;
    CODBCCharAttribute<2048> m_attribute1;
    CODBCCharAttribute<2048> m_attribute2;
    CODBCCharAttribute<2048> m_attribute3;
};

class CODBCSqlStatement : public CODBCObjectList {
public:
    explicit CODBCSqlStatement(SessionLink session) : CODBCObjectList(std::move(session)) {}

    void SetQuery(const char* text)
    {
        if (text)
            m_statement = text;
    }
    Vqe::U8CString GetQuery() override { return m_statement; }
    // A statement gives no items.
    int CreateItem(Item&) override { return -3; }
    Vqe::U8CString GetTypeStr() override { return "SqlStatement"; }

    using CODBCObjectList::GetQuery;

private:
    Vqe::U8CString m_statement;
};
