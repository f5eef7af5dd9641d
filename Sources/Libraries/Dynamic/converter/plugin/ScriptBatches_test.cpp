// A translated batch's tree split into its texts, and the marks the report
// reads of it kept while the tree itself goes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dbms/DBMSTypes.h"
#include "plugin/ScriptBatches.h"

namespace {

// The marks stand wherever the rules put them (before the statement list,
// inside a statement, after the list), in document order; tokens (named in
// capitals) carry lines too and are not kept; a line in another namespace is
// no mark's line; of the other attributes only the object a mark names is
// kept; the values are written back escaped, whatever they hold.
TEST(ScriptBatches, ATranslatedBatchKeepsTheMarksOfItsTreeInOrder)
{
    const struct {
        const char* label;
        const char* tree;
        const char* marks;
        const char* list;
    } cases[] = {
        {"no mark", "<SQL><script_statements><TSELECT line=\"3\">SELECT</TSELECT> 1;</script_statements></SQL>", "",
         "SELECT 1;"},
        {"marks inside, around and nested",
         "<SQL><before_mark line=\"1\"/><script_statements>"
         "<create_table_statement><T__CREATE line=\"2\">CREATE</T__CREATE> t (a "
         "<unmapped_type line=\"7\"><TIDENT line=\"7\">geometry</TIDENT><fallback_type line=\"8\"/></unmapped_type>);"
         "</create_table_statement>"
         "<unconverted_statement line=\"12\">-- x;</unconverted_statement>"
         "</script_statements><sequence_needs_work line=\"40\">s</sequence_needs_work></SQL>",
         "<before_mark line=\"1\"/><unmapped_type line=\"7\"/><fallback_type line=\"8\"/>"
         "<unconverted_statement line=\"12\">-- x;</unconverted_statement><sequence_needs_work line=\"40\"/>",
         "CREATE t (a geometry);-- x;"},
        {"a mark among other attributes, a namespaced line, a mixed-case name",
         "<SQL xmlns:q=\"urn:q\"><script_statements><fulltext_index name=\"f\" line=\"5\"/>"
         "<privilege_dropped q:line=\"6\"/><Mixed_mark line=\"9\"/>;</script_statements></SQL>",
         "<fulltext_index line=\"5\"/>", ";"},
        {"a hostile value", "<SQL><script_statements><array_needs_work line=\"1&amp;&lt;&quot;'$(x)\"/>;"
                            "</script_statements></SQL>",
         "<array_needs_work line=\"1&amp;&lt;&quot;'$(x)\"/>", ";"},
        {"a statement written back keeps its text, escaped as the tree holds it",
         "<SQL><script_statements><unconverted_statement line=\"3\">-- Unconverted statement (line 3):\n"
         "-- CREATE FUNCTION f() AS $$ a &lt; b &amp;&amp; c &gt; d $$;&#13;\n</unconverted_statement>"
         "<T__SPACE>\n</T__SPACE></script_statements></SQL>",
         "<unconverted_statement line=\"3\">-- Unconverted statement (line 3):\n"
         "-- CREATE FUNCTION f() AS $$ a &lt; b &amp;&amp; c &gt; d $$;&#13;\n</unconverted_statement>",
         "-- Unconverted statement (line 3):\n-- CREATE FUNCTION f() AS $$ a < b && c > d $$;\r\n\n"},
        // The report counts the notes where the rules dropped a statement
        // as they stand after a start tag with attributes; the same words
        // elsewhere are no note.
        {"the notes of dropped statements",
         "<SQL><script_statements><T__SPACE type=\"TOKEN\">-- Session statement of the source dropped: SET a = 1;\n</T__SPACE>"
         "<T__SPACE type=\"TOKEN\">-- Statement of the source dropped: SELECT 1;\n</T__SPACE>"
         "<T__SPACE type=\"TOKEN\">-- Privilege statement of the source dropped (GRANT): GRANT x;\n</T__SPACE>"
         "<T__SPACE>-- Statement of the source dropped: not after an attribute</T__SPACE>"
         "<T__SPACE type=\"TOKEN\">-- Statement of the source</T__SPACE></script_statements></SQL>",
         "<dropped_note type=\"TOKEN\">-- Session statement of the source dropped: </dropped_note>"
         "<dropped_note type=\"TOKEN\">-- Statement of the source dropped: </dropped_note>"
         "<dropped_note type=\"TOKEN\">-- Privilege statement of the source dropped </dropped_note>",
         "-- Session statement of the source dropped: SET a = 1;\n-- Statement of the source dropped: SELECT 1;\n"
         "-- Privilege statement of the source dropped (GRANT): GRANT x;\n"
         "-- Statement of the source dropped: not after an attribute-- Statement of the source"},
        {"a stored program carried as the script wrote it, counted by its mark",
         "<SQL><script_statements><T__SPACE>\nCREATE PROCEDURE</T__SPACE><unconverted_statement carried=\"stored program\">"
         "<T__IDENT line=\"2\">p</T__IDENT><T__SEMICOLON line=\"2\">;;</T__SEMICOLON></unconverted_statement>"
         "</script_statements></SQL>",
         "<unconverted_statement carried=\"stored program\"/>", "\nCREATE PROCEDUREp;;"},
        {"the object a mark names, whatever its name holds",
         "<SQL><script_statements><column_comment_cut object=\"a&amp;&lt;&quot;'&#10;&#13;&#9;`b\" line=\"4\"/>;"
         "</script_statements></SQL>",
         "<column_comment_cut line=\"4\" object=\"a&amp;&lt;&quot;'&#10;&#13;&#9;`b\"/>", ";"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        scriptbatches::TextParts parts;
        ASSERT_TRUE(scriptbatches::SplitText(c.tree, parts));
        EXPECT_EQ(parts.marks, c.marks);
        EXPECT_EQ(parts.list, c.list);
    }
    // A tree that does not read, or has no statement list, gives nothing.
    scriptbatches::TextParts parts;
    EXPECT_FALSE(scriptbatches::SplitText("<SQL><script_statements><a line=\"1\"/>", parts));
    EXPECT_FALSE(scriptbatches::SplitText("<SQL><a line=\"1\"/></SQL>", parts));
}

// A PostgreSQL script that creates a routine (a statement the grammar does
// not know, its text starting in the whitespace before it) converts in
// batches into the MySQL family, and a batch that calls a name its text
// holds carries a copy of it (with those blanks): the rules flag such a call
// by the routines of the tree they are given. Only a CREATE the walk does
// not read as one (its words split by a tag), which no copy would hold,
// still sends the script whole.
TEST(ScriptBatches, ABatchIntoTheMySqlFamilyCarriesTheRoutinesItCalls)
{
    const auto Tree = [](const std::string& routine, const std::string& call) {
        std::string tree = "<SQL><script_statements><script_statement><sql_statement><session_statement>"
                           "<T__SET line=\"1\">SET</T__SET></session_statement></sql_statement>"
                           "<T__SEMICOLON line=\"1\">;</T__SEMICOLON></script_statement>";
        tree += routine;
        for (int i = 0; i < 3; ++i)
            tree += "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><insert_statement>"
                    "<T__INSERT line=\"3\">INSERT</T__INSERT><T__STRING line=\"3\">'CREATE OR REPLACE'</T__STRING>"
                    "</insert_statement></sql_statement><T__SEMICOLON line=\"3\">;</T__SEMICOLON></script_statement>";
        tree += "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><select_statement><function_call>"
                "<function_name>" + call + "</function_name></function_call></select_statement></sql_statement>"
                "<T__SEMICOLON line=\"4\">;</T__SEMICOLON></script_statement></script_statements></SQL>";
        return tree;
    };
    const std::string created = "<T__SPACE>\n\nCREATE OR REPLACE FUNCTION public</T__SPACE><unconverted_statement>"
                                "<T__DOT line=\"2\">.</T__DOT><unknown_tail><unknown_item><unknown_word>"
                                "<T__IDENT line=\"2\">last_day</T__IDENT></unknown_word></unknown_item></unknown_tail>"
                                "</unconverted_statement>";
    const std::string aggregate = "<T__SPACE>\n\nCREATE AGGREGATE</T__SPACE><unconverted_statement>"
                                  "<T__IDENT line=\"2\">\"Last_Day\"</T__IDENT><T__IDENT line=\"2\">(text)</T__IDENT>"
                                  "</unconverted_statement>";
    const std::string split = "<T__SPACE>\nCREATE</T__SPACE><unconverted_statement><T__FUNCTION line=\"2\">FUNCTION</T__FUNCTION>"
                              "<T__IDENT line=\"2\">last_day</T__IDENT></unconverted_statement>";
    const std::string commented = "<T__SPACE>\n/* a */ CREATE /* b /* nested */ */ OR -- c\nREPLACE FUNCTION</T__SPACE>"
                                  "<unconverted_statement><T__IDENT line=\"3\">\"last_day\"</T__IDENT></unconverted_statement>";
    // The same routine as the script's first statement.
    const std::string lead = "<T__SPACE>CREATE OR REPLACE FUNCTION public</T__SPACE>";
    const auto Lead = [&](const std::string& call) {
        std::string tree = Tree(created, call);
        tree.erase(tree.find("<script_statement>"), tree.find(created) + created.size() - tree.find("<script_statement>"));
        tree.insert(tree.find("<script_statements>") + std::strlen("<script_statements>"),
                    created.substr(created.find("<unconverted_statement>")));
        return tree.insert(std::strlen("<SQL>"), lead);
    };
    const std::string called = "<T__IDENT line=\"4\">Last_Day</T__IDENT>";
    const std::string other = "<T__IDENT line=\"4\">setval</T__IDENT>";
    const std::string qualified = "<T__IDENT line=\"4\">public</T__IDENT><T__DOT line=\"4\">.</T__DOT>"
                                  "<T__IDENT line=\"4\">\"last_day\"</T__IDENT>";
    const struct {
        const char* label;
        std::string tree;
        std::string carried;  // what the calling batch carries
        const char* whole;    // why it is converted whole; null: in batches
    } cases[] = {
        {"no routine", Tree("", other), "", nullptr},
        {"a routine no other batch calls", Tree(created, other), "", nullptr},
        {"a routine another batch calls", Tree(created, called), created, nullptr},
        {"a routine another batch calls by its qualified, quoted name", Tree(created, qualified), created, nullptr},
        {"an aggregate of a quoted name another batch calls", Tree(aggregate, called), aggregate, nullptr},
        // Read as two words where a tag parts them (the rules read the text
        // as it stands, which then names no routine): carried all the same.
        {"the words of a routine split by a tag", Tree(split, called), split, nullptr},
        // Comments between its words, which PostgreSQL takes.
        {"comments between the words of a routine's CREATE", Tree(commented, called), commented, nullptr},
        // A value is no statement: nothing to carry, nothing held up.
        {"a CREATE FUNCTION inside a string of an INSERT",
         Tree("<T__SPACE>\n</T__SPACE><script_statement><sql_statement><insert_statement><T__STRING line=\"2\">"
              "'CREATE FUNCTION last_day()'</T__STRING></insert_statement></sql_statement></script_statement>",
              called),
         "", nullptr},
        // The script's first statement, which starts in the root's leading
        // blanks: the batch that calls it carries both.
        {"the script's first statement", Lead(called), lead + created.substr(created.find("<unconverted_statement>")),
         nullptr},
        // Such a statement deeper inside another, which the walk carries no
        // copy of: the rules might read a routine there, so the script goes
        // whole where another batch calls a word of it.
        {"a statement the grammar does not know inside another",
         Tree("<T__SPACE>\n</T__SPACE><script_statement><sql_statement><T__SPACE>\nCREATE FUNCTION</T__SPACE>"
              "<unconverted_statement><T__IDENT line=\"2\">last_day</T__IDENT></unconverted_statement></sql_statement>"
              "</script_statement>",
              called),
         "", "a statement calls a function or aggregate that another batch creates"},
    };
    const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB);
    ASSERT_NE(lookups, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        scriptbatches::Batcher batcher(1, *lookups, 1 << 20);
        EXPECT_EQ(batcher.Plan(c.tree), c.whole == nullptr) << batcher.Why();
        if (c.whole) {
            EXPECT_EQ(batcher.Why(), c.whole);
            continue;
        }
        EXPECT_GE(batcher.Batches(), 4u);
        // Only the last batch, the call's, carries anything, and the
        // batches together are the script's list as it stands.
        std::string joined, last;
        std::size_t carrying = 0;
        ASSERT_TRUE(batcher.Run(c.tree, [&](const std::string& doc, bool, bool end) {
            const std::size_t open = doc.find("<script_statements>") + std::strlen("<script_statements>");
            joined += doc.substr(open, doc.find("</script_statements>") - open);
            carrying += doc.find("<batch_lookups>") != std::string::npos;
            if (end)
                last = doc;
            return true;
        }));
        const std::size_t open = c.tree.find("<script_statements>") + std::strlen("<script_statements>");
        EXPECT_EQ(joined, c.tree.substr(open, c.tree.find("</script_statements>") - open));
        if (c.carried.empty()) {
            EXPECT_EQ(carrying, 0u);
        } else {
            EXPECT_EQ(carrying, 1u);
            EXPECT_NE(last.find("<batch_lookups>" + c.carried + "</batch_lookups>"), std::string::npos) << last;
        }
    }
    // A batch that would carry more routines than the plan allows sends
    // the script whole.
    scriptbatches::Batcher tight(1, *lookups, created.size() / 2);
    EXPECT_FALSE(tight.Plan(Tree(created, called)));
    EXPECT_EQ(tight.Why(), "a batch looks up too many routines and schemas of other batches");
}

// A name created twice keeps a script in batches whatever creates it: a
// table or a view and then the view of its name, spelt alike
// (mariadb-dump's stand-ins for a view), carry as one creation does; a
// table created twice, a view and then a table, a view spelt otherwise the
// second time, or a name created three times, have every CREATE carried
// (EveryCreateOfATableCreatedMoreThanOnceIsCarriedInTheScriptsOrder).
TEST(ScriptBatches, ANameCreatedTwiceIsJudgedByWhatCreatesIt)
{
    const auto Create = [](const char* kind, const std::string& name) {
        const std::string statement = std::string("create_") + kind + "_statement";
        const std::string clause = std::string("create_") + kind + "_clause";
        return "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><" + statement + "><" + clause +
               "><T__CREATE line=\"1\">CREATE</T__CREATE><name><identifier><T__QUOTED_IDENT line=\"1\">`" + name +
               "`</T__QUOTED_IDENT></identifier></name></" + clause + "></" + statement +
               "></sql_statement><T__SEMICOLON line=\"1\">;</T__SEMICOLON></script_statement>";
    };
    const auto Drop = [](const std::string& name) {
        return "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><drop_statement><T__DROP line=\"2\">DROP"
               "</T__DROP><T__IDENT line=\"2\">" + name + "</T__IDENT></drop_statement></sql_statement>"
               "<T__SEMICOLON line=\"2\">;</T__SEMICOLON></script_statement>";
    };
    const auto Tree = [&](const std::string& statements) {
        return "<SQL><script_statements>" + Create("table", "t") + statements + Create("table", "u") +
               "</script_statements></SQL>";
    };
    const struct {
        const char* label;
        std::string tree;
        const char* whole;  // why it is converted whole; null: in batches
    } cases[] = {
        {"a stand-in table, then its view", Tree(Create("table", "v") + Create("table", "w") + Drop("v") + Create("view", "v")),
         nullptr},
        {"a stand-in view, then the view", Tree(Create("view", "v") + Create("table", "w") + Drop("v") + Create("view", "v")),
         nullptr},
        {"a table created twice", Tree(Create("table", "v") + Drop("v") + Create("table", "v")), nullptr},
        {"a view, then a table of its name", Tree(Create("view", "v") + Drop("v") + Create("table", "v")), nullptr},
        {"a stand-in view, then the view of its name spelt otherwise",
         Tree(Create("view", "v") + Create("table", "w") + Drop("v") + Create("view", "V")), nullptr},
        {"a stand-in table and two views of its name",
         Tree(Create("table", "v") + Create("view", "v") + Create("view", "v")), nullptr},
    };
    const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL);
    ASSERT_NE(lookups, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        scriptbatches::Batcher batcher(1, *lookups, 1 << 20);
        EXPECT_EQ(batcher.Plan(c.tree), c.whole == nullptr) << batcher.Why();
        if (c.whole)
            EXPECT_EQ(batcher.Why(), c.whole);
        else
            EXPECT_GE(batcher.Batches(), 4u);
    }
}

