// The export library's connection to the source database: one query at a
// time on the ODBC connection of the converter's database session, one
// column descriptor per select-list item, rows fetched into the
// descriptors' buffers with floating-point and date values turned into
// text, long values read after the fetch, and the text of the last error.
//
// Calling order of one export: SQLExecDirect, CreateColumnDesc,
// BindColumnsToChar, SQLFetch (and SQLGetData for long columns) until 100,
// FreeStatementResources. Every ODBC call goes through the session's
// CDatabaseApi, so the same code runs on the driver manager and on a
// scripted driver.
#pragma once

#include "descriptor/RSColumnDesc.h"
#include "interfaces/IDBConnection.h"
#include "interfaces/ISupportLegacyDBConnection.h"

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CDatabaseApi;
class IVQDBDatabaseSession;
class IVQDBTableInfo;
class IVQDBColumnInfo;

typedef int CDLOB_TYPE;

// The wide-character buffer of one bound result column (the dimension names
// of the spatial metadata).
struct CODBCWideColumn {
    CODBCWideColumn(unsigned short column, std::size_t units) : column(column), buffer(units, 0) {}
    void Clean();
    void ConvertWcharToUTF8();
    SQLLEN capacityBytes() const { return static_cast<SQLLEN>(buffer.size() * 2); }

    unsigned short column;
    std::vector<SQLWCHAR> buffer;
    SQLLEN indicator = -1;
    Vqe::U8CString text;
};

class CODBCManager : public IDBConnection, public ISupportLegacyDBConnection {
public:
    // (column expression, table name, column position)
    using NestedTableCallback = std::function<void(const char*, const char*, unsigned long)>;

    CODBCManager(std::shared_ptr<IVQDBDatabaseSession> session, DB_VERSION_INFO target, int charBindType);
    ~CODBCManager() override;
    CODBCManager(const CODBCManager&) = delete;
    CODBCManager& operator=(const CODBCManager&) = delete;

    // Statements run on the connection of `own` (a session connected as
    // the run's own session is, to the same source) instead of the run's
    // session, which keeps serving the options, names and query sets: a
    // parallel export's table reads on a connection no other thread uses.
    // Disconnect then closes that connection only.
    void ReadThrough(std::shared_ptr<IVQDBDatabaseSession> own) { m_own = std::move(own); }
    // The lock other threads hold while they use the run's session: the
    // model objects and query texts this manager asks of that session are
    // made under it.
    void GuardSessionWith(std::mutex* lock) { m_sessionGuard = lock; }
    // The call-level layer and connection handle the statements run on.
    CDatabaseApi* ConnectionApi() const { return Api(); }
    void* ConnectionHandle() const;

    // ---- IDBConnection ------------------------------------------------------
    short Connect() override;
    short Disconnect() override;
    short CloseStatement() override;
    short SQLExecDirect(const Vqe::U8CString& query) override;
    short SQLGetNumberColumnsFromExec(short* count) override;
    short SQLColAttribute(unsigned short column, unsigned short field, Vqe::U8CString& text, long* number) override;
    short SQLFetch() override;
    short SQLBindParameter(int column, short bindType, void* buffer, const long& bufferLength, long& indicator) override;
    short SQLGetData(IMemoryAgent* agent) override;
    const char* GetLastErrorMessage() override;
    CODBCManager* AsResultSetManager() override { return this; }

    // ---- the manager's own operations ---------------------------------------
    virtual short CreateColumnDesc(std::shared_ptr<IVQDBTableInfo> table, int targetDbms, const Vqe::U8CString& tableName);
    virtual short BindColumnsToChar(const char* excluded, bool convertFloats, const char* datetimeFormat,
                                    const char* dateFormat, const char* timeFormat, bool wideText);
    // The whole long value into a new bind buffer; CDLOB_TYPE 2 reads bytes.
    virtual short SQLGetData(RSColumnDesc* column, CDLOB_TYPE type);
    // The next chunk of a long value: 0 complete, 1 more follows.
    virtual short SQLGetData(RSColumnDesc* column, short bindType, const char* fileName, bool utf8Header);
    virtual short CloseStatement(void* statement);
    virtual short FreeStatementResources(int keepDescriptors);

