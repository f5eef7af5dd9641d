/*
 * Turns the numbers for statuses, error kinds and object types into words, and works out an
 * object's type and conversion status from the object itself. Two status numberings meet here and
 * must not be mixed: in the report model 2 is "Ok" and 3 "Ok(Warning)", while as a conversion
 * status 2 is "Skipped" and 3 "Generated". StatusText and WizardStatusWord take the first,
 * ConversionStatusToString the second, which GetObjectConversionStatus produces.
 */
#include "report/model/ReportStatus.h"

#include "access/CVQDBOptionWrapper.h"
#include "dbms/VQDBObjectTypes.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"

namespace ConversionReport {

const char* StatusText(int status)
{
    switch (status) {
    case STATUS_IN_PROGRESS: return "in progress...";
    case STATUS_OK: return "Ok";
    case STATUS_OK_WARNING: return "Ok(Warning)";
    case STATUS_FAILED: return "Failed";
    case STATUS_DATA_DOWNLOADED: return "Data exported";
    default: return "Not processed";
    }
}

// Success with warnings is folded into "ok", so the wizard cannot tell the two apart by this word.
const char* WizardStatusWord(int status)
{
    switch (status) {
    case STATUS_IN_PROGRESS: return "processing";
    case STATUS_OK:
    case STATUS_OK_WARNING: return "ok";
    case STATUS_FAILED: return "failed";
    case STATUS_DATA_DOWNLOADED: return "stage_1_ok";
    default: return "waiting";
    }
}

const char* ErrorTypeText(int kind)
{
    switch (kind) {
    case CM_CONVERSION_ERROR: return "Conversion";
    case CM_PARSER_ERROR: return "Parser";
    case CM_WARNING: return "Warning";
    case CM_DATABASE_ERROR: return "Database";
    default: return "Conversion";
    }
}

std::string WizardTypeWord(int type)
{
    switch (type) {
    case VQDB_DBO_TABLE: return "TABLE";
    case VQDB_DBO_VIEW: return "VIEW";
    case VQDB_DBO_SYNONYM: return "SYNONYM";
    case VQDB_DBO_SEQUENCE: return "SEQUENCE";
    case VQDB_DBO_STOREDPROCEDURE: return "STORED_PROCEDURE";
    case VQDB_DBO_FUNCTION: return "FUNCTION";
    case VQDB_DBO_TRIGGER: return "TRIGGER";
    case VQDB_DBO_PACKAGE: return "PACKAGE";
    case VQDB_DBO_USERACCOUNT: return "USER_ACCOUNT";
    case VQDB_DBO_DATATYPE:
    case VQDB_DBO_USERDEFINEDTYPE: return "USER_DEFINED_TYPES";
    default: {
        // A negative type, such as the -1 of ObjectTypeOf, is replaced by 0 before the cast, which
        // would otherwise make it a huge unsigned number. The name looked up for it is then
        // dropped in favour of "OBJECT".
        Vqe::U8CString name = VQDB_DBO_TypeToString(static_cast<std::uint64_t>(type < 0 ? 0 : type));
        if (type < 0 || name.IsEmpty())
            return "OBJECT";
        return name.MakeUpper().str();
    }
    }
}

int ObjectTypeOf(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    IVQDBObjectInfo* raw = object.get();
    if (!raw)
        return -1;
    // The first interface that matches decides, so the order of these tests would matter for an
    // object that implements more than one of them.
    if (dynamic_cast<IVQDBTableInfo*>(raw)) return VQDB_DBO_TABLE;
    if (dynamic_cast<IVQDBViewInfo*>(raw)) return VQDB_DBO_VIEW;
    if (dynamic_cast<IVQDBStoredProcedureInfo*>(raw)) return VQDB_DBO_STOREDPROCEDURE;
    if (dynamic_cast<IVQDBFunctionInfo*>(raw)) return VQDB_DBO_FUNCTION;
    if (dynamic_cast<IVQDBTriggerInfo*>(raw)) return VQDB_DBO_TRIGGER;
    if (dynamic_cast<IVQDBSynonymInfo*>(raw)) return VQDB_DBO_SYNONYM;
    if (dynamic_cast<IVQDBPackageInfo*>(raw)) return VQDB_DBO_PACKAGE;
    if (dynamic_cast<IVQDBSequenceInfo*>(raw)) return VQDB_DBO_SEQUENCE;
    if (dynamic_cast<IVQDBUserAccountInfo*>(raw)) return VQDB_DBO_USERACCOUNT;
    if (dynamic_cast<IVQDBUserDefinedTypeInfo*>(raw)) return VQDB_DBO_USERDEFINEDTYPE;
    if (dynamic_cast<IVQDBDataTypeInfo*>(raw)) return VQDB_DBO_DATATYPE;
    if (dynamic_cast<IVQDBMacroInfo*>(raw)) return VQDB_DBO_MACRO;
    if (dynamic_cast<IVQDBExceptionInfo*>(raw)) return VQDB_DBO_EXCEPTION;
    if (dynamic_cast<IVQDBEventInfo*>(raw)) return VQDB_DBO_EVENT;
    return -1;
}

Vqe::U8CString ConversionStatusToString(int status)
{
    switch (status) {
    case 0: return "Ok";
    case 2: return "Skipped";
    case 3: return "Generated";
    default: return "Failed";
    }
}

// The first test that applies wins: an object with "ParserError" set gives 4 even if its
// "ConvertStatus" is 0. A null object gives 1, which reads as "Failed", as does 4.
int GetObjectConversionStatus(const std::shared_ptr<IVQDBObjectInfo>& object)
{
    if (!object)
        return 1;
    bool flag = false;
    if (CVQDBOptionWrapper::GetOptSetParam<bool>(object.get(), "ParserError", flag) && flag)
        return 4;
    // A table that a run without /NSTOP never reached after a failure.
    flag = false;
    // The flag is cleared before each further read so that an earlier option's value cannot carry
    // over.
    if (CVQDBOptionWrapper::GetOptSetParam<bool>(object.get(), "NotProcessed", flag) && flag)
        return 2;
    flag = false;
    if (CVQDBOptionWrapper::GetOptSetParam<bool>(object.get(), "TargetObjectCreatedInTranslator", flag) && flag)
        return 3;
    // Starts at -1 because the result of the read is not checked: unless a 0 is stored here, the
    // object counts as failed.
    int status = -1;
    CVQDBOptionWrapper::GetOptSetParam<int>(object.get(), "ConvertStatus", status);
    if (status != 0)
        return 1;
    // Reached with "ConvertStatus" 0, so "InvalidTable" can still turn a success into 1.
    flag = false;
    CVQDBOptionWrapper::GetOptSetParam<bool>(object.get(), "InvalidTable", flag);
    return flag ? 1 : 0;
}

} // namespace ConversionReport

Vqe::U8CString EncloseObject(const Vqe::U8CString& folder, const Vqe::U8CString& name,
                             const Vqe::U8CString& extension)
{
    Vqe::U8CString path;
    path.Format("%s%s.%s", folder.c_str(), name.c_str(), extension.c_str());
    if (path.str().find(' ', 1) != std::string::npos)
        path.Format("\"%s%s.%s\"", folder.c_str(), name.c_str(), extension.c_str());
    return path;
}
