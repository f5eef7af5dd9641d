// The MicroKernel load-file writer and its field writers.
#include "engine/MicroKernel.h"
#include "engine/LittleEndian.h"

#include "exporter/IVQDataExporterInternal.h"
#include "outputers/DataOutputer.h"

#include "descriptor/RSColumnDesc.h"
#include "manager/ODBCManager.h"

#include "access/CVQDBOptionWrapper.h"
#include "datatypes/DataTypeConversion.h"
#include "files/Directory.h"
#include "files/File.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>
#include <strings.h>

namespace {

using VQDBExport::Little;

std::string Text(const RSColumnDesc* c)
{
    if (!c->buffer())
        return {};
    const std::int64_t room = c->capacity() > 0 ? c->capacity() - 1 : 0;
    const std::size_t n = std::strlen(c->buffer());
    return std::string(c->buffer(), static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), room)));
}

int Number(const std::string& text, std::size_t at, int digits)
{
    if (at >= text.size())
        return 0;
    int value = 0;
    std::sscanf(text.substr(at, static_cast<std::size_t>(digits)).c_str(), "%d", &value);
    return value;
}

} // namespace

// ---- the field writers ----------------------------------------------------------

int CBtrieveTypeFormat::Put(const RSColumnDesc* column, const unsigned char* value)
{
    if (!m_destination)
        return 0;
    unsigned char* out = m_destination;
    if (column->nullable != 0)
        *out++ = column->lengthIndicator == -1 ? 1 : 0;
    std::memcpy(out, value, static_cast<std::size_t>(m_length));
    return 1;
}

int CBtrieveTypeFormat::Save(RSColumnDesc* column)
{
    // The value is built in an area of the field's own length, so that no
    // field is cut to a fixed area.
    std::vector<unsigned char> value(static_cast<std::size_t>(std::max<std::int32_t>(m_length, 0)) + 1, 0);
    Build(column, value.data());
    return Put(column, value.data());
}

void BTR_CHAR::Build(const RSColumnDesc* c, unsigned char* v)
{
    std::memset(v, ' ', static_cast<std::size_t>(m_length));
    if (c->lengthIndicator != -1) {
        const std::string t = Text(c);
        const std::size_t n = std::min<std::size_t>({t.size(), static_cast<std::size_t>(std::max<SQLLEN>(c->lengthIndicator, 0)),
                                                     static_cast<std::size_t>(m_length)});
        std::memcpy(v, t.data(), n);
    }
}

void BTR_VARCHAR::Build(const RSColumnDesc* c, unsigned char* v)
{
    std::memset(v, 0, static_cast<std::size_t>(m_length));
    if (c->lengthIndicator != -1) {
        const std::string t = Text(c);
        const std::size_t n = std::min<std::size_t>({t.size(), static_cast<std::size_t>(std::max<SQLLEN>(c->lengthIndicator, 0)),
                                                     static_cast<std::size_t>(m_length)});
        std::memcpy(v, t.data(), n);
    }
}

void CBtrieveTypeFormat::CheckNumber(const RSColumnDesc* c, const std::string& text, const char* end) const
{
    if (c->lengthIndicator == -1 || text.empty())
        return;
    if (end == text.c_str() || *end != '\0')
        CLogWrapper::WriteLogF(TRACE_WARNING, __FILE__, __LINE__, 0,
                               "Value '%s' of column %s in row %u is not a number: written as 0", text.c_str(),
                               c->GetColName(), m_row ? *m_row + 1 : 0);
}

#define MORVANE_SIGNED(Name, Bytes)                                                             \
    void Name::Build(const RSColumnDesc* c, unsigned char* v)                                   \
    {                                                                                           \
        const std::string t = Text(c);                                                          \
        char* end = nullptr;                                                                    \
        const long long n = std::strtoll(t.c_str(), &end, 10);                                  \
        CheckNumber(c, t, end);                                                                 \
        Little(v, n, Bytes);                                                                    \
    }
