#include "parallel/ValueRules.h"

#include "engine/InsertLiteral.h"
#include "parallel/Columns.h"
#include "parallel/FreeFileWriter.h"

#include "interfaces/IMemoryAgent.h"
#include "interfaces/StrColDelimiter.h"
#include "output/OutputPaths.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace converters {

namespace {

using MultiExportData::ColumnBox;

bool IsCharType(short t)
{
    return t == 1 || t == 12 || t == -8 || t == -9;
}

bool IsNull(const std::shared_ptr<ColumnBox>& c)
{
    return c->GetDataLen() < 0;
}

// The value read from the source was NULL (a rule may have written a NULL
// marker over it since).
bool FetchedNull(const std::shared_ptr<ColumnBox>& c)
{
    return c->Agent() && c->Agent()->GetDataLength() < 0;
}

// The value up to its first NUL byte.
std::string UpToNul(const std::shared_ptr<ColumnBox>& c)
{
    const char* data = c->GetDataBuffer();
    const long length = c->GetDataLen();
    if (length <= 0 || !data)
        return {};
    const void* nul = std::memchr(data, 0, static_cast<std::size_t>(length));
    return std::string(data, nul ? static_cast<const char*>(nul) - data : length);
}

void Store(const std::shared_ptr<ColumnBox>& c, const std::string& text)
{
    c->SetRowResultData(text.data(), static_cast<long>(text.size()));
}

void ClearStream(std::ostringstream& stream)
{
    stream.str(std::string());
    stream.clear();
}

} // namespace

void CWrapAwareRule::ProcessEvent(const CEvent& event)
{
    if (event.Is("full_row_wraps"))
        m_fullWrap = true;
}

void CWrapAwareRule::SendFullWrap()
{
    if (m_currentRow)
        m_currentRow->NotifyEvent(CEvent("full_row_wraps"));
}

// ---- case, trim, numbers, bits -----------------------------------------------------------

namespace {
bool CharacterOrLongText(const IColumnDescriptionInternal* c)
{
    return (c->IsLongData() && (c->GetDataType() == -1 || c->GetDataType() == -10)) || IsCharType(c->GetDataType());
}
} // namespace

bool CMakeCharacterCase::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    return CharacterOrLongText(c);
}

void CMakeCharacterCase::Apply(const std::shared_ptr<ColumnBox>& column)
{
    const long length = column->GetDataLen();
    if (length <= 0)
        return;
    char* bytes = const_cast<char*>(column->GetDataBuffer());
    for (long i = 0; i < length; ++i) {
        const int b = static_cast<unsigned char>(bytes[i]);
        bytes[i] = static_cast<char>(m_lower == 1 ? std::tolower(b) : std::toupper(b));
    }
}

bool CTrimEndSymb::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    return CharacterOrLongText(c);
}

void CTrimEndSymb::Apply(const std::shared_ptr<ColumnBox>& column)
{
    if (IsNull(column))
        return;
    std::string value(column->GetDataBuffer(), static_cast<std::size_t>(column->GetDataLen()));
    if (m_fullWrap && !value.empty())
        value.pop_back();
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
        value.pop_back();
    if (m_fullWrap)
        value += m_delimiters.m_quote;
    Store(column, value);
}

bool CDataNumericReplaceCommaWithDot::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    const short t = c->GetDataType();
    return t == 6 || t == 7 || t == 8;
}

void CDataNumericReplaceCommaWithDot::Apply(const std::shared_ptr<ColumnBox>& column)
{
    const long length = column->GetDataLen();
    char* bytes = const_cast<char*>(column->GetDataBuffer());
    for (long i = 0; i < length; ++i)
        if (bytes[i] == ',') {
            bytes[i] = '.';
            return;
        }
}

bool CDataDecimalPoint::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    const short t = c->GetDataType();
    return t == 2 || t == 3 || t == 6 || t == 7 || t == 8;
}

void CDataDecimalPoint::Apply(const std::shared_ptr<ColumnBox>& column)
{
    const long length = column->GetDataLen();
    char* bytes = const_cast<char*>(column->GetDataBuffer());
    for (long i = 0; i < length; ++i)
        if (bytes[i] == ',' || bytes[i] == '.') {
            bytes[i] = m_point;
            return;
        }
}