// The converter marks a file of SQL's tree after its list, where only the
// last batch would hold the mark: the rules tell a file's statements from a
// database's objects by it, so every batch of a long file carries it once,
// after its list, and a tree without it gives batches without it.
TEST(ScriptBatches, EveryBatchOfAFileCarriesItsMark)
{
    std::string statements;
    for (int i = 1; i <= 4; ++i) {
        const std::string line = std::to_string(i);
        statements += "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><delete_statement><T__DELETE line=\"" + line +
                      "\">DELETE</T__DELETE><T__FROM line=\"" + line + "\">FROM</T__FROM><name><identifier><T__IDENT line=\"" +
                      line + "\">victim</T__IDENT></identifier><T__DOT line=\"" + line +
                      "\">.</T__DOT><identifier><T__IDENT line=\"" + line +
                      "\">marker</T__IDENT></identifier></name></delete_statement></sql_statement><T__SEMICOLON line=\"" + line +
                      "\">;</T__SEMICOLON></script_statement>";
    }
    const std::string mark = "<script_file/>";
    const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL);
    ASSERT_NE(lookups, nullptr);
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "a file" : "no mark");
        const std::string tree = "<SQL><script_statements>" + statements + "</script_statements>" + (marked ? mark : "") +
                                 "<T__SPACE>\n</T__SPACE></SQL>";
        scriptbatches::Batcher batcher(1, *lookups, 1 << 20);
        ASSERT_TRUE(batcher.Plan(tree)) << batcher.Why();
        ASSERT_GE(batcher.Batches(), 4u);
        std::size_t documents = 0;
        EXPECT_TRUE(batcher.Run(tree, [&](const std::string& doc, bool, bool) {
            ++documents;
            const std::size_t list = doc.rfind("</script_statements>");
            EXPECT_NE(list, std::string::npos) << doc;
            const std::size_t at = doc.find(mark);
            if (marked) {
                EXPECT_GT(at, list) << doc;
                EXPECT_EQ(at, doc.rfind(mark)) << doc;
            } else {
                EXPECT_EQ(at, std::string::npos) << doc;
            }
            return true;
        }));
        EXPECT_EQ(documents, batcher.Batches());
    }
}

// A script of the MySQL family into its own family ends a batch before the
// blanks ahead of a statement (the opening of a versioned comment, the
// words of a routine the grammar does not know stay with what they open),
// and every batch carries the places the rules look up over the whole
// script: one CREATE DATABASE and one USE of each name (by the name as the
// rules key it), the dump's "Database: " header where another batch holds
// it, and the CREATE of a table that a name with a database gives, where
// the script creates it anywhere (in any case of its letters), none for a
// table it does not create.
TEST(ScriptBatches, ASameFamilyBatchBeginsAtTheBlanksOfAStatementAndCarriesTheScriptsPlaces)
{
    const auto Statement = [](const std::string& body) {
        return "<script_statement><sql_statement>" + body + "</sql_statement><T__SEMICOLON>;</T__SEMICOLON></script_statement>";
    };
    const auto Id = [](const std::string& text) { return "<identifier><T__IDENT>" + text + "</T__IDENT></identifier>"; };
    const std::string header = "<T__SPACE>-- Host: h    Database: shop\n</T__SPACE>";
    const std::string tree =
        "<SQL>" + header + "<script_statements>" +
        Statement("<create_database_statement><T__CREATE>CREATE</T__CREATE>" + Id("`A`") + "</create_database_statement>") +
        "<T__SPACE>\n/*!40101 </T__SPACE>" +
        Statement("<session_statement><T__USE>USE</T__USE>" + Id("a") + "</session_statement>") +
        "<T__SPACE>\nCREATE PROCEDURE p() </T__SPACE><unconverted_statement><T__IDENT>BEGIN</T__IDENT></unconverted_statement>" +
        "<T__SPACE>\n</T__SPACE>" +
        Statement("<delete_statement><T__DELETE>DELETE</T__DELETE><name>" + Id("a") + "<T__DOT>.</T__DOT>" + Id("`T1`") +
                  "</name></delete_statement>") +
        "<T__SPACE>\n</T__SPACE>" +
        Statement("<delete_statement><T__DELETE>DELETE</T__DELETE><name>" + Id("a") + "<T__DOT>.</T__DOT>" + Id("gone") +
                  "</name></delete_statement>") +
        "<T__SPACE>\n</T__SPACE>" +
        Statement("<create_database_statement><T__CREATE>CREATE</T__CREATE>" + Id("a") + "</create_database_statement>") +
        "<T__SPACE>\n</T__SPACE>" +
        Statement("<create_table_statement><create_table_clause><name>" + Id("t1") + "</name></create_table_clause></create_table_statement>") +
        "</script_statements><script_file/></SQL>";
    const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(VQDB_DB_MySQL, VQDB_DB_MARIADB);
    ASSERT_NE(lookups, nullptr);
    scriptbatches::Batcher batcher(1, *lookups, 1 << 20);
    ASSERT_TRUE(batcher.Plan(tree)) << batcher.Why();
    EXPECT_EQ(batcher.Batches(), 7u);
    const std::string databases = "<create_database_statement>" + Id("`A`") + "</create_database_statement>";
    const std::string use = "<session_statement><T__USE/>" + Id("a") + "</session_statement>";
    const std::string created = "<create_table_clause><name>" + Id("`T1`") + "</name></create_table_clause>";
    std::vector<std::string> lists;
    EXPECT_TRUE(batcher.Run(tree, [&](const std::string& doc, bool first, bool) {
        const std::size_t open = doc.find("<script_statements>") + std::strlen("<script_statements>");
        const std::size_t close = doc.find("</script_statements>");
        lists.push_back(doc.substr(open, close - open));
        const std::string block = "<batch_lookups>" + databases + use +
                                  (lists.back().find("`T1`") != std::string::npos ? created : "") + (first ? "" : header) +
                                  "</batch_lookups>";
        EXPECT_NE(doc.find(block), std::string::npos) << doc;
        EXPECT_EQ(doc.find("<identifier><T__IDENT>gone</T__IDENT></identifier></name></create_table_clause>"), std::string::npos) << doc;
        EXPECT_EQ(doc.find(header) == doc.rfind(header), true) << doc;
        return true;
    }));
    ASSERT_EQ(lists.size(), 7u);
    for (std::size_t i = 1; i < lists.size(); ++i)
        EXPECT_EQ(lists[i].compare(0, 10, "<T__SPACE>"), 0) << lists[i];
    EXPECT_NE(lists[1].find("/*!40101 </T__SPACE><script_statement>"), std::string::npos) << lists[1];
    EXPECT_NE(lists[2].find("BEGIN"), std::string::npos) << lists[2];
}