#define MORVANE_UNSIGNED(Name, Bytes)                                                           \
    void Name::Build(const RSColumnDesc* c, unsigned char* v)                                   \
    {                                                                                           \
        const std::string t = Text(c);                                                          \
        char* end = nullptr;                                                                    \
        const unsigned long long n = std::strtoull(t.c_str(), &end, 10);                        \
        CheckNumber(c, t, end);                                                                 \
        Little(v, n, Bytes);                                                                    \
    }
MORVANE_SIGNED(BTR_TINYINT, 1)
MORVANE_SIGNED(BTR_SMALLINT, 2)
MORVANE_SIGNED(BTR_INTEGER, 4)
MORVANE_SIGNED(BTR_BIGINT, 8)
MORVANE_UNSIGNED(BTR_UTINYINT, 1)
MORVANE_UNSIGNED(BTR_USMALLINT, 2)
MORVANE_UNSIGNED(BTR_UINTEGER, 4)
MORVANE_UNSIGNED(BTR_UBIGINT, 8)
#undef MORVANE_SIGNED
#undef MORVANE_UNSIGNED

void BTR_REAL::Build(const RSColumnDesc* c, unsigned char* v)
{
    const std::string t = Text(c);
    char* end = nullptr;
    const float f = static_cast<float>(std::strtod(t.c_str(), &end));
    CheckNumber(c, t, end);
    std::memcpy(v, &f, 4);
}

void BTR_DOUBLE::Build(const RSColumnDesc* c, unsigned char* v)
{
    const std::string t = Text(c);
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    CheckNumber(c, t, end);
    std::memcpy(v, &d, 8);
}

void BTR_DATE::Build(const RSColumnDesc* c, unsigned char* v)
{
    const std::string t = Text(c);
    v[0] = static_cast<unsigned char>(Number(t, 8, 2));
    v[1] = static_cast<unsigned char>(Number(t, 5, 2));
    Little(v + 2, Number(t, 0, 4), 2);
}

void BTR_TIME::Build(const RSColumnDesc* c, unsigned char* v)
{
    const std::string t = Text(c);
    int hundredths = 0;
    if (t.size() > 9)
        std::sscanf(t.c_str() + 9, "%d", &hundredths);
    v[0] = static_cast<unsigned char>(hundredths & 0xFF);
    v[1] = static_cast<unsigned char>(Number(t, 6, 2));
    v[2] = static_cast<unsigned char>(Number(t, 3, 2));
    v[3] = static_cast<unsigned char>(Number(t, 0, 2));
}

void BTR_TIMESTAMP::Build(const RSColumnDesc*, unsigned char* v) { Little(v, m_value, 8); }

int BTR_TIMESTAMP::Save(RSColumnDesc* c)
{
    const std::string t = Text(c);
    std::tm tm{};
    tm.tm_year = Number(t, 0, 4) - 1900;
    tm.tm_mon = Number(t, 5, 2) - 1;
    tm.tm_mday = Number(t, 8, 2);
    tm.tm_hour = Number(t, 11, 2);
    tm.tm_min = Number(t, 14, 2);
    tm.tm_sec = Number(t, 17, 2);
    const std::time_t seconds = std::mktime(&tm);
    if (seconds == static_cast<std::time_t>(-1))
        return 0;
    m_value = static_cast<long>(seconds);
    return CBtrieveTypeFormat::Save(c);
}

int BTR_DECIMAL::Save(RSColumnDesc* c)
{
    if (c->lengthIndicator != -1) {
        std::string t = Text(c);
        if (!t.empty() && t[0] == '-')
            t.erase(0, 1);
        std::string whole = t.substr(0, t.find('.'));
        whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
        if (static_cast<std::int64_t>(whole.size()) > m_maxIntegerDigits) {
            char text[512];
            std::snprintf(text, sizeof text, "Value %s of column %s has more integer digits than the column holds",
                          Text(c).c_str(), c->GetColName());
            CLogWrapper::WriteLog("Failed");
            CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s", text);
            throw std::runtime_error(text);
        }
    }
    return CBtrieveTypeFormat::Save(c);
}

