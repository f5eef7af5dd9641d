// The Firebird query set against a throwaway Firebird 3 server through
// isql-fb (Debian has no Firebird ODBC driver): every variant prepares with
// the columns of its kind's contract, in order, and finds the fixture's
// objects.
#include "queries/VQDBQueries.h"
#include "queries/testing/QuerySetVariants.h"
#include "resources/VQDBOdbcRc/ResourceManager.h"
#include "support/FirebirdServer.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

using morvane::testing::FirebirdServer;

namespace {

const char* kFixture = R"sql(
CREATE DOMAIN PRICE AS NUMERIC(10,2) CHECK (VALUE >= 0);
CREATE GENERATOR ORDER_NO;
CREATE EXCEPTION NO_STOCK 'Nothing left';
CREATE TABLE CUSTOMER (
  ID INTEGER NOT NULL PRIMARY KEY,
  NAME VARCHAR(40) NOT NULL,
  EMAIL VARCHAR(100) UNIQUE,
  STATUS CHAR(1) DEFAULT 'A' CONSTRAINT STATUS_KNOWN CHECK (STATUS IN ('A', 'B')));
CREATE TABLE ORDERS (
  ORDER_ID INTEGER NOT NULL PRIMARY KEY,
  CUSTOMER_ID INTEGER NOT NULL REFERENCES CUSTOMER (ID) ON DELETE CASCADE,
  TOTAL PRICE,
  NOTE VARCHAR(200));
CREATE DESCENDING INDEX ORDERS_NOTE_IDX ON ORDERS (NOTE);
CREATE VIEW BIG_ORDERS AS SELECT ORDER_ID, TOTAL FROM ORDERS WHERE TOTAL > 100;
SET TERM ^ ;
CREATE PROCEDURE RESET_NOTE (N INTEGER) AS BEGIN UPDATE ORDERS SET NOTE = NULL WHERE ORDER_ID = :N; END^
CREATE FUNCTION ORDER_COUNT (C INTEGER) RETURNS BIGINT AS BEGIN RETURN (SELECT COUNT(*) FROM ORDERS WHERE CUSTOMER_ID = :C); END^
CREATE TRIGGER CUSTOMER_TOUCH FOR CUSTOMER BEFORE UPDATE AS BEGIN NEW.NAME = TRIM(NEW.NAME); END^
SET TERM ; ^
COMMIT;
)sql";

using Columns = std::vector<std::string>;

