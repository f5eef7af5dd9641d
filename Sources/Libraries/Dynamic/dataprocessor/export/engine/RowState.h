// The working state of one row and one column while the text-row writer
// lays them out; the value rules and the layout share it.
#pragma once

#include "engine/ConvertRows.h"

#include "strings/U8CString.h"

#include <cstdint>
#include <string>

struct CConvertRows::RowOptions {
    Vqe::U8CString caseSensitiveFk;  // "CASESENSITIVE_DATA_IN_FK_COL"
    Vqe::U8CString charDataCase;     // "CHAR_DATA_CASE"
    Vqe::U8CString trimTrailing;     // "TRIM_TRAILING_BLANKS_IN_CHAR"
    Vqe::U8CString correct24Time;    // "CORRECT_24H_TIME"
    Vqe::U8CString correct24Stamp;   // "CORRECT_24H_TIMESTAMP"
    Vqe::U8CString uuidConversion;   // "UUID_CONVERSION"
    // What the rules ask of the texts above, decided once for the table:
    // comparing the texts for every value was a visible part of the export.
    bool charLower = false;          // CHAR_DATA_CASE is LOWER
    bool charUpper = false;          // ... UPPER
    bool trimTrailingYes = false;
    bool fkLower = false;            // CASESENSITIVE_DATA_IN_FK_COL is LOWER
    bool fkUpper = false;
    bool uuidLower = false;
    bool uuidUpper = false;          // UUID_CONVERSION is UPPER
    bool correct24TimeOn = false;    // set and not "No"
    bool correct24TimeYes = false;
    bool correct24StampOn = false;
    bool correct24StampYes = false;
    void Decide();
};

// The host's settings the layout reads for every value, read once for the
// table (the engine lives for one table, and no setting changes during it).
struct CConvertRows::HostValues {
    bool resolveConflicts = false;
    std::string booleanText;         // GetBooleanRepresentation
    std::string replaceNewline;
    bool removeNewline = false;
    char decPoint = 0;
    bool placeLobsInside = false;
    bool removeTrailSpacesVarchar = false;
    bool datetimeFormatSet = false;  // GetDatetimeFormat gives a format
    std::string statementDelimiter;
    std::uint64_t valueOverhead = 0;  // the exporter's INSERT-row and XML-column overheads
    // The table's rows may take the plain-column path: delimited text rows
    // of a PostgreSQL, MySQL or MariaDB source for a PostgreSQL target, and
    // of a PostgreSQL source for a MySQL-family target.
    bool plainRows = false;
};

struct CConvertRows::ColumnState {
    std::int64_t outLength = -1;   // bytes to write; -1 NULL
    std::int64_t fieldWidth = 0;
    bool enclose = false;
    bool mayEnclose = true;
    bool numeric = false;
    bool lobReference = false;     // the value is a LOB file reference
    bool lobInside = false;        // the value is in the file already
    bool lobNull = false;          // a LOB whose stored value is NULL
    bool charColWithFk = false;
    long arrayExtent = 0;
    // The value is a quoted literal of its INSERT statement's family
    // (InsertLiteral), escaped byte by byte.
    bool familyLiteral = false;
    std::string prefixText;        // appended to the row ahead of the value by a rule
    // The byte classes the value holds (see ByteClass), found by one scan of
    // its first scannedLength bytes; -1 before the scan.
    std::int64_t scannedLength = -1;
    unsigned byteClasses = 0;
    const std::string* modelTypeName = nullptr;  // the column's model type, read once per table
};

namespace RowRules {

// The bytes of a value that a writer must look at: a value holding none of
// them is copied whole.
enum ByteClass : unsigned char {
    kBackslash = 1,
    kCarriageReturn = 2,
    kLineFeed = 4,
    kQuote = 8,         // '"'
    kRowColumn = 16,    // the row's one-byte column delimiter (TAB rows: the tab)
    kDelimColumn = 32,  // the first byte of the delimiters' column delimiter
    kNul = 64,          // no PostgreSQL text holds one
};

inline bool PgFamily(std::int64_t t) { return t == 8 || t == 9 || t == 10 || t == 39; }
inline bool MySqlFamily(std::int64_t t) { return t == 5 || t == 130; }
// The targets whose INSERT statements take the values their load command
// would: a value the load refuses or changes is judged in both alike, so
// that neither road loads what the other keeps apart.
inline bool InsertsJudged(std::int64_t t) { return PgFamily(t) || MySqlFamily(t); }
inline bool CharacterType(short t) { return t == -10 || t == -9 || t == -8 || t == -1 || t == 1 || t == 12; }
inline bool Timestamp(short t) { return t == 11 || t == 93; }
inline bool DateTimeType(short t) { return t == 9 || t == 10 || t == 11 || t == 91 || t == 92 || t == 93; }

} // namespace RowRules