void BTR_DECIMAL::Build(const RSColumnDesc* c, unsigned char* v)
{
    std::memset(v, 0, static_cast<std::size_t>(m_length));
    std::string t = Text(c);
    const bool negative = !t.empty() && t[0] == '-';
    if (negative)
        t.erase(0, 1);
    const std::size_t dot = t.find('.');
    const std::string whole = t.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : t.substr(dot + 1);
    auto nibble = [&](std::int64_t at, int digit) {
        if (at < 0 || at >= 2 * static_cast<std::int64_t>(m_length))
            return;
        unsigned char& byte = v[at / 2];
        byte |= static_cast<unsigned char>(at % 2 == 0 ? (digit & 15) << 4 : digit & 15);
    };
    const std::int64_t p = static_cast<std::int64_t>(whole.size());
    for (std::int64_t i = 0; i < p; ++i)
        nibble(m_integerDigits - p + i, whole[static_cast<std::size_t>(i)] - '0');
    for (std::int64_t i = 0; i < m_scale && i < static_cast<std::int64_t>(fraction.size()); ++i)
        nibble(m_integerDigits + i, fraction[static_cast<std::size_t>(i)] - '0');
    if (m_length > 0)
        v[m_length - 1] |= negative ? 0x0D : 0x0F;
}

void BTR_BIT::Build(const RSColumnDesc*, unsigned char* v) { v[0] = m_value; }

int BTR_BIT::Save(RSColumnDesc* c)
{
    if (!m_destination)
        return 0;
    if (std::strtol(Text(c).c_str(), nullptr, 10) == 0) {
        if (c->nullable != 0)
            m_destination[0] = c->lengthIndicator == -1 ? 1 : 0;
        return 1;
    }
    unsigned char* byte = m_destination + (c->nullable != 0 ? 1 : 0);
    m_value = static_cast<unsigned char>((1u << m_bit) | *byte);
    return Put(c, &m_value);
}

void BTR_LONGVARCHAR::Build(const RSColumnDesc*, unsigned char* v)
{
    Little(v, m_value.size, 4);
    Little(v + 4, m_value.offset, 4);
}

int BTR_LONGVARCHAR::Save(RSColumnDesc* c, int offset, int size)
{
    m_value.size = static_cast<std::uint32_t>(size);
    m_value.offset = static_cast<std::uint32_t>(offset);
    return CBtrieveTypeFormat::Save(c);
}

// ---- the writer ------------------------------------------------------------------------

CConvertRowsToMicroKernelFormat::CConvertRowsToMicroKernelFormat(IMorvane* host, IVQDataExporterInternal* exporter,
                                                                 int outputerKind)
    : CExportData(host, exporter, outputerKind), m_message(new char[163840])
{
    m_message[0] = '\0';
}

void CConvertRowsToMicroKernelFormat::WriteLogError(const char* text)
{
    CLogWrapper::WriteLog("Failed");
    CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s", m_systemError.GetErrorMessage(text));
}

