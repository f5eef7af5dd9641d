// The text of a catalogue query, from the query builder, and the choice of
// the layer the list will run it on.
#include "session/ODBCDatabaseSession.h"

#include "queries/VQDBQueries.h"
#include "cache/DatabaseApiOpt.h"
#include "cache/SystemTableQuery.h"

#include "access/CVQDBOptionWrapper.h"
#include "optionhost/ModelOptions.h"
#include "runtime/logging/LogWrapper.h"

#include <ctime>

namespace {
const char* Safe(const char* text) { return text ? text : ""; }
} // namespace

// Copies the session's current name and version into the builder before each query, as both can
// change between requests. Target and driver description are left as the builder last had them
// when their flags are false.
void CODBCDatabaseSession::PrepareBuilder(bool withTarget, bool withDescription)
{
    m_builder->SetDatabaseName(m_databaseName.c_str());
    m_builder->SetDbmsVersion(m_dbmsVersion);
    if (withDescription)
        m_builder->SetDriverDescription(m_driverDescription.c_str());
    if (withTarget) {
        Vqe::U8CString target;
        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(this, "targetDbmsName", target);
        m_builder->SetTargetDbms(target.c_str());
        Vqe::U8CString placed;
        VQDBModelOptions::GetText(this, "SOURCE_SCHEMAS_PLACED", placed);
        // Only the exact text 1 turns placement on; an empty or other value turns it off.
        m_builder->SetSchemaPlacement(placed == Vqe::U8CString("1"));
    }
}

// Asks for a cache variant first and for the source's own text only if that comes back empty, so
// the callback may run twice and must give the same request each time. The text and m_currentApi
// have to match, because a cache variant runs only on the cached back end.
Vqe::U8CString CODBCDatabaseSession::CacheFirst(const std::function<Vqe::U8CString()>& ask)
{
    if (!m_cachedApi) {
        // With no cached back end the current layer and the builder's mode stay untouched.
        m_lastQueryFromCache = false;
        return ask();
    }
    m_builder->SetCacheMode(true);
    Vqe::U8CString text = ask();
    // The builder is left in cache mode on this path, and the overload taking a parameter map
    // reads that mode later.
    if (!text.IsEmpty()) {
        m_currentApi = m_cachedApi.get();
        m_lastQueryFromCache = true;
        return text;
    }
    // Cache mode has to be off before the second ask, or the builder would be asked for the same
    // variant again.
    m_builder->SetCacheMode(false);
    text = ask();
    m_currentApi = m_api.get();
    m_lastQueryFromCache = false;
    return text;
}

Vqe::U8CString CODBCDatabaseSession::GetQuery(enVQDB_QUERY kind, const char* type)
{
    PrepareBuilder(false, false);
    return CacheFirst([&] { return m_builder->GetQuery(kind, Safe(type)); });
}

Vqe::U8CString CODBCDatabaseSession::GetQuery(enVQDB_QUERY kind, const char* schema, const char* object, bool withBody,
                                              bool preprocessor)
{
    // The target DBMS and schema placement are refreshed here and in the parameter-map overload;
    // the other overloads leave them alone.
    PrepareBuilder(true, false);
    return CacheFirst([&] { return m_builder->GetQuery(kind, Safe(schema), Safe(object), withBody, preprocessor); });
}

Vqe::U8CString CODBCDatabaseSession::GetQuery(enVQDB_QUERY kind, const char* table, const char* refTable,
                                              const char* column, const char* refColumn)
{
    PrepareBuilder(false, false);
    return CacheFirst(
        [&] { return m_builder->GetQuery(kind, Safe(table), Safe(refTable), Safe(column), Safe(refColumn)); });
}

// Asks only once, in whatever mode the builder is in, instead of going through CacheFirst.
Vqe::U8CString CODBCDatabaseSession::GetQuery(enVQDB_QUERY kind, std::map<Vqe::U8CString, Vqe::U8CString> params)
{
    PrepareBuilder(true, true);
    const Vqe::U8CString text = m_builder->GetQuery(kind, params, true, false);
    // The builder stays in the mode the last cache-first request left: a
    // text it gave in cache mode is a cache variant, which only the cached
    // back end can run, whatever a reconnection did to the current layer.
    m_lastQueryFromCache = m_cachedApi && m_builder->GetCacheMode() && !text.IsEmpty();
    if (m_cachedApi)
        m_currentApi = m_lastQueryFromCache ? m_cachedApi.get() : m_api.get();
    return text;
}

