// The PC/IXF writer and its column writers.
#include "engine/PcIxf.h"
#include "files/WholeFile.h"
#include "engine/LittleEndian.h"

#include "exporter/ColumnDescriptionAdapter.h"
#include "exporter/IVQDataExporterInternal.h"

#include "descriptor/RSColumnDesc.h"
#include "manager/ODBCManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/logging/LogWrapper.h"
#include "strings/AsciiCase.h"
#include "texthelpers/StringHelpers.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace {

using VQDBExport::Little;

// A value's bytes fit the data record buffer.
constexpr std::size_t kMaxValue = 32768;

// A number as a fixed-width decimal text with leading zeros, cut to the
// width's first characters when it has more digits.
std::string Num(std::uint64_t value, std::size_t width)
{
    std::string text = std::to_string(value);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text.substr(0, width);
}

std::string Pad(const std::string& text, std::size_t width, char fill)
{
    std::string out = text.substr(0, width);
    out.append(width - out.size(), fill);
    return out;
}

std::string Text(const RSColumnDesc* c)
{
    if (!c->buffer() || c->lengthIndicator < 0)
        return {};
    const std::int64_t room = c->capacity() > 0 ? c->capacity() - 1 : 0;
    return std::string(c->buffer(), static_cast<std::size_t>(std::min<std::int64_t>(c->lengthIndicator, room)));
}

void WarnNumber(const RSColumnDesc* c, const std::string& text, const char* end, std::uint32_t row)
{
    if (!text.empty() && (end == text.c_str() || *end != '\0'))
        CLogWrapper::WriteLogF(TRACE_WARNING, __FILE__, __LINE__, 0,
                               "Value '%s' of column %s in row %u is not a number: written as 0", text.c_str(),
                               c->GetColName(), row + 1);
}

} // namespace

// ---- column writers ----------------------------------------------------------------------

PCIXFDataWritter::PCIXFDataWritter(CConvertPCIXF* converter, RSColumnDesc* column, std::uint64_t position, Kind kind,
                                   const std::string& targetType, const std::string& columnName)
    : m_converter(converter), m_column(column), m_kind(kind), m_identifier(Num(position, 3))
{
    const std::string& sbcs = converter->singleByteCodePage();
    const std::string& dbcs = converter->doubleByteCodePage();
    const std::string blanks(5, ' ');
    const std::uint64_t size = column->columnSize;
    std::string code, sb = sbcs, db = "00000", length = blanks, lob(20, '0');
    switch (kind) {
    case Kind::Integer: code = "496"; break;
    case Kind::SmallInt: code = "500"; break;
    case Kind::BigInt: code = "492"; break;
    case Kind::LongVarchar: code = "456"; length = Num(size * 2, 5); break;
    case Kind::Varchar: code = "448"; length = Num(size * 2, 5); break;
    case Kind::Char:
        code = "452";
        m_bitData = Vqe::AsciiUpper(targetType).find("FOR BIT DATA") != std::string::npos;
        length = m_bitData ? "00016" : size ? Num(size, 5) : blanks;
        if (m_bitData)
            sb = "00000";
        break;
    case Kind::LongVargraphic: code = "472"; length = Num(size, 5); sb = "00000"; db = dbcs; break;
    case Kind::Vargraphic: code = "464"; length = Num(size, 5); sb = "00000"; db = dbcs; break;
    case Kind::Graphic: code = "468"; length = size ? Num(size, 5) : blanks; sb = "00000"; db = dbcs; break;
    case Kind::Decimal: {
        code = "484";
        m_precision = 5;
        const std::size_t open = targetType.find('(');
        if (open != std::string::npos) {
            std::size_t close = targetType.find(',', open);
            if (close == std::string::npos)
                close = targetType.find(')', open);
            const std::string inner = targetType.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
            if (!inner.empty()) {
                const long p = std::strtol(inner.substr(0, 3).c_str(), nullptr, 10);
                m_precision = p > 0 ? p : static_cast<std::int64_t>(size);
            }
        }
        if (size != 0)
            column->columnSize = static_cast<std::uint64_t>(m_precision);
        m_scale = column->decimalDigits;
        length = size ? Num(static_cast<std::uint64_t>(m_precision), 3) + Num(static_cast<std::uint64_t>(m_scale), 2) : blanks;
        break;
    }
    case Kind::Timestamp: code = "392"; break;
    case Kind::Time: code = "388"; sb = "00000"; break;
    case Kind::Date: code = "384"; break;
    case Kind::BlobFile: code = "916"; length = "00267"; sb = "00000"; lob = Num(size, 20); break;
    case Kind::DbclobFile: code = "924"; length = "00267"; sb = "00000"; db = dbcs; lob = Num(size, 20); break;
    case Kind::ClobFile: code = "920"; length = "00267"; lob = Num(size, 20); break;
    case Kind::Float: code = "480"; length = "00008"; break;
    }
    // A column of undetermined nullability (code 2) is declared nullable:
    // its data records carry a null indicator, and the two must agree.
    const bool nullable = column->nullable != 0;
    std::string& r = m_columnRecord;
    r = "000872C" + Num(columnName.size(), 3) + Pad(columnName, 256, ' ');
    r += nullable ? "Y" : "N";
    r += "NYN R" + code + sb + db + length + m_identifier + "000001" + std::string(30, ' ') + lob;
    r += "000" + std::string(256, '0') + "000" + std::string(254, '0') + "0" + "00" + std::string(10, '0');
}

