// The built-in stylesheets: every one compiles once the registry has
// inlined its imports, and the DDL sheets write what each source dialect
// expects.
#include "queries/testing/StylesheetHarness.h"

#include <gtest/gtest.h>

using morvane::testing::StylesheetHarness;

TEST(Stylesheets, AllNineteenCompileWithTheirImportsResolved)
{
    StylesheetHarness h;
    for (unsigned int id = 1; id <= 19; ++id)
        EXPECT_EQ(h.CompileError(id), "") << "stylesheet " << id;
    // The DDL script carries each of its parts once.
    const std::string script = h.registry.getResource(9);
    for (const char* name : {"<xslt:template name=\"SqlLiteralText\"", "<xslt:template match=\"PrimaryKey\"", "<xslt:template match=\"Index\"",
                             "<xslt:template name=\"ColumnLine\"", "<xslt:variable name=\"sourceDB\""}) {
        const auto first = script.find(name);
        ASSERT_NE(first, std::string::npos) << name;
        EXPECT_EQ(script.find(name, first + 1), std::string::npos) << name;
    }
    EXPECT_EQ(h.registry.getResourceName(10), "MakeDepend\\templates.xslt");
}

namespace {

const char* kOrders = R"xml(<DatabaseInfo><Tables>
<Table schema="Shop" name="orders" id="1">
  <Columns>
    <Column name="no" id="11" default="nextval('shop.order_no'::regclass)"><DataType name="int4" completeName="integer"/></Column>
    <Column name="note" id="12"><DataType name="varchar" completeName="varchar(200)"/></Column>
    <Column name="secret" id="13"><DataType name="text" completeName="text"/></Column>
    <Column name="USER_ID" id="14"><DataType name="int4" completeName="integer"/></Column>
  </Columns>
  <SqlScripts>
    <PrimaryKey name="orders_pkey" schema="Shop" object="orders" id="2"><REFERENCE column="no"/></PrimaryKey>
    <ForeignKey fk_name="fk_customer" fk_schema="Shop" fk_table="orders" ref_schema="Shop" ref_table="customer" delete="CASCADE" update="NO ACTION">
      <REFERENCE column="USER_ID" ref_column="id"/></ForeignKey>
    <UniqueConstraint name="orders_note_key" schema="Shop" object="orders"><REFERENCE column="note"/></UniqueConstraint>
    <CheckConstraint name="note_short" schema="Shop" object="orders" clause="length(note) &lt; 100"/>
    <CheckConstraint name="note_set" schema="Shop" object="orders" clause="note IS NOT NULL"/>
    <Index name="orders_note_idx" schema="Shop" object="orders" idx_schema="Shop" unique="no"><ON name="note" order="DESC"/></Index>
    <Comment schema="Shop" object="orders" column="" clause="It''s here"/>
    <DropTable schema="Shop" table="orders"/>
  </SqlScripts>
</Table></Tables></DatabaseInfo>)xml";

} // namespace

TEST(Stylesheets, PostgresTableScript)
{
    StylesheetHarness h;
    h.columnOptions["12"]["Nullable"] = "1";
    h.settings["EXCLUDED_COLUMNS"] = "secret, ID";
    h.objectOptions["13"]["Exclude"] = "1";
    const std::string ddl = h.Run(9, kOrders);
    EXPECT_EQ(ddl,
              "\nCREATE TABLE \"Shop\".orders\n(\n"
              "  no integer DEFAULT nextval('shop.order_no'::regclass) NOT NULL,\n"
              "  note varchar(200) NOT NULL,\n"
              "-- This column is excluded: secret text,\n"
              "  \"USER_ID\" integer\n"
              ")\n;\n"
              "ALTER TABLE \"Shop\".orders ADD  CONSTRAINT orders_pkey\n PRIMARY KEY (no);\n"
              "ALTER TABLE \"Shop\".orders ADD  CONSTRAINT fk_customer \n FOREIGN KEY (\"USER_ID\")\n"
              "REFERENCES \"Shop\".customer (id)   ON DELETE CASCADE  ON UPDATE NO ACTION;\n\n"
              "ALTER TABLE \"Shop\".orders ADD CONSTRAINT orders_note_key UNIQUE (note);\n\n"
              "ALTER TABLE \"Shop\".orders ADD CONSTRAINT note_short\n    CHECK (length(note) < 100) ;\n\n"
              "CREATE  INDEX \"Shop\".orders_note_idx ON \"Shop\".orders\n(note);\n\n"
              "COMMENT ON TABLE \"Shop\".orders IS 'It''s here';\n\n"
              "DROP TABLE \"Shop\".orders;\n");
}
