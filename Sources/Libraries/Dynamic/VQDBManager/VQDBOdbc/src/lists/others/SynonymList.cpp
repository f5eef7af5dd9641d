#include "lists/others/SynonymList.h"

#include "lists/routines/HeaderNames.h"

using namespace VQDBListStream;

CODBCSynonymList::CODBCSynonymList(SessionLink session) : CODBCObjectWithBodyList(std::move(session), {VQDB_DBO_SYNONYM, "SynonymList"})
{
    const std::size_t bound = IsDb2ForI() ? 2 : m_columns.size();
    for (std::size_t i = 0; i < bound; ++i)
        m_columns[i].m_column = static_cast<std::int16_t>(i + 3);
    for (auto& c : m_columns)
        m_further.Text(c, false);
}

int CODBCSynonymList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        const int base = CODBCObjectList::BindColumns();
        if (base < 0)
            return -1;
        return BindFurtherColumns(m_columns) < 0 ? -1 : base;
    });
}

int CODBCSynonymList::PreFetch()
{
    const int base = m_bPendingData ? 0 : CODBCObjectWithBodyList::PreFetch();
    for (auto& c : m_columns)
        c.clean();
    return base;
}

int CODBCSynonymList::PostFetch()
{
    for (auto& c : m_columns) {
        c.m_text = Vqe::U8CString(c.m_narrow);
        c.m_text.TrimRight();
    }
    const int r = CODBCObjectWithBodyList::PostFetch();
    for (auto& c : m_columns) {
        c.m_text = Vqe::U8CString(c.m_narrow);
        c.m_text.TrimRight();
    }
    return r;
}

void CODBCSynonymList::SetFirstBodyLine()
{
    // The texts of this row (the base replays the columns before it calls
    // here).
    for (auto& c : m_columns) {
        c.m_text = Vqe::U8CString(c.m_narrow);
        c.m_text.TrimRight();
    }
    auto name = [&](const Vqe::U8CString& text) { return VQDBLists::HeaderName(m_DbVersion, text).str(); };
    const std::string synonym = VQDBLists::HeaderFullName(m_DbVersion, m_fetchedSchema, m_fetchedName).str();
    const std::string target = VQDBLists::HeaderFullName(m_DbVersion, m_columns[0].m_text, m_columns[1].m_text).str();
    std::string line = m_BodyLine.m_text.str();
    if (IsType(VQDB_DB_ORA))
        line = "CREATE SYNONYM " + synonym + " FOR " + target + " ;";
    else if (IsType(VQDB_DB_DB2) || IsType(VQDB_DB_HIRDB) || IsType(VQDB_DB_SAP_HANA))
        line = "CREATE ALIAS " + synonym + " FOR " + target + " ";
    else if (IsType(VQDB_DB_INFORMIX)) {
        const std::string keyword = m_columns[2].m_text == Vqe::U8CString("PUBLIC") ? "" : m_columns[2].m_text.str();
        std::string prefix;
        if (!m_columns[4].m_text.IsEmpty())
            prefix += name(m_columns[4].m_text);
        if (!m_columns[3].m_text.IsEmpty())
            prefix += "@" + name(m_columns[3].m_text);
        if (!prefix.empty())
            prefix += ":";
        line = "CREATE " + keyword + " SYNONYM " + synonym + " FOR " + prefix + target + " ";
    }
    m_BodyLine.m_text = Vqe::U8CString(line);
    m_Body = m_BodyLine.m_text;
}
