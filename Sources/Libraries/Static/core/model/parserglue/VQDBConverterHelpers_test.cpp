#include "parserglue/VQDBConverterHelpers.h"

#include "database/VQDBDatabaseInfo.h"
#include "database/testing/XmlCheck.h"
#include "dbms/DbInfoAccessors.h"
#include "interfaces/IVQDBSQLParser.h"
#include "runtime/plugins/PluginHelpers.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

DB_VERSION_INFO Version(std::int64_t type, std::int64_t subType = -1, std::int64_t major = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subType;
    v.majorVersion = major;
    return v;
}

TEST(ParserGlue, GrammarModules)
{
    struct Case { std::int64_t type; std::int64_t sub; const char* module; };
    for (const Case c : {Case{4, -1, "SybaseASA"}, Case{4, 0, "SybaseASA"}, Case{4, 1, "SybaseASE"},
                         Case{4, 3, "SybaseIQ"}, Case{45, -1, "Common"}, Case{60, -1, "Common"}, Case{-3, -1, "Common"},
                         Case{82, -1, "Pascal"}, Case{116, -1, "Pascal"}, Case{1, -1, "Oracle"},
                         Case{70, 1, "Informix4GLForm"}, Case{70, 0, "Informix4GL"}, Case{9, 1, "EnterpriseDBPPAS"},
                         Case{134, -1, "VQDBParserMySQLAPI.dll"}, Case{135, -1, "Common"}, Case{130, -1, "SingleStoreDB"}})
        EXPECT_EQ(GetParserModuleName(Version(c.type, c.sub)), c.module) << c.type << "/" << c.sub;
}

class ErrorRecord : public IVQDBErrorInfo {
public:
    ErrorRecord(long code, std::string description) : m_code(code), m_description(std::move(description)) {}
    std::map<std::string, int> tokens;
    int get_ErrorList(void** list) override
    {
        *list = &tokens;
        return 0;
    }
    int get_Code(long* code) override
    {
        *code = m_code;
        return 0;
    }
    int get_Description(char* buffer, unsigned long size, unsigned long* length) override
    {
        const std::size_t n = std::min<std::size_t>(size - 1, m_description.size());
        std::copy_n(m_description.data(), n, buffer);
        buffer[n] = '\0';
        *length = n;
        return 0;
    }
    int get_NativeInfo(char*, unsigned long, unsigned long*) override { return -3; }
    int get_FailedQuery(char*, unsigned long, unsigned long*) override { return -3; }

private:
    long m_code;
    std::string m_description;
};

TEST(ParserGlue, ConverterErrorMessagesAreExact)
{
    const std::string hint = "Solution: Try to comment/modify this line and restart the conversion; the log names the file and the "
                             "statement, and docs/limits.md what the converter does not read.";
    auto parserError = std::make_shared<ErrorRecord>(1, "12  'FROM' near the end");
    EXPECT_EQ(VQDBGetConverterLastError(parserError, false),
              ("Parser error: line 12 - unexpected token 'FROM'\n near the end" + hint).c_str());
    EXPECT_EQ(VQDBGetConverterLastError(parserError, true),
              ("\nError(parser): line 12 - unexpected token 'FROM'\n near the end" + hint + "\n").c_str());
    EXPECT_EQ(VQDBGetConverterLastError(std::make_shared<ErrorRecord>(1, "near 'x'"), false),
              "Converter: last error in the parser");
    auto other = std::make_shared<ErrorRecord>(2, "no rules");
    EXPECT_EQ(VQDBGetConverterLastError(other, false), "Error: no rules");
    EXPECT_EQ(VQDBGetConverterLastError(other, true), "\nError(conversion): no rules\n");
    EXPECT_EQ(VQDBGetConverterLastError(std::shared_ptr<IVQDBErrorInfo>(), true), "OK!");

    parserError->tokens = {{"FROM", 2}};
    std::map<std::string, int> tokens = {{"old", 1}};
    VQDBGetUnexpectedTokens(parserError, tokens);
    EXPECT_EQ(tokens, (std::map<std::string, int>{{"FROM", 2}}));
    VQDBGetUnexpectedTokens(std::shared_ptr<IVQDBErrorInfo>(), tokens);
    EXPECT_EQ(tokens.size(), 1u);
}

