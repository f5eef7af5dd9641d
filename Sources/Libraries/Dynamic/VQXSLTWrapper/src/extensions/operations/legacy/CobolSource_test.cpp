// COBOL source format: the fixed-form sample still compiles with cobc and
// displays what the original displays; continuation and free format give
// their golden texts; comment wrapping and data-item sizes by table.
#include <gtest/gtest.h>

#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/testing/TextCalls.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

using Text = Vqe::U8CString;
using morvane::testing::readFile;
using morvane::testing::runProcess;
using morvane::testing::TempDir;

struct Source {
    explicit Source(int64_t dbms, const char* format = nullptr)
        : source(testing::MakeDatabase(dbms)), target(testing::MakeDatabase(VQDB_DB_JAVA))
    {
        context.set_SourceDatabaseInfo(source);
        context.set_TargetDatabaseInfo(target);
        if (format)
            CVQDBOptionWrapper::SetParam<Text>(source, "COBOLFORMAT", Text(format));
    }
    std::string Call(const std::string& expression, const std::vector<std::string>& texts = {})
    {
        auto run = testing::RunTextCall(context, testing::TextCall{expression, texts});
        EXPECT_TRUE(run.ok) << run.logs;
        traces = run.traces;
        return run.output;
    }
    std::string Process(const std::string& text) { return Call("db:ProcessCOBOLAnsiScript($a)", {text}); }
    TransformContext context;
    std::shared_ptr<morvane::testing::TestDatabaseInfo> source, target;
    std::string traces;
};

std::string Spaces(size_t n) { return std::string(n, ' '); }

TEST(ProcessCOBOLAnsiScript, FixedFormatSampleStillCompilesAndDisplaysTheSame) {
    const std::string original = readFile(std::string(MORVANE_FIXTURES_DIR) + "/legacy/hello.cbl");
    Source c(VQDB_DB_COBOL, "ANSI");
    const std::string processed = c.Process(original);
    EXPECT_EQ(processed.find("HELLO0"), std::string::npos) << processed; // identification area gone
    EXPECT_EQ(processed.find("000"), std::string::npos) << processed;    // sequence numbers gone
    TempDir dir;
    auto run = [&](const std::string& name, const std::string& text) {
        const auto program = dir / name;
        auto compiled = runProcess({"cobc", "-fixed", "-x", "-o", program.string(), dir.write(name + ".cbl", text).string()});
        EXPECT_EQ(compiled.exitCode, 0) << compiled.err;
        auto ran = runProcess({program.string()});
        EXPECT_EQ(ran.exitCode, 0) << ran.err;
        return ran.out;
    };
    const std::string expected = run("original", original);
    EXPECT_NE(expected.find("LINE 003 OF MORVANE"), std::string::npos);
    EXPECT_EQ(run("processed", processed), expected);
}

TEST(ProcessCOBOLAnsiScript, FixedFormatLines) {
    Source c(VQDB_DB_COBOL, "ansi");
    EXPECT_EQ(c.Process("000100 MOVE A TO B."), Spaces(7) + "MOVE A TO B.");
    const std::string eighty = "000100 MOVE A TO B." + Spaces(53) + "ABCDEFGH";
    EXPECT_EQ(c.Process(eighty), Spaces(7) + "MOVE A TO B." + Spaces(53));
    EXPECT_EQ(c.Process("12345\n000200 X."), Spaces(6) + "\n" + Spaces(7) + "X.");
    EXPECT_EQ(c.Process("000100 A.\n\n"), Spaces(7) + "A.\n\n");
    EXPECT_EQ(c.Process(""), "");
    EXPECT_EQ(c.Process("\n\n"), "\n\n");
    EXPECT_EQ(c.Process("000100\tA."), Spaces(13) + "A.");
    // A continued literal runs on from column 72 of the line before.
    const std::string first = "000100     DISPLAY 'HELLO";
    EXPECT_EQ(c.Process(first + "\n000200-    'WORLD'.\n000300     STOP RUN."),
              Spaces(6) + "     DISPLAY 'HELLO" + Spaces(72 - first.size()) + "WORLD'.\n" + Spaces(6) + "     STOP RUN.");
    const std::string full = "000100     DISPLAY \"" + std::string(52, 'H');
    ASSERT_EQ(full.size(), 72u);
    EXPECT_EQ(c.Process(full + "\n000200-    \"WORLD\"."), Spaces(6) + full.substr(6) + "WORLD\".");
    // Any other format value than NO and FREE is the fixed format.
    Source other(VQDB_DB_TELON_COBOL, "whatever");
    EXPECT_EQ(other.Process("000100 MOVE A TO B."), Spaces(7) + "MOVE A TO B.");
}

TEST(ProcessCOBOLAnsiScript, FreeFormatAndWhereItDoesNotApply) {
    Source c(VQDB_DB_COBOL, "Free");
    EXPECT_EQ(c.Process("000100 MOVE A TO B.\nSHORT\n\n000300 STOP RUN."), " MOVE A TO B.\nSHORT\n STOP RUN.\n");
    const std::string text = "000100 MOVE A TO B.";
    Source no(VQDB_DB_COBOL, "no");
    EXPECT_EQ(no.Process(text), text);
    Source oracle(VQDB_DB_ORA, "ANSI");
    EXPECT_EQ(oracle.Process(text), text);
}

TEST(WrappCOBOLComments, CommentLineAsBlockComment) {
    Source c(VQDB_DB_COBOL);
    struct Case {
        std::string in, out;
    } cases[] = {
        {"      * TOTALS */", "      /* TOTALS * /*/"},
        {"*X", "/*X*/"},
        {"/ PAGE\nMOVE A */ B", "/* PAGE*/\nMOVE A * / B"},
        {"   * note\r\nrest", "   /* note*/\r\nrest"},
        {"MOVE A TO B */", "MOVE A TO B * /"},
        {"       * seven spaces", "       * seven spaces"},
        {"A\n      * later", "A\n      * later"},
        {"", ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.Call("db:WrappCOBOLComments($a)", {k.in}), k.out) << k.in;
}

TEST(GetSizeOfCobolDatatype, BytesAndDigits) {
    Source c(VQDB_DB_COBOL);
    struct Case {
        std::string type, size, mode, result;
    } cases[] = {
        {"X", "4", "", "10"}, {"9", "7", "", "10"}, {" x ", "4", "1", "4"}, {"9", "7", "1", "4"},
        {"X", "20", "", "0"}, {"X", "16", "", "39"}, {"9", "31", "", "39"}, {"9", "1", "", "3"},
        {"X", "32", "", "0"}, {"X", "0", "", "0"}, {"X", "-3", "", "0"}, {"X", "abc", "", "0"},
        {"X", "abc", "1", "0"}, {"9", "  12xyz", "", "15"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.Call("db:GetSizeOfCobolDatatype($a, $b, 'unused', $c)", {k.type, k.size, k.mode}), k.result)
            << k.type << " " << k.size << " " << k.mode;
    c.Call("db:GetSizeOfCobolDatatype('X', '32', '', '')");
    EXPECT_NE(c.traces.find("GetSizeOfCobolDatatype: Invalid input value."), std::string::npos);
    EXPECT_NE(c.traces.find("GetSizeOfCobolDatatype result: 0"), std::string::npos);
}

} // namespace
} // namespace xsltwrap
