// The converter's operations one by one: binding and rules, part conversion,
// not-allowed characters, reserved words and splitting, single-name
// preparation and the key-path conversion.
#include "names/converter/FitName.h"
#include "names/testing/ConverterSetup.h"
#include "runtime/errors/MorvaneError.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using names::testing::Conversion;
using names::testing::NamingRules;
using names::testing::TestDatabase;

// A field left at -1 is one the test does not specify.
DB_VERSION_INFO dbms(std::int64_t type, std::int64_t subType = -1, std::int64_t major = -1, std::int64_t minor = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subType;
    v.majorVersion = major;
    v.minorVersion = minor;
    return v;
}

// Must stay above kParts. Both are initialised at run time in order of definition, and the table
// copies this value.
const DB_VERSION_INFO kOracle11 = dbms(VQDB_DB_ORA, -1, 11, 2);

TEST(ConverterBinding, KindNamesAndRules)
{
    EXPECT_EQ("UserAcount", CNormalizeName::TypeToString(4).str());
    EXPECT_EQ("Index", CNormalizeName::TypeToString(33).str());
    EXPECT_EQ("Comment", CNormalizeName::TypeToString(27).str());
    // Kinds without a name of their own give empty text, not an error.
    EXPECT_TRUE(CNormalizeName::TypeToString(18).IsEmpty());
    EXPECT_TRUE(CNormalizeName::TypeToString(kNameKindUnknown).IsEmpty());

    Conversion c(VQDB_DB_MSSQL, VQDB_DB_ORA);
    CNormalizeName& n = c.bind();
    // The left-trim and stop flags set here must outlast the SetTranslateRules call that follows,
    // as the checks below show.
    n.SetAdditionalTranslateRules(true, true, true, true);
    n.SetTranslateRules(false, nullptr, false, nullptr, false, true, nullptr, false, nullptr, nullptr, 1, 7, 0, nullptr);
    EXPECT_FALSE(n.trimRules().alphanumericOnly);
    EXPECT_FALSE(n.trimRules().consonantsOnly);
    EXPECT_TRUE(n.trimRules().leftTrim && n.trimRules().alphanumericStop && n.trimRules().consonantsStop);
    // A quoted case of 7 is not taken over; the guess for the target's version replaces it. The
    // later call passes 2, which is kept as given.
    EXPECT_EQ(VQDBGetQuotedIdentifierCaseGuess(c.target->version), n.targetQuotedCase());
    EXPECT_EQ("v_", n.variablePrefix().str());  // a null text leaves the field
    // An empty text, unlike a null one, clears the variable prefix.
    n.SetTranslateRules(false, nullptr, false, nullptr, true, false, nullptr, false, nullptr, nullptr, 1, 2, 0, "");
    EXPECT_EQ(2, n.targetQuotedCase());
    EXPECT_TRUE(n.variablePrefix().IsEmpty());

    n.SetParamTargetName({{"p.a", "b"}});
    // An empty list does not clear the names given before, so one entry remains.
    n.SetParamTargetName({});
    EXPECT_EQ(1u, n.paramTargetNames().size());
}

TEST(ConverterBinding, CaseSensitiveCollationWins)
{
    auto source = TestDatabase::make(VQDB_DB_MSSQL);
    // QUOTE_IDENTIFIERS is on as well, so the test shows the collation deciding both cases, 3 for
    // quoted and for plain identifiers.
    source->set("CASE_SENSITIVE_COLLATION", true).set("QUOTE_IDENTIFIERS", true);
    Conversion c(source, TestDatabase::make(VQDB_DB_ORA));
    c.converter->Init(c.source, c.target);
    EXPECT_EQ(3, c.converter->sourceQuotedCase());
    EXPECT_EQ(3, c.converter->sourceIdentifierCase());
}

