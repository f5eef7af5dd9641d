// Operations on conversion variables and files: plain and XML variables,
// saved nodes, script file output, statistics, parsing functions, source
// file look-up and reading, XML data files, the working folder and the
// converted file names.
//
// An operation not written yet throws NotBuiltYet; its binding reports that
// as an XPath error instead of answering for it.
#include "extensions/Extensions.h"

namespace xsltwrap {

double Extensions::ClearAllVariables() { throw NotBuiltYet("ClearAllVariables"); }
double Extensions::ClearAllXMLVariables() { throw NotBuiltYet("ClearAllXMLVariables"); }
Vqe::U8CString Extensions::ClearGlobalVariable(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ClearGlobalVariable"); }
Vqe::U8CString Extensions::ClearVariable(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ClearVariable"); }
Vqe::U8CString Extensions::ClearVariableXML(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ClearVariableXML"); }
Vqe::U8CString Extensions::CopyVariables(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, bool, const Vqe::U8CString&) { throw NotBuiltYet("CopyVariables"); }
double Extensions::CreateScriptObject(const Vqe::U8CString&) { throw NotBuiltYet("CreateScriptObject"); }
Vqe::U8CString Extensions::ExtractStatistics(const Vqe::U8CString&) { throw NotBuiltYet("ExtractStatistics"); }
Vqe::U8CString Extensions::GetAbsPathStr(const Vqe::U8CString&) { throw NotBuiltYet("GetAbsPathStr"); }
Vqe::U8CString Extensions::GetConvertingFileName(const Vqe::U8CString&) { throw NotBuiltYet("GetConvertingFileName"); }
Vqe::U8CString Extensions::GetDatFile(const Vqe::U8CString&) { throw NotBuiltYet("GetDatFile"); }
Vqe::U8CString Extensions::GetFileContent(const Vqe::U8CString&) { throw NotBuiltYet("GetFileContent"); }
Vqe::U8CString Extensions::GetFileExtension(const Vqe::U8CString&) { throw NotBuiltYet("GetFileExtension"); }
Vqe::U8CString Extensions::GetFileFromStr(const Vqe::U8CString&) { throw NotBuiltYet("GetFileFromStr"); }
Vqe::U8CString Extensions::GetGlobalVariable(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetGlobalVariable"); }
Vqe::U8CString Extensions::GetGlobalVariableByRegExp(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetGlobalVariableByRegExp"); }
Vqe::XmlNodeSet Extensions::GetGlobalXMLVariable(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetGlobalXMLVariable"); }
Vqe::XmlNodeSet Extensions::GetGlobalXMLVariableExt(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetGlobalXMLVariableExt"); }
Vqe::U8CString Extensions::GetPathFromStr(const Vqe::U8CString&) { throw NotBuiltYet("GetPathFromStr"); }
Vqe::U8CString Extensions::GetRealFileName(const Vqe::U8CString&) { throw NotBuiltYet("GetRealFileName"); }
Vqe::U8CString Extensions::GetVariable(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetVariable"); }
Vqe::XmlNodeSet Extensions::GetVariableXML(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetVariableXML"); }
Vqe::XmlNodeSet Extensions::GetVariableXMLExt(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetVariableXMLExt"); }
Vqe::XmlNode Extensions::GetXMLFile(const Vqe::U8CString&) { throw NotBuiltYet("GetXMLFile"); }
Vqe::XmlNode Extensions::GetXMLFileEx(const Vqe::U8CString&) { throw NotBuiltYet("GetXMLFileEx"); }
Vqe::U8CString Extensions::GraphBuilder_CollectString(const Vqe::U8CString&, Vqe::XmlNodeSet) { throw NotBuiltYet("GraphBuilder_CollectString"); }
double Extensions::GraphBuilder_Count() { throw NotBuiltYet("GraphBuilder_Count"); }
Vqe::U8CString Extensions::GraphBuilder_PatternIsNotCalled(const Vqe::U8CString&) { throw NotBuiltYet("GraphBuilder_PatternIsNotCalled"); }
bool Extensions::IsFileExists(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("IsFileExists"); }
Vqe::XmlNode Extensions::ParseNamedObject(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ParseNamedObject"); }
Vqe::XmlNode Extensions::ParseNamedObjectExt(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ParseNamedObjectExt"); }
Vqe::XmlNode Extensions::ParseNamedObjectExt2(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ParseNamedObjectExt2"); }
Vqe::XmlNode Extensions::ParseObject(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ParseObject"); }
Vqe::XmlNode Extensions::ParseObjectToFile(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ParseObjectToFile"); }
Vqe::U8CString Extensions::PreprocessFile(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("PreprocessFile"); }
double Extensions::RemoveFile(const Vqe::U8CString&) { throw NotBuiltYet("RemoveFile"); }
double Extensions::ResetVariableMap() { throw NotBuiltYet("ResetVariableMap"); }
Vqe::XmlNode Extensions::RestoreNode(int) { throw NotBuiltYet("RestoreNode"); }
Vqe::XmlNode Extensions::Save_Node(Vqe::XmlNodeSet) { throw NotBuiltYet("Save_Node"); }
void Extensions::SaveNode(Vqe::XmlNodeSet, int) { throw NotBuiltYet("SaveNode"); }
Vqe::U8CString Extensions::SetGlobalVariable(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("SetGlobalVariable"); }
Vqe::U8CString Extensions::SetGlobalXMLVariable(const Vqe::U8CString&, Vqe::XmlNodeSet, const Vqe::U8CString&) { throw NotBuiltYet("SetGlobalXMLVariable"); }
Vqe::U8CString Extensions::SetGlobalXMLVariableExt(const Vqe::U8CString&, Vqe::XmlNodeSet, const Vqe::U8CString&) { throw NotBuiltYet("SetGlobalXMLVariableExt"); }
Vqe::U8CString Extensions::SetVariable(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("SetVariable"); }
Vqe::U8CString Extensions::SetVariableXML(const Vqe::U8CString&, Vqe::XmlNodeSet, const Vqe::U8CString&) { throw NotBuiltYet("SetVariableXML"); }
Vqe::U8CString Extensions::SetVariableXMLExt(const Vqe::U8CString&, Vqe::XmlNodeSet, const Vqe::U8CString&) { throw NotBuiltYet("SetVariableXMLExt"); }
Vqe::U8CString Extensions::SetXml(Vqe::XmlNodeSet, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("SetXml"); }
Vqe::U8CString Extensions::WriteHexStrToFile(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("WriteHexStrToFile"); }
Vqe::U8CString Extensions::WriteText2File(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("WriteText2File"); }
Vqe::U8CString Extensions::WriteXml2File(Vqe::XmlNodeSet, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("WriteXml2File"); }
Vqe::U8CString Extensions::WriteXmlFile(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("WriteXmlFile"); }
Vqe::U8CString Extensions::Xml2String(Vqe::XmlNodeSet) { throw NotBuiltYet("Xml2String"); }

} // namespace xsltwrap
