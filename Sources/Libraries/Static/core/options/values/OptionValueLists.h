// Named value lists of options and the symbolic constants of option defaults.
//
// An option row of the option table may name one of these lists in its
// ValidValues attribute; the INI reader then maps an INI text to the number of
// the matching entry, and the wizard fills its choice fields from the list.
// Some numeric defaults are written as symbolic constants that stand for the
// number of an entry. Both tables are constant data generated from the option
// catalogue (OptionValueListsTable.cpp); lists never change at run time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "strings/U8CString.h"

// One entry of a value list. Within a list the entries are numbered 0, 1, 2...
struct _OPTION_VALID_VALUE {
  std::int32_t value;  // the number the option holds when this entry is chosen
  const char* text;    // the text written in INI files and on the command line
  const char* label;   // a caption, or for the encodings the constant's name
};

namespace Vqo {

// Looks a value list up by its exact (case-sensitive) name. Sets `first` to
// the list's first entry and returns its number of entries; for an unknown
// name, "NULL" included, returns 0 and leaves `first` alone.
int GetDefaultValues(const char* name, const _OPTION_VALID_VALUE*& first);

// Looks a symbolic constant up by its exact (case-sensitive) name. On success
// writes its number in decimal into `out` and returns true; otherwise leaves
// `out` alone and returns false.
bool GetConstValue(const char* name, Vqe::U8CString& out);

// The same look-up giving the number itself.
bool FindOptionConstant(const char* name, int& value);

// Enumeration of the known lists, for the wizard and for checks of the table.
std::size_t OptionValueListCount();
const char* OptionValueListName(std::size_t i);
std::size_t OptionConstantCount();

}  // namespace Vqo
