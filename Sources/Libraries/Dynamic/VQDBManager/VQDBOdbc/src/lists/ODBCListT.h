// CODBCListT: the catalogue list over one ODBC statement of the session.
// It opens a cursor on the query its derived class gives, fetches row after
// row on demand and lets the derived class turn rows into items:
//
//   Load      record label; replay of the result, or allocate the
//             statement, open the cursor (catalogue switch, prepare and
//             execute, or direct execution), bind the columns;
//   get_Next  PreFetch, Fetch, NeedToCreate, PostFetch, CreateItem until
//             an item is ready (0), the end (100) or a failure (< 0).
//
// The session is held by a weak link, locked for each step: the session's
// object cache keeps lists, and a strong link would keep the session, its
// connection and its ODBC environment alive for ever. A list whose session
// has ended answers -1 with a trace; whoever reads a list keeps its session
// meanwhile.
//
// Every ODBC call that the list makes itself goes to the API the session
// chose for the query it built last (GetCurrentDatabaseApi); statements are
// allocated and freed through the session.
//
// With the session's record stream attached every step is written on it,
// with its replay stream attached every step is read back instead of asking
// the driver (streams/ListStream.h has the encodings). A recording that
// ends early or is damaged fails the list and marks the stream corrupt.
//
// No operation lets an exception out: a step that fails throws a
// Vqe::MorvaneError naming the list, the step and what the driver said
// (VQDBLists::Fail), a derived step's own negative code is thrown as it is,
// and the operation's handler makes either the result (-1 for an error).
#pragma once

#include "lists/StepResult.h"
#include "lists/streams/ListStream.h"
#include "session/ODBCDatabaseSession.h"
#include "session/MemoryStatus.h"
#include "queries/VQDBQueries.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/IdentifierRules.h"
#include "lists/VQDBList.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <iterator>
#include <memory>
#include <string>

namespace VQDBLists {

constexpr int kNotSupported = 300;
constexpr int kRefused = 400;
constexpr int kNoData = 100;

inline bool Succeeded(int rc) { return rc == 0 || rc == 1; }

// A session flag that may be stored as a bool or as its text ("1", "Yes").
bool SessionFlag(CODBCDatabaseSession& session, const char* name, bool fallback);

// name as an identifier of the session's DBMS: its enclosing characters
// (double quotes where it has none), the closing one doubled inside. The
// model's one quoting function, so that every writer quotes alike.
using ::QuoteIdentifier;

void TraceMissingSession(const char* step);

// Reads the whole value of one column of the current row: the text, and
// whether it was NULL. False when the driver refused the read.
bool ReadWholeValue(CDatabaseApi& api, void* statement, std::uint16_t column, Vqe::U8CString& value, bool& null);

// Reads the whole value of a bound column of the current row into it: its
// text, its narrow bytes and its indicator (-1 for NULL), however long the
// value is beside the column's buffer. False when the driver refused the read.
template <std::size_t N>
bool ReadWholeColumn(CDatabaseApi& api, void* statement, CODBCCharAttribute<N>& column)
{
    Vqe::U8CString value;
    bool null = false;
    if (!ReadWholeValue(api, statement, static_cast<std::uint16_t>(column.m_column), value, null))
        return false;
    column.m_text = value;
    column.SetNarrow(value.bytes());
    column.m_indicator = null ? -1 : static_cast<long>(value.GetLengthBytes());
    return true;
}

// Hands every item of a list that is a T to each, until the list ends or
// fails.
template <class T, class Element, class Each>
void ForEachItem(IVQDBList<std::shared_ptr<Element> >& list, Each&& each)
{
    for (;;) {
        std::shared_ptr<Element> object;
        if (list.get_Next(object) != 0)
            return;
        if (auto item = std::dynamic_pointer_cast<T>(object))
            each(item);
    }
}

// Steps a list whose rows make no items until it ends or fails, calling
// each after every row (the owner reads the row from the list).
template <class List, class Each>
void ForEachRow(List& list, Each&& each)
{
    for (;;) {
        typename List::Item row;
        if (list.get_Next(row) != 0)
            return;
        each();
    }
}

// The list of List (the parameters or the columns of the fetched object)
// for the names of its Load, handed out in list; list stays null when it
// failed or the DBMS has no such list, and the result is that of its Load.
template <class List, class... Names>
int OpenSubList(const std::weak_ptr<CODBCDatabaseSession>& session,
                std::shared_ptr<IVQDBList<std::shared_ptr<IVQDBObject> > >& list, const Names&... names)
{
    list.reset();
    return AsResult([&] {
        auto sub = std::make_shared<List>(session);
        const int rc = sub->Load(names.c_str()...);
        if (rc < 0 || rc == kNotSupported)
            return rc;
        list = sub;
        return 0;
    });
}

// What tells one list of a single object's rows from another: the query
// set's entry it runs for the schema and name it is loaded with, and its
// record label.
struct OneObjectKind {
    enVQDB_QUERY query;
    const char* label;
};

// A number that a catalogue or an option gives as text; an empty or
// unreadable text counts as 0.
long long NumberOr0(const std::string& text);

} // namespace VQDBLists