int CConvertRowsToMicroKernelFormat::compute(std::shared_ptr<IVQDBTableInfo> table)
{
    if (m_morvane->GetOutFormat() != 6) {
        WriteLogError("Output format mismatch");
        return -1;
    }
    const char* dir = m_morvane->GetDir();
    if (dir && *dir)
        Vqe::Directory::Create(dir);
    std::vector<char> path(4096);
    m_exporter->DefineOutputFile(path.data(), path.size());
    if (!m_assessment) {
        const Vqe::U8CString file(path.data());
        if (file.IsEmpty() || !PathInside(dir ? dir : "", file)) {
            errno = EACCES;
            WriteLogError("Creating text file");
            return -1;
        }
        m_dataOutputer->CreateOutputer(path.data());
        if (!m_dataOutputer->OutputerValidP()) {
            WriteLogError("Creating text file");
            return -1;
        }
    }
    m_rowsExported = 0;
    const unsigned long last = m_exporter->GetLastNotSkippedCol();
    std::vector<unsigned char> record(static_cast<std::size_t>(last) * 512 + 512, 0);
    Formats formats(last);
    std::uint32_t recordLength = 0;
    std::uint64_t previous = 0;
    bool hasPrevious = false;
    for (unsigned long i = 0; i < last; ++i) {
        std::uint64_t position = m_exporter->GetColumnDescOrder(i);
        RSColumnDesc* column = m_exporter->GetColumnDesc(i);
        if (!column || column->excluded)
            continue;
        unsigned char* destination = record.data() + recordLength;
        bool identity = false;
        long nullable = 2;
        if (column->columnInfo) {
            Vqe::U8CString text;
            if (CVQDBOptionWrapper::GetParam(column->columnInfo, "IsIdentity", text))
                identity = text == "1" || text.CollateNoCase("Yes") == 0;
            Vqe::U8CString n;
            if (CVQDBOptionWrapper::GetParam(column->columnInfo, "Nullable", n) && !n.IsEmpty())
                nullable = std::strtol(n.c_str(), nullptr, 10);
        }
        CLogWrapper::WriteTraceF("(compute) GetStrParam OPT_IsIdentity value: %d", identity ? 1 : 0);
        Vqe::U8CString name(column->GetTypeName());
        std::uint64_t size = column->columnSize;
        std::int64_t scale = column->decimalDigits;
        std::int64_t precision = 0;
        bool f1 = true, f2 = true, f3 = true;
        VQDB::DBMSToDBMSDataType(m_morvane->GetInSourceDB(), m_target, name, size, f1, precision, f2, scale, f3,
                                 identity, column->sqlType, nullptr);
        std::string cut = name.str();
        if (const std::size_t open = cut.find('('); open != std::string::npos)
            cut.resize(open);
        column->nullable = static_cast<short>(nullable);
        std::vector<char> modifiable(cut.begin(), cut.end());
        modifiable.push_back('\0');
        DefineColumnsType(modifiable.data(), recordLength, size, scale, previous, hasPrevious, formats, destination,
                          position);
        if (column->nullable != 0)
            recordLength += 1;
        previous = position;
        hasPrevious = true;
    }
    if (recordLength < 4)
        recordLength = 4;
    std::uint32_t fixedLength = recordLength;
    std::uint32_t rowsSkipped = 0;
    const int r = FetchAllRows(recordLength, fixedLength, record, rowsSkipped, formats);
    if (r == -1)
        return -1;
    const char end = 0x1A;
    if (WriteBuffer(m_dataOutputer, &end, 1) != 0) {
        m_dataOutputer->Destroy();
        return -1;
    }
    return WriteReport(table);
}

namespace {

// The types whose field has the same width whatever the column's size.
struct FixedWidthType {
    const char* name;
    std::unique_ptr<CBtrieveTypeFormat> (*make)();
    std::int32_t width;
};

template <class T>
std::unique_ptr<CBtrieveTypeFormat> Made()
{
    return std::make_unique<T>();
}

const FixedWidthType kFixedWidthTypes[] = {
    {"LONGVARCHAR", Made<BTR_LONGVARCHAR>, 8}, {"LONGVARBINARY", Made<BTR_LONGVARCHAR>, 8},
    {"UBIGINT", Made<BTR_UBIGINT>, 8},         {"BIGINT", Made<BTR_BIGINT>, 8},
    {"UINTEGER", Made<BTR_UINTEGER>, 4},       {"INTEGER", Made<BTR_INTEGER>, 4},
    {"IDENTITY", Made<BTR_INTEGER>, 4},        {"USMALLINT", Made<BTR_USMALLINT>, 2},
    {"SMALLINT", Made<BTR_SMALLINT>, 2},       {"SMALLIDENTITY", Made<BTR_SMALLINT>, 2},
    {"UTINYINT", Made<BTR_UTINYINT>, 1},       {"TINYINT", Made<BTR_TINYINT>, 1},
    {"REAL", Made<BTR_REAL>, 4},               {"FLOAT", Made<BTR_DOUBLE>, 8},
    {"DATE", Made<BTR_DATE>, 4},               {"TIME", Made<BTR_TIME>, 4},
    {"TIMESTAMP", Made<BTR_TIMESTAMP>, 8},
};

// The row of the type named (in any case); null for a type of another kind.
const FixedWidthType* FixedWidthTypeNamed(const char* name)
{
    for (const FixedWidthType& type : kFixedWidthTypes)
        if (strcasecmp(name, type.name) == 0)
            return &type;
    return nullptr;
}

} // namespace

