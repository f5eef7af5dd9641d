#include "cache/ScriptParser.h"

#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

namespace {


OptTable Table(const char* name, std::vector<std::string> columns, std::vector<std::vector<std::string>> rows,
               std::vector<std::string> keys = {})
{
    OptTable t;
    t.name = name;
    t.columns = std::move(columns);
    t.rows = std::move(rows);
    for (const std::string& key : keys) {
        const size_t column = static_cast<size_t>(std::find(t.columns.begin(), t.columns.end(), key) - t.columns.begin());
        auto& index = t.keys[key];
        for (size_t r = 0; r < t.rows.size(); ++r)
            index.emplace(t.rows[r][column], r);
    }
    return t;
}

// Small tables that show the comparison, key and ordering rules.
OptTableMap Fixture()
{
    OptTableMap tables;
    tables["T"] = Table("T", {"ID", "NAME", "STATUS", "lc"},
                        {{"1", "ABC", "11", "x"}, {"2", "CAB", "8", "y"}, {"10", "NULL", "3", ""}, {"02", "", "0", "z"}},
                        {"ID"});
    tables["U"] = Table("U", {"TID", "VAL"}, {{"1", "a"}, {"1", "b"}, {"2", "c"}}, {"TID"});
    tables["ONE"] = Table("ONE", {"C", "S"}, {{"5", "11"}});
    tables["E"] = Table("E", {"X"}, {});
    return tables;
}

struct ScriptRun {
    bool prepared = false;
    bool executed = false;
    std::string columns;
    std::string rows;
    std::string trace;
};

std::string Join(const std::vector<std::string>& cells, const char* separator)
{
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i)
        out += (i ? separator : "") + cells[i];
    return out;
}

ScriptRun RunScript(const std::string& script)
{
    morvane::testing::RecordingLog scope{255};
    scope.sink().trace.clear(); // lines buffered before the sink was attached
    OptTableMap tables = Fixture();
    CScriptParser parser;
    ScriptRun run;
    run.prepared = parser.Prepare(script, &tables) == 1;
    if (run.prepared) {
        OptTable result;
        run.executed = parser.Execute(&result);
        run.columns = Join(result.columns, ",");
        std::vector<std::string> rows;
        for (const auto& row : result.rows)
            rows.push_back(Join(row, "|"));
        run.rows = Join(rows, ";");
    }
    run.trace = scope.sink().trace;
    return run;
}

TEST(CScriptParser, Numbers)
{
    struct Case {
        const char* text;
        bool isNumber;
        int64_t value;
    } cases[] = {
        {"12", true, 12},
        {"-5", true, -5},
        {"  12", true, 12},
        {"12 ", false, 12},
        {"1.5", false, 1},
        {"", false, 0},
        {"0x1A", false, 0},
        {"12abc", false, 12},
        {"-", false, 0},
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, INT64_MAX},
        {"-99999999999999999999", false, INT64_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CScriptParser::IsNumber(c.text), c.isNumber) << c.text;
        EXPECT_EQ(CScriptParser::stol(c.text), c.value) << c.text;
    }
    EXPECT_EQ(CScriptParser::ltos(-42), "-42");
    EXPECT_EQ(CScriptParser::ltos(INT64_MIN), "-9223372036854775808");
}

