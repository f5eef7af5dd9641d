// One run of the C-style macro pass over a source text: loads the source and
// the headers it can reach, obeys the directives, expands macros (in the
// "Replace" function) and writes the result in the layout of the source.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "macro/Token.h"

namespace MacroPreprocessorChecker {

// What the option PREPROCESSOR_FUNCTION asks of the macro pass.
struct Command {
    int32_t function = -1;
};

constexpr int32_t PREP_FUNC_APPEND = 0;
constexpr int32_t PREP_FUNC_APPEND_REPLACE = 1;
constexpr int32_t PREP_FUNC_REPLACE = 2;

struct DefaultPresetValues {
    std::list<std::string> defines;
    std::set<std::string> undefined;
    std::list<std::string> includePaths;
    std::list<std::string> includes;
};

using UndefinedReport = std::shared_ptr<std::map<std::string, std::string>>;

class Checker {
public:
    // Runs the macro pass over `text`. On success `result` is replaced by the
    // preprocessed text; in every case the run's error text is appended to
    // `errors`. Never throws.
    static bool PreprocessFile(const std::string& fileName, const std::string& text, std::string& result,
                               const Command& command, const DefaultPresetValues& presets, std::string& errors,
                               UndefinedReport undefinedReport);

    Checker(const std::string& fileName, const std::string& text, const DefaultPresetValues& presets);
    virtual ~Checker();

    bool LoadSourceFile();
    bool LoadOtherFiles();
    bool RunCommand(const Command& command, UndefinedReport undefinedReport);
    bool CheckErrorResult();
    std::string GetErrors() const { return errorText; }
    void SaveResult(std::string& result) const;

    std::string sourceFileName;
    DefaultPresetValues presets;
    std::string sourceText;
    std::shared_ptr<internal::TokenList> sourceTokens;
    std::vector<std::string> files;
    std::map<std::string, std::shared_ptr<internal::TokenList>> loadedFiles;
    std::shared_ptr<internal::TokenList> output;
    internal::OutputList outputList;
    std::string errorText;

private:
    void AddAllTokensCurrLine(const internal::Token* tok, bool add);
};

}  // namespace MacroPreprocessorChecker