void CConvertRowsToMicroKernelFormat::DefineColumnsType(char* name, std::uint32_t& recordLength, std::uint64_t size,
                                                        std::int64_t scale, std::uint64_t previous, bool hasPrevious,
                                                        Formats& formats, unsigned char*& destination,
                                                        std::uint64_t& position)
{
    auto is = [name](const char* word) { return strcasecmp(name, word) == 0; };
    std::unique_ptr<CBtrieveTypeFormat> writer;
    std::uint32_t grows = 0;
    auto fixed = [&](std::unique_ptr<CBtrieveTypeFormat> w, std::int32_t length) {
        w->m_length = length;
        grows = static_cast<std::uint32_t>(length);
        writer = std::move(w);
    };
    if (is("CHAR"))
        fixed(std::make_unique<BTR_CHAR>(), static_cast<std::int32_t>(size));
    else if (is("VARCHAR"))
        fixed(std::make_unique<BTR_VARCHAR>(), static_cast<std::int32_t>(size) + 1);
    else if (is("BINARY"))
        fixed(std::make_unique<BTR_VARCHAR>(), static_cast<std::int32_t>(size));
    else if (const FixedWidthType* type = FixedWidthTypeNamed(name))
        fixed(type->make(), type->width);
    else if (is("DECIMAL") || is("MONEY")) {
        auto d = std::make_unique<BTR_DECIMAL>();
        d->m_scale = scale;
        d->m_maxIntegerDigits = static_cast<std::int64_t>(size) - scale;
        d->m_integerDigits = (static_cast<std::int64_t>(size) + scale) % 2 == 1 ? static_cast<std::int64_t>(size)
                                                                                 : static_cast<std::int64_t>(size) - 1;
        fixed(std::move(d), static_cast<std::int32_t>((static_cast<std::int64_t>(size) + scale + 1) / 2));
    } else if (is("BIT")) {
        auto b = std::make_unique<BTR_BIT>();
        b->m_length = 1;
        auto* before = hasPrevious && previous < formats.size() ? dynamic_cast<BTR_BIT*>(formats[previous].get()) : nullptr;
        if (before && (before->m_bit + 1) % 8 != 0) {
            destination -= 1;
            b->m_bit = (before->m_bit + 1) % 8;
            grows = 0;
        } else {
            grows = 1;
        }
        writer = std::move(b);
    }
    recordLength += grows;
    if (position >= formats.size())
        formats.resize(position + 1);
    formats[position] = std::move(writer);
    if (formats[position]) {
        formats[position]->Init(destination);
        formats[position]->m_row = &m_rowsExported;
    }
}

int CConvertRowsToMicroKernelFormat::FetchAllRows(std::uint32_t& recordLength, std::uint32_t& fixedLength,
                                                  std::vector<unsigned char>& record, std::uint32_t& rowsSkipped,
                                                  Formats& formats)
{
    CODBCManager* connection = m_exporter->GetOdbcManager();
    for (;;) {
        recordLength = fixedLength;
        std::memset(record.data(), 0, fixedLength);
        m_lastFetch = connection->SQLFetch();
        if (m_lastFetch != 0 && m_lastFetch != 1)
            return m_lastFetch;
        for (RSColumnDesc& c : connection->Columns())
            c.rowConverted = false;
        if (static_cast<long>(rowsSkipped) + 1 < m_morvane->GetStartRow()) {
            ++rowsSkipped;
            continue;
        }
        if (m_morvane->GetMaxRows() != -1 && static_cast<long>(m_rowsExported) == m_morvane->GetMaxRows()) {
            m_lastFetch = 100;
            return 100;
        }
        std::vector<Vqe::U8CString> lobFiles;
        recordLength = GetValuesDorForEachColumn(formats, lobFiles, recordLength);
        // Every write is checked: a load file that lost bytes (a full disk)
        // must fail the table, not be reported as exported.
        const std::string head = std::to_string(recordLength) + ",";
        if (WriteBuffer(m_dataOutputer, head.data(), head.size()) != 0 ||
            WriteBuffer(m_dataOutputer, reinterpret_cast<const char*>(record.data()), fixedLength) != 0)
            return -1;
        if (SaveLobFiles(lobFiles) == -1)
            return -1;
        if (WriteBuffer(m_dataOutputer, "\r\n", 2) != 0)
            return -1;
        ++m_rowsExported;
        WriteExportRowProgress();
    }
}

