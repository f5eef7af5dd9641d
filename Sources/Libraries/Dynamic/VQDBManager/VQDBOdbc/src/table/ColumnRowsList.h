// CODBCColumnRowsListT: the base of the lists that read one row per column
// of a table (default values, identities): text and number columns bound by
// their result column, the rows grouped by table into the session's object
// cache under the list's kind (at a change of table and at the end of the
// rows, an empty group included in table mode), and the precache marker of
// the kind on the session.
#pragma once

#include "lists/BindBuffers.h"
#include "lists/ODBCListT.h"
#include "table/QueryPatterns.h"
#include "table/ReadingFlags.h"

#include "lists/VQDBList.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace VQDBTable {

// The DBMSs whose catalogue queries take a parameter map.
bool QueryMapDbms(long type);

} // namespace VQDBTable

// A subclass registers its columns with AddText and AddNumber and sets m_schemaColumn,
// m_tableColumn and m_keyColumn before BindColumns runs. For a row, PreFetch resets the buffers,
// Fetch fills them, Decide filters by table and PostFetch settles the group before RowFetched sees
// the values. A null key column is the sign that the rows have ended, so Decide and PostFetch both
// branch on it.
template <class I>
class CODBCColumnRowsListT : public CODBCListT<IVQDBList<std::shared_ptr<I> >, I> {
public:
    using Base = CODBCListT<IVQDBList<std::shared_ptr<I> >, I>;
    using typename Base::SessionLink;
    // Result columns count from 1 in ODBC, so 0 is free to mean a column the query does not have.
    static constexpr int kNone = 0;

    // kind: the object kind of the rows (their cache group), query: the
    // query set's entry, label: the record label and the cache trace's name.
    CODBCColumnRowsListT(SessionLink session, long kind, enVQDB_QUERY query, const char* label)
        : Base(std::move(session), true), m_kind(kind), m_queryKind(query), m_cacheName(label)
    {
        // Both options must be on for precache mode, and the second is read only when the first
        // is. If the session is already gone, the mode keeps its initial true.
        if (std::shared_ptr<CODBCDatabaseSession> s = this->m_pDatabaseSession.lock()) {
            m_isPrecacheMode = VQDBLists::SessionFlag(*s, "PRECACHE_OBJECTS", true);
            if (m_isPrecacheMode)
                m_isPrecacheMode = VQDBLists::SessionFlag(*s, "MAIN_PRECACHE_OBJECTS", true);
        }
    }

    virtual int Load(const char* catalog, const char* schema, const char* object)
    {
        if (catalog)
            this->m_catalog = catalog;
        if (schema)
            this->m_schema = schema;
        if (object)
            this->m_objectName = object;
        return Base::Load();
    }

    Vqe::U8CString GetTypeStr() override { return m_cacheName; }

    Vqe::U8CString GetQuery() override
    {
        std::shared_ptr<CODBCDatabaseSession> session = this->Session();
        std::map<Vqe::U8CString, Vqe::U8CString> params;
        VQDBTable::SetNamePatterns(params, m_isPrecacheMode, this->m_schema, this->m_objectName);
        if (VQDBTable::QueryMapDbms(session->get_DbmsVersion()->dbmsType))
            return session->GetQuery(m_queryKind, params);
        return session->GetQuery(m_queryKind, this->m_schema.c_str(), this->m_objectName.c_str(), true, false);
    }

    int OpenCursor() override
    {
        const int rc = Base::OpenCursor();
        m_hasQuery = rc != VQDBLists::kNotSupported;
        if (rc == 0 && m_isPrecacheMode)
            VQDBTable::SetReadingWas(m_kind, this->Session());
        return rc;
    }

    int BindColumns() override
    {
        return VQDBLists::AsResult([&] {
            // ODBC keeps these addresses and writes through them at each later fetch. The texts
            // are owned through unique_ptr and the numbers live in map nodes, which do not move,
            // so adding columns leaves earlier bindings valid; replacing or removing a bound one
            // would not.
            for (auto& [column, text] : m_texts)
                if (this->Api().SQLBindCol(this->m_hStmt, static_cast<std::uint16_t>(column), -8 /* SQL_C_WCHAR */,
                                           text->m_buffer.get(), text->m_bindLength, &text->m_indicator) < 0)
                    return BindFailed();
            for (auto& [column, number] : m_numbers)
                if (this->Api().SQLBindCol(this->m_hStmt, static_cast<std::uint16_t>(column), number.cType,
                                           &number.value, 0, &number.indicator) < 0)
                    return BindFailed();
            return 0;
        });
    }

