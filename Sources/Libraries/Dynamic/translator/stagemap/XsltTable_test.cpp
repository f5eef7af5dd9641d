// The condition language and the reading of the stage map.
#include "buffers/VQException.h"

#include <gtest/gtest.h>

#include "dbms/DBMSTypes.h"
#include "dbms/DbInfoAccessors.h"
#include "stagemap/XsltTable.h"
#include "testing/TranslatorTesting.h"

using translator::testing::Database;

namespace {

struct Side {
    std::int64_t type, major, minor;
};

bool Holds(const std::string& text, Side source, Side target)
{
    Exp condition(Exp::OPER_NONE);
    EXPECT_EQ(Load(text, condition), 1);
    return Check(condition, Database(source.type, source.major, source.minor),
                 Database(target.type, target.major, target.minor), false);
}

} // namespace

TEST(StageConditions, SelectTheRulesOfTheirDirectionsAndVersions)
{
    const Side ora8{VQDB_DB_ORA, 8, 0}, ora9{VQDB_DB_ORA, 9, 5}, ora10{VQDB_DB_ORA, 10, 0},
        ora12{VQDB_DB_ORA, 12, 1}, oraUnknown{VQDB_DB_ORA, -1, -1};
    const Side pg{VQDB_DB_POSTGRESQL, 15, 0}, ms9{VQDB_DB_MSSQL, 9, 0}, ms8{VQDB_DB_MSSQL, 8, 0},
        my{VQDB_DB_MySQL, 8, 0};
    struct Case {
        const char* condition;
        Side source, target;
        bool expected;
    } cases[] = {
        {"", ora8, pg, true},
        {"Exp(Ver(VQDB_DB_ORA),Ver())", ora12, my, true},
        {"Exp(Ver(VQDB_DB_ORA),Ver())", ms9, my, false},
        {"Exp(Ver(),Ver(VQDB_DB_MSSQL,x,'9.0-*'))", my, ms9, true},
        {"Exp(Ver(),Ver(VQDB_DB_MSSQL,x,'9.0-*'))", my, ms8, false},
        // Exclusive bounds.
        {"Exp(Ver(VQDB_DB_ORA,x,'8.0>-10.0'),Ver())", ora8, pg, false},
        {"Exp(Ver(VQDB_DB_ORA,x,'8.0>-10.0'),Ver())", ora10, pg, true},
        {"Exp(Ver(VQDB_DB_ORA,x,'8.0>-10.0'),Ver())", ora9, pg, true},
        {"Exp(Ver(VQDB_DB_ORA,x,'*-<10.0'),Ver())", ora9, pg, true},
        {"Exp(Ver(VQDB_DB_ORA,x,'*-<10.0'),Ver())", ora10, pg, false},
        // An unknown version lies above every bound.
        {"Exp(Ver(VQDB_DB_ORA,x,'9.0-*'),Ver())", oraUnknown, pg, true},
        {"Exp(Ver(VQDB_DB_ORA,x,'*-10.0'),Ver())", oraUnknown, pg, false},
        // Grouping to the right: a && b || c reads a && (b || c).
        {"Exp(Ver(VQDB_DB_MSSQL),Ver()) && Exp(Ver(),Ver(VQDB_DB_MySQL)) || Exp(Ver(),Ver(VQDB_DB_POSTGRESQL))", ora12, pg,
         false},
        {"(Exp(Ver(VQDB_DB_MSSQL),Ver()) && Exp(Ver(),Ver(VQDB_DB_MySQL))) || Exp(Ver(),Ver(VQDB_DB_POSTGRESQL))", ora12,
         pg, true},
        {"Exp(Ver(VQDB_DB_ORA),Ver()) || Exp(Ver(VQDB_DB_MSSQL),Ver()) && Exp(Ver(),Ver(VQDB_DB_MySQL))", ora12, pg, true},
        {"! Exp(Ver(VQDB_DB_ORA),Ver()) && Exp(Ver(),Ver(VQDB_DB_MySQL))", ms9, my, true},
        {"! Exp(Ver(VQDB_DB_ORA),Ver()) && Exp(Ver(),Ver(VQDB_DB_MySQL))", ora12, my, false},
        {"! ! Exp(Ver(VQDB_DB_ORA),Ver())", ora12, my, true},
        // The third word of a pair is read and changes nothing.
        {"Exp(Ver(VQDB_DB_ORA),Ver(),anything)", ora12, my, true},
        // An empty group never holds.
        {"()", ora12, my, false},
        // Rejected by the tokenizer, or breaking the grammar: always true.
        {"Exp(Ver(VQDB_DB_ORA,x,8.0-9.0),Ver())", ms9, my, true},
        {"!!Exp(Ver(VQDB_DB_ORA),Ver())", ora12, my, true},
        {"||!Exp(Ver(VQDB_DB_ORA),Ver())", ora12, my, true},
        {"TRUE", ms9, my, true},
        {"Exp(Ver(VQDB_DB_ORA),Ver()) Exp(Ver(VQDB_DB_ORA),Ver())", ms9, my, true},
        {"Exp(Ver(VQDB_DB_ORA", ms9, my, true},
        {"(Exp(Ver(VQDB_DB_ORA),Ver())", ms9, my, true},
        {"Exp(Ver(VQDB_DB_ORA),Ver()) &&", ms9, my, true},
        // A DBMS name that is not listed stands for the unrecognised DBMS.
        {"Exp(Ver(VQDB_DB_NOSUCH),Ver())", {60, -1, -1}, my, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Holds(c.condition, c.source, c.target), c.expected)
            << c.condition << " for " << c.source.type << " " << c.source.major << " -> " << c.target.type;
}

TEST(StageConditions, TokenizerKindsAndRejections)
{
    // The core's tokenizer with the words of the conditions, as Load sets it.
    VQParser parser;
    parser.m_keywords = {"Exp", "Ver"};
    parser.m_operators = {"||", "!", "&&"};
    parser.m_delimiters = {' ', '\n', '\t'};
    parser.SetSigns();
    auto tokens = parser.Parse("Exp(Ver(A,x,'it''s 1-2'),0x1F, -3) && ! null");
    std::vector<std::pair<int, std::string>> got;
    for (const auto& t : tokens)
        got.emplace_back(t.kind, t.text);
    std::vector<std::pair<int, std::string>> expected = {
        {1, "Exp"}, {11, "("}, {1, "Ver"}, {11, "("}, {13, "A"}, {6, ","}, {13, "x"}, {6, ","}, {2, "it's 1-2"},
        {12, ")"}, {6, ","}, {4, "0x1F"}, {6, ","}, {3, "-3"}, {12, ")"}, {7, "&&"}, {7, "!"}, {8, "null"}};
    EXPECT_EQ(got, expected);
    // A lone minus is a number token of the language, not a rejection.
    for (const char* bad : {"a * b", "'open", "!!", "Ver'x'"}) {
        bool rejected = false;
        try {
            parser.Parse(bad);
        } catch (Vqe::VQException* e) {
            rejected = true;
            delete e;
        }
        EXPECT_TRUE(rejected) << bad;
    }
}

TEST(StageMap, ReadsStagesRulesAndAttributes)
{
    CGlobalXsltMap map(CGlobalXsltMap::FromText{}, R"(<XSLTMap path="p">
      <Stage name="one" condition="STAT">
        <XSLT id="7x" type="Manual" path="A/B" name="FIRST">Exp(Ver(VQDB_DB_ORA),Ver())</XSLT>
        <Group><xslt id="abc" path="C"/></Group>
        <Stage name="inner"><XSLT id="3" path="D" name="INNER"/></Stage>
      </Stage>
      <Stage name="empty"/>
      <Stage>
        <DATABASE_XSLT id="100" type="Auto" name="YACC_TO_COMMON" path="Rules/@database@/" direction="Src" developMode="FALSE"/>
        <DATABASE_XSLT id="200" name="WITH_TEXT" path="R/" developMode="1">Exp(Ver(),Ver())</DATABASE_XSLT>
      </Stage>
      <XSLT id="9" path="outside"/>
    </XSLTMap>)");
    EXPECT_EQ(map.strPath, "p");
    ASSERT_EQ(map.stages.size(), 3u);
    auto stage = map.stages.begin();
    EXPECT_EQ(stage->strName, "one");
    EXPECT_EQ(stage->strCondition, "STAT");
    ASSERT_EQ(stage->xslts.items.size(), 3u);
    auto rule = stage->xslts.items.begin();
    EXPECT_EQ(rule->nId, 7);
    EXPECT_EQ(rule->strType, "Manual");
    EXPECT_EQ(rule->strName, "IDR_XSLT_FIRST");
    EXPECT_EQ(rule->strPath, "A/B");
    EXPECT_EQ(rule->expCondition.oper, Exp::OPER_PAIR);
    ++rule;
    EXPECT_EQ(rule->nId, 0);
    EXPECT_EQ(rule->strName, ""); // no name: not "IDR_XSLT_"
    EXPECT_EQ((++rule)->strName, "IDR_XSLT_INNER");
    ++stage;
    EXPECT_EQ(stage->strName, "empty");
    EXPECT_TRUE(stage->xslts.items.empty());
    ++stage;
    ASSERT_EQ(stage->xslts.items.size(), 2u);
    const VQDB_XSLT_MAP_INFO& db = stage->xslts.items.front();
    EXPECT_TRUE(db.bDatabaseXslt);
    EXPECT_EQ(db.strDirection, "Src");
    // developMode, whatever its value, and no text: never selected.
    EXPECT_FALSE(Check(db.expCondition, Database(VQDB_DB_ORA), Database(VQDB_DB_POSTGRESQL), false));
    EXPECT_FALSE(Check(db.expCondition, Database(VQDB_DB_ORA), Database(VQDB_DB_POSTGRESQL), true));
    EXPECT_TRUE(Check(stage->xslts.items.back().expCondition, Database(VQDB_DB_ORA), Database(VQDB_DB_POSTGRESQL), false));

    // Per-DBMS expansion for the Oracle row.
    int oracle = GetDbIndexByName("Oracle");
    VQDB_XSLT_MAP_INFO expanded = db.GetDBInfo(static_cast<std::uint64_t>(oracle));
    EXPECT_EQ(expanded.nId, 100 + oracle);
    EXPECT_EQ(expanded.strName, "CRS_DB_YACC_TO_COMMONOracle");
    EXPECT_EQ(expanded.strPath, "Rules/Oracle/Oracle");
    EXPECT_FALSE(expanded.bDatabaseXslt);
    int sybase = GetDbIndexByName("Adaptive Server Enterprise");
    VQDB_XSLT_MAP_INFO spaced = db.GetDBInfo(static_cast<std::uint64_t>(sybase));
    EXPECT_EQ(spaced.strName, "CRS_DB_YACC_TO_COMMONAdaptive_Server_Enterprise");
    EXPECT_EQ(spaced.strPath, "Rules/Adaptive Server Enterprise/Adaptive Server Enterprise");
}

TEST(StageMap, BrokenOrEmptyMapsHaveNoStages)
{
    for (const char* text : {"", "<XSLTMap>", "<XSLTMap/>", "not xml"}) {
        CGlobalXsltMap map(CGlobalXsltMap::FromText{}, text);
        EXPECT_TRUE(map.stages.empty()) << text;
    }
}