// The MySQL family into PostgreSQL reads of a USE two things: the change of
// database in force at a statement (the last USE before its line), and,
// for a name qualified by a database, whether the script uses or creates
// that database anywhere. Each batch carries, of the script's USEs, only
// the one in force at its start, whole, and one element of each database
// the script uses or creates, before the batch or after it, that a name of
// the script is qualified by (in any case, quoted or not) and that the
// batch names, without a line (so that the rules never take it for a
// change of database): a script of a hundred databases, more than the 64
// USEs it once carried, plans.
TEST(ScriptBatches, ABatchIntoPostgreSqlCarriesTheUseInForceAndEveryDatabaseTheScriptUses)
{
    const auto Id = [](const std::string& text, int line) {
        return "<identifier><T__QUOTED_IDENT line=\"" + std::to_string(line) + "\">" + text + "</T__QUOTED_IDENT></identifier>";
    };
    const auto Statement = [](const std::string& body, int line) {
        return "<T__SPACE>\n</T__SPACE><script_statement><sql_statement>" + body + "</sql_statement><T__SEMICOLON line=\"" +
               std::to_string(line) + "\">;</T__SEMICOLON></script_statement>";
    };
    const auto Name = [](int i) { return "`d" + std::to_string(i) + " it''s ``;-- \xC3\xA4`"; };
    const auto Use = [&](int i, int line) {
        return Statement("<session_statement><T__USE line=\"" + std::to_string(line) + "\">USE</T__USE>" + Id(Name(i), line) +
                         "</session_statement>", line);
    };
    const auto Insert = [&](int i, int line) {
        return Statement("<insert_statement><T__INSERT line=\"" + std::to_string(line) + "\">INSERT</T__INSERT><name>" +
                         Id("`t" + std::to_string(i) + "`", line) + "</name></insert_statement>", line);
    };
    const int databases = 100;
    std::string list = Statement("<create_database_statement><T__CREATE line=\"1\">CREATE</T__CREATE>" + Id("`made`", 1) +
                                 "</create_database_statement>", 1);
    for (int i = 0; i < databases; ++i)
        list += Use(i, 2 + 2 * i) + Insert(i, 3 + 2 * i);
    // Names qualified by d5 and d70 (written otherwise), by `made` and by a
    // database the script neither uses nor creates.
    const auto Qualified = [&](const std::string& database, int line) {
        return Statement("<insert_statement><T__INSERT line=\"" + std::to_string(line) + "\">INSERT</T__INSERT><name>" +
                         Id(database, line) + "<T__DOT line=\"" + std::to_string(line) + "\">.</T__DOT>" + Id("`t`", line) +
                         "</name></insert_statement>", line);
    };
    list += Qualified(Name(5), 300) + Qualified("`D70 IT''S ``;-- \xC3\xA4`", 301) + Qualified("made", 302) + Qualified("`nope`", 303);
    // And one, first of all, by d99, which the script uses only later (the
    // rules ask whether the script uses it anywhere).
    list = Qualified(Name(99), 0) + list;
    const std::string tree = "<SQL><script_statements>" + list + "</script_statements><script_file/></SQL>";
    // One element of each such database, its text without attributes.
    const auto Bare = [](const std::string& text) {
        return "<identifier><T__QUOTED_IDENT>" + text + "</T__QUOTED_IDENT></identifier>";
    };
    const std::string made = "<create_database_statement>" + Bare("`made`") + "</create_database_statement>";
    const std::string d5 = "<session_statement><T__USE/>" + Bare(Name(5)) + "</session_statement>";
    const std::string d70 = "<session_statement><T__USE/>" + Bare(Name(70)) + "</session_statement>";
    const std::string d99 = "<session_statement><T__USE/>" + Bare(Name(99)) + "</session_statement>";
    for (const std::int64_t source : {VQDB_DB_MySQL, VQDB_DB_MARIADB}) {
        const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(source, VQDB_DB_POSTGRESQL);
        ASSERT_NE(lookups, nullptr);
        scriptbatches::Batcher batcher(1, *lookups, 1 << 20);
        ASSERT_TRUE(batcher.Plan(tree)) << batcher.Why();
        EXPECT_GT(batcher.Batches(), std::size_t(2 * databases));
        std::size_t batch = 0;
        std::string lastUse;
        EXPECT_TRUE(batcher.Run(tree, [&](const std::string& doc, bool, bool) {
            // What the batch carries, but the next INSERT (a look-up of its
            // own, after the batch).
            std::string block;
            for (std::size_t open = doc.find("<batch_lookups>"); open != std::string::npos;
                 open = doc.find("<batch_lookups>", open + 1)) {
                const std::size_t from = open + std::strlen("<batch_lookups>");
                if (doc.compare(from, std::strlen("<next_statement>"), "<next_statement>") != 0)
                    block += doc.substr(from, doc.find("</batch_lookups>", from) - from);
            }
            // The USE in force at a batch's start is the last one of the
            // batches before it (the batch of the next USE carries it too:
            // its statements before that USE read it), after the places.
            if (block.size() < lastUse.size()) {
                ADD_FAILURE() << "batch " << batch << ": " << block;
                ++batch;
                return true;
            }
            EXPECT_EQ(block.substr(block.size() - lastUse.size()), lastUse) << "batch " << batch;
            std::string places = block.substr(0, block.size() - lastUse.size());
            // Of the places, only those of `made`, d5, d70 and d99, in that
            // order; each where a name of the batch is qualified by it.
            const std::size_t list = doc.find("<script_statements>");
            for (const auto& [place, qualified] : {std::make_pair(made, 302), std::make_pair(d5, 300), std::make_pair(d70, 301),
                                                 std::make_pair(d99, 0)}) {
                const bool needed = doc.find("<T__INSERT line=\"" + std::to_string(qualified) + "\">", list) < doc.find("</script_statements>");
                const std::size_t at = places.find(place);
                if (needed) {
                    EXPECT_EQ(at, 0u) << "batch " << batch << ": " << places;
                }
                if (at == 0)
                    places.erase(0, place.size());
            }
            EXPECT_EQ(places, "") << "batch " << batch;
            for (int i = 0; i < databases; ++i) {
                const std::string use = Use(i, 2 + 2 * i).substr(std::strlen("<T__SPACE>\n</T__SPACE>"));
                const std::size_t at = doc.find(use, list);
                if (list != std::string::npos && at != std::string::npos && at < doc.find("</script_statements>"))
                    lastUse = use;
            }
            ++batch;
            return true;
        }));
        EXPECT_EQ(batch, batcher.Batches());
    }
}

// The MySQL family into PostgreSQL finds a table a bare name names in the
// database of the USE in force, else in the one a dump's header names: every
// batch but the one that holds it carries the header ("Database: ") once, in
// its look-up block; other blanks of the list are no header.
TEST(ScriptBatches, ABatchIntoPostgreSqlCarriesTheDumpsHeader)
{
    const auto Statement = [](const std::string& body) {
        return "<script_statement><sql_statement>" + body + "</sql_statement><T__SEMICOLON>;</T__SEMICOLON></script_statement>";
    };
    const auto Id = [](const std::string& text) { return "<identifier><T__IDENT>" + text + "</T__IDENT></identifier>"; };
    const std::string header = "<T__SPACE>-- Host: h    Database: shop\n</T__SPACE>";
    const std::string table = Statement("<create_table_statement><create_table_clause><name>" + Id("shop") + "<T__DOT>.</T__DOT>" +
                                        Id("t") + "</name></create_table_clause></create_table_statement>");
    const std::string insert =
        Statement("<insert_statement><T__INSERT>INSERT</T__INSERT><name>" + Id("t") + "</name></insert_statement>");
    const std::string tree = "<SQL>" + header + "<script_statements>" + table + "<T__SPACE>\n-- rows\n</T__SPACE>" + insert +
                             "<T__SPACE>\n</T__SPACE>" + insert + "</script_statements><script_file/></SQL>";
    for (const std::int64_t source : {VQDB_DB_MySQL, VQDB_DB_MARIADB}) {
        const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(source, VQDB_DB_POSTGRESQL);
        ASSERT_NE(lookups, nullptr);
        scriptbatches::Batcher batcher(1, *lookups, 1 << 20);
        ASSERT_TRUE(batcher.Plan(tree)) << batcher.Why();
        EXPECT_EQ(batcher.Batches(), 3u);
        std::size_t batches = 0;
        EXPECT_TRUE(batcher.Run(tree, [&](const std::string& doc, bool first, bool) {
            ++batches;
            EXPECT_NE(doc.find(header), std::string::npos) << doc;
            EXPECT_EQ(doc.find("-- rows"), doc.rfind("-- rows")) << doc;
            EXPECT_EQ(doc.find(header), doc.rfind(header)) << doc;
            if (!first) {
                const std::size_t lookup = doc.find("<batch_lookups>");
                EXPECT_NE(lookup, std::string::npos) << doc;
                EXPECT_GT(doc.find(header), lookup) << doc;
                EXPECT_LT(doc.find(header), doc.find("</batch_lookups>")) << doc;
            }
            return true;
        }));
        EXPECT_EQ(batches, 3u);
    }
}

// The script's last statement without its ";" stands after the list, a
// child of the root (with the blanks before it), where the grammar does not
// know it: psql runs it at the end of its input. Where it creates a routine
// (a function, an aggregate, a procedure), each other batch that calls a
// name it may give the routine carries it behind its list, the blanks
// first, as the first stage reads it; a batch that calls none carries
// nothing of it. Into the MySQL family the plan once sent such a script
// whole; into PostgreSQL the batches read no routine there, and wrote a
// call of it as the whole conversion flags it not.
TEST(ScriptBatches, ABatchCarriesTheRoutineTheScriptsLastStatementWithoutItsSemicolonCreates)
{
    const auto Call = [](const std::string& name) {
        return "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><select_statement><function_call><function_name>"
               "<T__IDENT line=\"1\">" + name + "</T__IDENT></function_name></function_call></select_statement></sql_statement>"
               "<T__SEMICOLON line=\"1\">;</T__SEMICOLON></script_statement>";
    };
    const std::string tail = "<T__SPACE>\n-- the last\nCREATE FUNCTION public.f(a </T__SPACE><unconverted_statement>"
                             "<T__IDENT line=\"3\">text</T__IDENT><unknown_tail><unknown_item><unknown_word>"
                             "<T__DOLLAR_BODY line=\"3\"> SELECT lower(a) &amp;&amp; 'x' </T__DOLLAR_BODY>"
                             "</unknown_word></unknown_item></unknown_tail></unconverted_statement>";
    const std::string tree = "<SQL><script_statements>" + Call("lower") + Call("now") + Call("F") + Call("public.f") +
                             "</script_statements>" + tail + "<T__SPACE>\n</T__SPACE><script_file/></SQL>";
    for (const std::int64_t target : {VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL}) {
        SCOPED_TRACE(target == VQDB_DB_MARIADB ? "into MariaDB" : "into PostgreSQL");
        const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(VQDB_DB_POSTGRESQL, target);
        ASSERT_NE(lookups, nullptr);
        scriptbatches::Batcher batcher(1, *lookups, 1 << 20);
        ASSERT_TRUE(batcher.Plan(tree)) << batcher.Why();
        std::vector<std::string> docs;
        ASSERT_TRUE(batcher.Run(tree, [&](const std::string& doc, bool, bool) {
            docs.push_back(doc);
            return true;
        }));
        ASSERT_GE(docs.size(), 4u);
        for (std::size_t b = 0; b < docs.size(); ++b) {
            const std::string& doc = docs[b];
            const std::size_t list = doc.find("</script_statements>");
            ASSERT_NE(list, std::string::npos) << doc;
            const bool last = b + 1 == docs.size();
            // The last batch holds it where the script does; the one that
            // calls now(), a name it does not give, carries nothing.
            const bool callsNow = doc.find(">now<") != std::string::npos && doc.find(">now<") < list;
            const std::size_t at = doc.find(tail);
            if (last) {
                EXPECT_GT(at, list) << doc;
                EXPECT_EQ(doc.find("<batch_lookups>", list), std::string::npos) << doc;
            } else if (callsNow) {
                EXPECT_EQ(at, std::string::npos) << doc;
            } else {
                ASSERT_NE(at, std::string::npos) << "batch " << b << ": " << doc;
                EXPECT_GT(at, doc.find("<batch_lookups>", list)) << doc;
                EXPECT_EQ(at, doc.rfind(tail)) << doc;
            }
        }
    }
}

// A dump writes its triggers after every table, each a statement the grammar
// does not know that names one table of an earlier batch. From PostgreSQL
// into the MySQL family such a run is cut into batches before the blanks of
// a statement (which hold the first words of one the grammar does not know,
// and so travel with it), and a batch ends once its own statements and the
// copies of other batches' statements it carries fill it: a run of short
// statements that each name a long one would otherwise stand in one batch
// carrying every table, which sent the script whole once the tables were
// many.
TEST(ScriptBatches, ARunOfStatementsTheGrammarDoesNotKnowIsCutBeforeTheirBlanksAsWhatTheyCarryFillsABatch)
{
    const std::size_t tables = 40;
    const auto Table = [](std::size_t i) {
        std::string columns;
        for (int c = 0; c < 8; ++c)
            columns += "<column_definition><identifier><T__IDENT line=\"1\">c" + std::to_string(c) +
                       "</T__IDENT></identifier><data_type><T__INTEGER line=\"1\">integer</T__INTEGER></data_type>"
                       "</column_definition>";
        return "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><create_table_statement><create_table_clause>"
               "<T__CREATE line=\"1\">CREATE</T__CREATE><name><identifier><T__IDENT line=\"1\">public</T__IDENT></identifier>"
               "<T__DOT line=\"1\">.</T__DOT><identifier><T__IDENT line=\"1\">t" + std::to_string(i) +
               "</T__IDENT></identifier></name></create_table_clause><table_definitions>" + columns +
               "</table_definitions></create_table_statement></sql_statement><T__SEMICOLON line=\"1\">;</T__SEMICOLON>"
               "</script_statement>";
    };
    const auto Trigger = [](std::size_t i) {
        return "<T__SPACE>\n\nCREATE TRIGGER last_updated BEFORE UPDATE ON public</T__SPACE><unconverted_statement>"
               "<T__DOT line=\"2\">.</T__DOT><unknown_tail><unknown_item><unknown_word><T__IDENT line=\"2\">t" +
               std::to_string(i) + "</T__IDENT></unknown_word></unknown_item></unknown_tail></unconverted_statement>";
    };
    std::string list;
    for (std::size_t i = 0; i < tables; ++i)
        list += Table(i);
    for (std::size_t i = 0; i < tables; ++i)
        list += Trigger(i);
    const std::string tree = "<SQL><script_statements>" + list + "</script_statements><script_file/></SQL>";
    const std::size_t table = Table(0).size();
    const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB);
    ASSERT_NE(lookups, nullptr);
    // A batch of three tables' text; no batch may carry more than six.
    scriptbatches::Batcher batcher(3 * table, *lookups, 6 * table);
    ASSERT_TRUE(batcher.Plan(tree)) << batcher.Why();
    std::vector<std::string> lists;
    std::size_t run = 0;
    ASSERT_TRUE(batcher.Run(tree, [&](const std::string& doc, bool, bool) {
        const std::size_t open = doc.find("<script_statements>") + std::strlen("<script_statements>");
        const std::size_t close = doc.find("</script_statements>");
        lists.push_back(doc.substr(open, close - open));
        const std::string& mine = lists.back();
        // A statement the grammar does not know stands with the blanks
        // before it, which hold its first words.
        EXPECT_EQ(mine.compare(0, 10, "<T__SPACE>"), 0) << mine;
        for (std::size_t at = mine.find("<unconverted_statement>"); at != std::string::npos;
             at = mine.find("<unconverted_statement>", at + 1))
            EXPECT_EQ(mine.compare(at - 11, 11, "</T__SPACE>"), 0) << mine;
        // Each trigger's table is carried into its batch.
        if (mine.find("<unconverted_statement>") != std::string::npos) {
            ++run;
            for (std::size_t i = 0; i < tables; ++i) {
                const std::string named = "<T__IDENT line=\"2\">t" + std::to_string(i) + "</T__IDENT>";
                const std::string created = "<T__IDENT line=\"1\">t" + std::to_string(i) + "</T__IDENT></identifier></name>";
                if (mine.find(named) != std::string::npos)
                    EXPECT_NE(doc.find(created), std::string::npos) << "t" << i;
            }
        }
        return true;
    }));
    std::string joined;
    for (const std::string& one : lists)
        joined += one;
    EXPECT_EQ(joined, list);
    // The triggers' own text is some two tables' worth: what they carry
    // cuts them into several batches.
    EXPECT_GE(run, 4u);
}