Vqe::U8CString CODBCDatabaseSession::GetQuery(enVQDB_QUERY kind, long objectType, const char* catalog,
                                              const char* schema, const char* object, bool withBody,
                                              bool preprocessor)
{
    PrepareBuilder(false, false);
    // Set on every call, with a null catalogue as empty text, so the catalogue of an earlier
    // request is not carried into this one.
    m_builder->SetDatabaseQueryName(Safe(catalog));
    return CacheFirst(
        [&] { return m_builder->GetQuery(kind, objectType, Safe(schema), Safe(object), withBody, preprocessor); });
}

Vqe::U8CString CODBCDatabaseSession::GetQuery(enVQDB_QUERY kind, const char* schema, const char* object,
                                              const char* column, bool withBody)
{
    PrepareBuilder(false, false);
    return CacheFirst([&] { return m_builder->GetQuery(kind, Safe(schema), Safe(object), Safe(column), withBody); });
}

void CODBCDatabaseSession::SetQueryBuilder(std::unique_ptr<CQueryBuilder> builder)
{
    // A null builder is ignored and the present one stays. A new one needs the link to this
    // session; its name and version follow from PrepareBuilder at the next query.
    if (!builder)
        return;
    m_builder = std::move(builder);
    m_builder->SetDbSession(this);
}

Vqe::U8CString CODBCDatabaseSession::GetCurrentQuery() const
{
    return m_builder ? m_builder->GetCurrentQuery() : Vqe::U8CString();
}

// Runs once per cached back end: 0 if one exists already, 100 if the builder has no system-table
// queries. In the latter case m_cachedApi stays unset, so a later call tries again.
int CODBCDatabaseSession::CacheSystemTables()
{
    if (m_cachedApi)
        return 0;
    CLogWrapper::WriteTrace("\n\nCaching system tables...");
    PrepareBuilder(false, false);
    const std::vector<QBQuery> queries = m_builder->GetQueries(VQDB_QUERY_SELECT_SYSTEMTABLE);
    if (queries.empty())
        return 100;
    auto backEnd = std::make_shared<CDatabaseApiOpt>();
    backEnd->SetDbVersion(m_dbmsVersion);
    // Shared with the session, while the local pointer keeps the concrete type that each table
    // query below takes as its destination.
    m_cachedApi = backEnd;
    backEnd->SQLConnect(nullptr, nullptr, 0, nullptr, 0, nullptr, 0);
    // The system tables are read from the source itself, whatever layer the
    // query built last chose; the queries below build none of their own.
    m_currentApi = m_api.get();
    for (const QBQuery& entry : queries) {
        CODBCSystemTableQuery query(WeakSelf(), backEnd.get());
        query.SetTableName(entry.name.str());
        query.SetKeyColumns(entry.keys);
        const std::clock_t started = std::clock();
        CLogWrapper::WriteTraceF("\nCaching system table (%s)...", entry.name.c_str());
        // A table that fails to load is traced and passed over; the others are still cached and
        // the method still returns 0.
        if (query.Load(entry.text) != 0) {
            CLogWrapper::WriteTrace("Failed (loading)");
            continue;
        }
        const int computed = query.compute();
        CLogWrapper::WriteTraceF("Ok (%ld row(s)", static_cast<long>(query.GetRowCount()));
        // Whole seconds only, the fraction being cut off: 0.8 is traced as 0.
        if (computed == 0)
            CLogWrapper::WriteTraceF(", %ld sec)", static_cast<long>((std::clock() - started) / CLOCKS_PER_SEC));
        else
            CLogWrapper::WriteTrace("Failed (caching)");
    }
    CLogWrapper::WriteTrace("\nSystem tables caching finished.\n");
    return 0;
}