bool CDataBitBoolSymb::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    return c->GetDataType() == -7;
}

void CDataBitBoolSymb::Apply(const std::shared_ptr<ColumnBox>& column)
{
    const long length = column->GetDataLen();
    char* bytes = const_cast<char*>(column->GetDataBuffer());
    for (long i = 0; i < length; ++i) {
        if (bytes[i] == 1)
            bytes[i] = '1';
        else if (bytes[i] == 0)
            bytes[i] = '0';
    }
}

// ---- enclosing and escaping --------------------------------------------------------------

bool CDataWrapTime::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    const short t = c->GetDataType();
    return !c->IsLongData() && (t == 11 || t == 93 || c->GetDataTypeNoODBC() == 7);
}

void CDataWrapTime::Apply(const std::shared_ptr<ColumnBox>& column)
{
    if (m_fullWrap || IsNull(column))
        return;
    ClearStream(m_stream);
    m_stream << m_delimiters.m_quote << UpToNul(column) << m_delimiters.m_quote;
    Store(column, m_stream.str());
    SendFullWrap();
}

bool CDataWrapColumBySymb::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    return !c->IsLongData() && (!m_predicate || m_predicate(c)) && IsCharType(c->GetDataType());
}

void CDataWrapColumBySymb::Apply(const std::shared_ptr<ColumnBox>& column)
{
    if (m_fullWrap || IsNull(column))
        return;
    const char* data = column->GetDataBuffer();
    const long length = column->GetDataLen();
    bool wrap = false;
    for (const std::string& symbol : m_symbols)
        if (!symbol.empty() && std::memchr(data, symbol[0], static_cast<std::size_t>(length)))
            wrap = true;
    // The fetched value was text, not NULL: CEmptyDataMySQL writes the bare
    // word only for a NULL.
    const bool fetchedNull = column->Agent() && column->Agent()->GetDataLength() < 0;
    if (!wrap && m_encloseNullText && !fetchedNull && length == 4 && std::memcmp(data, "NULL", 4) == 0)
        wrap = true;
    if (!wrap)
        return;
    ClearStream(m_stream);
    m_stream << m_delimiters.m_quote << UpToNul(column) << m_delimiters.m_quote;
    Store(column, m_stream.str());
    SendFullWrap();
}

bool CDataWrapSymb::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    if (m_predicate)
        return m_predicate(c);
    return !c->IsLongData() && IsCharType(c->GetDataType());
}

void CDataWrapSymb::Apply(const std::shared_ptr<ColumnBox>& column)
{
    if (IsNull(column))
        return;
    // By length: a NUL byte inside the value must not cut off what follows
    // it (the PostgreSQL rules remove the NUL itself afterwards).
    const std::string value(column->GetDataBuffer(), static_cast<std::size_t>(column->GetDataLen()));
    const long length = column->GetDataLen();
    ClearStream(m_stream);
    std::size_t begin = 0;
    std::size_t end = value.size();
    if (m_fullWrap && length > 0 && !value.empty()) {
        m_stream << value[0];
        begin = 1;
        end = value.size() > 1 ? value.size() - 1 : 1;
    }
    bool found = false;
    std::size_t at = begin;
    for (std::size_t i = begin; i < end; ++i) {
        const auto escape = m_escapes.find(value[i]);
        if (escape == m_escapes.end())
            continue;
        found = true;
        m_stream.write(value.data() + at, static_cast<std::streamsize>(i - at));
        m_stream << escape->second << value[i];
        at = i + 1;
    }
    if (!found)
        return;
    m_stream.write(value.data() + at, static_cast<std::streamsize>(value.size() - at));
    Store(column, m_stream.str());
}

bool CDataReplaceSymb::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    return !c->IsLongData() && IsCharType(c->GetDataType());
}