std::uint32_t CConvertRowsToMicroKernelFormat::GetValuesDorForEachColumn(Formats& formats,
                                                                         std::vector<Vqe::U8CString>& lobFiles,
                                                                         std::uint32_t recordLength)
{
    const unsigned long last = m_exporter->GetLastNotSkippedCol();
    for (unsigned long i = 0; i < last; ++i) {
        const std::uint64_t position = m_exporter->GetColumnDescOrder(i);
        RSColumnDesc* column = m_exporter->GetColumnDesc(i);
        if (!column || column->excluded)
            continue;
        CBtrieveTypeFormat* writer = position < formats.size() ? formats[position].get() : nullptr;
        if (!column->longData) {
            column->UpdateData();
            if (writer)
                writer->Save(column);
            continue;
        }
        std::uint64_t length = 0;
        const char* reference = WriteLOB(column, &length);
        int size = 0, offset = 0;
        if (column->nullable == 0 || column->lengthIndicator != -1) {
            const Vqe::U8CString path =
                Vqe::CreatePath(m_morvane->GetLobDir() ? m_morvane->GetLobDir() : "", reference ? reference : "");
            lobFiles.push_back(path);
            size = static_cast<int>(Vqe::File::GetFileSize(path));
            offset = static_cast<int>(recordLength);
            recordLength += static_cast<std::uint32_t>(size);
        }
        if (auto* lob = dynamic_cast<BTR_LONGVARCHAR*>(writer))
            lob->Save(column, offset, size);
    }
    return recordLength;
}

int CConvertRowsToMicroKernelFormat::SaveLobFiles(const std::vector<Vqe::U8CString>& lobFiles)
{
    for (const Vqe::U8CString& path : lobFiles) {
        std::ifstream in(path.str(), std::ios::binary);
        if (!in) {
            std::snprintf(m_message.get(), 163840, "Error in opening lob file - %s", path.c_str());
            CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s", m_message.get());
            return -1;
        }
        // Copied in pieces: a LOB is never held whole in memory.
        std::vector<char> piece(65536);
        while (in) {
            in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
            const std::streamsize got = in.gcount();
            if (got > 0 && WriteBuffer(m_dataOutputer, piece.data(), static_cast<std::uint64_t>(got)) != 0)
                return -1;
        }
        in.close();
        Vqe::File::Delete(path);
    }
    return 0;
}

int CConvertRowsToMicroKernelFormat::WriteReport(std::shared_ptr<IVQDBTableInfo> table)
{
    if (m_lastFetch == 100) {
        const bool closed = m_dataOutputer->Destroy();
        UpdateReportStatistic(table);
        std::snprintf(m_message.get(), 163840, "\nExporting rows... Ok (%u rows exported%s)", m_rowsExported, "");
        CLogWrapper::WriteLogScreen(m_message.get());
        CLogWrapper::WriteLogFile(m_message.get());
        // A file that lost bytes on close is not a load file.
        if (!closed) {
            WriteLogError("Writing to the text file");
            return -1;
        }
        return 0;
    }
    const Vqe::U8CString message = m_exporter->GetOdbcManager()->GetErrorMessage();
    CLogWrapper::WriteLog("Failed");
    CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s", m_systemError.GetErrorMessage(message.c_str()));
    CLogWrapper::WriteLogF(TRACE_INFO, __FILE__, __LINE__, 0, "%ld rows exported\n", static_cast<long>(m_rowsExported));
    m_dataOutputer->Destroy();
    return -1;
}
