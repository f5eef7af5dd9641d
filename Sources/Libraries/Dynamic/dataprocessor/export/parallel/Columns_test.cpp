// Columns of each source DBMS: the class the factory chooses and its select
// expression, always built from the delimited name (names with a quote, a
// blank or a reserved word cannot change the query); fetch buffers by ODBC
// type; result-set attributes; the PostgreSQL target steps.
#include "parallel/Columns.h"
#include "parallel/VQDataExporterMulti.h"
#include "parallel/testing/ScriptedParallel.h"
#include "testing/ExportTestHost.h"

#include "access/CVQDBOptionWrapper.h"

#include <gtest/gtest.h>

#include <map>

using namespace ParallelTesting;

namespace {

std::string Fill(std::string text, const std::string& p)
{
    for (auto at = text.find("{P}"); at != std::string::npos; at = text.find("{P}", at + p.size()))
        text.replace(at, 3, p);
    return text;
}

} // namespace

TEST(ColumnFactories, SelectExpressionsAndClasses)
{
    struct Case {
        std::int64_t dbms;
        long neutral;
        const char* typeName;
        const char* original;
        std::int64_t major;
        const char* kind;
        const char* expression;
    };
    const Case cases[] = {
        {VQDB_DB_ORA, -1, "INTERVAL", "INTERVAL DAY(2) TO SECOND(6)", 11, "O_INTERVAL", "TO_CHAR({P}) as {P}"},
        {VQDB_DB_ORA, -1, "TIMESTAMP", "TIMESTAMP() WITH TIME ZONE", 11, "O_TimestampWithTimeZone",
         "TO_CHAR ({P}, 'YYYY-MM-DD HH24:MI:SS.FF TZH:TZM') as {P}"},
        {VQDB_DB_ORA, -1, "TIMESTAMP", "TIMESTAMP(6)", 9, "O_9ITimestamp", "TO_CHAR ({P}, 'YYYY-MM-DD HH24:MI:SS.FF') as {P}"},
        {VQDB_DB_ORA, -1, "TIMESTAMP", "TIMESTAMP(6)", 11, "O_Default", "{P}"},
        {VQDB_DB_ORA, -1, "XMLTYPE", "XMLTYPE", -1, "O_XMLType_M10", "XMLSerialize(Document {P} AS CLOB) as {P}"},
        {VQDB_DB_ORA, -1, "XMLTYPE", "XMLTYPE", 9, "O_XMLType_L9", "TO_CLOB({P}) as {P}"},
        {VQDB_DB_ORA, 57, "DATE", "DATE", 11, "O_Date", "{P}"},
        {VQDB_DB_MSSQL, -1, "smalldatetime", "", 15, "MS_Date", "{P}"},
        {VQDB_DB_MSSQL, 49, "time", "", 15, "MS_Time", "{P}"},
        {VQDB_DB_MSSQL, 52, "smallts", "", 15, "MS_SmallTimestamp", "{P}"},
        {VQDB_DB_MSSQL, 102, "dto", "", 15, "MS_TimestampOffset", "{P}"},
        {VQDB_DB_MSSQL, 107, "geometry", "", 15, "MS_Geometry", "{P}.STAsBinary() as {P}"},
        {VQDB_DB_MSSQL, 108, "geography", "", 15, "MS_Geography", "{P}.STAsBinary() as {P}"},
        {VQDB_DB_MSSQL, 109, "hierarchyid", "", 15, "MS_Hierarchuyid", "{P}.ToString() as {P}"},
        {VQDB_DB_MSSQL, 110, "xml", "", 15, "MS_XML", "{P}"},
        {VQDB_DB_MSSQL, 35, "int", "", 15, "MS_Default", "{P}"},
        {VQDB_DB_DB2, 46, "DOUBLE", "", 11, "DB2_Double", "CAST( {P} AS DECFLOAT ) as {P}"},
        {VQDB_DB_DB2, 110, "XML", "", 11, "DB2_XML", "XMLSERIALIZE({P} AS CLOB(30M)) as {P}"},
        {VQDB_DB_DB2, 35, "INTEGER", "", 11, "DB2_Default", "{P}"},
        {VQDB_DB_INFORMIX, 35, "integer", "integer", 12, "I_Numeric", "{P}"},
        {VQDB_DB_INFORMIX, 28, "boolean", "boolean", 12, "I_Boolean", "{P}"},
        {VQDB_DB_INFORMIX, 37, "bigint", "bigint", 12, "I_BigInt", "{P}"},
        {VQDB_DB_INFORMIX, 48, "date", "date", 12, "I_Date", "{P}"},
        {VQDB_DB_INFORMIX, 62, "interval", "interval", 12, "I_Interval", "{P}"},
        {VQDB_DB_INFORMIX, 67, "interval", "interval", 12, "I_Interval_CPEC", "{P}::INTERVAL DAY(9) TO FRACTION(5)"},
        {VQDB_DB_INFORMIX, 65, "interval", "interval", 12, "I_Interval_DayToHour", "{P}::INTERVAL day(2) TO hour"},
        {VQDB_DB_INFORMIX, 70, "interval", "interval", 12, "I_Interval_HourToMinute", "{P}::INTERVAL hour(9) TO minute"},
        {VQDB_DB_INFORMIX, 71, "interval", "interval", 12, "I_Interval_HourToSecond", "{P}::INTERVAL hour(2) TO second"},
        {VQDB_DB_INFORMIX, 75, "datetime", "DATETIME YEAR TO YEAR", 12, "I_DateTime_YearToYear", "{P}"},
        {VQDB_DB_INFORMIX, 85, "datetime", "DATETIME MONTH TO MONTH", 12, "I_DateTime_MonthToMonth", "{P}"},
        {VQDB_DB_INFORMIX, 87, "datetime", "DATETIME YEAR TO FRACTION", 12, "I_YearToFraction", "{P}"},
        {VQDB_DB_INFORMIX, -1, "datetime", "DATETIME HOUR TO SECOND", 12, "I_DateTime_Default", "{P}"},
        {VQDB_DB_INFORMIX, -1, "blob", "BLOB", 12, "I_LOB", "LOTOFILE({P}, '/tmp/it''s/???????????????', 'client') {P}"},
        {VQDB_DB_INFORMIX, -1, "varchar", "varchar", 12, "I_Default", "{P}"},
    };
    const char* names[] = {"plain", "a\"b c", "select"};
    for (const Case& c : cases) {
        for (const char* name : names) {
            SCOPED_TRACE(std::string(c.kind) + " " + name);
            CColumnFactory::m_inSourceDB.dbmsType = c.dbms;
            CColumnFactory::m_inSourceDB.majorVersion = c.major;
            std::unique_ptr<CColumnFactory> factory;
            switch (c.dbms) {
            case VQDB_DB_ORA: factory = std::make_unique<ColumnFactory::COracleFactory>(); break;
            case VQDB_DB_MSSQL: factory = std::make_unique<ColumnFactory::CMSSQLFactory>(); break;
            case VQDB_DB_DB2: factory = std::make_unique<ColumnFactory::CDB2LuwFactory>(); break;
            default: factory = std::make_unique<ColumnFactory::CInformixFactory>(""); break;
            }
            if (c.dbms == VQDB_DB_INFORMIX)
                factory = std::make_unique<ColumnFactory::CInformixFactory>("/tmp/it's/");
            auto info = MakeColumnInfo(name, c.neutral, c.typeName, c.original);
            auto column = factory->CreateColumn(info);
            auto* def = dynamic_cast<CDefaultColumn*>(column.get());
            ASSERT_TRUE(def);
            EXPECT_EQ(c.kind, std::string(def->Kind()));
            const Vqe::U8CString p = VQDataExporterMulti::PrepareSourceName(name, c.dbms);
            EXPECT_EQ(Fill(c.expression, p.str()), column->ConvertNameForSelectQuery(p).str());
        }
    }
    // The prepared names themselves.
    EXPECT_EQ("\"a\"\"b c\"", VQDataExporterMulti::PrepareSourceName("a\"b c", VQDB_DB_ORA).str());
    EXPECT_EQ("[a]]b]", VQDataExporterMulti::PrepareSourceName("a]b", VQDB_DB_MSSQL).str());
    CColumnFactory::m_inSourceDB.majorVersion = -1;
}