template <class L, class I>
class CODBCListT : public CVQDBListT<L> {
public:
    using Item = std::shared_ptr<I>;
    using SessionLink = std::weak_ptr<CODBCDatabaseSession>;

    CODBCListT(SessionLink session, bool reportErrors)
        : m_pDatabaseSession(std::move(session)), m_tempCache(std::make_shared<CVQDBUnknownList>()),
          m_reportErrors(reportErrors)
    {
    }
    CODBCListT(const CODBCListT&) = delete;
    CODBCListT& operator=(const CODBCListT&) = delete;

    ~CODBCListT() override
    {
        // A session that has ended took its statements with it.
        if (m_hStmt && !m_pDatabaseSession.expired())
            FreeCursor();
    }

    // ---- the list interface --------------------------------------------------
    int get_Count(unsigned long& read, unsigned long& taken) override
    {
        read = static_cast<unsigned long>(m_rowsRead);
        taken = static_cast<unsigned long>(m_rowsTaken);
        return 0;
    }

    int get_Next(Item& item) override
    {
        item.reset();
        return VQDBLists::AsResult([&] {
            for (;;) {
                int rc = PreFetch();
                if (rc < 0)
                    throw rc;
                rc = Fetch();
                if (rc < 0) {
                    const std::shared_ptr<CODBCDatabaseSession> session = Session();
                    session->OnSQLError("Fetching failed.", m_hStmt, nullptr);
                    VQDBLists::Fail(RecordLabel(), "fetching a row", VQDBLists::DriverMessage(session.get()));
                }
                if (!NeedToCreate())
                    continue;
                rc = PostFetch();
                if (rc < 0)
                    throw rc;
                if (rc == 1)
                    continue;
                if (rc == VQDBLists::kNoData)
                    return VQDBLists::kNoData;
                rc = CreateItem(item);
                if (rc < 0)
                    throw rc;
                if (rc == VQDBLists::kNoData)
                    return VQDBLists::kNoData;
                if (rc == VQDBLists::kRefused)
                    return 0;
                if (item) {
                    m_tempCache->Add(std::shared_ptr<IVQDBObject>(item));
                    long length = 0;
                    m_tempCache->get_Length(&length);
                    CLogWrapper::WriteTraceF("\n\t%s added to temp cache. Temp cache length = %d. ",
                                             GetTypeStr().c_str(), static_cast<int>(length));
                    this->m_length = length;
                }
                return 0;
            }
        });
    }

    // A list cannot be rewound.
    int Reset() override { return 0; }

    // ---- steps -----------------------------------------------------------------
    virtual std::uint64_t GetNumberReadedObjects() { return m_rowsRead; }

