// Operations for the application languages: COBOL embedded SQL and source
// format, host variables and parameters, COBOL metadata, Progress 4GL,
// table definitions from DDL scripts, Delphi and Pascal, VB, C#,
// JavaScript and report files.
//
// An operation not written yet throws NotBuiltYet; its binding reports that
// as an XPath error instead of answering for it.
#include "extensions/Extensions.h"

namespace xsltwrap {

Vqe::U8CString Extensions::AddScriptToTable(int, int) { throw NotBuiltYet("AddScriptToTable"); }
Vqe::U8CString Extensions::EscapeProgressNonAsciiSymbols(const Vqe::U8CString&) { throw NotBuiltYet("EscapeProgressNonAsciiSymbols"); }
Vqe::U8CString Extensions::FormatCOBOLSQL(const Vqe::U8CString&, double) { throw NotBuiltYet("FormatCOBOLSQL"); }
Vqe::U8CString Extensions::FormatQueryStringCS(const Vqe::U8CString&) { throw NotBuiltYet("FormatQueryStringCS"); }
Vqe::U8CString Extensions::FormatStringFromCPPtoCS(const Vqe::U8CString&) { throw NotBuiltYet("FormatStringFromCPPtoCS"); }
Vqe::U8CString Extensions::FrxExtractPropertyValue(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("FrxExtractPropertyValue"); }
Vqe::U8CString Extensions::GetConvertedVBPart(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetConvertedVBPart"); }
Vqe::U8CString Extensions::GetPasScriptWithoutDirectives(const Vqe::U8CString&) { throw NotBuiltYet("GetPasScriptWithoutDirectives"); }
Vqe::U8CString Extensions::GetSizeOfCobolDatatype(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetSizeOfCobolDatatype"); }
int16_t Extensions::IsProgressTransactionLine(int) { throw NotBuiltYet("IsProgressTransactionLine"); }
Vqe::U8CString Extensions::NormalizeJSFileName(const Vqe::U8CString&) { throw NotBuiltYet("NormalizeJSFileName"); }
Vqe::U8CString Extensions::Ora2CSNameConvert(const Vqe::U8CString&, bool) { throw NotBuiltYet("Ora2CSNameConvert"); }
Vqe::U8CString Extensions::ParseDelphiFormatStr(const Vqe::U8CString&) { throw NotBuiltYet("ParseDelphiFormatStr"); }
Vqe::XmlNode Extensions::ParseDelphiTSpaces(const Vqe::U8CString&) { throw NotBuiltYet("ParseDelphiTSpaces"); }
Vqe::U8CString Extensions::ProcessCOBOLAnsiScript(const Vqe::U8CString&) { throw NotBuiltYet("ProcessCOBOLAnsiScript"); }
Vqe::U8CString Extensions::ProcessProgress4GLScript(const Vqe::U8CString&) { throw NotBuiltYet("ProcessProgress4GLScript"); }
Vqe::U8CString Extensions::ProcessTablesDDL() { throw NotBuiltYet("ProcessTablesDDL"); }
Vqe::U8CString Extensions::ReplaceCOBOLParameters(const Vqe::U8CString&) { throw NotBuiltYet("ReplaceCOBOLParameters"); }
Vqe::U8CString Extensions::ReplaceORACLEParameters(const Vqe::U8CString&) { throw NotBuiltYet("ReplaceORACLEParameters"); }
Vqe::U8CString Extensions::ReplacePlaceholders(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ReplacePlaceholders"); }
Vqe::U8CString Extensions::ReplaceVBCodeblocks(const Vqe::U8CString&) { throw NotBuiltYet("ReplaceVBCodeblocks"); }
Vqe::U8CString Extensions::ReplaceXMLParameters(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ReplaceXMLParameters"); }
Vqe::U8CString Extensions::WrappCOBOLComments(const Vqe::U8CString&) { throw NotBuiltYet("WrappCOBOLComments"); }

} // namespace xsltwrap
