// The data-export interfaces and the delimiter record are shared by the
// converter and libVQDataProcessor, built separately: their virtual slots
// and the enumeration values are what the two agree on. Under the Itanium
// C++ ABI a pointer to a virtual member function holds 1 + the byte offset
// of its slot, which lets the test read the slot numbers the compiler gave.
#include "interfaces/IColumnDescription.h"
#include "interfaces/IDBConnection.h"
#include "interfaces/IDBConnectionManager.h"
#include "interfaces/IDataExporter.h"
#include "interfaces/IDataExporterManager.h"
#include "interfaces/IDataExporterOwner.h"
#include "interfaces/IMemoryAgent.h"
#include "interfaces/ISupportLegacyDBConnection.h"
#include "interfaces/ITableStatisticExporter.h"
#include "interfaces/KrvOut.h"
#include "interfaces/StrColDelimiter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

template <class M>
long SlotOf(M member)
{
    static_assert(sizeof(M) == 2 * sizeof(void*));
    std::uintptr_t raw[2];
    std::memcpy(raw, &member, sizeof raw);
    EXPECT_EQ(raw[1], 0u) << "operation on a secondary base";
    EXPECT_EQ(raw[0] % sizeof(void*), 1u) << "not a virtual operation";
    return static_cast<long>((raw[0] - 1) / sizeof(void*));
}

TEST(ExportInterfaceSlots, ColumnDescriptionAndMemoryAgent)
{
    using C = IColumnDescription;
    EXPECT_EQ(SlotOf(&C::GetColName), 2);
    EXPECT_EQ(SlotOf(&C::GetTypeName), 3);
    EXPECT_EQ(SlotOf(&C::GetDataType), 4);
    EXPECT_EQ(SlotOf(&C::GetColumnInfo), 5);
    EXPECT_EQ(SlotOf(&C::IsExcluded), 6);
    EXPECT_EQ(SlotOf(&C::IsLongData), 7);
    EXPECT_EQ(SlotOf(&C::GetLOBType), 8);
    EXPECT_EQ(SlotOf(&C::GetMaxDataLen), 9);
    EXPECT_EQ(SlotOf(&C::GetDisplaySize), 10);
    EXPECT_EQ(SlotOf(&C::GetColSize), 11);
    EXPECT_EQ(SlotOf(&C::GetDataTypeNoODBC), 12);
    EXPECT_EQ(SlotOf(&C::GetNullable), 13);
    EXPECT_EQ(SlotOf(&C::IsDefinesPrimaryKey), 14);
    EXPECT_EQ(SlotOf(&C::IsConvert), 15);

    using M = IMemoryAgent;
    EXPECT_EQ(SlotOf(&M::GetTraceName), 2);
    EXPECT_EQ(SlotOf(&M::ExecFillMemory), 3);
    EXPECT_EQ(SlotOf(&M::GetDataBuffer), 4);
    EXPECT_EQ(SlotOf(&M::GetDataLength), 5);
    EXPECT_EQ(SlotOf(&M::TransformPureData), 6);
}

TEST(ExportInterfaceSlots, ConnectionsAndTheirManager)
{
    using D = IDBConnection;
    EXPECT_EQ(SlotOf(&D::Connect), 2);
    EXPECT_EQ(SlotOf(&D::Disconnect), 3);
    EXPECT_EQ(SlotOf(&D::CloseStatement), 4);
    EXPECT_EQ(SlotOf(&D::SQLExecDirect), 5);
    EXPECT_EQ(SlotOf(&D::SQLGetNumberColumnsFromExec), 6);
    EXPECT_EQ(SlotOf(&D::SQLColAttribute), 7);
    EXPECT_EQ(SlotOf(&D::SQLFetch), 8);
    EXPECT_EQ(SlotOf(&D::SQLBindParameter), 9);
    EXPECT_EQ(SlotOf(&D::SQLGetData), 10);
    EXPECT_EQ(SlotOf(&D::GetLastErrorMessage), 11);
    EXPECT_EQ(SlotOf(&D::AsResultSetManager), 12);

    using L = ISupportLegacyDBConnection;
    EXPECT_EQ(SlotOf(&L::ColumnIdentityBuild), 2);
    EXPECT_EQ(SlotOf(&L::ColumnIdentityGet), 3);
    EXPECT_EQ(SlotOf(&L::ColumnIdentityGetCurrMax), 4);
    EXPECT_EQ(SlotOf(&L::GeometryMetadataStructureBuild), 5);
    EXPECT_EQ(SlotOf(&L::GeometryMetadataStructureGet), 6);

    EXPECT_EQ(SlotOf(&IDBConnectionManager::DestroyConnetions), 2);
    EXPECT_EQ(SlotOf(&IDBConnectionManager::CreateConnectToDataBase), 3);
    EXPECT_EQ(CONNECTION_EXPORT_DATA, 1);
    EXPECT_EQ(CONNECTION_ODBC_MANAGER, 2);
    EXPECT_EQ(CONNECTION_RESULT_SET, 3);
}

