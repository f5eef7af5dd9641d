// Data-type mapping for the rules through real stylesheets: the examples of
// each correction as a table, the node form, user-defined types from the
// catalogue, ranges and linked column types; the target types made for
// PostgreSQL 15 and MariaDB are created on throwaway servers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "extensions/testing/NameConversion.h"
#include "extensions/operations/types/SizeColumn.h"
#include "objects/DataTypeInfo.h"

namespace xsltwrap {
namespace {

using testing::Conversion;
using testing::Nodes;
using testing::Traces;
using testing::Value;

// The text form with the usual rule arguments: the rule is the source type
// itself, without bounds, no target text.
std::string Str(const std::string& type, const std::string& length, const std::string& precision,
                const std::string& scale, const std::string& withParams = "true()", const std::string& neutral = "")
{
    return "db:GetDBMSToDBMSStr(0, 0, 0, 0, '" + type + "', '" + neutral + "', " + length + ", " + precision +
           ", 0, " + scale + ", false(), '" + type + "', -1, -1, number('x'), number('x'), false(), '', " + withParams +
           ")";
}

std::string Target(const std::string& text)
{
    const size_t at = text.rfind("__VQ_DELIM_DOT__");
    return at == std::string::npos ? text : text.substr(at + 16);
}

struct Case {
    int64_t from, fromSub, to, toSub;
    std::string call;
    std::string target;
    std::vector<std::pair<std::string, std::string>> options = {};
};

TEST(DataTypeMapping, CorrectionsOfTheTextForm) {
    const std::string guid40 = "db:GetDBMSToDBMSStr(0, 0, 0, 0, 'UNIQUEIDENTIFIER', '', 0, 0, 0, 0, false(), "
                               "'UNIQUEIDENTIFIER', -1, -1, number('x'), number('x'), false(), 'CHAR(40)', true())";
    const std::vector<Case> cases = {
        {VQDB_DB_ORA, 0, VQDB_DB_POSTGRESQL, 0, Str("NUMBER", "0", "2", "-5"), "DECIMAL(7,0)"},
        {VQDB_DB_ORA, 0, VQDB_DB_POSTGRESQL, 0, Str("NUMBER", "0", "5", "-2"), "DECIMAL(5,0)"},
        {VQDB_DB_ORA, 0, VQDB_DB_VERTICA_ANALYTIC_DATABASE, 0, Str("NUMBER", "0", "5", "-2"), "NUMERIC(7,0)"},
        {VQDB_DB_ORA, 0, VQDB_DB_POSTGRESQL, 0, Str("NUMBER", "0", "2", "5"), "DECIMAL(5,5)"},
        {VQDB_DB_ORA, 0, VQDB_DB_MySQL, 0, Str("NUMBER", "0", "10", "0"), "BIGINT"},
        {VQDB_DB_ORA, 0, VQDB_DB_MySQL, 0, Str("NUMBER", "0", "12", "2"), "DECIMAL(12,2)"},
        {VQDB_DB_POSTGRESQL, 0, VQDB_DB_ORA, 0, Str("TIMESTAMP", "0", "3", "0"), "TIMESTAMP(3)"},
        {VQDB_DB_POSTGRESQL, 0, VQDB_DB_ORA, 0, Str("TIMESTAMP", "0", "0", "0"), "TIMESTAMP(6)"},
        {VQDB_DB_ORA, 0, VQDB_DB_MySQL, 0, Str("VARCHAR2", "16383", "0", "0"), "VARCHAR(16383)",
         {{"CHARACTER_SET", "utf8mb4"}}},
        {VQDB_DB_ORA, 0, VQDB_DB_MySQL, 0, Str("VARCHAR2", "16384", "0", "0"), "TEXT", {{"CHARACTER_SET", "utf8mb4"}}},
        {VQDB_DB_ORA, 0, VQDB_DB_MySQL, 0, Str("VARCHAR2", "16384", "0", "0"), "VARCHAR(16384)",
         {{"CHARACTER_SET", "latin1"}}},
        {VQDB_DB_ORA, 0, VQDB_DB_MySQL, 0, Str("VARCHAR2", "65535", "0", "0"), "TEXT", {{"CHARACTER_SET", "latin1"}}},
        {VQDB_DB_MSSQL, 0, VQDB_DB_DB2, 0, guid40, "CHAR(40)"},
        {VQDB_DB_MSSQL, 0, VQDB_DB_DB2, 0, Str("UNIQUEIDENTIFIER", "0", "0", "0"), "CHAR(36) FOR BIT DATA"},
        {VQDB_DB_MSSQL, 0, VQDB_DB_SAP_HANA, 0, Str("UNIQUEIDENTIFIER", "0", "0", "0"), "CHAR(16) FOR BIT DATA"},
        {VQDB_DB_FIREBIRD, 0, VQDB_DB_ORA, 0, Str("TIMESTAMP", "0", "0", "0"), "DATE", {{"FB_DIALECT", "1"}}},
        {VQDB_DB_MSSQL, 0, VQDB_DB_POSTGRESQL, 0, Str("NVARCHAR", "50", "0", "0"), "VARCHAR(50)"},
        {VQDB_DB_DB2, 0, VQDB_DB_MSSQL, 0, Str("CHAR", "10", "0", "0"), "NCHAR(10)", {{"MAP_CHAR_TO_NCHAR", "Yes"}}},
        {VQDB_DB_DB2, 0, VQDB_DB_MSSQL, 0, Str("CHAR", "10", "0", "0"), "CHAR(10)"},
        {VQDB_DB_DB2, 0, VQDB_DB_MSSQL, 0, Str("VARCHAR", "10", "0", "0"), "NVARCHAR(10)",
         {{"MAP_VARCHAR_TO_NVARCHAR", "Yes"}}},
        {VQDB_DB_DB2, 0, VQDB_DB_MSSQL, 0, Str("VARCHAR", "5000", "0", "0"), "VARCHAR(5000)",
         {{"MAP_VARCHAR_TO_NVARCHAR", "Yes"}}},
        {VQDB_DB_INFORMIX, 0, VQDB_DB_ORA, 0, Str("SERIAL", "0", "0", "0"), "NUMBER(10,0)"},
        {VQDB_DB_ORA, 0, VQDB_DB_MSSQL, 0, Str("DATE", "0", "0", "0"), "DATETIME2"},
        {VQDB_DB_POSTGRESQL, 0, VQDB_DB_ORA, 0, Str("POINT", "0", "0", "0"), "SDO_GEOMETRY", {{"OUTFORMAT", "3"}}},
        {VQDB_DB_POSTGRESQL, 0, VQDB_DB_ORA, 0, Str("POINT", "0", "0", "0"), "VARCHAR2(255)"},
        {VQDB_DB_SYBASE, 2, VQDB_DB_MSSQL, 0, Str("TIME", "0", "0", "0"), "TIME(3)"},
        {VQDB_DB_ORA, 0, VQDB_DB_VERTICA_ANALYTIC_DATABASE, 0, Str("NCHAR", "10", "0", "0"), "CHAR(30)"},
        {VQDB_DB_FIREBIRD, 0, VQDB_DB_POSTGRESQL, 0, Str("NUMERIC", "0", "8", "2"), "NUMERIC(10,2)"},
        {VQDB_DB_FIREBIRD, 0, VQDB_DB_ORA, 0, Str("TIMESTAMP", "0", "0", "0"), "TIMESTAMP(4)",
         {{"FB_TIMESTAMP_TO_TIMESTAMP4", "1"}}},
        {VQDB_DB_ORA, 0, VQDB_DB_VERTICA_ANALYTIC_DATABASE, 0, Str("XMLTYPE", "0", "0", "0"), "VARCHAR(32708)"},
        {VQDB_DB_ORA, 0, VQDB_DB_VERTICA_ANALYTIC_DATABASE, 0, Str("CLOB", "0", "0", "0"), "LONG VARCHAR(32000000)"},
        {VQDB_DB_ORA, 0, VQDB_DB_VERTICA_ANALYTIC_DATABASE, 0, Str("TIMESTAMP", "0", "0", "0"), "TIMESTAMP"},
        {VQDB_DB_ORA, 0, VQDB_DB_VERTICA_ANALYTIC_DATABASE, 0, Str("TIMESTAMP WITH TIME ZONE", "0", "0", "0"),
         "TIMESTAMP(6) WITH TIME ZONE"},
        {VQDB_DB_ORA, 0, VQDB_DB_SingleStoreDB, 0, Str("NUMBER", "0", "10", "0"), "BIGINT"},
        // Arguments 1 to 4 change nothing.
        {VQDB_DB_ORA, 0, VQDB_DB_POSTGRESQL, 0,
         "db:GetDBMSToDBMSStr(7, -3, 1e9, number('x'), 'NUMBER', '', 0, 2, 0, -5, false(), 'NUMBER', -1, -1, "
         "number('x'), number('x'), false(), '', true())",
         "DECIMAL(7,0)"},
    };
    for (const Case& c : cases) {
        Conversion conversion(c.from, c.to, c.fromSub, c.toSub);
        for (const auto& [name, value] : c.options)
            CVQDBOptionWrapper::SetParam<Vqe::U8CString>(conversion.source, name, Vqe::U8CString(value.c_str()));
        EXPECT_EQ(Target(Value(conversion.context, c.call)), c.target) << c.from << " -> " << c.to << ": " << c.call;
    }
    // Sybase Anywhere: the rule's spelling of an unsigned integer wins.
    Conversion asa(VQDB_DB_SYBASE, VQDB_DB_MSSQL, 2);
    EXPECT_EQ(Value(asa.context, "db:GetDBMSToDBMSStr(0, 0, 0, 0, 'UNSIGNED INT', '', 0, 0, 0, 0, false(), "
                                 "'UNSIGNED INTEGER', -1, -1, number('x'), number('x'), false(), '', true())"),
              "UNSIGNED INTEGER__VQ_DELIM_DOT__UINTEGER__VQ_DELIM_DOT__UNSIGNED INTEGER__VQ_DELIM_DOT__INT");
}

TEST(DataTypeMapping, NodeFormAndDefaults) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    EXPECT_EQ(Nodes(c.context, "db:GetDefDBMSToDBMS(0, 0, 0, 0, '\"NUMBER\"', '', 0, 10, 0, 2, false(), true())"),
              "<out><DataType name=\"NUMBER\" type=\"DECIMAL\" source=\"NUMBER(10,2)\" target=\"DECIMAL(10,2)\">"
              "DECIMAL(10,2)</DataType></out>\n");
    EXPECT_EQ(Value(c.context, "db:GetDefDBMSToDBMSStr(0, 0, 0, 0, 'NUMBER', '', 0, 10, 0, 2, false(), true())"),
              "NUMBER__VQ_DELIM_DOT__DECIMAL__VQ_DELIM_DOT__NUMBER(10,2)__VQ_DELIM_DOT__DECIMAL(10,2)");
    // A rule for another type gives no target.
    EXPECT_EQ(Value(c.context, "string(db:GetDBMSToDBMS(0, 0, 0, 0, 'NUMBER', '', 0, 10, 0, 2, false(), 'DATE', -1, -1, "
                               "0, 2, false(), '', true())/DataType/@target)"),
              "");
    // A type the source does not know still gets an element.
    EXPECT_EQ(Value(c.context, "name(db:GetDefDBMSToDBMS(0, 0, 0, 0, 'NOSUCHTYPE', '', 0, 0, 0, 0, false(), true())/*)"),
              "DataType");
    const std::string traces =
        Traces(c.context, "db:GetDefDBMSToDBMS(0, 0, 0, 0, 'NUMBER', '', 0, 10, 0, 2, false(), true())");
    EXPECT_NE(traces.find("\nTranslator> GetDBMSToDBMS, "), std::string::npos) << traces;
}

TEST(DataTypeMapping, MissingDatabasesOrSession) {
    TransformContext none;
    EXPECT_EQ(Nodes(none, "db:GetDefDBMSToDBMS(0, 0, 0, 0, 'NUMBER', '', 0, 10, 0, 2, false(), true())"),
              "<out><Error/></out>\n");
    EXPECT_NE(Traces(none, "db:GetDefDBMSToDBMS(0, 0, 0, 0, 'NUMBER', '', 0, 10, 0, 2, false(), true())")
                  .find("GetDBMSToDBMS: return error xml."),
              std::string::npos);
    EXPECT_EQ(Value(none, "db:GetDefDBMSToDBMSStr(0, 0, 0, 0, 'NUMBER', '', 0, 10, 0, 2, false(), true())"), "");
    // The offline model has no session.
    TransformContext offline;
    offline.set_SourceDatabaseInfo(testing::MakeDatabase(VQDB_DB_ORA));
    offline.set_TargetDatabaseInfo(testing::MakeDatabase(VQDB_DB_POSTGRESQL));
    EXPECT_NE(Traces(offline, "db:GetDefDBMSToDBMS(0, 0, 0, 0, 'NUMBER', '', 0, 10, 0, 2, false(), true())")
                  .find("GetDBMSToDBMS: database session is null."),
              std::string::npos);
    EXPECT_EQ(Value(offline, "db:GetDefDBMSToDBMSStr(0, 0, 0, 0, 'NUMBER', '', 0, 10, 0, 2, false(), true())"), "");
}

TEST(DataTypeMapping, UserDefinedTypesComeFromTheCatalogueOnce) {
    Conversion c(VQDB_DB_SYBASE, VQDB_DB_MSSQL, 1);
    c.source->queryTemplates[VQDB_QUERY_UDT] = "UDT %1";
    c.source->answers["UDT name_t"] = "<Result><Row col_type=\"varchar\" col_width=\"30\" col_scale=\"0\" /></Result>";
    const std::string call = "db:GetDefDBMSToDBMS(0, 0, 0, 0, 'name_t', '', 0, 0, 0, 0, false(), true())";
    EXPECT_EQ(Value(c.context, "string(" + call + "/DataType/@name)"), "varchar");
    // Sybase ASE to SQL Server keeps the user type's own name.
    EXPECT_EQ(Value(c.context, "string(" + call + "/DataType/@target)"), "name_t");
    EXPECT_EQ(std::count(c.source->executed.begin(), c.source->executed.end(), "UDT name_t"), 1);
    // Sizes from the catalogue only when the call gives none.
    Conversion p(VQDB_DB_SYBASE, VQDB_DB_POSTGRESQL, 1);
    p.source->queryTemplates[VQDB_QUERY_UDT] = "UDT %1";
    p.source->answers["UDT name_t"] = c.source->answers["UDT name_t"];
    EXPECT_EQ(Target(Value(p.context, "db:GetDefDBMSToDBMSStr(0, 0, 0, 0, 'name_t', '', 0, 0, 0, 0, false(), true())")),
              "VARCHAR(30)");
    EXPECT_EQ(Target(Value(p.context, "db:GetDefDBMSToDBMSStr(0, 0, 0, 0, 'name_t', '', 12, 0, 0, 0, false(), true())")),
              "VARCHAR(12)");
    // An answer without the three attributes leaves the type alone.
    p.source->answers["UDT plain"] = "<Result><Row other=\"1\" /></Result>";
    EXPECT_EQ(Value(p.context, "string(db:GetDefDBMSToDBMS(0, 0, 0, 0, 'plain', '', 0, 0, 0, 0, false(), true())/DataType/@name)"),
              "plain");
}

TEST(DataTypeMapping, SizeInParentheses) {
    for (const auto& [text, size] : std::vector<std::pair<std::string, int64_t>>{
             {"CHAR(36)", 36}, {"CHAR( 20 )", 20}, {"CHAR", -1}, {"", -1}, {"CHAR(x)", 0}, {"CHAR(12", -1}})
        EXPECT_EQ(ExtractSizeSolumn(Vqe::U8CString(text.c_str())), size) << text;
}

TEST(DataTypeMapping, RangesOfASourceType) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    const std::string range =
        Value(c.context, "db:GetDBMSToDBMSDataTypeMappingRange(0, 0, 0, 0, 'VARCHAR2', '', 4000, 0, 0)");
    EXPECT_NE(range.find("<DataType name=\"VARCHAR2\" type=\"VARCHAR\" length=\"4000\""), std::string::npos) << range;
    EXPECT_EQ(Value(c.context, "db:GetDBMSToDBMSDataTypeMappingRange(0, 0, 0, 0, 'VARCHAR2', '', 17, 0, 0)"), "");
}