// PostgreSQL into itself: the rules read the routines a script creates (a
// call of one is flagged) and the schemas it creates over the whole
// script. Each batch carries, in a look-up block, the CREATE of each
// routine of another batch that it calls (by its bare or qualified, quoted
// name), with the blanks before it that hold its first words, and the
// CREATE SCHEMA of another batch whose name its text holds (the schema
// "other", which a call names); earlier ones before its list, later ones
// after it; a routine no other batch calls is carried nowhere. A batch
// that would carry more than the limit says so.
TEST(ScriptBatches, APostgreSqlBatchCarriesTheRoutinesItCallsAndTheSchemasOfOtherBatches)
{
    const auto Statement = [](const std::string& body) {
        return "<script_statement><sql_statement>" + body + "</sql_statement><T__SEMICOLON>;</T__SEMICOLON></script_statement>";
    };
    const std::string schema = Statement("<create_database_statement><T__CREATE>CREATE</T__CREATE><database_word>"
                                         "<T__SCHEMA>SCHEMA</T__SCHEMA></database_word><identifier><T__IDENT>other</T__IDENT>"
                                         "</identifier></create_database_statement>");
    const auto Routine = [](const std::string& name) {
        return "<T__SPACE>\n\nCREATE FUNCTION public</T__SPACE><unconverted_statement><T__DOT>.</T__DOT><unknown_tail>"
               "<unknown_item><unknown_word><T__IDENT>" + name + "</T__IDENT></unknown_word></unknown_item>"
               "<unknown_item><T__IDENT>()</T__IDENT></unknown_item></unknown_tail></unconverted_statement>";
    };
    const auto Call = [&](const std::string& name) {
        return "<T__SPACE>\n</T__SPACE>" + Statement("<select_statement><function_call><function_name>" + name +
                                                     "</function_name></function_call></select_statement>");
    };
    const std::string f = Routine("f"), g = Routine("g"), h = Routine("h");
    const std::string list = "<T__SPACE>\n</T__SPACE>" + schema + f + g + Call("<T__IDENT>other</T__IDENT>") +
                             Call("<T__IDENT>f</T__IDENT>") + Call("<T__IDENT>h</T__IDENT>") + h +
                             Call("<T__IDENT>public</T__IDENT><T__DOT>.</T__DOT><T__IDENT>\"F\"</T__IDENT>");
    const std::string tree = "<SQL><script_statements>" + list + "</script_statements></SQL>";
    const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL);
    ASSERT_NE(lookups, nullptr);
    scriptbatches::Batcher batcher(1, *lookups, 1 << 20);
    ASSERT_TRUE(batcher.Plan(tree)) << batcher.Why();
    ASSERT_EQ(batcher.Batches(), 8u);
    const auto Block = [](const std::string& content) { return "<batch_lookups>" + content + "</batch_lookups>"; };
    // Per batch: the block before its list and the one after it.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"", ""},
        {"", ""},
        {"", ""},
        {Block(schema), ""},
        {Block(f), ""},
        {"", Block(h)},
        {"", ""},
        {Block(f), ""},
    };
    std::vector<std::string> lists;
    ASSERT_TRUE(batcher.Run(tree, [&](const std::string& doc, bool, bool) {
        const std::size_t b = lists.size();
        const std::size_t open = doc.find("<script_statements>");
        const std::size_t close = doc.find("</script_statements>");
        lists.push_back(doc.substr(open + std::strlen("<script_statements>"), close - open - std::strlen("<script_statements>")));
        if (b >= expected.size())
            return false;
        SCOPED_TRACE("batch " + std::to_string(b));
        const std::size_t root = doc.find("<SQL>") + std::strlen("<SQL>");
        EXPECT_EQ(doc.substr(root, open - root), expected[b].first) << doc;
        const std::size_t after = close + std::strlen("</script_statements>");
        EXPECT_EQ(doc.substr(after, doc.rfind("</SQL>") - after), expected[b].second) << doc;
        return true;
    }));
    std::string joined;
    for (const std::string& one : lists)
        joined += one;
    EXPECT_EQ(joined, list);

    scriptbatches::Batcher tight(1, *lookups, f.size() - 1);
    EXPECT_FALSE(tight.Plan(tree));
    EXPECT_EQ(tight.Why(), "a batch looks up too many routines and schemas of other batches");
    EXPECT_TRUE(tight.CarriesTooMuch());
}

// PostgreSQL into itself: the rules look a name a statement gives (a
// qualifier, a search_path's or a GRANT's schema, in lower case or as
// written) for whole between the blanks that join the names of the
// schemas the script creates. A batch carries the CREATE SCHEMA of another
// batch whose name, in lower case, is a piece of its text without blanks
// and quotes; one whose name holds more than letters, digits, "_" and "$"
// (a blank, a quote) everywhere; every one where a name of the batch
// holds a blank. Schemas of hostile names, each batch one statement.
TEST(ScriptBatches, APostgreSqlBatchCarriesTheSchemasItsTextMayName)
{
    const auto Statement = [](const std::string& body) {
        return "<T__SPACE>\n</T__SPACE><script_statement><sql_statement>" + body +
               "</sql_statement><T__SEMICOLON>;</T__SEMICOLON></script_statement>";
    };
    const auto Schema = [&](const std::string& name) {
        return Statement("<create_database_statement><T__CREATE>CREATE</T__CREATE><database_word><T__SCHEMA>SCHEMA"
                         "</T__SCHEMA></database_word><T__SPACE> </T__SPACE><identifier><T__IDENT>" + name +
                         "</T__IDENT></identifier><T__SPACE> </T__SPACE><T__AUTHORIZATION>AUTHORIZATION"
                         "</T__AUTHORIZATION><identifier><T__IDENT>owner</T__IDENT></identifier></create_database_statement>");
    };
    // A statement whose text is these tokens.
    const auto Naming = [&](const std::string& tokens) { return Statement("<select_statement>" + tokens + "</select_statement>"); };
    const std::vector<std::string> schemas = {Schema("x"), Schema("\"Tenant\""), Schema("\"a b\""), Schema("tenant_7"),
                                              Schema("\"q\"\"r\"")};
    struct Case {
        std::string statement;
        std::vector<std::size_t> carried;  // of schemas, in order
    };
    const std::vector<Case> cases = {
        {Naming("<T__IDENT>x</T__IDENT><T__DOT>.</T__DOT><T__IDENT>t</T__IDENT>"), {0, 2, 4}},
        {Naming("<identifier><T__IDENT>TENANT</T__IDENT></identifier>"), {1, 2, 4}},
        {Naming("<T__STRING>'tenant_7, \"Ten'</T__STRING><T__SPACE> </T__SPACE><T__IDENT>ant\"</T__IDENT>"), {1, 2, 3, 4}},
        {Naming("<T__IDENT>y</T__IDENT>"), {2, 4}},
        {Naming("<identifier><T__IDENT>\"p s\"</T__IDENT></identifier>"), {0, 1, 2, 3, 4}},
        {Naming("<T__IDENT>owner</T__IDENT>"), {2, 4}},
    };
    std::string list;
    for (const std::string& schema : schemas)
        list += schema;
    for (const Case& c : cases)
        list += c.statement;
    const std::string tree = "<SQL><script_statements>" + list + "</script_statements></SQL>";
    const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL);
    ASSERT_NE(lookups, nullptr);
    scriptbatches::Batcher batcher(1, *lookups, 1 << 20);
    ASSERT_TRUE(batcher.Plan(tree)) << batcher.Why();
    ASSERT_EQ(batcher.Batches(), schemas.size() + cases.size());
    std::size_t b = 0;
    ASSERT_TRUE(batcher.Run(tree, [&](const std::string& doc, bool, bool) {
        const std::size_t at = b++;
        if (at < schemas.size())
            return true;
        const Case& c = cases[at - schemas.size()];
        SCOPED_TRACE("the batch of " + c.statement);
        std::string carried;
        for (const std::size_t i : c.carried)
            carried += schemas[i].substr(schemas[i].find("<script_statement>"));
        const std::size_t root = doc.find("<SQL>") + std::strlen("<SQL>");
        EXPECT_EQ(doc.substr(root, doc.find("<script_statements>") - root), "<batch_lookups>" + carried + "</batch_lookups>");
        return true;
    }));
    EXPECT_EQ(b, schemas.size() + cases.size());
}

// A statement that earlier batches carry is held for each of them until
// the last has been written, and no longer: every batch that calls a
// routine created later gets its copy, the batch after the last that
// carries it none; the plan gives its batches once, so that a second run
// is refused rather than write batches without their copies.
TEST(ScriptBatches, AStatementCarriedByEarlierBatchesStandsInEachOfThemAndARunIsGivenOnce)
{
    const auto Call = [](const std::string& name) {
        return "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><select_statement><function_call><function_name>"
               "<T__IDENT>" + name + "</T__IDENT></function_name></function_call></select_statement></sql_statement>"
               "<T__SEMICOLON>;</T__SEMICOLON></script_statement>";
    };
    const std::string h = "<T__SPACE>\n\nCREATE FUNCTION public</T__SPACE><unconverted_statement><T__DOT>.</T__DOT>"
                          "<unknown_tail><unknown_item><unknown_word><T__IDENT>h</T__IDENT></unknown_word></unknown_item>"
                          "<unknown_item><T__IDENT>()</T__IDENT></unknown_item></unknown_tail></unconverted_statement>";
    const std::string list = Call("h") + Call("other") + Call("h") + Call("h") + h + Call("h") + Call("other");
    const std::string tree = "<SQL><script_statements>" + list + "</script_statements></SQL>";
    const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL);
    ASSERT_NE(lookups, nullptr);
    scriptbatches::Batcher batcher(1, *lookups, 1 << 20);
    ASSERT_TRUE(batcher.Plan(tree)) << batcher.Why();
    ASSERT_EQ(batcher.Batches(), 7u);
    const auto Block = [](const std::string& content) { return "<batch_lookups>" + content + "</batch_lookups>"; };
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"", Block(h)}, {"", ""}, {"", Block(h)}, {"", Block(h)}, {"", ""}, {Block(h), ""}, {"", ""},
    };
    std::string joined;
    std::size_t b = 0;
    ASSERT_TRUE(batcher.Run(tree, [&](const std::string& doc, bool, bool) {
        if (b >= expected.size())
            return false;
        SCOPED_TRACE("batch " + std::to_string(b));
        const std::size_t open = doc.find("<script_statements>") + std::strlen("<script_statements>");
        const std::size_t close = doc.find("</script_statements>");
        joined += doc.substr(open, close - open);
        const std::size_t root = doc.find("<SQL>") + std::strlen("<SQL>");
        EXPECT_EQ(doc.substr(root, open - std::strlen("<script_statements>") - root), expected[b].first) << doc;
        const std::size_t after = close + std::strlen("</script_statements>");
        EXPECT_EQ(doc.substr(after, doc.rfind("</SQL>") - after), expected[b].second) << doc;
        ++b;
        return true;
    }));
    EXPECT_EQ(b, expected.size());
    EXPECT_EQ(joined, list);
    EXPECT_FALSE(batcher.Run(tree, [](const std::string&, bool, bool) { return true; }));
}

