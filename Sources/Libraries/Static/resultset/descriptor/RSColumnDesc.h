// One item of a query's select list and its fetch buffer: what the driver
// said about the column, how it is bound, the value of the current row, the
// conversion flags the exporter derives from the target type, and the keeper
// of a long value's chunks.
//
// The result-set connection holds these by value in a container whose
// elements never move (the driver keeps the addresses of the buffers and
// indicators it was given); column description fills the description,
// binding the binding fields, the exporter the conversion flags, and the row
// writers read the value.
#pragma once

#include "interfaces/IColumnDescription.h"
#include "keepers/DataSaver.h"
#include "strings/U8CString.h"

#include <sql.h>
#include <sqlext.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class IVQDBColumnInfo;

class RSColumnDesc {
public:
    // The conversion flags in their declared order; the first 33 that have
    // a CONVERT_TYPE are reported through IColumnDescription::IsConvert.
    enum Flag : int {
        kTimestampAsBigint,
        kTimestampTarget,
        kDateTarget,
        kDateTarget2,
        kDateTarget3,
        kDatetimeWithFraction,
        kDatetimeTarget,
        kDateOnly,
        kLongRawToBlob,
        kNotClob,
        kLongRawTarget,
        kLongTarget,
        kClobTarget,
        kBlobTarget,
        kXmltypeTarget,
        kTimeAsNumber,
        kVarbinaryMaxTarget,
        kByteaTarget,
        kTextTarget,
        kJsonTarget,
        kInterval,
        kCharacterTarget,
        kNeverSet,
        kBooleanToChar,
        kEbcdic,
        kTextArrayTarget,
        kNumber152Target,
        kBitTarget,
        kNcharTarget,
        kNvarcharTarget,
        kGraphicTarget,
        kUtf16Output,
        kUnivarcharTarget,
        kGuidAsBytes,
        kBytesBinding,
        kUniqueidentifierTarget,
        kVirtualColumn,
        // A SQLite column whose target type is an integer, or another number:
        // SQLite keeps a value of any kind in it ('abc', a BLOB, 1.5 in an
        // INTEGER column), which the target's type cannot hold.
        kSqliteInteger,
        kSqliteNumber,
        // A SQLite table's text column, selected by SqliteTextItem: a value
        // that begins with the byte 0xFF is the hexadecimal of its bytes.
        kSqliteTextBytes,
        // A SQLite table's bytes column whose reals are read as their pairs
        // (SqliteBytesItem): a value that begins with the byte 0xFE is a
        // real's pair, one that begins with 0xFF has that byte put before
        // its own bytes.
        kSqliteBytesReals,
        // A SQLite table's column of any type but bytes whose reals are
        // read as their pairs (SqliteItem): a value that begins with the
        // byte 0xFE is a real's pair.
        kSqliteRealPairs,
        // A PostgreSQL date or time stamp, selected as the server's text of
        // it (psqlODBC's own conversion loses infinity and the years before
        // the common era); its described type is its catalogue's again.
        kPgStampText,
        kFlagCount
    };

    explicit RSColumnDesc(unsigned short columnNumber);
    RSColumnDesc(const RSColumnDesc& other);
    RSColumnDesc& operator=(const RSColumnDesc& other);
    ~RSColumnDesc();
    void CopyObj(const RSColumnDesc& other);

    const char* GetColName() const { return m_colName ? m_colName.get() : ""; }
    const char* GetTypeName() const { return m_typeName ? m_typeName.get() : ""; }
    void SetColName(const unsigned char* bytes, long length);
    void SetTypeName(const unsigned char* bytes, long length);
    void SetColName(const std::string& text) { SetColName(reinterpret_cast<const unsigned char*>(text.data()), static_cast<long>(text.size())); }
    void SetTypeName(const std::string& text) { SetTypeName(reinterpret_cast<const unsigned char*>(text.data()), static_cast<long>(text.size())); }

    // The flag of CONVERT_TYPE n (1 to 33); false for any other n.
    bool IsConvert(CONVERT_TYPE type) const;
    bool flag(Flag f) const { return m_flags[f]; }
    void setFlag(Flag f, bool on = true) { m_flags[f] = on; }

    // ---- the bind buffer ------------------------------------------------
    // A new zeroed buffer the descriptor owns: `length` is what the driver is
    // told, `capacity` (at least length + 1) what conversions may fill.
    void AllocateBuffer(std::int64_t length, std::int64_t capacity = 0);
    // Room for n bytes and a terminator; only a buffer the descriptor owns
    // and no driver holds (long data) is replaced, keeping its content.
    bool EnsureCapacity(std::int64_t n);
    char* buffer() { return m_buffer; }
    const char* buffer() const { return m_buffer; }
    std::int64_t capacity() const { return m_capacity; }

