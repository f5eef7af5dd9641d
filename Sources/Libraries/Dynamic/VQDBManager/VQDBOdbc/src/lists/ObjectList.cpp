#include "lists/ObjectList.h"

namespace {

using namespace VQDBListStream;

} // namespace

CODBCObjectList::CODBCObjectList(SessionLink session)
    : CODBCObjectListBase(std::move(session), true),
      m_catalogColumn(std::make_unique<CODBWCharBindColumn>(CODBWCharBindColumn::kNotBound, kNameCharacters)),
      m_schemaColumn(std::make_unique<CODBWCharBindColumn>(1, kNameCharacters)),
      m_nameColumn(std::make_unique<CODBWCharBindColumn>(2, kNameCharacters))
{
    m_attribute1.m_column = 3;
    m_attribute2.m_column = 5;
    m_attribute3.m_column = 0;
}

Vqe::U8CString CODBCObjectList::GetQuery()
{
    return GetQuery(m_catalog.c_str(), m_schema.c_str(), m_objectName.c_str());
}

Vqe::U8CString CODBCObjectList::GetQuery(const char*, const char*, const char*) { return Vqe::U8CString(); }

int CODBCObjectList::Load(const char* schema, const char* object)
{
    return LoadNamed(schema, object);
}

int CODBCObjectList::Load(const char* catalog, const char* schema, const char* object)
{
    const int ready = VQDBLists::AsResult([&] {
        if (catalog)
            m_catalog = catalog;
        std::shared_ptr<CODBCDatabaseSession> session = Session();
        const bool sqlServer = session->get_DbmsVersion()->dbmsType == VQDB_DB_MSSQL;
        if (!m_catalog.IsEmpty()) {
            m_bindCatalog = true;
            // On SQL Server each statement gets a connection of its own,
            // opened on the session's catalogue name: the list reads the
            // database named here.
            if (sqlServer)
                session->set_CatalogName(m_catalog.c_str());
        } else if (sqlServer) {
            char name[2048] = {};
            std::size_t length = 0;
            session->get_DatabaseName(name, sizeof name, &length);
            session->set_CatalogName(name);
        }
        return 0;
    });
    if (ready != 0)
        return ready;
    return LoadNamed(schema, object);
}

int CODBCObjectList::Bind(std::uint16_t column, Vqe::SqlWchar* buffer, long bytes, long* indicator)
{
    if (Api().SQLBindCol(m_hStmt, column, -8 /* SQL_C_WCHAR */, buffer, bytes, indicator) < 0) {
        Session()->OnSQLError("Bind column failed.", m_hStmt, nullptr);
        return -1;
    }
    return 0;
}

int CODBCObjectList::BindColumns()
{
    CODBWCharBindColumn& schema = *m_schemaColumn;
    if (schema.m_column == CODBWCharBindColumn::kNotBound)
        schema.Clean();
    else if (Bind(schema.m_column, schema.m_buffer.get(), schema.m_bindLength, &schema.m_indicator) < 0)
        return -1;
    CODBWCharBindColumn& catalog = *m_catalogColumn;
    if (catalog.m_column != CODBWCharBindColumn::kNotBound && m_bindCatalog) {
        if (Bind(catalog.m_column, catalog.m_buffer.get(), catalog.m_bindLength, &catalog.m_indicator) < 0)
            return -1;
    } else
        catalog.Clean();
    CODBWCharBindColumn& name = *m_nameColumn;
    if (Bind(name.m_column, name.m_buffer.get(), name.m_bindLength, &name.m_indicator) < 0)
        return -1;
    return 0;
}

int CODBCObjectList::PreFetch()
{
    m_catalogColumn->Clean();
    m_fetchedCatalog = Vqe::U8CString();
    m_schemaColumn->Clean();
    m_fetchedSchema = Vqe::U8CString();
    m_nameColumn->Clean();
    m_fetchedName = Vqe::U8CString();
    m_attribute1.clean();
    return 0;
}

int CODBCObjectList::Fetch()
{
    const int rc = CODBCObjectListBase::Fetch();
    m_catalogColumn->ConvertWcharToUTF8();
    m_schemaColumn->ConvertWcharToUTF8();
    m_nameColumn->ConvertWcharToUTF8();
    ConvertCODBCCharAttributeToUTF8(m_attribute1);
    ConvertCODBCCharAttributeToUTF8(m_attribute2);
    ConvertCODBCCharAttributeToUTF8(m_attribute3);
    return rc;
}

int CODBCObjectList::PostFetch()
{
    Serialize(Input());
    Serialize(Output());
    m_fetchedCatalog = m_catalogColumn->m_text;
    m_fetchedSchema = m_schemaColumn->m_text;
    m_fetchedName = m_nameColumn->m_text;
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    // Drivers that pad their catalogue's names give blanks that are no part
    // of the schema's name; PostgreSQL's names are exact, and a schema may
    // end in a blank of its own.
    const long dbms = session->get_DbmsVersion()->dbmsType;
    if ((dbms != VQDB_DB_DB2 && dbms != VQDB_DB_POSTGRESQL) || session->get_TrimBlankSpaces())
        m_fetchedSchema.TrimRight();
    m_attribute1.m_text = Vqe::U8CString(m_attribute1.m_narrow);
    if (m_fetchedCatalog.IsEmpty() && m_fetchedSchema.IsEmpty() && m_fetchedName.IsEmpty())
        return VQDBLists::kNoData;
    return 0;
}

int CODBCObjectList::Serialize(Vqe::VQInputStream* in)
{
    if (!ReplayHere(in))
        return 0;
    std::int64_t indicator = -1;
    auto column = [&](CODBWCharBindColumn& c, Vqe::U8CString& fetched) {
        if (!ReadText(in, c.m_text) || !ReadNumber(in, indicator) || !ReadText(in, fetched))
            ReplayFailed();
        c.m_indicator = static_cast<long>(indicator);
    };
    column(*m_catalogColumn, m_fetchedCatalog);
    column(*m_schemaColumn, m_fetchedSchema);
    column(*m_nameColumn, m_fetchedName);
    if (!ReadAttribute(in, m_attribute1))
        ReplayFailed();
    return 0;
}

int CODBCObjectList::Serialize(Vqe::VQOutputStream* out)
{
    if (!out)
        return 0;
    auto column = [&](const CODBWCharBindColumn& c, const Vqe::U8CString& fetched) {
        WriteText(out, c.m_text.bytes());
        WriteNumber<std::int64_t>(out, c.m_indicator);
        WriteText(out, fetched.bytes());
    };
    column(*m_catalogColumn, m_fetchedCatalog);
    column(*m_schemaColumn, m_fetchedSchema);
    column(*m_nameColumn, m_fetchedName);
    WriteAttribute(out, m_attribute1);
    return 0;
}
