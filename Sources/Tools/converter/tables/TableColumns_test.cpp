// A table's columns rebuilt from the rows its query describes (custom
// SELECT runs): the columns of the description in order replace the
// session's cached list, each typed as the driver describes it, with its
// scale, when the model does not know its type.
#include "tables/TablesExporter.h"
#include "tables/testing/ExportWorld.h"

#include "dbinfoxml/testing/FakeCatalogue.h"
#include "objects/ColumnInfo.h"
#include "objects/DataTypeInfo.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

namespace {

std::string ColumnName(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    auto column = std::dynamic_pointer_cast<IVQDBColumnInfo>(object);
    char buffer[256] = {0};
    unsigned long length = 0;
    if (!column || column->get_ColumnName(buffer, sizeof buffer, &length) != 0)
        return "?";
    return buffer;
}

// Keeps the column lists the cache is given, by table.
class CachingSession : public VQDBTesting::FakeSession {
public:
    int AddObjectsToCache(long kind, const char*, const char* schema, const char* name, VQDBObjectListPtr list) override
    {
        std::string names;
        std::shared_ptr<IVQDBObject> item;
        list->Reset();
        while (list->get_Next(item) == 0) {
            auto object = std::dynamic_pointer_cast<IVQDBObjectInfo>(item);
            names += (names.empty() ? "" : ",") + (object ? ColumnName(object) : std::string("?"));
        }
        cached.push_back(std::to_string(kind) + " " + schema + "." + name + ": " + names);
        return 0;
    }
    std::vector<std::string> cached;
};

class Described : public IColumnDescription {
public:
    Described(std::string name, std::string type, short odbcType, long size, std::shared_ptr<IVQDBColumnInfo> info)
        : name_(std::move(name)), type_(std::move(type)), odbcType_(odbcType), size_(size), info_(std::move(info))
    {
    }
    const char* GetColName() const override { return name_.c_str(); }
    const char* GetTypeName() const override { return type_.c_str(); }
    short GetDataType() const override { return odbcType_; }
    std::shared_ptr<IVQDBColumnInfo> GetColumnInfo() const override { return info_; }
    bool IsExcluded() const override { return false; }
    bool IsLongData() const override { return false; }
    int GetLOBType() const override { return 1; }
    long GetMaxDataLen() const override { return size_; }
    long GetDisplaySize() const override { return size_; }
    long GetColSize() const override { return size_; }
    short GetDataTypeNoODBC() const override { return 0; }
    short GetNullable() const override { return 1; }
    bool IsDefinesPrimaryKey() const override { return false; }
    bool IsConvert(CONVERT_TYPE) const override { return true; }

private:
    std::string name_, type_;
    short odbcType_;
    long size_;
    std::shared_ptr<IVQDBColumnInfo> info_;
};

class Column : public CColumnInfoBase {};

std::shared_ptr<Column> MakeColumn(const std::string& name)
{
    auto column = std::make_shared<Column>();
    std::string text = name;
    column->set_ColumnName(text.data());
    return column;
}

struct TypeOf {
    std::string name;
    long size = -1;   // the length, or the precision of a type with a scale
    long scale = -1;  // -1 when none is known
};

TypeOf Type(const std::shared_ptr<IVQDBColumnInfo>& column)
{
    TypeOf out;
    std::shared_ptr<IVQDBDataTypeInfo> info;
    if (column->get_DataTypeInfo(info) != 0 || !info)
        return out;
    auto type = std::dynamic_pointer_cast<CDataTypeInfo>(info);
    if (!type)
        return out;
    out.name = type->m_TypeName.str();
    if (type->m_SizeKnown)
        out.size = static_cast<long>(type->m_Size);
    if (type->m_MaxScaleKnown)
        out.scale = static_cast<long>(type->m_MaxScale);
    return out;
}

class TableColumns : public ::testing::Test {
protected:
    void SetUp() override
    {
        session->version = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15};
        driver.m_spDatabaseSession = session;
        driver.m_inSourceDB = session->version;
        exporter = std::make_shared<tablestest::RecordingExporter>();
        tables = std::make_shared<CTablesExporter>(&driver, exporter);
        table = tablestest::MakeTable("sales", "orders2");
        // The cached list holds the source table's columns.
        auto old = std::make_shared<XmlBuilderTesting::VectorList<std::shared_ptr<IVQDBObject>>>();
        old->items.push_back(MakeColumn("dropped"));
        table->members[17] = old;
    }

