/*
 * Holds one result column: its description, the buffer its values are fetched into, and the
 * conversions that turn a fetched value into the form to be written. UpdateData is the entry for a
 * row; it picks by bind type and flags between UTF-8, big-endian UTF-16, EBCDIC translation and
 * interval text. The conversions work on m_buffer and keep lengthIndicator in step with it,
 * negative meaning no value. m_borrowed decides who frees the buffer, and EnsureCapacity is the
 * gate for results that outgrow it. A keeper can save values aside and bring them back through
 * SaveData and LoadData.
 */
#include "descriptor/RSColumnDesc.h"

#include "encoding/LenientUtf.h"
#include "encoding/Utf16Buffers.h"
#include "unicode/CodePoint.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One output byte for each input byte, so translating through the table never changes a length and
// can be done in place.
constexpr unsigned char kEbcdic037[256] = {
#include "descriptor/Ebcdic037.inc"
};

// Each whole UTF-16 unit of the first length bytes mapped on its own; a
// trailing odd byte stays as it is.
void ChangeUtf16UnitsCase(char* buffer, std::int64_t length, bool upper)
{
    for (std::int64_t i = 0; i + 1 < length; i += 2) {
        std::uint16_t unit = 0;
        // memcpy is used because a char buffer need not be aligned for 16-bit access. The mapped
        // value is cut back to 16 bits, so the length stays the same.
        std::memcpy(&unit, buffer + i, 2);
        unit = static_cast<std::uint16_t>(upper ? std::towupper(unit) : std::towlower(unit));
        std::memcpy(buffer + i, &unit, 2);
    }
}

} // namespace

RSColumnDesc::RSColumnDesc(unsigned short number) : columnNumber(number)
{
    // Set only for newly numbered descriptors; a copy takes all its flags from the source in
    // CopyObj.
    m_flags[kDatetimeWithFraction] = true;
    m_flags[kLongRawToBlob] = true;
}

// CopyObj frees before it copies, so the members' initial values must already describe a
// descriptor with nothing to free.
RSColumnDesc::RSColumnDesc(const RSColumnDesc& other) : columnNumber(other.columnNumber) { CopyObj(other); }

RSColumnDesc& RSColumnDesc::operator=(const RSColumnDesc& other)
{
    if (this != &other)
        CopyObj(other);
    return *this;
}

RSColumnDesc::~RSColumnDesc() { FreeBuffer(); }

// Copies the description and settings, not the fetched data: buffer and keeper are dropped, and
// the target needs a buffer of its own before it can hold values. A new member has to be added to
// this list by hand, or copies will silently keep their old value for it.
void RSColumnDesc::CopyObj(const RSColumnDesc& other)
{
    if (this == &other)
        return;
    FreeBuffer();
    m_keeper.reset();
    m_colName.reset();
    m_typeName.reset();
    // A name that was never set stays null in the copy, which differs from a name set to an empty
    // string.
    if (other.m_colName)
        SetColName(other.GetColName());
    if (other.m_typeName)
        SetTypeName(other.GetTypeName());
    sqlType = other.sqlType;
    typeExtension = other.typeExtension;
    columnSize = other.columnSize;
    decimalDigits = other.decimalDigits;
    displaySize = other.displaySize;
    nullable = other.nullable;
    lengthIndicator = other.lengthIndicator;
    bufferLength = other.bufferLength;
    forBitData = other.forBitData;
    longData = other.longData;
    lobKind = other.lobKind;
    longDataReadType = other.longDataReadType;
    maxDataLength = other.maxDataLength;
    rowConverted = other.rowConverted;
    excluded = other.excluded;
    doubleValue = other.doubleValue;
    numberFormat = other.numberFormat;
    timestamp = other.timestamp;
    valueFormat = other.valueFormat;
    defaultMapping = other.defaultMapping;
    interval = other.interval;
    columnInfo = other.columnInfo;
    columnNumber = other.columnNumber;
    bindType = other.bindType;
    firstArrayElement = other.firstArrayElement;
    lastArrayElement = other.lastArrayElement;
    arrayElementIndex = other.arrayElementIndex;
    primaryKey = other.primaryKey;
    numberTarget = other.numberTarget;
    targetPrecision = other.targetPrecision;
    targetScale = other.targetScale;
    timeTarget = other.timeTarget;
    timeDigits = other.timeDigits;
    booleanTarget = other.booleanTarget;
    numberLiteralTarget = other.numberLiteralTarget;
    jsonKeysOnce = other.jsonKeysOnce;
    targetLength = other.targetLength;
    targetLengthInBytes = other.targetLengthInBytes;
    targetPadded = other.targetPadded;
    m_flags = other.m_flags;
    // A copy reads nothing of its own: it has no buffer to free.
    m_buffer = nullptr;
    m_capacity = 0;
    m_borrowed = true;
}

