// Comment conversion, comment extraction and concatenated literals through
// real transforms, for the source and target DBMSs each rule depends on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/Extensions.h"
#include "extensions/operations/text/CommentExtraction.h"
#include "extensions/testing/TextCalls.h"

namespace xsltwrap {
namespace {

using testing::RunTextCall;
using testing::TextCall;

// One call and its result: texts holds the values for the expression's variables, the first being
// $a, and expected must match the output to the last blank.
struct Row {
    std::string expression;
    std::vector<std::string> texts;
    std::string expected;
};

// A call with {} takes these defaults. They name no Oracle source and no HiRDB or PostgreSQL
// target, so such rows reach the search variant of CommentSing2Mult and the line-comment form of
// ConvertComment.
struct Sides {
    int64_t source = VQDB_DB_MSSQL;
    int64_t target = VQDB_DB_ORA;
    int64_t targetSubType = 0;
};

// All rows share one context, set up once. The checks are EXPECT, so the rows after a failed one
// still run.
void ExpectRows(const Sides& sides, const std::vector<Row>& rows)
{
    TransformContext context;
    context.set_SourceDatabaseInfo(testing::MakeDatabase(sides.source));
    auto target = testing::MakeDatabase(sides.target);
    target->version.dbmsSubType = sides.targetSubType;
    context.set_TargetDatabaseInfo(target);
    for (const Row& row : rows) {
        auto run = RunTextCall(context, TextCall{row.expression, row.texts});
        EXPECT_TRUE(run.ok) << row.expression << run.logs;
        EXPECT_EQ(run.output, row.expected) << row.expression << " a=" << (row.texts.empty() ? "" : row.texts[0]);
    }
}

TEST(CommentConversion, BlockCommentsToLineComments) {
    ExpectRows({}, {
        {"db:ConvertComment($a, '')", {"/* a\n b */"}, "-- a\n-- b "},
        {"db:ConvertComment($a, '')", {"/* a /* b */ c */"}, "-- a * b */ c "},
        {"db:ConvertComment($a, 'SYBASE_ASA')", {"/* a /* b */ c */"}, "-- a /* b */ c "},
        {"db:ConvertComment($a, 'sybase_asa')", {"/* a /* b */ c */"}, "-- a * b */ c "},
        {"db:ConvertComment($a, '')", {"x // y"}, "x -- y"},
        {"db:ConvertComment($a, '')", {"a &lt; b &gt; c"}, "a < b > c"},
        {"db:ConvertComment($a, '')", {"x /* open"}, "x -- open"},
        {"db:ConvertComment($a, '')", {""}, ""},
    });
    // A PostgreSQL target keeps the block markers, yet the line feed inside the block is still
    // followed by "--".
    ExpectRows({VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL}, {
        {"db:ConvertComment($a, '')", {"/* a\n b */"}, "/* a\n-- b */"},
    });
    // For EnterpriseDB the subtype decides: PPAS keeps the block, while 7 in the next call falls
    // back to line comments.
    ExpectRows({VQDB_DB_MSSQL, VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPAS}, {
        {"db:ConvertComment($a, '')", {"/* a */"}, "/* a */"},
    });
    ExpectRows({VQDB_DB_MSSQL, VQDB_DB_ENTERPRISEDB, 7}, {
        {"db:ConvertComment($a, '')", {"/* a */"}, "-- a "},
    });
}

TEST(CommentConversion, SqlCommentsToJava) {
    ExpectRows({}, {
        {"db:ConvertComment($a, 'SqlToJava')", {"x -- note\n/* a /* b */ c */"}, "x // note\n/* a /--* b *--/ c */"},
        {"db:ConvertComment($a, 'sqltojava')", {"/* -- in */ -- out"}, "/* -- in */ // out"},
        {"db:ConvertComment($a, 'SqlToJava')", {"-- a /* b\nc"}, "// a /* b\nc"},
        {"db:ConvertComment($a, 'SqlToJava')", {"a &gt; b"}, "a &gt; b"},
    });
    ExpectRows({VQDB_DB_ORA, VQDB_DB_JAVA}, {
        {"db:ConvertComment($a, 'SqlToJava')", {"x -- note\n/* a /* b */ c */"}, "x // note\n/* a /* b */ c */"},
    });
}

TEST(CommentConversion, SingleLineCommentsToBlockOrRemoved) {
    // Search variant: neither an Oracle source nor a HiRDB target.
    ExpectRows({}, {
        {"db:CommentSing2Mult($a, '--', '')", {"a -- x\nb"}, "a /* x*/\nb"},
        {"db:CommentSing2Mult($a, '--', 'TRUE')", {"a -- x\nb"}, "a b"},
        {"db:CommentSing2Mult($a, '--', '')", {"a -- x"}, "a /* x*/"},
        {"db:CommentSing2Mult($a, '--', 'TRUE')", {"a -- x"}, "a "},
        {"db:CommentSing2Mult($a, '--', '')", {"-- a -- b\n"}, "/* a /* b*/*/\n"},
        {"db:CommentSing2Mult($a, '/*', 'TRUE')", {"a /* b */ c"}, "a  c"},
        {"db:CommentSing2Mult($a, '/*', 'TRUE')", {"a /* b"}, "a "},
        {"db:CommentSing2Mult($a, '/*', '')", {"a /* b */ c"}, "a /* b */ c"},
        {"db:CommentSing2Mult($a, '--', 'true')", {"a -- x\nb"}, "a /* x*/\nb"},
        // Signs that would find the function's own markers again.
        {"db:CommentSing2Mult($a, '', '')", {"a -- x\nb"}, "a -- x\nb"},
        {"db:CommentSing2Mult($a, '*', '')", {"a * x\nb"}, "a * x\nb"},
        {"db:CommentSing2Mult($a, '/', 'TRUE')", {"a / x\nb"}, "a / x\nb"},
        {"db:CommentSing2Mult($a, '*a', '')", {"x *a b\ny"}, "x /* b*/\ny"},
        {"db:CommentSing2Mult($a, '--', '')", {""}, ""},
    });
    // Scanning variant: an Oracle source.
    ExpectRows({VQDB_DB_ORA, VQDB_DB_POSTGRESQL}, {
        {"db:CommentSing2Mult($a, '--', '')", {"a -- x\n/* -- y */\nb -- z"}, "a /* x*/\n/* -- y */\nb /* z*/"},
        {"db:CommentSing2Mult($a, '--', 'TRUE')", {"a -- x\n/* y */\nb"}, "a \nb"},
        {"db:CommentSing2Mult($a, '--', '')", {"a -- x -- y\n"}, "a /* x -- y*/\n"},
        {"db:CommentSing2Mult($a, '-', '')", {"a-"}, "a-"},
        {"db:CommentSing2Mult($a, '--', '')", {"/*/ x -- y"}, "/*/ x /* y*/"},
        {"db:CommentSing2Mult($a, '--', '')", {"a /* open -- x"}, "a /* open -- x"},
        {"db:CommentSing2Mult($a, '--', 'TRUE')", {"a /* open\nb"}, "a "},
    });
    // A HiRDB target takes the scanning variant too.
    ExpectRows({VQDB_DB_MSSQL, VQDB_DB_HIRDB}, {
        {"db:CommentSing2Mult($a, '--', '')", {"/* -- y */ -- z"}, "/* -- y */ /* z*/"},
    });
}

TEST(CommentConversion, NestedBlockComments) {
    ExpectRows({VQDB_DB_MSSQL, VQDB_DB_ORA}, {
        {"db:ConvertCommentNested($a)", {"/* a /* b */ c */"}, "/* a /* b * / c */"},
        {"db:ConvertCommentNested($a)", {""}, ""},
    });
    ExpectRows({VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL}, {
        {"db:ConvertCommentNested($a)", {"/* a /* b */ c */"}, "/* a /* b */*/ c */"},
    });
    ExpectRows({VQDB_DB_ORA, VQDB_DB_MSSQL}, {
        {"db:ConvertCommentNested($a)", {"/* a /* b */"}, "/* a /* b */ */"},
        {"db:ConvertCommentNested($a)", {"/* a /* b"}, "/* a /* b"},
    });
    // Teradata to SQL Server closes what is still open after the scan.
    ExpectRows({VQDB_DB_TERADATA, VQDB_DB_MSSQL}, {
        {"db:ConvertCommentNested($a)", {"x */ y /* a /* b"}, "x */ */ */ y /* a /* b"},
        {"db:ConvertCommentNested($a)", {"/* a"}, "/* a */"},
    });
    // ECPG: the option and C++ on both sides.
    TransformContext context;
    // The ECPG branch needs the option, here in lower case, and C++ on both sides. The inner
    // opener becomes "/ *" and adds no level, so one closer ends the comment.
    auto source = testing::MakeDatabase(VQDB_DB_CPP);
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(source, "API_TARGET_DB", Vqe::U8CString("ecpg"));
    context.set_SourceDatabaseInfo(source);
    context.set_TargetDatabaseInfo(testing::MakeDatabase(VQDB_DB_CPP));
    EXPECT_EQ(RunTextCall(context, TextCall{"db:ConvertCommentNested($a)", {"/* a /* b */"}}).output, "/* a / * b */");
}

TEST(CommentConversion, FirstCommentSignReplaced) {
    // Only the first sign changes. An empty new sign deletes it and leaves the blanks on both
    // sides of it.
    ExpectRows({}, {
        {"db:ConvertSingleComment($a, '--', '//')", {"x -- y -- z"}, "x // y -- z"},
        {"db:ConvertSingleComment($a, '--', '')", {"x -- y"}, "x  y"},
        {"db:ConvertSingleComment($a, '--', '//')", {"x y"}, "x y"},
    });
}

TEST(CommentExtraction, PiecesAsNodes) {
    TransformContext context;
    // Gives the number of pieces and the joined text of the result, so a case checks both the cut
    // and that no character was lost.
    auto pieces = [&](const std::string& text) {
        auto run = RunTextCall(context, TextCall{"db:ParseCppComments($a)", {text}});
        std::string shape;
        // Names and texts of the children, through a second call for the markup.
        auto names = RunTextCall(context, TextCall{"count(db:ParseCppComments($a)/Comments/*)", {text}});
        return names.output + ":" + run.output;
    };
    EXPECT_EQ(pieces(""), "0:");
    EXPECT_EQ(pieces("a"), "1:a");
    EXPECT_EQ(pieces("x // one\n/* two */ y\nz"), "4:x // one\n/* two */ y\nz");
    // XPath positions start at 1: the second child is the line comment, and Spaces[2] is "z"
    // because "x " is the first Spaces.
    EXPECT_EQ(RunTextCall(context, TextCall{"concat(name(db:ParseCppComments($a)/Comments/*[2]), '|',"
                                            " db:ParseCppComments($a)/Comments/SingleComment, '|',"
                                            " db:ParseCppComments($a)/Comments/MultiComment, '|',"
                                            " db:ParseCppComments($a)/Comments/Spaces[2])",
                                            {"x // one\n/* two */ y\nz"}})
                  .output,
              "SingleComment|// one\n|/* two */ y\n|z");
    auto only = [&](const std::string& text) {
        return RunTextCall(context, TextCall{"concat(count(db:ParseCppComments($a)/Comments/*), name(db:ParseCppComments($a)/Comments/*))", {text}}).output;
    };
    // The marker that comes first claims the piece, and the other kind inside it opens nothing.
    EXPECT_EQ(only("/* a // b */"), "1MultiComment");
    EXPECT_EQ(only("// a /* b"), "1SingleComment");
    EXPECT_EQ(only("/* a"), "1MultiComment");
    // Entities come back as characters; a bare "<" gives the error node.
    EXPECT_EQ(RunTextCall(context, TextCall{"db:ParseCppComments($a)", {"a &lt; b"}}).output, "a < b");
    EXPECT_EQ(RunTextCall(context, TextCall{"name(db:ParseCppComments($a)/*)", {"a < b"}}).output, "Error");
}

TEST(CommentExtraction, NotesAndTests) {
    ExpectRows({}, {
        {"db:GetComments($a)", {"/** note 1 **/ x /** a-b **/"}, "/** note 1 **/\n "},
        {"db:GetComments($a)", {"/**a**//**b**/"}, "/**a**/\n /**b**/\n "},
        {"db:GetComments($a)", {"none"}, ""},
        {"db:IsComments($a)", {""}, "0"},
        {"db:IsComments($a)", {" \t\n "}, "0"},
        {"db:IsComments($a)", {"\xE3\x80\x80"}, "0"},
        {"db:IsComments($a)", {"??MV??"}, "0"},
        {"db:IsComments($a)", {" ??MV?? \n??MV??"}, "0"},
        {"db:IsComments($a)", {" x "}, "1"},
        {"db:IsComments($a)", {"\xC3\xA9"}, "1"},
    });
    EXPECT_EQ(IsCOBOLMultilineComment("a*/", 1), 2);
    EXPECT_EQ(IsCOBOLMultilineComment("a*/", 2), 0);
    EXPECT_EQ(IsCOBOLMultilineComment("/*", 0), 1);
    EXPECT_EQ(IsCOBOLMultilineComment("/*", -1), 0);
    // Positions count characters, not bytes: the two-byte character takes position 0, so "/" is at
    // 1 although its byte offset is 2.
    EXPECT_EQ(IsCOBOLMultilineComment("\xC3\xA9/*", 1), 1);
    EXPECT_EQ(GetWhitespaces(3).str(), "   ");
    EXPECT_EQ(GetWhitespaces(0).str(), "");
    EXPECT_EQ(GetWhitespaces(-2).str(), "");
}

TEST(ConcatenatedLiteral, JoinsPerTarget) {
    // The indented second line shows what becomes of leading blanks: java puts them in front of
    // the opening quote, outside the literal, while vbnet drops just the line feeds and keeps the
    // blanks in the text.
    const std::string sql = "SELECT a,\n       b\nFROM t";
    ExpectRows({}, {
        {"db:SetConcat($a, 'java')", {sql}, "SELECT a, \"+\n       \" b \"+\n\" FROM t"},
        {"db:SetConcat($a, 'JAVA')", {sql}, "SELECT a, \"+\n       \" b \"+\n\" FROM t"},
        {"db:SetConcat($a, 'other')", {sql}, "SELECT a, \"\n       \" b \"\n\" FROM t"},
        {"db:SetConcat($a, 'vbnet')", {sql}, "SELECT a,       bFROM t"},
        {"db:SetConcat($a, 'cpp')", {sql}, "SELECT a, \"\\\n       \" b \"\\\n\" FROM t"},
        {"db:SetConcat($a, 'xsl')", {sql}, "SELECT a, \" +\n       \"b \" + \n\" FROM t"},
        {"db:SetConcat($a, 'xsl')", {"say \"hi\""}, "say \\\"hi\\\""},
        {"db:SetConcat($a, 'java')", {"  one line  "}, "one line "},
        {"db:SetConcat($a, 'other')", {"  one line  "}, "one line"},
        {"db:SetConcat($a, 'java')", {""}, ""},
        {"db:SetConcat($a, 'java')", {"a\r\nb"}, "a \"+\n\" b"},
    });
}

TEST(ConcatenatedLiteral, JavaKeepsCommentsOutsideTheLiteral) {
    // A trailing comment moves behind the "+", as inside the quotes it would become part of the
    // string. The slashes in 'a//b' belong to an SQL literal and stay. A block comment over two
    // lines puts the reopening quote behind its closer.
    ExpectRows({}, {
        {"db:SetConcat($a, 'java')", {"SELECT a // first\nFROM t"}, "SELECT a \"+ // first \n\" FROM t"},
        {"db:SetConcat($a, 'java')", {"x\nb // c\ny"}, "x \"+\n\" b \"+ // c \n\" y"},
        {"db:SetConcat($a, 'java')", {"x\nWHERE x = 'a//b'\ny"}, "x \"+\n\" WHERE x = 'a//b' \"+\n\" y"},
        {"db:SetConcat($a, 'java')", {"SELECT a /* c */\nFROM t"}, "SELECT a \"+ /* c */ \n\" FROM t"},
        {"db:SetConcat($a, 'java')", {"x\nSELECT a /* c\nd */ FROM t"}, "x \"+\n\" SELECT a \"+/* c \nd */\" FROM t"},
        {"db:SetConcat($a, 'java')", {"a\nb "}, "a \"+\n\" b "},
    });
    // A COBOL source joins without the blank before the quote.
    ExpectRows({VQDB_DB_COBOL, VQDB_DB_JAVA}, {
        {"db:SetConcat($a, 'java')", {"a\nb"}, "a\" +\n\" b"},
    });
}

} // namespace
} // namespace xsltwrap
