// The dependency rules over small DatabaseInfo documents: what they order,
// exclude and add for the target.
#include "queries/testing/StylesheetHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using morvane::testing::StylesheetHarness;
using Dependency = StylesheetHarness::Dependency;

namespace {

const char* kShop = R"xml(<DatabaseInfo><Tables>
<Table schema="s" name="customer" id="1">
  <Columns>
    <Column name="ID" id="11"><DataType name="varchar" id="111"/></Column>
    <Column name="USER_ID" id="12"><DataType name="int"/></Column>
  </Columns>
  <SqlScripts>
    <PrimaryKey name="pk_c" id="13"><REFERENCE column="ID"/></PrimaryKey>
    <Index name="ix_pk" unique="yes" id="14"><ON name="ID"/></Index>
    <TableData id="15"/>
  </SqlScripts>
</Table>
<Table schema="s" name="orders" id="2">
  <Columns>
    <Column name="no" id="21"><DataType name="int"/></Column>
    <Column name="customer_id" id="22"><DataType name="varchar"/></Column>
  </Columns>
  <SqlScripts>
    <PrimaryKey name="pk_o" id="23"><REFERENCE column="no"/></PrimaryKey>
    <ForeignKey fk_name="fk_c" id="24" fk_schema="s" fk_table="orders" ref_schema="s" ref_table="customer">
      <REFERENCE column="customer_id" ref_column="ID"/></ForeignKey>
    <CheckConstraint name="ck" id="25" clause="no &gt; 0"/>
    <Index name="ix_note" unique="no" id="26"><ON name="no" order="ASC"/></Index>
    <TableData id="27"/>
  </SqlScripts>
</Table></Tables></DatabaseInfo>)xml";

bool Has(const StylesheetHarness& h, const Dependency& d)
{
    return std::find(h.depends.begin(), h.depends.end(), d) != h.depends.end();
}

int CreatedNamed(const StylesheetHarness& h, const std::string& kind, const std::string& name)
{
    for (const auto& [id, o] : h.created)
        if (o.kind == kind && o.attributes.count("name") && o.attributes.at("name") == name)
            return id;
    return -1;
}

} // namespace

TEST(DependencyRules, ExcludedColumnsMatchWholeNamesOnly)
{
    StylesheetHarness h;
    h.settings["EXCLUDED_COLUMNS"] = "ID, note";
    h.Run(10, kShop);
    EXPECT_EQ(h.objectOptions["11"]["Exclude"], "1");
    EXPECT_EQ(h.objectOptions["12"]["Exclude"], "0");  // USER_ID stays
    EXPECT_EQ(h.objectOptions["21"]["Exclude"], "0");
    EXPECT_EQ(h.objectOptions["1"]["Exclude"], "0");   // a column is left, so the table stays
    // Every element with an id was saved and marked done.
    EXPECT_EQ(h.saved.size(), 15u);
    EXPECT_EQ(h.objectOptions["24"]["NeedDepend"], "0");
}

TEST(DependencyRules, OrderOfKeysIndexesAndData)
{
    StylesheetHarness h;
    h.settings["IMPORT_ORDER"] = "1";
    h.settings["PK_UNIQUE_INDEXES"] = "0";
    h.settings["GENERATE_DROP_TABLE"] = "1";
    h.Run(10, kShop);
    EXPECT_TRUE(Has(h, {"24", "2", "0"}));   // the key on its table
    EXPECT_TRUE(Has(h, {"24", "1", "0"}));   // and on the referenced table
    EXPECT_TRUE(Has(h, {"2", "1", "1"}));
    EXPECT_TRUE(Has(h, {"24", "13", "0"}));  // on the referenced primary key
    EXPECT_TRUE(Has(h, {"24", "15", "0"}));  // and its data
    EXPECT_TRUE(Has(h, {"25", "23", "2"}));
    EXPECT_TRUE(Has(h, {"26", "27", "2"}));  // indexes after the data
    EXPECT_TRUE(Has(h, {"24", "27", "3"}));  // IMPORT_ORDER 1: constraints after the data
    EXPECT_TRUE(Has(h, {"23", "27", "1"}));
    // A unique index on exactly the primary-key columns is left out.
    EXPECT_EQ(h.objectOptions["14"]["Exclude"], "1");
    EXPECT_EQ(h.columnOptions["11"]["Nullable"], "0");
    // Drop statements for both tables, the tables after them.
    int drops = 0;
    for (const auto& [id, o] : h.created)
        drops += o.kind == "DropTable";
    EXPECT_EQ(drops, 2);
    EXPECT_EQ(h.objectOptions["22"]["CHAR_COL_WITH_FK"], "Yes");
}

TEST(DependencyRules, IngresTargetGetsSupportingIndexesTheMySqlFamilyMakesItsOwn)
{
    // Neither side of the key has an index on its columns.
    std::string doc = kShop;
    const std::string index = "<Index name=\"ix_pk\" unique=\"yes\" id=\"14\"><ON name=\"ID\"/></Index>";
    doc.erase(doc.find(index), index.size());
    {
        StylesheetHarness ingres;
        ingres.destDB = "INGRES";
        ingres.Run(10, doc);
        const int own = CreatedNamed(ingres, "Index", "fk_cIdx");
        const int referenced = CreatedNamed(ingres, "Index", "fk_cIdx2");
        ASSERT_NE(own, -1);
        ASSERT_NE(referenced, -1);
        EXPECT_EQ(ingres.created[own].table, 2);
        EXPECT_EQ(ingres.created[referenced].table, 1);
        EXPECT_TRUE(Has(ingres, {"24", std::to_string(own), "0"}));
        EXPECT_TRUE(Has(ingres, {"24", std::to_string(referenced), "0"}));
    }

    // MariaDB and MySQL index a foreign key's columns themselves when the
    // key is added, and its referenced columns are a key already: an index
    // of the run would be one more, and come back as an index of its own.
    StylesheetHarness h;
    h.destDB = "MySQL";
    h.settings["GENERATE_DROP_INDEX"] = "1";
    h.settings["NOT_GENERATE_INDEX"] = "1";
    h.Run(10, doc);
    EXPECT_EQ(CreatedNamed(h, "Index", "fk_cIdx"), -1);
    EXPECT_EQ(CreatedNamed(h, "Index", "fk_cIdx2"), -1);
    // NOT_GENERATE_INDEX excludes the index but its drop statement stays.
    EXPECT_EQ(h.objectOptions["26"]["Exclude"], "1");
    bool dropped = false;
    for (const auto& [id, o] : h.created)
        dropped = dropped || (o.kind == "DropIndex" && o.attributes.at("index") == "ix_note");
    EXPECT_TRUE(dropped);
    // Types follow the referenced column.
    EXPECT_EQ(h.datatypeLinks, (std::vector<std::pair<std::string, std::string> >{{"11", "22"}}));
}