TEST(ConverterBinding, OmitSchemaOption)
{
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_ORA);
    NamingRules withSchema;
    // A mapped target schema rules out omission: "guest" has somewhere to go.
    withSchema.targetSchema = "S2";
    EXPECT_FALSE(c.bind(withSchema).OmitSchemaOption("guest"));

    Conversion plain(VQDB_DB_MSSQL, VQDB_DB_ORA);
    CNormalizeName& n = plain.bind();
    EXPECT_TRUE(n.OmitSchemaOption("guest"));
    EXPECT_FALSE(n.OmitSchemaOption("dbo"));
    // The option is changed after binding and still takes effect, so it is read at each call and
    // not stored by bind.
    plain.source->set("EMPTY_SCHEMA", 2L);
    EXPECT_TRUE(n.OmitSchemaOption("dbo"));

    // Between two SQL Server databases "dbo" is kept, even with the option that omits it for
    // Oracle.
    Conversion toMssql(VQDB_DB_MSSQL, VQDB_DB_MSSQL);
    toMssql.source->set("EMPTY_SCHEMA", 2L);
    EXPECT_FALSE(toMssql.bind().OmitSchemaOption("dbo"));
}

// The converter's own locale is the one it was bound to: preparing a name
// for another database reads that database's locale for the call only.
TEST(ConverterBinding, PreparingForAnotherDatabaseKeepsTheBoundLocale)
{
    auto source = TestDatabase::make(VQDB_DB_MSSQL);
    source->hasSession = true;
    source->setText("DATABASE_LOCALE", "en_US.UTF-8");
    auto other = TestDatabase::make(VQDB_DB_POSTGRESQL);
    other->hasSession = true;
    other->setText("DATABASE_LOCALE", "tr_TR.ISO-8859-9");
    Conversion c(source, TestDatabase::make(VQDB_DB_POSTGRESQL));
    CNormalizeName& n = c.bind();
    EXPECT_EQ("en_US.UTF-8", n.databaseLocale());

    Vqe::U8CString d, f("dbo"), s("Order Details"), l;
    // NormalizeName returns its result through the reference arguments, so the texts passed in are
    // overwritten.
    n.NormalizeName(0, d, f, s, l, "", "", "", false, 0.0);
    EXPECT_EQ("\"select\"", n.PrepareSingleObjectName("select", 0, other, 0).str());
    EXPECT_EQ("en_US.UTF-8", n.databaseLocale());
    // A second, different name is used so that the result cannot be one recorded by the first
    // call.
    Vqe::U8CString d2, f2("dbo"), s2("Order Lines"), l2;
    n.NormalizeName(0, d2, f2, s2, l2, "", "", "", false, 0.0);
    EXPECT_EQ("OrderLines", s2.str());

    // Binding again is what changes it.
    n.ReadLocaleOption(other);
    EXPECT_EQ("tr_TR.ISO-8859-9", n.databaseLocale());
}

// One row of the table: a single part, the two databases, and the exact spelling and reasons
// expected from ConvertIdentifier.
struct PartCase {
    const char* rule;
    DB_VERSION_INFO source;
    DB_VERSION_INFO target;
    std::uint64_t kind;
    const char* part;
    const char* hint;
    const char* expected;
    // The whole set of bits is compared, so an extra reason fails as well. In these rows 2 is a
    // first-position change, 4 a refused character, 8 a name too long and 128 a temporary table.
    std::uint64_t reasons;
    // Stays last and has a default, so that rows content with the ordinary rules can leave it out.
    NamingRules rules = {};
};

// One flag drives both removal rules, the one for the first position and the one for the rest of
// the name.
NamingRules rules(bool removeNotAllowed, const char* replacement)
{
    NamingRules r;
    r.removeNotAllowed = removeNotAllowed;
    r.removeFirstPosition = removeNotAllowed;
    r.notAllowedReplacement = replacement;
    return r;
}

// The walk ends once the name fits, so later underscores can survive.
NamingRules alphanumericStop()
{
    NamingRules r;
    r.alphanumericOnly = true;
    r.alphanumericStop = true;
    return r;
}

// The stop flag is not set, so all vowels go: the 31-character CUSTOMERORDERHISTORYARCHIVEDATA
// falls to 18 characters although the limit is 30.
NamingRules consonants()
{
    NamingRules r;
    r.consonantsOnly = true;
    return r;
}

