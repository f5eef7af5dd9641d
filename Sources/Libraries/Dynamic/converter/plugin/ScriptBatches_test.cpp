// A translated batch's tree split into its texts, and the marks the report
// reads of it kept while the tree itself goes.
#include <gtest/gtest.h>

#include <string>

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
         "<unconverted_statement line=\"12\"/><sequence_needs_work line=\"40\"/>",
         "CREATE t (a geometry);-- x;"},
        {"a mark among other attributes, a namespaced line, a mixed-case name",
         "<SQL xmlns:q=\"urn:q\"><script_statements><fulltext_index name=\"f\" line=\"5\"/>"
         "<privilege_dropped q:line=\"6\"/><Mixed_mark line=\"9\"/>;</script_statements></SQL>",
         "<fulltext_index line=\"5\"/>", ";"},
        {"a hostile value", "<SQL><script_statements><array_needs_work line=\"1&amp;&lt;&quot;'$(x)\"/>;"
                            "</script_statements></SQL>",
         "<array_needs_work line=\"1&amp;&lt;&quot;'$(x)\"/>", ";"},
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

} // namespace
