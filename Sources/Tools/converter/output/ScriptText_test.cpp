// Script text into a file: line ends of the raw path, the NonStop EXIT
// line, the single DDL file's SHOW ERRORS, the target encodings, and the
// two text fix-ups.
#include "output/testing/OutputHost.h"

#include "runtime/rules/RulesFolder.h"
#include "dbms/DBMSTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using outputtest::FreshFolder;
using outputtest::Host;
using outputtest::ReadFile;

std::string WriteThrough(Host& d, Vqe::U8CString& text, long* count = nullptr)
{
    FILE* file = std::tmpfile();
    const long written = d.WriteObject(file, text);
    if (count)
        *count = written;
    std::fflush(file);
    std::rewind(file);
    std::string out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.append(buffer, n);
    std::fclose(file);
    return out;
}

TEST(ScriptText, ValidateOutputLineEnds)
{
    Host d;
    EXPECT_EQ(d.ValidateOutput("a\r\nb\n\rc\rd").str(), "a\nb\nc\nd");
    EXPECT_EQ(d.ValidateOutput("a\r\r\nb").str(), "a\n\nb");
    EXPECT_EQ(d.ValidateOutput("a\n\r\n").str(), "a\n\n");
    // Into the PostgreSQL and the MySQL family a literal, a quoted name, a
    // dollar-quoted text and a COPY from its "stdin" to its "\." line keep
    // their carriage returns, which are data (psql sends a COPY's lines as
    // they stand); a comment's and the rest's line ends are "\n".
    const struct {
        std::int64_t target;
        const char* text;
        const char* validated;
    } cases[] = {
        {VQDB_DB_POSTGRESQL, "COPY t FROM stdin CSV;\r\n1,\"a\r\nb\"\r\n\\.\r\nSELECT 1;\r\n",
         "COPY t FROM stdin CSV;\r\n1,\"a\r\nb\"\r\n\\.\r\nSELECT 1;\n"},
        {VQDB_DB_POSTGRESQL, "SELECT $$x\r\ny$$, \"n\ro\"; -- it's\r\nSELECT 'p\rq';\r",
         "SELECT $$x\r\ny$$, \"n\ro\"; -- it's\nSELECT 'p\rq';\n"},
        {VQDB_DB_MARIADB, "INSERT INTO t VALUES ('a\r\nb', \"it\\'s\r\");\r\n# don't\r\n/* x\r\n */\r",
         "INSERT INTO t VALUES ('a\r\nb', \"it\\'s\r\");\n# don't\n/* x\n */\n"},
    };
    for (const auto& c : cases) {
        d.target.dbmsType = c.target;
        EXPECT_EQ(d.ValidateOutput(c.text).str(), c.validated) << c.text;
    }
}

TEST(ScriptText, NoBreakSpaceAndFullWidthComma)
{
    Host d;
    Vqe::U8CString text = "a\xC2\xA0" "b\xEF\xBC\x8C" "c";
    d.ReplaceHexEscapeSequences(text);
    EXPECT_EQ(text.str(), "a b,c");
    d.session->SetText("DO_NOT_REPLACE_NO_BREAK_SPACE", "yes");
    text = "a\xC2\xA0" "b\xEF\xBC\x8C" "c";
    d.ReplaceHexEscapeSequences(text);
    EXPECT_EQ(text.str(), "a\xC2\xA0" "b,c");
    // A default, a comment or a quoted name keeps both as its own.
    text = "CREATE TABLE \"a\xEF\xBC\x8C\" (c TEXT DEFAULT 'x\xC2\xA0y\xEF\xBC\x8C') /* \xEF\xBC\x8C */\xEF\xBC\x8C";
    d.ReplaceHexEscapeSequences(text);
    EXPECT_EQ(text.str(), "CREATE TABLE \"a\xEF\xBC\x8C\" (c TEXT DEFAULT 'x\xC2\xA0y\xEF\xBC\x8C') /* \xEF\xBC\x8C */,");
}

TEST(ScriptText, RawPathLineEnds)
{
    Host d;
    d.m_importSystem = IMPORT_SYSTEM_WINDOWS;
    Vqe::U8CString text = "SELECT 1;\nSELECT 2;\n";
    long count = 0;
    EXPECT_EQ(WriteThrough(d, text, &count), "SELECT 1;\r\nSELECT 2;\r\n");
    EXPECT_EQ(count, 22);
    EXPECT_EQ(text.str(), "SELECT 1;\r\nSELECT 2;\r\n");  // the caller's text too
    d.m_importSystem = IMPORT_SYSTEM_UNIX;
    text = "SELECT 1;\n";
    EXPECT_EQ(WriteThrough(d, text), "SELECT 1;\n");

    // Oracle takes the raw path only for the SQL*Loader UTF8 setting.
    d.target = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
    d.m_importSystem = IMPORT_SYSTEM_WINDOWS;
    d.session->SetText("SQLLDR_CHARACTER_SET", "1");
    text = "a\nb";
    EXPECT_EQ(WriteThrough(d, text), "a\r\nb");
    d.session->SetText("SQLLDR_CHARACTER_SET", "0");
    text = "a\nb";
    EXPECT_EQ(WriteThrough(d, text), "a\nb");
}