void CDataReplaceSymb::Apply(const std::shared_ptr<ColumnBox>& column)
{
    if (IsNull(column))
        return;
    // By length: the NUL byte is one of the replaced bytes.
    const std::string value(column->GetDataBuffer(), static_cast<std::size_t>(column->GetDataLen()));
    ClearStream(m_stream);
    std::size_t begin = 0;
    std::size_t end = value.size();
    if (m_fullWrap && !value.empty()) {
        m_stream << value[0];
        begin = 1;
        end = value.size() > 1 ? value.size() - 1 : 1;
    }
    bool found = false;
    std::size_t at = begin;
    for (std::size_t i = begin; i < end; ++i) {
        const auto replacement = m_replacements.find(value[i]);
        if (replacement == m_replacements.end())
            continue;
        found = true;
        m_stream.write(value.data() + at, static_cast<std::streamsize>(i - at));
        m_stream << replacement->second;
        at = i + 1;
    }
    if (!found)
        return;
    m_stream.write(value.data() + at, static_cast<std::streamsize>(value.size() - at));
    Store(column, m_stream.str());
}

bool CDataOraIntervalFormat::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    return c->GetDataTypeNoODBC() == 8;
}

void CDataOraIntervalFormat::Apply(const std::shared_ptr<ColumnBox>& column)
{
    const std::string value = UpToNul(column);
    if (value.empty() || value[0] != '-')
        return;
    std::istringstream in(value);
    std::string first, second;
    in >> first >> second;
    Store(column, first + " -" + second);
}

// ---- NULL markers -------------------------------------------------------------------------

// Large objects too: LOAD DATA reads the bare word as NULL, where an empty
// field would load an empty text or an empty binary value.
bool CEmptyDataMySQL::CheckValidTypesForRules(const IColumnDescriptionInternal*)
{
    return true;
}

void CEmptyDataMySQL::Apply(const std::shared_ptr<ColumnBox>& column)
{
    if (IsNull(column))
        Store(column, "NULL");
}

void CEmptyDataPostgreSQL::Apply(const std::shared_ptr<ColumnBox>& column)
{
    if (IsNull(column))
        Store(column, "\\N");
}

// ---- large objects ------------------------------------------------------------------------

bool CLobsWrapColum::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    return c->IsLongData() && c->GetLOBType() == 1;
}

void CLobsWrapColum::Apply(const std::shared_ptr<ColumnBox>& column)
{
    if (FetchedNull(column) && !IsNull(column)) {
        // The NULL marker stays bare.
    } else if (IsNull(column)) {
        Store(column, std::string());
    } else {
        ClearStream(m_stream);
        m_stream << m_delimiters.m_quote << UpToNul(column) << m_delimiters.m_quote;
        Store(column, m_stream.str());
    }
    if (m_currentRow)
        m_currentRow->NotifyEvent(CEvent("full_row_wraps"));
}

bool CSimpleBinaryLobsColum::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    return c->IsLongData() && c->GetLOBType() == 2;
}

void CSimpleBinaryLobsColum::Apply(const std::shared_ptr<ColumnBox>& column)
{
    if (IsNull(column) || FetchedNull(column))
        return;
    static const char digits[] = "0123456789ABCDEF";
    const auto* bytes = reinterpret_cast<const unsigned char*>(column->GetDataBuffer());
    const long length = column->GetDataLen();
    std::string out(static_cast<std::size_t>(length) * 2, '0');
    for (long i = 0; i < length; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 15];
    }
    Store(column, out);
}

void WritePostgreFormats::PostgreTextFormat(const std::shared_ptr<ColumnBox>& column)
{
    if (IsNull(column)) {
        Store(column, "\\N");
        return;
    }
    ClearStream(m_stream);
    const char* data = column->GetDataBuffer();
    const long length = column->GetDataLen();
    for (long i = 0; i < length; ++i) {
        switch (data[i]) {
        case 0: m_stream << ' '; break;
        case 8: m_stream << "\\b"; break;
        case 10: m_stream << "\\n"; break;
        case 11: m_stream << "\\v"; break;
        case 12: m_stream << "\\f"; break;
        case 13: m_stream << "\\r"; break;
        case ',': m_stream << "\\054"; break;
        case '\\': m_stream << "\\\\"; break;
        default:
            if (m_delimiter != 0 && data[i] == m_delimiter) {
                char octal[8];
                std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(data[i]));
                m_stream << octal;
            } else {
                m_stream << data[i];
            }
            break;
        }
    }
    Store(column, m_stream.str());
}

