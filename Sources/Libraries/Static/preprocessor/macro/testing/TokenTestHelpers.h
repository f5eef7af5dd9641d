// Small helpers shared by the macro preprocessor's tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "macro/Token.h"

namespace MacroPreprocessorChecker::testing {

// A token list read from a text, with its file table and diagnostics.
struct ReadText {
    explicit ReadText(const std::string& text, const std::string& name = "t.c") : list(&files)
    {
        std::istringstream in(text, std::ios::in | std::ios::binary);
        list.readfile(in, name, &errors, false);
    }
    std::string written() const
    {
        std::ostringstream out;
        list.ToFile(out);
        return out.str();
    }
    // Texts of the significant tokens.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const internal::Token* t = list.front; t; t = t->next) {
            if (!t->SkipWhenNextOrPrev() && !t->text.empty())
                out.push_back(t->text);
        }
        return out;
    }
    std::vector<std::string> files;
    internal::OutputList errors;
    internal::TokenList list;
};

}  // namespace MacroPreprocessorChecker::testing