    virtual int AllocateCursor()
    {
        m_hStmt = nullptr;
        return VQDBLists::AsResult([&] {
            std::shared_ptr<CODBCDatabaseSession> session = m_pDatabaseSession.lock();
            if (!session) {
                VQDBLists::TraceMissingSession("AllocateCursor");
                return -1;
            }
            m_hStmt = session->AllocateStatement();
            return m_hStmt ? 0 : -1;
        });
    }

    virtual int Prepare(const Vqe::U8CString& text) { return Api().SQLPrepareW(m_hStmt, text); }
    virtual int Execute() { return Api().SQLExecute(m_hStmt); }
    virtual int ExecuteDirect(const Vqe::U8CString& text) { return Api().SQLExecuteDirectW(m_hStmt, text); }

    virtual int ChangeDatabase(const Vqe::U8CString& name)
    {
        CLogWrapper::WriteTraceF("\nChangeDatabase: '%s'", name.c_str());
        if (name.IsEmpty())
            return -1;
        std::shared_ptr<CODBCDatabaseSession> session = m_pDatabaseSession.lock();
        if (!session) {
            VQDBLists::TraceMissingSession("ChangeDatabase");
            return -1;
        }
        const DB_VERSION_INFO version = *session->get_DbmsVersion();
        const bool ase = version.dbmsType == VQDB_DB_SYBASE && version.dbmsSubType == 1;
        void* connection = session->GetHDBC();
        if (ase)
            ShowGlobalMemStat(true, "ChangeDatabase: Begin");
        int result = -1;
        try {
            result = Api().SQLSetConnectAttrW(connection, 109 /* SQL_ATTR_CURRENT_CATALOG */, name);
            if (VQDBLists::Succeeded(result))
                CLogWrapper::WriteTraceF("\nChangeDatabase: SQLSetConnectAttrW(SQL_ATTR_CURRENT_CATALOG) current "
                                         "catalog changed successfully");
            else {
                CLogWrapper::WriteTraceF(
                    "\nChangeDatabase: SQLSetConnectAttrW(SQL_ATTR_CURRENT_CATALOG) failed with code (%d).", result);
                const bool informix = version.dbmsType == VQDB_DB_INFORMIX;
                const bool stop = version.dbmsType == VQDB_DB_INGRES || ase ||
                                  (informix && static_cast<std::uint64_t>(version.majorVersion) > 10);
                if (!stop) {
                    // The name is an identifier of the statement, never SQL
                    // of its own.
                    Vqe::U8CString statement(informix ? "database " : "use ");
                    statement += VQDBLists::QuoteIdentifier(version, name);
                    CLogWrapper::WriteTraceF("\nChangeDatabase: use query to change database (%s).",
                                             statement.c_str());
                    result = Prepare(statement);
                    if (VQDBLists::Succeeded(result)) {
                        result = Execute();
                        CLogWrapper::WriteTrace(VQDBLists::Succeeded(result)
                                                    ? "\nChangeDatabase: query executed successfully."
                                                    : "\nChangeDatabase: error while executing query.");
                    } else
                        CLogWrapper::WriteTrace("\nChangeDatabase: unable to prepare query.");
                }
            }
        } catch (const std::exception& e) {
            CLogWrapper::WriteTraceF("\nChangeDatabase: exception occurred '%s'.", e.what());
            result = -1;
        } catch (...) {
            CLogWrapper::WriteTraceF("\nChangeDatabase: exception occurred 'unknown error': %s",
                                     Vqe::CurrentExceptionText().c_str());
            result = -1;
        }
        if (ase)
            ShowGlobalMemStat(true, "ChangeDatabase: End");
        CLogWrapper::WriteTrace("\n\n");
        return result;
    }

