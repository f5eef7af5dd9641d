#include "sqlcheck/BasicSqlCheck.h"

#include "runtime/rules/PcreRegex.h"

#include <cstring>

namespace {

// Word boundaries are ASCII ones: PCRE's default tables count only ASCII
// letters, digits and "_" as word characters, so every byte of a non-ASCII
// character is a boundary, as the check intends.
const Vqe::Rules::PcreRegex kKeywords(
    "(?i)\\bSELECT\\b|\\bFROM\\b|\\bINSERT\\b|\\bADD\\b|\\bDROP\\b|\\bCHECK\\b|\\bCASE\\b|\\bAND\\b|\\bJOIN\\b|"
    "\\bCREATE\\b|\\bDATABASE\\b|\\bDELETE\\b|\\bSET\\b|\\bLIKE\\b|\\bOR\\b|\\bUPDATE\\b|\\bVALUES\\b|\\bUNIQUE\\b|"
    "\\bWHERE\\b");

} // namespace

bool BasicSqlCheck::CheckHasKeywords(std::string_view text) { return kKeywords.Matches(text); }

bool BasicSqlCheck::CheckHasKeywords(const Vqe::U8CString& text)
{
    return CheckHasKeywords(std::string_view(text.c_str(), std::strlen(text.c_str())));
}

bool BasicSqlCheck::CheckHasKeywordsStdString(const std::string& text) { return CheckHasKeywords(std::string_view(text)); }
