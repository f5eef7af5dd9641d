// VQDBLists::RowColumns: the columns of one catalogue row as a list kind
// declares them, so that the list core does the rest. Each entry is a text
// column (a CODBCCharAttribute of any size), a 32-bit number column, or a
// text the kind derives from the row and records with it. The order of the
// entries is the order a recording carries them in; whether an entry is
// bound depends on the query of the session's DBMS, whether it is recorded
// on the kind (a recording's layout is kept as it was written).
//
// The core binds the bound entries, empties every entry before each row,
// converts every text column after the fetch, and records and replays the
// recorded entries with the row.
//
// CODBCRowListT: the catalogue list of such a kind. The kind gives its
// query (GetQuery), its columns (m_row, declared in its constructor) and
// its row mapper (PostFetch, which records or replays the row first, and
// CreateItem); binding, emptying, converting, record and replay are the
// list's.
#pragma once

#include "lists/BindBuffers.h"
#include "lists/ODBCListT.h"
#include "lists/streams/ListStream.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace VQDBLists {

class RowColumns {
public:
    // How a column is bound: its number, the C type, the buffer, its size in
    // bytes and its indicator.
    using BindCall = std::function<bool(std::uint16_t, std::int16_t, void*, long, long*)>;

    template <std::size_t N>
    RowColumns& Text(CODBCCharAttribute<N>& column, bool bound, bool recorded = true, long bytes = 4096)
    {
        Entry entry;
        entry.bind = [&column, bytes](const BindCall& call) {
            return call(static_cast<std::uint16_t>(column.m_column), -8 /* SQL_C_WCHAR */, column.m_wide, bytes,
                        &column.m_indicator);
        };
        entry.clean = [&column] { column.clean(); };
        entry.convert = [&column] { ConvertCODBCCharAttributeToUTF8(column); };
        entry.write = [&column](Vqe::VQOutputStream* out) { VQDBListStream::WriteAttribute(out, column); };
        entry.read = [&column](Vqe::VQInputStream* in) { return VQDBListStream::ReadAttribute(in, column); };
        return Add(std::move(entry), bound, recorded);
    }

    RowColumns& Number(NumberColumn& column, bool bound, bool recorded = true)
    {
        Entry entry;
        entry.bind = [&column](const BindCall& call) {
            return call(column.column, 4 /* SQL_C_LONG */, &column.value, 4, &column.indicator);
        };
        entry.clean = [&column] { column.Clean(); };
        entry.write = [&column](Vqe::VQOutputStream* out) { VQDBListStream::WriteNumberColumn(out, column); };
        entry.read = [&column](Vqe::VQInputStream* in) { return VQDBListStream::ReadNumberColumn(in, column); };
        return Add(std::move(entry), bound, recorded);
    }

    // A 32-bit number the kind binds itself, recorded as a number column is.
    RowColumns& Number(std::int32_t& value, long& indicator, bool recorded = true)
    {
        Entry entry;
        entry.clean = [&value, &indicator] {
            value = 0;
            indicator = -1;
        };
        entry.write = [&value, &indicator](Vqe::VQOutputStream* out) {
            VQDBListStream::WriteNumber<std::int32_t>(out, value);
            VQDBListStream::WriteNumber<std::int64_t>(out, indicator);
        };
        entry.read = [&value, &indicator](Vqe::VQInputStream* in) {
            std::int64_t read = -1;
            const bool ok = VQDBListStream::ReadNumber(in, value) && VQDBListStream::ReadNumber(in, read);
            indicator = static_cast<long>(read);
            return ok;
        };
        return Add(std::move(entry), false, recorded);
    }

    // A text the kind derives from the row (never bound).
    RowColumns& Derived(Vqe::U8CString& text)
    {
        Entry entry;
        entry.clean = [&text] { text = Vqe::U8CString(); };
        entry.write = [&text](Vqe::VQOutputStream* out) { VQDBListStream::WriteText(out, text.bytes()); };
        entry.read = [&text](Vqe::VQInputStream* in) { return VQDBListStream::ReadText(in, text); };
        return Add(std::move(entry), false, true);
    }

    // False at the first column the driver refuses.
    bool Bind(const BindCall& call) const
    {
        for (const Entry& e : m_entries)
            if (e.bound && !e.bind(call))
                return false;
        return true;
    }
    void Clean() const
    {
        for (const Entry& e : m_entries)
            e.clean();
    }
    void Convert() const
    {
        for (const Entry& e : m_entries)
            if (e.convert)
                e.convert();
    }
    void Write(Vqe::VQOutputStream* out) const
    {
        for (const Entry& e : m_entries)
            if (e.recorded)
                e.write(out);
    }
    // False for a recording that does not hold the row.
    bool Read(Vqe::VQInputStream* in) const
    {
        for (const Entry& e : m_entries)
            if (e.recorded && !e.read(in))
                return false;
        return true;
    }

private:
    struct Entry {
        std::function<bool(const BindCall&)> bind;
        std::function<void()> clean;
        std::function<void()> convert;
        std::function<void(Vqe::VQOutputStream*)> write;
        std::function<bool(Vqe::VQInputStream*)> read;
        bool bound = false;
        bool recorded = false;
    };
    RowColumns& Add(Entry entry, bool bound, bool recorded)
    {
        entry.bound = bound;
        entry.recorded = recorded;
        m_entries.push_back(std::move(entry));
        return *this;
    }

    std::vector<Entry> m_entries;
};

} // namespace VQDBLists

template <class L, class I>
class CODBCRowListT : public CODBCListT<L, I> {
    using Base = CODBCListT<L, I>;

public:
    using Base::Base;

    int BindColumns() override
    {
        return VQDBLists::AsResult([&] {
            CDatabaseApi& api = this->Api();
            void* statement = this->m_hStmt;
            const bool bound = m_row.Bind([&](std::uint16_t column, std::int16_t type, void* buffer, long bytes,
                                              long* indicator) {
                return api.SQLBindCol(statement, column, type, buffer, bytes, indicator) >= 0;
            });
            if (bound)
                return 0;
            this->Session()->OnSQLError("Bind column failed.", statement, nullptr);
            return -1;
        });
    }
    int PreFetch() override
    {
        m_row.Clean();
        return 0;
    }
    int Fetch() override
    {
        const int rc = Base::Fetch();
        m_row.Convert();
        return rc;
    }
    int Serialize(Vqe::VQInputStream* in) override
    {
        if (this->ReplayHere(in) && !m_row.Read(in))
            this->ReplayFailed();
        return 0;
    }
    int Serialize(Vqe::VQOutputStream* out) override
    {
        if (out)
            m_row.Write(out);
        return 0;
    }

protected:
    VQDBLists::RowColumns m_row;
};
