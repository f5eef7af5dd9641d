// Per-DBMS rules of the table, column and data-type writers.
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"

#include "access/CVQDBOptionWrapper.h"
#include "datatypes/DataTypeLookups.h"
#include "dbinfoxml/testing/FakeCatalogue.h"
#include "objects/ColumnInfo.h"
#include "objects/DataTypeInfo.h"
#include "optionhost/ModelOptions.h"

#include <gtest/gtest.h>

using namespace XmlBuilderTesting;

namespace {

// Makes a table with only the names given here. Its XML attributes are cleared because the tests
// below compare the head of the element letter for letter, and an attribute left over would change
// that text.
std::shared_ptr<FakeTable> Table(const char* schema, const char* name, const char* typeName = "")
{
    auto table = std::make_shared<FakeTable>();
    table->set_SchemaName(schema);
    table->set_ObjectName(name);
    table->set_TypeName(typeName);
    table->get_XMLAttributes()->clear();
    return table;
}

// Makes a data type from two spellings: name is what the source calls the type, neutral is looked
// up to give the numeric type code. The size is marked as known, so writers may use it.
std::shared_ptr<CDataTypeInfo> Type(const char* name, const char* neutral, long size)
{
    auto type = std::make_shared<CDataTypeInfo>();
    type->get_XMLAttributes()->clear();
    type->m_TypeName = name;
    type->m_DataType = VQDB::GetVQDBDataType(Vqe::U8CString(neutral));
    type->m_Size = size;
    type->m_SizeKnown = true;
    return type;
}

// Makes a varchar column of size 10 that names its own schema and table. The two owner names
// matter, since some DBMS have their columns filtered by them.
std::shared_ptr<CColumnInfoBase> Column(const char* schema, const char* table, const char* name)
{
    auto column = std::make_shared<CColumnInfoBase>();
    column->get_XMLAttributes()->clear();
    column->m_SchemaName = schema;
    column->m_ObjectName = table;
    column->m_ColumnName = name;
    column->m_DataType = Type("varchar", "VARCHAR", 10);
    return column;
}

// Uses a new builder for each call, so whatever carries over from one call to the next is not held
// in the builder object. The status of GetTable is dropped; tests that need it call the builder
// themselves.
std::string TableXml(std::shared_ptr<FakeCatalogueSession> session, std::shared_ptr<FakeTable> table, bool namesOnly = false)
{
    CXMLDatabaseInfoBuilder builder(session);
    Vqe::U8CString out;
    builder.GetTable(table, out, namesOnly);
    return out.str();
}

TEST(TableElement, HeadAttributesAndNamesOnlyForm)
{
    auto session = std::make_shared<FakeCatalogueSession>();
    session->version = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0};
    auto table = Table("s", "t");
    // A column is on offer, yet the names-only form must close the element straight after its
    // head. The two blanks before schema belong to the expected text, with or without attributes
    // in front of them.
    table->items[17] = {Column("s", "t", "c")};
    EXPECT_EQ(TableXml(session, table, true), "<Table  schema=\"s\" name=\"t\"></Table>");
    // The attributes are set as b, then a, and expected as a, then b, so their order does not
    // follow insertion. The carriage return and each line feed become character references of
    // their own. NeedDepend is expected here but not in the check above, where the table had no
    // attributes.
    table->Set_XMLAttributes_attrib("b", "2");
    table->Set_XMLAttributes_attrib("a", "x\r\ny\nz");
    EXPECT_EQ(TableXml(session, table, true), "<Table NeedDepend=\"1\" a=\"x&#xD;&#xA;y&#xA;z\" b=\"2\"  schema=\"s\" name=\"t\"></Table>");
}

