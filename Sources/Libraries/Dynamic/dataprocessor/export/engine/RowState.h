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
    std::string prefixText;        // appended to the row ahead of the value by a rule
    const std::string* modelTypeName = nullptr;  // the column's model type, read once per table
};

namespace RowRules {

inline bool PgFamily(std::int64_t t) { return t == 8 || t == 9 || t == 10 || t == 39; }
inline bool MySqlFamily(std::int64_t t) { return t == 5 || t == 130; }
inline bool CharacterType(short t) { return t == -10 || t == -9 || t == -8 || t == -1 || t == 1 || t == 12; }
inline bool Timestamp(short t) { return t == 11 || t == 93; }
inline bool DateTimeType(short t) { return t == 9 || t == 10 || t == 11 || t == 91 || t == 92 || t == 93; }

} // namespace RowRules
