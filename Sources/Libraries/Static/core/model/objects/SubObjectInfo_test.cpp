/*
 * Checks the table sub-objects through two kinds, a foreign key and an index, which differ in the
 * code they give when data-type info is missing. Names and values go in as two parallel lists and
 * come out as one escaped Row element; the remaining cases cover data types, name getters and
 * casts.
 */
#include "objects/SubObjectInfo.h"

#include "objects/DataTypeInfo.h"
#include "optionhost/ModelOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using ForeignKey = CForeignKeyInfoT<CDataTypeInfo>;
using Index = CIndexesInfoT<CDataTypeInfo>;

std::string Body(IVQDBExecuteDatabaseInfo& item)
{
    Vqe::U8CString body;
    EXPECT_EQ(item.get_XmlBody(body), 0);
    return body.str();
}

TEST(SubObjectInfo, BodyIsTheRowWithItsNamesAndValuesEscaped)
{
    auto item = std::make_shared<Index>();
    // Without column names nothing is added between the opening "<Row " and the closing "/>", so
    // values alone would not show up either.
    EXPECT_EQ(Body(*item), "<Row />");
    item->set_ColumnNames({Vqe::U8CString("index_name"), Vqe::U8CString("filter_condition")});
    // The blanks around the first value have to survive, since get_XmlBody writes the row
    // untrimmed.
    item->set_ColumnList({Vqe::U8CString("  ix \"a\" "), Vqe::U8CString("a < 1 & b > 'x'")});
    EXPECT_EQ(Body(*item),
              "<Row index_name=\"  ix &quot;a&quot; \" filter_condition=\"a &lt; 1 &amp; b &gt; &apos;x&apos;\" />");
    // Names and values stand in result order; a copy onto itself keeps them.
    std::list<Vqe::U8CString> names;
    item->get_ColumnNames(names);
    item->set_ColumnNames(names);
    std::deque<Vqe::U8CString> values;
    item->get_ColumnList(values);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].str(), "a < 1 & b > 'x'");
}

// The blanks an XML reader would turn into spaces in an attribute come as
// character references; every other byte as it is.
TEST(SubObjectInfo, BodyKeepsTabsAndLineBreaksOfAValue)
{
    auto item = std::make_shared<Index>();
    item->set_ColumnNames({Vqe::U8CString("comments")});
    const struct {
        const char* value;
        const char* written;
    } cases[] = {
        {"a\r\nb", "a&#xD;&#xA;b"},
        {"c\rd", "c&#xD;d"},
        {"e\nf", "e&#xA;f"},
        {"g\th", "g&#x9;h"},
        {"\r\n\r\n", "&#xD;&#xA;&#xD;&#xA;"},
        {"back\\slash \"q\" \xC3\xA9", "back\\slash &quot;q&quot; \xC3\xA9"},
    };
    for (const auto& c : cases) {
        item->set_ColumnList({Vqe::U8CString(c.value)});
        EXPECT_EQ(Body(*item), std::string("<Row comments=\"") + c.written + "\" />") << c.value;
    }
}

TEST(SubObjectInfo, DataTypeDefaultIsMadeOnceAndForeignKeysSayWhenTheyHaveNone)
{
    auto key = std::make_shared<ForeignKey>();
    auto index = std::make_shared<Index>();
    std::shared_ptr<IVQDBDataTypeInfo> type, kept = std::make_shared<CDataTypeInfo>();
    // Preset to a known object, so the checks can tell an argument left alone from one set to
    // null. Both kinds leave it alone; only the code differs, -1 against 0.
    type = kept;
    EXPECT_EQ(key->get_DataTypeInfo(type), -1);
    EXPECT_EQ(type, kept);
    EXPECT_EQ(index->get_DataTypeInfo(type), 0);
    EXPECT_EQ(type, kept);

    std::shared_ptr<IVQDBDataTypeInfo> first, second;
    // Unlike get_DataTypeInfo, this call creates a default when there is none and keeps it, hence
    // the same object the second time.
    EXPECT_EQ(index->get_DataType(first), 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(index->get_DataType(second), 0);
    EXPECT_EQ(first, second);

    auto other = std::make_shared<CDataTypeInfo>();
    // Null is ignored with a 0, so it cannot be used to remove a data type.
    EXPECT_EQ(key->set_DataTypeInfo(nullptr), 0);
    EXPECT_EQ(key->set_DataTypeInfo(other), 0);
    EXPECT_EQ(key->get_DataTypeInfo(type), 0);
    EXPECT_EQ(type, other);
    // With info already set, get_DataType hands that out and makes no default.
    EXPECT_EQ(key->get_DataType(type), 0);
    EXPECT_EQ(type, other);
}

TEST(SubObjectInfo, NamesFollowTheCallerBufferRule)
{
    auto key = std::make_shared<ForeignKey>();
    key->set_SchemaName("sales");
    // A null name leaves the earlier one in place, as the last check shows.
    key->set_SchemaName(nullptr);
    key->set_ObjectName("ORDERS");
    char buffer[4] = {'x', 'x', 'x', 'x'};
    unsigned long length = 0;
    // Four bytes hold three of the six letters and the NUL, and the length reports the 3 bytes
    // delivered, not the full 6. Only the query with size 0 gives 6.
    EXPECT_EQ(key->get_ObjectName(buffer, sizeof buffer, &length), 0);
    EXPECT_STREQ(buffer, "ORD");
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(key->get_ObjectName(nullptr, 0, &length), 0);
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(key->get_ObjectName(buffer, sizeof buffer, nullptr), -1);
    EXPECT_EQ(key->get_SchemaName().str(), "sales");
}

TEST(SubObjectInfo, CastNeedsALivingOwner)
{
    Index unowned;
    EXPECT_FALSE(unowned.cast<IVQDBExecuteDatabaseInfo>());
    auto owned = std::make_shared<Index>();
    EXPECT_TRUE(owned->cast<IVQDBExecuteDatabaseInfo>());
    // An owner alone is not enough: the object must also implement the interface asked for.
    EXPECT_FALSE(owned->cast<IVQDBTableInfo>());
}

} // namespace