TEST(TableElement, InterBaseTablesCarryTheLastTypeName)
{
    auto session = std::make_shared<FakeCatalogueSession>();
    session->version = DB_VERSION_INFO{VQDB_DB_INTERBASE, -1, 7, 0};
    // The order of these three calls matters. A has no type name and nothing is remembered yet, so
    // the value is empty; B brings EXTERNAL; C has none of its own and gets EXTERNAL from B,
    // although a new builder writes it.
    EXPECT_NE(TableXml(session, Table("", "A"), true).find(" typeName=\"\">"), std::string::npos);
    EXPECT_NE(TableXml(session, Table("", "B", "EXTERNAL"), true).find(" typeName=\"EXTERNAL\">"), std::string::npos);
    EXPECT_NE(TableXml(session, Table("", "C"), true).find(" typeName=\"EXTERNAL\">"), std::string::npos);
    // Another DBMS gets no typeName attribute even when the table has a type name of its own.
    session->version = DB_VERSION_INFO{VQDB_DB_DB2, 0, 11, 5};
    EXPECT_EQ(TableXml(session, Table("", "D", "X"), true).find("typeName"), std::string::npos);
}

TEST(TableElement, SqlServerTemporalTablesFromVersion13)
{
    auto session = std::make_shared<FakeCatalogueSession>();
    // The row the fake session gives as its answer. Its TAB_NAME is T while the table asked for is
    // O'T, and the attributes are still expected, so the writer does not depend on the two names
    // matching.
    session->answer = "<Row SCHEMA_NAME=\"dbo\" TAB_NAME=\"T\" temporal_type=\"SYSTEM_VERSIONED_TEMPORAL_TABLE\" "
                      "history_table=\"THistory\"/>";
    session->version = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 12, 0};
    EXPECT_EQ(TableXml(session, Table("dbo", "O'T"), true).find("temporal_type"), std::string::npos);
    // Below version 13 the catalogue must not even be asked: an empty query list shows more than
    // the missing attribute does.
    EXPECT_TRUE(session->queries.empty());
    session->version = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 13, 0};
    EXPECT_NE(TableXml(session, Table("dbo", "O'T"), true)
                  .find("name=\"O&apos;T\" temporal_type=\"SYSTEM_VERSIONED_TEMPORAL_TABLE\" history_table=\"THistory\">"),
              std::string::npos);
    // Exactly one query, from the version 13 call. The quote in O'T is doubled inside the SQL
    // literal, while the XML above carries it as an entity, so the two escapings must be kept
    // apart.
    ASSERT_EQ(session->queries.size(), 1u);
    EXPECT_NE(session->queries[0].find("'O''T'"), std::string::npos);
    // A table reported as not temporal gets no attribute at all, rather than one that says so.
    session->answer = "<Row temporal_type=\"NON_TEMPORAL_TABLE\" history_table=\"\"/>";
    EXPECT_EQ(TableXml(session, Table("dbo", "T"), true).find("temporal_type"), std::string::npos);
}

TEST(TableElement, CatalogueDbmsFiltersColumnsAndHandsKeysBack)
{
    // The catalogue flag is the expected behaviour: true for Oracle, where columns are filtered by
    // owner and the key list is handed back, false for Access, where neither happens.
    struct Case {
        DB_VERSION_INFO version;
        bool catalogue;
    };
    for (const Case& c : {Case{DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0}, true},
                          Case{DB_VERSION_INFO{VQDB_DB_ACCESS, -1, 12, 0}, false}}) {
        auto session = std::make_shared<FakeCatalogueSession>();
        session->version = c.version;
        auto table = Table("s", "t");
        // One column of s.t, one of s.other and one with no owner names. The filter may drop only
        // the second: a column with empty names cannot be matched against the table and is kept.
        table->items[17] = {Column("s", "t", "mine"), Column("s", "other", "foreign"), Column("", "", "unnamed")};
        auto key = std::make_shared<FakeCatalogueRow>();
        key->set_SchemaName("s");
        key->set_ObjectName("t");
        key->body = "<PrimaryKey name=\"PK\"/>";
        table->items[21] = {key};
        std::string xml = TableXml(session, table);
        EXPECT_NE(xml.find("name=\"mine\""), std::string::npos);
        EXPECT_NE(xml.find("name=\"unnamed\""), std::string::npos);
        // Compares two truth values: for Oracle the foreign column must be absent, for Access it
        // must be present.
        EXPECT_EQ(xml.find("name=\"foreign\"") == std::string::npos, c.catalogue) << xml;
        // The element is empty in both cases although the table holds a key row under 21. Only the
        // Oracle case must also record 21 in handedBack.
        EXPECT_NE(xml.find("<PrimaryKeys></PrimaryKeys>"), std::string::npos);
        EXPECT_EQ(table->handedBack.count(21) == 1, c.catalogue);
        unsigned long count = 0;
        CVQDBOptionWrapper::GetOptSetParam<unsigned long>(table.get(), "COLUMN_COUNT", count);
        // The count is 3 in both cases, so it covers what the list held and not what was written:
        // for Oracle only two of the three columns reach the XML.
        EXPECT_EQ(count, 3u);
    }
}