bool PCIXFDataWritter::WriteNullableInfo(unsigned char* record, std::uint64_t& n, std::uint64_t& offset)
{
    if (m_column->nullable != 0) {
        const bool isNull = m_column->lengthIndicator == -1;
        record[14] = record[15] = isNull ? 0xFF : 0x00;
        std::memcpy(record, Num(n + 10, 6).data(), 6);
        n += 16;
        offset = 2;
        return !isNull;
    }
    std::memcpy(record, Num(n + 8, 6).data(), 6);
    n += 14;
    offset = 0;
    return true;
}

void PCIXFDataWritter::Decimal(const std::string& input, unsigned char* out) const
{
    std::string text = input;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.erase(0, 1);
    std::size_t point = text.find('.');
    if (point == std::string::npos)
        point = text.find(',');
    std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    const std::int64_t P = m_precision, S = m_scale;
    if (static_cast<std::int64_t>(whole.size()) > P - S)
        throw std::runtime_error("Value " + input + " of column " + m_column->GetColName() +
                                 " has more integer digits than its DECIMAL(" + std::to_string(P) + "," +
                                 std::to_string(S) + ") holds");
    std::string digits(static_cast<std::size_t>(P), '0');
    for (std::int64_t i = 0; i < S && i < static_cast<std::int64_t>(fraction.size()); ++i)
        digits[static_cast<std::size_t>(P - S + i)] = fraction[static_cast<std::size_t>(i)];
    for (std::size_t i = 0; i < whole.size(); ++i)
        digits[static_cast<std::size_t>(P - S) - whole.size() + i] = whole[i];
    // Nibbles: the digits right-aligned, the sign last; an even precision
    // leaves the first half-byte 0.
    std::string nibbles = (P % 2 == 0 ? "0" : "") + digits;
    const std::size_t bytes = static_cast<std::size_t>((P + 2) / 2);
    for (std::size_t i = 0; i < bytes; ++i) {
        const int high = nibbles[2 * i] - '0';
        const int low = 2 * i + 1 < nibbles.size() ? nibbles[2 * i + 1] - '0' : (negative ? 13 : 12);
        out[i] = static_cast<unsigned char>((high << 4) | low);
    }
}

