// Operations on script text: strings, numbers and characters, XML escaping,
// dates and random values, regular expressions and delimited strings, the
// context-backed text functions, comment syntax, concatenated literals,
// comment extraction, script formatting, version comments and labels.
//
// An operation not written yet throws NotBuiltYet; its binding reports that
// as an XPath error instead of answering for it.
#include "extensions/Extensions.h"

#include "texthelpers/TextFileHelpers.h"

namespace xsltwrap {

// Unicode simple case mapping, no Turkish dotted I.
Vqe::U8CString Extensions::MakeUpper(const Vqe::U8CString& text)
{
    Vqe::U8CString upper = text;
    upper.MakeUpper();
    return upper;
}

Vqe::U8CString Extensions::EscapeXML(const Vqe::U8CString& text) { return VQDBEscapeXML(text.c_str()); }

// The older name of EscapeXML, kept for the rule sets that call it.
Vqe::U8CString Extensions::StrEscapeXML(const Vqe::U8CString& text) { return EscapeXML(text); }

double Extensions::abs(double) { throw NotBuiltYet("abs"); }
Vqe::U8CString Extensions::AfterFormatingSQL(const Vqe::U8CString&) { throw NotBuiltYet("AfterFormatingSQL"); }
Vqe::U8CString Extensions::Ascii2Str(double) { throw NotBuiltYet("Ascii2Str"); }
double Extensions::CntSubStrInStr(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("CntSubStrInStr"); }
Vqe::U8CString Extensions::CommentSing2Mult(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("CommentSing2Mult"); }
int16_t Extensions::Compare(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("Compare"); }
Vqe::U8CString Extensions::ConvertComment(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ConvertComment"); }
Vqe::U8CString Extensions::ConvertCommentNested(const Vqe::U8CString&) { throw NotBuiltYet("ConvertCommentNested"); }
Vqe::U8CString Extensions::ConvertDecimalNumToNewBase(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ConvertDecimalNumToNewBase"); }
Vqe::U8CString Extensions::ConvertHexNumToChar(const Vqe::U8CString&) { throw NotBuiltYet("ConvertHexNumToChar"); }
double Extensions::ConvertNumToDecimalBase(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ConvertNumToDecimalBase"); }
Vqe::U8CString Extensions::ConvertSingleComment(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ConvertSingleComment"); }
Vqe::U8CString Extensions::DeleteChar(const Vqe::U8CString&) { throw NotBuiltYet("DeleteChar"); }
double Extensions::Find(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("Find"); }
Vqe::U8CString Extensions::FindCommon(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("FindCommon"); }
Vqe::U8CString Extensions::FormatIndent(const Vqe::U8CString&, int) { throw NotBuiltYet("FormatIndent"); }
Vqe::U8CString Extensions::FormatingSQL(double, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("FormatingSQL"); }
Vqe::U8CString Extensions::FormatTargetScript(const Vqe::U8CString&) { throw NotBuiltYet("FormatTargetScript"); }
Vqe::U8CString Extensions::GenGuid() { throw NotBuiltYet("GenGuid"); }
Vqe::U8CString Extensions::GetComments(const Vqe::U8CString&) { throw NotBuiltYet("GetComments"); }
Vqe::U8CString Extensions::GetConvertStrNum(const Vqe::U8CString&) { throw NotBuiltYet("GetConvertStrNum"); }
Vqe::U8CString Extensions::GetCurrentDatetime() { throw NotBuiltYet("GetCurrentDatetime"); }
Vqe::U8CString Extensions::GetDateStr() { throw NotBuiltYet("GetDateStr"); }
double Extensions::GetDiffDate(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetDiffDate"); }
Vqe::U8CString Extensions::GetFormattedDatetime(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetFormattedDatetime"); }
Vqe::U8CString Extensions::GetPrecSpace(const Vqe::U8CString&) { throw NotBuiltYet("GetPrecSpace"); }
double Extensions::GetRandomValue(double, bool) { throw NotBuiltYet("GetRandomValue"); }
Vqe::U8CString Extensions::GetSpace(double, double) { throw NotBuiltYet("GetSpace"); }
Vqe::U8CString Extensions::HexToBin(const Vqe::U8CString&) { throw NotBuiltYet("HexToBin"); }
Vqe::U8CString Extensions::HexToInt(const Vqe::U8CString&) { throw NotBuiltYet("HexToInt"); }
uint64_t Extensions::HexToNumber(const Vqe::U8CString&) { throw NotBuiltYet("HexToNumber"); }
Vqe::U8CString Extensions::IncCounter(const Vqe::U8CString&) { throw NotBuiltYet("IncCounter"); }
Vqe::U8CString Extensions::InsertSpaces(double) { throw NotBuiltYet("InsertSpaces"); }
Vqe::U8CString Extensions::IntToHex(const Vqe::U8CString&) { throw NotBuiltYet("IntToHex"); }
double Extensions::IsComments(const Vqe::U8CString&) { throw NotBuiltYet("IsComments"); }
double Extensions::IsEOL(const Vqe::U8CString&) { throw NotBuiltYet("IsEOL"); }
double Extensions::IsNumber(const Vqe::U8CString&) { throw NotBuiltYet("IsNumber"); }
Vqe::XmlNode Extensions::Locate(Vqe::XmlNodeSet, const Vqe::U8CString&, int) { throw NotBuiltYet("Locate"); }
Vqe::U8CString Extensions::MakeLower(const Vqe::U8CString&) { throw NotBuiltYet("MakeLower"); }
Vqe::U8CString Extensions::MakeLowerUppers(const Vqe::U8CString&) { throw NotBuiltYet("MakeLowerUppers"); }
Vqe::U8CString Extensions::MakeUniqueLabel(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("MakeUniqueLabel"); }
Vqe::U8CString Extensions::NormalizeSpaces(const Vqe::U8CString&) { throw NotBuiltYet("NormalizeSpaces"); }
Vqe::XmlNode Extensions::ParseCppComments(const Vqe::U8CString&) { throw NotBuiltYet("ParseCppComments"); }
Vqe::XmlNode Extensions::ParseDelimitedString(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ParseDelimitedString"); }
double Extensions::PowerOfNum(double, double) { throw NotBuiltYet("PowerOfNum"); }
bool Extensions::RegexMatch(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("RegexMatch"); }
Vqe::XmlNode Extensions::RegExp2Nodeset(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("RegExp2Nodeset"); }
bool Extensions::RegExpTest(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("RegExpTest"); }
Vqe::U8CString Extensions::RegexReplace(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("RegexReplace"); }
Vqe::U8CString Extensions::RemoveSpaces(const Vqe::U8CString&) { throw NotBuiltYet("RemoveSpaces"); }
Vqe::U8CString Extensions::RemoveStringQuotes(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("RemoveStringQuotes"); }
Vqe::U8CString Extensions::Replace(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("Replace"); }
Vqe::U8CString Extensions::ReplaceStr(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, double) { throw NotBuiltYet("ReplaceStr"); }
Vqe::U8CString Extensions::SetConcat(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("SetConcat"); }
Vqe::U8CString Extensions::SetPrecSpace(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("SetPrecSpace"); }
Vqe::U8CString Extensions::StrDeescapeXML(const Vqe::U8CString&) { throw NotBuiltYet("StrDeescapeXML"); }
Vqe::U8CString Extensions::StrTrimFn(const Vqe::U8CString&) { throw NotBuiltYet("StrTrimFn"); }
Vqe::U8CString Extensions::StrTrimLeft(const Vqe::U8CString&) { throw NotBuiltYet("StrTrimLeft"); }
Vqe::U8CString Extensions::StrTrimLeftStr(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("StrTrimLeftStr"); }
Vqe::U8CString Extensions::StrTrimRight(const Vqe::U8CString&) { throw NotBuiltYet("StrTrimRight"); }
Vqe::U8CString Extensions::StrTrimRightStr(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("StrTrimRightStr"); }
Vqe::U8CString Extensions::SubStrLast(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("SubStrLast"); }
double Extensions::TestFuncLen(const Vqe::U8CString&) { throw NotBuiltYet("TestFuncLen"); }
Vqe::U8CString Extensions::Trim(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("Trim"); }
Vqe::U8CString Extensions::Unicode2Str(double) { throw NotBuiltYet("Unicode2Str"); }
Vqe::U8CString Extensions::UTF8ToUnicodeCP(const Vqe::U8CString&) { throw NotBuiltYet("UTF8ToUnicodeCP"); }

} // namespace xsltwrap
