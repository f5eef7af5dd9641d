// The words and numbers the reports agree on: the report model's object
// statuses and error kinds, the conversion statuses of objects, the type
// and status words the wizard reads, and the quoting of a generated file
// path.
#pragma once

#include "strings/U8CString.h"

#include <memory>
#include <string>

class IVQDBObjectInfo;

namespace ConversionReport {

// An object's status in the report model.
enum StatusObjects : int {
    STATUS_NOT_STARTED = 0,
    STATUS_IN_PROGRESS = 1,
    STATUS_OK = 2,
    STATUS_OK_WARNING = 3,
    STATUS_FAILED = 4,
    STATUS_DATA_DOWNLOADED = 6,
};

// The kind of an error entry of the report model.
enum CM_ErrorType : int {
    CM_CONVERSION_ERROR = 0,
    CM_PARSER_ERROR = 1,
    CM_WARNING = 2,
    CM_DATABASE_ERROR = 3,
};

// "in progress...", "Ok", "Ok(Warning)", "Failed", ... as the report page
// shows them.
const char* StatusText(int status);
// The wizard's status word: 1 "processing", 2 and 3 "ok", 4 "failed",
// 6 "stage_1_ok"; "waiting" for an object not yet started.
const char* WizardStatusWord(int status);
// "Conversion", "Parser", "Warning", "Database".
const char* ErrorTypeText(int kind);
// The wizard's type word of an object type: "TABLE", "VIEW",
// "STORED_PROCEDURE", ...; the upper-case type name for the others.
std::string WizardTypeWord(int type);
// The object type of a model object, from its interface; -1 when unknown.
int ObjectTypeOf(const std::shared_ptr<IVQDBObjectInfo>& object);

// "Ok" 0, "Skipped" 2, "Generated" 3, "Failed" for any other value.
Vqe::U8CString ConversionStatusToString(int status);
// From the object's options: 4 when "ParserError" is set, 2 (skipped) when
// "NotProcessed" is set, 3 when
// "TargetObjectCreatedInTranslator" is set, 1 when "ConvertStatus" is not
// 0, else 1 or 0 by "InvalidTable".
int GetObjectConversionStatus(const std::shared_ptr<IVQDBObjectInfo>& object);

} // namespace ConversionReport

// folder + name + "." + extension, in double quotes when a blank stands in
// it after its first character (the form a script line needs).
Vqe::U8CString EncloseObject(const Vqe::U8CString& folder, const Vqe::U8CString& name,
                             const Vqe::U8CString& extension);
