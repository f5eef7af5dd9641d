#include "ddl/testing/GeneratorFixture.h"
#include "ddl/testing/Golden.h"

#include <gtest/gtest.h>

namespace ddltest {
namespace {

class Temporal : public GeneratorTest {
protected:
    Temporal()
    {
        host.SetSource(DB_VERSION_INFO{VQDB_DB_TERADATA, -1, 16});
        host.target = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15};
        host.targetText = "SQL Server";
        host.SetOrder(IMPORT_ORDER_CLEAN);
        table = MakeTable("", "orders");
        host.SetCurrentObject(table);
        exporter->columns.clear();
        Add("Table", "CREATE TABLE orders (id INT)", "orders");
    }
    std::shared_ptr<ColumnDescription> AddColumn(const char* name, const char* type, const char* dimension)
    {
        auto info = std::make_shared<Column>();
        info->m_ColumnName = name;
        info->m_TimeDimension = dimension;
        auto column = std::make_shared<ColumnDescription>(name, type, info);
        exporter->columns.push_back(column);
        return column;
    }
};

TEST_F(Temporal, TransactionAndValidTimeGiveTheSystemVersionedScript)
{
    AddColumn("id", "INTEGER", "");
    AddColumn("TT", "PERIOD(TIMESTAMP(6) WITH TIME ZONE)", "TRANSACTIONTIME");
    AddColumn("TT2", "PERIOD(TIMESTAMP(6))", "TRANSACTIONTIME");
    AddColumn("VT0", "PERIOD(TIMESTAMP(6))", "VALIDTIME");
    AddColumn("VT", "PERIOD(DATE)", "VALIDTIME");
    AddColumn("EX", "PERIOD(DATE)", "VALIDTIME")->excluded = true;
    ASSERT_EQ(Generate(), 0);
    ExpectGolden("temporal/orders_tmprl.sql", Read("orders_tmprl.sql"));
    EXPECT_EQ(GetText(table, "OPT_TRANSACTION_SCRIPT"), "1");
    // The period column's own type name is put back.
    std::shared_ptr<IVQDBDataTypeInfo> type;
    auto vt = exporter->columns[4]->GetColumnInfo();
    ASSERT_EQ(vt->get_DataType(type), 0);
    unsigned long length = 0;
    type->get_TypeName(nullptr, 0, &length);
    EXPECT_EQ(length, 0u);
}

TEST_F(Temporal, TransactionTimeOnlyAndNoTransactionTime)
{
    AddColumn("TT", "PERIOD(TIMESTAMP(6))", "TRANSACTIONTIME");
    auto generator = MakeGenerator();
    Vqe::U8CString text;
    ASSERT_EQ(generator->CreateTemporalScript(text, objects.begin(), objects.end()), 0);
    const std::string s = text.c_str();
    EXPECT_NE(s.find("WHERE NOT(TTEnd = CAST('9999-12-31 23:59:59.999999' AS DATETIME2(6)))"), std::string::npos) << s;
    EXPECT_EQ(s.find("VTEnd"), std::string::npos);

    exporter->columns.clear();
    AddColumn("VT", "PERIOD(DATE)", "VALIDTIME");
    Vqe::U8CString none;
    ASSERT_EQ(MakeGenerator()->CreateTemporalScript(none, objects.begin(), objects.end()), 0);
    EXPECT_TRUE(none.IsEmpty());
    ASSERT_EQ(Generate(), 0);
    EXPECT_FALSE(Exists("orders_tmprl.sql"));
}

TEST(FakeColumnDescription, CopiesItsSourceAndTakesANewTypeName)
{
    auto info = std::make_shared<Column>();
    auto source = std::make_shared<ColumnDescription>("VT", "PERIOD(DATE)", info);
    source->excluded = true;
    source->noOdbcType = 5;
    auto fake = std::make_shared<CTableDDLGenerator::FakeColumnDescription>(source);
    const std::string element = "DATE";
    fake->SetTypeName(reinterpret_cast<const unsigned char*>(element.data()), 4);
    EXPECT_STREQ(fake->GetTypeName(), "DATE");
    EXPECT_STREQ(fake->GetColName(), "VT");
    EXPECT_EQ(fake->GetDataType(), 12);
    EXPECT_EQ(fake->GetColSize(), 20);
    // Through the interface, as the driver's type mapping reads it.
    std::shared_ptr<IColumnDescription> asDescription = fake;
    EXPECT_EQ(asDescription->GetColumnInfo(), info);
    EXPECT_FALSE(fake->IsExcluded());
    EXPECT_EQ(fake->GetDataTypeNoODBC(), 0);
    CTableDDLGenerator::FakeColumnDescription copy(fake);
    EXPECT_STREQ(copy.GetTypeName(), "DATE");
    EXPECT_EQ(static_cast<const IColumnDescription&>(copy).GetColumnInfo(), info);
}

} // namespace
} // namespace ddltest