void WritePostgreFormats::PostgreHexFormat(const std::shared_ptr<ColumnBox>& column, const char* prefix,
                                           const char* suffix)
{
    static const char digits[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(column->GetDataBuffer());
    const long length = std::max(0L, column->GetDataLen());
    std::string out(prefix);
    out.reserve(out.size() + static_cast<std::size_t>(length) * 2 + std::strlen(suffix));
    for (long i = 0; i < length; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    out += suffix;
    Store(column, out);
}

bool CLobsPostgreText::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    return c->IsLongData() && c->GetLOBType() == 1;
}

void CLobsPostgreText::Apply(const std::shared_ptr<ColumnBox>& column)
{
    if (!IsNull(column))
        PostgreTextFormat(column);
}

bool CLobsPostgreBinaryHex::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    if (!(c->IsLongData() && c->GetLOBType() == 2))
        return false;
    if (c->GetDataTypeNoODBC() == 60)
        m_hexPrefix = false;
    return true;
}

void CLobsPostgreBinaryHex::Apply(const std::shared_ptr<ColumnBox>& column)
{
    if (m_format == 4) {
        // A NULL stays NULL: an empty bytea would load in its place.
        if (IsNull(column)) {
            Store(column, "NULL");
            return;
        }
        PostgreHexFormat(column, "DECODE('", "','hex')");
        return;
    }
    if (m_format == 0) {
        if (IsNull(column))
            return;
        PostgreHexFormat(column, m_hexPrefix ? "\\\\x" : "", "");
    }
}

void CPostgreSQLInsertLiteral::Apply(const std::shared_ptr<ColumnBox>& column)
{
    const IColumnDescriptionInternal* d = column->Description();
    if (d && d->IsLongData() && d->GetLOBType() == 2)
        return;  // already a DECODE expression or NULL
    if (IsNull(column)) {
        Store(column, "NULL");
        return;
    }
    const char* data = column->GetDataBuffer();
    const long length = column->GetDataLen();
    const short t = d ? d->GetDataType() : 0;
    const bool numeric = t == -6 || t == -5 || t == 2 || t == 3 || t == 4 || t == 5 || t == 6 || t == 7 || t == 8;
    if (numeric && length > 0) {
        // The one rule of the INSERT writers: bare only as a number literal
        // (NaN and Infinity are words, and go in as quoted text).
        const bool plain = InsertLiteral::Bare(true, std::string_view(data, static_cast<std::size_t>(length)));
        if (plain) {
            Store(column, std::string(data, static_cast<std::size_t>(length)));
            return;
        }
    }
    m_text.assign("E'");
    for (long i = 0; i < length; ++i) {
        const char c = data[i];
        if (c == 0)
            continue;  // no PostgreSQL text holds a NUL byte
        if (c == '\'' || c == '\\')
            m_text += '\\';
        m_text += c;
    }
    m_text += '\'';
    Store(column, m_text);
}

// ---- length prefixes ----------------------------------------------------------------------

bool CAddLenghtToPrefix::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    const short t = c->GetDataType();
    return IsCharType(t) || t == -1 || t == -10;
}

