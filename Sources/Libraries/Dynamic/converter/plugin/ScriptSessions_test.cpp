#include "plugin/ScriptSessions.h"

#include "dbms/DBMSTypes.h"
#include "plugin/ScriptBatches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scriptbatches::kSessionDatabase;
using scriptbatches::kSessionMode;
using scriptbatches::kSessionPath;

// A session statement as the parse tree gives it: its first token, then
// its words, each a token of the grammar ("T__IDENT:sql_mode").
std::string Statement(const std::string& head, const std::vector<std::string>& words, int line)
{
    const std::string l = " line=\"" + std::to_string(line) + "\"";
    std::string xml = "<script_statement><sql_statement><session_statement><" + head + l + " type=\"TOKEN\">" + head.substr(3) +
                      "</" + head + "><session_words>";
    for (const std::string& w : words) {
        const std::string token = w.substr(0, w.find(':'));
        xml += "<session_word><" + token + l + " type=\"TOKEN\">" + w.substr(w.find(':') + 1) + "</" + token + "></session_word>";
    }
    return xml + "</session_words></session_statement></sql_statement><T__SEMICOLON>;</T__SEMICOLON></script_statement>";
}

std::string Use(const std::string& database, int line)
{
    const std::string l = " line=\"" + std::to_string(line) + "\"";
    return "<script_statement><sql_statement><session_statement><T__USE" + l + ">USE</T__USE><identifier><T__QUOTED_IDENT" + l +
           ">" + database + "</T__QUOTED_IDENT></identifier></session_statement></sql_statement></script_statement>";
}

} // namespace