// Always leaves a zero-terminated string: a zero or negative length gives an empty one, and bytes
// is then not read.
void RSColumnDesc::SetText(std::unique_ptr<char[]>& field, const unsigned char* bytes, long length)
{
    const std::size_t n = length > 0 ? static_cast<std::size_t>(length) : 0;
    field.reset(new char[n + 1]);
    if (n)
        std::memcpy(field.get(), bytes, n);
    field[n] = '\0';
}

void RSColumnDesc::SetColName(const unsigned char* bytes, long length) { SetText(m_colName, bytes, length); }
void RSColumnDesc::SetTypeName(const unsigned char* bytes, long length) { SetText(m_typeName, bytes, length); }

// Translates a CONVERT_TYPE number into a position in m_flags. The table is indexed by that
// number, so its order must follow the enum: type 23, for example, reads kEbcdic. Slot 0 is a
// filler that the range check keeps from being used.
bool RSColumnDesc::IsConvert(CONVERT_TYPE type) const
{
    // CONVERT_TYPE numbers skip the flags that have none.
    static constexpr Flag kByType[34] = {
        kFlagCount,       kTimestampAsBigint, kTimestampTarget, kDateTarget,         kDateTarget2,
        kDateTarget3,     kDatetimeTarget,    kDateOnly,        kLongRawToBlob,      kNotClob,
        kLongRawTarget,   kLongTarget,        kClobTarget,      kBlobTarget,         kXmltypeTarget,
        kTimeAsNumber,    kVarbinaryMaxTarget, kByteaTarget,    kTextTarget,         kInterval,
        kCharacterTarget, kNeverSet,          kBooleanToChar,   kEbcdic,             kTextArrayTarget,
        kNumber152Target, kBitTarget,         kNcharTarget,     kNvarcharTarget,     kGraphicTarget,
        kUnivarcharTarget, kGuidAsBytes,      kBytesBinding,    kUniqueidentifierTarget};
    const int n = static_cast<int>(type);
    if (n < 1 || n > 33)
        return false;
    return m_flags[kByType[n]];
}

// A borrowed buffer is only forgotten, an owned one deleted. The pointer and capacity are cleared
// either way, so a second call does no harm.
void RSColumnDesc::FreeBuffer()
{
    if (!m_borrowed)
        delete[] m_buffer;
    m_buffer = nullptr;
    m_capacity = 0;
}

// Replaces the buffer with an owned, zero-filled one that has room for at least one byte past
// length: length 10 with capacity 0 gives 11 bytes. bufferLength keeps the requested length, not
// the capacity.
void RSColumnDesc::AllocateBuffer(std::int64_t length, std::int64_t capacity)
{
    FreeBuffer();
    capacity = std::max(capacity, length + 1);
    m_buffer = new char[static_cast<std::size_t>(capacity)]();
    m_capacity = capacity;
    m_borrowed = false;
    bufferLength = length;
}

// Makes room for n bytes plus a closing zero, so n = 100 needs a capacity of 101. Only an owned
// buffer of a long data column may grow; for others the answer is false and nothing changes.
// Growing moves the buffer, so a pointer taken from m_buffer before the call is no longer valid
// after it.
bool RSColumnDesc::EnsureCapacity(std::int64_t n)
{
    if (n + 1 <= m_capacity)
        return true;
    // A bound buffer belongs to the driver until the statement ends.
    if (m_borrowed || !longData)
        return false;
    char* grown = new char[static_cast<std::size_t>(n + 1)]();
    if (m_buffer)
        std::memcpy(grown, m_buffer, static_cast<std::size_t>(m_capacity));
    delete[] m_buffer;
    m_buffer = grown;
    m_capacity = n + 1;
    return true;
}