TEST(CScriptParser, ParseErrorsAreTracedWithTheirToken)
{
    const std::string lexical = "CScriptParser::Prepare(lexical analysis) failed: ";
    const std::string scanner = "CScriptParser::Prepare(scanner) failed: ";
    struct Case {
        const char* script;
        std::string message;
    } cases[] = {
        {"foreach t in T output t.ID as ID order by A B", lexical + "Unexpected token: 'B', expected: ','"},
        {"output 1 as A", lexical + "Unexpected token: 'output', expected: 'order'"},
        {"FOREACH t in T output 1 as A", lexical + "Unexpected token: 'FOREACH', expected: 'order'"},
        {"foreach t in T output 1 as A order A", lexical + "Unexpected token: 'A', expected: 'by'"},
        {"foreach t T output 1 as A", lexical + "Unexpected token: 'T', expected: 'in'"},
        {"foreach in T output 1 as A", lexical + "Unexpected token: 'in', expected: <identifier>"},
        {"foreach t in T output z.ID as A foreach z in T output 1 as B", lexical + "Undeclared table alias: 'z'"},
        {"foreach t in NOPE output 1 as A", ""},
        {"foreach t in NOPE output t.ID as A", lexical + "System table 'NOPE' not found"},
        {"foreach t in T output t.NOPE as A", lexical + "Column 'NOPE' of system table 'T' not found"},
        {"foreach t in T output t ID as A", lexical + "Unexpected token: 'ID', expected: '.'"},
        {"foreach t in T output 1 A", lexical + "Unexpected token: 'A', expected: 'as'"},
        {"foreach t in T output 1 as key", lexical + "Unexpected token: 'key', expected: <identifier>"},
        {"foreach t in T output 1 as 'x'", lexical + "Unexpected token: 'x', expected: <identifier>"},
        {"foreach t in T where key t.ID < 1 output 1 as A", lexical + "Unexpected token: '<', expected: '='"},
        {"foreach t in T where (t.ID = 1) and t.ID = 2 output 1 as A", lexical + "Unexpected token: 'and', expected: <operation>"},
        {"foreach t in T where key t.ID = 1 or t.ID = 2 output 1 as A", lexical + "Unexpected token: 'or', expected: <operation>"},
        {"foreach t in T where (t.ID = 1 output 1 as A", lexical + "Unexpected token: 'output', expected: ')'"},
        {"foreach t in T output (foreach u in U return 1 as A", lexical + "Unexpected token: 'as', expected: ')'"},
        {"foreach t in T where exists foreach u in U output 1 as A", lexical + "Unexpected token: 'foreach', expected: '('"},
        {"foreach t in T where t.ID in 1 output 1 as A", lexical + "Unexpected token: '1', expected: '('"},
        {"foreach t in T where t.ID not x output 1 as A", lexical + "Unexpected token: 'x', expected: 'in' or 'like'"},
        {"foreach t in T where t.ID then 1 output 1 as A", lexical + "Unexpected token: 'then', expected: 'in' or 'like'"},
        {"foreach t in T where t.ID like 1 output 1 as A", lexical + "Unexpected token: '1', expected: <regex>"},
        {"foreach t in T where t.ID is null output 1 as A", lexical + "Unexpected token: 'is', expected: <logical operation>"},
        {"foreach t in T where t.ID + 1 output 1 as A", lexical + "Unexpected token: 'output', expected: 'in' or 'like'"},
        {"foreach t in T where t.ID & 0x01 + 1 ) output 1 as A", lexical + "Unexpected token: ')', expected: <logical operation>"},
        {"foreach t in T case when t.ID = 1 output 1 as A", lexical + "Unexpected token: 'output', expected: 'then'"},
        {"foreach t in T case t.ID when t.ID then output 1 as A", lexical + "Unexpected token: 't', expected: <constant>"},
        {"foreach t in T output where(1) as A", lexical + "Unexpected token: 'where', expected: <function>"},
        {"foreach t in T output mod 1 as A", lexical + "Unexpected token: '1', expected: ("},
        {"foreach t in T output substr('a', 1) as A", lexical + "Unexpected token: ')', expected: ,"},
        {"foreach t in T output len('a', 1) as A", lexical + "Unexpected token: ',', expected: )"},
        {"foreach t in T output TRIM(t.ID) as A", lexical + "Undeclared table alias: 'TRIM'"},
        {"foreach t in T output , as A", lexical + "Unexpected token: ',', expected: <constant>"},
        {"foreach t in T output t.STATUS & 10 as A", lexical + "Unexpected token: '10', expected: <hex number>"},
        {"foreach t in T output 1 as", lexical + "Unexpected end of the script"},
        {"foreach t in T", lexical + "Unexpected end of the script"},
        {"foreach t in T output t.STATUS & 0x0a as A", scanner + "Unexpected character 'a': 'a as A'"},
        {"foreach t in T where t.ID =-1 output 1 as A", scanner + "Unexpected operator '=-': '1 output 1 as A'"},
        {"foreach t in T\r\noutput 1 as A", scanner + "Unexpected character '\r': '\r\noutput 1 as A'"},
        {"foreach t in T output 'abc as A", scanner + "Unexpected end of the script: ''"},
    };
    for (const Case& c : cases) {
        const ScriptRun run = RunScript(c.script);
        if (c.message.empty()) {
            EXPECT_TRUE(run.prepared) << c.script;
            continue;
        }
        EXPECT_FALSE(run.prepared) << c.script;
        EXPECT_EQ(run.trace, "\n\n" + c.message + "\n\n") << c.script;
    }
}

