// Constant tables behind the value lists (OptionValueListsTable.cpp,
// generated). Code reads them through OptionValueLists.h.
#pragma once

#include <cstddef>

#include "values/OptionValueLists.h"

namespace Vqo {

struct NamedValueList {
  const char* name;
  const _OPTION_VALID_VALUE* first;
  int count;
};

struct NamedConstant {
  const char* name;
  int value;
};

extern const NamedValueList kOptionValueLists[];
extern const std::size_t kOptionValueListCount;
extern const NamedConstant kOptionConstants[];
extern const std::size_t kOptionConstantCount;

}  // namespace Vqo
