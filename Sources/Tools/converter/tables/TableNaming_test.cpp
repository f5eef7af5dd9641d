// The driver's names of exported tables: sub-objects named by their table,
// the Progress target name, schemas left out on request, and the sub-object
// list of a table kind by kind with its child objects last.
#include "tables/testing/ExportWorld.h"

#include "dbinfoxml/testing/FakeCatalogue.h"

#include <gtest/gtest.h>

namespace {

using tablestest::ExportDriver;
using tablestest::MakeTable;

TEST(TableNaming, NamesForTheSourceAndTheTarget)
{
    ExportDriver driver;
    auto table = MakeTable("sales", "Orders");
    auto index = std::make_shared<CObjectInfoT<22, IVQDBObjectInfo>>();
    index->set_ObjectName("orders_idx");
    CVQDBOptionWrapper::SetParam(std::static_pointer_cast<IVQDBObjectInfo>(index), "Parent",
                                 std::static_pointer_cast<IVQDBObjectInfo>(table));

    EXPECT_EQ(driver.GetOutTableName(table, false, true), "sales.Orders");
    EXPECT_EQ(driver.GetOutTableName(table, true, true), "Orders");
    EXPECT_EQ(driver.GetOutTableName(table, false, false), "Orders");
    EXPECT_EQ(driver.GetOutTableName(index, false, false), "sales.Orders");  // by its table, with the schema
    EXPECT_EQ(driver.GetOutTableName(nullptr, false, true), "");
    EXPECT_EQ(driver.GetTargetTableName(table, false), "sales.Orders");
    EXPECT_EQ(driver.GetTargetTableName(index, true), "Orders");
    EXPECT_EQ(driver.GetSQLTableName("", "t", false, nullptr), "t");
    EXPECT_EQ(driver.GetObjectLogName(table), "sales.Orders");

    // A Progress table is read by its target object name, in lower case;
    // other sources ignore the option.
    CVQDBOptionWrapper::SetParam(std::static_pointer_cast<IVQDBObjectInfo>(table), "TargetObjectName",
                                 Vqe::U8CString("MyTab"));
    EXPECT_EQ(driver.GetOutTableName(table, false, true), "sales.Orders");
    driver.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_PROGRESS, -1, 11};
    EXPECT_EQ(driver.GetOutTableName(table, false, true), "sales.mytab");
}

TEST(TableNaming, SubObjectsKindByKindThenChildren)
{
    ExportDriver driver;
    auto table = MakeTable("s", "t");
    auto list = [](std::initializer_list<const char*> names, auto make) {
        auto l = std::make_shared<XmlBuilderTesting::VectorList<std::shared_ptr<IVQDBObject>>>();
        for (const char* name : names) {
            auto o = make();
            o->set_ObjectName(name);
            l->items.push_back(o);
        }
        return l;
    };
    table->members[24] = list({"fk1"}, [] { return std::make_shared<CObjectInfoT<24, IVQDBObjectInfo>>(); });
    table->members[21] = list({"pk"}, [] { return std::make_shared<CObjectInfoT<21, IVQDBObjectInfo>>(); });
    table->members[22] = list({"i1", "i2"}, [] { return std::make_shared<CObjectInfoT<22, IVQDBObjectInfo>>(); });
    std::string names;
    for (const auto& member : driver.CreateTableObjectList(table))
        names += member->get_ObjectName().str() + " ";
    EXPECT_EQ(names, "pk i1 i2 fk1 ");
    EXPECT_TRUE(driver.CreateTableObjectList(nullptr).empty());
}

} // namespace
