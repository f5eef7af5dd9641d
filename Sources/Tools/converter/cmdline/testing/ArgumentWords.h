// A test's command line cut into the arguments a shell passes: at blanks
// outside double quotes, the quotes kept as the converter's parser reads
// them. The words and the vector live as long as the object, as a
// program's argv does.
#pragma once

#include <string>
#include <vector>

namespace morvane::testing {

class ArgumentWords {
public:
    explicit ArgumentWords(const std::string& line, const char* program = "Morvane")
    {
        m_words.emplace_back(program);
        std::string word;
        bool quoted = false, any = false;
        for (char c : line) {
            if (c == '"')
                quoted = !quoted;
            if (c == ' ' && !quoted) {
                if (any)
                    m_words.push_back(word);
                word.clear();
                any = false;
                continue;
            }
            word += c;
            any = true;
        }
        if (any)
            m_words.push_back(word);
        for (std::string& w : m_words)
            m_argv.push_back(w.data());
        m_argv.push_back(nullptr);
    }
    ArgumentWords(const ArgumentWords&) = delete;
    ArgumentWords& operator=(const ArgumentWords&) = delete;

    int argc() const { return static_cast<int>(m_words.size()); }
    char** argv() { return m_argv.data(); }

private:
    std::vector<std::string> m_words;
    std::vector<char*> m_argv;
};

} // namespace morvane::testing
