// The text-row writer: delimited (CSV, TAB, Sybase IQ), fixed-width,
// INSERT and XML rows. Besides laying out rows it continues the data file
// in a next part when it grows past the part size, and moves rows that
// cannot stay in the data file (delimiters inside values, values the
// loader's text format cannot carry) into the table's conflict file.
#pragma once

#include "engine/ExportData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IDataOutputer;
struct StrColDelimiter;

class CConvertRows : public CExportData {
public:
    CConvertRows(IMorvane* host, IVQDataExporterInternal* exporter, int outputerKind);
    ~CConvertRows() override;

    int InitExport() override;
    int PreFetchRow(Columns& columns, int outFormat, IDataOutputer* outputer) override;
    int ConvertRow(Columns& columns, int outFormat, const StrColDelimiter* delimiters, IDataOutputer* outputer,
                   bool firstRow) override;
    int PostFetchRow(Columns& columns, int outFormat, IDataOutputer* outputer) override;

    int ChangeRowFormat(Columns& columns, int outFormat, IDataOutputer* outputer, bool& request, int format);
    int ResolveDelimiterConflicts(Columns& columns);
    int SplitLargeDataFile();
    int WriteNonStopFormat(const Columns& columns);
    static bool UnknownIssueP(const Vqe::U8CString& message);

    // Value rules that rewrite a descriptor's value in place.
    void ConvertIntervalToNumber(RSColumnDesc* column);
    void IsUniqueidentiferConvertStringToHex(RSColumnDesc* column, bool& mayEnclose);

protected:
    struct RowOptions;
    struct HostValues;
    struct ColumnState;

    // The row being written: the room and byte routines of the layout.
    int Room(IDataOutputer* outputer, std::uint64_t needed);
    int PutText(IDataOutputer* outputer, const char* text, std::uint64_t length);
    int PutText(IDataOutputer* outputer, std::string_view text) { return PutText(outputer, text.data(), text.size()); }
    // Value rules 1 to 27, 28, 29 and 30 to 31 at their three places.
    void RulesBeforeLob(RSColumnDesc* c, ColumnState& s, const RowOptions& o);
    void RuleNumericScale(RSColumnDesc* c, ColumnState& s);
    void RuleZeroTimestamp(RSColumnDesc* c);
    // A zero date of a MySQL-family source for a PostgreSQL target.
    void RuleZeroDate(RSColumnDesc* c);
    void RuleDatetimeRange(RSColumnDesc* c, ColumnState& s);
    int RulesAtPrefix(RSColumnDesc* c, ColumnState& s, IDataOutputer* outputer);
    bool Enclosed(RSColumnDesc* c, const ColumnState& s, int format, const StrColDelimiter* d) const;
    // Whether the MySQL family's loader would misread the value unquoted:
    // the empty text, the text NULL in any case, or a value that holds a
    // quote or a delimiter. `classes`: the value's byte classes (ScanValue)
    // under the row's table, which spares the searches for what the value
    // cannot hold; nullptr looks at the bytes.
    bool MySqlQuoted(const char* v, std::int64_t n, const unsigned* classes, std::string_view column,
                     std::string_view line) const;
    int CopyBytes(RSColumnDesc* c, ColumnState& s, int format, const StrColDelimiter* d, IDataOutputer* outputer,
                  bool& lineInData, bool& columnInData);
    int MovePart(IDataOutputer* outputer, bool conflict, const char* action);
    // Writes the statement the converter gives the table's INSERT data
    // files to open their first line with (the client character set of the
    // MySQL family); false when the file did not take it.
    bool WriteOpening();
    // That statement, read when the export starts; empty for none.
    std::string m_opening;
    // The source commit that frees the LOB locators of the sources that
    // keep them; every LOB value written counts towards the next one.
    bool KeepsLobLocators() const;
    void CommitSource();
    void CountLobValue();