    // ---- conversions of the value in the bind buffer ----------------------
    void InsertUtf8Header();
    void UpdateDataUTF16toUTF8();
    void UpdateDataUTF16LEtoUTF16BE();
    void UpdateDataAnsiToUTF8();
    void UpdateWideDataToUTF8();
    void MakeLower();
    void MakeUpper();
    // The same for a value of UTF-8 text: each character mapped on its own,
    // ill-formed bytes (a chunk's cut character) kept as they are; a bound
    // buffer too small for the mapped text keeps the value.
    void ChangeUtf8Case(bool upper);
    void ConvertE2A();
    void UpdateLongData();
    void UpdateData();
    // The interval structure as text (sign kept), into the bind buffer.
    void WriteInterval();

    // ---- the data keeper --------------------------------------------------
    void CreateDataKeeper();
    // With spillToFile, a keeper that holds one piece in memory and moves to
    // an owner-only temporary file beyond it, so no large value is held
    // whole in memory.
    void CreateDataKeeper(bool spillToFile);
    void DeleteDataKeeper();
    long SaveData();
    int LoadData();
    bool SavedDataP();
    bool CheckDataKeeper() const;
    bool CheckNullDataDataKeeper() const;
    IDataSaver* keeper() { return m_keeper.get(); }

    // ---- description ------------------------------------------------------
    short sqlType = 0;
    short typeExtension = -1;
    std::uint64_t columnSize = 0;
    short decimalDigits = 0;
    std::int64_t displaySize = 0;
    short nullable = 2;
    SQLLEN lengthIndicator = -1;
    std::int64_t bufferLength = 0;
    bool forBitData = false;
    bool longData = false;
    int lobKind = 1;
    int longDataReadType = 1;
    std::uint64_t maxDataLength = 0;
    bool rowConverted = false;
    bool excluded = false;
    double doubleValue = 0;
    const char* numberFormat = nullptr;
    TIMESTAMP_STRUCT timestamp{};
    Vqe::U8CString valueFormat;
    bool defaultMapping = true;
    SQL_INTERVAL_STRUCT interval{};
    std::shared_ptr<IVQDBColumnInfo> columnInfo;
    unsigned short columnNumber;
    int bindType = 1;
    bool firstArrayElement = false;
    bool lastArrayElement = false;
    int arrayElementIndex = 0;
    bool primaryKey = false;
    // What the target column's type holds of a value, which the row writer
    // checks each value against, for every target family alike. Set by the
    // exporter from the target type. numberTarget: 0 none or not a number,
    // 1 a floating number (of a target without NaN and infinity), 2 a
    // DECIMAL of targetPrecision digits, targetScale of them after the
    // point, 3 a MySQL-family FLOAT (a real of 4 bytes).
    int numberTarget = 0;
    int targetPrecision = 0;
    int targetScale = 0;
    // The date or time a source's date-time text goes into: 0 not judged,
    // 1 a date, 2 a time of day, 3 a date and time without a zone, 4 one
    // with a zone; timeDigits the fractional-second digits it keeps.
    int timeTarget = 0;
    int timeDigits = 0;
    // A boolean of the target that takes a number of the source's only as
    // 0 or 1 (TINYINT(1) holds any).
    bool booleanTarget = false;
    // A target JSON type that keeps one value of a key an object holds
    // twice, where the source's keeps the first.
    bool jsonKeysOnce = false;
    // The declared length of the target column as its DDL is written, 0 for
    // none: characters of a CHAR(n) or VARCHAR(n) as both families count
    // them, or bytes (targetLengthInBytes) of a VARBINARY(n), BINARY(n) and
    // the MySQL family's TINY, plain and MEDIUM TEXT and BLOB. A longer
    // value would fail its whole table's load or arrive cut. A CHAR(n)'s
    // blanks past its length are no part of its value (targetPadded).
    int targetLength = 0;
    bool targetLengthInBytes = false;
    bool targetPadded = false;
    // A target column of a number type, where an INSERT statement may write
    // a value bare once its text is a number literal; every other value is
    // a quoted literal of the target.
    bool numberLiteralTarget = false;
    bool ValueChecked() const
    {
        return numberTarget != 0 || timeTarget != 0 || booleanTarget || jsonKeysOnce || targetLength > 0;
    }
    // A high surrogate that ended the last wide chunk, carried into the next
    // so that a character is never split between two chunks.
    unsigned char carry[2] = {0, 0};
    int carryLength = 0;

private:
    void FreeBuffer();
    void SetText(std::unique_ptr<char[]>& field, const unsigned char* bytes, long length);

    std::unique_ptr<char[]> m_colName;
    std::unique_ptr<char[]> m_typeName;
    std::unique_ptr<IDataSaver> m_keeper;
    bool m_borrowed = false;
    char* m_buffer = nullptr;
    std::int64_t m_capacity = 0;
    std::array<bool, kFlagCount> m_flags{};
};

namespace RSColumnDesc_ns {
// The bytes with every occurrence of the delimiter preceded by the marker.
Vqe::U8CString EscapeDataBuffer(const Vqe::U8CString& marker, const Vqe::U8CString& delimiter, std::uint64_t length,
                                const unsigned char* data);
// The EBCDIC (code page 037) to ISO-8859-1 table.
const unsigned char* EbcdicTable();
} // namespace RSColumnDesc_ns