    virtual int OpenCursor()
    {
        const Vqe::U8CString type = GetTypeStr();
        int result = -1;
        const auto started = std::chrono::steady_clock::now();
        try {
            CLogWrapper::WriteTraceF("\nOpen ODBC Cursor for %s...", type.c_str());
            std::shared_ptr<CODBCDatabaseSession> session = m_pDatabaseSession.lock();
            if (!session) {
                VQDBLists::TraceMissingSession("OpenCursor");
                return -1;
            }
            m_tempCache->Clear();
            m_tempCache->Reset();
            const Vqe::U8CString query = GetQuery();
            if (query.IsEmpty()) {
                session->SetLastError(-1, "Objects not supported.", "");
                CLogWrapper::WriteTrace("\nINFO: Objects not supported.");
                return VQDBLists::kNotSupported;
            }
            CLogWrapper::WriteTraceF("\nQuery:\n%s\n", query.c_str());

            const DB_VERSION_INFO version = *session->get_DbmsVersion();
            const bool switchCatalog = (version.dbmsType == VQDB_DB_SYBASE && version.dbmsSubType == 1) ||
                                       version.dbmsType == VQDB_DB_MSSQL || version.dbmsType == VQDB_DB_MySQL ||
                                       version.dbmsType == VQDB_DB_INFORMIX || version.dbmsType == VQDB_DB_INGRES;
            if (switchCatalog)
                ChangeDatabase(!m_catalog.IsEmpty() ? m_catalog : session->GetQueryBuilder().GetDatabaseName());

            if (version.dbmsType == VQDB_DB_ORA && VQDBLists::SessionFlag(*session, "ORACLE_USE_PREPROCESSOR", false)) {
                if (ExecuteDirect(query) < 0) {
                    session->OnSQLError("ExecuteDirect query failed.", m_hStmt, nullptr);
                    CLogWrapper::WriteTraceF("\nERROR: Failed query:\n%s\n", query.c_str());
                    return -1;
                }
            } else {
                if (Prepare(query) < 0) {
                    session->OnSQLError("Prepare query failed.", m_hStmt, nullptr);
                    CLogWrapper::WriteTraceF("\nERROR: Failed query:\n%s\n", query.c_str());
                    return -1;
                }
                if (Execute() < 0) {
                    if (m_reportErrors) {
                        session->OnSQLError("Execute query failed.", m_hStmt, nullptr);
                        CLogWrapper::WriteTraceF("\nERROR: Failed query:\n%s\n", query.c_str());
                    } else
                        CLogWrapper::WriteTraceF("\n Query \n%s\n did not work", query.c_str());
                    // Only the errors that are reported name the driver's
                    // words; the others are expected of some servers.
                    VQDBLists::Fail(RecordLabel(), "running its query",
                                    m_reportErrors ? VQDBLists::DriverMessage(session.get()) : std::string());
                }
            }
            DescribeColumns(*session);
            result = 0;
        } catch (int code) {
            result = code;
        } catch (const Vqe::MorvaneError& error) {
            result = VQDBLists::Failed(error);
        } catch (const std::exception& e) {
            CLogWrapper::WriteTraceF("\nError(exception): %s", e.what());
            result = -1;
        } catch (...) {
            CLogWrapper::WriteTraceF("\nError(exception): %s", Vqe::CurrentExceptionText().c_str());
            result = -1;
        }
        const long long elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        CLogWrapper::WriteTraceF("\nFINISHED Open ODBC Cursor for %s (result: %d, %lld msec)", type.c_str(), result,
                                 elapsed);
        return result;
    }

    virtual int CloseCursor()
    {
        if (!m_hStmt)
            return 0;
        try {
            const int rc = Api().SQLFreeStmt(m_hStmt, 0 /* SQL_CLOSE */);
            m_hStmt = nullptr;
            if (rc < 0) {
                Session()->OnSQLError("Free statement failed.", nullptr, nullptr);
                return -1;
            }
            return 0;
        } catch (int code) {
            m_hStmt = nullptr;
            return code;
        } catch (const Vqe::MorvaneError& error) {
            m_hStmt = nullptr;
            return VQDBLists::Failed(error);
        } catch (...) {
            CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
            m_hStmt = nullptr;
            return -1;
        }
    }

