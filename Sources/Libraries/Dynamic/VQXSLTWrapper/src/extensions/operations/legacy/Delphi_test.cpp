// Delphi and Pascal text through real transforms: Format strings, a unit
// without its directives and comments that fpc still compiles, the white
// space between tokens cut at directive blocks, and Informix placeholders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/testing/TextCalls.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

using morvane::testing::readFile;
using morvane::testing::runProcess;
using morvane::testing::TempDir;

struct Pascal {
    Pascal()
    {
        context.set_SourceDatabaseInfo(testing::MakeDatabase(VQDB_DB_PASCAL));
        context.set_TargetDatabaseInfo(testing::MakeDatabase(VQDB_DB_CS));
    }
    std::string Call(const std::string& expression, const std::vector<std::string>& texts)
    {
        auto run = testing::RunTextCall(context, testing::TextCall{expression, texts});
        EXPECT_TRUE(run.ok) << run.logs;
        EXPECT_TRUE(run.xpathErrors.empty()) << expression;
        return run.output;
    }
    std::string Spaces(const std::string& text)
    {
        testing::RunOptions options;
        options.stringParams["a"] = text;
        auto run = testing::RunStylesheet(
            context,
            "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" xmlns:db=\"urn:DatabaseInfo\""
            " exclude-result-prefixes=\"db\"><xsl:param name=\"a\"/><xsl:template match=\"/\"><out>"
            "<xsl:copy-of select=\"db:ParseDelphiTSpaces($a)\"/></out></xsl:template></xsl:stylesheet>",
            options);
        EXPECT_TRUE(run.ok) << run.logs;
        const size_t start = run.output.find("<out>");
        return start == std::string::npos ? run.output : run.output.substr(start);
    }
    TransformContext context;
};

TEST(ParseDelphiFormatStr, SpecifiersAsNumberedPlaceholders) {
    Pascal p;
    struct Case {
        std::string in, out;
    } cases[] = {
        {"%s", "{0:s}"},          {"%5.2d", "{0,5:d2}"},     {"%x and %8d", "{0:x} and {1,8:d}"},
        {"%.3d", "{0:d3}"},       {"%S %-5s %0:s %f", "%S %-5s %0:s %f"},
        {"%e %g %m %p %u", "%e %g %m %p %u"},                {"%%d", "%{0:d}"},
        {"{x} %s", "{x} {0:s}"},  {"%n and %n", "{0:n} and {1:n}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.Call("db:ParseDelphiFormatStr($a)", {c.in}), c.out) << c.in;
}

TEST(GetPasScriptWithoutDirectives, UnitStillCompilesWithFpc) {
    Pascal p;
    const std::string unit = p.Call("db:GetPasScriptWithoutDirectives($a)",
                                    {readFile(std::string(MORVANE_FIXTURES_DIR) + "/legacy/Sample.pas")});
    for (const char* gone : {"{$", "(*", "Doubles a number", "over two lines"})
        EXPECT_EQ(unit.find(gone), std::string::npos) << gone << "\n" << unit;
    for (const char* kept : {"WriteLn('debug');", "X := X + 0;", "// a line comment stays", "'Hello, ' + 'world'"})
        EXPECT_NE(unit.find(kept), std::string::npos) << kept << "\n" << unit;
    TempDir dir;
    const auto source = dir.write("Sample.pas", unit);
    // The mode directive went with the others: the mode it chose is given to the compiler.
    auto compiled = runProcess({"fpc", "-Mobjfpc", "-vew", "-FU" + dir.path().string(), source.string()});
    EXPECT_EQ(compiled.exitCode, 0) << compiled.out << compiled.err;
}

TEST(ParseDelphiTSpaces, PiecesAtDirectiveBlocks) {
    Pascal p;
    struct Case {
        std::string in, out;
    } cases[] = {
        {"  \n  ", "<Space>  \n  </Space>"},
        {"{c1} // x\n", "<Space>{c1} // x\n</Space>"},
        {"{$IFDEF A}x{$ENDIF}", "<Space>{$IFDEF A}x{$ENDIF}</Space>"},
        {"{$IFDEF A} x", "<Space>{$IFDEF A} </Space>"},
        {"{c1} {$IFDEF A}x{$ENDIF} {c2}", "<Space>{c1} </Space><Space>{$IFDEF A}x{$ENDIF} </Space><Space>{c2}</Space>"},
        {"{$IFDEF A}x{$ENDIF}// {c}\n {d}", "<Space>{$IFDEF A}x{$ENDIF}</Space><Space>// {c}\n {d}</Space>"},
        {"{a<b} ", "<Space>{a&lt;b} </Space>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.Spaces(c.in), "<out><Spaces>" + c.out + "</Spaces></out>\n") << c.in;
}

TEST(ReplacePlaceholders, InformixParametersForSqlServer) {
    Pascal p;
    EXPECT_EQ(p.Call("db:ReplacePlaceholders($a, 'informix', 'mssql')", {"a = ? and b = ?"}), "a =  @p1  and b =  @p2 ");
    EXPECT_EQ(p.Call("db:ReplacePlaceholders($a, 'IBM Informix', 'MSSQL')", {"x = ?1? and y = 5? and z = ?"}),
              "x = ?1? and y = 5? and z =  @p1 ");
    EXPECT_EQ(p.Call("db:ReplacePlaceholders($a, 'informix', 'mssql')", {"none"}), "none");
    EXPECT_EQ(p.Call("db:ReplacePlaceholders($a, 'informix', 'ORACLE')", {"a = ?"}), "");
    EXPECT_EQ(p.Call("db:ReplacePlaceholders($a, 'db2', 'mssql')", {"a = ?"}), "");
}

} // namespace
} // namespace xsltwrap