const unsigned char* PCIXFDataWritter::GetColumnData(std::uint64_t* length)
{
    m_column->UpdateData();
    unsigned char* record = m_converter->recordBuffer();
    std::memset(record, 0, 16);
    record[6] = 'D';
    std::memcpy(record + 7, m_identifier.data(), 3);
    std::memset(record + 10, ' ', 4);
    const std::string text = Text(m_column);
    std::uint64_t n = 0;
    std::vector<unsigned char> value;
    char* end = nullptr;
    const std::uint32_t row = m_converter->currentRow();
    switch (m_kind) {
    case Kind::Integer:
    case Kind::SmallInt:
    case Kind::BigInt: {
        std::string t = text;
        for (char& c : t)
            if (c == ',')
                c = '.';
        const long long v = std::strtoll(t.c_str(), &end, 10);
        if (m_column->lengthIndicator != -1)
            WarnNumber(m_column, t, end, row);
        n = m_kind == Kind::Integer ? 4 : m_kind == Kind::SmallInt ? 2 : 8;
        value.resize(n);
        Little(value.data(), v, n);
        break;
    }
    case Kind::Float: {
        std::string t = text;
        for (char& c : t)
            if (c == ',')
                c = '.';
        const double d = std::strtod(t.c_str(), &end);
        if (m_column->lengthIndicator != -1)
            WarnNumber(m_column, t, end, row);
        n = 8;
        value.resize(8);
        std::memcpy(value.data(), &d, 8);
        break;
    }
    case Kind::Char: {
        if (m_bitData) {
            std::string hex = text;
            std::erase(hex, '-');
            std::vector<unsigned char> bytes;
            StringToHex(hex, bytes);
            n = 16;
            value.assign(16, ' ');
            std::memcpy(value.data(), bytes.data(), std::min<std::size_t>(bytes.size(), 16));
        } else {
            n = m_column->columnSize;
            value.assign(static_cast<std::size_t>(n), ' ');
            std::memcpy(value.data(), text.data(), std::min<std::size_t>(text.size(), value.size()));
        }
        break;
    }
    case Kind::Graphic: {
        n = 2 * m_column->columnSize;
        value.resize(static_cast<std::size_t>(n));
        for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
            value[i] = 0x81;
            value[i + 1] = 0x40;
        }
        std::memcpy(value.data(), text.data(), std::min<std::size_t>(text.size(), value.size()));
        break;
    }
    case Kind::Varchar:
    case Kind::LongVarchar: {
        const std::size_t L = std::min<std::size_t>(text.size(), kMaxValue);
        n = 2 + L;
        value.resize(static_cast<std::size_t>(n));
        Little(value.data(), L, 2);
        std::memcpy(value.data() + 2, text.data(), L);
        break;
    }
    case Kind::Vargraphic:
    case Kind::LongVargraphic: {
        std::size_t k = 0;
        const char* units = m_column->buffer();
        while (m_column->lengthIndicator != -1 && static_cast<std::int64_t>(2 * k + 1) < m_column->capacity() &&
               (units[2 * k] != 0 || units[2 * k + 1] != 0) && 2 * k < kMaxValue)
            ++k;
        n = 2 + 2 * k;
        value.resize(static_cast<std::size_t>(n));
        Little(value.data(), k, 2);
        std::memcpy(value.data() + 2, units, 2 * k);
        break;
    }
    case Kind::Decimal:
        n = static_cast<std::uint64_t>((m_precision + 2) / 2);
        value.assign(static_cast<std::size_t>(n), 0);
        if (m_column->lengthIndicator != -1)
            Decimal(text, value.data());
        break;
    case Kind::Date:
        n = 10;
        value.assign(10, ' ');
        std::memcpy(value.data(), text.data(), std::min<std::size_t>(text.size(), 10));
        break;
    case Kind::Time:
        n = 8;
        value.assign(8, ' ');
        std::memcpy(value.data(), text.data(), std::min<std::size_t>(text.size(), 8));
        value[2] = value[5] = '.';
        break;
    case Kind::Timestamp: {
        // A shorter text (no or a short fraction) is filled to six digits.
        std::string t = text.substr(0, 26);
        if (t.size() == 19)
            t += '.';
        if (t.size() < 26 && t.size() > 19)
            t.append(26 - t.size(), '0');
        t = Pad(t, 26, ' ');
        t[10] = '-';
        t[13] = t[16] = '.';
        n = 26;
        value.assign(t.begin(), t.end());
        break;
    }
    case Kind::BlobFile:
    case Kind::ClobFile:
    case Kind::DbclobFile: {
        n = 267;
        value.assign(267, 0);
        std::uint64_t referenceLength = 0;
        const char* reference = m_converter->LobFile(m_column, &referenceLength);
        std::string r = reference ? std::string(reference, static_cast<std::size_t>(referenceLength)) : std::string();
        for (char& c : r)
            if (c == '\\')
                c = '/';
        if (!r.empty() && r.size() <= 250) {
            Little(value.data(), r.size() + 1, 8);
            value[12] = 0x02;
            std::memcpy(value.data() + 16, r.data(), r.size());
        }
        break;
    }
    }
    std::uint64_t offset = 0;
    const std::uint64_t valueLength = n;
    const bool filled = WriteNullableInfo(record, n, offset);
    if (filled)
        std::memcpy(record + 14 + offset, value.data(), static_cast<std::size_t>(valueLength));
    else
        std::memset(record + 14 + offset, 0, static_cast<std::size_t>(valueLength));
    *length = n;
    return record;
}

// ---- the converter ----------------------------------------------------------------------------

CConvertPCIXF::CConvertPCIXF(IMorvane* host, IVQDataExporterInternal* exporter, int outputerKind)
    : CExportData(host, exporter, outputerKind), m_recordBuffer(kRecordBuffer, 0)
{
}

CConvertPCIXF::~CConvertPCIXF()
{
    if (m_file)
        std::fclose(m_file);
}

