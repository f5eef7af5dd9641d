// The converter end to end, one qualified identifier at a time: for a source
// and a target DBMS, a kind and a name, the target parts and the reasons the
// identifier record gives for the change.
#include "names/testing/ConverterSetup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

namespace {

using names::testing::Conversion;
using names::testing::NamingRules;
using names::testing::TestDatabase;

// A part left at -1 is unspecified. dbms(VQDB_DB_DB2) therefore names only a type, while the
// constants below also fix a version where the expected result depends on one.
DB_VERSION_INFO dbms(std::int64_t type, std::int64_t subType = -1, std::int64_t major = -1, std::int64_t minor = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subType;
    v.majorVersion = major;
    v.minorVersion = minor;
    return v;
}

// These constants are built at run time and copied into kCases, so they have to stay above it:
// within one translation unit such objects are initialised in the order of their definition.
const DB_VERSION_INFO kMssql = dbms(VQDB_DB_MSSQL, -1, 15, 0);
// Before 12.2 Oracle names hold at most 30 characters.
const DB_VERSION_INFO kOracle = dbms(VQDB_DB_ORA, -1, 11, 2);
const DB_VERSION_INFO kPostgres = dbms(VQDB_DB_POSTGRESQL, -1, 15, 0);
const DB_VERSION_INFO kMysql = dbms(VQDB_DB_MySQL, -1, 8, 0);

// The four slots of a qualified name in the order the converter takes them. An absent part is the
// empty string and never a null pointer, because describe() builds a std::string from them. The
// pointers own nothing, so the text behind them has to outlive the struct.
struct Parts {
    const char* database;
    const char* first;
    const char* second;
    const char* last;
};

// One row of the table, filled by position. The last three fields have defaults, so a row that
// sets sourceOptions must still spell out rules as {} and give a hint before it.
struct Case {
    // This label also becomes the name of the generated test, with anything but letters and digits
    // turned into an underscore. GoogleTest wants those names unique, so two labels may not differ
    // in punctuation alone.
    const char* rule;
    DB_VERSION_INFO source;
    DB_VERSION_INFO target;
    // In the rows 0 stands for a table, 7 a function, 17 a column, 21 and 23 primary and foreign
    // keys, 33 an index, 39 a cursor, 40 an alias, 41 a class and 42 a variable.
    std::uint64_t kind;
    Parts given;
    Parts expected;
    // A bit mask that has to match exactly, so an unexpected extra reason fails the row as well.
    // In the rows 2 goes with a refused first character, 4 with a removed or replaced character, 8
    // with shortening and 128 with a temporary table; 0 demands that no reason but quoting was
    // recorded.
    std::uint64_t reasons;
    NamingRules rules = {};
    const char* hint = "";
    // Sets options on the source database before the converter is bound. Left empty, the row runs
    // with the options TestDatabase starts with.
    std::function<void(TestDatabase&)> sourceOptions = {};
};

// Joins the parts so that one comparison covers all four and a failure shows the whole name. {"",
// "dbo", "Orders", ""} becomes "|dbo|Orders|", so a name that landed in the wrong slot shows up as
// a difference.
std::string describe(const Parts& p)
{
    return std::string(p.database) + "|" + p.first + "|" + p.second + "|" + p.last;
}

// The reasons recorded for the identifier; entries that only say a column
// was quoted are the preparation's own.
std::uint64_t recordedReasons()
{
    std::uint64_t reasons = 0;
    // The entry is skipped when quoting is its whole value. If quoting is combined with another
    // bit, both bits enter the result.
    for (const auto& [key, value] : NormalizeNameReport().Entries())
        if (value.reasons != kReasonQuoted)
            reasons |= value.reasons;
    return reasons;
}

// The rest of the rules keep their defaults, here and in the helpers below. With "_" the name
// Order-Details becomes Order_Details, where the default gives OrderDetails.
NamingRules withReplacement(const char* replacement)
{
    NamingRules r;
    r.notAllowedReplacement = replacement;
    return r;
}

// Shortens from the front. Of the 36 characters in the length row, Oracle's 30 leave the last 30,
// so ABCDEF is lost and the name starts at G.
NamingRules leftTrimming()
{
    NamingRules r;
    r.leftTrim = true;
    return r;
}

NamingRules targetSchema(const char* schema)
{
    NamingRules r;
    r.targetSchema = schema;
    return r;
}

// The rows use 1 for upper case (OrderID to ORDERID) and 2 for lower case (OrderID to orderid).
NamingRules columnCase(std::uint64_t code)
{
    NamingRules r;
    r.columnCase = code;
    return r;
}

// With the default prefix the rows turn @total into v_total. An empty prefix leaves the bare word
// of @select, so that the row can reach the handling of reserved words.
NamingRules withoutVariablePrefix()
{
    NamingRules r;
    r.variablePrefix = "";
    return r;
}

// Turns off removal both inside the name and at its first position. The long Cyrillic row needs
// this too: its letters must survive for the byte length to be what is tested, with 8 as its sole
// reason.
NamingRules keepCharacters()
{
    NamingRules r;
    r.removeNotAllowed = false;
    r.removeFirstPosition = false;
    return r;
}

// For a column, second holds the table and last the column. For kinds below 17, second holds the
// object itself. Rows do not depend on one another, since the test builds a new conversion for
// each and clears the report, so they may be reordered or added freely within the rule for labels.
const Case kCases[] = {
    // Characters the target refuses.
    {"blank removed", kMssql, kPostgres, 0, {"", "dbo", "Order Details", ""}, {"", "dbo", "OrderDetails", ""}, 4},
    {"hyphen removed", kMssql, kOracle, 0, {"", "dbo", "Order-Details", ""}, {"", "dbo", "OrderDetails", ""}, 4},
    {"hyphen replaced", kMssql, kOracle, 0, {"", "dbo", "Order-Details", ""}, {"", "dbo", "Order_Details", ""}, 4,
     withReplacement("_")},
    {"hash allowed inside for Oracle", kMssql, kOracle, 0, {"", "dbo", "Order#1", ""}, {"", "dbo", "Order#1", ""}, 0},
    {"rules off keep the character, quoted", kMssql, kOracle, 0, {"", "dbo", "Order-Details", ""},
     {"", "dbo", "\"Order-Details\"", ""}, 0, keepCharacters()},
    {"first position", kMssql, kPostgres, 0, {"", "dbo", "#temp", ""}, {"", "dbo", "temp", ""}, 2},
    {"digit first", kMssql, kPostgres, 0, {"", "dbo", "9lives", ""}, {"", "dbo", "lives", ""}, 2},
    {"column blank", kMssql, kPostgres, 17, {"", "dbo", "Orders", "Order Date"}, {"", "dbo", "Orders", "OrderDate"}, 4},
    {"variable prefix for Oracle", kMssql, kOracle, 42, {"", "dbo", "proc1", "@total"}, {"", "", "", "v_total"}, 0},
    // Length.
    {"Oracle keeps 30", kMssql, kOracle, 0, {"", "dbo", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", ""},
     {"", "dbo", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", ""}, 8},
    {"left trim keeps the end", kMssql, kOracle, 0, {"", "dbo", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", ""},
     {"", "dbo", "GHIJKLMNOPQRSTUVWXYZ0123456789", ""}, 8, leftTrimming()},
    {"PostgreSQL counts bytes", kMssql, kPostgres, 0,
     {"", "dbo",
      "\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0\x97\xD0\x98\xD0\x99"
      "\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0\x97\xD0\x98\xD0\x99"
      "\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0\x97\xD0\x98\xD0\x99"
      "\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0\x97\xD0\x98\xD0\x99",
      ""},
     // 27 two-byte letters are 54 bytes, then "_" and 8 hex digits of the
     // MD5 of the whole name: 63 bytes; PostgreSQL wants a name beyond
     // ASCII quoted.
     {"", "dbo",
      "\"\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0\x97\xD0\x98\xD0\x99"
      "\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0\x97\xD0\x98\xD0\x99"
      "\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96_4c03ff0c\"",
      ""},
     8, keepCharacters()},
    {"short names stay", kMssql, kMysql, 0, {"", "dbo", "Orders", ""}, {"", "dbo", "Orders", ""}, 0},
    // Reserved words.
    {"reserved table quoted for PostgreSQL", kMssql, kPostgres, 0, {"", "dbo", "select", ""},
     {"", "dbo", "\"select\"", ""}, 0},
    {"reserved table quoted for MySQL", kMssql, kMysql, 0, {"", "dbo", "select", ""}, {"", "dbo", "`select`", ""}, 0},
    {"reserved column quoted, recorded as quoted", kMssql, kPostgres, 17, {"", "dbo", "Orders", "user"},
     {"", "dbo", "Orders", "\"user\""}, 0},
    {"reserved variable upper-cased in quotes", kMssql, kPostgres, 42, {"", "dbo", "proc1", "@select"},
     {"", "", "", "\"SELECT\""}, 0, withoutVariablePrefix()},
    {"same DBMS keeps reserved words bare", kPostgres, kPostgres, 0, {"", "public", "select", ""},
     {"", "", "select", ""}, 0},
    // Case.
    {"column names lower-cased", kMssql, kOracle, 17, {"", "dbo", "Orders", "OrderID"},
     {"", "dbo", "Orders", "orderid"}, 0, columnCase(2)},
    {"column names upper-cased", kMssql, kPostgres, 17, {"", "dbo", "Orders", "OrderID"},
     {"", "dbo", "Orders", "ORDERID"}, 0, columnCase(1)},
    // Kind rules.
    {"MySQL table con", kMssql, kMysql, 0, {"", "dbo", "con", ""}, {"", "dbo", "con_", ""}, 0},
    {"PostgreSQL column ctid", kMssql, kPostgres, 17, {"", "dbo", "Orders", "ctid"}, {"", "dbo", "Orders", "ctid1"}, 0},
    {"PostgreSQL index named like its table", kMssql, kPostgres, 33, {"", "dbo", "Orders", "Orders"},
     {"", "", "", "Orders_idx"}, 0},
    {"Oracle dual", dbms(VQDB_DB_DB2), kOracle, 0, {"", "SYSIBM", "dual", ""}, {"", "", "dual", ""}, 0},
    {"Ingres column of table CON", kMssql, dbms(VQDB_DB_INGRES), 17, {"", "dbo", "CON", "c"}, {"", "dbo", "CON_", "c"},
     0},
    {"primary key named like its table", kMssql, kMssql, 21, {"", "dbo", "Orders", "ORDERS"},
     {"", "", "Orders", "ORDERS_cns"}, 0},
    {"foreign key keeps its name", kMssql, kMssql, 23, {"", "dbo", "Orders", "FK_ORDERS"},
     {"", "", "Orders", "FK_ORDERS"}, 0},
    {"SQL Server index in DROP keeps schema and table", kMssql, kMssql, 33, {"", "dbo", "Orders", "IX1"},
     {"", "dbo", "Orders", "IX1"}, 0, {}, "drop"},
    {"SQL Server index in upper-case DROP loses its table", kMssql, kMssql, 33, {"", "dbo", "Orders", "IX1"},
     {"", "dbo", "", "IX1"}, 0, {}, "DROP"},
    {"Oracle index keeps its schema", kMssql, kOracle, 33, {"", "dbo", "Orders", "IX1"}, {"", "dbo", "", "IX1"}, 0},
    {"cursor loses its at sign", kMssql, kOracle, 39, {"", "dbo", "proc1", "@cur"}, {"", "", "", "v_cur"}, 0},
    {"class names lower-case for Java", dbms(VQDB_DB_CS), dbms(VQDB_DB_JAVA), 41, {"", "", "MyClass", ""},
     {"", "", "myclass", ""}, 0},
    {"unknown kind with a name is a table", kMssql, kPostgres, kNameKindUnknown, {"", "dbo", "Order Details", ""},
     {"", "dbo", "OrderDetails", ""}, 4},
    {"alias with a number for its first part", kMssql, kPostgres, 40, {"", "3", "", "a b"}, {"", "", "", "ab"}, 4},
    {"Oracle to Oracle keeps dual as given", kOracle, kOracle, 0, {"", "SYS", "DUAL", ""}, {"", "SYS", "DUAL", ""},
     0},
    {"DB2 system schema quoted", kMssql, dbms(VQDB_DB_DB2), 0, {"X", "sysibm", "t", ""},
     {"", "\"sysibm\"", "t", ""}, 0},
    {"COBOL hyphenated names quoted for Oracle", dbms(VQDB_DB_COBOL), kOracle, 17, {"", "", "REC", "WS-NAME"},
     {"", "", "REC", "\"WS-NAME\""}, 0},
    {"database link missing from the map is its own schema", dbms(VQDB_DB_ORA, -1, 11, 2), kPostgres, 0,
     {"LNK2", "scott", "emp", ""}, {"", "LNK2", "emp", ""}, 0, {}, "",
     [](TestDatabase& s) { s.set("CONVERT_DBLINK_TO_SCHEMA", 1L); }},
    {"the source database itself is no link", dbms(VQDB_DB_ORA, -1, 11, 2), kPostgres, 0, {"ORCL", "scott", "emp", ""},
     {"", "scott", "emp", ""}, 0, {}, "",
     [](TestDatabase& s) {
         s.set("CONVERT_DBLINK_TO_SCHEMA", 1L);
         // Equal to the given database part, so the link step is passed over and scott stays the
         // schema. Without this option ORCL would be looked up as a link, be missing from the map
         // and become the schema itself, as LNK2 does in the row above.
         s.setText("DATABASE_NAME", "ORCL");
     }},
    {"SQL Server function keeps a dropped schema without a hint", kMssql, kMssql, 7, {"", "dbo", "f", ""},
     {"", "", "f", ""}, 0, {}, "", [](TestDatabase& s) { s.set("EMPTY_SCHEMA", 1L); }},
    {"SQL Server function gets dbo back with a hint", kMssql, kMssql, 7, {"", "dbo", "f", ""}, {"", "dbo", "f", ""},
     0, {}, "1", [](TestDatabase& s) { s.set("EMPTY_SCHEMA", 1L); }},
    {"variable without its routine keeps its name", kMssql, kOracle, 42, {"", "", "", "@total"},
     {"", "", "", "v_total"}, 0},
    // Temporary tables.
    {"temporary table for Oracle", kMssql, kOracle, 0, {"", "dbo", "Orders", ""}, {"", "dbo", "\"#Orders\"", ""},
     128, {}, "temp"},
    {"temporary table from DB2", dbms(VQDB_DB_DB2), kOracle, 0, {"", "DB2ADMIN", "Orders", ""},
     {"", "DB2ADMIN", "\"##Orders\"", ""}, 128, {}, "temp"},
    // Schema mapping.
    {"target schema replaces dbo", kMssql, kOracle, 0, {"", "dbo", "Orders", ""}, {"", "SALES", "Orders", ""}, 0,
     targetSchema("SALES")},
    {"EMPTY_SCHEMA 2 omits dbo for Oracle", kMssql, kOracle, 0, {"", "dbo", "Orders", ""}, {"", "", "Orders", ""}, 0,
     {}, "", [](TestDatabase& s) { s.set("EMPTY_SCHEMA", 2L); }},
    {"EMPTY_SCHEMA 2 keeps dbo for SQL Server", kMssql, kMssql, 0, {"", "dbo", "Orders", ""},
     {"", "dbo", "Orders", ""}, 0, {}, "", [](TestDatabase& s) { s.set("EMPTY_SCHEMA", 2L); }},
    {"EMPTY_SCHEMA 1 for MySQL gives the reason", kMssql, kMysql, 0, {"", "dbo", "Orders", ""},
     {"", "", "Orders", ""}, 1, {}, "", [](TestDatabase& s) { s.set("EMPTY_SCHEMA", 1L); }},
    {"guest is never a schema", kMssql, kOracle, 0, {"", "guest", "Orders", ""}, {"", "", "Orders", ""}, 0},
    {"Sybase dba becomes dbo", dbms(VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE), kMssql, 0,
     {"", "DBA", "Orders", ""}, {"", "dbo", "Orders", ""}, 0},
    {"Informix schema dropped for Oracle", dbms(VQDB_DB_INFORMIX), kOracle, 0, {"", "informix", "orders", ""},
     {"", "", "orders", ""}, 0},
    {"database becomes the schema", kMssql, kPostgres, 0, {"DB1", "dbo", "Orders", ""}, {"", "DB1_s", "Orders", ""},
     0, {}, "",
     [](TestDatabase& s) {
         s.set("CONVERT_DATABASE_TO_SCHEMA", true);
         // The suffix is appended after the database name has replaced dbo, hence DB1 and _s give
         // DB1_s.
         s.setText("SCHEMA_SUFFIX", "_s");
     }},
    {"schema merged into the name", kMssql, kPostgres, 0, {"", "sales", "Orders", ""}, {"", "", "sales_Orders", ""},
     0, {}, "", [](TestDatabase& s) { s.set("SCHEMA_TO_OBJ_NAME", true); }},
    {"database link becomes its schema", dbms(VQDB_DB_ORA, -1, 11, 2), kPostgres, 0, {"LNK", "scott", "emp", ""},
     {"", "S1", "emp", ""}, 0, {}, "",
     [](TestDatabase& s) {
         s.set("CONVERT_DBLINK_TO_SCHEMA", 1L);
         // The converter reads this option into a names::TextMap, so it is stored as one. LNK is
         // found here and S1 replaces scott; a link without an entry would become its own schema.
         names::TextMap links{{"LNK", "S1"}};
         s.set("DBLINK_TARGET_NAME", links);
     }},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Case. Without it a failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.rule;
}

class NormalizeNameRules : public ::testing::TestWithParam<Case> {};

// Converts the given parts, compares parts and reasons, then converts the same input again with
// the same converter to check that the result is stable.
TEST_P(NormalizeNameRules, GivesTargetPartsAndReasons)
{
    const Case& c = GetParam();
    Conversion conversion(TestDatabase::make(c.source), TestDatabase::make(c.target));
    // Calling an empty std::function throws, and most rows leave it empty, hence the check.
    if (c.sourceOptions)
        c.sourceOptions(*conversion.source);
    CNormalizeName& converter = conversion.bind(c.rules);
    // The report is reached through a free function and outlives a single test. Without the
    // clearing, reasons left by an earlier row would be mixed into the mask checked below.
    NormalizeNameReport().Clear();
    // NormalizeName takes the parts by reference and overwrites them, so the row's texts are
    // copied into strings of their own.
    Vqe::U8CString database(c.given.database), first(c.given.first), second(c.given.second), last(c.given.last);
    // The two empty texts mean that there is no target name from the user. Recording is on because
    // the reasons are read back from the report. A result other than 0 ends the row here, as the
    // parts would then not be a finished conversion.
    ASSERT_EQ(0, converter.NormalizeName(c.kind, database, first, second, last, "", "", c.hint, true, 0.0));
    // Points into the four strings above, so they must not change while got is in use. The
    // repeated call further down works on fresh strings for that reason as well.
    const Parts got{database.c_str(), first.c_str(), second.c_str(), last.c_str()};
    EXPECT_EQ(describe(c.expected), describe(got));
    EXPECT_EQ(c.reasons, recordedReasons());

    // A second call finds the converted name and gives the same parts.
    Vqe::U8CString d2(c.given.database), f2(c.given.first), s2(c.given.second), l2(c.given.last);
    // The same source must get its own target name back and not be taken for a second object
    // claiming it, which would end in a numbered name such as Sales2 in the test of user targets.
    ASSERT_EQ(0, converter.NormalizeName(c.kind, d2, f2, s2, l2, "", "", c.hint, true, 0.0));
    EXPECT_EQ(describe(got), describe(Parts{d2.c_str(), f2.c_str(), s2.c_str(), l2.c_str()}));
}

INSTANTIATE_TEST_SUITE_P(Converter, NormalizeNameRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "DB2 system schema quoted" becomes DB2_system_schema_quoted. The
                             // cast to unsigned char is needed because std::isalnum is undefined
                             // for negative values.
                             std::string name;
                             for (const char* p = info.param.rule; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Kind 0 needs a name in second. The converter returns -1 before it reaches the recording step, so
// the report stays empty although recording was asked for.
TEST(NormalizeNameEntry, MissingObjectNameIsRefused)
{
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_MSSQL);
    CNormalizeName& n = c.bind();
    NormalizeNameReport().Clear();
    Vqe::U8CString d, f("dbo"), s, l;
    EXPECT_EQ(-1, n.NormalizeName(0, d, f, s, l, "", "", "", true, 0.0));
    EXPECT_TRUE(NormalizeNameReport().Entries().empty());
}

// A user text for the table alone must not be taken for the column's name. T2 is left aside and
// the column goes through the ordinary rules, which remove the blank.
TEST(NormalizeNameEntry, ColumnWithAUserTableTextIsConvertedAutomatically)
{
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    CNormalizeName& n = c.bind();
    Vqe::U8CString d, f("dbo"), s("Orders"), l("Order Date");
    ASSERT_EQ(0, n.NormalizeName(17, d, f, s, l, "T2", "", "", false, 0.0));
    EXPECT_EQ("OrderDate", l.str());
}

// Two sources ask for the same user target. The first gets Sales, the second Sales2. Both calls
// must go through the same converter, because it has to remember that Sales is taken.
TEST(NormalizeNameEntry, UserTargetsAreMadeUniqueAndReported)
{
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    CNormalizeName& n = c.bind();
    NormalizeNameReport().Clear();
    Vqe::U8CString d, f("dbo"), s("Orders"), l;
    ASSERT_EQ(0, n.NormalizeName(0, d, f, s, l, "Sales", "", "", true, 0.0));
    EXPECT_EQ("Sales", s.str());
    EXPECT_TRUE(f.IsEmpty());  // the user text names the whole target
    Vqe::U8CString d2, f2("dbo"), s2("Orders2"), l2;
    ASSERT_EQ(0, n.NormalizeName(0, d2, f2, s2, l2, "Sales", "", "", true, 0.0));
    EXPECT_EQ("Sales2", s2.str());
    // The report was not cleared between the calls, so the mask joins the reasons of both. Masking
    // leaves other bits out of the comparison.
    EXPECT_EQ(kReasonUserTarget | kReasonMadeUnique, recordedReasons() & (kReasonUserTarget | kReasonMadeUnique));
}

// The target parts come first in BindIdentifier and the source parts second. The binding has two
// parts while the lookup uses three, so the match is found on the prefix dbo, OldOrders and the
// empty last part is carried over.
TEST(NormalizeNameEntry, BoundIdentifiersAreConvertedUnderTheirBinding)
{
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    CNormalizeName& n = c.bind();
    n.BindIdentifier({"sales", "Orders"}, {"dbo", "OldOrders"});
    Vqe::U8CString d, f("dbo"), s("OldOrders"), l;
    ASSERT_EQ(0, n.NormalizeName(0, d, f, s, l, "", "", "", false, 0.0));
    EXPECT_EQ("sales", f.str());
    EXPECT_EQ("Orders", s.str());
}

} // namespace