TEST(ExportInterfaceSlots, ExportersManagersAndOwner)
{
    using E = IDataExporter;
    EXPECT_EQ(SlotOf(&E::Initialization), 2);
    EXPECT_EQ(SlotOf(&E::InitAddConnection), 3);
    EXPECT_EQ(SlotOf(&E::ExportData), 4);
    EXPECT_EQ(SlotOf(&E::ExportDataDdlOnly), 5);
    EXPECT_EQ(SlotOf(&E::GetLOBFilesCount), 6);
    EXPECT_EQ(SlotOf(&E::GetLastNotSkippedCol), 7);
    EXPECT_EQ(SlotOf(&E::GetIdentityColumn), 8);
    EXPECT_EQ(SlotOf(&E::GetColumnDescription), 9);
    EXPECT_EQ(SlotOf(&E::GetCountColumnLong), 10);

    EXPECT_EQ(SlotOf(&ITableStatisticExporter::Initialization), 2);
    EXPECT_EQ(SlotOf(&ITableStatisticExporter::CollectTableStatistic), 3);
    EXPECT_EQ(SlotOf(&IDataExporterManager::Factory), 2);
    EXPECT_EQ(SlotOf(&ITableStatisticExporterManager::Factory), 2);
    EXPECT_EQ(SlotOf(&IDataExporterOwner::AddNestedTable), 2);
    EXPECT_EQ(SlotOf(&IDataExporterOwner::GetColumWithPrimaryKey), 3);
}

TEST(ExportInterfaceSlots, FormatAndConversionNumbers)
{
    const int formats[] = {CSV, FIX, TAB, AUTO, INS, XML, BTR, IXF};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(formats[i], i);
    EXPECT_EQ(CONVERT_TIMESTAMP_TO_BIGINT, 1);
    EXPECT_EQ(CONVERT_TO_DATETIME, 6);
    EXPECT_EQ(CONVERT_TO_TEXT, 18);
    EXPECT_EQ(CONVERT_TO_CHAR, 20);
    EXPECT_EQ(CONVERT_TO_TEXT_ARRAY, 24);
    EXPECT_EQ(CONVERT_TO_NUMBER_15_2, 25);
    EXPECT_EQ(CONVERT_TO_UNIQUEIDENTIFIER, 33);
}

struct DelimiterCase {
    std::int64_t dbms;
    std::int64_t subType;
    char column;
    char quote;
    const char* columnPlaceholder;
    const char* linePlaceholder;
};

TEST(StrColDelimiter, InitialValuesByTarget)
{
    const DelimiterCase cases[] = {
        {VQDB_DB_POSTGRESQL, -1, ' ', '"', "__MORVANE_CDEL__", "__MORVANE_LDEL__"},
        {VQDB_DB_HPNonStop, -1, ',', '\'', "__MORVANE_CDEL__", "__MORVANE_LDEL__"},
        {VQDB_DB_SYBASE, 3, ' ', '"', "CDEL", "LDEL"},     // Sybase IQ
        {VQDB_DB_SYBASE, 1, ' ', '"', "__MORVANE_CDEL__", "__MORVANE_LDEL__"},
    };
    for (const auto& c : cases) {
        DB_VERSION_INFO target;
        target.dbmsType = c.dbms;
        target.dbmsSubType = c.subType;
        StrColDelimiter d(target);
        SCOPED_TRACE(c.dbms);
        EXPECT_EQ(d.m_colDelimiter[0], c.column);
        EXPECT_EQ(d.m_colDelimiter[1], '\0');
        EXPECT_STREQ(d.m_colDelimiterText, d.m_colDelimiter);
        EXPECT_EQ(d.m_colDelimiterLength, 1);
        EXPECT_STREQ(d.m_lineDelimiter, "\r\n");
        EXPECT_STREQ(d.m_lineDelimiterText, "\\r\\n");
        EXPECT_STREQ(d.m_statementLineBreak, "\r\n");
        EXPECT_EQ(d.m_lineDelimiterLength, 2);
        EXPECT_TRUE(d.m_lineDelimiterDefault);
        EXPECT_EQ(d.m_quote, c.quote);
        EXPECT_STREQ(d.m_colPlaceholder.GetString(), c.columnPlaceholder);
        EXPECT_STREQ(d.m_linePlaceholder.GetString(), c.linePlaceholder);
    }
}

} // namespace