    virtual int FreeCursor()
    {
        if (!m_hStmt)
            return 0;
        try {
            std::shared_ptr<CODBCDatabaseSession> session = Session();
            // Closed first: psqlODBC keeps the result of a failed prepared
            // execution, and leaks it, unless the cursor is closed before
            // the statement is dropped.
            if (CDatabaseApi* api = session->GetCurrentDatabaseApi())
                api->SQLFreeStmt(m_hStmt, 0 /* SQL_CLOSE */);
            session->FreeStatement(m_hStmt);
            m_hStmt = nullptr;
            return 0;
        } catch (int code) {
            return code;
        } catch (const Vqe::MorvaneError& error) {
            return VQDBLists::Failed(error);
        } catch (...) {
            CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
            return -1;
        }
    }

    virtual Vqe::U8CString GetQuery() = 0;
    virtual int BindColumns() = 0;
    virtual int PreFetch() = 0;
    virtual int PostFetch() = 0;
    virtual bool NeedToCreate() { return true; }

    // The driver's fetch, or its recorded return code.
    virtual int Fetch()
    {
        Vqe::VQInputStream* in = Input();
        Vqe::VQOutputStream* out = Output();
        std::int16_t rc = 0;
        if (in && in->GoTo(RecordLabel().c_str())) {
            if (!VQDBListStream::ReadNumber(in, rc))
                ReplayFailed();
        } else
            rc = Api().SQLFetch(m_hStmt);
        VQDBListStream::WriteNumber<std::int16_t>(out, rc);
        return rc;
    }

    // The template-name check: with it on, only a row of the list's schema
    // (any, when none is asked for) and its object name is taken.
    virtual int CreateItem(Item&)
    {
        if (!m_templateNameCheck)
            return 0;
        const bool schema = m_schema.IsEmpty() || m_fetchedSchema.CollateNoCase(m_schema.c_str()) == 0;
        return schema && m_fetchedName.CollateNoCase(m_objectName.c_str()) == 0 ? 0 : VQDBLists::kRefused;
    }
    virtual int PostCreateItem(Item&) { return 0; }

    virtual int Serialize(Vqe::VQInputStream* in)
    {
        if (in)
            in->GoTo(RecordLabel().c_str());
        return 0;
    }
    virtual int Serialize(Vqe::VQOutputStream*) { return 0; }

    virtual Vqe::U8CString GetTypeStr() = 0;
    virtual void SetTemplateNameCheck(bool on) { m_templateNameCheck = on; }

    // ---- the opening sequence ---------------------------------------------------
    int Load()
    {
        const Vqe::U8CString label = RecordLabel();
        std::shared_ptr<CODBCDatabaseSession> session = m_pDatabaseSession.lock();
        if (!session) {
            VQDBLists::TraceMissingSession("Load");
            return -1;
        }
        Vqe::VQInputStream* in = Input();
        Vqe::VQOutputStream* out = Output();
        if (out)
            out->WriteLabel(label.c_str());
        if (in && session->InputStreamCorrupt()) {
            CLogWrapper::WriteTraceF("\nReplay stream is corrupt: %s not replayed", label.c_str());
            return -1;
        }
        if (in && in->GoTo(label.c_str())) {
            std::int32_t result = 0;
            try {
                if (!VQDBListStream::ReadNumber(in, result))
                    ReplayFailed();
            } catch (const Vqe::MorvaneError& error) {
                return VQDBLists::Failed(error);
            }
            VQDBListStream::WriteNumber<std::int32_t>(out, result);
            return result;
        }
        const int result = VQDBLists::AsResult([&] {
            int rc = AllocateCursor();
            if (rc >= 0) {
                rc = OpenCursor();
                if (rc == VQDBLists::kNotSupported)
                    FreeCursor();
                else if (rc >= 0)
                    rc = BindColumns();
            }
            return rc;
        });
        if (result < 0)
            FreeCursor();
        VQDBListStream::WriteNumber<std::int32_t>(out, result);
        return result;
    }

