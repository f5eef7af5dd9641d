/*
 * Reads the data source's type catalogue and leaves it in the session's object cache. At static
 * initialisation a loader is registered with the session class; when called, it opens a list,
 * reads it to the end and answers from the cache that this reading filled. Each row arrives in
 * buffers bound once in BindColumns, is recorded or replayed and adjusted per DBMS in PostFetch,
 * and becomes an object in CreateItem. The buffers are shared by all these steps, so PreFetch must
 * reset them before a row is read.
 */
#include "table/datatypes/DataTypeList.h"

#include "table/datatypes/DataTypeInfo.h"

#include "optionhost/ModelOptions.h"

namespace {

constexpr std::int16_t kCWChar = -8;
constexpr std::int16_t kCSShort = -15;
constexpr std::int16_t kCSLong = -16;

// The session reads the driver's types through this list.
const bool registered = [] {
    CODBCDatabaseSession::RegisterDataTypeLoader([](CODBCDatabaseSession& session, VQDBObjectListPtr& out) {
        auto list = std::make_shared<CODBCDataTypeInfoList>(session.WeakSelf());
        int rc = list->Load();
        if (rc < 0 || rc == 300)
            return rc;
        std::shared_ptr<IVQDBDataTypeInfo> type;
        // The objects are dropped on purpose: reading to the end is what makes PostFetch hand the
        // collected list to the cache.
        while ((rc = list->get_Next(type)) == 0) {
        }
        if (rc != 100)
            return rc;
        rc = session.GetDataTypesFromCache(out);
        // After a complete read the cache must hold the types, so "no data" (100) from it becomes
        // an error.
        return rc == 100 ? -1 : rc;
    });
    return true;
}();

} // namespace

CODBCDataTypeInfoList::CODBCDataTypeInfoList(SessionLink session) : Base(std::move(session), true)
{
    // Slot 0 and the number columns stay null in m_texts, which is why the loops over it test each
    // entry.
    for (int c = 1; c <= kColumns; ++c)
        if (IsText(c))
            m_texts[static_cast<std::size_t>(c)] = std::make_unique<CODBWCharBindColumn>(c, 2048);
    // Without this the indicators would start at 0, which CreateItem takes for a value that is
    // present.
    PreFetch();
}

int CODBCDataTypeInfoList::OpenCursor()
{
    return VQDBLists::AsResult([&] {
        // Empties the collected list, so that opening the cursor again does not add to the types
        // of an earlier run.
        m_tempCache->Clear();
        m_tempCache->Reset();
        if (Api().SQLGetTypeInfoW(m_hStmt, 0 /* SQL_ALL_TYPES */) < 0) {
            Session()->OnSQLError("Open cursor failed.", m_hStmt, nullptr);
            return -1;
        }
        return 0;
    });
}

int CODBCDataTypeInfoList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        const bool foxPro = Session()->get_DbmsVersion()->dbmsType == VQDB_DB_FOXPRO;
        for (int c = 1; c <= kColumns; ++c) {
            // Columns 15 to 19 stay unbound here and keep their PreFetch values: with indicators
            // of -1, CreateItem leaves the maximum scale and leading precision unknown.
            if (foxPro && c >= 15)
                break;
            const auto column = static_cast<std::uint16_t>(c);
            auto& indicator = m_indicators[static_cast<std::size_t>(c)];
            int rc = 0;
            if (IsText(c)) {
                CODBWCharBindColumn& t = *m_texts[static_cast<std::size_t>(c)];
                rc = Api().SQLBindCol(m_hStmt, column, kCWChar, t.m_buffer.get(), t.m_bindLength, &t.m_indicator);
            } else if (c == 3)
                rc = Api().SQLBindCol(m_hStmt, column, kCSLong, &m_size, 0, &indicator);
            else
                rc = Api().SQLBindCol(m_hStmt, column, kCSShort, &m_numbers[static_cast<std::size_t>(c)], 0,
                                      &indicator);
            if (rc < 0) {
                Session()->OnSQLError("Bind column failed.", m_hStmt, nullptr);
                return -1;
            }
        }
        return 0;
    });
}

int CODBCDataTypeInfoList::PreFetch()
{
    for (auto& t : m_texts)
        if (t)
            t->Clean();
    m_size = 0;
    m_numbers.fill(0);
    // -1 is ODBC's mark for NULL, so a column the driver does not fill counts as unknown.
    m_indicators.fill(-1);
    m_numbers[7] = 2;   // SQL_NULLABLE_UNKNOWN
    m_numbers[18] = 10;
    return 0;
}

