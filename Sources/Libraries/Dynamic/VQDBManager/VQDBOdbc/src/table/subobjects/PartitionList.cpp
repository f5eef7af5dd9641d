#include "table/subobjects/PartitionList.h"

#include "lists/ExecuteQuery.h"
#include "lists/VQDBList.h"
#include "runtime/logging/LogWrapper.h"

#include <map>
#include <string>

using namespace VQDBListStream;

CODBCPartitionList::CODBCPartitionList(SessionLink session) : Base(std::move(session), true)
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        m_columns[i].clean();
        m_columns[i].m_limit = 2048;
        m_columns[i].m_column = static_cast<std::int16_t>(i + 1);
    }
}

int CODBCPartitionList::Load(const char* schema, const char* name)
{
    return LoadNamed(schema, name);
}

int CODBCPartitionList::Load(const char* catalog, const char* schema, const char* name)
{
    if (catalog)
        m_catalog = catalog;
    return Load(schema, name);
}

Vqe::U8CString CODBCPartitionList::GetQuery(const char*, const char* schema, const char* name)
{
    std::map<Vqe::U8CString, Vqe::U8CString> params;
    params["ObjectPatternOperator"] = "=";
    params["SchemaPatternOperator"] = "=";
    params["ObjectPattern"] = name ? name : "";
    params["SchemaPattern"] = schema ? schema : "";
    return Session()->GetQuery(VQDB_QUERY_PARTITIONLIST, params);
}

// The columns are not bound: a partition's text can be longer than any
// bound buffer, and the driver would cut it (01004) with a mere warning.
// Each value is read whole after the fetch.
int CODBCPartitionList::BindColumns()
{
    return 0;
}

int CODBCPartitionList::PreFetch()
{
    for (auto& column : m_columns)
        column.clean();
    m_type = m_column = m_name = m_text = Vqe::U8CString();
    return 0;
}

int CODBCPartitionList::Fetch()
{
    if (GetQuery().IsEmpty())
        return VQDBLists::kNoData;
    const bool replayed = ReplayHere(Input());
    return TakeWholeColumns(Base::Fetch(), replayed, m_columns, false);
}

// Every row is the list's own table: the decision is the same for each, and
// goes with the row so that a replay keeps what the live run kept.
bool CODBCPartitionList::NeedToCreate()
{
    return RecordedDecision([&] {
        if (m_columns[0].m_indicator == -1)
            return true;
        ++m_rowsRead;
        const bool keep = Session()->NeedToCache(26, m_catalog.c_str(), m_schema.c_str(), m_objectName.c_str()) != 0;
        if (keep)
            ++m_rowsTaken;
        return keep;
    });
}

int CODBCPartitionList::Serialize(Vqe::VQInputStream* in) { return SerializeColumns(in, m_columns); }

int CODBCPartitionList::Serialize(Vqe::VQOutputStream* out) { return SerializeColumns(out, m_columns); }

int CODBCPartitionList::PostFetch()
{
    Serialize(Input());
    Serialize(Output());
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    if (m_columns[0].m_indicator == -1) {
        m_fetchedSchema = m_schema;
        m_fetchedName = m_objectName;
        long length = 0;
        m_tempCache->get_Length(&length);
        const std::string first =
            m_fetchedSchema.IsEmpty() ? std::string("\"\", ") : std::string(m_fetchedSchema.bytes()) + ", ";
        CLogWrapper::WriteTraceF("\n\tAdding partition (%s%s) length = %d to cache", first.c_str(),
                                 m_fetchedName.c_str(), static_cast<int>(length));
        session->AddObjectsToCache(26, m_catalog.c_str(), m_fetchedSchema.c_str(), m_fetchedName.c_str(), m_tempCache);
        return VQDBLists::kNoData;
    }
    // The whole value; a recording made when values were kept only in the
    // fixed buffer replays that buffer.
    auto value = [](const CODBCCharAttribute<2048>& c) {
        if (c.m_indicator == -1)
            return Vqe::U8CString();
        return c.m_text.IsEmpty() ? Vqe::U8CString(c.m_narrow) : c.m_text;
    };
    m_type = value(m_columns[0]);
    m_column = value(m_columns[1]);
    m_name = value(m_columns[2]);
    m_text = value(m_columns[3]);
    m_text.Trim();
    CLogWrapper::WriteTraceF("\nFetched partition (%s, %s, %s, %s, %s)", m_fetchedName.c_str(), m_type.c_str(),
                             m_column.c_str(), m_name.c_str(), m_text.c_str());
    return 0;
}

int CODBCPartitionList::CreateItem(Item& item)
{
    auto partition = std::make_shared<CODBCPartitionInfo>(m_pDatabaseSession);
    partition->m_PartitionType = m_type;
    partition->m_PartitionColumn = m_column;
    partition->m_PartitionName = m_name;
    partition->m_PartitionText = m_text;
    item = partition->cast<IVQDBPartitionInfo>();
    return item ? 0 : -1;
}
