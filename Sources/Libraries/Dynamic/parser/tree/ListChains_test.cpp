// The tree-to-serial pass on trees with list chains: the chains are opened
// before the stylesheet runs, and the serial form must be what the
// stylesheet makes of the unopened tree (xsltproc is the reference). Trees
// too deep for the stack fail their pass with a message.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "plugin/VQParser.h"
#include "support/TempDir.h"
#include "testing/GrammarTesting.h"
#include "tree/ListChains.h"

namespace {

namespace fs = std::filesystem;

std::string Body(const std::string& xml)
{
    std::string s = xml.substr(xml.find("?>") + 2);
    while (!s.empty() && (s.front() == '\n' || s.back() == '\n'))
        s.erase(s.front() == '\n' ? 0 : s.size() - 1, 1);
    return s;
}

std::string Xsltproc(const std::string& xml)
{
    morvane::testing::TempDir dir;
    const fs::path res = fs::path(MORVANE_FIXTURES_DIR).parent_path() / "res";
    fs::copy_file(res / "Tree2Serial.xslt", dir / "Tree2Serial.xslt");
    fs::copy_file(res / "CommonMatch.xslt", dir / "CommonMatch.xslt");
    const fs::path in = dir.write("tree.xml", xml);
    const std::string command = "xsltproc --huge '" + (dir / "Tree2Serial.xslt").string() + "' '" + in.string() + "'";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    return Body(out);
}

// The plug-in's class itself, so that its trace reaches the capture.
struct Serialiser {
    Serialiser()
    {
        morvane::testing::RecordingLog quiet{255};
        parser = std::make_shared<CVQDBSQLParser>();
        EXPECT_EQ(parser->Load("TestSQL"), 0);
        EXPECT_EQ(parser->Init(""), 0);
    }
    // The serial form, or "failed" and the trace.
    std::string operator()(const std::string& tree, std::string* trace = nullptr)
    {
        morvane::testing::RecordingLog capture{255};
        Vqe::U8CString text(tree.c_str());
        const int r = parser->Tree2Serial(nullptr, text);
        if (trace)
            *trace = capture.sink().trace;
        return r == 0 ? Body(text.c_str()) : "failed";
    }
    std::shared_ptr<CVQDBSQLParser> parser;
};

TEST(ListChains, OpenedChainsSerialiseAsTheStylesheetSerialisesTheUnopenedTree)
{
    const char* const trees[] = {
        // A chain with text, comments and attributes on its links.
        "<r><l a='1'><l b='2'>t1<!--c1--><l><i>1</i>t2</l><s>,</s><i>2</i></l><s>,</s><i>3</i>t3</l></r>",
        // A chain as an item of a chain: the inner one is reached by the
        // copy rule, whose links keep their text and comments.
        "<r><m><m><m><l><l><i>1</i>x<!--k--></l><s/><i>2</i></l></m><s/><i>3</i></m><s/><l><l>y</l></l></m></r>",
        // Links holding more than one link, and empty links.
        "<r><l><l><i>1</i></l><l/><l><l><i>2</i></l><i>3</i></l><i>4</i></l></r>",
        // A body statement list inside a link looks at its siblings: that
        // chain keeps its shape.
        "<r><l><l><body_pl_sql_statements><delimited_pl_sql_statement><pl_sql_statement>s</pl_sql_statement>"
        "</delimited_pl_sql_statement></body_pl_sql_statements></l><pl_sql_statement_delimiter>;</pl_sql_statement_delimiter></l></r>",
        // Chains of the statement shapes and of kept names.
        "<r><delimited_pl_sql_statement><delimited_pl_sql_statement><pl_sql_statement>a</pl_sql_statement>"
        "</delimited_pl_sql_statement><labeled_pl_sql_statement>b</labeled_pl_sql_statement></delimited_pl_sql_statement>"
        "<pl_sql_statements><pl_sql_statements><pl_sql_statement>c</pl_sql_statement></pl_sql_statements>"
        "<pl_sql_statement>d</pl_sql_statement></pl_sql_statements>"
        "<expression><expression>e</expression>f</expression><T__SPACE><T__SPACE/></T__SPACE>"
        "<program_data_division_clause><program_data_division_clause>p</program_data_division_clause></program_data_division_clause>"
        "<delimited_pl_sql_statement><pl_sql_statement>g</pl_sql_statement></delimited_pl_sql_statement></r>",
        // A macro token named after its chain.
        "<r><cond><cond><T__cond>{cond=//a}</T__cond></cond><T__cond>{cond#1}</T__cond></cond></r>",
        // A chain at the document element.
        "<l><l><i>1</i></l><i>2</i></l>",
    };
    Serialiser serialise;
    for (const char* tree : trees)
        EXPECT_EQ(serialise(tree), Xsltproc(tree)) << tree;
}

TEST(ListChains, AChainLongerThanTheStackCouldRecurseSerialisesFlat)
{
    // Twenty thousand links: walked link by link, the stylesheet would
    // overflow the stack many times over.
    constexpr int kItems = 20000;
    std::string tree = "<r>";
    for (int i = 0; i < kItems; ++i)
        tree += "<l>";
    std::string flat = "<r><l><l/>";
    for (int i = 0; i < kItems; ++i) {
        const std::string item = "<i>" + std::to_string(i) + "</i>" + (i + 1 < kItems ? "<s>;</s>" : "");
        tree += item + "</l>";
        flat += item;
    }
    tree += "</r>";
    flat += "</l></r>";
    Serialiser serialise;
    // The empty link the opening keeps is the one a chain's first item
    // leaves: the serial rule drops it.
    flat.replace(flat.find("<l/>"), 4, "");
    EXPECT_EQ(serialise(tree), flat);
}

TEST(ListChains, ATreeDeeperThanTheStackAllowsFailsItsPass)
{
    const size_t allowed = vqparser::SerialDepthAllowed();
    ASSERT_GT(allowed, 100u);
    const auto nested = [](size_t depth) {
        std::string open, close;
        for (size_t i = 1; i < depth; ++i) {
            open += i % 2 ? "<a>" : "<b>";
            close.insert(0, i % 2 ? "</a>" : "</b>");
        }
        return "<r>" + open + "x" + close + "</r>";
    };
    Serialiser serialise;
    // A tree close to the limit is walked to its end (the pass itself
    // starts a few frames deeper than this test).
    const std::string fits = serialise(nested(allowed - allowed / 50));
    EXPECT_NE(fits.find(">x<"), std::string::npos) << allowed;
    std::string trace;
    EXPECT_EQ(serialise(nested(allowed + 1), &trace), "failed");
    EXPECT_NE(trace.find("the parse tree is nested " + std::to_string(allowed + 1) + " levels deep"), std::string::npos) << trace.substr(0, 300);
}

} // namespace