    std::uint32_t m_lobCommitCount = 0;
    std::uint32_t m_lobCommitLimit = 31000;
    Vqe::U8CString m_fileName;
    // Rows start at these offsets of the data file, one at least every
    // RowStarts::kSpacingBytes, for a data file whose lines need not be its
    // rows (the MySQL family's); listed beside the file once it is whole.
    bool m_listRowStarts = false;
    std::vector<std::int64_t> m_rowStarts;
    // The list beside a whole data file of RowStarts::kPiecesFromBytes or
    // more. A list that cannot be written fails the table: without it the
    // file loads whole, but a list left from before would cut it wrong.
    int WriteRowStarts();
    bool m_commitWritten = false;
    std::uint32_t m_keptLength = 0;
    bool m_xmlHeaderWritten = false;
    bool m_firstGeometryRow = true;
    bool m_geometryRow = false;
    std::int64_t m_partRowStart = 0;
    std::int64_t m_partRowStartState = 0;
    std::int64_t m_rowStart = 0;
    std::int64_t m_rowStartState = 0;
    bool m_delimiterConflict = false;
    std::uint64_t m_singleInsertBufferSize = 32000;
    // The NonStop SQL INSERT mode: 0 plain, 1 multi-row, 2 prepared.
    int m_insertMode = 0;
    // Per column position, the LOB file reference of the last row and
    // whether its value was NULL: a row written again into the conflict
    // file names the files the first pass wrote.
    std::vector<std::pair<std::string, bool>> m_lobReferences;
    // The last row asked for the conflict file and is still whole in the row
    // buffer: it is dropped from there instead of being cut out of the file.
    bool m_rowPending = false;
    // Options that cannot change during a table, read once: the session's
    // options of the value rules and each column's own.
    bool m_optionsRead = false;
    std::unique_ptr<RowOptions> m_options;
    std::unique_ptr<HostValues> m_host;
    // Each column's own options, read once, by the column's position in the
    // row; the descriptor it was read for tells a row of other columns (the
    // column-names row) from the table's.
    struct ColumnOptions {
        const RSColumnDesc* column = nullptr;
        bool charColWithFk = false;
        long arrayExtent = 0;
        std::string modelTypeName;
        // Whether the column is plain in the text rows of a PostgreSQL or
        // MySQL-family source for a PostgreSQL target (0 not decided yet, 1
        // plain, 2 not): no value rule but the ones PlainValue applies can
        // touch its values.
        int plain = 0;
        bool cutTrailing = false;    // trailing blanks are cut (CHAR)
        bool cutTimestamp = false;   // a time stamp keeps its first 19 characters
        bool nullAsEmpty = false;    // a NULL is written empty (a LOB target)
    };
    std::vector<ColumnOptions> m_columnOptions;
    const ColumnOptions& OptionsOf(std::size_t position, const RSColumnDesc* c);
    // Decides ColumnOptions::plain (and its three rules) for a column.
    void DecidePlain(ColumnOptions& own, const RSColumnDesc* c) const;
    // The whole layout of a plain column's value: the same bytes the general
    // path writes, without the rules that cannot apply.
    int PlainValue(RSColumnDesc* c, ColumnState& s, const ColumnOptions& own, const StrColDelimiter* d, int format,
                   IDataOutputer* outputer, bool& lineInData, bool& columnInData, unsigned copyTextBreakers,
                   std::string_view column);
    // The end of a written row: kept in the buffer where `keepable` and
    // nothing reads the file after it, else flushed.
    int EndRow(IDataOutputer* outputer, bool keepable);
    // Whether the server's text of the current row (into `text`) is the
    // data file's row but for its tabs: every column plain and untouched by
    // PlainValue's rules, no escape but NULLs, no `delimiter` in a value,
    // and room for the row with a line end of `lineEnd` bytes.
    bool TakesServerLine(Columns& columns, char delimiter, std::size_t lineEnd, std::string_view& text);
    // That text into the buffer (which has room), its tabs made `delimiter`.
    void PutServerLine(std::string_view text, char delimiter);
    // Keeps the row apart, named in the log, when the column's date or time
    // stamp is one PostgreSQL holds before the common era or infinite, which
    // the MySQL family has no value for.
    void RejectOutsideCommonEra(const RSColumnDesc* c);
    // Drops the zone offset of a PostgreSQL time of day for the MySQL
    // family's TIME, naming the column in the log the first time.
    void DropTimeZone(const RSColumnDesc* c, ColumnState& s);
    std::set<std::string> m_zoneDroppedColumns;
    // The byte classes (RowRules::ByteClass) of every byte value, for the
    // one-byte column delimiter of the row and the first byte of the
    // delimiters' column delimiter they were built for (-1: none).
    std::array<unsigned char, 256> m_byteClasses{};
    int m_classesRowColumn = -2;
    int m_classesDelimColumn = -2;
    void BuildByteClasses(int rowColumn, int delimColumn);
    // The delimiters' texts as views, measured once for the delimiters of
    // the table (every value asked for their lengths).
    struct DelimiterViews {
        const StrColDelimiter* of = nullptr;
        std::string_view column, line, statementLineBreak;
    };
    DelimiterViews m_delimiterViews;
    const DelimiterViews& ViewsOf(const StrColDelimiter* d);
    unsigned ScanValue(ColumnState& s, const char* value, std::int64_t length) const;
};
