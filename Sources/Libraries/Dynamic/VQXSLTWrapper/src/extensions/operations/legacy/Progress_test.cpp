// Progress 4GL sources through real transforms: include references
// expanded (with arguments, nested, left in place when they include
// themselves, do not match their own pattern or lead out of the folders),
// transaction blocks from the compiler listing, and tilde escapes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/testing/TextCalls.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

using Text = Vqe::U8CString;
using morvane::testing::TempDir;

struct Progress {
    explicit Progress(int64_t sourceDbms = VQDB_DB_4GL_PROGRESS, int64_t targetDbms = VQDB_DB_JAVA,
                      const char* includes = "yes")
        : source(testing::MakeDatabase(sourceDbms)), target(testing::MakeDatabase(targetDbms))
    {
        context.set_SourceDatabaseInfo(source);
        context.set_TargetDatabaseInfo(target);
        if (includes)
            CVQDBOptionWrapper::SetParam<Text>(source, "INCLUDE_FILES", Text(includes));
        std::filesystem::create_directories(folder / "src");
        context.m_strInputFolder = (folder / "src").string();
    }
    std::string Call(const std::string& expression, const std::vector<std::string>& texts = {})
    {
        auto run = testing::RunTextCall(context, testing::TextCall{expression, texts});
        EXPECT_TRUE(run.ok) << run.logs;
        EXPECT_TRUE(run.xpathErrors.empty()) << expression;
        traces = run.traces;
        return run.output;
    }
    std::string Expand(const std::string& text) { return Call("db:ProcessProgress4GLScript($a)", {text}); }
    void Include(const std::string& name, const std::string& content) { folder.write("src/" + name, content); }
    TempDir folder;
    TransformContext context;
    std::shared_ptr<morvane::testing::TestDatabaseInfo> source, target;
    std::string traces;
};

TEST(ProcessProgress4GLScript, IncludesExpandedWithTheirArguments) {
    Progress p;
    p.Include("defs.i", "DEFINE VARIABLE y AS INTEGER.");
    p.Include("hdr.i", "DISPLAY {&title}.\nDISPLAY { &title }.");
    p.Include("outer.I", "RUN a.\n{defs.i}");
    p.Include("odd.i", "x = \"$1\\n\" + '\\\\'.");
    p.Include("a+b.i", "PLUS.");
    EXPECT_EQ(p.Expand("DEFINE VARIABLE x.\n{defs.i}\nDISPLAY x."), "DEFINE VARIABLE x.\nDEFINE VARIABLE y AS INTEGER.\nDISPLAY x.");
    EXPECT_EQ(p.Expand("{ defs.i }"), "DEFINE VARIABLE y AS INTEGER.");
    EXPECT_EQ(p.Expand("RUN x.\n{hdr.i &title = \"Report\"}\nEND."), "RUN x.\nDISPLAY Report.\nDISPLAY Report.\nEND.");
    EXPECT_EQ(p.Expand("{outer.I}"), "RUN a.\nDEFINE VARIABLE y AS INTEGER.");
    EXPECT_EQ(p.Expand("{odd.i}"), "x = \"$1\\n\" + '\\\\'.");
    EXPECT_EQ(p.Expand("{a+b.i} {defs.i}"), "PLUS. DEFINE VARIABLE y AS INTEGER.");
    EXPECT_EQ(p.Expand("A {missing.i} B"), "A  B"); // a file that cannot be opened is empty
}

// Where the parser's pre-formatter looks too: the converted file's folder,
// the include folders, and a name not found as written by its last part.
TEST(ProcessProgress4GLScript, IncludesFromTheFoldersThePreFormatterReads) {
    Progress p;
    p.folder.write("app/local.i", "LOCAL.");
    p.folder.write("shared/common.i", "COMMON.");
    p.Include("defs.i", "DEFS.");
    p.context.m_strConvertingFilePath = (p.folder / "app/main.p").string();
    CVQDBOptionWrapper::SetParam<Text>(p.source, "PREPROCESSOR_ADDITIONAL_INCLUDE_DIRECTORIES",
                                       Text((p.folder / "nowhere").string() + ";" + (p.folder / "shared").string()));
    EXPECT_EQ(p.Expand("{local.i} {common.i} {lib\\defs.i} {inc/defs.i}"), "LOCAL. COMMON. DEFS. DEFS.");
}