const PartCase kParts[] = {
    {"temporary from Sybase", dbms(VQDB_DB_SYBASE, 0), dbms(VQDB_DB_MSSQL), 0, "tmptblORDERS", "temp", "#ORDERS", 128},
    {"temporary from DB2", dbms(VQDB_DB_DB2), kOracle11, 0, "tmptblORDERS", "temp", "##ORDERS", 128},
    {"Sybase DBA", dbms(VQDB_DB_SYBASE, 2), dbms(VQDB_DB_MSSQL), 36, "DBA", "", "dbo", 0},
    {"DB2 dotted schema", dbms(VQDB_DB_DB2), kOracle11, 36, "A.B", "", "\"A.B\"", 0, rules(false, "")},
    {"variable prefix", dbms(VQDB_DB_MSSQL), kOracle11, 42, "@total", "", "v_total", 0},
    {"no prefix for Java", dbms(VQDB_DB_MSSQL), dbms(VQDB_DB_JAVA), 42, "@total", "", "total", 0},
    {"digits skip the first position", dbms(VQDB_DB_MSSQL), kOracle11, 0, "123", "", "123", 0},
    {"hyphen kept with rules off", dbms(VQDB_DB_MSSQL), kOracle11, 0, "A-B#C", "", "A-B#C", 0, rules(false, "")},
    {"hyphen replaced", dbms(VQDB_DB_MSSQL), kOracle11, 0, "A-B#C", "", "A_B#C", 4, rules(false, "_")},
    {"hyphen removed", dbms(VQDB_DB_MSSQL), kOracle11, 0, "A-B#C", "", "AB#C", 4, rules(true, "")},
    {"variables always lose refused characters", dbms(VQDB_DB_MSSQL), kOracle11, 42, "@a-b", "", "v_ab", 4,
     rules(false, "")},
    {"COBOL keeps hyphens", dbms(VQDB_DB_COBOL), kOracle11, 0, "WS-NAME", "", "WS-NAME", 0},
    {"one refused character", dbms(VQDB_DB_MSSQL), kOracle11, 0, "#", "", "MVI", 2},
    {"two-byte replacement", dbms(VQDB_DB_MSSQL), kOracle11, 0, "A-B", "", "A`B", 4, rules(false, "\xC3\xA9")},
    {"alphanumeric walk stops at the limit", dbms(VQDB_DB_MSSQL), kOracle11, 0, "MY_LONG$NAME_ABCDEFGHIJKLMNOPQRS",
     "", "MYLONGNAME_ABCDEFGHIJKLMNOPQRS", 8, alphanumericStop()},
    {"variables keep $ and _ in the walk", dbms(VQDB_DB_MSSQL), kOracle11, 42, "MY_LONG$NAME_ABCDEFGHIJKLMNOPQRS",
     "", "MY_LONG$NAME_ABCDEFGHIJKLMNOPQ", 8, alphanumericStop()},
    {"consonants only", dbms(VQDB_DB_MSSQL), kOracle11, 0, "CUSTOMERORDERHISTORYARCHIVEDATA", "",
     "CSTMRRDRHSTRRCHVDT", 8, consonants()},
    // A letter beyond ASCII is not a letter for the alphanumeric walk: it is
    // removed as any other character.
    {"alphanumeric walk drops non-ASCII letters", dbms(VQDB_DB_MSSQL), dbms(VQDB_DB_INFORMIX, -1, 7, 3), 0,
     "A\xD0\x96" "BCDEFGH_IJKLMNOPQRS", "", "ABCDEFGHIJKLMNOPQR", 8, alphanumericStop()},
    {"C# reserved word", dbms(VQDB_DB_MSSQL), dbms(VQDB_DB_CS), 0, "in", "", "rwin", 0},
    {"Informix rowid for Oracle", dbms(VQDB_DB_INFORMIX), kOracle11, 0, "rowid", "", "ROWID", 0},
    {"reserved variable for MySQL", dbms(VQDB_DB_ORA), dbms(VQDB_DB_MySQL), 42, "select", "", "select2", 0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PartCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const PartCase& c, std::ostream* os)
{
    *os << c.rule;
}

class ConvertIdentifierRules : public ::testing::TestWithParam<PartCase> {};

TEST_P(ConvertIdentifierRules, ConvertsOnePart)
{
    const PartCase& c = GetParam();
    // Each row gets its own databases and converter, so names or options of one row cannot
    // influence another.
    Conversion conversion(TestDatabase::make(c.source), TestDatabase::make(c.target));
    CNormalizeName& n = conversion.bind(c.rules);
    // Must start at zero, because the conversion only adds bits.
    std::uint64_t reasons = 0;
    EXPECT_EQ(c.expected, n.ConvertIdentifier(0, c.kind, c.part, reasons, c.hint).str());
    EXPECT_EQ(c.reasons, reasons);
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique. Two rules that differ in punctuation alone would therefore collide, for example "a-b"
// and "a b".
INSTANTIATE_TEST_SUITE_P(Parts, ConvertIdentifierRules, ::testing::ValuesIn(kParts),
                         [](const ::testing::TestParamInfo<PartCase>& info) {
                             std::string name;
                             // The cast matters: isalnum is undefined for a negative char.
                             for (const char* p = info.param.rule; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The name is 40 Cyrillic letters of two bytes each, 80 bytes against PostgreSQL's limit of 63. A
// count in characters would let it pass uncut.
TEST(ConvertIdentifierLength, PostgreSqlCutsWholeCharactersByBytes)
{
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    NamingRules r;
    r.removeNotAllowed = false;
    r.removeFirstPosition = false;
    std::string forty;
    for (int i = 0; i < 40; ++i)
        forty += "\xD0\x96";
    std::uint64_t reasons = 0;
    // 27 whole characters (54 bytes), "_" and the hash of the whole name:
    // a plain cut would give two names that begin alike one target name.
    const std::string cut = c.bind(r).ConvertIdentifier(0, 0, forty.c_str(), reasons, "").str();
    // 54 bytes of letters, one underscore and eight hash digits make exactly 63. A further letter
    // would need two bytes more and give 65.
    EXPECT_EQ(63u, cut.size());
    EXPECT_EQ(forty.substr(0, 54) + "_" + names::Md5Hex(forty).substr(0, 8), cut);
    EXPECT_EQ(8u, reasons);
    // Trimming from the left bypasses the hashed form and goes through the byte loop, which leaves
    // 31 letters or 62 bytes; 32 letters would already be 64.
    r.leftTrim = true;
    EXPECT_EQ(31, c.bind(r).ConvertIdentifier(0, 0, forty.c_str(), reasons, "").GetLength());
}

// IsReservedWord may respell the word it is given. An Informix "rowid" becomes Oracle's ROWID and
// is then not reported as reserved, while the same word from SQL Server is reserved and stays
// untouched.
TEST(ReservedWordsAndSplitting, ConverterViewOfReservedWords)
{
    Conversion informix(VQDB_DB_INFORMIX, VQDB_DB_ORA);
    Vqe::U8CString word("rowid");
    EXPECT_FALSE(informix.bind().IsReservedWord(word, kOracle11));
    EXPECT_EQ("ROWID", word.str());
    Conversion mssql(VQDB_DB_MSSQL, VQDB_DB_ORA);
    Vqe::U8CString word2("rowid");
    EXPECT_TRUE(mssql.bind().IsReservedWord(word2, kOracle11));
    EXPECT_EQ("rowid", word2.str());

    Conversion toPg(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    // For PostgreSQL a reserved variable name is upper-cased and quoted, whereas kind 0 comes back
    // unchanged. So does a variable when source and target are the same DBMS.
    EXPECT_EQ("\"SELECT\"", toPg.bind().ConvertReservedWord(42, "select").str());
    EXPECT_EQ("select", toPg.converter->ConvertReservedWord(0, "select").str());
    Conversion same(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL);
    EXPECT_EQ("select", same.bind().ConvertReservedWord(42, "select").str());
}

TEST(ReservedWordsAndSplitting, SplitsWithKinds)
{
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    CNormalizeName& n = c.bind();
    EXPECT_EQ((std::vector<Vqe::U8CString>{"a", "b", "c"}), n.SplitIdentifier("a.b.c", kOracle11));
    // A dot inside quotes does not separate, and the quotes stay on the part.
    EXPECT_EQ((std::vector<Vqe::U8CString>{"a", "\"b.x\"", "c"}), n.SplitIdentifier("a.\"b.x\".c", kOracle11));
    // The kind asked for is that of the last part, and the kinds before it follow from it. Three
    // parts put 0 in the middle for kind 17 but 6 for kind 42.
    EXPECT_EQ((std::vector<int>{36, 0, 17}), n.SplitIdentifier(17, "s.t.c", c.source).second);
    EXPECT_EQ((std::vector<int>{36, 6, 42}), n.SplitIdentifier(42, "s.p.v", c.source).second);
    EXPECT_EQ((std::vector<int>{5}), n.SplitIdentifier(5, "x", c.source).second);
    // Two parts do not make a column name: the error names the name, the kind and the count.
    try {
        // This call has to throw; the next line is reached only when it returns.
        n.SplitIdentifier(17, "t.c", c.source);
        ADD_FAILURE() << "a two-part column name was split";
    } catch (const Vqe::MorvaneError& error) {
        EXPECT_EQ("t.c: splitting it as a name of kind 17 failed: 2 parts do not fit that kind", std::string(error.what()));
    }
}

TEST(ReservedWordsAndSplitting, SapHanaPartsWithLowerCaseAreQuoted)
{
    Conversion c(VQDB_DB_ORA, VQDB_DB_SAP_HANA);
    c.source->set("SAPHANA_QUOTED_IDENTIFIERS", true);
    // The parts are changed in place. SAP HANA folds bare names to upper case, so only a part with
    // lower-case letters needs quotes, and the empty one must not turn into a pair of quotes.
    Vqe::U8CString a("UPPER"), b("Mixed"), e;
    c.bind().QuoteSaphanaIdentifier(a, b, e);
    EXPECT_EQ("UPPER", a.str());
    EXPECT_EQ("\"Mixed\"", b.str());
    EXPECT_TRUE(e.IsEmpty());
}

// The last argument is a set of flags that changes when a name is quoted, so the same text can be
// expected bare in one line and quoted in another.
TEST(PrepareSingleObjectName, QuotesWhatTheDbmsWouldNotTakeBare)
{
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    CNormalizeName& n = c.bind();
    auto oracle = TestDatabase::make(kOracle11);
    auto mysql = TestDatabase::make(VQDB_DB_MySQL);
    // An empty name stays empty and does not become a pair of quotes.
    EXPECT_TRUE(n.PrepareSingleObjectName("", 0, c.target, 0).IsEmpty());
    EXPECT_EQ("\"select\"", n.PrepareSingleObjectName("select", 0, c.target, 0).str());
    // Oracle folds bare names to upper case: Emp written bare would mean EMP, while EMP itself is
    // safe to leave unquoted.
    EXPECT_EQ("\"Emp\"", n.PrepareSingleObjectName("Emp", 0, oracle, 1).str());
    EXPECT_EQ("EMP", n.PrepareSingleObjectName("EMP", 0, oracle, 1).str());
    // The same column name is quoted for MySQL and left bare for PostgreSQL, so the decision
    // belongs to the database passed in, not to the converter's own target.
    EXPECT_EQ("`_1`", n.PrepareSingleObjectName("_1", 17, mysql, 0).str());
    EXPECT_EQ("_1", n.PrepareSingleObjectName("_1", 17, c.target, 0).str());
    // Characters a file name could not hold stay in the name: cleaned, it
    // would name another table.
    EXPECT_EQ("`a.b`", n.PrepareSingleObjectName("a.b", 0, mysql, 0).str());
    // The DBMS's closing quote is doubled inside, so that the name stays one
    // identifier; a delimited name is read with its doubled quotes undone.
    EXPECT_EQ("\"x\"\";DROP TABLE t;--\"", n.PrepareSingleObjectName("x\";DROP TABLE t;--", 0, c.target, 0).str());
    // In MySQL the backtick is the closing quote, so m`x is written with that backtick doubled.
    EXPECT_EQ("`m``x`", n.PrepareSingleObjectName("m`x", 0, mysql, 0).str());
    // The input is already delimited. It is first read as a"b and then quoted again, which gives
    // the same text and not a second layer of quotes.
    EXPECT_EQ("\"a\"\"b\"", n.PrepareSingleObjectName("\"a\"\"b\"", 0, c.target, 0).str());
    // Here the backticks are the delimiters and the double quotes belong to the name, so each one
    // is doubled inside the new quotes.
    EXPECT_EQ("\"\"\"x\"\"\"", n.PrepareSingleObjectName("`\"x\"`", 0, c.target, 0).str());
    // With brackets only the closing one is doubled, as the opening one cannot end the name.
    EXPECT_EQ("[a]]b]", n.PrepareSingleObjectName("a]b", 0, c.source, 0).str());
    // Flag 8 lets a type text through bare; without it, the same text is quoted like any name with
    // blanks.
    EXPECT_EQ("TIMESTAMP(6) WITH TIME ZONE", n.PrepareSingleObjectName("TIMESTAMP(6) WITH TIME ZONE", 32, oracle, 8).str());
    EXPECT_EQ("\"TIMESTAMP(6) WITH TIME ZONE\"",
              n.PrepareSingleObjectName("TIMESTAMP(6) WITH TIME ZONE", 32, oracle, 0).str());
    EXPECT_EQ("value", n.PrepareSingleObjectName("value", 42, c.target, 16).str());
    EXPECT_EQ("\"OUT\"", n.PrepareSingleObjectName("OUT", 42, c.target, 16).str());
    // A name found in the parameter map is answered with the mapped text, and the "P1." qualifier
    // is not carried over.
    n.SetParamTargetName({{"P1.Arg", "renamed"}});
    EXPECT_EQ("renamed", n.PrepareSingleObjectName("P1.Arg", 42, c.target, 16).str());
    EXPECT_EQ("* SDynId x * EDynId", n.PrepareSingleObjectName("* SDynId x * EDynId", 0, c.target, 2).str());
    // The empty middle part is kept, so both dots survive and only the last part is quoted.
    EXPECT_EQ("a..\"select\"", n.PrepareObjectName("a..select", c.target, 0).str());
    EXPECT_EQ("TIMESTAMP(6)", n.PrepareSingleObjectNameSource("TIMESTAMP(6)", 32, oracle).str());
    EXPECT_EQ("nvarchar(10)", n.PrepareSingleObjectNameSource("nvarchar(10)", 32, c.source).str());
}

TEST(PrepareSingleObjectName, ReservedWordPatternForTheTarget)
{
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    NamingRules r;
    // The word takes the place of %RWORD%, so "user" becomes "user_x" and needs no quotes.
    r.reservedWordPattern = "%RWORD%_x";
    CNormalizeName& n = c.bind(r);
    EXPECT_EQ("user_x", n.PrepareSingleObjectName("user", 0, c.target, 0).str());
    // The pattern holds for the bound target only. A reserved word prepared for another database
    // is quoted as usual.
    auto other = TestDatabase::make(VQDB_DB_ORA);
    EXPECT_EQ("\"USER\"", n.PrepareSingleObjectName("USER", 0, other, 0).str());
}

TEST(PrepareSingleObjectName, QuotedColumnsAreRecorded)
{
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    CNormalizeName& n = c.bind();
    // The record is shared by the whole module, so entries from earlier tests must go before the
    // count.
    NormalizeNameReport().Clear();
    n.PrepareSingleObjectName("user", 17, c.target, 0);
    // An assertion that ends the test is needed here, because front() on an empty list is
    // undefined.
    ASSERT_EQ(1u, NormalizeNameReport().Entries().size());
    EXPECT_EQ(kReasonQuoted, NormalizeNameReport().Entries().front().second.reasons);
    NormalizeNameReport().Clear();
    n.PrepareSingleObjectName("user", 17, c.source, 0);  // brackets: nothing recorded
    EXPECT_TRUE(NormalizeNameReport().Entries().empty());
}

// A PostgreSQL source's names go into texts the shipped grammar parses: a
// word the server leaves unreserved but the grammar reads as a keyword is
// quoted there; other names stay as they were.
TEST(PrepareSingleObjectNameSource, GrammarKeywordsOfAPostgreSqlSourceAreQuoted)
{
    struct Case {
        std::int64_t source;
        const char* name;
        std::uint64_t kind;
        const char* written;
    };
    const std::uint64_t table = 0;
    const Case cases[] = {
        {VQDB_DB_POSTGRESQL, "primary", table, "\"primary\""},
        {VQDB_DB_POSTGRESQL, "join", kNameKindColumn, "\"join\""},
        {VQDB_DB_POSTGRESQL, "if", kNameKindSchema, "if"},     // unreserved, and a name to the grammar too
        {VQDB_DB_POSTGRESQL, "key", table, "key"},
        {VQDB_DB_POSTGRESQL, "index", kNameKindColumn, "index"},
        {VQDB_DB_POSTGRESQL, "alter", table, "alter"},
        {VQDB_DB_POSTGRESQL, "unsigned", kNameKindColumn, "unsigned"},
        {VQDB_DB_POSTGRESQL, "values", kNameKindUnknown, "\"values\""},
        {VQDB_DB_POSTGRESQL, "order", table, "\"order\""},     // reserved by the server too
        {VQDB_DB_POSTGRESQL, "type", kNameKindColumn, "type"},  // a name to the grammar as it is
        {VQDB_DB_POSTGRESQL, "keys", table, "keys"},
        {VQDB_DB_GREENPLUM, "primary", table, "\"primary\""},
        {VQDB_DB_MSSQL, "unsigned", table, "unsigned"},  // a text that grammar does not read
    };
    for (const Case& k : cases) {
        // Names the row in a failure message, since all rows share one check.
        SCOPED_TRACE(std::to_string(k.source) + " " + k.name);
        // The target stays the same throughout; only the source DBMS decides whether a grammar
        // keyword is quoted.
        Conversion c(k.source, VQDB_DB_MySQL);
        CNormalizeName& n = c.bind();
        EXPECT_EQ(k.written, n.PrepareSingleObjectNameSource(k.name, k.kind, c.source).str());
    }
}

TEST(NormalizeObject, UserTargetsAndRegistries)
{
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    CNormalizeName& n = c.bind();
    // One kind for each part of the names below, in the same order: the two lists must have equal
    // length.
    const std::vector<int> kinds{38, 36, 0};
    const CConvertedName first = n.NormalizeObject(0, kinds, {"morvaneempty", "dbo", "T"}, "", "");
    EXPECT_EQ("morvaneempty.dbo.T", first.name.str());
    // Found again, even with a user text the second time.
    EXPECT_EQ(first.name, n.NormalizeObject(0, kinds, {"morvaneempty", "dbo", "T"}, "X", "").name);
    // A name that leads with blanks is the same SQL Server object.
    EXPECT_EQ(first.name, n.NormalizeObject(0, kinds, {"morvaneempty", "dbo", "  T "}, "", "").name);

    c.source->manyTableTargets.insert("dbo.U");
    // A user text wins over conversion: "given" comes back as it is, with the user-target bit as
    // the only reason.
    const CConvertedName user = n.NormalizeObject(17, {38, 36, 0, 17}, {"morvaneempty", "dbo", "U", "c"}, "given", "");
    EXPECT_EQ("given", user.name.str());
    EXPECT_EQ(kReasonUserTarget, user.reasons);

    // Only the schema level is left.
    n.RemoveIdentifiers(0);
    EXPECT_EQ(1u, n.sourceRegistry().size());
}

TEST(NormalizeObject, OracleVirtualObjectsForPostgreSql)
{
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    CNormalizeName& n = c.bind();
    // The replacement is registered for the bare name and changes the last part only; the schema
    // "scott" stays.
    n.addVirtualObject(0, "T", "T_TBL");
    EXPECT_EQ("morvaneempty.scott.T_TBL",
              n.NormalizeObject(0, {38, 36, 0}, {"morvaneempty", "scott", "T"}, "", "").name.str());
}

} // namespace

// Tables read side by side prepare their names on threads of their own,
// each through its session's converter, and all record into the one
// module-wide record: none of them may lose an entry or meet another's
// half-grown table (the record once grew unguarded and freed the buckets
// another thread was reading).
TEST(ConvertedNameRecord, NamesPreparedOnSeveralThreadsAtOnceAreAllRecorded)
{
    // The final count is exact, so whatever earlier tests recorded has to be cleared first.
    NormalizeNameReport().Clear();
    constexpr int kThreads = 8;
    constexpr int kNames = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // Each thread owns its databases and converter, which leaves the record as the state
            // they share.
            Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
            CNormalizeName& n = c.bind();
            for (int i = 0; i < kNames; ++i) {
                // The same name in all threads and rounds, so together these calls leave a single
                // entry.
                n.PrepareSingleObjectName("user", 17, c.target, 0);
                // The thread and round numbers make each name unique, and the flag forces quoting,
                // so that each one is recorded.
                n.PrepareSingleObjectName(("Mixed \"Name\" " + std::to_string(t) + "_" + std::to_string(i)).c_str(),
                                          17, c.target, kPrepareAlwaysQuote);
                // Reads the report while other threads are still adding to it, which exercises
                // readers against a growing record.
                if (i % 50 == 0)
                    (void)n.GetNormalizeNameReport();
            }
        });
    // All threads must have finished before the record is counted, and destroying a std::thread
    // that is still joinable would end the program.
    for (std::thread& thread : threads)
        thread.join();
    const auto entries = NormalizeNameReport().Entries();
    // 8 threads times 400 unique names, plus the one shared "user", make 3201 entries.
    EXPECT_EQ(static_cast<std::size_t>(kThreads * kNames + 1), entries.size());
    // Leaves the shared record empty for whichever test runs next.
    NormalizeNameReport().Clear();
}