const std::map<std::string, std::pair<Columns, Columns> >& Contracts()
{
    static const std::map<std::string, std::pair<Columns, Columns> > c = {
        {"VQDB_QUERY_TABLELIST", {{"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "TABLE_TYPE", "REMARKS"}, {}}},
        {"VQDB_QUERY_TABLELIST_LOW_DIALECT", {{"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "TABLE_TYPE", "REMARKS"}, {}}},
        {"VQDB_QUERY_VIEWLIST", {{"TABLE_SCHEM", "TABLE_NAME", "VIEW_DEFINITION", "PIECE"}, {"TABLE_SCHEM", "TABLE_NAME"}}},
        {"VQDB_QUERY_VIEWCOLUMNSLIST", {{"ORDINAL", "COLUMN_NAME"}, {}}},
        {"VQDB_QUERY_VIEWBODY", {{"VIEW_DEFINITION", "PIECE"}, {}}},
        {"VQDB_QUERY_STOREDPROCEDURELIST",
         {{"PROCEDURE_SCHEM", "PROCEDURE_NAME", "PROCEDURE_TEXT", "PIECE"}, {"PROCEDURE_SCHEM", "PROCEDURE_NAME"}}},
        {"VQDB_QUERY_STOREDPROCEDUREPARAMSLIST",
         {{"PARAMETER_TYPE", "PARAMETER_NAME", "FIELD_TYPE", "FIELD_LENGTH", "FIELD_PRECISION", "FIELD_SCALE",
           "CHARACTER_SET", "COLUMN_NAME", "TABLE_NAME", "DEFAULT_SOURCE"},
          {}}},
        {"VQDB_QUERY_FUNCTIONLIST",
         {{"FUNCTION_SCHEM", "FUNCTION_NAME", "FUNCTION_TEXT", "PIECE"}, {"FUNCTION_SCHEM", "FUNCTION_NAME"}}},
        {"VQDB_QUERY_FUNCTIONPARAMSLIST",
         {{"PARAMETER_MODE", "PARAMETER_NAME", "FIELD_TYPE", "FIELD_LENGTH", "FIELD_PRECISION", "FIELD_SCALE",
           "CHARACTER_SET", "COLUMN_NAME", "TABLE_NAME", "DEFAULT_SOURCE"},
          {}}},
        {"VQDB_QUERY_TRIGGERLIST", {{"TRIGGER_SCHEM", "TRIGGER_NAME", "TRIGGER_TEXT", "PIECE"}, {"TRIGGER_SCHEM", "TRIGGER_NAME"}}},
        {"VQDB_QUERY_TRIGGERPARAMSLIST", {{"TRIGGER_NAME", "TABLE_NAME", "EVENT_TYPE", "TRIGGER_POSITION"}, {}}},
        {"VQDB_QUERY_SEQUENCELIST",
         {{"SEQUENCE_OWNER", "SEQUENCE_NAME", "MIN_VALUE", "MAX_VALUE", "INCREMENT_BY", "CYCLE_FLAG", "ORDER_FLAG",
           "CACHE_SIZE", "LAST_NUMBER"},
          {}}},
        {"VQDB_QUERY_EXCEPTIONLIST", {{"EXCEPTION_SCHEM", "EXCEPTION_NAME", "MESSAGE"}, {}}},
        {"VQDB_QUERY_USERDEFINEDTYPESLIST", {{"TYPE_SCHEM", "TYPE_NAME", "BASE_TYPE", "LENGTH", "SCALE"}, {}}},
        {"VQDB_QUERY_UDT", {{"BASE_TYPE", "WIDTH", "SCALE"}, {}}},
        {"VQDB_QUERY_COLUMNLIST",
         {{"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "COLUMN_NAME", "DATA_TYPE", "TYPE_NAME", "COLUMN_SIZE",
           "BUFFER_LENGTH", "DECIMAL_DIGITS", "NUM_PREC_RADIX", "NULLABLE", "REMARKS", "COLUMN_DEF", "SQL_DATA_TYPE",
           "SQL_DATETIME_SUB", "CHAR_OCTET_LENGTH", "ORDINAL_POSITION", "IS_NULLABLE", "USER_TYPE", "USER_TYPE_NAME",
           "COMPUTED_SOURCE", "CHARACTER_SET"},
          {}}},
        {"VQDB_QUERY_COLUMNDEFAULTVALUELIST", {{"TABLE_SCHEM", "TABLE_NAME", "COLUMN_NAME", "COLUMN_DEF"}, {}}},
        {"VQDB_QUERY_RULEBINDINGLIST",
         {{"TABLE_SCHEM", "TABLE_NAME", "RULE_SCHEM", "RULE_NAME", "COLUMN_NAME", "RULE_TEXT"}, {}}},
        {"VQDB_QUERY_PRIMARYKEYLIST", {{"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "COLUMN_NAME", "KEY_SEQ", "PK_NAME"}, {}}},
        {"VQDB_QUERY_UNIQUECONSTRAINTLIST", {{"CONSTRAINT_NAME", "COLUMN_NAME", "KEY_POSITION", "TABLE_SCHEM", "TABLE_NAME"}, {}}},
        {"VQDB_QUERY_FOREIGNKEYLIST",
         {{"PKTABLE_CAT", "PKTABLE_SCHEM", "PKTABLE_NAME", "PKCOLUMN_NAME", "FKTABLE_CAT", "FKTABLE_SCHEM",
           "FKTABLE_NAME", "FKCOLUMN_NAME", "KEY_SEQ", "UPDATE_RULE", "DELETE_RULE", "FK_NAME", "PK_NAME",
           "DEFERRABILITY"},
          {}}},
        {"VQDB_QUERY_CHECKCONSTRAINTLIST", {{"CONSTRAINT_NAME", "CHECK_CLAUSE", "TABLE_SCHEM", "TABLE_NAME"}, {}}},
        {"VQDB_QUERY_INDEXLIST",
         {{"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME", "NON_UNIQUE", "INDEX_QUALIFIER", "INDEX_NAME", "TYPE",
           "ORDINAL_POSITION", "COLUMN_NAME", "ASC_OR_DESC", "CARDINALITY", "PAGES", "FILTER_CONDITION"},
          {}}},
    };
    return c;
}

std::string Sample(const std::string& kind)
{
    static const std::map<std::string, std::string> o = {
        {"VQDB_QUERY_VIEWLIST", "BIG_ORDERS"}, {"VQDB_QUERY_VIEWCOLUMNSLIST", "BIG_ORDERS"}, {"VQDB_QUERY_VIEWBODY", "BIG_ORDERS"},
        {"VQDB_QUERY_STOREDPROCEDURELIST", "RESET_NOTE"}, {"VQDB_QUERY_STOREDPROCEDUREPARAMSLIST", "RESET_NOTE"},
        {"VQDB_QUERY_FUNCTIONLIST", "ORDER_COUNT"}, {"VQDB_QUERY_FUNCTIONPARAMSLIST", "ORDER_COUNT"},
        {"VQDB_QUERY_TRIGGERLIST", "CUSTOMER_TOUCH"}, {"VQDB_QUERY_TRIGGERPARAMSLIST", "CUSTOMER_TOUCH"},
        {"VQDB_QUERY_SEQUENCELIST", "ORDER_NO"}, {"VQDB_QUERY_EXCEPTIONLIST", "NO_STOCK"},
        {"VQDB_QUERY_USERDEFINEDTYPESLIST", "PRICE"}, {"VQDB_QUERY_RULEBINDINGLIST", "ORDERS"},
        {"VQDB_QUERY_FOREIGNKEYLIST", "ORDERS"}, {"VQDB_QUERY_INDEXLIST", "ORDERS"},
    };
    const auto it = o.find(kind);
    return it == o.end() ? std::string("CUSTOMER") : it->second;
}

DB_VERSION_INFO Firebird3()
{
    DB_VERSION_INFO v;
    v.dbmsType = VQDB_DB_FIREBIRD;
    v.majorVersion = 3;
    v.minorVersion = 0;
    return v;
}

// The output columns of a statement as isql-fb prepares it, in the client
// SQL dialect given (1 is what a connection to an old dialect-1 database
// speaks: double quotes delimit strings and BIGINT is not a type).
// With a connect statement the statement runs on that database instead of
// the fixture's.
Columns Prepared(const std::string& sql, int& rows, int dialect = 3, const std::string& connect = std::string())
{
    const auto r = FirebirdServer::instance().isql(connect + "SET SQL DIALECT " + std::to_string(dialect) +
                                                   ";\nSET SQLDA_DISPLAY ON;\nSET LIST ON;\n" + sql + ";\n");
    if (r.exitCode != 0)
        throw std::runtime_error(r.out + r.err + "\nin: " + sql);
    Columns columns;
    std::istringstream lines(r.out);
    std::string line;
    rows = 0;
    std::string first;
    while (std::getline(lines, line)) {
        // "  :  name: TRIM  alias: TABLE_NAME"
        const auto alias = line.find("alias: ");
        if (alias != std::string::npos) {
            columns.push_back(line.substr(alias + 7));
            while (!columns.back().empty() && columns.back().back() == ' ')
                columns.back().pop_back();
            if (first.empty())
                first = columns.back();
        } else if (!first.empty() && line.rfind(first + " ", 0) == 0) {
            ++rows;  // LIST mode starts each row with the first column's label
        }
    }
    return columns;
}

// The rows of a statement, each as its cells in column order, as isql-fb
// lists them ("<null>" for a null).
std::vector<Columns> Rows(const std::string& sql)
{
    const auto r = FirebirdServer::instance().isql("SET LIST ON;\n" + sql + ";\n");
    if (r.exitCode != 0)
        throw std::runtime_error(r.out + r.err + "\nin: " + sql);
    std::vector<Columns> rows;
    std::istringstream lines(r.out);
    std::string line;
    Columns row;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(' ') == std::string::npos) {
            if (!row.empty())
                rows.push_back(row);
            row.clear();
            continue;
        }
        // "LABEL                           value": the label is one word.
        const auto gap = line.find(' ');
        const auto value = gap == std::string::npos ? std::string::npos : line.find_first_not_of(' ', gap);
        row.push_back(value == std::string::npos ? std::string() : line.substr(value));
        // A text blob shows its id ("1b:1e0"), then its content on the next line.
        const std::string& cell = row.back();
        const auto colon = cell.find(':');
        if (colon != std::string::npos && colon > 0 && cell.find_first_not_of("0123456789abcdef:") == std::string::npos &&
            std::getline(lines, line))
            row.back() = line;
    }
    if (!row.empty())
        rows.push_back(row);
    return rows;
}

// A database of SQL dialect 1 beside the fixture's, holding the same
// objects (dialect 1 has no BIGINT: the function returns an INTEGER); made
// once on the same server by a user of its own, whose password is made up
// for the run. Gives the statement that connects to it.
std::string DialectOneDatabase()
{
    static const std::string connect = [] {
        const FirebirdServer& server = FirebirdServer::instance();
        std::random_device random;
        std::string password;
        for (int i = 0; i < 16; ++i)
            password += "0123456789abcdef"[random() % 16];
        const std::string login = " USER 'MORVANE_D1' PASSWORD '" + password + "'";
        auto r = server.isql("CREATE OR ALTER USER MORVANE_D1 PASSWORD '" + password +
                             "' USING PLUGIN Srp;\nGRANT CREATE DATABASE TO USER MORVANE_D1;\nCOMMIT;\n");
        if (r.exitCode != 0)
            throw std::runtime_error("dialect 1 user: " + r.out + r.err);
        const std::string name =
            "'localhost/" + std::to_string(server.port()) + ":" + (server.folder() / "dialect1.fdb").string() + "'";
        std::string fixture = kFixture;
        fixture.replace(fixture.find("RETURNS BIGINT"), 14, "RETURNS INTEGER");
        r = server.isql("SET SQL DIALECT 1;\nCREATE DATABASE " + name + login + " DEFAULT CHARACTER SET UTF8;\n" +
                        fixture);
        if (r.exitCode != 0)
            throw std::runtime_error("dialect 1 database: " + r.out + r.err);
        return "CONNECT " + name + login + ";\n";
    }();
    return connect;
}

} // namespace

class FirebirdQuerySet : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const auto r = FirebirdServer::instance().isql(kFixture);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    }
};

TEST_F(FirebirdQuerySet, EveryVariantPreparesWithItsContractColumns)
{
    const std::string set = VQDBOdbcRc::ResourceManager::getInstance().getResource(40u);
    int ran = 0;
    for (const auto& v : morvane::testing::VariantsOf(set)) {
        if (v.emptyBody)  // the Firebird 2.5 forms read only what Firebird 3 still has
            continue;
        SCOPED_TRACE(v.kind + " variant " + std::to_string(v.index));
        const auto contract = Contracts().find(v.kind);
        ASSERT_NE(contract, Contracts().end()) << "no contract for the kind";
        const bool withBody = v.conditions.count("withbody") != 0 || contract->second.second.empty();
        const Columns& expected = withBody ? contract->second.first : contract->second.second;
        for (const std::string& object : {Sample(v.kind), std::string("%"), std::string()}) {
            if (v.kind == "VQDB_QUERY_UDT" && object != Sample(v.kind))
                continue;
            CQueryBuilder::Params params{{"SchemaPattern", ""}, {"ObjectPattern", object}, {"Type", "PRICE"}};
            const std::string sql = morvane::testing::BuildVariant(v, Firebird3(), params);
            int rows = 0;
            Columns columns;
            ASSERT_NO_THROW(columns = Prepared(sql, rows)) << sql;
            EXPECT_EQ(columns, expected) << sql;
            EXPECT_GT(rows, 0) << "nothing found for " << object << ": " << sql;
        }
        ++ran;
    }
    EXPECT_GE(ran, 25);
}

// The session's FB_DIALECT chooses the table list of an old dialect, but
// every other variant is the same text for both: each must also prepare on a
// database of dialect 1, spoken in dialect 1, with its contract columns and
// find that database's objects.
TEST_F(FirebirdQuerySet, EveryVariantAlsoRunsInDialectOne)
{
    std::string connect;
    ASSERT_NO_THROW(connect = DialectOneDatabase());
    const auto dialect = FirebirdServer::instance().isql(connect + "SET LIST ON;\nSELECT MON$SQL_DIALECT AS D FROM MON$DATABASE;\n");
    ASSERT_EQ(dialect.exitCode, 0) << dialect.out << dialect.err;
    EXPECT_NE(dialect.out.find("D                               1"), std::string::npos) << dialect.out;
    const std::string set = VQDBOdbcRc::ResourceManager::getInstance().getResource(40u);
    int ran = 0;
    for (const auto& v : morvane::testing::VariantsOf(set)) {
        if (v.emptyBody)
            continue;
        SCOPED_TRACE(v.kind + " variant " + std::to_string(v.index));
        const auto contract = Contracts().find(v.kind);
        ASSERT_NE(contract, Contracts().end()) << "no contract for the kind";
        const bool withBody = v.conditions.count("withbody") != 0 || contract->second.second.empty();
        const Columns& expected = withBody ? contract->second.first : contract->second.second;
        for (const std::string& object : {Sample(v.kind), std::string("%")}) {
            if (v.kind == "VQDB_QUERY_UDT" && object != Sample(v.kind))
                continue;
            CQueryBuilder::Params params{{"SchemaPattern", ""}, {"ObjectPattern", object}, {"Type", "PRICE"}};
            const std::string sql = morvane::testing::BuildVariant(v, Firebird3(), params);
            int rows = 0;
            Columns columns;
            ASSERT_NO_THROW(columns = Prepared(sql, rows, 1, connect)) << sql;
            EXPECT_EQ(columns, expected) << sql;
            EXPECT_GT(rows, 0) << "nothing found for " << object << ": " << sql;
        }
        ++ran;
    }
    EXPECT_GE(ran, 25);
}

TEST_F(FirebirdQuerySet, NamesWithQuotesAreData)
{
    const auto r = FirebirdServer::instance().isql("CREATE TABLE \"q'uo\"\"te;x\" (ID INTEGER NOT NULL PRIMARY KEY);\nCOMMIT;\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    CQueryBuilder b(Firebird3());
    int rows = 0;
    Prepared(b.GetQuery(VQDB_QUERY_PRIMARYKEYLIST, "", "q'uo\"te;x", false, false).str(), rows);
    EXPECT_EQ(rows, 1);
    Prepared(b.GetQuery(VQDB_QUERY_TABLEROWCOUNT, "", "q'uo\"te;x", true, false).str(), rows);
    EXPECT_EQ(rows, 1);
}

// The InterBase set reads only RDB$ tables and SQL that InterBase and
// Firebird share, so each of its variants runs here too, with the same
// contract columns; names come back padded, so the patterns must allow it.
TEST_F(FirebirdQuerySet, InterBaseVariantsRunOnTheSharedTables)
{
    DB_VERSION_INFO ib;
    ib.dbmsType = VQDB_DB_INTERBASE;
    ib.majorVersion = 7;
    ib.minorVersion = 5;
    const std::string set = VQDBOdbcRc::ResourceManager::getInstance().getResource("res/queries/InterBase.xml");
    int ran = 0;
    for (const auto& v : morvane::testing::VariantsOf(set)) {
        SCOPED_TRACE(v.kind + " variant " + std::to_string(v.index));
        const auto contract = Contracts().find(v.kind);
        ASSERT_NE(contract, Contracts().end()) << "no contract for the kind";
        const bool withBody = v.conditions.count("withbody") != 0 || contract->second.second.empty();
        const Columns& expected = withBody ? contract->second.first : contract->second.second;
        const std::string sample = v.kind == "VQDB_QUERY_RULEBINDINGLIST" ? "ORDERS" : Sample(v.kind);
        // The LIKE variants are taken for patterns, the others for exact names and for none.
        const std::string other = v.conditions.count("ObjectPatternOperator") ? "%" : "";
        // InterBase databases of dialect 1 are read with the same text (here
        // the dialect-1 database of the same objects).
        for (const auto& [object, dialect] : std::vector<std::pair<std::string, int> >{{sample, 3}, {other, 3}, {sample, 1}}) {
            CQueryBuilder::Params params{{"SchemaPattern", ""}, {"ObjectPattern", object}};
            const std::string sql = morvane::testing::BuildVariant(v, ib, params);
            int rows = 0;
            Columns columns;
            ASSERT_NO_THROW(columns = Prepared(sql, rows, dialect, dialect == 1 ? DialectOneDatabase() : std::string()))
                << sql;
            EXPECT_EQ(columns, expected) << sql;
            if (v.kind != "VQDB_QUERY_RULEBINDINGLIST")  // the fixture's domain check is on a column of ORDERS
                EXPECT_GT(rows, 0) << "nothing found for " << object << ": " << sql;
        }
        ++ran;
    }
    EXPECT_GE(ran, 12);

    // Through the whole builder: an exact name finds only itself (a pattern
    // without % is an exact name, its _ a character), a pattern with % finds
    // the padded names, a prefix without one finds nothing.
    CQueryBuilder b(ib);
    const std::vector<std::pair<std::string, int> > cases = {
        {"CUSTOMER", 1}, {"CUST_MER", 0}, {"CUST%", 1}, {"CUSTOM", 0}, {"C_STOMER%", 1}, {"C%R", 1}, {"%S", 1}};
    for (const auto& [pattern, expected] : cases) {
        int rows = 0;
        Prepared(b.GetQuery(VQDB_QUERY_TABLELIST, "", pattern.c_str(), false, false).str(), rows);
        EXPECT_EQ(rows, expected) << pattern;
    }
    int all = 0;
    Prepared(b.GetQuery(VQDB_QUERY_TABLELIST, "", "%", false, false).str(), all);
    EXPECT_GE(all, 2);  // CUSTOMER, ORDERS and what other tests made
}

// The parameter lists read the values in the layout the routine lists
// rebuild headers from: folded type codes, lengths in characters, positive
// scales, the character-set id, the column of TYPE OF COLUMN, defaults; the
// function's return value has mode 1 and no name.
TEST_F(FirebirdQuerySet, RoutineParametersInTheListsLayout)
{
    const auto r = FirebirdServer::instance().isql(
        "SET TERM ^ ;\n"
        "CREATE OR ALTER PROCEDURE PARAM_SHAPES (S VARCHAR(20) CHARACTER SET UTF8, K TYPE OF COLUMN CUSTOMER.ID, "
        "D DECIMAL(10,2) = 1.5) RETURNS (B BLOB SUB_TYPE TEXT) AS BEGIN SUSPEND; END^\n"
        "CREATE OR ALTER FUNCTION HALF_OF (N NUMERIC(9,3)) RETURNS VARCHAR(12) CHARACTER SET UTF8 AS BEGIN RETURN N / 2; END^\n"
        "SET TERM ; ^\nCOMMIT;\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    CQueryBuilder b(Firebird3());
    const std::string utf8 =
        Rows("SELECT RDB$CHARACTER_SET_ID FROM RDB$CHARACTER_SETS WHERE RDB$CHARACTER_SET_NAME = 'UTF8'").at(0).at(0);
    const std::vector<Columns> procedure =
        Rows(b.GetQuery(VQDB_QUERY_STOREDPROCEDUREPARAMSLIST, "", "PARAM_SHAPES", true, false).str());
    ASSERT_EQ(procedure.size(), 4u);
    EXPECT_EQ(procedure[0], (Columns{"0", "S", "37", "20", "0", "0", utf8, "<null>", "<null>", "<null>"}));
    ASSERT_EQ(procedure[1].size(), 10u);
    EXPECT_EQ((Columns{procedure[1][0], procedure[1][1], procedure[1][2], procedure[1][7], procedure[1][8]}),
              (Columns{"0", "K", "8", "ID", "CUSTOMER"}));
    EXPECT_EQ(procedure[2], (Columns{"0", "D", "3", "8", "10", "2", "0", "<null>", "<null>", "= 1.5"}));
    EXPECT_EQ((Columns{procedure[3][0], procedure[3][1], procedure[3][2]}), (Columns{"1", "B", "262"}));

    const std::vector<Columns> function =
        Rows(b.GetQuery(VQDB_QUERY_FUNCTIONPARAMSLIST, "", "HALF_OF", true, false).str());
    ASSERT_EQ(function.size(), 2u);
    ASSERT_EQ(function[0].size(), 10u);
    EXPECT_EQ((Columns{function[0][0], function[0][1], function[0][2], function[0][3], function[0][6]}),
              (Columns{"1", "<null>", "37", "12", utf8}));
    EXPECT_EQ((Columns{function[1][0], function[1][1], function[1][2], function[1][4], function[1][5]}),
              (Columns{"0", "N", "2", "9", "3"}));
}