// PostgreSQL into MariaDB: each table's keys come after every table (as
// pg_dump writes them), so that a table's batch carries its later ALTER
// TABLE and the ALTER TABLE's batch its CREATE TABLE. Enough of them that
// the copies are packed against a dictionary of the first ones, each copy
// reads back in its batch as the script holds it, to the byte (its lines
// too, which are packed as steps).
TEST(ScriptBatches, ManyCarriedStatementsStandInTheirBatchesAsTheScriptHoldsThem)
{
    const auto Token = [](const char* tag, const std::string& text, int line) {
        return std::string("<") + tag + " type=\"TOKEN\" line=\"" + std::to_string(line) + "\">" + text + "</" + tag + ">";
    };
    const auto Space = [](const char* text) { return std::string("<T__SPACE type=\"TOKEN\">") + text + "</T__SPACE>"; };
    const auto Name = [&](int table, int line) {
        return "<name><identifier>" + Token("T__IDENT", "tab" + std::to_string(table), line) + "</identifier></name>";
    };
    const int tables = 150;
    const auto Create = [&](int table) {
        const int line = 10 * table + 3;
        std::string columns;
        for (int column = 0; column < 3; ++column)
            columns += Space("\n    ") + "<column_definition><identifier>" + Token("T__IDENT", "c" + std::to_string(column), line + 1 + column) +
                       "</identifier>" + Space(" ") + "<data_type><type_words>" + Token("T__IDENT", "integer", line + 1 + column) +
                       "</type_words></data_type></column_definition>";
        return "<script_statement><sql_statement><create_table_statement><create_table_clause>" +
               Token("T__CREATE", "CREATE", line) + Space(" ") + Token("T__TABLE", "TABLE", line) + Space(" ") + Name(table, line) +
               "</create_table_clause><table_definitions><table_definition_list>" + columns +
               "</table_definition_list></table_definitions></create_table_statement></sql_statement>" +
               Token("T__SEMICOLON", ";", line + 4) + "</script_statement>";
    };
    const auto Alter = [&](int table) {
        const int line = 10 * tables + 5 * table + 100000;
        return "<script_statement><sql_statement><alter_table_statement>" + Token("T__ALTER", "ALTER", line) +
               Space(" ") + Token("T__TABLE", "TABLE", line) + Space(" ") + "<table_name_only>" + Name(table, line) +
               "</table_name_only>" + Space("\n    ") + Token("T__ADD", "ADD", line + 1) + Space(" ") +
               Token("T__PRIMARY", "PRIMARY", line + 1) + Space(" ") + Token("T__KEY", "KEY", line + 1) +
               "</alter_table_statement></sql_statement>" + Token("T__SEMICOLON", ";", line + 1) + "</script_statement>";
    };
    std::string list;
    // Each statement after its blanks, which are no part of its copy.
    for (int table = 0; table < tables; ++table)
        list += Space("\n\n") + Create(table);
    for (int table = 0; table < tables; ++table)
        list += Space("\n\n") + Alter(table);
    const std::string tree = "<SQL><script_statements>" + list + "</script_statements></SQL>";
    const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB);
    ASSERT_NE(lookups, nullptr);
    scriptbatches::Batcher batcher(1, *lookups, 1 << 20);
    ASSERT_TRUE(batcher.Plan(tree)) << batcher.Why();
    ASSERT_EQ(batcher.Batches(), static_cast<std::size_t>(2 * tables));
    const auto Block = [](const std::string& content) { return "<batch_lookups>" + content + "</batch_lookups>"; };
    std::string joined;
    std::size_t b = 0;
    ASSERT_TRUE(batcher.Run(tree, [&](const std::string& doc, bool, bool) {
        SCOPED_TRACE("batch " + std::to_string(b));
        const int table = static_cast<int>(b % tables);
        const bool creates = b < static_cast<std::size_t>(tables);
        const std::size_t open = doc.find("<script_statements>") + std::strlen("<script_statements>");
        const std::size_t close = doc.find("</script_statements>");
        joined += doc.substr(open, close - open);
        const std::size_t root = doc.find("<SQL>") + std::strlen("<SQL>");
        const std::size_t after = close + std::strlen("</script_statements>");
        EXPECT_EQ(doc.substr(root, open - std::strlen("<script_statements>") - root), creates ? "" : Block(Create(table)));
        EXPECT_EQ(doc.substr(after, doc.rfind("</SQL>") - after), creates ? Block(Alter(table)) : "");
        ++b;
        return !testing::Test::HasFailure();
    }));
    EXPECT_EQ(b, static_cast<std::size_t>(2 * tables));
    EXPECT_EQ(joined, list);
}

} // namespace

// The rules make an index name (the MySQL family into PostgreSQL) or a
// foreign key's name (SQLite into the family) unique over the whole script:
// a batch looks up the earlier ones of the names it holds. Only a name that
// more than one batch holds is looked up; one that a single batch holds,
// most of a script's, appears in no other batch's look-ups.
TEST(ScriptBatches, ABatchLooksUpTheEarlierIndexAndKeyNamesOfItsOwnNamesOnly)
{
    const auto Id = [](const std::string& text) { return "<identifier><T__IDENT>" + text + "</T__IDENT></identifier>"; };
    const struct {
        const char* label;
        std::int64_t source, target;
        const char* open;   // around a name in the statement and in the look-ups
        const char* close;
        const char* extra;  // what else the name's element holds
        const char* lookup;
    } cases[] = {
        {"index names, MySQL into PostgreSQL", VQDB_DB_MySQL, VQDB_DB_POSTGRESQL, "<inline_index>", "</inline_index>", "",
         "inline_index"},
        {"foreign key names, SQLite into MariaDB", kVQDBUnknownDatabaseType, VQDB_DB_MARIADB, "<table_constraint>", "</table_constraint>",
         "<foreign_key><T__FOREIGN>FOREIGN</T__FOREIGN></foreign_key>", "foreign_key_name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto Create = [&](const std::string& table, const std::string& name) {
            return "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><create_table_statement><create_table_clause>"
                   "<T__CREATE>CREATE</T__CREATE><name>" + Id(table) + "</name>" + c.open + Id(name) + c.extra + c.close +
                   "</create_table_clause></create_table_statement></sql_statement><T__SEMICOLON>;</T__SEMICOLON>"
                   "</script_statement>";
        };
        // k in the first and third batches, each other name in one batch.
        const std::string tree = "<SQL><script_statements>" + Create("t1", "k") + Create("t2", "solo") + Create("t3", "k") +
                                 Create("t4", "other") + Create("t5", "k2") + "</script_statements></SQL>";
        const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(c.source, c.target);
        ASSERT_NE(lookups, nullptr);
        scriptbatches::Batcher batcher(1, *lookups, 1 << 20);
        ASSERT_TRUE(batcher.Plan(tree)) << batcher.Why();
        ASSERT_GE(batcher.Batches(), 5u);
        // Each batch's look-ups, and whether its own list holds t3's CREATE.
        std::vector<std::pair<std::string, bool>> blocks;
        EXPECT_TRUE(batcher.Run(tree, [&](const std::string& doc, bool, bool) {
            std::string block;
            for (std::size_t at = doc.find("<batch_lookups>"); at != std::string::npos; at = doc.find("<batch_lookups>", at + 1))
                block += doc.substr(at, doc.find("</batch_lookups>", at) - at);
            const std::size_t open = doc.find("<script_statements>"), close = doc.find("</script_statements>");
            blocks.emplace_back(block, doc.substr(open, close - open).find(Id("t3")) != std::string::npos);
            return true;
        }));
        ASSERT_EQ(blocks.size(), batcher.Batches());
        // An index is carried as the rules read it: its name and its
        // table's, in a CREATE INDEX's shape.
        const bool index = std::string(c.lookup) == "inline_index";
        const auto Carried = [&](const std::string& name) {
            return index ? "<create_index_statement><create_index_clause><name>" + Id(name) + "</name></create_index_clause>"
                         : std::string("<") + c.lookup + ">" + Id(name);
        };
        const std::string earlier =
            index ? Carried("k") + "<name>" + Id("t1") + "</name></create_index_statement>"
                  : std::string("<") + c.lookup + ">" + Id("k") + "</" + c.lookup + ">";
        std::size_t holders = 0;
        for (const auto& [block, third] : blocks) {
            SCOPED_TRACE(block);
            holders += third ? 1 : 0;
            EXPECT_EQ(block.find(earlier) != std::string::npos, third);
            for (const char* single : {"solo", "other", "k2"})
                EXPECT_EQ(block.find(Carried(single)), std::string::npos);
        }
        EXPECT_EQ(holders, 1u);
    }
}

