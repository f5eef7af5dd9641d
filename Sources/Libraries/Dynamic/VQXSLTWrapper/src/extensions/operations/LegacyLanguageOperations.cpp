// Operations for the application languages: COBOL embedded SQL and source
// format, host variables and parameters, COBOL metadata, Progress 4GL,
// table definitions from DDL scripts, Delphi and Pascal, VB, C#,
// JavaScript and report files.
//
// An operation not written yet throws NotBuiltYet; its binding reports that
// as an XPath error instead of answering for it.
#include "extensions/Extensions.h"

#include "access/CVQDBOptionWrapper.h"
#include "extensions/operations/database/DatabaseAccess.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "lists/VQDBList.h"

namespace xsltwrap {

// Hangs a script object of the source model under a table: it joins the
// table's list of plain objects (kind 29) and names the table its "Parent".
// The session's cache keeps a reading of each list it is given, so the list
// with the script is stored again under the table.
Vqe::U8CString Extensions::AddScriptToTable(int tableId, int scriptId)
{
    const std::shared_ptr<IVQDBObjectInfo> table = database::ObjectById(m_context, tableId);
    const std::shared_ptr<IVQDBObjectInfo> script = database::ObjectById(m_context, scriptId);
    if (!table || !script)
        return Vqe::U8CString();
    const std::shared_ptr<IVQDBTableInfo> tableInfo = table->cast<IVQDBTableInfo>();
    if (!tableInfo)
        return Vqe::U8CString();
    std::shared_ptr<VQDBObjectList> children;
    if (tableInfo->get_Objects(29, children, nullptr) < 0 || !children)
        return Vqe::U8CString();
    auto scripts = std::make_shared<CVQDBUnknownList>();
    children->Reset();
    std::shared_ptr<IVQDBObject> item;
    while (children->get_Next(item) == 0 && item)
        scripts->Add(item);
    scripts->Add(script);
    if (const auto source = database::Source(m_context))
        source->AddObjectsToCache(29, table->get_DatabaseName().c_str(), table->get_SchemaName().c_str(),
                                  table->get_ObjectName().c_str(), scripts);
    CVQDBOptionWrapper::SetParam<std::shared_ptr<IVQDBObjectInfo> >(script, "Parent", table);
    return Vqe::U8CString();
}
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