    int PreFetch() override
    {
        for (auto& [column, text] : m_texts)
            if (column != m_schemaColumn && column != m_tableColumn)
                text->Clean();
        // An indicator of -1 makes a number the driver does not write read as null. After the last
        // row this is how a numeric key column signals the end to PostFetch.
        for (auto& [column, number] : m_numbers) {
            number.value = {};
            number.indicator = -1;
        }
        return 0;
    }

    int Fetch() override
    {
        // Asked once: the text does not change while the rows are read.
        if (m_hasQuery < 0)
            m_hasQuery = GetQuery().IsEmpty() ? 0 : 1;
        if (m_hasQuery == 0)
            return VQDBLists::kNoData;
        const int rc = Base::Fetch();
        for (auto& [column, text] : m_texts)
            text->ConvertWcharToUTF8();
        return rc;
    }

    // The live run's decision goes with each fetched row (see the column
    // list): a replay skips what the live run skipped.
    bool NeedToCreate() override
    {
        Vqe::VQInputStream* in = this->Input();
        if (this->ReplayHere(in)) {
            // One byte per decision, read here and written below, keeps the recording in step. A
            // replay leaves m_rowsRead and m_rowsTaken alone here, as Decide is not called.
            std::uint8_t keep = 0;
            if (!VQDBListStream::ReadNumber(in, keep))
                this->ReplayFailed();
            return keep != 0;
        }
        const bool keep = Decide();
        VQDBListStream::WriteNumber<std::uint8_t>(this->Output(), keep ? 1 : 0);
        return keep;
    }
    bool Decide()
    {
        // The end of the rows is kept without being counted or checked against the cache, since
        // PostFetch needs it to hand over the last group.
        if (Null(m_keyColumn))
            return true;
        std::shared_ptr<CODBCDatabaseSession> session = this->Session();
        Vqe::U8CString schema = TextOf(m_schemaColumn), table = TextOf(m_tableColumn);
        // Trimmed the same way as in PostFetch, so the filter asks about the name the group is
        // later cached under.
        Trim(*session, schema, table);
        ++this->m_rowsRead;
        if (!session->NeedToCache(m_kind, this->m_catalog.c_str(), schema.c_str(), table.c_str())) {
            VQDBTable::NoteLeftOut(m_kind, session, table.c_str());
            return false;
        }
        ++this->m_rowsTaken;
        return true;
    }

    int PostFetch() override
    {
        std::shared_ptr<CODBCDatabaseSession> session = this->Session();
        // A replay fills the row's values from the recording first and the output stream then
        // records them, so the order matters when both streams are set. Both come before the end
        // test because the key's indicator may itself come from the recording.
        Serialize(this->Input());
        Serialize(this->Output());
        const Vqe::U8CString previousSchema = this->m_fetchedSchema, previousTable = this->m_fetchedName;
        if (Null(m_keyColumn)) {
            // With no row read, the group takes the names that were asked for: an empty table
            // public.t is handed over as public and t with length 0.
            if (this->m_fetchedSchema.IsEmpty())
                this->m_fetchedSchema = this->m_schema;
            if (this->m_fetchedName.IsEmpty())
                this->m_fetchedName = this->m_objectName;
            HandGroupToCache(*session, this->m_fetchedSchema, this->m_fetchedName);
            return VQDBLists::kNoData;
        }
        Vqe::U8CString schema = TextOf(m_schemaColumn), table = TextOf(m_tableColumn);
        Trim(*session, schema, table);
        this->m_fetchedSchema = schema;
        this->m_fetchedName = table;
        // Rows must come ordered by table. For rows of a, a, b the third finds previousTable a,
        // hands over a's list and starts an empty one before b's item is made; the null key at the
        // end then hands over b. The first row has no previous table, so nothing is handed over. A
        // table that came back after another would be handed over twice.
        if ((table != previousTable || schema != previousSchema) && !previousTable.IsEmpty()) {
            HandGroupToCache(*session, previousSchema, previousTable);
            this->m_tempCache = std::make_shared<CVQDBUnknownList>();
            this->m_length = 0;
        }
        return RowFetched(*session);
    }