// Puts the UTF-8 byte order mark before the value. A value of 5 bytes needs a capacity of 9: five,
// three for the mark and one for the closing zero. When that room can't be had, the value stays
// without a mark.
void RSColumnDesc::InsertUtf8Header()
{
    if (!m_buffer || lengthIndicator < 0 || !EnsureCapacity(lengthIndicator + 3))
        return;
    // The old and new places overlap, hence memmove, and the shift must come before the three mark
    // bytes are written.
    std::memmove(m_buffer + 3, m_buffer, static_cast<std::size_t>(lengthIndicator));
    m_buffer[0] = static_cast<char>(0xEF);
    m_buffer[1] = static_cast<char>(0xBB);
    m_buffer[2] = static_cast<char>(0xBF);
    lengthIndicator += 3;
    m_buffer[lengthIndicator] = '\0';
}

// Converts through a work buffer, because UTF-8 can be longer than the UTF-16 it came from, then
// copies the result back. Long data keeps an unfinished surrogate half in carry; other columns
// lose it.
void RSColumnDesc::UpdateDataUTF16toUTF8()
{
    if (!m_buffer || lengthIndicator <= 0)
        return;
    // A chunk may end in the first half of a surrogate pair: the converter
    // stops before it and the half waits for the next chunk.
    long inLength = static_cast<long>(std::min<std::int64_t>(lengthIndicator, m_capacity)) & ~1L;
    // The converter stops five bytes short of its room: a margin above the
    // longest UTF-8 form (three bytes per two).
    std::vector<unsigned char> work(static_cast<std::size_t>(inLength) * 3 / 2 + 16);
    long outLength = static_cast<long>(work.size());
    long consumed = inLength;
    const long written = VQDB::UTF16LEToUTF8(work.data(), &outLength, reinterpret_cast<unsigned char*>(m_buffer),
                                             &consumed);
    // A result of -2 is let through, as the lengths set by the converter still tell how much was
    // converted; other negative results leave the value as it was.
    if (written < 0 && written != -2)
        return;
    const long produced = outLength;
    carryLength = 0;
    // For example, a 6-byte chunk with two letters and a first surrogate half is consumed up to
    // byte 4, and the last 2 bytes go to carry.
    if (consumed < inLength && inLength - consumed <= 2 && longData) {
        carryLength = static_cast<int>(inLength - consumed);
        std::memcpy(carry, m_buffer + consumed, static_cast<std::size_t>(carryLength));
    }
    // If the chunk held nothing but the half, its length becomes 0, so that the raw bytes aren't
    // taken for converted text.
    if (produced <= 0) {
        if (carryLength)
            lengthIndicator = 0;
        return;
    }
    std::int64_t fit = produced;
    if (!EnsureCapacity(produced)) {
        // Cut at the last whole character that fits a bound buffer.
        fit = m_capacity - 1;
        // Steps back while the first byte to be dropped is a continuation byte. Two euro signs
        // make 6 bytes; with a capacity of 6, fit starts at 5, moves over two continuation bytes
        // to 3, and one whole sign is kept.
        while (fit > 0 && (work[static_cast<std::size_t>(fit)] & 0xC0) == 0x80)
            --fit;
    }
    std::memcpy(m_buffer, work.data(), static_cast<std::size_t>(fit));
    m_buffer[fit] = '\0';
    lengthIndicator = fit;
}

// Swaps the bytes of each pair in place, so a second run would undo the first. The length doesn't
// change and a trailing odd byte is left alone.
void RSColumnDesc::UpdateDataUTF16LEtoUTF16BE()
{
    if (!m_buffer || lengthIndicator <= 0)
        return;
    const std::int64_t n = std::min<std::int64_t>(lengthIndicator, m_capacity) & ~std::int64_t(1);
    for (std::int64_t i = 0; i + 1 < n; i += 2)
        std::swap(m_buffer[i], m_buffer[i + 1]);
}

void RSColumnDesc::UpdateDataAnsiToUTF8()
{
    // The source bytes are taken as they are (isolat1ToUTF8 copies).
    if (!m_buffer)
        return;
    // The length becomes the distance to the first zero byte, or the whole capacity if there is
    // none.
    lengthIndicator = static_cast<SQLLEN>(strnlen(m_buffer, static_cast<std::size_t>(m_capacity)));
}

