#include "lists/others/ExceptionEventLists.h"

#include "lists/routines/HeaderNames.h"

#include "database/SqlLiteral.h"

using namespace VQDBListStream;

CODBCTextObjectList::CODBCTextObjectList(SessionLink session, Kind list, enVQDB_QUERY kind, const char* keyword)
    : CODBCObjectWithBodyList(std::move(session), list), m_kind(kind), m_keyword(keyword)
{
    m_text.m_column = 3;
    m_further.Text(m_text, false);
}

bool CODBCTextObjectList::BuildsStatement() const
{
    return IsType(VQDB_DB_INTERBASE) || IsType(VQDB_DB_FIREBIRD) || IsType(VQDB_DB_INGRES);
}

Vqe::U8CString CODBCTextObjectList::GetQuery()
{
    return Session()->GetQuery(m_kind, m_schema.c_str(), m_objectName.c_str(), true, false);
}

int CODBCTextObjectList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        const int base = CODBCObjectList::BindColumns();
        if (base < 0)
            return base;
        if (BindWide(3, m_text.m_wide, 4096, &m_text.m_indicator) < 0)
            return -1;
        return base;
    });
}

int CODBCTextObjectList::PreFetch()
{
    const int base = m_bPendingData ? 0 : CODBCObjectWithBodyList::PreFetch();
    m_text.clean();
    return base;
}

int CODBCTextObjectList::PostFetch()
{
    m_text.m_text = Vqe::U8CString(m_text.m_narrow);
    const int r = CODBCObjectWithBodyList::PostFetch();
    if (r >= 0 && BuildsStatement())
        m_fetchedName.TrimRight();
    return r;
}

void CODBCTextObjectList::SetFirstBodyLine()
{
    if (BuildsStatement()) {
        Vqe::U8CString name = m_fetchedName;
        name.TrimRight();
        Vqe::U8CString text(m_text.m_narrow);
        text.TrimRight();
        m_BodyLine.m_text = Vqe::U8CString("CREATE " + std::string(m_keyword) + " " +
                                           VQDBLists::HeaderName(m_DbVersion, name).str() + " '" +
                                           VQDBEscapeSqlLiteral(text, m_DbVersion).str() + "' ;");
    }
    m_Body = m_BodyLine.m_text;
}