TEST(TableElement, CommentsOptionAndFailedGroups)
{
    auto session = std::make_shared<FakeCatalogueSession>();
    session->version = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
    auto table = Table("s", "t");
    // Two lists that cannot be read: 300 means there is nothing to list, a negative status is a
    // failure. Either way the group's element is still opened and closed, so readers of the
    // document find an empty group and not a missing one.
    table->statuses[17] = 300;
    table->statuses[26] = -2;
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(session.get(), "CONVERT_COMMENTS", "no");
    CXMLDatabaseInfoBuilder builder(session);
    Vqe::U8CString out;
    builder.GetTable(table, out, false);
    EXPECT_NE(out.str().find("<Columns></Columns><Partitions></Partitions>"), std::string::npos) << out.c_str();
    EXPECT_EQ(out.str().find("<Comments>"), std::string::npos);
}

TEST(ColumnElement, DbmsSpecificAttributes)
{
    auto session = std::make_shared<FakeCatalogueSession>();
    session->version = DB_VERSION_INFO{VQDB_DB_MySQL, -1, 8, 0};
    auto table = Table("s", "t");
    auto column = Column("s", "t", "kind");
    // On MySQL the complete name is taken from this field, not from the varchar data type that the
    // column also has.
    column->m_DefaultValueType = "enum('a','b')";
    // This value suppresses the generated_always attribute, whereas the identity generation below
    // is written, in upper case.
    column->m_GeneratedAlways = "not_applicable";
    column->m_IdentityGeneration = "always";
    column->m_CharacterSet = "utf8mb4";
    // The written value starts with a blank and the words COMPUTED BY, and the expression after
    // them is escaped for XML.
    column->m_ComputedColumn = "a < \"b\"";
    CXMLDatabaseInfoBuilder builder(session);
    Vqe::U8CString out;
    builder.GetTableColumn(column, table, out);
    std::string xml = out.str();
    EXPECT_NE(xml.find("completeName=\"enum(&apos;a&apos;,&apos;b&apos;)\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("generated_always"), std::string::npos);
    EXPECT_NE(xml.find(" identity_generation=\"ALWAYS\""), std::string::npos);
    EXPECT_NE(xml.find(" character_set=\"utf8mb4\""), std::string::npos);
    EXPECT_NE(xml.find(" computed_column=\" COMPUTED BY a &lt; &quot;b&quot;\""), std::string::npos);

    session->version = DB_VERSION_INFO{VQDB_DB_PROGRESS, -1, 11, 0};
    CXMLDatabaseInfoBuilder progress(session);
    // Progress has its own spelling: the single quotes around the default become double quotes,
    // and a line feed in the description becomes a backslash and the letter n instead of a
    // character reference.
    column->m_DefaultValue = "'0'";
    column->m_Description = "line\none";
    progress.GetTableColumn(column, table, out);
    EXPECT_NE(out.str().find(" Description=\"&quot;line\\none&quot;\" Initial=\"&quot;0&quot;\""), std::string::npos)
        << out.c_str();
}

TEST(DataTypeElement, SizeFormsCaseAndArrayType)
{
    DB_VERSION_INFO oracle{VQDB_DB_ORA, -1, 19, 0};
    std::int64_t number = VQDB::GetVQDBDataType(Vqe::U8CString("DECIMAL"));
    // Each number is followed by its validity flag. The length is not valid and is left out;
    // precision 10 and maximum scale 2 are valid. The minimum scale is written as 0 although its
    // own flag is false, because the maximum scale is valid. The last argument, 3, keeps the name
    // in lower case.
    Vqe::U8CString xml = VQDB::FormatDataTypeInfo(nullptr, oracle, "number", number, 0, false, 10, true, 0, false, 0,
                                                  false, 2, true, false, false, false, 0, "precision,scale", 3);
    EXPECT_EQ(xml.str().rfind("<DataType name=\"number\" type=\"DECIMAL\" precision=\"10\" minScale=\"0\" maxScale=\"2\" "
                              "fixedPrecScale=\"No\" createParams=\"PRECISION,SCALE\" completeName=\"",
                              0),
              0u)
        << xml.c_str();
    // The tail is 17 characters long, including the quote that closes the attribute before it and
    // two blanks.
    EXPECT_EQ(xml.str().substr(xml.str().size() - 17), "\"  UserType=\"0\"/>");
    // The marker form takes no identifier case and gives the name in upper case. Here the unsigned
    // flag is valid, so an UNSIGNED marker appears, which the XML above has no counterpart for.
    Vqe::U8CString text = VQDB::FormatDataTypeInfoStr(nullptr, oracle, "number", number, 0, false, 10, true, 0, false,
                                                      0, false, 2, true, true, true, true, "");
    EXPECT_EQ(text.str().rfind("__DATATYPE_NAME__NUMBER__TYPE__DECIMAL__PERCISION__10__MIN_SCALE__0__MAX_SCALE__2"
                               "__FIXED_PREC_SCALE__Yes__UNSIGNED__Yes__COMPLETE_NAME__",
                               0),
              0u)
        << text.c_str();
    // A type code that is not in the lookup is written as UNKNOWN. With no valid precision or
    // scale, the scale and fixedPrecScale attributes disappear too, and identifier case -1 turns
    // raw into RAW.
    xml = VQDB::FormatDataTypeInfo(nullptr, oracle, "raw", -12345, 0, false, 0, false, 0, false, 0, false, 0, false,
                                   false, false, false, 1, "", -1);
    EXPECT_EQ(xml.str().rfind("<DataType name=\"RAW\" type=\"UNKNOWN\" completeName=\"", 0), 0u) << xml.c_str();

    auto type = Type("int", "INTEGER", 10);
    type->m_ArrayType = "int[]";
    // The type's own attributes come after the built-in ones and before UserType, with line feeds
    // kept as character references.
    type->Set_XMLAttributes_attrib("note", "a\nb");
    auto session = std::make_shared<FakeCatalogueSession>();
    session->version = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0};
    CXMLDatabaseInfoBuilder builder(session);
    builder.GetDataTypeInfo(type, xml, true);
    EXPECT_NE(xml.str().find("\"  array_type=\""), std::string::npos) << xml.c_str();
    EXPECT_NE(xml.str().find(" note=\"a&#xA;b\"  UserType=\"0\"/>"), std::string::npos) << xml.c_str();
}

// The complete name is the source's own spelling of a column's type, which
// the target DDL is translated from: a PostgreSQL varchar or numeric without
// its numbers stays without them (VARCHAR(0) is refused, and any length
// made up cuts longer values).
TEST(DataTypeElement, PostgreSqlTypesWithoutNumbersKeepNone)
{
    const DB_VERSION_INFO pg{VQDB_DB_POSTGRESQL, -1, 15, 0};
    struct Case {
        const char* name;
        const char* neutral;
        std::int64_t length;
        bool lengthValid;
        const char* params;
        const char* complete;
    };
    // The number appears only where lengthValid is true, as in VARCHAR(4001). The source spelling
    // is put in upper case but not replaced by a synonym: character varying does not become
    // VARCHAR.
    const Case cases[] = {
        {"varchar", "VARCHAR", 0, false, "max length", "VARCHAR"},
        {"character varying", "VARCHAR", 0, false, "max length", "CHARACTER VARYING"},
        {"varchar", "VARCHAR", 4001, true, "max length", "VARCHAR(4001)"},
        {"numeric", "NUMERIC", 0, false, "precision,scale", "NUMERIC"},
    };
    for (const Case& c : cases) {
        // Names the length as well, since varchar occurs twice among the cases.
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.length));
        const Vqe::U8CString xml = VQDB::FormatDataTypeInfo(
            nullptr, pg, c.name, VQDB::GetVQDBDataType(Vqe::U8CString(c.neutral)), c.length, c.lengthValid, 0, false,
            0, false, 0, false, 0, false, false, false, false, 0, c.params, -1);
        // The closing quote is part of the searched text, so VARCHAR(0) would not pass for
        // VARCHAR.
        EXPECT_NE(xml.str().find(std::string(" completeName=\"") + c.complete + "\""), std::string::npos)
            << xml.c_str();
    }
}