TEST(ScriptText, NonStopExitLineAndSingleFileShowErrors)
{
    Host d;
    d.target = DB_VERSION_INFO{VQDB_DB_HPNonStop, -1, 3, 0};
    auto table = outputtest::MakeObject("Table", "", "t");
    d.SetCurrentObject(table);
    Vqe::U8CString text = "CREATE TABLE t (a INT);\n";
    EXPECT_EQ(WriteThrough(d, text), "CREATE TABLE t (a INT);\nEXIT;\n");
    d.SetCurrentObject(outputtest::MakeObject("StoredProcedure", "", "p"));
    text = "CREATE PROCEDURE p;\n";
    EXPECT_EQ(WriteThrough(d, text), "CREATE PROCEDURE p;\n");

    d.target = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
    d.SetDDLOnly(true);
    d.session->SetText("TARGET_FILES_GROUPING", "all");
    text = "CREATE TABLE t (a INT);\n";
    long count = 0;
    EXPECT_EQ(WriteThrough(d, text, &count), "CREATE TABLE t (a INT);\nSHOW ERRORS;\n\n");
    EXPECT_EQ(count, 24);
}

TEST(ScriptText, UnderTheAssessmentToolNothingIsWritten)
{
    Host d;
    d.target = DB_VERSION_INFO{VQDB_DB_HPNonStop, -1, 3, 0};
    d.SetCurrentObject(outputtest::MakeObject("Table", "", "t"));
    SetAssessorIsParentOpt(true);
    Vqe::U8CString text = "a\nb";
    long count = -1;
    const std::string written = WriteThrough(d, text, &count);
    FILE* file = std::tmpfile();
    const int printed = d.WriteObject(file, "%s", "x");
    std::fclose(file);
    SetAssessorIsParentOpt(false);
    EXPECT_EQ(written, "");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(text.str(), "a\nb");
}

// UTF-16 output read back with iconv equals the UTF-8 text.
TEST(ScriptText, Utf16EncodingsReadBackWithIconv)
{
    const std::string utf8 = "-- Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\nCREATE VIEW v AS SELECT 'x';\n";
    const auto folder = FreshFolder("utf16");
    for (const auto& [setting, encoding] : {std::pair{2, "UTF-16BE"}, std::pair{3, "UTF-16LE"}, std::pair{1, "UTF-8"}}) {
        Host d;
        d.target = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15, 0};
        d.session->SetInt("TARGET_ENCODING", setting);
        const auto path = folder / ("out-" + std::to_string(setting) + ".sql");
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        Vqe::U8CString text = utf8.c_str();
        d.EncodeAdnWriteTargetScript(file, text);
        std::fclose(file);
        const std::string bytes = ReadFile(path);
        if (setting == 2)
            EXPECT_EQ(bytes.substr(0, 2), "\xFE\xFF");
        if (setting == 3)
            EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        const auto back = folder / ("back-" + std::to_string(setting) + ".txt");
        const std::string command = std::string("tail -c +") + (setting == 1 ? "1" : "3") + " '" + path.string() +
                                    "' | iconv -f " + encoding + " -t UTF-8 > '" + back.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(ReadFile(back), utf8) << encoding;
    }
}

// The system encoding (the ANSI setting) is UTF-8 itself, which gives the
// bytes up to a NUL: a text without one is written as it stands (it is not
// copied first), one with a NUL up to it, as before.
TEST(ScriptText, TheSystemEncodingWritesTheBytesUpToANul)
{
    const auto folder = FreshFolder("system-encoding");
    const struct {
        std::string text, written;
    } cases[] = {
        {"-- Caf\xC3\xA9 \xE2\x82\xAC\nCREATE TABLE \"t\" (\"a\" int);\n",
         "-- Caf\xC3\xA9 \xE2\x82\xAC\nCREATE TABLE \"t\" (\"a\" int);\n"},
        {std::string("SELECT 1;\n\0SELECT 2;\n", 21), "SELECT 1;\n"},
        {std::string("\0", 1), ""},
        {"", ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Host d;
        d.target = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15, 0};
        d.session->SetInt("TARGET_ENCODING", 0);
        const auto path = folder / ("out-" + std::to_string(i) + ".sql");
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        Vqe::U8CString text(cases[i].text);
        ASSERT_EQ(text.GetLengthBytes(), cases[i].text.size()) << i;
        const long count = d.EncodeAdnWriteTargetScript(file, text);
        std::fclose(file);
        EXPECT_EQ(ReadFile(path), cases[i].written) << i;
        EXPECT_EQ(count, static_cast<long>(cases[i].written.size())) << i;
    }
}

} // namespace
