// Driver operations whose own parts of the converter are not built yet.
// Each says so by throwing instead of answering something plausible; the
// part that builds an operation removes it from this file.
#include "driver/Morvane.h"

#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void NotBuiltYet(const char* operation)
{
    throw std::logic_error(std::string("Morvane::") + operation + " is not built yet");
}

} // namespace

// Export naming and column types.
Vqe::U8CString Morvane::GetOutTableName(std::shared_ptr<IVQDBObjectInfo>, bool, bool) const
{
    NotBuiltYet("GetOutTableName");
}
Vqe::U8CString Morvane::GetTableColumnType(const char*, std::shared_ptr<IColumnDescription>)
{
    NotBuiltYet("GetTableColumnType");
}
void Morvane::SetUDTColumnType(std::shared_ptr<IColumnDescription>) { NotBuiltYet("SetUDTColumnType"); }
bool Morvane::IsDefaultTargetDataTypeMapping(std::shared_ptr<IColumnDescription>)
{
    NotBuiltYet("IsDefaultTargetDataTypeMapping");
}
Vqe::U8CString Morvane::GetTargetTableName(std::shared_ptr<IVQDBObjectInfo>, bool) { NotBuiltYet("GetTargetTableName"); }
Vqe::U8CString Morvane::GetTranslatedColName(const char*, const char*) const { NotBuiltYet("GetTranslatedColName"); }
Vqe::U8CString Morvane::GetSQLTableName(Vqe::U8CString, Vqe::U8CString, bool, std::shared_ptr<IVQDBDatabaseInfo2>) const
{
    NotBuiltYet("GetSQLTableName");
}
VQDBObjectInfoListPtr Morvane::CreateTableListFromSelects(Vqe::U8CString) { NotBuiltYet("CreateTableListFromSelects"); }
VQDBObjectInfoList Morvane::SortTableListByDepend(VQDBObjectInfoList) { NotBuiltYet("SortTableListByDepend"); }
VQDBObjectInfoList Morvane::CreateTableObjectList(std::shared_ptr<IVQDBTableInfo>) { NotBuiltYet("CreateTableObjectList"); }
Vqe::U8CString Morvane::GetTableSizeQuery(const Vqe::U8CString&, const Vqe::U8CString&) { NotBuiltYet("GetTableSizeQuery"); }

// Conversion passes, script translation and per-table callbacks.

// Object reading and conversion.
int Morvane::InitTransformHelper(unsigned, std::shared_ptr<xsltwrap::XMLTransform>&)
{
    NotBuiltYet("InitTransformHelper");
}

// Reports.
Vqe::U8CString Morvane::GetReportPath(const Vqe::U8CString&) { NotBuiltYet("GetReportPath"); }
Vqe::U8CString Morvane::GetTranslatorReportXML() { NotBuiltYet("GetTranslatorReportXML"); }
Vqe::U8CString Morvane::GetObjectReport(const Vqe::U8CString&) { NotBuiltYet("GetObjectReport"); }
Vqe::U8CString Morvane::GetHtmlReport(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&)
{
    NotBuiltYet("GetHtmlReport");
}
int Morvane::RunConversionSteps() { NotBuiltYet("RunConversionSteps"); }