TEST(DataTypeElement, SectionSkipsUnlistedEntriesAndReportsOthers)
{
    auto session = std::make_shared<FakeCatalogueSession>();
    session->version = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0};
    // The second entry is no data type. It makes the section answer -1, but the TEXT element
    // written before it stays in the output.
    session->dataTypes->items = {Type("text", "VARCHAR", 100), std::make_shared<CPartitionInfo>()};
    CXMLDatabaseInfoBuilder builder(session);
    Vqe::U8CString out;
    EXPECT_EQ(builder.GetDataTypes(out), -1);
    EXPECT_NE(out.str().find("<DataType name=\"TEXT\""), std::string::npos);
    Vqe::U8CString errors;
    // A failed data-type section does not fail the whole document: Build still answers 0 and the
    // failure is found in the error list only.
    EXPECT_EQ(builder.Build(0, true), 0);
    EXPECT_NE(std::string(builder.get_Errors()).find("Cannot retrieve list of data types."), std::string::npos);
}

TEST(DataTypeElement, BothDataTypeWalksAnswerTheStatusOfTheirFailure)
{
    // The DataTypes section and the resolved listing read one walk: an entry
    // that is no data type fails it with -1, a list that fails part way with
    // the list's own status; what was written before the failure stays, and
    // the resolved listing is closed either way.
    struct Case {
        // foreign puts a wrong entry into the list, failAt is the zero-based position at which the
        // list itself fails (-1 for not at all), and status is what both walks must answer.
        const char* name;
        bool foreign;
        int failAt;
        int status;
    };
    const Case cases[] = {
        {"whole", false, -1, 0},
        {"an entry that is no data type", true, -1, -1},
        {"the list fails at its second entry", false, 1, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = std::make_shared<FakeCatalogueSession>();
        session->version = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0};
        session->dataTypes->items = {Type("text", "VARCHAR", 100), Type("int", "INTEGER", 10)};
        // The wrong entry goes between the two types, so TEXT comes before the failure and INT
        // after it. That lets the checks below tell a walk that stopped from one that skipped the
        // entry and went on.
        if (c.foreign)
            session->dataTypes->items.insert(session->dataTypes->items.begin() + 1, std::make_shared<CPartitionInfo>());
        session->dataTypes->failAt = c.failAt;
        CXMLDatabaseInfoBuilder builder(session);
        Vqe::U8CString section;
        EXPECT_EQ(c.status, builder.GetDataTypes(section));
        EXPECT_NE(section.str().find("<DataType name=\"TEXT\""), std::string::npos) << section.c_str();
        // INT may appear only when the walk succeeded.
        EXPECT_EQ(c.status == 0, section.str().find("<DataType name=\"INT\"") != std::string::npos) << section.c_str();
        Vqe::U8CString resolved;
        // Reads the same list a second time through the same builder, so a walk must start from
        // the first entry even after one that stopped early.
        EXPECT_EQ(c.status, builder.GetResolvedDataTypes(resolved));
        EXPECT_EQ(resolved.str().rfind("<ResolvedDataTypes>", 0), 0u) << resolved.c_str();
        EXPECT_NE(resolved.str().find("</ResolvedDataTypes>"), std::string::npos) << resolved.c_str();
    }
}

TEST(DataTypeElement, NeutralListingOfAVersion)
{
    Vqe::U8CString out;
    // Needs neither session nor builder: the listing comes from the version alone. The opening tag
    // must be followed directly by an entry, so an empty listing fails the check.
    VQDB::GetVQDBToDBMSDataTypeMapping(DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0}, out);
    EXPECT_EQ(out.str().rfind("<DataTypes><DataType name=\"", 0), 0u);
    EXPECT_NE(out.str().find(" UserType=\"0\"/></DataTypes>"), std::string::npos);
}

} // namespace