    // Load for one schema and object name; a null one keeps the name the
    // list holds.
    int LoadNamed(const char* schema, const char* object)
    {
        if (schema)
            m_schema = schema;
        if (object)
            m_objectName = object;
        return Load();
    }

    // Type label, ".", request schema, ".", request object name.
    Vqe::U8CString RecordLabel()
    {
        Vqe::U8CString label = GetTypeStr();
        label += ".";
        label += m_schema;
        label += ".";
        label += m_objectName;
        return label;
    }

    void* GetStatement() const { return m_hStmt; }
    const Vqe::U8CString& GetSchema() const { return m_schema; }
    const Vqe::U8CString& GetObjectName() const { return m_objectName; }

protected:
    // The session for one step; a session that has ended fails the step.
    // The link is locked for the step only: a strong link kept here would
    // keep the session alive for as long as the list.
    std::shared_ptr<CODBCDatabaseSession> Session()
    {
        std::shared_ptr<CODBCDatabaseSession> session = m_pDatabaseSession.lock();
        if (!session) {
            VQDBLists::TraceMissingSession(GetTypeStr().c_str());
            VQDBLists::Fail(RecordLabel(), "reaching its session", "the session has ended");
        }
        return session;
    }
    CDatabaseApi& Api()
    {
        CDatabaseApi* api = Session()->GetCurrentDatabaseApi();
        if (!api)
            VQDBLists::Fail(RecordLabel(), "reaching the driver", "the session has no driver interface");
        return *api;
    }
    Vqe::VQInputStream* Input()
    {
        Vqe::VQInputStream* in = nullptr;
        if (std::shared_ptr<CODBCDatabaseSession> s = m_pDatabaseSession.lock())
            s->GetInputStream(&in);
        return in;
    }
    Vqe::VQOutputStream* Output()
    {
        Vqe::VQOutputStream* out = nullptr;
        if (std::shared_ptr<CODBCDatabaseSession> s = m_pDatabaseSession.lock())
            s->GetOutputStream(&out);
        return out;
    }
    // Positions the replay stream on the list's data; false without one.
    bool ReplayHere(Vqe::VQInputStream* in) { return in && in->GoTo(RecordLabel().c_str()); }

    // A recording that ends early or is damaged: the stream is of no more
    // use to any list, and this one fails.
    [[noreturn]] void ReplayFailed()
    {
        const Vqe::U8CString label = RecordLabel();
        CLogWrapper::WriteTraceF("\nReplay stream corrupt or truncated at %s", label.c_str());
        if (std::shared_ptr<CODBCDatabaseSession> s = m_pDatabaseSession.lock()) {
            s->MarkInputStreamCorrupt();
            s->SetLastError(-1, "Replay stream corrupt.", label.c_str());
        }
        VQDBLists::Fail(label, "replaying its recording", "the recording is damaged or ends early");
    }

    // The record and replay of a row's text columns: with the replay
    // stream on the list they are read back, and a recording that does not
    // hold them fails the list.
    template <class Columns>
    int SerializeColumns(Vqe::VQInputStream* in, Columns&& columns)
    {
        if (ReplayHere(in) && !VQDBListStream::ReadAttributes(in, columns))
            ReplayFailed();
        return 0;
    }
    template <class Columns>
    int SerializeColumns(Vqe::VQOutputStream* out, const Columns& columns)
    {
        if (out)
            VQDBListStream::WriteAttributes(out, columns);
        return 0;
    }

    // A decision the live run makes for each fetched row (decide), recorded
    // with the row: a replay, whose row values arrive only after the
    // decision, keeps what the live run kept and stays aligned.
    template <class Decide>
    bool RecordedDecision(Decide decide)
    {
        Vqe::VQInputStream* in = Input();
        if (ReplayHere(in)) {
            std::uint8_t keep = 0;
            if (!VQDBListStream::ReadNumber(in, keep))
                ReplayFailed();
            return keep != 0;
        }
        const bool keep = decide();
        VQDBListStream::WriteNumber<std::uint8_t>(Output(), keep ? 1 : 0);
        return keep;
    }