    // ---- ISupportLegacyDBConnection ------------------------------------------
    int GeometryMetadataStructureBuild(const Vqe::U8CString& table) override;
    int GeometryMetadataStructureGet(const Vqe::U8CString& table, const Vqe::U8CString& column,
                                     Vqe::U8CString& text) override;
    int ColumnIdentityBuild(const Vqe::U8CString& table, DMColExtendedInfo* info) override;
    int ColumnIdentityGet(DMColExtendedInfo* info) override;
    int ColumnIdentityGetCurrMax(const Vqe::U8CString& table, std::shared_ptr<IVQDBColumnInfo> column) override;

    // ---- column description companions --------------------------------------
    short FixColumnDescribingKnownBugs(std::shared_ptr<IVQDBTableInfo> table, Vqe::U8CString& selectList,
                                       NestedTableCallback nestedTable);
    short SetColumnsInfo(const Vqe::U8CString& tableName);
    short SetAdditionalColumnInfo(std::shared_ptr<IVQDBTableInfo> table);
    bool BindColumnInfoToColumnDesc(std::shared_ptr<IVQDBColumnInfo> column);

    // ---- spatial columns -------------------------------------------------------
    Vqe::U8CString FormGeometryQuery(const Vqe::U8CString& column);
    int GeometryTypeCheckBuild(const Vqe::U8CString& table, const Vqe::U8CString& column);
    int GeometryTypeCheckGet(std::uint64_t& type);
    int GeometryElemInfoBuild(const Vqe::U8CString& table, const Vqe::U8CString& column);
    int GeometryOrdinatesBuild(const Vqe::U8CString& table, const Vqe::U8CString& column);
    int GeometryElemInfoGet(double& value, std::int64_t& indicator);
    int GeometryOrdinatesGet(double& value);
    int GeometryFree();

    // ---- accessors ----------------------------------------------------------------
    void DeleteColumnsBuffers();
    const char* GetColData(int n);
    const char* GetColumnDataAsWchar(int n) { return GetColData(n); }
    RSColumnDesc* GetColumn(const char* name);
    RSColumnDesc* GetColumnDesc(std::size_t n) { return n < m_columns.size() ? &m_columns[n] : nullptr; }
    std::size_t GetColumnCount() const { return m_columns.size(); }
    std::deque<RSColumnDesc>& Columns() { return m_columns; }
    bool GetColBindType(int n, int& out) const;
    bool ExtractAsUnicode(const RSColumnDesc& column) const;
    // Text of this source is read as SQL_C_CHAR: the MySQL family's driver
    // hands whole UTF-8 on its utf8mb4 connection, and wrong UTF-16.
    bool TextAsUtf8() const;
    // IsSqliteSource of this connection's session. SQLite's text is read in
    // pieces as the bytes SQLite keeps (SqliteTextItem): read wide, a value
    // that is no UTF-8 text would be changed (its bytes taken as Latin-1)
    // before the export could keep its row apart.
    bool SqliteSource() const;
    void SplitTableName(const char* name, char* owner, char* table);
    void SplitTableNameWithOwner(const char* name, char* owner, char* table);
    bool IsReservedWord(const char* word, short dbmsType);
    static void FormatDateTime(char* out, const char* format, const TIMESTAMP_STRUCT& value, long& length);
    // The shortest of %.15g / %.17g (REAL: %.7g / %.9g) that reads back to
    // the same value; "0" becomes "0.0".
    static std::size_t FormatDouble(char* out, std::size_t size, double value, bool real);

    // ---- large values of sources whose driver holds whole results -------------------
    // The MySQL family's driver (Connector/ODBC before 3.1.17 has no
    // streaming) keeps every row of a result in memory from the execution
    // on, so a table of large values would be held whole. Its table query is
    // described without rows, and a long column whose values can exceed the
    // threshold (option LOB_SLICE_THRESHOLD, bytes; 0 switches it off) is
    // selected as '' wherever a value is longer: such a value is read after
    // the fetch by a second statement, in slices of its own row picked by
    // the table's one-column primary key.
    bool HoldsWholeResults() const { return TextAsUtf8(); }
    // The query as it describes its columns and reads no row.
    static Vqe::U8CString DescribingQuery(const Vqe::U8CString& query);
    // The table of a query "select * from <table>" and nothing more (names
    // plain or backquoted), or "": the only query whose values are sliced.
    static Vqe::U8CString PlainTableOf(const Vqe::U8CString& query);
    // Whether the long values of `table`, read from `fromClause` (the text
    // after FROM, as the rewritten query has it), can be read in slices;
    // from now on LongValueItem may put a placeholder in their place.
    bool PlanSlices(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& fromClause);
    // The select-list item of a long column (`item`: its delimited name, or
    // an expression of it that `alias`, the delimited name, names).
    Vqe::U8CString LongValueItem(const RSColumnDesc& column, const Vqe::U8CString& item,
                                 const Vqe::U8CString& alias = Vqe::U8CString());
    // The most bytes one slice may hold: half the server's packet limit
    // (a longer row is an error of the server's), at most 32 MB. A text
    // slice has a quarter as many characters; a value of up to that many
    // bytes is read whole after its row.
    static constexpr std::int64_t kLongestSlice = 32 * 1024 * 1024;

