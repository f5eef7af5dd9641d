// A corpus of PL/pgSQL functions and SQL scripts converted PostgreSQL to
// PostgreSQL with formatting on, under each indent character, two indent
// lengths and each keyword case. Every formatted script must run on a
// throwaway PostgreSQL 15, its functions must answer what the originals
// answer, and its tokens must be the original's apart from white space and
// keyword case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include <libxml/parser.h>

#include "formatter/PostgreSQLFormatter.h"
#include "parserglue/VQDBConverterHelpers.h"
#include "support/DbServers.h"
#include "support/ConverterTesting.h"

using converter::testing::ConverterRun;
using converter::testing::Database;
using converter::testing::SetText;

namespace {

// The directory iterator gives entries in no set order, so the list is sorted: the scripts are
// then joined and run in the same order in every schema.
std::vector<std::filesystem::path> Corpus()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(MORVANE_FIXTURES_DIR) / "corpus"))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Reads in binary so that line ends arrive unchanged. A file that can't be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Upper(std::string text)
{
    // toupper is undefined for negative values other than EOF, which a plain char holds for bytes
    // of 0x80 and up where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Walks the siblings from node in document order and recurses into elements that aren't tokens, so
// the list keeps the order of the text. Each entry is the element's name, a blank and its text.
void CollectTokens(xmlNodePtr node, std::vector<std::string>& tokens)
{
    static const std::set<std::string> keywords(sqlformat::PostgreSQLFormatter::m_PostgreSQLKeyWords.begin(),
                                                sqlformat::PostgreSQLFormatter::m_PostgreSQLKeyWords.end());
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        const std::string name = reinterpret_cast<const char*>(node->name);
        xmlChar* type = xmlGetProp(node, BAD_CAST "type");
        const bool token = type && xmlStrcmp(type, BAD_CAST "TOKEN") == 0;
        // xmlGetProp hands over a copy that the caller must free, and the comparison above has to
        // come first.
        xmlFree(type);
        if (token) {
            if (name != "T__SPACE") {
                std::string text = node->children && node->children->content
                                       ? reinterpret_cast<const char*>(node->children->content)
                                       : "";
                // Only keywords lose their case: "returns" and "RETURNS" give the same entry,
                // while a changed letter case in another name still shows as a difference.
                if (keywords.count(Upper(text)))
                    text = Upper(text);
                tokens.push_back(name + " " + text);
            }
        } else {
            CollectTokens(node->children, tokens);
        }
    }
}

// The token stream of a text as the test grammar's scanner and parser see it.
std::vector<std::string> Tokens(const std::string& text)
{
    std::shared_ptr<IVQDBSQLParser> parser;
    EXPECT_EQ(CreateParser(Database(VQDB_DB_POSTGRESQL), parser, ""), 0);
    std::vector<std::string> tokens;
    // ASSERT_ macros need a void function, so the null parser is caught by hand. The EXPECT_EQ
    // above has failed the test by then where no parser was made with code 0.
    if (!parser)
        return tokens;
    parser->set_Query(text.c_str());
    EXPECT_EQ(parser->Parse(true), 0) << text;
    const std::string xml = parser->GetParsedXml();
    // XML_PARSE_HUGE lifts libxml2's built-in limits, such as the one on nesting depth, which a
    // parse tree can pass.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_HUGE);
    EXPECT_NE(doc, nullptr);
    if (doc) {
        CollectTokens(xmlDocGetRootElement(doc), tokens);
        xmlFreeDoc(doc);
    }
    return tokens;
}

// What the functions and objects of the corpus answer in a schema.
const char kChecks[] =
    "select grade(95), grade(80), grade(75), grade(10), grade(-5), safe_ratio(10, 4), "
    "coalesce(safe_ratio(1, 0)::text, 'null'), label(5, 'x');\n"
    "select string_agg(who || '=' || amount, ',' order by who) from rich;\n"
    "insert into accounts values (7, 'zed', 5);\n"
    "select string_agg(id || ':' || note, ',' order by id, note) from audit;\n";

// The search path puts unqualified names into the new schema. Each call needs a name not used
// before, because creating an existing schema fails and the checks themselves insert a row.
std::string RunInSchema(const std::string& schema, const std::string& scripts)
{
    auto& server = morvane::testing::PgServer::instance();
    const auto result = server.psql("create schema " + schema + ";\nset search_path to " + schema + ";\n" + scripts +
                                    "\n" + kChecks);
    EXPECT_EQ(result.exitCode, 0) << schema << "\n" << result.err << "\n" << scripts;
    return result.out;
}

} // namespace

TEST(FormattingCorpus, FormattedScriptsRunAndAnswerAsTheOriginals)
{
    const auto files = Corpus();
    // Adding or removing a corpus file means changing this count.
    ASSERT_EQ(files.size(), 3u);
    std::string original;
    for (const auto& file : files)
        original += ReadFile(file) + "\n";
    const std::string expected = RunInSchema("original", original);
    // Pins the answers themselves, since two runs that are wrong alike would compare equal. Grades
    // 95, 80, 75, 10 and -5 give A, B, B, C and invalid, and safe_ratio(10, 4) gives 2.5.
    ASSERT_NE(expected.find("A|B|B|C|invalid|2.5"), std::string::npos) << expected;

    // Numbers the schemas: 2 indent characters, 2 lengths and 3 cases make formatted1 to
    // formatted12.
    int combination = 0;
    for (const char* indentChar : {"space", "tab"}) {
        for (const char* length : {"2", "4"}) {
            for (const char* keywordCase : {"lower", "upper", ""}) {
                SCOPED_TRACE(std::string(indentChar) + " " + length + " '" + keywordCase + "'");
                auto source = Database(VQDB_DB_POSTGRESQL);
                SetText(source, "FORMATTING_SQL_CODE", "1");
                SetText(source, "FORMATTING_SQL_INDENT_CHAR", indentChar);
                SetText(source, "FORMATTING_SQL_INDENT_LENGTH", length);
                SetText(source, "FORMATTING_SQL_CASE", keywordCase);
                ConverterRun run(VQDB_DB_POSTGRESQL, source);
                ASSERT_EQ(run.setUpResult, 0) << run.log->trace;

                std::string formatted;
                for (const auto& file : files) {
                    const std::string text = ReadFile(file);
                    ASSERT_EQ(run.Convert(text), 0) << file << run.log->trace;
                    const std::string target = run.Target();
                    // A zero from Convert isn't taken as proof that formatting worked, so the
                    // trace is searched too.
                    EXPECT_EQ(run.log->trace.find("target formatting error"), std::string::npos)
                        << run.log->trace;
                    // A script handed back untouched would pass the token comparison below.
                    EXPECT_NE(target, text) << file;
                    EXPECT_EQ(Tokens(target), Tokens(text)) << file << "\n" << target;
                    formatted += target + "\n";
                }
                // The token comparison ignores keyword case and white space, so this check and the
                // next look for the settings' effect in the text itself.
                if (std::string(keywordCase) == "upper")
                    EXPECT_NE(formatted.find("RETURNS"), std::string::npos) << formatted;
                if (std::string(indentChar) == "tab")
                    EXPECT_NE(formatted.find("\n\t"), std::string::npos) << formatted;
                EXPECT_EQ(RunInSchema("formatted" + std::to_string(++combination), formatted), expected)
                    << formatted;
            }
        }
    }
}
