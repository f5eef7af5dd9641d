/*
 * Checks the column's getters against fields written directly, as column-creating code does. The
 * cases cover the defaults of a new column, the split between the owning table's names and the
 * base's names, the sharing of the data type, the buffer rule of the text getters and the weak
 * link to the database. Read serves the plain text checks, while the buffer test calls the getters
 * itself to vary size and pointers.
 */
#include "objects/ColumnInfo.h"

#include "optionhost/ModelOptions.h"
#include "testing/FakeSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Takes the getter as a member pointer and calls it virtually through the interface. Values must
// fit 64 bytes with the terminator, or the text comes back cut.
std::string Read(int (IVQDBColumnInfo::*getter)(char*, unsigned long, unsigned long*), IVQDBColumnInfo& c)
{
    char buffer[64];
    unsigned long length = 0;
    EXPECT_EQ((c.*getter)(buffer, sizeof buffer, &length), 0);
    return buffer;
}

// Walks one column through its states, so the order of the steps matters: the option is visible
// only until m_ColumnName is set.
TEST(ColumnInfo, NewColumn)
{
    auto column = std::make_shared<CColumnInfoBase>();
    EXPECT_EQ(Read(&IVQDBColumnInfo::get_ColumnName, *column), "");
    VQDBModelOptions::SetText(column.get(), "ColumnName", "FROM_OPTION");
    EXPECT_EQ(Read(&IVQDBColumnInfo::get_ColumnName, *column), "FROM_OPTION");
    column->m_ColumnName = "OWN";
    EXPECT_EQ(Read(&IVQDBColumnInfo::get_ColumnName, *column), "OWN");
    column->set_ColumnName(nullptr);
    EXPECT_EQ(Read(&IVQDBColumnInfo::get_ColumnName, *column), "OWN");

    std::shared_ptr<IVQDBDataTypeInfo> type;
    // Must come before get_DataType, which stores a default type and would turn this -1 into 0.
    EXPECT_EQ(column->get_DataTypeInfo(type), -1);
    EXPECT_FALSE(type);
    ASSERT_EQ(column->get_DataType(type), 0);
    ASSERT_TRUE(type);
    long id = 0;
    EXPECT_EQ(type->get_DataType(&id), 0);
    EXPECT_EQ(id, -1);
    // A second read has to give the same object, which shows that the default was kept and not
    // built anew.
    std::shared_ptr<IVQDBDataTypeInfo> again;
    column->get_DataType(again);
    EXPECT_EQ(again, type);

    // Starts at 7 so that the 0 read back is known to have been written by the getter.
    long number = 7;
    EXPECT_EQ(column->get_ArrayExtent(nullptr), -4);
    EXPECT_EQ(column->get_Computed(&number), 0);
    EXPECT_EQ(number, 0);
}

TEST(ColumnInfo, OwningTableNamesAreTheColumnsOwn)
{
    auto column = std::make_shared<CColumnInfoBase>();
    column->m_ObjectName = "ORDERS";
    column->m_SchemaName = "SALES";
    column->set_ObjectName("T1");
    column->set_SchemaName("S1");
    // Reading through the base interface reaches the overloads without arguments, which must still
    // end in the column's overrides and not show "T1" or "S1".
    IVQDBObjectInfo& object = *column;
    EXPECT_STREQ(object.get_ObjectName().c_str(), "ORDERS");
    EXPECT_STREQ(object.get_SchemaName().c_str(), "SALES");
}

TEST(ColumnInfo, DataTypeGivenAndKept)
{
    auto column = std::make_shared<CColumnInfoBase>();
    auto type = std::make_shared<CDataTypeInfo>();
    EXPECT_EQ(column->set_DataTypeInfo(type), 0);
    std::shared_ptr<IVQDBDataTypeInfo> out;
    EXPECT_EQ(column->get_DataTypeInfo(out), 0);
    EXPECT_EQ(out.get(), static_cast<IVQDBDataTypeInfo*>(type.get()));
    // A null type reports success yet leaves the earlier one in place, as the next read shows.
    EXPECT_EQ(column->set_DataTypeInfo(nullptr), 0);
    column->get_DataType(out);
    EXPECT_EQ(out.get(), static_cast<IVQDBDataTypeInfo*>(type.get()));
}