TEST(ColumnFactories, MissingDataTypeAndDdlOnlyLob)
{
    auto info = std::make_shared<ColumnInfo>();
    ColumnFactory::CDB2LuwFactory factory;
    std::shared_ptr<IVQDBColumnInfo> held = info;
    try {
        factory.CreateColumn(held);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ("error  !pDataType)", e.what());
    }
    CColumnFactory::m_ddlOnly = true;
    ColumnFactory::CInformixFactory informix("");
    auto lob = MakeColumnInfo("b", -1, "blob", "BLOB");
    EXPECT_EQ("'blob' \"b\"", informix.CreateColumn(lob)->ConvertNameForSelectQuery("\"b\"").str());
    CColumnFactory::m_ddlOnly = false;
}

TEST(Columns, FetchBuffersByType)
{
    struct Case {
        short sqlType;
        long colSize;
        bool longData;
        const char* agent;
    };
    const Case cases[] = {
        {91, 10, false, "TimeStamp"},  {92, 8, false, "TimeStamp"},     {93, 26, false, "TimeStamp"},
        {-10, 0, true, "CLOB"},        {-1, 0, true, "CLOB"},           {12, 0, true, "CLOB"},
        {12, 100, false, "FixedSizeW"}, {-9, 0, false, "UnknownSizeW"}, {-7, 1, false, "BIT_BOOL"},
        {-4, 0, true, "BLOB"},         {-3, 16, true, "BLOBRaw"},       {-3, 0, true, "BLOB"},
        {4, 10, false, "FixedSizeW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sqlType);
        TestColumn column("c", c.sqlType, c.colSize, c.longData);
        EXPECT_STREQ(c.agent, column.CreateMemoryAgent()->GetTraceName());
    }
    TestColumn small("c", 1, 3);
    EXPECT_EQ(10, dynamic_cast<CMemoryAgentFixedSize&>(*small.CreateMemoryAgent()).Capacity());
    TestColumn wide("c", 1, 100);
    EXPECT_EQ(202, dynamic_cast<CMemoryAgentFixedSize&>(*wide.CreateMemoryAgent()).Capacity());
}

TEST(Columns, ResultSetAttributes)
{
    struct Attributes : ScriptedConnection {
        Attributes() : ScriptedConnection(0, {}, {}) {}
        std::map<unsigned short, long> values;
        short SQLColAttribute(unsigned short, unsigned short field, Vqe::U8CString&, long* n) override
        {
            const auto found = values.find(field);
            if (found == values.end())
                return -1;
            *n = found->second;
            return 0;
        }
    };
    struct Case {
        std::map<unsigned short, long> values;
        long colSizeBefore;
        short type;
        long display, colSize;
        bool longData;
        int lob;
        bool autoInc;
    };
    const Case cases[] = {
        {{{2, 3}, {6, 12}, {1008, 1}}, 0, 3, 22, 22, false, 1, false},
        {{{2, 12}, {6, 2147483647}}, 2147483647, 12, 2147483647, 0, true, 1, false},
        {{{2, -4}, {6, 100}}, 50, -4, 100, 50, true, 2, false},
        {{{2, 4}, {6, 11}, {11, 1}}, 0, 4, 11, 11, false, 1, true},
    };
    for (const Case& c : cases) {
        Attributes connection;
        connection.values = c.values;
        TestColumn column("c", 0, 0);
        column.Desc().colSize = c.colSizeBefore;
        column.Desc().displaySize = 0;
        column.FillDataParam(&connection);
        EXPECT_EQ(c.type, column.Desc().dataType);
        EXPECT_EQ(c.display, column.Desc().displaySize);
        EXPECT_EQ(c.colSize, column.Desc().colSize);
        EXPECT_EQ(c.longData, column.Desc().longData);
        EXPECT_EQ(c.lob, column.Desc().lobType);
        EXPECT_EQ(c.autoInc, column.Desc().autoIncrementing);
    }
}

TEST(Columns, PostgreSqlTargetSteps)
{
    ExportTestHost host;
    TypesConverter_detail::CPostgreTypesConverter pg(&host);
    TypesConverter_detail::CNoneTypesConverter none(&host);
    ColumnFactory::CMSSQLFactory mssql;
    auto geometry = MakeColumnInfo("g", 107, "geometry");
    auto column = mssql.CreateColumn(geometry);
    none.ConvertColumn(column, &host);
    EXPECT_EQ(0, column->GetColumnDescription()->GetDataTypeNoODBC());
    pg.ConvertColumn(column, &host);
    EXPECT_EQ(60, column->GetColumnDescription()->GetDataTypeNoODBC());
    // Geography without a session: traced, nothing set, no crash.
    auto geography = MakeColumnInfo("g", 108, "geography");
    auto g = mssql.CreateColumn(geography);
    pg.ConvertColumn(g, &host);
    EXPECT_EQ(60, g->GetColumnDescription()->GetDataTypeNoODBC());
    ColumnFactory::CInformixFactory informix("");
    auto year = MakeColumnInfo("y", 75, "datetime", "DATETIME YEAR TO YEAR");
    auto y = informix.CreateColumn(year);
    pg.ConvertColumn(y, &host);
    EXPECT_EQ(12, y->GetColumnDescription()->GetDataType());
}