void RSColumnDesc::UpdateWideDataToUTF8()
{
    if (!m_buffer)
        return;
    // The buffer holds 4-byte wide characters up to a zero one.
    std::string out;
    const std::size_t units = static_cast<std::size_t>(m_capacity) / 4;
    for (std::size_t i = 0; i < units; ++i) {
        std::uint32_t c = 0;
        std::memcpy(&c, m_buffer + i * 4, 4);
        if (c == 0)
            break;
        Vqe::utf8_append(out, c);
    }
    if (out.empty())
        return;
    // A leading byte order mark is taken off only if text follows it.
    if (out.size() > 3 && out.compare(0, 3, "\xEF\xBB\xBF") == 0)
        out.erase(0, 3);
    const std::size_t n = std::min<std::size_t>(out.size(), static_cast<std::size_t>(m_capacity));
    std::memcpy(m_buffer, out.data(), n);
    lengthIndicator = static_cast<SQLLEN>(n);
}

// Reads the buffer as UTF-16 units, so it has to run before a conversion to UTF-8; ChangeUtf8Case
// is the counterpart for text already in UTF-8.
void RSColumnDesc::MakeLower()
{
    if (m_buffer && lengthIndicator > 0)
        ChangeUtf16UnitsCase(m_buffer, std::min<std::int64_t>(lengthIndicator, m_capacity), false);
}

