// The serial form written from a tree's entries against the built-in
// stylesheets run over the same tree's XML text, byte for byte: trees of
// the elements the rules act on (which the test grammar never builds),
// texts the XML reader changes or refuses, and seeded random trees over
// those names.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "interfaces/IVQDBSQLParser.h"
#include "runtime/plugins/PluginHelpers.h"
#include "testing/GrammarTesting.h"
#include "tree/ParserNode.h"
#include "tree/SerialForm.h"

namespace vqparser {
namespace {

// Builds trees in a pool as the parser does: elements over lists of
// children, tokens with their texts, gaps into one text.
struct Builder {
    // Owns the entries of one tree. Children are named by the ids that El, Tok and Gap hand back,
    // so those ids mean nothing in another Builder.
    TreePool pool;
    // The text that gap entries point into by offset and length. It may grow while the tree is
    // built, because no pointer into it is kept, but it must be passed along with the pool
    // whenever the tree is written.
    std::string text;

    // Chains the kids in order through the link each entry carries itself, so an entry may stand
    // in one list only; using an id twice would overwrite its link. With no kids both first and
    // last stay kNoEntry, which makes an empty element.
    uint32_t List(const std::vector<uint32_t>& kids, uint32_t& last)
    {
        uint32_t first = kNoEntry;
        last = kNoEntry;
        for (uint32_t k : kids) {
            if (first == kNoEntry)
                first = k;
            else
                pool.Next(last) = k;
            last = k;
        }
        return first;
    }
    // The children have to exist before their parent, so trees are written inside out: the nested
    // calls in the braces run first, from left to right, and their ids become the kids.
    uint32_t El(const char* name, const std::vector<uint32_t>& kids = {})
    {
        uint32_t last;
        const uint32_t first = List(kids, last);
        return pool.Element(pool.Name(name), first, last);
    }
    // The pool copies the bytes into its own text, so t may be a temporary. The length is passed
    // along, so the text need not end at a NUL.
    uint32_t Tok(const char* name, const std::string& t, int line = 1, int pos = 0)
    {
        return pool.Token(pool.Name(name), t.data(), t.size(), line, pos);
    }
    uint32_t Gap(const std::string& t)
    {
        // The offset is taken before the text grows. Gap(" ") followed by Gap("\n") gives offset 0
        // and then offset 1, each of length 1; an empty gap gets the current end and length 0.
        const uint32_t at = static_cast<uint32_t>(text.size());
        text += t;
        return pool.Gap(at, static_cast<uint32_t>(t.size()));
    }
    std::string Xml(uint32_t root) const
    {
        std::string xml;
        // Root is both head and tail of the list, so the writer stops after this one element and
        // its subtree.
        pool.AppendXml(xml, root, root, text);
        return xml;
    }
};

class SerialForm : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so the tests may use m_plugin
    // without checking it. The pointer is asserted before Load and Init are called through it.
    void SetUp() override
    {
        morvane::testing::RecordingLog quiet{255};
        m_plugin = PluginHelpers::CreateParser();
        ASSERT_TRUE(m_plugin);
        ASSERT_EQ(m_plugin->Load("TestSQL"), 0);
        ASSERT_EQ(m_plugin->Init(""), 0);
    }
    // The stylesheets' serial document of a tree text, or "(refused)".
    std::string Stylesheet(const std::string& xml)
    {
        morvane::testing::RecordingLog quiet{255};
        // Taking the tree as a C string cuts nothing off: a NUL byte in a token or gap has already
        // been escaped to a reference by the pool. The same variable carries the tree in and the
        // serial form out.
        Vqe::U8CString text(xml.c_str());
        if (m_plugin->Tree2Serial(nullptr, text) != 0)
            return "(refused)";
        return text.c_str();
    }
    // Both forms of the tree at root; written tells whether the pass wrote
    // one itself.
    bool Compare(Builder& b, uint32_t root, const std::string& what, bool mustWrite = true)
    {
        // The XML is taken before WriteSerialForm gets the pool, which it receives by non-const
        // reference, so the expected form comes from the tree as it was built.
        const std::string xml = b.Xml(root);
        const std::string expected = Stylesheet(xml);
        std::string native;
        const bool written = WriteSerialForm(b.pool, root, b.text, native);
        // A declined tree fails the test only where mustWrite is set, but out must be left empty
        // either way.
        if (!written) {
            EXPECT_FALSE(mustWrite) << what << ": not written from the tree\n" << xml;
            EXPECT_TRUE(native.empty()) << what;
            return false;
        }
        EXPECT_EQ(native, expected) << what << "\ntree: " << xml;
        // Says that the pass wrote a form, not that the form was right; a mismatch is recorded by
        // the expectation above.
        return true;
    }
    std::shared_ptr<IVQDBSQLParser> m_plugin;
};

TEST_F(SerialForm, TheRulesActOnTheElementsTheyName)
{
    // make is a plain function pointer, so the lambdas below cannot capture anything and each
    // builds its tree from the Builder alone.
    struct Case {
        const char* what;
        uint32_t (*make)(Builder&);
    };
    const Case cases[] = {
        {"a list chain becomes one list; the items keep their attributes",
         [](Builder& b) {
             return b.El("r", {b.El("select_list", {b.Tok("TX", "x"), b.El("select_list", {b.Tok("TY", "y"),
                                   b.El("select_list", {b.Tok("TZ", "z", 2, 3)})})})});
         }},
        {"chains of expressions stay nested",
         [](Builder& b) {
             // These have the same shape as a list chain, a name directly inside itself, so only
             // the name can tell the pass to leave them nested.
             return b.El("r", {b.El("expression", {b.El("expression", {b.El("expression", {b.Tok("TA", "a")})})}),
                               b.El("CONCAT_item_list", {b.El("CONCAT_item_list", {b.Tok("TB", "b")})}),
                               b.El("accumulate_expression", {b.El("accumulate_expression", {b.Tok("TC", "c")})})});
         }},
        {"a main source section is no list",
         [](Builder& b) { return b.El("r", {b.El("main_source_section", {b.El("main_source_section", {b.Tok("TM", "m")})})}); }},
        {"a body's statements each take their own delimiter, once",
         [](Builder& b) {
             // The first delimiter follows its statement directly, the second only after a T__X
             // token, so the search for a delimiter is tried both with and without something in
             // between.
             return b.El("r", {b.El("body_pl_sql_statements",
                                    {b.El("delimited_pl_sql_statement", {b.El("pl_sql_statement", {b.Tok("TS", "s1")})}),
                                     b.El("pl_sql_statement_delimiter", {b.Tok("TSEMI", ";")}),
                                     b.Gap(" "),
                                     b.El("delimited_pl_sql_statement", {b.El("pl_sql_statement", {b.Tok("TS", "s2")})}),
                                     b.Tok("T__X", "t"),
                                     b.El("pl_sql_statement_delimiter", {b.Tok("TSEMI", ";")})})});
         }},
        {"a nested body list joins its parent's; a labelled statement keeps its label",
         [](Builder& b) {
             // No delimiter stands anywhere in this tree. The inner list holds s1 with its label
             // and the outer one holds s2.
             return b.El("r",
                         {b.El("body_pl_sql_statements",
                               {b.El("body_pl_sql_statements",
                                     {b.El("delimited_pl_sql_statement",
                                           {b.El("labeled_pl_sql_statement",
                                                 {b.El("pl_sql_statement_label", {b.Tok("TL", "L:")}),
                                                  b.El("pl_sql_statement", {b.Tok("TS", "s1")})})})}),
                                b.El("delimited_pl_sql_statement", {b.El("pl_sql_statement", {b.Tok("TS", "s2")})})})});
         }},
        {"the delimiter after a body list goes to its last statement",
         [](Builder& b) {
             // Here the delimiter is no child of the body list but a later sibling, with a gap
             // between them.
             return b.El("r", {b.El("x", {b.El("body_pl_sql_statements",
                                               {b.El("delimited_pl_sql_statement", {b.El("pl_sql_statement", {b.Tok("TS", "s")})})}),
                                         b.Gap("\n"), b.El("pl_sql_statement_delimiter", {b.Tok("TSEMI", ";")})})});
         }},
        {"... also when the list is an item of a chain that is opened",
         [](Builder& b) {
             // In the tree the delimiter sits one link deeper than the body list; the two become
             // neighbours only once the chain of l is opened.
             return b.El("r", {b.El("l", {b.El("body_pl_sql_statements",
                                               {b.El("delimited_pl_sql_statement", {b.El("pl_sql_statement", {b.Tok("TS", "s")})})}),
                                         b.El("l", {b.El("pl_sql_statement_delimiter", {b.Tok("TSEMI", ";")})})})});
         }},
        {"a body list inside an inner link keeps its chain as it is",
         [](Builder& b) {
             // The mirror image of the case before: the body list is in the inner link and the
             // delimiter in the outer one.
             return b.El("r", {b.El("l", {b.El("l", {b.El("body_pl_sql_statements",
                                                          {b.El("delimited_pl_sql_statement", {b.El("pl_sql_statement", {b.Tok("TS", "s")})})})}),
                                         b.El("pl_sql_statement_delimiter", {b.Tok("TSEMI", ";")})})});
         }},
        {"a delimited statement outside a body gets no delimiter of its own",
         [](Builder& b) {
             return b.El("r", {b.El("delimited_pl_sql_statement", {b.El("pl_sql_statement", {b.Tok("TS", "s")})})});
         }},
        {"... unless a data-division clause comes before it",
         [](Builder& b) {
             return b.El("r", {b.El("program_data_division_clause", {b.Tok("TD", "d")}),
                               b.El("delimited_pl_sql_statement", {b.El("pl_sql_statement", {b.Tok("TS", "s")})})});
         }},
        {"... an enclosing clause does not count",
         [](Builder& b) {
             // The clause's opening tag comes earlier in the text, but the clause is an ancestor
             // and has not ended. A pass that noted clauses as they open, rather than as they
             // close, would get this wrong.
             return b.El("r", {b.El("program_data_division_clause",
                                    {b.El("delimited_pl_sql_statement", {b.El("pl_sql_statement", {b.Tok("TS", "s")})})})});
         }},
        {"a labelled statement outside a body ends with an empty delimiter",
         [](Builder& b) {
             return b.El("r", {b.El("labeled_pl_sql_statement", {b.El("pl_sql_statement_label", {b.Tok("TL", "L:")}),
                                                                 b.El("pl_sql_statement", {b.Tok("TS", "s")})})});
         }},
        {"bare statements of a serial list are made whole; delimited groups open up",
         [](Builder& b) {
             return b.El("r", {b.El("pl_sql_statements", {b.El("pl_sql_statement", {b.Tok("TS", "s")}),
                                                          b.El("delimited_pl_sql_statements", {b.El("pl_sql_statement", {b.Tok("TT", "t")})})})});
         }},
        {"macro placeholders: name=xpath, name#uid[condition], name#uid, none",
         [](Builder& b) {
             // Each cond has a child named T__ plus its parent's name. The first placeholder
             // stands between other text, and the fifth has quotes, markup characters and white
             // space inside its braces. The last splits {n#7} over a token and a gap, so the text
             // has to be gathered from the children.
             return b.El("r", {b.El("cond", {b.Tok("T__cond", "x {cond=//a/b} y")}), b.El("cond", {b.Tok("T__cond", "{cond#34[x=1]}")}),
                               b.El("cond", {b.Tok("T__cond", "{cond#34}")}), b.El("cond", {b.Tok("T__cond", "no braces")}),
                               b.El("cond", {b.Tok("T__cond", "{a=\"q\"<&>\n\tb}")}),
                               b.El("cond", {b.El("T__cond", {b.Tok("TI", "{n#"), b.Gap("7}")})})});
         }},
        {"white-space tokens named as their parent, empty or not",
         [](Builder& b) {
             // A gap is written as a T__SPACE element too, so a gap inside a T__SPACE element
             // repeats its parent's name. The form feed is dropped when gap text is escaped, which
             // leaves an element without text.
             return b.El("r", {b.El("x", {b.El("T__SPACE", {b.Gap("")}), b.El("T__SPACE", {b.Gap("s"), b.El("T__SPACE", {b.Gap("t")})}),
                                         b.Gap(""), b.Gap("\f")})});
         }},
        {"a chain whose item holds a chain of its own: each becomes one list",
         [](Builder& b) {
             // The outer list has the items 1, f and 4; the chain inside f has 2 and 3. Opening
             // the outer chain must not pull the inner items up into it.
             return b.El("r", {b.El("l", {b.El("l", {b.El("l", {b.El("i", {b.Tok("T1", "1")})}), b.Tok("TC", ","),
                                                     b.El("i", {b.El("f", {b.El("l", {b.El("l", {b.El("i", {b.Tok("T2", "2")})}),
                                                                                      b.Tok("TC", ","), b.El("i", {b.Tok("T3", "3")})})})})}),
                                         b.Tok("TC", ","), b.El("i", {b.Tok("T4", "4")})})});
         }},
        {"an item copied from a chain that heads a chain itself",
         [](Builder& b) {
             return b.El("r", {b.El("l", {b.El("l", {b.El("m", {b.El("m", {b.Tok("TA", "a")}), b.Tok("TB", "b")})}),
                                         b.El("m", {b.El("m", {b.El("m", {b.Tok("TC", "c")})})})})});
         }},
        {"texts the reader changes: line ends, control bytes, form feeds, escapes, UTF-8",
         [](Builder& b) {
             // Tokens and gaps differ here: a token keeps its carriage returns and form feeds as
             // references, while a gap loses its form feed and has its line ends folded by the XML
             // reader. The gap x\r\n\ry\f has one script line end and one lone carriage return, so
             // its breaks are "nr".
             return b.El("r", {b.Tok("TA", "a\r\nb\rc\n\td"), b.Gap("x\r\n\ry\f"), b.Tok("TB", std::string("\x01\x0b\x1f\f\x10", 5)),
                               b.Tok("TC", "<&>\"'"), b.Gap("<&>\"'"), b.Tok("TD", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"),
                               b.Tok("TE", ""), b.Gap("")});
         }},
        {"gaps of lone carriage returns, alone, beside line ends and inside a T__SPACE element",
         [](Builder& b) {
             // The breaks of these gaps are, in order, "r", "rnnr", "nr" and "r". The gap of a
             // single carriage return matters by itself: it must not take the writer's shortcut
             // for one-byte gaps, which writes no breaks attribute.
             return b.El("r", {b.Gap("\r"), b.Tok("TA", "a"), b.Gap("\r\r\n-- c\n\r "), b.El("T__SPACE", {b.Gap("\r\n\r")}),
                               b.El("l", {b.El("l", {b.Gap("x\ry")}), b.Tok("TB", "b")})});
         }},
        {"the document element as the parser writes it, with its own chain",
         [](Builder& b) {
             const uint32_t inner = b.El("SQL", {b.El("STATEMENTS", {b.El("STATEMENTS", {b.El("STATEMENT", {b.Tok("TSELECT", "SELECT", 0, -1)})}),
                                                                      b.Tok("TSEMI", ";", 0, 6), b.El("STATEMENT")})});
             // The document element holds a child of its own name, so the root is itself the head
             // of a chain.
             return b.El("SQL", {b.Gap("-- x\n"), inner, b.Gap("")});
         }},
    };
    // A fresh Builder for each case keeps entries, names and gap text apart. The expectations are
    // not fatal, so one failing case does not hide the later ones.
    for (const Case& c : cases) {
        Builder b;
        Compare(b, c.make(b), c.what);
    }
}

TEST_F(SerialForm, TreesTheReaderRefusesAreLeftToTheStylesheets)
{
    // Bytes that are no UTF-8, a surrogate, U+FFFF, an element name that
    // is no XML name: the stylesheet path refuses each, and the pass
    // writes none of them itself.
    const std::string refused[] = {"\xff", "a\xc3", "\xed\xa0\x80", "\xef\xbf\xbf", "\xc0\x80"};
    // In order: a byte UTF-8 never uses, a sequence cut short, U+D800, a noncharacter that is
    // valid UTF-8 but not allowed in XML, and an overlong NUL.
    for (const std::string& t : refused) {
        Builder b;
        const uint32_t root = b.El("r", {b.Tok("TA", t)});
        Compare(b, root, "a token text of " + std::to_string(t.size()) + " bytes", false);
        std::string native;
        // Asked again outright, because Compare with mustWrite off accepts a tree that was written
        // as well as one that was declined.
        EXPECT_FALSE(WriteSerialForm(b.pool, root, b.text, native));
        EXPECT_EQ(Stylesheet(b.Xml(root)), "(refused)");
    }
    Builder b;
    const uint32_t root = b.El("r", {b.El("not a name")});
    std::string native;
    // The blanks make the name unusable as an XML name. Only the pass is asked here; the
    // stylesheets are not run on this tree.
    EXPECT_FALSE(WriteSerialForm(b.pool, root, b.text, native));
}

TEST_F(SerialForm, SeededRandomTreesOverTheNamesTheRulesTest)
{
    // SQL is not among these names; it occurs only as the root and where a child repeats its
    // parent's name.
    const char* const elements[] = {"body_pl_sql_statements", "pl_sql_statements", "delimited_pl_sql_statements",
                                    "delimited_pl_sql_statement", "labeled_pl_sql_statement", "pl_sql_statement",
                                    "pl_sql_statement_delimiter", "pl_sql_statement_label", "program_data_division_clause",
                                    "main_source_section", "expression", "CONCAT_item_list", "accumulate_expression",
                                    "T__SPACE", "a", "b", "l", "T__a"};
    // T__SPACE and T__a are element names as well, so a token can land under a parent of its own
    // name: the token link that the pass declines. T__a and T__l under a or l give macro
    // placeholders.
    const char* const tokens[] = {"TA", "TB", "T__a", "T__l", "T__SPACE"};
    // None of these has a lone carriage return, so gaps in the random trees never get a breaks
    // attribute; the fixed cases above cover that.
    const std::string texts[] = {"", "x", "{m=//p}", "{m#1[c]}", "{m#2}", "\r\n", "<&>", "\xc3\xa9", "\f", "\x10", " "};
    // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 random(20261227);
    // Counts the trees the pass wrote itself. Declining is allowed in each round, so without the
    // check of this count after the loop a pass that declined everything would succeed.
    int written = 0;
    const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    for (int round = 0; round < 400; ++round) {
        Builder b;
        // A child repeats its parent's name one time in three: chains.
        std::function<uint32_t(const char*, int)> make = [&](const char* parent, int depth) -> uint32_t {
            // Ends the recursion: the root's children have depth 1 and anything at depth 6 is a
            // leaf. Higher up, one node in four is a leaf, and one leaf in three is a gap.
            if (depth > 5 || pick(4) == 0) {
                if (pick(3) == 0)
                    return b.Gap(texts[pick(std::size(texts))]);
                return b.Tok(tokens[pick(std::size(tokens))], texts[pick(std::size(texts))], static_cast<int>(pick(9)),
                             static_cast<int>(pick(40)) - 1);
            }
            const char* name = parent && pick(3) == 0 ? parent : elements[pick(std::size(elements))];
            std::vector<uint32_t> kids;
            // Zero to four children; zero gives an element with no content.
            const size_t n = pick(5);
            for (size_t i = 0; i < n; ++i)
                kids.push_back(make(name, depth + 1));
            return b.El(name, kids);
        };
        std::vector<uint32_t> top;
        for (size_t i = 0, n = 1 + pick(3); i < n; ++i)
            top.push_back(make("SQL", 1));
        const uint32_t root = b.El("SQL", top);
        // A token standing as a link of an opened chain is left to the
        // stylesheets; everything else is written from the tree.
        written += Compare(b, root, "random tree " + std::to_string(round), false);
        // Stops at the first mismatch, whose message already holds the whole tree, instead of
        // printing up to 400 of them.
        if (HasFailure())
            break;
    }
    // Most trees hold no token as a chain link.
    EXPECT_GT(written, 200);
}

} // namespace
} // namespace vqparser
