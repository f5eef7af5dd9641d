#include "lists/others/PackageMacroLists.h"

#include "lists/routines/StoredProcedureList.h"

int CODBCPackageList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        if (IsType(VQDB_DB_ORA) && !m_bLoadBody) {
            m_WrapMarker.m_column = 5;
            if (BindWide(5, m_WrapMarker.m_wide, 2046, &m_WrapMarker.m_indicator) < 0)
                return -1;
        }
        return CODBCObjectWithBodyList::BindColumns();
    });
}

void CODBCPackageList::SetFirstBodyLine()
{
    if (!IsType(VQDB_DB_ORA)) {
        m_Body = m_BodyLine.m_text;
        return;
    }
    StartOracleSource("PACKAGE");
}

void CODBCPackageList::AddNextBodyLine()
{
    // Oracle hands a package's source over in pieces: its first line
    // arrives here, so the package's own keyword is tested too.
    if (IsType(VQDB_DB_ORA) && (VQDBLists::IsWrappedSource(m_BodyLine.m_text, "PACKAGE BODY", m_fetchedName) ||
                                VQDBLists::IsWrappedSource(m_BodyLine.m_text, "PACKAGE", m_fetchedName)))
        m_bEncrypted = true;
    CODBCObjectWithBodyList::AddNextBodyLine();
}