TEST(CScriptParser, TreeShapes)
{
    morvane::testing::RecordingLog scope{255};
    OptTableMap tables = Fixture();
    {
        CScriptParser p;
        ASSERT_EQ(p.Prepare(" \n\t", &tables), 1);
        EXPECT_TRUE(p.Statements().empty());
        EXPECT_TRUE(p.OutputNames().empty());
    }
    for (const char* script : {"order by", "order by A,", "order by A, B"}) {
        CScriptParser p;
        EXPECT_EQ(p.Prepare(script, &tables), 1) << script;
        EXPECT_TRUE(p.Statements().empty());
    }
    {
        // and/or group from the right: x or (y and z).
        CScriptParser p;
        ASSERT_EQ(p.Prepare("foreach t in T where t.ID = 1 or t.ID = 2 and t.ID = 3 "
                            "{ output t.id as A output t.lc as B output 1 as A }",
                            &tables),
                  1);
        ASSERT_EQ(p.Statements().size(), 1u);
        auto* loop = static_cast<CScriptParser::SCForeach*>(p.Statements()[0].element.get());
        std::string queue;
        for (const auto& e : loop->conditions.queue)
            queue += e.kind == CScriptParser::QOperator
                         ? static_cast<CScriptParser::SCString*>(e.element.get())->text + " "
                         : std::to_string(e.kind) + " ";
        EXPECT_EQ(queue, "0 0 = 0 0 = 0 0 = and or ");
        EXPECT_EQ(p.OutputNames(), (std::vector<std::string>{"A", "B"}));
        ASSERT_EQ(loop->body.size(), 3u);
        // Lower case finds the upper-case column; "lc" is found as written.
        auto column = [&](size_t i) {
            auto* out = static_cast<CScriptParser::SCOutput*>(loop->body[i].element.get());
            return static_cast<CScriptParser::SCIdentifier*>(out->value.element.get())->column;
        };
        EXPECT_EQ(column(0), 0);
        EXPECT_EQ(column(1), 3);
    }
    {
        // a - b - c is a - (b - c); a negative output is a number constant.
        CScriptParser p;
        ASSERT_EQ(p.Prepare("foreach t in T { output 9 - 4 - 2 as A output - 7 as B }", &tables), 1);
        auto* loop = static_cast<CScriptParser::SCForeach*>(p.Statements()[0].element.get());
        ASSERT_EQ(loop->body.size(), 2u);
        auto* a = static_cast<CScriptParser::SCOutput*>(loop->body[0].element.get());
        ASSERT_EQ(a->value.kind, CScriptParser::ValFunction);
        auto* f = static_cast<CScriptParser::SCFunction*>(a->value.element.get());
        EXPECT_EQ(f->code, CScriptParser::FnMinus);
        EXPECT_EQ(f->arguments[0].kind, CScriptParser::ValConstant);
        EXPECT_EQ(f->arguments[1].kind, CScriptParser::ValFunction);
        auto* b = static_cast<CScriptParser::SCOutput*>(loop->body[1].element.get());
        ASSERT_EQ(b->value.kind, CScriptParser::ValConstant);
        auto* k = static_cast<CScriptParser::SCConstant*>(b->value.element.get());
        ASSERT_EQ(k->kind, CScriptParser::ConstNumber);
        EXPECT_EQ(static_cast<CScriptParser::SCNumber*>(k->element.get())->value, -7);
    }
    {
        CScriptParser p;
        ASSERT_EQ(p.Prepare("foreach t in T foreach u in U where key u.TID = t.ID and u.VAL <> 'b' output u.VAL & 0x0A as V",
                            &tables),
                  1);
        ASSERT_EQ(p.Keys().count("u"), 1u);
        EXPECT_EQ(p.Keys().at("u").column, "TID");
        auto* outer = static_cast<CScriptParser::SCForeach*>(p.Statements()[0].element.get());
        auto* inner = static_cast<CScriptParser::SCForeach*>(outer->body[0].element.get());
        EXPECT_EQ(inner->conditions.queue.size(), 3u);
        auto* out = static_cast<CScriptParser::SCOutput*>(inner->body[0].element.get());
        EXPECT_EQ(out->value.kind, CScriptParser::ValMaskedColumn);
        EXPECT_EQ(static_cast<CScriptParser::SCIdentifier*>(out->value.element.get())->mask, 10);
    }
}