// Pairs a field with the getter that must read it. A new text field needs a row here to be
// covered.
TEST(ColumnInfo, TextFieldsReadThroughTheAccessorRule)
{
    struct Field {
        Vqe::U8CString CColumnInfoBase::*field;
        int (IVQDBColumnInfo::*getter)(char*, unsigned long, unsigned long*);
    } fields[] = {
        {&CColumnInfoBase::m_DefaultValue, &IVQDBColumnInfo::get_DefaultValue},
        {&CColumnInfoBase::m_DefaultValueType, &IVQDBColumnInfo::get_DefaultValueType},
        {&CColumnInfoBase::m_DefaultColumnType, &IVQDBColumnInfo::get_DefaultColumnType},
        {&CColumnInfoBase::m_IdentityGenerated, &IVQDBColumnInfo::get_IdentityGenerated},
        {&CColumnInfoBase::m_IdentityCycl, &IVQDBColumnInfo::get_IdentityCycl},
        {&CColumnInfoBase::m_NestedName, &IVQDBColumnInfo::get_NestedName},
        {&CColumnInfoBase::m_TimeDimension, &IVQDBColumnInfo::get_TimeDimension},
        {&CColumnInfoBase::m_Virtual, &IVQDBColumnInfo::get_Virtual},
        {&CColumnInfoBase::m_Collation, &IVQDBColumnInfo::get_Collation},
        {&CColumnInfoBase::m_GenType, &IVQDBColumnInfo::get_GenType},
        {&CColumnInfoBase::m_GenExpression, &IVQDBColumnInfo::get_GenExpression},
        {&CColumnInfoBase::m_ComputedColumn, &IVQDBColumnInfo::get_ComputedColumn},
        {&CColumnInfoBase::m_CharacterSet, &IVQDBColumnInfo::get_CharacterSet},
        {&CColumnInfoBase::m_GeneratedAlways, &IVQDBColumnInfo::get_GeneratedAlways},
        {&CColumnInfoBase::m_IdentityGeneration, &IVQDBColumnInfo::get_IdentityGeneration},
        {&CColumnInfoBase::m_Description, &IVQDBColumnInfo::get_Description},
        {&CColumnInfoBase::m_Format, &IVQDBColumnInfo::get_Format},
        {&CColumnInfoBase::m_DisplayOrder, &IVQDBColumnInfo::get_DisplayOrder},
        {&CColumnInfoBase::m_Decimals, &IVQDBColumnInfo::get_Decimals},
        {&CColumnInfoBase::m_MaxWidth, &IVQDBColumnInfo::get_MaxWidth},
        {&CColumnInfoBase::m_ColumnName, &IVQDBColumnInfo::get_ColumnName},
    };
    // A fresh column per row has just the one field filled, so a getter wired to another field
    // would read empty text and fail.
    for (const Field& f : fields) {
        auto column = std::make_shared<CColumnInfoBase>();
        (*column).*f.field = "ABCDEFGHIJ";
        IVQDBColumnInfo& c = *column;
        char buffer[5] = "####";
        unsigned long length = 0;
        // Five bytes hold four characters and the terminator, and the length is that of the copied
        // part. With no buffer the length is the full 10, which lets a caller size its buffer
        // first.
        EXPECT_EQ((c.*f.getter)(buffer, 5, &length), 0);
        EXPECT_STREQ(buffer, "ABCD");
        EXPECT_EQ(length, 4u);
        EXPECT_EQ((c.*f.getter)(nullptr, 0, &length), 0);
        EXPECT_EQ(length, 10u);
        EXPECT_EQ((c.*f.getter)(buffer, 5, nullptr), -1);
    }
}

TEST(ColumnInfo, LinkToItsDatabaseDoesNotOwnIt)
{
    auto session = std::make_shared<VQDBTesting::FakeSession>();
    std::weak_ptr<VQDBTesting::FakeSession> watch = session;
    auto column = std::make_shared<CColumnInfoBase>(session->cast<IVQDBDatabaseInfo2>());
    EXPECT_EQ(column->GetDatabase().get(), static_cast<IVQDBDatabaseInfo2*>(session.get()));
    // Drops the only owning pointer. Had the column held the session strongly, watch would not
    // expire here.
    session.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(column->GetDatabase());
}

} // namespace