// Which statements set the session's SQL_MODE, its search_path or its
// database for certain, as the rules read them: only those may stand in for
// every statement of their kind before them.
TEST(ScriptSessions, AStatementSetsForCertainOnlyWhatTheRulesWouldReadOfIt)
{
    const std::string eq = "T__EQ:=";
    struct Case {
        const char* what;
        std::string xml;
        unsigned sets;
    } cases[] = {
        {"SET sql_mode = '...'", Statement("T__SET", {"T__IDENT:sql_mode", eq, "T__STRING:'ANSI'"}, 1), kSessionMode},
        {"SET SESSION SQL_MODE := ...", Statement("T__SET", {"T__IDENT:SESSION", "T__IDENT:SQL_MODE", "T__ASSIGN::=", "T__STRING:''"}, 1),
         kSessionMode},
        {"mariadb-dump's header", Statement("T__SET", {"T__AT:@", "T__IDENT:OLD_SQL_MODE", eq, "T__AT:@", "T__AT:@", "T__IDENT:SQL_MODE",
                                                       "T__COMMA:,", "T__IDENT:SQL_MODE", eq, "T__STRING:'NO_AUTO_VALUE_ON_ZERO'"}, 1),
         kSessionMode},
        {"back to a saved mode", Statement("T__SET", {"T__IDENT:sql_mode", eq, "T__AT:@", "T__IDENT:saved_sql_mode"}, 1), kSessionMode},
        {"a user variable of the name", Statement("T__SET", {"T__AT:@", "T__IDENT:sql_mode", eq, "T__STRING:'ANSI'"}, 1), 0},
        {"the mode saved", Statement("T__SET", {"T__AT:@", "T__IDENT:saved_sql_mode", eq, "T__AT:@", "T__AT:@", "T__IDENT:sql_mode"}, 1), 0},
        {"the global mode", Statement("T__SET", {"T__IDENT:GLOBAL", "T__IDENT:sql_mode", eq, "T__STRING:'ANSI'"}, 1), 0},
        {"the mode of a system variable", Statement("T__SET", {"T__AT:@", "T__AT:@", "T__IDENT:sql_mode", eq, "T__STRING:''"}, 1), 0},
        {"a mode without a value", Statement("T__SET", {"T__IDENT:SQL_MODE"}, 1), 0},
        {"a quoted word", Statement("T__SET", {"T__QUOTED_IDENT:`sql_mode`", eq, "T__STRING:''"}, 1), 0},
        {"SET search_path = s, public", Statement("T__SET", {"T__IDENT:search_path", eq, "T__IDENT:s", "T__COMMA:,", "T__IDENT:public"}, 1),
         kSessionPath},
        {"RESET search_path", Statement("T__RESET", {"T__IDENT:SEARCH_PATH"}, 1), kSessionPath},
        {"a text naming search_path", Statement("T__SET", {"T__IDENT:x", eq, "T__STRING:'search_path'"}, 1), 0},
        {"USE a database", Use("`d b`", 1), kSessionDatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string database;
        EXPECT_EQ(scriptbatches::SetsForCertain(c.xml, kSessionMode | kSessionPath | kSessionDatabase, database), c.sets);
        EXPECT_EQ(database.empty(), (c.sets & kSessionDatabase) == 0);
    }
    // Only what the direction reads is asked for.
    std::string database;
    EXPECT_EQ(scriptbatches::SetsForCertain(cases[0].xml, kSessionPath, database), 0u);
}

// A batch carries each earlier statement until one on a later line sets
// the same thing for certain; the batch of that statement still carries
// it (its statements before that one read it), and so does a batch that
// carries a statement of a line where it is in force. A USE stands in for
// every earlier USE: whether the script uses a database at all, the rules'
// other question, the plan's places answer.
TEST(ScriptSessions, ABatchCarriesTheStatementsThatMayBeInForceAtItsStart)
{
    scriptbatches::SessionsInForce sessions;
    const std::string eq = "T__EQ:=";
    const std::string header = Statement("T__SET", {"T__IDENT:SQL_MODE", eq, "T__STRING:'NO_AUTO_VALUE_ON_ZERO'"}, 1);
    const std::string saved = Statement("T__SET", {"T__AT:@", "T__IDENT:saved_sql_mode", eq, "T__AT:@", "T__AT:@", "T__IDENT:sql_mode"}, 5);
    const std::string strict = Statement("T__SET", {"T__IDENT:sql_mode", eq, "T__STRING:'STRICT_TRANS_TABLES'"}, 6);
    const std::string back = Statement("T__SET", {"T__IDENT:sql_mode", eq, "T__AT:@", "T__IDENT:saved_sql_mode"}, 9);
    const std::string useA = Use("a", 2), useB = Use("b", 3), useA2 = Use("a", 7);
    // Batch 0: the header, USE a, USE b; batch 1: the saved mode, the
    // trigger's mode, USE a again; batch 2: the mode set back.
    sessions.Add(0, header, kSessionMode, true);
    sessions.Add(0, useA, kSessionDatabase, true);
    sessions.Add(0, useB, kSessionDatabase, true);
    const auto Carried = [&](std::size_t batch, const std::vector<long>& lines = {}) {
        std::vector<std::string> got;
        sessions.ForEachCarried(batch, lines, [&](const std::string& xml) { got.push_back(xml); });
        if (lines.empty())
            EXPECT_EQ(got.size(), sessions.Carried(batch));
        return got;
    };
    EXPECT_TRUE(Carried(0).empty());
    sessions.Add(1, saved, kSessionMode, true);
    sessions.Add(1, strict, kSessionMode, true);
    sessions.Add(1, useA2, kSessionDatabase, true);
    EXPECT_EQ(Carried(1), (std::vector<std::string>{header, useB}));
    sessions.Add(2, back, kSessionMode, true);
    EXPECT_EQ(Carried(2), (std::vector<std::string>{strict, useA2}));
    EXPECT_EQ(Carried(3), (std::vector<std::string>{useA2, back}));
    // A batch that carries a statement of line 4 (a CREATE TABLE of batch
    // 0) carries what may be in force there too: the header's mode and the
    // last USE before it.
    EXPECT_EQ(Carried(3, {4}), (std::vector<std::string>{header, useB, useA2, back}));
    // One of line 8 reads the trigger's mode.
    EXPECT_EQ(Carried(3, {8}), (std::vector<std::string>{strict, useA2, back}));
    EXPECT_EQ(sessions.CarriedBytes(3), useA2.size() + back.size());
    // A statement on the line of an earlier one stands in for nothing.
    scriptbatches::SessionsInForce sameLine;
    sameLine.Add(0, Statement("T__SET", {"T__IDENT:sql_mode", eq, "T__STRING:'ANSI'"}, 4), kSessionMode, false);
    sameLine.Add(0, Statement("T__SET", {"T__IDENT:sql_mode", eq, "T__STRING:''"}, 4), kSessionMode, false);
    EXPECT_EQ(sameLine.Carried(1), 2u);
}

// Many SETs of the session's mode plan into batches where each stands in
// for the ones before it; where none can (a mode of no value the rules
// read), more than the batches carry (their bytes, 4 KB here) still sends
// the script whole, saying why.
TEST(ScriptSessions, ManySetsOfTheModePlanWhereEachStandsInForTheOnesBeforeIt)
{
    const std::string eq = "T__EQ:=";
    const auto Spaced = [](const std::string& item) { return "<T__SPACE>\n</T__SPACE>" + item; };
    const auto Create = [&](int i) {
        return Spaced("<script_statement><sql_statement><create_table_statement><create_table_clause><T__CREATE>CREATE</T__CREATE>"
                      "<name><identifier><T__IDENT>t" + std::to_string(i) + "</T__IDENT></identifier></name></create_table_clause>"
                      "</create_table_statement></sql_statement><T__SEMICOLON>;</T__SEMICOLON></script_statement>");
    };
    const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(VQDB_DB_MySQL, VQDB_DB_POSTGRESQL);
    ASSERT_NE(lookups, nullptr);
    for (const bool valued : {true, false}) {
        SCOPED_TRACE(valued ? "SET sql_mode = '...'" : "SET sql_mode");
        std::string items;
        for (int i = 0; i < 70; ++i) {
            const std::vector<std::string> words = valued ? std::vector<std::string>{"T__IDENT:sql_mode", eq, "T__STRING:'m" + std::to_string(i) + "'"}
                                                          : std::vector<std::string>{"T__IDENT:sql_mode"};
            items += Spaced(Statement("T__SET", words, i + 1)) + Create(i);
        }
        scriptbatches::Batcher batcher(1, *lookups, 4 << 10);
        EXPECT_EQ(batcher.Plan("<SQL><script_statements>" + items + "</script_statements></SQL>"), valued) << batcher.Why();
        if (!valued)
            EXPECT_EQ(batcher.Why(), "the script sets SQL_MODE, its search_path or its database too often");
    }
}