    tablestest::ExportDriver driver;
    std::shared_ptr<CachingSession> session = std::make_shared<CachingSession>();
    std::shared_ptr<tablestest::RecordingExporter> exporter;
    std::shared_ptr<CTablesExporter> tables;
    std::shared_ptr<tablestest::Table> table;
};

TEST_F(TableColumns, TheDescribedColumnsReplaceTheCachedOnesInOrder)
{
    auto id = MakeColumn("id");
    auto price = std::make_shared<Column>();  // a query's own column: no name yet
    CVQDBOptionWrapper::SetParam(std::static_pointer_cast<IVQDBObjectInfo>(price), "DecimalDigits", 2L);
    auto note = MakeColumn("note");
    exporter->columns = {std::make_shared<Described>("id", "int4", SQL_INTEGER, 10, id),
                         std::make_shared<Described>("price", "numeric", SQL_NUMERIC, 8, price),
                         std::make_shared<Described>("lost", "text", SQL_VARCHAR, 10, nullptr),
                         std::make_shared<Described>("note", "text", SQL_LONGVARCHAR, 8190, note)};
    tables->SetTableColumns(table);

    // The column without a model column is left out; the others stand in
    // the cache in the order of the description.
    const std::vector<std::string> expected{"17 sales.orders2: id,price,note"};
    EXPECT_EQ(session->cached, expected);
    EXPECT_EQ(ColumnName(price), "price");
    // Each got the type the driver describes; the numeric keeps its scale.
    const TypeOf priceType = Type(price);
    EXPECT_FALSE(priceType.name.empty());
    EXPECT_EQ(priceType.size, 8);
    EXPECT_EQ(priceType.scale, 2);
    EXPECT_EQ(Type(note).size, 8190);
    EXPECT_EQ(Type(note).scale, 0);
    EXPECT_FALSE(Type(id).name.empty());
}

TEST_F(TableColumns, AKnownTypeIsKept)
{
    auto id = MakeColumn("id");
    auto known = std::make_shared<CDataTypeInfo>();
    known->m_DataType = 35;
    known->set_TypeName("BIGINT");
    known->set_Length(19);
    id->set_DataTypeInfo(known);
    exporter->columns = {std::make_shared<Described>("id", "int4", SQL_INTEGER, 10, id)};
    tables->SetTableColumns(table);
    EXPECT_EQ(Type(id).name, "BIGINT");
    EXPECT_EQ(Type(id).size, 19);
}

TEST_F(TableColumns, AProgressCharacterColumnOfTheOldDriverTakesTheDescribedLength)
{
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_PROGRESS, -1, 11};
    CVQDBOptionWrapper::SetParam(std::static_pointer_cast<IVQDBDatabaseSession>(session), "OLD_OPENLINK",
                                 Vqe::U8CString("1"));
    auto name = MakeColumn("name");
    auto known = std::make_shared<CDataTypeInfo>();
    known->m_DataType = 1;
    known->set_TypeName("CHARACTER");
    known->set_Length(8);
    name->set_DataTypeInfo(known);
    exporter->columns = {std::make_shared<Described>("name", "character", SQL_CHAR, 30, name)};
    tables->SetTableColumns(table);
    EXPECT_EQ(Type(name).name, "CHARACTER");
    EXPECT_EQ(Type(name).size, 30);
}

TEST_F(TableColumns, ATableWithoutAColumnListIsLeftAlone)
{
    table->members.erase(17);
    exporter->columns = {std::make_shared<Described>("id", "int4", SQL_INTEGER, 10, MakeColumn("id"))};
    tables->SetTableColumns(table);
    EXPECT_TRUE(session->cached.empty());
    tables->SetTableColumns(nullptr);
    EXPECT_TRUE(session->cached.empty());
}

} // namespace
