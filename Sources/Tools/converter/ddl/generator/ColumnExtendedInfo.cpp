// Identity marks on the table's columns, from the source catalogue through
// the result-set connection, and the generator's own column descriptions.
#include "ddl/generator/CTableDDLGenerator.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/generator/GeneratorText.h"
#include "interfaces/DMColExtendedInfo.h"
#include "interfaces/IDBConnection.h"
#include "interfaces/IDBConnectionManager.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IMorvaneInternal.h"
#include "interfaces/ISupportLegacyDBConnection.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "runtime/logging/LogWrapper.h"
#include "unicode/CodePoint.h"

#include <cstring>
#include <string>

namespace {

// The caller owns the returned array and must release it with delete[]. The extra byte holds the
// terminator, so a length of 0 yields a valid empty string and the source pointer is not read.
char* CopyText(const char* text, std::size_t length)
{
    char* copy = new char[length + 1];
    if (length > 0)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// The bound wide column as UTF-8; `indicator` is its length in bytes.
std::string WideColumn(const char16_t* text, std::size_t capacity, long indicator)
{
    std::size_t units = 0;
    while (units < capacity && text[units] != 0)
        ++units;
    // The indicator counts bytes and a UTF-16 unit takes two, so 4 bytes limit the text to 2
    // units. It can only shorten what the scan found; a negative indicator leaves the scan's
    // result as it is.
    if (indicator >= 0 && static_cast<std::size_t>(indicator) / 2 < units)
        units = static_cast<std::size_t>(indicator) / 2;
    std::string out;
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one becomes a single code point: D83D DE00 gives
        // 0x10000 + 0xF400 + 0x200 = 0x1F600. The bound check keeps the look-ahead inside the
        // text.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        Vqe::utf8_append(out, c);
    }
    return out;
}

} // namespace

// The name and type text are copied, so they stay valid after the source is gone, while the column
// info is shared with the source. Both source strings must be non-null because their lengths are
// measured here.
CTableDDLGenerator::FakeColumnDescription::FakeColumnDescription(const std::shared_ptr<IColumnDescription>& source)
{
    const char* name = source->GetColName();
    const char* type = source->GetTypeName();
    m_colName = CopyText(name, std::strlen(name));
    m_typeName = CopyText(type, std::strlen(type));
    m_dataType = static_cast<std::uint16_t>(source->GetDataType());
    m_colSize = source->GetColSize();
    if (auto fake = std::dynamic_pointer_cast<FakeColumnDescription>(source))
        m_spColumnInfo = fake->m_spColumnInfo;
    else
        m_spColumnInfo = source->GetColumnInfo();
}

CTableDDLGenerator::FakeColumnDescription::~FakeColumnDescription()
{
    m_spColumnInfo.reset();
    delete[] m_colName;
    delete[] m_typeName;
}

void CTableDDLGenerator::FakeColumnDescription::SetTypeName(const unsigned char* bytes, long length)
{
    // The copy is made before the old text is deleted, so the bytes may point into the current
    // type name. A zero or negative length sets an empty name.
    char* copy = CopyText(reinterpret_cast<const char*>(bytes), length > 0 ? static_cast<std::size_t>(length) : 0);
    delete[] m_typeName;
    m_typeName = copy;
}

void CTableDDLGenerator::GetColumnExtendedInfo()
{
    if (!m_Morvane->GetConvertIdentityColumns())
        return;
    auto info = std::make_unique<DMColExtendedInfo>();
    std::shared_ptr<IDBConnectionManager> manager = m_Morvane->GetDBConnectionManager();
    std::shared_ptr<IDBConnection> connection =
        manager ? manager->CreateConnectToDataBase(CONNECTION_RESULT_SET) : std::shared_ptr<IDBConnection>();
    // An empty result covers a missing manager, a failed connection and a connection without the
    // identity services.
    auto legacy = std::dynamic_pointer_cast<ISupportLegacyDBConnection>(connection);
    if (!legacy) {
        CLogWrapper::WriteTrace("WARNING something wrong!!");
        return;
    }
    const Vqe::U8CString tableName = m_Morvane->GetOutTableName(m_spTable, false, true);
    // A negative code is an error, 0 means go on and 100 means no more rows. The same info
    // structure goes to the build and to each fetch, so it has to live through the whole loop.
    int rc = legacy->ColumnIdentityBuild(tableName, info.get());
    bool failed = rc < 0;
    while (rc == 0) {
        rc = legacy->ColumnIdentityGet(info.get());
        if (rc < 0) {
            failed = true;
            break;
        }
        if (rc == 100)
            break;
        // An indicator of -1 marks a NULL value; such a row is skipped and the next one fetched.
        if (info->columnNameIndicator == -1 || info->startIndicator == -1 || info->incrementIndicator == -1)
            continue;
        const std::string fetched =
            WideColumn(info->columnName, sizeof(info->columnName) / sizeof(char16_t), info->columnNameIndicator);
        // The search does not stop at the first match, because a column may be exported more than
        // once under one name.
        for (unsigned long i = 0; i < m_spDataExporter->GetLastNotSkippedCol(); ++i) {
            std::shared_ptr<IColumnDescription> column = m_spDataExporter->GetColumnDescription(i);
            if (!column || fetched != column->GetColName())
                continue;
            std::shared_ptr<IVQDBColumnInfo> columnInfo = column->GetColumnInfo();
            CVQDBOptionWrapper::SetParam<Vqe::U8CString>(columnInfo, "IsIdentity", Vqe::U8CString("1"));
            // Start and increment arrive as doubles and are stored as text without decimals, so
            // 100.0 becomes "100".
            CVQDBOptionWrapper::SetParam<Vqe::U8CString>(
                columnInfo, "IdentityStart", Vqe::U8CString(DDL::Printf("%.0f", info->start).c_str()));
            CVQDBOptionWrapper::SetParam<Vqe::U8CString>(
                columnInfo, "IdentityInc", Vqe::U8CString(DDL::Printf("%.0f", info->increment).c_str()));
            CLogWrapper::WriteTrace("(SetColumnIdentity) SetStrParam OPT_IsIdentity - True");
        }
    }
    // A failure is only logged: marks already set stay, and the current maximum below is still
    // requested.
    if (failed) {
        CLogWrapper::WriteTrace("\nGetColumnIdentity - Error");
        const char* message = connection->GetLastErrorMessage();
        CLogWrapper::WriteTrace(message != nullptr ? message : "");
    }
    std::shared_ptr<IVQDBColumnInfo> identity = m_spDataExporter->GetIdentityColumn();
    if (identity && !m_Morvane->GetDDLOnly())
        legacy->ColumnIdentityGetCurrMax(tableName, identity);
}
