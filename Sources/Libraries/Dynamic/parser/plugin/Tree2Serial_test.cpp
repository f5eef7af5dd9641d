// The plug-in's tree-to-serial rewrite on trees that hold the elements its
// rules act on: list chains, statement lists and statement shapes, macro
// placeholders, comments and white-space tokens.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interfaces/IVQDBSQLParser.h"
#include "runtime/plugins/PluginHelpers.h"
#include "testing/GrammarTesting.h"

namespace {

// One tree and the serial form it must turn into. The trees are literals, not the outcome of a
// parse, so a rule can be tried on shapes and element names chosen for it alone.
struct Case {
    // States the rule under test and is printed when the case fails, so it should tell the cases
    // apart.
    const char* what;
    // A whole document under one root element, without an XML declaration. Attributes stand in
    // single quotes here to spare the escapes; the rewrite gives them back in double quotes.
    const char* tree;
    // Compared character by character, so attribute order, empty elements written as <x/> and the
    // absence of indentation all count. The XML declaration and the newlines at both ends are left
    // out, because the test strips them from the result first.
    const char* serial;
};

// In the body cases a statement without a label still gets labeled="1" and an empty label element,
// while outside a body labeled tells whether a label was there. In the macro case {cond#34[x=1]}
// splits into name "cond", uid "34" and match "[x=1]"; {MACRO} then replaces the whole content, so
// the "x " and " y" around a placeholder and the <i> after one disappear. In the last case the
// list holding 2 and 3 sits under <f>, not directly under another list, so it stays a list of its
// own inside the outer one.
const Case kCases[] = {
    {"a list chain becomes one list; the outer list's attributes go, the items' stay",
     "<r><select_list a='outer'><item b='1'>x</item><select_list><item b='2'>y</item>"
     "<select_list><item b='3'>z</item></select_list></select_list></select_list></r>",
     "<r><select_list><item b=\"1\">x</item><item b=\"2\">y</item><item b=\"3\">z</item></select_list></r>"},
    {"chains of expressions stay nested",
     "<r><expression><expression><expression>a</expression></expression></expression>"
     "<CONCAT_item_list><CONCAT_item_list>b</CONCAT_item_list></CONCAT_item_list>"
     "<accumulate_expression><accumulate_expression>c</accumulate_expression></accumulate_expression></r>",
     "<r><expression><expression><expression>a</expression></expression></expression>"
     "<CONCAT_item_list><CONCAT_item_list>b</CONCAT_item_list></CONCAT_item_list>"
     "<accumulate_expression><accumulate_expression>c</accumulate_expression></accumulate_expression></r>"},
    {"a main source section is no list", "<r><main_source_section><main_source_section>m</main_source_section></main_source_section></r>",
     "<r><main_source_section>m</main_source_section></r>"},
    {"a body's statements each take their own delimiter, once",
     "<r><body_pl_sql_statements>"
     "<delimited_pl_sql_statement><pl_sql_statement>s1</pl_sql_statement></delimited_pl_sql_statement>"
     "<pl_sql_statement_delimiter>;</pl_sql_statement_delimiter>"
     "<delimited_pl_sql_statement><pl_sql_statement>s2</pl_sql_statement></delimited_pl_sql_statement>"
     "<pl_sql_statement_delimiter>;</pl_sql_statement_delimiter>"
     "</body_pl_sql_statements></r>",
     "<r><pl_sql_statements>"
     "<full_pl_sql_statement delimited=\"1\" labeled=\"1\"><pl_sql_statement_label/><pl_sql_statement>s1</pl_sql_statement>"
     "<pl_sql_statement_delimiter>;</pl_sql_statement_delimiter></full_pl_sql_statement>"
     "<full_pl_sql_statement delimited=\"1\" labeled=\"1\"><pl_sql_statement_label/><pl_sql_statement>s2</pl_sql_statement>"
     "<pl_sql_statement_delimiter>;</pl_sql_statement_delimiter></full_pl_sql_statement>"
     "</pl_sql_statements></r>"},
    {"a nested body list joins its parent's; a labelled statement keeps its label",
     "<r><body_pl_sql_statements><body_pl_sql_statements>"
     "<delimited_pl_sql_statement><labeled_pl_sql_statement><pl_sql_statement_label>L:</pl_sql_statement_label>"
     "<pl_sql_statement>s1</pl_sql_statement></labeled_pl_sql_statement></delimited_pl_sql_statement>"
     "</body_pl_sql_statements>"
     "<delimited_pl_sql_statement><pl_sql_statement>s2</pl_sql_statement></delimited_pl_sql_statement>"
     "</body_pl_sql_statements></r>",
     "<r><pl_sql_statements>"
     "<full_pl_sql_statement delimited=\"1\" labeled=\"1\"><pl_sql_statement_label>L:</pl_sql_statement_label>"
     "<pl_sql_statement>s1</pl_sql_statement><pl_sql_statement_delimiter/></full_pl_sql_statement>"
     "<full_pl_sql_statement delimited=\"1\" labeled=\"1\"><pl_sql_statement_label/><pl_sql_statement>s2</pl_sql_statement>"
     "<pl_sql_statement_delimiter/></full_pl_sql_statement>"
     "</pl_sql_statements></r>"},
    {"a delimited statement outside a body gets no delimiter of its own",
     "<r><delimited_pl_sql_statement><pl_sql_statement>s</pl_sql_statement></delimited_pl_sql_statement></r>",
     "<r><full_pl_sql_statement delimited=\"1\" labeled=\"0\"><pl_sql_statement_label/>"
     "<pl_sql_statement>s</pl_sql_statement></full_pl_sql_statement></r>"},
    {"... unless a data-division clause comes before it",
     "<r><program_data_division_clause>d</program_data_division_clause>"
     "<delimited_pl_sql_statement><pl_sql_statement>s</pl_sql_statement></delimited_pl_sql_statement></r>",
     "<r><program_data_division_clause>d</program_data_division_clause>"
     "<full_pl_sql_statement delimited=\"1\" labeled=\"0\"><pl_sql_statement_label/>"
     "<pl_sql_statement>s</pl_sql_statement><pl_sql_statement_delimiter/></full_pl_sql_statement></r>"},
    {"a labelled statement outside a body ends with an empty delimiter",
     "<r><labeled_pl_sql_statement><pl_sql_statement_label>L:</pl_sql_statement_label>"
     "<pl_sql_statement>s</pl_sql_statement></labeled_pl_sql_statement></r>",
     "<r><full_pl_sql_statement delimited=\"0\" labeled=\"1\"><pl_sql_statement_label>L:</pl_sql_statement_label>"
     "<pl_sql_statement>s</pl_sql_statement><pl_sql_statement_delimiter/></full_pl_sql_statement></r>"},
    {"bare statements of a serial list are made whole; delimited groups open up",
     "<r><pl_sql_statements a='x'><pl_sql_statement>s</pl_sql_statement>"
     "<delimited_pl_sql_statements><pl_sql_statement>t</pl_sql_statement></delimited_pl_sql_statements></pl_sql_statements></r>",
     "<r><pl_sql_statements><full_pl_sql_statement delimited=\"0\" labeled=\"0\"><pl_sql_statement_label/>"
     "<pl_sql_statement>s</pl_sql_statement><pl_sql_statement_delimiter/></full_pl_sql_statement>"
     "<pl_sql_statement>t</pl_sql_statement></pl_sql_statements></r>"},
    {"macro placeholders: name=xpath, name#uid[condition], name#uid",
     "<r><cond><T__cond k='v'>x {cond=//a/b} y</T__cond></cond>"
     "<cond><T__cond>{cond#34[x=1]}</T__cond></cond>"
     "<cond><T__cond>{cond#34}<i>inner</i></T__cond></cond></r>",
     "<r><cond><T__cond k=\"v\" macro=\"1\" xpath=\"//a/b\" name=\"cond\">{MACRO}</T__cond></cond>"
     "<cond><T__cond macro=\"1\" match=\"[x=1]\" uid=\"34\" name=\"cond\">{MACRO}</T__cond></cond>"
     "<cond><T__cond macro=\"1\" uid=\"34\" name=\"cond\">{MACRO}</T__cond></cond></r>"},
    {"comments stay except inside a chain that is serialised; empty spaces are kept",
     "<r><!--c1--><a>x<!--c2--><T__SPACE/></a>"
     "<select_list><item>x</item><!--gone--><select_list><item>y</item></select_list></select_list></r>",
     "<r><!--c1--><a>x<!--c2--><T__SPACE/></a><select_list><item>x</item><item>y</item></select_list></r>"},
    {"white-space tokens named as their parent, empty or not",
     "<r><x a='1'><T__SPACE><T__SPACE/></T__SPACE><T__SPACE>s<T__SPACE>t</T__SPACE></T__SPACE><T__SPACE/></x></r>",
     "<r><x a=\"1\"><T__SPACE/><T__SPACE/><T__SPACE/></x></r>"},
    {"a chain whose item holds a chain of its own: each becomes one list",
     "<r><l><l><l><i>1</i></l><c>,</c><i><f><l><l><i>2</i></l><c>,</c><i>3</i></l></f></i></l><c>,</c><i>4</i></l></r>",
     "<r><l><i>1</i><c>,</c><i><f><l><i>2</i><c>,</c><i>3</i></l></f></i><c>,</c><i>4</i></l></r>"},
};

// Sends each tree through the plug-in interface and compares the text that comes back. A new rule
// or exception is covered by adding an entry to the table; the code here needs no change.
TEST(Tree2Serial, TheRulesActOnTheElementsTheyName)
{
    morvane::testing::RecordingLog quiet{255};
    std::shared_ptr<IVQDBSQLParser> parser = PluginHelpers::CreateParser();
    ASSERT_TRUE(parser);
    // Loading and initialising come first and must succeed, or the test stops before any tree is
    // tried.
    ASSERT_EQ(parser->Load("TestSQL"), 0);
    ASSERT_EQ(parser->Init(""), 0);
    // One parser serves the whole table, so a case also fails if the rewrite carries something
    // over from the tree before it.
    for (const Case& c : kCases) {
        // Tree2Serial takes its input and leaves its result in the same string, so each case
        // starts from a fresh copy and the table stays as it is.
        Vqe::U8CString text(c.tree);
        // A rewrite that reports failure ends the test, since there would be no serial form to
        // compare; the message names the case.
        ASSERT_EQ(parser->Tree2Serial(nullptr, text), 0) << c.what;
        std::string serial = text.c_str();
        // Cuts everything up to and including the first "?>", which is the end of the XML
        // declaration. The result is expected to start with one: the erase relies on finding that
        // mark.
        serial.erase(0, serial.find("?>") + 2);
        // Drops newlines from both ends, one on each turn and the front first: "\n<r/>\n" becomes
        // "<r/>\n", then "<r/>". Newlines inside the document stay and would show up as a
        // difference. The empty check protects front and back.
        while (!serial.empty() && (serial.front() == '\n' || serial.back() == '\n'))
            serial.erase(serial.front() == '\n' ? 0 : serial.size() - 1, 1);
        // A difference is recorded without stopping, so one run shows all the cases that differ.
        EXPECT_EQ(serial, c.serial) << c.what;
    }
}

} // namespace
