// One option record: the definition of one row of the option table with the
// default value that is current for this run. The option reader makes one
// per Option row; the options ini file reader overwrites their defaults and
// adds records for keys that the table does not know.
#pragma once

#include <cstdint>

#include "strings/U8CString.h"
#include "values/OptionValueLists.h"

// Value types of option rows. Any word other than "BOOL" and "UINT" is text.
enum enDefTypes : std::int32_t {
  DEF_TYPE_BSTR = 0,
  DEF_TYPE_BOOL = 1,
  DEF_TYPE_UINT = 2,
};

struct VQOptionInfo {
  std::int32_t type = DEF_TYPE_BSTR;         // how the value is used
  std::int32_t iniDataType = DEF_TYPE_BSTR;  // how the value is stored in an ini file
  Vqe::U8CString commandLineName;            // converter switch, "NULL" kept as written
  Vqe::U8CString name;                       // INI key and name in option sets
  Vqe::U8CString nameWzd;                    // wizard field
  Vqe::U8CString iniFileSectionName;         // INI section
  // The row's value list (process-wide data, never owned); null exactly when
  // validValuesCount is 0.
  const _OPTION_VALID_VALUE* validValues = nullptr;
  std::uint32_t validValuesCount = 0;
  Vqe::U8CString defaultValue;  // "1"/"0" for flags, decimal text for numbers
  // False only when the table was read for a target whose rules exclude the
  // row's section.
  bool sectionValid = true;
  // Set by the ini reader on records it added for keys that the INI option
  // map places in no section.
  bool iniOnly = false;
  bool hidden = false;  // a per-target override row, not an option of its own
};
