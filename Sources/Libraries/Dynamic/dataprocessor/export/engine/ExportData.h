// The single-threaded engine that writes one table's rows into its data
// file: the row loop (fetch, skip, convert, count), the one-megabyte row
// buffer and its flushing, the counters that become the table's
// statistics, the conflict file, LOB values (in files of their own or
// inside the row), the target text encodings of values and the UTF-16
// conversion of finished files. How one row looks is decided by the
// derived writers through the hooks.
#pragma once

#include "engine/IExportData.h"

#include "runtime/errors/MorvaneError.h"
#include "text/SystemError.h"

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

#include <chrono>
#include <cstdint>
#include <ios>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IDataOutputer;
class IMorvane;
class IVQDataExporterInternal;
class IVQDBTableInfo;
class RSColumnDesc;
struct StrColDelimiter;

// Byte-string searches, behind an interface so that a writer can swap in
// another search for multi-byte delimiters.
class StringRutines {
public:
    virtual ~StringRutines() = default;
    virtual const char* strstr(const char* text, const char* search) const = 0;
    virtual char* strstr(char* text, const char* search) const = 0;
    virtual const char* strchr(const char* text, int c) const = 0;
    virtual char* strchr(char* text, int c) const = 0;
};

class StringRutinesANSI : public StringRutines {
public:
    const char* strstr(const char* text, const char* search) const override;
    char* strstr(char* text, const char* search) const override;
    const char* strchr(const char* text, int c) const override;
    char* strchr(char* text, int c) const override;
};

class CExportData : public IExportData {
public:
    // Thrown by a row writer when the rows must be read again with a
    // rewritten query; the exporter catches it.
    class Error {
    public:
        virtual ~Error() = default;
        virtual bool HaveSolution() const { return true; }
    };

    using Columns = std::vector<RSColumnDesc*>;

    CExportData(IMorvane* host, IVQDataExporterInternal* exporter, int outputerKind);
    ~CExportData() override;
    CExportData(const CExportData&) = delete;
    CExportData& operator=(const CExportData&) = delete;

    // IExportData
    int compute(std::shared_ptr<IVQDBTableInfo> table) override;
    int computeRowsCount(std::shared_ptr<IVQDBTableInfo> table, bool flag) override;
    std::string LastFailure() const override { return m_lastFailure; }

    // The hooks and services, in their slot order.
    virtual int InitExport();
    virtual int PreFetchRow(Columns& columns, int outFormat, IDataOutputer* outputer);
    virtual short Fetch();
    virtual int ConvertRow(Columns& columns, int outFormat, const StrColDelimiter* delimiters, IDataOutputer* outputer,
                           bool firstRow);
    virtual int PostFetchRow(Columns& columns, int outFormat, IDataOutputer* outputer);
    virtual void UpdateReportStatistic(std::shared_ptr<IVQDBTableInfo> table);
    virtual int WriteBuffer(IDataOutputer* outputer, const char* bytes, std::uint64_t length);
    virtual const char* WriteLOB(RSColumnDesc* column, std::uint64_t* length);
    // The next piece of a long value: from the copy when the rows come over
    // COPY, from the ODBC statement otherwise (CODBCManager::SQLGetData).
    short ReadLobPiece(RSColumnDesc* column, short readType);
    virtual const char* WriteLOBInside(IDataOutputer* outputer, RSColumnDesc* column, std::uint64_t* length,
                                       bool& conflict, int format);
    virtual int ConvertRowOraGeometry(IDataOutputer* outputer, Columns::iterator geometry, bool buildCollections);

    int FlushBuffer(IDataOutputer* outputer);
    int WriteXMLHeader(IDataOutputer* outputer, char** cursor);
    void WriteExportRowProgress();
    std::uint64_t ComputeTableNextRowDataSize(std::shared_ptr<IVQDBTableInfo> table);
    IDataOutputer* GetConflictOutputer();
    // The file of the rows whose values the target cannot hold: written in
    // the conflict-row form for manual work, never loaded.
    IDataOutputer* GetRejectedOutputer();
    Columns::iterator LastNotSkippedCol(Columns& columns);
    static bool NotSkippedCol(const RSColumnDesc* column);

