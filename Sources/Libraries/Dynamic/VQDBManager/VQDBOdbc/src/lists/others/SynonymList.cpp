#include "lists/others/SynonymList.h"

#include "lists/routines/HeaderNames.h"

using namespace VQDBListStream;

CODBCSynonymList::CODBCSynonymList(SessionLink session) : CODBCObjectWithBodyList(std::move(session))
{
    const std::size_t bound = IsDb2ForI() ? 2 : m_columns.size();
    for (std::size_t i = 0; i < bound; ++i)
        m_columns[i].m_column = static_cast<std::int16_t>(i + 3);
}

int CODBCSynonymList::BindColumns()
{
    try {
        const int base = CODBCObjectList::BindColumns();
        if (base < 0)
            return -1;
        for (auto& c : m_columns)
            if (c.m_column != 0 && BindWide(static_cast<std::uint16_t>(c.m_column), c.m_wide, 4096, &c.m_indicator) < 0)
                return -1;
        return base;
    } catch (int code) {
        return code;
    } catch (...) {
        return -1;
    }
}

int CODBCSynonymList::PreFetch()
{
    const int base = m_bPendingData ? 0 : CODBCObjectWithBodyList::PreFetch();
    for (auto& c : m_columns)
        c.clean();
    return base;
}

int CODBCSynonymList::Fetch()
{
    const int rc = CODBCObjectWithBodyList::Fetch();
    for (auto& c : m_columns)
        ConvertCODBCCharAttributeToUTF8(c);
    return rc;
}

int CODBCSynonymList::Serialize(Vqe::VQInputStream* in)
{
    if (ReplayHere(in))
        for (auto& c : m_columns)
            if (!ReadAttribute(in, c))
                ReplayFailed();
    return CODBCObjectWithBodyList::Serialize(in);
}

int CODBCSynonymList::Serialize(Vqe::VQOutputStream* out)
{
    if (out)
        for (auto& c : m_columns)
            WriteAttribute(out, c);
    return CODBCObjectWithBodyList::Serialize(out);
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
