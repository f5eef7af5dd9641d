// Rewrites embedded SQL for C written in the short dollar-sign notation
// ('$select ...', '$int count;', host variables as '$name') into the EXEC SQL
// notation that the macro pass and the SQL parser understand.
#pragma once

#include <cstdint>
#include <cstddef>
#include <list>
#include <string>

struct smatch_st {
    std::string str;
    int64_t position = 0;
    int64_t length = 0;
};

namespace esql {
// The pieces of `text` between separators; an empty text gives none, and
// nothing follows a trailing separator.
std::list<std::string> split(const std::string& text, char separator);
}  // namespace esql

class ESQLPreprocessor {
public:
    ESQLPreprocessor();
    ~ESQLPreprocessor();

    // True when `output` now holds the rewritten source; false (output
    // untouched) when the text holds no dollar sign or a pattern failed.
    bool CheckESQL(std::string text, std::string& output);
    std::string WrapVarDeclaration(std::string text);
    // All matches left to right. A pattern that does not compile or a match
    // beyond the engine's limits ends the walk with what was found so far.
    std::list<smatch_st> RegexSearch_st(std::string text, std::string pattern, bool caseInsensitive);
    bool CheckComment(int64_t position) const;

    std::string lineEnd = "\r\n";
    std::list<smatch_st> blockComments;
    std::list<smatch_st> lineComments;
    std::string userTypes;
    std::string typeWords;
    std::string typedefPattern;
    std::string typedefStructPattern;
    std::string declarationPattern;
    std::string declarationBracesPattern;
    std::string declarationLinePattern;
    std::string blockCommentPattern;
    std::string lineCommentPattern;
    std::string beginDeclareMarker;
    std::string endDeclareMarker;

private:
    void recordComments(const std::string& text);
    void shiftComments(const std::string& text, std::size_t pos, int64_t delta);
};