bool CConvertPCIXF::Put(const unsigned char* bytes, std::uint64_t length)
{
    if (!m_file)
        return false;
    // A write that did not take every byte (a full disk) fails the table;
    // a truncated file must not be reported as exported.
    if (std::fwrite(bytes, 1, static_cast<std::size_t>(length), m_file) != length) {
        m_writeFailed = true;
        return false;
    }
    m_bytesWritten += length;
    return true;
}

bool CConvertPCIXF::Put(const std::string& bytes)
{
    return Put(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool CConvertPCIXF::Open()
{
    const Vqe::U8CString name = m_morvane->GetOutputDataFileFullName(0);
    const Vqe::U8CString folder = m_morvane->GetDir() ? m_morvane->GetDir() : "";
    if (name.IsEmpty() || !PathInside(folder, name)) {
        errno = EACCES;
        m_file = nullptr;
    } else {
        // The import reads the file later: no other user may change it.
        m_file = Vqe::PrepareOutputFile(name.str()) ? std::fopen(name.c_str(), "w+b") : nullptr;
    }
    if (!m_file) {
        CLogWrapper::WriteLog("\n");
        CLogWrapper::WriteLog(m_systemError.GetErrorMessage("Creating ixf file"));
        return false;
    }
    return true;
}

bool CConvertPCIXF::WriteHeading()
{
    bool ok = Put(m_header) && Put(m_table);
    for (const auto& writer : m_writers)
        ok = ok && Put(writer->GetColumnRecord());
    return ok;
}

bool CConvertPCIXF::WriteTerminateRecord()
{
    return Put("000028A" + std::string("DB2    02.00") + "E" + m_date + m_time);
}

bool CConvertPCIXF::Close()
{
    if (!m_file)
        return true;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!closed)
        m_writeFailed = true;
    return closed;
}

bool CConvertPCIXF::SetUpColumn(RSColumnDesc* column, int position, std::uint64_t)
{
    RSColumnDesc copy(*column);
    auto adapter = std::make_shared<CColumnDescriptionAdapter>(copy);
    const Vqe::U8CString table = m_morvane->GetOutTableName(m_exporter->GetCurrentTable(), false, true);
    const std::string type = m_morvane->GetTableColumnType(table.c_str(), adapter).str();
    const std::string name = m_morvane->GetTranslatedName(column->GetColName(), table.c_str(), 17).str();
    const std::string T = Vqe::AsciiUpper(type);
    using K = PCIXFDataWritter::Kind;
    struct Row {
        const char* words[3];
        K kind;
    };
    static const Row rows[] = {
        {{"INTEGER"}, K::Integer},           {{"SMALLINT"}, K::SmallInt},     {{"BIGINT"}, K::BigInt},
        {{"LONG VARCHAR"}, K::LongVarchar},  {{"VARCHAR"}, K::Varchar},       {{"CHAR"}, K::Char},
        {{"LONG VARGRAPHIC"}, K::LongVargraphic}, {{"VARGRAPHIC"}, K::Vargraphic}, {{"GRAPHIC"}, K::Graphic},
        {{"DECIMAL", "NUMERIC"}, K::Decimal}, {{"TIMESTAMP"}, K::Timestamp},  {{"TIME"}, K::Time},
        {{"DATE"}, K::Date},                 {{"BLOB"}, K::BlobFile},         {{"DBCLOB"}, K::DbclobFile},
        {{"CLOB"}, K::ClobFile},             {{"FLOAT", "DOUBLE", "REAL"}, K::Float},
    };
    for (const Row& row : rows)
        for (const char* word : row.words)
            if (word && T.find(word) != std::string::npos) {
                m_writers.push_back(std::make_unique<PCIXFDataWritter>(this, column, static_cast<std::uint64_t>(position),
                                                                       row.kind, type, name));
                return true;
            }
    CLogWrapper::WriteLog("\n\t");
    CLogWrapper::WriteLog(type.c_str());
    CLogWrapper::WriteLog(" data type is not supported by Morvane for PC/IXF.");
    return false;
}

int CConvertPCIXF::InitExport()
{
    CExportData::InitExport();
    std::shared_ptr<IVQDBDatabaseSession> session = m_morvane->GetDatabaseSession();
    long value = 0;
    if (session && CVQDBOptionWrapper::GetOptSetParam<long>(session.get(), "IXF_SB_CODE_PAGE", value))
        m_sbcs = value;
    if (session && CVQDBOptionWrapper::GetOptSetParam<long>(session.get(), "IXF_DB_CODE_PAGE", value))
        m_dbcs = value;
    char text[32];
    std::snprintf(text, sizeof text, "%05ld", m_sbcs);
    m_sbcsText = text;
    std::snprintf(text, sizeof text, "%05ld", m_dbcs);
    m_dbcsText = text;
    CLogWrapper::WriteTraceF("\nPCIXF>InitExport (SBCP: %s, DBCP: %s)", m_sbcsText.c_str(), m_dbcsText.c_str());
    m_rowsExported = 0;
    m_rowsSkipped = 0;
    const bool opened = Open();
    m_morvane->SetDataFilePartCurrent(0);
    m_partBytes = 0;
    CODBCManager* connection = m_exporter->GetOdbcManager();
    const std::size_t count = connection ? connection->GetColumnCount() : 0;
    int offered = 0, refused = 0;
    for (std::size_t i = 0; i < count; ++i) {
        RSColumnDesc* column = m_exporter->GetColumnDesc(static_cast<unsigned long>(i));
        if (!column || column->excluded)
            continue;
        if (column->typeExtension == 5) {
            CLogWrapper::WriteLog("\n\t");
            CLogWrapper::WriteLog("SQL_DATATYPE_ORA_SDO_GEOMETRY data type is not supported by Morvane for PC/IXF.");
            for (std::size_t k = i; k < count && k <= i + 4; ++k)
                m_exporter->GetColumnDesc(static_cast<unsigned long>(k))->excluded = true;
            continue;
        }
        ++offered;
        if (!SetUpColumn(column, offered - refused, m_exporter->GetColumnDescOrder(static_cast<unsigned long>(i))))
            ++refused;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16], time[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    std::snprintf(time, sizeof time, "%02d%02d%02d", local.tm_hour, local.tm_min, local.tm_sec);
    m_date = date;
    m_time = time;
    m_header = "000051HIXF0002DB2    02.00" + m_date + m_time + Num(m_writers.size() + 2, 5) + m_sbcsText +
               m_dbcsText + "  ";
    const std::string table = m_morvane->GetOutTableName(m_exporter->GetCurrentTable(), false, true).str();
    m_table = "001604T" + Num(table.size(), 3) + Pad(table, 256, ' ') + "000" + std::string(256, ' ') +
              std::string(12, ' ') + "CMPC   I" + Num(m_writers.size(), 5) + "  " + std::string(30, ' ') +
              std::string(4 * 257, '\0');
    if (!opened || !WriteHeading()) {
        CLogWrapper::WriteLog("Failed");
        return -1;
    }
    return 0;
}

int CConvertPCIXF::ConvertRow(Columns&, int, const StrColDelimiter*, IDataOutputer*, bool)
{
    for (const auto& writer : m_writers) {
        std::uint64_t length = 0;
        const unsigned char* record = writer->GetColumnData(&length);
        if (!Put(record, length)) {
            CLogWrapper::WriteLog("Failed");
            CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s",
                                   m_systemError.GetErrorMessage("Writing to the ixf file"));
            return -1;
        }
        m_partBytes += length;
    }
    const long partSize = m_morvane->GetDataFilePartSize();
    if (partSize > 0 && m_partBytes >= static_cast<std::uint64_t>(partSize)) {
        if (ReopenFile() != 0 || !m_file)
            return -1;
    }
    return 0;
}

int CConvertPCIXF::ReopenFile()
{
    const bool ended = WriteTerminateRecord();
    if (!Close() || !ended) {
        CLogWrapper::WriteLog("Failed");
        CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s",
                               m_systemError.GetErrorMessage("Writing to the ixf file"));
        return -1;
    }
    m_morvane->SetDataFilePartCurrent(m_morvane->GetDataFilePartCurrent() + 1);
    m_partBytes = 0;
    if (!Open())
        return -1;
    return WriteHeading() ? 0 : -1;
}

int CConvertPCIXF::PostFetchRow(Columns&, int, IDataOutputer*)
{
    if (m_lastFetch != 100) {
        // The rows ended on a fetch error: the file is not the whole table.
        CLogWrapper::WriteLog("Failed");
        CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s",
                               m_exporter->GetOdbcManager()->GetErrorMessage().c_str());
        Close();
        m_writers.clear();
        return -1;
    }
    const bool ended = WriteTerminateRecord();
    const bool closed = Close();
    m_writers.clear();
    if (!ended || !closed || m_writeFailed) {
        CLogWrapper::WriteLog("Failed");
        CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s",
                               m_systemError.GetErrorMessage("Writing to the ixf file"));
        return -1;
    }
    return 0;
}