    // ---- errors ---------------------------------------------------------------------
    void SetErrorMessage(short handleType, void* handle);
    void SetErrorMessage(const char* text);
    void SetErrorMessageF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void SetErrorMessageFV(const char* format, va_list args);
    Vqe::U8CString GetErrorMessage() const { return m_lastError; }
    Vqe::U8CString GetErrorMessage(const char* prefix);

    // ---- state the exporter reads --------------------------------------------------
    int longDataCount() const { return m_longDataCount; }
    int byteLobCount() const { return m_byteLobCount; }
    int textLobCount() const { return m_textLobCount; }
    bool getDataRequired() const { return m_getDataRequired; }
    const std::vector<std::uint64_t>& geometryColumns() const { return m_geometryColumns; }
    // The exporter empties them before each table and its rewritten query.
    std::vector<std::uint64_t>& GeometryColumns() { return m_geometryColumns; }
    bool statementOpen() const { return m_statementOpen; }
    void* mainStatement() const { return m_statement; }
    int charBindType() const { return m_charBindType; }
    const DB_VERSION_INFO& targetVersion() const { return m_target; }

protected:
    CDatabaseApi* Api() const;
    DB_VERSION_INFO Source() const;
    void* AllocStatement(short& result);
    void DropStatement(void*& statement);
    // A statement of its own for one query, run: true when it ran, rc the
    // run's code. Otherwise rc is the allocation's code (anything but
    // SQL_SUCCESS) or the failed run's, whose message is kept and whose
    // statement is dropped.
    bool RunOwnStatement(void*& statement, const Vqe::U8CString& query, short& rc);
    // A geometry statement of its own, traced under the step's name and run:
    // 0, the allocation's code, or -1 with the driver's message kept.
    int GeometryCursorOpen(void*& statement, const char* step, const Vqe::U8CString& query);
    int GeometryCollectionBuild(void*& statement, const char* step, const Vqe::U8CString& table,
                                const Vqe::U8CString& column, const char* collection);
    // A name as an identifier of the source DBMS, and as the text of a
    // quoted literal of it.
    Vqe::U8CString Identifier(const Vqe::U8CString& name, std::uint64_t kind) const;
    Vqe::U8CString QualifiedIdentifier(const Vqe::U8CString& name) const;
    Vqe::U8CString Literal(const Vqe::U8CString& text) const;
    // SQLite: whether the column is the table's row id under another name
    // (a single-column INTEGER PRIMARY KEY of a table with row ids), which
    // SQLite numbers itself; `next` gets what an AUTOINCREMENT table's
    // counter hands out next, empty without one.
    bool SqliteRowidAlias(const Vqe::U8CString& tableName, const std::string& column, std::string& next);
    std::shared_ptr<IVQDBColumnInfo> NewModelColumn(const char* name);
    short ChunkRead(RSColumnDesc* column, short readType);
    short FileChunkRead(RSColumnDesc* column, const char* fileName);
    bool TruncatedColumn(Vqe::U8CString& name) const;
    // One piece of a long value, from the row or from its slices: `valid`
    // gets the bytes the piece holds; the result is the driver's (0 the
    // value is complete, 1 more follows).
    long FirstPieceRoom(const RSColumnDesc& column, long terminator) const;
    void NoteLongWidth(const RSColumnDesc& column, long bytes);
    short ReadLongPiece(RSColumnDesc* column, short readType, char* buffer, long room, long terminator, long& valid,
                        bool& isNull);
    short ReadSlicePiece(RSColumnDesc* column, short readType, char* buffer, long room, long terminator, long& valid,
                         bool& isNull);
    short OpenSlice(RSColumnDesc* column);
    std::int64_t SliceUnits(const RSColumnDesc& column) const;
    void EndSlices();