// Changes case character by character. The result is built aside since a mapped character can take
// more bytes: U+023A has two in UTF-8, its lower case U+2C65 three. Which characters are mapped
// depends on the C locale.
void RSColumnDesc::ChangeUtf8Case(bool upper)
{
    if (!m_buffer || lengthIndicator <= 0)
        return;
    std::string_view rest(m_buffer, static_cast<std::size_t>(std::min<std::int64_t>(lengthIndicator, m_capacity)));
    std::string out;
    out.reserve(rest.size());
    while (!rest.empty()) {
        char32_t cp = 0;
        const int n = Vqe::lenient::utf8_sequence(rest, cp);
        // A negative result gives the number of bytes that form no valid character; they are
        // copied unchanged, so bad input isn't lost.
        if (n < 0) {
            out.append(rest.substr(0, static_cast<std::size_t>(-n)));
            rest.remove_prefix(static_cast<std::size_t>(-n));
            continue;
        }
        const std::wint_t mapped = upper ? std::towupper(static_cast<std::wint_t>(cp)) : std::towlower(static_cast<std::wint_t>(cp));
        Vqe::lenient::append_utf8(out, Vqe::lenient::scalar_or_replacement(static_cast<std::uint32_t>(mapped)));
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    // If the new text doesn't fit, the value keeps its old case and isn't cut.
    if (!EnsureCapacity(static_cast<std::int64_t>(out.size())))
        return;
    std::memcpy(m_buffer, out.data(), out.size());
    m_buffer[out.size()] = '\0';
    lengthIndicator = static_cast<SQLLEN>(out.size());
}

void RSColumnDesc::MakeUpper()
{
    if (m_buffer && lengthIndicator > 0)
        ChangeUtf16UnitsCase(m_buffer, std::min<std::int64_t>(lengthIndicator, m_capacity), true);
}

// Translates in place, byte for byte; a second run would translate the already translated bytes.
void RSColumnDesc::ConvertE2A()
{
    if (!m_buffer || lengthIndicator <= 0)
        return;
    const std::int64_t n = std::min<std::int64_t>(lengthIndicator, m_capacity);
    for (std::int64_t i = 0; i < n; ++i)
        m_buffer[i] = static_cast<char>(kEbcdic037[static_cast<unsigned char>(m_buffer[i])]);
}

// Handles long data, and only when lobKind is 1 and the value isn't null. Text read as wide
// characters for a column bound as char becomes UTF-8, unless UTF-16 output is wanted. Otherwise
// EBCDIC translation takes precedence over the byte swap for graphic targets.
void RSColumnDesc::UpdateLongData()
{
    if (!longData || lengthIndicator == -1 || lobKind != 1)
        return;
    if (longDataReadType == SQL_C_WCHAR && bindType == SQL_C_CHAR) {
        if (!m_flags[kUtf16Output])
            UpdateDataUTF16toUTF8();
        return;
    }
    if (m_flags[kEbcdic])
        ConvertE2A();
    else if (m_flags[kGraphicTarget] && bindType == SQL_C_WCHAR)
        UpdateDataUTF16LEtoUTF16BE();
}

void RSColumnDesc::UpdateData()
{
    // The conversions overwrite their input, so a value must go through here once. The flag is set
    // before the null check, which makes null values count as converted too.
    if (rowConverted)
        return;
    rowConverted = true;
    if (longData && typeExtension == -1) {
        UpdateLongData();
        return;
    }
    if (lengthIndicator == -1)
        return;
    // Graphic targets get big-endian UTF-16, univarchar targets keep the fetched UTF-16, and the
    // rest get UTF-8.
    if (bindType == SQL_C_WCHAR) {
        if (m_flags[kGraphicTarget])
            UpdateDataUTF16LEtoUTF16BE();
        else if (!m_flags[kUnivarcharTarget])
            UpdateDataUTF16toUTF8();
    }
    if (!m_flags[kInterval])
        return;
    WriteInterval();
}

// Builds the text of the fetched interval struct by sqlType and writes it over the buffer. Minus 3
// days, 4 hours, 5 minutes and 6 seconds, with no fraction, become "-3 04:05:06": the leading
// field is written without padding, later ones with at least two digits.
void RSColumnDesc::WriteInterval()
{
    if (!m_buffer || m_capacity <= 0)
        return;
    const SQL_YEAR_MONTH_STRUCT& ym = interval.intval.year_month;
    SQL_DAY_SECOND_STRUCT& ds = interval.intval.day_second;
    // A negative interval keeps its sign: dropping it would load the
    // opposite value.
    std::string text = interval.interval_sign == SQL_TRUE ? "-" : "";
    char part[128];
    auto add = [&](const char* format, auto... values) {
        std::snprintf(part, sizeof part, format, values...);
        text += part;
    };
    // Rule A: the fraction is given in units ten times finer than written.
    auto ruleA = [&] {
        // The divided value is stored back into interval, so a second run would divide again. A
        // fetched 1234 becomes 123 and is written as ".123"; anything below 10 writes no fraction.
        const SQLUINTEGER fetched = ds.fraction;
        ds.fraction /= 10;
        if (fetched >= 10)
            add(".%.3d", static_cast<int>(ds.fraction));
    };
    auto ruleB = [&] {
        if (ds.fraction != 0)
            add(".%.3d", static_cast<int>(ds.fraction));
    };
    switch (sqlType) {
    case SQL_INTERVAL_YEAR: add("%d", static_cast<int>(ym.year)); break;
    case SQL_INTERVAL_DAY: add("%d", static_cast<int>(ds.day)); break;
    case SQL_INTERVAL_MONTH: add("%d", static_cast<int>(ym.month)); break;
    case SQL_INTERVAL_HOUR: add("%d", static_cast<int>(ds.hour)); break;
    case SQL_INTERVAL_MINUTE: add("%d", static_cast<int>(ds.minute)); break;
    case SQL_INTERVAL_SECOND:
        add("%d", static_cast<int>(ds.second));
        ruleA();
        break;
    case SQL_INTERVAL_YEAR_TO_MONTH: add("%d-%.2d", static_cast<int>(ym.year), static_cast<int>(ym.month)); break;
    case SQL_INTERVAL_DAY_TO_HOUR: add("%d %.2d", static_cast<int>(ds.day), static_cast<int>(ds.hour)); break;
    case SQL_INTERVAL_DAY_TO_MINUTE:
        add("%d %.2d:%.2d", static_cast<int>(ds.day), static_cast<int>(ds.hour), static_cast<int>(ds.minute));
        break;
    case SQL_INTERVAL_DAY_TO_SECOND:
        add("%d %.2d:%.2d:%.2d", static_cast<int>(ds.day), static_cast<int>(ds.hour), static_cast<int>(ds.minute),
            static_cast<int>(ds.second));
        ruleA();
        break;
    case SQL_INTERVAL_HOUR_TO_MINUTE: add("%d:%.2d", static_cast<int>(ds.hour), static_cast<int>(ds.minute)); break;
    case SQL_INTERVAL_HOUR_TO_SECOND:
        add("%d:%.2d:%.2d", static_cast<int>(ds.hour), static_cast<int>(ds.minute), static_cast<int>(ds.second));
        ruleB();
        break;
    case SQL_INTERVAL_MINUTE_TO_SECOND:
        add("%d:%.2d", static_cast<int>(ds.minute), static_cast<int>(ds.second));
        ruleB();
        break;
    default:
        // For other types the buffer already holds the text; only its length is taken.
        lengthIndicator = static_cast<SQLLEN>(strnlen(m_buffer, static_cast<std::size_t>(m_capacity)));
        return;
    }
    // One byte is held back for the closing zero, so text that is too long is cut at capacity
    // minus one.
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(m_capacity) - 1);
    std::memcpy(m_buffer, text.data(), n);
    m_buffer[n] = '\0';
    lengthIndicator = static_cast<SQLLEN>(n);
}

