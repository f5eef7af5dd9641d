// The constant rows of the INI option map, generated from the option
// catalogue (IniOptionMapTable.cpp). Code reads them through IniOptionMap.h.
#pragma once

#include <cstddef>

#include "inimap/IniOptionIndex.h"

namespace Vqo {

struct IniOptionMapRow {
  enKRVFOWZDOPTIONS index;
  const char* section;  // empty for the object lists and counters
  const char* key;
};

extern const IniOptionMapRow kIniOptionMapRows[];
extern const std::size_t kIniOptionMapRowCount;

}  // namespace Vqo