    // The lists whose columns the driver describes and which read each value
    // whole: before each row the column count is recorded, and a replay
    // makes room for as many columns; then every column is emptied.
    template <class Columns>
    void SerializeColumnCount(Columns& columns)
    {
        Vqe::VQInputStream* in = Input();
        if (ReplayHere(in)) {
            std::uint64_t count = 0;
            // Every buffer is a column of the row: a count no real result
            // has is a damaged recording.
            if (!VQDBListStream::ReadNumber(in, count) || count > 32767)
                ReplayFailed();
            while (columns.size() < count)
                columns.emplace_back();
        }
        VQDBListStream::WriteNumber<std::uint64_t>(Output(), columns.size());
        for (auto& column : columns)
            column.clean();
    }

    // After the fetch (rc) of such a list: a live row reads each value whole
    // from the driver, keeping its wide form too where widen asks; a
    // replayed row, or a fetch that gave no row, takes what the buffers hold.
    template <class Columns>
    int TakeWholeColumns(int rc, bool replayed, Columns& columns, bool widen)
    {
        if (replayed || !VQDBLists::Succeeded(rc)) {
            for (auto& column : columns)
                ConvertCODBCCharAttributeToUTF8(column);
            return rc;
        }
        CDatabaseApi& api = Api();
        for (auto& column : columns) {
            if (!VQDBLists::ReadWholeColumn(api, m_hStmt, column))
                return -1;
            if (widen)
                VQDBLists::Utf8ToWide(column.m_text.bytes(), column.m_wide, std::size(column.m_wide));
        }
        return rc;
    }

    // The count of the result columns, and their trace in a traced run.
    // Only the trace describes them: asked a column's type or nullability,
    // psqlODBC runs a query of its own on the server for each table the
    // result reads from, one more round trip for every catalogue query.
    void DescribeColumns(CODBCDatabaseSession& session)
    {
        CDatabaseApi& api = Api();
        std::int16_t count = 0;
        if (api.SQLNumResultCols(m_hStmt, &count) != 0) {
            CLogWrapper::WriteTrace("debug info: SQLNumResultCols failed\n");
            return;
        }
        m_resultColumns = count;
        if (!VQDBLists::SessionFlag(session, "TRACE_MODE", false))
            return;
        for (int i = 1; i <= count; ++i) {
            Vqe::U8CString name, typeName;
            std::int16_t sqlType = 0, digits = 0, nullable = 0;
            unsigned long size = 0;
            api.SQLDescribeColW(m_hStmt, static_cast<std::uint16_t>(i), name, &sqlType, &size, &digits, &nullable);
            long number = 0;
            if (api.SQLColAttributeW(m_hStmt, static_cast<std::uint16_t>(i), 14 /* SQL_DESC_TYPE_NAME */, typeName,
                                     &number) != 0)
                CLogWrapper::WriteTraceF("debug info: SQLDescribeColW %d failed\n", i);
            else
                CLogWrapper::WriteTraceF(
                    "debug info: SQLDescribeColW %d: colname - %s, colsize - %d, type - %d, type name - %s\n", i,
                    name.c_str(), static_cast<int>(size), static_cast<int>(sqlType), typeName.c_str());
        }
    }

    SessionLink m_pDatabaseSession;
    void* m_hStmt = nullptr;
    std::shared_ptr<CVQDBUnknownList> m_tempCache;
    bool m_templateNameCheck = false;
    bool m_reportErrors;
    Vqe::U8CString m_catalog;
    Vqe::U8CString m_schema;
    Vqe::U8CString m_objectName;
    Vqe::U8CString m_fetchedCatalog;
    Vqe::U8CString m_fetchedSchema;
    Vqe::U8CString m_fetchedName;
    Vqe::U8CString m_fetchedFurther;
    std::uint64_t m_rowsRead = 0;
    std::uint64_t m_rowsTaken = 0;
    std::int16_t m_resultColumns = -1;
};