// The rules of the MySQL family into PostgreSQL name an index by the
// script's other indexes: a batch carries, of other batches, the first
// index of each name it holds where its own is not the first, the earlier
// ones of that name on the same table (with their IF NOT EXISTS), and
// every index named as its made name (its table's name, "_", its own,
// then "_" and a number or nothing), before it or after; a DROP INDEX ... ON
// carries the earlier indexes of its name on its table and what the last
// of them reads; a table's key (whose prefix becomes a unique index named
// T_pkey_prefix or T_<column>_key unless an index holds that name) carries
// every index so named, with a number or not. Earlier ones stand ahead of the batch's list, later ones
// behind it, in the script's order; nothing else is carried, and in the
// directions whose rules read no other index nothing at all.
TEST(ScriptBatches, ABatchCarriesTheIndexesTheRulesNameItsIndexesAndDropsBy)
{
    const auto Id = [](const std::string& text) { return "<identifier><T__IDENT>" + text + "</T__IDENT></identifier>"; };
    const auto Statement = [](const std::string& body) {
        return "<T__SPACE>\n</T__SPACE><script_statement><sql_statement>" + body + "</sql_statement><T__SEMICOLON>;</T__SEMICOLON>"
               "</script_statement>";
    };
    // CREATE TABLE t (..., KEY ix (c)); CREATE INDEX [IF NOT EXISTS] ix ON
    // t (c); DROP INDEX ix [ON t].
    const auto Table = [&](const std::string& table, const std::string& index) {
        return Statement("<create_table_statement><create_table_clause><T__CREATE>CREATE</T__CREATE><T__TABLE>TABLE</T__TABLE><name>" +
                         Id(table) + "</name></create_table_clause><table_definitions><T__LEFT_BRACKET>(</T__LEFT_BRACKET>"
                         "<table_definition_list><column_definition>" + Id("col") + "</column_definition><T__COMMA>,</T__COMMA>"
                         "<inline_index><T__KEY>KEY</T__KEY>" + Id(index) + "<index_column_list><index_column>" + Id("col") +
                         "</index_column></index_column_list></inline_index></table_definition_list>"
                         "<T__RIGHT_BRACKET>)</T__RIGHT_BRACKET></table_definitions></create_table_statement>");
    };
    // CREATE TABLE t (col ..., UNIQUE KEY (col(5))).
    const auto Keyed = [&](const std::string& table) {
        return Statement("<create_table_statement><create_table_clause><T__CREATE>CREATE</T__CREATE><T__TABLE>TABLE</T__TABLE><name>" +
                         Id(table) + "</name></create_table_clause><table_definitions><T__LEFT_BRACKET>(</T__LEFT_BRACKET>"
                         "<table_definition_list><column_definition>" + Id("col") + "</column_definition><T__COMMA>,</T__COMMA>"
                         "<table_definition><table_constraint><unique_key><T__UNIQUE>UNIQUE</T__UNIQUE><T__KEY>KEY</T__KEY>"
                         "<index_column_list><index_column><prefix_column>" + Id("col") + "</prefix_column></index_column>"
                         "</index_column_list></unique_key></table_constraint></table_definition></table_definition_list>"
                         "<T__RIGHT_BRACKET>)</T__RIGHT_BRACKET></table_definitions></create_table_statement>");
    };
    const auto Index = [&](const std::string& index, const std::string& table, bool ifNotExists) {
        return Statement("<create_index_statement><T__CREATE>CREATE</T__CREATE><create_index_clause><T__INDEX>INDEX</T__INDEX>" +
                         std::string(ifNotExists ? "<T__IF>IF NOT EXISTS</T__IF>" : "") + "<name>" + Id(index) +
                         "</name></create_index_clause><T__ON>ON</T__ON><name>" + Id(table) + "</name><index_column_list>"
                         "<index_column>" + Id("col") + "</index_column></index_column_list></create_index_statement>");
    };
    const auto Drop = [&](const std::string& index, const std::string& table) {
        return Statement("<drop_index_statement><T__DROP>DROP</T__DROP><T__INDEX>INDEX</T__INDEX><name>" + Id(index) + "</name>" +
                         (table.empty() ? std::string() : "<T__ON>ON</T__ON><name>" + Id(table) + "</name>") + "</drop_index_statement>");
    };
    // A copy as the batch carries it: "ix@t", "ix@t?" for IF NOT EXISTS.
    const auto Copy = [&](const std::string& what) {
        const std::size_t at = what.find('@');
        const bool ifNotExists = what.back() == '?';
        return "<create_index_statement><create_index_clause>" + std::string(ifNotExists ? "<T__IF type=\"TOKEN\">IF NOT EXISTS</T__IF>" : "") +
               "<name>" + Id(what.substr(0, at)) + "</name></create_index_clause><name>" +
               Id(what.substr(at + 1, what.size() - at - 1 - (ifNotExists ? 1 : 0))) + "</name></create_index_statement>";
    };
    struct Case {
        const char* label;
        std::vector<std::string> statements;  // one a batch
        // Per batch, the copies ahead of its list and behind it.
        std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> carried;
    };
    const std::vector<Case> cases = {
        {"the first of a name carries nothing, a later one the first",
         {Table("a", "ix"), Table("b", "ix"), Table("c", "other"), Table("d", "ix")},
         {{{}, {}}, {{"ix@a"}, {}}, {{}, {}}, {{"ix@a"}, {}}}},
        {"twice on one table: the first and the table's earlier ones",
         {Table("a", "ix"), Index("ix", "b", false), Table("c", "ix"), Index("ix", "b", true), Index("ix", "b", false)},
         {{{}, {}}, {{"ix@a"}, {}}, {{"ix@a"}, {}}, {{"ix@a", "ix@b"}, {}}, {{"ix@a", "ix@b", "ix@b?"}, {}}}},
        {"made names, before and after; a name that only begins so is not",
         {Table("a", "ix"), Table("x", "b_ix"), Table("b", "ix"), Table("y", "b_ix_2"), Table("z", "b_ixz"), Table("w", "b_ix_x")},
         {{{}, {}}, {{}, {}}, {{"ix@a", "b_ix@x"}, {"b_ix_2@y"}}, {{}, {}}, {{}, {}}, {{}, {}}}},
        {"a key's unique index: every index named after its table as a key's, before and after",
         {Table("x", "t_c_key"), Keyed("t"), Table("y", "t_pkey_prefix"), Table("z", "t_c_key_2"), Table("w", "t_other"),
          Table("v", "t_c_keys")},
         {{{}, {}}, {{"t_c_key@x"}, {"t_pkey_prefix@y", "t_c_key_2@z"}}, {{}, {}}, {{}, {}}, {{}, {}}, {{}, {}}}},
        {"DROP INDEX ... ON: the table's earlier ones of its name and what the last reads",
         {Table("a", "ix"), Table("b", "ix"), Index("ix", "c", false), Drop("ix", "b"), Table("d", "b_ix"), Drop("ix", "a"),
          Drop("ix", "e"), Drop("ix", "")},
         {{{}, {}},
          {{"ix@a"}, {"b_ix@d"}},
          {{"ix@a"}, {}},
          {{"ix@a", "ix@b"}, {"b_ix@d"}},
          {{}, {}},
          {{"ix@a"}, {}},
          {{}, {}},
          {{}, {}}}},
    };
    // The index copies of the look-up blocks between from and to (the
    // tables a DROP INDEX names stand there too, as for any statement).
    const auto Blocks = [](const std::string& doc, std::size_t from, std::size_t to) {
        std::string out;
        for (std::size_t at = doc.find("<batch_lookups>", from); at != std::string::npos && at < to; at = doc.find("<batch_lookups>", at + 1)) {
            const std::string block = doc.substr(at, doc.find("</batch_lookups>", at) - at);
            for (std::size_t copy = block.find("<create_index_statement>"); copy != std::string::npos;
                 copy = block.find("<create_index_statement>", copy + 1)) {
                const std::size_t end = block.find("</create_index_statement>", copy) + std::strlen("</create_index_statement>");
                out += block.substr(copy, end - copy);
            }
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The first without the blanks before it, which would make a
        // batch of their own.
        std::string tree = "<SQL><script_statements>";
        for (const std::string& statement : c.statements)
            tree += tree.size() < 30 ? statement.substr(statement.find("<script_statement>")) : statement;
        tree += "</script_statements></SQL>";
        const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL);
        ASSERT_NE(lookups, nullptr);
        scriptbatches::Batcher batcher(1, *lookups, 1 << 20);
        ASSERT_TRUE(batcher.Plan(tree)) << batcher.Why();
        ASSERT_EQ(batcher.Batches(), c.statements.size());
        std::size_t b = 0;
        ASSERT_TRUE(batcher.Run(tree, [&](const std::string& doc, bool, bool) {
            SCOPED_TRACE("batch " + std::to_string(b));
            if (b >= c.carried.size())
                return false;
            const std::size_t open = doc.find("<script_statements>"), close = doc.find("</script_statements>");
            std::string ahead, behind;
            for (const std::string& copy : c.carried[b].first)
                ahead += Copy(copy);
            for (const std::string& copy : c.carried[b].second)
                behind += Copy(copy);
            EXPECT_EQ(Blocks(doc, 0, open), ahead);
            EXPECT_EQ(Blocks(doc, close, std::string::npos), behind);
            ++b;
            return true;
        }));
        EXPECT_EQ(b, c.statements.size());
        // Where the rules read no other index, nothing is carried.
        for (const auto& [source, target] : {std::pair<std::int64_t, std::int64_t>{VQDB_DB_MARIADB, VQDB_DB_MARIADB},
                                             {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB}, {kVQDBUnknownDatabaseType, VQDB_DB_POSTGRESQL}}) {
            const scriptbatches::Lookups* other = scriptbatches::LookupsOf(source, target);
            ASSERT_NE(other, nullptr);
            scriptbatches::Batcher plain(1, *other, 1 << 20);
            ASSERT_TRUE(plain.Plan(tree)) << plain.Why();
            EXPECT_TRUE(plain.Run(tree, [&](const std::string& doc, bool, bool) {
                EXPECT_EQ(Blocks(doc, 0, std::string::npos).find("create_index"), std::string::npos) << doc;
                return true;
            }));
        }
    }
}

// A table created more than once has its columns counted over every CREATE
// of it: where the rules look the tables a batch names up, each batch that
// names it carries every CREATE of it of the other batches, the earlier
// ones ahead of its list and the later ones behind it (the order of the
// whole script), and a batch that does not name it carries none. A table
// created once is carried once, ahead of the list, as before.
TEST(ScriptBatches, EveryCreateOfATableCreatedMoreThanOnceIsCarriedInTheScriptsOrder)
{
    const auto Id = [](const std::string& text) { return "<identifier><T__IDENT>" + text + "</T__IDENT></identifier>"; };
    const auto Create = [&](const std::string& table, const std::string& column) {
        return "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><create_table_statement><create_table_clause>"
               "<T__CREATE>CREATE</T__CREATE><name>" + Id(table) + "</name></create_table_clause><column_definition>" +
               Id(column) + "</column_definition></create_table_statement></sql_statement><T__SEMICOLON>;</T__SEMICOLON>"
               "</script_statement>";
    };
    const auto Insert = [&](const std::string& table) {
        return "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><insert_statement><T__INSERT>INSERT</T__INSERT>"
               "<name>" + Id(table) + "</name></insert_statement></sql_statement><T__SEMICOLON>;</T__SEMICOLON></script_statement>";
    };
    // One statement a batch: t's CREATEs in the second, fourth and sixth.
    const std::vector<std::string> items = {Insert("t"), Create("t", "c_first"), Insert("t"), Create("t", "c_second"),
                                            Create("u", "c_u"), Create("t", "c_third"), Insert("t"), Insert("u"), Insert("x")};
    // The first without the blanks before it, which would make a batch
    // of their own.
    std::string tree = "<SQL><script_statements>";
    for (const std::string& item : items)
        tree += tree.size() < 30 ? item.substr(item.find("<script_statement>")) : item;
    tree += "</script_statements></SQL>";
    for (const std::int64_t target : {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB}) {
        SCOPED_TRACE(target == VQDB_DB_POSTGRESQL ? "SQLite into PostgreSQL" : "SQLite into MariaDB");
        const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(kVQDBUnknownDatabaseType, target);
        ASSERT_NE(lookups, nullptr);
        scriptbatches::Batcher batcher(1, *lookups, 1 << 20);
        ASSERT_TRUE(batcher.Plan(tree)) << batcher.Why();
        ASSERT_EQ(batcher.Batches(), items.size());
        std::vector<std::string> docs;
        ASSERT_TRUE(batcher.Run(tree, [&](const std::string& doc, bool, bool) {
            docs.push_back(doc);
            return true;
        }));
        ASSERT_EQ(docs.size(), items.size());
        const char* columns[] = {"c_first", "c_second", "c_third"};
        const std::size_t creates[] = {1, 3, 5};
        for (std::size_t b = 0; b < docs.size(); ++b) {
            SCOPED_TRACE("batch " + std::to_string(b));
            const std::string& doc = docs[b];
            const std::size_t open = doc.find("<script_statements>"), close = doc.find("</script_statements>");
            ASSERT_NE(close, std::string::npos);
            const bool namesT = items[b].find(Id("t")) != std::string::npos;
            // Where each CREATE of t stands: in the batch's own list, in a
            // look-up block ahead of it or behind it, or nowhere.
            std::size_t last = 0;
            for (std::size_t k = 0; k < 3; ++k) {
                SCOPED_TRACE(columns[k]);
                const std::size_t at = doc.find(Id(columns[k]));
                if (creates[k] == b) {
                    EXPECT_TRUE(at > open && at < close);
                } else if (!namesT) {
                    EXPECT_EQ(at, std::string::npos);
                    continue;
                } else {
                    ASSERT_NE(at, std::string::npos);
                    EXPECT_EQ(doc.find(Id(columns[k]), at + 1), std::string::npos);
                    EXPECT_EQ(at < open, creates[k] < b);
                    EXPECT_EQ(at > close, creates[k] > b);
                    const std::size_t block = doc.rfind("<batch_lookups>", at);
                    ASSERT_NE(block, std::string::npos);
                    EXPECT_GT(doc.find("</batch_lookups>", block), at);
                }
                EXPECT_GT(at, last);
                last = at;
            }
            // u, created once, is carried once, ahead of the list of the
            // batch that fills it.
            if (b == 7) {
                const std::size_t u = doc.find(Id("c_u"));
                ASSERT_NE(u, std::string::npos);
                EXPECT_LT(u, open);
                EXPECT_EQ(doc.find(Id("c_u"), u + 1), std::string::npos);
            }
        }
    }
}