void CAddLenghtToPrefix::Apply(const std::shared_ptr<ColumnBox>& column)
{
    const IColumnDescriptionInternal* d = column->Description();
    const std::size_t width = d && (d->GetDisplaySize() > 4096 || d->IsLongData()) ? 4 : 2;
    const long length = column->GetDataLen();
    std::string out(width, '\0');
    if (length > 0) {
        const std::uint32_t n = static_cast<std::uint32_t>(length);
        for (std::size_t i = 0; i < width; ++i)
            out[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        out.append(column->GetDataBuffer(), static_cast<std::size_t>(length));
    }
    // An empty value is the zero prefix alone: the loader reads the field by
    // its prefix, and a byte after it would start the next field.
    Store(column, out);
}

void COracleRawBinaryDataColum::Apply(const std::shared_ptr<ColumnBox>& column)
{
    const long length = column->GetDataLen();
    std::string out(4, '\0');
    if (length > 0) {
        const std::uint32_t n = static_cast<std::uint32_t>(length);
        for (int i = 0; i < 4; ++i)
            out[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
        out.append(column->GetDataBuffer(), static_cast<std::size_t>(length));
    }
    Store(column, out);
}

// ---- Oracle LOB files ---------------------------------------------------------------------

COracleLargeColumnWriteToFile::COracleLargeColumnWriteToFile(const StrColDelimiter& delimiters,
                                                             ColumnPredicate predicate, std::string lobDir,
                                                             std::string outFileName, std::string lobDirOption,
                                                             bool importSystem, std::weak_ptr<IFreeFileWriter> writer)
    : m_delimiters(delimiters), m_predicate(std::move(predicate)), m_lobDir(std::move(lobDir)),
      m_outFileName(std::move(outFileName)), m_lobDirOption(std::move(lobDirOption)), m_importSystem(importSystem),
      m_writer(std::move(writer))
{
}

std::string COracleLargeColumnWriteToFile::SafeComponent(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        if (c == '/' || c == '\\' || c == 0)
            c = '_';
    if (out.empty() || out == "." || out == "..")
        out = std::string(out.empty() ? 1 : out.size(), '_');
    return out;
}

void COracleLargeColumnWriteToFile::ProcessEvent(const CEvent& event)
{
    if (event.Is("nominate_lob_file_id"))
        m_lobFileId = static_cast<unsigned long>(dynamic_cast<const CEventNominateLobFileId&>(event).Id());
}

bool COracleLargeColumnWriteToFile::CheckValidTypesForRules(const IColumnDescriptionInternal* c)
{
    if (c->IsLongData() && c->GetLOBType() == 1)
        return true;
    if (m_predicate(c))
        return false;
    return (c->IsLongData() && c->GetLOBType() == 2) || c->GetDisplaySize() == 0 || c->GetColSize() > 4000;
}

void COracleLargeColumnWriteToFile::Apply(const std::shared_ptr<ColumnBox>& column)
{
    std::string reference = " ";
    if (!IsNull(column)) {
        if (m_currentRow)
            m_currentRow->NotifyEvent(CEvent("get_lob_file_id"));
        const IColumnDescriptionInternal* d = column->Description();
        // The column and file parts are made of names of the run and the
        // source: each is one path component, so the files stay inside
        // the LOB folder.
        const std::string columnPart = SafeComponent(m_outFileName + "." + (d ? d->GetColName() : ""));
        const std::string filePart = SafeComponent(m_outFileName + "." + std::to_string(m_lobFileId));
        auto writer = m_writer.lock();
        if (!writer)
            throw std::logic_error("error ! writer=m_freeFileWriter.lock()");
        const std::string folder = Vqe::CreatePath(m_lobDir, columnPart).str();
        const std::string file = Vqe::CreatePath(folder, filePart).str();
        writer->WriteDataToFile(file.c_str(), column->GetDataBuffer(), column->GetDataLen(), folder.c_str());
        reference = Vqe::CreatePath(m_lobDirOption, Vqe::CreatePath(columnPart, filePart, m_importSystem),
                                    m_importSystem)
                        .str();
    }
    if (reference.size() > 4095)
        throw std::logic_error("LOB reference longer than 4095 characters: " + reference.substr(0, 64) + "...");
    std::replace(reference.begin(), reference.end(), '\\', '/');
    Store(column, reference);
}

void CDataWrapColumForced::Apply(const std::shared_ptr<ColumnBox>& column)
{
    const long length = std::max(0L, column->GetDataLen());
    long capacity = length + 3;
    long size = length + 2;
    auto* buffer = new unsigned char[static_cast<std::size_t>(capacity)]();
    buffer[0] = static_cast<unsigned char>(m_delimiters.m_quote);
    if (length > 0)
        std::memcpy(buffer + 1, column->GetDataBuffer(), static_cast<std::size_t>(length));
    buffer[length + 1] = static_cast<unsigned char>(m_delimiters.m_quote);
    column->SwapRowResultData(&buffer, &capacity, &size);
    delete[] buffer;
}

} // namespace converters
