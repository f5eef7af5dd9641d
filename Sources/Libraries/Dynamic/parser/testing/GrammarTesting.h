// Test support of the parser: scratch copies of the test grammar's folders,
// the SQL corpus, the tests' recording log and the natively compiled oracle.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <memory>

#include "support/RecordingLog.h"

extern "C" {
extern void (*testsql_rule_hook)(int rule);
void native_lex_begin(const char* text, int condition);
int native_lex_next(int* line, const char** text, int* length);
void native_lex_end(void);
int native_parse(const char* text, int condition);
extern int native_syntax_errors;
extern void (*testsql_reduce_hook)(int rule);
extern const int native_grammar_rules;
extern const int native_scanner_rules;
}

namespace vqparser {
class CSQLGrammarParser;
}

namespace vqparser::testing {

// The folder of the installed test grammar module "TestSQL".
std::filesystem::path TestGrammarModule();

// A copy of the test grammar under a module name of its own beside the
// programs, removed again on destruction; tests change its files freely.
class ScratchModule {
public:
    ScratchModule();
    ~ScratchModule();
    ScratchModule(const ScratchModule&) = delete;
    ScratchModule& operator=(const ScratchModule&) = delete;

    const std::string& name() const { return m_name; }
    std::filesystem::path lexer() const { return m_path / "Lexer"; }
    std::filesystem::path parser() const { return m_path / "Parser"; }

private:
    std::string m_name;
    std::filesystem::path m_path;
};

struct CorpusText {
    std::string name;
    std::string text;
};
std::vector<CorpusText> Corpus();

// The XML of one tree entry of the parser's last text (a token's element),
// as the tree writes it at the root.
std::string EntryXml(CSQLGrammarParser& parser, uint32_t entry);
// The column the scanner gave a token entry (the pool keeps it; the XML
// does not carry it).
int32_t EntryColumn(CSQLGrammarParser& parser, uint32_t entry);

// Inflates a gzip file (or returns a plain one unchanged).
std::string Inflate(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& path);

} // namespace vqparser::testing