std::shared_ptr<IVQDBObjectInfo> Column(testing::RecordingSession& session, int id, const char* type, long precision)
{
    std::shared_ptr<IVQDBObjectInfo> object;
    session.create_new_object(object, VQDB_DBO_COLUMN);
    auto info = std::make_shared<CDataTypeInfo>(session.cast<IVQDBDatabaseSession>());
    info->set_TypeName(type);
    info->m_OriginalTypeName = Vqe::U8CString(type);
    if (precision >= 0) {
        info->set_Length(precision);
        info->set_MaxScale(0);
    }
    object->cast<IVQDBColumnInfo>()->set_DataTypeInfo(info);
    session.set_ObjectId(id, object);
    return object;
}

std::shared_ptr<IVQDBDataTypeInfo> TypeOf(const std::shared_ptr<IVQDBObjectInfo>& column)
{
    std::shared_ptr<IVQDBDataTypeInfo> type;
    column->cast<IVQDBColumnInfo>()->get_DataTypeInfo(type);
    return type;
}

TEST(LinkedColumnTypes, TheWiderTypeWinsAndSpreads) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    auto n10 = Column(*c.source, 1, "NUMBER", 10), n12 = Column(*c.source, 2, "NUMBER", 12);
    auto wide = TypeOf(n12);
    EXPECT_EQ(Value(c.context, "db:SetDatatypeInfo(1, 2)"), "");
    EXPECT_EQ(TypeOf(n10), wide);
    auto m10 = Column(*c.source, 3, "NUMBER", 10), m12 = Column(*c.source, 4, "NUMBER", 12);
    Value(c.context, "db:SetDatatypeInfo(4, 3)");
    EXPECT_EQ(TypeOf(m10), TypeOf(m12));
    auto e1 = Column(*c.source, 5, "NUMBER", 9), e2 = Column(*c.source, 6, "NUMBER", 9);
    auto first = TypeOf(e1);
    Value(c.context, "db:SetDatatypeInfo(5, 6)");
    EXPECT_EQ(TypeOf(e2), first);
    auto dbl = Column(*c.source, 7, "BINARY_DOUBLE", -1), n20 = Column(*c.source, 8, "NUMBER", 20);
    auto doubleType = TypeOf(dbl);
    Value(c.context, "db:SetDatatypeInfo(7, 8)");
    EXPECT_EQ(TypeOf(n20), doubleType);
    // An unknown id records nothing.
    const size_t links = c.source->getReferObjectsID().size();
    EXPECT_EQ(Value(c.context, "db:SetDatatypeInfo(1, 999)"), "");
    EXPECT_EQ(c.source->getReferObjectsID().size(), links);
}

TEST(LinkedColumnTypes, AChainOfReferringColumnsEndsWithTheWidest) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    auto r = Column(*c.source, 10, "NUMBER", 5), a = Column(*c.source, 11, "NUMBER", 8);
    auto b = Column(*c.source, 12, "NUMBER", 10), cc = Column(*c.source, 13, "NUMBER", 12);
    auto widest = TypeOf(cc);
    for (const char* call : {"db:SetDatatypeInfo(11, 10)", "db:SetDatatypeInfo(12, 10)", "db:SetDatatypeInfo(13, 10)"})
        Value(c.context, call);
    long precision = 0;
    for (const auto& column : {r, a, b, cc}) {
        ASSERT_EQ(TypeOf(column)->get_Precision(&precision), 0);
        EXPECT_EQ(precision, 12);
    }
    EXPECT_EQ(TypeOf(r), widest);
    EXPECT_EQ(c.source->getReferObjectsID().size(), 3u);
}



} // namespace
} // namespace xsltwrap
