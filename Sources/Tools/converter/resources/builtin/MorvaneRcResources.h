// The converter's built-in resources (stylesheets, the assessment style
// sheet, the definition templates, the zipped report pages, the chart
// library), compiled into the program and served by
// MorvaneRc::ResourceManager. This header names the numbers that callers use
// and gives the text form of a resource.
#pragma once

#include "resources/MorvaneRc/ResourceManager.h"
#include "strings/U8CString.h"

#include <cstdint>

namespace MorvaneRc::Resources {

constexpr std::uint32_t IDR_XSLT_GET_TABLE_COLUMN_TYPE = 3;
constexpr std::uint32_t IDR_XSLT_TYPE_MAPPING = 4;
constexpr std::uint32_t IDR_XSLT_PARSE_ERROR = 6;
constexpr std::uint32_t IDR_XSLT_GENERATE_DDL = 7;
constexpr std::uint32_t IDR_XSLT_REPORTING = 8;
constexpr std::uint32_t IDR_XSLT_RESOLVE_DATA_TYPE = 10;
constexpr std::uint32_t IDR_XSLT_SELECTONLYTABLE = 11;
constexpr std::uint32_t IDR_XSLT_INSERT_TARGET_DB_TYPE_MAPPING = 14;
constexpr std::uint32_t IDR_XSLT_REPLICATION_CONTROL_READER = 16;
constexpr std::uint32_t IDR_REPORTS_REPORT_FOR_WIZZARD = 24;
// The chart library the converter's report page loads, and its copyright file.
constexpr std::uint32_t IDR_REPORTS_CHART_JS = 26;
constexpr std::uint32_t IDR_REPORTS_CHART_JS_COPYRIGHT = 27;

// The number of resources in the table (1 to kCount).
constexpr std::uint32_t kCount = 27;

} // namespace MorvaneRc::Resources

namespace VQ {

// The text of a built-in resource with every "\r" removed; throws
// std::runtime_error "unknown resource id" for a number outside the table.
Vqe::U8CString readResource(const std::uint32_t& id);

} // namespace VQ