    // ---- target text encodings of one value; 0 written, 1 not -----------
    // A length of all ones is a NULL value.
    static constexpr std::uint64_t kNullLength = ~std::uint64_t(0);
    int WritePostgreTextFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length);
    // The same text appended to the row buffer, for the values of a row
    // laid out there (the buffer's writes count the bytes). 0, or 1.
    int AppendPostgreTextFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length);
    int WritePostgreHexFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length);
    int WritePostgreEscapeFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length);
    int WritePostgreByteaOctFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length,
                                   bool doubleBackslash);
    int WritePostgreTextForByteaFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length);
    int WriteSybaseASATextFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length);
    int WriteAccessTextFormat(IDataOutputer* outputer, const char* bytes, std::uint64_t length);

    // ---- UTF-16 output ------------------------------------------------
    void ConvertFilesToUTF16(bool conflictFile);
    static void ConvertToUTF16(std::string_view source, std::string_view destination);

    std::uint32_t rowsExported() const { return m_rowsExported; }
    std::uint64_t bytesWritten() const { return m_bytesWritten; }

protected:
    // Whether a path lies inside a folder (both normalised, links that exist
    // resolved); a name from the catalogue or the options must never move a
    // file out of the run's output or LOB folder.
    static bool PathInside(const Vqe::U8CString& folder, const Vqe::U8CString& path);
    // A name made safe as one path component: separators become "_", and
    // "." or ".." a name of underscores.
    static Vqe::U8CString SafeComponent(const Vqe::U8CString& name);
    // Logs "Failed", the system error text for the action and the call
    // stack; returns -1.
    int FailAction(const char* action);
    // A rejected or conflict rows file that cannot be made: FailAction's
    // log, the rows so far kept, and the error naming the file and the step.
    Vqe::MorvaneError FileFailure(const Vqe::U8CString& file, const char* step);
    // Appends bytes to the row buffer, writing the buffer out first when
    // they do not fit; a value longer than the whole buffer goes straight
    // to the outputer, never cut. 0 or -1.
    int AppendBytes(IDataOutputer* outputer, const char* bytes, std::uint64_t length);
    std::uint64_t BufferUsed() const { return static_cast<std::uint64_t>(m_cursor - m_rowBuffer); }
    // Writes the whole rows bound for the data file that still wait in the
    // row buffer (not a row being laid out). 0 or -1.
    int WriteKeptRows();
    // The encoders' work buffer of at least the given size.
    char* EncodeWork(std::size_t size);
    // A value in COPY text escapes, into the work buffer; its length.
    std::uint64_t EncodePostgreText(const char* bytes, std::uint64_t length);

    // The fields, in the order the writers know them.
    IMorvane* m_morvane;
    IVQDataExporterInternal* m_exporter;
    IDataOutputer* m_conflictOutputer = nullptr;
    std::unique_ptr<char[]> m_scratch;
    char m_lobReference[4096];
    Vqe::U8CString m_xmlHeader;
    std::uint32_t m_outOfRangeRows = 0;
    std::uint32_t m_rowDelimiterRows = 0;
    std::uint32_t m_columnDelimiterRows = 0;
    std::uint32_t m_rowsExported = 0;
    // When the owner was last told the rows so far (an engine exports one
    // table: a table done within its first second tells nothing).
    std::chrono::steady_clock::time_point m_rowsToldAt = std::chrono::steady_clock::now();
    // How often the row loop reads the clock (see WriteExportRowProgress).
    std::chrono::steady_clock::time_point m_clockReadAt = m_rowsToldAt;
    std::uint32_t m_progressStride = 1;
    std::uint32_t m_rowsSinceClock = 0;
    CSystemError m_systemError;
    bool m_assessment = false;
    std::uint64_t m_bytesWritten = 0;
    DB_VERSION_INFO m_source;
    DB_VERSION_INFO m_target;
    int m_outputerKind;
    char* m_rowBuffer = nullptr;
    std::uint32_t m_rowBufferCapacity = 1000000;
    char* m_cursor = nullptr;
    // The first bytes of the row buffer that hold whole rows of the data
    // file not written yet: rows gather in the buffer and reach the file
    // when it fills, instead of one write per row.
    std::uint64_t m_keptRowBytes = 0;
    short m_lastFetch = 100;
    std::uint32_t m_rowsSkipped = 0;
    // The run's data file part size, read once a table (InitExport): the
    // row loop asked the host for it at every row.
    long m_partSize = 0;
    IDataOutputer* m_dataOutputer = nullptr;
    StringRutines* m_stringRoutines = nullptr;
    Columns m_columns;
    Vqe::U8CString m_conflictFileName;
    // The conflict-row request and three switches set with it.
    bool m_conflictRowRequest = false;
    // With the conflict-row request: the row goes to the rejected-rows
    // file instead of the conflict file.
    bool m_rejectRowRequest = false;
    IDataOutputer* m_rejectedOutputer = nullptr;
    Vqe::U8CString m_rejectedFileName;
    std::uint32_t m_rejectedRows = 0;
    // The zero dates of a MySQL-family source loaded as NULL into a
    // PostgreSQL target: each column's name and count, in the order met.
    std::vector<std::pair<std::string, std::uint32_t>> m_zeroDates;
    // Those of the row being written: they count once it is not kept apart.
    std::vector<std::string> m_rowZeroDates;
    std::string m_tableLogName;
    // A value of a text column from a DBMS known by no type of its own
    // (SQLite) whose bytes are no UTF-8 text, or hold a NUL that PostgreSQL's
    // text cannot, or a MySQL-family text holding a NUL into the PostgreSQL
    // family: the row is kept apart, named with its table, column and
    // number, as a loader would refuse it or change its bytes.
    bool ScanTextValue(std::int64_t target) const;
    void RejectNotText(const RSColumnDesc* c, const char* value, std::size_t length, bool nul);
    // A value of a SQLite column whose target type is a number that is no
    // number of that kind: the row is kept apart, named with its table,
    // column, number and value. Says whether it was.
    bool RejectNotNumber(const RSColumnDesc* c, std::string_view value, std::int64_t target);
    // Keeps the row apart, named in the log, when the value is one the
    // column's target type cannot hold as it is (RSColumnDesc's numberTarget,
    // timeTarget, booleanTarget, jsonKeysOnce), by the rules of the target's
    // family (ValueChecks.h): NaN or an infinity where it has none, more
    // digits before or after the point than its DECIMAL or NUMERIC holds, a
    // date-time text with more fractional-second digits than its type
    // keeps, a leap second, a zone offset into a type without a zone, a
    // boolean of another number than 0 and 1, a JSON object with a key
    // twice. Every road that writes rows calls it. `real`: the value is
    // the text of a SQLite real, which no date or time type holds.
    void RejectNoTargetValue(const RSColumnDesc* c, std::string_view value, bool real = false);
    // The same for the column's whole value in its buffer.
    void RejectNoTargetValue(const RSColumnDesc* c);
    // Keeps the row apart, named, when a value of `units` characters is
    // longer than its column's declared length
    // (RSColumnDesc::targetLength): PostgreSQL's COPY and an INSERT refuse
    // it, and the rows of the table or the statements after it with it; the
    // MySQL family's LOAD DATA cuts it. `shown` is the value's first bytes.
    // Says whether it was.
    bool RejectLongerThanColumn(const RSColumnDesc* c, std::string_view shown, std::uint64_t units);
    // A MySQL-family FLOAT's value (numberTarget 3) whose text names the
    // largest real but reads as a double beyond it is written as the
    // largest real's text the server takes; `length` is the value's.
    void FitLargestReal(RSColumnDesc* c, std::int64_t& length);
    // What FailAction last logged, for the exporter's error.
    std::string m_lastFailure;
    bool m_switch2 = false;
    bool m_switch3 = false;
    bool m_switch4 = false;
    Vqe::U8CString m_lastWarning;
    // The data-file and conflict-file positions of the text-row writer.
    std::int64_t m_dataFileOffset = 0;
    std::int64_t m_dataFileState = 0;
    std::int64_t m_conflictFileOffset = 0;
    std::int64_t m_conflictFileState = 0;
    // The byte a NUL becomes in COPY text, read from the session once.
    int m_nulReplacement = -1;
    // The LOB writer's options, read from the session once a table instead
    // of for every value.
    bool m_lobOptionsRead = false;
    Vqe::U8CString m_lobLoadFormat, m_lobTrimOption;
    // What the two options say, told once a table rather than once a value.
    bool m_lobHexFormat = false, m_lobTrimYes = false;
    std::vector<char> m_encodeWork;
};