TEST(CScriptParser, Evaluation)
{
    struct Case {
        const char* script;
        const char* rows;
    } cases[] = {
        {"foreach t in T output t.ID as ID", "1;2;10;02"},
        // Number constants read the other side as an integer, strings and
        // columns compare as text.
        {"foreach t in T where t.STATUS > 9 output t.ID as ID", "1"},
        {"foreach t in T where t.STATUS > t.ID output t.ID as ID", "1;2;10"},
        {"foreach t in T where 2 = t.ID output t.ID as ID", "2;02"},
        {"foreach t in T where '2' = t.ID output t.ID as ID", "2"},
        {"foreach t in T where t.ID in (1, 2) output t.ID as ID", "1;2;02"},
        {"foreach t in T where t.ID in (1 2,) output t.ID as ID", "1;2;02"},
        {"foreach t in T where t.ID in () output t.ID as ID", ""},
        {"foreach t in T where t.ID not in ('1', 10) output t.ID as ID", "2;02"},
        {"foreach t in T where t.NAME in (null) output t.ID as ID", "10"},
        {"foreach t in T where t.NAME = null output t.ID as ID", "10"},
        {"foreach t in T where t.NAME <> null output t.ID as ID", "1;2;02"},
        {"foreach t in T where null < t.NAME output t.ID as ID", "1;2;10;02"},
        {"foreach o in ONE where null in (null) and 1 <> '1x' output 'y' as A", ""},
        {"foreach o in ONE where null in (null) and 1 = '1x' output 'y' as A", "y"},
        {"foreach t in T where t.NAME like '^A' output t.ID as ID", "1"},
        {"foreach t in T where t.NAME like 'B' output t.ID as ID", "1;2"},
        {"foreach t in T where t.NAME not like 'B' output t.ID as ID", "10;02"},
        {"foreach t in T where t.ID = '1' and t.ID = '2' or t.ID = '10' output t.ID as ID", ""},
        {"foreach t in T where t.ID = '2' or t.ID = '1' and t.NAME = 'ABC' output t.ID as ID", "1;2"},
        {"foreach t in T where (t.ID = '2' or t.ID = '1') output t.ID as ID", "1;2"},
        {"foreach t in T where exists (foreach u in U where u.TID = t.ID) output t.ID as ID", "1;2"},
        // Key lookups; a repeated column closes the row.
        {"foreach t in T foreach u in U where key u.TID = t.ID { output t.ID as ID output u.VAL as V }", "1|a;1|b;2|c"},
        {"foreach t in T where key t.ID = '02' output t.STATUS as S", "0"},
        {"foreach u in U where key u.VAL = 'a' output u.TID as X", ""},
        {"foreach t in T { case t.ID when '1' then output 'x' as A output t.ID as B }", "x|1;NULL|2;NULL|10;NULL|02"},
        {"foreach o in ONE { output null as A output '<empty>' as B output 'z' as C }", "NULL|NULL|z"},
        // Values and functions.
        {"foreach o in ONE output 'a' + 1 as V", "a1"},
        {"foreach o in ONE output 1 + 'a' as V", "1"},
        {"foreach o in ONE output 1 + 2 as V", "3"},
        {"foreach o in ONE output null + 2 as V", "2"},
        {"foreach o in ONE output o.C + 1 as V", "51"},
        {"foreach o in ONE output 5 - '2x' as V", "3"},
        {"foreach o in ONE output 9 - 4 - 2 as V", "7"},
        {"foreach o in ONE output 9223372036854775807 + 1 as V", "-9223372036854775808"},
        {"foreach o in ONE output substr('ABCDE', 2, 3) as V", "BCD"},
        {"foreach o in ONE output substr('ABCDE', 2, - 1) as V", "BCDE"},
        {"foreach o in ONE output substr('ABC', 4, 1) as V", ""},
        {"foreach o in ONE output trim(' \t a b \n') + '|' as V", "a b|"},
        {"foreach o in ONE output trim('   ') as V", ""},
        {"foreach o in ONE output len('\xC3\xA9') as V", "2"},
        {"foreach o in ONE output hex('AB\n') as V", "4142A"},
        {"foreach o in ONE output hex('\xC3') as V", "FFFFFFC3"},
        {"foreach o in ONE output mod(-7, 3) as V", "-1"},
        {"foreach o in ONE output mod(7, 0) as V", "NULL"},
        {"foreach o in ONE output mod(-9223372036854775808, -1) as V", "NULL"},
        {"foreach o in ONE output round('2.50') as V", "2.5"},
        {"foreach o in ONE output round('3.14159265') as V", "3.14159"},
        {"foreach o in ONE output round('1234567') as V", "1.23457e+06"},
        {"foreach o in ONE output round('x') as V", "0"},
        {"foreach o in ONE output o.S & 0x0A as V", "10"},
        {"foreach o in ONE output o.S & 0xFFFFFFFFF as V", "11"},
        {"foreach o in ONE case o.S & 0x0A when 8 then output 'eight' as V when 10 then output 'ten' as V", "ten"},
        {"foreach o in ONE case o.C when 4 then output 'four' as V", ""},
        {"foreach o in ONE case o.C when 4 then output 'four' as V else output 'other' as V", "other"},
        {"foreach o in ONE case o.C", ""},
        {"foreach o in ONE case when o.C > 3 then output 'big' as V", "big"},
        {"foreach o in ONE case null when null then output 'n' as V", "n"},
        // Subqueries: the last return wins; none qualifying is null.
        {"foreach o in ONE output (foreach u in U return u.VAL) as V", "c"},
        {"foreach o in ONE { output (foreach u in U return u.VAL) as A "
         "output (foreach u in U where u.TID = '9' return u.VAL) as B }",
         "c|NULL"},
        {"foreach o in ONE case when (foreach u in U where u.TID = '9' return 'XML') = 'XML' then output 1 as V", ""},
        // An alias whose loop has visited no row reads null.
        {"foreach e in E output 'x' as A foreach o in ONE output e.X as B", "NULL|NULL"},
        // The loop state keeps the last row an alias visited.
        {"foreach u in U where u.TID = '1' output u.VAL as A foreach o in ONE output u.VAL as B", "a|NULL;b|c"},
        // Rebinding an alias leaves the earlier loop on its own table.
        {"foreach x in U output x.VAL as A foreach x in ONE output x.C as B", "a|NULL;b|NULL;c|5"},
        // Ordering.
        {"foreach t in T output t.ID as ID order by ID", "1;2;02;10"},
        {"foreach t in T output t.NAME as N order by N", "NULL;;ABC;CAB"},
        {"foreach t in T { output t.ID as ID output t.lc as L } order by MISSING, L", "10|;1|x;2|y;02|z"},
        {"foreach t in T { output t.STATUS as S output t.NAME as N } order by S", "0|;3|NULL;8|CAB;11|ABC"},
        {"foreach o in ONE { output 'b' as K output 1 as P output 'a' as K output 10 as P output 'a' as K output 2 as P "
         "output 'B' as K output 'x' as P output 'a' as K output 'NULL' as P } order by K, P",
         "B|x;a|NULL;a|2;a|10;b|1"},
    };
    for (const Case& c : cases) {
        const ScriptRun run = RunScript(c.script);
        EXPECT_TRUE(run.prepared) << c.script << run.trace;
        EXPECT_TRUE(run.executed) << c.script << run.trace;
        EXPECT_EQ(run.rows, c.rows) << c.script;
    }
}

