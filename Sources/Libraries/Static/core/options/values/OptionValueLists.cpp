/*
 * Answers look-ups by scanning two constant tables from the front with an exact comparison, so the
 * first of equal names would win. Lists and names are returned as pointers into those tables,
 * which callers must not free.
 */
#include "values/OptionValueLists.h"

#include <cstring>
#include <string>

#include "values/OptionValueListsTable.h"

namespace Vqo {

int GetDefaultValues(const char* name, const _OPTION_VALID_VALUE*& first) {
  if (name == nullptr) return 0;
  for (std::size_t i = 0; i < kOptionValueListCount; ++i) {
    if (std::strcmp(kOptionValueLists[i].name, name) == 0) {
      first = kOptionValueLists[i].first;
      return kOptionValueLists[i].count;
    }
  }
  return 0;
}

bool FindOptionConstant(const char* name, int& value) {
  if (name == nullptr) return false;
  for (std::size_t i = 0; i < kOptionConstantCount; ++i) {
    if (std::strcmp(kOptionConstants[i].name, name) == 0) {
      value = kOptionConstants[i].value;
      return true;
    }
  }
  return false;
}

bool GetConstValue(const char* name, Vqe::U8CString& out) {
  int value = 0;
  if (!FindOptionConstant(name, value)) return false;
  // For example, "MSSQL_2005" gives the text "6".
  out = std::to_string(value);
  return true;
}

std::size_t OptionValueListCount() { return kOptionValueListCount; }

const char* OptionValueListName(std::size_t i) {
  // Past the end it returns null, so callers can also loop until then.
  return i < kOptionValueListCount ? kOptionValueLists[i].name : nullptr;
}

std::size_t OptionConstantCount() { return kOptionConstantCount; }

}  // namespace Vqo