    void* m_statement = nullptr;
    void* m_identityStatement = nullptr;
    void* m_geometryElementStatement = nullptr;
    void* m_geometryOrdinateStatement = nullptr;
    void* m_geometrySridStatement = nullptr;
    void* m_geometryDimensionStatement = nullptr;
    void* m_geometryTypeStatement = nullptr;
    Vqe::U8CString m_lastError;
    bool m_statementOpen = false;
    int m_longDataCount = 0;
    int m_byteLobCount = 0;
    int m_textLobCount = 0;
    bool m_getDataRequired = false;
    std::vector<std::uint64_t> m_geometryColumns;
    bool m_floatFormatting = false;
    bool m_dateFormatting = false;
    // DATETIME and TIMESTAMP columns of MariaDB Connector/ODBC bound as
    // timestamp structures (positions in m_columns): the driver's client
    // library writes their text with sprintf, which took a quarter of a
    // plain table's fetch. Each fetch writes the same text itself, with the
    // column's fraction digits; a value the driver hands over as NULL (a zero
    // date, or NULL) or in parts no text of that form holds is read as text
    // by SQLGetData, so every value stays what the driver's text is.
    std::vector<std::size_t> m_stampsAsText;
    bool StampsAsTextAllowed();
    // SQL_ERROR, with the message kept, when a value could not be read.
    short WriteStampsAsText();

    // Rows fetched in arrays (column-wise) from MariaDB Connector/ODBC when
    // every bound column is text, bytes or a NOT NULL DATETIME: each call of
    // SQLFetch hands the next row of the block to the columns' buffers, as a
    // fetch of one row would have filled them. The driver's SQLGetData
    // after SQLSetPos in a block reads another row's value, so a block is
    // never used with long values, and a DATETIME that may be NULL keeps its
    // text (only a NOT NULL column's NULL is surely a zero date).
    struct BlockColumn {
        std::size_t index = 0;
        unsigned short number = 0;
        bool stamp = false;
        SQLSMALLINT type = 0;
        SQLLEN width = 0;
        // Where the column's values and indicators lie in a slot.
        std::size_t valuesAt = 0, indicatorsAt = 0;
    };
    // One block as the driver filled it (its arrays are the slot's part of
    // RowBlock::arena), with what its fetch returned and the diagnostic
    // records of that fetch (SQLError's, in its order: the row loop reads
    // one for each row that is not plain success, as it read them from the
    // statement while the block was the last fetch).
    struct BlockSlot {
        std::size_t at = 0;
        std::vector<SQLUSMALLINT> status;
        SQLULEN fetched = 0;
        short rc = SQL_SUCCESS;
        std::vector<Vqe::U8CString> diagnostics;
        std::size_t nextDiagnostic = 0;
    };
    // The driver's fetch of the next blocks runs on a thread of its own
    // while the rows of the current one are converted and written: the
    // driver's share of a plain table's read was as large as the export's.
    // The statement is used by one thread at a time: by the reader from the
    // first fetch of a block run until that run ends (the driver's last
    // block, an error, or StopBlockReader), and by nobody else meanwhile,
    // since the row loop only takes blocks. At most kBlockSlots blocks are
    // held, so memory stays that of a few blocks however long the table.
    // The columns are bound once, to the first slot; a fetch into another
    // slot moves them by the bind offset (binding again for each fetch made
    // the driver's fetch dearer).
    static constexpr std::size_t kBlockSlots = 3;
    struct BlockReader {
        std::mutex lock;
        std::condition_variable changed;
        std::deque<std::size_t> free, filled;
        bool stop = false;
        std::thread thread;
        ~BlockReader();
    };
    // What the driver writes at each fetch (the reader's alone), on cache
    // lines of their own: the driver counts the fetched rows one by one,
    // and the row loop's data beside them was read again from memory for
    // each row.
    static constexpr std::size_t kMostBlockRows = 500;
    struct alignas(64) BlockTarget {
        SQLLEN bindOffset = 0;
        SQLULEN fetched = 0;
        SQLUSMALLINT status[kMostBlockRows] = {};
        char padding[64] = {};
    };
    struct RowBlock {
        bool active = false;
        SQLULEN size = 0;
        SQLULEN next = 0;
        // The slot whose rows are handed out; kBlockSlots for none.
        std::size_t current = kBlockSlots;
        std::vector<BlockColumn> columns;
        std::vector<BlockSlot> slots;
        std::size_t slotBytes = 0;
        std::unique_ptr<char[]> arena;
        std::unique_ptr<BlockTarget> target;
        // Stopped (StopBlockReader) before the arrays above are let go.
        std::unique_ptr<BlockReader> reader;
    };
    RowBlock m_block;
    // After the columns are bound; 0, or the driver's code of a failed bind.
    short BindRowBlock();
    short NextBlockRow();
    // The reader thread's loop, and one fetch into a slot (the bind offset
    // set to the slot's part of the arena first).
    struct BlockHandles {
        CDatabaseApi* api = nullptr;
        void* environment = nullptr;
        void* connection = nullptr;
        void* statement = nullptr;
    };
    void ReadBlocks(BlockReader& reader, const BlockHandles& handles);
    void FetchBlock(BlockSlot& slot, const BlockHandles& handles);
    // The next diagnostic record of the block whose rows are handed out,
    // into m_lastError (empty when there is none left).
    void TakeBlockDiagnostic();
    // Ends the reader, if one runs, before anything else uses the statement.
    void StopBlockReader();
    // `statementKept`: the statement reads on, one row a fetch.
    void EndRowBlock(bool statementKept);
    std::deque<RSColumnDesc> m_columns;
    DB_VERSION_INFO m_target;
    double m_geometryValue = 0;
    SQLLEN m_geometryIndicator = -1;
    double m_sridValue = 0;
    SQLLEN m_sridIndicator = -1;
    std::unique_ptr<CODBCWideColumn> m_dimensionName;
    double m_dimensionLower = 0;
    SQLLEN m_dimensionLowerIndicator = -1;
    double m_dimensionUpper = 0;
    SQLLEN m_dimensionUpperIndicator = -1;
    double m_dimensionTolerance = 0;
    SQLLEN m_dimensionToleranceIndicator = -1;
    double m_geometryTypeValue = 0;
    SQLLEN m_geometryTypeIndicator = -1;
    int m_charBindType;
    std::shared_ptr<IVQDBDatabaseSession> m_session;
    // The session whose connection the statements run on, when it is not
    // m_session (ReadThrough).
    std::shared_ptr<IVQDBDatabaseSession> m_own;
    IVQDBDatabaseSession* Link() const { return m_own ? m_own.get() : m_session.get(); }
    void DropOpenStatements();
    std::mutex* m_sessionGuard = nullptr;
    std::unique_lock<std::mutex> GuardSession() const
    {
        return m_sessionGuard ? std::unique_lock<std::mutex>(*m_sessionGuard) : std::unique_lock<std::mutex>();
    }