TEST(ProcessProgress4GLScript, OnlyForProgressToJavaWithIncludesOn) {
    const std::string text = "{defs.i}";
    for (auto* p : {new Progress(VQDB_DB_ORA, VQDB_DB_JAVA), new Progress(VQDB_DB_4GL_PROGRESS, VQDB_DB_CS),
                    new Progress(VQDB_DB_4GL_PROGRESS, VQDB_DB_JAVA, "no"),
                    new Progress(VQDB_DB_4GL_PROGRESS, VQDB_DB_JAVA, nullptr)}) {
        p->Include("defs.i", "X.");
        EXPECT_EQ(p->Expand(text), text);
        delete p;
    }
}

TEST(ProcessProgress4GLScript, ReferencesThatWouldNeverEndStayInPlace) {
    Progress p;
    p.Include("loop.i", "A {loop.i} B");
    p.Include("a.i", "in a {b.i}");
    p.Include("b.i", "in b {a.i}");
    EXPECT_EQ(p.Expand("{loop.i}"), "A {loop.i} B");
    EXPECT_NE(p.traces.find("includes itself"), std::string::npos);
    EXPECT_EQ(p.Expand("start {a.i} end"), "start in a in b {a.i} end");
    // Found by the plain search, excluded from its replacement by the "=".
    EXPECT_EQ(p.Expand("{x.i a=b} and {a.i}"), "{x.i a=b} and in a in b {a.i}");
    EXPECT_NE(p.traces.find("{x.i a=b} is left in place"), std::string::npos);
    // The same include twice in one text, and beside another, is no cycle.
    p.Include("c.i", "C");
    p.Include("d.i", "{c.i}{c.i}");
    EXPECT_EQ(p.Expand("{d.i}-{c.i}-{d.i}"), "CC-C-CC");
}

TEST(ProcessProgress4GLScript, IncludesOutsideTheFoldersAreNotRead) {
    Progress p;
    p.folder.write("secret.i", "SECRET");
    std::filesystem::create_symlink(p.folder / "secret.i", p.folder / "src/link.i");
    p.Include("defs.i", "X.");
    const std::string absolute = (p.folder / "secret.i").string();
    EXPECT_EQ(p.Expand("{../secret.i} {defs.i}"), "{../secret.i} X.");
    EXPECT_NE(p.traces.find("Include file ../secret.i is outside the source folder and the include folders"),
              std::string::npos);
    EXPECT_EQ(p.Expand("{link.i}"), "{link.i}");
    EXPECT_EQ(p.Expand("{" + absolute + "}"), "{" + absolute + "}");
}

TEST(IsProgressTransactionLine, BlocksOfTheListing) {
    Progress p;
    const std::string name = "a+b(1).p";
    p.folder.write("src/a+b(1).list",
                   "a+b(1).p                 40 Do          Yes\n"
                   "     File Name       Line Blk. Type   Tran            Blk. Label\n"
                   "-------------------- ---- ----------- ---- --------------------------------\n"
                   "a+b(1).p                  0 Procedure   No\n"
                   "a+b(1).p                 12 Do          Yes\r\n"
                   "a+b(1).p                 20 Repeat      YES\n"
                   "a+b(1).p                 30 For         No   EACH customer\n"
                   "aXb(1).p                 50 Do          Yes\n");
    p.context.m_strConvertingFilePath = (p.folder / "src" / name).string();
    auto line = [&](int n) { return p.Call("db:IsProgressTransactionLine(" + std::to_string(n) + ")"); };
    EXPECT_EQ(line(12), "1");
    EXPECT_NE(p.traces.find("map size = 4"), std::string::npos);
    for (int n : {0, 20, 30, 40, 50, 7})
        EXPECT_EQ(line(n), "0") << n;
    // Another file without a listing: nothing is a transaction, traced once.
    p.context.m_strConvertingFilePath = (p.folder / "src/other.p").string();
    EXPECT_EQ(line(12), "0");
    EXPECT_NE(p.traces.find(".list file is not found"), std::string::npos);
    EXPECT_EQ(line(12), "0");
    EXPECT_EQ(p.traces.find(".list file is not found"), std::string::npos);
}

TEST(EscapeProgressNonAsciiSymbols, TildeEscapes) {
    Progress p;
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a~011b", "a\\tb"}, {"~010~012~014~015", "\\b\\n\\f\\r"}, {"~351", "~u00e9"}, {"~200", "~u20ac"},
        {"~201", "~u0000"},  {"~033", "~E"},                       {"~0123", "\\n3"},   {"~12", "~12"},
        {"~999", "~u2018"},  {"plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.Call("db:EscapeProgressNonAsciiSymbols($a)", {c.in}), c.out) << c.in;
}

} // namespace
} // namespace xsltwrap