void RSColumnDesc::CreateDataKeeper()
{
    m_keeper = std::make_unique<DataSaverMemory>(m_buffer, static_cast<std::uint64_t>(std::max<std::int64_t>(m_capacity, 0)));
}

// Uses the spilling keeper only on request and only for a buffer of at least kChunk bytes.
// DataSaver isn't told the capacity, so smaller or absent buffers go to the memory keeper, which
// is.
void RSColumnDesc::CreateDataKeeper(bool spillToFile)
{
    if (!spillToFile || !m_buffer || m_capacity < DataSaver::kChunk) {
        CreateDataKeeper();
        return;
    }
    m_keeper = std::make_unique<DataSaver>(m_buffer);
}

void RSColumnDesc::DeleteDataKeeper() { m_keeper.reset(); }

// Saves the current value; a negative length is passed on as -1, and a longer one is limited to
// 65500, so 70000 bytes are saved as 65500. Without a keeper it returns 0.
long RSColumnDesc::SaveData()
{
    if (!m_keeper)
        return 0;
    if (lengthIndicator < 0)
        return m_keeper->AddData(-1);
    return m_keeper->AddData(static_cast<long>(std::min<SQLLEN>(lengthIndicator, 65500)));
}

// Returns -1 without a keeper, 1 if GetData delivered and 0 if not. lengthIndicator is overwritten
// in both of the last two cases.
int RSColumnDesc::LoadData()
{
    if (!m_keeper)
        return -1;
    long size = -1;
    const bool more = m_keeper->GetData(size);
    lengthIndicator = size;
    return more ? 1 : 0;
}

// Not a plain query: it calls Reset on the keeper before asking.
bool RSColumnDesc::SavedDataP()
{
    if (!m_keeper)
        return false;
    m_keeper->Reset();
    return m_keeper->HaveDataP();
}

bool RSColumnDesc::CheckDataKeeper() const { return m_keeper && m_keeper->IsNullData(); }
// Differs from CheckDataKeeper only when there is no keeper: that one answers false, this one
// true.
bool RSColumnDesc::CheckNullDataDataKeeper() const { return !m_keeper || m_keeper->IsNullData(); }

namespace RSColumnDesc_ns {

// Puts marker before each occurrence of delimiter: with marker "\" and delimiter ",", the data
// "a,b" becomes "a\,b".
Vqe::U8CString EscapeDataBuffer(const Vqe::U8CString& marker, const Vqe::U8CString& delimiter, std::uint64_t length,
                                const unsigned char* data)
{
    std::string in(reinterpret_cast<const char*>(data), length ? static_cast<std::size_t>(length) : 0);
    const std::string& d = delimiter.str();
    // An empty delimiter would be found at every position without moving forward, and the loop
    // would never end.
    if (d.empty())
        return Vqe::U8CString(in);
    std::string out;
    out.reserve(in.size());
    std::size_t at = 0;
    for (;;) {
        const std::size_t found = in.find(d, at);
        if (found == std::string::npos) {
            out.append(in, at, std::string::npos);
            break;
        }
        out.append(in, at, found - at);
        out += marker.str();
        out += d;
        // The search goes on behind the delimiter, so matches don't overlap: "aaa" with delimiter
        // "aa" and marker "!" gives "!aaa".
        at = found + d.size();
    }
    return Vqe::U8CString(out);
}

const unsigned char* EbcdicTable() { return kEbcdic037; }

} // namespace RSColumnDesc_ns