// An ALTER TABLE that names a foreign key (SQLite into either family): the
// rules look such names up over the whole script for a key a CREATE TABLE
// names (by its table, by its name, by a name made of its table's and
// "_"), so a batch whose CREATE TABLEs name a constraint carries those of
// other batches (ahead of its list where they stand before it, behind it
// where they stand after, as the whole script orders them), and a batch
// that names none carries none; names are compared unquoted in any form
// and in lower case. Where a batch would carry too many, it says so (the
// converter cuts the batches smaller).
TEST(ScriptBatches, ABatchCarriesTheAlterTablesNamingForeignKeysItsKeysRead)
{
    const auto Id = [](const std::string& text) { return "<identifier><T__IDENT>" + text + "</T__IDENT></identifier>"; };
    // A CREATE TABLE, with a named foreign key where key is given.
    const auto Create = [&](const std::string& table, const std::string& key) {
        std::string keyed;
        if (!key.empty())
            keyed = "<table_definitions><table_definition_list><table_definition><table_constraint><T__CONSTRAINT>CONSTRAINT"
                    "</T__CONSTRAINT>" + Id(key) + "<foreign_key><T__FOREIGN>FOREIGN</T__FOREIGN></foreign_key>"
                    "</table_constraint></table_definition></table_definition_list></table_definitions>";
        return "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><create_table_statement><create_table_clause>"
               "<T__CREATE>CREATE</T__CREATE><name>" + Id(table) + "</name></create_table_clause>" + keyed +
               "</create_table_statement></sql_statement><T__SEMICOLON>;</T__SEMICOLON></script_statement>";
    };
    const auto Alter = [&](const std::string& table, const std::string& key) {
        return "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><alter_table_statement><T__ALTER>ALTER</T__ALTER>"
               "<table_name_only><name>" + Id(table) + "</name></table_name_only><table_constraint><T__CONSTRAINT>CONSTRAINT"
               "</T__CONSTRAINT>" + Id(key) + "<foreign_key><T__FOREIGN>FOREIGN</T__FOREIGN></foreign_key></table_constraint>"
               "</alter_table_statement></sql_statement><T__SEMICOLON>;</T__SEMICOLON></script_statement>";
    };
    // One statement a batch; per ALTER TABLE (by its key's name, each
    // once in the script) the batches that carry it.
    struct Item {
        std::string xml, key;
        std::set<std::size_t> carriedBy;
    };
    const std::vector<Item> items = {
        {Create("a", ""), "", {}},
        {Alter("a", "fk_early"), "fk_early", {}},             // a names no key
        {Create("\"B\"\"q\"", "'Fk Late'"), "", {}},
        {Create("c", ""), "", {}},
        {Alter("c", "[fk late]"), "[fk late]", {2}},          // the key name b gives
        {Alter("`b\"Q`", "zz"), "zz", {2}},                   // b's own
        {Alter("d", "\"bq_x 2\""), "\"bq_x 2\"", {2, 8}},     // as made of b's name; d's own
        {Alter("d", "unrelated"), "unrelated", {8}},          // d's own, before its CREATE
        {Create("d", "k"), "", {}},
        {Alter("e", "bq"), "bq", {}},                         // b's name without "_"
    };
    // The first without the blanks before it, which would make a batch
    // of their own.
    std::string tree = "<SQL><script_statements>";
    for (const Item& item : items)
        tree += tree.size() < 30 ? item.xml.substr(item.xml.find("<script_statement>")) : item.xml;
    tree += "</script_statements></SQL>";
    for (const std::int64_t target : {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB}) {
        SCOPED_TRACE(target == VQDB_DB_POSTGRESQL ? "SQLite into PostgreSQL" : "SQLite into MariaDB");
        const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(kVQDBUnknownDatabaseType, target);
        ASSERT_NE(lookups, nullptr);
        scriptbatches::Batcher batcher(1, *lookups, 1 << 20);
        ASSERT_TRUE(batcher.Plan(tree)) << batcher.Why();
        ASSERT_EQ(batcher.Batches(), items.size());
        std::vector<std::string> docs;
        ASSERT_TRUE(batcher.Run(tree, [&](const std::string& doc, bool, bool) {
            docs.push_back(doc);
            return true;
        }));
        ASSERT_EQ(docs.size(), items.size());
        for (std::size_t b = 0; b < docs.size(); ++b) {
            SCOPED_TRACE("batch " + std::to_string(b));
            const std::string& doc = docs[b];
            const std::size_t open = doc.find("<script_statements>"), close = doc.find("</script_statements>");
            std::size_t last = 0;
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (items[i].key.empty())
                    continue;
                SCOPED_TRACE("the ALTER TABLE of " + items[i].key);
                const std::size_t at = doc.find(Id(items[i].key));
                // Into the MySQL family a batch carries the later ALTER
                // TABLEs of the tables it creates ahead of its list (a
                // primary key they add moves into the CREATE TABLE), keys
                // or not: once, there.
                const std::set<std::pair<std::size_t, std::size_t>> later = {{0, 1}, {2, 5}, {3, 4}};
                const bool laterAlter = target == VQDB_DB_MARIADB && later.count({b, i});
                if (i != b && !items[i].carriedBy.count(b) && !laterAlter) {
                    EXPECT_EQ(at, std::string::npos);
                    continue;
                }
                ASSERT_NE(at, std::string::npos);
                EXPECT_EQ(doc.find(Id(items[i].key), at + 1), std::string::npos);
                EXPECT_EQ(at > open && at < close, i == b);
                // (The first batch's look-up block stands after its list.)
                if (laterAlter) {
                    EXPECT_TRUE(b == 0 ? at > close : at < open);
                } else {
                    EXPECT_EQ(at < open, i < b);
                    EXPECT_EQ(at > close, i > b);
                    EXPECT_GT(at, last);
                    last = at;
                }
            }
        }
        // b carries three ALTER TABLEs: a limit below them says so.
        const std::size_t three = items[4].xml.size() + items[5].xml.size() + items[6].xml.size();
        scriptbatches::Batcher tight(1, *lookups, three / 2);
        EXPECT_FALSE(tight.Plan(tree));
        EXPECT_EQ(tight.Why(), "a batch carries too many ALTER TABLEs that name foreign keys");
        EXPECT_TRUE(tight.CarriesTooMuch());
    }
}

// A batch that would carry more than the limit of other batches' CREATE
// TABLEs says so (the converter then cuts the batches smaller), and the
// same tree cut into smaller batches, each naming fewer of them, plans; a
// plan that fails for another cause does not say so.
TEST(ScriptBatches, ABatchThatWouldCarryTooMuchSaysSoAndSmallerBatchesPlan)
{
    const auto Id = [](const std::string& text) { return "<identifier><T__IDENT>" + text + "</T__IDENT></identifier>"; };
    const auto Create = [&](int i) {
        return "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><create_table_statement><create_table_clause>"
               "<T__CREATE>CREATE</T__CREATE><name>" + Id("t" + std::to_string(i)) + "</name></create_table_clause>"
               "<column_definition>" + Id("a_column_of_some_length") + "</column_definition></create_table_statement>"
               "</sql_statement><T__SEMICOLON>;</T__SEMICOLON></script_statement>";
    };
    const auto Insert = [&](int i) {
        return "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><insert_statement><T__INSERT>INSERT</T__INSERT>"
               "<name>" + Id("t" + std::to_string(i)) + "</name></insert_statement></sql_statement>"
               "<T__SEMICOLON>;</T__SEMICOLON></script_statement>";
    };
    std::string creates, inserts;
    for (int i = 0; i < 8; ++i) {
        creates += Create(i);
        inserts += Insert(i);
    }
    const std::string tree = "<SQL><script_statements>" + creates + inserts + "</script_statements></SQL>";
    const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(VQDB_DB_MySQL, VQDB_DB_POSTGRESQL);
    ASSERT_NE(lookups, nullptr);
    // The CREATEs in one batch, the INSERTs in another: that one names all
    // eight, and may carry three.
    scriptbatches::Batcher wide(creates.size(), *lookups, Create(0).size() * 3);
    EXPECT_FALSE(wide.Plan(tree));
    EXPECT_EQ(wide.Why(), "a batch names too many tables of other batches");
    EXPECT_TRUE(wide.CarriesTooMuch());
    scriptbatches::Batcher narrow(1, *lookups, Create(0).size() * 3);
    EXPECT_TRUE(narrow.Plan(tree)) << narrow.Why();
    EXPECT_FALSE(narrow.CarriesTooMuch());
    // Another cause: more SETs of SQL_MODE than the batches carry (their
    // bytes; some 12 KB here, where the limit is 4 KB).
    std::string sets;
    for (int i = 0; i < 70; ++i)
        sets += "<T__SPACE>\n</T__SPACE><script_statement><sql_statement><session_statement><T__SET>SET</T__SET>"
                "<T__IDENT>SQL_MODE</T__IDENT></session_statement></sql_statement><T__SEMICOLON>;</T__SEMICOLON></script_statement>";
    scriptbatches::Batcher modes(1, *lookups, 4 << 10);
    EXPECT_FALSE(modes.Plan("<SQL><script_statements>" + creates + sets + inserts + "</script_statements></SQL>"));
    EXPECT_EQ(modes.Why(), "the script sets SQL_MODE, its search_path or its database too often");
    EXPECT_FALSE(modes.CarriesTooMuch());
}

// A long COPY into the MySQL family, and into PostgreSQL (in pieces of
// more rows), is cut between its rows into COPYs of the same head, each
// piece but the first marked as one and each but the last ending at a cut,
// its rows in the script's order (a CSV record with the line breaks inside
// its quotes); a COPY whose head has options a piece would read otherwise
// (CopyHeadCuts) or a control byte's picture, or one of whose rows holds a
// carriage return (but inside a CSV field's quotes), an end of the data,
// an escape of the zero byte or a CSV quote left open (which the rules
// read across its rows), stays one statement, though the row comes after
// the walk could cut.
TEST(ScriptBatches, ALongCopyIsCutBetweenItsRowsUnlessTheRulesReadItsRowsTogether)
{
    std::size_t rows = 0;
    std::string name = "\"t&amp;&lt;x\"";
    const auto Tree = [&](const std::string& stdinText, std::size_t odd, const std::string& oddRow) {
        std::string tree = "<SQL><script_statements><script_statement><sql_statement><session_statement>"
                           "<T__SET line=\"1\">SET</T__SET></session_statement></sql_statement>"
                           "<T__SEMICOLON line=\"1\">;</T__SEMICOLON></script_statement><T__SPACE>\n</T__SPACE>"
                           "<script_statement><copy_statement><T__IDENT type=\"TOKEN\" line=\"2\">COPY</T__IDENT>"
                           "<T__SPACE type=\"TOKEN\"> </T__SPACE><name><identifier><T__IDENT type=\"TOKEN\" line=\"2\">" +
                           name + "</T__IDENT></identifier></name>"
                           "<T__SPACE type=\"TOKEN\"> </T__SPACE>"
                           "<T__FROM type=\"TOKEN\" line=\"2\">FROM</T__FROM><T__SPACE type=\"TOKEN\"> </T__SPACE>"
                           "<T__COPY_STDIN type=\"TOKEN\" line=\"2\">" + stdinText + "</T__COPY_STDIN><copy_rows>";
        for (std::size_t i = 0; i < rows; ++i)
            tree += "<T__COPY_ROW type=\"TOKEN\" line=\"" + std::to_string(i + 3) + "\">" +
                    (i == odd ? oddRow : std::to_string(i) + "\tit's &lt;a&gt; row of some forty bytes\\t" + std::to_string(i) + "\n") +
                    "</T__COPY_ROW>";
        tree += "</copy_rows><T__COPY_END type=\"TOKEN\" line=\"" + std::to_string(rows + 3) + "\">\\.\n</T__COPY_END>"
                "</copy_statement></script_statement><T__SPACE>\n</T__SPACE></script_statements></SQL>";
        return tree;
    };
    const struct {
        std::int64_t target;
        std::size_t rows;
    } directions[] = {{VQDB_DB_MARIADB, 400}, {VQDB_DB_POSTGRESQL, 12000}};
    for (const auto& direction : directions) {
        SCOPED_TRACE(direction.target == VQDB_DB_POSTGRESQL ? "into PostgreSQL" : "into MariaDB");
        rows = direction.rows;
        const std::size_t late = rows - 10;
        const std::string plain =
            std::to_string(late) + "\tit's &lt;a&gt; row of some forty bytes\\t" + std::to_string(late) + "\n";
        const bool intoPostgres = direction.target == VQDB_DB_POSTGRESQL;
        const std::string csvHead = "stdin WITH (FORMAT csv, DELIMITER ';', NULL 'N/A');\n";
        const struct {
            const char* label;
            std::string stdinText, oddRow;
            bool cut;
            std::string name = "\"t&amp;&lt;x\"";
        } cases[] = {
            {"pg_dump's form", "stdin;\n", plain, true},
            {"a head with the text form's options", "stdin WITH (FORMAT text, DELIMITER '|', NULL '');\n", plain, true},
            {"the old words of the text form", "stdin WITH DELIMITER AS '|' NULL AS 'x''y';\n", plain, true},
            {"FREEZE and ENCODING", "stdin (FREEZE, ENCODING 'UTF8');\n", plain, intoPostgres},
            {"CSV records, line breaks inside quotes", csvHead, "390;\"a\n\\.b&#13;\n;\"\"N/A\"\"\";N/A\n", true},
            {"the old words of CSV", "stdin DELIMITER AS ';' CSV;\n", "390;\"x&#13;\ny\"\n", true},
            {"a CSV quote left open", csvHead, "390;\"a\n", false},
            {"a carriage return outside a CSV field's quotes", csvHead, "390;a&#13;b\n", false},
            {"a CSV row ended by a carriage return", csvHead, "390;\"a\"&#13;\n", false},
            {"HEADER", "stdin WITH (FORMAT csv, HEADER true);\n", plain, true},
            {"QUOTE", "stdin WITH (FORMAT csv, QUOTE '\"');\n", plain, false},
            {"an escape string", "stdin WITH (DELIMITER E'|');\n", plain, false},
            {"a control byte's picture in the table's name", "stdin;\n", plain, false, "\"t\xE2\x90\x81\""},
            {"a carriage return in a later row", "stdin;\n", "390\tx&#13;\n", false},
            {"an end of the data in a later row", "stdin;\n", "390\tx\\.\n", false},
            {"an escape of the zero byte in a later row", "stdin;\n", "390\tx\\000\n", false},
            {"a later row without its line break", "stdin;\n", "390\tx", false},
            // A control byte of the script (its picture in the tree): where
            // the target cannot hold it, the whole COPY is written back as
            // one comment.
            {"a control byte's picture in a later row", "stdin;\n", "390\tx \xE2\x90\x81 y\n", false},
        };
        constexpr const char* kMarked = "<copy_statement cut=\"before\">";
        const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(VQDB_DB_POSTGRESQL, direction.target);
        ASSERT_NE(lookups, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            name = c.name;
            const std::string tree = Tree(c.stdinText, late, c.oddRow);
            scriptbatches::Batcher batcher(1 << 16, *lookups, 1 << 20);
            ASSERT_TRUE(batcher.Plan(tree)) << batcher.Why();
            std::size_t pieces = 0, marked = 0, ends = 0, holding = 0, headers = 0;
            std::string rowsSeen;
            ASSERT_TRUE(batcher.Run(tree, [&](const std::string& doc, bool, bool) {
                holding += scriptbatches::HoldsCopyPiece(doc);
                for (std::size_t at = doc.find("HEADER"); at != std::string::npos; at = doc.find("HEADER", at + 1))
                    ++headers;
                for (std::size_t at = doc.find("<copy_statement"); at != std::string::npos;
                     at = doc.find("<copy_statement", at + 1)) {
                    ++pieces;
                    marked += doc.compare(at, std::strlen(kMarked), kMarked) == 0;
                    // Every piece begins with the COPY's head.
                    EXPECT_NE(doc.find(name + "</T__IDENT></identifier></name>", at), std::string::npos);
                }
                for (std::size_t at = doc.find("cut=\"after\">"); at != std::string::npos;
                     at = doc.find("cut=\"after\">", at + 1))
                    ++ends;
                for (std::size_t at = doc.find("<T__COPY_ROW"); at != std::string::npos;
                     at = doc.find("<T__COPY_ROW", at + 1))
                    rowsSeen +=
                        doc.substr(doc.find('>', at) + 1, doc.find("</T__COPY_ROW>", at) - doc.find('>', at) - 1);
                return true;
            }));
            std::string rowsGiven;
            for (std::size_t at = tree.find("<T__COPY_ROW"); at != std::string::npos;
                 at = tree.find("<T__COPY_ROW", at + 1))
                rowsGiven +=
                    tree.substr(tree.find('>', at) + 1, tree.find("</T__COPY_ROW>", at) - tree.find('>', at) - 1);
            EXPECT_EQ(rowsSeen, rowsGiven);
            // Only the first piece's head gives a header row.
            EXPECT_EQ(headers, c.stdinText.find("HEADER") != std::string::npos ? 1u : 0u);
            if (c.cut) {
                EXPECT_GT(pieces, 10u);
                EXPECT_EQ(marked, pieces - 1);
                EXPECT_EQ(ends, pieces - 1);
                EXPECT_GT(batcher.Batches(), 10u);
                EXPECT_GE(holding, batcher.Batches() - 1);
            } else {
                EXPECT_EQ(pieces, 1u);
                EXPECT_EQ(marked + ends + holding, 0u);
            }
        }
    }
    // The marks of a translated piece flag a COPY by any of the rules'
    // flags of a COPY (a schema the run does not place as the rules into
    // each family say it).
    EXPECT_TRUE(scriptbatches::FlagsCopy("<statement_needs_work line=\"3\" object=\"a COPY whose row gives a date\"/>"));
    EXPECT_TRUE(scriptbatches::FlagsCopy(
        "<statement_needs_work line=\"3\" object=\"it names a table of a schema that the run does not place (vs.t)\"/>"));
    EXPECT_TRUE(scriptbatches::FlagsCopy(
        "<statement_needs_work line=\"3\" object=\"it names a schema that the run does not place objects in (vs)\"/>"));
    EXPECT_FALSE(scriptbatches::FlagsCopy("<statement_needs_work line=\"3\" object=\"a CREATE TABLE\"/>"));
}