int CODBCDataTypeInfoList::Fetch()
{
    const int rc = Base::Fetch();
    // PostFetch and CreateItem read m_text, so the conversion runs whatever the fetch returned.
    for (auto& t : m_texts)
        if (t)
            t->ConvertWcharToUTF8();
    return rc;
}

int CODBCDataTypeInfoList::PostFetch()
{
    // Both calls come before the adjustments below, so a recording holds the driver's own values
    // and a replayed row is adjusted in the same way.
    Serialize(Input());
    Serialize(Output());
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    const Vqe::U8CString& name = m_texts[1]->m_text;
    // An empty type name marks the end of the rows, in a replay too.
    if (name.IsEmpty()) {
        long length = 0;
        m_tempCache->get_Length(&length);
        CLogWrapper::WriteTraceF("\n\tAdding DataTypeInfoList length = %d to cache", static_cast<int>(length));
        session->AddObjectsToCache(1, "", "", "", m_tempCache);
        return VQDBLists::kNoData;
    }
    const long type = session->get_DbmsVersion()->dbmsType;
    if (type == VQDB_DB_MSSQL) {
        Vqe::U8CString lower = name;
        lower.MakeLower();
        if (lower.Find("identity") >= 0)
            return 1;
    }
    if (type == VQDB_DB_INFORMIX) {
        if (name.CollateNoCase("LVARCHAR") == 0)
            m_size = 2048;
        else if (name.CollateNoCase("DECIMAL") == 0) {
            // Only the number changes, not its indicator: a DECIMAL scale of 255 becomes a known
            // scale of 0.
            if (m_numbers[14] == 255)
                m_numbers[14] = 0;
            if (m_numbers[15] == 255)
                m_numbers[15] = 0;
        }
    }
    return 0;
}

int CODBCDataTypeInfoList::CreateItem(Item& item)
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    auto type = std::make_shared<CODBCDataTypeInfo>(session);
    type->m_TypeName = m_texts[1]->m_text;
    type->m_OriginalTypeName = m_texts[1]->m_text;
    if (m_indicators[3] != -1) {
        type->m_Size = m_size;
        type->m_SizeKnown = true;
    }
    if (m_indicators[14] != -1) {
        type->m_MinScale = m_numbers[14];
        type->m_MinScaleKnown = true;
    }
    if (m_indicators[15] != -1) {
        type->m_MaxScale = m_numbers[15];
        type->m_MaxScaleKnown = true;
    }
    // No separate "known" flag is set here: a NULL leaves the 0 from PreFetch and reads as not
    // fixed.
    type->m_PrecScaleFixed = m_numbers[11] == 1;
    if (m_indicators[10] != -1) {
        type->m_UnsignedValid = true;
        type->m_Unsigned = m_numbers[10] == 1;
    }
    if (m_indicators[19] != -1) {
        type->m_LeadingPrecision = m_numbers[19];
        type->m_LeadingPrecisionKnown = true;
    }
    type->m_CreateParams = m_texts[6]->m_text;
    type->m_OdbcType = m_numbers[2];
    item = type;
    return 0;
}

int CODBCDataTypeInfoList::Serialize(Vqe::VQOutputStream* out)
{
    if (!out)
        return 0;
    for (int c = 1; c <= kColumns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (IsText(c)) {
            VQDBListStream::WriteText(out, m_texts[i]->m_text.bytes());
            // Indicators are written as 64 bits because the size of long differs between
            // platforms.
            VQDBListStream::WriteNumber<std::int64_t>(out, m_texts[i]->m_indicator);
        } else {
            if (c == 3)
                VQDBListStream::WriteNumber(out, m_size);
            else
                VQDBListStream::WriteNumber(out, m_numbers[i]);
            VQDBListStream::WriteNumber<std::int64_t>(out, m_indicators[i]);
        }
    }
    return 0;
}

// Must read the fields in the order and widths the output overload writes: column 3 as 32 bits,
// other numbers as 16, each followed by its indicator.
int CODBCDataTypeInfoList::Serialize(Vqe::VQInputStream* in)
{
    if (!ReplayHere(in))
        return 0;
    std::int64_t indicator = -1;
    for (int c = 1; c <= kColumns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        bool ok = false;
        if (IsText(c)) {
            ok = VQDBListStream::ReadText(in, m_texts[i]->m_text) && VQDBListStream::ReadNumber(in, indicator);
            m_texts[i]->m_indicator = static_cast<long>(indicator);
        } else {
            ok = (c == 3 ? VQDBListStream::ReadNumber(in, m_size) : VQDBListStream::ReadNumber(in, m_numbers[i])) &&
                 VQDBListStream::ReadNumber(in, indicator);
            m_indicators[i] = static_cast<long>(indicator);
        }
        if (!ok)
            ReplayFailed();
    }
    return 0;
}
