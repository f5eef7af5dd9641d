// What the parser makes of a text, byte for byte: the raw tree, the
// serialised tree, the syntax errors with their lines and the log lines the
// errors write, against golden files recorded from the parser before any
// speed work. Every change to the scanner, the parser, the tree building or
// the tree-to-serial pass must leave them as they are; the serial form the
// parser writes from its tree must be the golden one as well.
//
// The texts are the corpus files and generated texts of a few thousand
// statements (deep statement lists). MORVANE_WRITE_PARSER_GOLDEN=1 records
// the golden files anew (fixtures/golden/, gzip). They were recorded again
// once, when a token over lines came to stand on the line of its first
// byte where it stood on its last: only those tokens' lines changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

#include "engine/VQGrammarParser.h"
#include "interfaces/IVQDBSQLParser.h"
#include "lexer/VQGrammarLexer.h"
#include "runtime/plugins/PluginHelpers.h"
#include "testing/GrammarTesting.h"
#include "testing/SqlCorpus.h"

namespace vqparser {
namespace {

namespace fs = std::filesystem;

constexpr int kTestDbms = 60;

fs::path GoldenFolder()
{
    return fs::path(MORVANE_FIXTURES_DIR) / "golden";
}

void WriteGzip(const fs::path& path, const std::string& bytes)
{
    gzFile f = gzopen(path.c_str(), "wb9");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size())) << path;
    ASSERT_EQ(gzclose(f), Z_OK) << path;
}

struct Outcome {
    std::string tree;
    std::string serial;
    std::string errors;
    // The serial form the parser writes from its own tree.
    std::string native;
};

// Where a golden file and the output part, with a little of each around it.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i])
        ++i;
    const size_t from = i > 60 ? i - 60 : 0;
    return "at byte " + std::to_string(i) + " (sizes " + std::to_string(expected.size()) + ", " +
           std::to_string(actual.size()) + ")\n expected: " + expected.substr(from, 160) + "\n actual:   " + actual.substr(from, 160);
}

Outcome ParseAll(CSQLGrammarParser& parser, CSQLGrammarLexer& lexer, IVQDBSQLParser& plugin, const std::string& text)
{
    Outcome o;
    morvane::testing::RecordingLog capture{255};
    parser.m_Implementation.m_mapErrors.clear();
    parser.m_Implementation.set_Query(text);
    lexer.set_Query(text, kTestDbms);
    const int r = parser.yyparse();
    if (r == 0 && !parser.WriteSerialForm(o.native))
        o.native = "(no serial form written from the tree)";
    parser.ReleaseParseMemory();
    o.tree = parser.m_Implementation.m_strResult;
    o.errors = "result " + std::to_string(r) + "\nlast error: " + parser.m_Implementation.m_strLastError + "\n";
    for (const auto& [line, token] : parser.m_Implementation.m_mapErrors)
        o.errors += "line " + std::to_string(line) + ": " + token + "\n";
    o.errors += "log:\n" + capture.sink().file;
    if (r == 0 && !o.tree.empty()) {
        Vqe::U8CString serial(o.tree.c_str());
        if (plugin.Tree2Serial(nullptr, serial) == 0)
            o.serial = serial.c_str();
        else
            o.serial = "(no serial form)";
    }
    return o;
}

TEST(ParserOutput, TreesSerialFormsAndErrorsStayAsTheyWere)
{
    std::vector<testing::CorpusText> texts = testing::Corpus();
    for (uint64_t seed = 1; seed <= 3; ++seed)
        texts.push_back({"generated_" + std::to_string(seed), testing::SqlCorpusGenerator(seed).Text(4000)});
    // Some five hundred statements: the raw statement list nests as deep.
    texts.push_back({"generated_long", testing::SqlCorpusGenerator(42).Text(40000)});

    CSQLGrammarParser parser("TestSQL", false);
    CSQLGrammarLexer lexer("TestSQL", false);
    ASSERT_EQ(parser.yycreate(&lexer), 1);
    ASSERT_TRUE(lexer.yycreate(&parser));
    std::shared_ptr<IVQDBSQLParser> plugin = PluginHelpers::CreateParser();
    ASSERT_TRUE(plugin);
    {
        morvane::testing::RecordingLog quiet{255};
        ASSERT_EQ(plugin->Load("TestSQL"), 0);
        ASSERT_EQ(plugin->Init(""), 0);
    }

    const bool record = std::getenv("MORVANE_WRITE_PARSER_GOLDEN") != nullptr;
    for (const auto& [name, text] : texts) {
        const Outcome o = ParseAll(parser, lexer, *plugin, text);
        const std::string stem = fs::path(name).stem().string();
        const std::pair<const char*, const std::string*> parts[] = {
            {".tree.xml.gz", &o.tree}, {".serial.xml.gz", &o.serial}, {".errors.txt.gz", &o.errors}};
        for (const auto& [suffix, bytes] : parts) {
            const fs::path golden = GoldenFolder() / (stem + suffix);
            if (record) {
                WriteGzip(golden, *bytes);
                continue;
            }
            ASSERT_TRUE(fs::exists(golden)) << golden;
            const std::string expected = testing::Inflate(golden);
            EXPECT_TRUE(expected == *bytes) << golden.filename() << " differs " << FirstDifference(expected, *bytes);
            // The serial form written from the tree is the stylesheets' own.
            if (bytes == &o.serial && !o.tree.empty()) {
                EXPECT_TRUE(expected == o.native) << golden.filename() << ", written from the tree, differs "
                                                  << FirstDifference(expected, o.native);
            }
        }
    }
}

} // namespace
} // namespace vqparser