// The heads of a COPY whose rows may be cut: the options PostgreSQL 15
// takes whose values stand alike in every piece, in the bracketed list and
// the old words, in any case, and a HEADER, which the pieces after the
// first are without; and every head kept in one piece, with why.
TEST(ScriptBatches, ACopyHeadIsCutOnlyWhereEveryPieceReadsItsRowsAsTheWholeDoes)
{
    const struct {
        const char* head;
        bool cuts, csv, intoPostgresOnly = false;
        const char* later = nullptr;  // the later pieces' head, where not `head`
    } cases[] = {
        {"stdin;\n", true, false},
        {"STDIN ;\n", true, false},
        {"stdin WITH (FORMAT csv);\n", true, true},
        {"stdin (format 'csv', delimiter ';', null 'N/A');\n", true, true},
        {"stdin WITH (FORMAT text, DELIMITER '|', NULL '');\n", true, false},
        {"stdin WITH (FORMAT TEXT, NULL '\\N');\n", true, false},
        {"stdin WITH CSV;\n", true, true},
        {"stdin WITH DELIMITER AS ';' NULL AS 'N/A' CSV;\n", true, true},
        {"stdin DELIMITER '|' NULL AS '';\n", true, false},
        {"stdin WITH (FREEZE);\n", true, false},
        {"stdin WITH (FREEZE true, FORMAT csv);\n", true, true},
        {"stdin\nWITH (\n  FORMAT csv,\n  NULL 'it''s'\n);\n", true, true},
        {"stdin WITH (ENCODING 'UTF8');\n", true, false, true},
        {"stdin WITH (ENCODING 'LATIN1', FORMAT csv);\n", true, true, true},
        {"stdin FREEZE CSV ENCODING 'UTF8';\n", true, true, true},
        // A header row: only the first piece's first row is one.
        {"stdin WITH (FORMAT csv, HEADER true);\n", true, true, false, "stdin WITH (FORMAT csv);\n"},
        {"stdin WITH CSV HEADER;\n", true, true, false, "stdin WITH CSV ;\n"},
        {"stdin WITH HEADER DELIMITER AS ';' CSV;\n", true, true, false, "stdin WITH DELIMITER AS ';' CSV;\n"},

        {"stdin WITH (HEADER, FORMAT csv);\n", true, true, false, "stdin WITH (FORMAT csv);\n"},
        {"stdin WITH (HEADER 'TRUE' , DELIMITER ';', FORMAT csv);\n", true, true, false,
         "stdin WITH (DELIMITER ';', FORMAT csv);\n"},
        {"stdin (header on, format csv);\n", true, true, false, "stdin (format csv);\n"},
        {"stdin WITH (FORMAT csv, HEADER false);\n", true, true},
        {"stdin WITH (FORMAT csv, HEADER match);\n", false, false},
        // The text form's header row, which servers before PostgreSQL 15
        // refuse.
        {"stdin WITH (FORMAT text, HEADER);\n", false, false},
        {"stdin (header on);\n", false, false},
        {"stdin DELIMITER '|' HEADER;\n", false, false},
        {"stdin WITH (FORMAT csv, HEADER 2);\n", false, false},
        {"stdin WITH CSV HEADER HEADER;\n", false, false},
        // The rows are read as lines where CSV's quote or escape is given.
        {"stdin WITH (FORMAT csv, QUOTE '\"');\n", false, false},
        {"stdin WITH CSV QUOTE AS '''' ESCAPE AS '\\';\n", false, false},
        // Options the rules flag or no load reads, the binary format.
        {"stdin WITH (FORMAT csv, FORCE_NOT_NULL (a));\n", false, false},
        {"stdin WITH (FORMAT binary);\n", false, false},
        {"stdin BINARY;\n", false, false},
        {"stdin WITH (FORMAT 'CSV');\n", false, false},
        {"stdin WITH (DEFAULT 'x');\n", false, false},
        // Values the server refuses, or a reading this does not give.
        {"stdin WITH (DELIMITER E'\\t');\n", false, false},
        {"stdin WITH (DELIMITER U&'\\0009');\n", false, false},
        {"stdin WITH (DELIMITER '||');\n", false, false},
        {"stdin WITH (DELIMITER 'a');\n", false, false},
        {"stdin WITH (DELIMITER '.');\n", false, false},
        {"stdin WITH (DELIMITER '\xC3\xA9');\n", false, false},
        {"stdin WITH (FORMAT csv, DELIMITER '\"');\n", false, false},
        {"stdin WITH (DELIMITER '|', NULL 'a|b');\n", false, false},
        {"stdin WITH (NULL 'a\nb');\n", false, false},
        {"stdin WITH (FORMAT csv, FORMAT text);\n", false, false},
        {"stdin WITH (FREEZE maybe);\n", false, false},
        {"stdin WITH (FORMAT csv) x;\n", false, false},
        {"stdin WITH (FORMAT csv;\n", false, false},
        {"stdin WITH (\"format\" csv);\n", false, false},
        // Text after the ";" (a statement psql runs after the rows, a
        // comment), a comment in the head, a carriage return.
        {"stdin; SELECT 1;\n", false, false},
        {"stdin; -- rows\n", false, false},
        {"stdin /* c */ WITH CSV;\n", false, false},
        {"stdin WITH CSV;\r\n", false, false},
        {"stdin WITH CSV;", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        for (const bool encoding : {false, true}) {
            bool csv = !c.csv;
            std::string later;
            const bool cuts = c.cuts && (encoding || !c.intoPostgresOnly);
            EXPECT_EQ(scriptbatches::CopyHeadCuts(c.head, encoding, csv, &later), cuts) << encoding;
            if (cuts) {
                EXPECT_EQ(csv, c.csv);
                EXPECT_EQ(later, c.later ? c.later : c.head);
            }
        }
    }
}

// The lines two statements or more begin on, by the first token of each,
// over the whole script: a batch may hold only one of them (a long INSERT's
// parts on its line, statements written on one line), and the converter
// shows such statements as the whole script's conversion does.
TEST(ScriptBatches, ThePlanGivesTheLinesStatementsOfTheWholeScriptShare)
{
    // Statement i begins on line i, but where `on` gives it another line;
    // a statement after the list (the script's last, without a ";").
    const auto Tree = [](const std::map<int, int>& on, int statements, int tailLine) {
        std::string tree = "<SQL><script_statements>";
        for (int i = 1; i <= statements; ++i) {
            const auto found = on.find(i);
            const std::string line = std::to_string((found == on.end() ? i : found->second) - 1);
            tree += "<script_statement><sql_statement><select_statement><T__SELECT line=\"" + line +
                    "\">SELECT</T__SELECT><T__SPACE type=\"TOKEN\"> </T__SPACE><T__NUMBER line=\"" + line + "\">" +
                    std::to_string(i) + "</T__NUMBER></select_statement></sql_statement><T__SEMICOLON line=\"" + line +
                    "\">;</T__SEMICOLON></script_statement><T__SPACE>\n</T__SPACE>";
        }
        tree += "</script_statements>";
        if (tailLine)
            tree += "<sql_statement><select_statement><T__SELECT line=\"" + std::to_string(tailLine - 1) +
                    "\">SELECT</T__SELECT></select_statement></sql_statement>";
        return tree + "</SQL>";
    };
    const scriptbatches::Lookups* lookups = scriptbatches::LookupsOf(VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL);
    ASSERT_NE(lookups, nullptr);
    const struct {
        const char* label;
        std::map<int, int> on;
        int tailLine;
        std::set<long> shared;
    } cases[] = {
        {"every statement on a line of its own", {}, 0, {}},
        {"two and three statements on one line", {{300, 299}, {601, 600}, {602, 600}}, 0, {299, 600}},
        {"the last statement after the list on the line of the one before", {}, 1000, {1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        scriptbatches::Batcher batcher(1 << 12, *lookups, 1 << 20);
        ASSERT_TRUE(batcher.Plan(Tree(c.on, 1000, c.tailLine))) << batcher.Why();
        EXPECT_GT(batcher.Batches(), 10u);
        EXPECT_EQ(batcher.SharedLines(), c.shared);
    }
}
