// Fixed texts of the assessment report and the report pages.
#pragma once

#include "strings/U8CString.h"

#include <string>

namespace ReportTexts {

// Formatted with the source and the target name.
extern const std::string strMigrationServicesProposal1;
extern const std::string strMigrationServicesProposal2;
// Formatted with the sales contact address (a report setting).
extern const std::string strMigrationServicesProposal3;
// The head of the assessment page; its one "%s" takes further package
// entries, each a comma and a quoted name with a leading underscore.
extern const Vqe::U8CString strAssessmentHeader;
// The page's number-formatting script functions.
extern const Vqe::U8CString TableFormatConvertFunction;
// The sales contact address the proposal names.
extern const char* const kSalesContact;

} // namespace ReportTexts