    // Each row's own columns (not schema or table), in column order.
    int Serialize(Vqe::VQOutputStream* out) override
    {
        if (!out)
            return 0;
        // Texts come before numbers, each in ascending column order with its indicator after it.
        // The reader below walks the same maps, so a changed set of columns changes the layout of
        // recordings.
        for (auto& [column, text] : m_texts)
            if (column != m_schemaColumn && column != m_tableColumn) {
                VQDBListStream::WriteText(out, text->m_text.bytes());
                VQDBListStream::WriteNumber<std::int64_t>(out, text->m_indicator);
            }
        for (auto& [column, number] : m_numbers) {
            VQDBListStream::WriteNumber(out, number.value);
            VQDBListStream::WriteNumber<std::int64_t>(out, number.indicator);
        }
        return 0;
    }
    int Serialize(Vqe::VQInputStream* in) override
    {
        if (!this->ReplayHere(in))
            return 0;
        std::int64_t indicator = -1;
        for (auto& [column, text] : m_texts)
            if (column != m_schemaColumn && column != m_tableColumn) {
                if (!VQDBListStream::ReadText(in, text->m_text) || !VQDBListStream::ReadNumber(in, indicator))
                    this->ReplayFailed();
                text->m_indicator = static_cast<long>(indicator);
            }
        for (auto& [column, number] : m_numbers) {
            if (!VQDBListStream::ReadNumber(in, number.value) || !VQDBListStream::ReadNumber(in, indicator))
                this->ReplayFailed();
            number.indicator = static_cast<long>(indicator);
        }
        return 0;
    }

protected:
    // cType tells the driver which union member to fill; whoever reads the value must pick the
    // same one.
    struct Number {
        std::int16_t cType = 0;
        union {
            double asDouble;
            std::int64_t asInteger;
        } value{};
        long indicator = -1;  // SQLLEN
    };

    // The row's own values, after the group is settled: 0 to make its item.
    virtual int RowFetched(CODBCDatabaseSession& session) = 0;
    // Right trims of the group names (the session's setting by default).
    virtual void Trim(CODBCDatabaseSession& session, Vqe::U8CString& schema, Vqe::U8CString& table)
    {
        if (session.get_TrimBlankSpaces()) {
            schema.TrimRight();
            table.TrimRight();
        }
    }

    void AddText(int column, std::int64_t characters = 2048)
    {
        // kNone is skipped, so a subclass can pass on a column its query lacks. Adding a column
        // again replaces its buffer, which must not happen once it is bound.
        if (column != kNone)
            m_texts[column] = std::make_unique<CODBWCharBindColumn>(static_cast<std::uint16_t>(column), characters);
    }
    void AddNumber(int column, std::int16_t cType)
    {
        if (column != kNone)
            m_numbers[column].cType = cType;
    }
    const Vqe::U8CString& TextOf(int column) const
    {
        static const Vqe::U8CString none;
        const auto found = m_texts.find(column);
        return found == m_texts.end() ? none : found->second->m_text;
    }
    bool Null(int column) const
    {
        if (const auto text = m_texts.find(column); text != m_texts.end())
            return text->second->m_indicator == -1;
        if (const auto number = m_numbers.find(column); number != m_numbers.end())
            return number->second.indicator == -1;
        // A column that was not registered reads as null. For the key this means that a subclass
        // leaving m_keyColumn at kNone has its first row taken as the end.
        return true;
    }
    Number* NumberAt(int column)
    {
        const auto found = m_numbers.find(column);
        return found == m_numbers.end() ? nullptr : &found->second;
    }

    void HandGroupToCache(CODBCDatabaseSession& session, const Vqe::U8CString& schema, const Vqe::U8CString& table)
    {
        long length = 0;
        this->m_tempCache->get_Length(&length);
        const std::string first = schema.IsEmpty() ? std::string("\"\", ") : std::string(schema.bytes()) + ", ";
        // The label becomes part of the format string, so it must hold no percent sign.
        CLogWrapper::WriteTraceF((std::string("\n\tAdding ") + m_cacheName + " (%s%s) length = %d to cache").c_str(),
                                 first.c_str(), table.c_str(), static_cast<int>(length));
        session.AddObjectsToCache(m_kind, this->m_catalog.c_str(), schema.c_str(), table.c_str(), this->m_tempCache);
    }

    int BindFailed()
    {
        this->Session()->OnSQLError("Bind column failed.", this->m_hStmt, nullptr);
        return -1;
    }

    long m_kind;
    enVQDB_QUERY m_queryKind;
    // Only the pointer is kept, so the label must outlive the list.
    const char* m_cacheName;
    bool m_isPrecacheMode = true;
    // -1 until known, then 0 for no query and 1 for one; OpenCursor or the first Fetch settles it.
    int m_hasQuery = -1;
    int m_schemaColumn = kNone;
    int m_tableColumn = kNone;
    int m_keyColumn = kNone;
    std::map<int, std::unique_ptr<CODBWCharBindColumn> > m_texts;
    std::map<int, Number> m_numbers;
};
