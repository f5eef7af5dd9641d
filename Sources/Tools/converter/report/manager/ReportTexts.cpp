/*
 * Holds the wording of the services proposal and the head of the report page, with its style link
 * and script. The head is put together once, while the program's globals are set up, from fixed
 * script, two toggles made by one helper, and the number formatter. It stays a format string until
 * a caller fills in package names. The included header declares these constants extern; without
 * that, a const at namespace level would be private to this source file.
 */
#include "report/manager/ReportTexts.h"


namespace ReportTexts {

const std::string strMigrationServicesProposal1 =
    "The table below contains the results of the assessment of the schemas and approximate duration of %s to %s "
    "Migration Services. Please note that the values are approximate and are not intended as a substitute for the "
    "results of the manual analysis of the source code complexity considering the level of developers' "
    "proficiency.";

const std::string strMigrationServicesProposal2 =
    "Professional Services for Data migration should be discussed separately as it depends on various factors: total "
    "data volume, number of tables and their structure, possible downtime window etc.";

const std::string strMigrationServicesProposal3 =
    "Please write to %s for a precise proposal for a professional services engagement. "
    "You will need to share your source DB schema(s) for analysis.We can get an NDA in place.";

const char* const kSalesContact = MORVANE_SALES_EMAIL;

// Regroups cells whose trimmed text is an optional minus and digits: "1234567" becomes "1 234
// 567". Text such as "12.5" is left as it is but still right-aligned. A second run does no harm,
// since a grouped number no longer matches the pattern.
const Vqe::U8CString TableFormatConvertFunction =
    "function isNumeric(value) {\n"
    "    return /^-?\\d+$/.test(value);\n"
    "}\n"
    "function toTableNumberFormat() {\n"
    "    var cells = document.getElementsByClassName(\"tableNumber\");\n"
    "    for (var i = 0; i < cells.length; i++) {\n"
    "        var text = cells[i].textContent.trim();\n"
    "        if (isNumeric(text))\n"
    "            cells[i].textContent = Number(text).toLocaleString('ru-RU');\n"
    "        cells[i].setAttribute(\"style\", \"text-align:right\");\n"
    "    }\n"
    "}\n";

namespace {

// A toggle of the report's rows: shows the rows of elementIDs and marks the
// span expanded, or hides them again; `onCollapse` runs last when hiding.
std::string ToggleFunction(const char* name, const char* onCollapse)
{
    // Both arguments go into the script unchanged: onCollapse must be whole statements and may use
    // span_id and elementIDs. A span without aria-expanded takes the hiding branch, so the markup
    // has to start it at "false" for the first click to show the rows.
    return std::string("function ") + name +
           "(span_id, elementIDs) {\n"
           "    var span = document.getElementById(span_id);\n"
           "    if (span.getAttribute(\"aria-expanded\") == \"false\") {\n"
           "        document.querySelectorAll(elementIDs).forEach(function (e) {\n"
           "            e.classList.add(\"shown\");\n"
           "            e.classList.remove(\"hidden\");\n"
           "        });\n"
           "        span.setAttribute(\"aria-expanded\", \"true\");\n"
           "        span.classList.add(\"toggle_group-down\");\n"
           "    } else {\n"
           "        hide_elements(elementIDs);\n"
           "        span.setAttribute(\"aria-expanded\", \"false\");\n"
           "        span.classList.remove(\"toggle_group-down\");\n" +
           onCollapse +
           "    }\n"
           "}\n";
}

// With `, "_pkg"` filled in, packages is ["_exception", "_pkg"], and collapsing ".t1" also hides
// ".t1_pkg_extended_object". Any other percent sign added to this text, or to the formatter
// appended to it, would be read as a placeholder.
Vqe::U8CString AssessmentHeader()
{
    Vqe::U8CString text =
        "<HTML><head><meta charset=\"UTF-8\">\n"
        "<link rel=\"stylesheet\" href=\"./stylesheet.css\" type=\"text/css\">\n"
        "<script type=\"text/javascript\">\n"
        "function hide_elements(exId) {\n"
        "    document.querySelectorAll(exId).forEach(function (e) {\n"
        "        e.classList.add(\"hidden\");\n"
        "        e.classList.remove(\"shown\");\n"
        "    });\n"
        "}\n"
        "function remove_span_attr(exSpanId) {\n"
        "    var span = document.getElementById(exSpanId);\n"
        "    if (span) {\n"
        "        span.setAttribute(\"aria-expanded\", \"false\");\n"
        "        span.classList.remove(\"toggle_group-down\");\n"
        "    }\n"
        "}\n";
    // The group's toggle also folds the extended objects of its packages
    // (their names are put in by the caller's format).
    text += ToggleFunction("toggle_span",
                           "        var packages = [\"_exception\"%s];\n"
                           "        for (var i = 0; i < packages.length; i++) {\n"
                           "            hide_elements(elementIDs + packages[i] + \"_extended_object\");\n"
                           "            remove_span_attr(span_id + packages[i] + \"_extended_object\");\n"
                           "        }\n");
    text += ToggleFunction("toggle_span_extended_object", "");
    text += TableFormatConvertFunction;
    text += "</script>\n</head>\n<title>Morvane Report</title><BODY>";
    return text;
}

} // namespace

// Must stay below TableFormatConvertFunction: globals of one source file are initialised in order
// of definition, and AssessmentHeader reads that one.
const Vqe::U8CString strAssessmentHeader = AssessmentHeader();

} // namespace ReportTexts
