/*
 * Checks the identifier rules against literal expected values, with no database server involved.
 * Most tests hold a local table of version records and expected results and run the free functions
 * over each row, while the character tests also loop over one shared list of DBMSs. A version
 * record is written as type, subtype, major, minor, and whatever a row leaves out counts as
 * unknown and so as the newest version. State is shared only through the process locale, which the
 * fixture sets before each test body and puts back afterwards, because letter classes and case
 * folding depend on it.
 */
#include "dbms/IdentifierRules.h"

#include "dbms/VQDBObjectTypes.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// The character tests follow the process's locale.
class IdentifierRules : public ::testing::Test {
protected:
    // setlocale returns null when the system lacks the locale. The fatal assertion then keeps the
    // test body from running, so a missing locale shows up as one clear failure and not as a
    // series of wrong letter classes and unfolded Greek names.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr); }
    // The locale belongs to the whole process, so it goes back to "C", the one a C or C++ program
    // starts in. Otherwise tests of other fixtures in the same program would run under UTF-8
    // rules.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// Names the failing row in a test message as type/subtype major.minor. A record with subtype 1 and
// version 12.50 ends in "/1 12.50".
std::string label(const DB_VERSION_INFO& v)
{
    return std::to_string(v.dbmsType) + "/" + std::to_string(v.dbmsSubType) + " " + std::to_string(v.majorVersion) +
           "." + std::to_string(v.minorVersion);
}

TEST_F(IdentifierRules, EncloseCharactersByDbmsAndVersion)
{
    struct Case {
        DB_VERSION_INFO v;
        unsigned int open, close;
    };
    // The SQL Server rows stand on both sides of a version limit: 6.0 still takes double quotes,
    // 6.51 already takes brackets. For Sybase subtype 1 the answer is not a single threshold: 11.0
    // gives brackets, 12.0 double quotes and 12.50 brackets again, so a plain "newer than" test
    // would break a row. The empty record at the end pins the fallback, double quotes.
    const Case cases[] = {
        {{VQDB_DB_MSSQL, -1, 9, 0}, '[', ']'},
        {{VQDB_DB_MSSQL, -1, 6, 0}, '"', '"'},
        {{VQDB_DB_MSSQL, -1, 6, 51}, '[', ']'},
        {{VQDB_DB_MSSQL}, '[', ']'},  // unknown version counts as the newest
        {{VQDB_DB_SYBASE, 1, 12, 50}, '[', ']'},
        {{VQDB_DB_SYBASE, 1, 12, 0}, '"', '"'},
        {{VQDB_DB_SYBASE, 1, 11, 0}, '[', ']'},
        {{VQDB_DB_SYBASE, 1}, '[', ']'},
        {{VQDB_DB_SYBASE, 2, 16, 0}, '"', '"'},
        {{VQDB_DB_MySQL}, '`', '`'},
        {{VQDB_DB_SingleStoreDB}, '`', '`'},
        {{VQDB_DB_ACCESS}, '`', '`'},
        {{VQDB_DB_CS}, 0, 0},
        {{VQDB_DB_4GL_SEA}, 0, 0},
        {{VQDB_DB_POSTGRESQL}, '"', '"'},
        {{VQDB_DB_ORA}, '"', '"'},
        {{}, '"', '"'},
    };
    // The char variants must agree with the code-point variants. Where a DBMS has no enclosing
    // character the 0 becomes a NUL char, which a caller has to test for before appending it to a
    // name.
    for (const auto& c : cases) {
        SCOPED_TRACE(label(c.v));
        EXPECT_EQ(GetDBMSEncloseCharOpen(c.v), c.open);
        EXPECT_EQ(GetDBMSEncloseCharClose(c.v), c.close);
        EXPECT_EQ(GetDBMSEncloseOpenAsChar(c.v), static_cast<char>(c.open));
        EXPECT_EQ(GetDBMSEncloseCloseAsChar(c.v), static_cast<char>(c.close));
    }
}

TEST_F(IdentifierRules, SybaseAnywhereDoublesQuotes)
{
    // Each double quote is doubled on its own: the single one becomes two and the pair becomes
    // four. Unescaping halves them again, so the two calls are inverses for this name. Subtype 1
    // and Oracle get the name back untouched.
    EXPECT_EQ(EscIdentifier({VQDB_DB_SYBASE, 2}, "a\"b\"\"c"), "a\"\"b\"\"\"\"c");
    EXPECT_EQ(UnEscIdentifier({VQDB_DB_SYBASE, 2}, "a\"\"b\"\"\"\"c"), "a\"b\"\"c");
    EXPECT_EQ(EscIdentifier({VQDB_DB_SYBASE, 1}, "a\"b"), "a\"b");
    EXPECT_EQ(EscIdentifier({VQDB_DB_ORA}, "a\"b"), "a\"b");
    EXPECT_TRUE(IsIdentifierQuoted("\"x\"", {}, "\""));
    EXPECT_FALSE(IsIdentifierQuoted("x", {}, "\""));
    // An empty quote string means that nothing counts as quoted, even a name that visibly starts
    // with a double quote.
    EXPECT_FALSE(IsIdentifierQuoted("\"x\"", {}, ""));
}

// One quoted identifier whatever the name holds: the family's quotes, the
// closing one doubled; a stored name goes bare only where the DBMS reads it
// back unchanged.
TEST_F(IdentifierRules, NamesWrittenAsOneIdentifier)
{
    // quoted is what QuoteIdentifier returns, stored what StoredNameAsIdentifier returns. The two
    // differ only in rows where the name may go bare.
    struct Case {
        DB_VERSION_INFO v;
        const char* name;
        const char* quoted;
        const char* stored;
    };
    // Whether a stored name goes bare depends on the folding of the DBMS. "Orders" needs quotes in
    // PostgreSQL, which would read it back as orders, but not in MySQL, which keeps the case;
    // Oracle leaves EMP bare and quotes Emp. The lower-case "order" is quoted because it is
    // reserved, "1st" because of its leading digit. VQDB_DB_CS has no enclosing character, yet its
    // names are still written in double quotes. An empty name is never bare: it becomes a pair of
    // quotes.
    const Case cases[] = {
        {{VQDB_DB_POSTGRESQL}, "x\";CREATE TABLE p AS SELECT 1;--", "\"x\"\";CREATE TABLE p AS SELECT 1;--\"",
         "\"x\"\";CREATE TABLE p AS SELECT 1;--\""},
        {{VQDB_DB_POSTGRESQL}, "\"x\"", "\"\"\"x\"\"\"", "\"\"\"x\"\"\""},
        {{VQDB_DB_POSTGRESQL}, "orders", "\"orders\"", "orders"},
        {{VQDB_DB_POSTGRESQL}, "Orders", "\"Orders\"", "\"Orders\""},
        {{VQDB_DB_POSTGRESQL}, "order", "\"order\"", "\"order\""},
        {{VQDB_DB_POSTGRESQL}, "a\nb", "\"a\nb\"", "\"a\nb\""},
        {{VQDB_DB_POSTGRESQL}, "1st", "\"1st\"", "\"1st\""},
        {{VQDB_DB_POSTGRESQL}, "\xC3\x9C", "\"\xC3\x9C\"", "\"\xC3\x9C\""},
        {{VQDB_DB_MySQL}, "m`x", "`m``x`", "`m``x`"},
        {{VQDB_DB_MySQL}, "m\"dq", "`m\"dq`", "`m\"dq`"},
        {{VQDB_DB_MySQL}, "Orders", "`Orders`", "Orders"},
        {{VQDB_DB_MSSQL, -1, 15}, "a]b", "[a]]b]", "[a]]b]"},
        {{VQDB_DB_MSSQL, -1, 6, 0}, "a\"b", "\"a\"\"b\"", "\"a\"\"b\""},
        {{VQDB_DB_ORA}, "EMP", "\"EMP\"", "EMP"},
        {{VQDB_DB_ORA}, "Emp", "\"Emp\"", "\"Emp\""},
        {{VQDB_DB_DB2}, "e\"q", "\"e\"\"q\"", "\"e\"\"q\""},
        {{VQDB_DB_CS}, "a\"b", "\"a\"\"b\"", "\"a\"\"b\""},
        {{VQDB_DB_INFORMIX}, "orders", "\"orders\"", "orders"},
        {{}, "", "\"\"", "\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(label(c.v) + " " + c.name);
        EXPECT_EQ(QuoteIdentifier(c.v, c.name).str(), c.quoted);
        EXPECT_EQ(StoredNameAsIdentifier(c.v, c.name).str(), c.stored);
    }
}

TEST_F(IdentifierRules, MaximumLengths)
{
    struct Case {
        std::int64_t kind;
        DB_VERSION_INFO v;
        const char* name;
        int length;
    };
    // Many rows come in pairs around a version limit: Oracle 12.1 allows 30 and 12.2 allows 128,
    // Informix 9.3 allows 18 and 9.4 allows 128. The name matters in one combination here: "TEMP"
    // with a SQL Server table gives 115, while a null name gives 128, and so does "temp" with a
    // column. A result of 0 means that no length applies, so callers must not cut a name to it.
    const Case cases[] = {
        {VQDB_DBO_COLUMN, {VQDB_DB_ORA, -1, 11, 2}, nullptr, 30},
        {VQDB_DBO_COLUMN, {VQDB_DB_ORA, -1, 12, 1}, nullptr, 30},
        {VQDB_DBO_COLUMN, {VQDB_DB_ORA, -1, 12, 2}, nullptr, 128},
        {VQDB_DBO_COLUMN, {VQDB_DB_ORA}, nullptr, 128},
        {38, {VQDB_DB_ORA}, nullptr, 0},
        {VQDB_DBO_COLUMN, {VQDB_DB_DB2, 0, 9, 1}, nullptr, 30},
        {VQDB_DBO_COLUMN, {VQDB_DB_DB2, 0, 9, 5}, nullptr, 128},
        {VQDB_DBO_COLUMN, {VQDB_DB_DB2, 0, 10, 1}, nullptr, 128},
        {VQDB_DBO_INDEX, {VQDB_DB_DB2, 0, 9, 1}, nullptr, 18},
        {38, {VQDB_DB_DB2, 0, 9, 1}, nullptr, 0},
        {VQDB_DBO_TRIGGER, {VQDB_DB_DB2, 1, 8, 0}, nullptr, 8},
        {VQDB_DBO_TABLE, {VQDB_DB_DB2, 1, 8, 0}, nullptr, 18},
        {VQDB_DBO_COLUMN, {VQDB_DB_DB2, 1, 9, 0}, nullptr, 30},
        {VQDB_DBO_TABLE, {VQDB_DB_DB2, 1}, nullptr, 128},
        {VQDB_DBO_CURSOR, {VQDB_DB_HIRDB, 2}, nullptr, 18},
        {VQDB_DBO_ALIAS, {VQDB_DB_SAP_HANA, 2}, nullptr, 30},
        {VQDB_DBO_TABLE, {VQDB_DB_MSSQL}, "TEMP", 115},
        {VQDB_DBO_TABLE, {VQDB_DB_MSSQL}, nullptr, 128},
        {VQDB_DBO_COLUMN, {VQDB_DB_MSSQL}, "temp", 128},
        {VQDB_DBO_COLUMN, {VQDB_DB_SYBASE, 1}, nullptr, 30},
        {VQDB_DBO_COLUMN, {VQDB_DB_SYBASE, 2}, nullptr, 128},
        {VQDB_DBO_COLUMN, {VQDB_DB_MySQL}, nullptr, 64},
        {VQDB_DBO_CURSOR, {VQDB_DB_MySQL}, nullptr, 18},
        {VQDB_DBO_COLUMN, {VQDB_DB_PERVASIVE}, nullptr, 20},
        {VQDB_DBO_FUNCTION, {VQDB_DB_PERVASIVE}, nullptr, 30},
        {VQDB_DBO_TABLE, {VQDB_DB_INFORMIX, -1, 9, 3}, nullptr, 18},
        {VQDB_DBO_TABLE, {VQDB_DB_INFORMIX, -1, 9, 4}, nullptr, 128},
        {VQDB_DBO_TABLE, {VQDB_DB_POSTGRESQL}, nullptr, 63},
        {VQDB_DBO_TABLE, {VQDB_DB_TERADATA, -1, 13, 9}, nullptr, 30},
        {VQDB_DBO_TABLE, {VQDB_DB_TERADATA, -1, 14, 0}, nullptr, 128},
        {VQDB_DBO_TABLE, {VQDB_DB_FIREBIRD}, nullptr, 30},
        {VQDB_DBO_TABLE, {VQDB_DB_SEABASE}, nullptr, 30},
        {VQDB_DBO_COLUMN, {}, nullptr, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDBMSMaxIdentifierSize(c.kind, c.v, c.name), c.length) << label(c.v) << " kind " << c.kind;
}

TEST_F(IdentifierRules, WellFormedUtf8)
{
    EXPECT_TRUE(IsIdentifierInUtf8(""));
    EXPECT_TRUE(IsIdentifierInUtf8("abc"));
    // Sequences of two, three and four bytes, next to plain ASCII.
    EXPECT_TRUE(IsIdentifierInUtf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"));
    EXPECT_FALSE(IsIdentifierInUtf8("\xC3"));              // cut short
    // These two bytes would decode to 0x2F, a slash, which fits in one byte. Accepting the longer
    // form would give one character two spellings.
    EXPECT_FALSE(IsIdentifierInUtf8("\xC0\xAF"));          // over-long
    EXPECT_FALSE(IsIdentifierInUtf8("\xED\xA0\x80"));      // surrogate
    // Decodes to U+110000, the first value past the Unicode range.
    EXPECT_FALSE(IsIdentifierInUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
    // 0xE9 announces a three-byte sequence, but the "t" after it is no continuation byte, so
    // Latin-1 text is told apart from UTF-8 here.
    EXPECT_FALSE(IsIdentifierInUtf8("\xE9t\xE9"));         // Latin-1
}

// Each entry has an unknown version and subtype, so the loops below test the newest rules. A DBMS
// added here must satisfy the shared expectations of those loops, including their exceptions for
// Excel and for names that start with a digit.
const DB_VERSION_INFO kAll[] = {
    {VQDB_DB_DB2},     {VQDB_DB_ORA},      {VQDB_DB_MSSQL},  {VQDB_DB_SYBASE},   {VQDB_DB_MySQL},
    {VQDB_DB_PERVASIVE}, {VQDB_DB_INFORMIX}, {VQDB_DB_POSTGRESQL}, {VQDB_DB_ENTERPRISEDB}, {VQDB_DB_HIRDB},
    {VQDB_DB_SAP_HANA}, {VQDB_DB_TERADATA}, {VQDB_DB_SEABASE}, {VQDB_DB_FIREBIRD}, {VQDB_DB_INGRES},
    {VQDB_DB_SingleStoreDB}, {VQDB_DB_EXCEL}, {VQDB_DB_CS},   {VQDB_DB_JAVA},     {},
};

TEST_F(IdentifierRules, Utf8CharacterClassesEveryDbmsAgreesOn)
{
    for (const auto& v : kAll) {
        SCOPED_TRACE(label(v));
        // Being a letter is not enough: U+00E9 and U+0100 are refused by each DBMS in the list,
        // although the Greek alpha is accepted for some of them in the next test.
        for (unsigned int cp : {0xE9u, 0x100u, 0x80u}) {
            EXPECT_TRUE(IsDBMSNotAllowedCharFPosUtf8(v, VQDB_DBO_TABLE, cp, ""));
            EXPECT_TRUE(IsDBMSNotAllowedCharUtf8(v, VQDB_DBO_TABLE, cp, "", false));
        }
        // Lower-case letters go to the first-position check and their capitals to the continuation
        // check; 'c' (99) becomes 99 - 97 + 65 = 67, 'C'.
        for (unsigned int cp = 'a'; cp <= 'z'; ++cp) {
            EXPECT_FALSE(IsDBMSNotAllowedCharFPosUtf8(v, VQDB_DBO_TABLE, cp, ""));
            EXPECT_FALSE(IsDBMSNotAllowedCharUtf8(v, VQDB_DBO_TABLE, cp - 'a' + 'A', "", false));
        }
        // The comparison expects a refusal for Excel and acceptance for the others, so a change in
        // either direction fails.
        EXPECT_EQ(IsDBMSNotAllowedCharUtf8(v, VQDB_DBO_COLUMN, '_', "", false), v.dbmsType == VQDB_DB_EXCEL);
    }
}

TEST_F(IdentifierRules, Utf8FirstCharacters)
{
    EXPECT_FALSE(IsDBMSNotAllowedCharFPosUtf8({VQDB_DB_MSSQL}, VQDB_DBO_TABLE, '_', ""));
    EXPECT_FALSE(IsDBMSNotAllowedCharFPosUtf8({VQDB_DB_INFORMIX}, VQDB_DBO_TABLE, '_', ""));
    EXPECT_TRUE(IsDBMSNotAllowedCharFPosUtf8({VQDB_DB_DB2}, VQDB_DBO_TABLE, '_', ""));
    for (const auto& v : kAll) {
        // These five accept a digit as the first character of UTF-8 text. The single-byte check
        // further down accepts it for the whole list, so the two families of functions must not be
        // swapped for each other.
        const bool digitFirst = v.dbmsType == VQDB_DB_MySQL || v.dbmsType == VQDB_DB_INGRES ||
                                v.dbmsType == VQDB_DB_SingleStoreDB || v.dbmsType == VQDB_DB_TERADATA ||
                                v.dbmsType == VQDB_DB_SEABASE;
        EXPECT_EQ(IsDBMSNotAllowedCharFPosUtf8(v, VQDB_DBO_TABLE, '7', ""), !digitFirst) << label(v);
    }
    EXPECT_FALSE(IsDBMSNotAllowedCharFPosUtf8({VQDB_DB_PERVASIVE}, VQDB_DBO_TABLE, ':', ""));
    EXPECT_TRUE(IsDBMSNotAllowedCharFPosUtf8({VQDB_DB_ORA}, VQDB_DBO_TABLE, ':', ""));
    // The kind decides as well as the DBMS: a colon may start an Oracle variable but not an Oracle
    // table, and the same holds for "@" in SQL Server.
    EXPECT_FALSE(IsDBMSNotAllowedCharFPosUtf8({VQDB_DB_ORA}, VQDB_DBO_VARIABLE, ':', ""));
    EXPECT_FALSE(IsDBMSNotAllowedCharFPosUtf8({VQDB_DB_MSSQL}, VQDB_DBO_VARIABLE, '@', ""));
    EXPECT_TRUE(IsDBMSNotAllowedCharFPosUtf8({VQDB_DB_MSSQL}, VQDB_DBO_TABLE, '@', ""));
    // Greek letters are letters, but PostgreSQL names start with ASCII here.
    EXPECT_FALSE(IsDBMSNotAllowedCharFPosUtf8({VQDB_DB_INFORMIX}, VQDB_DBO_TABLE, 0x3B1, ""));
    EXPECT_TRUE(IsDBMSNotAllowedCharFPosUtf8({VQDB_DB_POSTGRESQL}, VQDB_DBO_TABLE, 0x3B1, ""));
    EXPECT_FALSE(IsDBMSNotAllowedCharUtf8({VQDB_DB_POSTGRESQL}, VQDB_DBO_TABLE, 0x3B1, "", false));
    // The strict flag takes away the non-ASCII letters that PostgreSQL otherwise allows after the
    // first position; the dollar sign stays allowed under it.
    EXPECT_TRUE(IsDBMSNotAllowedCharUtf8({VQDB_DB_POSTGRESQL}, VQDB_DBO_TABLE, 0x3B1, "", true));
    EXPECT_FALSE(IsDBMSNotAllowedCharUtf8({VQDB_DB_POSTGRESQL}, VQDB_DBO_TABLE, '$', "", true));
    EXPECT_TRUE(IsDBMSNotAllowedCharUtf8({VQDB_DB_EXCEL}, VQDB_DBO_TABLE, '.', "", false));
    EXPECT_FALSE(IsDBMSNotAllowedCharUtf8({VQDB_DB_EXCEL}, VQDB_DBO_TABLE, ' ', "", false));
}

TEST_F(IdentifierRules, SingleByteCharacters)
{
    for (const auto& v : kAll) {
        SCOPED_TRACE(label(v));
        EXPECT_FALSE(IsDBMSNotAllowedCharFPos(v, VQDB_DBO_TABLE, '7', ""));  // a digit counts as a letter
        // -23 is the byte 0xE9 read through a signed char (233 - 256). Callers may pass plain char
        // values, so negative numbers have to be refused like the high bytes and must not index a
        // character table.
        for (int b : {0x80, 0xC9, 0xFF, -23})
            EXPECT_TRUE(IsDBMSNotAllowedCharFPos(v, VQDB_DBO_TABLE, b, ""));
        EXPECT_FALSE(IsDBMSNotAllowedChar(v, VQDB_DBO_TABLE, 'q', "", false));
    }
    EXPECT_FALSE(IsDBMSNotAllowedCharFPos({VQDB_DB_MySQL}, VQDB_DBO_TABLE, '$', ""));
    EXPECT_TRUE(IsDBMSNotAllowedCharFPos({VQDB_DB_POSTGRESQL}, VQDB_DBO_TABLE, '$', ""));
    EXPECT_FALSE(IsDBMSNotAllowedChar({VQDB_DB_POSTGRESQL}, VQDB_DBO_TABLE, '$', "", false));
    EXPECT_TRUE(IsDBMSNotAllowedChar({VQDB_DB_CPP}, VQDB_DBO_TABLE, '$', "", false));
    EXPECT_FALSE(IsDBMSNotAllowedChar({VQDB_DB_MSSQL}, VQDB_DBO_TABLE, '@', "", false));
    EXPECT_TRUE(IsDBMSNotAllowedChar({VQDB_DB_EXCEL}, VQDB_DBO_TABLE, '_', "", false));
    EXPECT_FALSE(IsDBMSNotAllowedChar({VQDB_DB_TERADATA}, VQDB_DBO_VARIABLE, ':', "", false));
}

TEST_F(IdentifierRules, CleaningNames)
{
    EXPECT_EQ(DeleteNotValidChar("a.b;c", VQDB_DBO_TABLE, {VQDB_DB_MySQL}), "abc");
    EXPECT_EQ(DeleteNotValidChar("a.b;c", VQDB_DBO_COLUMN, {VQDB_DB_MySQL}), "a.b;c");
    // All fifteen removed characters occur between x and y, so dropping any one of them from the
    // set fails this line.
    EXPECT_EQ(DeleteNotValidChar("x.\\/:*?\"<>|[]'`;y", VQDB_DBO_TABLE, {VQDB_DB_SingleStoreDB}), "xy");
    // Only white space at the end goes, and only for columns: the table name in the next line
    // keeps its blank.
    EXPECT_EQ(DeleteNotValidChar("col \t\r\n", VQDB_DBO_COLUMN, {VQDB_DB_MSSQL}), "col");
    EXPECT_EQ(DeleteNotValidChar("col ", VQDB_DBO_TABLE, {VQDB_DB_MSSQL}), "col ");
    // Symbols are replaced one for one by underscores and not removed, so the name keeps its
    // length. Two names that differ only in such symbols become equal.
    EXPECT_EQ(VQDBReplaceInvalidHirdbProcedureNameSymbols("p#!%$'&(),+;.@=[]~`^{}q"), "p_____________________q");
    EXPECT_EQ(VQDBReplaceInvalidHirdbProcedureNameSymbols("ok_name"), "ok_name");
}

TEST_F(IdentifierRules, CaseGuesses)
{
    EXPECT_EQ(VQDBGetIdentifierCaseGuess({VQDB_DB_POSTGRESQL}), 2);
    EXPECT_EQ(VQDBGetIdentifierCaseGuess({VQDB_DB_CS}), 3);
    EXPECT_EQ(VQDBGetIdentifierCaseGuess({VQDB_DB_MySQL}), 4);
    EXPECT_EQ(VQDBGetIdentifierCaseGuess({VQDB_DB_DB2}), 1);
    EXPECT_EQ(VQDBGetIdentifierCaseGuess({}), 1);
    // For DB2 the subtype decides: 0 reports mixed case for quoted names, 1 reports
    // case-sensitive.
    EXPECT_EQ(VQDBGetQuotedIdentifierCaseGuess({VQDB_DB_DB2, 0}), 4);
    EXPECT_EQ(VQDBGetQuotedIdentifierCaseGuess({VQDB_DB_DB2, 1}), 3);
    EXPECT_EQ(VQDBGetQuotedIdentifierCaseGuess({VQDB_DB_PLI}), 4);
    EXPECT_EQ(VQDBGetQuotedIdentifierCaseGuess({VQDB_DB_POSTGRESQL}), 3);
}

TEST_F(IdentifierRules, NormalizingNames)
{
    const DB_VERSION_INFO ora{VQDB_DB_ORA}, mssql{VQDB_DB_MSSQL}, mysql{VQDB_DB_MySQL}, pg{VQDB_DB_POSTGRESQL};
    struct Case {
        // name is the text as written in a statement, quotes included; expected is the form the
        // catalogue should hold.
        const char* name;
        DB_VERSION_INFO source, target;
        std::uint16_t idCase;
        const char* quote;
        std::uint16_t quotedCase;
        const char* expected;
    };
    // The case code is not always obeyed: Oracle folds emp to EMP under code 4, MySQL keeps
    // MixedCase under code 2, and a HIRDB target keeps it under code 1, while PostgreSQL follows
    // the code. Brackets and back quotes are recognised from the source DBMS even when the quote
    // argument is a double quote or empty. In the row of eight double quotes, the outer two go and
    // the remaining six collapse in pairs to three. The Informix sigma and the Oracle accented
    // letters fold only because the fixture's locale knows them.
    const Case cases[] = {
        {"emp", ora, pg, 4, "\"", 4, "EMP"},
        {"\"Emp\"", ora, pg, 4, "\"", 4, "Emp"},
        {"[Order Details]", mssql, pg, 4, "\"", 4, "Order Details"},
        {"[Order Details]", mssql, pg, 4, "", 2, "order details"},
        {"`Back Quoted`", mysql, pg, 4, "\"", 4, "Back Quoted"},
        {"MixedCase", mysql, pg, 2, "`", 4, "MixedCase"},
        {"MixedCase", pg, ora, 2, "\"", 3, "mixedcase"},
        {"MixedCase", pg, ora, 1, "\"", 3, "MIXEDCASE"},
        {"MixedCase", pg, ora, 3, "\"", 3, "MixedCase"},
        {"T\xCE\xA3", pg, ora, 2, "\"", 3, "t\xCE\xA3"},  // only ASCII letters fold in PostgreSQL
        {"T\xCE\xA3", {VQDB_DB_INFORMIX}, ora, 2, "\"", 3, "t\xCF\x83"},
        {"MixedCase", ora, {VQDB_DB_HIRDB}, 1, "\"", 3, "MixedCase"},
        {"\xC3\xA9t\xC3\xA9", ora, pg, 4, "\"", 4, "\xC3\x89T\xC3\x89"},
        // An unclosed quoted name keeps its last character; only a matching
        // closing quote is removed.
        {"\"abc", ora, pg, 4, "\"", 4, "abc"},
        {"\"abc]", ora, pg, 4, "\"", 4, "abc]"},
        {"[abc\"", mssql, pg, 4, "\"", 4, "abc\""},
        {"[abc", mssql, pg, 4, "", 4, "abc"},
        {"\"\"", ora, pg, 4, "\"", 4, ""},
        {"\"", ora, pg, 4, "\"", 4, ""},
        {"\"a\"\"", ora, pg, 4, "\"", 2, "a\""},
        // A doubled closing quote inside the quotes is one character of the
        // name; another DBMS's quote is an ordinary character.
        {"\"a\"\"b\"", pg, pg, 2, "\"", 3, "a\"b"},
        {"\"\"\"\"\"\"\"\"", pg, pg, 2, "\"", 3, "\"\"\""},
        {"\"a``b\"", pg, pg, 2, "\"", 3, "a``b"},
        {"`a``b`", mysql, pg, 4, "`", 4, "a`b"},
        {"`a\"\"b`", mysql, pg, 4, "`", 4, "a\"\"b"},
        {"[a]]b]", mssql, pg, 4, "\"", 4, "a]b"},
        {"[a[[b]", mssql, pg, 4, "\"", 4, "a[[b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NormalizeIdentifier(c.name, c.source, c.target, c.idCase, c.quote, c.quotedCase), c.expected);
    }
    // A quote may be longer than one character. It is closed by the same text, not by its mirror
    // image, so ">>" stays in the name while a second "<<" is removed. Case code 2 in the next
    // line also lowers quoted names.
    EXPECT_EQ(NormalizeQuotedIdentifier("<<abc>>", {}, 4, "<<"), "abc>>");
    EXPECT_EQ(NormalizeQuotedIdentifier("<<abc<<", {}, 2, "<<"), "abc");
}

TEST_F(IdentifierRules, StatementsVariablesAndSchemas)
{
    // An empty delimiter is a valid answer, so callers cannot assume that a statement ends in a
    // semicolon.
    EXPECT_TRUE(GetDBMStatementDelimeter({VQDB_DB_DB2}).IsEmpty());
    EXPECT_TRUE(GetDBMStatementDelimeter({VQDB_DB_SAP_HANA}).IsEmpty());
    EXPECT_EQ(GetDBMStatementDelimeter({VQDB_DB_ORA}), ";");
    EXPECT_EQ(DBMSVariablePrefix({VQDB_DB_PERVASIVE}), ":");
    EXPECT_EQ(DBMSVariablePrefix({VQDB_DB_COMMON}), "@");
    EXPECT_TRUE(DBMSVariablePrefix({VQDB_DB_ORA}).IsEmpty());
    EXPECT_EQ(GetDefaultSchema({VQDB_DB_SYBASE}), "dbo");
    EXPECT_EQ(GetDefaultSchema({VQDB_DB_INFORMIX}), "informix");
    EXPECT_EQ(GetDefaultSchema({VQDB_DB_PostgresPro}), "public");
    EXPECT_TRUE(GetDefaultSchema({VQDB_DB_ENTERPRISEDB}).IsEmpty());
    // Pseudo-schemas are compared without regard to case, and each belongs to certain DBMSs:
    // "public" is an ordinary schema name for Oracle, and "guest" for Sybase subtype 2.
    EXPECT_FALSE(VQDBIsValidSchemaName({VQDB_DB_ENTERPRISEDB}, "PUBLIC"));
    EXPECT_FALSE(VQDBIsValidSchemaName({VQDB_DB_MSSQL}, "Guest"));
    EXPECT_FALSE(VQDBIsValidSchemaName({VQDB_DB_SYBASE, 1}, "guest"));
    EXPECT_TRUE(VQDBIsValidSchemaName({VQDB_DB_SYBASE, 2}, "guest"));
    EXPECT_TRUE(VQDBIsValidSchemaName({VQDB_DB_ORA}, "public"));
    EXPECT_TRUE(VQDBIsValidSchemaName({VQDB_DB_POSTGRESQL}, "sales"));
    // The parameters are unsigned 64-bit, so -1 arrives as the largest value and matches no listed
    // subtype. DB2 shows the effect of a listed one: subtype 2 adds BASE TABLE, subtype 0 gets the
    // plain TABLE.
    EXPECT_EQ(GetVQDBDBTableType(VQDB_DB_ACCESS, -1), "TABLE,ALIAS,SYNONYM");
    EXPECT_EQ(GetVQDBDBTableType(VQDB_DB_ORA, -1), "TABLE,SYSTEM TABLE");
    EXPECT_EQ(GetVQDBDBTableType(VQDB_DB_DB2, 2), "BASE TABLE,TABLE");
    EXPECT_EQ(GetVQDBDBTableType(VQDB_DB_DB2, 0), "TABLE");
    EXPECT_EQ(GetVQDBDBTableType(VQDB_DB_SYBASE, 2), "TABLE,GLOBAL TEMPORARY");
    EXPECT_EQ(GetVQDBDBTableType(VQDB_DB_POSTGRESQL, -1), "TABLE");
    EXPECT_TRUE(IsSourceDBSupportedByConverter({}, {}, 0));
}

} // namespace
