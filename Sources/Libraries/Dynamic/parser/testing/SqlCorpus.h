// Generated SQL texts that the test grammar accepts, of any size: the input
// of the parser benchmark and of the check that faster code still builds the
// same trees. The same seed and size give the same bytes on every machine
// (the generator uses no library distribution), so a digest or a golden file
// made from one text stays valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vqparser::testing {

class SqlCorpusGenerator {
public:
    explicit SqlCorpusGenerator(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}

    // Whole statements until the text holds at least `bytes` bytes: selects,
    // inserts, tables made from selects and functions with dollar-quoted
    // bodies, between comments of every kind the grammar skips.
    std::string Text(size_t bytes);

private:
    uint32_t Next();
    uint32_t Below(uint32_t n) { return Next() % n; }
    bool Chance(uint32_t percent) { return Below(100) < percent; }

    void Statement(std::string& out);
    void Select(std::string& out);
    void Keyword(std::string& out, const char* word);
    void Name(std::string& out);
    void Identifier(std::string& out);
    void Condition(std::string& out, int depth);
    void Value(std::string& out, int depth);
    void Gap(std::string& out);

    uint64_t m_state;
};

} // namespace vqparser::testing