TEST(CScriptParser, ColumnNamesWithoutRowsAndFailedRuns)
{
    const ScriptRun empty = RunScript("foreach e in E { output e.X as A output 1 as B }");
    EXPECT_TRUE(empty.executed);
    EXPECT_EQ(empty.columns, "A,B");
    EXPECT_EQ(empty.rows, "");

    for (const char* script : {"foreach o in ONE output substr('ABC', 5, 1) as V",
                               "foreach o in ONE output substr('ABC', 0, 1) as V"}) {
        const ScriptRun run = RunScript(script);
        EXPECT_TRUE(run.prepared) << script;
        EXPECT_FALSE(run.executed) << script;
        EXPECT_EQ(run.trace, std::string("\n\nCScriptParser::Execute failed for query: '") + script + "'\n\n");
    }
    // Rows closed before the failure stay; the open one is dropped.
    {
        morvane::testing::RecordingLog scope{255};
        OptTableMap tables = Fixture();
        CScriptParser parser;
        ASSERT_EQ(parser.Prepare("foreach u in U { output u.VAL as A output substr(u.VAL, u.TID + 0, 1) as B "
                                 "output substr('x', 3, 1) as C }",
                                 &tables),
                  1);
        OptTable result;
        EXPECT_FALSE(parser.Execute(&result));
        EXPECT_TRUE(result.rows.empty());
    }
    // Without tables, or without a prepared script, nothing runs.
    {
        morvane::testing::RecordingLog scope{255};
        CScriptParser parser;
        ASSERT_EQ(parser.Prepare("foreach a in ABSENT output 1 as A", nullptr), 1);
        OptTable result;
        EXPECT_FALSE(parser.Execute(&result));
        CScriptParser unprepared;
        EXPECT_FALSE(unprepared.Execute(&result));
    }
    // An absent table read by a loop gets an empty entry and no row.
    {
        morvane::testing::RecordingLog scope{255};
        OptTableMap tables = Fixture();
        CScriptParser parser;
        ASSERT_EQ(parser.Prepare("foreach a in ABSENT output 1 as A", &tables), 1);
        OptTable result;
        EXPECT_TRUE(parser.Execute(&result));
        EXPECT_EQ(tables.count("ABSENT"), 1u);
        EXPECT_TRUE(result.rows.empty());
        EXPECT_EQ(result.columns, (std::vector<std::string>{"A"}));
    }
}

} // namespace
