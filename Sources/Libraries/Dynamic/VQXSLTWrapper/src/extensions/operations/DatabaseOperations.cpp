// Operations of the database side of a conversion: the extension object and
// its context, the object cache and object files, the source and target
// database information, options and attributes of databases, objects,
// tables and columns, the live source connection with its queries, object
// bodies, trigger and routine details, privileges, partitions and synonyms,
// column and catalogue look-ups; and the parsing of XML text into a node.
//
// An operation not written yet throws NotBuiltYet; its binding reports that
// as an XPath error instead of answering for it.
#include "extensions/Extensions.h"

namespace xsltwrap {

Vqe::U8CString Extensions::AddAtribute(double, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("AddAtribute"); }
Vqe::U8CString Extensions::AddObjectsToCache(int) { throw NotBuiltYet("AddObjectsToCache"); }
Vqe::U8CString Extensions::AddToCache(double, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("AddToCache"); }
bool Extensions::CheckObject(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("CheckObject"); }
Vqe::U8CString Extensions::Connect(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("Connect"); }
double Extensions::CreateObject(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("CreateObject"); }
Vqe::XmlNode Extensions::ExecuteQuery(const Vqe::U8CString&) { throw NotBuiltYet("ExecuteQuery"); }
Vqe::XmlNode Extensions::ExecuteQueryEx(const Vqe::U8CString&) { throw NotBuiltYet("ExecuteQueryEx"); }
Vqe::U8CString Extensions::GetAtribute(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetAtribute"); }
Vqe::XmlNode Extensions::GetCobolTableColumns(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetCobolTableColumns"); }
Vqe::U8CString Extensions::GetColumnOption(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetColumnOption"); }
Vqe::U8CString Extensions::GetColumnParamValue(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetColumnParamValue"); }
Vqe::U8CString Extensions::GetDatabaseName() { throw NotBuiltYet("GetDatabaseName"); }
Vqe::U8CString Extensions::GetDatabaseParamValue(const Vqe::U8CString&) { throw NotBuiltYet("GetDatabaseParamValue"); }
Vqe::XmlNode Extensions::GetDatabaseXml() { throw NotBuiltYet("GetDatabaseXml"); }
Vqe::U8CString Extensions::GetDestDatabase() { throw NotBuiltYet("GetDestDatabase"); }
Vqe::U8CString Extensions::GetDestDatabaseFull() { throw NotBuiltYet("GetDestDatabaseFull"); }
Vqe::U8CString Extensions::GetIdentityMaxColumnValue(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetIdentityMaxColumnValue"); }
Vqe::U8CString Extensions::GetObjectBody(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetObjectBody"); }
Vqe::U8CString Extensions::GetObjectBodyFromDB(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetObjectBodyFromDB"); }
Vqe::U8CString Extensions::GetObjectDateStr(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetObjectDateStr"); }
double Extensions::GetObjectFromCache(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetObjectFromCache"); }
Vqe::U8CString Extensions::GetObjectLevelPrivileges(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetObjectLevelPrivileges"); }
Vqe::U8CString Extensions::GetObjectParamValue(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetObjectParamValue"); }
Vqe::U8CString Extensions::getODBCInfo(double, double) { throw NotBuiltYet("getODBCInfo"); }
double Extensions::getODBCInfoCount() { throw NotBuiltYet("getODBCInfoCount"); }
Vqe::U8CString Extensions::GetOption(double, const Vqe::U8CString&) { throw NotBuiltYet("GetOption"); }
Vqe::U8CString Extensions::GetOraDirectory(const Vqe::U8CString&) { throw NotBuiltYet("GetOraDirectory"); }
Vqe::XmlNode Extensions::GetPartitionInfo(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetPartitionInfo"); }
Vqe::XmlNode Extensions::GetProcedureOutParams(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetProcedureOutParams"); }
Vqe::XmlNode Extensions::GetProcedureParamType(const Vqe::U8CString&) { throw NotBuiltYet("GetProcedureParamType"); }
Vqe::XmlNode Extensions::GetProcedureParamTypeEx(const Vqe::U8CString&) { throw NotBuiltYet("GetProcedureParamTypeEx"); }
Vqe::U8CString Extensions::GetQuery(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetQuery"); }
Vqe::U8CString Extensions::GetSourceDatabase() { throw NotBuiltYet("GetSourceDatabase"); }
Vqe::U8CString Extensions::GetSourceDatabaseFull() { throw NotBuiltYet("GetSourceDatabaseFull"); }
double Extensions::GetSourceDatabaseMajorVersion() { throw NotBuiltYet("GetSourceDatabaseMajorVersion"); }
double Extensions::GetSourceDatabaseMinorVersion() { throw NotBuiltYet("GetSourceDatabaseMinorVersion"); }
double Extensions::GetSourceDatabaseSubMinorVersion() { throw NotBuiltYet("GetSourceDatabaseSubMinorVersion"); }
double Extensions::GetSourceDatabaseSubType() { throw NotBuiltYet("GetSourceDatabaseSubType"); }
Vqe::U8CString Extensions::GetSourceObjectBody(const Vqe::U8CString&) { throw NotBuiltYet("GetSourceObjectBody"); }
Vqe::U8CString Extensions::GetSourceSchema() { throw NotBuiltYet("GetSourceSchema"); }
Vqe::U8CString Extensions::GetStatementDelimiter() { throw NotBuiltYet("GetStatementDelimiter"); }
Vqe::U8CString Extensions::GetTableColumnType(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetTableColumnType"); }
Vqe::U8CString Extensions::GetTableOption(int, const Vqe::U8CString&) { throw NotBuiltYet("GetTableOption"); }
Vqe::U8CString Extensions::GetTableParamValue(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetTableParamValue"); }
Vqe::U8CString Extensions::GetTableSpace(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetTableSpace"); }
double Extensions::GetTargetDatabaseMajorVersion() { throw NotBuiltYet("GetTargetDatabaseMajorVersion"); }
double Extensions::GetTargetDatabaseMinorVersion() { throw NotBuiltYet("GetTargetDatabaseMinorVersion"); }
double Extensions::GetTargetDatabaseSubMinorVersion() { throw NotBuiltYet("GetTargetDatabaseSubMinorVersion"); }
double Extensions::GetTargetDatabaseSubType() { throw NotBuiltYet("GetTargetDatabaseSubType"); }
Vqe::U8CString Extensions::GetTargetIdentifierCase() { throw NotBuiltYet("GetTargetIdentifierCase"); }
Vqe::XmlNode Extensions::GetTriggerNameList(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetTriggerNameList"); }
Vqe::XmlNode Extensions::GetUndefsValuesList() { throw NotBuiltYet("GetUndefsValuesList"); }
bool Extensions::IfCommentObject(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("IfCommentObject"); }
int Extensions::InitOptionModel(const Vqe::U8CString&) { throw NotBuiltYet("InitOptionModel"); }
Vqe::U8CString Extensions::InitOptions(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("InitOptions"); }
bool Extensions::IsLastSelectedObject() { throw NotBuiltYet("IsLastSelectedObject"); }
Vqe::U8CString Extensions::IsMixedSearchMode() { throw NotBuiltYet("IsMixedSearchMode"); }
Vqe::XmlNode Extensions::nodeset(const Vqe::U8CString&) { throw NotBuiltYet("nodeset"); }
Vqe::XmlNode Extensions::ParseConnectionString(const Vqe::U8CString&) { throw NotBuiltYet("ParseConnectionString"); }
Vqe::U8CString Extensions::SetColumnOption(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("SetColumnOption"); }
Vqe::U8CString Extensions::SetColumnParamValue(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("SetColumnParamValue"); }
Vqe::U8CString Extensions::SetDatabaseParamValue(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("SetDatabaseParamValue"); }
Vqe::U8CString Extensions::SetDirtyObject(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, bool) { throw NotBuiltYet("SetDirtyObject"); }
Vqe::U8CString Extensions::SetDirtyTableData(const Vqe::U8CString&, const Vqe::U8CString&, bool) { throw NotBuiltYet("SetDirtyTableData"); }
Vqe::U8CString Extensions::SetDirtyTableDDL(const Vqe::U8CString&, const Vqe::U8CString&, bool) { throw NotBuiltYet("SetDirtyTableDDL"); }
Vqe::U8CString Extensions::SetDirtyTableShell(const Vqe::U8CString&, const Vqe::U8CString&, bool) { throw NotBuiltYet("SetDirtyTableShell"); }
Vqe::U8CString Extensions::SetObjectParamValue(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("SetObjectParamValue"); }
Vqe::U8CString Extensions::SetOption(double, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("SetOption"); }
int Extensions::SetOutputNames(const Vqe::U8CString&) { throw NotBuiltYet("SetOutputNames"); }
bool Extensions::SetTableOption(int, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("SetTableOption"); }
Vqe::U8CString Extensions::SetTableParamValue(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("SetTableParamValue"); }
int Extensions::UpdateDestDatabaseFull() { throw NotBuiltYet("UpdateDestDatabaseFull"); }
int Extensions::UpdateSourceDatabaseFull() { throw NotBuiltYet("UpdateSourceDatabaseFull"); }

} // namespace xsltwrap
