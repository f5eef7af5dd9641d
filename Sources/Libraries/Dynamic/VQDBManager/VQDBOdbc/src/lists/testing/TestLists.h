// Test-only list and item classes over the list core: the object kinds'
// own classes come with their lists.
#pragma once

#include "lists/ObjectList.h"

#include "buffers/VQBuffer.h"
#include "buffers/VQBufferedIO.h"
#include "buffers/VQStreams.h"
#include "objects/ObjectInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace VQDBTesting {

// An object item of kind N, made on a session as the lists make theirs.
template <long N>
class TestItem : public CObjectInfoT<N, IVQDBObjectInfo> {
public:
    explicit TestItem(std::weak_ptr<CODBCDatabaseSession> session) : m_session(std::move(session)) {}
    std::weak_ptr<CODBCDatabaseSession> m_session;
};

// An object list over a fixed query: schema in column 1, name in 2, the
// first attribute (kept as the item's database name) in 3.
class TestObjectList : public CODBCObjectList {
public:
    TestObjectList(SessionLink session, std::string query, bool bindAttribute = true)
        : CODBCObjectList(std::move(session)), m_query(std::move(query)), m_bindAttribute(bindAttribute)
    {
    }
    using CODBCObjectList::GetQuery;
    Vqe::U8CString GetQuery(const char*, const char*, const char*) override { return m_query; }
    int BindColumns() override
    {
        const int rc = CODBCObjectList::BindColumns();
        if (rc < 0 || !m_bindAttribute)
            return rc;
        return Bind(static_cast<std::uint16_t>(m_attribute1.m_column), m_attribute1.m_wide,
                    sizeof m_attribute1.m_wide, &m_attribute1.m_indicator);
    }
    int CreateItem(Item& item) override
    {
        const int rc = CODBCObjectList::CreateItem(item);
        if (rc != 0)
            return rc;
        auto created = std::make_shared<TestItem<2> >(m_pDatabaseSession);
        created->set_SchemaName(m_fetchedSchema.c_str());
        created->set_ObjectName(m_fetchedName.c_str());
        created->set_DatabaseName(m_attribute1.m_text.c_str());
        item = created->cast<IVQDBObjectInfo>();
        return 0;
    }
    Vqe::U8CString GetTypeStr() override { return "TestObjectList"; }
    CODBWCharBindColumn& CatalogColumn() { return *m_catalogColumn; }

private:
    Vqe::U8CString m_query;
    bool m_bindAttribute;
};

struct ReadItem {
    std::string schema, name, attribute;
    bool operator==(const ReadItem&) const = default;
};

// Every item of a loaded list, and the code that ended it.
template <class List>
std::vector<ReadItem> ReadAll(List& list, int& end)
{
    std::vector<ReadItem> items;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> item;
        end = list.get_Next(item);
        if (end != 0)
            return items;
        if (item)
            items.push_back({item->get_SchemaName().str(), item->get_ObjectName().str(), item->get_DatabaseName().str()});
        else
            items.push_back({"<refused>", "", ""});
    }
}

// A recording in memory: the streams that a session is given.
struct Recording {
    Vqe::VQBuffer buffer;
    std::unique_ptr<Vqe::VQOutputStream> Writer() { return std::make_unique<Vqe::VQOutputStream>(new Vqe::VQBufferedOutput(&buffer)); }
    std::unique_ptr<Vqe::VQInputStream> Reader() { return std::make_unique<Vqe::VQInputStream>(new Vqe::VQBufferedInput(&buffer)); }
    std::string Bytes() const { return std::string(reinterpret_cast<const char*>(buffer.m_pData), buffer.m_nSize); }
};

} // namespace VQDBTesting