    // The LOB file of a chunked file read, open between the calls of one
    // value; per connection, since each export thread has its own.
    std::FILE* m_lobFile = nullptr;
    Vqe::U8CString m_lobFileName;

    // The session's options for long text, read once a statement: they do
    // not change while one query's rows are read, and looking them up for
    // every piece of every value cost more than many a short value's read.
    struct LongTextOptions {
        bool read = false;
        Vqe::U8CString dataCase, locale, charset;
        // What dataCase asks for, told once.
        bool lower = false, upper = false;
    };
    const LongTextOptions& LongTextOptionsOfStatement();
    LongTextOptions m_longTextOptions;

    // The slices plan of the current table and the value being read.
    struct SlicePlan {
        bool active = false;
        std::int64_t threshold = 0;
        Vqe::U8CString fromClause;
        Vqe::U8CString keyName, keyItem;
        bool keyIsNumber = false;
        std::int64_t sliceBytes = kLongestSlice;
        // Delimited names of the columns selected with a placeholder.
        std::vector<std::pair<std::string, Vqe::U8CString>> columns;
        // The key of the fetched row, as it came from the driver.
        std::string rowKey;
        bool rowKeyPresent = false;
    };
    struct SliceRead {
        int column = 0;  // the column whose value is read from slices; 0 none
        void* statement = nullptr;
        std::int64_t next = 1;       // the first character (byte) of the next slice
        std::int64_t sliceBytes = 0; // bytes of the open slice so far
        bool sliceOpen = false;
        bool whole = false;  // the open statement holds the whole value
    };
    SlicePlan m_slices;
    SliceRead m_sliceRead;
    int m_pieceColumn = 0;  // the column whose value is between pieces
    bool m_sliceFailed = false;
    // The bytes of each column's last long value (by column number), whose
    // first read asks for room of about that many (LongData.cpp), and the
    // bytes of the value being read in pieces so far.
    std::vector<long> m_longWidths;
    // SqliteSource's answer once known: -1 not yet, 0 no, 1 yes.
    mutable std::atomic<int> m_sqliteSource{-1};
    long m_pieceBytes = 0;
    std::shared_ptr<IVQDBTableInfo> m_slicesTable;
};

// Traces every diagnostic record of a handle.
void extract_error(CDatabaseApi* api, void* handle, short handleType);