TEST(ParserGlue, LogNamesAndSupportedObjects)
{
    EXPECT_EQ(ConversionObjectLogName(Vqe::U8CString("   "), Vqe::U8CString(" emp ")), "emp");
    EXPECT_EQ(ConversionObjectLogName(Vqe::U8CString(" hr "), Vqe::U8CString("emp ")), "hr.emp");
    // A name cannot write a line of its own into the log or the progress.
    EXPECT_EQ(ConversionObjectLogName(Vqe::U8CString("s\tx"), Vqe::U8CString("a\nError: forged\x01")),
              "s\\tx.a\\nError: forged\\x01");
    EXPECT_EQ(ConversionObjectLogName(Vqe::U8CString(""), Vqe::U8CString("back\\slash")), "back\\slash");

    auto db = [](std::int64_t type, std::int64_t sub = -1, std::int64_t major = -1) {
        return std::make_shared<CVQDBDatabaseInfo>(Version(type, sub, major));
    };
    EXPECT_FALSE(VQDBDBSupportObjectP(VQDB_DBO_SYNONYM, db(2, -1, 8)));
    EXPECT_TRUE(VQDBDBSupportObjectP(VQDB_DBO_SYNONYM, db(2, -1, 9)));
    EXPECT_TRUE(VQDBDBSupportObjectP(VQDB_DBO_SYNONYM, db(2)));
    EXPECT_TRUE(VQDBDBSupportObjectP(VQDB_DBO_SEQUENCE, db(4, 1)));
    EXPECT_FALSE(VQDBDBSupportObjectP(VQDB_DBO_SEQUENCE, db(4, 3)));
    EXPECT_FALSE(VQDBDBSupportObjectP(VQDB_DBO_RULE, db(1)));
    EXPECT_TRUE(VQDBDBSupportObjectP(VQDB_DBO_DEFAULT, db(2)));
    EXPECT_TRUE(VQDBDBSupportObjectP(VQDB_DBO_TABLE, nullptr));
}

TEST(ParserGlue, CreateParserAndRawParseOnThePlugin)
{
    std::shared_ptr<IVQDBSQLParser> parser;
    EXPECT_EQ(CreateParser(nullptr, parser, ""), -4);
    EXPECT_FALSE(parser);
    Vqe::U8CString tree("kept");
    Vqe::U8CString message;
    EXPECT_EQ(RawParseQuery(Vqe::U8CString("SELECT a FROM t"), parser, tree, message), -4);
    EXPECT_EQ(message, "RawParseQuery: Invalid argument!");

    // The plug-in, loaded by name, with the test grammar.
    parser = PluginHelpers::CreateParser();
    ASSERT_EQ(parser->Load("TestSQL"), 0);
    ASSERT_EQ(parser->Init(""), 0);
    auto database = std::make_shared<CVQDBDatabaseInfo>(Version(kVQDBUnknownDatabaseType));
    IVQDBSQLParser* before = parser.get();
    ASSERT_EQ(CreateParser(database, parser, ""), 0);
    EXPECT_EQ(parser.get(), before);  // kept, with the grammar it loaded
    ASSERT_EQ(RawParseQuery(Vqe::U8CString("SELECT a FROM t"), parser, tree, message), 0);
    EXPECT_EQ(message, "OK!");
    EXPECT_EQ(VQDBTesting::XmlLintErrors(tree.c_str()), "");
    EXPECT_NE(std::string(tree.c_str()).find('<'), std::string::npos);

}

TEST(ParserGlue, ParseObjectReachesThePluginByName)
{
    auto log = std::make_shared<morvane::testing::RecordingSink>(0);
    CLogWrapper::Init(log);
    Vqe::U8CString output;
    EXPECT_EQ(VQDBParseObject(Vqe::U8CString("select 1"), Vqe::U8CString("No Such DBMS"), output), 0);
    EXPECT_EQ(output, "<Error>Unknown Database</Error>");

    // The plug-in is found and made; the Oracle grammar is not part of the
    // test build, so setting the parser up is what fails.
    const auto& row = GetDbIndexInfo(static_cast<std::uint64_t>(GetDbResourceIdx(VQDB_DB_ORA, static_cast<std::uint64_t>(-1))));
    Vqe::U8CString name = row.fullName;
    name.MakeLower();
    EXPECT_EQ(VQDBParseObject(Vqe::U8CString("select 1 from dual"), name, output), 0);
    EXPECT_EQ(output, "<Error>Can not create parser</Error>");
    EXPECT_EQ(VQDBTesting::XmlLintErrors(output.c_str()), "");
    // The plug-in itself answered: it looked for the Oracle grammar tables.
    bool reached = false;
    bool loadFailed = false;
    for (const auto& line : log->traces()) {
        reached = reached || (line.find("VQParser ERROR") != std::string::npos &&
                              line.find("Grammar/Oracle") != std::string::npos);
        loadFailed = loadFailed || line.find("Unable to load") != std::string::npos;
    }
    EXPECT_TRUE(reached);
    EXPECT_FALSE(loadFailed);

    Vqe::U8CString map("x");
    EXPECT_EQ(VQDBGetLexerMap(Vqe::U8CString("select 1"), name, Vqe::U8CString("-cl"), map), 0);
    EXPECT_EQ(map, "");
    CLogWrapper::Init(nullptr);
}

} // namespace
